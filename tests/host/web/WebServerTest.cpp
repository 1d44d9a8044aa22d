// The HTTP layer on 127.0.0.1 with sessions served in this process: sign-in and its one refusal,
// the session cookie's flags, CSRF refusals, the session's requests reaching its worker, sign-out
// and idle ends, and the page's files.
#include <gtest/gtest.h>

#include <regex>

#include "WebTestSupport.h"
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
    std::string site = FENTU::GLO.CURRENTSITEID.Get().Str();
    Window w("Stocktake", "TStockTake");
    w.Add(Kind::String, 1, "?SITE").Bind(site);
    w.Add(Kind::Button, 2, "?EXIT").SetText("E&xit");
    w.Open();
    for (Event e = w.Accept(); e.number != ev::None; e = w.Accept())
        if (e.number == ev::Accepted && e.control == 2) w.Post(ev::CloseWindow);
}

class WebServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FENTU::SetConnectionFactory([path = db.Path()] { return sql::Open(path); });
        conn = db.Open();
        ServerOptions o;
        o.port = 0;
        o.webRoot = std::filesystem::path(ZK_SOURCE_DIR) / "web";
        o.signIn = [this](const std::string& login, const std::string& password) {
            return rights::SignIn(*conn, login, password);
        };
        o.startWorker = [this](const std::string& login) -> std::unique_ptr<WorkerChannel> {
            SessionHooks hooks;
            hooks.procedures.exists = [](const std::string& p) { return p == "TStockTake"; };
            hooks.procedures.run = [](const std::string&) { Stocktake(); };
            return std::make_unique<InProcessWorker>(login, hooks);
        };
        options = o;
        server = std::make_unique<WebServer>(o);
        port = server->Start();
    }
    void TearDown() override {
        server.reset();
        FENTU::SetConnectionFactory({});
    }
    // Signed in and at the menu.
    Browser AtMenu(const std::string& login, const std::string& password, const std::string& site,
                   const std::string& entity) {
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
    const Reply ra = a.SignIn("clerk", "clerk-pass");
    const Reply rb = b.SignIn("CLERK", "clerk-pass");
    ASSERT_EQ(ra.status, 200);
    ASSERT_EQ(rb.status, 200);
    EXPECT_EQ(ra.body["login"], "CLERK");
    const std::regex flags("zk_session=[0-9a-f]{64}; Path=/; HttpOnly; SameSite=Strict");
    EXPECT_TRUE(std::regex_match(ra.setCookie, flags)) << ra.setCookie;
    EXPECT_NE(a.cookie, b.cookie);
    EXPECT_EQ(a.csrf.size(), 64u);
    EXPECT_NE(a.csrf, b.csrf);
    EXPECT_EQ(a.cookie.find(a.csrf), std::string::npos);
    EXPECT_EQ(server->SessionCount(), 2u);
    // The page can ask again after a reload.
    const Reply again = a.Get("/api/session");
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body["csrf"], a.csrf);
}

TEST_F(WebServerTest, AWrongLoginAndAWrongPasswordGetTheSameAnswer) {
    Browser b(port);
    const Reply wrongPassword = b.SignIn("CLERK", "admin-pass");
    const Reply wrongLogin = b.SignIn("NOBODY", "clerk-pass");
    const Reply inactive = b.SignIn("GONE", "gone-pass");
    for (const Reply* r : {&wrongPassword, &wrongLogin, &inactive}) {
        EXPECT_EQ(r->status, 401);
        EXPECT_EQ(r->body, json({{"error", kSignInRefused}}));
        EXPECT_EQ(r->setCookie, "");
    }
    EXPECT_EQ(server->SessionCount(), 0u);
    EXPECT_EQ(b.SignIn("CLERK", "").status, 400);
}

TEST_F(WebServerTest, PostsWithoutTheSessionsOwnTokenAreRefused) {
    Browser a(port), other(port);
    ASSERT_EQ(a.SignIn("CLERK", "clerk-pass").status, 200);
    ASSERT_EQ(other.SignIn("ADMIN", "admin-pass").status, 200);
    const std::string body =
        json{{"site", "S1"}, {"entity", "E1"}, {"period", db.CurrentPeriod()}}.dump();
    EXPECT_EQ(a.PostWith("/api/context", body, "").status, 403);
    EXPECT_EQ(a.PostWith("/api/context", body, other.csrf).status, 403);
    EXPECT_EQ(a.PostWith("/api/context", body, a.csrf.substr(1)).status, 403);
    EXPECT_EQ(a.PostWith("/api/signout", "{}", "").status, 403);
    // A form post (what another site could make a browser send) is not JSON.
    EXPECT_EQ(
        a.PostWith("/api/context", "site=S1", a.csrf, "application/x-www-form-urlencoded").status,
        415);
    EXPECT_EQ(a.Get("/api/state").body["stage"], "context");  // nothing was set
    EXPECT_EQ(a.PostWith("/api/context", body, a.csrf).status, 200);

    Browser stranger(port);
    EXPECT_EQ(stranger.Get("/api/state").status, 401);
    stranger.cookie = "zk_session=" + std::string(64, 'a');
    EXPECT_EQ(stranger.Get("/api/state").status, 401);
    EXPECT_EQ(stranger.PostWith("/api/input", "{}", a.csrf).status, 401);
}

TEST_F(WebServerTest, TheContextIsOneOfTheLoginsOwnChoices) {
    Browser b(port);
    ASSERT_EQ(b.SignIn("CLERK", "clerk-pass").status, 200);
    const Reply choices = b.Get("/api/choices");
    ASSERT_EQ(choices.status, 200);
    EXPECT_EQ(choices.body["sites"], json::array({{{"id", "S1"}}}));
    EXPECT_EQ(choices.body["entities"][0]["id"], "E1");
    EXPECT_EQ(choices.body["defaultPeriod"], db.CurrentPeriod());
    ASSERT_EQ(choices.body["periods"].size(), 2u);
    EXPECT_TRUE(choices.body["periods"][0]["closed"]);

    const Reply notHers =
        b.Post("/api/context", {{"site", "S2"}, {"entity", "E1"}, {"period", db.CurrentPeriod()}});
    EXPECT_EQ(notHers.status, 400);
    EXPECT_EQ(notHers.body["error"], "Site S2 is not assigned to this login.");
    EXPECT_EQ(b.Post("/api/context", {{"site", "S1"}, {"entity", "E1"}, {"period", 1}}).status,
              400);
    EXPECT_EQ(b.Get("/api/state").body["stage"], "context");
}

TEST_F(WebServerTest, TheMenuListsTheEntryWindowsAndRunsTheOnesThatExist) {
    Browser b = AtMenu("CLERK", "clerk-pass", "S1", "E1");
    Reply s = b.Get("/api/state?wait=5000");
    ASSERT_EQ(s.status, 200);
    EXPECT_EQ(s.body["stage"], "windows");
    ASSERT_EQ(s.body["windows"].size(), 1u);
    for (const char* name :
         {"TProduction", "TProduction_Budgeting", "TRevalueStdCost", "Pre_WriteOff_Value"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(TopControl(s.body, name)["enabled"]);
        EXPECT_EQ(TopControl(s.body, std::string(name) + ":Status")["value"], "not yet available");
    }
    const json stocktake = TopControl(s.body, "TStockTake");
    ASSERT_TRUE(stocktake["enabled"]);

    s = b.Act(json::array({{{"type", "press"}, {"control", stocktake["id"]}}}));
    ASSERT_EQ(s.status, 200);
    ASSERT_EQ(s.body["windows"].size(), 2u);
    EXPECT_FALSE(s.body["windows"][0]["active"]);
    EXPECT_TRUE(s.body["windows"][1]["active"]);
    EXPECT_EQ(s.body["windows"][1]["caption"], "Stocktake");
    EXPECT_EQ(TopControl(s.body, "SITE")["value"], "S1");

    s = b.Act(json::array({{{"type", "key"}, {"key", "Esc"}}}));
    EXPECT_EQ(s.body["windows"].size(), 1u);
    // The menu does not close: a session ends by signing out.
    s = b.Act(json::array({{{"type", "close"}}}));
    EXPECT_EQ(s.body["windows"].size(), 1u);
    EXPECT_EQ(s.body["waiting"], "action");

    // Stale input is refused, not run twice.
    const Reply stale =
        b.Post("/api/input", {{"seq", 1}, {"actions", json::array({{{"type", "close"}}})}});
    EXPECT_EQ(stale.status, 409);
}

TEST_F(WebServerTest, SigningOutEndsTheSession) {
    Browser b = AtMenu("CLERK", "clerk-pass", "S1", "E1");
    const Reply out = b.Post("/api/signout", json::object());
    EXPECT_EQ(out.status, 200);
    EXPECT_NE(out.setCookie.find("Max-Age=0"), std::string::npos);
    EXPECT_EQ(server->SessionCount(), 0u);
    EXPECT_EQ(b.Get("/api/state").status, 401);
}

TEST_F(WebServerTest, IdleSessionsEnd) {
    server.reset();
    options.idleTimeout = std::chrono::seconds(0);
    server = std::make_unique<WebServer>(options);
    port = server->Start();
    Browser b = AtMenu("CLERK", "clerk-pass", "S1", "E1");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    server->EndIdleSessions();
    EXPECT_EQ(server->SessionCount(), 0u);
    EXPECT_EQ(b.Get("/api/state").status, 401);
}

TEST_F(WebServerTest, AnswersOnlyToLoopbackNames) {
    httplib::Client c("127.0.0.1", port);
    for (const char* host : {"127.0.0.1", "localhost:8765", "[::1]:8765", "LOCALHOST"}) {
        auto r = c.Get("/", {{"Host", host}});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200) << host;
    }
    // A name made to point at 127.0.0.1 is another site's origin.
    for (const char* host : {"attacker.example:8765", "127.0.0.1.attacker.example", ""}) {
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
    for (const char* path : {"/", "/app.js", "/app.css"}) {
        SCOPED_TRACE(path);
        auto r = c.Get(path);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        EXPECT_NE(r->get_header_value("Content-Security-Policy").find("default-src 'self'"),
                  std::string::npos);
        EXPECT_EQ(r->get_header_value("X-Frame-Options"), "DENY");
    }
    auto missing = c.Get("/../CMakeLists.txt");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    auto api = c.Get("/api/session");
    ASSERT_TRUE(api);
    EXPECT_EQ(api->get_header_value("Cache-Control"), "no-store");
}

}  // namespace
}  // namespace host::web
