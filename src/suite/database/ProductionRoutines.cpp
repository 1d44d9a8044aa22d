// Production routines: not built yet.
#include "suite/database/Routines.h"

namespace database {

void RegisterProductionRoutines(sql::Connection&) {}

}  // namespace database
