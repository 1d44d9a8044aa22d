// Schema creation: every described table (DDL from its description) and every view (SELECT from
// Views.cpp), and the row counts of a database. Demo rows and test fixtures live elsewhere.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/sql/Connection.h"

namespace database {

// Creates every table, index and view of the data model in one transaction. Tables that exist
// are kept with their rows; views are dropped and created again, so their definitions follow the
// program. Running it twice changes nothing. Throws sql::SqlError and leaves the database as it
// was when a statement fails.
void CreateSchema(sql::Connection& conn);

// The data model's tables the database lacks, by their names in SQL; empty for a complete
// schema. Reads only.
std::vector<std::string> MissingTables(sql::Connection& conn);

// The unique indexes beyond the tables' described keys (run by CreateSchema after the tables).
std::vector<std::string> IntegrityDdl();

// Rows per table (not views), in the data model's order, by declared name.
std::vector<std::pair<std::string, std::int64_t>> RowCounts(sql::Connection& conn);

}  // namespace database
