// The stocktake browse, its order form, the preparation and the processing dialog under scripts
// against a small site: which orders a user sees, the road from a new order to its adjustment
// documents, and the refusals of the form and the dialogs.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "harness/ScriptRun.h"
#include "platform/sql/Connection.h"
#include "suite/database/Fixture.h"
#include "suite/database/SuiteDatabase.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/rights/Rights.h"
#include "suite/tables/CountTables.h"
#include "zembralokut/stockcount/StockTake.h"
#include "zembralokut/stockcount/TProcessAdjustment.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GLO;
using values::Date;
using values::Decimal;

constexpr std::int32_t kPeriod = 202601;

Decimal D(const char* text) { return Decimal::Parse(text); }

// --- Visibility -------------------------------------------------------------------------------

// Orders of the period inside the ranges: a supervisor sees them all, anyone else only those
// whose site and entity are both granted to the login.
TEST(StockTakeVisibility, SupervisorSeesTheRangesOthersTheirGrants) {
    database::Fixture fx;
    auto order = [&](const char* no, const char* site, const char* entity, std::int64_t period,
                     sql::Value revalue) {
        fx.Insert("INCOUNTORDER", {{"OrderNo", std::string(no)},
                                   {"SiteID", std::string(site)},
                                   {"EntityID", std::string(entity)},
                                   {"PeriodID", period}});
        fx.Conn().Execute("update INCountOrder set Revalue_ = ? where OrderNo = ?",
                          {revalue, std::string(no)});
    };
    order("GRANTED", "S1", "E1", kPeriod, std::int64_t{0});
    order("NULLREV", "S1", "E1", kPeriod, sql::Null{});
    order("REVALUE", "S1", "E1", kPeriod, std::int64_t{1});
    order("OLD", "S1", "E1", kPeriod - 1, std::int64_t{0});
    order("SITE2", "S2", "E1", kPeriod, std::int64_t{0});    // site not granted
    order("ENTITY2", "S1", "E2", kPeriod, std::int64_t{0});  // entity not granted
    order("OUTSIDE", "S9", "E1", kPeriod, std::int64_t{0});  // beyond the site range
    fx.Insert("LOGINSITES", {{"LoginID", "CLERK"}, {"SiteID", "S1"}});
    fx.Insert("LOGINSITES", {{"LoginID", "CLERK"}, {"SiteID", "S9"}});
    fx.Insert("LOGINENTITIES", {{"LoginID", "CLERK"}, {"EntityID", "E1"}});
    auto visible = [&](bool supervisor) {
        const OrderFilter f =
            VisibleOrdersFilter(kPeriod, "S1", "S2", "E1", "E2", "CLERK", supervisor);
        std::string out;
        for (const sql::Row& r : fx.Conn()
                                     .Execute("select OrderNo from INCountOrder INC3 where " +
                                                  f.text + " order by OrderNo",
                                              f.params)
                                     .rows)
            out += sql::AsText(r[0]) + " ";
        return out;
    };
    EXPECT_EQ(visible(true), "ENTITY2 GRANTED NULLREV SITE2 ");
    EXPECT_EQ(visible(false), "GRANTED NULLREV ");
}

// --- Windows ----------------------------------------------------------------------------------

class StockTakeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        database::Fixture fx;
        database::RegisterSuiteRoutines(fx.Conn());
        rights::CreateSchema(fx.Conn());
        rights::SetHashStrength(rights::HashStrength::Minimum);
        rights::CreateUser(fx.Conn(), "TESTER", "pw", 1, "STORE");
        fx.Site("S1").Period(
            kPeriod, 0,
            {{"StartDate", Date::FromYmd(2026, 1, 1)}, {"EndDate", Date::FromYmd(2026, 1, 31)}});
        fx.Location("L1", "S1").Location("L2", "S1");
        fx.Item("PLAIN", {{"Purchase_Price", D("2")}, {"ClassID", "A"}, {"GL_GroupID", "G1"}});
        fx.Item("MORE", {{"Purchase_Price", D("3")}, {"ClassID", "A"}, {"GL_GroupID", "G1"}});
        fx.Insert("INABCCLASS", {{"ClassID", "A"}, {"Description", "Fast movers"}});
        fx.Insert("INGLGROUP", {{"ID", "G1"}, {"Description", "Stock"}});
        fx.Balance("PLAIN", "L1", kPeriod, "10").Balance("MORE", "L1", kPeriod, "4");
        fx.Insert("INTABLENAMES", {{"ID", 1}, {"GroupName", "Group"}});
        fx.Insert("INITEMGROUP", {{"ItemGroupID", 1}, {"Description", "General"}});
        fx.Insert("INITEMGROUP", {{"ItemGroupID", 3}, {"Description", "Spare"}});
        fx.Insert("LOGINENTITIES", {{"LoginID", "TESTER"}, {"EntityID", "E1"}});
        fx.Insert("LOGINSITES", {{"LoginID", "TESTER"}, {"SiteID", "S1"}});
        fx.Insert("ZQTRTYPE", {{"TrType", "ADJ+"},
                               {"SiteID", "S1"},
                               {"TransCode", 5},
                               {"Description", "Debit Adjustment"},
                               {"EntityID", "E1"}});
        fx.Insert("ZQTRTYPE", {{"TrType", "ADJ-"},
                               {"SiteID", "S1"},
                               {"TransCode", 6},
                               {"Description", "Credit Adjustment"},
                               {"EntityID", "E1"}});
        for (const char* t : {"ADJ+", "ADJ-"})
            fx.Insert("ZQTRTYPEUSERS", {{"TrType", std::string(t)}, {"LoginID", "TESTER"}});
        fx.Insert("GLCOA", {{"COAID", 7},
                            {"Code", "5900"},
                            {"EntityID", "E1"},
                            {"LongDesc", "Inventory adjustment"}});
        fx.Insert("GLCOA", {{"COAID", 8}, {"Code", "5999"}, {"EntityID", "E1"}, {"Blocked", 1}});
        FENTU::UseConnection(fx.Release());
        rights::SetCurrentUser("TESTER");
        for (const char* name : {"TStockTake", "TPrepareResult"})
            rights::SetMask(FENTU::Connection(), "TESTER", name, 0xFFFFFFFFu);
        GLO.CURRENTLOGIN = values::String<12>("TESTER");
        GLO.LOGIN = values::String<12>("TESTER");
        GLO.CURRENTPERIOD = kPeriod;
        GLO.CURRENTSITEID = "S1";
        GLO.CURRENTENTITYID = "E1";
        GLO.SITEID1 = "S1", GLO.SITEID2 = "S1";
        GLO.ENTITY1 = "E1", GLO.ENTITY2 = "E1";
        GLO.CCY1 = values::String<3>("IDR");
        SetStockTakeCalls({}, {});
    }
    void TearDown() override {
        SetStockTakeCalls({}, {});
        rights::SetCurrentUser("");
        FENTU::CloseConnection();
    }

    std::string Run(const std::function<void()>& procedure, const std::string& script) {
        return harness::ScriptPlay(script)
            .Sql(harness::SqlOn(FENTU::Connection))
            .Checked(procedure, nullptr, harness::Catch::ScriptErrors)
            .Text();
    }
    void Sql(const std::string& s) { FENTU::Connection().Execute(s); }
    void LoadOrder(const char* no) {
        INC3.Clear();
        INC3.OrderNo = no;
        FENTU::Access(INC3).TryFetch("KEY1");
    }
};

// The user's road: a new order in the form, its list prepared from the balances, counts, and
// the processing into one debit and one credit document.
TEST_F(StockTakeTest, NewOrderIsPreparedAndProcessedIntoAdjustments) {
    Run(TStockTake,
        "window \"Stocktake\"\n"
        "expect disabled PREPARE\n"
        "press INSERT\n"
        "window \"FStockTake\"\n"
        "type INC3:ORDERNO \"ST9\"\n"
        "type INC3:ORDERDATE \"15-01-2026\"\n"
        "type INC3:SUPERVISOR \"Sari\"\n"
        "press OK\n"
        "window \"Stocktake\"\n"
        "check sql \"select SiteID || '/' || EntityID || '/' || PeriodID || '/' || Revalue_ from "
        "INCountOrder where OrderNo = 'ST9'\" \"S1/E1/202601/0\"\n"
        "select LIST 1\n"
        "expect disabled VIEWRESULT\n"
        "press PREPARE\n"
        "window \"Prepare Stocktake List\"\n"
        "expect LOC:GROUP1 1\n"
        "expect LOC:GROUP2 3\n"
        "expect LOC:LOCATION2 \"z\"\n"
        "expect LOC:ONELOTONROW 1\n"
        "press LOC:ONELOTONROW\n"
        "press OK\n"
        "window \"Stocktake\"\n"
        "check sql \"select count(*) from INCountResult where OrderNo = 'ST9'\" 2\n"
        "check sql \"select sum(BalanceQty) from INCountResult where OrderNo = 'ST9'\" 14\n"
        "check sql \"select OneLotOneRow_ from INCountOrder where OrderNo = 'ST9'\" 0\n"
        "expect enabled VIEWRESULT\n"
        "press EXIT\n");

    Sql("update INCountResult set CountQty = 12, DiscreQty = 2 where ItemID = 'PLAIN'");
    Sql("update INCountResult set CountQty = 1, DiscreQty = -3 where ItemID = 'MORE'");
    LoadOrder("ST9");
    Run([] { TProcessAdjustment("ST9", INC3.OrderDate.Day()); },
        "window \"Process Stock Take\"\n"
        "expect TRDATE_ \"15-01-2026\"\n"
        "expect MAXLINE_ 500\n"
        "type MAXLINE_ \"0\"\n"
        "expect MAXLINE_ 500\n"
        "type LOC:CODE \"5999\"\n"  // blocked: emptied without a word
        "expect LOC:CODE \"\"\n"
        "press OK\n"  // refused by focus: no account
        "type LOC:CODE \"5900\"\n"
        "press OK\n"  // refused by focus: no debit type
        "choose DBTYPE1 \"Debit Adjustment\"\n"
        "choose CRTYPE1 \"Credit Adjustment\"\n"
        "type DBMANUALREF \"COUNT GAIN  \"\n"
        "press OK\n"
        "check sql \"select Process from INCountOrder where OrderNo = 'ST9'\" 1\n"
        "check sql \"select TrManualRef from INTransHdr where TransCode = 5\" \"COUNT GAIN\"\n"
        "check sql \"select QTY from INTransDtl where TransCode = 5\" 2\n"
        "check sql \"select QTY from INTransDtl where TransCode = 6\" 3\n"
        "check sql \"select count(*) from INTransHdr where TrManualRef2 = '*StockTake - ST9'\" "
        "2\n");

    // Deleting the processed order is refused; the cancel then refuses while one is posted.
    LoadOrder("ST9");
    FENTU::GLOBALREQUEST = FENTU::DeleteRecord;
    Run(FStockTake,
        "expect message \"Cannot delete processed Stock Take\"\n"
        "answer OK\n");
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCancelled);
    Sql("update INTransHdr set Posted = 1 where TransCode = 6");
    EXPECT_THROW(CancelStockTakeProcess("ST9"), sql::SqlError);
    Sql("update INTransHdr set Posted = 0");
    CancelStockTakeProcess("ST9");
    EXPECT_EQ(sql::AsInt(FENTU::Connection().Scalar(
                  "select count(*) from INTransHdr where TrManualRef2 = '*StockTake - ST9'")),
              0);
}

// "OK" of the order form saves nothing while the number, the date (also one the period check
// cleared) or the entity is missing; the form stays open on the first missing field.
TEST_F(StockTakeTest, OrderFormRefusesOkWithoutNumberOrDate) {
    FENTU::GLOBALREQUEST = FENTU::InsertRecord;
    Run(FStockTake,
        "window \"Record Will Be Added\"\n"
        "type INC3:ORDERDATE \"15-01-2026\"\n"
        "press OK\n"  // no number
        "check sql \"select count(*) from INCountOrder where coalesce(OrderNo, '') = ''\" 0\n"
        "type INC3:ORDERNO \"ST7\"\n"
        "type INC3:ORDERDATE \"15-02-2026\"\n"
        "expect message \"Date must be between 01-01-2026 and 31-01-2026 for this period\"\n"
        "answer OK\n"
        "expect INC3:ORDERDATE \"\"\n"
        "press OK\n"  // the date the check cleared
        "check sql \"select count(*) from INCountOrder where OrderNo = 'ST7'\" 0\n"
        "type INC3:ORDERDATE \"16-01-2026\"\n"
        "press OK\n"
        "check sql \"select OrderDate from INCountOrder where OrderNo = 'ST7'\" "
        "\"2026-01-16\"\n");
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCompleted);
}

// "OK" of the preparation stops on the first bad range or date and sends nothing.
TEST_F(StockTakeTest, PreparationRefusesBadRangesAndEarlyDates) {
    Sql("insert into INCountOrder (OrderNo, OrderDate, PeriodID, SiteID, EntityID, Revalue_) "
        "values ('ST8', '2026-01-15', 202601, 'S1', 'E1', 0)");
    LoadOrder("ST8");
    Run([] { TPrepareResult("ST8", INC3.OrderDate.Day()); },
        "window \"Prepare Stocktake List\"\n"
        "type LOC:GROUP1 \"2\"\n"  // no such group: cleared, focus back
        "expect LOC:GROUP1 0\n"
        "type LOC:GROUP1 \"3\"\n"
        "type LOC:GROUP2 \"1\"\n"
        "press OK\n"
        "expect message \"To Item Group must be greater than or equal with From Item Group\"\n"
        "answer OK\n"
        "type LOC:GROUP2 \"3\"\n"
        "type LOC:LOCATION1 \"L2\"\n"
        "type LOC:LOCATION2 \"L1\"\n"
        "press OK\n"
        "expect message \"To Location must be greater than or equal with From Location\"\n"
        "answer OK\n"
        "type LOC:LOCATION1 \"\"\n"
        "type LOC:DATE \"14-01-2026\"\n"
        "expect message \"Count Date must be greater than or equal with Order Date.\"\n"
        "answer OK\n"
        "press OK\n"  // the cleared date and the empty location stop it silently
        "check sql \"select count(*) from INCountResult\" 0\n"
        "press CANCEL\n");
    EXPECT_EQ(sql::AsInt(FENTU::Connection().Scalar("select count(*) from INCountResult")), 0);
}

// The second dialog checks only the date: reversed ranges go to the database as typed (and
// select nothing), and the one-lot-per-row flag stays as it was.
TEST_F(StockTakeTest, SecondPreparationSendsWithoutRangeTests) {
    Sql("insert into INCountOrder (OrderNo, OrderDate, PeriodID, SiteID, EntityID, Revalue_, "
        "OneLotOneRow_) values ('ST7', '2026-01-15', 202601, 'S1', 'E1', 0, 1)");
    LoadOrder("ST7");
    Run([] { TPrepareResult_2("ST7", INC3.OrderDate.Day()); },
        "window \"TPrepareResult_2\"\n"
        "type LOC:LOCATION1 \"L2\"\n"
        "type LOC:LOCATION2 \"L1\"\n"
        "press OK\n");
    EXPECT_EQ(sql::AsInt(FENTU::Connection().Scalar("select count(*) from INCountResult")), 0);
    Run([] { TPrepareResult_2("ST7", INC3.OrderDate.Day()); },
        "window \"TPrepareResult_2\"\n"
        "press OK\n"
        "check sql \"select count(*) from INCountResult where OrderNo = 'ST7'\" 2\n"
        "check sql \"select OneLotOneRow_ from INCountOrder where OrderNo = 'ST7'\" 1\n");
}

// Its classification bounds are drop lists of the tables' rows, showing the description and
// starting on the bound's row; a chosen row's ID becomes the bound.
TEST_F(StockTakeTest, SecondPreparationPicksTheClassificationBoundsFromDropLists) {
    Sql("insert into INCountOrder (OrderNo, OrderDate, PeriodID, SiteID, EntityID, Revalue_) "
        "values ('ST7', '2026-01-15', 202601, 'S1', 'E1', 0)");
    LoadOrder("ST7");
    Run([] { TPrepareResult_2("ST7", INC3.OrderDate.Day()); },
        "window \"TPrepareResult_2\"\n"
        "expect GROUP1 \"General\"\n"
        "expect GROUP2 \"Spare\"\n"
        "expect CLASS1 \"Fast movers\"\n"
        "expect GL2 \"Stock\"\n"
        "choose GROUP2 \"General\"\n"
        "choose GROUP1 \"Spare\"\n"  // reversed: sent as chosen, so nothing is listed
        "press OK\n"
        "check sql \"select count(*) from INCountResult where OrderNo = 'ST7'\" 0\n");
}

}  // namespace
}  // namespace ZEMBRALOKUT
