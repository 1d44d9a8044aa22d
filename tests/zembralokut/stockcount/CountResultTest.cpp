// The count-result windows and forms under scripts against a small stocktake: quick update in
// both units, lot rows made by the database and the result following its lots, the early-stored
// row of a cancelled insert, the processed lock, the window chosen by the one-lot-per-row flag;
// and the shared rules (replace question, tags, second counts) on their own.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "harness/ScriptRun.h"
#include "platform/sql/Connection.h"
#include "suite/database/Fixture.h"
#include "suite/database/SuiteDatabase.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/rights/Rights.h"
#include "suite/tables/CountTables.h"
#include "zembralokut/frame/ModuleValues.h"
#include "zembralokut/stockcount/CountResult.h"
#include "zembralokut/stockcount/CountResultRules.h"
#include "zembralokut/stockcount/CountResultWindow.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GLO;
using values::Decimal;

constexpr std::int32_t kPeriod = 202601;

Decimal D(const char* text) { return Decimal::Parse(text); }

// --- Rules ------------------------------------------------------------------------------------

TEST(CountResultRules, ReplaceQuestionCases) {
    struct Case {
        const char *last, *count, *balance, *last2, *count2, *balance2;
        int mainCase, lotCase;
    };
    const Case cases[] = {
        {"0", "7", "5", "0", "0", "0", 0, 0},  // never counted: no question
        {"5", "7", "5", "0", "0", "0", 1, 1},  // a stored count replaced
        {"5", "0", "5", "0", "0", "0", 1, 1},  // ... also by 0
        {"5", "5", "5", "2", "3", "2", 2, 0},  // only the second changes (a lot's never counts)
        {"5", "6", "5", "2", "0", "2", 3, 3},  // both; a lot's second counts when it becomes 0
        {"5", "7", "0", "0", "0", "0", 1, 1},  // balance + discrepancy = the count, not 0
    };
    for (const Case& c : cases) {
        ReplaceInputs in{
            D(c.last),  D(c.count),  D(c.balance),  Discrepancy(D(c.count), D(c.balance)),
            D(c.last2), D(c.count2), D(c.balance2), Discrepancy(D(c.count2), D(c.balance2))};
        EXPECT_EQ(MainReplaceCase(in), c.mainCase) << c.last << " -> " << c.count;
        EXPECT_EQ(LotReplaceCase(in), c.lotCase) << c.last << " -> " << c.count;
    }
}

TEST(CountResultRules, TagsAndTracking) {
    EXPECT_EQ(TagText(1), "0000000001");
    EXPECT_EQ(TagText(42), "0000000042");
    EXPECT_TRUE(LotTracked(1, 1));
    EXPECT_TRUE(LotTracked(1, 2));
    EXPECT_FALSE(LotTracked(0, 1));
    EXPECT_FALSE(LotTracked(1, 0));
    EXPECT_TRUE(SerialTracked(1, 2));
    EXPECT_FALSE(SerialTracked(0, 2));
}

// --- Windows and routines ---------------------------------------------------------------------

class CountResultTest : public ::testing::Test {
  protected:
    // Order ST1 of site S1 / entity E1: PLAIN (no second unit, 10 booked) and BOXED (second unit
    // BOX of 12, 24 booked) in L1, LOTITEM in the lot location LOTS with lots A (3) and B (4),
    // SERIAL (serial numbers) there too.
    void SetUp() override {
        database::Fixture fx;
        database::RegisterSuiteRoutines(fx.Conn());
        rights::CreateSchema(fx.Conn());
        rights::SetHashStrength(rights::HashStrength::Minimum);
        rights::CreateUser(fx.Conn(), "TESTER", "pw", 1, "STORE");
        fx.Site("S1").Period(kPeriod, 0,
                             {{"StartDate", values::Date::FromYmd(2026, 1, 1)},
                              {"EndDate", values::Date::FromYmd(2026, 1, 31)}});
        fx.UnitSet("PBC", {{"PCS", "1"}, {"BOX", "12"}});
        fx.Item("PLAIN");
        fx.Item("BOXED", {{"UnitSetID", "PBC"}, {"Unit2", "BOX"}});
        fx.Item("SAME", {{"Unit2", "PCS"}});
        fx.Item("LOST", {{"UnitSetID", "PBC"}, {"Unit2", "CTN"}});  // CTN is not in its set
        fx.Item("LOTITEM", {{"Lot_", 1}});
        fx.Item("SERIAL", {{"Lot_", 2}});
        fx.Location("L1", "S1");
        fx.Location("LOTS", "S1", {{"UseLot_", 1}});
        fx.Balance("PLAIN", "L1", kPeriod, "10");
        fx.Balance("BOXED", "L1", kPeriod, "24");
        fx.Balance("LOTITEM", "LOTS", kPeriod, "7");
        fx.Insert("INCOUNTORDER", {{"OrderNo", "ST1"},
                                   {"PeriodID", kPeriod},
                                   {"EntityID", "E1"},
                                   {"SiteID", "S1"},
                                   {"OrderDate", values::Date::FromYmd(2026, 1, 31)}});
        Result(fx, "PLAIN", "L1", "1", "10", "0", "0");
        Result(fx, "BOXED", "L1", "2", "24", "24", "2");
        Result(fx, "SAME", "L1", "3", "5", "5", "5");
        Result(fx, "LOST", "L1", "4", "6", "0", "0");
        Result(fx, "LOTITEM", "LOTS", "5", "7", "0", "0");
        // The lots of LOTITEM in LOTS, booked in by a posted receipt.
        for (const char* lot : {"A", "B"})
            fx.Insert("INLOT", {{"ItemID", "LOTITEM"},
                                {"PeriodID", kPeriod},
                                {"LocationID", "LOTS"},
                                {"LotID", lot},
                                {"ManualRef", std::string("REF-") + lot}});
        fx.Header("S1", 1, {{"Posted", 1}, {"TransCode", 5}, {"PeriodID", kPeriod}});
        fx.Line("S1", 1, 1, "LOTITEM",
                {{"TransCode", 5}, {"LocationID", "LOTS"}, {"PeriodID", kPeriod}, {"QTY", D("7")}});
        fx.Insert("INTRANSLOT",
                  {{"SiteID", "S1"}, {"Sys", 1}, {"LineNo", 1}, {"LotID", "A"}, {"Qty", D("3")}});
        fx.Insert("INTRANSLOT",
                  {{"SiteID", "S1"}, {"Sys", 1}, {"LineNo", 1}, {"LotID", "B"}, {"Qty", D("4")}});
        FENTU::UseConnection(fx.Release());
        rights::SetCurrentUser("TESTER");
        for (const char* name : {"TCountResult", "FCountResult"})
            rights::SetMask(FENTU::Connection(), "TESTER", name, 0xFFFFFFFFu);
        GLO.CURRENTLOGIN = values::String<12>("TESTER");
        GLO.CURRENTPERIOD = kPeriod;
        SetCountResultCallees({});
        Order();
    }
    void TearDown() override {
        SetCountResultCallees({});
        rights::SetCurrentUser("");
        FENTU::CloseConnection();
    }

    static void Result(database::Fixture& fx, const char* item, const char* location,
                       const char* tag, const char* balance, const char* count,
                       const char* balance2) {
        fx.Insert("INCOUNTRESULT", {{"OrderNo", "ST1"},
                                    {"ItemID", item},
                                    {"LocationID", location},
                                    {"TagNo", TagText(std::stoi(tag))},
                                    {"BalanceQty", D(balance)},
                                    {"CountQty", D(count)},
                                    {"DiscreQty", D(count) - D(balance)},
                                    {"BalanceQty2", D(balance2)}});
    }

    static void Order() {
        INC3.Clear();
        INC3.OrderNo = "ST1";
    }
    static void Sql(const std::string& s) { FENTU::Connection().Execute(s); }
    static std::string Value(const std::string& s) {
        return sql::AsText(FENTU::Connection().Scalar(s));
    }

    std::string Run(const std::function<void()>& procedure, const std::string& script) {
        // "check sql" of an update changes the rows while the window is open and reads "done".
        return harness::ScriptPlay(script)
            .Sql(harness::SqlOn(FENTU::Connection, harness::SqlChecks::WritesDone))
            .Checked(procedure, nullptr, harness::Catch::ScriptErrors)
            .Text();
    }
};

const std::string kRow = "from DBA.INCountResult where OrderNo = 'ST1' and ItemID = ";

// A count typed in the list gives both discrepancies; the second count follows the first as
// the item's units allow: the same unit, a converted one, none, or one its set lacks.
TEST_F(CountResultTest, QuickUpdateComputesTheDifferencesInBothUnits) {
    struct Case {
        int row;
        const char *item, *count;
        const char *count2, *discre, *discre2;
        bool stored;  // a count was stored before: the replace question comes
    };
    const Case cases[] = {
        {1, "PLAIN", "7", "0", "-3", "0", false},  // no second unit
        {2, "BOXED", "36", "3", "12", "1", true},  // 36 PCS = 3 BOX, booked 2 BOX
        {3, "SAME", "8", "8", "3", "3", true},     // second unit = inventory unit
        {4, "LOST", "9", "0", "3", "0", false},    // second unit not in the set: count 2 stays
    };
    for (const Case& c : cases) {
        Order();
        Run(TCountResult,
            "window \"Count Result\"\n"
            "select LIST " +
                std::to_string(c.row) +
                "\n"
                "type LOC:COUNT \"" +
                c.count +
                "\"\n"
                "expect LOC:COUNT2 " +
                c.count2 +
                "\n"
                "expect LOC:DISCRE " +
                c.discre +
                "\n"
                "press SAVE\n" +
                (c.stored ? "expect message \"Do you want to replace the last count | "
                            "qty with this qty?\"\nanswer Yes\n"
                          : "") +
                "press EXIT\n");
        const std::string where = kRow + "'" + c.item + "'";
        EXPECT_EQ(Decimal::Parse(Value("select CountQty " + where)), D(c.count)) << c.item;
        EXPECT_EQ(Decimal::Parse(Value("select CountQty2 " + where)), D(c.count2)) << c.item;
        EXPECT_EQ(Decimal::Parse(Value("select DiscreQty " + where)), D(c.discre)) << c.item;
        EXPECT_EQ(Decimal::Parse(Value("select DiscreQty2 " + where)), D(c.discre2)) << c.item;
    }
}

// A count typed in the list is stored as typed, or refused with a sentence when the database
// cannot hold it exactly; it is never stored changed.
// A second count is converted in decimals: beyond 15 digits a double would change it.
TEST_F(CountResultTest, SecondCountsAreConvertedExactly) {
    const ItemUnits boxed{"PBC", "PCS", "BOX"};
    EXPECT_EQ(SecondCount(boxed, D("123456789012345.6789")), D("10288065751028.8066"));
    EXPECT_EQ(LotSecondCount(boxed, D("123456789012345.6789")), D("10288065751028.8066"));
    EXPECT_EQ(LotSecondCount(boxed, D("5")), D("0.4167"));
    EXPECT_EQ(LotSecondCount({"PBC", "PCS", "CTN"}, D("5")), D("0"));  // CTN is not in the set
}

TEST_F(CountResultTest, ATypedCountIsStoredExactlyOrRefused) {
    const struct {
        const char* count;
        bool stored;
    } cases[] = {
        {"12345678901.2345", true},      // 15 significant digits
        {"123456789012.3456", true},     // 16
        {"-98765432109.8765", true},     // negative
        {"999999999999999", true},       // the column's largest whole number
        {"1234567890123.4567", false},   // 17
        {"99999999999999.9999", false},  // 18
    };
    // A server's NUMERIC column holds every one of them exactly; the file database holds a
    // decimal in a float, so it refuses those it could not read back as typed.
    const bool exactColumns = FENTU::Connection().Backend() == "postgresql";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const bool stored = c.stored || exactColumns;
        Sql("update DBA.INCountResult set CountQty = 0 where ItemID = 'PLAIN'");
        Order();
        const std::string refused =
            stored ? ""
                   : "expect message \"The number " + Decimal::Parse(c.count).ToString() +
                         " has more digits than the database can hold exactly (15 significant "
                         "digits when it has decimals); it was not stored.\"\nanswer OK\n";
        Run(TCountResult, std::string("window \"Count Result\"\n"
                                      "select LIST 1\n"
                                      "type LOC:COUNT \"") +
                              c.count + "\"\npress SAVE\n" + refused + "press EXIT\n");
        EXPECT_EQ(Decimal::Parse(Value("select CountQty " + kRow + "'PLAIN'")),
                  stored ? D(c.count) : D("0"));
    }
}

// A count beyond its column, stored by other means (a database written before its columns were
// checked), is shown in the window (as its picture shows a number too wide for it) instead of
// stopping it; a save that leaves it alone writes nothing, and a new count replaces it.
TEST_F(CountResultTest, ACountBeyondItsColumnIsShownAndCanBeCountedAgain) {
    if (FENTU::Connection().Backend() == "postgresql") {
        // A server's NUMERIC column refuses such a value by any means, so none is ever stored.
        try {
            Sql("update DBA.INCountResult set CountQty = 1000000000000000 where ItemID = 'PLAIN'");
            FAIL() << "a count beyond its column was stored";
        } catch (const sql::SqlError& e) {
            EXPECT_NE(std::string(e.what()).find("cannot hold a number above 999999999999999.9999"),
                      std::string::npos)
                << e.what();
        }
        return;
    }
    Sql("pragma ignore_check_constraints = 1");
    Sql("update DBA.INCountResult set CountQty = 1000000000000000 where ItemID = 'PLAIN'");
    Sql("pragma ignore_check_constraints = 0");
    Order();
    std::string t = Run(TCountResult,
                        "window \"Count Result\"\n"
                        "select LIST 1\n"
                        "expect LOC:COUNT \"#########################\"\n"
                        "press SAVE\n"
                        "press EXIT\n");
    EXPECT_EQ(t.find("stopped"), std::string::npos) << t;
    EXPECT_EQ(Value("select CountQty " + kRow + "'PLAIN'"), "1000000000000000");
    t = Run(TCountResult,
            "window \"Count Result\"\n"
            "select LIST 1\n"
            "type LOC:COUNT \"7\"\n"
            "press SAVE\n"
            "expect message \"Do you want to replace the last count | qty with this qty?\"\n"
            "answer Yes\n"
            "press EXIT\n");
    EXPECT_EQ(Decimal::Parse(Value("select CountQty " + kRow + "'PLAIN'")), D("7")) << t;
}

// Replacing a stored count asks first; No keeps the stored one.
TEST_F(CountResultTest, ReplacingAStoredCountAsksAndNoKeepsIt) {
    Run(TCountResult,
        "window \"Count Result\"\n"
        "select LIST 2\n"  // BOXED, counted 24
        "type LOC:COUNT \"12\"\n"
        "press SAVE\n"
        "expect message \"Do you want to replace the last count | qty with this qty?\"\n"
        "answer No\n"
        "expect LOC:COUNT 24\n"
        "press EXIT\n");
    EXPECT_EQ(Decimal::Parse(Value("select CountQty " + kRow + "'BOXED'")), D("24"));
}

TEST_F(CountResultTest, InsertINCountResultLotMakesTheLotRowsOnceAndTheResultFollowsThem) {
    sql::Connection& db = FENTU::Connection();
    db.Execute("NoResultCall DBA.Insert_INCountResultLot('ST1', 'LOTITEM', 'LOTS')");
    db.Execute("NoResultCall DBA.Insert_INCountResultLot('ST1', 'LOTITEM', 'LOTS')");
    const std::string lots =
        "from DBA.INCountResultLot where OrderNo = 'ST1' and ItemID = 'LOTITEM'";
    EXPECT_EQ(Value("select count(*) " + lots), "2");
    EXPECT_EQ(Decimal::Parse(Value("select BalanceQty " + lots + " and LotID = 'B'")), D("4"));
    EXPECT_EQ(Decimal::Parse(Value("select DiscreQty " + lots + " and LotID = 'B'")), D("-4"));
    EXPECT_EQ(Value("select ManualRef " + lots + " and LotID = 'A'"), "REF-A");
    EXPECT_EQ(Value("select sum(ManualLot_) " + lots), "0");
    EXPECT_EQ(Decimal::Parse(Value("select DiscreQty " + kRow + "'LOTITEM'")), D("-7"));
    // No count result, or a processed order: refused, nothing written.
    EXPECT_THROW(db.Execute("NoResultCall DBA.Insert_INCountResultLot('ST1', 'PLAIN', 'LOTS')"),
                 sql::SqlError);
    Sql("delete from DBA.INCountResultLot");
    Sql("update DBA.INCountOrder set Process = 1");
    EXPECT_THROW(db.Execute("NoResultCall DBA.Insert_INCountResultLot('ST1', 'LOTITEM', 'LOTS')"),
                 sql::SqlError);
    EXPECT_EQ(Value("select count(*) " + lots), "0");
}

// Counting the lots in the window's lot group and in the lot form: the result's count is the
// lots' total each time.
TEST_F(CountResultTest, TheResultsCountFollowsItsLotCounts) {
    FENTU::Connection().Execute(
        "NoResultCall DBA.Insert_INCountResultLot('ST1', 'LOTITEM', 'LOTS')");
    // Second counts of its own: the result's second count is the total of the lots' second
    // counts, never of their first.
    Sql("update DBA.INCountResultLot set CountQty2 = 0.25 where LotID = 'B'");
    Run(TCountResult,
        "window \"Count Result\"\n"
        "select LIST 5\n"  // LOTITEM in LOTS
        "expect visible LOTLIST\n"
        "expect disabled LOC:COUNT\n"
        "select LOTLIST 1\n"  // lot A
        "type LOC:LOTCOUNT \"2\"\n"
        "press SAVELOT\n"
        "check sql \"select CountQty from DBA.INCountResult where ItemID = 'LOTITEM'\" 2\n"
        "check sql \"select CountQty2 from DBA.INCountResult where ItemID = 'LOTITEM'\" 0.25\n"
        "select LOTLIST 2\n"  // lot B
        "press CHANGELOT\n"
        "window \"fINCountResultLot\"\n"
        "type INC4:COUNTQTY \"5\"\n"
        "expect INC4:DISCREQTY 1\n"
        "press OK\n"
        "window \"Count Result\"\n"
        "check sql \"select CountQty from DBA.INCountResult where ItemID = 'LOTITEM'\" 7\n"
        "check sql \"select DiscreQty from DBA.INCountResult where ItemID = 'LOTITEM'\" 0\n"
        "press EXIT\n");
}

// A lot pair chosen in a new result stores the row for its lots; cancelling the insert takes
// the row (and its lots) back.
TEST_F(CountResultTest, ACancelledInsertDeletesTheRowStoredForItsLots) {
    Sql("delete from DBA.INCountResult where ItemID = 'LOTITEM'");
    Run(TCountResult,
        "window \"Count Result\"\n"
        "press INSERT\n"
        "window \"FCountResult\"\n"
        "expect INC2:TAGNO \"0000000005\"\n"
        "type INC2:ITEMID \"LOTITEM\"\n"
        "type INC2:LOCATIONID \"LOTS\"\n"
        "expect visible GROUPLOT\n"
        "check sql \"select count(*) from DBA.INCountResult where ItemID = 'LOTITEM'\" 1\n"
        "check sql \"select count(*) from DBA.INCountResultLot where ItemID = 'LOTITEM'\" 2\n"
        "close\n"
        "window \"Count Result\"\n"
        "press EXIT\n");
    EXPECT_EQ(Value("select count(*) " + kRow + "'LOTITEM'"), "0");
    EXPECT_EQ(Value("select count(*) from DBA.INCountResultLot"), "0");
    EXPECT_EQ(INGlo.CountResultStored.Get(), 0);
}

// The same insert confirmed keeps exactly one row; a plain pair is stored on OK only.
TEST_F(CountResultTest, AnInsertStoredEarlyIsUpdatedOnOk) {
    Sql("delete from DBA.INCountResult where ItemID in ('LOTITEM', 'PLAIN')");
    Run(TCountResult,
        "window \"Count Result\"\n"
        "press INSERT\n"
        "window \"FCountResult\"\n"
        "type INC2:ITEMID \"LOTITEM\"\n"
        "type INC2:LOCATIONID \"LOTS\"\n"
        "select LIST 2\n"  // lot B, booked 4
        "press CHANGE\n"
        "window \"fINCountResultLot\"\n"
        "type INC4:COUNTQTY \"2\"\n"
        "press OK\n"
        "window \"FCountResult\"\n"
        "expect INC2:COUNTQTY 2\n"
        "press OK\n"
        "window \"Count Result\"\n"
        "press INSERT\n"
        "window \"FCountResult\"\n"
        "type INC2:ITEMID \"PLAIN\"\n"
        "type INC2:LOCATIONID \"L1\"\n"
        "expect INC2:BALANCEQTY 10\n"
        "type INC2:COUNTQTY \"9\"\n"
        "press OK\n"
        "window \"Count Result\"\n"
        "press EXIT\n");
    EXPECT_EQ(Value("select count(*) " + kRow + "'LOTITEM'"), "1");
    EXPECT_EQ(Decimal::Parse(Value("select CountQty " + kRow + "'LOTITEM'")), D("2"));
    EXPECT_EQ(Decimal::Parse(Value("select DiscreQty " + kRow + "'LOTITEM'")), D("-5"));
    EXPECT_EQ(Decimal::Parse(Value("select DiscreQty " + kRow + "'PLAIN'")), D("-1"));
}

// A processed order takes no change: its buttons are locked, only Cancel Process is offered,
// and the forms refuse what the window would not offer.
TEST_F(CountResultTest, AProcessedOrderRefusesChanges) {
    Sql("update DBA.INCountOrder set Process = 1");
    Run(TCountResult,
        "window \"Count Result\"\n"
        "expect enabled CANCELPROCESS\n"
        "expect disabled PROCESS\n"
        "expect disabled NODIFFERENCE\n"
        "expect disabled SAVE\n"
        "expect disabled INSERT\n"
        "expect disabled CHANGE\n"
        "expect disabled DELETE\n"
        "press EXIT\n");
    Order();
    FENTU::GLOBALREQUEST = FENTU::InsertRecord;
    Run(FCountResult,
        "expect message \"Cannot add count results to a processed stock take.\"\nanswer OK\n");
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCancelled);
    FENTU::Connection().Execute("update DBA.INCountOrder set Process = 0");
    FENTU::Connection().Execute(
        "NoResultCall DBA.Insert_INCountResultLot('ST1', 'LOTITEM', 'LOTS')");
    Sql("update DBA.INCountOrder set Process = 1");
    INC4.Clear();
    INC4.OrderNo = "ST1";
    INC4.ItemID = "LOTITEM";
    INC4.LocationID = "LOTS";
    INC4.LotID = "A";
    FENTU::GLOBALREQUEST = FENTU::ChangeRecord;
    Run(fINCountResultLot,
        "expect message \"Cannot change the lots of a processed stock take.\"\nanswer OK\n");
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCancelled);
}

// A change of a lot row is locked while the current period is closed, whether closed (1) or
// closed for good (2).
TEST_F(CountResultTest, TheLotFormLocksAChangeInAClosedPeriod) {
    FENTU::Connection().Execute(
        "NoResultCall DBA.Insert_INCountResultLot('ST1', 'LOTITEM', 'LOTS')");
    for (const int status : {0, 1, 2}) {
        SCOPED_TRACE(status);
        Sql("update DBA.ZQPeriod set INStatus = " + std::to_string(status));
        INC4.Clear();
        INC4.OrderNo = "ST1";
        INC4.ItemID = "LOTITEM";
        INC4.LocationID = "LOTS";
        INC4.LotID = "A";
        FENTU::GLOBALREQUEST = FENTU::ChangeRecord;
        Run(fINCountResultLot, std::string("window \"fINCountResultLot\"\nexpect ") +
                                   (status == 0 ? "enabled" : "disabled") + " OK\nclose\n");
    }
}

// The processed lock follows the order as stored; an order that cannot be read again leaves the
// lock as it was, either way.
TEST_F(CountResultTest, TheProcessedLockFollowsTheStoredOrder) {
    struct Case {
        const char* name;
        const char* order;  // INC3's key when read again
        const char* process;
        bool before, after;
    };
    const Case cases[] = {
        {"processed", "ST1", "1", false, true},
        {"not processed", "ST1", "0", true, false},
        {"process not set", "ST1", "null", true, false},
        {"unreadable, was locked", "GONE", "1", true, true},
        {"unreadable, was open", "GONE", "1", false, false},
    };
    for (const Case& c : cases) {
        Sql(std::string("update DBA.INCountOrder set Process = ") + c.process);
        INC3.Clear();
        INC3.OrderNo = c.order;
        EXPECT_EQ(ProcessedLockNow(c.before), c.after) << c.name;
    }
}

// Lot rows the database made stay; a serial number counts at most one.
TEST_F(CountResultTest, LotFormGuards) {
    FENTU::Connection().Execute(
        "NoResultCall DBA.Insert_INCountResultLot('ST1', 'LOTITEM', 'LOTS')");
    INC4.Clear();
    INC4.OrderNo = "ST1";
    INC4.ItemID = "LOTITEM";
    INC4.LocationID = "LOTS";
    INC4.LotID = "A";
    FENTU::GLOBALREQUEST = FENTU::DeleteRecord;
    Run(fINCountResultLot,
        "expect message \"Cannot delete existing Lot ID/Serial Number.\"\nanswer OK\n");
    EXPECT_EQ(Value("select count(*) from DBA.INCountResultLot"), "2");

    Sql("insert into DBA.INCountResult (OrderNo, ItemID, LocationID, TagNo) values ('ST1', "
        "'SERIAL', 'LOTS', '0000000009')");
    INC2.Clear();
    INC2.OrderNo = "ST1";
    INC2.ItemID = "SERIAL";
    INC2.LocationID = "LOTS";
    FENTU::GLOBALREQUEST = FENTU::InsertRecord;
    Run(fINCountResultLot,
        "window \"fINCountResultLot\"\n"
        "type INC4:LOTID \"SN1\"\n"
        "type INC4:COUNTQTY \"2\"\n"
        "expect message \"Cannot have more than one quantity for each serial number.\"\n"
        "answer OK\n"
        "expect INC4:COUNTQTY 0\n"
        "type INC4:COUNTQTY \"1\"\n"
        "press OK\n");
    EXPECT_EQ(Value("select ManualLot_ from DBA.INCountResultLot where LotID = 'SN1'"), "1");
    EXPECT_EQ(Decimal::Parse(Value("select CountQty " + kRow + "'SERIAL'")), D("1"));
}

// Process locks the window when the order comes back processed; Cancel Process refuses while an
// adjustment document is posted and otherwise removes them and unlocks.
TEST_F(CountResultTest, ProcessLocksAndCancelProcessUnlocksUnlessPosted) {
    SetCountResultCallees(
        {{}, {}, [] {
             FENTU::Connection().Execute(
                 "update DBA.INCountOrder set Process = 1, AdjTrNo1 = 'A1'");
             FENTU::Connection().Execute(
                 "insert into DBA.INTransHdr (SiteID, Sys, TransCode, TrNo, TrManualRef2, Posted) "
                 "values ('S1', 9, 6, 'A1', '*StockTake - ST1', 1)");
         }});
    Run(TCountResult,
        "window \"Count Result\"\n"
        "expect disabled CANCELPROCESS\n"
        "press PROCESS\n"
        "expect disabled SAVE\n"
        "expect disabled PROCESS\n"
        "expect enabled CANCELPROCESS\n"
        "press CANCELPROCESS\n"
        "expect message \"Cannot cancel stock take process because there are posted "
        "transactions\"\n"
        "answer OK\n"
        "check sql \"select Process from DBA.INCountOrder\" 1\n"
        "check sql \"update DBA.INTransHdr set Posted = 0 where Sys = 9\" \"done\"\n"
        "press CANCELPROCESS\n"
        "expect enabled PROCESS\n"
        "expect disabled CANCELPROCESS\n"
        "expect enabled SAVE\n"
        "press EXIT\n");
    EXPECT_EQ(Value("select Process from DBA.INCountOrder"), "0");
    EXPECT_EQ(Value("select count(*) from DBA.INCountOrder where AdjTrNo1 is null"), "1");
    EXPECT_EQ(Value("select count(*) from DBA.INTransHdr where Sys = 9"), "0");
}

// No Difference takes the balances as counted, Refresh Balance Qty reads the book balances again
// and shows the selected row's new balance at once.
TEST_F(CountResultTest, NoDifferenceAndRefreshBalanceActOnTheWholeOrder) {
    Run(TCountResult,
        "window \"Count Result\"\n"
        "press NODIFFERENCE\n"
        "expect message \"Are you sure you want to equalize count qty with balance qty ?\"\n"
        "answer Yes\n"
        "check sql \"select CountQty from DBA.INCountResult where ItemID = 'PLAIN'\" 10\n"
        "check sql \"update DBA.INItemBalance set EndQty = 12 where ItemID = 'PLAIN'\" \"done\"\n"
        "select LIST 1\n"
        "press REFRESHBAL\n"
        "expect message \"Are you sure you want to refresh balance qty ?\"\n"
        "answer Yes\n"
        "expect LOC:BALANCE 12\n"
        "press EXIT\n");
    EXPECT_EQ(Decimal::Parse(Value("select BalanceQty " + kRow + "'PLAIN'")), D("12"));
}

TEST_F(CountResultTest, TheOneLotPerRowFlagChoosesTheWindow) {
    for (std::int16_t flag : {0, 1, 2}) {
        Order();
        const std::string name = flag == 1 ? "TCountResult_Lot" : "TCountResult";
        const std::string rows = flag == 1 ? "6" : "5";  // LOTITEM's lots as rows of their own
        if (flag == 1)
            FENTU::Connection().Execute(
                "NoResultCall DBA.Insert_INCountResultLot('ST1', 'LOTITEM', 'LOTS')");
        Run([flag] { CHOOSE_COUNTRESULT(flag); },
            "window \"" + name + "\"\nexpect rows LIST " + rows + "\npress EXIT\n");
        Sql("delete from DBA.INCountResultLot");
    }
}

// The lot window saves a lot row into the lot and the result follows.
TEST_F(CountResultTest, TheLotWindowSavesALotRowIntoItsLot) {
    FENTU::Connection().Execute(
        "NoResultCall DBA.Insert_INCountResultLot('ST1', 'LOTITEM', 'LOTS')");
    Run(TCountResult_Lot,
        "window \"TCountResult_Lot\"\n"
        "select LIST 5\n"  // LOTITEM lot A, by key order
        "expect LOC:BALANCE 3\n"
        "type LOC:COUNT \"3\"\n"
        "press SAVE\n"
        "press EXIT\n");
    EXPECT_EQ(Decimal::Parse(Value("select CountQty from DBA.INCountResultLot where LotID = 'A'")),
              D("3"));
    EXPECT_EQ(Decimal::Parse(Value("select CountQty " + kRow + "'LOTITEM'")), D("3"));
}

// A lot that is not a serial number keeps no unique IDs: they are stored as NULL.
TEST_F(CountResultTest, ANewLotOfANonSerialItemStoresNoUniqueIDs) {
    FENTU::Connection().Execute(
        "NoResultCall DBA.Insert_INCountResultLot('ST1', 'LOTITEM', 'LOTS')");
    Run(TCountResult,
        "window \"Count Result\"\n"
        "select LIST 5\n"  // LOTITEM in LOTS
        "press INSERTLOT\n"
        "window \"fINCountResultLot\"\n"
        "type INC4:LOTID \"C\"\n"
        "type INC4:COUNTQTY \"1\"\n"
        "press OK\n"
        "window \"Count Result\"\n"
        "check sql \"select count(*) from DBA.INCountResultLot where LotID = 'C' and UniqueID1 is "
        "null and UniqueID2 is null\" 1\n"
        "press EXIT\n");
}

// In the lot window the lot buttons act on the lot of the selected row, not the item's first.
TEST_F(CountResultTest, TheLotWindowsLotChangeActsOnTheSelectedLot) {
    FENTU::Connection().Execute(
        "NoResultCall DBA.Insert_INCountResultLot('ST1', 'LOTITEM', 'LOTS')");
    Run(TCountResult_Lot,
        "window \"TCountResult_Lot\"\n"
        "select LIST 6\n"  // LOTITEM lot B
        "expect LOC:BALANCE 4\n"
        "press CHANGELOT\n"
        "window \"fINCountResultLot\"\n"
        "expect INC4:LOTID \"B\"\n"
        "type INC4:COUNTQTY \"6\"\n"
        "press OK\n"
        "window \"TCountResult_Lot\"\n"
        "press EXIT\n");
    EXPECT_EQ(Decimal::Parse(Value("select CountQty from DBA.INCountResultLot where LotID = 'B'")),
              D("6"));
    EXPECT_EQ(Decimal::Parse(Value("select coalesce(CountQty, 0) from DBA.INCountResultLot where "
                                   "LotID = 'A'")),
              D("0"));
}

}  // namespace
}  // namespace ZEMBRALOKUT
