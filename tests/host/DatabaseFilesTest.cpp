// The program and the files it is given: a mistyped path, an empty or foreign file and a database
// nobody can sign in to are named as such and never changed; `init` builds a database completely
// or not at all, and makes the first supervisor from a file or the environment.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/ProgramRun.h"
#include "platform/sql/Connection.h"
#include "platform/values/Date.h"

namespace host::testing {
namespace {

namespace fs = std::filesystem;

// Each test works in its own temporary folder, starts the built program as a separate process and
// judges it by exit code, captured text and the files left behind. Where the content of a database
// matters, a test opens the file itself through the sql layer, to prepare a state before the run
// or to read what `init` stored. A sign-in is tried by running the rights editor under a script,
// with the password handed over in the environment. The kill test starts the program with its own
// fork, because RunProgram returns only after the program has ended.
bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// These arguments serve as a probe: on a complete database the run signs ADMIN in and ends with 0.
// The database name may stay relative, because RunProgram changes into the test's folder before
// starting the program.
std::vector<std::string> CloseEditor(const std::string& db) {
    return {"run",          "ds_SetAccess",
            "Access|Price", "TStockTake",
            "--login",      "ADMIN",
            "--script",     ScriptPath("close-editor.txt"),
            "--db",         db};
}

// DemoPassword throws when the demo users file has no entry for ADMIN, so a missing entry stops
// the test instead of looking like a refused sign-in.
std::string AdminPassword() { return "ZEMBRALOKUT_PASSWORD=" + DemoPassword("ADMIN"); }

TEST(DatabaseFiles, RunAndServeRefuseWhatIsNoDatabaseOfTheModuleAndChangeNothing) {
    TempFolder dir;
    { std::ofstream(dir / "empty.db"); }
    { std::ofstream(dir / "notes.db") << "shopping list: screws, nuts, more screws and a drill\n"; }
    {
        // A real SQLite file, unlike notes.db, but without the tables of the module. The block
        // closes the connection before the program opens the file.
        auto other = sql::OpenSqlite((dir / "other.db").string());
        other->Execute("create table Something (a)");
    }
    MakeDemoDatabase(dir.Path(), "nousers.db");
    // A complete demo database in which every user is made inactive, so that only the missing
    // users can be the reason for the refusal.
    sql::OpenSqlite((dir / "nousers.db").string())->Execute("update SEC_Users set Active = 0");

    // The messages are searched for as parts of stderr, so the entry for other.db can stop before
    // the name of the missing table.
    const struct {
        const char* db;
        std::string message;
    } cases[] = {
        {"mistyped.db",
         "There is no database mistyped.db; create one with: zembralokut init "
         "--demo mistyped.db"},
        {"empty.db", "empty.db is an empty file, not a database"},
        {"notes.db", "notes.db is not a database file."},
        {"other.db", "other.db is not a database of this module: it has no table"},
        {"nousers.db", "nousers.db has no active users, so nobody can sign in to it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.db);
        const bool existed = fs::exists(dir / c.db);
        // file_size throws for a path that does not exist, so mistyped.db gets 0 without being
        // asked.
        const auto size = existed ? fs::file_size(dir / c.db) : 0;
        const Outcome run = RunProgram(dir.Path(), CloseEditor(c.db), {AdminPassword()});
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(Has(run.err, c.message)) << run.err;
        // The password supplied is the right one, so the error must blame the file and not the
        // login.
        EXPECT_FALSE(Has(run.err, "wrong password")) << run.err;
        // RunProgram waits without a time limit, so `serve` has to give up by itself here. Port 0
        // lets the system pick a free port, which keeps a port in use from being the cause of the
        // failure.
        const Outcome serve =
            RunProgram(dir.Path(), {"serve", "--db", c.db, "--listen", "127.0.0.1:0"});
        EXPECT_EQ(serve.code, 1);
        EXPECT_TRUE(Has(serve.err, c.message)) << serve.err;
        // SQLite by default creates a file that it is asked to open and cannot find; for
        // mistyped.db this line would catch that.
        EXPECT_EQ(fs::exists(dir / c.db), existed) << "nothing is made";
        if (existed && std::string(c.db) != "nousers.db") {
            EXPECT_EQ(fs::file_size(dir / c.db), size) << "nothing is written";
        }
    }
}

TEST(DatabaseFiles, InitKilledMidwayLeavesNoDatabaseAndCanBeRunAgain) {
    TempFolder dir;
    const std::string program = std::string(ZK_BINARY_DIR) + "/zembralokut";
    // Without this flag the test would pass untested on a fast machine: if `init` beat each kill,
    // every round would leave through the first `continue`.
    bool sawUnfinished = false;
    for (int delayMs : {20, 80, 200}) {
        SCOPED_TRACE(delayMs);
        // `init` refuses a file that exists, so a database from the round before has to go first.
        fs::remove(dir / "zk.db");
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (chdir(dir.Path().c_str()) != 0) _exit(127);
            execl(program.c_str(), program.c_str(), "init", "--demo", "zk.db", nullptr);
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        // SIGKILL cannot be caught, so `init` gets no chance to tidy up. A child that has already
        // ended keeps its process id until waitpid, so the signal cannot hit another process.
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // A killed process has no exit code, so WIFEXITED is false for it. A round in which `init`
        // ended with 0 before the signal shows nothing about interruption and is skipped.
        const bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (finished) continue;
        sawUnfinished = true;
        // Killed: either no database at all, or (killed after the rename) a complete one.
        if (fs::exists(dir / "zk.db")) {
            const Outcome run = RunProgram(dir.Path(), CloseEditor("zk.db"), {AdminPassword()});
            EXPECT_EQ(run.code, 0) << run.err;
            continue;
        }
        const Outcome refused = RunProgram(dir.Path(), CloseEditor("zk.db"), {AdminPassword()});
        EXPECT_TRUE(Has(refused.err, "There is no database zk.db")) << refused.err;
        // Nothing is deleted between the kill and this second `init`: whatever the first one left
        // behind must not stand in its way.
        const Outcome again = RunProgram(dir.Path(), {"init", "--demo", "zk.db"});
        EXPECT_EQ(again.code, 0) << again.err;
        EXPECT_FALSE(fs::exists(dir / "zk.db.incomplete"));
        const Outcome run = RunProgram(dir.Path(), CloseEditor("zk.db"), {AdminPassword()});
        EXPECT_EQ(run.code, 0) << run.err;
    }
    EXPECT_TRUE(sawUnfinished) << "init always finished before it was killed";
}

TEST(DatabaseFiles, InitMakesTheFirstSupervisorFromAFileOrTheEnvironmentOnly) {
    TempFolder dir;
    const Outcome none = RunProgram(dir.Path(), {"init", "plain.db"});
    EXPECT_EQ(none.code, 1);
    EXPECT_TRUE(Has(none.err, "init needs the first supervisor of the new database")) << none.err;
    EXPECT_FALSE(fs::exists(dir / "plain.db"));

    const Outcome onLine =
        RunProgram(dir.Path(), {"init", "--supervisor", "BOSS", "--password", "x", "plain.db"});
    EXPECT_EQ(onLine.code, 1);
    EXPECT_TRUE(Has(onLine.err, "not taken from the command line")) << onLine.err;

    const std::string password = "long enough secret 42";
    const Outcome fromEnv =
        RunProgram(dir.Path(), {"init", "plain.db"},
                   {"ZEMBRALOKUT_SUPERVISOR=boss", "ZEMBRALOKUT_SUPERVISOR_PASSWORD=" + password});
    // An assertion rather than an expectation, because the lines below open the database that this
    // run should have made.
    ASSERT_EQ(fromEnv.code, 0) << fromEnv.err;
    EXPECT_TRUE(Has(fromEnv.out, "supervisor: BOSS (level 3)")) << fromEnv.out;
    EXPECT_FALSE(Has(fromEnv.out + fromEnv.err, password));
    {
        auto c = sql::OpenSqlite((dir / "plain.db").string());
        // Without --demo the database holds the one supervisor and no items; the login given as
        // "boss" is stored as BOSS.
        EXPECT_EQ(sql::AsInt(c->Scalar("SELECT count(*) FROM SEC_Users")), 1);
        EXPECT_EQ(sql::AsInt(c->Scalar("SELECT Level FROM SEC_Users WHERE Login = 'BOSS'")), 3);
        EXPECT_EQ(sql::AsInt(c->Scalar("SELECT count(*) FROM INITEM")), 0);
    }
    // The supervisor signs in; the empty database then says what it lacks.
    const Outcome signedIn =
        RunProgram(dir.Path(),
                   {"run", "ds_SetAccess", "Access", "TStockTake", "--login", "BOSS", "--script",
                    ScriptPath("close-editor.txt"), "--db", "plain.db"},
                   {"ZEMBRALOKUT_PASSWORD=" + password});
    EXPECT_EQ(signedIn.code, 1);
    EXPECT_TRUE(Has(signedIn.err, "Login BOSS has no site")) << signedIn.err;

    { std::ofstream(dir / "boss.txt") << "chief\n" << password << "\n"; }
    // The file has the login on its first line and the password on its second.
    const Outcome fromFile =
        RunProgram(dir.Path(), {"init", "--demo", "--supervisor-file", "boss.txt", "demo.db"});
    ASSERT_EQ(fromFile.code, 0) << fromFile.err;
    auto c = sql::OpenSqlite((dir / "demo.db").string());
    // The two demo users and the supervisor from the file make 3.
    EXPECT_EQ(sql::AsInt(c->Scalar("SELECT count(*) FROM SEC_Users")), 3);
    EXPECT_EQ(sql::AsInt(c->Scalar("SELECT Level FROM SEC_Users WHERE Login = 'CHIEF'")), 3);
}

// A run that only reads starts and ends while another user holds the database for writing.
TEST(DatabaseFiles, AReadingRunDoesNotWaitForAnotherUsersSave) {
    TempFolder dir;
    MakeDemoDatabase(dir.Path());
    auto writer = sql::OpenSqlite((dir / "zembralokut.db").string());
    writer->Begin();
    // Setting Level to itself changes no value, but it makes the open transaction a writer until
    // the rollback below.
    writer->Execute("update SEC_Users set Level = Level");
    const values::Date today = values::Date::Today();
    const auto start = std::chrono::steady_clock::now();
    const Outcome o =
        RunProgram(dir.Path(),
                   {"run", "IN_CHOOSE_LOCATIONPRDCOMP", "--login", "ADMIN", "--request", "4",
                    "--script", ScriptPath("location-first-row.txt"), "--set", "INT2:SiteID=S1",
                    "--set", "INT2:ItemID=SCREW", "--set", "INT2:TransCode=8", "--set",
                    "INT2:PeriodID=" + std::to_string(today.Year() * 100 + today.Month())},
                   {AdminPassword()});
    const auto took = std::chrono::steady_clock::now() - start;
    // The rollback comes after the time is taken, so the other user's transaction stays open for
    // the whole run.
    writer->Rollback();
    EXPECT_EQ(o.code, 0) << o.out << o.err;
    EXPECT_LT(took, std::chrono::seconds(10));
}

}  // namespace
}  // namespace host::testing
