// The arguments of a database routine as SQL hands them over: counted once, then read by
// position as the routine's parameter types. A missing value that a routine cannot do without
// is refused with the routine's and the argument's name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/sql/Connection.h"
#include "platform/values/Date.h"
#include "platform/values/Decimal.h"
#include "platform/values/Text.h"

namespace database {

class RoutineArgs {
  public:
    RoutineArgs(std::string_view routine, std::span<const sql::Value> values, std::size_t count)
        : routine_(routine), values_(values) {
        if (values.size() != count)
            throw sql::SqlError(std::string(routine) + " takes " + std::to_string(count) +
                                " arguments, " + std::to_string(values.size()) + " given");
    }

    const std::string& Routine() const { return routine_; }
    bool Null(std::size_t i) const { return sql::IsNull(values_[i]); }
    // Codes arrive blank-padded from STRING(n) buffers.
    std::string Text(std::size_t i) const {
        return std::string(values::ClipRight(sql::AsText(values_[i])));
    }
    std::int64_t Int(std::size_t i) const { return sql::AsInt(values_[i]); }
    // A number that may arrive written as a text ("1.5E6", "250000.0000").
    double Real(std::size_t i) const { return sql::AsDouble(values_[i]); }
    values::Decimal Number(std::size_t i) const { return sql::AsDecimal(values_[i]); }
    values::Decimal Number(std::size_t i, std::string_view what) const {
        if (Null(i)) throw Missing(what);
        return sql::AsDecimal(values_[i]);
    }
    values::Date Date(std::size_t i) const { return sql::AsDate(values_[i]); }
    values::Date Date(std::size_t i, std::string_view what) const {
        const values::Date d = sql::AsDate(values_[i]);
        if (d.IsNull()) throw Missing(what);
        return d;
    }

  private:
    sql::SqlError Missing(std::string_view what) const {
        return sql::SqlError(routine_ + ": the " + std::string(what) + " is missing");
    }

    std::string routine_;
    std::span<const sql::Value> values_;
};

}  // namespace database
