// The statements of a script's "check sql" steps: one SELECT, run so that it can change nothing.
// Comparing the value with the script's is ScriptedDisplay's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/sql/Connection.h"

namespace host {

// True for a single SELECT statement (a trailing ';' allowed); texts in quotes are skipped.
bool IsSingleSelect(std::string_view statement);

// The first column of the first row as text, nullopt without a row. Anything but a single SELECT
// throws std::invalid_argument and is not run; the statement runs inside a transaction that is
// rolled back, so even a function it calls leaves the database as it was.
std::optional<std::string> ReadOnlyCheck(sql::Connection& conn, const std::string& statement);

}  // namespace host
