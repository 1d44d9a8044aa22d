// Export rows of the location lookups: the line and header lookups and their dispatchers.
#include "zembralokut/lookups/LocationLookups.h"
#include "zembralokut/lookups/LookupExports.h"

namespace ZEMBRALOKUT {

// Builds the table that pairs each location lookup and each dispatcher with the text name it is
// exported under. The six dispatchers come first, then the line and header lookups they choose
// between. Each row takes the function's address as a template argument, so a renamed or removed
// function stops the build here. The vector is made afresh on each call and handed to the caller,
// and nothing is opened or read while it is built.
std::vector<ExportedProcedure> LocationLookupExports() {
    // The quoted name is separate from the function address and the compiler does not compare
    // them, so both must be changed together when a lookup is renamed.
    return {
        ModuleExport<&IN_CHOOSE_LOCATIONPRDCOMP>("IN_CHOOSE_LOCATIONPRDCOMP"),
        ModuleExport<&IN_CHOOSE_LOCATIONPRDCOMP_BGT>("IN_CHOOSE_LOCATIONPRDCOMP_BGT"),
        ModuleExport<&IN_CHOOSE_LOCATIONPRDRESULT>("IN_CHOOSE_LOCATIONPRDRESULT"),
        ModuleExport<&IN_CHOOSE_LOCATIONPRD2>("IN_CHOOSE_LOCATIONPRD2"),
        ModuleExport<&IN_CHOOSE_LOCATIONPRD>("IN_CHOOSE_LOCATIONPRD"),
        ModuleExport<&IN_CHOOSE_LOCATIONPRD1>("IN_CHOOSE_LOCATIONPRD1"),
        ModuleExport<&SelectLocation_ItemBalPrdComp>("SelectLocation_ItemBalPrdComp"),
        ModuleExport<&SelectLocation_ItemBalPrdComp_NC>("SelectLocation_ItemBalPrdComp_NC"),
        ModuleExport<&SelectLocation_ServicesPrdComp>("SelectLocation_ServicesPrdComp"),
        ModuleExport<&SelectLocation_PrdComp>("SelectLocation_PrdComp"),
        ModuleExport<&SelectLocation_PrdComp_NC>("SelectLocation_PrdComp_NC"),
        ModuleExport<&SelectLocation_PrdResult>("SelectLocation_PrdResult"),
        ModuleExport<&SelectLocation_PrdResult_NC>("SelectLocation_PrdResult_NC"),
        ModuleExport<&SelectLocation_HdrComp>("SelectLocation_HdrComp"),
        ModuleExport<&SelectLocation_HdrResult>("SelectLocation_HdrResult"),
        ModuleExport<&SelectLocation_ItemBalPrdComp2>("SelectLocation_ItemBalPrdComp2"),
        ModuleExport<&SelectLocation_ItemBalPrdComp2_NC>("SelectLocation_ItemBalPrdComp2_NC"),
        ModuleExport<&SelectLocation_PrdComp2>("SelectLocation_PrdComp2"),
        ModuleExport<&SelectLocation_PrdComp2_NC>("SelectLocation_PrdComp2_NC"),
        ModuleExport<&SelectLocation_PrdResult2>("SelectLocation_PrdResult2"),
        ModuleExport<&SelectLocation_PrdResult2_NC>("SelectLocation_PrdResult2_NC"),
    };
}

}  // namespace ZEMBRALOKUT
