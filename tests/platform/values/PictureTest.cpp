// Pictures: each supported picture formats its values as the runtime shows them and reads back
// what it shows and what a user types; unknown pictures are refused.
#include <gtest/gtest.h>

#include "platform/values/Picture.h"

namespace values {
namespace {

// The number before the point in a picture is the full width, counting commas, point and sign. A
// value is rounded first and then measured, and one that does not fit is shown as a row of # as
// wide as the picture, never as a shortened number.
TEST(Picture, FormatsNumbers) {
    struct Case {
        const char* picture;
        const char* value;
        const char* shown;
    };
    // A zero right after the n fills with zeros and leaves out the commas: 1234567 in @n010 is
    // 0001234567. The minus sign takes one of the filled places, so -42 gives -000000042.
    const Case cases[] = {
        {"@n25.4", "1234.5", "1,234.5000"},
        {"@n-25.2", "-1234.567", "-1,234.57"},
        {"@n-25.2", "-1234.565", "-1,234.57"},  // half away from zero
        {"@n-25.2", "1234.565", "1,234.57"},
        {"@n25.2", "-5", "-5.00"},  // no '-' in the picture, still no lost sign
        {"@n-15.2", "1234567.891", "1,234,567.89"},
        {"@n-15.2", "-0.004", "0.00"},  // no "-0.00"
        {"@n-15.2", "0", "0.00"},
        {"@n-15.2", "999.995", "1,000.00"},
        {"@n3", "42", "42"},
        {"@n3", "999", "999"},
        {"@n3", "999.5", "###"},  // rounds to 1000, which needs 4 places
        {"@n3", "1000", "###"},
        {"@n3", "-99", "-99"},
        {"@n3", "-100", "###"},
        {"@n3", "0.5", "1"},
        {"@n3", "-0.5", "-1"},
        {"@N010", "42", "0000000042"},
        {"@n010", "42", "0000000042"},
        {"@n010", "-42", "-000000042"},
        {"@n010", "1234567", "0001234567"},
        {"@n010.2", "4.5", "0000004.50"},
        {"@n03", "1234", "###"},
        {"n10.4", "1234.5", "1,234.5000"},
        {"N10.4", "12345.5", "##########"},
        {"n6.2", "12.345", "12.35"},
        {"n6.2", "1234.5", "######"},        // "1,234.50" is 8 wide
        {"@n-9.2", "-1234.5", "-1,234.50"},  // the sign takes one of the W places
        {"@n-8.2", "-1234.5", "########"},
    };
    for (const Case& c : cases) {
        const Picture p(c.picture);
        EXPECT_EQ(p.GetKind(), Picture::Kind::Number);
        // Six decimals keep each sample as written, so the rounding to the picture's decimals is
        // done by Format.
        EXPECT_EQ(p.Format(Decimal::Parse(c.value, 16, 6)), c.shown)
            << c.picture << " of " << c.value;
    }
}

TEST(Picture, FormatsWholeNumbersAndDoubles) {
    EXPECT_EQ(Picture("@n3").Format(std::int64_t{42}), "42");
    EXPECT_EQ(Picture("@n-14").Format(std::int64_t{-1234567}), "-1,234,567");
    EXPECT_EQ(Picture("@N010").Format(std::int64_t{42}), "0000000042");
    EXPECT_EQ(Picture("@n10.2").Format(0.1 + 0.2), "0.30");
    // The double shows as its shortest text rounds, not as its binary value (-1234.56499...).
    EXPECT_EQ(Picture("@n-25.2").Format(-1234.565), "-1,234.57");
    // The double nearest 1.005 lies just below it, so rounding the binary value would show 1.00.
    EXPECT_EQ(Picture("@n-25.2").Format(1.005), "1.01");
    // Doubles that Decimal::FromDouble refuses with an exception are shown here as #, so
    // formatting them does not throw.
    EXPECT_EQ(Picture("@n8.2").Format(1e300), "########");
    EXPECT_EQ(Picture("@n8.2").Format(0.0 / 0.0), "########");
}

TEST(Picture, ParsesNumbers) {
    struct Case {
        const char* picture;
        const char* typed;
        const char* value;  // nullptr: refused; read into DECIMAL(10,4)
    };
    // Typed decimals are rounded to the column's scale and not to the picture's: @n-25.2 shows
    // two, but 1.23456 is kept as 1.2346. Empty text counts as zero, not as a refusal.
    const Case cases[] = {
        {"@n25.4", "1,234.5000", "1234.5000"},
        {"@n-25.2", "-1,234.57", "-1234.5700"},
        {"@n-25.2", "1234.5", "1234.5000"},
        {"@n-25.2", "-3", "-3.0000"},
        {"@n-25.2", "1,234.50", "1234.5000"},
        {"@n-25.2", "  12  ", "12.0000"},
        {"@n-25.2", "1.23456", "1.2346"},
        {"@n-25.2", "-1.23455", "-1.2346"},
        {"@n-25.2", "", "0.0000"},
        {"@N010", "0000000042", "42.0000"},
        {"@n3", "42", "42.0000"},
        {"@n-25.2", "12abc", nullptr},
        {"@n-25.2", "###", nullptr},
        {"@n-25.2", "1e3", nullptr},
        {"@n-25.2", "12,5", nullptr},
        {"@n-25.2", "1.2.3", nullptr},
    };
    for (const Case& c : cases) {
        const auto parsed = Picture(c.picture).ParseDecimal(c.typed);
        // Both sides turn a refusal into the same word, so an unexpected one shows up as a
        // mismatch and an empty optional is not dereferenced.
        EXPECT_EQ(parsed ? parsed->ToString() : "refused", c.value ? c.value : "refused")
            << c.picture << " " << c.typed;
    }
    EXPECT_EQ(Picture("@n-25.2").ParseDecimal("2.345", 4, 2)->ToString(), "2.35");
    // Malformed text gives an empty optional, but a well-formed number too large for the column
    // throws. Callers have to handle both.
    EXPECT_THROW(Picture("@n-25.4").ParseDecimal("1000", 4, 4), DecimalOverflow);
    // What a picture shows reads back as the value shown.
    const Picture p("@n-25.4");
    const Decimal v = Decimal::Parse("-9876543.21");
    EXPECT_EQ(*p.ParseDecimal(p.Format(v)), v);
}

TEST(Picture, FormatsDates) {
    const Date jan4 = Date::FromYmd(1801, 1, 4);
    const Date leap = Date::FromYmd(2024, 2, 29);
    struct Case {
        const char* picture;
        const char* jan4;
        const char* leap;
    };
    // The number selects the order of the parts and the length of the year, and a character after
    // it replaces the slash as separator. Thus d6 puts the day first, d10 the year, and d1 and d2
    // the month, with d1 showing a two-digit year.
    const Case cases[] = {
        {"@d6-", "04-01-1801", "29-02-2024"},  {"@d6", "04/01/1801", "29/02/2024"},
        {"@D10-", "1801-01-04", "2024-02-29"}, {"@d10-", "1801-01-04", "2024-02-29"},
        {"@d10", "1801/01/04", "2024/02/29"},  {"@d1", "01/04/01", "02/29/24"},
        {"@d2", "01/04/1801", "02/29/2024"},   {"@d17", "04/01/1801", "29/02/2024"},
        {"d6.", "04.01.1801", "29.02.2024"},
    };
    for (const Case& c : cases) {
        const Picture p(c.picture);
        EXPECT_EQ(p.GetKind(), Picture::Kind::Date);
        EXPECT_EQ(p.Format(jan4), c.jan4) << c.picture;
        EXPECT_EQ(p.Format(leap), c.leap) << c.picture;
        EXPECT_EQ(p.Format(Date()), "") << c.picture;
        // Each picture reads its own form back.
        EXPECT_EQ(p.ParseDate(c.leap), leap) << c.picture;
        // @d1 shows 1801 as 01, which would read back as 2001. Its text has 8 characters instead
        // of 10, so the test skips that case. The leap day is not affected, because 24 does read
        // as 2024.
        if (p.Format(jan4).size() == 10) {
            EXPECT_EQ(p.ParseDate(c.jan4), jan4) << c.picture;
        }
    }
    // A LONG holding a day number shows as its date.
    EXPECT_EQ(Picture("@d6-").Format(std::int64_t{8}), "04-01-1801");
}

TEST(Picture, ParsesTypedDates) {
    struct Case {
        const char* picture;
        const char* typed;
        const char* iso;  // nullptr: refused; "" no date
    };
    // The picture fixes the order of the parts, but leading zeros may be missing and a slash is
    // accepted where the picture shows a dash. Two-digit years split between 49, read as 2049, and
    // 50, read as 1950. A three-digit year is refused, as is a two-digit one under @D10-.
    const Case cases[] = {
        {"@d6-", "04-01-1801", "1801-01-04"},  {"@d6-", "4-1-1801", "1801-01-04"},
        {"@d6-", "4/1/1801", "1801-01-04"},    {"@d6-", " 29-02-2024 ", "2024-02-29"},
        {"@d6-", "4-1-26", "2026-01-04"},      {"@d6-", "4-1-49", "2049-01-04"},
        {"@d6-", "4-1-50", "1950-01-04"},      {"@d6-", "", ""},
        {"@d6-", "31-02-2026", nullptr},       {"@d6-", "29-02-2023", nullptr},
        {"@d6-", "4-13-2026", nullptr},        {"@d6-", "0-1-2026", nullptr},
        {"@d6-", "04-01-180", nullptr},        {"@d6-", "004-01-1801", nullptr},
        {"@d6-", "27-12-1800", nullptr},       {"@d6-", "4-1", nullptr},
        {"@d6-", "4-1-2026-1", nullptr},       {"@d6-", "today", nullptr},
        {"@d6", "29/2/24", "2024-02-29"},      {"@d17", "1/3/2024", "2024-03-01"},
        {"@D10-", "2024-02-29", "2024-02-29"}, {"@D10-", "2024-2-9", "2024-02-09"},
        {"@D10-", "24-02-29", nullptr},        {"@D10-", "2024-02-30", nullptr},
        {"@d2", "02/29/2024", "2024-02-29"},   {"@d2", "2/29/24", "2024-02-29"},
        {"@d1", "02/29/24", "2024-02-29"},     {"@d1", "29/02/24", nullptr},
    };
    for (const Case& c : cases) {
        const auto d = Picture(c.picture).ParseDate(c.typed);
        // Empty input is a successful read of no date, whose ISO text is empty, so it stays
        // distinct from a refusal.
        EXPECT_EQ(d ? d->ToIso() : "refused", c.iso ? c.iso : "refused")
            << c.picture << " " << c.typed;
    }
}

TEST(Picture, Texts) {
    const Picture p("@s5");
    EXPECT_EQ(p.GetKind(), Picture::Kind::Text);
    EXPECT_EQ(p.Width(), 5);
    EXPECT_EQ(p.Format("abcdefg"), "abcde");
    EXPECT_EQ(p.Format("abc"), "abc");
    EXPECT_EQ(p.Format(""), "");
    // The width counts bytes: the last letter takes bytes three and four, so a cut at three would
    // split it, and the text ends after two.
    EXPECT_EQ(Picture("@s3").Format("ab\xC3\xA4"), "ab");  // a character is not split
    EXPECT_EQ(Picture("s255").Width(), 255);
}

TEST(Picture, Times) {
    const Time t = Time::FromHms(13, 5, 7);
    EXPECT_EQ(Picture("@t4").Format(t), "13:05:07");
    EXPECT_EQ(Picture("@t3").Format(t), "13:05:07");
    EXPECT_EQ(Picture("@t1").Format(t), "13:05");
    // Midnight is a real time and is shown, whereas a null time gives empty text.
    EXPECT_EQ(Picture("@t1").Format(Time::FromHms(0, 0, 0)), "00:00");
    EXPECT_EQ(Picture("@t4").Format(Time()), "");
    struct Case {
        const char* typed;
        int h, m, s;  // h < 0: refused
    };
    // As in Time::FromIso, the hour may have one digit but the minutes need two. Seconds may be
    // left out even though @t4 shows them.
    for (const Case& c : {Case{"9:05", 9, 5, 0}, Case{"09:05", 9, 5, 0}, Case{"13:05:07", 13, 5, 7},
                          Case{"0:00", 0, 0, 0}, Case{"25:00", -1, 0, 0}, Case{"9:5", -1, 0, 0},
                          Case{"12:60:00", -1, 0, 0}, Case{"noon", -1, 0, 0}}) {
        const auto parsed = Picture("@t4").ParseTime(c.typed);
        if (c.h < 0) {
            EXPECT_FALSE(parsed.has_value()) << c.typed;
        } else {
            EXPECT_EQ(parsed, Time::FromHms(c.h, c.m, c.s)) << c.typed;
        }
    }
    // Cleared text reads as a null time and is not refused.
    EXPECT_EQ(Picture("@t1").ParseTime(""), Time());
}

TEST(Picture, UnknownPicturesAreRefused) {
    // The whole text must match a supported picture, so a trailing character is enough to refuse
    // it. @n4.4 fails because four places cannot hold a point and four decimals, and text widths
    // run from 1 to 255.
    for (const char* bad : {"",      "@",     "@x10", "@n",  "@n-",  "@n10.4x", "@n10,4",
                            "@n4.4", "@n0",   "@d",   "@d3", "@d6x", "@d6--",   "@s",
                            "@s0",   "@s256", "@s5x", "@t",  "@t2",  "@t4-",    "@@n10"}) {
        // The braces matter: as a statement, Picture(bad) would declare a new variable called bad
        // instead of building a picture from the text.
        EXPECT_THROW(Picture{bad}, std::invalid_argument) << '"' << bad << '"';
    }
}

}  // namespace
}  // namespace values
