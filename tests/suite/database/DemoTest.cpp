// The demo data set: every view shows rows, the stock it records agrees with itself (lots with
// lines and balances), its periods follow the load date across year ends, and loading it into
// a database that holds data is refused without change.
#include <gtest/gtest.h>

#include "suite/database/Demo.h"
#include "suite/database/Fixture.h"
#include "suite/database/Schema.h"
#include "suite/tables/Registry.h"

namespace {

using database::Fixture;
using values::Date;

// Returns the first value of the first row as an integer, so it serves queries that read a single
// column, such as INStatus below, as well as count(*).
std::int64_t Count(Fixture& fx, const std::string& sql,
                   std::initializer_list<sql::Value> params = {}) {
    return sql::AsInt(fx.Conn().Scalar(sql, params));
}

// The data set is loaded once for the whole suite and shared through fx_. That holds only while
// the tests of this class just read: a test that wrote rows would change what the tests after it
// see, in whatever order they run. Tests that need another load date or a changed database use
// their own Fixture under DemoData instead.
class Demo : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        fx_ = new Fixture;
        // The load date is fixed rather than today's, because the login test below expects period
        // 202603 to be current and 202602 to be closed.
        database::LoadDemoData(fx_->Conn(), Date::FromYmd(2026, 3, 18));
    }
    static void TearDownTestSuite() {
        delete fx_;
        fx_ = nullptr;
    }
    static Fixture* fx_;
};
Fixture* Demo::fx_ = nullptr;

TEST_F(Demo, EveryViewShowsRows) {
    // Walking the registry means that a newly registered view is checked without touching this
    // test. The name is quoted, so PostgreSQL takes it exactly as spelled instead of folding it to
    // lower case.
    for (const data::TableDesc* t : tables::AllTables()) {
        if (!t->isView) continue;
        EXPECT_GT(Count(*fx_, "SELECT count(*) FROM \"" + std::string(t->sqlName) + "\""), 0)
            << t->name;
    }
}

TEST_F(Demo, HoldsTheKindsOfMasterDataTheWindowsTellApart) {
    // The numbers are minimums, not exact counts, so the demo data may grow freely. Removing or
    // reclassifying rows can fail a case, for example when fewer than 300 items are left or the
    // only blocked item is unblocked.
    struct Case {
        const char* what;
        const char* sql;
        std::int64_t atLeast;
    } cases[] = {
        {"items", "SELECT count(*) FROM INItem", 300},
        {"service items", "SELECT count(*) FROM INItem WHERE ItemType = 3", 2},
        {"header items", "SELECT count(*) FROM INItem WHERE ItemType = 2", 10},
        {"lot items", "SELECT count(*) FROM INItem WHERE Lot_ = 1", 10},
        {"serial items", "SELECT count(*) FROM INItem WHERE Lot_ = 2", 10},
        {"volume items", "SELECT count(*) FROM INItem WHERE VolumeItem = 1 AND VolumeUnit <> ''",
         5},
        {"standard-cost items", "SELECT count(*) FROM INItem WHERE ValueMtd = 'STD'", 10},
        {"items with a secondary unit of their set",
         "SELECT count(*) FROM INItem i JOIN INUnitSetDtl u ON u.UnitSetID = i.UnitSetID AND "
         "u.UnitID = i.Unit2 "
         "WHERE i.Unit2 <> i.Inventory_Unit",
         50},
        {"blocked items", "SELECT count(*) FROM INItem WHERE Blocked <> 0", 1},
        {"locations with lots", "SELECT count(*) FROM INLocation WHERE UseLot_ = 1", 2},
        {"locations without lots", "SELECT count(*) FROM INLocation WHERE UseLot_ = 0", 2},
        {"sites", "SELECT count(DISTINCT SiteID) FROM INWarehouse", 2},
        {"entities", "SELECT count(*) FROM ZQEntity", 2},
        {"item conversion types",
         "SELECT count(*) FROM ZQTRType WHERE TransCode = 7 AND Budget_ <> 1", 2},
        {"cost simulation types",
         "SELECT count(*) FROM ZQTRType WHERE TransCode = 7 AND Budget_ = 1", 1},
        {"adjustment types",
         "SELECT count(*) FROM ZQTRType WHERE TransCode IN (5, 6) AND Numbering <> '1'", 2},
        {"transfer types", "SELECT count(*) FROM ZQTRType WHERE TransCode = 20", 1},
        {"budget projects", "SELECT count(*) FROM ZQProjects WHERE Use_Budget = 1 AND Closed = 0",
         1},
        {"open price lists", "SELECT count(*) FROM INPriceMaster WHERE Hold_ = 0", 2},
        {"rates", "SELECT count(*) FROM ZQXRate", 6},
        {"revaluation results",
         "SELECT count(*) FROM INCountResult r JOIN INCountOrder o ON o.OrderNo = r.OrderNo "
         "WHERE o.Revalue_ = 1",
         5},
        {"stocktake lot rows", "SELECT count(*) FROM INCountResultLot", 2},
    };
    // The expectation doesn't stop the loop, so one run names each kind of data that falls short.
    for (const auto& c : cases) EXPECT_GE(Count(*fx_, c.sql), c.atLeast) << c.what;
}

TEST_F(Demo, LotTrackedLinesAtLotPlacesCarryTheirQuantityInLots) {
    // Without this check the comparison below could pass on data that has no lots at all.
    EXPECT_GT(Count(*fx_, "SELECT count(*) FROM INTransLot"), 0);
    // Counts the lines whose lots don't add up. A line of 5 with lots of 3 and 2 gives 0 and
    // passes; a line of 5 without lots has no sum row, reads as 0 through coalesce, gives -5 and
    // is counted. Rounding to four places keeps tiny floating-point remainders from counting as
    // differences.
    EXPECT_EQ(Count(*fx_,
                    "SELECT count(*) FROM INTransDtl d JOIN INItem i ON i.ItemID = d.ItemID "
                    "JOIN INLocation l ON l.LocationID = d.LocationID "
                    "LEFT JOIN VSumINTransLot s ON s.SiteID = d.SiteID AND s.Sys = d.Sys AND "
                    "s.LineNo = d.LineNo "
                    "WHERE i.Lot_ IN (1, 2) AND l.UseLot_ = 1 AND round(coalesce(s.LotQty, 0) - "
                    "d.QTY, 4) <> 0"),
              0);
}

TEST_F(Demo, LotBalancesAddUpToTheItemBalances) {
    // For each item balance the subquery adds up the lot quantities of the same item, location and
    // period. No lot rows count as 0, so a balance of 10 without lots is reported, while an empty
    // balance without lots is fine.
    EXPECT_EQ(Count(*fx_,
                    "SELECT count(*) FROM INItemBalance b JOIN INItem i ON i.ItemID = b.ItemID "
                    "JOIN INLocation l ON l.LocationID = b.LocationID "
                    "WHERE i.Lot_ IN (1, 2) AND l.UseLot_ = 1 AND round(b.EndQty - "
                    "coalesce((SELECT sum(v.Qty) "
                    "FROM VINLot v WHERE v.ItemID = b.ItemID AND v.LocationID = b.LocationID "
                    "AND v.PeriodID = b.PeriodID), 0), 4) <> 0"),
              0);
}

TEST_F(Demo, CountListsAgreeWithTheirDifferences) {
    // The difference must be counted minus balance, in both quantities: 8 counted against a
    // balance of 10 has to be stored as -2. Revaluation orders are left out, and coalesce makes an
    // order with a null flag count as an ordinary stocktake.
    EXPECT_EQ(
        Count(*fx_,
              "SELECT count(*) FROM INCountResult r JOIN INCountOrder o ON o.OrderNo = r.OrderNo "
              "WHERE coalesce(o.Revalue_, 0) = 0 AND (round(r.DiscreQty - (r.CountQty - "
              "r.BalanceQty), 4) <> 0 "
              "OR round(r.DiscreQty2 - (r.CountQty2 - r.BalanceQty2), 4) <> 0)"),
        0);
    // If every count matched its balance, the rule above would hold with zeros alone, so at least
    // one real difference is required.
    EXPECT_GT(Count(*fx_, "SELECT count(*) FROM INCountResult WHERE DiscreQty <> 0"), 0);
    // A 10-digit tag, as a hand-made result would get it.
    EXPECT_EQ(sql::AsText(fx_->Conn().Scalar(
                  "SELECT min(TagNo) FROM INCountResult WHERE OrderNo = 'ST-0001'")),
              "0000000001");
}

TEST_F(Demo, TheDemoLoginsCurrentPeriodIsOpenAndThePreviousClosed) {
    // The date has to be the one the suite was loaded with, since the period is derived from it:
    // 18 March 2026 gives 202603. The login name is accepted in lower case and comes back in
    // capitals.
    auto admin = database::DemoLoginFor("admin", Date::FromYmd(2026, 3, 18));
    EXPECT_EQ(admin.CURRENTLOGIN, "ADMIN");
    EXPECT_EQ(admin.CURRENTPERIOD, 202603);
    EXPECT_EQ(
        Count(*fx_, "SELECT INStatus FROM ZQPeriod WHERE PeriodID = ?", {admin.CURRENTPERIOD}), 0);
    EXPECT_EQ(Count(*fx_, "SELECT INStatus FROM ZQPeriod WHERE PeriodID = 202602"), 2);
    // What the login's globals name exists, and its types let it work.
    EXPECT_EQ(Count(*fx_,
                    "SELECT count(*) FROM ZQTRTypeUsers u JOIN ZQTRType t ON t.TrType = u.TrType "
                    "WHERE u.LoginID = ? AND t.SiteID = ? AND t.TransCode = 7 AND t.TrType = ?",
                    {admin.CURRENTLOGIN, admin.CURRENTSITEID, admin.INTRTYPE}),
              1);
    // Exactly one rate must match the login's period and currency pair, so a duplicate fails as
    // well as a missing one.
    EXPECT_EQ(
        Count(*fx_, "SELECT count(*) FROM ZQXRate WHERE XRPeriod = ? AND Ccy1 = ? AND Ccy2 = ?",
              {admin.CURRENTPERIOD, admin.CCY1, admin.CCY2}),
        1);
    auto clerk = database::DemoLoginFor("CLERK", Date::FromYmd(2026, 3, 18));
    EXPECT_EQ(clerk.ENTITY1, "E1");
    EXPECT_EQ(clerk.ENTITY2, "E1");
    EXPECT_EQ(Count(*fx_, "SELECT count(*) FROM LoginEntities WHERE LoginID = 'CLERK'"), 1);
    EXPECT_THROW(database::DemoLoginFor("GUEST"), std::invalid_argument);
}

TEST(DemoData, PeriodsFollowTheLoadDateAcrossYearEnds) {
    // The two sides of a year end: on 1 January the previous period must be 202612 and not 202700,
    // and on 31 December the next one must be 202701 and not 202613.
    struct Case {
        Date today;
        std::int32_t prev, cur, next;
    } cases[] = {
        {Date::FromYmd(2027, 1, 1), 202612, 202701, 202702},
        {Date::FromYmd(2026, 12, 31), 202611, 202612, 202701},
    };
    for (const auto& c : cases) {
        // Each case needs a database of its own, because the loader refuses one that already holds
        // items.
        Fixture fx;
        database::LoadDemoData(fx.Conn(), c.today);
        auto r = fx.Conn().Execute(
            "SELECT PeriodID, StartDate, EndDate, INStatus FROM ZQPeriod ORDER BY PeriodID");
        // This one stops the test, since the lines below index three rows.
        ASSERT_EQ(r.rows.size(), 3u);
        EXPECT_EQ(sql::AsInt(r.rows[0][0]), c.prev);
        EXPECT_EQ(sql::AsInt(r.rows[1][0]), c.cur);
        EXPECT_EQ(sql::AsInt(r.rows[2][0]), c.next);
        EXPECT_NE(sql::AsInt(r.rows[0][3]), 0);
        EXPECT_EQ(sql::AsInt(r.rows[1][3]), 0);
        // Each period starts the day after the one before it ends, and today lies in the current
        // one.
        EXPECT_EQ(sql::AsDate(r.rows[1][1]).Day(), sql::AsDate(r.rows[0][2]).Day() + 1);
        // Day() has to be a running day number for this to hold; a day of the month would compare
        // 1 with 32 at the end of a 31-day month.
        EXPECT_EQ(sql::AsDate(r.rows[2][1]).Day(), sql::AsDate(r.rows[1][2]).Day() + 1);
        EXPECT_LE(sql::AsDate(r.rows[1][1]), c.today);
        EXPECT_GE(sql::AsDate(r.rows[1][2]), c.today);
        EXPECT_EQ(database::PeriodOf(c.today), c.cur);
    }
}

TEST(DemoData, ADatabaseWithItemsIsRefusedUnchanged) {
    Fixture fx;
    fx.Item("MINE");
    EXPECT_THROW(database::LoadDemoData(fx.Conn()), std::runtime_error);
    auto counts = database::RowCounts(fx.Conn());
    // The one item entered above must still be there and every other table empty. The comparison
    // relies on RowCounts giving table names in capitals.
    for (const auto& [table, rows] : counts) EXPECT_EQ(rows, table == "INITEM" ? 1 : 0) << table;
}

TEST(DemoData, AFailureLeavesNothingBehind) {
    Fixture fx;
    // The lots come late in the load, after most tables have rows.
    if (fx.Conn().Backend() == "postgresql") {
        // PostgreSQL triggers need a function. Its body is itself a quoted text, hence the doubled
        // quotes around stop.
        fx.Conn().Execute(
            "CREATE FUNCTION stop_at_lots() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RAISE "
            "EXCEPTION ''stop''; END'");
        fx.Conn().Execute(
            "CREATE TRIGGER StopAtLots BEFORE INSERT ON INLot FOR EACH ROW EXECUTE FUNCTION "
            "stop_at_lots()");
    } else {
        // ABORT undoes only the failing statement in SQLite. The rows loaded before it disappear
        // only if the loader rolls back its own transaction, which is what the counts below check.
        fx.Conn().Execute(
            "CREATE TRIGGER StopAtLots BEFORE INSERT ON INLot BEGIN SELECT RAISE(ABORT, 'stop'); "
            "END");
    }
    EXPECT_THROW(database::LoadDemoData(fx.Conn()), sql::SqlError);
    for (const auto& [table, rows] : database::RowCounts(fx.Conn())) EXPECT_EQ(rows, 0) << table;
}

}  // namespace
