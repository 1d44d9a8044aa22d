// Export rows of the StockTake family (none built yet).
#include "zembralokut/stockcount/StockCountExports.h"

namespace ZEMBRALOKUT {

std::vector<ExportedProcedure> StockTakeExports() { return {}; }

}  // namespace ZEMBRALOKUT
