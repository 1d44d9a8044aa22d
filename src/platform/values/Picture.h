// Display pictures of the runtime: format a value for a control and parse what the user typed.
// Supported: numbers "@n[-]W.D" / "@N0W" (leading zeros) / "@nW", dates "@d1" "@d2" "@d6" "@d10"
// "@d17" with an optional separator ("@d6-"), texts "@sN", times "@t1" "@t3" "@t4". Pictures may be
// written with or without the leading '@'; letter case does not matter. Format returns the text
// without padding; a number wider than its picture shows as W '#'.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/values/Date.h"
#include "platform/values/Decimal.h"

namespace values {

class Picture {
  public:
    enum class Kind { Number, Date, Text, Time };

    // Throws std::invalid_argument for a picture it does not understand.
    explicit Picture(std::string_view picture);

    Kind GetKind() const { return kind_; }
    const std::string& Text() const { return text_; }
    int Width() const { return width_; }
    int Decimals() const { return decimals_; }

    std::string Format(const Decimal& v) const;
    std::string Format(std::int64_t v) const;
    std::string Format(double v) const;
    std::string Format(Date d) const;
    std::string Format(Time t) const;
    std::string Format(std::string_view s) const;

    // Parsing of typed input; nullopt when the text is not a value of this picture.
    std::optional<Decimal> ParseDecimal(std::string_view typed, int bytes = 10,
                                        int scale = 4) const;
    std::optional<Date> ParseDate(std::string_view typed) const;
    std::optional<Time> ParseTime(std::string_view typed) const;

  private:
    std::string FormatNumber(const Decimal& rounded) const;
    std::string Hashes() const { return std::string(static_cast<std::size_t>(width_), '#'); }

    std::string text_;
    Kind kind_ = Kind::Text;
    int width_ = 0;
    int decimals_ = 0;
    bool signed_ = false;
    bool leadingZeros_ = false;
    bool grouping_ = true;
    int dateForm_ = 0;
    char dateSep_ = '/';
    int timeForm_ = 0;
};

}  // namespace values
