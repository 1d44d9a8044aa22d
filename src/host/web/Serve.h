// `zembralokut serve`: the web display for users. Parses the command line, prepares the
// database, forks the worker spawner, checks passwords with the rights library and serves the
// page until SIGINT or SIGTERM. The HTTP routes are WebServer's; a session's work is its worker's.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/web/Workers.h"

namespace host::web {

struct ServeHooks {
    // In the serve process, first: makes sure the database file exists (the host's rule: created
    // with demo data and demo users when missing). Null: a missing file is an error.
    std::function<void(const std::string& db)> prepareDatabase;
    // In each new worker process, after the thread connections point at the database: the
    // process's setup (load the module, ZEMBRALOKUT::INIT, INPRODTRANSLATOR) and the session's
    // hooks (which procedures exist and how to run one, the translator, the login globals).
    // `db` is the database's absolute path. Null: no procedure exists yet and texts show
    // untranslated.
    std::function<void(const std::string& db, SessionHooks& hooks)> setupWorker;
};

// What each worker process runs first: every thread's connection opens `db`, then `setup`.
WorkerSetup DatabaseWorkerSetup(
    const std::string& db, std::function<void(const std::string& db, SessionHooks& hooks)> setup);

// serve [--db DB] [--listen ADDR:PORT] [--web-root DIR] [--idle-minutes N] [--secure-cookie]
// Returns the exit code; throws std::invalid_argument for a bad command line.
int ServeCommand(const std::vector<std::string>& args);
int ServeCommand(const std::vector<std::string>& args, const ServeHooks& hooks);

// "ADDR:PORT", ":PORT" or "PORT" (address 127.0.0.1); throws std::invalid_argument.
std::pair<std::string, int> ParseListen(const std::string& text);

}  // namespace host::web
