// The document lookups as template specs: projects, periods, cost simulations and their
// products, conversion-order and quotation lines, price lists and contra accounts. A spec is
// built per call (some carry parameters); its filter reads buffers, globals and parameters when
// the window opens and binds every value. The window and the list are LookupTemplate's.
#include "zembralokut/lookups/DocumentLookups.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/window/Events.h"
#include "platform/window/Window.h"
#include "suite/fentu/GETCONFIG.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/VLBSQL1.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/LedgerTables.h"
#include "suite/tables/MasterTables.h"
#include "suite/tables/TradeTables.h"
#include "suite/tables/Views.h"
#include "zembralokut/frame/ModuleValues.h"
#include "zembralokut/lookups/LookupTemplate.h"
#include "zembralokut/lookups/UserLimitedItemClause.h"

namespace ZEMBRALOKUT {
namespace {
using tables::KindLiteral;
using tables::kProduction;
using tables::kProductReceipt;

using FENTU::BrowseCondition;
using FENTU::BrowseView;
using FENTU::GLO;
namespace prop = window::prop;

// The joins are declared in the views rather than as relations: the list resolves each field
// against the tables it knows when the field is added, and the template adds relations last.

// --- Columns ------------------------------------------------------------------------------------

// The numbering of a member without sort prompt, sort list or sort button.
LookupControls WithoutSortControls(LookupControls c) {
    c.SORTBUTTON = c.VLBSORTPROMPT = c.SORTLIST = 0;
    return c;
}

std::string Text(std::string_view value, std::size_t width) {
    return std::string(value.substr(0, width));
}
std::string WithoutTrailingBlanks(std::string_view value) {
    while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
    return std::string(value);
}
// A parameter as its local text holds it and SQL reads it: cut to the width, without the
// blanks a caller's padded field leaves behind.
std::string Clipped(std::string_view value, std::size_t width) {
    return WithoutTrailingBlanks(Text(value, width));
}

void AppendCondition(BrowseCondition& c, BrowseCondition more) {
    c.text += " and " + more.text;
    for (sql::Value& v : more.params) c.params.push_back(std::move(v));
}

// --- Projects and periods ---------------------------------------------------------------------

// Locations stand for projects when the flag is 1: a project is then listed only for the entity
// whose warehouse holds its location. Any other flag value but 0 admits nothing.
BrowseCondition ProductionProjectFilter() {
    BrowseCondition c{R"(ZQP2."Closed" = 0)", {}};
    const std::int16_t flag = GLO.LOCATIONID_IS_PROJECTID;
    if (flag == 1) {
        c.text += R"( and exists (select 1 from DBA.INLocation L join DBA.INWarehouse W)"
                  R"( on W."ID" = L."WarehouseID" where L."LocationID" = ZQP2."ProjectID")"
                  R"( and W."EntityID" = ?))";
        c.params.push_back(std::string(INT4.EntityID.SqlText()));
    } else if (flag != 0) {
        c.text += " and 1 = 0";
    }
    return c;
}

// The production project window keeps its sort prompt ahead of the locator.
LookupControls ProjectsProdControls() {
    LookupControls c = LookupControlsFor(2);
    c.VLBSORTPROMPT = 3;
    c.LOCATOR = 4;
    return c;
}

LookupSpec ProjectsProdSpec() {
    LookupSpec s;
    s.procName = "SelectZQProjects_Prod";
    s.caption = "Select Project";
    s.controls = ProjectsProdControls();
    s.view = BrowseView(ZQPROJECTS_Record::Desc())
                 .Join(ZQPROJECTSGROUP_Record::Desc(), "ZQP3:KEY1", "ZQP2:GroupID");
    s.selectFields = {
        {"ZQP2:ProjectID", "ZQP2:KEY1"}, {"ZQP2:Description"}, {"ZQP2:Closed"}, {"ZQP2:CustID"},
        {"ZQP3:GroupID", "ZQP3:KEY1"},   {"ZQP3:Description"}};
    SetColumns(s,
               {{"ZQP2:ProjectID", "Project ID", 45, "@s10"},
                {"ZQP2:Description", "Description", 105, "@s50"},
                {"ZQP3:Description", "Project Group", 100, "@s25"}},
               {"ZQP2:Closed", "ZQP2:CustID"});
    s.sortEntries = SortByColumns(s, {"Project ID", "Description", "Project Group"});
    s.filter = ProductionProjectFilter;
    s.firstTables = {"INTRANSHDR", "ZQPROJECTS"};
    s.secondTables = {"ZQPROJECTSGROUP"};
    return s;
}

LookupSpec Projects3Spec() {
    LookupSpec s;
    s.procName = "SelectZQProjects3";
    s.controls = LookupControlsFor(2);
    s.caption = "Select Project";
    s.view = BrowseView(ZQPROJECTS_Record::Desc())
                 .Join(GLCOSTCENTER_Record::Desc(), "GLC8:KEY1", "ZQP2:CC_No,ZQP2:CC_ID")
                 .Join(GLCOSTCENTERNAMES_Record::Desc(), "GLC5:KEY1", "GLC8:CC_No");
    s.selectFields = {{"ZQP2:ProjectID", "ZQP2:KEY1"},
                      {"ZQP2:Description"},
                      {"ZQP2:GroupID", "ZQP2:FK_ZQPROJECTS_REF_ZQPROJECTSGROUP"},
                      {"GLC8:CC_No", "GLC8:KEY1"},
                      {"GLC8:CC_ID"},
                      {"GLC8:Description"},
                      {"GLC5:No_", "GLC5:KEY1"},
                      {"GLC5:Description"}};
    SetColumns(s, {{"ZQP2:ProjectID", "Project ID", 40, "@s10"},
                   {"ZQP2:Description", "Description", 100, "@s50"},
                   {"ZQP2:GroupID", "Group ID", 40, "@s10"},
                   {"GLC5:Description", "Cost Center Names", 100, "@s25"},
                   {"GLC8:Description", "Cost Center Description", 160, "@s40"}});
    s.sortEntries = SortByColumns(s, {"Project ID", "Description", "Group ID", "Cost Center Names",
                                      "Cost Center Description"});
    s.filter = [] { return BrowseCondition{R"(ZQP2."Closed" = 0 and ZQP2."Use_Budget" = 1)", {}}; };
    s.firstTables = {"ZQPROJECTS"};
    s.secondTables = {"GLCOSTCENTER", "GLCOSTCENTERNAMES"};
    // The one window of the family stored without the gear icon.
    s.opened = [](FENTU::WINDOWMANAGER& wm, FENTU::VLBSQL1&) { wm.Win().SetProp(prop::Icon, ""); };
    return s;
}

LookupSpec PeriodFromSpec(std::int32_t firstPeriod) {
    LookupSpec s;
    s.procName = "SelectZQPeriodFrom";
    s.caption = "Select Period ID";
    s.controls = WithoutSortControls(
        {.LIST = 4, .SELECT = 8, .EXIT = 9, .INSERT = 5, .CHANGE = 6, .DELETE = 7});
    s.view = BrowseView(ZQPERIOD_Record::Desc());
    s.selectFields = {
        {"ZQP:PeriodID", "ZQP:KEY1"}, {"ZQP:Description"}, {"ZQP:StartDate"}, {"ZQP:EndDate"}};
    SetColumns(s, {{"ZQP:PeriodID", "Period ID", 35, "@n-14", Align::RightHeaderLeft},
                   {"ZQP:Description", "Description", 100, "@s25"},
                   {"ZQP:StartDate", "Start Date", 50, "@d6-"},
                   {"ZQP:EndDate", "End Date", 50, "@d6-"}});
    s.filter = [firstPeriod] {
        return BrowseCondition{R"(ZQP."PeriodID" >= ?)", {std::int64_t{firstPeriod}}};
    };
    s.firstTables = {"ZQPERIOD"};
    s.updateButtons = true;
    return s;
}

// --- Cost simulations ---------------------------------------------------------------------------

// Approved, not void, not closed cost simulations of the document's project; a project missing
// from the project table counts as open.
BrowseCondition CostSimulationFilter() {
    return BrowseCondition{
        R"(ZQT."TransCode" = )" + KindLiteral(kProduction) +
            R"( and ZQT."Budget_" = 1 and COS."Void_" = 0 and COS."Approved" = 1)"
            R"( and COS."ProjectID" = ?)"
            R"( and not exists (select 1 from DBA.ZQProjects P where P."ProjectID" = COS."ProjectID")"
            R"( and isnull(P."Closed", 0) <> 0))"
            R"( and isnull(COS."RO_", 0) = 0)",
        {std::string(INT4.ProjectID.SqlText())}};
}

// The cost-simulation window has the locator right after the search prompt and the clear button
// after the sort button.
LookupControls CostSimulationControls() {
    LookupControls c = UpdateButtonsFirstControls();
    c.LOCATOR = 2;
    c.VLBSORTPROMPT = 3;
    c.SORTLIST = 4;
    c.SORTBUTTON = 5;
    c.BUTTONLOCATORCLEAR = 6;
    return c;
}

LookupSpec CostSimulationSpec() {
    LookupSpec s;
    s.procName = "SelectCostSimulation";
    s.caption = "Select a Cost Simulation";
    s.controls = CostSimulationControls();
    s.view = BrowseView(COSTSIMULATION_Record::Desc())
                 .Join(ZQTRTYPE_Record::Desc(), "ZQT:KEY1", "COS:TrType");
    s.selectFields = {{"COS:SiteID", "COS:KEY1"},
                      {"COS:PeriodID"},
                      {"COS:EntityID"},
                      {"COS:XRPeriod", "COS:ZQXRPeriod_"},
                      {"COS:TrNo", "COS:TrNo_"},
                      {"COS:TrDate", "COS:TrDate_"},
                      {"COS:ProjectID", "COS:Key_ProjectID"},
                      {"ZQT:TrType", "ZQT:KEY1"},
                      {"ZQT:TransCode", "ZQT:FK_Transcode"},
                      {"ZQT:Budget_"}};
    SetColumns(s,
               {{"COS:PeriodID", "Period ID", 40, "@n-14"},
                {"COS:SiteID", "Site ID", 40, "@s10"},
                {"COS:EntityID", "Entity ID", 40, "@s10"},
                {"COS:TrNo", "Tr No", 75, "@s15"},
                {"COS:TrDate", "Tr Date", 45, "@d6-"},
                {"COS:XRPeriod", "XR Period", 56, "@n-14"},
                {"COS:ProjectID", "Project ID", 40, "@s10"}},
               {"ZQT:TransCode", "ZQT:Budget_"});
    s.sortEntries = SortByColumns(
        s, {"Period ID", "Site ID", "Entity ID", "Tr No", "Tr Date", "XR Period", "Project ID"});
    s.filter = CostSimulationFilter;
    s.firstTables = {"COSTSIMULATION", "INTRANSHDR"};
    s.secondTables = {"ZQTRTYPE"};
    s.updateButtons = true;
    s.opened = [c = ControlsOf(s)](FENTU::WINDOWMANAGER& wm, FENTU::VLBSQL1&) {
        // The title only names the product the user is after; the list is not narrowed by it.
        wm.Win().SetCaption("Cost Simulation with " + INGlo.ItemID.Get().Str() +
                            " as one of Products Receipt");
        wm.Win().Ctl(c.LOCATOR).SetPicture("@s40");
        wm.Win().Ctl(c.SORTBUTTON).SetProp(prop::Icon, "REFRESH.gif");
    };
    return s;
}

// Items of type 2 in the login's group range that a product line (transaction code 7) of a
// document numbered `trNo` receives; documents of every site with that number count.
BrowseCondition CostSimulationItemFilter(const std::string& trNo) {
    BrowseCondition c{R"(INI26."ItemType" = 2 and INI26."ItemGroupID" between ? and ?)"
                      R"( and exists (select 1 from DBA.INTransDtl D join DBA.INTransHdr H)"
                      R"( on H."SiteID" = D."SiteID" and H."Sys" = D."Sys")"
                      R"( where D."Transcode" = )" +
                          KindLiteral(kProductReceipt) +
                          R"( and D."ItemID" = INI26."ItemID" and H."TrNo" = ?))"
                          R"( and isnull(INI26."Blocked", 0) = 0)",
                      {std::int64_t{GLO.RANGE1}, std::int64_t{GLO.RANGE2}, trNo}};
    AppendCondition(c, UserLimitedItemClause());
    return c;
}

LookupSpec CostSimulationItemSpec(std::string_view trNo) {
    LookupSpec s;
    s.procName = "SelectCostSimulationItem";
    s.controls = UpdateButtonsFirstControls();
    s.caption = "Select Item";
    s.view = BrowseView(INITEM_Record::Desc())
                 .Join(INGLGROUP_Record::Desc(), "ING:KEY1", "INI26:GL_GroupID")
                 .Join(INITEMGROUP_Record::Desc(), "INI24:KEY1", "INI26:ItemGroupID");
    s.selectFields = {{"INI26:ItemID", "INI26:KEY1"},
                      {"INI26:Description", "INI26:KEY2"},
                      {"INI26:ItemType"},
                      {"INI26:ItemGroupID", "INI26:FK_INITEM_REF_INITEMGROUP"},
                      {"ING:ID", "ING:KEY1"},
                      {"INI24:ItemGroupID", "INI24:KEY1"},
                      {"INI24:Description", "INI24:KEY2"}};
    SetColumns(s,
               {{"INI26:ItemID", "Item ID", 91, "@s30"},
                {"INI26:Description", "Description", 137, "@s250"},
                {"INI24:Description", "Group", 100, "@s25"}},
               {"INI26:ItemType", "INI26:ItemGroupID"});
    s.sortEntries = SortByColumns(s, {"Item ID", "Description", "Group"});
    // The number is taken before the window opens, cut to the width of a document number.
    s.filter = [number = Clipped(trNo, 15)] { return CostSimulationItemFilter(number); };
    s.firstTables = {"INITEM"};
    s.secondTables = {"INGLGROUP", "INITEMGROUP"};
    s.updateButtons = true;
    s.opened = [c = ControlsOf(s)](FENTU::WINDOWMANAGER& wm, FENTU::VLBSQL1&) {
        wm.Win().Ctl(c.SEARCHPROMPT).SetText("Search:");
    };
    return s;
}

// --- Conversion orders, quotations, price lists -------------------------------------------------

LookupSpec ConversionOrderSpec() {
    LookupSpec s;
    s.procName = "Select_ConversionOrder";
    s.controls = LookupControlsFor(2);
    s.caption = "Sales Order to convert";
    s.view = BrowseView(VSOCONVERSION_Record::Desc())
                 .Join(INITEM_Record::Desc(), "INI26:KEY1", "vSOC:ItemID");
    s.selectFields = {{"vSOC:PeriodID"},
                      {"vSOC:TRNo", "vSOC:FK_OrderDtl"},
                      {"vSOC:TRDate"},
                      {"vSOC:TRManualRef"},
                      {"vSOC:ProjectID"},
                      {"vSOC:CustID"},
                      {"vSOC:SiteID", "vSOC:PK"},
                      {"vSOC:Sys"},
                      {"vSOC:LineNo"},
                      {"vSOC:ItemID", "vSOC:FK_ItemID"},
                      {"vSOC:LocationID", "vSOC:FK_LocationID"},
                      {"vSOC:Inventory_Unit"},
                      {"vSOC:QtyOutstanding"},
                      {"INI26:ItemID", "INI26:KEY1"},
                      {"INI26:Description", "INI26:KEY2"}};
    SetColumns(s,
               {{"vSOC:TRNo", "Order No", 60, "@s15"},
                {"vSOC:LineNo", "Line No", 35, "@n-14", Align::RightHeaderLeft},
                {"vSOC:TRDate", "Date", 45, "@d6-"},
                {"vSOC:ProjectID", "Project ID", 40, "@s10"},
                {"vSOC:TRManualRef", "Manual Ref", 60, "@s25"},
                {"vSOC:ItemID", "Item ID", 60, "@s30"},
                {"INI26:Description", "Item Description", 80, "@s250"},
                {"vSOC:LocationID", "Location ID", 45, "@s10"},
                {"vSOC:QtyOutstanding", "Outstanding Qty", 60, "@n-25.4", Align::Right},
                {"vSOC:Inventory_Unit", "Inventory Unit", 50, "@s10"},
                {"vSOC:CustID", "Customer ID", 40, "@s10"}},
               {"vSOC:PeriodID"});
    s.sortEntries = SortByColumns(
        s, {"Order No", "Line No", "Date", "Project ID", "Manual Ref", "Item ID",
            "Item Description", "Location ID", "Outstanding Qty", "Inventory Unit", "Customer ID"});
    // Lines still to convert of the document's project, up to the document's period.
    s.filter = [] {
        return BrowseCondition{
            R"(vSOC."PeriodID" <= ? and vSOC."QtyOutstanding" > 0 and vSOC."ProjectID" = ?)",
            {std::int64_t{INT4.PeriodID}, std::string(INT4.ProjectID.SqlText())}};
    };
    s.qtyColumns = {9};
    s.firstTables = {"VSOCONVERSION"};
    s.secondTables = {"INITEM"};
    return s;
}

LookupSpec SalesQuotationSpec(std::string_view entity, values::Date latest, std::string_view item) {
    LookupSpec s;
    s.procName = "SelectSalesQuotation";
    s.caption = "Select Sales Quotation";
    s.controls = WithoutSortControls({.LIST = 4, .SELECT = 5, .EXIT = 6});
    s.view = BrowseView(VSQ_OUTSTANDING_Record::Desc())
                 .Join(PSTRANSDTL_Record::Desc(), "PST:KEY1", "vSQ:SiteID,vSQ:Sys,vSQ:LineNo");
    s.selectFields = {{"vSQ:SiteID", "vSQ:FK_PSTransDtl"},
                      {"vSQ:LineNo"},
                      {"vSQ:TRNo", "vSQ:KEY1"},
                      {"vSQ:ItemID"},
                      {"vSQ:QT"},
                      {"vSQ:UnitID"},
                      {"vSQ:QtyOutstanding"},
                      {"vSQ:QTOutstanding"},
                      {"vSQ:EntityID"},
                      {"vSQ:TRDate"},
                      {"PST:SiteID", "PST:KEY1"},
                      {"PST:Sys"},
                      {"PST:LineNo"},
                      {"PST:Remarks"}};
    SetColumns(s,
               {{"vSQ:TRNo", "Sales Quotation No", 70, "@s15"},
                {"vSQ:LineNo", "Line No", 56, "@n-14", Align::Right},
                {"PST:Remarks", "Remarks", 100, "@s25"},
                {"vSQ:QT", "Qty", 75, "@n-25.4", Align::Right},
                {"vSQ:UnitID", "Unit ID", 30, "@s5"},
                {"vSQ:QTOutstanding", "Outstanding Qty", 80, "@n-25.4", Align::Right}},
               {"vSQ:QtyOutstanding", "vSQ:ItemID", "vSQ:SiteID", "vSQ:EntityID", "vSQ:TRDate"});
    // The parameters as the window copies them: the item without its trailing blanks, each
    // text cut to its field's width.
    s.filter = [item = Clipped(WithoutTrailingBlanks(item), 30), latest,
                entity = Clipped(entity, 10)] {
        return BrowseCondition{
            R"(vSQ."ItemID" = ? and vSQ."QtyOutstanding" > 0 and vSQ."SiteID" between ? and ?)"
            R"( and vSQ."EntityID" = ? and vSQ."TRDate" <= ?)",
            {item, std::string(GLO.SITEID1.Get().SqlText()),
             std::string(GLO.SITEID2.Get().SqlText()), entity, latest}};
    };
    s.firstTables = {"VSQ_OUTSTANDING"};
    s.secondTables = {"PSTRANSDTL"};
    s.opened = [c = ControlsOf(s)](FENTU::WINDOWMANAGER& wm, FENTU::VLBSQL1&) {
        wm.Win().Ctl(c.BUTTONLOCATORCLEAR).SetProp(prop::Icon, "Clear.ico");
        wm.Win().Ctl(c.LOCATOR).SetPicture("@s40");
        wm.Win().Ctl(c.EXIT).SetProp(prop::Icon, "Exit.gif");
    };
    return s;
}

LookupSpec PriceListSpec() {
    LookupSpec s;
    s.procName = "Select_PriceListID";
    s.caption = "Select Price List";
    s.generation = 2;
    s.view = BrowseView(INPRICEMASTER_Record::Desc());
    s.selectFields = {{"INP3:PriceID", "INP3:KEY1"},
                      {"INP3:Description"},
                      {"INP3:FromDate"},
                      {"INP3:ToDate"},
                      {"INP3:Hold_"},
                      {"INP3:SP"},
                      {"INP3:VersionNo"}};
    SetColumns(s,
               {{"INP3:PriceID", "Price ID", 46, "@s10"},
                {"INP3:VersionNo", "Version No", 42, "@n-14", Align::RightHeaderLeft},
                {"INP3:Description", "Description", 106, "@s25"},
                {"INP3:SP", "SP", 15, "@s1"},
                {"INP3:FromDate", "From Date", 45, "@d6-"},
                {"INP3:ToDate", "To Date", 45, "@d6-"}},
               {"INP3:Hold_"});
    s.sortEntries =
        SortByColumns(s, {"Price ID", "Version No", "Description", "SP", "From Date", "To Date"});
    // The filter and the where clause state the same date window; the window sets both.
    s.filter = [] {
        return BrowseCondition{
            R"(INP3."Hold_" = 0 and ? between INP3."FromDate" and INP3."ToDate")", {INT4.TrDate}};
    };
    s.where = [] {
        return BrowseCondition{R"(INP3."FromDate" <= ? and INP3."ToDate" >= ?)",
                               {INT4.TrDate, INT4.TrDate}};
    };
    s.firstTables = {"INPRICEMASTER", "INTRANSHDR"};
    s.saveBrowseFormat = true;
    return s;
}

// --- Accounts -----------------------------------------------------------------------------------

constexpr const char* kUsableAccount = R"(isnull(GLC7."Blocked", 0) = 0 and GLC7."SystemAcc_" = 0)";

// The two account lookups show one window; only the contra-account lookup carries the list's
// module.
LookupSpec AccountSpec(const char* procName, bool contraList) {
    LookupSpec s;
    s.procName = procName;
    s.caption = "Select Account Code";
    s.controls = UpdateButtonsFirstControls();
    s.view = BrowseView(GLCOA_Record::Desc());
    if (contraList)
        s.view.Join(INRP_CONTRAACCLIST_Record::Desc(), "INRP:FK_TO_GLCOA", "GLC7:COAID");
    s.selectFields = {
        {"GLC7:COAID", "GLC7:KEY1"}, {"GLC7:Code", "GLC7:Code_"},
        {"GLC7:EntityID"},           {"GLC7:Blocked"},
        {"GLC7:ShortDesc"},          {"GLC7:LongDesc", "GLC7:FK_GLCOA_REFERENCE_CACASHACCOUNTS"},
        {"GLC7:SystemAcc_"}};
    if (contraList) s.selectFields.push_back({"INRP:Module_"});
    const std::initializer_list<Column> shown{{"GLC7:Code", "Code", 58, "@s100"},
                                              {"GLC7:COAID", "COAID", 56, "@n-14"},
                                              {"GLC7:EntityID", "Entity ID", 61, "@s10"},
                                              {"GLC7:ShortDesc", "Short Desc", 59, "@s10"},
                                              {"GLC7:LongDesc", "Long Desc", 400, "@s100"}};
    if (contraList)
        SetColumns(s, shown, {"INRP:Module_", "GLC7:Blocked", "GLC7:SystemAcc_"});
    else
        SetColumns(s, shown, {"GLC7:Blocked", "GLC7:SystemAcc_"});
    // The sort list spells out what the headers abbreviate.
    s.sortEntries =
        SortByColumns(s, {"Code", "COAID", "Entity ID", "Short Description", "Long Description"});
    s.firstTables = {"GLCOA"};
    if (contraList) s.secondTables = {"INRP_CONTRAACCLIST"};
    s.updateButtons = true;
    return s;
}

// The item-access rule's entity test on the account's own entity: with the value 0 every account
// passes, with 1 those of an entity the login holds, with anything else none. The value is read
// as the item rule reads it; value and login are bound.
BrowseCondition AccountEntityClause() {
    const sql::Value v = UserLimitedValue(FENTU::GETCONFIG(0, "G", "G", "EOP_Item_UserLimited"))
                             .value_or(sql::Value(sql::Null{}));
    return BrowseCondition{R"((? = 0 or (? = 1 and exists (select 1 from DBA.LoginEntities LGE)"
                           R"( where LGE."EntityID" = GLC7."EntityID" and LGE."LoginID" = ?))))",
                           {v, v, std::string(GLO.CURRENTLOGIN.Get().SqlText())}};
}

// The entity's usable accounts; with a module, only those whose contra-account row names it
// (a LIKE, so '%' and '_' in the module match as wildcards). A module of blanks tests nothing.
BrowseCondition ContraAccountFilter(const std::string& module, const std::string& entity) {
    BrowseCondition c{std::string(R"(GLC7."EntityID" = ? and )") + kUsableAccount, {entity}};
    if (!module.empty()) {
        c.text += R"( and INRP."Module_" like ?)";
        c.params.push_back("%" + module + "%");
    }
    return c;
}

}  // namespace

void SelectZQProjects_Prod() { RunLookup(ProjectsProdSpec()); }
void SelectZQProjects3() { RunLookup(Projects3Spec()); }
void SelectZQPeriodFrom(std::int32_t firstPeriod) { RunLookup(PeriodFromSpec(firstPeriod)); }

void SelectCostSimulation() { RunLookup(CostSimulationSpec()); }
void SelectCostSimulationItem(std::string_view trNo) { RunLookup(CostSimulationItemSpec(trNo)); }

void Select_ConversionOrder() { RunLookup(ConversionOrderSpec()); }
void SelectSalesQuotation(std::string_view entity, values::Date latest, std::string_view item) {
    RunLookup(SalesQuotationSpec(entity, latest, item));
}
void Select_PriceListID() { RunLookup(PriceListSpec()); }

void SelectGLCOACode(std::string_view module, std::string_view entity) {
    LookupSpec s = AccountSpec("SelectGLCOACode", true);
    s.filter = [module = WithoutTrailingBlanks(module), entity = Clipped(entity, 10)] {
        return ContraAccountFilter(module, entity);
    };
    RunLookup(s);
}

void SelectGLCOACodeEnt() {
    LookupSpec s = AccountSpec("SelectGLCOACodeEnt", false);
    // The item-access rule's entity test, applied to the account's own entity.
    s.filter = [] {
        BrowseCondition c{kUsableAccount, {}};
        AppendCondition(c, AccountEntityClause());
        return c;
    };
    // Read when the window opens: the write-off window may change the entity later.
    s.where = [] {
        return BrowseCondition{R"(GLC7."EntityID" = ?)",
                               {std::string(LookupEntityID.Get().SqlText())}};
    };
    RunLookup(s);
}

}  // namespace ZEMBRALOKUT
