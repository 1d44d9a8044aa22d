// The lock rule as a table of cases per document kind, unreadable facts among them; the header
// question over a real approver table, also when that table cannot be read; and the refusals of
// a Post or Unpost that no longer fits the document's state.
#include <gtest/gtest.h>

#include "suite/fentu/TestDatabase.h"
#include "suite/tables/DocumentTables.h"
#include "zembralokut/frame/DocumentState.h"

namespace ZEMBRALOKUT {
namespace {

using K = DocumentKind;
// Stands for a fact that could not be read, which is different from a fact known to be false.
constexpr std::nullopt_t unknown = std::nullopt;

// Item conversions lock on approval, begun approval, void, and period status 1 or 2; cost
// simulations on the first three only; count orders on processed and period status 1 or 2. A fact
// that cannot be read counts as locking, but only for the kinds that use it: an unreadable period
// locks a conversion and leaves a cost simulation open.
TEST(DocumentLockRule, EachKindLocksByItsFactsAndWhenAFactCannotBeRead) {
    struct Case {
        const char* what;
        // Filled by position, so a reordering of the fields would silently change the cases. Going
        // by the rows, the first three are approved, approval begun and void, the sixth is
        // processed and the last is the period status.
        LockFacts facts;
        bool itemConversion, costSimulation, countOrder;
    } cases[] = {
        {"open", {false, false, false, false, false, false, 0}, false, false, false},
        {"approved", {true, false, false, false, false, false, 0}, true, true, false},
        {"approval begun", {false, true, false, false, false, false, 0}, true, true, false},
        {"void", {false, false, true, false, false, false, 0}, true, true, false},
        {"processed", {false, false, false, false, false, true, 0}, false, false, true},
        {"period status 1", {false, false, false, false, false, false, 1}, true, false, true},
        {"period status 2", {false, false, false, false, false, false, 2}, true, false, true},
        {"period status 3", {false, false, false, false, false, false, 3}, false, false, false},
        {"approval unreadable", {false, unknown, false, false, false, false, 0}, true, true, false},
        {"approved unreadable", {unknown, false, false, false, false, false, 0}, true, true, false},
        {"void unreadable", {false, false, unknown, false, false, false, 0}, true, true, false},
        {"period unreadable",
         {false, false, false, false, false, false, unknown},
         true,
         false,
         true},
        {"processed unreadable",
         {false, false, false, false, false, unknown, 0},
         false,
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DocumentLocked(K::ItemConversion, c.facts), c.itemConversion);
        EXPECT_EQ(DocumentLocked(K::CostSimulation, c.facts), c.costSimulation);
        EXPECT_EQ(DocumentLocked(K::CountOrder, c.facts), c.countOrder);
        // Works on a copy, so the request to view is added to each case in turn; even the open
        // document must then count as locked.
        LockFacts viewing = c.facts;
        viewing.viewRequest = true;
        EXPECT_TRUE(DocumentLocked(K::ItemConversion, viewing)) << "a view changes nothing";
    }
}

// The header in question is named by the INT4 buffer, which is shared, so it is cleared before the
// key is set.
class HeaderLock : public ::testing::Test {
  protected:
    HeaderLock() {
        INT4.Clear();
        INT4.SiteID = "S1";
        INT4.Sys = 1;
    }
    testing_db::TestDatabase db_{{"INTRANSHDR"}};
};

TEST_F(HeaderLock, TheApprovalIsReadNowAndAnUnreadableOneLocks) {
    std::string failure;
    EXPECT_FALSE(HeaderLocked(K::ItemConversion, 0, &failure));
    EXPECT_TRUE(HeaderLocked(K::ItemConversion, 2)) << "a closed current period";
    EXPECT_FALSE(HeaderLocked(K::CostSimulation, 2)) << "cost simulations ignore the period";
    // The buffer is not touched between the calls, so the change from unlocked to locked can only
    // come from reading the table again.
    db_.Conn().Execute(
        "INSERT INTO INTransHdrApproval (SiteID, Sys, ApproverNo, Approved) VALUES ('S1', 1, 1, "
        "1)");
    EXPECT_TRUE(HeaderLocked(K::CostSimulation, 0)) << "another user approved a line meanwhile";
    db_.Conn().Execute("DROP TABLE INTransHdrApproval");
    // The approval row above would lock this document as well, so the failure text is what shows
    // that the read itself failed.
    EXPECT_TRUE(HeaderLocked(K::ItemConversion, 0, &failure));
    EXPECT_FALSE(failure.empty()) << "the caller gets the driver's message to show";
    // An unreadable table gives no answer rather than "not begun", which a caller could take for
    // unlocked.
    EXPECT_EQ(HeaderApprovalBegun(), std::nullopt);
}

TEST(PostingRefusal, AskedForWhatTheDocumentNoLongerAllows) {
    // The first field is approved, the second posted and the third void. The first argument of
    // PostingRefusal is false for a Post and true for an Unpost.
    const DocumentState approved{true, false, false, false}, posted{true, true, false, false};
    EXPECT_EQ(PostingRefusal(false, approved), std::nullopt);
    EXPECT_EQ(PostingRefusal(true, posted), std::nullopt);
    EXPECT_EQ(PostingRefusal(false, posted).value_or(""),
              "This record was changed by another user.|It has been posted already.");
    EXPECT_EQ(PostingRefusal(true, approved).value_or(""),
              "This record was changed by another user.|It has been unposted already.");
    EXPECT_EQ(PostingRefusal(false, DocumentState{}).value_or(""),
              "This record was changed by another user.|It is not approved any more.");
    // Approval alone would permit the Post; the void flag still refuses it, with its own text.
    EXPECT_EQ(PostingRefusal(false, DocumentState{true, false, true, false}).value_or(""),
              "This record was changed by another user.|It has been voided.");
    // An empty state means that the document could not be found.
    EXPECT_EQ(PostingRefusal(true, std::nullopt).value_or(""),
              "This record was changed by another user.|It is no longer available.");
}

}  // namespace
}  // namespace ZEMBRALOKUT
