// The one literal writer: a value written into a statement's text where the form cannot bind it.
// Only quotes are special inside a literal; backslashes and '%' pass unchanged, so a text reaches
// the database exactly as typed. Numbers never use exponent notation.
#include "platform/sql/Literal.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace sql {
namespace {

// Plain notation, at most 4 decimals (the database's REAL precision), trailing zeros dropped.
std::string PlainDouble(double d) {
    if (!std::isfinite(d))
        throw std::invalid_argument("A number that is not finite cannot enter SQL");
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, 4);
    if (ec != std::errc()) throw std::invalid_argument("Number too large for SQL");
    std::string s(buf, end);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

}  // namespace

std::string TextLiteral(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '\'';
    for (char c : text) {
        if (c == '\'') out += '\'';
        out += c;
    }
    out += '\'';
    return out;
}

std::string Literal(const Value& v) {
    struct {
        std::string operator()(Null) const { return "NULL"; }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return PlainDouble(d); }
        std::string operator()(const std::string& s) const { return TextLiteral(s); }
        std::string operator()(const values::Decimal& d) const { return d.ToString(); }
        std::string operator()(const values::Date& d) const {
            return d.IsNull() ? "NULL" : TextLiteral(d.ToIso());
        }
        std::string operator()(const values::Time& t) const {
            return t.IsNull() ? "NULL" : TextLiteral(t.ToIso());
        }
    } visitor;
    return std::visit(visitor, v);
}

std::string QuotedName(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace sql
