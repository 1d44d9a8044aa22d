// The direct-SQL sequence: results by role through DUMMYTOTALS, cleared results after no row or
// a failure, the three failure modes, values that reach the database unchanged, and batches.
#include <gtest/gtest.h>

#include "platform/sql/Literal.h"
#include "platform/window/Prompts.h"
#include "suite/fentu/TestDatabase.h"
#include "suite/tables/WorkTables.h"
#include "zembralokut/frame/DirectSql.h"

namespace ZEMBRALOKUT {
namespace {

// These tests run the query helpers against a small database while a recording prompter collects
// the boxes and stop prompts they raise. Exists, Long, Sum, DateOf and Text each return one value,
// which travels through the shared DUM record, so a later call must not see what an earlier one
// left there. A Checks value chooses the reaction to a failed statement and, separately, to a
// failed fetch. The tests therefore look at the returned value, at DUM and at the recorded calls.
class DirectSqlTest : public ::testing::Test {
  protected:
    DirectSqlTest() {
        // Sys 1 is approved, dated and worth 12.5; Sys 2 is not approved, has no date and is worth
        // 7.25. The doubled quote stores the number as O'Brien-7.
        db_.Conn().Execute(
            "insert into INTransHdr (SiteID, Sys, TrNo, Approved, NetAmt, TrDate) values "
            "('S1', 1, 'O''Brien-7', 1, 12.5, '2024-03-01'), ('S1', 2, 'PRD-2', 0, 7.25, null)");
    }
    testing_db::TestDatabase db_{{"INTRANSHDR", "DUMMYTOTALS"}};
    window::RecordingPrompter prompter_;
    // Built from prompter_, so it must be declared after it; members are destroyed in reverse
    // order, and the recorder then outlives its scope.
    window::ScopedPrompter scoped_{prompter_};
};

TEST_F(DirectSqlTest, ResultsAreReadByRoleAndMissingRowsReadZero) {
    // The outer select has no table, so it yields either one row holding 1 or no row. The
    // arguments fill the question marks from left to right.
    const char* approved =
        "select 1 where exists (select 1 from DBA.INTransHdr where SiteID = ? and Sys = ? and "
        "approved = 1)";
    EXPECT_TRUE(Exists(FileErrorChecks, approved, {std::string("S1"), std::int64_t{1}}));
    EXPECT_FALSE(Exists(FileErrorChecks, approved, {std::string("S1"), std::int64_t{2}}));
    EXPECT_EQ(Long(FileErrorChecks, "select count(*) from DBA.INTransHdr where SiteID = ?",
                   {std::string("S1")}),
              2);
    EXPECT_EQ(Sum(FileErrorChecks, "select sum(NetAmt) from DBA.INTransHdr"),
              values::Decimal::Parse("19.75"));
    EXPECT_EQ(Sum(FileErrorChecks, "select sum(NetAmt) from DBA.INTransHdr where SiteID = 'none'"),
              values::Decimal::Parse("0"))
        << "a sum over no rows reads 0, not null";
    // Without the aggregate there is no row at all, unlike the single null row of the sum above;
    // both must read 0.
    EXPECT_EQ(Sum(FileErrorChecks, "select NetAmt from DBA.INTransHdr where Sys = 99"),
              values::Decimal::Parse("0"));
    // The inputs have at most two decimals, yet the result carries four, so a caller cannot infer
    // the scale from the data.
    EXPECT_EQ(Sum(FileErrorChecks, "select sum(NetAmt) from DBA.INTransHdr").Scale(), 4);
    EXPECT_EQ(DateOf(FileErrorChecks, "select TrDate from DBA.INTransHdr where Sys = 1"),
              values::Date::FromYmd(2024, 3, 1));
    EXPECT_EQ(DateOf(FileErrorChecks, "select current date"), values::Date::Today());
    EXPECT_EQ(
        Text(FileErrorChecks, "select TrNo from DBA.INTransHdr where Sys = ?", {std::int64_t{2}}),
        "PRD-2");

    // Two projected columns land in the two decimal results: 7.25 and 7.25 * 2 = 14.5. A return of
    // 0 means success.
    ASSERT_EQ(Execute(Decimal2Carrier(), FileErrorChecks,
                      "select NetAmt, NetAmt * 2 from DBA.INTransHdr where Sys = 2"),
              0);
    EXPECT_EQ(DUM.DecimalResult, values::Decimal::Parse("7.25"));
    EXPECT_EQ(DUM.DecimalResult2, values::Decimal::Parse("14.5"));
    EXPECT_EQ(DUM.LongResult, 0) << "only the projected columns receive results";
    EXPECT_TRUE(prompter_.Calls().empty());
}

TEST_F(DirectSqlTest, AnApostropheReachesTheDatabaseUnchanged) {
    const std::string number = "O'Brien-7";
    EXPECT_TRUE(Exists(StopChecks,
                       "select 1 where exists (select 1 from DBA.INTransHdr where TrNo = ?)",
                       {number}));
    // Where a form needs the value written into the text, the literal writer doubles the quote.
    EXPECT_EQ(
        Long(StopChecks, "select Sys from DBA.INTransHdr where TrNo = " + sql::TextLiteral(number)),
        1);
    EXPECT_EQ(Text(StopChecks, "select TrNo from DBA.INTransHdr where Sys = 1"), number);
    EXPECT_TRUE(prompter_.Calls().empty());
}

TEST_F(DirectSqlTest, FileErrorBoxShowsTheDriverMessageOnceAndReadsAsEmpty) {
    // Leaves a 2 behind, so that the zero expected after the failing call proves a clearing.
    EXPECT_EQ(Long(FileErrorChecks, "select count(*) from DBA.INTransHdr"), 2);
    // The previous result must not survive a failed statement.
    EXPECT_FALSE(Exists(FileErrorChecks, "select 1 where exists (select 1 from DBA.NoSuchTable)"));
    EXPECT_EQ(DUM.LongResult, 0);
    auto boxes = prompter_.Messages();
    // One failed statement gives one box, not one for each of the two checks.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "File Error");
    EXPECT_EQ(boxes[0].icon, window::Icon::Error);
    EXPECT_EQ(boxes[0].buttons, window::BUTTON_OK);
    EXPECT_NE(boxes[0].text.find("NoSuchTable"), std::string::npos) << boxes[0].text;
    EXPECT_TRUE(prompter_.Stops().empty());

    prompter_.Clear();
    // The third member is a name that is put in front of the message, followed by " : ".
    Checks named{OnError::FileErrorBox, OnError::FileErrorBox, "ZQ_EditDeleteLog"};
    Execute(NumberCarrier(), named, "NoResultCall DBA.ZQ_EditDeleteLog(?)", {std::string("x")});
    ASSERT_EQ(prompter_.Messages().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(prompter_.Messages()[0].text.rfind("ZQ_EditDeleteLog : ", 0), 0u)
        << prompter_.Messages()[0].text;
}

TEST_F(DirectSqlTest, StopPromptAndNoCheckModes) {
    struct Case {
        Checks checks;
        std::size_t stops, boxes;
    };
    // The two mixed cases pair a statement check with a different fetch check. The unknown column
    // fails the statement, so the fetch check's box must not appear: stop prompt plus box gives 1
    // stop and 0 boxes.
    for (const Case& c : {Case{StopChecks, 1, 0}, Case{NoChecks, 0, 0},
                          Case{{OnError::StopPrompt, OnError::FileErrorBox}, 1, 0},
                          Case{{OnError::NoCheck, OnError::FileErrorBox}, 0, 0}}) {
        prompter_.Clear();
        EXPECT_EQ(Sum(c.checks, "select sum(Nothing) from DBA.INTransHdr"),
                  values::Decimal::Parse("0"));
        EXPECT_EQ(prompter_.Stops().size(), c.stops);
        EXPECT_EQ(prompter_.Messages().size(), c.boxes);
    }
    prompter_.Clear();
    Long(StopChecks, "select count(*) from DBA.Missing");
    ASSERT_EQ(prompter_.Stops().size(), 1u);
    EXPECT_NE(prompter_.Stops()[0].text.find("Missing"), std::string::npos);
}

TEST_F(DirectSqlTest, AFetchThatCannotBeReadIsHandledAsTheFetchCheckSays) {
    // A count beyond a LONG cannot land in the numeric column: the fetch fails, not the statement.
    EXPECT_EQ(Long({OnError::StopPrompt, OnError::FileErrorBox}, "select 99999999999"), 0);
    // No stop prompt means the failure was not charged to the statement, whose check would have
    // raised one.
    EXPECT_TRUE(prompter_.Stops().empty());
    ASSERT_EQ(prompter_.Messages().size(), 1u);
    EXPECT_EQ(prompter_.Messages()[0].caption, "File Error");
}

TEST_F(DirectSqlTest, ABatchRunsAsOneTransaction) {
    // The arguments run on across the statements: 1 goes to the first update, "it's" and 2 to the
    // second.
    Execute(NumberCarrier(), FileErrorChecks,
            "update DBA.INTransHdr set Approved = 0 where Sys = ?; "
            "update DBA.INTransHdr set TrNo = ? where Sys = ?; commit;",
            {std::int64_t{1}, std::string("it's"), std::int64_t{2}});
    EXPECT_EQ(Long(NoChecks, "select sum(Approved) from DBA.INTransHdr"), 0);
    EXPECT_EQ(Text(NoChecks, "select TrNo from DBA.INTransHdr where Sys = 2"), "it's");

    // A failing statement undoes the batch's earlier ones.
    Execute(NumberCarrier(), FileErrorChecks,
            "update DBA.INTransHdr set Approved = 1 where Sys = 1; "
            "update DBA.NoSuchTable set x = 1; commit;");
    // Sys 1 would read 1 if the first update had survived. NoChecks keeps this query from adding a
    // box to the count below.
    EXPECT_EQ(Long(NoChecks, "select sum(Approved) from DBA.INTransHdr"), 0);
    EXPECT_EQ(prompter_.Messages().size(), 1u);
}

TEST_F(DirectSqlTest, ACarrierThatCannotBeOpenedGoesToTheStopPrompt) {
    // The question itself is answerable, since Sys 1 exists; only the table that carries the
    // result is gone, so false here comes from the failed opening.
    db_.Conn().Execute("drop table DummyTotals");
    EXPECT_FALSE(Exists(FileErrorChecks,
                        "select 1 where exists (select 1 from DBA.INTransHdr where Sys = 1)"));
    ASSERT_EQ(prompter_.Stops().size(), 1u);
    EXPECT_TRUE(prompter_.Messages().empty()) << "an open failure is never a File Error box";
}

}  // namespace
}  // namespace ZEMBRALOKUT
