// The header form's window-free rules: the remark edits, the date limits and who is
// bound by the server-date window, the header-complete test and the manual-number check.
#include <gtest/gtest.h>

#include "zembralokut/documents/HeaderFormRules.h"

namespace ZEMBRALOKUT {
namespace {

using values::Date;

TEST(fProductionRulesTest, RemarkEditsCloseForPostedVoidOrNotOpenPeriods) {
    // Posted, void or any period that is not open keep the remark Insert and Delete shut.
    EXPECT_FALSE(RemarkEditsBlocked(false, false, 0));
    // One argument is set per call here, so each is shown to block the edits by itself and not
    // just in combination with another.
    EXPECT_TRUE(RemarkEditsBlocked(true, false, 0));
    EXPECT_TRUE(RemarkEditsBlocked(false, true, 0));
    EXPECT_TRUE(RemarkEditsBlocked(false, false, 3));
}

TEST(fProductionRulesTest, DateLimitsIncludeTheirBoundsAndNameThemDayFirst) {
    const Date start = Date::FromYmd(2026, 3, 1), end = Date::FromYmd(2026, 3, 31);
    EXPECT_FALSE(PeriodDateRefusal(start, start, end));
    EXPECT_FALSE(PeriodDateRefusal(end, start, end));
    // A refusal is an optional text that is absent when the date is accepted, so value_or("")
    // turns a missing refusal into a failed comparison. The date tried is 1 April, one day past
    // the inclusive end.
    EXPECT_EQ(PeriodDateRefusal(Date(end.Day() + 1), start, end).value_or(""),
              "Transaction Date must be between 01-03-2026 and 31-03-2026 for this period");

    const Date server = Date::FromYmd(2026, 3, 10);
    // With 2 days back and 1 ahead of 10 March the window runs from 8 to 11 March; both ends pass
    // and 12 March is refused.
    EXPECT_FALSE(DateWindowRefusal(Date::FromYmd(2026, 3, 8), server, 2, 1));
    EXPECT_FALSE(DateWindowRefusal(Date::FromYmd(2026, 3, 11), server, 2, 1));
    EXPECT_EQ(DateWindowRefusal(Date::FromYmd(2026, 3, 12), server, 2, 1).value_or(""),
              "Transaction Date must be between 08-03-2026 and 11-03-2026 for this transaction");
    // Both bounds 0: only the server's own day.
    EXPECT_FALSE(DateWindowRefusal(server, server, 0, 0));
    EXPECT_TRUE(DateWindowRefusal(Date(server.Day() - 1), server, 0, 0));
}

TEST(fProductionRulesTest, TheDateRuleByRequestRightLevelAndKey) {
    struct Case {
        bool inserting, right, supervisor;
        std::int64_t key;
        bool restricted;
        // Expected to be nullopt, neither true nor false, for a change request under key 2 without
        // the right or the level.
        std::optional<bool> readOnly;
    } cases[] = {
        {true, false, false, 0, false, false},        {false, false, false, 0, false, false},
        {true, false, false, 1, true, false},         {false, false, false, 1, true, true},
        {false, true, false, 1, true, false},         {false, false, true, 1, true, false},
        {true, true, false, 1, false, false},         {true, false, true, 1, false, false},
        {false, false, false, 2, true, std::nullopt}, {true, true, false, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.inserting << c.right << c.supervisor << c.key);
        // Restricted and read-only are separate answers. Under key 1 a change with the right or
        // the supervisor level is still restricted, yet the entry stays editable; on an insert the
        // same right or level lifts the restriction.
        EXPECT_EQ(DateRestricted(c.inserting, c.right, c.supervisor, c.key), c.restricted);
        EXPECT_EQ(DateEntryReadOnly(c.inserting, c.right, c.supervisor, c.key), c.readOnly);
    }
}

TEST(fProductionRulesTest, HeaderCompletenessAndManualNumbers) {
    // A zero first argument fails although the second demands nothing. With 15000, a second
    // argument of 1 makes the third decisive, and 2 is refused even with the third true.
    EXPECT_FALSE(HeaderComplete(0, 0, true));
    EXPECT_TRUE(HeaderComplete(15000, 0, false));
    EXPECT_FALSE(HeaderComplete(15000, 1, false));
    EXPECT_TRUE(HeaderComplete(15000, 1, true));
    EXPECT_FALSE(HeaderComplete(15000, 2, true));

    EXPECT_EQ(CheckManualNumber(""), ManualNumberProblem::Empty);
    // Blanks alone count as empty, not as malformed.
    EXPECT_EQ(CheckManualNumber("   "), ManualNumberProblem::Empty);
    EXPECT_EQ(CheckManualNumber(":0012"), ManualNumberProblem::Malformed);
    EXPECT_EQ(CheckManualNumber("IC-0012"), ManualNumberProblem::None);
}

}  // namespace
}  // namespace ZEMBRALOKUT
