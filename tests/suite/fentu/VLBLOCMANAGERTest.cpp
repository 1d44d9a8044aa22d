// The locator manager: what a typed locator text searches for in a sort column of each kind.
#include <gtest/gtest.h>

#include <string>

#include "suite/fentu/VLBLOCMANAGER.h"

namespace FENTU {
namespace {

TEST(VLBLOCMANAGER, ReadsTheTypedTextAsAValueOfTheSortColumn) {
    const values::Picture date("@d10-");
    struct Case {
        data::Kind kind;
        int size, scale;
        std::string typed;
        std::optional<sql::Value> value;
    } cases[] = {
        {data::Kind::CSTRING, 11, 0, "O'B%_  ", std::string("O'B%_")},  // blanks off, rest as is
        {data::Kind::STRING, 5, 0, "", std::string()},
        {data::Kind::DECIMAL, 10, 4, "1,250.5", values::Decimal::Parse("1250.5", 16, 12)},
        {data::Kind::LONG, 0, 0, "-3", values::Decimal::Parse("-3", 16, 12)},
        {data::Kind::LONG, 0, 0, "abc", std::nullopt},
        {data::Kind::SHORT, 0, 0, "", std::nullopt},
        {data::Kind::DATE, 0, 0, "2026-01-04", values::Date::FromYmd(2026, 1, 4)},
        {data::Kind::DATE, 0, 0, "4 Jan", std::nullopt},
    };
    VLBLOCMANAGER locator;
    for (const Case& c : cases) {
        const data::FieldDesc field{"F", c.kind, c.size, c.scale};
        std::string why;
        auto value = locator.Value(c.typed, field, &date, why);
        EXPECT_EQ(value, c.value) << c.typed;
        EXPECT_EQ(why.empty(), c.value.has_value()) << c.typed;
    }
}

}  // namespace
}  // namespace FENTU
