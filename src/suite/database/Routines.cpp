// The one list of routine families a connection carries.
#include "suite/database/Routines.h"

namespace database {

void RegisterRoutines(sql::Connection& conn) {
    RegisterDocumentRoutines(conn);
    RegisterProductionRoutines(conn);
    RegisterCostSimulationRoutines(conn);
    RegisterStockTakeRoutines(conn);
    RegisterCountResultRoutines(conn);
    RegisterRevaluationRoutines(conn);
}

}  // namespace database
