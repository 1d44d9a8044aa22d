// Tests of the zembralokut program as a user starts it: `run` on a fresh folder makes the demo
// database, signs the login in only with its password (from the environment or a file, never the
// command line), runs a procedure under a script and reports the transcript, GLOBALRESPONSE and
// checks; `init` makes databases with the demo users.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/ProgramRun.h"
#include "platform/sql/Connection.h"
#include "platform/values/Date.h"
#include "suite/database/Demo.h"

namespace host::testing {
namespace {

namespace fs = std::filesystem;

// The tests make a demo database in a fresh folder, start the program on it with a procedure and a
// script, and compare exit code and printed text with what a user should see. The runs name no
// database, so they use zembralokut.db in that folder, and the tests open the same file to read or
// change what is stored. Passwords travel in the environment unless another way of giving them is
// being tried. Where a refusal must come before the procedure starts, the tests also look for
// "open " in stdout, the word that begins the transcript line of a window.
const char* const kRefused = "zembralokut: Login refused: unknown login or wrong password.\n";

std::string PasswordEnv(const std::string& password) { return "ZEMBRALOKUT_PASSWORD=" + password; }

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The query must yield a single value. The connection lasts for this one call, so the test does
// not hold the file open when the program is started next.
std::int64_t Number(const fs::path& db, const std::string& sql) {
    auto conn = sql::OpenSqlite(db.string());
    return sql::AsInt(conn->Scalar(sql));
}

// The list ends with a complete option and its value, so callers can append further options to it.
std::vector<std::string> EditorRun(const std::string& login, const std::string& script) {
    return {"run", "ds_SetAccess", "Access|Price|ChangeQT", "TStockTake", "--login",
            login, "--script",     ScriptPath(script)};
}

TEST(RunCommand, RunsTheProcedureUnderTheScriptOnTheDemoDatabase) {
    TempFolder dir;
    MakeDemoDatabase(dir.Path());
    const std::string password = DemoPassword("ADMIN");
    const Outcome o = RunProgram(dir.Path(), EditorRun("admin", "grant-clerk-price.txt"),
                                 {PasswordEnv(password)});
    EXPECT_EQ(o.code, 0) << o.out << o.err;
    // The whole of stdout is compared, so one additional or missing line fails the test. The login
    // was given as "admin" and is reported as ADMIN.
    EXPECT_EQ(o.out,
              "login ADMIN: site S1 (S1..S2), entity E1 (E1..E2), period " +
                  std::to_string(database::PeriodOf(values::Date::Today())) +
                  ", group ADMIN\n"
                  "open \"Access Rights: TStockTake\" (RightsEditor)\n"
                  "close \"Access Rights: TStockTake\" (RightsEditor)\n"
                  "check \"select Mask from SEC_Rights where Login = 'CLERK' and RightsName = "
                  "'TStockTake'\" = 2 ok\n"
                  "GLOBALRESPONSE = 0\n"
                  "checks: 1 passed, 0 failed\n");
    EXPECT_EQ(o.err, "");
    EXPECT_FALSE(Has(o.out + o.err, password));
    // The script has already checked this value from inside the run; reading it again after the
    // program has ended shows that the change was really saved.
    EXPECT_EQ(Number(dir / "zembralokut.db",
                     "SELECT Mask FROM SEC_Rights WHERE Login = 'CLERK' AND "
                     "RightsName = 'TStockTake'"),
              2);
}

TEST(RunCommand, AWrongPasswordAndAnUnknownLoginAreRefusedAlike) {
    TempFolder dir;
    MakeDemoDatabase(dir.Path());
    const std::string admin = DemoPassword("ADMIN"), clerk = DemoPassword("CLERK");
    struct Case {
        const char* login;
        std::string password;
    };
    // The cases differ in how near they come to a valid sign-in: a wrong password, the right one
    // with a character added, the right one of another user, and logins that do not exist. The
    // added character would slip through if only the beginning were compared.
    const Case cases[] = {
        {"ADMIN", "not-the-password"}, {"ADMIN", admin + "x"}, {"CLERK", admin}, {"NOBODY", admin},
        {"nobody", "anything"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.login) + " / " + c.password);
        const Outcome o = RunProgram(dir.Path(), EditorRun(c.login, "close-editor.txt"),
                                     {PasswordEnv(c.password)});
        EXPECT_EQ(o.code, 1);
        // The text has to be identical in all cases, so that the answer does not tell whether a
        // login exists.
        EXPECT_EQ(o.err, kRefused);
        EXPECT_FALSE(Has(o.out, "open ")) << "no window opens";
        EXPECT_FALSE(Has(o.out, "login ")) << "no login globals are reported";
        EXPECT_FALSE(Has(o.out + o.err, c.password));
    }
    // The right one still gets in.
    const Outcome ok =
        RunProgram(dir.Path(), EditorRun("CLERK", "clerk-restricted.txt"), {PasswordEnv(clerk)});
    EXPECT_EQ(ok.code, 0) << ok.err;
}

TEST(RunCommand, TakesThePasswordOnlyFromTheEnvironmentOrAFile) {
    TempFolder dir;
    MakeDemoDatabase(dir.Path());
    const std::string clerk = DemoPassword("CLERK");

    // RunProgram removes ZEMBRALOKUT_PASSWORD from the environment it inherits, so a value set in
    // the developer's own shell cannot sign this run in.
    const Outcome none = RunProgram(dir.Path(), EditorRun("CLERK", "clerk-restricted.txt"));
    EXPECT_EQ(none.code, 1);
    EXPECT_TRUE(Has(none.err,
                    "No password given: set ZEMBRALOKUT_PASSWORD or name a file with "
                    "--password-file FILE"))
        << none.err;

    auto withOption = EditorRun("CLERK", "clerk-restricted.txt");
    // The password is the right one, so the refusal can only be about the way it is given.
    withOption.insert(withOption.end(), {"--password", clerk});
    const Outcome onLine = RunProgram(dir.Path(), withOption);
    EXPECT_EQ(onLine.code, 1);
    EXPECT_TRUE(Has(onLine.err, "passwords are not taken from the command line")) << onLine.err;
    EXPECT_FALSE(Has(onLine.out + onLine.err, clerk));

    { std::ofstream(dir / "clerk.pw") << clerk << "\n"; }
    auto withFile = EditorRun("clerk", "clerk-restricted.txt");
    withFile.insert(withFile.end(), {"--password-file", (dir / "clerk.pw").string()});
    // The environment holds a wrong password and the file the right one, so a successful sign-in
    // shows that the file wins. It also shows that the line end in the file does not count as part
    // of the password.
    const Outcome fromFile = RunProgram(dir.Path(), withFile, {PasswordEnv("wrong")});
    // The run ends with 0 although the clerk is kept out of the window: the denial is a message
    // that gets answered with OK, not a failure of the script.
    EXPECT_EQ(fromFile.code, 0) << fromFile.err;
    EXPECT_TRUE(Has(fromFile.out, "login CLERK: site S1 (S1..S1), entity E1 (E1..E1)"));
    // A clerk may not edit rights: the rights library answers with its message instead.
    EXPECT_TRUE(Has(fromFile.out,
                    "message \"Access Restricted\": You have no access to this window. -> OK\n"))
        << fromFile.out;
    EXPECT_FALSE(Has(fromFile.out, "open \"Access Rights"));
}

TEST(RunCommand, AStoppedScriptOrAFailedCheckEndsWithOne) {
    TempFolder dir;
    MakeDemoDatabase(dir.Path());
    const std::string admin = DemoPassword("ADMIN");

    const Outcome stopped =
        RunProgram(dir.Path(), EditorRun("ADMIN", "wrong-window.txt"), {PasswordEnv(admin)});
    // A stopped script still reports GLOBALRESPONSE, and the reason appears twice: in the
    // transcript on stdout and as the program's error on stderr.
    EXPECT_EQ(stopped.code, 1);
    EXPECT_TRUE(Has(stopped.out,
                    "script stopped: line 2: window \"Update Item Conversion\" "
                    "expected, but window \"Access Rights: TStockTake\""))
        << stopped.out;
    EXPECT_TRUE(Has(stopped.out, "GLOBALRESPONSE = 0\n"));
    EXPECT_TRUE(Has(stopped.err, "zembralokut: line 2: window \"Update Item Conversion\""))
        << stopped.err;

    // A check may only read: a DELETE is refused and nothing is deleted.
    const Outcome writing =
        RunProgram(dir.Path(), EditorRun("ADMIN", "write-check.txt"), {PasswordEnv(admin)});
    EXPECT_EQ(writing.code, 1);
    EXPECT_TRUE(Has(writing.out,
                    "check \"delete from SEC_Users\" = 0 FAILED: check sql runs one "
                    "SELECT statement and nothing else"))
        << writing.out;
    // This statement begins with a harmless SELECT and carries the DELETE behind it, so looking at
    // the first word alone would not be enough to refuse it.
    EXPECT_TRUE(Has(writing.out, "check \"select 1; delete from SEC_Users\" = 1 FAILED: "));
    EXPECT_TRUE(Has(writing.out, "checks: 0 passed, 3 failed\n")) << writing.out;
    // Both demo users are still there after all three refused checks.
    EXPECT_EQ(Number(dir / "zembralokut.db", "SELECT count(*) FROM SEC_Users"), 2);
}

TEST(RunCommand, LoginChoicesStayWithinWhatTheLoginMayUse) {
    TempFolder dir;
    MakeDemoDatabase(dir.Path());
    const std::string admin = DemoPassword("ADMIN"), clerk = DemoPassword("CLERK");
    struct Case {
        const char* login;
        std::vector<std::string> options;
        int code;
        std::string expected;  // in stdout for 0, in stderr for 1
    };
    // The same option can be right for one login and wrong for another: S2 lies within ADMIN's
    // S1..S2, while CLERK may use S1 only. The period is tested twice, as a number that names no
    // period and as a text that is no number.
    const Case cases[] = {
        {"ADMIN",
         {"--site", "S2", "--entity", "E2"},
         0,
         "login ADMIN: site S2 (S1..S2), entity E2 (E1..E2)"},
        {"CLERK", {"--site", "S2"}, 1, "site S2 is not open to login CLERK (S1)."},
        {"CLERK", {"--entity", "E2"}, 1, "entity E2 is not open to login CLERK (E1)."},
        {"ADMIN", {"--period", "190001"}, 1, "Period 190001 does not exist."},
        {"ADMIN", {"--period", "soon"}, 1, "--period takes a whole number, not \"soon\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Script and password have to follow the login: ADMIN gets the editor and must close it,
        // whereas CLERK is met by the access message.
        auto args = EditorRun(
            c.login, std::string(c.login) == "ADMIN" ? "close-editor.txt" : "clerk-restricted.txt");
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Outcome o = RunProgram(
            dir.Path(), args, {PasswordEnv(std::string(c.login) == "ADMIN" ? admin : clerk)});
        EXPECT_EQ(o.code, c.code) << o.err;
        // The expected text is looked for in stdout when the run should succeed and in stderr when
        // it should fail.
        EXPECT_TRUE(Has(c.code == 0 ? o.out : o.err, c.expected)) << o.out << o.err;
    }
}

TEST(RunCommand, NamesAProcedureThatNobodyExports) {
    TempFolder dir;
    MakeDemoDatabase(dir.Path());
    const Outcome o = RunProgram(
        dir.Path(),
        {"run", "TNoSuchWindow", "--login", "ADMIN", "--script", ScriptPath("close-editor.txt")},
        {PasswordEnv(DemoPassword("ADMIN"))});
    EXPECT_EQ(o.code, 1);
    // Equality instead of a search: the sign-in is valid, so the unknown name must be the only
    // complaint.
    EXPECT_EQ(o.err, "zembralokut: No exported procedure TNoSuchWindow\n");

    const Outcome wrongCount = RunProgram(dir.Path(),
                                          {"run", "ds_SetAccess", "only-one", "--login", "ADMIN",
                                           "--script", ScriptPath("close-editor.txt")},
                                          {PasswordEnv(DemoPassword("ADMIN"))});
    EXPECT_EQ(wrongCount.code, 1);
    // The count covers the procedure's own arguments; the options that follow "only-one" are not
    // part of it.
    EXPECT_TRUE(Has(wrongCount.err, "ds_SetAccess takes 2 argument(s), 1 given")) << wrongCount.err;
}

TEST(InitCommand, MakesTheDemoDatabaseWithItsUsersAndRefusesAFileThatExists) {
    TempFolder dir;
    const Outcome o = RunProgram(dir.Path(), {"init", "--demo", "demo.db"});
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_TRUE(Has(o.out, "created demo.db with demo data\n"));
    EXPECT_TRUE(Has(o.out,
                    "demo logins: ADMIN (supervisor, level 3) and CLERK (level 1); their "
                    "passwords are in " ZK_SOURCE_DIR "/config/demo-users.ini\n"));
    // The output says which file holds the passwords, but must not show the passwords themselves.
    EXPECT_FALSE(Has(o.out, DemoPassword("ADMIN")));
    EXPECT_FALSE(Has(o.out, DemoPassword("CLERK")));
    EXPECT_EQ(Number(dir / "demo.db", "SELECT count(*) FROM SEC_Users WHERE Active = 1"), 2);
    EXPECT_EQ(Number(dir / "demo.db", "SELECT Level FROM SEC_Users WHERE Login = 'ADMIN'"), 3);

    // The same command a second time: an existing database has to stop `init`, not be replaced by
    // a new one.
    const Outcome twice = RunProgram(dir.Path(), {"init", "--demo", "demo.db"});
    EXPECT_EQ(twice.code, 1);
    EXPECT_TRUE(Has(twice.err, "demo.db already exists")) << twice.err;
}

}  // namespace
}  // namespace host::testing

namespace host::testing {
namespace {

// The demo data's open period is the current month, numbered year * 100 + month.
std::string CurrentPeriodSetting() {
    // For 9 March 2026 this gives 2026 * 100 + 3 = 202603.
    const values::Date today = values::Date::Today();
    return "INT2:PeriodID=" + std::to_string(today.Year() * 100 + today.Month());
}

// --set fills the record buffers the calling window would have filled; a field or prefix that
// does not exist is refused before the procedure runs.
TEST(RunCommand, SetFillsTheCallersBuffersBeforeTheProcedureRuns) {
    TempFolder dir;
    MakeDemoDatabase(dir.Path());
    const std::string env = std::string("ZEMBRALOKUT_PASSWORD=") + DemoPassword("ADMIN");
    // Each setting has the form prefix, colon, field, equals sign, value. The arguments are kept
    // in a variable because the refused settings below are added to this same working call.
    std::vector<std::string> args{"run",       "IN_CHOOSE_LOCATIONPRDCOMP",
                                  "--login",   "ADMIN",
                                  "--request", "4",
                                  "--script",  ScriptPath("location-first-row.txt"),
                                  "--set",     "INT2:SiteID=S1",
                                  "--set",     "INT2:ItemID=SCREW",
                                  "--set",     "INT2:TransCode=8",
                                  "--set",     CurrentPeriodSetting()};
    const Outcome chosen = RunProgram(dir.Path(), args, {env});
    EXPECT_EQ(chosen.code, 0) << chosen.err;
    // Here the response is 1, whereas the runs of the rights editor above end with 0.
    EXPECT_NE(chosen.out.find("GLOBALRESPONSE = 1"), std::string::npos) << chosen.out;

    // One setting for each way to miss: a known prefix with an unknown field, an unknown prefix,
    // and a text with neither colon nor value.
    for (const char* bad : {"INT2:NoSuchField=1", "XYZ:ItemID=1", "INT2ItemID"}) {
        auto wrong = args;
        wrong.push_back("--set");
        wrong.push_back(bad);
        const Outcome o = RunProgram(dir.Path(), wrong, {env});
        EXPECT_EQ(o.code, 1) << bad;
        EXPECT_EQ(o.out.find("open "), std::string::npos) << "no window opens for " << bad;
    }
}

// --set also fills the login globals and the module's hand-over values a header form leaves for
// its location lookups; what the sign-in decides and values that do not fit are refused.
TEST(RunCommand, SetFillsLoginGlobalsAndModuleValuesForAHeaderLocationLookup) {
    TempFolder dir;
    MakeDemoDatabase(dir.Path());
    const std::string env = std::string("ZEMBRALOKUT_PASSWORD=") + DemoPassword("ADMIN");
    const values::Date today = values::Date::Today();
    // Item and direction are the only parts that vary. Direction "2" leads to the lookup of item
    // balances and "1" to that of production results, as the window names below show.
    auto args = [&](const std::string& item, const std::string& direction) {
        return std::vector<std::string>{
            "run",       "IN_CHOOSE_LOCATIONPRD",
            "--login",   "ADMIN",
            "--request", "4",
            "--script",  ScriptPath("header-location-rows.txt"),
            "--set",     "INT4:SiteID=S1",
            "--set",     "INT4:PeriodID=" + std::to_string(today.Year() * 100 + today.Month()),
            "--set",     "INGlo:ItemID=" + item,
            "--set",     "INGlo:ConvertType=" + direction,
            "--set",     "GLO:CALCULATENETSTOCK=0"};
    };
    const Outcome two = RunProgram(dir.Path(), args("SCREW", "2"), {env});
    EXPECT_EQ(two.code, 0) << two.out << two.err;
    EXPECT_TRUE(Has(two.out, "(SelectLocation_ItemBalPrdComp2_NC)")) << two.out;
    const Outcome none = RunProgram(dir.Path(), args("NOSUCH", "2"), {env});
    EXPECT_EQ(none.code, 1) << "no balance rows without the item";
    // Only the window that opens matters here; the exit code is left unchecked, unlike in the two
    // runs before.
    const Outcome assembling = RunProgram(dir.Path(), args("SCREW", "1"), {env});
    EXPECT_TRUE(Has(assembling.out, "(SelectLocation_PrdResult2_NC)")) << assembling.out;

    // CURRENTLOGIN, for instance, belongs to the sign-in, NOPE and NoSuchValue do not exist, and
    // other entries carry values that do not fit: ConvertType was accepted above as 1 and 2 but is
    // refused as 3.
    for (const char* bad :
         {"GLO:CURRENTLOGIN=CLERK", "GLO:SITEID2=S9", "GLO:PWD=x", "GLO:NOPE=1", "GLO:RANGE1=x",
          "INGlo:ConvertType=3", "LookupEntityID=ENTITY-TOO-LONG", "NoSuchValue=1"}) {
        auto wrong = args("SCREW", "2");
        wrong.insert(wrong.end(), {"--set", bad});
        const Outcome o = RunProgram(dir.Path(), wrong, {env});
        EXPECT_EQ(o.code, 1) << bad;
        // The "--set: " in the error shows that the setting itself was refused, and that the run
        // did not fail later for some other reason.
        EXPECT_TRUE(Has(o.err, "--set: ")) << bad << ": " << o.err;
        EXPECT_FALSE(Has(o.out, "open ")) << "no window opens for " << bad;
    }
}

// The windows of a run speak the user's language, as in the browser; a service's answer is
// printed after the response.
TEST(RunCommand, WindowsSpeakTheUsersLanguageAndServicesPrintTheirAnswer) {
    TempFolder dir;
    MakeDemoDatabase(dir.Path());
    const std::string env = std::string("ZEMBRALOKUT_PASSWORD=") + DemoPassword("ADMIN");
    const std::vector<std::string> lookup{"run",       "SelectZQProjects3",
                                          "--login",   "ADMIN",
                                          "--request", "4",
                                          "--script",  ScriptPath("project-lookup-indonesian.txt")};
    // The script expects the Indonesian title, so it must fail for a user whose language is
    // English. Without this run, the success below would not prove that the language made the
    // difference.
    const Outcome english = RunProgram(dir.Path(), lookup, {env});
    EXPECT_EQ(english.code, 1) << "an English user sees \"Select Project\"";
    {
        // The block ends the connection before the next run, which has to find the new language in
        // the database when ADMIN signs in.
        auto conn = sql::OpenSqlite((dir / "zembralokut.db").string());
        conn->Execute("update SEC_Users set Language = 'Indonesian' where Login = 'ADMIN'");
    }
    const Outcome indonesian = RunProgram(dir.Path(), lookup, {env});
    EXPECT_EQ(indonesian.code, 0) << indonesian.out << indonesian.err;
    EXPECT_TRUE(Has(indonesian.out, "open \"Pilih Proyek\" (SelectZQProjects3)")) << indonesian.out;

    const Outcome answer = RunProgram(dir.Path(),
                                      {"run", "INDETAILS", "S1", "23", "--login", "ADMIN",
                                       "--script", ScriptPath("project-lookup-indonesian.txt")},
                                      {env});
    // Both lines are searched for as one text, so the answer must follow directly after the
    // response.
    EXPECT_TRUE(Has(answer.out, "GLOBALRESPONSE = 0\nINDETAILS = 1\n")) << answer.out;
}

}  // namespace
}  // namespace host::testing
