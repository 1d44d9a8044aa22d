// Display pictures: reading a picture text, formatting values for a control and reading back what
// the user typed. Alignment and padding are the controls'; rounding rules are Decimal's.
#include "platform/values/Picture.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/values/Text.h"

namespace values {

namespace {

// Turns a picture text into a kind, a width and a few settings, then uses them to show values and
// to read typed text. The constructor parses the whole text once and throws on what it cannot
// read, and the other methods are const and build on what it accepted. Each Format overload either
// shows its own type or converts the value and hands it to the overload that fits the picture's
// kind, so a decimal under a date picture goes through an integer to a Date. The Parse methods go
// the opposite way and answer nullopt for text they refuse.
constexpr int kMaxTextWidth = 255;
constexpr int kMaxNumberWidth = 255;
constexpr int kWideBytes = 16;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Drops blanks and tabs at both ends; the result points into the caller's text and lives only as
// long as that does.
std::string_view Trimmed(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

// Reads a run of digits at `pos` as a number (capped, so absurd widths stay refusable).
bool ReadNumber(std::string_view t, std::size_t& pos, int& out) {
    std::size_t start = pos;
    out = 0;
    while (pos < t.size() && IsDigit(t[pos])) {
        // Growth stops once the number reaches 100000, so it peaks at 999999 and the int cannot
        // overflow. The remaining digits are still consumed, leaving `pos` after the whole run.
        if (out < 100000) out = out * 10 + (t[pos] - '0');
        ++pos;
    }
    // False means no digit stood at `pos`; `out` is then 0.
    return pos > start;
}

// Being noreturn, it ends the constructor wherever it is called, so code after a failed check can
// rely on that check, as with the date form below.
[[noreturn]] void Unknown(std::string_view picture) {
    throw std::invalid_argument("Unknown picture \"" + std::string(picture) + "\"");
}

// Field order and year digits of each date picture.
enum class Order { DayMonthYear, MonthDayYear, YearMonthDay };
// `yearDigits` sets how the year is displayed; typed years follow ParseDate's own rules.
struct DateForm {
    int number;
    Order order;
    int yearDigits;
};
// 17 is the short local date; this system's locale writes it day first.
constexpr DateForm kDateForms[] = {{1, Order::MonthDayYear, 2},
                                   {2, Order::MonthDayYear, 4},
                                   {6, Order::DayMonthYear, 4},
                                   {10, Order::YearMonthDay, 4},
                                   {17, Order::DayMonthYear, 4}};

// Null for a number outside the table. The constructor refuses those, which is why Format and
// ParseDate use the result without a check under a date picture.
const DateForm* FindDateForm(int number) {
    for (const auto& f : kDateForms)
        if (f.number == number) return &f;
    return nullptr;
}

// Cuts at `width` bytes without splitting a UTF-8 sequence.
std::string Cut(std::string_view s, int width) {
    // The width counts bytes, not characters: "abé" is four bytes in UTF-8, so a width of 3 yields
    // "ab".
    return std::string(Utf8Prefix(s, static_cast<std::size_t>(width)));
}

}  // namespace

Picture::Picture(std::string_view picture) : text_(picture) {
    std::string_view p = picture;
    if (!p.empty() && p.front() == '@') p.remove_prefix(1);
    // Must come before the switch, which reads p[0]; both "" and "@" end here.
    if (p.empty()) Unknown(picture);
    std::size_t pos = 1;
    switch (Lower(p[0])) {
        case 'n': {
            kind_ = Kind::Number;
            if (pos < p.size() && p[pos] == '-') {
                signed_ = true;
                ++pos;
            }
            // A zero is a flag only when another digit follows: "n05" is width 5 with leading
            // zeros, while "n0" is read as width 0 and refused below.
            if (pos + 1 < p.size() && p[pos] == '0' && IsDigit(p[pos + 1])) {
                leadingZeros_ = true;
                grouping_ = false;
                ++pos;
            }
            if (!ReadNumber(p, pos, width_)) Unknown(picture);
            if (pos < p.size() && p[pos] == '.') {
                ++pos;
                // The result is ignored because decimals are optional after the point: "n5." is
                // accepted with none.
                ReadNumber(p, pos, decimals_);
            }
            // Text left over after the number refuses the picture, as in "n5x". Decimals must be
            // fewer than the width, so "n12.2" passes and "n2.2" does not.
            if (pos != p.size() || width_ < 1 || width_ > kMaxNumberWidth || decimals_ > 31 ||
                decimals_ >= width_)
                Unknown(picture);
            break;
        }
        case 'd': {
            kind_ = Kind::Date;
            if (!ReadNumber(p, pos, dateForm_)) Unknown(picture);
            const DateForm* form = FindDateForm(dateForm_);
            if (!form) Unknown(picture);
            if (pos < p.size() && (p[pos] == '-' || p[pos] == '.' || p[pos] == '/'))
                dateSep_ = p[pos++];
            if (pos != p.size()) Unknown(picture);
            // Two digits each for day and month plus two separators make 6; the year adds 2 or 4,
            // giving 8 or 10.
            width_ = 6 + form->yearDigits;
            break;
        }
        case 's': {
            kind_ = Kind::Text;
            if (!ReadNumber(p, pos, width_) || pos != p.size() || width_ < 1 ||
                width_ > kMaxTextWidth)
                Unknown(picture);
            break;
        }
        case 't': {
            kind_ = Kind::Time;
            if (!ReadNumber(p, pos, timeForm_) || pos != p.size()) Unknown(picture);
            if (timeForm_ == 1)
                width_ = 5;
            else if (timeForm_ == 3 || timeForm_ == 4)
                width_ = 8;
            else
                Unknown(picture);
            break;
        }
        default:
            Unknown(picture);
    }
}

// Expects a value already rounded to the picture's decimals; it only lays out the digits, so
// callers round first.
std::string Picture::FormatNumber(const Decimal& rounded) const {
    const std::string plain = rounded.ToString();  // "-1234.57": exactly decimals_ decimals
    const bool negative = rounded.Sign() < 0;
    std::string_view digits = plain;
    // The sign is set aside so that grouping and zero filling see digits only; it is put back in
    // front at the end.
    if (negative) digits.remove_prefix(1);
    const std::size_t point = digits.find('.');
    std::string whole(digits.substr(0, point));
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : digits.substr(point);

    if (grouping_) {
        // Works from right to left, so an inserted comma never shifts a position still to come.
        // "1234567" gets commas at 4 and then 1, giving "1,234,567"; three digits start at 0 and
        // get none.
        for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(static_cast<std::size_t>(i), 1, ',');
    }
    // Sign, commas and decimal point all use up width: -1234.57 becomes "-1,234.57", nine
    // characters, which fits "@n-9.2" but not "@n-8.2".
    std::size_t length = (negative ? 1 : 0) + whole.size() + fraction.size();
    if (leadingZeros_ && length < static_cast<std::size_t>(width_)) {
        // Zeros go between sign and digits: -42 in a width of 5 becomes "-0042".
        whole.insert(0, static_cast<std::size_t>(width_) - length, '0');
        length = static_cast<std::size_t>(width_);
    }
    // A value wider than its field shows as a row of '#', never as a cut number.
    if (length > static_cast<std::size_t>(width_)) return Hashes();
    return (negative ? "-" : "") + whole + std::string(fraction);
}

std::string Picture::Format(const Decimal& v) const {
    switch (kind_) {
        case Kind::Number:
            try {
                return FormatNumber(v.Rounded(decimals_));
            } catch (const DecimalOverflow&) {
                // A value that overflows while being rounded looks the same as one too wide for
                // the field.
                return Hashes();
            }
        case Kind::Text:
            return Cut(v.ToString(), width_);
        case Kind::Date:
        case Kind::Time:
            return Format(v.ToInt());
    }
    return {};
}

std::string Picture::Format(std::int64_t v) const {
    switch (kind_) {
        case Kind::Number:
            // Goes through the Decimal overload so that whole numbers get the same decimals,
            // grouping and width check.
            return Format(Decimal::FromInt(v, kWideBytes, 0));
        case Kind::Text:
            return Cut(std::to_string(v), width_);
        // A LONG holding a day number or a time shows as that date or time.
        case Kind::Date:
            return Format(Date(static_cast<std::int32_t>(v)));
        case Kind::Time:
            return Format(Time(static_cast<std::int32_t>(v)));
    }
    return {};
}

std::string Picture::Format(double v) const {
    try {
        switch (kind_) {
            case Kind::Number:
                // Converts straight to the picture's decimals, so no separate rounding step is
                // needed before FormatNumber.
                return FormatNumber(Decimal::FromDoubleAt(v, decimals_));
            case Kind::Text:
                // A text picture has no decimals of its own, so four are used here.
                return Cut(Decimal::FromDoubleAt(v, 4).ToString(), width_);
            case Kind::Date:
            case Kind::Time:
                return Format(Decimal::FromDoubleAt(v, 0).ToInt());
        }
    } catch (const std::exception&) {  // NaN, infinity or beyond 31 digits
        return Hashes();
    }
    return {};
}

std::string Picture::Format(Date d) const {
    // Tested before the null check, so under another kind of picture even a null date is passed on
    // as its day number instead of showing blank.
    if (kind_ != Kind::Date) return Format(static_cast<std::int64_t>(d.Day()));
    if (d.IsNull()) return "";
    const DateForm* form = FindDateForm(dateForm_);
    // 2005 becomes 5 here, and the zero padding below restores it to "05".
    const int year = form->yearDigits == 2 ? d.Year() % 100 : d.Year();
    // The three fields are chosen by order. For 5 March 2024, "@d6-" gives "05-03-2024", "@d1"
    // gives "03/05/24" and "@d10" gives "2024/03/05".
    const int first = form->order == Order::YearMonthDay
                          ? year
                          : (form->order == Order::DayMonthYear ? d.DayOfMonth() : d.Month());
    const int second = form->order == Order::MonthDayYear ? d.DayOfMonth() : d.Month();
    const int third = form->order == Order::YearMonthDay ? d.DayOfMonth() : year;
    const int firstDigits = form->order == Order::YearMonthDay ? 4 : 2;
    const int thirdDigits = form->order == Order::YearMonthDay ? 2 : form->yearDigits;
    char buf[32];
    // Each `*` takes its field width from the argument just before the value, so every width and
    // value must stay paired in this order.
    std::snprintf(buf, sizeof buf, "%0*d%c%02d%c%0*d", firstDigits, first, dateSep_, second,
                  dateSep_, thirdDigits, third);
    return buf;
}

std::string Picture::Format(Time t) const {
    if (kind_ != Kind::Time) return Format(static_cast<std::int64_t>(t.Value()));
    if (t.IsNull()) return "";
    std::string iso = t.ToIso();
    return timeForm_ == 1 ? iso.substr(0, 5) : iso;
}

std::string Picture::Format(std::string_view s) const {
    switch (kind_) {
        case Kind::Text:
            return Cut(s, width_);
        // A value kept as text shows in the picture when it reads as one; otherwise as it is.
        case Kind::Number:
            try {
                return Format(Decimal::Parse(s, kWideBytes, decimals_));
            } catch (const std::exception&) {
                // The text comes back at full length, neither cut to the width nor replaced by
                // '#'.
                return std::string(s);
            }
        case Kind::Date:
            // ISO is tried first because a day-first or month-first picture would split
            // "2024-03-05" in its own order and refuse 2024 as a day or month.
            if (auto d = Date::FromIso(s)) return Format(*d);
            if (auto d = ParseDate(s)) return Format(*d);
            return std::string(s);
        case Kind::Time:
            if (auto t = ParseTime(s)) return Format(*t);
            return std::string(s);
    }
    return {};
}

// `bytes` and `scale` describe the decimal to be returned, not the picture; the picture's decimals
// are not applied here. Date and time pictures yield the day number or time value as a decimal.
std::optional<Decimal> Picture::ParseDecimal(std::string_view typed, int bytes, int scale) const {
    if (kind_ == Kind::Date) {
        auto d = ParseDate(typed);
        if (!d) return std::nullopt;
        return Decimal::FromInt(d->Day(), bytes, scale);
    }
    if (kind_ == Kind::Time) {
        auto t = ParseTime(typed);
        if (!t) return std::nullopt;
        return Decimal::FromInt(t->Value(), bytes, scale);
    }
    // A cleared field holds zero, as the control shows it.
    if (Trimmed(typed).empty()) return Decimal(bytes, scale);
    // Only std::invalid_argument becomes nullopt; an exception of another type reaches the caller.
    try {
        return Decimal::Parse(typed, bytes, scale);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

std::optional<Date> Picture::ParseDate(std::string_view typed) const {
    const std::string_view t = Trimmed(typed);
    if (t.empty()) return Date();  // a cleared field holds no date
    // Without a date picture there is no field order to follow, so only ISO text is read.
    if (kind_ != Kind::Date) return Date::FromIso(t);
    const DateForm* form = FindDateForm(dateForm_);

    // Three runs of digits split by the picture's separator or any usual one.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Runs one step past the end so the last part is stored too; the end test comes first, keeping
    // t[i] within the text. "5/3/2024" gives "5", "3" and "2024", and two separators in a row give
    // an empty part, refused below.
    for (std::size_t i = 0; i <= t.size(); ++i) {
        if (i == t.size() || t[i] == dateSep_ || t[i] == '/' || t[i] == '-' || t[i] == '.') {
            parts.push_back(t.substr(start, i - start));
            start = i + 1;
        } else if (!IsDigit(t[i])) {
            return std::nullopt;
        }
    }
    if (parts.size() != 3) return std::nullopt;
    const std::size_t yearAt = form->order == Order::YearMonthDay ? 0 : 2;
    const std::size_t monthAt = form->order == Order::MonthDayYear ? 0 : 1;
    // Positions for year, month and day are 2, 1, 0 when day comes first, 2, 0, 1 when month comes
    // first and 0, 1, 2 when year comes first.
    const std::size_t dayAt = form->order == Order::YearMonthDay ? 2 : (monthAt == 0 ? 1 : 0);

    auto value = [](std::string_view s) {
        int v = 0;
        for (char c : s) v = v * 10 + (c - '0');
        return v;
    };
    for (std::size_t i : {monthAt, dayAt})
        if (parts[i].empty() || parts[i].size() > 2) return std::nullopt;
    const std::string_view y = parts[yearAt];
    int year = value(y);
    // Two-digit years pivot at 50: 49 means 2049 and 50 means 1950. This holds even where the
    // picture displays four digits, but a year-first picture needs all four typed.
    if (y.size() == 2 && form->order != Order::YearMonthDay)
        year += year < 50 ? 2000 : 1900;
    else if (y.size() != 4)
        return std::nullopt;
    try {
        // A combination that FromYmd rejects with std::invalid_argument is reported as nullopt,
        // like any other unreadable text.
        return Date::FromYmd(year, value(parts[monthAt]), value(parts[dayAt]));
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

// The picture's time form affects display only, so "@t1", "@t3" and "@t4" accept the same typed
// text.
std::optional<Time> Picture::ParseTime(std::string_view typed) const {
    if (Trimmed(typed).empty()) return Time();  // a cleared field holds no time
    return Time::FromIso(typed);
}

}  // namespace values
