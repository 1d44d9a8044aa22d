// Export rows of the StockTake family: the stocktake browse, its order form, the two count-list
// preparations and the processing dialog.
#include "zembralokut/stockcount/StockCountExports.h"
#include "zembralokut/stockcount/StockTake.h"
#include "zembralokut/stockcount/TProcessAdjustment.h"

namespace ZEMBRALOKUT {

std::vector<ExportedProcedure> StockTakeExports() {
    return {
        ModuleExport<&TStockTake>("TStockTake"),
        ModuleExport<&FStockTake>("FStockTake"),
        ModuleExport<&TPrepareResult>("TPrepareResult", "OrderNo, OrderDate"),
        ModuleExport<&TPrepareResult_2>("TPrepareResult_2", "OrderNo, OrderDate"),
        ModuleExport<&TProcessAdjustment>("TProcessAdjustment", "OrderNo, OrderDate"),
    };
}

}  // namespace ZEMBRALOKUT
