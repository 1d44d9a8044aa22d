// The component line's quantities without a window: conversion into the inventory and secondary
// units in each secondary-unit mode (with four-decimal rounding), the volume rule, the stock and
// budget limits that refuse, clamp or flag, the stock figures, and the line amount.
#include <gtest/gtest.h>

#include "fINProdComponentTestSupport.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "zembralokut/documents/LineQuantities.h"

namespace ZEMBRALOKUT {
namespace {

using component_test::D;
using values::Decimal;
using Limit = QuantityOutcome::Limit;
using Field = QuantityOutcome::Field;

// The figures a form would keep live in v, while the item and the line sit in the global buffers
// INI26 and INT2. A quantity test calls Item first, sets quantities and limits, then computes and
// checks INT2, v and the returned outcome.
class LineQuantities : public ::testing::Test {
  protected:
    // The item as the form fetched it, and a line in `unit` with plenty of stock.
    void Item(const char* id, const char* unit) {
        INI26.ItemID = id;
        ASSERT_EQ(FENTU::Access(INI26).Fetch("KEY1"), FENTU::Level_Benign);
        // The mode follows from the item's units, as the last test shows: 0 without a second unit,
        // 2 when it equals the inventory unit, 1 when it is another unit.
        v.SecondaryUnitMode = SecondaryUnitModeOf(INI26.Unit2.View(), INI26.Inventory_Unit.View());
        v.LineUnitSet = INI26.UnitSetID.View();
        // Empties the line so that no quantity from the previous case carries over. Quantities
        // therefore have to be set after Item, not before.
        INT2.Clear();
        INT2.ItemID = id;
        INT2.UnitID = unit;
        // 1000 is above every quantity of the conversion cases, so no limit acts there; a test of
        // the limits overwrites these figures after calling Item.
        v.STOCK_ = v.AvailableQty = v.BUDGETOS = 1000;
    }

    component_test::ProductionDocument doc;
    ComponentLineValues v;
};

TEST_F(LineQuantities, ConvertsTheEnteredQuantityByTheItemsSecondaryUnitMode) {
    // BOX is 6 PCS, so 1 PCS is 0.1667 boxes and 3 boxes are 18 PCS. In modes 1 and 2 the
    // secondary field is open when the line's unit differs from the item's second unit: SCREW,
    // with second unit BOX, has it open for PCS and closed for BOX, and BOLT, with PCS, the other
    // way round.
    struct Case {
        const char* item;
        const char* unit;
        const char* qt;
        const char* qty2Before;
        bool typed;
        const char* qty;
        const char* qty2;
        Field secondary;
    } cases[] = {
        // Mode 0 (no second unit): QTY2 is 0 and cannot be typed.
        {"NUT", "PCS", "7", "3", false, "7", "0", Field::Disabled},
        {"NUT", "BOX", "2", "0", false, "12", "0", Field::Disabled},
        // Mode 1 (second unit BOX): QTY2 follows QT in boxes, rounded half away from zero to
        // four decimals; a typed QTY2 stays; a line entered in boxes has QTY2 = QT.
        {"SCREW", "PCS", "1", "0", false, "1", "0.1667", Field::Enabled},
        {"SCREW", "PCS", "4", "0", false, "4", "0.6667", Field::Enabled},
        {"SCREW", "PCS", "12", "5", true, "12", "5", Field::Enabled},
        {"SCREW", "BOX", "3", "0", false, "18", "3", Field::Disabled},
        // Mode 2 (second unit = inventory unit): QTY2 is the inventory quantity; a typed QTY2
        // becomes the inventory quantity.
        {"BOLT", "PCS", "5", "0", false, "5", "5", Field::Disabled},
        {"BOLT", "BOX", "2", "0", false, "12", "12", Field::Enabled},
        {"BOLT", "BOX", "2", "10", true, "10", "10", Field::Enabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.qt + " " + c.unit);
        Item(c.item, c.unit);
        INT2.QT = D(c.qt);
        INT2.QTY2 = D(c.qty2Before);
        // Tells the computation whether QTY2 was entered by hand. For 2 boxes of BOLT an untyped
        // QTY2 becomes 12, while a typed 10 stays and also replaces the 12 in QTY.
        v.SecondaryQtyTyped = c.typed ? 1 : 0;
        const QuantityOutcome o = ComputeLineQuantities(v);
        EXPECT_EQ(Decimal(INT2.QTY), D(c.qty));
        EXPECT_EQ(Decimal(INT2.QTY2), D(c.qty2));
        EXPECT_EQ(o.secondary, c.secondary);
        EXPECT_EQ(o.limit, Limit::Within);
        EXPECT_EQ(v.SecondaryQtyTyped, 0) << "the typed flag lives until the next computation";
    }
}

TEST_F(LineQuantities, VolumeItemsMultiplyByTheirDimensions) {
    Item("PLANK", "M3");
    INT2.QT = D("2");
    INT2.Length_ = D("1.5");
    INT2.Width_ = D("2");
    INT2.Height = D("0.5");
    INT2.QTY2 = D("9");
    ComputeLineQuantities(v);
    // The entered quantity times length, width and height: 2 x 1.5 x 2 x 0.5 = 3.
    EXPECT_EQ(Decimal(INT2.QTY), D("3"));
    EXPECT_EQ(Decimal(INT2.QTY2), D("9")) << "a volume item's secondary quantity is left alone";
    // One rounding of the exact product into the column.
    EXPECT_EQ(VolumeQty(D("0.3333"), D("0.3333"), D("3"), D("1")), D("0.3333"));
    // The product is 0.00005, half of the last decimal kept, and is rounded away from zero to
    // 0.0001.
    EXPECT_EQ(VolumeQty(D("0.0001"), D("0.5"), D("1"), D("1")), D("0.0001"));
}

TEST_F(LineQuantities, LimitsRefuseClampOrFlag) {
    // typedQty2 and qty2 describe the secondary quantity before the call, and the three flags
    // after them stand in the order declared. Refused sets QT, QTY and QTY2 to 0, Clamped cuts QTY
    // and QTY2 but keeps QT, and Flagged keeps the quantities and sets Minus_ to 1.
    struct Case {
        const char* what;
        const char* item;
        const char* unit;
        const char* qt;
        bool typedQty2;
        const char* qty2;
        bool budgetProject, allowMinus, dialogUsed;
        const char* stock;
        const char* budget;
        Limit limit;
        const char* expectQt;
        const char* expectQty;
        const char* expectQty2;
        std::int16_t minus;
        const char* warning;
    } cases[] = {
        {"within stock", "NUT", "PCS", "10", false, "0", false, false, false, "10", "0",
         Limit::Within, "10", "10", "0", 0, nullptr},
        {"above stock: refused", "SCREW", "BOX", "2", false, "0", false, false, false, "10", "0",
         Limit::Refused, "0", "0", "0", 0,
         "Item's quantity in this location is not enough.|Maximum available quantity = 10 PCS"},
        {"mode 0 keeps no QTY2 to clear", "NUT", "PCS", "11", false, "0", false, false, false,
         "10.5", "0", Limit::Refused, "0", "0", "0", 0,
         "Item's quantity in this location is not enough.|Maximum available quantity = 10.5 PCS"},
        {"typed QTY2 above stock: cut to it", "BOLT", "BOX", "1", true, "15", false, false, false,
         "10", "0", Limit::Clamped, "1", "10", "10", 0,
         "Item's quantity in this location is not enough.|Maximum available quantity = 10 PCS"},
        {"negative stock allowed: flagged", "NUT", "PCS", "50", false, "0", false, true, false,
         "10", "0", Limit::Flagged, "50", "50", "0", 1, nullptr},
        {"after the dialog: untested", "NUT", "PCS", "500", false, "0", true, false, true, "10",
         "5", Limit::Within, "500", "500", "0", 0, nullptr},
        {"above budget and stock: budget message", "NUT", "PCS", "30", false, "0", true, false,
         false, "20", "12", Limit::Refused, "0", "0", "0", 0,
         "Use \"Change QT\" button to change quantity exceed budget quantity"},
        {"within budget above stock: stock rule", "NUT", "PCS", "15", false, "0", true, true, false,
         "10", "40", Limit::Flagged, "15", "15", "0", 1, nullptr},
        {"typed QTY2 above budget: cut to the budget", "BOLT", "BOX", "1", true, "30", true, false,
         false, "20", "12", Limit::Clamped, "1", "12", "12", 0,
         "Use \"Change QT\" button to change quantity exceed budget quantity"},
        {"budget above stock: the cut stops at the stock", "BOLT", "BOX", "1", true, "30", true,
         false, false, "8", "12", Limit::Clamped, "1", "8", "8", 0,
         "Use \"Change QT\" button to change quantity exceed budget quantity"},
        {"no budget row: nothing available", "NUT", "PCS", "1", false, "0", true, false, false,
         "100", "0", Limit::Refused, "0", "0", "0", 0,
         "Use \"Change QT\" button to change quantity exceed budget quantity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Item(c.item, c.unit);
        v.STOCK_ = D(c.stock);
        v.BUDGETOS = D(c.budget);
        v.BudgetProject = c.budgetProject ? 1 : 0;
        // Without a budget project the available quantity is the stock; with one it is the smaller
        // of stock and budget. Budget 12 against stock 20 gives 12, and against stock 8 gives 8,
        // which is where the last clamped case ends.
        v.AvailableQty = c.budgetProject && D(c.budget) < D(c.stock) ? D(c.budget) : D(c.stock);
        v.LocationAllowsMinus = c.allowMinus ? 1 : 0;
        v.QtyDialogUsed = c.dialogUsed ? 1 : 0;
        v.SecondaryQtyTyped = c.typedQty2 ? 1 : 0;
        INT2.QT = D(c.qt);
        INT2.QTY2 = D(c.qty2);
        // The amount and the minus flag start with values that must go: a refusal has to clear 99
        // to 0, and Minus_ has to return to 0 in each case that is not flagged.
        INT2.GrossAmt = D("99");
        INT2.Minus_ = 1;
        const QuantityOutcome o = ComputeLineQuantities(v);
        EXPECT_EQ(o.limit, c.limit);
        EXPECT_EQ(Decimal(INT2.QT), D(c.expectQt));
        EXPECT_EQ(Decimal(INT2.QTY), D(c.expectQty));
        EXPECT_EQ(Decimal(INT2.QTY2), D(c.expectQty2));
        EXPECT_EQ(INT2.Minus_, c.minus);
        EXPECT_EQ(o.warning.value_or(""), c.warning ? c.warning : "");
        if (c.limit == Limit::Refused) {
            EXPECT_EQ(Decimal(INT2.GrossAmt), D("0"));
            EXPECT_EQ(o.focus, QuantityOutcome::Focus::Quantity);
        }
        if (c.limit == Limit::Clamped) {
            EXPECT_EQ(o.focus, QuantityOutcome::Focus::SecondaryQuantity);
        }
    }
}

TEST_F(LineQuantities, AWholeBoxThatHoldsTheLastPiecesTakesExactlyTheStock) {
    // BOX = 6 PCS in mode 2: 2 boxes are 12 PCS, one box less is 6; with 10 PCS in stock the
    // line takes exactly 10 and passes the stock test.
    Item("BOLT", "BOX");
    // Set after Item, which puts 1000 back. The rounding belongs to mode 2: the same two boxes of
    // SCREW, an item in mode 1, are refused against a stock of 10 in the limits test.
    v.STOCK_ = v.AvailableQty = 10;
    INT2.QT = D("2");
    const QuantityOutcome o = ComputeLineQuantities(v);
    EXPECT_EQ(o.limit, Limit::Within);
    EXPECT_EQ(Decimal(INT2.QTY), D("10"));
    EXPECT_EQ(Decimal(INT2.QTY2), D("10"));
    // Three boxes: two would already pass the stock, so there is no rounding and it is refused.
    Item("BOLT", "BOX");
    v.STOCK_ = v.AvailableQty = 10;
    INT2.QT = D("3");
    EXPECT_EQ(ComputeLineQuantities(v).limit, Limit::Refused);
    // The arguments are the quantity, the quantity with one unit less, and the stock. The stock is
    // taken when it lies strictly between the first two: 6 < 10 < 12 gives 10. With one unit less
    // at exactly 10 the 12 stays, and 8 is below the stock and stays too.
    EXPECT_EQ(RoundToStock(D("12"), D("6"), D("10")), D("10"));
    EXPECT_EQ(RoundToStock(D("12"), D("10"), D("10")), D("12"));
    EXPECT_EQ(RoundToStock(D("8"), D("2"), D("10")), D("8"));
}

TEST_F(LineQuantities, StockFiguresComeFromTheBalanceAndTheBudget) {
    doc.Budget("PRJ", "SCREW", "30");
    doc.UseHeader();
    // Another conversion of the project already used 8 of the 30.
    doc.Fx().Header("S1", 2, {{"TRType", "IC"}, {"PeriodID", 1}, {"ProjectID", "PRJ"}});
    doc.Fx().Line("S1", 2, 1, "SCREW", {{"QTY", D("8")}});
    INT2.Clear();
    INT2.ItemID = "SCREW";
    INT2.LocationID = "L1";
    INT2.PeriodID = 1;
    ComponentLineValues f;
    LoadStockFigures(f, false);
    EXPECT_EQ(Decimal(f.STOCK_), D("100"));
    EXPECT_EQ(Decimal(f.BUDGETOS), D("0")) << "off budget projects there is no budget figure";
    EXPECT_EQ(Decimal(f.AvailableQty), D("100"));

    f.BudgetProject = 1;
    LoadStockFigures(f, false);
    // The budget leaves 30 - 8 = 22, and the smaller of 22 and the stock of 100 is what the line
    // may take.
    EXPECT_EQ(Decimal(f.BUDGETOS), D("22"));
    EXPECT_EQ(Decimal(f.AvailableQty), D("22"));

    // A stored line of 5 opened again: its own quantity counts as available and as budget.
    INT2.QTY = D("5");
    f.StoredQty = D("5");
    // true marks the line as already stored, so its own 5 is added back: 100 + 5 = 105 in stock
    // and 22 + 5 = 27 in budget, of which the smaller is available.
    LoadStockFigures(f, true);
    EXPECT_EQ(Decimal(f.STOCK_), D("105"));
    EXPECT_EQ(Decimal(f.BUDGETOS), D("27"));
    EXPECT_EQ(Decimal(f.AvailableQty), D("27"));

    // No balance: stock 0; an item outside the budget: nothing available at all.
    INT2.LocationID = "LLOT";
    // Called with false again, so the StoredQty of 5 still in f is not added: the stock read at L1
    // below is 100 and not 105.
    LoadStockFigures(f, false);
    EXPECT_EQ(Decimal(f.STOCK_), D("0"));
    INT2.ItemID = "NUT";
    INT2.LocationID = "L1";
    LoadStockFigures(f, false);
    EXPECT_EQ(Decimal(f.STOCK_), D("100"));
    EXPECT_EQ(Decimal(f.AvailableQty), D("0"));
    EXPECT_EQ(Decimal(f.BUDGETOS), D("0"));
}

TEST_F(LineQuantities, TheAmountFollowsTheQuantityThePriceIsFor) {
    // With a price of 1.5 each quantity gives its own amount: QT 20 gives 30, QTY 40 gives 60,
    // QTY2 60 gives 90. A volume item is priced by QTY, and PriceByUnit2 takes QTY2 even when the
    // item is a volume item.
    struct Case {
        std::int16_t volume, byUnit2;
        const char* gross;
    } cases[] = {{0, 0, "30"}, {1, 0, "60"}, {0, 1, "90"}, {1, 1, "90"}};
    for (const Case& c : cases) {
        INI26.VolumeItem = c.volume;
        INI26.PriceByUnit2 = c.byUnit2;
        INT2.UnitPrice = D("1.5");
        INT2.QT = D("20");
        INT2.QTY = D("40");
        INT2.QTY2 = D("60");
        ComputeLineAmount();
        EXPECT_EQ(Decimal(INT2.GrossAmt), D(c.gross));
        EXPECT_EQ(Decimal(INT2.NetAmt), D(c.gross));
    }
}

TEST_F(LineQuantities, UnitsCompareWithoutCaseOrTrailingBlanks) {
    EXPECT_TRUE(SameUnit("PCS  ", "pcs"));
    EXPECT_FALSE(SameUnit("PCS", "BOX"));
    EXPECT_EQ(SecondaryUnitModeOf("", "PCS"), 0);
    EXPECT_EQ(SecondaryUnitModeOf("BOX", "PCS"), 1);
    EXPECT_EQ(SecondaryUnitModeOf("pcs ", "PCS"), 2);
    // The result is in the first unit named: 3 PCS are 3 / 6 = 0.5 BOX.
    EXPECT_EQ(ConvertQty("BOX", "PCS", "PCS", D("3")), D("0.5"));
    EXPECT_EQ(ConvertQty("BOX", "PCS", "PCS", D("1")), D("0.1667"));
    EXPECT_EQ(ConvertQty("KG", "PCS", "PCS", D("3")), D("0")) << "an unknown unit converts to 0";
}

}  // namespace
}  // namespace ZEMBRALOKUT
