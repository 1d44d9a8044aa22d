// The item, project-item and stocktake location lookups run as their callers run them (select
// request, under a window script) over a small shop: Select and Exit of every member, the rows
// each filter admits under the access rule and the item-group range, the columns and pictures
// the configuration switches, the primed locator, and one run through the zembralokut program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "harness/ScriptRun.h"
#include "platform/window/Window.h"
#include "suite/database/Fixture.h"
#include "suite/database/SuiteDatabase.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/INICLASS.h"
#include "suite/tables/CountTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "suite/tables/TradeTables.h"
#include "suite/tables/Views.h"
#include "zembralokut/lookups/ItemLookups.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GLO;

// --- What the user saw ------------------------------------------------------------------------

// The lookup window as it stood when it first waited for the user: after its opening steps and
// the events they posted (a primed locator has located by then).
struct Seen {
    std::string caption;
    std::vector<std::vector<std::string>> cells;  // per row, per column, as shown
    std::vector<int> widths;
    std::vector<std::string> pictures;
    int currentRow = 0;
    std::string focus;  // use name of the control with the focus
    std::vector<std::string> sortEntries;

    // The shown values of one column, blank-separated.
    std::string Column(int column) const {
        std::string out;
        for (const auto& row : cells)
            out += (out.empty() ? "" : " ") + row.at(static_cast<std::size_t>(column - 1));
        return out;
    }
    std::string Current(int column) const {
        return currentRow == 0 ? "<none>"
                               : cells.at(static_cast<std::size_t>(currentRow - 1))
                                     .at(static_cast<std::size_t>(column - 1));
    }
};

std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    return s;
}

// A scripted display that also notes the lookup window the first time it asks for an action.
class Probe final : public harness::PassThrough {
  public:
    using PassThrough::PassThrough;

    Seen seen;

    window::Action NextAction(window::Window& w) override {
        if (!taken_) Take(w);
        return inner_.NextAction(w);
    }

  private:
    void Take(window::Window& w) {
        const window::Control* list = w.FindUse("LIST");
        if (!list) return;
        taken_ = true;
        seen.caption = w.Caption();
        for (const window::ListColumn& c : list->Columns()) {
            seen.widths.push_back(c.width);
            seen.pictures.push_back(c.picture ? std::string(c.picture->Text()) : "");
        }
        for (int r = 1; r <= list->RowCount(); ++r) {
            std::vector<std::string> row;
            for (int c = 1; c <= static_cast<int>(list->Columns().size()); ++c)
                row.push_back(Trimmed(list->CellText(r, c)));
            seen.cells.push_back(std::move(row));
        }
        seen.currentRow = list->CurrentRow();
        if (const window::Control* f = w.Find(w.Focus())) seen.focus = f->UseName();
        if (const window::Control* sort = w.FindUse("SORTLIST"))
            for (const window::DropEntry& e : sort->Entries()) seen.sortEntries.push_back(e.text);
    }

    bool taken_ = false;
};

// --- The shop ---------------------------------------------------------------------------------

// G/L group GL1 belongs to entity E1, GL2 to E2, GL3 to none. USER1 holds E1 (and the sites and
// entities of the stocktake case), O'NEIL holds E2. The item-group range is 1..5; group 9 lies
// outside it. Barcodes run against the item order, so a list sorted by Item ID shows it.
void Shop(database::Fixture& fx) {
    fx.Insert("INGLGROUP", {{"ID", "GL1"}})
        .Insert("INGLGROUP", {{"ID", "GL2"}})
        .Insert("INGLGROUP", {{"ID", "GL3"}})
        .Insert("INGLGROUPDTL", {{"ID", "GL1"}, {"EntityID", "E1"}})
        .Insert("INGLGROUPDTL", {{"ID", "GL2"}, {"EntityID", "E2"}})
        .Insert("LOGINENTITIES", {{"LoginID", "USER1"}, {"EntityID", "E1"}})
        .Insert("LOGINENTITIES", {{"LoginID", "USER1"}, {"EntityID", "E2"}})
        .Insert("LOGINENTITIES", {{"LoginID", "O'NEIL"}, {"EntityID", "E2"}})
        .Insert("LOGINSITES", {{"LoginID", "USER1"}, {"SiteID", "S1"}})
        .Insert("LOGINSITES", {{"LoginID", "USER1"}, {"SiteID", "S2"}})
        .Insert("INITEMGROUP", {{"ItemGroupID", std::int64_t{2}}, {"Description", "Hardware"}})
        .Insert("INITEMGROUP", {{"ItemGroupID", std::int64_t{3}}, {"Description", "Chemicals"}})
        .Insert("INITEMGROUP", {{"ItemGroupID", std::int64_t{9}}, {"Description", "Other"}});
    struct ItemRow {
        const char* id;
        std::int64_t type, group;
        const char* valueMtd;  // null: no valuation method
        sql::Value blocked;
        const char* glGroup;
        const char* barcode;
    };
    const sql::Value null = sql::Null{};
    for (const ItemRow& i : std::vector<ItemRow>{
             {"A-PROD", 2, 2, nullptr, std::int64_t{0}, "GL1", "9010"},
             {"B-STD", 2, 2, "STD", std::int64_t{0}, "GL1", "9009"},
             {"C-COMP", 1, 3, "FIFO", std::int64_t{0}, "GL2", "9008"},
             {"D-BLOCKED", 2, 2, "FIFO", std::int64_t{1}, "GL1", "9007"},
             {"E-NULLBLK", 2, 2, "FIFO", null, "GL1", "9006"},
             {"F-FAR", 2, 9, "FIFO", std::int64_t{0}, "GL1", "9005"},
             {"G-NOGL", 2, 2, "FIFO", std::int64_t{0}, "", "9004"},
             {"H-GL3", 2, 3, "FIFO", std::int64_t{0}, "GL3", "9003"},
             {"I-STDBLK", 1, 3, "STD", std::int64_t{1}, "GL2", "9002"},
             {"O'NEIL", 2, 3, "FIFO", std::int64_t{0}, "GL2", "9001"},
         })
        fx.Item(i.id, {{"Description", std::string("Item ") + i.id},
                       {"ItemType", i.type},
                       {"ItemGroupID", i.group},
                       {"ValueMtd", i.valueMtd ? sql::Value(std::string(i.valueMtd)) : null},
                       {"Blocked", i.blocked},
                       {"GL_GroupID", i.glGroup},
                       {"Barcode", i.barcode},
                       {"Supp_ItemID", std::string("S-") + i.id},
                       {"Supp_Desc", std::string("Supplier ") + i.id},
                       {"Cust_ItemID", std::string("C-") + i.id},
                       {"Cust_Desc", std::string("Customer ") + i.id}});

    // A-PROD has no valuation method: it counts as not valued at standard cost.

    // Budgets: approved cost simulations of P1 (components C-COMP and A-PROD; products A-PROD,
    // B-STD and O'NEIL), of P2 (the blocked D-BLOCKED) and of the 10-character PROJECT-LO.
    fx.Insert("ZQTRTYPE", {{"TrType", "CS"}, {"TransCode", std::int64_t{7}}, {"Budget_", 1}});
    for (const char* p : {"P1", "P2", "PROJECT-LO"})
        fx.Insert("ZQPROJECTS", {{"ProjectID", p}, {"Use_Budget", 1}});
    auto budget = [&](std::int32_t sys, const char* project) {
        fx.Header("S1", sys, {{"TRType", "CS"}, {"Approved", 1}, {"ProjectID", project}});
    };
    auto receipt = [](const char* qty) -> database::Columns {
        return {{"TransCode", std::int64_t{7}}, {"QTY", values::Decimal::Parse(qty)}};
    };
    budget(1, "P1");
    fx.Line("S1", 1, 1, "C-COMP").Line("S1", 1, 2, "A-PROD");
    fx.Line("S1", 1, 3, "A-PROD", receipt("5"))
        .Line("S1", 1, 4, "B-STD", receipt("2"))
        .Line("S1", 1, 5, "O'NEIL", receipt("1.5"));
    budget(2, "P2");
    fx.Line("S1", 2, 1, "D-BLOCKED");
    budget(3, "PROJECT-LO");
    fx.Line("S1", 3, 1, "A-PROD", receipt("7"));

    // Stocktake: warehouses of site S1 in E1 and E2, of S2 in E1.
    fx.Insert("ZQENTITY", {{"EntityID", "E1"}}).Insert("ZQENTITY", {{"EntityID", "E2"}});
    fx.Warehouse("W1", "S1", "E1").Warehouse("W2", "S1", "E2").Warehouse("W3", "S2", "E1");
    fx.Location("L1", "W1")
        .Location("L2", "W1", {{"Blocked", 1}})
        .Location("L3", "W2")
        .Location("L4", "W3")
        .Location("L5", "W1", {{"QA_", 1}, {"LocationType", 2}})
        .Location("L6", "W1", {{"Blocked", null}});
}

class ItemLookups : public ::testing::Test {
  protected:
    void SetUp() override {
        database::Fixture fx;
        Shop(fx);
        FENTU::UseConnection(fx.Release());
        database::RegisterSuiteRoutines(FENTU::Connection());
        saved_ = {GLO.CURRENTLOGIN, GLO.RANGE1, GLO.RANGE2};
        Login("USER1", 1, 5);
        ClearBuffers();
    }
    void TearDown() override {
        GLO.CURRENTLOGIN = saved_.login;
        GLO.RANGE1 = saved_.range1;
        GLO.RANGE2 = saved_.range2;
        ClearBuffers();
        FENTU::CloseConnection();
    }

    static void Login(const char* login, std::int32_t range1, std::int32_t range2) {
        GLO.CURRENTLOGIN = values::String<12>(login);
        GLO.RANGE1 = range1;
        GLO.RANGE2 = range2;
    }
    static void Config(const std::string& key, const std::string& value) {
        FENTU::Connection().Execute("DELETE FROM DBA.ZQConfig WHERE ConfigKey = ?", {key});
        FENTU::Connection().Execute(
            "INSERT INTO DBA.ZQConfig (Scope1, Scope2, ConfigKey, ConfigValue) "
            "VALUES ('G', 'G', ?, ?)",
            {key, value});
    }
    static void ClearBuffers() {
        INI26.Clear();
        INI24.Clear();
        vBudget.Clear();
        vPrItem.Clear();
        INT4.Clear();
        INT2.Clear();
        INC2.Clear();
        PST.Clear();
        INL.Clear();
        INW.Clear();
    }
    // What a caller's buffers hold before the lookup: none of it is a row of the shop.
    static void Sentinels() {
        INI26.Clear();
        INI26.ItemID = "SENTINEL";
        INI24.Clear();
        INI24.Description = "SENTINEL";
        vBudget.ProjectID = "SENTINEL";
        vPrItem.ProjectID = "SENTINEL";
        INL.Clear();
        INL.LocationID = "SENTINEL";
        INW.Clear();
        INW.SiteID = "SENTINEL";
    }

    // Runs the lookup with the select request under the script; the window as first seen.
    static Seen Run(const std::function<void()>& lookup, const std::string& script = "close\n") {
        harness::ScriptPlay play(script);
        Probe d(play.Display());
        play.Run(
            [&] {
                FENTU::GLOBALREQUEST = FENTU::SelectRecord;
                lookup();
            },
            &d);
        EXPECT_TRUE(d.seen.caption.size()) << "the lookup window never waited for the user";
        return d.seen;
    }

  private:
    struct Saved {
        values::String<12> login;
        std::int32_t range1, range2;
    } saved_;
};

// The members with the argument values of an ordinary call, and what Select of the first row
// leaves in the buffers.
struct Member {
    const char* name;
    std::function<void()> run;
    std::function<void()> expectChosen;
};

std::vector<Member> Members() {
    auto item = [](const char* id) { EXPECT_EQ(INI26.ItemID.View(), id); };
    return {
        {"Select_BudgetItem",
         [] {
             INT4.ProjectID = "P1";
             Select_BudgetItem(0);
         },
         [=] {
             item("A-PROD");
             EXPECT_EQ(vBudget.ProjectID.View(), "P1");
             EXPECT_EQ(INI26.Barcode.View(), "9010");
             EXPECT_EQ(INI26.Supp_ItemID.View(), "S-A-PROD");
         }},
        {"SelectItem2", SelectItem2,
         [=] {
             item("A-PROD");
             EXPECT_EQ(INI26.ItemType, 2);
             EXPECT_EQ(INI26.ItemGroupID, 2);
             EXPECT_EQ(INI24.Description.View(), "Hardware");
         }},
        {"SelectItem2_STD", SelectItem2_STD, [=] { item("A-PROD"); }},
        {"SelectItem_Barcode_STD", SelectItem_Barcode_STD,
         [=] {
             item("A-PROD");
             EXPECT_EQ(INI26.Barcode.View(), "9010");
             EXPECT_EQ(INI26.Cust_ItemID.View(), "C-A-PROD");
         }},
        {"SelectItem", SelectItem,
         [=] {
             item("A-PROD");
             EXPECT_EQ(INI24.Description.View(), "Hardware");
         }},
        {"SelectItemStd", SelectItemStd, [=] { item("B-STD"); }},
        {"SelectZQProjectItem_Ship_STD", [] { SelectZQProjectItem_Ship_STD("P1", 2); },
         [=] {
             item("A-PROD");  // the hidden INI26:ItemID, not only the view's column
             EXPECT_EQ(vPrItem.ProjectID.View(), "P1");
             EXPECT_EQ(vPrItem.Qty, values::Decimal::Parse("5"));
             EXPECT_EQ(INI26.Barcode.View(), "9010");
         }},
        {"SelectLocation_StockTake", [] { SelectLocation_StockTake("S1", "E1"); },
         [] {
             EXPECT_EQ(INL.LocationID.View(), "L1");
             EXPECT_EQ(INL.WarehouseID.View(), "W1");
             EXPECT_EQ(INW.SiteID.View(), "S1");
             EXPECT_EQ(INW.EntityID.View(), "E1");
         }},
    };
}

TEST_F(ItemLookups, EveryMemberSelectsTheChosenRowIntoTheBuffersAndExitLeavesThemAsTheyWere) {
    for (const Member& m : Members()) {
        SCOPED_TRACE(m.name);
        Sentinels();
        Run(m.run, "window \"" + std::string(m.name) + "\"\nselect LIST 1\npress SELECT\n");
        EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCompleted);
        EXPECT_EQ(FENTU::GLOBALREQUEST, 0) << "the lookup takes the request";
        m.expectChosen();

        Sentinels();
        const Seen seen = Run(m.run, "select LIST 2\npress EXIT\n");
        EXPECT_GE(seen.cells.size(), 2u);
        EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCancelled);
        EXPECT_EQ(INI26.ItemID.View(), "SENTINEL");
        EXPECT_EQ(INI24.Description.View(), "SENTINEL");
        EXPECT_EQ(vBudget.ProjectID.View(), "SENTINEL");
        EXPECT_EQ(vPrItem.ProjectID.View(), "SENTINEL");
        EXPECT_EQ(INL.LocationID.View(), "SENTINEL");
        EXPECT_EQ(INW.SiteID.View(), "SENTINEL");

        Sentinels();
        Run(m.run, "close\n");
        EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCancelled) << "closing is Exit";
        EXPECT_EQ(INI26.ItemID.View(), "SENTINEL");
    }
}

// The Item ID column of each member without parameters, under each setting of the access
// rule, login and item-group range.
TEST_F(ItemLookups, EachMemberListsTheItemsItsFilterAdmits) {
    struct Setting {
        const char* config;  // "EOP_Item_UserLimited"; null: not set
        const char* login;
        std::int32_t range1, range2;
        const char* item2;
        const char* item2Std;
        const char* barcodeStd;
        const char* item;
        const char* itemStd;
    };
    const char* const kAllUnblocked = "A-PROD B-STD C-COMP F-FAR G-NOGL H-GL3 O'NEIL";
    for (const Setting& s : std::vector<Setting>{
             // Blocked empty passes every member but SelectItem; a blocked STD item is listed
             // by SelectItemStd; F-FAR lies outside the range.
             {nullptr, "USER1", 1, 5, "A-PROD B-STD E-NULLBLK G-NOGL H-GL3 O'NEIL",
              "A-PROD E-NULLBLK G-NOGL H-GL3 O'NEIL", "A-PROD C-COMP E-NULLBLK G-NOGL H-GL3 O'NEIL",
              kAllUnblocked, "B-STD I-STDBLK"},
             {"0", "NOBODY", 1, 5, "A-PROD B-STD E-NULLBLK G-NOGL H-GL3 O'NEIL",
              "A-PROD E-NULLBLK G-NOGL H-GL3 O'NEIL", "A-PROD C-COMP E-NULLBLK G-NOGL H-GL3 O'NEIL",
              kAllUnblocked, "B-STD I-STDBLK"},
             // Under the rule only the login's entities; no G/L group, or one without an
             // entity, is never listed. SelectItem does not apply the rule.
             {"1", "USER1", 1, 5, "A-PROD B-STD E-NULLBLK O'NEIL", "A-PROD E-NULLBLK O'NEIL",
              "A-PROD C-COMP E-NULLBLK O'NEIL", kAllUnblocked, "B-STD I-STDBLK"},
             {"1", "O'NEIL", 1, 5, "O'NEIL", "O'NEIL", "C-COMP O'NEIL", kAllUnblocked, "I-STDBLK"},
             {"1", "NOBODY", 1, 5, "", "", "", kAllUnblocked, ""},
             {"2", "USER1", 1, 5, "", "", "", kAllUnblocked, ""},
             {"x", "USER1", 1, 5, "", "", "", kAllUnblocked, ""},
             // The range: both bounds included; given the wrong way round it admits nothing.
             {"0", "USER1", 3, 3, "H-GL3 O'NEIL", "H-GL3 O'NEIL", "C-COMP H-GL3 O'NEIL",
              kAllUnblocked, "B-STD I-STDBLK"},
             {"0", "USER1", 5, 1, "", "", "", kAllUnblocked, "B-STD I-STDBLK"},
         }) {
        SCOPED_TRACE(std::string("EOP_Item_UserLimited ") + (s.config ? s.config : "unset") +
                     ", login " + s.login + ", range " + std::to_string(s.range1) + ".." +
                     std::to_string(s.range2));
        if (s.config) Config("EOP_Item_UserLimited", s.config);
        Login(s.login, s.range1, s.range2);
        EXPECT_EQ(Run(SelectItem2).Column(1), s.item2) << "SelectItem2";
        EXPECT_EQ(Run(SelectItem2_STD).Column(1), s.item2Std) << "SelectItem2_STD";
        EXPECT_EQ(Run(SelectItem_Barcode_STD).Column(2), s.barcodeStd) << "SelectItem_Barcode_STD";
        EXPECT_EQ(Run(SelectItem).Column(1), s.item) << "SelectItem";
        EXPECT_EQ(Run(SelectItemStd).Column(1), s.itemStd) << "SelectItemStd";
    }
}

TEST_F(ItemLookups, TheAccessRuleAlsoLimitsTheBudgetAndProjectItems) {
    Config("EOP_Item_UserLimited", "1");
    Login("O'NEIL      ", 1, 5);
    INT4.ProjectID = "P1";
    EXPECT_EQ(Run([] { Select_BudgetItem(0); }).Column(3), "C-COMP");
    EXPECT_EQ(Run([] { SelectZQProjectItem_Ship_STD("P1", 0); }).Column(2), "O'NEIL");
    Config("EOP_Item_UserLimited", "3");
    EXPECT_EQ(Run([] { Select_BudgetItem(0); }).Column(3), "");
    EXPECT_EQ(Run([] { SelectZQProjectItem_Ship_STD("P1", 0); }).Column(2), "");
}

TEST_F(ItemLookups, BudgetItemsOfTheDocumentsProjectWithTheSupplierColumnsByConfiguration) {
    INT4.ProjectID = "P1";
    Seen seen = Run([] { Select_BudgetItem(0); });
    EXPECT_EQ(seen.caption, "Select Budget Items");
    EXPECT_EQ(seen.Column(3), "A-PROD C-COMP") << "ordered by Item ID";
    EXPECT_EQ(seen.Column(1), "P1 P1");
    EXPECT_EQ(seen.widths, (std::vector<int>{40, 80, 80, 200, 0, 0})) << "default \"0\"";
    EXPECT_EQ(seen.sortEntries,
              (std::vector<std::string>{"Porject ID", "Item ID", "Item Description"}));
    EXPECT_EQ(seen.focus, "LOCATOR");

    Config("IN_ShowCustSuppItemID", "1");
    seen = Run([] { Select_BudgetItem(2); });
    EXPECT_EQ(seen.widths, (std::vector<int>{40, 80, 80, 200, 80, 100}));
    EXPECT_EQ(seen.Column(3), "A-PROD C-COMP") << "barcode mode 2 lists the same";
    Config("IN_ShowCustSuppItemID", "2");
    EXPECT_EQ(Run([] { Select_BudgetItem(0); }).widths, (std::vector<int>{40, 80, 80, 200, 0, 0}));

    // A project whose only budget item is blocked, and one without a budget, list nothing.
    INT4.ProjectID = "P2";
    EXPECT_EQ(Run([] { Select_BudgetItem(0); }).Column(3), "");
    INT4.ProjectID = "P9";
    EXPECT_EQ(Run([] { Select_BudgetItem(0); }).Column(3), "");
}

TEST_F(ItemLookups, TheCallersItemPrimesTheLocatorEvenWithAQuote) {
    struct Case {
        const char* name;
        std::function<void()> run;
        std::function<void(const char*)> setItem;
        int itemColumn;
    };
    for (const Case& c : std::vector<Case>{
             {"SelectItem_Barcode_STD", SelectItem_Barcode_STD,
              [](const char* id) { INT2.ItemID = id; }, 2},
             {"Select_BudgetItem",
              [] {
                  INT4.ProjectID = "P1";
                  Select_BudgetItem(0);
              },
              [](const char* id) { INT2.ItemID = id; }, 3},
             {"SelectItem", SelectItem, [](const char* id) { INC2.ItemID = id; }, 1},
             {"SelectItemStd", SelectItemStd, [](const char* id) { INC2.ItemID = id; }, 1},
         }) {
        SCOPED_TRACE(c.name);
        ClearBuffers();
        Seen seen = Run(c.run);
        EXPECT_EQ(seen.currentRow, 1) << "an empty line item leaves the list unprimed";

        const char* target = std::string(c.name) == "SelectItemStd"       ? "I-STDBLK"
                             : std::string(c.name) == "Select_BudgetItem" ? "C-COMP"
                                                                          : "O'NEIL";
        c.setItem(target);
        seen = Run(c.run, "press SELECT\n");
        EXPECT_EQ(seen.Current(c.itemColumn), target);
        EXPECT_EQ(seen.focus, "LOCATOR");
        EXPECT_EQ(INI26.ItemID.View(), target) << "Select takes the located row";
    }
    // SelectItem2 opens with an empty locator whatever the line holds.
    INT2.ItemID = "O'NEIL";
    INC2.ItemID = "O'NEIL";
    EXPECT_EQ(Run(SelectItem2).currentRow, 1);
}

TEST_F(ItemLookups, BarcodeLookupShowsSupplierOrCustomerColumnsByTheDocumentsTransactionCode) {
    const std::vector<int> base{80, 80, 200};
    auto widthsFor = [&](std::int16_t transCode) {
        INT4.TransCode = transCode;
        std::vector<int> w = Run(SelectItem_Barcode_STD).widths;
        return std::vector<int>(w.begin() + 3, w.end());
    };
    EXPECT_EQ(widthsFor(5), (std::vector<int>{0, 0, 0, 0})) << "default \"0\" hides all four";
    Config("IN_ShowCustSuppItemID", "1");
    EXPECT_EQ(widthsFor(5), (std::vector<int>{80, 100, 0, 0}));
    EXPECT_EQ(widthsFor(20), (std::vector<int>{80, 100, 0, 0}));
    EXPECT_EQ(widthsFor(3), (std::vector<int>{0, 0, 80, 100}));
    EXPECT_EQ(widthsFor(7), (std::vector<int>{80, 100, 80, 100})) << "the window's own widths";
    PST.TransCode = 7;  // a sales line of code 7 in the buffer shows the supplier columns
    EXPECT_EQ(widthsFor(7), (std::vector<int>{80, 100, 0, 0}));
    PST.TransCode = 0;
    Config("IN_ShowCustSuppItemID", "0");
    EXPECT_EQ(widthsFor(3), (std::vector<int>{0, 0, 0, 0}));

    const Seen seen = Run(SelectItem_Barcode_STD);
    EXPECT_EQ(seen.caption, "Select Item");
    EXPECT_EQ(seen.Column(1), "9010 9008 9006 9004 9003 9001") << "barcode first, by Item ID";
    EXPECT_EQ(seen.sortEntries, (std::vector<std::string>{"Item ID", "Description"}));
}

TEST_F(ItemLookups, ProjectItemsWithTitleBarcodeColumnQuantityPicturesAndSupplierColumns) {
    Seen seen = Run([] { SelectZQProjectItem_Ship_STD("P1", 2); });
    EXPECT_EQ(seen.caption, "Select Item for Project = P1");
    EXPECT_EQ(seen.Column(2), "A-PROD O'NEIL") << "B-STD is valued at standard cost";
    EXPECT_EQ(seen.widths.at(0), 80) << "barcode mode 2 shows the barcode";
    EXPECT_EQ(seen.Column(8), "5.00 1.50") << "default \"2\": two decimals";
    EXPECT_EQ(seen.pictures.at(7), "@n-21.2");
    EXPECT_EQ(seen.pictures.at(9), "@n-21.2");
    EXPECT_EQ(seen.pictures.at(10), "@n-21.2");
    EXPECT_EQ(seen.pictures.at(8), "@s10") << "the unit column keeps its picture";
    EXPECT_EQ(seen.sortEntries, (std::vector<std::string>{"Item ID", "Description", "Budget Qty",
                                                          "Unit ID", "SO Qty", "Incoming SO Qty"}));
    EXPECT_EQ(seen.focus, "LOCATOR");

    Config("IN_QtyFormat3", "4");
    Config("IN_ShowCustSuppItemID", "1");
    INT4.TransCode = 7;
    seen = Run([] { SelectZQProjectItem_Ship_STD("P1", 1); });
    EXPECT_EQ(seen.widths.at(0), 0) << "barcode mode 1 hides the barcode";
    EXPECT_EQ(seen.Column(8), "5.0000 1.5000");
    EXPECT_EQ(seen.pictures.at(7), "@n-25.4");
    EXPECT_EQ(std::vector<int>(seen.widths.begin() + 3, seen.widths.begin() + 7),
              (std::vector<int>{80, 100, 0, 0}));
    INT4.TransCode = 3;
    seen = Run([] { SelectZQProjectItem_Ship_STD("P1", 0); });
    EXPECT_EQ(std::vector<int>(seen.widths.begin() + 3, seen.widths.begin() + 7),
              (std::vector<int>{0, 0, 80, 100}));
    INT4.TransCode = 20;
    seen = Run([] { SelectZQProjectItem_Ship_STD("P1", 0); });
    EXPECT_EQ(std::vector<int>(seen.widths.begin() + 3, seen.widths.begin() + 7),
              (std::vector<int>{80, 100, 80, 100}));
    // The sales line's code decides when the document's does not.
    for (auto [salesCode, shown] : {std::pair{51, std::vector<int>{80, 100, 0, 0}},
                                    {52, std::vector<int>{0, 0, 80, 100}},
                                    {53, std::vector<int>{0, 0, 80, 100}}}) {
        PST.TransCode = static_cast<std::int16_t>(salesCode);
        seen = Run([] { SelectZQProjectItem_Ship_STD("P1", 0); });
        EXPECT_EQ(std::vector<int>(seen.widths.begin() + 3, seen.widths.begin() + 7), shown)
            << salesCode;
    }
    PST.TransCode = 0;

    // The project is cut to the window's 10 characters for the title and the list.
    seen = Run([] { SelectZQProjectItem_Ship_STD("PROJECT-LONGER  ", 0); });
    EXPECT_EQ(seen.caption, "Select Item for Project = PROJECT-LO");
    EXPECT_EQ(seen.Column(2), "A-PROD");
    EXPECT_EQ(Run([] { SelectZQProjectItem_Ship_STD("P9", 0); }).Column(2), "");
    Login("USER1", 3, 5);
    EXPECT_EQ(Run([] { SelectZQProjectItem_Ship_STD("P1", 0); }).Column(2), "O'NEIL")
        << "A-PROD's group 2 is outside the range";
}

TEST_F(ItemLookups, ProjectItemLocatorTakesTheDocumentLineBeforeTheSalesLine) {
    PST.ItemID = "O'NEIL";
    EXPECT_EQ(Run([] { SelectZQProjectItem_Ship_STD("P1", 0); }).Current(2), "O'NEIL");
    INT2.ItemID = "A-PROD";
    EXPECT_EQ(Run([] { SelectZQProjectItem_Ship_STD("P1", 0); }).Current(2), "A-PROD");
    PST.ItemID.Clear();
    INT2.ItemID = "O'NEIL";
    Run([] { SelectZQProjectItem_Ship_STD("P1", 0); }, "press SELECT\n");
    EXPECT_EQ(INI26.ItemID.View(), "O'NEIL");
}

TEST_F(ItemLookups, StockTakeListsTheUnblockedLocationsOfTheSiteAndEntityTheLoginMayUse) {
    Seen seen = Run([] { SelectLocation_StockTake("S1", "E1"); });
    EXPECT_EQ(seen.caption, "Location");
    // L2 is blocked and L6's Blocked is empty; L3 is of another entity, L4 of another site; the
    // QA location of type 2 is listed.
    EXPECT_EQ(seen.Column(1), "L1 L5");
    EXPECT_EQ(seen.cells.at(0), (std::vector<std::string>{"L1", "W1", "L1", "S1", "E1"}));
    EXPECT_EQ(seen.sortEntries, (std::vector<std::string>{"Location ID", "Warehouse ID",
                                                          "Description", "Site ID", "Entity ID"}));
    EXPECT_EQ(Run([] { SelectLocation_StockTake("S1", "E2"); }).Column(1), "L3");
    EXPECT_EQ(Run([] { SelectLocation_StockTake("S2", "E1"); }).Column(1), "L4");
    EXPECT_EQ(Run([] { SelectLocation_StockTake("S2", "E2"); }).Column(1), "");
    EXPECT_EQ(Run([] { SelectLocation_StockTake("", ""); }).Column(1), "");
    EXPECT_EQ(Run([] { SelectLocation_StockTake("S1'--", "E1"); }).Column(1), "");

    // The database's site and entity check refuses a login without the site.
    Login("O'NEIL", 1, 5);
    EXPECT_EQ(Run([] { SelectLocation_StockTake("S1", "E2"); }).Column(1), "");
}

// --- Through the program ----------------------------------------------------------------------

// `zembralokut run` as a user starts it, on a fresh folder (so with the demo data) and the
// scripts of tests/scripts/lookups; the transcript shows the window and the response.
TEST(ItemLookupRun, LookupsUnderTheirScriptsThroughTheProgram) {
    if (!std::filesystem::exists(std::string(ZK_BINARY_DIR) + "/zembralokut"))
        GTEST_SKIP() << "the program is not built";
    const std::string password = harness::DemoPassword("ADMIN");
    struct Case {
        const char* arguments;
        const char* script;
        const char* window;
    };
    for (const Case& c : std::vector<Case>{
             {"SelectItem2", "item-select-item2", "\"Select Item\" (SelectItem2)"},
             {"SelectZQProjectItem_Ship_STD PRJ1 2", "item-project-items",
              "\"Select Item for Project = PRJ1\" (SelectZQProjectItem_Ship_STD)"},
             {"SelectLocation_StockTake S1 E1", "item-stocktake-location",
              "\"Location\" (SelectLocation_StockTake)"},
         }) {
        SCOPED_TRACE(c.arguments);
        const harness::TempFolder dir("item-lookup");
        std::vector<std::string> args = harness::Words(std::string("run ") + c.arguments);
        for (const std::string& a :
             {std::string("--login"), std::string("ADMIN"), std::string("--request"),
              std::string("4"), std::string("--script"),
              harness::ScriptPath("lookups", std::string(c.script) + ".script")})
            args.push_back(a);
        const harness::ProgramOutcome run = harness::RunAs(dir.Path(), args);
        const std::string& out = run.out;

        EXPECT_EQ(run.code, 0) << out;
        EXPECT_NE(out.find(std::string("open ") + c.window), std::string::npos) << out;
        EXPECT_NE(out.find("GLOBALRESPONSE = 1"), std::string::npos) << out;
        EXPECT_EQ(out.find(password), std::string::npos);
    }
}

}  // namespace
}  // namespace ZEMBRALOKUT
