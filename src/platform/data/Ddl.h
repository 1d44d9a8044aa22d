// DDL emitted from table descriptions, one function per database backend. The descriptions stay
// backend-neutral; every backend's choice of type and index lives in Ddl.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Description.h"

namespace data {

// CREATE TABLE IF NOT EXISTS with the first unique key as primary key, then one
// CREATE [UNIQUE] INDEX IF NOT EXISTS per further key. Views and aliases give no statements:
// a view's SELECT belongs to the database layer, an alias reads its base table.
std::vector<std::string> SqliteDdl(const TableDesc& table);
// The same for PostgreSQL: lower-case names, citext texts, exact numerics, typed dates.
std::vector<std::string> PostgresDdl(const TableDesc& table);
// The DDL for the backend a connection names ("sqlite", "postgresql").
std::vector<std::string> Ddl(const TableDesc& table, std::string_view backend);

}  // namespace data
