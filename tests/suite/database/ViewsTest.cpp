// What the views show over small fixtures: line values and lot sums per document, outstanding
// order and quotation quantities, budgets, stock figures, display quantities and count lots.
#include <gtest/gtest.h>

#include <string>

#include "suite/database/Fixture.h"
#include "suite/database/Views.h"

namespace {

using database::Columns;
using database::Fixture;
using values::Decimal;

// Checks database views by writing a few table rows through a Fixture, reading a view back over
// the same connection, and comparing the cells with values worked out by hand. Each test builds
// its own Fixture and inserts before it queries, so the expected numbers depend only on the rows
// in that test. Dec turns a result cell into a Decimal and D parses a literal, which keeps the
// comparisons in decimal arithmetic instead of floating point. OrderFixture adds a ready sales
// order for the tests that measure how conversions use it up. Where rows are checked by position,
// either the query sorts them or just one row is expected.
Decimal Dec(const sql::Value& v) { return sql::AsDecimal(v); }
Decimal D(std::string_view s) { return Decimal::Parse(s); }

// Fits queries that yield one value: the first cell comes back as a Decimal. The params are bound
// to the question marks of the statement in order, and may be left out when the text holds its own
// literals.
Decimal ScalarDecimal(Fixture& fx, const std::string& sql,
                      std::initializer_list<sql::Value> params = {}) {
    return Dec(fx.Conn().Scalar(sql, params));
}

// The item's type decides the formula of a line. Service items (ItemType 3) add Taxable and
// Rounding, other items multiply QTY by COGSUnit, and the view adds up the lines of the document.
// Each line also carries figures for the other formula, so a mix-up changes the total.
TEST(VSUMINTRANSDTL2, ServiceLinesCountTheirAmountsOtherLinesQuantityAtCost) {
    Fixture fx;
    fx.Item("SVC", {{"ItemType", 3}}).Item("STK");
    fx.Header("S1", 1);
    // The service line's quantity and cost must not count, nor the stock line's amounts.
    fx.Line("S1", 1, 1, "SVC",
            {{"QTY", D("2")},
             {"COGSUnit", D("1000")},
             {"Taxable", D("100.5")},
             {"Rounding", D("0.25")}});
    fx.Line("S1", 1, 2, "STK",
            {{"QTY", D("3")}, {"COGSUnit", D("2.5")}, {"Taxable", D("999")}, {"Rounding", D("7")}});
    EXPECT_EQ(
        ScalarDecimal(fx, "SELECT TotalValue FROM VSumINTransDtl2 WHERE SiteID = 'S1' AND Sys = 1"),
        D("108.25"));

    // Null amounts and costs count as 0.
    fx.Conn().Execute("UPDATE INTransDtl SET Rounding = NULL WHERE LineNo = 1");
    // In SQL, arithmetic with a null gives null, so the view has to replace each null before it
    // adds or multiplies. Otherwise a single missing cost or rounding would take its whole line
    // out of the sum.
    fx.Conn().Execute("UPDATE INTransDtl SET COGSUnit = NULL WHERE LineNo = 2");
    // What is left is 100.5 + 0 for the service line and 3 * 0 for the stock line. Sys alone is
    // enough to find the row because this fixture holds one document.
    EXPECT_EQ(ScalarDecimal(fx, "SELECT TotalValue FROM VSumINTransDtl2 WHERE Sys = 1"),
              D("100.5"));
}

// The view groups lines by SiteID and Sys together, and a document appears only through its lines.
TEST(VSUMINTRANSDTL2, OneRowPerDocumentWithLinesOnly) {
    Fixture fx;
    fx.Item("STK");
    // S1 and S2 both have a document with Sys 1. If the view grouped by Sys alone, their lines
    // would merge into one row of 8.9999.
    fx.Header("S1", 1).Header("S1", 2).Header("S2", 1);
    fx.Line("S1", 1, 1, "STK", {{"QTY", D("1.1111")}, {"COGSUnit", D("3")}});
    // Costs with four decimals show that the products are not cut to fewer places.
    fx.Line("S2", 1, 1, "STK", {{"QTY", D("2")}, {"COGSUnit", D("0.3333")}});
    // A line of an item that is not in the master still has a value by quantity and cost.
    fx.Line("S2", 1, 2, "GONE", {{"QTY", D("1")}, {"COGSUnit", D("5")}});
    // The checks below go by row position, so the order has to be fixed by the query.
    auto r = fx.Conn().Execute(
        "SELECT SiteID, Sys, TotalValue FROM VSumINTransDtl2 ORDER BY SiteID, Sys");
    ASSERT_EQ(r.rows.size(), 2u);  // S1/2 has no lines, so no row
    EXPECT_EQ(sql::AsText(r.rows[0][0]), "S1");
    EXPECT_EQ(Dec(r.rows[0][2]), D("3.3333"));
    EXPECT_EQ(sql::AsText(r.rows[1][0]), "S2");
    // 2 * 0.3333 = 0.6666 plus 1 * 5 for the item without a master row. A join that dropped
    // unknown items would leave 0.6666.
    EXPECT_EQ(Dec(r.rows[1][2]), D("5.6666"));
}

// Lot A occurs on three different lines, so the sums come out right only when the view groups by
// site, document and line and does not mix lines that share a lot.
TEST(VSUMINTRANSLOT, SumsTheLotsOfEachLine) {
    Fixture fx;
    auto lot = [&](int sys, int line, const char* lotID, const char* qty) {
        fx.Insert("INTRANSLOT", {{"SiteID", "S1"},
                                 {"Sys", sys},
                                 {"LineNo", line},
                                 {"LotID", lotID},
                                 {"Qty", D(qty)},
                                 {"QT", D(qty)}});
    };
    lot(1, 1, "A", "1.25");
    lot(1, 1, "B", "2.5001");
    lot(1, 2, "A", "4");
    lot(2, 1, "A", "7");
    // Scalar gives a null value when the query finds no row; the last check of this test relies on
    // that.
    auto sum = [&](int sys, int line) {
        return fx.Conn().Scalar(
            "SELECT LotQty FROM VSumINTransLot WHERE SiteID = 'S1' AND Sys = ? AND LineNo = ?",
            {sys, line});
    };
    EXPECT_EQ(Dec(sum(1, 1)), D("3.7501"));
    EXPECT_EQ(Dec(sum(1, 2)), D("4"));
    EXPECT_EQ(Dec(sum(2, 1)), D("7"));
    EXPECT_TRUE(sql::IsNull(sum(2, 2)));  // a line without lots has no row
}

// A sales order of 10 BOX = 120 PCS, and conversions made from its line 1.
struct OrderFixture : Fixture {
    OrderFixture() {
        Item("FG", {{"UnitSetID", "PBC"}});
        // Both types book finished goods with TransCode 7 and differ in Budget_. That flag lets
        // the view tell a real conversion from a cost simulation, so both rows are needed before
        // Conversion is used with either type.
        Insert("ZQTRTYPE", {{"TrType", "IC"}, {"TransCode", 7}, {"Budget_", 0}});
        Insert("ZQTRTYPE", {{"TrType", "CS"}, {"TransCode", 7}, {"Budget_", 1}});
        Insert("PSTRANSHDR", {{"SiteID", "S1"},
                              {"Sys", 1},
                              {"TRNo", "SO-1"},
                              {"TransCode", database::kSalesOrder},
                              {"PeriodID", 3},
                              {"ProjectID", "P1"}});
        // QT counts in the order's unit and QTY in the inventory unit, so one BOX stands for 120 /
        // 10 = 12 PCS. The outstanding quantity is reported in both units from this line.
        Insert("PSTRANSDTL", {{"SiteID", "S1"},
                              {"Sys", 1},
                              {"LineNo", 1},
                              {"ItemID", "FG"},
                              {"LocationID", "L1"},
                              {"QT", D("10")},
                              {"UnitID", "BOX"},
                              {"QTY", D("120")}});
    }
    // Adds a conversion document with one receipt line of the given quantity. Each call needs its
    // own sys, since that number identifies the document within site S1.
    void Conversion(int sys, const char* type, const char* qty, const Columns& header = {}) {
        // OrderNo and CounterCOAID tie the conversion to an order line: the first matches the
        // order's TRNo, the second its LineNo. The caller's columns are appended after these
        // defaults, so a column given twice, such as CounterCOAID 2, takes the later value. If the
        // first one won, the 50 meant for another line would be deducted here.
        Columns h{{"TRType", type}, {"OrderNo", "SO-1"}, {"CounterCOAID", 1}};
        h.insert(h.end(), header.begin(), header.end());
        Header("S1", sys, h);
        Line("S1", sys, 1, "FG", {{"TransCode", 7}, {"QTY", D(qty)}});
        Line("S1", sys, 2, "FG", {{"TransCode", 8}, {"QTY", D("1000")}});  // issues do not count
    }
    std::pair<Decimal, Decimal> Outstanding() {
        auto r = Conn().Execute(
            "SELECT QtyOutstanding, QTOutstanding FROM VSOConversion WHERE TRNo = 'SO-1' AND "
            "LineNo = 1");
        EXPECT_EQ(r.rows.size(), 1u);
        return {Dec(r.rows.at(0)[0]), Dec(r.rows.at(0)[1])};
    }
};

// Starts from the untouched order, then adds one conversion that counts and three that must not,
// each kept out for a different reason: void, budget type, and another order line.
TEST(VSOCONVERSION, OrderedLessReceivedByConversionsOfTheOrderLine) {
    OrderFixture fx;
    EXPECT_EQ(fx.Outstanding(), std::make_pair(D("120"), D("10")));
    // The only conversion that is deducted: 120 - 25 = 95 PCS, and 95 / 12 = 7.91666..., which
    // rounds to 7.9167 BOX at four decimals.
    fx.Conversion(1, "IC", "25");
    fx.Conversion(2, "IC", "30", {{"Void_", 1}});         // void: not counted
    fx.Conversion(3, "CS", "40");                         // cost simulation: not counted
    fx.Conversion(4, "IC", "50", {{"CounterCOAID", 2}});  // another order line
    // 95 PCS left = 7.9167 BOX: the order's unit is not cut to whole numbers.
    EXPECT_EQ(fx.Outstanding(), std::make_pair(D("95"), D("7.9167")));
    // The second view must agree with VSOConversion while something is still outstanding.
    EXPECT_EQ(
        Dec(fx.Conn().Scalar("SELECT QtyOutstanding FROM VSO_Outstanding2 WHERE TRNo = 'SO-1'")),
        D("95"));
}

// Shows how the three order views part once a line is used up: VSOConversion keeps the row at
// zero, VSO_Outstanding2 drops it, and VSO_Outstanding still shows the ordered quantity.
TEST(VSOCONVERSION, AFullyProducedLineStaysWithNothingOutstanding) {
    OrderFixture fx;
    fx.Conversion(1, "IC", "120");
    // The receipt form reads its own order line back, so the row must still be there.
    EXPECT_EQ(fx.Outstanding(), std::make_pair(D("0"), D("0")));
    // A list of open orders built on this view loses the line as soon as 120 - 120 leaves nothing.
    EXPECT_TRUE(fx.Conn().Execute("SELECT * FROM VSO_Outstanding2").Empty());
    // Conversions do not reduce this view, so it still reports 120 and cannot stand in for the
    // other two when production progress matters.
    EXPECT_EQ(
        Dec(fx.Conn().Scalar("SELECT QtyOutstanding FROM VSO_Outstanding WHERE TRNo = 'SO-1'")),
        D("120"));
}

TEST(VSQ_OUTSTANDING, QuotedLessLinkedByNonVoidDocuments) {
    Fixture fx;
    // The quotation's own Sys is 7 while the documents linked to it use 1 and 2, so the link has
    // to go through the quotation number and not through Sys.
    fx.Insert("PSTRANSHDR", {{"SiteID", "S1"},
                             {"Sys", 7},
                             {"TRNo", "SQ-1"},
                             {"TransCode", database::kSalesQuotation},
                             {"EntityID", "E1"}});
    fx.Insert("PSTRANSDTL", {{"SiteID", "S1"},
                             {"Sys", 7},
                             {"LineNo", 2},
                             {"ItemID", "FG"},
                             {"QT", D("3")},
                             {"UnitID", "CTN"},
                             {"QTY", D("432")}});
    // Sales orders are not quotations.
    fx.Insert(
        "PSTRANSHDR",
        {{"SiteID", "S1"}, {"Sys", 8}, {"TRNo", "SO-1"}, {"TransCode", database::kSalesOrder}});
    fx.Insert("PSTRANSDTL",
              {{"SiteID", "S1"}, {"Sys", 8}, {"LineNo", 1}, {"ItemID", "FG"}, {"QTY", D("5")}});
    // The link rows carry no void flag, so the view has to look it up in these headers by site and
    // Sys. Document 1 is live and document 2 is void.
    fx.Header("S1", 1).Header("S1", 2, {{"Void_", 1}});
    // SQNo and SQLineNo point to the quotation line, while Sys and LineNo name the line that uses
    // it. The two line numbers differ on purpose, 2 against 1, so that joining on the wrong one
    // finds nothing.
    auto link = [&](int sys, const char* qty) {
        fx.Insert("INTRANSSQ", {{"SiteID", "S1"},
                                {"Sys", sys},
                                {"LineNo", 1},
                                {"SQNo", "SQ-1"},
                                {"SQLineNo", 2},
                                {"QTY", D(qty)}});
    };
    link(1, "100");
    link(2, "300");
    auto r = fx.Conn().Execute(
        "SELECT TRNo, QuotedQty, QtyOutstanding, QTOutstanding, EntityID FROM VSQ_Outstanding");
    // The query has no condition, so a single row also proves that the sales order stays out.
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(sql::AsText(r.rows[0][0]), "SQ-1");
    EXPECT_EQ(Dec(r.rows[0][1]), D("432"));
    // 432 - 100. With the void document's 300 deducted as well, only 32 would be left.
    EXPECT_EQ(Dec(r.rows[0][2]), D("332"));
    // The line itself gives 432 / 3 = 144 per CTN, and 332 / 144 = 2.30555..., rounded to 2.3056.
    EXPECT_EQ(Dec(r.rows[0][3]), D("2.3056"));
    EXPECT_EQ(sql::AsText(r.rows[0][4]), "E1");
}

// A budget is what approved, non-void documents of a budget type plan to issue; documents of the
// other type draw on it as soon as they exist, unless void. The result is kept per project and
// component, and only for projects with Use_Budget set.
TEST(VBUDGETPROD_OUTSTANDING, ApprovedBudgetLessComponentsIssuedForTheProject) {
    Fixture fx;
    fx.Insert("ZQPROJECTS", {{"ProjectID", "P1"}, {"Use_Budget", 1}});
    fx.Insert("ZQPROJECTS", {{"ProjectID", "P2"}, {"Use_Budget", 0}});
    // CS supplies the budget and IC consumes it. Both use the same TransCode, so Budget_ is what
    // sets the side on which a document counts.
    fx.Insert("ZQTRTYPE", {{"TrType", "CS"}, {"TransCode", 7}, {"Budget_", 1}});
    fx.Insert("ZQTRTYPE", {{"TrType", "IC"}, {"TransCode", 7}, {"Budget_", 0}});
    auto doc = [&](int sys, const char* type, const char* project, int approved, int isVoid,
                   const char* qty) {
        fx.Header(
            "S1", sys,
            {{"TRType", type}, {"ProjectID", project}, {"Approved", approved}, {"Void_", isVoid}});
        // The component line, TransCode 8, carries the quantity under test.
        fx.Line("S1", sys, 1, "C1", {{"TransCode", 8}, {"QTY", D(qty)}});
        // Each document also has a product line of 1 FG, which must not show up as a component.
        // Five documents belong to P1, so a project total that ignored type, approval or void
        // would reach 5 where the last check expects 1.
        fx.Line("S1", sys, 2, "FG", {{"TransCode", 7}, {"QTY", D("1")}});
    };
    doc(1, "CS", "P1", 1, 0, "100");   // the budget
    doc(2, "CS", "P1", 0, 0, "500");   // not approved: no budget yet
    doc(3, "CS", "P1", 1, 1, "700");   // void
    doc(4, "IC", "P1", 0, 0, "30.5");  // uses budget even before approval
    doc(5, "IC", "P1", 1, 1, "9");     // void: uses nothing
    doc(6, "IC", "P9", 0, 0, "9");     // another project
    doc(7, "CS", "P2", 1, 0, "40");    // P2 keeps no budget

    auto r = fx.Conn().Execute(
        "SELECT ProjectID, ItemID, BudgetOutstanding FROM VBudgetProd_Outstanding");
    // P1 with C1 is the only pair left. P9 is not a known project, and P2 has an approved document
    // of 40 but does not use budgets.
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(sql::AsText(r.rows[0][0]), "P1");
    EXPECT_EQ(sql::AsText(r.rows[0][1]), "C1");
    // 100 from document 1 less 30.5 from document 4.
    EXPECT_EQ(Dec(r.rows[0][2]), D("69.5"));
    // Lists the components that have a budget. C1 appears once, although several documents name
    // it, and the product FG is absent.
    auto items = fx.Conn().Execute("SELECT ProjectID, ItemID FROM VBudget_Item");
    ASSERT_EQ(items.rows.size(), 1u);
    EXPECT_EQ(sql::AsText(items.rows[0][1]), "C1");
    // The planned product of the budget.
    EXPECT_EQ(Dec(fx.Conn().Scalar(
                  "SELECT Qty FROM VProjectItems WHERE ProjectID = 'P1' AND ItemID = 'FG'")),
              D("1"));
}

// Combines balances with open orders: sales orders lower the net stock and purchase orders raise
// it, starting with the period of the order.
TEST(StockViews, OpenOrdersReserveAndBringStockFromTheirPeriodOn) {
    Fixture fx;
    fx.Item("A");
    // Both periods hold the same 50, so a difference between them can come only from the orders.
    fx.Balance("A", "L1", 1, "50").Balance("A", "L1", 2, "50");
    auto order = [&](int sys, int code, int period, const char* location, const char* qty) {
        fx.Insert("PSTRANSHDR",
                  {{"SiteID", "S1"}, {"Sys", sys}, {"TransCode", code}, {"PeriodID", period}});
        fx.Insert("PSTRANSDTL", {{"SiteID", "S1"},
                                 {"Sys", sys},
                                 {"LineNo", 1},
                                 {"ItemID", "A"},
                                 {"LocationID", location},
                                 {"QTY", D(qty)}});
    };
    order(1, database::kSalesOrder, 2, "L1", "12.5");
    order(2, database::kPurchaseOrder, 2, "L1", "30");
    order(3, database::kSalesQuotation, 2, "L1", "1000");  // quotations reserve nothing
    order(4, database::kPurchaseOrder, 2, "L2", "8");      // a place without balance
    // View and column names cannot be bound as parameters, so they are joined into the text;
    // period and location are bound.
    auto row = [&](const char* view, const char* columns, int period, const char* location) {
        return fx.Conn().Execute(std::string("SELECT ") + columns + " FROM " + view +
                                     " WHERE ItemID = 'A' AND PeriodID = ? AND LocationID = ?",
                                 {period, std::string(location)});
    };
    // 50 on hand - 12.5 sold + 30 on order = 67.5. The quotation's 1000 changes nothing.
    auto net = row("VStockNet", "NetStock", 2, "L1");
    ASSERT_EQ(net.rows.size(), 1u);
    EXPECT_EQ(Dec(net.rows[0][0]), D("67.5"));
    // Availability for sales deducts only what is sold: 50 - 12.5 = 37.5. The 30 still to come
    // from the purchase order is not offered.
    auto so = row("VSO_Available", "QtyOnHand, QtyInOrder, QtyAvailable, QtyUnit", 2, "L1");
    ASSERT_EQ(so.rows.size(), 1u);
    EXPECT_EQ(Dec(so.rows[0][0]), D("50"));
    EXPECT_EQ(Dec(so.rows[0][1]), D("12.5"));
    EXPECT_EQ(Dec(so.rows[0][2]), D("37.5"));
    EXPECT_EQ(sql::AsText(so.rows[0][3]), "PCS");
    EXPECT_EQ(Dec(row("VPO_Available", "QtyInOrder", 2, "L1").rows.at(0)[0]), D("30"));
    // Period 1 ends before the orders were placed.
    EXPECT_EQ(Dec(row("VStockNet", "NetStock", 1, "L1").rows.at(0)[0]), D("50"));
    // L2 has no balance row, so this 8 comes from the purchase order alone. A view that started
    // only from balances would have no row here, and at(0) would throw.
    EXPECT_EQ(Dec(row("VStockNet", "NetStock", 2, "L2").rows.at(0)[0]), D("8"));
    // The balance view ignores orders and keeps showing the 50 in stock.
    EXPECT_EQ(Dec(row("VINItemBalance", "EndQty", 2, "L1").rows.at(0)[0]), D("50"));
}

// The view picks one quantity and its matching unit for each line. The item's own settings, volume
// or pricing by the second unit, go before the unit typed on the line, and the inventory quantity
// is used when no unit was typed.
TEST(VINTRANSDTLQTYCALC, ShowsEachLineInTheUnitItsQuantityIsThoughtIn) {
    Fixture fx;
    fx.Item("PLAIN", {{"UnitSetID", "PBC"}});
    fx.Item("BY2", {{"UnitSetID", "PBC"}, {"Unit2", "BOX"}, {"PriceByUnit2", 1}});
    // The line of this item is entered in PCS, yet must show in M3, which proves that the volume
    // setting overrides the entry unit.
    fx.Item("VOL", {{"VolumeItem", 1}, {"VolumeUnit", "M3"}, {"Inventory_Unit", "M3"}});
    struct Case {
        // Serves as the LineNo of the inserted row and as the key that finds it again.
        int line;
        const char* item;
        const char* unit;
        const char* qtyCalc;
        const char* unitCalc;
    } cases[] = {
        {1, "PLAIN", "CTN", "2", "CTN"},  // entry quantity in the entry unit
        {2, "PLAIN", "", "288", "PCS"},   // no entry unit: inventory quantity and unit
        {3, "BY2", "CTN", "24", "BOX"},   // priced by the secondary unit
        {4, "VOL", "PCS", "0.05", "M3"},  // volume item: volume in its unit
        {5, "GONE", "KG", "2", "KG"},     // item not in the master
        {6, "GONE", "", "288", ""},       // nor an entry unit: no unit at all
    };
    for (const auto& c : cases)
        fx.Line("S1", 1, c.line, c.item,
                {{"QT", D("2")},
                 {"UnitID", c.unit},
                 {"QTY", D(c.line == 4 ? "0.05" : "288")},
                 {"QTY2", D("24")}});
    for (const auto& c : cases) {
        auto r = fx.Conn().Execute(
            "SELECT QtyCalc, UnitCalc FROM VINTransDtlQtyCalc WHERE Sys = 1 AND LineNo = ?",
            {c.line});
        ASSERT_EQ(r.rows.size(), 1u) << c.item;
        EXPECT_EQ(Dec(r.rows[0][0]), D(c.qtyCalc)) << c.item;
        EXPECT_EQ(sql::AsText(r.rows[0][1]), c.unitCalc) << c.item;
    }
}

// One result is split into two lots and the other has none, so the view must join the lots without
// losing the result that lacks them.
TEST(VINCOUNTRESULT_LOT, LotRowsCarryTheirResultsTagAndResultsWithoutLotsShowOnce) {
    Fixture fx;
    fx.Insert("INCOUNTRESULT", {{"OrderNo", "O1"},
                                {"ItemID", "LOTTED"},
                                {"LocationID", "L1"},
                                {"TagNo", "0000000007"},
                                {"CountQty", D("5")}});
    fx.Insert("INCOUNTRESULT", {{"OrderNo", "O1"},
                                {"ItemID", "PLAIN"},
                                {"LocationID", "L1"},
                                {"TagNo", "0000000008"},
                                {"CountQty", D("9")},
                                {"BalanceQty", D("10")},
                                {"DiscreQty", D("-1")}});
    // Lot rows hold no tag number; they find their result by order, item and location. The two
    // quantities add up to the 5 counted for the result.
    for (auto [lot, qty] : {std::pair{"A", "2"}, std::pair{"B", "3"}})
        fx.Insert("INCOUNTRESULTLOT", {{"OrderNo", "O1"},
                                       {"ItemID", "LOTTED"},
                                       {"LocationID", "L1"},
                                       {"LotID", lot},
                                       {"CountQty", D(qty)}});
    auto r = fx.Conn().Execute(
        "SELECT ItemID, TagNo, LotID, CountQty, DiscreQty FROM VINCountResult_Lot "
        "ORDER BY ItemID, LotID");
    // Two lots of LOTTED and one row for PLAIN. The result of LOTTED gets no extra row of its own,
    // which would count its quantity twice.
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(sql::AsText(r.rows[0][2]), "A");
    EXPECT_EQ(sql::AsText(r.rows[0][1]), "0000000007");
    // The row shows the quantity of lot B, not the 5 of the whole result.
    EXPECT_EQ(Dec(r.rows[1][3]), D("3"));
    EXPECT_EQ(sql::AsText(r.rows[2][0]), "PLAIN");
    EXPECT_EQ(sql::AsText(r.rows[2][2]), "");
    EXPECT_EQ(Dec(r.rows[2][4]), D("-1"));
}

// For each lot row the view adds up movements from the first period to the period of that row,
// taking receipts as plus and issues as minus.
TEST(VINLOT, PostedLotMovementsUpToTheLotsPeriod) {
    Fixture fx;
    fx.Insert("INLOT", {{"ItemID", "G"}, {"PeriodID", 2}, {"LocationID", "L1"}, {"LotID", "G-A"}});
    fx.Insert("INLOT", {{"ItemID", "G"}, {"PeriodID", 1}, {"LocationID", "L1"}, {"LotID", "G-A"}});
    // Writes one document with a single lot movement. Codes 7 and 8 are the receiving and issuing
    // lines of the same kind of document, whose header has 7 in both cases, so the direction must
    // be read from the line and not from the header.
    auto move = [&](int sys, int code, int period, const char* qty, int posted) {
        fx.Header("S1", sys,
                  {{"Posted", posted}, {"TransCode", code == 7 || code == 8 ? 7 : code}});
        fx.Line("S1", sys, 1, "G",
                {{"TransCode", code}, {"PeriodID", period}, {"LocationID", "L1"}});
        // The lot row itself has neither period, code nor posted flag. The view has to reach the
        // line and the header through SiteID, Sys and LineNo to know whether and how the quantity
        // counts.
        fx.Insert(
            "INTRANSLOT",
            {{"SiteID", "S1"}, {"Sys", sys}, {"LineNo", 1}, {"LotID", "G-A"}, {"Qty", D(qty)}});
    };
    move(1, 5, 1, "10", 1);   // opening debit adjustment
    move(2, 8, 2, "3.5", 1);  // issued in period 2
    move(3, 7, 2, "1", 1);    // received in period 2
    move(4, 6, 2, "100", 0);  // not posted: no movement yet
    auto qty = [&](int period) {
        return Dec(fx.Conn().Scalar("SELECT Qty FROM VINLot WHERE LotID = 'G-A' AND PeriodID = ?",
                                    {period}));
    };
    EXPECT_EQ(qty(1), D("10"));
    // 10 carried over from period 1, less 3.5 issued, plus 1 received. The unposted 100 stays out.
    EXPECT_EQ(qty(2), D("7.5"));
}

}  // namespace
