// StockTake routines: not built yet.
#include "suite/database/Routines.h"

namespace database {

void RegisterStockTakeRoutines(sql::Connection&) {}

}  // namespace database
