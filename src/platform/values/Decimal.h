// Packed decimals of the database's DECIMAL(b,s) columns: an exact scaled integer that keeps the
// scale and digit limit of its column. Rounding and overflow live here; formatting is Picture's.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace values {

// A value that does not fit its column: the message names the column when the caller gave one.
class DecimalOverflow : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Decimal {
  public:
    using Int = __int128;

    // A DECIMAL(b,s) column holds 2b-1 digits, s of them after the point.
    Decimal() : Decimal(10, 4) {}
    Decimal(int bytes, int scale);

    // Column-free intermediate (31 digits) for arithmetic results before they are assigned.
    static Decimal Wide(int scale);

    // Exact construction from text ("-12.3456", "1e3" refused); rounds half away from zero to the
    // column's scale. Throws std::invalid_argument on malformed text, DecimalOverflow on overflow.
    static Decimal Parse(std::string_view text, int bytes = 10, int scale = 4);
    // From a REAL result: rounded to 4 decimals first (as the database stores it), then to the
    // column.
    static Decimal FromDouble(double v, int bytes = 10, int scale = 4);
    static Decimal FromInt(std::int64_t v, int bytes = 10, int scale = 4);
    // A double rounded half away from zero straight to `scale` decimals from its shortest text (a
    // display of a REAL rounds once, not first to 4 decimals); wide column.
    static Decimal FromDoubleAt(double v, int scale);

    // A plain Decimal is a value: copying copies its column too, so a Decimal held in a variant,
    // optional or vector never loses digits on reassignment. Storing into a column is Assign (or
    // operator= of DecimalOf, the record member type): the value is rounded half away from zero to
    // the column's scale and checked against its digit limit.
    Decimal(const Decimal&) = default;
    Decimal& operator=(const Decimal& other) = default;
    // Rounds into this object's column; the overflow message names the column when given
    // ("A `DiscPct` above 999.9999 cannot be stored").
    void Assign(const Decimal& other, std::string_view columnName = {});
    void Assign(std::int64_t v);
    void Assign(double v);
    // A value read from the database, rounded to the column's scale but kept whole when it has
    // more digits than the column (a database written by other means): a window shows what is
    // stored instead of stopping. Such a value stays as it is when copied into another column;
    // any new value (typed, computed) is checked against the limit.
    void AssignStored(const Decimal& other);

    int Bytes() const { return bytes_; }
    int Scale() const { return scale_; }
    int Digits() const { return bytes_ * 2 - 1; }
    Int Units() const { return units_; }  // value * 10^Scale()
    bool IsZero() const { return units_ == 0; }
    int Sign() const { return units_ > 0 ? 1 : (units_ < 0 ? -1 : 0); }

    // Largest value the column holds, e.g. 999.9999 for DECIMAL(4,4).
    Decimal MaxValue() const;

    // Plain notation with exactly Scale() decimals: "-12.3400". Used by the SQL literal writer.
    std::string ToString() const;
    double ToDouble() const;
    std::int64_t ToInt() const;  // truncates toward zero

    // Arithmetic is exact in a wide intermediate; + and - take the larger scale, * the sum of the
    // scales (at most 12), / gives 12 decimals rounded half away from zero. Division by zero
    // throws.
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    Decimal operator-() const;
    Decimal& operator+=(const Decimal& b) { return *this = *this + b; }
    Decimal& operator-=(const Decimal& b) { return *this = *this - b; }

    // Comparison by value, whatever the scales.
    friend bool operator==(const Decimal& a, const Decimal& b);
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

    // Rounded copy with another scale in a wide column.
    Decimal Rounded(int scale) const;

  private:
    Decimal(Int units, int bytes, int scale, bool) : units_(units), bytes_(bytes), scale_(scale) {}
    void SetUnits(Int unitsAtScale, int fromScale, std::string_view columnName);
    [[noreturn]] void ThrowOverflow(bool negative, std::string_view columnName) const;

    Int units_ = 0;
    std::uint8_t bytes_ = 10;
    std::uint8_t scale_ = 4;
    bool beyond_ = false;  // read from the database with more digits than the column holds
};

// A member of a record buffer declared DECIMAL(B,S).
template <int B, int S>
class DecimalOf : public Decimal {
  public:
    DecimalOf() : Decimal(B, S) {}
    DecimalOf(const DecimalOf&) = default;
    DecimalOf(const Decimal& v) : Decimal(B, S) { Assign(v); }
    // Assignment keeps the column: rounds to S decimals, refuses more than 2B-1 digits.
    DecimalOf& operator=(const DecimalOf& v) {
        Assign(v);
        return *this;
    }
    DecimalOf& operator=(const Decimal& v) {
        Assign(v);
        return *this;
    }
    DecimalOf& operator=(std::int64_t v) {
        Assign(v);
        return *this;
    }
    DecimalOf& operator=(double v) {
        Assign(v);
        return *this;
    }
    // Any other whole number (`x = 0`) would be ambiguous between the two above.
    template <std::integral T>
    DecimalOf& operator=(T v) {
        Assign(static_cast<std::int64_t>(v));
        return *this;
    }
    DecimalOf& operator+=(const Decimal& b) { return *this = *this + b; }
    DecimalOf& operator-=(const Decimal& b) { return *this = *this - b; }
};

}  // namespace values
