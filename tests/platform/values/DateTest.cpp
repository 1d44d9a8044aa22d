// Date and Time: the day-number and time-value origins, calendar round trips and ISO text.
#include <gtest/gtest.h>

#include "platform/values/Date.h"

namespace values {
namespace {

// A day number counts the days from 1800-12-28 plus one, so 1801-01-04, seven days later, is 8.
TEST(Date, DayNumbersStartOn28December1800) {
    struct Case {
        int y, m, d;
        std::int32_t day;
        const char* iso;
    };
    for (const Case& c :
         {Case{1800, 12, 28, 1, "1800-12-28"}, Case{1801, 1, 4, 8, "1801-01-04"},
          Case{1900, 3, 1, 36223, "1900-03-01"},  // 1900 is no leap year
          Case{2024, 2, 29, 81513, "2024-02-29"}, Case{2024, 3, 1, 81514, "2024-03-01"}}) {
        const Date d = Date::FromYmd(c.y, c.m, c.d);
        EXPECT_EQ(d.Day(), c.day) << c.iso;
        EXPECT_EQ(d.ToIso(), c.iso);
        // Built from the literal number rather than from d, so the way back to year, month and day
        // is checked on its own.
        EXPECT_EQ(Date(c.day).Year(), c.y);
        EXPECT_EQ(Date(c.day).Month(), c.m);
        EXPECT_EQ(Date(c.day).DayOfMonth(), c.d);
        EXPECT_EQ(Date::FromIso(c.iso), d);
    }
    // Day 0 stands for no date, which gives empty text and year 0 instead of an error.
    EXPECT_TRUE(Date().IsNull());
    EXPECT_EQ(Date(0).ToIso(), "");
    EXPECT_EQ(Date().Year(), 0);
    EXPECT_LT(Date::FromYmd(2024, 2, 28), Date::FromYmd(2024, 2, 29));
}

TEST(Date, InvalidCalendarDatesAreRefused) {
    // 1800-12-27 is a real date but would fall on day 0. The 25:00:00 entry shows that a time part
    // is checked even though it is then dropped.
    for (const char* bad : {"2026-02-31", "2023-02-29", "1900-02-29", "2024-13-01", "2024-00-10",
                            "2024-01-00", "1800-12-27", "24-01-01", "2024-1-01", "2024/01/01", "",
                            "2024-01-01x", "2024-01-01 25:00:00", "abcd-ef-gh"}) {
        EXPECT_FALSE(Date::FromIso(bad).has_value()) << bad;
    }
    // Bad numbers throw, while bad text gives an empty optional.
    EXPECT_THROW(Date::FromYmd(2026, 2, 31), std::invalid_argument);
    EXPECT_THROW(Date::FromYmd(1800, 12, 27), std::invalid_argument);  // day 0 is "no date"
    EXPECT_EQ(Date::FromIso("2024-02-29 13:45:00")->ToIso(), "2024-02-29");
    EXPECT_EQ(Date::FromIso("2024-02-29T13:45:00.000")->ToIso(), "2024-02-29");
}

TEST(Date, TodayIsAValidDate) {
    // The clock is read once, so midnight passing during the test cannot make the two sides
    // differ.
    const Date today = Date::Today();
    EXPECT_GT(today.Year(), 2000);
    EXPECT_EQ(Date::FromIso(today.ToIso()), today);
}

TEST(Time, ValueIsHundredthsSinceMidnightPlusOne) {
    struct Case {
        int h, m, s, hh;
        std::int32_t value;
        const char* iso;
    };
    // 13:05:07.50 is 47107 seconds, so 4710700 + 50 hundredths + 1 = 4710751. ISO text leaves the
    // hundredths out without rounding up: 23:59:59.99 stays 23:59:59.
    for (const Case& c :
         {Case{0, 0, 0, 0, 1, "00:00:00"}, Case{0, 0, 1, 0, 101, "00:00:01"},
          Case{1, 0, 0, 0, 360001, "01:00:00"}, Case{23, 59, 59, 99, 8640000, "23:59:59"},
          Case{13, 5, 7, 50, 4710751, "13:05:07"}}) {
        const Time t = Time::FromHms(c.h, c.m, c.s, c.hh);
        EXPECT_EQ(t.Value(), c.value) << c.iso;
        EXPECT_EQ(t.ToIso(), c.iso);
        EXPECT_EQ(t.Hours(), c.h);
        EXPECT_EQ(t.Minutes(), c.m);
        EXPECT_EQ(t.Seconds(), c.s);
    }
    // The added one keeps midnight (1) apart from no time (0).
    EXPECT_TRUE(Time().IsNull());
    EXPECT_EQ(Time().ToIso(), "");
    EXPECT_THROW(Time::FromHms(24, 0, 0), std::invalid_argument);
    EXPECT_THROW(Time::FromHms(0, 60, 0), std::invalid_argument);
}

TEST(Time, FromIso) {
    EXPECT_EQ(Time::FromIso("13:05"), Time::FromHms(13, 5, 0));
    EXPECT_EQ(Time::FromIso("9:05"), Time::FromHms(9, 5, 0));
    EXPECT_EQ(Time::FromIso("13:05:07"), Time::FromHms(13, 5, 7));
    // The fraction is read by place, so .5 means 50 hundredths, not 5.
    EXPECT_EQ(Time::FromIso("13:05:07.5"), Time::FromHms(13, 5, 7, 50));
    EXPECT_EQ(Time::FromIso("13:05:07.123"), Time::FromHms(13, 5, 7, 12));
    // The hour may have one digit, but minutes need two.
    for (const char* bad : {"", "24:00", "12:60", "12:5", "12", "12:05:", "12:05:61", "1205",
                            "12:05:07.", "ab:cd", "12:05 pm"}) {
        EXPECT_FALSE(Time::FromIso(bad).has_value()) << bad;
    }
    EXPECT_FALSE(Time::Now().IsNull());
}

}  // namespace
}  // namespace values
