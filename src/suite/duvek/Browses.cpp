// The DUVEK browses as suite-browse specs: which table, columns and sort entries each shows.
// The window, its filter of blocked rows and the hand-over of the chosen row are SuiteBrowse's.
#include "suite/duvek/Browses.h"

#include "suite/duvek/DUVEK.h"
#include "suite/fentu/SuiteBrowse.h"
#include "suite/tables/MasterTables.h"

namespace DUVEK {
namespace {

using FENTU::SuiteBrowseSpec;

// The common path of the six browses over plain code tables: CodeListSpec makes the whole spec, so
// each caller passes only what differs. codeField is the bare column name, such as ItemGroupID,
// without the record prefix that the labels in TINITEM and TINLOCATION carry.
void RunCodeList(const char* procedure, const char* caption, const data::TableDesc& table,
                 const char* codeField, const char* codeHeader) {
    FENTU::RunSuiteBrowse(FENTU::CodeListSpec(procedure, caption, table, codeField, codeHeader,
                                              Binding().HostSettings()));
}

}  // namespace

// Fills the spec itself, since its columns and sorts go beyond what RunCodeList takes.
void TINITEM() {
    SuiteBrowseSpec s;
    s.procedure = "TINITEM";
    s.caption = "Select Item";
    s.table = &INITEM_Record::Desc();
    // Asked for on each run, so the browse gets what the binding holds at that moment.
    s.settings = Binding().HostSettings();
    // Labels are PREFIX:Name. ResolveField takes INI26 as a table's record prefix and ItemID as
    // one of its fields, and throws std::invalid_argument if either is unknown, so a misspelt
    // label still compiles.
    s.columns = {{"INI26:ItemID", "Item ID", "@s20", 80},
                 {"INI26:Description", "Description", "@s50", 200},
                 {"INI26:Inventory_Unit", "Unit", "@s10", 40},
                 {"INI26:ItemGroupID", "Group", "@s11", 40, true},
                 {"INI26:ItemType", "Type", "@s5", 28, true}};
    // Listed apart from the columns, hence without header, picture or width.
    s.hidden = {"INI26:Barcode", "INI26:UnitSetID", "INI26:Unit2", "INI26:Lot_"};
    s.sorts = {{"Item ID", "INI26:ItemID"},
               {"Description", "INI26:Description"},
               {"Group", "INI26:ItemGroupID"}};
    FENTU::RunSuiteBrowse(s);
}

void TINITEMGROUP() {
    RunCodeList("TINITEMGROUP", "Select Item Group", INITEMGROUP_Record::Desc(), "ItemGroupID",
                "Group ID");
}

void TINITEMCATEGORY() {
    RunCodeList("TINITEMCATEGORY", "Select Item Category", INITEMCATEGORY_Record::Desc(),
                "ItemCategoryID", "Category ID");
}

void TINITEMBRAND() {
    RunCodeList("TINITEMBRAND", "Select Item Brand", INITEMBRAND_Record::Desc(), "ItemBrandID",
                "Brand ID");
}

void TINITEMMODEL() {
    RunCodeList("TINITEMMODEL", "Select Item Model", INITEMMODEL_Record::Desc(), "ItemModelID",
                "Model ID");
}

void TINABCCLASS() {
    RunCodeList("TINABCCLASS", "Select ABC Class", INABCCLASS_Record::Desc(), "ClassID",
                "Class ID");
}

void TINGLGROUP() {
    // The code field is just ID here, so the header has to say what the code stands for.
    RunCodeList("TINGLGROUP", "Select G/L Group", INGLGROUP_Record::Desc(), "ID", "G/L Group");
}

void TINLOCATION() {
    SuiteBrowseSpec s;
    s.procedure = "TINLOCATION";
    s.caption = "Select Location";
    s.table = &INLOCATION_Record::Desc();
    s.settings = Binding().HostSettings();
    s.columns = {{"INL:LocationID", "Location ID", "@s10", 56},
                 {"INL:Description", "Description", "@s50", 160},
                 {"INL:WarehouseID", "Warehouse", "@s10", 56}};
    s.hidden = {"INL:LocationType", "INL:QA_", "INL:UseLot_"};
    // Several locations can share a warehouse, so that field alone does not settle the order of
    // rows.
    s.sorts = {{"Location ID", "INL:LocationID"},
               {"Description", "INL:Description"},
               {"Warehouse", "INL:WarehouseID"}};
    FENTU::RunSuiteBrowse(s);
}

}  // namespace DUVEK
