// The HTTP side of the web display: the page's files, sign-in and sign-out, sessions (a random
// HttpOnly SameSite=Strict cookie and a CSRF token that every POST carries), idle ends, and the
// routing of /api requests to the session's worker. What a worker answers is WorkerSession's;
// how a password is checked is the sign-in hook's (the rights library).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "host/web/Workers.h"

namespace httplib {
class Server;
}

namespace host::web {

// The one answer to a refused sign-in, whichever half was wrong.
inline constexpr const char* kSignInRefused = "Login or password is incorrect.";
inline constexpr const char* kSessionCookie = "zk_session";
inline constexpr const char* kCsrfHeader = "X-CSRF-Token";

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8765;                // 0: any free port
    std::filesystem::path webRoot;  // index.html, app.js, app.css
    std::chrono::seconds idleTimeout{30 * 60};
    std::size_t maxSessions = 32;
    // True when `password` is the login's. Called one at a time.
    std::function<bool(const std::string& login, const std::string& password)> signIn;
    // The worker of a login that has just signed in; throws when none can be started.
    std::function<std::unique_ptr<WorkerChannel>(const std::string& login)> startWorker;
};

class WebServer {
  public:
    explicit WebServer(ServerOptions options);
    ~WebServer();  // stops, ending every session
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Binds and serves on threads of its own; answers the port. Throws std::runtime_error when
    // the address cannot be bound.
    int Start();
    void Stop();

    std::size_t SessionCount() const;
    // Ends the sessions idle for longer than the timeout (the server does so every minute).
    void EndIdleSessions();

  private:
    struct Session {
        std::string login;
        std::string csrf;
        std::unique_ptr<WorkerChannel> worker;
        std::atomic<std::chrono::steady_clock::rep> lastUsed{0};
    };

    void Routes();
    std::shared_ptr<Session> Find(const std::string& cookieHeader);
    void End(const std::string& token);

    ServerOptions options_;
    std::unique_ptr<httplib::Server> http_;
    std::thread listener_;
    std::thread reaper_;
    std::mutex signInMutex_;
    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    std::map<std::string, std::shared_ptr<Session>> sessions_;  // by cookie token
};

// 127.x.x.x, ::1 or localhost.
bool IsLoopbackAddress(const std::string& host);

// 32 random bytes as 64 hex digits (libsodium's generator).
std::string RandomToken();

}  // namespace host::web
