// The browse's post, unpost and void on IC-1: with "EOP_IN_PostWithoutJurnal" only the flag moves;
// without it the error-account, minus-line and journal tests refuse before anything is written,
// and posting then unposting puts the stock back where it was. Void acts only on an open
// document and only after Yes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TProductionTest.h"
#include "suite/korvelanti/Posting.h"
#include "zembralokut/itemconversion/TProduction.h"

namespace ZEMBRALOKUT {
namespace {

using itemconversion_test::ProductionDb;
using Shown = std::vector<std::string>;

class TProductionActions : public ProductionDb {
  protected:
    void Approved(int posted = 0) {
        Exec("UPDATE INTransHdr SET Approved = 1, Posted = " + std::to_string(posted));
        Load("S1", 1);
    }
    void WithoutJournals() {
        Exec(
            "INSERT INTO ZQConfig (Scope1, Scope2, ConfigKey, ConfigValue) VALUES ('G', 'G', "
            "'EOP_IN_PostWithoutJurnal', '1')");
    }
    std::int64_t Posted() { return Int("SELECT Posted FROM INTransHdr WHERE Sys = 1"); }
    std::string Stock() {
        return Joined(
            "SELECT ItemID, EndQty FROM INItemBalance WHERE PeriodID = 202603 ORDER BY ItemID",
            "=");
    }
    bool Post() { return Press(false); }
    bool Unpost() { return Press(true); }
    bool Press(bool unpost) {
        took_ = 0;
        return PostOrUnpostDocument(unpost, [this] { ++took_; });
    }
    int took_ = 0;
};

TEST_F(TProductionActions, WithoutJournalsOnlyTheFlagMoves) {
    WithoutJournals();
    Approved();
    // Neither the missing error account, the minus line nor a posted journal is looked at.
    Exec("UPDATE ZQEntity SET ErrorCOAID = 12345");
    Exec("UPDATE INTransDtl SET Minus_ = 1 WHERE TransCode = 8");
    EXPECT_TRUE(Post());
    EXPECT_EQ(Posted(), 1);
    EXPECT_EQ(Stock(), "A1=10 P1=0") << "no stock moves";
    EXPECT_EQ(took_, 0);
    Exec("INSERT INTO GLTrHdr (TrNo, Posted) VALUES ('IC-1', 1)");
    EXPECT_TRUE(Unpost());
    EXPECT_EQ(Posted(), 0);
    EXPECT_EQ(Boxes(), Shown{});
}

TEST_F(TProductionActions, PostingRefusesWhatItMustNotPost) {
    Approved();
    Exec("UPDATE ZQEntity SET ErrorCOAID = 12345");
    EXPECT_FALSE(Post());
    EXPECT_EQ(Boxes(), Shown{"Post Inventory Transaction: Error : Field System Error Account in "
                             "Entities has not been set"});
    Exec("UPDATE ZQEntity SET ErrorCOAID = 99");
    Exec("UPDATE INTransDtl SET Minus_ = 1 WHERE TransCode = 8");
    EXPECT_FALSE(Post());
    EXPECT_EQ(Boxes(), Shown{"Warning: There are some details that have minus quantity.|It must "
                             "be recalculate first."});
    EXPECT_EQ(Posted(), 0);
    EXPECT_EQ(took_, 0);
    EXPECT_EQ(Stock(), "A1=10 P1=0");
}

TEST_F(TProductionActions, PostThenUnpostPutsTheStockBack) {
    Approved();
    Load("S1", 1);
    EXPECT_TRUE(Post());
    EXPECT_EQ(took_, 1) << "the window took its fields before posting";
    EXPECT_EQ(Posted(), 1);
    EXPECT_EQ(Stock(), "A1=8 P1=1");
    EXPECT_EQ(Boxes(), Shown{});

    Load("S1", 1);
    Exec("UPDATE GLTrHdr SET Posted = 1 WHERE TrNo = 'IC-1'");  // the ledger posted the journal
    EXPECT_FALSE(Unpost());
    EXPECT_EQ(Boxes(), Shown{"Unposting IN Production: Error : Cannot unpost because computer "
                             "generated journal in G/L has been posted."});
    EXPECT_EQ(Posted(), 1);

    Exec("UPDATE GLTrHdr SET Posted = 0");  // a journal not yet posted does not hold it
    EXPECT_TRUE(Unpost());
    EXPECT_EQ(Posted(), 0);
    EXPECT_EQ(Stock(), "A1=10 P1=0");
    EXPECT_EQ(Boxes(), Shown{});
}

TEST_F(TProductionActions, APostingRefusalOfTheDatabaseIsShown) {
    Approved();
    Exec("UPDATE ZQPeriod SET INStatus = 1 WHERE PeriodID = 202603");
    EXPECT_TRUE(Post()) << "the list is refreshed afterwards";
    EXPECT_EQ(Boxes(),
              Shown{"Post Inventory Transaction: Cannot post transaction to closed period 202603"});
    EXPECT_EQ(Posted(), 0);
}

TEST_F(TProductionActions, VoidOnlyOpensDocumentsAndOnlyOnYes) {
    struct Case {
        const char* state;
        const char* change;
    } untouched[] = {
        {"approved", "UPDATE INTransHdr SET Approved = 1"},
        {"posted", "UPDATE INTransHdr SET Posted = 1"},
        {"approval begun", "UPDATE INTransHdrApproval SET Approved = 1 WHERE ApproverNo = 1"},
    };
    for (const Case& c : untouched) {
        SCOPED_TRACE(c.state);
        Conn().Begin();
        Exec(c.change);
        Load("S1", 1);
        EXPECT_FALSE(VoidSelectedDocument());
        EXPECT_EQ(Boxes(), Shown{}) << "no question, no message";
        Conn().Rollback();
    }
    Load("S1", 1);
    prompter.PlanAnswer(window::BUTTON_NO);
    EXPECT_FALSE(VoidSelectedDocument());
    EXPECT_EQ(Int("SELECT Void_ FROM INTransHdr WHERE Sys = 1"), 0);
    prompter.PlanAnswer(window::BUTTON_YES);
    EXPECT_TRUE(VoidSelectedDocument());
    EXPECT_EQ(Int("SELECT Void_ FROM INTransHdr WHERE Sys = 1"), 1);
    EXPECT_EQ(Boxes(), (Shown{"Void: Are you sure you want to void this record ?|Voided records "
                              "can not be restored.",
                              "Void: Are you sure you want to void this record ?|Voided records "
                              "can not be restored."}));
    // A second user's void from the same selection (their buffer still says open) is refused
    // with the reason, and the list refreshed.
    prompter.PlanAnswer(window::BUTTON_YES);
    EXPECT_TRUE(VoidSelectedDocument());
    const Shown boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1],
              "Warning: This record was changed by another user.|It has been voided already.");
}

// Two users with IC-1 selected: the second user's step comes between the first user's selection
// (the caption they see) and their press. Whatever the other did, the stock moves once.
TEST_F(TProductionActions, AStalePostOrUnpostIsRefusedAndMovesNothing) {
    const std::string posted =
        "Warning: This record was changed by another user.|It has been "
        "posted already.";
    const std::string unposted =
        "Warning: This record was changed by another user.|It has been "
        "unposted already.";
    Approved();
    Exec("UPDATE INTransHdr SET EntityID = 'E9'");
    Load("S1", 1);                 // user 1 sees "&Post"
    KORVELANTI::IN_POST("S1", 1);  // user 2 posts
    EXPECT_TRUE(Post()) << "the list refreshes to show the posted row";
    EXPECT_EQ(Boxes(), Shown{posted});
    EXPECT_EQ(took_, 0);
    EXPECT_EQ(Posted(), 1);
    EXPECT_EQ(Stock(), "A1=8 P1=1") << "moved once";

    Load("S1", 1);  // both users now see "&Unpost"
    EXPECT_TRUE(Unpost());
    EXPECT_EQ(Stock(), "A1=10 P1=0");
    EXPECT_TRUE(Unpost()) << "the second user's stale Unpost";
    EXPECT_EQ(Boxes(), Shown{unposted});
    EXPECT_EQ(Posted(), 0);
    EXPECT_EQ(Stock(), "A1=10 P1=0") << "given back once";

    Exec("UPDATE INTransHdr SET Approved = 0");  // unapproved meanwhile
    EXPECT_TRUE(Post());
    EXPECT_EQ(Boxes(), Shown{"Warning: This record was changed by another user.|It is not "
                             "approved any more."});
    EXPECT_EQ(Posted(), 0);
}

TEST_F(TProductionActions, WithoutJournalsAStaleFlagChangeIsRefusedToo) {
    WithoutJournals();
    Approved();
    EXPECT_TRUE(Post());
    EXPECT_TRUE(Post()) << "the other user's Post, from the caption they saw";
    EXPECT_EQ(Boxes(), Shown{"Warning: This record was changed by another user.|It has been "
                             "posted already."});
    EXPECT_EQ(Posted(), 1);
    EXPECT_TRUE(Unpost());
    EXPECT_TRUE(Unpost());
    EXPECT_EQ(Boxes(), Shown{"Warning: This record was changed by another user.|It has been "
                             "unposted already."});
    EXPECT_EQ(Posted(), 0);
}

// User 1's form holds the approved header; user 2 posts it from the browse; user 1's next
// header write (a line changed, OK) keeps the posting and writes only what user 1 changed.
TEST_F(TProductionActions, AFormsHeaderWriteKeepsAnotherUsersPosting) {
    Approved();
    Exec("UPDATE INTransHdr SET EntityID = 'E9'");
    Load("S1", 1);
    KORVELANTI::IN_POST("S1", 1);
    Exec("UPDATE INTransHdr SET TrManualRef = 'REF-2'");  // user 2's own field change
    INT4.HeaderNote = "user 1's note";
    ASSERT_EQ(FENTU::Access(INT4).Update(), FENTU::Level_Benign);
    EXPECT_EQ(Posted(), 1);
    EXPECT_EQ(Text("SELECT TrManualRef || '/' || HeaderNote FROM INTransHdr WHERE Sys = 1"),
              "REF-2/user 1's note");
    EXPECT_TRUE(Post()) << "user 2 posts again from a stale caption";
    EXPECT_EQ(Stock(), "A1=8 P1=1") << "the stock moved once";
}

}  // namespace
}  // namespace ZEMBRALOKUT
