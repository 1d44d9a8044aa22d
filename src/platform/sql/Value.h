// A typed value that crosses the SQL boundary: a bound parameter or a column of a result row.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "platform/values/Date.h"
#include "platform/values/Decimal.h"

namespace sql {

struct Null {
    friend bool operator==(Null, Null) { return true; }
};

// Texts bind as text, whole numbers as integers, decimals as exact numerics, dates as
// 'YYYY-MM-DD' dates, times as 'HH:MM:SS'.
using Value = std::variant<Null, std::int64_t, double, std::string, values::Decimal, values::Date,
                           values::Time>;

bool IsNull(const Value& v);
// Lenient readers used by row binding: a null reads as 0, "" or no date.
std::int64_t AsInt(const Value& v);
double AsDouble(const Value& v);
std::string AsText(const Value& v);
values::Decimal AsDecimal(const Value& v, int bytes = 10, int scale = 4);
values::Date AsDate(const Value& v);
values::Time AsTime(const Value& v);

}  // namespace sql
