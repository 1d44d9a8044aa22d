// Which rows belong to a row of another table and go when it goes: a document's lines, lots,
// lot details, remarks, approver lines and quotation links; a count order's results and their
// lots. Every delete of such a row (the file manager's, a routine's, a session's clean-up) takes
// them along in its own transaction, so no later row with the same key inherits them.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "platform/sql/Connection.h"

namespace FENTU {

// Deletes the dependents of the row of `table` (a description's name, an alias's base) whose
// primary key columns have the given values; a table without dependents is left alone. Runs on
// the caller's connection inside the caller's transaction. Throws sql::SqlError.
void DeleteDependents(sql::Connection& c, std::string_view table,
                      const std::vector<std::pair<std::string_view, sql::Value>>& key);

// The tables that hold dependents of `table`'s rows, and theirs, each once.
std::vector<std::string_view> DependentTables(std::string_view table);

// A document (`INTRANSHDR`) with all its rows, in one transaction. Answers whether the header
// was there.
bool DeleteDocument(sql::Connection& c, std::string_view site, std::int64_t sys);

// Removes the new documents that no save completed (no number, never saved, neither approved nor
// posted) with all their rows: what a session that died while entering one left behind. Only
// for a moment when no session can be entering one, such as before a server takes its first.
// Answers how many went. Throws sql::SqlError, and then removes none.
int SweepUnsavedDrafts(sql::Connection& c);

}  // namespace FENTU
