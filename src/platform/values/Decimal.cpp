// Exact scaled-integer arithmetic of DECIMAL(b,s) values: parsing, rounding half away from zero,
// digit-limit checks with the user's overflow message, and plain-notation text. No display
// formatting (grouping, pictures) here.
#include "platform/values/Decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace values {

namespace {

using Int = Decimal::Int;
using UInt = unsigned __int128;

// A column of b bytes holds 2b - 1 digits, hence 31 for 16 bytes. Wide() uses this size for
// intermediates.
constexpr int kWideBytes = 16;  // 31 digits, the widest column
constexpr int kMaxDigits = 31;
constexpr int kProductScale = 12;
constexpr int kQuotientScale = 12;
constexpr int kDoubleScale = 4;  // a REAL is stored with 4 decimals

// Index k holds 10^k, up to 10^38, the largest power of ten that fits 128 unsigned bits.
constexpr std::array<UInt, 39> MakePowers() {
    std::array<UInt, 39> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
}
constexpr std::array<UInt, 39> kPow10 = MakePowers();

// The subtraction is done unsigned because negating the smallest Int would overflow.
UInt Magnitude(Int v) { return v < 0 ? UInt(0) - UInt(v) : UInt(v); }
Int Signed(UInt magnitude, bool negative) {
    return negative ? -static_cast<Int>(magnitude) : static_cast<Int>(magnitude);
}

// Drops `digits` decimal digits of a magnitude, rounding half up (half away from zero once the
// sign is put back).
UInt DropDigitsRounded(UInt m, int digits) {
    if (digits <= 0) return m;
    // The table ends at 10^38, so this test also keeps the index in range.
    if (digits > 38) return 0;
    UInt q = m / kPow10[digits];
    UInt r = m % kPow10[digits];
    // Half of 10^digits is exact for one digit or more, so a tie goes up: dropping 2 digits of
    // 1250 leaves 13, and of 1249 leaves 12.
    if (r >= kPow10[digits] / 2) ++q;
    return q;
}

// 256-bit unsigned product, enough for two 31-digit operands.
struct U256 {
    std::array<std::uint64_t, 4> limb{};  // little-endian

    static U256 Mul(UInt a, UInt b) {
        const std::uint64_t x[2] = {static_cast<std::uint64_t>(a),
                                    static_cast<std::uint64_t>(a >> 64)};
        const std::uint64_t y[2] = {static_cast<std::uint64_t>(b),
                                    static_cast<std::uint64_t>(b >> 64)};
        U256 r;
        for (int i = 0; i < 2; ++i) {
            UInt carry = 0;
            for (int j = 0; j < 2; ++j) {
                // The sum cannot overflow: (2^64 - 1)^2 plus two 64-bit terms is at most 2^128 -
                // 1.
                UInt cur = UInt(x[i]) * y[j] + r.limb[i + j] + carry;
                r.limb[i + j] = static_cast<std::uint64_t>(cur);
                carry = cur >> 64;
            }
            // A plain store is enough, since no earlier step of the loop has written this limb.
            r.limb[i + 2] = static_cast<std::uint64_t>(carry);
        }
        return r;
    }
    // Truncating division by a divisor below 2^64; returns the remainder.
    std::uint64_t DivSmall(std::uint64_t d) {
        UInt rem = 0;
        for (int i = 3; i >= 0; --i) {
            // rem is below d and so below 2^64, which means the shift loses nothing and each
            // quotient fits its limb. Limbs go from high to low, as in long division by hand.
            UInt cur = (rem << 64) | limb[i];
            limb[i] = static_cast<std::uint64_t>(cur / d);
            rem = cur % d;
        }
        return static_cast<std::uint64_t>(rem);
    }
    bool FitsUInt() const { return limb[2] == 0 && limb[3] == 0; }
    UInt Low() const { return (UInt(limb[1]) << 64) | limb[0]; }
    friend auto operator<=>(const U256& a, const U256& b) {
        // The highest limb that differs decides, so the walk starts at the top of the
        // little-endian array.
        for (int i = 3; i >= 0; --i)
            if (a.limb[i] != b.limb[i]) return a.limb[i] <=> b.limb[i];
        return std::strong_ordering::equal;
    }
};

// Drops `digits` decimal digits of a 256-bit magnitude, rounding half up.
U256 DropDigitsRounded(U256 m, int digits) {
    if (digits <= 0) return m;
    // floor(floor(m / 10^(k-1)) / 10) == floor(m / 10^k); the last digit dropped decides.
    int rest = digits - 1;
    while (rest > 0) {
        // 10^19 is the largest power of ten below 2^64, the limit of DivSmall; longer drops take
        // several rounds.
        int step = rest > 19 ? 19 : rest;
        m.DivSmall(static_cast<std::uint64_t>(kPow10[step]));
        rest -= step;
    }
    // With 3 digits to drop from 12500, the loop leaves 125, this division leaves 12 with last =
    // 5, and the result is 13.
    std::uint64_t last = m.DivSmall(10);
    if (last >= 5) {
        // The carry moves to the next limb only when the current one wraps to 0.
        for (auto& l : m.limb)
            if (++l != 0) break;
    }
    return m;
}

std::string UIntToString(UInt m) {
    if (m == 0) return "0";
    // A 128-bit number has at most 39 digits. They are written from the end of the buffer
    // backwards, lowest digit first.
    char buf[40];
    int i = sizeof buf;
    while (m > 0) {
        buf[--i] = static_cast<char>('0' + static_cast<int>(m % 10));
        m /= 10;
    }
    return std::string(buf + i, sizeof buf - i);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Result of reading a decimal text at a given scale.
struct ParsedUnits {
    bool negative = false;
    bool tooBig = false;  // more digits than any column holds
    UInt magnitude = 0;
};

// Plain notation with optional sign, blanks around it and ',' thousands grouping in the integer
// part ("1,234.50"). Exponents, a decimal comma and loose commas are refused, so a typed "12,5" is
// never read as 125.
ParsedUnits ParseUnits(std::string_view text, int scale) {
    // Quotes the text as it was given, blanks included.
    auto fail = [&] {
        throw std::invalid_argument("\"" + std::string(text) + "\" is not a number");
    };
    std::size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    std::string_view t = text.substr(b, e - b);

    ParsedUnits out;
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) out.negative = t[i++] == '-';

    std::string intDigits;
    int group = 0;  // digits since the last comma
    bool grouped = false;
    for (; i < t.size() && (IsDigit(t[i]) || t[i] == ','); ++i) {
        if (t[i] == ',') {
            // A comma needs digits before it: one to three in the first group, exactly three in
            // later ones. ",123" and "1234,567" both fail here.
            if (group == 0 || (grouped && group != 3) || (!grouped && group > 3)) fail();
            grouped = true;
            group = 0;
            continue;
        }
        ++group;
        if (intDigits.empty() && t[i] == '0') continue;  // leading zeros carry no digit
        intDigits.push_back(t[i]);
    }
    bool anyIntDigit = group > 0 || grouped;
    // The last group has no comma after it to check it. In "12,5" it has one digit, so the text is
    // refused.
    if (grouped && group != 3) fail();

    std::string_view frac;
    if (i < t.size() && t[i] == '.') {
        std::size_t f = ++i;
        while (i < t.size() && IsDigit(t[i])) ++i;
        frac = t.substr(f, i - f);
    }
    // Unread characters such as an exponent end up here, as does a lone "." or sign. "5." and ".5"
    // are both accepted.
    if (i != t.size() || (!anyIntDigit && frac.empty())) fail();

    // Up to 38 digits fit a signed 128-bit integer, so the loops below cannot overflow. Leading
    // zeros are not counted. The sign is already set, and the caller needs it for the overflow
    // message.
    if (static_cast<int>(intDigits.size()) + scale > 38) {
        out.tooBig = true;
        return out;
    }
    UInt m = 0;
    for (char c : intDigits) m = m * 10 + static_cast<unsigned>(c - '0');
    // Missing decimals are filled with zeros: "1,234.50" at scale 4 becomes 12345000 units.
    for (int k = 0; k < scale; ++k)
        m = m * 10 + (k < static_cast<int>(frac.size()) ? static_cast<unsigned>(frac[k] - '0') : 0);
    // The first dropped digit alone decides the rounding; a tie or more goes up in magnitude, thus
    // away from zero.
    if (static_cast<int>(frac.size()) > scale && frac[scale] >= '5') ++m;
    out.magnitude = m;
    if (m == 0) out.negative = false;
    return out;
}

// Shortest text that reads back as `v`, in plain notation.
std::string ShortestText(double v) {
    // Fixed notation can run to 309 digits before the point, or over 300 after it for tiny values,
    // so the buffer is far larger than a column needs.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (res.ec != std::errc()) throw std::invalid_argument("the number cannot be shown");
    return std::string(buf, res.ptr);
}

void CheckColumn(int bytes, int scale) {
    if (bytes < 1 || bytes > kWideBytes || scale < 0 || scale > bytes * 2 - 1)
        throw std::invalid_argument("DECIMAL(" + std::to_string(bytes) + "," +
                                    std::to_string(scale) + ") is not a valid column");
}

}  // namespace

Decimal::Decimal(int bytes, int scale) {
    // The check runs before the narrowing to 8 bits, so an out-of-range argument throws instead of
    // being cut to another size.
    CheckColumn(bytes, scale);
    bytes_ = static_cast<std::uint8_t>(bytes);
    scale_ = static_cast<std::uint8_t>(scale);
}

Decimal Decimal::Wide(int scale) { return Decimal(kWideBytes, scale); }

void Decimal::ThrowOverflow(bool negative, std::string_view columnName) const {
    std::string what =
        columnName.empty() ? std::string("value") : "`" + std::string(columnName) + "`";
    // The limit comes from this object's own column, so callers must throw from the target and not
    // from the source. For DECIMAL(4,4) the text is 999.9999.
    std::string max = MaxValue().ToString();
    throw DecimalOverflow("A " + what + (negative ? " below -" : " above ") + max +
                          " cannot be stored");
}

// Brings units from one scale to this column's scale and checks the digit limit. units_ is written
// last, so a throw leaves the old value in place. beyond_ is left to the callers.
void Decimal::SetUnits(Int unitsAtScale, int fromScale, std::string_view columnName) {
    const bool negative = unitsAtScale < 0;
    UInt m = Magnitude(unitsAtScale);
    const UInt limit = kPow10[Digits()] - 1;
    if (fromScale > scale_) {
        m = DropDigitsRounded(m, fromScale - scale_);
    } else if (fromScale < scale_) {
        const UInt factor = kPow10[scale_ - fromScale];
        // Compared by division, before multiplying, so that the product cannot wrap. Storing 1000
        // in DECIMAL(4,4): 9999999 / 10000 is 999, so it is refused.
        if (m > limit / factor) ThrowOverflow(negative, columnName);
        m *= factor;
    }
    // Needed after rounding too, as a carry can add a digit: 99.96 in DECIMAL(2,1) becomes 1000
    // units, above the limit of 999.
    if (m > limit) ThrowOverflow(negative, columnName);
    units_ = Signed(m, negative);
}

Decimal Decimal::Parse(std::string_view text, int bytes, int scale) {
    Decimal d(bytes, scale);
    ParsedUnits p = ParseUnits(text, scale);
    if (p.tooBig) d.ThrowOverflow(p.negative, {});
    d.SetUnits(Signed(p.magnitude, p.negative), scale, {});
    return d;
}

Decimal Decimal::FromDoubleAt(double v, int scale) {
    Decimal d = Wide(scale);
    if (std::isnan(v)) throw std::invalid_argument("the number is not defined");
    if (std::isinf(v)) d.ThrowOverflow(v < 0, {});
    // Rounds once, at the wanted scale: 2.34996 at scale 1 gives 2.3, whereas FromDouble into a
    // column of scale 1 goes through 2.3500 to 2.4.
    ParsedUnits p = ParseUnits(ShortestText(v), scale);
    if (p.tooBig) d.ThrowOverflow(p.negative, {});
    d.SetUnits(Signed(p.magnitude, p.negative), scale, {});
    return d;
}

Decimal Decimal::FromDouble(double v, int bytes, int scale) {
    Decimal d(bytes, scale);
    // NaN and infinity are dealt with first, since their text has no digits for ParseUnits to
    // read.
    if (std::isnan(v)) throw std::invalid_argument("the number is not defined");
    if (std::isinf(v)) d.ThrowOverflow(v < 0, {});
    ParsedUnits p = ParseUnits(ShortestText(v), kDoubleScale);
    if (p.tooBig) d.ThrowOverflow(p.negative, {});
    d.SetUnits(Signed(p.magnitude, p.negative), kDoubleScale, {});
    return d;
}

Decimal Decimal::FromInt(std::int64_t v, int bytes, int scale) {
    Decimal d(bytes, scale);
    d.SetUnits(v, 0, {});
    return d;
}

void Decimal::Assign(std::int64_t v) {
    SetUnits(v, 0, {});
    beyond_ = false;
}

void Decimal::Assign(double v) {
    // Takes the same step through 4 decimals as FromDouble, in a wide column, so that the digit
    // limit applied last is the one of this column.
    Decimal d = FromDouble(v, kWideBytes, kDoubleScale);
    SetUnits(d.units_, d.scale_, {});
    beyond_ = false;
}

void Decimal::Assign(const Decimal& other, std::string_view columnName) {
    // An oversized value read from the database is passed on as it is; the column name is not used
    // on this path.
    if (other.beyond_) return AssignStored(other);
    SetUnits(other.units_, other.scale_, columnName);
    beyond_ = false;
}

void Decimal::AssignStored(const Decimal& other) {
    try {
        SetUnits(other.units_, other.scale_, {});
        beyond_ = false;
    } catch (const DecimalOverflow&) {
        // SetUnits left units_ untouched, so the value is rounded again in a wide column. 123.45
        // stored in DECIMAL(2,1) is kept as 123.5 with beyond_ set. A value needing more than 31
        // digits at this scale still throws.
        units_ = other.Rounded(scale_).units_;
        beyond_ = true;
    }
}

Decimal Decimal::MaxValue() const {
    // The private constructor takes units as they are, without the column check or the limit
    // check.
    return Decimal(static_cast<Int>(kPow10[Digits()] - 1), bytes_, scale_, true);
}

std::string Decimal::ToString() const {
    std::string digits = UIntToString(Magnitude(units_));
    // Pads so that at least one digit stands before the point: 5 units at scale 4 become "00005",
    // then "0.0005".
    if (static_cast<int>(digits.size()) <= scale_)
        digits.insert(0, static_cast<std::size_t>(scale_) + 1 - digits.size(), '0');
    if (scale_ > 0) digits.insert(digits.size() - scale_, 1, '.');
    if (units_ < 0) digits.insert(0, 1, '-');
    return digits;
}

double Decimal::ToDouble() const {
    // Through the text, so the double is the one nearest to the exact value.
    std::string s = ToString();
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

std::int64_t Decimal::ToInt() const {
    // Integer division drops the decimals toward zero, so -12.9 gives -12. The range is tested
    // before narrowing because a wide value can exceed 64 bits.
    Int whole = units_ / static_cast<Int>(kPow10[scale_]);
    if (whole > INT64_MAX || whole < INT64_MIN)
        throw DecimalOverflow("A value above 9223372036854775807 cannot be stored");
    return static_cast<std::int64_t>(whole);
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    const int scale = std::max(a.Scale(), b.Scale());
    Decimal r = Decimal::Wide(scale);
    // Only the operand with the smaller scale is scaled up; the other stays below 10^31 units. A
    // scaled operand beyond 10^37 leaves a sum beyond 31 digits, and below it the sum fits 128
    // bits.
    auto scaled = [&](const Decimal& d) {
        const UInt factor = kPow10[scale - d.Scale()];
        const UInt m = Magnitude(d.units_);
        if (m > kPow10[37] / factor) r.ThrowOverflow(d.units_ < 0, {});
        return d.units_ * static_cast<Int>(factor);
    };
    // SetUnits applies the 31-digit limit to the sum; the scales are already equal, so nothing is
    // rounded.
    r.SetUnits(scaled(a) + scaled(b), scale, {});
    return r;
}

Decimal operator-(const Decimal& a, const Decimal& b) { return a + (-b); }

Decimal Decimal::operator-() const { return Decimal(-units_, bytes_, scale_, true); }

Decimal operator*(const Decimal& a, const Decimal& b) {
    const int scale = std::min(a.Scale() + b.Scale(), kProductScale);
    const bool negative = (a.units_ < 0) != (b.units_ < 0);
    // The full product is formed first and rounded once. Scales 10 and 6 give 16 decimals, of
    // which 4 are dropped to reach 12.
    U256 p = DropDigitsRounded(U256::Mul(Magnitude(a.units_), Magnitude(b.units_)),
                               a.Scale() + b.Scale() - scale);
    Decimal r = Decimal::Wide(scale);
    // FitsUInt() must come first, because Low() ignores the upper half of the number.
    if (!p.FitsUInt() || p.Low() > kPow10[kMaxDigits] - 1) r.ThrowOverflow(negative, {});
    r.SetUnits(Signed(p.Low(), negative && p.Low() != 0), scale, {});
    return r;
}

Decimal operator/(const Decimal& a, const Decimal& b) {
    if (b.IsZero()) throw std::domain_error("Division by zero");
    const bool negative = (a.units_ < 0) != (b.units_ < 0);
    Decimal r = Decimal::Wide(kQuotientScale);
    // quotient units = a.units * 10^(12 + sb - sa) / b.units, by long division one digit at a time
    // so no intermediate leaves 128 bits (both magnitudes are below 10^31).
    UInt num = Magnitude(a.units_);
    UInt den = Magnitude(b.units_);
    // A negative shift means that the dividend already has more decimals than the result needs, so
    // the divisor is scaled up instead.
    int shift = kQuotientScale + b.Scale() - a.Scale();
    while (shift < 0) {
        if (den > (kPow10[38] - 1) / 10) return r;  // |quotient| < 10^-12 / 2: rounds to zero
        den *= 10;
        ++shift;
    }
    const UInt limit = kPow10[kMaxDigits] - 1;
    UInt q = num / den, rem = num % den;
    // Checked here and after each digit: q is at most 31 digits before it is multiplied by 10, so
    // it cannot wrap.
    if (q > limit) r.ThrowOverflow(negative, {});
    for (int k = 0; k < shift; ++k) {
        rem *= 10;
        q = q * 10 + rem / den;
        rem %= den;
        if (q > limit) r.ThrowOverflow(negative, {});
    }
    // 2 / 3 leaves remainder 2, which is at least 3 - 2, so the last 6 becomes 7. 1 / 3 leaves 1,
    // below 3 - 1, and stays.
    if (rem >= den - rem) ++q;  // remainder at least half the divisor: away from zero
    if (q > limit) r.ThrowOverflow(negative, {});
    r.units_ = Signed(q, negative && q != 0);
    return r;
}

// Goes through <=>, so 1.5 equals 1.50 whatever the column sizes.
bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    // Different signs settle the order at once; past this line both magnitudes belong to the same
    // sign.
    if (a.Sign() != b.Sign()) return a.Sign() <=> b.Sign();
    const int scale = std::max(a.Scale(), b.Scale());
    // Scaling up by as much as 10^31 can exceed 128 bits, so both sides are compared as 256-bit
    // products.
    U256 x = U256::Mul(Magnitude(a.units_), kPow10[scale - a.Scale()]);
    U256 y = U256::Mul(Magnitude(b.units_), kPow10[scale - b.Scale()]);
    // Among negative numbers the larger magnitude is the smaller value, hence the swapped
    // operands.
    return a.Sign() >= 0 ? x <=> y : y <=> x;
}

Decimal Decimal::Rounded(int scale) const {
    Decimal r = Wide(scale);
    r.SetUnits(units_, scale_, {});
    return r;
}

}  // namespace values
