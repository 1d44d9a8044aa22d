// Lenient readers of SQL values into the runtime's types, as row binding assigns them: a null
// reads as 0, "" or no date, and a text that holds a number reads as that number (a text without
// one reads as 0, as the runtime's numeric assignment of a text does). Writing values is Literal's.
#include "platform/sql/Value.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace sql {
namespace {

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The leading number of a text ("12abc" reads 12), 0 when it starts with none.
double LeadingNumber(std::string_view text) {
    std::string_view s = Trimmed(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc::result_out_of_range)
        throw std::out_of_range("Number out of range: " + std::string(text));
    return ec == std::errc() && end != s.data() ? v : 0.0;
}

// A REAL result carries binary noise (2.9999999996 for 3); the database keeps 4 decimals, so a
// whole number is taken after rounding to them, then truncated toward zero.
std::int64_t WholeFromDouble(double d) {
    if (std::isnan(d)) return 0;
    double r = std::trunc(std::round(d * 10000.0) / 10000.0);
    if (r >= 9223372036854775808.0 || r < -9223372036854775808.0)
        throw std::out_of_range("Number too large for a whole number");
    return static_cast<std::int64_t>(r);
}

std::int64_t WholeFromText(std::string_view text) {
    std::string_view s = Trimmed(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc() && end == s.data() + s.size()) return v;
    return WholeFromDouble(LeadingNumber(text));
}

std::string ShortestPlain(double d) {
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
    if (ec != std::errc()) return std::to_string(d);
    return std::string(buf, end);
}

}  // namespace

bool IsNull(const Value& v) { return std::holds_alternative<Null>(v); }

std::int64_t AsInt(const Value& v) {
    struct {
        std::int64_t operator()(Null) const { return 0; }
        std::int64_t operator()(std::int64_t i) const { return i; }
        std::int64_t operator()(double d) const { return WholeFromDouble(d); }
        std::int64_t operator()(const std::string& s) const { return WholeFromText(s); }
        std::int64_t operator()(const values::Decimal& d) const { return d.ToInt(); }
        std::int64_t operator()(const values::Date& d) const { return d.Day(); }
        std::int64_t operator()(const values::Time& t) const { return t.Value(); }
    } visitor;
    return std::visit(visitor, v);
}

double AsDouble(const Value& v) {
    struct {
        double operator()(Null) const { return 0; }
        double operator()(std::int64_t i) const { return static_cast<double>(i); }
        double operator()(double d) const { return d; }
        double operator()(const std::string& s) const { return LeadingNumber(s); }
        double operator()(const values::Decimal& d) const { return d.ToDouble(); }
        double operator()(const values::Date& d) const { return d.Day(); }
        double operator()(const values::Time& t) const { return t.Value(); }
    } visitor;
    return std::visit(visitor, v);
}

std::string AsText(const Value& v) {
    struct {
        std::string operator()(Null) const { return {}; }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return ShortestPlain(d); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const values::Decimal& d) const { return d.ToString(); }
        std::string operator()(const values::Date& d) const { return d.ToIso(); }
        std::string operator()(const values::Time& t) const { return t.ToIso(); }
    } visitor;
    return std::visit(visitor, v);
}

values::Decimal AsDecimal(const Value& v, int bytes, int scale) {
    values::Decimal out(bytes, scale);
    if (auto* d = std::get_if<values::Decimal>(&v)) {
        out.Assign(*d);
    } else if (auto* i = std::get_if<std::int64_t>(&v)) {
        out = values::Decimal::FromInt(*i, bytes, scale);
    } else if (auto* r = std::get_if<double>(&v)) {
        out = values::Decimal::FromDouble(*r, bytes, scale);
    } else if (auto* s = std::get_if<std::string>(&v)) {
        std::string_view t = Trimmed(*s);
        if (!t.empty() && t.front() == '+') t.remove_prefix(1);
        try {
            out = values::Decimal::Parse(t, bytes, scale);
        } catch (const std::invalid_argument&) {
            // "1e3" and "12abc": no exact form, read as the database would convert them.
            out = values::Decimal::FromDouble(LeadingNumber(*s), bytes, scale);
        }
    } else if (!IsNull(v)) {
        out = values::Decimal::FromInt(AsInt(v), bytes, scale);
    }
    return out;
}

values::Date AsDate(const Value& v) {
    if (auto* d = std::get_if<values::Date>(&v)) return *d;
    if (auto* s = std::get_if<std::string>(&v)) {
        auto d = values::Date::FromIso(Trimmed(*s));
        return d ? *d : values::Date();
    }
    if (IsNull(v) || std::holds_alternative<values::Time>(v)) return values::Date();
    // A number is a day number, as the runtime assigns a LONG to a DATE.
    return values::Date(static_cast<std::int32_t>(AsInt(v)));
}

values::Time AsTime(const Value& v) {
    if (auto* t = std::get_if<values::Time>(&v)) return *t;
    if (auto* s = std::get_if<std::string>(&v)) {
        std::string_view text = Trimmed(*s);
        // A timestamp text carries the time after the date.
        if (text.size() > 11 && text[4] == '-' && (text[10] == ' ' || text[10] == 'T'))
            text.remove_prefix(11);
        auto t = values::Time::FromIso(text);
        return t ? *t : values::Time();
    }
    if (IsNull(v) || std::holds_alternative<values::Date>(v)) return values::Time();
    return values::Time(static_cast<std::int32_t>(AsInt(v)));
}

}  // namespace sql
