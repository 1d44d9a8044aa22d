// Export rows of the Revaluation family: the revaluation orders, their lines and processing, and
// the value write-off.
#include "zembralokut/stockcount/Revaluation.h"
#include "zembralokut/stockcount/StockCountExports.h"

namespace ZEMBRALOKUT {

std::vector<ExportedProcedure> RevaluationExports() {
    return {
        ModuleExport<&TRevalueStdCost>("TRevalueStdCost"),
        ModuleExport<&fRevalueStdCost>("fRevalueStdCost"),
        ModuleExport<&TPrepareRevalue>("TPrepareRevalue", "OrderNo OrderDate"),
        ModuleExport<&TCountResultValue>("TCountResultValue"),
        ModuleExport<&fCountResultValue>("fCountResultValue"),
        ModuleExport<&TProcessAdj_Revalue>("TProcessAdj_Revalue", "OrderNo OrderDate"),
        ModuleExport<&Pre_WriteOff_Value>("Pre_WriteOff_Value"),
    };
}

}  // namespace ZEMBRALOKUT
