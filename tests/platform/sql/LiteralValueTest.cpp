// The literal writer's texts and the lenient readers of SQL values, without a database.
#include <gtest/gtest.h>

#include "platform/sql/Literal.h"
#include "platform/sql/Value.h"

namespace sql {
namespace {

using values::Date;
using values::Decimal;
using values::Time;

// Doubles are rounded to four decimals and written without an exponent, so 1e-7 becomes 0 and a
// tiny negative loses its sign. Decimals keep their scale, as in -12.3400. In texts only the
// single quote is doubled; a backslash and a percent sign pass unchanged. A null date or time is
// written as NULL, but an empty text stays a text.
TEST(Literal, WritesEachTypeInPlainNotation) {
    struct Case {
        Value v;
        const char* out;
    } cases[] = {
        {Null{}, "NULL"},
        {std::int64_t{-42}, "-42"},
        {std::string("O'Brien"), "'O''Brien'"},
        {std::string("a\\b 50% ''"), "'a\\b 50% '''''"},
        {std::string(), "''"},
        {1.5, "1.5"},
        {1e20, "100000000000000000000"},
        {1e-7, "0"},
        {-0.00001, "0"},
        {12.34567, "12.3457"},
        {3.0, "3"},
        {Decimal::Parse("-12.34"), "-12.3400"},
        {Decimal::Parse("123456789012345.6789", 16, 4), "123456789012345.6789"},
        {Date::FromYmd(2026, 1, 31), "'2026-01-31'"},
        {Date::FromYmd(1801, 1, 4), "'1801-01-04'"},
        {Date(), "NULL"},
        {Time::FromHms(7, 5, 9), "'07:05:09'"},
        {Time(), "NULL"},
    };
    for (const Case& c : cases) EXPECT_EQ(Literal(c.v), c.out) << AsText(c.v);
    EXPECT_EQ(TextLiteral("it's"), "'it''s'");
}

// The readers turn any kind of value into the wanted type and mostly answer unreadable input with
// zero or null instead of an exception.
TEST(Value, LenientReadersFollowTheRuntimesAssignments) {
    // Nulls read as nothing.
    EXPECT_EQ(AsInt(Null{}), 0);
    EXPECT_EQ(AsText(Null{}), "");
    EXPECT_TRUE(AsDate(Null{}).IsNull());
    EXPECT_TRUE(AsTime(Null{}).IsNull());
    EXPECT_TRUE(AsDecimal(Null{}).IsZero());
    EXPECT_TRUE(IsNull(Null{}));
    // An empty text is a value of its own and must not be taken for a null.
    EXPECT_FALSE(IsNull(std::string()));

    // Whole numbers from REAL results lose binary noise, then truncate toward zero.
    EXPECT_EQ(AsInt(2.99999999996), 3);
    // Only a tiny distance from a whole number is treated as noise, so 2.7 is cut to 2 and not
    // rounded to 3.
    EXPECT_EQ(AsInt(2.7), 2);
    EXPECT_EQ(AsInt(-2.7), -2);
    EXPECT_EQ(AsInt(std::string(" 17 ")), 17);
    EXPECT_EQ(AsInt(std::string("12.9")), 12);
    EXPECT_EQ(AsInt(std::string("abc")), 0);
    EXPECT_EQ(AsInt(Decimal::Parse("-5.5")), -5);
    EXPECT_DOUBLE_EQ(AsDouble(std::string("2.5e1")), 25.0);

    EXPECT_EQ(AsText(0.1), "0.1");
    EXPECT_EQ(AsText(std::int64_t{7}), "7");
    EXPECT_EQ(AsText(Date::FromYmd(2026, 1, 31)), "2026-01-31");

    // Decimals are exact from texts and integers, rounded to the column from REALs.
    EXPECT_EQ(AsDecimal(std::string("123456789012345.6789"), 16, 4).ToString(),
              "123456789012345.6789");
    // Blanks around the number are ignored, and digits beyond the scale are rounded, not cut:
    // 1.23456 gives 1.2346.
    EXPECT_EQ(AsDecimal(std::string(" 1.23456 "), 10, 4).ToString(), "1.2346");
    EXPECT_EQ(AsDecimal(std::int64_t{12}, 10, 2).ToString(), "12.00");
    // As a double this sum is slightly above 0.3; rounding to four decimals removes the excess.
    EXPECT_EQ(AsDecimal(0.1 + 0.2, 10, 4).ToString(), "0.3000");
    EXPECT_EQ(AsDecimal(Decimal::Parse("1.23456789", 16, 8), 10, 2).ToString(), "1.23");
    EXPECT_EQ(AsDecimal(std::string("1e3")).ToString(), "1000.0000");
    // A number too large for the target is the exception to lenient reading: it throws, because a
    // shortened amount would be a wrong one.
    EXPECT_THROW(AsDecimal(std::int64_t{1000}, 2, 2), values::DecimalOverflow);

    EXPECT_EQ(AsDate(std::string("2026-01-31")), Date::FromYmd(2026, 1, 31));
    EXPECT_EQ(AsDate(std::string("2026-01-31 10:20:30")), Date::FromYmd(2026, 1, 31));
    // Only the year-month-day order is read. Another order gives a null date.
    EXPECT_TRUE(AsDate(std::string("31/01/2026")).IsNull());
    // An integer is read as a day number, in which 5 is 1 January 1801 and 8 is therefore the 4th.
    EXPECT_EQ(AsDate(std::int64_t{8}), Date::FromYmd(1801, 1, 4));
    EXPECT_EQ(AsTime(std::string("10:20:30")), Time::FromHms(10, 20, 30));
    // From a text with both parts, AsDate takes the date and AsTime the time.
    EXPECT_EQ(AsTime(std::string("2026-01-31 10:20:30")), Time::FromHms(10, 20, 30));
}

}  // namespace
}  // namespace sql
