// Document routines: not built yet.
#include "suite/database/Routines.h"

namespace database {

void RegisterDocumentRoutines(sql::Connection&) {}

}  // namespace database
