// The approval guard: approved and void headers refuse every kind of detail change with their
// fixed texts, an open header lets it through, and a guard whose own test fails refuses.
#include <gtest/gtest.h>

#include "platform/window/Prompts.h"
#include "suite/fentu/TestDatabase.h"
#include "zembralokut/frame/DocumentApproval.h"

namespace ZEMBRALOKUT {
namespace {

// These tests ask RefuseDetailChange whether a detail line, lot or quotation may change under a
// given header. The answer is an optional text: empty lets the change through, otherwise it holds
// the refusal, worded by the kind of change and the header's state. The guard looks the header up
// in the database by site and Sys, so the rows inserted here decide each result. A refusal is only
// returned; a box appears when the lookup itself fails.
class DocumentApprovalTest : public ::testing::Test {
  protected:
    DocumentApprovalTest() {
        // Sys 1 is open, 2 approved and 3 void, all on site S1; Sys 4 is approved on a site whose
        // name holds an apostrophe.
        db_.Conn().Execute(
            "insert into INTransHdr (SiteID, Sys, Approved, Void_) values "
            "('S1', 1, 0, 0), ('S1', 2, 1, 0), ('S1', 3, 0, 1), ('O''S', 4, 1, 0)");
    }
    testing_db::TestDatabase db_{{"INTRANSHDR", "DUMMYTOTALS"}};
    window::RecordingPrompter prompter_;
    window::ScopedPrompter scoped_{prompter_};
};

TEST_F(DocumentApprovalTest, ApprovedAndVoidHeadersRefuseWithTheirTexts) {
    struct Case {
        DetailChange change;
        std::int32_t sys;
        const char* refusal;  // nullptr: allowed
    };
    // The Sys picks the state and the change picks the wording. Sys 99 has no header, and a
    // missing header refuses nothing.
    const Case cases[] = {
        {DetailChange::InsertOrChangeLine, 1, nullptr},
        {DetailChange::InsertOrChangeLine, 2, "Cannot insert/update approved transaction detail"},
        {DetailChange::InsertOrChangeLine, 3, "Cannot insert/update voided transaction detail"},
        {DetailChange::InsertLineFromHeader, 2, "Cannot insert detail to approved transaction"},
        {DetailChange::DeleteLine, 3, "Cannot delete detail from voided transaction"},
        {DetailChange::InsertLot, 2, "Cannot insert lot to approved transaction detail"},
        {DetailChange::DeleteLot, 3, "Cannot delete lot from voided transaction detail"},
        {DetailChange::InsertLotDetail, 2,
         "Cannot insert lot detail to approved transaction detail"},
        {DetailChange::DeleteLotDetail, 3,
         "Cannot delete lot detail from voided transaction detail"},
        {DetailChange::InsertSalesQuotation, 2,
         "Cannot insert sales quotation to approved transaction detail"},
        {DetailChange::DeleteSalesQuotation, 3,
         "Cannot delete sales quotation from voided transaction detail"},
        {DetailChange::DeleteLine, 99, nullptr},
    };
    for (const Case& c : cases) {
        const auto refused = RefuseDetailChange(c.change, "S1", c.sys);
        if (c.refusal == nullptr)
            EXPECT_FALSE(refused) << c.sys;
        else
            EXPECT_EQ(refused.value_or("<allowed>"), c.refusal) << c.sys;
    }
    // Had the apostrophe spoiled the match, no header would be found and the change would be
    // allowed, giving an empty text here.
    EXPECT_EQ(RefuseDetailChange(DetailChange::DeleteLot, "O'S", 4).value_or(""),
              "Cannot delete lot from approved transaction detail")
        << "a site with an apostrophe is matched exactly";
    EXPECT_TRUE(prompter_.Calls().empty());
}

TEST_F(DocumentApprovalTest, AFailedTestRefusesTheChange) {
    // A failed query reads like one that found no row, which would mean "allowed". The guard has
    // to tell the two apart and refuse.
    db_.Conn().Execute("drop table INTransHdr");
    const auto refused = RefuseDetailChange(DetailChange::InsertOrChangeLine, "S1", 1);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("could not be checked"), std::string::npos);
    ASSERT_EQ(prompter_.Messages().size(), 1u);
    EXPECT_EQ(prompter_.Messages()[0].caption, "File Error");
}

}  // namespace
}  // namespace ZEMBRALOKUT
