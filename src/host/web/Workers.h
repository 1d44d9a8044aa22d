// Where a session's worker runs and how the server talks to it: one request at a time, a JSON
// object to the worker and a status with the JSON text of its body back, which the server sends
// on to the browser without reading it. Each signed-in session gets its own process, because
// FENTU's login globals are the process's; the processes are forked from a spawner that was itself
// forked before the server started any thread, so no worker inherits another thread's locks. HTTP
// is WebServer's.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/web/WorkerSession.h"

namespace host::web {

// The worker ended, or did not answer in time; the session is over.
class WorkerGone : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class WorkerChannel {
  public:
    // Ends the worker.
    virtual ~WorkerChannel() = default;
    // Throws WorkerGone.
    WorkerReply Call(const nlohmann::json& request, std::chrono::milliseconds timeout);
    // The same for a request already written as its line (JsonLine, ForwardLine).
    virtual WorkerReply CallLine(std::string line, std::chrono::milliseconds timeout) = 0;
    // Makes a Call that waits, now or later, fail at once (sign-out while a request waits).
    virtual void Close() = 0;
    // A request is on its way (its body still being read and checked): the worker may wake for
    // it now. Carries nothing; never waits.
    virtual void Expect() {}
};

// A session served on a thread of this process: for tests of the layers above.
class InProcessWorker final : public WorkerChannel {
  public:
    InProcessWorker(const std::string& login, SessionHooks hooks)
        : session_(login, std::move(hooks)) {}
    WorkerReply CallLine(std::string line, std::chrono::milliseconds) override;
    void Close() override;
    WorkerSession& Session() { return session_; }

  private:
    std::mutex mutex_;
    bool closed_ = false;
    WorkerSession session_;
};

// Runs in each new worker process before its first request: the process's own setup (the
// connection factory, the module) and the hooks of its session. Throwing makes every request
// of that session fail with the message.
using WorkerSetup = std::function<SessionHooks()>;

class WorkerSpawner {
  public:
    // Forks the spawner now: construct it before starting threads.
    explicit WorkerSpawner(WorkerSetup setup);
    // Stops the spawner; running workers end when their channels close.
    ~WorkerSpawner();
    WorkerSpawner(const WorkerSpawner&) = delete;
    WorkerSpawner& operator=(const WorkerSpawner&) = delete;

    // A new worker process for the signed-in login. Throws std::runtime_error when it cannot.
    std::unique_ptr<WorkerChannel> Start(const std::string& login);

  private:
    std::mutex mutex_;
    int control_ = -1;  // the server's end of the socket to the spawner
    pid_t spawner_ = -1;
};

// The newline-framed JSON of the worker sockets. Texts that are not UTF-8 are replaced, never
// refused: a database text must not end a session.
std::string JsonLine(const nlohmann::json& message);
// A request the server forwards: the op and the wait it decided, beside the body the browser sent,
// passed on as its bytes. `body` must be one JSON object (checked by the server's parser): its raw
// newlines can then only be white space, and its own "op" or "wait" never decide those.
std::string ForwardLine(std::string_view op, std::optional<int> wait, std::string_view body);
// The request a worker's line stands for: a forwarded body with the op and the wait beside it,
// or the line's object itself. Discarded when the line is no JSON.
nlohmann::json RequestOfLine(const std::string& line);
// A worker's answer line: "<status> <body JSON>\n".
std::string ReplyLine(const WorkerReply& reply);
// The answer of such a line (without its newline); nullopt when it is not one.
std::optional<WorkerReply> ParseReplyLine(std::string line);

}  // namespace host::web
