// Export rows of the CountResult family (none built yet).
#include "zembralokut/stockcount/StockCountExports.h"

namespace ZEMBRALOKUT {

std::vector<ExportedProcedure> CountResultExports() { return {}; }

}  // namespace ZEMBRALOKUT
