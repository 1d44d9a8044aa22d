// KORVELANTI's document numbering: the next number of a transaction type in a period, unique
// across threads and processes that share the database. Whether a type is numbered by hand is the
// caller's test (ZQTRTYPE `Numbering` "1"); renumbering a stored document is not here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace KORVELANTI {

// A new document number "<type>-<yymm>-<nnnn>" (at most 15 characters), yymm from the period's
// start date (the period number itself when the period has no start date). Numbers run per
// type and month, so two periods of one month share one sequence; a number that some document
// already carries (typed by hand, any site) is skipped. The sequence is kept in the counter table
// ZQTRNOCOUNTER, created on first use, and is advanced inside one transaction of the calling
// thread's connection, which holds the database's write lock from the read to the write: no
// number is handed out twice. Drawn inside a caller's transaction, the number belongs to it: a
// rollback of the caller's save gives it back.
// Throws sql::SqlError (a std::runtime_error) for an empty type, an unknown period, a sequence
// that no longer fits 15 characters, or a failing database. The numbering itself is
// database::NextDocumentNumber, which routines that make documents use too.
std::string INGETNEWTRNO(std::string_view trType, std::int32_t period);

}  // namespace KORVELANTI
