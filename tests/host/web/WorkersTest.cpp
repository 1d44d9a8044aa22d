// Sessions in worker processes, as `serve` runs them: each signed-in user's windows, login
// globals and record buffers live in a process of its own, and signing out ends that process.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "WebTestSupport.h"
#include "host/web/Serve.h"
#include "host/web/WebServer.h"
#include "host/web/Workers.h"
#include "platform/window/Window.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/rights/Rights.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"

namespace host::web {
namespace {

using nlohmann::json;
using namespace testing;

// The stocktake stand-in shows what its process holds: the worker's pid, its login globals and a
// record buffer that the window itself fills from the login.
void Stocktake() {
    using namespace window;
    std::string pid = std::to_string(::getpid());
    std::string site = FENTU::GLO.CURRENTSITEID.Get().Str();
    std::string login(FENTU::GLO.CURRENTLOGIN.Get().SqlText());
    ZQE.EntityID = FENTU::GLO.CURRENTENTITYID.Get().Str();
    std::string user = rights::CurrentUser();
    Window w("Stocktake", "TStockTake");
    w.Add(Kind::String, 1, "?PID").Bind(pid);
    w.Add(Kind::String, 2, "?SITE").Bind(site);
    w.Add(Kind::String, 3, "?LOGIN").Bind(login);
    w.Add(Kind::String, 4, "?ZQE:EntityID").Bind(ZQE.EntityID);
    w.Add(Kind::String, 5, "?USER").Bind(user);
    std::string runs = "0";
    w.Add(Kind::String, 6, "?RUNS").Bind(runs);
    w.Add(Kind::Button, 7, "?WORK").SetText("Work");  // long work
    w.Open();
    for (Event e = w.Accept(); e.number != ev::None; e = w.Accept()) {
        if (e.number == ev::Accepted && e.control == 7) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            runs = std::to_string(std::stoi(runs) + 1);
        }
    }
}

// The menu's Item Conversion entry opens, in these tests, a header form for a new document: the
// header is stored when primed, and a line entered against it at once, as the document forms do
// before the first save.
class NewDocumentForm final : public FENTU::WINDOWMANAGER {
  public:
    using WINDOWMANAGER::WINDOWMANAGER;

  protected:
    int InitFiles() override {
        AddUpdateFile(FENTU::Access(INT4));
        return FENTU::GoOn;
    }
    void PrimeFields() override {
        FENTU::Connection().Execute(
            "INSERT INTO INTransDtl (SiteID, Sys, LineNo, ItemID) VALUES (?, ?, 1, 'X')",
            {INT4.SiteID.Str(), std::int64_t{INT4.Sys}});
        WINDOWMANAGER::PrimeFields();
    }
};

void NewDocument() {
    window::Window w("New Document", "fNewDocument");
    w.Add(window::Kind::Entry, 1, "?INT4:TRNO").SetPicture("@s15").Bind(INT4.TrNo);
    NewDocumentForm f(w);
    FENTU::GLOBALREQUEST = FENTU::InsertRecord;
    f.Run();
}

bool Alive(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

class WorkersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FENTU::GLO.CURRENTSITEID = values::CString<11>("HOST");
        // The spawner is forked before this process starts the server's threads.
        spawner = std::make_unique<WorkerSpawner>(
            DatabaseWorkerSetup(db.Path(), [](const std::string&, SessionHooks& hooks) {
                hooks.procedures.exists = [](const std::string& p) {
                    return p == "TStockTake" || p == "TProduction";
                };
                hooks.procedures.run = [](const std::string& p) {
                    if (p == "TProduction")
                        NewDocument();
                    else
                        Stocktake();
                };
            }));
        conn = db.Open();
        ServerOptions o;
        o.port = 0;
        o.webRoot = std::filesystem::path(ZK_SOURCE_DIR) / "web";
        o.signIn = [this](const std::string& l, const std::string& p) {
            return rights::SignIn(*conn, l, p);
        };
        o.startWorker = [this](const std::string& login) { return spawner->Start(login); };
        server = std::make_unique<WebServer>(o);
        port = server->Start();
    }
    void TearDown() override {
        server.reset();
        spawner.reset();
    }
    // Signed in, context set, the stocktake window open: its state.
    json InStocktake(Browser& b, const std::string& login, const std::string& password,
                     const std::string& site, const std::string& entity) {
        EXPECT_EQ(b.SignIn(login, password).status, 200);
        Reply r = b.Post("/api/context",
                         {{"site", site}, {"entity", entity}, {"period", db.CurrentPeriod()}});
        EXPECT_EQ(r.status, 200) << r.body.dump();
        r = b.Act(json::array(
            {{{"type", "press"}, {"control", TopControl(r.body, "TStockTake")["id"]}}}));
        EXPECT_EQ(r.status, 200) << r.body.dump();
        return r.body;
    }

    TestDatabase db;
    std::unique_ptr<sql::Connection> conn;
    std::unique_ptr<WorkerSpawner> spawner;
    std::unique_ptr<WebServer> server;
    int port = 0;
};

TEST_F(WorkersTest, TwoUsersAtOnceSeeOnlyTheirOwnWindowsGlobalsAndBuffers) {
    Browser admin(port), clerk(port);
    const json a = InStocktake(admin, "ADMIN", "admin-pass", "S2", "E2");
    const json c = InStocktake(clerk, "CLERK", "clerk-pass", "S1", "E1");
    for (const json* s : {&a, &c}) {
        ASSERT_EQ((*s)["windows"].size(), 2u);
        EXPECT_EQ((*s)["windows"][1]["caption"], "Stocktake");
    }
    EXPECT_EQ(TopControl(a, "SITE")["value"], "S2");
    EXPECT_EQ(TopControl(a, "LOGIN")["value"], "ADMIN");
    EXPECT_EQ(TopControl(a, "USER")["value"], "ADMIN");
    EXPECT_EQ(TopControl(a, "ZQE:EntityID")["value"], "E2");
    EXPECT_EQ(TopControl(c, "SITE")["value"], "S1");
    EXPECT_EQ(TopControl(c, "LOGIN")["value"], "CLERK");
    EXPECT_EQ(TopControl(c, "ZQE:EntityID")["value"], "E1");
    const std::string pa = TopControl(a, "PID")["value"], pc = TopControl(c, "PID")["value"];
    EXPECT_NE(pa, pc);
    EXPECT_NE(pa, std::to_string(::getpid()));
    // The user's language is the rights library's: ADMIN reads Indonesian.
    EXPECT_EQ(a["language"], "indonesian");
    EXPECT_EQ(c["language"], "english");
    // Nothing of either reached the server's own process.
    EXPECT_EQ(FENTU::GLO.CURRENTSITEID.Get().Str(), "HOST");

    // The clerk's actions move the clerk's windows only.
    const Reply closed = clerk.Act(json::array({{{"type", "key"}, {"key", "Esc"}}}));
    EXPECT_EQ(closed.body["windows"].size(), 1u);
    EXPECT_EQ(admin.Get("/api/state?wait=5000").body["windows"].size(), 2u);
}

// Input sent to a window that waits is read and answered by the worker's window thread; work
// that outlasts the request's wait is answered as busy in time, and the next wait is seen.
TEST_F(WorkersTest, InputIsAnsweredWithWhatChangedOrAsBusyOnceItsWaitIsOver) {
    Browser b(port);
    json held = InStocktake(b, "CLERK", "clerk-pass", "S1", "E1");
    const int work = TopControl(held, "WORK")["id"];
    auto press = [&](int wait) {
        return b.Post("/api/input",
                      {{"seq", held["seq"]},
                       {"since", held["seq"]},
                       {"actions", json::array({{{"type", "press"}, {"control", work}}})},
                       {"wait", wait}});
    };
    for (int turn = 1; turn <= 2; ++turn) {
        SCOPED_TRACE(turn);
        // Answered while the work runs.
        Reply r = press(50);
        ASSERT_EQ(r.status, 200) << r.body.dump();
        EXPECT_TRUE(r.body["busy"]);
        EXPECT_EQ(r.body["seq"], held["seq"]);
        r = b.Get("/api/state?wait=5000");
        EXPECT_FALSE(r.body["busy"]);
        EXPECT_EQ(TopControl(r.body, "RUNS")["value"], std::to_string(2 * turn - 1));
        held = r.body;
        // Waited for: the answer is what changed since.
        r = press(5000);
        ASSERT_EQ(r.status, 200) << r.body.dump();
        EXPECT_EQ(r.body["base"], held["seq"]);
        held = Whole(r.body, held);
        EXPECT_EQ(held, b.Get("/api/state").body);
        EXPECT_EQ(TopControl(held, "RUNS")["value"], std::to_string(2 * turn));
    }
    // Input for a wait that is over is refused, and the window goes on.
    const Reply stale = b.Post("/api/input", {{"seq", held["seq"].get<int>() - 1},
                                              {"actions", json::array({{{"type", "close"}}})}});
    EXPECT_EQ(stale.status, 409);
    EXPECT_EQ(b.Get("/api/state").body["windows"].size(), 2u);
}

// The server's word that a request is coming only wakes the worker: however many come, before,
// between or with no request after them, each request gets its own answer and nothing else.
TEST_F(WorkersTest, WordThatARequestIsComingChangesNoAnswer) {
    std::unique_ptr<WorkerChannel> worker = spawner->Start("CLERK");
    const std::chrono::seconds timeout(5);
    for (int words : {0, 1, 3}) {
        SCOPED_TRACE(words);
        for (int i = 0; i < words; ++i) worker->Expect();
        const WorkerReply choices = worker->Call({{"op", "choices"}}, timeout);
        ASSERT_EQ(choices.status, 200) << choices.body;
        EXPECT_EQ(json::parse(choices.body)["login"], "CLERK");
        const WorkerReply unknown = worker->Call({{"op", "nothing"}}, timeout);
        EXPECT_EQ(unknown.status, 404) << unknown.body;
    }
    // A word with no request after it, then one while a request waits for its answer.
    worker->Expect();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::thread during([&] { worker->Expect(); });
    const WorkerReply state = worker->Call({{"op", "state"}, {"wait", 0}}, timeout);
    during.join();
    EXPECT_EQ(state.status, 200);
    EXPECT_EQ(json::parse(state.body)["stage"], "context");
    EXPECT_EQ(worker->Call({{"op", "choices"}}, timeout).status, 200);
}

// A body the server passes on as it came (its lines, its own op) is one request of the route's op:
// each gets its own answer and the next request the next.
TEST_F(WorkersTest, AForwardedBodyIsOneRequestOfTheServersOp) {
    std::unique_ptr<WorkerChannel> worker = spawner->Start("CLERK");
    const std::chrono::seconds timeout(5);
    const WorkerReply state = worker->CallLine(
        ForwardLine("state", 0, "{\n  \"op\": \"choices\",\n  \"wait\": 9\n}\n"), timeout);
    EXPECT_EQ(state.status, 200) << state.body;
    EXPECT_EQ(json::parse(state.body)["stage"], "context");
    const WorkerReply unknown =
        worker->CallLine(ForwardLine("nothing", std::nullopt, "{\"op\":\"choices\"}"), timeout);
    EXPECT_EQ(unknown.status, 404) << unknown.body;
    const WorkerReply choices = worker->Call({{"op", "choices"}}, timeout);
    ASSERT_EQ(choices.status, 200) << choices.body;
    EXPECT_EQ(json::parse(choices.body)["login"], "CLERK");
}

TEST_F(WorkersTest, SigningOutEndsTheWorkerProcess) {
    Browser b(port);
    const json s = InStocktake(b, "CLERK", "clerk-pass", "S1", "E1");
    const pid_t pid = std::stoi(TopControl(s, "PID")["value"].get<std::string>());
    ASSERT_TRUE(Alive(pid));
    ASSERT_EQ(b.Post("/api/signout", json::object()).status, 200);
    for (int i = 0; i < 200 && Alive(pid); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(Alive(pid));
}

TEST_F(WorkersTest, AWorkerThatDiesEndsOnlyItsOwnSession) {
    Browser gone(port), stays(port);
    const json s = InStocktake(gone, "CLERK", "clerk-pass", "S1", "E1");
    InStocktake(stays, "ADMIN", "admin-pass", "S1", "E1");
    ::kill(std::stoi(TopControl(s, "PID")["value"].get<std::string>()), SIGKILL);
    EXPECT_EQ(gone.Get("/api/state").status, 410);
    EXPECT_EQ(gone.Get("/api/state").status, 401);
    EXPECT_EQ(stays.Get("/api/state").status, 200);
    EXPECT_EQ(server->SessionCount(), 1u);
}

// Sign-out while a new document is half entered: the worker unwinds its windows, which take the
// stored header and its line away as Cancel would.
TEST_F(WorkersTest, SigningOutRemovesAHalfEnteredNewDocument) {
    Browser b(port);
    ASSERT_EQ(b.SignIn("CLERK", "clerk-pass").status, 200);
    Reply r =
        b.Post("/api/context", {{"site", "S1"}, {"entity", "E1"}, {"period", db.CurrentPeriod()}});
    ASSERT_EQ(r.status, 200) << r.body.dump();
    r = b.Act(
        json::array({{{"type", "press"}, {"control", TopControl(r.body, "TProduction")["id"]}}}));
    ASSERT_EQ(r.status, 200) << r.body.dump();
    ASSERT_EQ(r.body["windows"].back()["caption"], "New Document") << r.body.dump();
    auto rows = [&] {
        return sql::AsInt(conn->Scalar("SELECT count(*) FROM INTransHdr")) +
               sql::AsInt(conn->Scalar("SELECT count(*) FROM INTransDtl"));
    };
    ASSERT_EQ(rows(), 2) << "the header and its line are stored before the first save";
    ASSERT_EQ(b.Post("/api/signout", json::object()).status, 200);
    for (int i = 0; i < 300 && rows() != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(rows(), 0);
}

}  // namespace
}  // namespace host::web
