// Export rows of the Revaluation family (none built yet).
#include "zembralokut/stockcount/StockCountExports.h"

namespace ZEMBRALOKUT {

std::vector<ExportedProcedure> RevaluationExports() { return {}; }

}  // namespace ZEMBRALOKUT
