// The fifteen production location lookups as template specs, the location-family filter they
// share, and the six dispatchers. Each spec is built once; its filter and where clause read the
// document buffers, INGlo and the login globals when its window opens.
#include "zembralokut/lookups/LocationLookups.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "suite/tables/Views.h"
#include "zembralokut/frame/ModuleValues.h"
#include "zembralokut/lookups/LookupTemplate.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::BrowseCondition;
using FENTU::BrowseView;
using FENTU::GLO;

// --- The location family ----------------------------------------------------------------------

// Issuing lookups give up stock, so QA locations stay out of them; receiving ones list them.
enum class Side { Issuing, Receiving };
// Where the document's site, item and period come from.
enum class Source { Line, Header };
// Which rows of the item in the period a location needs to be listed.
enum class ItemRows { None, Balance, StockViews };

// Opens a list of stock locations suited to the current document line or header. A dispatcher
// reads the item type, the net stock switch or the convert type and calls one lookup, which hands
// its template spec to RunLookup. Builder functions assemble each spec from a small Member
// description: view, list format, queue fields, sort entries and table names. The spec is kept for
// later calls, while its two lambdas read the document buffers and globals each time they are
// called. Those buffers must therefore hold the current document before a lookup or dispatcher is
// called.
struct DocumentValues {
    std::string site;
    std::string item;
    std::int64_t period = 0;
};

// Copies the values out of the shared buffers, so a condition built from them does not change when
// a buffer is refilled later.
DocumentValues Read(Source source) {
    if (source == Source::Line)
        return {std::string(INT2.SiteID.SqlText()), std::string(INT2.ItemID.SqlText()),
                INT2.PeriodID};
    // The header source mixes two places: site and period come from INT4, but the item comes from
    // INGlo.ItemID, which has to be set before a header lookup that filters on the item.
    return {std::string(INT4.SiteID.SqlText()), std::string(INGlo.ItemID.Get().SqlText()),
            INT4.PeriodID};
}

// Conditions every location must meet, whatever the item. The entity range includes both ends, so
// ENTITY1 and ENTITY2 set to the same value admit just that entity.
BrowseCondition FamilyFilter(Side side, Source source) {
    BrowseCondition c;
    c.text = R"(INW."SiteID" = ? and INL."Blocked" = 0)";
    // This piece adds no placeholder, so the three parameters below line up with their question
    // marks for both sides.
    if (side == Side::Issuing) c.text += R"( and INL."QA_" = 0)";
    c.text += R"( and INL."LocationType" <> 2 and INW."EntityID" >= ? and INW."EntityID" <= ?)";
    // Order matters: site, lower entity, upper entity, as the question marks appear in the text.
    c.params = {Read(source).site, std::string(GLO.ENTITY1.Get().SqlText()),
                std::string(GLO.ENTITY2.Get().SqlText())};
    return c;
}

// Adds the item's conditions to the login's access check. Each item condition ends in "and ",
// which the access check completes, so that check has to stay last. The text carries one parameter
// for None, three for Balance and seven for StockViews.
BrowseCondition FamilyWhere(ItemRows rows, Source source) {
    const DocumentValues doc = Read(source);
    BrowseCondition c;
    if (rows == ItemRows::Balance) {
        // Item comes before period here, while the stock view branch below puts period first; each
        // parameter list follows its own text.
        c.text = R"(INI27."ItemID" = ? and INI27."PeriodID" = ? and )";
        c.params = {doc.item, doc.period};
    } else if (rows == ItemRows::StockViews) {
        // A location passes only if all three views have a row for the item and period. For period
        // 5 and item A the parameters become 5, A, 5, A, 5, A, and then the login.
        for (const char* view : {"vSOA", "vPO", "vST"}) {
            c.text +=
                std::string(view) + R"(."PeriodID" = ? and )" + view + R"(."ItemID" = ? and )";
            c.params.push_back(doc.period);
            c.params.push_back(doc.item);
        }
    }
    // The whole login, blanks included: the function compares it without them.
    c.text += R"(DBA.IN_CheckSiteEntity(INW."SiteID", INW."EntityID", ?) = 1)";
    // Pushed after the branch's parameters because its question mark is the last one in the text.
    c.params.push_back(std::string(GLO.CURRENTLOGIN.Get().View()));
    return c;
}

// --- Views ------------------------------------------------------------------------------------

const data::TableDesc& INL_() { return INLOCATION_Record::Desc(); }
const data::TableDesc& INW_() { return INWAREHOUSE_Record::Desc(); }

// Link fields for the three KEY1 joins below the balance row. The vIN:PK joins list the same
// fields in another order, so the two strings are not interchangeable.
constexpr const char* kUnderBalance = "INI27:PeriodID,INI27:ItemID,INI27:LocationID";

// Figures joined under the item's balance row at each location.
BrowseView ItemBalanceView() {
    // INI27 has to be joined before the three stock views, because their links are fields of the
    // balance row. The item and period conditions on INI27 thereby settle which stock view rows
    // are matched.
    return BrowseView(INL_())
        .Join(INW_(), "INW:KEY1", "INL:WarehouseID")
        .Join(INITEMBALANCE_Record::Desc(), "INI27:FK_INITEMBALANCE_REF_INLOCATION",
              "INL:LocationID")
        .Join(VSTOCKNET_Record::Desc(), "vST:KEY1", kUnderBalance)
        .Join(VSO_AVAILABLE_Record::Desc(), "vSOA:KEY1", kUnderBalance)
        .Join(VPO_AVAILABLE_Record::Desc(), "vPO:KEY1", kUnderBalance);
}

// Same start as the net stock view, but a single on-hand view hangs under the balance row in place
// of three.
BrowseView ItemBalanceOnHandView() {
    return BrowseView(INL_())
        .Join(INW_(), "INW:KEY1", "INL:WarehouseID")
        .Join(INITEMBALANCE_Record::Desc(), "INI27:FK_INITEMBALANCE_REF_INLOCATION",
              "INL:LocationID")
        .Join(VINITEMBALANCE_Record::Desc(), "vIN:PK",
              "INI27:ItemID,INI27:LocationID,INI27:PeriodID");
}

// Joins the same tables as the view above with the warehouse last; the table list in
// BalanceFirstOnHand follows this order.
BrowseView BalanceFirstOnHandView() {
    return BrowseView(INL_())
        .Join(INITEMBALANCE_Record::Desc(), "INI27:FK_INITEMBALANCE_REF_INLOCATION",
              "INL:LocationID")
        .Join(VINITEMBALANCE_Record::Desc(), "vIN:PK",
              "INI27:ItemID,INI27:LocationID,INI27:PeriodID")
        .Join(INW_(), "INW:KEY1", "INL:WarehouseID");
}

// The three stock views by location; the where clause picks the item's row of each.
BrowseView ByLocationView() {
    // The links use the location alone, so the views are not tied to one another by item or
    // period. Without the StockViews where clause a location would be repeated for every
    // combination of their rows: two rows in each view would give eight.
    return BrowseView(INL_())
        .Join(VSO_AVAILABLE_Record::Desc(), "vSOA:FK_LOC", "INL:LocationID")
        .Join(VPO_AVAILABLE_Record::Desc(), "vPO:FK_LOC", "INL:LocationID")
        .Join(VSTOCKNET_Record::Desc(), "vST:FK_LOC", "INL:LocationID")
        .Join(INW_(), "INW:KEY1", "INL:WarehouseID");
}

// No item table is joined, so it fits only members whose rows value is None; the other where
// clauses name tables that are absent here.
BrowseView WarehouseView() {
    return BrowseView(INL_()).Join(INW_(), "INW:KEY1", "INL:WarehouseID");
}

// --- List formats as the windows store them ---------------------------------------------------

constexpr const char* kItemBalanceFormat =
    "44L(2)|M~Location ID~@s10@110L(2)|M~Description~@s50@[45R(2)|M~On Hand~C(4)@n-25.4@45R(2)|M~"
    "In SO~C(4)@n-25.4@45R(2)|M~Available~C(4)@n-25.4@45R(2)|M~In PO~C(4)@n-25.4@45R(2)|M~Net "
    "Stock~C(4)@n-25.4@]|M~Quantity~40L(2)|M~Unit~@s10@";
// Three columns, matching the three shown fields that ItemBalanceOnHand queues; a column added
// here needs a shown field at the same position.
constexpr const char* kItemBalanceOnHandFormat =
    "44L(2)|M~Location ID~@s10@110L(2)|M~Description~@s50@100R(2)|M~Qty On Hand~L@n-25.4@";
constexpr const char* kPlainFormat =
    "45L(2)|M~Location ID~@s10@51L(2)|M~Warehouse ID~@s10@100L(2)|M~Description~@s50@";
// The brackets group the five figures under one Quantity heading. They are columns 4 to 8, the
// same numbers ByLocation puts in qtyColumns, and the unit follows as column 9.
constexpr const char* kByLocationFormat =
    "45L(2)|M~Location ID~@s10@51L(2)|M~Warehouse ID~@s10@100L(2)|M~Description~@s50@[45R(2)|M~"
    "On Hand~C@n-25.4@45R(2)|M~In SO~C@n-25.4@45R(2)|M~Available~C@n-25.4@45R(2)|M~In "
    "PO~C@n-25.4@45R(2)|M~Net Stock~C@n-25.4@]|M~Quantity~40L(2)|M~Unit~@s10@";
constexpr const char* kOnHandFormat =
    "45L(2)|M~Location ID~@s10@51L(2)|M~Warehouse ID~@s10@100L(2)|M~Description~@s50@100R(2)|M~"
    "Qty On Hand~L@n-25.4@";
// The location description stands before the warehouse ID here, unlike in the other formats with a
// warehouse column, and Header queues its shown fields in that same order.
constexpr const char* kHeaderFormat =
    "45L(2)|M~Location ID~@s10@100L(2)|M~Location Description~@s50@52L(2)|M~Warehouse "
    "ID~@s10@100L(2)|M~Warehouse Description~@s25@";

// --- Building a member ------------------------------------------------------------------------

struct Member {
    // Callers fill these fields by position. The name and the caption have the same type, so
    // swapping them would still compile.
    const char* procName;
    const char* caption;
    int generation;
    // Decides both the QA condition in the filter and whether most builders select the QA flag.
    Side side;
    Source source;
    // Must suit the view the builder chooses: Balance puts INI27 in the where clause, and
    // StockViews puts vSOA, vPO and vST there.
    ItemRows rows;
    bool saveBrowseFormat;
};

// Fills what all members share. The builder that calls it still has to set the view, format,
// select fields, queue and second tables.
LookupSpec Base(const Member& m) {
    LookupSpec s;
    s.procName = m.procName;
    s.caption = m.caption;
    s.generation = m.generation;
    s.saveBrowseFormat = m.saveBrowseFormat;
    // Captures the two enum values by copy, because the Member is a temporary that is gone once
    // the spec is built. The document is read inside the lambda, so one spec serves every later
    // document.
    s.filter = [side = m.side, source = m.source] { return FamilyFilter(side, source); };
    s.where = [rows = m.rows, source = m.source] { return FamilyWhere(rows, source); };
    // Names the table behind the document buffer in use: the detail table for a line lookup, the
    // header table for a header lookup.
    s.firstTables = {"INLOCATION", m.source == Source::Line ? "INTRANSDTL" : "INTRANSHDR"};
    return s;
}

// Shown fields in column order, then the hidden ones.
void Queue(LookupSpec& s, std::initializer_list<const char*> shown,
           std::initializer_list<const char*> hidden) {
    // Shown fields are numbered from 1 and hidden ones all get 0. Location ID, Description and
    // EndQty thus become columns 1, 2 and 3, and Sorts and qtyColumns rely on those numbers.
    int column = 0;
    for (const char* label : shown) s.queueFields.push_back({label, ++column});
    for (const char* label : hidden) s.queueFields.push_back({label, 0});
}

// The n-th entry sorts by the field of the n-th column.
void Sorts(LookupSpec& s, std::initializer_list<const char*> texts) {
    // Queue must have run first, since the fields are looked up in queueFields. The texts have to
    // follow the column order, as only their position links them to a field.
    int column = 0;
    for (const char* text : texts) {
        ++column;
        std::string field;
        // Hidden fields have column 0 and can never match. In ItemBalanceOnHand the third text,
        // Qty On Hand, finds vIN:EndQty; a text beyond the last column would get an empty field
        // name.
        for (const LookupQueueField& q : s.queueFields)
            if (q.column == column) field = q.label;
        s.sortEntries.push_back({text, field});
    }
}

// Shared start of both balance lists. The functions below append their figures to a copy, so this
// vector stays unchanged.
const std::vector<LookupSelectField> kItemBalanceSelect = {
    {"INL:LocationID", "INL:KEY1"},
    {"INL:Description", ""},
    {"INL:LocationType", ""},
    {"INL:QA_", ""},
    {"INL:Blocked", ""},
    {"INW:ID", "INW:KEY1"},
    {"INW:SiteID", "INW:ZQSITE_"},
    {"INI27:ItemID", "INI27:KEY1"},
    {"INI27:PeriodID", ""},
};

// The figures come from three views: net stock from vST, the purchase order quantity from vPO, and
// the remaining quantities and the unit from vSOA.
std::vector<LookupSelectField> ItemBalanceNetSelect() {
    std::vector<LookupSelectField> f = kItemBalanceSelect;
    f.insert(f.end(), {{"vST:PeriodID", "vST:KEY1"},
                       {"vST:ItemID", ""},
                       {"vST:LocationID", ""},
                       {"vST:NetStock", ""},
                       {"vSOA:QtyOnHand", ""},
                       {"vSOA:QtyInOrder", ""},
                       {"vSOA:QtyAvailable", ""},
                       {"vSOA:QtyUnit", ""},
                       {"vPO:QtyInOrder", ""}});
    return f;
}

// Needs just one figure, EndQty, because the on-hand list has no order or net stock columns.
std::vector<LookupSelectField> ItemBalanceOnHandSelect() {
    std::vector<LookupSelectField> f = kItemBalanceSelect;
    f.push_back({"vIN:EndQty", ""});
    return f;
}

// The stock views by location, with or without the QA flag.
std::vector<LookupSelectField> ByLocationSelect(bool qa) {
    std::vector<LookupSelectField> f = {{"INL:LocationID", "INL:KEY1"},
                                        {"INL:WarehouseID", "INL:FK_INLOCATION_REF_INWAREHOUSE"},
                                        {"INL:Description", ""},
                                        {"INL:LocationType", ""}};
    // The flag goes in before Blocked, so the remaining fields keep the same order on both sides.
    if (qa) f.push_back({"INL:QA_", ""});
    f.insert(f.end(), {{"INL:Blocked", ""},
                       {"vSOA:PeriodID", "vSOA:KEY1"},
                       {"vSOA:ItemID", ""},
                       {"vSOA:QtyOnHand", ""},
                       {"vSOA:QtyInOrder", ""},
                       {"vSOA:QtyAvailable", ""},
                       {"vSOA:QtyUnit", ""},
                       {"vPO:PeriodID", "vPO:KEY1"},
                       {"vPO:ItemID", ""},
                       {"vPO:QtyInOrder", ""},
                       {"vST:PeriodID", "vST:KEY1"},
                       {"vST:ItemID", ""},
                       {"vST:NetStock", ""},
                       {"INW:ID", "INW:KEY1"},
                       {"INW:SiteID", "INW:ZQSITE_"}});
    return f;
}

// Takes the warehouse ID from both tables: INL:WarehouseID fills the shown column, while INW:ID is
// selected with the joined warehouse row.
std::vector<LookupSelectField> BalanceFirstOnHandSelect() {
    return {{"INL:LocationID", "INL:KEY1"},
            {"INL:WarehouseID", "INL:FK_INLOCATION_REF_INWAREHOUSE"},
            {"INL:Description", ""},
            {"INL:LocationType", ""},
            {"INL:QA_", ""},
            {"INL:Blocked", ""},
            {"INI27:ItemID", "INI27:KEY1"},
            {"INI27:PeriodID", ""},
            {"vIN:EndQty", ""},
            {"INW:ID", "INW:KEY1"},
            {"INW:SiteID", "INW:ZQSITE_"}};
}

// --- The members ------------------------------------------------------------------------------

// Net stock under the item's balance row (line: SelectLocation_ItemBalPrdComp; header: ...2).
LookupSpec ItemBalanceNet(const Member& m, std::initializer_list<const char*> sorts) {
    LookupSpec s = Base(m);
    s.view = ItemBalanceView();
    s.format = kItemBalanceFormat;
    s.selectFields = ItemBalanceNetSelect();
    Queue(s,
          {"INL:LocationID", "INL:Description", "vSOA:QtyOnHand", "vSOA:QtyInOrder",
           "vSOA:QtyAvailable", "vPO:QtyInOrder", "vST:NetStock", "vSOA:QtyUnit"},
          {"INW:SiteID", "INL:Blocked", "INL:QA_", "INL:LocationType", "INI27:ItemID",
           "INI27:PeriodID"});
    Sorts(s, sorts);
    // Column numbers as Queue assigned them: 3 is on hand and 7 is net stock. Column 8 is the
    // unit, which is text and so stays out.
    s.qtyColumns = {3, 4, 5, 6, 7};
    // Listed in the order in which ItemBalanceView joins them.
    s.secondTables = {"INWAREHOUSE", "INITEMBALANCE", "VSTOCKNET", "VSO_AVAILABLE",
                      "VPO_AVAILABLE"};
    return s;
}

// Counterpart of ItemBalanceNet for when net stock is not calculated: the same hidden fields and
// where clause, but one quantity column.
LookupSpec ItemBalanceOnHand(const Member& m, std::initializer_list<const char*> sorts) {
    LookupSpec s = Base(m);
    s.view = ItemBalanceOnHandView();
    s.format = kItemBalanceOnHandFormat;
    s.selectFields = ItemBalanceOnHandSelect();
    Queue(s, {"INL:LocationID", "INL:Description", "vIN:EndQty"},
          {"INW:SiteID", "INL:Blocked", "INL:QA_", "INL:LocationType", "INI27:ItemID",
           "INI27:PeriodID"});
    // The caller supplies the texts because the line and header lookups word the first entry
    // differently.
    Sorts(s, sorts);
    s.qtyColumns = {3};
    s.secondTables = {"INWAREHOUSE", "INITEMBALANCE", "VINITEMBALANCE"};
    return s;
}

// Every location of the family without figures (services, receipts without net stock).
LookupSpec Plain(const Member& m, std::vector<std::string> hiddenExtra) {
    // The QA flag is selected only where the filter tests it. An issuing caller also names it in
    // hiddenExtra to bring it into the queue.
    const bool qa = m.side == Side::Issuing;
    LookupSpec s = Base(m);
    s.view = WarehouseView();
    s.format = kPlainFormat;
    s.selectFields = {{"INL:LocationID", "INL:KEY1"},
                      {"INL:WarehouseID", "INL:FK_INLOCATION_REF_INWAREHOUSE"},
                      {"INL:Description", ""},
                      {"INL:LocationType", ""}};
    if (qa) s.selectFields.push_back({"INL:QA_", ""});
    s.selectFields.push_back({"INL:Blocked", ""});
    s.selectFields.push_back({"INW:ID", "INW:KEY1"});
    // The site is the one extra that is not already selected, so it is added here when a caller
    // asks to queue it. The filter tests the site either way.
    for (const std::string& extra : hiddenExtra)
        if (extra == "INW:SiteID") s.selectFields.push_back({"INW:SiteID", "INW:ZQSITE_"});
    Queue(s, {"INL:LocationID", "INL:WarehouseID", "INL:Description"}, {});
    // Queue accepts only literal lists, so the caller's extras are appended here with column 0,
    // the value for hidden fields.
    for (const std::string& extra : hiddenExtra) s.queueFields.push_back({extra, 0});
    s.secondTables = {"INWAREHOUSE"};
    // No sort entries are set yet; each caller adds its own with Sorts once the queue exists.
    return s;
}

// The caller's hidden list should name INL:QA_ only for an issuing member, because the flag is not
// selected for a receiving one.
LookupSpec ByLocation(const Member& m, std::initializer_list<const char*> hidden) {
    const bool qa = m.side == Side::Issuing;
    LookupSpec s = Base(m);
    s.view = ByLocationView();
    s.format = kByLocationFormat;
    s.selectFields = ByLocationSelect(qa);
    Queue(
        s,
        {"INL:LocationID", "INL:WarehouseID", "INL:Description", "vSOA:QtyOnHand",
         "vSOA:QtyInOrder", "vSOA:QtyAvailable", "vPO:QtyInOrder", "vST:NetStock", "vSOA:QtyUnit"},
        hidden);
    // Nine texts for nine shown columns; adding or moving a column means changing this list, the
    // format and qtyColumns together.
    Sorts(s, {"ID", "Warehouse", "Description", "Qty On Hand", "Qty In SO", "Qty Available",
              "Qty In PO", "Net Stock", "Unit"});
    s.qtyColumns = {4, 5, 6, 7, 8};
    s.secondTables = {"VSO_AVAILABLE", "VPO_AVAILABLE", "VSTOCKNET", "INWAREHOUSE"};
    return s;
}

// Lists the warehouse ID as column 2, which moves the single quantity to column 4, compared with
// column 3 in ItemBalanceOnHand.
LookupSpec BalanceFirstOnHand(const Member& m) {
    LookupSpec s = Base(m);
    s.view = BalanceFirstOnHandView();
    s.format = kOnHandFormat;
    s.selectFields = BalanceFirstOnHandSelect();
    Queue(s, {"INL:LocationID", "INL:WarehouseID", "INL:Description", "vIN:EndQty"},
          {"INW:SiteID", "INL:Blocked", "INL:QA_", "INL:LocationType", "INI27:ItemID",
           "INI27:PeriodID"});
    Sorts(s, {"Location ID", "Warehouse ID", "Description", "Qty On Hand"});
    s.qtyColumns = {4};
    s.secondTables = {"INITEMBALANCE", "VINITEMBALANCE", "INWAREHOUSE"};
    return s;
}

// Shows warehouse descriptions beside location descriptions and no quantities, so its members use
// ItemRows::None and need no item.
LookupSpec Header(const Member& m) {
    const bool qa = m.side == Side::Issuing;
    LookupSpec s = Base(m);
    s.view = WarehouseView();
    s.format = kHeaderFormat;
    s.selectFields = {{"INL:LocationID", "INL:KEY1"},
                      {"INL:WarehouseID", "INL:FK_INLOCATION_REF_INWAREHOUSE"},
                      {"INL:Description", ""},
                      {"INL:LocationType", ""}};
    if (qa) s.selectFields.push_back({"INL:QA_", ""});
    s.selectFields.insert(s.selectFields.end(), {{"INL:Blocked", ""},
                                                 {"INW:ID", "INW:KEY1"},
                                                 {"INW:Description", ""},
                                                 {"INW:SiteID", "INW:ZQSITE_"}});
    Queue(s, {"INL:LocationID", "INL:Description", "INL:WarehouseID", "INW:Description"},
          {"INW:SiteID", "INL:Blocked"});
    // Appended after Queue to keep the flag between Blocked and LocationType. Its column is 0, so
    // the sort numbering below is unaffected.
    if (qa) s.queueFields.push_back({"INL:QA_", 0});
    s.queueFields.push_back({"INL:LocationType", 0});
    // Only the wording of the first entry depends on the side; both texts sort by INL:LocationID.
    Sorts(s, {qa ? "LocationID" : "Location ID", "Location Description", "Warehouse ID",
              "Warehouse Description"});
    s.secondTables = {"INWAREHOUSE"};
    return s;
}

constexpr auto L = Source::Line;
constexpr auto H = Source::Header;
constexpr auto Issue = Side::Issuing;
constexpr auto Receive = Side::Receiving;

// The hidden figure keys of the by-location members, with or without the QA flag.
#define ZK_VIEW_KEYS \
    "vST:PeriodID", "vST:ItemID", "vPO:PeriodID", "vPO:ItemID", "vSOA:PeriodID", "vSOA:ItemID"

}  // namespace

// --- Line lookups ------------------------------------------------------------------------------

void SelectLocation_ItemBalPrdComp() {
    // The static is built on the first call and reused afterwards. That is sound because it holds
    // no document values, only the lambdas that read them.
    static const LookupSpec spec = ItemBalanceNet(
        {"SelectLocation_ItemBalPrdComp", "Select Location", 1, Issue, L, ItemRows::Balance, false},
        {"LocationID", "Description", "Qty On Hand", "Qty In SO", "Qty Available", "Qty In PO",
         "Net Stock", "Unit"});
    RunLookup(spec);
}

void SelectLocation_ItemBalPrdComp_NC() {
    static const LookupSpec spec =
        ItemBalanceOnHand({"SelectLocation_ItemBalPrdComp_NC", "Select LocationID", 1, Issue, L,
                           ItemRows::Balance, false},
                          {"Location ID", "Description", "Qty On Hand"});
    RunLookup(spec);
}

// Asks for no balance or stock row, so a location is listed even when the item has no figures
// there.
void SelectLocation_ServicesPrdComp() {
    // The lambda runs once, so that Sorts can finish the spec before it becomes const.
    static const LookupSpec spec = [] {
        LookupSpec s =
            Plain({"SelectLocation_ServicesPrdComp", "Location", 2, Issue, L, ItemRows::None, true},
                  {"INL:Blocked", "INL:QA_", "INL:LocationType"});
        Sorts(s, {"Location ID", "Warehouse ID", "Description"});
        return s;
    }();
    RunLookup(spec);
}

// Differs from SelectLocation_ItemBalPrdComp in what a location needs: a row in each of the three
// stock views instead of a balance row.
void SelectLocation_PrdComp() {
    static const LookupSpec spec =
        ByLocation({"SelectLocation_PrdComp", "Location", 2, Issue, L, ItemRows::StockViews, false},
                   {"INW:SiteID", "INL:Blocked", "INL:QA_", "INL:LocationType", ZK_VIEW_KEYS});
    RunLookup(spec);
}

void SelectLocation_PrdComp_NC() {
    static const LookupSpec spec = BalanceFirstOnHand(
        {"SelectLocation_PrdComp_NC", "Location", 2, Issue, L, ItemRows::Balance, false});
    RunLookup(spec);
}

// Being a receiving list it includes QA locations. The view keys are still selected but not
// queued, unlike in SelectLocation_PrdResult2.
void SelectLocation_PrdResult() {
    static const LookupSpec spec = ByLocation(
        {"SelectLocation_PrdResult", "Location", 2, Receive, L, ItemRows::StockViews, true},
        {"INL:Blocked", "INL:LocationType"});
    RunLookup(spec);
}

// Without net stock the receiving list drops the item conditions altogether, so locations that
// have never held the item can be chosen.
void SelectLocation_PrdResult_NC() {
    static const LookupSpec spec = [] {
        LookupSpec s =
            Plain({"SelectLocation_PrdResult_NC", "Location", 2, Receive, L, ItemRows::None, true},
                  {"INL:Blocked", "INL:LocationType"});
        Sorts(s, {"Location ID", "Warehouse ID", "Description"});
        return s;
    }();
    RunLookup(spec);
}

// --- Header lookups ---------------------------------------------------------------------------

void SelectLocation_HdrComp() {
    // ItemRows::None means the where clause holds only the login check, so INGlo.ItemID does not
    // affect this list.
    static const LookupSpec spec =
        Header({"SelectLocation_HdrComp", "Select LocationID", 1, Issue, H, ItemRows::None, false});
    RunLookup(spec);
}

void SelectLocation_HdrResult() {
    static const LookupSpec spec =
        Header({"SelectLocation_HdrResult", "Location", 2, Receive, H, ItemRows::None, true});
    RunLookup(spec);
}

// Same list as SelectLocation_ItemBalPrdComp, but with the site and period from INT4 and the item
// from INGlo.
void SelectLocation_ItemBalPrdComp2() {
    static const LookupSpec spec =
        ItemBalanceNet({"SelectLocation_ItemBalPrdComp2", "Select Location", 1, Issue, H,
                        ItemRows::Balance, false},
                       {"LocationID", "Description", "Qty On Hand", "Qty In SO", "Qty Available",
                        "Qty In PO", "Net Stock", "Unit"});
    RunLookup(spec);
}

void SelectLocation_ItemBalPrdComp2_NC() {
    static const LookupSpec spec =
        ItemBalanceOnHand({"SelectLocation_ItemBalPrdComp2_NC", "Select Location", 1, Issue, H,
                           ItemRows::Balance, false},
                          {"LocationID", "Description", "Qty On Hand"});
    RunLookup(spec);
}

void SelectLocation_PrdComp2() {
    static const LookupSpec spec = ByLocation(
        {"SelectLocation_PrdComp2", "Location", 2, Issue, H, ItemRows::StockViews, false},
        {"INW:SiteID", "INL:Blocked", "INL:QA_", "INL:LocationType", ZK_VIEW_KEYS});
    RunLookup(spec);
}

void SelectLocation_PrdComp2_NC() {
    static const LookupSpec spec = BalanceFirstOnHand(
        {"SelectLocation_PrdComp2_NC", "Location", 2, Issue, H, ItemRows::Balance, false});
    RunLookup(spec);
}

// Still requires the item's row in all three stock views, although it is a receiving list; the _NC
// lookup below has no such condition.
void SelectLocation_PrdResult2() {
    static const LookupSpec spec = ByLocation(
        {"SelectLocation_PrdResult2", "Location", 2, Receive, H, ItemRows::StockViews, false},
        {"INW:SiteID", "INL:Blocked", "INL:LocationType", ZK_VIEW_KEYS});
    RunLookup(spec);
}

void SelectLocation_PrdResult2_NC() {
    static const LookupSpec spec = [] {
        LookupSpec s =
            Plain({"SelectLocation_PrdResult2_NC", "Location", 2, Receive, H, ItemRows::None, true},
                  {"INW:SiteID", "INL:Blocked", "INL:LocationType"});
        Sorts(s, {"ID", "Warehouse", "Description"});
        return s;
    }();
    RunLookup(spec);
}

#undef ZK_VIEW_KEYS

// --- Dispatchers ------------------------------------------------------------------------------

namespace {

// The component line's item, as the dispatchers read its type. A code that is not an item
// leaves no other item's type behind.
void FetchLineItem() {
    // The key field must be set before the fetch. This overwrites the shared INI26 buffer, where
    // the dispatchers then read ItemType.
    INI26.ItemID = INT2.ItemID;
    FENTU::RELATIONMANAGER& items = FENTU::Relate(INI26);
    items.Open();
    if (items.Me().Fetch("KEY1") != FENTU::Level_Benign) {
        // Clear also empties the key field, so the code is saved first and put back afterwards.
        const auto id = INI26.ItemID;
        INI26.Clear();
        INI26.ItemID = id;
    }
    // Reached whether or not the item was found, so each Open has its Close.
    items.Close();
}

// Only the value 1 counts as on. The switch is read at each call, so a change takes effect at the
// next dispatch.
bool NetStock() { return GLO.CALCULATENETSTOCK.Get() == 1; }

}  // namespace

void IN_CHOOSE_LOCATIONPRDCOMP() {
    FetchLineItem();
    // The type is tested before the net stock switch, so an item of type 3 gets the services list
    // even when the switch is 1.
    if (INI26.ItemType == 3)
        SelectLocation_ServicesPrdComp();
    else if (NetStock())
        SelectLocation_ItemBalPrdComp();
    else
        SelectLocation_ItemBalPrdComp_NC();
}

// Decides as IN_CHOOSE_LOCATIONPRDCOMP does, but opens the lists that also show the warehouse ID.
void IN_CHOOSE_LOCATIONPRDCOMP_BGT() {
    FetchLineItem();
    if (INI26.ItemType == 3)
        SelectLocation_ServicesPrdComp();
    else if (NetStock())
        SelectLocation_PrdComp();
    else
        SelectLocation_PrdComp_NC();
}

// Does not fetch the item, since the receiving choice depends on the net stock switch alone.
void IN_CHOOSE_LOCATIONPRDRESULT() {
    if (NetStock())
        SelectLocation_PrdResult();
    else
        SelectLocation_PrdResult_NC();
}

void IN_CHOOSE_LOCATIONPRD2() {
    // Every value other than 2, including an unset 0, opens the issuing list.
    if (INGlo.ConvertType.Get() == 2)
        SelectLocation_HdrResult();
    else
        SelectLocation_HdrComp();
}

// Takes the opposite side to IN_CHOOSE_LOCATIONPRD2: for convert type 1 this one opens a receiving
// list and that one an issuing list, and for type 2 the sides swap.
void IN_CHOOSE_LOCATIONPRD() {
    if (INGlo.ConvertType.Get() == 1)
        NetStock() ? SelectLocation_PrdResult2() : SelectLocation_PrdResult2_NC();
    else
        NetStock() ? SelectLocation_ItemBalPrdComp2() : SelectLocation_ItemBalPrdComp2_NC();
}

// Matches IN_CHOOSE_LOCATIONPRD for convert type 1. Otherwise it opens the lists with a warehouse
// column: with net stock on, SelectLocation_PrdComp2 instead of SelectLocation_ItemBalPrdComp2.
void IN_CHOOSE_LOCATIONPRD1() {
    if (INGlo.ConvertType.Get() == 1)
        NetStock() ? SelectLocation_PrdResult2() : SelectLocation_PrdResult2_NC();
    else
        NetStock() ? SelectLocation_PrdComp2() : SelectLocation_PrdComp2_NC();
}

}  // namespace ZEMBRALOKUT
