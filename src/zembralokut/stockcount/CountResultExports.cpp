// Export rows of the count-result family: the chooser, the two count-result windows and their
// two forms.
#include "zembralokut/stockcount/CountResult.h"
#include "zembralokut/stockcount/StockCountExports.h"

namespace ZEMBRALOKUT {

std::vector<ExportedProcedure> CountResultExports() {
    return {
        ModuleExport<&CHOOSE_COUNTRESULT>("CHOOSE_COUNTRESULT", "OneLotOneRow"),
        ModuleExport<&TCountResult>("TCountResult"),
        ModuleExport<&TCountResult_Lot>("TCountResult_Lot"),
        ModuleExport<&FCountResult>("FCountResult"),
        ModuleExport<&fINCountResultLot>("fINCountResultLot"),
    };
}

}  // namespace ZEMBRALOKUT
