// The HTTP side of the web display: the page's files, sign-in (slowed after repeated failures)
// and sign-out, sessions (a random HttpOnly SameSite=Strict cookie, Secure behind a TLS proxy, and
// a CSRF token that every POST carries; a few per login), idle ends, bodies limited before they
// are read, and the routing of /api requests (and the session's PDFs) to the session's worker. What
// a worker answers is WorkerSession's; how a password is checked is the sign-in hook's (the rights
// library).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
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

// How repeated wrong passwords are slowed: after `freeFailures` failures of a login, or from an
// address, each further try waits `firstWait`, doubling with every failure up to the longest
// wait. A login's wait stays short so that someone guessing at it cannot keep its owner out for
// long; an address's may grow longer. Counts are forgotten after `forgetAfter` without a failure;
// a login's also when it signs in.
struct SignInLimits {
    int freeFailures = 5;
    std::chrono::milliseconds firstWait{1000};
    std::chrono::milliseconds longestWaitOfLogin{10000};
    std::chrono::milliseconds longestWaitOfAddress{60000};
    std::chrono::minutes forgetAfter{15};
};

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8765;                // 0: any free port
    std::filesystem::path webRoot;  // index.html, app.js, app.css
    std::chrono::seconds idleTimeout{30 * 60};
    std::size_t maxSessions = 32;
    // A login's sessions at most; its next sign-in ends its oldest, so one login cannot take
    // the slots of others.
    std::size_t maxSessionsPerLogin = 4;
    SignInLimits signInLimits;
    // The session cookie is sent over HTTPS only: for a server behind a TLS reverse proxy.
    bool secureCookie = false;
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
        std::uint64_t started = 0;  // sign-in order
        std::string csrf;
        std::unique_ptr<WorkerChannel> worker;
        std::atomic<std::chrono::steady_clock::rep> lastUsed{0};
        std::atomic<bool> ended{false};  // taken out of the table
    };
    // The session a key press's checks before routing found, for its route on the same thread
    // (weak: a request that never reaches its route keeps no session alive).
    struct Found {
        const void* request = nullptr;
        std::string token;
        std::weak_ptr<Session> session;
    };
    static Found& FoundHere();
    // The cookie's token and its session as the checks before routing found them for `req`;
    // false when they did not look them up.
    static bool TakeFound(const void* req, std::string& token, std::shared_ptr<Session>& session);

    class SignInThrottle {
      public:
        explicit SignInThrottle(SignInLimits limits) : limits_(limits) {}
        // How long the login, or the address, must still wait before it may try; zero: now.
        std::chrono::milliseconds Wait(const std::string& login, const std::string& address);
        void Failed(const std::string& login, const std::string& address);
        void Succeeded(const std::string& login);

      private:
        struct Failures {
            int count = 0;
            std::chrono::steady_clock::time_point last;
        };
        using Table = std::map<std::string, Failures>;
        std::chrono::milliseconds Left(const Table& table, const std::string& key,
                                       std::chrono::milliseconds longest,
                                       std::chrono::steady_clock::time_point now) const;
        void Count(Table& table, const std::string& key, std::chrono::steady_clock::time_point now);

        SignInLimits limits_;
        std::mutex mutex_;
        Table logins_, addresses_;
    };

    void Routes();
    // Makes room for a new session of `login`: ends its oldest ones beyond its share and
    // reserves a slot. False when the server is full.
    bool Reserve(const std::string& login);
    std::shared_ptr<Session> Find(const std::string& cookieHeader);
    std::shared_ptr<Session> FindToken(const std::string& token);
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
    std::size_t reserved_ = 0;                                  // sign-ins starting their worker
    std::uint64_t signIns_ = 0;
    SignInThrottle throttle_;
};

// 127.x.x.x, ::1 or localhost.
bool IsLoopbackAddress(const std::string& host);

// 32 random bytes as 64 hex digits (libsodium's generator).
std::string RandomToken();

}  // namespace host::web
