// Opening the suite's database: the connection and every routine the module calls by name, so a
// statement that names a database function finds it on whichever connection a thread opened.
#pragma once

#include <memory>
#include <string>

#include "platform/sql/Connection.h"

namespace database {

// Registers the suite's routines (report functions, ...) on an open connection.
void RegisterSuiteRoutines(sql::Connection& conn);

// Opens the database file and registers the routines on it. Throws sql::SqlError.
std::unique_ptr<sql::Connection> OpenSuiteDatabase(const std::string& path);

}  // namespace database
