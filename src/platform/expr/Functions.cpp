// Bodies of the expression functions. Arguments arrive evaluated (CHOOSE aside, which the
// evaluator handles); a failure throws with the user's message and the evaluator adds where.
#include "platform/expr/Functions.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/values/Picture.h"

namespace expr {
namespace {

using Args = std::span<const Value>;
using values::Decimal;

std::string ClipRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// A count or position argument; a value beyond any text's size is as good as the largest.
std::int64_t Count(const Value& v) {
    const Decimal d = v.AsNumber();
    const Decimal limit = Decimal::FromInt(INT32_MAX, 16, 0);
    if (d > limit) return INT32_MAX;
    if (d < -limit) return -static_cast<std::int64_t>(INT32_MAX);
    return d.ToInt();
}

Decimal Truncated(const Decimal& d) {
    std::string s = d.ToString();
    const std::size_t point = s.find('.');
    if (point != std::string::npos) s.erase(point);
    return Decimal::Parse(s, 16, 0);
}

Value Clip(Args a, const Bindings&) { return Value(ClipRight(a[0].AsText())); }

Value Trim(Args a, const Bindings&) {
    std::string s = ClipRight(a[0].AsText());
    s.erase(0, std::min(s.size(), s.find_first_not_of(' ')));
    return Value(s);
}

Value Left(Args a, const Bindings&) {
    const std::string s = a[0].AsText();
    const std::int64_t n = std::max<std::int64_t>(0, Count(a[1]));
    return Value(s.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(n, s.size()))));
}

Value Right(Args a, const Bindings&) {
    const std::string s = a[0].AsText();
    const auto n = static_cast<std::size_t>(
        std::min<std::int64_t>(std::max<std::int64_t>(0, Count(a[1])), s.size()));
    return Value(s.substr(s.size() - n));
}

// SUB(text, start, length): start counts from 1; a negative start counts from the end (-1 is
// the last character). Parts beyond the text are simply absent.
Value Sub(Args a, const Bindings&) {
    const std::string s = a[0].AsText();
    const auto size = static_cast<std::int64_t>(s.size());
    std::int64_t start = Count(a[1]);
    start =
        start < 0 ? std::max<std::int64_t>(0, size + start) : std::max<std::int64_t>(0, start - 1);
    const std::int64_t length = std::max<std::int64_t>(0, Count(a[2]));
    if (start >= size) return Value(std::string());
    return Value(s.substr(static_cast<std::size_t>(start),
                          static_cast<std::size_t>(std::min(length, size - start))));
}

Value UpperCase(Args a, const Bindings&) {
    std::string s = a[0].AsText();
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return Value(s);
}

Value LowerCase(Args a, const Bindings&) {
    std::string s = a[0].AsText();
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return Value(s);
}

Value Len(Args a, const Bindings&) {
    return Value(static_cast<std::int64_t>(a[0].AsText().size()));
}

// INSTRING(sub, text, step = 1, start = 1): the position (from 1) of the first occurrence at
// start, start + step, ...; 0 when there is none.
Value InString(Args a, const Bindings&) {
    const std::string sub = a[0].AsText();
    const std::string s = a[1].AsText();
    const std::int64_t step = a.size() > 2 ? Count(a[2]) : 1;
    if (step < 1) throw std::invalid_argument("INSTRING needs a step of 1 or more");
    std::int64_t p = a.size() > 3 ? std::max<std::int64_t>(1, Count(a[3])) - 1 : 0;
    if (sub.empty()) return Value(0);
    const auto last = static_cast<std::int64_t>(s.size()) - static_cast<std::int64_t>(sub.size());
    for (; p <= last; p += step)
        if (s.compare(static_cast<std::size_t>(p), sub.size(), sub) == 0) return Value(p + 1);
    return Value(0);
}

values::Picture PictureOf(const Value& v) {
    try {
        return values::Picture(ClipRight(v.AsText()));
    } catch (const std::invalid_argument&) {
        throw std::invalid_argument("Unknown picture '" + v.AsText() + "'");
    }
}

Value Format(Args a, const Bindings&) {
    const values::Picture p = PictureOf(a[1]);
    switch (a[0].GetKind()) {
        case Value::Kind::Text:
            return Value(p.Format(a[0].AsText()));
        case Value::Kind::Date:
            return Value(p.Format(a[0].AsDate()));
        default:
            if (p.GetKind() == values::Picture::Kind::Date) return Value(p.Format(a[0].AsDate()));
            if (p.GetKind() == values::Picture::Kind::Time)
                return Value(p.Format(values::Time(static_cast<std::int32_t>(a[0].AsInt()))));
            return Value(p.Format(a[0].AsNumber()));
    }
}

// DEFORMAT(text, picture): the value that the text shows in the picture; 0 (or no date) when it
// shows none, as a field that is typed wrongly reads.
Value Deformat(Args a, const Bindings&) {
    const values::Picture p = PictureOf(a[1]);
    const std::string s = a[0].AsText();
    switch (p.GetKind()) {
        case values::Picture::Kind::Number:
            if (auto d = p.ParseDecimal(s, 16, p.Decimals())) return Value(*d);
            return Value(0);
        case values::Picture::Kind::Date:
            if (auto d = p.ParseDate(s)) return Value(*d);
            return Value(values::Date());
        case values::Picture::Kind::Time:
            if (auto t = p.ParseTime(s)) return Value(static_cast<std::int64_t>(t->Value()));
            return Value(0);
        case values::Picture::Kind::Text:
            break;
    }
    return Value(s);
}

Value Int(Args a, const Bindings&) { return Value(Truncated(a[0].AsNumber())); }

// ROUND(value, step): the nearest multiple of step, halves away from zero (ROUND(2.345, .01) is
// 2.35).
Value Round(Args a, const Bindings&) {
    const Decimal v = a[0].AsNumber();
    const Decimal step = a[1].AsNumber();
    if (step.Sign() <= 0) throw std::invalid_argument("ROUND needs a step above 0");
    // The quotient is rounded to 12 decimals, so its whole part is corrected against the exact
    // remainder before the half is decided.
    const Decimal one = Decimal::FromInt(1, 16, 0);
    Decimal whole = Truncated(v / step);
    Decimal rest = v - whole * step;
    if (v.Sign() >= 0 && rest.Sign() < 0) whole = whole - one;
    if (v.Sign() < 0 && rest.Sign() > 0) whole = whole + one;
    rest = v - whole * step;
    const Decimal twice = (rest.Sign() < 0 ? -rest : rest) + (rest.Sign() < 0 ? -rest : rest);
    if (twice >= step) whole = v.Sign() < 0 ? whole - one : whole + one;
    return Value(whole * step);
}

Value Abs(Args a, const Bindings&) {
    const Decimal v = a[0].AsNumber();
    return Value(v.Sign() < 0 ? -v : v);
}

Value Choose(Args, const Bindings&) { return {}; }  // evaluated lazily by the evaluator

Value Today(Args, const Bindings& b) { return Value(b.Today()); }

// DATE(month, day, year).
Value MakeDate(Args a, const Bindings&) {
    const std::int64_t m = Count(a[0]), d = Count(a[1]), y = Count(a[2]);
    try {
        return Value(
            values::Date::FromYmd(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)));
    } catch (const std::invalid_argument&) {
        throw std::invalid_argument("DATE(" + std::to_string(m) + ", " + std::to_string(d) + ", " +
                                    std::to_string(y) + ") is not a date");
    }
}

Value Year(Args a, const Bindings&) {
    const values::Date d = a[0].AsDate();
    return Value(d.IsNull() ? 0 : d.Year());
}
Value Month(Args a, const Bindings&) {
    const values::Date d = a[0].AsDate();
    return Value(d.IsNull() ? 0 : d.Month());
}
Value Day(Args a, const Bindings&) {
    const values::Date d = a[0].AsDate();
    return Value(d.IsNull() ? 0 : d.DayOfMonth());
}

const Function kFunctions[] = {
    {"CLIP", 1, 1, Clip},       {"TRIM", 1, 1, Trim},         {"LEFT", 2, 2, Left},
    {"RIGHT", 2, 2, Right},     {"SUB", 3, 3, Sub},           {"UPPER", 1, 1, UpperCase},
    {"LOWER", 1, 1, LowerCase}, {"LEN", 1, 1, Len},           {"INSTRING", 2, 4, InString},
    {"FORMAT", 2, 2, Format},   {"DEFORMAT", 2, 2, Deformat}, {"INT", 1, 1, Int},
    {"ROUND", 2, 2, Round},     {"ABS", 1, 1, Abs},           {"CHOOSE", 3, 3, Choose, true},
    {"TODAY", 0, 0, Today},     {"DATE", 3, 3, MakeDate},     {"YEAR", 1, 1, Year},
    {"MONTH", 1, 1, Month},     {"DAY", 1, 1, Day},
};

}  // namespace

const Function* FindFunction(std::string_view upperName) {
    for (const Function& f : kFunctions)
        if (upperName == f.name) return &f;
    return nullptr;
}

}  // namespace expr
