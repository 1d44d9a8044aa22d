// The detail-approval test over a header and its approver lines: begun, complete, neither, and
// that one document's approval never answers for another's.
#include <gtest/gtest.h>

#include "suite/fentu/GETDETAILAPPROVED.h"
#include "suite/fentu/TestDatabase.h"

namespace FENTU {
namespace {

class DetailApproved : public ::testing::Test {
  protected:
    void Header(const char* site, int sys, int approved) {
        db_.Conn().Execute("INSERT INTO INTransHdr (SiteID, Sys, Approved) VALUES (?, ?, ?)",
                           {std::string(site), std::int64_t{sys}, std::int64_t{approved}});
    }
    void Approver(const char* site, int sys, int no, int approved) {
        db_.Conn().Execute(
            "INSERT INTO INTransHdrApproval (SiteID, Sys, ApproverNo, ApproverID, Approved) "
            "VALUES (?, ?, ?, ?, ?)",
            {std::string(site), std::int64_t{sys}, std::int64_t{no}, "U" + std::to_string(no),
             std::int64_t{approved}});
    }
    testing_db::TestDatabase db_{{"INTRANSHDR", "INTRANSHDRAPPROVAL"}};
};

TEST_F(DetailApproved, AnswersOneOnceAnyApproverApprovedOrTheHeaderIs) {
    Header("S1", 1, 0);  // approvers waiting
    Approver("S1", 1, 1, 0);
    Approver("S1", 1, 2, 0);
    Header("S1", 2, 0);  // the second approver approved before the first
    Approver("S1", 2, 1, 0);
    Approver("S1", 2, 2, 1);
    Header("S1", 3, 1);  // approved header, no approver lines
    Header("S2", 1, 0);  // same Sys on another site, with an approved line of S1's number 1
    Approver("S2", 1, 1, 1);

    struct Case {
        const char* site;
        int sys;
        int expected;
    };
    for (const Case& c : {Case{"S1", 1, 0}, Case{"S1", 2, 1}, Case{"S1", 3, 1}, Case{"S2", 1, 1},
                          Case{"S1", 9, 0}, Case{"S3", 1, 0}, Case{"S1 ", 2, 1}})
        EXPECT_EQ(GETDETAILAPPROVED("IN", c.sys, c.site), c.expected) << c.site << "/" << c.sys;
}

TEST_F(DetailApproved, OtherApplicationsKeepTheirDocumentsElsewhere) {
    Header("S1", 1, 1);
    EXPECT_EQ(GETDETAILAPPROVED("IN", 1, "S1"), 1);
    EXPECT_EQ(GETDETAILAPPROVED("PS", 1, "S1"), 0);
}

TEST(DetailApprovedFailure, ADriverFailureIsNotAZero) {
    testing_db::TestDatabase db({"INTRANSDTL"});  // no header, no approver table
    EXPECT_THROW(GETDETAILAPPROVED("IN", 1, "S1"), sql::SqlError);
}

}  // namespace
}  // namespace FENTU
