// Export rows of the item lookups, the project-item lookup and the stocktake location lookup.
#include "zembralokut/lookups/ItemLookups.h"
#include "zembralokut/lookups/LookupExports.h"

namespace ZEMBRALOKUT {

// Builds a fresh list on each call, pairing each lookup function, bound as a template argument,
// with its name as text and, where it takes arguments, its parameter names.
std::vector<ExportedProcedure> ItemLookupExports() {
    // The second string follows the function's signature in order, separated by spaces: "SiteID
    // EntityID" matches SelectLocation_StockTake(SiteID, EntityID).
    return {
        ModuleExport<&Select_BudgetItem>("Select_BudgetItem", "BarcodeMode"),
        ModuleExport<&SelectItem2>("SelectItem2"),
        ModuleExport<&SelectItem2_STD>("SelectItem2_STD"),
        ModuleExport<&SelectItem_Barcode_STD>("SelectItem_Barcode_STD"),
        ModuleExport<&SelectItem>("SelectItem"),
        ModuleExport<&SelectItemStd>("SelectItemStd"),
        ModuleExport<&SelectZQProjectItem_Ship_STD>("SelectZQProjectItem_Ship_STD",
                                                    "ProjectID BarcodeMode"),
        ModuleExport<&SelectLocation_StockTake>("SelectLocation_StockTake", "SiteID EntityID"),
    };
}

}  // namespace ZEMBRALOKUT
