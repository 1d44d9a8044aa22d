// The item, project-item and stocktake location lookups as template specs. A spec is built per
// call; its filter reads the buffers, globals, configuration and parameters when the window opens
// and binds every value. The window and the list are LookupTemplate's; the steps these lookups
// add when their window opens (start order, primed locator, focus) are OpeningSteps below.
#include "zembralokut/lookups/ItemLookups.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/values/Strings.h"
#include "platform/window/Events.h"
#include "platform/window/Window.h"
#include "suite/fentu/GETCONFIG.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/VLBSQL1.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/tables/CountTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "suite/tables/TradeTables.h"
#include "suite/tables/Views.h"
#include "zembralokut/lookups/LookupTemplate.h"
#include "zembralokut/lookups/UserLimitedItemClause.h"

namespace ZEMBRALOKUT {
namespace {
using tables::kCredit;
using tables::kDebit;
using tables::kLocationTransfer;
using tables::kProduction;

using FENTU::BrowseCondition;
using FENTU::BrowseView;
using FENTU::GLO;
namespace ev = window::ev;

// --- Conditions -------------------------------------------------------------------------------

// Conditions that must all hold, each keeping its own values in order.
BrowseCondition AllOf(std::initializer_list<BrowseCondition> parts) {
    BrowseCondition all;
    for (const BrowseCondition& p : parts) {
        if (p.Empty()) continue;
        if (!all.text.empty()) all.text += " AND ";
        all.text += "(" + p.text + ")";
        all.params.insert(all.params.end(), p.params.begin(), p.params.end());
    }
    return all;
}

// Both bounds included: a range given the wrong way round admits nothing.
BrowseCondition InItemGroupRange() {
    return {R"(INI26."ItemGroupID" BETWEEN ? AND ?)",
            {std::int64_t{GLO.RANGE1}, std::int64_t{GLO.RANGE2}}};
}

// An item whose Blocked is empty is not blocked here; only SelectItem insists on 0.
BrowseCondition NotBlocked() { return {R"(INI26."Blocked" IS NULL OR INI26."Blocked" = 0)", {}}; }

BrowseCondition ValuedAtStandardCost() { return {R"(INI26."ValueMtd" = ?)", {std::string("STD")}}; }
// An item without a valuation method is not valued at standard cost either.
BrowseCondition NotValuedAtStandardCost() {
    return {R"(INI26."ValueMtd" IS NULL OR INI26."ValueMtd" <> ?)", {std::string("STD")}};
}

BrowseCondition OfItemType2() { return {R"(INI26."ItemType" = ?)", {std::int64_t{2}}}; }

// --- Columns ----------------------------------------------------------------------------------

// A column is hidden by giving it width 0.
void SetColumnWidths(window::Control& list, std::initializer_list<std::pair<int, int>> widths) {
    std::vector<window::ListColumn> columns = list.Columns();
    for (auto [column, width] : widths)
        if (column >= 1 && column <= static_cast<int>(columns.size()))
            columns[static_cast<std::size_t>(column - 1)].width = width;
    list.SetFormat("");
    for (window::ListColumn& c : columns) list.AddColumn(std::move(c));
}

// The four supplier and customer columns starting at `first`, as "IN_ShowCustSuppItemID" and
// the two transaction codes decide.
void ShowCustSuppColumns(window::Control& list, int first, int documentCode, int salesCode,
                         const CustSuppCodes& codes) {
    const auto widths = CustSuppWidths(FENTU::GETCONFIG("0", "G", "G", "IN_ShowCustSuppItemID"),
                                       documentCode, salesCode, codes);
    if (!widths) return;
    SetColumnWidths(list, {{first, (*widths)[0]},
                           {first + 1, (*widths)[1]},
                           {first + 2, (*widths)[2]},
                           {first + 3, (*widths)[3]}});
}

// The sales-side line's transaction code. This suite's PSTRANSDTL layout carries none yet, which
// reads as no code; once the layout has the column it is read from the buffer.
template <class Line>
int SalesLineTransCode(const Line& line) {
    if constexpr (requires { line.TransCode; })
        return static_cast<int>(line.TransCode);
    else
        return 0;
}

std::string Cut(std::string_view text, std::size_t width) {
    return std::string(text.substr(0, width));
}

// --- What the windows do when they open -------------------------------------------------------

// The steps an item lookup adds to its window once it is open: the list starts ordered by its
// Item ID column, the locator is primed with the caller's current item so the list opens at
// it (as if the user had typed it and pressed Tab), and a select request puts the focus on the
// locator. Ordering first matters: a new order clears the locator.
class OpeningSteps : public FENTU::WindowGuard {
  public:
    int sortColumn = 0;       // 0: the order the template applied
    std::string locatorText;  // empty: not primed
    bool focusLocator = false;

    void Attach(FENTU::WINDOWMANAGER& wm, FENTU::VLBSQL1& browse, const LookupControls& c) {
        browse_ = &browse;
        locator_ = c.LOCATOR;
        wm.AddItem(*this);
    }

    void BeforeEvent(FENTU::WINDOWMANAGER& wm) override {
        if (done_ || wm.Event() != ev::OpenWindow || wm.Field() != 0) return;
        if (sortColumn > 0) browse_->SetSortColumn(sortColumn);
        if (!locatorText.empty()) {
            // After the template's InitLocator the entry is bound to the locator text.
            if (window::Binding* text = wm.Win().Ctl(locator_).GetBinding())
                text->Set(locatorText, nullptr);
            wm.Win().Redisplay(locator_);
            wm.Win().Post(ev::Accepted, locator_);
        }
    }

    void AfterEvent(FENTU::WINDOWMANAGER& wm) override {
        if (done_ || wm.Event() != ev::OpenWindow || wm.Field() != 0) return;
        done_ = true;
        if (focusLocator && wm.Request() == FENTU::SelectRecord) wm.Win().Select(locator_);
    }

  private:
    FENTU::VLBSQL1* browse_ = nullptr;
    int locator_ = 0;
    bool done_ = false;
};

// --- Item lookups -----------------------------------------------------------------------------

// Every item lookup reads the item with its G/L group, which the access rule addresses as ING.
BrowseView ItemView() {
    return BrowseView(INITEM_Record::Desc())
        .Join(INGLGROUP_Record::Desc(), "ING:KEY1", "INI26:GL_GroupID");
}

// SelectItem2, SelectItem2_STD, SelectItem and SelectItemStd: item, description and group.
LookupSpec GroupedItemSpec(const char* procName, bool typeAndGroupCarried, bool dummyTotals,
                           std::function<BrowseCondition()> filter) {
    LookupSpec s;
    s.procName = procName;
    s.caption = "Select Item";
    s.generation = 1;
    s.controls = UpdateButtonsFirstControls();
    s.view = ItemView().Join(INITEMGROUP_Record::Desc(), "INI24:KEY1", "INI26:ItemGroupID");
    s.selectFields = {{"INI26:ItemID", "INI26:KEY1"}, {"INI26:Description", "INI26:KEY2"}};
    if (typeAndGroupCarried) {
        s.selectFields.push_back({"INI26:ItemType"});
        s.selectFields.push_back({"INI26:ItemGroupID", "INI26:FK_INITEM_REF_INITEMGROUP"});
    }
    s.selectFields.push_back({"ING:ID", "ING:KEY1"});
    s.selectFields.push_back({"INI24:ItemGroupID", "INI24:KEY1"});
    s.selectFields.push_back({"INI24:Description", "INI24:KEY2"});
    const Column item{"INI26:ItemID", "Item ID", 91, "@s30"};
    const Column description{"INI26:Description", "Description", 137, "@s250"};
    const Column group{"INI24:Description", "Group", 100, "@s25"};
    if (typeAndGroupCarried)
        SetColumns(s, {item, description, group}, {"INI26:ItemType", "INI26:ItemGroupID"});
    else
        SetColumns(s, {item, description, group});
    s.sortEntries = SortByColumns(s, {"Item ID", "Description", "Group"});
    s.filter = std::move(filter);
    s.firstTables = {"INITEM"};
    if (dummyTotals) s.firstTables.push_back("DUMMYTOTALS");
    s.secondTables = {"INGLGROUP", "INITEMGROUP"};
    s.updateButtons = true;
    return s;
}

// The count-result forms' lookups open at the result's item.
void PrimeWithCountResultItem(LookupSpec& s, OpeningSteps& steps) {
    s.opened = [&steps, c = ControlsOf(s)](FENTU::WINDOWMANAGER& wm, FENTU::VLBSQL1& browse) {
        steps.locatorText = std::string(INC2.ItemID.SqlText());
        steps.focusLocator = true;
        steps.Attach(wm, browse, c);
    };
}

void RunItem2(const char* procName, bool withoutStandardCost) {
    OpeningSteps steps;
    LookupSpec s = GroupedItemSpec(procName, true, true, [withoutStandardCost] {
        return AllOf({OfItemType2(),
                      withoutStandardCost ? NotValuedAtStandardCost() : BrowseCondition{},
                      InItemGroupRange(), NotBlocked(), UserLimitedItemClause()});
    });
    s.opened = [&steps, c = ControlsOf(s)](FENTU::WINDOWMANAGER& wm, FENTU::VLBSQL1& browse) {
        steps.focusLocator = true;
        steps.Attach(wm, browse, c);
    };
    RunLookup(s);
}

// The budget-item window leads with the sort prompt and keeps the locator after the sort button.
LookupControls BudgetItemControls() {
    LookupControls c = UpdateButtonsFirstControls();
    c.VLBSORTPROMPT = 1;
    c.SEARCHPROMPT = 2;
    c.BUTTONLOCATORCLEAR = 3;
    c.SORTLIST = 4;
    c.SORTBUTTON = 5;
    c.LOCATOR = 6;
    return c;
}

LookupSpec BudgetItemSpec(OpeningSteps& steps) {
    LookupSpec s;
    s.procName = "Select_BudgetItem";
    s.caption = "Select Budget Items";
    s.generation = 1;
    s.controls = BudgetItemControls();
    s.view = ItemView().Join(VBUDGET_ITEM_Record::Desc(), "vBudget:KEY_ITEMID", "INI26:ItemID");
    s.selectFields = {{"INI26:ItemID", "INI26:KEY1"},
                      {"INI26:Description", "INI26:KEY2"},
                      {"INI26:Supp_ItemID"},
                      {"INI26:Supp_Desc"},
                      {"INI26:Barcode", "INI26:KEY3"},
                      {"INI26:Blocked"},
                      {"ING:ID", "ING:KEY1"},
                      {"vBudget:ItemID"},
                      {"vBudget:ProjectID", "vBudget:KEY1"}};
    SetColumns(s,
               {{"vBudget:ProjectID", "Project ID", 40, "@s10"},
                {"INI26:Barcode", "Barcode", 80, "@s30"},
                {"INI26:ItemID", "Item ID", 80, "@s30"},
                {"INI26:Description", "Description", 200, "@s250"},
                {"INI26:Supp_ItemID", "Supplier Item ID", 80, "@s30"},
                {"INI26:Supp_Desc", "Supplier Desc", 100, "@s50"}},
               {"INI26:Blocked"});
    s.sortEntries = {{"Porject ID", "vBudget:ProjectID"},
                     {"Item ID", "INI26:ItemID"},
                     {"Item Description", "INI26:Description"}};
    s.filter = [] {
        return AllOf({{R"(vBudget."ProjectID" = ?)", {std::string(INT4.ProjectID.SqlText())}},
                      NotBlocked(),
                      UserLimitedItemClause()});
    };
    s.firstTables = {"INITEM", "DUMMYTOTALS"};
    s.secondTables = {"INGLGROUP", "VBUDGET_ITEM"};
    s.updateButtons = true;
    s.opened = [&steps, c = ControlsOf(s)](FENTU::WINDOWMANAGER& wm, FENTU::VLBSQL1& browse) {
        steps.locatorText = std::string(INT2.ItemID.SqlText());
        const bool show = FENTU::GETCONFIG("0", "G", "G", "IN_ShowCustSuppItemID") == "1";
        SetColumnWidths(wm.Win().Ctl(c.LIST), {{5, show ? 80 : 0}, {6, show ? 100 : 0}});
        steps.sortColumn = 3;  // Item ID
        steps.focusLocator = true;
        steps.Attach(wm, browse, c);
    };
    return s;
}

LookupSpec BarcodeItemSpec(OpeningSteps& steps) {
    LookupSpec s;
    s.procName = "SelectItem_Barcode_STD";
    s.caption = "Select Item";
    s.generation = 1;
    s.controls = LookupControlsFor(2);  // numbered as the second generation, without its resizer
    s.view = ItemView();
    s.selectFields = {{"INI26:ItemID", "INI26:KEY1"},
                      {"INI26:Description", "INI26:KEY2"},
                      {"INI26:Cust_ItemID"},
                      {"INI26:Cust_Desc"},
                      {"INI26:Supp_ItemID"},
                      {"INI26:Supp_Desc"},
                      {"INI26:ItemGroupID", "INI26:FK_INITEM_REF_INITEMGROUP"},
                      {"INI26:Barcode", "INI26:KEY3"},
                      {"INI26:Blocked"},
                      {"ING:ID", "ING:KEY1"}};
    SetColumns(s,
               {{"INI26:Barcode", "Barcode", 80, "@s30"},
                {"INI26:ItemID", "Item ID", 80, "@s30"},
                {"INI26:Description", "Description", 200, "@s250"},
                {"INI26:Supp_ItemID", "Supplier Item ID", 80, "@s30"},
                {"INI26:Supp_Desc", "Supplier Desc", 100, "@s50"},
                {"INI26:Cust_ItemID", "Customer Item ID", 80, "@s30"},
                {"INI26:Cust_Desc", "Customer Desc", 100, "@s50"}},
               {"INI26:Blocked", "INI26:ItemGroupID"});
    s.sortEntries = {{"Item ID", "INI26:ItemID"}, {"Description", "INI26:Description"}};
    s.filter = [] {
        return AllOf(
            {InItemGroupRange(), NotBlocked(), NotValuedAtStandardCost(), UserLimitedItemClause()});
    };
    s.firstTables = {"INITEM", "DUMMYTOTALS"};
    s.secondTables = {"INGLGROUP"};
    s.opened = [&steps, c = ControlsOf(s)](FENTU::WINDOWMANAGER& wm, FENTU::VLBSQL1& browse) {
        steps.locatorText = std::string(INT2.ItemID.SqlText());
        ShowCustSuppColumns(wm.Win().Ctl(c.LIST), 4, INT4.TransCode, SalesLineTransCode(PST),
                            BarcodeItemCodes());
        steps.sortColumn = 2;  // Item ID
        steps.focusLocator = true;
        steps.Attach(wm, browse, c);
    };
    return s;
}

LookupSpec ProjectItemSpec(OpeningSteps& steps, std::string project, std::int16_t barcodeMode) {
    LookupSpec s;
    s.procName = "SelectZQProjectItem_Ship_STD";
    s.caption = "Select Item";
    s.generation = 1;
    s.controls = UpdateButtonsFirstControls();
    s.view = ItemView().Join(VPROJECTITEMS_Record::Desc(), "vPrItem:FK_ITEM", "INI26:ItemID");
    s.selectFields = {{"INI26:ItemID", "INI26:KEY1"},
                      {"INI26:Cust_ItemID"},
                      {"INI26:Cust_Desc"},
                      {"INI26:Supp_ItemID"},
                      {"INI26:Supp_Desc"},
                      {"INI26:ItemGroupID", "INI26:FK_INITEM_REF_INITEMGROUP"},
                      {"INI26:Barcode", "INI26:KEY3"},
                      {"INI26:Blocked"},
                      {"ING:ID", "ING:KEY1"},
                      {"vPrItem:ProjectID", "vPrItem:KEY1"},
                      {"vPrItem:ItemID"},
                      {"vPrItem:Description"},
                      {"vPrItem:Qty"},
                      {"vPrItem:Inventory_Unit"},
                      {"vPrItem:SOQty"},
                      {"vPrItem:IncomingSOQty"}};
    // The row carries the item's own INI26:ItemID hidden: that is what the caller takes.
    SetColumns(s,
               {{"INI26:Barcode", "Barcode", 80, "@s30"},
                {"vPrItem:ItemID", "Item ID", 80, "@s30"},
                {"vPrItem:Description", "Description", 100, "@s250"},
                {"INI26:Supp_ItemID", "Supplier Item ID", 80, "@s30"},
                {"INI26:Supp_Desc", "Supplier Desc", 100, "@s50"},
                {"INI26:Cust_ItemID", "Customer Item ID", 80, "@s30"},
                {"INI26:Cust_Desc", "Customer Desc", 100, "@s50"},
                {"vPrItem:Qty", "Budget Qty", 55, "@n-25.4", Align::RightHeaderLeft},
                {"vPrItem:Inventory_Unit", "Unit ID", 45, "@s10"},
                {"vPrItem:SOQty", "SO Qty", 55, "@n-25.4", Align::Right},
                {"vPrItem:IncomingSOQty", "Incoming SO Qty", 75, "@n-25.4", Align::Right}},
               {"vPrItem:ProjectID", "INI26:ItemID", "INI26:ItemGroupID", "INI26:Blocked"});
    s.sortEntries = {{"Item ID", "vPrItem:ItemID"}, {"Description", "vPrItem:Description"},
                     {"Budget Qty", "vPrItem:Qty"}, {"Unit ID", "vPrItem:Inventory_Unit"},
                     {"SO Qty", "vPrItem:SOQty"},   {"Incoming SO Qty", "vPrItem:IncomingSOQty"}};
    s.filter = [] {
        return AllOf(
            {InItemGroupRange(), NotBlocked(), NotValuedAtStandardCost(), UserLimitedItemClause()});
    };
    // The window keeps the project in a field of 10 characters: the title and the list use that.
    const values::CString<11> kept(Cut(project, 10));
    const std::string projectID(kept.SqlText());
    s.where = [projectID] { return BrowseCondition{R"(vPrItem."ProjectID" = ?)", {projectID}}; };
    s.firstTables = {"INITEM", "DUMMYTOTALS"};
    s.secondTables = {"INGLGROUP", "VPROJECTITEMS"};
    s.updateButtons = true;
    s.opened = [&steps, projectID, barcodeMode, c = ControlsOf(s)](FENTU::WINDOWMANAGER& wm,
                                                                   FENTU::VLBSQL1& browse) {
        wm.SetCaption("Select Item for Project = " + projectID);
        window::Control& list = wm.Win().Ctl(c.LIST);
        SetColumnWidths(list, {{1, barcodeMode == 2 ? 80 : 0}});
        // The document line's item wins over the sales-side line's.
        steps.locatorText = !INT2.ItemID.SqlText().empty() ? std::string(INT2.ItemID.SqlText())
                                                           : std::string(PST.ItemID.SqlText());
        const char* qty = QtyPicture(FENTU::GETCONFIG("2", "G", "G", "IN_QtyFormat3"));
        for (int column : {8, 10, 11}) list.SetColumnPicture(column, qty);
        ShowCustSuppColumns(list, 4, INT4.TransCode, SalesLineTransCode(PST), ProjectItemCodes());
        steps.sortColumn = 2;  // Item ID
        steps.focusLocator = true;
        steps.Attach(wm, browse, c);
    };
    return s;
}

// --- Stocktake location lookup ----------------------------------------------------------------

LookupSpec StockTakeSpec(std::string site, std::string entity) {
    LookupSpec s;
    s.procName = "SelectLocation_StockTake";
    s.caption = "Location";
    s.generation = 2;
    s.view = BrowseView(INLOCATION_Record::Desc())
                 .Join(INWAREHOUSE_Record::Desc(), "INW:KEY1", "INL:WarehouseID");
    s.selectFields = {{"INL:LocationID", "INL:KEY1"},
                      {"INL:WarehouseID", "INL:FK_INLOCATION_REF_INWAREHOUSE"},
                      {"INL:Description"},
                      {"INL:Blocked"},
                      {"INW:ID", "INW:KEY1"},
                      {"INW:SiteID", "INW:ZQSITE_"},
                      {"INW:EntityID", "INW:ZQENTITY_"}};
    SetColumns(s,
               {{"INL:LocationID", "Location ID", 45, "@s10"},
                {"INL:WarehouseID", "Warehouse ID", 53, "@s10"},
                {"INL:Description", "Description", 150, "@s50"},
                {"INW:SiteID", "Site ID", 44, "@s10"},
                {"INW:EntityID", "Entity ID", 45, "@s10"}},
               {"INL:Blocked"});
    s.sortEntries =
        SortByColumns(s, {"Location ID", "Warehouse ID", "Description", "Site ID", "Entity ID"});
    // The window keeps site and entity in fields of 10 characters; a longer one is cut.
    const values::CString<11> siteKept(Cut(site, 10)), entityKept(Cut(entity, 10));
    s.filter = [siteID = std::string(siteKept.SqlText()),
                entityID = std::string(entityKept.SqlText())] {
        return BrowseCondition{R"(INL."Blocked" = 0 AND INW."EntityID" = ? AND INW."SiteID" = ?)",
                               {entityID, siteID}};
    };
    s.where = [] {
        const values::String<12> login = GLO.CURRENTLOGIN;
        return BrowseCondition{R"(DBA.IN_CheckSiteEntity(INW."SiteID", INW."EntityID", ?) = 1)",
                               {std::string(login.SqlText())}};
    };
    s.firstTables = {"INLOCATION"};
    s.secondTables = {"INWAREHOUSE"};
    s.saveBrowseFormat = true;
    return s;
}

bool Contains(const std::vector<int>& codes, int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

// --- Supplier and customer columns ------------------------------------------------------------

const CustSuppCodes& BarcodeItemCodes() {
    static const CustSuppCodes codes{{kDebit, kCredit, kLocationTransfer}, {7}, {3, 4}, {}};
    return codes;
}

const CustSuppCodes& ProjectItemCodes() {
    static const CustSuppCodes codes{{1, 2, kDebit, kCredit, kProduction}, {51}, {3, 4}, {52, 53}};
    return codes;
}

std::optional<std::array<int, 4>> CustSuppWidths(std::string_view showCustSupp,
                                                 int documentTransCode, int salesLineTransCode,
                                                 const CustSuppCodes& codes) {
    if (showCustSupp != "1") return std::array<int, 4>{0, 0, 0, 0};
    if (Contains(codes.customerDocument, documentTransCode) ||
        Contains(codes.customerSalesLine, salesLineTransCode))
        return std::array<int, 4>{0, 0, 80, 100};
    if (Contains(codes.supplierDocument, documentTransCode) ||
        Contains(codes.supplierSalesLine, salesLineTransCode))
        return std::array<int, 4>{80, 100, 0, 0};
    return std::nullopt;
}

// --- The procedures ---------------------------------------------------------------------------

void Select_BudgetItem(std::int16_t BarcodeMode) {
    (void)BarcodeMode;  // taken from the caller's line and not used by this list
    OpeningSteps steps;
    RunLookup(BudgetItemSpec(steps));
}

void SelectItem2() { RunItem2("SelectItem2", false); }

void SelectItem2_STD() { RunItem2("SelectItem2_STD", true); }

void SelectItem_Barcode_STD() {
    OpeningSteps steps;
    RunLookup(BarcodeItemSpec(steps));
}

void SelectItem() {
    OpeningSteps steps;
    LookupSpec s = GroupedItemSpec("SelectItem", false, false, [] {
        return BrowseCondition{R"(INI26."Blocked" = 0)", {}};
    });
    PrimeWithCountResultItem(s, steps);
    RunLookup(s);
}

void SelectItemStd() {
    OpeningSteps steps;
    LookupSpec s = GroupedItemSpec("SelectItemStd", false, false, [] {
        return AllOf({ValuedAtStandardCost(), UserLimitedItemClause()});
    });
    PrimeWithCountResultItem(s, steps);
    RunLookup(s);
}

void SelectZQProjectItem_Ship_STD(std::string ProjectID, std::int16_t BarcodeMode) {
    OpeningSteps steps;
    RunLookup(ProjectItemSpec(steps, std::move(ProjectID), BarcodeMode));
}

void SelectLocation_StockTake(std::string SiteID, std::string EntityID) {
    RunLookup(StockTakeSpec(std::move(SiteID), std::move(EntityID)));
}

}  // namespace ZEMBRALOKUT
