// Reading a locator text as a value of the sort column's kind.
#include "suite/fentu/VLBLOCMANAGER.h"

#include <exception>

#include "platform/values/Date.h"
#include "platform/values/Decimal.h"

namespace FENTU {

// Converts a typed locator text into a value of the sort column's kind, so that the search
// compares like with like. Trailing blanks go first, then the field's kind picks the reading: text
// is taken as it is, dates and times are parsed, and everything else is read as a decimal. The
// reason is written only on failure.
std::optional<sql::Value> VLBLOCMANAGER::Value(std::string_view typed, const data::FieldDesc& field,
                                               const values::Picture* datePicture,
                                               std::string& why) const {
    while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
    switch (field.kind) {
        case data::Kind::CSTRING:
        case data::Kind::STRING:
            // An empty text is accepted here, while a numeric column refuses it.
            return sql::Value(std::string(typed));
        case data::Kind::DATE: {
            std::optional<values::Date> d;
            if (datePicture) d = datePicture->ParseDate(typed);
            // The ISO form is tried only when there is no picture or the picture could not read
            // the text.
            if (!d) d = values::Date::FromIso(typed);
            if (d) return sql::Value(*d);
            why = "\"" + std::string(typed) + "\" is not a date";
            return std::nullopt;
        }
        case data::Kind::TIME:
            if (auto t = values::Time::FromIso(typed)) return sql::Value(*t);
            why = "\"" + std::string(typed) + "\" is not a time";
            return std::nullopt;
        default: {
            std::string plain;
            // Commas and blanks are dropped wherever they stand, so "1,250.5" is parsed as 1250.5.
            for (char c : typed)
                if (c != ',' && c != ' ') plain += c;
            std::optional<values::Decimal> d;
            try {
                d = values::Decimal::Parse(plain, 16, 12);
            } catch (const std::exception&) {
            }
            // A parse exception leaves the value unset and ends here as a reason, not as an error
            // for the caller to catch.
            if (!d || plain.empty()) {
                why = "\"" + std::string(typed) + "\" is not a number";
                return std::nullopt;
            }
            // Bound as typed, also for a whole-number column: 2.5 lands between 2 and 3 in
            // either direction of the order.
            return sql::Value(*d);
        }
    }
}

}  // namespace FENTU
