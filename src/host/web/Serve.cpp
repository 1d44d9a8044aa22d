// The serve command: options, the order of start-up (spawner before any thread, then the
// database, then the server) and the wait for a stop signal.
#include "host/web/Serve.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "host/web/WebServer.h"
#include "platform/sql/Connection.h"
#include "suite/database/SuiteDatabase.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Dependents.h"
#include "suite/rights/Rights.h"

namespace host::web {
namespace {

// The usage text in main.cpp names this port too; change both together.
constexpr int kDefaultPort = 8765;

// Accepts a value only if stoi used the whole text and the result is not negative. "80a" fails
// because only 2 of 3 characters were used. An empty text makes stoi throw with used still 0,
// equal to the size, so it is the initial -1 that rejects it.
int WholeNumber(const std::string& text, const std::string& what) {
    std::size_t used = 0;
    int v = -1;
    try {
        v = std::stoi(text, &used);
    } catch (const std::exception&) {
    }
    if (used != text.size() || v < 0)
        throw std::invalid_argument(what + " is not a number: " + text);
    return v;
}

// The page's folder: given, else beside the sources this program was built from, else beside
// the program.
std::filesystem::path FindWebRoot(const std::string& given) {
    namespace fs = std::filesystem;
    // A folder named by the user is final: without index.html it is an error, and the other places
    // are not tried.
    if (!given.empty()) {
        if (!fs::exists(fs::path(given) / "index.html"))
            throw std::invalid_argument("no index.html in " + given);
        return given;
    }
    std::vector<fs::path> candidates;
    const fs::path source(__FILE__);
    // The compiler may record a relative path, which would depend on the current directory, so
    // only an absolute one is used. Three folders up from src/host/web is the top of the source
    // tree.
    if (source.is_absolute()) candidates.push_back(source.parent_path() / "../../../web");
    std::error_code ec;
    // With the error code, a failed read only drops the places beside the program instead of
    // throwing.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        candidates.push_back(exe.parent_path() / "web");
        candidates.push_back(exe.parent_path() / "../web");
        candidates.push_back(exe.parent_path() / "../share/zembralokut/web");
    }
    // The first folder holding index.html wins, so the source tree goes before an installed copy.
    for (const auto& c : candidates)
        if (fs::exists(c / "index.html")) return fs::weakly_canonical(c);
    throw std::runtime_error("cannot find the page's files (web/); name them with --web-root");
}

}  // namespace

// Splits at the last colon, so the colons inside a bracketed IPv6 address survive: "[::1]:9000"
// gives ::1 and 9000. Both "9000" and ":9000" keep the host 127.0.0.1. Port 0 is accepted.
std::pair<std::string, int> ParseListen(const std::string& text) {
    std::string host = "127.0.0.1", port = text;
    const std::size_t colon = text.rfind(':');
    if (colon != std::string::npos) {
        if (colon > 0) host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    const int p = WholeNumber(port, "the port");
    if (p > 65535) throw std::invalid_argument("the port is out of range: " + port);
    return {host, p};
}

// Opens nothing itself. The returned function holds its own copies of db and setup, and when run
// it installs a factory that opens the database on demand. A worker thus gets its own connections,
// which matters because an SQLite connection must not be carried across a fork.
WorkerSetup DatabaseWorkerSetup(
    const std::string& db, std::function<void(const std::string& db, SessionHooks& hooks)> setup) {
    return [db, setup = std::move(setup)] {
        FENTU::SetConnectionFactory([db] { return database::OpenSuiteDatabase(db); });
        SessionHooks session;
        if (setup) setup(db, session);
        return session;
    };
}

int ServeCommand(const std::vector<std::string>& args) { return ServeCommand(args, {}); }

int ServeCommand(const std::vector<std::string>& args, const ServeHooks& hooks) {
    std::string db = "zembralokut.db", webRoot;
    auto [host, port] = std::pair<std::string, int>{"127.0.0.1", kDefaultPort};
    int idleMinutes = 30;
    bool secureCookie = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Moves i onto the value, so the loop does not read it again as an option. Whatever
        // follows is taken, even a text that begins with two dashes.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(args[i] + " needs a value");
            return args[++i];
        };
        if (args[i] == "--db")
            db = value();
        else if (args[i] == "--listen")
            std::tie(host, port) = ParseListen(value());
        else if (args[i] == "--web-root")
            webRoot = value();
        else if (args[i] == "--idle-minutes")
            idleMinutes = std::max(1, WholeNumber(value(), "--idle-minutes"));
        else if (args[i] == "--secure-cookie")
            secureCookie = true;
        else
            throw std::invalid_argument("unknown option " + args[i]);
    }
    // Resolved before the database is touched or a process forked, so a wrong --web-root stops the
    // command with nothing changed.
    const std::filesystem::path root = FindWebRoot(webRoot);

    // The hook replaces the existence check entirely and receives the path as typed, before it is
    // made absolute.
    if (hooks.prepareDatabase)
        hooks.prepareDatabase(db);
    else if (!sql::IsServerAddress(db) && !std::filesystem::exists(db))
        throw std::runtime_error("no database " + db +
                                 "; create one with: zembralokut init --demo " + db);
    // An absolute path names the same file whatever the working directory of the process that
    // opens it. A server address is not a path and must stay as it is.
    if (!sql::IsServerAddress(db)) db = std::filesystem::absolute(db).string();

    // Forked before any thread of this process exists (the server's, SQLite's none).
    WorkerSpawner spawner(DatabaseWorkerSetup(db, hooks.setupWorker));

    // Opened only after the spawner has forked, so the child inherits no open connection. This one
    // serves the start-up work and later the sign-ins.
    auto conn = sql::Open(db);
    rights::CreateSchema(*conn);
    // Workers that died while a new document was half entered left it behind; no session of
    // this server can be entering one yet.
    try {
        FENTU::SweepUnsavedDrafts(*conn);
    } catch (const std::exception& e) {
        // Leftover drafts do not prevent serving, so a failure is reported and start-up goes on.
        std::fprintf(stderr, "zembralokut serve: unsaved drafts not removed: %s\n", e.what());
    }
    if (rights::ActiveUsers(*conn).empty())
        std::fprintf(stderr, "zembralokut serve: %s has no active users; nobody can sign in\n",
                     db.c_str());

    // The server's threads inherit the blocked signals; this thread takes them with sigwait.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    // Must come before server.Start: a thread created earlier would not have the mask, and a stop
    // signal delivered to it would end the process without server.Stop.
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    ServerOptions options;
    options.host = host;
    options.port = port;
    options.webRoot = root;
    options.idleTimeout = std::chrono::minutes(idleMinutes);
    options.secureCookie = secureCookie;
    // This function and startWorker hold references to the locals conn and spawner. Both are
    // declared before the server and so are destroyed after it; keep that order.
    options.signIn = [&conn](const std::string& login, const std::string& password) {
        return rights::SignIn(*conn, login, password);
    };
    options.startWorker = [&spawner](const std::string& login) { return spawner.Start(login); };
    WebServer server(std::move(options));
    // The message below prints this port and not the requested one, because with port 0 the system
    // chooses.
    const int bound = server.Start();
    if (!IsLoopbackAddress(host))
        std::fprintf(stderr, "zembralokut serve: listening on %s, which other machines may reach\n",
                     host.c_str());
    // An IPv6 host gets back the brackets that ParseListen removed, since a URL needs them. The
    // temporary string lives until printf returns.
    std::printf("serving http://%s:%d/ (database %s); Ctrl+C stops\n",
                host.find(':') != std::string::npos ? ("[" + host + "]").c_str() : host.c_str(),
                bound, db.c_str());
    // Output to a pipe or file is buffered, and the wait below may last for days, so without the
    // flush a reader would not see the address.
    std::fflush(stdout);

    int sig = 0;
    // Blocks until SIGINT or SIGTERM arrives. The signal is taken as an ordinary return and not in
    // a handler, so the code after it may print and stop the server freely.
    sigwait(&stop, &sig);
    std::printf("stopping\n");
    server.Stop();
    return 0;
}

}  // namespace host::web
