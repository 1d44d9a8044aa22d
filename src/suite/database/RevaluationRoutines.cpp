// Revaluation routines: not built yet.
#include "suite/database/Routines.h"

namespace database {

void RegisterRevaluationRoutines(sql::Connection&) {}

}  // namespace database
