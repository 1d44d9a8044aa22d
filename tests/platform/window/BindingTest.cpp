// Bindings: typed text reaches each kind of field through its picture, and refused text leaves the
// field as it was with a reason the user can read.
#include <gtest/gtest.h>

#include "platform/window/Binding.h"

namespace window {
namespace {

using values::Decimal;
using values::Picture;

TEST(Binding, DecimalsTakeTypedTextThroughThePicture) {
    struct Case {
        const char* picture;
        const char* typed;
        const char* stored;  // nullptr: refused
        const char* shown;
    };
    const Case cases[] = {
        {"@n-21.2", "1,234.567", "1234.5700", "1,234.57"},  // the picture's decimals are kept
        {"@n-21.2", " -12.5 ", "-12.5000", "-12.50"},
        {"@n-21.2", "", "0.0000", "0.00"},          // a cleared field holds zero
        {"@n-21.2", "12,5", "125.0000", "125.00"},  // grouping commas are dropped
        {"@n10.2", "-5", nullptr, nullptr},         // no sign in the picture: no negatives
        {"@n3", "1000", nullptr, nullptr},          // wider than the picture
        {"@n-21.2", "abc", nullptr, nullptr},
        {"@n-21.2", "1e3", nullptr, nullptr},
        {"@n-25.4", "999999999999999999", nullptr, nullptr},  // beyond DECIMAL(10,4)
    };
    for (const Case& c : cases) {
        values::DecimalOf<10, 4> v;
        v = Decimal::Parse("7", 10, 4);
        const Picture p(c.picture);
        auto b = Bind(v);
        auto why = b->Set(c.typed, &p);
        if (c.stored) {
            EXPECT_FALSE(why) << c.typed << ": " << why.value_or("");
            EXPECT_EQ(v.ToString(), c.stored) << c.typed;
            EXPECT_EQ(b->Text(&p), c.shown) << c.typed;
        } else {
            ASSERT_TRUE(why) << c.picture << " took " << c.typed;
            EXPECT_NE(why->find(std::string("\"") + c.typed + "\""), std::string::npos) << *why;
            EXPECT_EQ(v.ToString(), "7.0000") << "a refusal changes nothing";
        }
    }
}

TEST(Binding, WholeNumbersRefuseWhatTheirTypeCannotHold) {
    std::int16_t small = 3;
    std::uint8_t byte = 3;
    std::int32_t day = 0;
    const Picture n("@n-7");
    EXPECT_FALSE(Bind(small)->Set("-32768", &n));
    EXPECT_EQ(small, -32768);
    EXPECT_TRUE(Bind(small)->Set("32768", &n));
    EXPECT_EQ(small, -32768);
    EXPECT_TRUE(Bind(byte)->Set("-1", &n));
    EXPECT_FALSE(Bind(byte)->Set("255", &n));
    EXPECT_EQ(byte, 255);
    // A LONG shown with a date picture holds the day number.
    const Picture d("@d6-");
    EXPECT_FALSE(Bind(day)->Set("04-01-1801", &d));
    EXPECT_EQ(day, 8);
    EXPECT_EQ(Bind(day)->Text(&d), "04-01-1801");
}

TEST(Binding, DatesTimesAndTexts) {
    values::Date date = values::Date::FromYmd(2020, 5, 5);
    const Picture d6("@d6-");
    auto bd = Bind(date);
    EXPECT_FALSE(bd->Set("04-01-2026", &d6));
    EXPECT_EQ(date, values::Date::FromYmd(2026, 1, 4));
    EXPECT_TRUE(bd->Set("31-02-2026", &d6));
    EXPECT_EQ(date, values::Date::FromYmd(2026, 1, 4));
    EXPECT_FALSE(bd->Set("", &d6));
    EXPECT_TRUE(bd->IsEmpty());

    values::Time time;
    const Picture t4("@t4");
    EXPECT_FALSE(Bind(time)->Set("13:45:10", &t4));
    EXPECT_EQ(Bind(time)->Text(&t4), "13:45:10");

    // A text entry takes no more than its picture is wide, and its field no more than it holds.
    values::CString<6> unit;
    const Picture s10("@s10");
    EXPECT_FALSE(Bind(unit)->Set("PIECES-LONG", &s10));
    EXPECT_EQ(unit.View(), "PIECE");
    // Cut between characters: "Ü" is two bytes and would end past the field.
    EXPECT_FALSE(Bind(unit)->Set("ABCD\xC3\x9C", &s10));
    EXPECT_EQ(unit.View(), "ABCD");
    values::String<3> code("\xE2\x82\xAC\xE2\x82\xAC");  // two euro signs of three bytes each
    EXPECT_EQ(code.SqlText(), "\xE2\x82\xAC");
    values::String<8> padded;
    auto bp = Bind(padded);
    EXPECT_TRUE(bp->IsEmpty());
    EXPECT_FALSE(bp->Set("AB", &s10));
    EXPECT_EQ(bp->Text(&s10), "AB");  // padding is not shown
    EXPECT_FALSE(bp->IsEmpty());
    std::string s;
    EXPECT_FALSE(Bind(s)->Set("free text", nullptr));
    EXPECT_EQ(s, "free text");

    bool on = false;
    EXPECT_FALSE(Bind(on)->Set("1", nullptr));
    EXPECT_TRUE(on);
    EXPECT_TRUE(Bind(on)->Set("maybe", nullptr));
    EXPECT_TRUE(on);
}

}  // namespace
}  // namespace window
