// Decimal: digit limits and overflow messages, rounding half away from zero, parsing, exact
// arithmetic and comparison across scales.
#include <gtest/gtest.h>

#include <string>

#include "platform/values/Decimal.h"

namespace values {
namespace {

// A column of n bytes holds 2n - 1 digits, and the scale is taken out of that number.
// DECIMAL(10,4) has 19 digits, which leaves 15 before the point and 4 after it.
TEST(Decimal, DigitLimitsFollowTheColumn) {
    struct Case {
        int bytes, scale;
        const char* max;
    };
    for (const Case& c :
         {Case{10, 4, "999999999999999.9999"}, Case{4, 4, "999.9999"}, Case{1, 0, "9"},
          Case{2, 1, "99.9"}, Case{16, 12, "9999999999999999999.999999999999"}}) {
        Decimal d(c.bytes, c.scale);
        EXPECT_EQ(d.MaxValue().ToString(), c.max) << c.bytes << "," << c.scale;
        EXPECT_EQ(d.Digits(), 2 * c.bytes - 1);
        // Parsing into 16 bytes gives room for 31 digits, so the check under test is the one in
        // Assign and not one made earlier by Parse. The limit is the same on the negative side.
        EXPECT_NO_THROW(d.Assign(Decimal::Parse(c.max, 16, c.scale)));
        EXPECT_NO_THROW(d.Assign(-Decimal::Parse(c.max, 16, c.scale)));
    }
    EXPECT_THROW(Decimal(17, 0), std::invalid_argument);
    EXPECT_THROW(Decimal(2, 4), std::invalid_argument);  // 3 digits cannot have 4 decimals
}

TEST(Decimal, OverflowMessageNamesTheColumnAndItsMaximum) {
    struct Case {
        int bytes, scale;
        const char* value;
        const char* column;
        const char* message;
    };
    // The limit is applied after rounding: 999.99995 is below 1000 but becomes 1000.0000 at four
    // decimals, so it is refused. The message quotes the limit with the sign of the refused value,
    // and an empty column name turns into "A value".
    const Case cases[] = {
        {4, 4, "1000", "DiscPct", "A `DiscPct` above 999.9999 cannot be stored"},
        {4, 4, "-1000", "DiscPct", "A `DiscPct` below -999.9999 cannot be stored"},
        {4, 4, "999.99995", "DiscPct", "A `DiscPct` above 999.9999 cannot be stored"},  // rounds up
        {10, 4, "1000000000000000", "QTY", "A `QTY` above 999999999999999.9999 cannot be stored"},
        {10, 4, "1000000000000000", "", "A value above 999999999999999.9999 cannot be stored"},
    };
    for (const Case& c : cases) {
        Decimal target(c.bytes, c.scale);
        // EXPECT_THROW would check the type of the exception but not its text, so the message is
        // compared in a catch block.
        try {
            // Scale 5 keeps the last digit of 999.99995, leaving the rounding to Assign.
            target.Assign(Decimal::Parse(c.value, 16, 5), c.column);
            ADD_FAILURE() << c.value << " was stored";
        } catch (const DecimalOverflow& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_TRUE(target.IsZero()) << "a refused value changes nothing";
    }
    // A column member's operator= and Parse give the unnamed message.
    DecimalOf<4, 4> pct;
    try {
        pct = Decimal::FromInt(1000);
        ADD_FAILURE();
    } catch (const DecimalOverflow& e) {
        EXPECT_STREQ(e.what(), "A value above 999.9999 cannot be stored");
    }
    // Parse applies the limit of the column it is given. A number with more digits than the widest
    // decimal can hold is still reported as an overflow, not as malformed text.
    EXPECT_THROW(Decimal::Parse("1000", 4, 4), DecimalOverflow);
    EXPECT_THROW(Decimal::Parse("-99999999999999999999999999999999999999999", 4, 4),
                 DecimalOverflow);
    EXPECT_THROW(Decimal::FromDouble(1e300), DecimalOverflow);
}

TEST(Decimal, AssignmentRoundsHalfAwayFromZeroAndKeepsTheColumn) {
    struct Case {
        const char* from;
        const char* to;  // in DECIMAL(10,4)
    };
    // The halves move away from zero on both sides, while 0.000049999 is just under half of the
    // last place and drops to zero. A negative value that rounds to zero loses its sign.
    for (const Case& c :
         {Case{"0.00005", "0.0001"}, Case{"-0.00005", "-0.0001"}, Case{"0.000049999", "0.0000"},
          Case{"-0.000049999", "0.0000"}, Case{"1.23445", "1.2345"}, Case{"2.99995", "3.0000"},
          Case{"-2.99995", "-3.0000"}}) {
        DecimalOf<10, 4> d;
        // Nine decimals hold each sample exactly, so the rounding seen below comes from the
        // assignment.
        d = Decimal::Parse(c.from, 16, 9);
        EXPECT_EQ(d.ToString(), c.to) << c.from;
        // The source has 16 bytes and 9 decimals, yet the column keeps its own size and scale.
        EXPECT_EQ(d.Bytes(), 10);
        EXPECT_EQ(d.Scale(), 4);
    }
    DecimalOf<4, 2> small;
    small = 7;
    EXPECT_EQ(small.ToString(), "7.00");
    // 0.125 is exact in binary, so this is a true half: rounding to even would give 0.12.
    small = 0.125;
    EXPECT_EQ(small.ToString(), "0.13");
    small = -0.125;
    EXPECT_EQ(small.ToString(), "-0.13");
    DecimalOf<4, 2> copy = small;
    EXPECT_EQ(copy.Scale(), 2);
    // A plain Decimal is a value: reassigning it (as a variant holding one does) keeps every digit.
    Decimal plain(10, 4);
    plain = Decimal::Parse("1.123456789", 16, 9);
    EXPECT_EQ(plain.ToString(), "1.123456789");
}

TEST(Decimal, FromDoubleRoundsToFourDecimalsFirst) {
    struct Case {
        double v;
        int scale;
        const char* text;
    };
    // The stop at four decimals clears binary noise before the final rounding. The double nearest
    // 2.675 lies slightly below it, but it becomes 2.6750 first and then 2.68.
    for (const Case& c : {Case{0.1 + 0.2, 4, "0.3000"}, Case{1.00005, 4, "1.0001"},
                          Case{-1.00005, 4, "-1.0001"}, Case{2.675, 2, "2.68"},
                          Case{1.23445, 3, "1.235"},  // via 1.2345, as the database stores it
                          Case{0.000049, 4, "0.0000"}, Case{123456789.98765, 4, "123456789.9877"},
                          Case{-0.0, 4, "0.0000"}}) {
        EXPECT_EQ(Decimal::FromDouble(c.v, 10, c.scale).ToString(), c.text) << c.v;
    }
    // FromDoubleAt goes straight to the wanted scale, so 1.23445 gives 1.234 where the two steps
    // above give 1.235. The two functions are not interchangeable.
    EXPECT_EQ(Decimal::FromDoubleAt(1.23445, 3).ToString(), "1.234");  // rounded once
    // Not-a-number is an invalid argument, whereas a double that is too large is an overflow.
    EXPECT_THROW(Decimal::FromDouble(0.0 / 0.0), std::invalid_argument);
}

TEST(Decimal, ParseAcceptsPlainAndGroupedNumbersOnly) {
    struct Good {
        const char* text;
        const char* value;  // DECIMAL(10,4)
    };
    // Blanks around the number and a leading plus are accepted, and digits may be missing on one
    // side of the point. Decimals beyond the default scale of 4 are rounded, not refused.
    for (const Good& c :
         {Good{"12", "12.0000"}, Good{"  -12.5  ", "-12.5000"}, Good{"+3", "3.0000"},
          Good{"1,234.50", "1234.5000"}, Good{"1,234,567", "1234567.0000"}, Good{".5", "0.5000"},
          Good{"5.", "5.0000"}, Good{"-0", "0.0000"}, Good{"007", "7.0000"},
          Good{"0.123456", "0.1235"}}) {
        EXPECT_EQ(Decimal::Parse(c.text).ToString(), c.value) << c.text;
    }
    // A comma is accepted just as a thousands separator, with one to three digits before the first
    // and exactly three after each. That refuses 12,5 and 1.234,50, where the comma would be a
    // decimal sign. Empty text is refused here too, although Picture::ParseDecimal reads it as
    // zero.
    for (const char* junk : {"",     " ",      "abc",  "1e3",     "12a",      "1.2.3",    "--1",
                             "+-1",  "1 2",    ".",    "-",       "12,5",     "1,23,456", ",123",
                             "123,", "1,2345", "0x10", "1,234,5", "1.234,50", "1;2"}) {
        EXPECT_THROW(Decimal::Parse(junk), std::invalid_argument) << '"' << junk << '"';
    }
}

TEST(Decimal, ArithmeticIsExact) {
    // The results are computed while the array is built, so an operation that throws ends the test
    // before a single text is compared.
    struct Case {
        Decimal result;
        const char* text;
    };
    const Decimal three = Decimal::FromInt(3, 10, 0);
    // The text shows the scale of the result as well as its value. A sum or difference takes the
    // larger scale, a product adds the two scales up to 12, and a quotient has 12. So 1.5 + 0.25
    // prints 1.75, and 1.2345 squared prints eight decimals.
    const Case cases[] = {
        {three * Decimal::Parse("33.3333"), "99.9999"},
        {Decimal::FromInt(10) / Decimal::FromInt(3), "3.333333333333"},
        {Decimal::FromInt(2) / Decimal::FromInt(3), "0.666666666667"},
        {Decimal::FromInt(-2) / Decimal::FromInt(3), "-0.666666666667"},
        {Decimal::Parse("0.1") + Decimal::Parse("0.2"), "0.3000"},
        {Decimal::Parse("1.5", 4, 1) + Decimal::Parse("0.25", 4, 2), "1.75"},
        {Decimal::Parse("1.5", 4, 1) - Decimal::Parse("0.25", 4, 2), "1.25"},
        {Decimal::Parse("1.2345") * Decimal::Parse("1.2345"), "1.52399025"},
        // Scales 8 + 8 keep 12 decimals, rounded.
        {Decimal::Parse("0.00000005", 16, 8) * Decimal::Parse("0.00000001", 16, 8),
         "0.000000000000"},
        {Decimal::Parse("0.00000005", 16, 8) * Decimal::Parse("0.00001", 16, 8), "0.000000000001"},
        {Decimal::Parse("-0.00000005", 16, 8) * Decimal::Parse("0.00001", 16, 8),
         "-0.000000000001"},
        // Two 19-digit operands: the intermediate product leaves 128 bits, the result does not.
        {Decimal::Parse("999999999999999.9999") * Decimal::Parse("0.0001"), "99999999999.99999999"},
        {Decimal::Parse("999999999999999.9999") / Decimal::Parse("999999999999999.9999"),
         "1.000000000000"},
        {Decimal::Parse("1", 16, 0) / Decimal::Parse("0.000000000003", 16, 12),
         "333333333333.333333333333"},
        // The scale-3 operand has 32 digits at scale 8, yet the sum has 31.
        {Decimal::Parse("-107753969985067422045795.850", 16, 3) +
             Decimal::Parse("71725933513869320630785.62128481", 16, 8),
         "-36028036471198101415010.22871519"},
        {-Decimal::Parse("2.50"), "-2.5000"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result.ToString(), c.text);

    EXPECT_THROW(Decimal::FromInt(1) / Decimal(), std::domain_error);
    // This is the largest DECIMAL(16,0), 31 nines, so adding one or multiplying by ten needs a
    // 32nd digit.
    const Decimal big = Decimal::Parse("9999999999999999999999999999999", 16, 0);
    EXPECT_THROW(big + Decimal::FromInt(1, 16, 0), DecimalOverflow);
    EXPECT_THROW(big * Decimal::FromInt(10, 16, 0), DecimalOverflow);
    // Even dividing by one overflows, since 31 whole digits and 12 decimals would take 43.
    EXPECT_THROW(big / Decimal::FromInt(1, 16, 0), DecimalOverflow);  // 12 decimals do not fit

    DecimalOf<10, 4> sum;
    // 33.33335 becomes 33.3334 before it is added, so the sum is 100.0002. Rounding the exact
    // total of 100.00005 once would give 100.0001.
    for (int i = 0; i < 3; ++i) sum += Decimal::Parse("33.33335");  // each rounds on parse
    EXPECT_EQ(sum.ToString(), "100.0002");
}

TEST(Decimal, ComparesByValueAcrossScales) {
    EXPECT_EQ(Decimal::Parse("1.5", 4, 1), Decimal::Parse("1.5000", 10, 4));
    // Comparing the stored digits without their scales would get this wrong, as -2 is greater than
    // -19999.
    EXPECT_LT(Decimal::Parse("-2", 4, 0), Decimal::Parse("-1.9999"));
    EXPECT_GT(Decimal::Parse("0.0001"), Decimal());
    EXPECT_LT(Decimal::Parse("-0.0001"), Decimal());
    // Both sides consist of the same 31 nines and differ just in scale. Bringing the left one to
    // 12 decimals would take 43 digits, so the comparison must cope with more than a decimal can
    // hold.
    EXPECT_GT(Decimal::Parse("9999999999999999999999999999999", 16, 0),
              Decimal::Parse("9999999999999999999.999999999999", 16, 12));
    EXPECT_NE(Decimal::Parse("100", 4, 0), Decimal::Parse("100.0001"));
}

TEST(Decimal, ConversionsOut) {
    EXPECT_EQ(Decimal::Parse("-0.5").ToString(), "-0.5000");
    EXPECT_EQ(Decimal::FromInt(12).ToString(), "12.0000");
    EXPECT_EQ(Decimal::FromInt(12, 4, 0).ToString(), "12");
    // ToInt cuts towards zero and does not round: -12.9999 gives -12, not -13.
    EXPECT_EQ(Decimal::Parse("-12.9999").ToInt(), -12);
    EXPECT_EQ(Decimal::Parse("12.9999").ToInt(), 12);
    EXPECT_DOUBLE_EQ(Decimal::Parse("0.3").ToDouble(), 0.3);
    EXPECT_EQ(Decimal::Parse("2.345").Rounded(2).ToString(), "2.35");
    EXPECT_EQ(Decimal::Parse("-2.345").Rounded(2).ToString(), "-2.35");
    // Asking for more decimals than the value has raises the scale and fills up with zeros.
    EXPECT_EQ(Decimal::Parse("2.345").Rounded(6).ToString(), "2.345000");
}

}  // namespace
}  // namespace values
