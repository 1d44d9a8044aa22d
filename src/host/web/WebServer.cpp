// Routes of the web display and the session table. Every /api answer but a report's PDF is JSON
// and never cached; every POST must be JSON (a cross-site form cannot send that without the
// browser asking first) and, once signed in, carry the session's CSRF token. Sessions end on
// sign-out, on idling, when their worker goes, and when the server stops.
#include "host/web/WebServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "suite/rights/Rights.h"

namespace host::web {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kMaxBody = 1 << 20;
constexpr int kMaxWaitMs = 10000;
// A worker's answer may take its wait plus the work of the request (a query, a procedure start).
constexpr auto kWorkerGrace = std::chrono::seconds(30);

void Send(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

// A JSON body already written (a worker's).
void SendText(httplib::Response& res, int status, std::string body) {
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    res.set_header("Content-Type", "application/json");
    res.body = std::move(body);  // not copied, as set_content would
}

void Fail(httplib::Response& res, int status, const std::string& message) {
    Send(res, status, {{"error", message}});
}

bool IsJson(const httplib::Request& req) {
    const std::string type = req.get_header_value("Content-Type");
    return type.rfind("application/json", 0) == 0;
}

std::string CookieValue(const std::string& header, std::string_view name) {
    std::string_view rest = header;
    while (!rest.empty()) {
        const std::size_t semi = rest.find(';');
        std::string_view part = rest.substr(0, semi);
        rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        const std::size_t eq = part.find('=');
        if (eq != std::string_view::npos && part.substr(0, eq) == name)
            return std::string(part.substr(eq + 1));
    }
    return {};
}

bool SameSecret(const std::string& a, const std::string& b) {
    return a.size() == b.size() && !a.empty() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string CookieHeader(const std::string& token, bool secure) {
    return std::string(kSessionCookie) + "=" + token + "; Path=/; HttpOnly; SameSite=Strict" +
           (secure ? "; Secure" : "");
}

std::string ExpiredCookie(bool secure) {
    return std::string(kSessionCookie) + "=; Path=/; HttpOnly; SameSite=Strict; Max-Age=0" +
           (secure ? "; Secure" : "");
}

// Why a request's body is refused before a byte of it is read: the library would read a body
// without a length (chunked, or up to the end of the connection) into memory without limit,
// and would inflate a compressed one. A body that states a length over the limit is skipped
// unread by the library itself (413).
std::optional<std::pair<int, std::string>> RefusedBody(const httplib::Request& req) {
    if (req.has_header("Transfer-Encoding"))
        return std::pair{411, std::string("A request states the length of its body.")};
    const std::string encoding = req.get_header_value("Content-Encoding");
    if (!encoding.empty() && encoding != "identity")
        return std::pair{415, std::string("Request bodies are not compressed.")};
    const bool hasBody = req.method == "POST" || req.method == "PUT" || req.method == "PATCH" ||
                         req.method == "DELETE" || req.method == "PRI";
    if (hasBody && !req.has_header("Content-Length"))
        return std::pair{411, std::string("A request states the length of its body.")};
    return std::nullopt;
}

// The address sign-ins are counted by. Behind the TLS proxy (the Secure cookie option) every
// request comes from the proxy on a loopback address; the browser's address is the last one the
// proxy added to X-Forwarded-For.
std::string ClientAddress(const httplib::Request& req, bool behindProxy) {
    if (!behindProxy || !IsLoopbackAddress(req.remote_addr)) return req.remote_addr;
    const std::string forwarded = req.get_header_value("X-Forwarded-For");
    std::string last =
        forwarded.substr(forwarded.rfind(',') == std::string::npos ? 0 : forwarded.rfind(',') + 1);
    while (!last.empty() && last.front() == ' ') last.erase(0, 1);
    while (!last.empty() && last.back() == ' ') last.pop_back();
    return last.empty() ? req.remote_addr : last;
}

std::string WholeSeconds(std::chrono::milliseconds ms) {
    return std::to_string(std::max<std::int64_t>(1, (ms.count() + 999) / 1000));
}

// "127.0.0.1:8765", "localhost", "[::1]:8765": the name without its port.
bool LoopbackHost(const std::string& header) {
    std::string name = header;
    if (!name.empty() && name.front() == '[') {
        const std::size_t close = name.find(']');
        name = close == std::string::npos ? name : name.substr(1, close - 1);
    } else if (const std::size_t colon = name.rfind(':'); colon != std::string::npos) {
        name = name.substr(0, colon);
    }
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return IsLoopbackAddress(name);
}

// A request body as the worker will read it, checked without building it: one JSON object, and
// its own "wait" when that is an integer (the last one, as a parser keeps the last of a name).
class BodyCheck {
  public:
    std::optional<std::int64_t> wait;

    bool null() { return Value(std::nullopt); }
    bool boolean(bool) { return Value(std::nullopt); }
    bool number_integer(json::number_integer_t v) { return Value(v); }
    bool number_unsigned(json::number_unsigned_t v) {
        return Value(static_cast<std::int64_t>(
            std::min<json::number_unsigned_t>(v, std::numeric_limits<std::int64_t>::max())));
    }
    bool number_float(json::number_float_t, const json::string_t&) { return Value(std::nullopt); }
    bool string(json::string_t&) { return Value(std::nullopt); }
    bool binary(json::binary_t&) { return Value(std::nullopt); }
    bool start_object(std::size_t) {
        if (depth_ > 0 && !Value(std::nullopt)) return false;
        ++depth_;
        return true;
    }
    bool key(json::string_t& name) {
        atWait_ = depth_ == 1 && name == "wait";
        return true;
    }
    bool end_object() {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) {
        if (!Value(std::nullopt)) return false;
        ++depth_;
        return true;
    }
    bool end_array() {
        --depth_;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const json::exception&) { return false; }

  private:
    // A value at the top that is not an object ends the check.
    bool Value(std::optional<std::int64_t> integer) {
        if (depth_ == 0) return false;
        if (atWait_) wait = integer;
        atWait_ = false;
        return true;
    }
    int depth_ = 0;
    bool atWait_ = false;
};

struct StaticFile {
    const char* path;
    const char* file;
    const char* type;
};
constexpr StaticFile kFiles[] = {
    {"/", "index.html", "text/html; charset=utf-8"},
    {"/index.html", "index.html", "text/html; charset=utf-8"},
    {"/app.js", "app.js", "text/javascript; charset=utf-8"},
    {"/app.css", "app.css", "text/css; charset=utf-8"},
};

}  // namespace

bool IsLoopbackAddress(const std::string& host) {
    if (host == "localhost" || host == "::1") return true;
    in_addr v4{};
    return inet_pton(AF_INET, host.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}

std::string RandomToken() {
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    char hex[2 * sizeof bytes + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return hex;
}

WebServer::WebServer(ServerOptions options)
    : options_(std::move(options)),
      http_(std::make_unique<httplib::Server>()),
      throttle_(options_.signInLimits) {
    if (sodium_init() < 0) throw std::runtime_error("the random generator cannot start");
    if (!options_.signIn || !options_.startWorker)
        throw std::invalid_argument("the web server needs a sign-in check and a worker start");
    Routes();
}

WebServer::~WebServer() { Stop(); }

void WebServer::Routes() {
    httplib::Server& s = *http_;
    s.set_payload_max_length(kMaxBody);
    // Each answer leaves in more than one write; without this the second waits for the
    // browser's delayed acknowledgement.
    s.set_tcp_nodelay(true);
    // Long polls hold a thread each; leave room for many sessions.
    s.new_task_queue = [] { return new httplib::ThreadPool(48); };
    s.set_default_headers({
        {"X-Content-Type-Options", "nosniff"},
        {"X-Frame-Options", "DENY"},
        {"Referrer-Policy", "no-referrer"},
        {"Content-Security-Policy",
         "default-src 'self'; img-src 'self' data:; frame-ancestors 'none'; form-action 'self'"},
    });

    // Behind a loopback address only loopback names reach the page, so that a site whose name
    // is made to point at 127.0.0.1 cannot talk to the server as its own origin. Bodies are
    // checked before the library reads them.
    const bool loopback = IsLoopbackAddress(options_.host);
    s.set_pre_routing_handler(
        [this, loopback](const httplib::Request& req, httplib::Response& res) {
            Found& found = FoundHere();
            found = Found{};
            if (loopback) {
                // The name is read again only when it is not the one that passed last.
                thread_local std::optional<std::string> passed;
                const std::string host = req.get_header_value("Host");
                if (!passed || host != *passed) {
                    if (!LoopbackHost(host)) {
                        Fail(res, 421, "This server answers only to 127.0.0.1 and localhost.");
                        return httplib::Server::HandlerResponse::Handled;
                    }
                    passed = host;
                }
            }
            if (auto refused = RefusedBody(req)) {
                res.set_header("Connection", "close");
                Fail(res, refused->first, refused->second);
                return httplib::Server::HandlerResponse::Handled;
            }
            // A session's input wakes its worker while the body is still read and checked; the
            // worker acts only on the request that follows those checks.
            if (req.method == "POST" && req.path == "/api/input") {
                std::string token = CookieValue(req.get_header_value("Cookie"), kSessionCookie);
                if (auto session = FindToken(token)) {
                    session->worker->Expect();
                    found = Found{&req, std::move(token), session};
                }
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });

    for (const StaticFile& f : kFiles) {
        s.Get(f.path, [this, f](const httplib::Request&, httplib::Response& res) {
            std::ifstream in(options_.webRoot / f.file, std::ios::binary);
            if (!in) return Fail(res, 404, "missing page file " + std::string(f.file));
            std::ostringstream body;
            body << in.rdbuf();
            res.set_header("Cache-Control", "no-cache");
            res.set_content(body.str(), f.type);
        });
    }

    s.Get("/favicon.ico",
          [](const httplib::Request&, httplib::Response& res) { res.status = 204; });

    // The session's own requests go to its worker as their body, with the op and the wait
    // beside it (ForwardLine).
    auto forward = [this](const httplib::Request& req, httplib::Response& res, const char* op,
                          bool post) {
        std::string token;
        std::shared_ptr<Session> session;
        if (!TakeFound(&req, token, session)) {
            token = CookieValue(req.get_header_value("Cookie"), kSessionCookie);
            session = FindToken(token);
        }
        if (!session) return Fail(res, 401, "Not signed in.");
        BodyCheck body;
        if (post) {
            if (!IsJson(req)) return Fail(res, 415, "Requests are JSON.");
            if (!SameSecret(req.get_header_value(kCsrfHeader), session->csrf))
                return Fail(res, 403, "The request lacks the session's token.");
            if (!json::sax_parse(req.body, &body))
                return Fail(res, 400, "A request is one JSON object.");
        }
        std::optional<int> wait;
        if (req.has_param("wait")) {
            try {
                wait = std::clamp(std::stoi(req.get_param_value("wait")), 0, kMaxWaitMs);
            } catch (const std::exception&) {
                return Fail(res, 400, "wait is a number of milliseconds");
            }
        } else if (body.wait) {
            wait = static_cast<int>(std::clamp<std::int64_t>(*body.wait, 0, kMaxWaitMs));
        }
        try {
            WorkerReply reply = session->worker->CallLine(
                ForwardLine(op, wait, post ? std::string_view(req.body) : "{}"),
                std::chrono::milliseconds(wait.value_or(0)) + kWorkerGrace);
            session->lastUsed = Clock::now().time_since_epoch().count();
            // The window's state goes on as the worker wrote it: reading and writing it again
            // here would cost more than the key press itself.
            SendText(res, reply.status, std::move(reply.body));
        } catch (const WorkerGone& e) {
            End(token);
            res.set_header("Set-Cookie", ExpiredCookie(options_.secureCookie));
            Fail(res, 410, e.what());
        }
    };
    // The library tries the routes of a method in the order they were made, each a pattern of
    // its own: a key press, the request that comes most often, is found first.
    s.Post("/api/input", [forward](const httplib::Request& q, httplib::Response& r) {
        forward(q, r, "input", true);
    });
    s.Post("/api/signin", [this](const httplib::Request& req, httplib::Response& res) {
        if (!IsJson(req)) return Fail(res, 415, "Requests are JSON.");
        const json in = json::parse(req.body, nullptr, false);
        const bool wellFormed = in.is_object() && in.contains("login") && in["login"].is_string() &&
                                in.contains("password") && in["password"].is_string();
        const std::string login = wellFormed ? in["login"].get<std::string>() : std::string();
        const std::string password = wellFormed ? in["password"].get<std::string>() : "";
        if (login.empty() || password.empty())
            return Fail(res, 400, "Type your login and your password.");
        const std::string normal = rights::NormalLogin(login);
        const std::string address = ClientAddress(req, options_.secureCookie);
        bool accepted = false;
        std::chrono::milliseconds wait{};
        {
            // Checked where the passwords are, one at a time, so that guesses sent at once
            // wait for each other's failures.
            std::lock_guard lock(signInMutex_);
            wait = throttle_.Wait(normal, address);
            accepted = wait.count() == 0 && login.size() <= 64 && password.size() <= 1024 &&
                       options_.signIn(login, password);
            if (!accepted && wait.count() == 0) throttle_.Failed(normal, address);
        }
        if (wait.count() > 0) {
            res.set_header("Retry-After", WholeSeconds(wait));
            return Fail(
                res, 429,
                "Too many failed sign-ins; try again in " + WholeSeconds(wait) + " seconds.");
        }
        if (!accepted) return Fail(res, 401, kSignInRefused);
        throttle_.Succeeded(normal);

        // A browser that signs in again leaves its earlier session.
        const std::string old = CookieValue(req.get_header_value("Cookie"), kSessionCookie);
        if (!old.empty()) End(old);
        if (!Reserve(normal)) return Fail(res, 503, "Too many sessions are open; try again later.");

        auto session = std::make_shared<Session>();
        session->login = normal;
        session->csrf = RandomToken();
        session->lastUsed = Clock::now().time_since_epoch().count();
        try {
            session->worker = options_.startWorker(session->login);
        } catch (const std::exception& e) {
            std::lock_guard lock(mutex_);
            --reserved_;
            return Fail(res, 500, e.what());
        }
        const std::string token = RandomToken();
        {
            std::lock_guard lock(mutex_);
            --reserved_;
            session->started = ++signIns_;
            sessions_[token] = session;
        }
        res.set_header("Set-Cookie", CookieHeader(token, options_.secureCookie));
        Send(res, 200,
             {{"login", session->login},
              {"csrf", session->csrf},
              {"idleSeconds", options_.idleTimeout.count()}});
    });

    s.Get("/api/session", [this](const httplib::Request& req, httplib::Response& res) {
        auto session = Find(req.get_header_value("Cookie"));
        if (!session) return Fail(res, 401, "Not signed in.");
        Send(res, 200,
             {{"login", session->login},
              {"csrf", session->csrf},
              {"idleSeconds", options_.idleTimeout.count()}});
    });

    s.Post("/api/signout", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string token = CookieValue(req.get_header_value("Cookie"), kSessionCookie);
        auto session = FindToken(token);
        if (!session) return Fail(res, 401, "Not signed in.");
        if (!IsJson(req)) return Fail(res, 415, "Requests are JSON.");
        if (!SameSecret(req.get_header_value(kCsrfHeader), session->csrf))
            return Fail(res, 403, "The request lacks the session's token.");
        End(token);
        res.set_header("Set-Cookie", ExpiredCookie(options_.secureCookie));
        Send(res, 200, {{"signedOut", true}});
    });

    // A report the session's windows wrote: opened in the browser (a preview) or downloaded (a
    // print). Only the session that was offered the id can read it.
    s.Get("/api/report", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string token = CookieValue(req.get_header_value("Cookie"), kSessionCookie);
        auto session = FindToken(token);
        if (!session) return Fail(res, 401, "Not signed in.");
        std::int64_t id = 0;
        try {
            id = std::stoll(req.get_param_value("id"));
        } catch (const std::exception&) {
            return Fail(res, 400, "id is the number of a report");
        }
        WorkerReply reply;
        try {
            reply = session->worker->Call({{"op", "report"}, {"id", id}}, kWorkerGrace);
        } catch (const WorkerGone& e) {
            End(token);
            res.set_header("Set-Cookie", ExpiredCookie(options_.secureCookie));
            return Fail(res, 410, e.what());
        }
        if (reply.status != 200) return SendText(res, reply.status, std::move(reply.body));
        const json body = json::parse(reply.body, nullptr, false);
        if (!body.is_object() || !body.contains("pdf") || !body["pdf"].is_string())
            return Fail(res, 500, "The report could not be read.");
        const std::string& text = body["pdf"].get_ref<const std::string&>();
        std::string pdf(text.size(), '\0');
        std::size_t length = 0;
        if (sodium_base642bin(reinterpret_cast<unsigned char*>(pdf.data()), pdf.size(), text.data(),
                              text.size(), nullptr, &length, nullptr,
                              sodium_base64_VARIANT_ORIGINAL) != 0)
            return Fail(res, 500, "The report could not be read.");
        pdf.resize(length);
        std::string name;
        for (char c : body.value("name", std::string("report.pdf")))
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_')
                name += c;
        res.set_header("Cache-Control", "no-store");
        res.set_header("Content-Disposition",
                       std::string(body.value("print", false) ? "attachment" : "inline") +
                           "; filename=\"" + name + "\"");
        res.set_content(std::move(pdf), "application/pdf");
    });

    s.Get("/api/choices", [forward](const httplib::Request& q, httplib::Response& r) {
        forward(q, r, "choices", false);
    });
    s.Get("/api/state", [forward](const httplib::Request& q, httplib::Response& r) {
        forward(q, r, "state", false);
    });
    s.Post("/api/context", [forward](const httplib::Request& q, httplib::Response& r) {
        forward(q, r, "context", true);
    });
}

bool WebServer::Reserve(const std::string& login) {
    std::vector<std::string> oldest;
    bool room = false;
    {
        std::lock_guard lock(mutex_);
        std::vector<std::pair<std::uint64_t, std::string>> own;
        for (const auto& [token, session] : sessions_)
            if (session->login == login) own.emplace_back(session->started, token);
        std::sort(own.begin(), own.end());
        const std::size_t keep =
            options_.maxSessionsPerLogin > 0 ? options_.maxSessionsPerLogin - 1 : 0;
        for (std::size_t i = 0; i + keep < own.size(); ++i) oldest.push_back(own[i].second);
        room = sessions_.size() - oldest.size() + reserved_ < options_.maxSessions;
        if (room) {
            ++reserved_;
        } else {
            oldest.clear();  // a refused sign-in ends nothing
        }
    }
    for (const auto& token : oldest) End(token);
    return room;
}

std::chrono::milliseconds WebServer::SignInThrottle::Left(const Table& table,
                                                          const std::string& key,
                                                          std::chrono::milliseconds longest,
                                                          Clock::time_point now) const {
    const auto it = table.find(key);
    if (it == table.end() || it->second.count < limits_.freeFailures) return {};
    if (now - it->second.last > limits_.forgetAfter) return {};
    const int doublings = std::min(it->second.count - limits_.freeFailures, 30);
    auto wait = limits_.firstWait;
    for (int i = 0; i < doublings && wait < longest; ++i) wait *= 2;
    wait = std::min(wait, longest);
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(it->second.last + wait - now);
    return left.count() > 0 ? left : std::chrono::milliseconds{};
}

std::chrono::milliseconds WebServer::SignInThrottle::Wait(const std::string& login,
                                                          const std::string& address) {
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    return std::max(Left(logins_, login, limits_.longestWaitOfLogin, now),
                    Left(addresses_, address, limits_.longestWaitOfAddress, now));
}

void WebServer::SignInThrottle::Count(Table& table, const std::string& key, Clock::time_point now) {
    // Guessing over many names must not grow the table without end.
    constexpr std::size_t kMostKept = 10000;
    if (table.size() >= kMostKept && !table.count(key)) {
        std::erase_if(table,
                      [&](const auto& e) { return now - e.second.last > limits_.forgetAfter; });
        if (table.size() >= kMostKept) {
            auto least = std::min_element(
                table.begin(), table.end(),
                [](const auto& a, const auto& b) { return a.second.count < b.second.count; });
            table.erase(least);
        }
    }
    Failures& f = table[key];
    if (now - f.last > limits_.forgetAfter) f.count = 0;
    ++f.count;
    f.last = now;
}

void WebServer::SignInThrottle::Failed(const std::string& login, const std::string& address) {
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    Count(logins_, login, now);
    Count(addresses_, address, now);
}

// The address keeps its count: signing in to an account of one's own must not reset the
// guessing at others.
void WebServer::SignInThrottle::Succeeded(const std::string& login) {
    std::lock_guard lock(mutex_);
    logins_.erase(login);
}

std::shared_ptr<WebServer::Session> WebServer::Find(const std::string& cookieHeader) {
    return FindToken(CookieValue(cookieHeader, kSessionCookie));
}

std::shared_ptr<WebServer::Session> WebServer::FindToken(const std::string& token) {
    if (token.empty()) return nullptr;
    std::lock_guard lock(mutex_);
    const auto it = sessions_.find(token);
    if (it == sessions_.end()) return nullptr;
    it->second->lastUsed = Clock::now().time_since_epoch().count();
    return it->second;
}

WebServer::Found& WebServer::FoundHere() {
    thread_local Found found;
    return found;
}

bool WebServer::TakeFound(const void* req, std::string& token, std::shared_ptr<Session>& session) {
    Found& found = FoundHere();
    if (found.request != req) return false;
    token = std::move(found.token);
    session = found.session.lock();
    found = Found{};
    // Ended since: not signed in, as the table would answer now.
    if (session && session->ended) session.reset();
    return true;
}

void WebServer::End(const std::string& token) {
    std::shared_ptr<Session> gone;
    {
        std::lock_guard lock(mutex_);
        const auto it = sessions_.find(token);
        if (it == sessions_.end()) return;
        gone = std::move(it->second);
        sessions_.erase(it);
        gone->ended = true;
    }
    // A request of this session that still waits returns at once; the worker ends with the
    // last reference.
    gone->worker->Close();
}

std::size_t WebServer::SessionCount() const {
    std::lock_guard lock(mutex_);
    return sessions_.size();
}

void WebServer::EndIdleSessions() {
    const auto limit = Clock::now().time_since_epoch().count() -
                       std::chrono::duration_cast<Clock::duration>(options_.idleTimeout).count();
    std::vector<std::string> idle;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [token, session] : sessions_)
            if (session->lastUsed.load() < limit) idle.push_back(token);
    }
    for (const auto& token : idle) End(token);
}

int WebServer::Start() {
    int port = options_.port;
    if (port == 0) {
        port = http_->bind_to_any_port(options_.host);
        if (port < 0) throw std::runtime_error("cannot listen on " + options_.host);
    } else if (!http_->bind_to_port(options_.host, port)) {
        throw std::runtime_error("cannot listen on " + options_.host + ":" + std::to_string(port));
    }
    listener_ = std::thread([this] { http_->listen_after_bind(); });
    // A stop before the listener runs would be lost (the library ignores it), so wait for it.
    for (int i = 0; i < 5000 && !http_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!http_->is_running()) {
        http_->stop();
        listener_.join();
        throw std::runtime_error("the web server did not start listening");
    }
    reaper_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        while (!stopped_) {
            stopping_.wait_for(lock, std::chrono::seconds(60));
            if (stopped_) break;
            lock.unlock();
            EndIdleSessions();
            lock.lock();
        }
    });
    return port;
}

void WebServer::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopped_) return;
        stopped_ = true;
        stopping_.notify_all();
    }
    if (reaper_.joinable()) reaper_.join();
    std::vector<std::string> all;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [token, session] : sessions_) all.push_back(token);
    }
    for (const auto& token : all) End(token);
    http_->stop();
    if (listener_.joinable()) listener_.join();
}

}  // namespace host::web
