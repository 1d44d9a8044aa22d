// The conversion calculator under window scripts: the percentage the database gives is taken up
// to what the other receipt lines leave of 100, a refusal puts back the values of the opening,
// Exit calculates what is on the window, and nothing but the line buffer is changed.
#include <gtest/gtest.h>

#include <string>

#include "harness/ScriptRun.h"
#include "platform/window/Display.h"
#include "suite/database/Fixture.h"
#include "suite/database/SuiteDatabase.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/tables/DocumentTables.h"
#include "zembralokut/itemconversion/IN_CalcItemConv.h"

namespace ZEMBRALOKUT {
namespace {

using values::Decimal;

Decimal D(const char* text) { return Decimal::Parse(text); }

const char kLimit[] = "Total percentage has exceeded the limit";

// Issued value 200 (20 x 10); the other receipt line holds 70 %, so 30 % is left for line 3,
// 12 PCS received in BOX (1 BOX = 12 PCS): each 10 of unit cost per BOX is 5 %.
class IN_CalcItemConvTest : public ::testing::Test {
  protected:
    void SetUp() override {
        database::Fixture fx;
        database::RegisterSuiteRoutines(fx.Conn());
        fx.UnitSet("PBC", {{"PCS", "1"}, {"BOX", "12"}});
        fx.Item("COMP", {{"Purchase_Price", D("10")}});
        fx.Item("PROD", {{"UnitSetID", "PBC"}, {"ItemType", 2}});
        fx.Header("S1", 1, {{"ManualCalc_", 1}});
        fx.Line("S1", 1, 1, "COMP", {{"QT", D("20")}, {"QTY", D("20")}});
        fx.Line("S1", 1, 2, "PROD", {{"TransCode", 7}, {"DiscPct", D("70")}});
        fx.Line("S1", 1, 3, "PROD",
                {{"TransCode", 7}, {"UnitID", "BOX"}, {"QT", D("1")}, {"QTY", D("12")}});
        fx.Line("S1", 2, 1, "PROD", {{"TransCode", 7}, {"DiscPct", D("99")}});  // another doc
        FENTU::UseConnection(fx.Release());
        INT2 = {};
        INT2.SiteID = "S1";
        INT2.Sys = 1;
        INT2.LineNo = 3;
        INT2.TransCode = 7;
        INT2.UnitID = "BOX";
        INT2.QT = D("1");
        INT2.QTY = D("12");
        FENTU::GLO.PICTUREPRICE = std::int16_t{4};
    }
    void TearDown() override { FENTU::CloseConnection(); }

    // Runs the calculator with `request` under the script; the transcript for failures.
    std::string Run(const std::string& script, std::uint8_t request = 2) {
        harness::ScriptPlay play(script);
        play.Run([&] {
            FENTU::GLOBALREQUEST = request;
            IN_CalcItemConv("IDR");
        });
        EXPECT_EQ(play.FailedChecks(), 0) << play.Text();
        return play.Text();
    }
};

TEST_F(IN_CalcItemConvTest, APercentageWithinTheLimitIsTaken) {
    const std::string t = Run(R"(window "Conversion Calculator"
expect LOC:CCY "IDR"
type INT2:UNITPRICE "60"
press CALCULATE
expect INT2:DISCPCT 30
press EXIT
)");
    EXPECT_EQ(Decimal(INT2.DiscPct), D("30")) << t;
    EXPECT_EQ(Decimal(INT2.UnitPrice), D("60"));
    EXPECT_EQ(FENTU::GLOBALRESPONSE, 1);
    EXPECT_EQ(t.find("message"), std::string::npos) << t;
}

TEST_F(IN_CalcItemConvTest, APercentageBeyondTheLimitPutsBackTheOpeningValues) {
    INT2.UnitPrice = D("8");
    INT2.DiscPct = D("4");
    // 60.0002 per BOX is 30.0001 %: refused. A first accepted calculation does not move what
    // a refusal puts back.
    const std::string t = Run(R"(window "Conversion Calculator"
type INT2:UNITPRICE "20"
press CALCULATE
expect INT2:DISCPCT 10
type INT2:UNITPRICE "60.0002"
press CALCULATE
expect message "Total percentage has exceeded the limit"
answer OK
expect INT2:UNITPRICE 8
expect INT2:DISCPCT 4
close
)");
    EXPECT_NE(t.find(std::string("message \"Warning\": ") + kLimit), std::string::npos) << t;
    EXPECT_EQ(Decimal(INT2.UnitPrice), D("8"));
    EXPECT_EQ(Decimal(INT2.DiscPct), D("4"));
    EXPECT_EQ(FENTU::GLOBALRESPONSE, 2);
}

TEST_F(IN_CalcItemConvTest, ExitCalculatesFirstAndStaysOpenWhenRefused) {
    const std::string t = Run(R"(window "Conversion Calculator"
type INT2:UNITPRICE "70"
press EXIT
expect message "Total percentage has exceeded the limit"
answer OK
expect INT2:UNITPRICE 0
type INT2:UNITPRICE "20"
press EXIT
)");
    EXPECT_EQ(Decimal(INT2.DiscPct), D("10")) << t;
    EXPECT_EQ(FENTU::GLOBALRESPONSE, 1);
}

TEST_F(IN_CalcItemConvTest, AZeroUnitCostWithAPercentageStillAsksTheDatabase) {
    INT2.DiscPct = D("12");
    Run(R"(window "Conversion Calculator"
press CALCULATE
expect INT2:DISCPCT 0
press EXIT
)");
    EXPECT_EQ(Decimal(INT2.DiscPct), D("0"));
}

TEST_F(IN_CalcItemConvTest, NothingToCalculateClosesAtOnceAndTheSelectRequestCancels) {
    Run(R"(window "Conversion Calculator"
press CALCULATE
expect INT2:DISCPCT 0
press EXIT
)",
        FENTU::SelectRecord);
    EXPECT_EQ(FENTU::GLOBALRESPONSE, 2);
    EXPECT_EQ(FENTU::GLOBALREQUEST, 0);
}

}  // namespace
}  // namespace ZEMBRALOKUT
