// The line extra-field code lookups 2 to 4 as suite-browse code lists.
#include "suite/fentu/TZQDETAILP.h"

#include "suite/fentu/FENTU.h"
#include "suite/fentu/SuiteBrowse.h"
#include "suite/tables/CoreTables.h"

namespace FENTU {
namespace {

// Runs the suite browse over one of three code tables; the public procedures differ only in the
// name, caption and table description they pass, while the shared helper adds the ID and Code
// columns and the host settings.
void RunCodeList(const char* procedure, const char* caption, const data::TableDesc& table) {
    RunSuiteBrowse(CodeListSpec(procedure, caption, table, "ID", "Code", Binding().HostSettings()));
}

}  // namespace

void TZQDETAIL2P() { RunCodeList("TZQDETAIL2P", "Select Line Field 2", ZQDETAIL2_Record::Desc()); }
void TZQDETAIL3P() { RunCodeList("TZQDETAIL3P", "Select Line Field 3", ZQDETAIL3_Record::Desc()); }
void TZQDETAIL4P() { RunCodeList("TZQDETAIL4P", "Select Line Field 4", ZQDETAIL4_Record::Desc()); }

}  // namespace FENTU
