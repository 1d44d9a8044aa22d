// The suite browse window and FENTU's lookups on it, under window scripts against the demo data:
// Select hands the row over, Exit and views leave the buffer as it was, blocked rows and the
// spec's own filter keep rows out with their values bound, the exchange-rate lookup opens at
// the caller's period, and the sort list and locator find rows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "harness/ScriptRun.h"
#include "suite/database/Demo.h"
#include "suite/database/Fixture.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/INICLASS.h"
#include "suite/fentu/SELECTVIEWXRRATE.h"
#include "suite/fentu/SuiteBrowse.h"
#include "suite/fentu/TZQDETAILP.h"
#include "suite/tables/CoreTables.h"

namespace FENTU {
namespace {

struct Outcome {
    int response = 0;
    std::vector<std::string> transcript;
};

Outcome RunUnder(const std::function<void()>& procedure, const std::string& script,
                 std::uint8_t request = SelectRecord) {
    GLOBALREQUEST = request;
    GLOBALRESPONSE = 0;
    const std::vector<std::string> transcript = harness::Play(script, procedure);
    return {GLOBALRESPONSE, transcript};
}

// The demo's exchange-rate periods are the months around 15 March 2026: 202602, 202603, 202604.
class SuiteBrowseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        database::Fixture fx;
        database::LoadDemoData(fx.Conn(), values::Date::FromYmd(2026, 3, 15));
        fx.Insert("ZQHEADER1", {{"ID", "O'NEIL"}, {"Description", "Quoted code"}});
        UseConnection(fx.Release());
    }
    void TearDown() override { CloseConnection(); }
};

std::string Text(std::string_view s) { return std::string(s); }

TEST_F(SuiteBrowseTest, FentuLookupsHandOverTheChosenRowAndExitLeavesTheBuffer) {
    struct Member {
        const char* name;
        std::function<void()> procedure;
        const char* caption;
        std::string firstRow;
        std::string second;
        std::function<std::string()> key;
        std::function<void()> plant;
    } members[] = {
        {"SELECTVIEWXRRATE", [] { SELECTVIEWXRRATE(0); }, "Select Exchange Rate Period",
         "202602|BI|01-02-2026|28-02-2026", "202603", [] { return std::to_string(ZQX3.XRPeriod); },
         [] { ZQX3.XRPeriod = 7; }},
        {"TZQDETAIL2P", &TZQDETAIL2P, "Select Line Field 2", "X1|First code", "X2",
         [] { return Text(ZQD3.ID.View()); }, [] { ZQD3.ID = "7"; }},
        {"TZQDETAIL3P", &TZQDETAIL3P, "Select Line Field 3", "X1|First code", "X2",
         [] { return Text(ZQD4.ID.View()); }, [] { ZQD4.ID = "7"; }},
        {"TZQDETAIL4P", &TZQDETAIL4P, "Select Line Field 4", "X1|First code", "X2",
         [] { return Text(ZQD5.ID.View()); }, [] { ZQD5.ID = "7"; }},
    };
    for (const Member& m : members) {
        SCOPED_TRACE(m.name);
        const std::string window = std::string("window \"") + m.caption + "\"\n";
        m.plant();
        const Outcome chosen =
            RunUnder(m.procedure, window + "expect visible SELECT\nexpect row LIST 1 \"" +
                                      m.firstRow + "\"\nselect LIST 2\npress SELECT\n");
        EXPECT_EQ(chosen.response, RequestCompleted);
        EXPECT_EQ(m.key(), m.second);
        EXPECT_EQ(chosen.transcript.front(),
                  std::string("open \"") + m.caption + "\" (" + m.name + ")");

        m.plant();
        for (const char* leave : {"press EXIT\n", "close\n"}) {
            const Outcome left = RunUnder(m.procedure, window + "select LIST 2\n" + leave);
            EXPECT_EQ(left.response, RequestCancelled) << leave;
            EXPECT_EQ(m.key(), "7") << leave;
        }
    }
}

TEST_F(SuiteBrowseTest, ExchangeRateLookupOpensAtTheCallersPeriod) {
    struct Case {
        std::int32_t period;
        std::string current;
    } cases[] = {
        {202603, "202603|BI|01-03-2026|31-03-2026"},
        {202600, "202602|BI|01-02-2026|28-02-2026"},  // no such period: the next one
        {0, "202602|BI|01-02-2026|28-02-2026"},       // none: the first
        {202612, "202604|BI|01-04-2026|30-04-2026"},  // past the last: the last
    };
    for (const Case& c : cases) {
        const Outcome o = RunUnder([&] { SELECTVIEWXRRATE(c.period); },
                                   "window \"Select Exchange Rate Period\"\nexpect LIST \"" +
                                       c.current + "\"\npress SELECT\n");
        EXPECT_EQ(o.response, RequestCompleted) << c.period;
        EXPECT_EQ(std::to_string(ZQX3.XRPeriod), c.current.substr(0, 6)) << c.period;
        EXPECT_EQ(ZQX3.XRType.SqlText(), "BI");
        EXPECT_EQ(ZQX3.Date2.ToIso().substr(0, 4), "2026");
    }
}

// The sort a list keeps in the settings comes back the next time, unless the caller names the
// code to start at: then the list opens in code order at it.
TEST_F(SuiteBrowseTest, AStartCodeOpensInCodeOrderWhateverSortWasKept) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("zk_suitebrowse_" + std::to_string(::getpid()) + ".ini"))
                                 .string();
    std::filesystem::remove(path);
    INICLASS settings;
    settings.Init(path);
    SuiteBrowseSpec spec =
        CodeListSpec("TestCodes", "Codes", ZQHEADER1_Record::Desc(), "ID", "Code", &settings);
    RunUnder([&] { RunSuiteBrowse(spec); }, R"(window "Codes"
choose SORTLIST "Description"
press SORTBUTTON
press SORTBUTTON
close
)");
    struct Case {
        std::string start, current;
    } cases[] = {// the suite's browses do not save their format: no sort comes back either
                 {"", "MAINT|Maintenance"},
                 {"P", "PROD|Production"}};
    for (const Case& c : cases) {
        const Outcome o = RunUnder([&] { RunSuiteBrowse(spec, c.start); },
                                   "window \"Codes\"\nexpect LIST \"" + c.current + "\"\nclose\n");
        EXPECT_EQ(o.response, RequestCancelled) << c.start;
    }
    std::filesystem::remove(path);
}

// A code list of the header field 1 whose own filter leaves out one code, besides the blocked
// one (OLD): the filter's value is bound after the blocked flag's, and a quote in it is a
// character like any other.
TEST_F(SuiteBrowseTest, BlockedRowsAndTheSpecsFilterKeepRowsOut) {
    struct Case {
        std::string without;
        std::vector<std::string> rows;
    } cases[] = {
        {"PROD", {"MAINT|Maintenance", "O'NEIL|Quoted code"}},
        {"O'NEIL", {"MAINT|Maintenance", "PROD|Production"}},
        {"x' or '1'='1", {"MAINT|Maintenance", "O'NEIL|Quoted code", "PROD|Production"}},
    };
    for (const Case& c : cases) {
        SuiteBrowseSpec spec =
            CodeListSpec("TestCodes", "Codes", ZQHEADER1_Record::Desc(), "ID", "Code", nullptr);
        spec.filter = {R"(ZQH."ID" <> ?)", {c.without}};
        std::string script =
            "window \"Codes\"\nexpect rows LIST " + std::to_string(c.rows.size()) + "\n";
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            script += "expect row LIST " + std::to_string(i + 1) + " \"" + c.rows[i] + "\"\n";
        const Outcome o = RunUnder([&] { RunSuiteBrowse(spec); }, script + "close\n");
        EXPECT_EQ(o.response, RequestCancelled) << c.without;
    }
}

TEST_F(SuiteBrowseTest, SortListAndLocatorFindACodeByItsDescription) {
    const SuiteBrowseSpec spec =
        CodeListSpec("TestCodes", "Codes", ZQHEADER1_Record::Desc(), "ID", "Code", nullptr);
    ZQH.Blocked = 1;
    const Outcome o = RunUnder([&] { RunSuiteBrowse(spec); }, R"(window "Codes"
expect row LIST 1 "MAINT|Maintenance"
type LOCATOR "P"
expect LIST "PROD|Production"
choose SORTLIST "Description"
press SORTBUTTON
expect row LIST 2 "PROD|Production"
expect row LIST 3 "O'NEIL|Quoted code"
press SORTBUTTON                          # the same entry again: reversed
expect row LIST 1 "O'NEIL|Quoted code"
type LOCATOR "Q"                          # reversed: the first at or before it
expect LIST "PROD|Production"
press SELECT
)");
    EXPECT_EQ(o.response, RequestCompleted);
    EXPECT_EQ(ZQH.ID.View(), "PROD");
    EXPECT_EQ(ZQH.Description.View(), "Production");
    EXPECT_EQ(ZQH.Blocked, 0);  // the row as it is, not what the buffer held
}

TEST_F(SuiteBrowseTest, AViewHasNoSelectAndLeavesTheBufferAsItWas) {
    ZQX3.XRPeriod = 7;
    ZQX3.XRType = "OWN";
    for (std::uint8_t request : {std::uint8_t{0}, std::uint8_t{ViewRecord}}) {
        const Outcome o = RunUnder([] { SELECTVIEWXRRATE(202603); },
                                   R"(window "Select Exchange Rate Period"
expect hidden SELECT
expect LIST "202603|BI|01-03-2026|31-03-2026"
select LIST 1
key Enter
close
)",
                                   request);
        EXPECT_EQ(o.response, RequestCancelled) << int{request};
        EXPECT_EQ(ZQX3.XRPeriod, 7);
        EXPECT_EQ(ZQX3.XRType.SqlText(), "OWN");
    }
}

}  // namespace
}  // namespace FENTU
