// Line generation against a small fixture: the stock guard of an explosion (every short
// component, or only the first for a conversion order), line numbering after existing lines,
// directions and percentages, the lot-numbering guard, the notes after an explosion and a copy,
// the preconditions that stop a run, and the conversion order's Process button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sql/Connection.h"
#include "platform/window/Prompts.h"
#include "suite/database/Fixture.h"
#include "suite/database/JoinedRows.h"
#include "suite/database/SuiteDatabase.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/tables/DocumentTables.h"
#include "zembralokut/documents/GenerationExplosion.h"
#include "zembralokut/itemconversion/ProductionLineGeneration.h"

namespace ZEMBRALOKUT {
namespace {

using database::Columns;
using values::Decimal;

// Shared by the header and the stock balances, so that the stock guard looks at the balances the
// tests insert.
constexpr std::int32_t kPeriod = 202601;

// Quantities are built from text, so no floating-point rounding gets into the expected values.
Decimal D(const char* text) { return Decimal::Parse(text); }

// Each test gets its own database with document S1/1 and inputs that assemble 10 chairs from their
// BOM. A test changes the inputs, the header or the stock, runs one entry point, and compares
// Lines() for what was written and Boxes() for what the user was told.
class ProductionLineGenerationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        database::Fixture fx;
        database::RegisterSuiteRoutines(fx.Conn());
        fx.Site("S1");
        fx.UnitSet("PCS", {{"PCS", "1"}});
        // One BOX is 12 PCS. Tests that enter boxes expect line quantities in PCS.
        fx.UnitSet("PBC", {{"PCS", "1"}, {"BOX", "12"}});
        fx.Location("L1", "S1").Location("L2", "S1");
        // The location that tracks lots. A lot product meets the numbering guard when it is
        // received here.
        fx.Location("LOT", "S1", {{"UseLot_", 1}});
        fx.Item("CHAIR", {{"ItemType", 2}, {"UnitSetID", "PBC"}, {"WeightingFactor", 1.0}});
        fx.Item("LEG", {{"Purchase_Price", D("10")}});
        fx.Item("SEAT", {{"Purchase_Price", D("10")}});
        // ItemType 3 makes this a service: the stock guard passes it without a balance.
        fx.Item("LABOR", {{"ItemType", 3}});
        // Lot_ 1 marks a lot item and, on the next line, Lot_ 2 a serialized one. The numbering
        // guard treats the two differently.
        fx.Item("GLUE", {{"Lot_", 1}, {"ItemType", 2}});
        fx.Item("MOTOR", {{"Lot_", 2}, {"ItemType", 2}});
        // All three products share one BOM, so a test can switch between a plain, a lot and a
        // serial product by changing in.bom alone.
        for (const char* product : {"CHAIR", "GLUE", "MOTOR"}) {
            fx.Insert("INBOM", {{"ItemID", product},
                                {"LineNo", 1},
                                {"ComponentID", "LEG"},
                                {"Qty", D("2")},
                                {"UnitID", "PCS"},
                                {"LocationID", "L1"}});
            // The seat comes from L2 while the product goes to L1, which shows whether a component
            // keeps its BOM line's location.
            fx.Insert("INBOM", {{"ItemID", product},
                                {"LineNo", 2},
                                {"ComponentID", "SEAT"},
                                {"Qty", D("1")},
                                {"UnitID", "PCS"},
                                {"LocationID", "L2"}});
            fx.Insert("INBOM", {{"ItemID", product},
                                {"LineNo", 3},
                                {"ComponentID", "LABOR"},
                                {"Qty", D("1")},
                                {"UnitID", "PCS"},
                                {"LocationID", "L1"}});
        }
        // With ManualCalc_ on, an exploded product receives 100 percent; the tests' expected lines
        // end in 100 for that reason.
        fx.Header("S1", 1, {{"PeriodID", kPeriod}, {"ManualCalc_", 1}});
        // The fixture gives up its connection here, and the code under test and Db() work on it
        // from now on.
        FENTU::UseConnection(fx.Release());
        FENTU::GLO.CURRENTLOGIN = values::String<12>("ADMIN");
        LoadHeader();
        in.bom = "CHAIR";
        in.locationId = "L1";
        in.quantity = D("10");
        in.unitId = "PCS";
        // 1 assembles the item from its components, 2 takes it apart.
        in.createItem = 1;
        // 1 explodes the BOM, 0 is the manual method, and the copy from a cost simulation needs 2.
        in.method = 1;
        // Must not be zero: without a rate neither the explosion nor the Process button is
        // available.
        in.stdRateCom = 1.0;
    }
    void TearDown() override { FENTU::CloseConnection(); }

    sql::Connection& Db() { return FENTU::Connection(); }
    // Clears the whole buffer before fetching by key, so flags and keys set by an earlier case
    // cannot linger. It returns void because ASSERT_EQ needs that; a failed fetch leaves this
    // helper, not the calling test.
    void LoadHeader() {
        INT4 = {};
        INT4.SiteID = "S1";
        INT4.Sys = 1;
        ASSERT_EQ(FENTU::Access(INT4).Fetch("KEY1"), FENTU::Level_Benign);
    }
    // A plain insert, meant to be called once for each item and location in a test. An item
    // without a row counts as 0 available.
    void Stock(const char* item, const char* location, const char* qty) {
        Db().Execute(
            "insert into INItemBalance (ItemID, LocationID, PeriodID, EndQty) values "
            "(?, ?, ?, ?)",
            {item, location, std::int64_t{kPeriod}, D(qty)});
    }
    void ExistingLines(int n) {
        for (int i = 1; i <= n; ++i)
            Db().Execute(
                "insert into INTransDtl (SiteID, Sys, LineNo, TransCode, ItemID, "
                "LocationID, QT, QTY, DiscPct) values ('S1', 1, ?, 8, 'LABOR', '', 1, 1, "
                "0)",
                {std::int64_t{i}});
    }
    // "LINE:CODE:ITEM:LOCATION:QTY:PCT" of the document's lines in order.
    std::string Lines() {
        // Restricted to document 1, so the cost simulation stored as document 50 does not appear.
        // An empty location shows up as two colons in a row.
        return testing_db::Joined(Db(),
                                  "select LineNo, TransCode, ItemID, LocationID, QTY, DiscPct "
                                  "from INTransDtl where Sys = 1 order by LineNo");
    }
    std::int64_t Count(const char* sql) { return sql::AsInt(Db().Scalar(sql)); }
    // Reading does not empty the list. A test that runs more than once calls prompter.Clear() in
    // between.
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const auto& m : prompter.Messages()) texts.push_back(m.caption + ": " + m.text);
        return texts;
    }

    LineGenerationInputs in;
    window::RecordingPrompter prompter;
    // Must stay below prompter: it is built from it, and members are destroyed in reverse order,
    // so the scope ends while the prompter still exists.
    window::ScopedPrompter scope{prompter};
};

TEST_F(ProductionLineGenerationTest, AShortComponentStopsTheExplosionWithItsAvailableQuantity) {
    Stock("LEG", "L1", "15");  // 10 chairs need 20
    // Exactly the 10 seats needed, so the leg is the only short component.
    Stock("SEAT", "L2", "10");
    const GenerationOutcome out = ExplodeBOMToLines(in, nullptr);
    EXPECT_EQ(out.result, GenerationResult::Refused);
    EXPECT_TRUE(out.selectQuantity);
    EXPECT_TRUE(out.resetWindow);
    EXPECT_EQ(Boxes(),
              (std::vector<std::string>{"Warning: Item's quantity for LEG in location L1 is not "
                                        "enough.|Maximum available quantity = 15 PCS"}));
    // The caption says Warning but the icon is Information, so both are checked.
    EXPECT_EQ(prompter.Messages().at(0).icon, window::Icon::Information);
    EXPECT_EQ(Lines(), "");
    // A refusal has to leave the BOMList work table as empty as a successful run does.
    EXPECT_EQ(Count("select count(*) from BOMList"), 0);
}

TEST_F(ProductionLineGenerationTest, EnoughStockGivesComponentsThenTheProductAfterTheLastLine) {
    ExistingLines(3);
    // 10 chairs at 2 legs need exactly 20: a balance equal to the need is enough.
    Stock("LEG", "L1", "20");
    Stock("SEAT", "L2", "10");
    const GenerationOutcome out = ExplodeBOMToLines(in, nullptr);
    EXPECT_EQ(out.result, GenerationResult::Generated);
    EXPECT_FALSE(out.selectQuantity);
    // The service is never short; manual calculation gives the product 100.
    EXPECT_EQ(Lines(),
              "1:8:LABOR::1:0 2:8:LABOR::1:0 3:8:LABOR::1:0 4:8:LEG:L1:20:0 5:8:SEAT:L2:10:0 "
              "6:8:LABOR:L1:10:0 7:7:CHAIR:L1:10:100");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Count("select count(*) from BOMList"), 0);
}

TEST_F(ProductionLineGenerationTest, TheItemsQuantityIsConvertedIntoItsInventoryUnit) {
    Stock("LEG", "L1", "100");
    Stock("SEAT", "L2", "100");
    in.quantity = D("2");
    in.unitId = "BOX";  // 24 chairs
    ASSERT_EQ(ExplodeBOMToLines(in, nullptr).result, GenerationResult::Generated);
    // 2 BOX are 24 chairs, which take 24 x 2 = 48 legs and 24 seats.
    EXPECT_EQ(Lines(), "1:8:LEG:L1:48:0 2:8:SEAT:L2:24:0 3:8:LABOR:L1:24:0 4:7:CHAIR:L1:24:100");
    // QT and UnitID keep what was entered, 2 BOX, while QTY above holds the 24 in the inventory
    // unit.
    EXPECT_EQ(
        testing_db::Joined(Db(), "select QT, UnitID from INTransDtl where ItemID = 'CHAIR'", " "),
        "2 BOX");
}

// A row's quantity reaches the inventory unit with every digit of a line's quantity, more than a
// floating-point number holds, rounded half away from zero to its four decimals.
TEST_F(ProductionLineGenerationTest, ARowsQuantityIsConvertedExactly) {
    const generation::ItemFacts chair = generation::ReadItem("CHAIR");
    // The BOX case multiplies by 12 with no digit lost. The lowercase "pcs" must match the unit
    // PCS. The last case has a fifth decimal of 5 and must round up to 0.0001.
    struct Case {
        const char *unit, *qty, *expected;
    } cases[] = {
        {"BOX", "12345678901234.5678", "148148146814814.8136"},
        {"pcs", "123456789012345.6789", "123456789012345.6789"},
        {"PCS", "0.00005", "0.0001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.qty) + " " + c.unit);
        // The scale of 5 lets 0.00005 reach the conversion unrounded, so the rounding tested is
        // the conversion's own.
        EXPECT_EQ(generation::ToInventoryUnit(chair, c.unit, Decimal::Parse(c.qty, 16, 5)),
                  D(c.expected));
    }
}

TEST_F(ProductionLineGenerationTest, TwoShortComponentsAreEachReportedOrOnlyTheFirst) {
    Stock("LEG", "L1", "1");  // SEAT has no balance at all: 0
    ExplodeBOMToLines(in, nullptr);
    // ASSERT rather than EXPECT, because the next line reads the second box.
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_NE(Boxes()[1].find("SEAT in location L2"), std::string::npos);

    prompter.Clear();
    // The order number and order line are what a conversion order run requires in the header; the
    // reload brings them into the buffer.
    Db().Execute("update INTransHdr set OrderNo = 'SO-1', CounterCOAID = 1");
    LoadHeader();
    in.conversionOrderMode = 1;
    const GenerationOutcome out = DownloadConversionOrder(in, nullptr);
    EXPECT_EQ(out.result, GenerationResult::Refused);
    EXPECT_TRUE(out.selectQuantity);
    // Unlike the refused explosion, a refused order download leaves the window as it is.
    EXPECT_FALSE(out.resetWindow);
    // Both components are still short, yet the order download stops after the leg.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("LEG in location L1"), std::string::npos);
    EXPECT_EQ(Lines(), "");
    EXPECT_EQ(Count("select count(*) from BOMList"), 0);
}

TEST_F(ProductionLineGenerationTest, DisassemblingIssuesTheItemFirstAndReceivesAtNoShare) {
    in.createItem = 2;
    in.quantity = D("3");
    // Taking chairs apart issues the chair, so the chair's balance is checked. Legs and seats have
    // no stock here either, but they are received and must not be reported.
    const GenerationOutcome refused = ExplodeBOMToLines(in, nullptr);  // no chair in stock
    EXPECT_EQ(refused.result, GenerationResult::Refused);
    EXPECT_EQ(Boxes(),
              (std::vector<std::string>{"Warning: Item's quantity for CHAIR in location L1 is not "
                                        "enough.|Maximum available quantity = 0 PCS"}));
    prompter.Clear();
    Stock("CHAIR", "L1", "3");
    ASSERT_EQ(ExplodeBOMToLines(in, nullptr).result, GenerationResult::Generated);
    // 3 chairs give 3 x 2 = 6 legs. The issued chair comes first, and the received parts carry 0
    // percent even though ManualCalc_ is on.
    EXPECT_EQ(Lines(), "1:8:CHAIR:L1:3:0 2:7:LEG:L1:6:0 3:7:SEAT:L2:3:0 4:7:LABOR:L1:3:0");
}

TEST_F(ProductionLineGenerationTest, TheOtherLocationTakesTheComponents) {
    // Stock exists only at LOT, so the run succeeds only if the guard also looks there and not at
    // the BOM's L1 and L2.
    Stock("LEG", "LOT", "20");
    Stock("SEAT", "LOT", "10");
    in.compLocFlag = 1;
    in.locationId2 = "LOT";
    ASSERT_EQ(ExplodeBOMToLines(in, nullptr).result, GenerationResult::Generated);
    // The service moves to LOT with the other components, while the product stays at L1.
    EXPECT_EQ(Lines(), "1:8:LEG:LOT:20:0 2:8:SEAT:LOT:10:0 3:8:LABOR:LOT:10:0 4:7:CHAIR:L1:10:100");
}

// Automatic lot numbering that is on but not set up refuses a lot product into a lot location;
// a serial product passes the explosion's test but not the conversion order's.
TEST_F(ProductionLineGenerationTest, LotNumberingMustBeSetUpForLotProducts) {
    Stock("LEG", "L1", "100");
    Stock("SEAT", "L2", "100");
    // Numbering is switched on, but 0 digits leave it incomplete. That is the state the guard
    // refuses.
    Db().Execute(
        "insert into INLotAutoNumber (ID, LotAutoNumber_, Prefix, Digits, NextNo) values "
        "(1, 1, 'LT', 0, 1)");
    in.locationId = "LOT";
    in.bom = "GLUE";
    EXPECT_EQ(ExplodeBOMToLines(in, nullptr).result, GenerationResult::Refused);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "Warning: Cannot download products receipt.|Please complete "
                           "required info in Setup : Set Lot/Serialization Auto Numbering."}));
    EXPECT_EQ(Lines(), "");

    prompter.Clear();
    in.bom = "MOTOR";
    // The serial product is generated, but with quantity 0 and a note counting such lines.
    ASSERT_EQ(ExplodeBOMToLines(in, nullptr).result, GenerationResult::Generated);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "Warning: 1 detail(s) of Product Receipt has no quantity because "
                           "serialized item."}));
    EXPECT_EQ(sql::AsText(Db().Scalar("select QTY from INTransDtl where ItemID = 'MOTOR'")), "0");

    prompter.Clear();
    // Removes the lines of the run before, so the order download starts from an empty document.
    Db().Execute("delete from INTransDtl");
    Db().Execute("update INTransHdr set OrderNo = 'SO-1', CounterCOAID = 1");
    LoadHeader();
    in.conversionOrderMode = 1;
    // MOTOR is still the product: the serial item the explosion accepted is refused here, with a
    // text that speaks of the order.
    const GenerationOutcome out = DownloadConversionOrder(in, nullptr);
    EXPECT_EQ(out.result, GenerationResult::Refused);
    EXPECT_FALSE(out.resetWindow);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "Warning: Cannot download order.|Please complete required info in "
                           "Setup : Set Lot/Serialization Auto Numbering."}));

    // Set up, the lot product gets its lot.
    prompter.Clear();
    Db().Execute("update INLotAutoNumber set Digits = 4");
    // The header keeps its order number; the mode in the inputs decides that this is a plain
    // explosion again.
    in.conversionOrderMode = 0;
    in.bom = "GLUE";
    ASSERT_EQ(ExplodeBOMToLines(in, nullptr).result, GenerationResult::Generated);
    // Prefix LT and next number 1 padded to 4 digits give LT0001, and the one lot takes all 10.
    EXPECT_EQ(testing_db::Joined(Db(), "select LotID, Qty from INTransLot", " "), "LT0001 10");
}

TEST_F(ProductionLineGenerationTest, ARunStopsBeforeAnythingWhenItsInputsAreIncomplete) {
    // Ample stock, so that a run that does not start can only be due to its inputs.
    Stock("LEG", "L1", "100");
    Stock("SEAT", "L2", "100");
    struct Case {
        const char* why;
        // A plain function pointer is enough since the lambdas capture nothing. Some change the
        // global header instead of the inputs passed to them.
        void (*change)(LineGenerationInputs&);
        bool reset;
    };
    // Each case breaks one precondition. The void document is the only one that leaves the window
    // alone. Flag 2 fails although a second location is given.
    const Case cases[] = {
        {"void", [](LineGenerationInputs&) { INT4.Void_ = 1; }, false},
        {"no rate", [](LineGenerationInputs& i) { i.stdRateCom = 0; }, true},
        {"project required", [](LineGenerationInputs& i) { i.projectRequired = 1; }, true},
        {"manual method", [](LineGenerationInputs& i) { i.method = 0; }, true},
        {"quantity 0", [](LineGenerationInputs& i) { i.quantity = D("0"); }, true},
        {"no unit", [](LineGenerationInputs& i) { i.unitId = ""; }, true},
        {"no other location", [](LineGenerationInputs& i) { i.compLocFlag = 1; }, true},
        {"flag 2", [](LineGenerationInputs& i) { i.compLocFlag = 2, i.locationId2 = "L2"; }, true},
        {"order mode", [](LineGenerationInputs& i) { i.conversionOrderMode = 1; }, true},
    };
    for (const Case& c : cases) {
        // Undoes the void flag that the first case left in the buffer.
        LoadHeader();
        LineGenerationInputs changed = in;
        c.change(changed);
        const GenerationOutcome out = ExplodeBOMToLines(changed, nullptr);
        EXPECT_EQ(out.result, GenerationResult::NotRun) << c.why;
        EXPECT_EQ(out.resetWindow, c.reset) << c.why;
    }
    EXPECT_EQ(Lines(), "");
    EXPECT_TRUE(Boxes().empty());
    // With a project the rule holds.
    LoadHeader();
    INT4.ProjectID = "P1";
    in.projectRequired = 1;
    EXPECT_EQ(ExplodeBOMToLines(in, nullptr).result, GenerationResult::Generated);
    // The project was set in the buffer only, so finding it in the table shows that the run saves
    // the header.
    EXPECT_EQ(sql::AsText(Db().Scalar("select ProjectID from INTransHdr where Sys = 1")), "P1");
}

TEST_F(ProductionLineGenerationTest, TheProcessButtonNeedsNoQuantityButTheDownloadDoes) {
    Db().Execute("update INTransHdr set OrderNo = 'SO-1', CounterCOAID = 2");
    LoadHeader();
    in.conversionOrderMode = 1;
    in.quantity = D("0");
    // Inputs and header are the same for the button and the download; the quantity of 0 stops only
    // the download.
    EXPECT_TRUE(EnableProcessButton(in));
    const GenerationOutcome out = DownloadConversionOrder(in, nullptr);
    EXPECT_EQ(out.result, GenerationResult::NotRun);
    EXPECT_TRUE(out.resetWindow);

    const struct {
        const char* why;
        void (*change)(LineGenerationInputs&);
    } off[] = {
        {"no rate", [](LineGenerationInputs& i) { i.stdRateCom = 0; }},
        {"no order line", [](LineGenerationInputs&) { INT4.CounterCOAID = 0; }},
        {"not order mode", [](LineGenerationInputs& i) { i.conversionOrderMode = 0; }},
        {"use BOM without unit", [](LineGenerationInputs& i) { i.unitId = ""; }},
    };
    for (const auto& c : off) {
        // The order line case clears a header field, which would otherwise keep the button off for
        // the cases after it.
        LoadHeader();
        LineGenerationInputs changed = in;
        c.change(changed);
        EXPECT_FALSE(EnableProcessButton(changed)) << c.why;
    }
    LoadHeader();
    in.method = 0;
    in.unitId = "";
    // The manual method uses no BOM, so the missing unit that switched the button off above does
    // not matter here.
    EXPECT_TRUE(EnableProcessButton(in));
}

TEST_F(ProductionLineGenerationTest, AManualDownloadReceivesTheOrderLineAsLineOne) {
    // With ManualCalc_ off the received product gets 0 percent instead of 100.
    Db().Execute("update INTransHdr set OrderNo = 'SO-1', CounterCOAID = 2, ManualCalc_ = 0");
    LoadHeader();
    in.conversionOrderMode = 1;
    in.method = 0;
    in.quantity = D("1");
    in.unitId = "BOX";
    in.unitSetId = "PBC";
    in.orderInventoryUnit = "PCS";
    const GenerationOutcome out = DownloadConversionOrder(in, nullptr);
    EXPECT_EQ(out.result, GenerationResult::Generated);
    EXPECT_TRUE(out.resetWindow);
    // 1 BOX becomes 12 PCS. No component lines are written, so the test needs no stock.
    EXPECT_EQ(Lines(), "1:7:CHAIR:L1:12:0");
    // The line points back to its order: CounterCOAID 2 from the header becomes the order line
    // number.
    EXPECT_EQ(sql::AsText(Db().Scalar(
                  "select OrderNo || '/' || OrderLineNo from INTransDtl where LineNo = 1")),
              "SO-1/2");
}

// --- Copy from a cost simulation ----------------------------------------------------------------

class CopyFromCostSimulationTest : public ProductionLineGenerationTest {
  protected:
    // Adds an approved simulation CS-1 as document 50, with 4 legs issued and 1 chair received.
    // The base setup has to run first, because it opens the connection used here.
    void SetUp() override {
        ProductionLineGenerationTest::SetUp();
        Db().Execute("insert into ZQTRType (TrType, TransCode, Budget_) values ('BUD', 7, 1)");
        Db().Execute(
            "insert into INTransHdr (SiteID, Sys, TrNo, TRType, TransCode, Approved) "
            "values ('S1', 50, 'CS-1', 'BUD', 7, 1)");
        // An item valued at STD, which the copy leaves out when it is a product.
        Db().Execute(
            "insert into INItem (ItemID, UnitSetID, Inventory_Unit, ItemType, ValueMtd) "
            "values ('PAINT', 'PCS', 'PCS', 2, 'STD')");
        Stock("LEG", "L1", "100");
        Cs(1, 8, "LEG", "4", "L1");
        Cs(2, 7, "CHAIR", "1", "L1");
        // Project and simulation number are set in the buffer only. A later LoadHeader() would
        // wipe them, so the tests of this class do not call it.
        INT4.ProjectID = "P1";
        INT4.InvoiceNo = "CS-1";
        in.projectRequired = 1;
        in.method = 2;
    }
    // Adds a line to the simulation. QT and QTY get the same quantity because the unit is always
    // PCS.
    void Cs(std::int64_t line, std::int64_t code, const char* item, const char* qty,
            const char* location) {
        Db().Execute(
            "insert into INTransDtl (SiteID, Sys, LineNo, TransCode, ItemID, "
            "LocationID, QT, UnitID, QTY) values ('S1', 50, ?, ?, ?, ?, ?, 'PCS', ?)",
            {line, code, item, location, D(qty), D(qty)});
    }
};

TEST_F(CopyFromCostSimulationTest, ACleanCopyShowsNoBox) {
    const GenerationOutcome out = CopyFromCostSimulation(in, nullptr);
    EXPECT_EQ(out.result, GenerationResult::Generated);
    // The copied product keeps 0 percent although ManualCalc_ is on, unlike an exploded one.
    EXPECT_EQ(Lines(), "1:8:LEG:L1:4:0 2:7:CHAIR:L1:1:0");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(sql::AsText(Db().Scalar("select InvoiceNo from INTransHdr where Sys = 1")), "CS-1");
}

TEST_F(CopyFromCostSimulationTest, SkippedLinesAreCountedInOneBox) {
    // The negative component and the negative product count together as 2; the STD product is
    // counted on its own.
    Cs(3, 8, "LEG", "-1", "L1");
    Cs(4, 7, "CHAIR", "-2", "L1");
    Cs(5, 7, "PAINT", "1", "L1");
    CopyFromCostSimulation(in, nullptr);
    // Both notes share a single box, joined by the bar.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "Warning: 2 detail(s) of Cost Simulation is skipped because it has "
                           "minus quantity.|1 detail(s) of Product Receipt is skipped because "
                           "Item with ValueMtd = STD cannot be selected."}));
    EXPECT_EQ(prompter.Messages().at(0).icon, window::Icon::Exclamation);
}

TEST_F(CopyFromCostSimulationTest, TheCopyNeedsAProjectANumberAndItsMethod) {
    const struct {
        const char* why;
        void (*change)(LineGenerationInputs&);
    } cases[] = {
        {"no project", [](LineGenerationInputs&) { INT4.ProjectID = ""; }},
        {"project not required", [](LineGenerationInputs& i) { i.projectRequired = 0; }},
        {"no number", [](LineGenerationInputs&) { INT4.InvoiceNo = ""; }},
        {"method 1", [](LineGenerationInputs& i) { i.method = 1; }},
        {"other location missing", [](LineGenerationInputs& i) { i.useOtherLoc4Comp = 1; }},
        {"void", [](LineGenerationInputs&) { INT4.Void_ = 1; }},
    };
    for (const auto& c : cases) {
        LineGenerationInputs changed = in;
        // Saved and put back by hand, because reloading the header would lose these values.
        const auto project = INT4.ProjectID;
        const auto number = INT4.InvoiceNo;
        c.change(changed);
        EXPECT_EQ(CopyFromCostSimulation(changed, nullptr).result, GenerationResult::NotRun)
            << c.why;
        INT4.ProjectID = project;
        INT4.InvoiceNo = number;
        // Needed after the void case, the only one that sets the flag.
        INT4.Void_ = 0;
    }
    EXPECT_EQ(Lines(), "");
}

TEST_F(CopyFromCostSimulationTest, ARefusedCopyIsShownAsTheDriversMessage) {
    Db().Execute("update INTransHdr set Approved = 0 where Sys = 50");
    // The outcome is Generated even so. That nothing was copied shows only in the error box and in
    // the missing lines.
    EXPECT_EQ(CopyFromCostSimulation(in, nullptr).result, GenerationResult::Generated);
    ASSERT_FALSE(prompter.Messages().empty());
    EXPECT_EQ(prompter.Messages().at(0).caption, "File Error");
    EXPECT_NE(prompter.Messages().at(0).text.find("Cost simulation CS-1 is not approved."),
              std::string::npos);
    EXPECT_EQ(Lines(), "");
}

}  // namespace
}  // namespace ZEMBRALOKUT
