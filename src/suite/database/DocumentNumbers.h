// Document numbers: the next number of a transaction type in a period, shared by the suite's
// numbering service and the routines that make documents themselves. Whether a type is numbered
// by hand is the caller's test (ZQTRTYPE `Numbering` "1").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sql/Connection.h"

namespace database {

// A new document number "<type>-<yymm>-<nnnn>" (at most 15 characters), yymm from the period's
// start date (the period number itself when the period has no start date). Numbers run per type
// and month, so two periods of one month share one sequence; a number some document already
// carries (typed by hand, any site) is skipped. The sequence is kept in ZQTRNOCOUNTER (a table of
// the schema like any other), and is advanced inside one transaction of `conn` that holds the
// database's write lock from the read to the write: no number is handed out twice. Drawn inside a
// caller's transaction, the number belongs to it: a rollback gives it back. Throws sql::SqlError
// for an empty type, an unknown period, or a sequence that no longer fits.
std::string NextDocumentNumber(sql::Connection& conn, std::string_view trType, std::int64_t period);

}  // namespace database
