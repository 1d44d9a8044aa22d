// The values an expression computes with: text, exact number, date or truth value, and the
// runtime's lenient conversions between them. Parsing and evaluating expressions is Expression's.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platform/values/Date.h"
#include "platform/values/Decimal.h"

namespace expr {

class Value {
  public:
    enum class Kind { Text, Number, Date, Bool };

    Value() : v_(std::string()) {}
    Value(std::string text) : v_(std::move(text)) {}
    Value(std::string_view text) : v_(std::string(text)) {}
    Value(const char* text) : v_(std::string(text)) {}
    Value(const values::Decimal& number) : v_(number) {}
    // A REAL is taken at its shortest text, so 0.1 is exactly 0.1 here.
    Value(double number);
    Value(values::Date date) : v_(date) {}
    template <std::integral T>
    Value(T v) {
        if constexpr (std::same_as<T, bool>)
            v_ = v;
        else
            v_ = values::Decimal::FromInt(static_cast<std::int64_t>(v), 16, 0);
    }

    Kind GetKind() const { return static_cast<Kind>(v_.index()); }
    bool IsText() const { return GetKind() == Kind::Text; }

    // Text: texts as they are; numbers in their shortest plain form ("12.5", "-3", "0"); a date
    // as its day number; truth as "1" or "0".
    std::string AsText() const;
    // Number: a text reads its leading number ("12abc" is 12, "abc" is 0); a date is its day
    // number; truth is 1 or 0.
    values::Decimal AsNumber() const;
    double AsDouble() const;
    std::int64_t AsInt() const;  // truncated toward zero
    // A number or a day number as a date; a text that reads as 'YYYY-MM-DD' as that date.
    values::Date AsDate() const;
    // Truth: a number or date not 0; a text that is not blank.
    bool AsBool() const;

    // The text's number when the whole text (blanks aside) is one; decides whether a comparison
    // of a text with a number compares numbers.
    bool TextIsNumber() const;

  private:
    std::variant<std::string, values::Decimal, values::Date, bool> v_;
};

// Shortest plain notation of a decimal: no exponent, no trailing zeros, no "-0".
std::string PlainText(const values::Decimal& d);
// The leading number of a text, exact; 0 when the text starts with none.
values::Decimal LeadingNumber(std::string_view text);

}  // namespace expr
