// CountResult routines: not built yet.
#include "suite/database/Routines.h"

namespace database {

void RegisterCountResultRoutines(sql::Connection&) {}

}  // namespace database
