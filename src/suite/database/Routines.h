// The database routines (stored procedures and functions) that the module calls by name, each a
// C++ routine over the connection, registered so that SQL can call it. One registration per family.
#pragma once

#include "platform/sql/Connection.h"

namespace database {

// Every routine below, on this connection.
void RegisterRoutines(sql::Connection& conn);

// Approval lines, approval rights and the exception log; unposting, voiding, the edit/delete log.
void RegisterDocumentRoutines(sql::Connection& conn);
// Bill-of-materials explosion, line generation, lot numbering, result percentages, negative lots.
void RegisterProductionRoutines(sql::Connection& conn);
// Cost simulations: copying, budget posting and unposting, rate and budget checks, budget lines.
void RegisterCostSimulationRoutines(sql::Connection& conn);
// Count lists, count-result lots, balances and unit conversion; adjustments and their cancelling.
void RegisterStockTakeRoutines(sql::Connection& conn);
// The lot rows of a count result.
void RegisterCountResultRoutines(sql::Connection& conn);
// Standard-cost revaluation lists and processing; the inventory value write-off.
void RegisterRevaluationRoutines(sql::Connection& conn);

}  // namespace database
