// Day numbers and times of day of the runtime, converted to and from the calendar with <chrono>
// and to and from ISO text (the form they take in SQL). Display pictures are Picture's.
#include "platform/values/Date.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <string>

namespace values {

namespace {

using namespace std::chrono;

// Day 0 ("no date") is 27 December 1800, so day 1 is the 28th.
constexpr sys_days kDayZero = sys_days{year{1800} / December / 27};
constexpr int kLastYear = 9999;  // ISO text keeps a four-digit year

// Maps a day number to the calendar: 1 gives 28 December 1800. Day 0 would give the 27th, so the
// getters of Date test IsNull() before they call this.
year_month_day Ymd(std::int32_t day) { return year_month_day{kDayZero + days{day}}; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads exactly `count` digits at `pos`.
bool ReadDigits(std::string_view t, std::size_t pos, std::size_t count, int& out) {
    // The length is tested before any character is read, so a true result also tells the caller
    // that the text reaches pos + count. On false, out may hold a partial number.
    if (pos + count > t.size()) return false;
    out = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (!IsDigit(t[i])) return false;
        out = out * 10 + (t[i] - '0');
    }
    return true;
}

std::string_view Trimmed(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

// localtime_r fills the struct owned by this call, so no static buffer is shared between threads.
std::tm LocalNow(std::time_t now) {
    std::tm tm{};
    localtime_r(&now, &tm);
    return tm;
}

constexpr int kHundredthsPerMinute = 60 * 100;
constexpr int kHundredthsPerHour = 60 * kHundredthsPerMinute;

}  // namespace

Date Date::FromYmd(int y, int m, int d) {
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(m)},
                             day{static_cast<unsigned>(d)}};
    // ok() checks the day against its month and leap years, so 30 February is refused here.
    if (y > kLastYear || m < 1 || d < 1 || !ymd.ok()) throw std::invalid_argument("Invalid date");
    const auto n = (sys_days{ymd} - kDayZero).count();
    // 0 is kept for "no date": 1 January 1801 gives 5, while 27 December 1800 and earlier days
    // throw.
    if (n < 1) throw std::invalid_argument("Invalid date");
    return Date(static_cast<std::int32_t>(n));
}

std::optional<Date> Date::FromIso(std::string_view text) {
    std::string_view t = Trimmed(text);
    int y = 0, m = 0, d = 0;
    // The length test has to stand before t[4] and t[7] are indexed; || stops at the first
    // failure.
    if (!ReadDigits(t, 0, 4, y) || t.size() < 10 || t[4] != '-' || !ReadDigits(t, 5, 2, m) ||
        t[7] != '-' || !ReadDigits(t, 8, 2, d))
        return std::nullopt;
    if (t.size() > 10) {
        // A timestamp's time part is allowed but must itself be a time.
        if ((t[10] != ' ' && t[10] != 'T') || !Time::FromIso(t.substr(11))) return std::nullopt;
    }
    // The tests above look at digits and separators only. "2023-02-30" gets this far, and
    // FromYmd's exception becomes nullopt.
    try {
        return FromYmd(y, m, d);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

Date Date::Today() {
    // The date is that of the local time zone; tm counts years from 1900 and months from 0.
    const std::tm tm = LocalNow(std::time(nullptr));
    return FromYmd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

int Date::Year() const { return IsNull() ? 0 : static_cast<int>(Ymd(day_).year()); }
int Date::Month() const {
    return IsNull() ? 0 : static_cast<int>(static_cast<unsigned>(Ymd(day_).month()));
}
int Date::DayOfMonth() const {
    return IsNull() ? 0 : static_cast<int>(static_cast<unsigned>(Ymd(day_).day()));
}

std::string Date::ToIso() const {
    if (IsNull()) return "";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", Year(), Month(), DayOfMonth());
    return buf;
}

Time Time::FromHms(int h, int m, int s, int hundredths) {
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59 || hundredths < 0 || hundredths > 99)
        throw std::invalid_argument("Invalid time");
    // The added 1 keeps midnight (1) apart from "no time" (0). 01:02:03 is 360000 + 12000 + 300 +
    // 1 = 372301.
    return Time(h * kHundredthsPerHour + m * kHundredthsPerMinute + s * 100 + hundredths + 1);
}

std::optional<Time> Time::FromIso(std::string_view text) {
    std::string_view t = Trimmed(text);
    int h = 0, m = 0, s = 0, hh = 0;
    // A colon in second place means a one-digit hour, so "9:05" is read like "09:05".
    const std::size_t hourDigits = t.size() > 1 && t[1] == ':' ? 1 : 2;
    if (!ReadDigits(t, 0, hourDigits, h) || t.size() < hourDigits + 3 || t[hourDigits] != ':' ||
        !ReadDigits(t, hourDigits + 1, 2, m))
        return std::nullopt;
    std::size_t pos = hourDigits + 3;
    if (pos < t.size()) {
        if (t[pos] != ':' || !ReadDigits(t, pos + 1, 2, s)) return std::nullopt;
        pos += 3;
        if (pos < t.size()) {
            // Fractions of a second: hundredths kept, finer digits dropped.
            if (t[pos] != '.' || pos + 1 == t.size()) return std::nullopt;
            // ".5" gives 50 hundredths and ".057" gives 5. Dropping digits, not rounding, means
            // ".999" stays at 99 and never carries into the next second.
            for (std::size_t i = pos + 1; i < t.size(); ++i) {
                if (!IsDigit(t[i])) return std::nullopt;
                if (i == pos + 1) hh += (t[i] - '0') * 10;
                if (i == pos + 2) hh += t[i] - '0';
            }
        }
    }
    try {
        return FromHms(h, m, s, hh);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

Time Time::Now() {
    // One clock reading supplies both the seconds and the fraction, so the two cannot straddle a
    // second.
    const auto now = system_clock::now();
    const std::tm tm = LocalNow(system_clock::to_time_t(now));
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // tm_sec may be 60 on a leap second, which FromHms would refuse.
    return FromHms(tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec,
                   static_cast<int>(ms / 10));
}

// The getters take off the 1 that FromHms added: 372301 becomes 372300, which splits into 1 hour,
// 2 minutes and 3 seconds.
int Time::Hours() const { return IsNull() ? 0 : (value_ - 1) / kHundredthsPerHour; }
int Time::Minutes() const {
    return IsNull() ? 0 : (value_ - 1) % kHundredthsPerHour / kHundredthsPerMinute;
}
int Time::Seconds() const { return IsNull() ? 0 : (value_ - 1) % kHundredthsPerMinute / 100; }

std::string Time::ToIso() const {
    if (IsNull()) return "";
    char buf[16];
    // Hundredths are not written, so a round trip through this text loses them.
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", Hours(), Minutes(), Seconds());
    return buf;
}

}  // namespace values
