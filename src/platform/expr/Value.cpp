// Conversions of expression values, as the runtime makes them when an operator or function needs
// another kind: lenient for texts (a text without a number reads as 0), exact for numbers.
#include "platform/expr/Value.h"

#include <algorithm>
#include <cmath>

namespace expr {
namespace {

// Conversions between the four kinds a value can hold, each chosen by the kind at hand. A text
// becomes a number in two steps: NumberLength measures the numeric start and ParseNumber turns
// just that part into a Decimal. AsDouble and AsInt go through AsNumber, and AsDate falls back on
// AsInt, so a change in how texts read as numbers reaches all of them.
constexpr int kWideBytes = 16;
constexpr int kMaxTextScale = 12;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Length of the number at the start of `s` (sign, digits, point, digits); 0 when none.
std::size_t NumberLength(std::string_view s, int* decimals) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i) ++digits;
    *decimals = 0;
    if (i < s.size() && s[i] == '.') {
        std::size_t j = i + 1;
        for (; j < s.size() && IsDigit(s[j]); ++j) ++*decimals;
        // A point counts when a digit stands on at least one side of it: "12." has length 3 and
        // ".5" has length 2.
        if (*decimals > 0 || digits > 0) i = j;
    }
    // A sign alone has already moved i to 1, so "-" needs this check to count as no number.
    if (digits == 0 && *decimals == 0) return 0;
    return i;
}

values::Decimal ParseNumber(std::string_view s, int decimals) {
    // "12." and ".5" are numbers; Decimal's parser wants digits on both sides of the point.
    std::string t(s);
    if (!t.empty() && t.back() == '.') t.pop_back();
    const std::size_t point = t.find('.');
    // The point may follow a sign as well as start the text: "-.5" has it at 1, after a non-digit,
    // and becomes "-0.5".
    if (point != std::string::npos && (point == 0 || !IsDigit(t[point - 1]))) t.insert(point, "0");
    return values::Decimal::Parse(t, kWideBytes, std::min(decimals, kMaxTextScale));
}

}  // namespace

Value::Value(double number) {
    const double magnitude = std::fabs(number);
    // Twelve decimals where the digits allow, fewer for very large REALs.
    const int scale = magnitude < 1e18 ? kMaxTextScale : 0;
    v_ = values::Decimal::FromDoubleAt(number, scale);
}

std::string PlainText(const values::Decimal& d) {
    std::string s = d.ToString();
    // Zeros are cut only behind a point, or "100" would shrink to "1"; "12.500" gives "12.5" and
    // "3.00" gives "3".
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

values::Decimal LeadingNumber(std::string_view text) {
    std::string_view s = text;
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    int decimals = 0;
    const std::size_t n = NumberLength(s, &decimals);
    if (n == 0) return values::Decimal::Wide(0);
    return ParseNumber(s.substr(0, n), decimals);
}

bool Value::TextIsNumber() const {
    const auto* text = std::get_if<std::string>(&v_);
    if (text == nullptr) return false;
    std::string_view s = Trimmed(*text);
    int decimals = 0;
    // Unlike LeadingNumber this accepts no rest: " 12 " is a number, but "12abc" and a blank text
    // are not.
    return !s.empty() && NumberLength(s, &decimals) == s.size();
}

std::string Value::AsText() const {
    switch (GetKind()) {
        case Kind::Text:
            return std::get<std::string>(v_);
        case Kind::Number:
            return PlainText(std::get<values::Decimal>(v_));
        case Kind::Date:
            return std::to_string(std::get<values::Date>(v_).Day());
        case Kind::Bool:
            return std::get<bool>(v_) ? "1" : "0";
    }
    return {};
}

values::Decimal Value::AsNumber() const {
    switch (GetKind()) {
        case Kind::Text:
            return LeadingNumber(std::get<std::string>(v_));
        case Kind::Number:
            return std::get<values::Decimal>(v_);
        case Kind::Date:
            return values::Decimal::FromInt(std::get<values::Date>(v_).Day(), kWideBytes, 0);
        case Kind::Bool:
            return values::Decimal::FromInt(std::get<bool>(v_) ? 1 : 0, kWideBytes, 0);
    }
    return values::Decimal::Wide(0);
}

double Value::AsDouble() const { return AsNumber().ToDouble(); }

std::int64_t Value::AsInt() const { return AsNumber().ToInt(); }

values::Date Value::AsDate() const {
    if (const auto* d = std::get_if<values::Date>(&v_)) return *d;
    if (const auto* text = std::get_if<std::string>(&v_)) {
        if (auto d = values::Date::FromIso(Trimmed(*text))) return *d;
    }
    // A text that is no ISO date ends here too, read as a day number: "abc" gives day 0.
    return values::Date(static_cast<std::int32_t>(AsInt()));
}

bool Value::AsBool() const {
    switch (GetKind()) {
        case Kind::Text:
            // The characters count, not the number they spell, so the text "0" is true while the
            // number 0 is false.
            return !Trimmed(std::get<std::string>(v_)).empty();
        case Kind::Number:
            return !std::get<values::Decimal>(v_).IsZero();
        case Kind::Date:
            return !std::get<values::Date>(v_).IsNull();
        case Kind::Bool:
            return std::get<bool>(v_);
    }
    return false;
}

}  // namespace expr
