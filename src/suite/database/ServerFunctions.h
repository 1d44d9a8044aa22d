// The database functions that statements call inside their conditions and lists, as functions
// of a server that cannot call back into the program (PostgreSQL, in PL/pgSQL). The SQLite
// backend runs the C++ bodies registered by the routines instead.
#pragma once

#include "platform/sql/Connection.h"

namespace database {

// Creates or replaces every server function; part of the schema.
void CreateServerFunctions(sql::Connection& conn);

}  // namespace database
