// FENTU's whole-number lookup: the value of an aggregate or a column over the rows of one table
// that meet a condition, or of a select list the caller writes. The table and the expression are
// checked against the data model, so no caller's text but the condition reaches the statement,
// and every value of the condition is bound. What the callers do with the number is theirs.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sql/Value.h"

namespace FENTU {

// A condition as the caller's code writes it (what follows "where", columns named plainly, a '?'
// for each value) and the values, in the order of their markers.
struct LookupCondition {
    std::string sqlCondition;
    std::vector<sql::Value> params;
};

// A table the data model does not know, an expression outside the forms below, or a condition
// that is more than one condition; the message is the user's.
class LookupRefused : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// With a table: the value of `expression` over the table's rows that meet the condition (all
// rows when the condition text is empty). The table is a declared name or its name in SQL, with
// or without the owner ("DBA.INPriceList ", trailing blanks ignored); views and aliases count.
// The expression is one of: a column of the table, "first Column" (the first matching row's
// value), count(*), or count / sum / max / min / avg of a column; omitted, it is count(*).
// Without a table: the condition text is itself the select list, with its own from and where if
// it has them ("1 where exists (select 1 from DBA.INPriceList where PriceID = ?)"), and no
// expression may be given.
// The answer is the value's whole part (toward zero); no row, or a null, answers 0. Refusals
// throw LookupRefused before anything is sent; driver failures surface as sql::SqlError.
std::int32_t ZQ_INTLOOKUP(const LookupCondition& condition, std::string_view table = {},
                          std::string_view expression = {});

}  // namespace FENTU
