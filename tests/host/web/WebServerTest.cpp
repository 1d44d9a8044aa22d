// The HTTP layer on 127.0.0.1 with sessions served in this process: sign-in and its one refusal,
// the session cookie's flags, CSRF refusals, the session's requests reaching its worker, sign-out
// and idle ends, and the page's files.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <thread>
#include <vector>

#include "WebTestSupport.h"
#include "host/web/WebDisplay.h"
#include "host/web/WebServer.h"
#include "platform/window/Window.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/rights/Rights.h"

namespace host::web {
namespace {

using nlohmann::json;
using namespace testing;

// A stand-in for the stocktake browse: one window showing the login globals it runs under.
void Stocktake() {
    using namespace window;
    // Declared before the window that binds it, so it is destroyed after it. Its value comes from
    // the login globals, which lets a test see that the chosen site reached the session.
    std::string site = FENTU::GLO.CURRENTSITEID.Get().Str();
    Window w("Stocktake", "TStockTake");
    w.Add(Kind::String, 1, "?SITE").Bind(site);
    w.Add(Kind::Button, 2, "?EXIT").SetText("E&xit");
    w.Add(Kind::Button, 3, "?PRINT").SetText("&Print");
    w.Open();
    // The Exit button only posts CloseWindow; the loop goes on until Accept returns None.
    for (Event e = w.Accept(); e.number != ev::None; e = w.Accept()) {
        if (e.number == ev::Accepted && e.control == 2) w.Post(ev::CloseWindow);
        if (e.number == ev::Accepted && e.control == 3) {
            // What the report object's output handler hands the session's display.
            const auto pdf = std::filesystem::temp_directory_path() /
                             ("zk_web_report_" + std::to_string(::getpid()) + ".pdf");
            // The stream is a temporary, closed at the end of this statement, so the file is
            // complete before its path is handed over.
            std::ofstream(pdf, std::ios::binary) << "%PDF-1.4 stocktake form";
            // The cast is to a reference, so it throws if the current display is of another kind.
            // The title and the last argument come back to the page as the report's "title" and
            // "print".
            dynamic_cast<WebDisplay&>(*CurrentDisplay()).Report(pdf, "STOCKTAKE FORM", true);
        }
    }
}

// One request written as it stands from a socket bound to `from`; the answer up to its blank line
// and what follows within a short while (a server that waits for a body sends nothing).
std::string Raw(int port, const std::string& request, const char* from = "127.0.0.1") {
    // A plain socket rather than an HTTP client, so that headers go out exactly as written, even
    // incomplete ones, and the source address can be chosen.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    // The port is left at zero, so the system picks a free one; only the address is fixed. On
    // Linux the whole loopback range can be bound this way, which gives a test a second client
    // address.
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    // MSG_NOSIGNAL turns a connection the server has already closed into a failed send instead of
    // a SIGPIPE that would kill the test process.
    EXPECT_EQ(::send(fd, request.data(), request.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(request.size()));
    std::string answer;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // Two seconds of silence end the reading, so a server that never answers yields an empty
        // string, which StatusOf turns into 0.
        if (::poll(&p, 1, 2000) <= 0) break;
        char buf[4096];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        answer.append(buf, static_cast<std::size_t>(n));
        // Stops at the first closing brace after the headers, so a connection kept open costs no
        // two-second wait. A body with a nested object could be cut short, which does no harm
        // where only the status and a short error are read.
        if (answer.find("\r\n\r\n") != std::string::npos &&
            answer.find("}", answer.find("\r\n\r\n")) != std::string::npos)
            break;
    }
    ::close(fd);
    return answer;
}

// The length is taken from the dumped body, so it stays right for any login or password.
std::string SignInRequest(const std::string& login, const std::string& password) {
    const std::string body = json{{"login", login}, {"password", password}}.dump();
    return "POST /api/signin HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
           "Content-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// In "HTTP/1.1 401" the version and the blank take nine characters, so the code is the three from
// index 9. Anything shorter or not HTTP/1 gives 0, a status no test expects.
int StatusOf(const std::string& answer) {
    return answer.size() > 12 && answer.rfind("HTTP/1.", 0) == 0 ? std::stoi(answer.substr(9, 3))
                                                                 : 0;
}

class WebServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The path is copied into the closure, and each call opens a new connection to this test's
        // own database.
        FENTU::SetConnectionFactory([path = db.Path()] { return sql::Open(path); });
        conn = db.Open();
        ServerOptions o;
        // Port 0 asks the system for a free port; Start returns the one it got, and clients must
        // use that.
        o.port = 0;
        o.webRoot = std::filesystem::path(ZK_SOURCE_DIR) / "web";
        // The sign-in check runs on the fixture's own connection. Both callbacks given to the
        // server are made here, and this one uses the fixture, so the server has to be gone before
        // the fixture is.
        o.signIn = [this](const std::string& login, const std::string& password) {
            return rights::SignIn(*conn, login, password);
        };
        o.startWorker = [this](const std::string& login) -> std::unique_ptr<WorkerChannel> {
            SessionHooks hooks;
            // TStockTake is the only procedure said to exist, which is why the menu offers that
            // entry and disables the others.
            hooks.procedures.exists = [](const std::string& p) { return p == "TStockTake"; };
            hooks.procedures.run = [](const std::string&) { Stocktake(); };
            return std::make_unique<InProcessWorker>(login, hooks);
        };
        // Kept so that a test can copy these options, change a few and pass them to Restart.
        options = o;
        server = std::make_unique<WebServer>(o);
        port = server->Start();
    }
    // The old server is gone before the new one starts, and its sessions and failure counts with
    // it. The port is a new one, so a Browser has to be made after this call.
    void Restart(const ServerOptions& changed) {
        server.reset();
        options = changed;
        server = std::make_unique<WebServer>(options);
        port = server->Start();
    }
    void TearDown() override {
        // The server goes first, as the sessions it serves depend on the factory cleared on the
        // next line.
        server.reset();
        FENTU::SetConnectionFactory({});
    }
    // Signed in and at the menu.
    Browser AtMenu(const std::string& login, const std::string& password, const std::string& site,
                   const std::string& entity) {
        // Signing in alone leaves a session at the "context" stage; posting a site, an entity and
        // a period takes it on to the menu. The Browser returned keeps the cookie and the token of
        // that session.
        Browser b(port);
        EXPECT_EQ(b.SignIn(login, password).status, 200);
        const Reply r = b.Post(
            "/api/context", {{"site", site}, {"entity", entity}, {"period", db.CurrentPeriod()}});
        EXPECT_EQ(r.status, 200) << r.body.dump();
        return b;
    }

    TestDatabase db;
    std::unique_ptr<sql::Connection> conn;
    ServerOptions options;
    std::unique_ptr<WebServer> server;
    int port = 0;
};

TEST_F(WebServerTest, SignInSetsARandomHttpOnlyStrictCookieAndReturnsATokenForPosts) {
    Browser a(port), b(port);
    // The two sign-ins differ only in the case of the login, and both must be accepted; the answer
    // gives the name in capitals.
    const Reply ra = a.SignIn("clerk", "clerk-pass");
    const Reply rb = b.SignIn("CLERK", "clerk-pass");
    ASSERT_EQ(ra.status, 200);
    ASSERT_EQ(rb.status, 200);
    EXPECT_EQ(ra.body["login"], "CLERK");
    EXPECT_EQ(ra.body["idleSeconds"], 30 * 60) << "the page warns before the idle end";
    const std::regex flags("zk_session=[0-9a-f]{64}; Path=/; HttpOnly; SameSite=Strict");
    // regex_match needs the whole header to fit, so an extra attribute such as Secure fails here
    // too.
    EXPECT_TRUE(std::regex_match(ra.setCookie, flags)) << ra.setCookie;
    EXPECT_NE(a.cookie, b.cookie);
    EXPECT_EQ(a.csrf.size(), 64u);
    EXPECT_NE(a.csrf, b.csrf);
    // The cookie must not contain the token: a page's script needs the token, while the cookie is
    // kept from scripts by HttpOnly.
    EXPECT_EQ(a.cookie.find(a.csrf), std::string::npos);
    // A second sign-in of the same login opens a session of its own and leaves the first one
    // running.
    EXPECT_EQ(server->SessionCount(), 2u);
    // The page can ask again after a reload.
    const Reply again = a.Get("/api/session");
    EXPECT_EQ(again.status, 200);
    // The token stays the same for the session's life, so a reloaded page can go on posting.
    EXPECT_EQ(again.body["csrf"], a.csrf);
}

TEST_F(WebServerTest, AWrongLoginAndAWrongPasswordGetTheSameAnswer) {
    Browser b(port);
    // In turn: a known login with another's password, an unknown login with a password that is
    // good elsewhere, and GONE with its own.
    const Reply wrongPassword = b.SignIn("CLERK", "admin-pass");
    const Reply wrongLogin = b.SignIn("NOBODY", "clerk-pass");
    const Reply inactive = b.SignIn("GONE", "gone-pass");
    for (const Reply* r : {&wrongPassword, &wrongLogin, &inactive}) {
        EXPECT_EQ(r->status, 401);
        // The whole body is compared, so an extra member that told the three cases apart would
        // fail.
        EXPECT_EQ(r->body, json({{"error", kSignInRefused}}));
        EXPECT_EQ(r->setCookie, "");
    }
    EXPECT_EQ(server->SessionCount(), 0u);
    // An empty password is a malformed request, answered 400 and not 401.
    EXPECT_EQ(b.SignIn("CLERK", "").status, 400);
}

TEST_F(WebServerTest, PostsWithoutTheSessionsOwnTokenAreRefused) {
    Browser a(port), other(port);
    ASSERT_EQ(a.SignIn("CLERK", "clerk-pass").status, 200);
    ASSERT_EQ(other.SignIn("ADMIN", "admin-pass").status, 200);
    // The body is valid for this login throughout, so only the token or the content type can cause
    // the refusals below.
    const std::string body =
        json{{"site", "S1"}, {"entity", "E1"}, {"period", db.CurrentPeriod()}}.dump();
    EXPECT_EQ(a.PostWith("/api/context", body, "").status, 403);
    // The token is a real one, but of another session.
    EXPECT_EQ(a.PostWith("/api/context", body, other.csrf).status, 403);
    // One character short, so a partial match isn't enough either.
    EXPECT_EQ(a.PostWith("/api/context", body, a.csrf.substr(1)).status, 403);
    EXPECT_EQ(a.PostWith("/api/signout", "{}", "").status, 403);
    // A key press is checked as every post is, its session found before its body is read.
    EXPECT_EQ(a.PostWith("/api/input", "{}", other.csrf).status, 403);
    EXPECT_EQ(a.PostWith("/api/input", "{}", "").status, 403);
    // The token is right here, so the answer is about the content type alone.
    EXPECT_EQ(a.PostWith("/api/input", "{}", a.csrf, "text/plain").status, 415);
    // A form post (what another site could make a browser send) is not JSON.
    EXPECT_EQ(
        a.PostWith("/api/context", "site=S1", a.csrf, "application/x-www-form-urlencoded").status,
        415);
    EXPECT_EQ(a.Get("/api/state").body["stage"], "context");  // nothing was set
    // The same body goes through with the right token, which proves that the refusals above
    // weren't about its content.
    EXPECT_EQ(a.PostWith("/api/context", body, a.csrf).status, 200);

    Browser stranger(port);
    EXPECT_EQ(stranger.Get("/api/state").status, 401);
    // A cookie of the right form that belongs to no session.
    stranger.cookie = "zk_session=" + std::string(64, 'a');
    EXPECT_EQ(stranger.Get("/api/state").status, 401);
    // 401 and not 403: without a session there is nothing to check a token against, even a real
    // one.
    EXPECT_EQ(stranger.PostWith("/api/input", "{}", a.csrf).status, 401);
}

TEST_F(WebServerTest, TheContextIsOneOfTheLoginsOwnChoices) {
    Browser b(port);
    ASSERT_EQ(b.SignIn("CLERK", "clerk-pass").status, 200);
    const Reply choices = b.Get("/api/choices");
    ASSERT_EQ(choices.status, 200);
    // Compared as a whole list, so a site the login doesn't have would show up here.
    EXPECT_EQ(choices.body["sites"], json::array({{{"id", "S1"}}}));
    EXPECT_EQ(choices.body["entities"][0]["id"], "E1");
    EXPECT_EQ(choices.body["defaultPeriod"], db.CurrentPeriod());
    // Asserted because the next line indexes the list.
    ASSERT_EQ(choices.body["periods"].size(), 2u);
    EXPECT_TRUE(choices.body["periods"][0]["closed"]);

    // Entity and period are valid here and only the site is not, so the error has to name the
    // site.
    const Reply notHers =
        b.Post("/api/context", {{"site", "S2"}, {"entity", "E1"}, {"period", db.CurrentPeriod()}});
    EXPECT_EQ(notHers.status, 400);
    EXPECT_EQ(notHers.body["error"], "Site S2 is not assigned to this login.");
    EXPECT_EQ(b.Post("/api/context", {{"site", "S1"}, {"entity", "E1"}, {"period", 1}}).status,
              400);
    // Neither refused post moved the session on; it still waits for its context.
    EXPECT_EQ(b.Get("/api/state").body["stage"], "context");
}

TEST_F(WebServerTest, TheMenuListsTheEntryWindowsAndRunsTheOnesThatExist) {
    Browser b = AtMenu("CLERK", "clerk-pass", "S1", "E1");
    // The wait gives the session's window thread time to open the menu.
    Reply s = b.Get("/api/state?wait=5000");
    ASSERT_EQ(s.status, 200);
    EXPECT_EQ(s.body["stage"], "windows");
    ASSERT_EQ(s.body["windows"].size(), 1u);
    for (const char* name :
         {"TProduction", "TProduction_Budgeting", "TRevalueStdCost", "Pre_WriteOff_Value"}) {
        SCOPED_TRACE(name);
        // These four are not known to the fixture's `exists` hook. They are still listed, each
        // disabled and with a status text in a control named after it.
        EXPECT_FALSE(TopControl(s.body, name)["enabled"]);
        EXPECT_EQ(TopControl(s.body, std::string(name) + ":Status")["value"], "not yet available");
    }
    const json stocktake = TopControl(s.body, "TStockTake");
    ASSERT_TRUE(stocktake["enabled"]);

    // The press opens the stocktake above the menu. The array runs from the bottom window to the
    // top one, and only the top one is active.
    s = b.Act(json::array({{{"type", "press"}, {"control", stocktake["id"]}}}));
    ASSERT_EQ(s.status, 200);
    ASSERT_EQ(s.body["windows"].size(), 2u);
    EXPECT_FALSE(s.body["windows"][0]["active"]);
    EXPECT_TRUE(s.body["windows"][1]["active"]);
    EXPECT_EQ(s.body["windows"][1]["caption"], "Stocktake");
    // S1 was posted as the context and has come through the login globals into the bound control.
    EXPECT_EQ(TopControl(s.body, "SITE")["value"], "S1");

    // Esc ends the stocktake's loop and leaves the menu as the only window.
    s = b.Act(json::array({{{"type", "key"}, {"key", "Esc"}}}));
    EXPECT_EQ(s.body["windows"].size(), 1u);
    // The menu does not close: a session ends by signing out.
    s = b.Act(json::array({{{"type", "close"}}}));
    EXPECT_EQ(s.body["windows"].size(), 1u);
    // The menu has gone back to waiting, so the session still takes input.
    EXPECT_EQ(s.body["waiting"], "action");

    // Stale input is refused, not run twice.
    const Reply stale =
        b.Post("/api/input", {{"seq", 1}, {"actions", json::array({{{"type", "close"}}})}});
    // Several waits have passed since seq 1, so the server answers with a conflict.
    EXPECT_EQ(stale.status, 409);
}

// The worker reads a request's body as the browser sent it, beside the op and the wait the server
// decided: a body that is not exactly one object is refused before it reaches the worker, and
// nothing in a body's bytes can change which request it makes.
TEST_F(WebServerTest, ABodyReachesTheWorkerAsSentAndCannotNameItsOwnRequest) {
    Browser b = AtMenu("CLERK", "clerk-pass", "S1", "E1");
    const Reply menu = b.Get("/api/state?wait=5000");
    const json seq = menu.body["seq"];
    // Kept as text because the bodies below are put together by hand; most of them couldn't be
    // built as JSON values.
    const std::string press =
        json::array({{{"type", "press"}, {"control", TopControl(menu.body, "TStockTake")["id"]}}})
            .dump();
    // Two bodies are valid JSON but no object, two go on after the object has closed, the second
    // of them with an op and an id of its own, and the last lacks its closing brace.
    for (const std::string& body : {
             std::string("[1]"),
             std::string("\"input\""),
             std::string("{\"seq\":") + seq.dump() + "} {\"seq\":1}",
             std::string("{\"seq\":") + seq.dump() + "},\"op\":\"report\",\"id\":1,\"x\":{\"a\":1}",
             std::string("{\"seq\":") + seq.dump() + ",\"actions\":" + press,
         }) {
        SCOPED_TRACE(body);
        const Reply r = b.PostWith("/api/input", body, b.csrf);
        EXPECT_EQ(r.status, 400);
        EXPECT_EQ(r.body["error"], "A request is one JSON object.");
    }
    EXPECT_EQ(b.Get("/api/state").body["seq"], seq) << "no input was taken";
    // Nested deeper than any page writes: read without building it or writing it out again
    // (which would take the server's stack), it is the worker's to refuse.
    const std::string deep = "{\"seq\":" + seq.dump() + ",\"x\":" + std::string(300000, '[') +
                             std::string(300000, ']') + "}";
    // 409 and not 400: the text is one well-formed object, so it passes the check that refused the
    // bodies above.
    EXPECT_EQ(b.PostWith("/api/input", deep, b.csrf).status, 409);

    // Written over several lines (the worker's requests are one line each), with an op, a wait
    // and an id of its own: still this session's input, carried out once.
    const std::string pretty =
        "{\n  \"op\": \"report\",\n  \"id\": 1,\n  \"wait\": \"soon\",\n"
        "  \"seq\": " +
        seq.dump() + ",\n  \"actions\": " + press + ",\n  \"wait\": 5000\n}\n";
    // The body names its own op and id, and "wait" twice with different types. Had any of them
    // counted, the answer would not be the state after the press.
    const Reply r = b.PostWith("/api/input", pretty, b.csrf);
    ASSERT_EQ(r.status, 200) << r.body.dump();
    ASSERT_EQ(r.body["windows"].size(), 2u) << r.body.dump();
    EXPECT_EQ(r.body["windows"][1]["caption"], "Stocktake");
    // Exactly one wait further, so the press was carried out once.
    EXPECT_EQ(r.body["seq"], seq.get<int>() + 1);
}

TEST_F(WebServerTest, AReportReachesOnlyTheSessionThatPrintedIt) {
    Browser b = AtMenu("CLERK", "clerk-pass", "S1", "E1");
    Reply s = b.Get("/api/state?wait=5000");
    // Control ids are looked up in the state just received, first for the menu entry and then for
    // the Print button of the window it opened.
    s = b.Act(
        json::array({{{"type", "press"}, {"control", TopControl(s.body, "TStockTake")["id"]}}}));
    s = b.Act(json::array({{{"type", "press"}, {"control", TopControl(s.body, "PRINT")["id"]}}}));
    ASSERT_EQ(s.status, 200);
    // Asserted, since the report's members are read by index from here on.
    ASSERT_EQ(s.body["reports"].size(), 1u) << s.body.dump();
    EXPECT_EQ(s.body["reports"][0]["title"], "STOCKTAKE FORM");
    EXPECT_TRUE(s.body["reports"][0]["print"]);
    const std::string path = "/api/report?id=" + s.body["reports"][0]["id"].dump();

    httplib::Client c("127.0.0.1", port);
    // A GET needs only the session's cookie; no token is sent.
    auto pdf = c.Get(path.c_str(), {{"Cookie", b.cookie}});
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->status, 200);
    EXPECT_EQ(pdf->body, "%PDF-1.4 stocktake form");
    EXPECT_EQ(pdf->get_header_value("Content-Type"), "application/pdf");
    // Only the start of the file name is compared, because the process id follows it.
    EXPECT_EQ(pdf->get_header_value("Content-Disposition")
                  .rfind("attachment; filename=\"zk_web_report_", 0),
              0u);
    // Offered with that wait only: the next one has no report.
    s = b.Act(json::array({{{"type", "key"}, {"key", "Tab"}}}));
    EXPECT_TRUE(s.body["reports"].empty());

    // Another session gets 404 for the same path although it is signed in. Without a session the
    // answer is 401, and an id that isn't a number gives 400.
    Browser other = AtMenu("ADMIN", "admin-pass", "S1", "E1");
    EXPECT_EQ(other.Get(path).status, 404);
    EXPECT_EQ(Browser(port).Get(path).status, 401);
    EXPECT_EQ(b.Get("/api/report?id=x").status, 400);
}

TEST_F(WebServerTest, SigningOutEndsTheSession) {
    Browser b = AtMenu("CLERK", "clerk-pass", "S1", "E1");
    const Reply out = b.Post("/api/signout", json::object());
    EXPECT_EQ(out.status, 200);
    // Max-Age=0 makes the browser drop the cookie at once.
    EXPECT_NE(out.setCookie.find("Max-Age=0"), std::string::npos);
    // The session is gone from the server as well, so the requests below get 401 whatever the
    // browser still sends.
    EXPECT_EQ(server->SessionCount(), 0u);
    EXPECT_EQ(b.Get("/api/state").status, 401);
    EXPECT_EQ(b.Post("/api/input", json{{"seq", 1}, {"actions", json::array()}}).status, 401);
}

TEST_F(WebServerTest, IdleSessionsEnd) {
    server.reset();
    // With a timeout of zero any pause counts as idle, so the 20 ms below are enough.
    options.idleTimeout = std::chrono::seconds(0);
    server = std::make_unique<WebServer>(options);
    port = server->Start();
    Browser b = AtMenu("CLERK", "clerk-pass", "S1", "E1");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Called by the test itself, so that the check needs no real waiting time.
    server->EndIdleSessions();
    EXPECT_EQ(server->SessionCount(), 0u);
    EXPECT_EQ(b.Get("/api/state").status, 401);
}

TEST_F(WebServerTest, AnswersOnlyToLoopbackNames) {
    httplib::Client c("127.0.0.1", port);
    // The port in the Host header need not be the one the server listens on, and the case of the
    // name doesn't matter.
    for (const char* host : {"127.0.0.1", "localhost:8765", "[::1]:8765", "LOCALHOST"}) {
        auto r = c.Get("/", {{"Host", host}});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200) << host;
    }
    // A name made to point at 127.0.0.1 is another site's origin.
    for (const char* host : {"attacker.example:8765", "127.0.0.1.attacker.example", ""}) {
        // The login and password are right, so only the Host header can be the reason for the
        // refusal. The absence of a cookie shows that no session was opened.
        auto r =
            c.Post("/api/signin", {{"Host", host}},
                   json{{"login", "CLERK"}, {"password", "clerk-pass"}}.dump(), "application/json");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 421) << host;
        EXPECT_EQ(r->get_header_value("Set-Cookie"), "");
    }
}

TEST_F(WebServerTest, ServesThePageWithAStrictContentPolicy) {
    httplib::Client c("127.0.0.1", port);
    // The page and its script and style files must all carry the headers, not just the first one.
    for (const char* path : {"/", "/app.js", "/app.css"}) {
        SCOPED_TRACE(path);
        auto r = c.Get(path);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        EXPECT_NE(r->get_header_value("Content-Security-Policy").find("default-src 'self'"),
                  std::string::npos);
        EXPECT_EQ(r->get_header_value("X-Frame-Options"), "DENY");
    }
    // The web root is a folder of the source tree, so this path would lead one level above it.
    auto missing = c.Get("/../CMakeLists.txt");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    auto api = c.Get("/api/session");
    ASSERT_TRUE(api);
    // Asked without a session, and the answer must still not be stored by a cache.
    EXPECT_EQ(api->get_header_value("Cache-Control"), "no-store");
}

TEST_F(WebServerTest, BodiesWithoutALengthAreRefusedBeforeTheyAreRead) {
    // The server answers at once, without waiting for (or holding) a byte of the body.
    const std::string head =
        "POST /api/signin HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
    // Each row adds its headers to the same head, and no row sends a body.
    const struct {
        const char* headers;
        int status;
    } cases[] = {
        {"Transfer-Encoding: chunked\r\n", 411},
        {"Transfer-Encoding: gzip, chunked\r\n", 411},
        {"Content-Length: 10\r\nContent-Encoding: gzip\r\n", 415},
        {"", 411},  // read up to the end of the connection otherwise
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headers);
        // The blank line ends the headers and nothing follows. A server that waited for the body
        // would send nothing, and the status would read 0.
        const std::string answer = Raw(port, head + c.headers + "\r\n");
        EXPECT_EQ(StatusOf(answer), c.status) << answer;
        // The connection has to close: without a usable length, the server couldn't tell where the
        // body ends and a next request begins.
        EXPECT_NE(answer.find("Connection: close"), std::string::npos);
    }
    // A stated length over the limit is refused whole.
    httplib::Client client("127.0.0.1", port);
    // 2 << 20 is 2,097,152 bytes, all blanks, sent with a stated length.
    auto big = client.Post("/api/signin", std::string(2 << 20, ' '), "application/json");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);
    EXPECT_EQ(server->SessionCount(), 0u);
}

TEST_F(WebServerTest, ALoginsNewSessionEndsItsOldestBeyondItsShareAndLeavesRoomForOthers) {
    ServerOptions o = options;
    o.maxSessions = 3;
    // The share is smaller than the total, so one login can't fill the server: of three places,
    // CLERK gets two.
    o.maxSessionsPerLogin = 2;
    Restart(o);
    Browser first(port), second(port), third(port), admin(port), admin2(port);
    ASSERT_EQ(first.SignIn("CLERK", "clerk-pass").status, 200);
    ASSERT_EQ(second.SignIn("CLERK", "clerk-pass").status, 200);
    // The third sign-in succeeds by ending the first session, which keeps the count at two.
    ASSERT_EQ(third.SignIn("CLERK", "clerk-pass").status, 200);
    EXPECT_EQ(server->SessionCount(), 2u);
    EXPECT_EQ(first.Get("/api/session").status, 401) << "the oldest has ended";
    EXPECT_EQ(second.Get("/api/session").status, 200);
    EXPECT_EQ(admin.SignIn("ADMIN", "admin-pass").status, 200) << "room is left for others";
    // Full: a sign-in that would need another login's slot is refused and ends nothing.
    const Reply full = admin2.SignIn("ADMIN", "admin-pass");
    EXPECT_EQ(full.status, 503);
    EXPECT_EQ(server->SessionCount(), 3u);
    EXPECT_EQ(admin.Get("/api/session").status, 200);
}

TEST_F(WebServerTest, RepeatedWrongPasswordsAreSlowedPerLoginAndPerAddress) {
    ServerOptions o = options;
    // Two failures are free, then the waits start at 400 ms. A login's wait is capped there, while
    // an address's may grow up to 5 seconds.
    o.signInLimits.freeFailures = 2;
    o.signInLimits.firstWait = std::chrono::milliseconds(400);
    o.signInLimits.longestWaitOfLogin = std::chrono::milliseconds(400);
    o.signInLimits.longestWaitOfAddress = std::chrono::seconds(5);
    Restart(o);
    // These use up the free failures, both of the login and of the address they come from.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(StatusOf(Raw(port, SignInRequest("CLERK", "guess"))), 401);
    // The next try waits, with the right password too, and so does another login from the
    // guessing address; the password is not even checked.
    const std::string slowed = Raw(port, SignInRequest("CLERK", "clerk-pass"));
    EXPECT_EQ(StatusOf(slowed), 429) << slowed;
    // The 400 ms are rounded up to a whole second, in the header and in the message alike.
    EXPECT_NE(slowed.find("Retry-After: 1"), std::string::npos);
    EXPECT_NE(slowed.find("Too many failed sign-ins; try again in 1 seconds."), std::string::npos);
    EXPECT_EQ(StatusOf(Raw(port, SignInRequest("ADMIN", "admin-pass"))), 429);
    // 450 ms outlast the first wait of 400 ms, so the next guess is checked again and fails with
    // 401, a third failure.
    std::this_thread::sleep_for(std::chrono::milliseconds(450));
    EXPECT_EQ(StatusOf(Raw(port, SignInRequest("CLERK", "guess"))), 401);
    // Now the address waits twice as long, the login no longer than its longest wait.
    EXPECT_EQ(StatusOf(Raw(port, SignInRequest("ADMIN", "admin-pass"))), 429);
    // The same login and password succeed from a second loopback address, so it was the first
    // address that was held back. CLERK is refused from there too, by the login's own wait.
    EXPECT_EQ(StatusOf(Raw(port, SignInRequest("ADMIN", "admin-pass"), "127.0.0.2")), 200);
    EXPECT_EQ(StatusOf(Raw(port, SignInRequest("CLERK", "clerk-pass"), "127.0.0.2")), 429);
    // Another 450 ms outlast the login's capped 400 ms but not the address's 800 ms, so the two
    // checks below come out differently.
    std::this_thread::sleep_for(std::chrono::milliseconds(450));
    EXPECT_EQ(StatusOf(Raw(port, SignInRequest("CLERK", "clerk-pass"), "127.0.0.2")), 200)
        << "the owner, from elsewhere, gets in soon after";
    EXPECT_EQ(StatusOf(Raw(port, SignInRequest("ADMIN", "admin-pass"))), 429)
        << "the guessing address waits longer";
}

TEST_F(WebServerTest, GuessesSentAtOnceWaitForEachOthersFailures) {
    ServerOptions o = options;
    o.signInLimits.freeFailures = 2;
    // Long enough that no wait can run out while the twelve guesses are under way.
    o.signInLimits.firstWait = std::chrono::seconds(10);  // longer than a connection's retry
    Restart(o);
    std::vector<std::thread> guesses;
    std::mutex m;
    std::map<int, int> answers;
    for (int i = 0; i < 12; ++i)
        guesses.emplace_back([&, i] {
            // Each thread sends another password over its own connection, so the guesses really
            // run side by side.
            const int status =
                StatusOf(Raw(port, SignInRequest("CLERK", "guess" + std::to_string(i))));
            // The map is shared by all twelve threads; the request itself is made outside the lock
            // so as not to put them in line.
            std::lock_guard lock(m);
            ++answers[status];
        });
    for (auto& t : guesses) t.join();
    // With 2 free failures out of 12 tries, 10 must be turned away. Were the tries checked without
    // regard to each other, more than two would get 401.
    EXPECT_EQ(answers[401], 2) << "only the free failures reach the password check";
    EXPECT_EQ(answers[429], 10);
}

TEST_F(WebServerTest, BehindTheProxySignInsAreCountedByTheBrowsersAddress) {
    ServerOptions o = options;
    o.secureCookie = true;
    // One failure is free, so a single wrong password is enough to make the address wait.
    o.signInLimits.freeFailures = 1;
    // A wait of zero takes the login out of the count. All requests here use the same login, and
    // it would otherwise hide what the address does.
    o.signInLimits.longestWaitOfLogin = std::chrono::milliseconds(0);
    Restart(o);
    // All these requests come from the same socket address; only the forwarded header tells them
    // apart.
    auto from = [](const std::string& forwarded, const std::string& password) {
        const std::string body = json{{"login", "CLERK"}, {"password", password}}.dump();
        return "POST /api/signin HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
               "X-Forwarded-For: " +
               forwarded + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    EXPECT_EQ(StatusOf(Raw(port, from("10.0.0.1", "guess"))), 401);
    // The right password, refused because of the one failure just counted for this forwarded
    // address.
    EXPECT_EQ(StatusOf(Raw(port, from("10.0.0.1", "clerk-pass"))), 429);
    // The proxy's own hop is the last; what a client wrote before it counts for nothing.
    EXPECT_EQ(StatusOf(Raw(port, from("10.0.0.2, 10.0.0.1", "clerk-pass"))), 429);
    // The same two addresses in the other order: the one that failed now stands first and is
    // ignored, and the last one has no failures.
    EXPECT_EQ(StatusOf(Raw(port, from("10.0.0.1, 10.0.0.2", "clerk-pass"))), 200);
}

TEST_F(WebServerTest, TheSecureCookieOptionMarksTheCookieForHttpsOnly) {
    ServerOptions o = options;
    o.secureCookie = true;
    Restart(o);
    Browser b(port);
    const Reply r = b.SignIn("CLERK", "clerk-pass");
    ASSERT_EQ(r.status, 200);
    // Cut at the first semicolon to leave out the random value; the rest is compared whole, so the
    // order of the attributes counts as well.
    EXPECT_EQ(r.setCookie.substr(r.setCookie.find(';')),
              "; Path=/; HttpOnly; SameSite=Strict; Secure");
    // The cookie that clears the session's at sign-out must carry the flag too.
    EXPECT_NE(b.Post("/api/signout", json::object()).setCookie.find("; Secure"), std::string::npos);
}

}  // namespace
}  // namespace host::web
