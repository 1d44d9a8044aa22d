// The KORVELANTI lookups as suite-browse specs. The window, its filter of blocked rows and codes
// and the hand-over of the chosen row are SuiteBrowse's.
#include "suite/korvelanti/Lookups.h"

#include <string>

#include "suite/fentu/SuiteBrowse.h"
#include "suite/korvelanti/KORVELANTI.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/MasterTables.h"

namespace KORVELANTI {
namespace {

using FENTU::SuiteBrowseSpec;

// Blocked codes may no longer be chosen; the suite browse leaves them out.
void RunCodeList(const char* procedure, const char* caption, const data::TableDesc& table) {
    FENTU::RunSuiteBrowse(
        FENTU::CodeListSpec(procedure, caption, table, "ID", "Code", Binding().HostSettings()));
}

}  // namespace

void SELECTITEM_BARCODE() {
    SuiteBrowseSpec s;
    s.procedure = "SELECTITEM_BARCODE";
    s.caption = "Select Item by Barcode";
    s.table = &INITEM_Record::Desc();
    s.settings = Binding().HostSettings();
    s.columns = {{"INI26:Barcode", "Barcode", "@s20", 80},
                 {"INI26:ItemID", "Item ID", "@s20", 80},
                 {"INI26:Description", "Description", "@s50", 200},
                 {"INI26:Inventory_Unit", "Unit", "@s10", 40}};
    s.hidden = {"INI26:UnitSetID", "INI26:Unit2", "INI26:ItemType", "INI26:Lot_"};
    s.sorts = {{"Barcode", "INI26:Barcode"},
               {"Item ID", "INI26:ItemID"},
               {"Description", "INI26:Description"}};
    // An item without a barcode cannot be found by one.
    s.filter = {R"(INI26."Barcode" is not null and INI26."Barcode" <> ?)", {std::string()}};
    FENTU::RunSuiteBrowse(s);
}

void TZQHEADER1() { RunCodeList("TZQHEADER1", "Select Header Field 1", ZQHEADER1_Record::Desc()); }
void TZQHEADER2() { RunCodeList("TZQHEADER2", "Select Header Field 2", ZQHEADER2_Record::Desc()); }
void TZQHEADER3() { RunCodeList("TZQHEADER3", "Select Header Field 3", ZQHEADER3_Record::Desc()); }
void TZQHEADER4() { RunCodeList("TZQHEADER4", "Select Header Field 4", ZQHEADER4_Record::Desc()); }
void TZQDETAIL1() { RunCodeList("TZQDETAIL1", "Select Line Field 1", ZQDETAIL1_Record::Desc()); }

}  // namespace KORVELANTI
