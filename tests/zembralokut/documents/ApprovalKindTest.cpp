// The approval both document kinds run, driven by a kind made up here: the shared checks come
// before the kind's own, a refusal of what follows a written approval leaves it written, and the
// kind alone decides whether a void document is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../itemconversion/TProductionTest.h"
#include "zembralokut/documents/ApprovalRoutines.h"

namespace ZEMBRALOKUT {
namespace {

using itemconversion_test::ProductionDb;
using Shown = std::vector<std::string>;

// What the made-up kind's hooks answer and how often they ran.
ApprovalVerdict ownAnswer = ApprovalVerdict::Pass;
ApprovalVerdict afterAnswer = ApprovalVerdict::Pass;
int ownRuns = 0;
int afterRuns = 0;

ApprovalVerdict OwnChecks(ApprovalEntry, const FormApprovalInput*) {
    ++ownRuns;
    return ownAnswer;
}
ApprovalVerdict AfterApproval() {
    ++afterRuns;
    return afterAnswer;
}

const ApprovalKind kStrict{"Item Conversion", true, false, OwnChecks, AfterApproval};
const ApprovalKind kLenient{"Item Conversion", false, false, OwnChecks, AfterApproval};

class ApprovalKinds : public ProductionDb {
  protected:
    void SetUp() override {
        ProductionDb::SetUp();
        ownAnswer = afterAnswer = ApprovalVerdict::Pass;
        ownRuns = afterRuns = 0;
    }
    std::string Line(int no) {
        return Text(
            "SELECT ApproverID || '=' || Approved FROM INTransHdrApproval WHERE Sys = 1 "
            "AND ApproverNo = " +
            std::to_string(no));
    }
};

TEST_F(ApprovalKinds, TheSharedChecksComeFirstThenTheKindsOwnDecide) {
    Exec("UPDATE INTransHdr SET TrNo = ':123'");
    Load("S1", 1);
    EXPECT_EQ(RunDocumentApprovalChecks(kStrict, ApprovalEntry::Browse).verdict,
              ApprovalVerdict::Refused);
    EXPECT_EQ(ownRuns, 0) << "a malformed number ends the checks";
    Boxes();

    Exec("UPDATE INTransHdr SET TrNo = 'IC-1'");
    Load("S1", 1);
    ownAnswer = ApprovalVerdict::RefusedNotify;
    ApproverContext admin{1, 1, 0, 0};
    bool written = true;
    EXPECT_EQ(ApproveDocumentFromBrowse(kStrict, admin, written), ApprovalVerdict::RefusedNotify);
    EXPECT_FALSE(written);
    EXPECT_EQ(ownRuns, 1);
    EXPECT_EQ(afterRuns, 0);
    EXPECT_EQ(Line(1), "ADMIN=0");
}

TEST_F(ApprovalKinds, ARefusalAfterTheWriteLeavesTheApprovalWritten) {
    afterAnswer = ApprovalVerdict::RefusedNotify;
    ApproverContext admin{1, 1, 0, 0};
    bool written = false;
    EXPECT_EQ(ApproveDocumentFromBrowse(kStrict, admin, written), ApprovalVerdict::RefusedNotify);
    EXPECT_TRUE(written) << "the browse refreshes to show it";
    EXPECT_EQ(Line(1), "ADMIN=1");

    // The form resets after such a refusal; the write before it stands.
    Exec("UPDATE INTransHdrApproval SET Approved = 0, ApprovedDate = NULL");
    Load("S1", 1);
    bool reset = false;
    EXPECT_EQ(ApproveDocumentFromForm(kStrict, {1, 1, 0, 0}, FormApprovalInput{}, reset),
              ApprovalVerdict::RefusedNotify);
    EXPECT_TRUE(reset);
    EXPECT_EQ(Line(1), "ADMIN=1");
    EXPECT_EQ(afterRuns, 2);
    EXPECT_EQ(Boxes(), Shown{});
}

TEST_F(ApprovalKinds, OnlyAKindThatRefusesVoidDocumentsRefusesThem) {
    Exec("UPDATE INTransHdr SET Void_ = 1");
    Load("S1", 1);
    bool reset = false;
    EXPECT_EQ(ApproveDocumentFromForm(kStrict, {1, 1, 0, 0}, FormApprovalInput{}, reset),
              ApprovalVerdict::RefusedNotify);
    EXPECT_EQ(UnapproveDocumentFromForm(kStrict, {1, 1, 0, 0}, {}), ApprovalVerdict::RefusedNotify);
    ApproverContext context{1, 1, 0, 0};
    std::uint8_t group = 0;
    ApproveDocumentOnSave(kStrict, context, group);
    EXPECT_EQ(ownRuns, 0);
    EXPECT_EQ(Line(1), "ADMIN=0");

    ApproveDocumentOnSave(kLenient, context, group);
    EXPECT_EQ(ownRuns, 1);
    EXPECT_EQ(afterRuns, 1);
    EXPECT_EQ(Line(1), "ADMIN=1");
    EXPECT_EQ(Boxes(), Shown{});
}

}  // namespace
}  // namespace ZEMBRALOKUT
