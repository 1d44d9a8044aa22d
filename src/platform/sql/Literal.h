// The one literal writer: where a statement form needs a value written into its text instead of
// bound, it goes through here. Texts double their quotes, decimals are plain notation, dates are
// 'YYYY-MM-DD'.
#pragma once

#include <string>
#include <string_view>

#include "platform/sql/Value.h"

namespace sql {

std::string Literal(const Value& v);
std::string TextLiteral(std::string_view text);  // trailing blanks are the caller's to drop

// A table or column name in double quotes, embedded quotes doubled: names such as `Group` and
// `Number` are words of SQL.
std::string QuotedName(std::string_view name);

}  // namespace sql
