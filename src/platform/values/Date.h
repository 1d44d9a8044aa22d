// Calendar values of the runtime: a Date is a day number (0 = none, day 1 = 28 December 1800),
// a Time is hundredths of a second since midnight plus one (0 = none). Formatting is Picture's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace values {

class Date {
  public:
    Date() = default;
    explicit Date(std::int32_t dayNumber) : day_(dayNumber) {}
    static Date FromYmd(int year, int month, int day);  // throws std::invalid_argument
    // 'YYYY-MM-DD' (also accepts a trailing time part "YYYY-MM-DD HH:MM:SS"); nullopt when
    // malformed.
    static std::optional<Date> FromIso(std::string_view text);
    static Date Today();

    std::int32_t Day() const { return day_; }
    bool IsNull() const { return day_ == 0; }
    int Year() const;
    int Month() const;
    int DayOfMonth() const;
    std::string ToIso() const;  // "YYYY-MM-DD"; "" for no date

    friend auto operator<=>(const Date&, const Date&) = default;

  private:
    std::int32_t day_ = 0;
};

class Time {
  public:
    Time() = default;
    explicit Time(std::int32_t value) : value_(value) {}
    static Time FromHms(int h, int m, int s, int hundredths = 0);
    static std::optional<Time> FromIso(std::string_view text);  // "HH:MM[:SS[.hh]]"
    static Time Now();

    std::int32_t Value() const { return value_; }
    bool IsNull() const { return value_ == 0; }
    int Hours() const;
    int Minutes() const;
    int Seconds() const;
    std::string ToIso() const;  // "HH:MM:SS"; "" for no time

    friend auto operator<=>(const Time&, const Time&) = default;

  private:
    std::int32_t value_ = 0;
};

}  // namespace values
