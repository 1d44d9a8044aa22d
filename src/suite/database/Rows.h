// Row writing by column name over the table descriptions, shared by the fixtures and the demo
// data: a row names the columns it cares about and every other column gets its empty value
// ('' for texts, 0 for numbers, null for dates and times), never a null number or text.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/Description.h"
#include "platform/sql/Connection.h"

namespace database {

// Column name (as the description spells it, any case) and value; bound as a parameter.
using Columns = std::vector<std::pair<std::string_view, sql::Value>>;

namespace detail {

// Defaults first, then `more`: a value of `more` replaces the default of the same column.
Columns Merge(Columns defaults, const Columns& more);

// The description of a table (not a view). Throws std::invalid_argument otherwise.
const data::TableDesc& WritableTable(std::string_view table);

// One row, its values bound as parameters. Throws std::invalid_argument for an unknown column.
void InsertRow(sql::Connection& conn, std::string_view table, const Columns& values);

// Several rows naming the same columns, one statement each.
void InsertRows(sql::Connection& conn, std::string_view table,
                const std::vector<std::string_view>& columns,
                const std::vector<std::vector<sql::Value>>& rows);

// "INSERT INTO <table> (<every column>) [with] SELECT <expressions> <from>": the named columns
// take the given SQL expressions, every other column its empty value. Throws
// std::invalid_argument for an unknown column.
std::string InsertSelect(std::string_view table,
                         const std::vector<std::pair<std::string_view, std::string>>& expressions,
                         std::string_view from, std::string_view with = {});

}  // namespace detail
}  // namespace database
