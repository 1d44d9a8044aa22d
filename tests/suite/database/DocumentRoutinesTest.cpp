// The document routines through SQL, as the module calls them: the approver lines built from the
// amount's band and the header's approved state kept from them, the group-order tests, voiding
// and unposting with their refusals (which change nothing), and the two logs.
#include <gtest/gtest.h>

#include <string>

#include "platform/sql/Connection.h"
#include "suite/database/Fixture.h"
#include "suite/database/Routines.h"

namespace {

using database::Fixture;

// Each test gets a fresh database with the routines registered, three periods, the approval set AP
// with two amount bands, and one open document S1/1 of type IC. The helpers without a document
// argument work on that document.
class DocumentRoutines : public ::testing::Test {
  protected:
    DocumentRoutines() {
        database::RegisterDocumentRoutines(fx.Conn());
        // The second argument is the period's status: 202601 is the closed period that the void
        // and unposting refusals depend on.
        fx.Period(202603).Period(202604).Period(202601, 2);
        // Set AP: up to 1000 ADMIN alone; above it CLERK (group 1) before BOSS and ADMIN
        // (group 2), two of three approvals enough.
        fx.Insert("ZQAPPROVALSET", {{"ID", "AP"}, {"Description", "Approvals"}});
        // PK_ identifies the band. The approvers refer to it, and GetPK_Approval answers with it.
        fx.Insert("ZQAPPROVALSETDTL", {{"PK_", 1},
                                       {"ID", "AP"},
                                       {"FromAmount", D("0")},
                                       {"ToAmount", D("1000")},
                                       {"Sequential", 1}});
        // The band starts 0.0001 above the end of the first, so no amount with four decimals falls
        // between them. An amount over 999999 has no band, which the 5000000 case uses.
        fx.Insert("ZQAPPROVALSETDTL", {{"PK_", 2},
                                       {"ID", "AP"},
                                       {"FromAmount", D("1000.0001")},
                                       {"ToAmount", D("999999")},
                                       {"Sequential", 1},
                                       {"Partial", 1},
                                       {"Minimal", 2},
                                       {"Group", 1}});
        Approver(1, 1, "ADMIN", 1);
        Approver(2, 1, "CLERK", 1);
        Approver(2, 2, "BOSS", 2);
        Approver(2, 3, "ADMIN", 2);
        fx.Insert("ZQTRTYPE", {{"TrType", "IC"}, {"TransCode", 7}, {"ApprovalSetID", "AP"}});
        // A type without an approval set, for which no approvers may be built whatever the amount.
        fx.Insert("ZQTRTYPE", {{"TrType", "NOAP"}, {"TransCode", 7}});
        fx.Header("S1", 1, {{"TrNo", "IC-1"}, {"TRType", "IC"}, {"PeriodID", 202603}});
    }

    static sql::Value D(const char* s) { return values::Decimal::Parse(s); }
    void Approver(int pk, int no, const char* login, int group) {
        fx.Insert("ZQAPPROVALSETUSER",
                  {{"PK_", pk}, {"ApproverNo", no}, {"ApproverID", login}, {"GroupNo", group}});
    }
    sql::Connection& C() { return fx.Conn(); }
    std::string Text(const std::string& sql) { return sql::AsText(C().Scalar(sql)); }
    std::int64_t Int(const std::string& sql) { return sql::AsInt(C().Scalar(sql)); }
    // Writes the approver lines as "number:login/group=approved", for example "1:CLERK/1=1 ".
    // Every line ends in a space, the last one too, so expected texts need it; an empty text means
    // no lines.
    std::string Approvers(int sys = 1) {
        std::string out;
        sql::Result r = C().Execute(
            "SELECT ApproverNo, ApproverID, GroupNo, Approved FROM INTransHdrApproval "
            "WHERE SiteID = 'S1' AND Sys = ? ORDER BY ApproverNo",
            {std::int64_t{sys}});
        for (const sql::Row& row : r.rows)
            out += sql::AsText(row[0]) + ":" + sql::AsText(row[1]) + "/" + sql::AsText(row[2]) +
                   "=" + sql::AsText(row[3]) + " ";
        return out;
    }
    // Passes the amount as a floating-point number; the text form of the amount is tried
    // separately in the first test.
    void Build(double amount, const char* type = "IC") {
        C().Execute("call DBA.INCreate_INTransHdr_Approval(?, ?, ?, ?)",
                    {std::string("S1"), std::int64_t{1}, std::string(type), amount});
    }
    // Sets the line directly, without asking ZQ_AllowedToApprove, so tests may approve in any
    // order. The routine called afterwards works out the header's flag from the lines; without it
    // the header would keep its old state.
    void Approve(int no, int approved = 1) {
        C().Execute(
            "UPDATE INTransHdrApproval SET Approved = ? WHERE SiteID = 'S1' AND Sys = 1 AND "
            "ApproverNo = ?",
            {std::int64_t{approved}, std::int64_t{no}});
        C().Execute("NoResultCall DBA.INUpdate_INTransHdr_Approved('S1', 1)");
    }
    std::int64_t HeaderApproved() {
        return Int("SELECT Approved FROM INTransHdr WHERE SiteID = 'S1' AND Sys = 1");
    }
    std::int64_t Key(const char* app = "IN") {
        return sql::AsInt(C().Scalar("select DBA.GetPK_Approval('S1', 1, ?)", {std::string(app)}));
    }

    Fixture fx;
};

TEST_F(DocumentRoutines, TheAmountsBandNamesTheApproversAndTheKey) {
    Build(500.0);
    EXPECT_EQ(Approvers(), "1:ADMIN/1=0 ");
    EXPECT_EQ(Key(), 1);
    // Rebuilt with a larger amount: the old lines go, the other band's come; the amount may
    // arrive written as a text.
    C().Execute("call DBA.INCreate_INTransHdr_Approval('S1', 1, 'IC   ', '1500.5')");
    EXPECT_EQ(Approvers(), "1:CLERK/1=0 2:BOSS/2=0 3:ADMIN/2=0 ");
    EXPECT_EQ(Key(), 2);
    EXPECT_EQ(Key("GL"), 0) << "only inventory documents have approval sets here";
    // No band (or no set) for the amount: no approvers at all, and no key.
    Build(5000000.0);
    // The approvers of the earlier build must go even though no new ones take their place.
    EXPECT_EQ(Approvers(), "");
    EXPECT_EQ(Key(), 0);
    Build(10.0, "NOAP");
    EXPECT_EQ(Approvers(), "");
}

TEST_F(DocumentRoutines, ARebuildOfTheSameBandTakesTheSetAsItIsNow) {
    Build(500.0);
    // Building twice must not double the lines.
    Build(500.0);
    EXPECT_EQ(Approvers(), "1:ADMIN/1=0 ");
    // Lines that stand beside a header flag not stored yet: the lines stay, the flag is written.
    C().Execute("UPDATE INTransHdr SET Approved = NULL WHERE SiteID = 'S1' AND Sys = 1");
    Build(500.0);
    // The null is checked by itself, so that the 0 expected next is known to be a stored value and
    // not a reading of null.
    EXPECT_FALSE(sql::IsNull(C().Scalar("SELECT Approved FROM INTransHdr WHERE SiteID = 'S1'")));
    EXPECT_EQ(HeaderApproved(), 0);
    EXPECT_EQ(Approvers(), "1:ADMIN/1=0 ");
    // The band's approvers changed since the lines were built: the lines follow them.
    C().Execute("UPDATE ZQApprovalSetUser SET ApproverID = 'BOSS' WHERE PK_ = 1");
    Approver(1, 2, "CLERK", 1);
    Build(500.0);
    EXPECT_EQ(Approvers(), "1:BOSS/1=0 2:CLERK/1=0 ");
    // A date left on a line that is not approved goes with the rebuild.
    C().Execute(
        "UPDATE INTransHdrApproval SET ApprovedDate = ? WHERE SiteID = 'S1' AND Sys = 1 AND "
        "ApproverNo = 2",
        {values::Date::Today()});
    Build(500.0);
    EXPECT_EQ(Int("SELECT count(*) FROM INTransHdrApproval WHERE SiteID = 'S1' AND Sys = 1 AND "
                  "ApprovedDate IS NOT NULL"),
              0);
    C().Execute("DELETE FROM ZQApprovalSetUser WHERE PK_ = 1 AND ApproverNo = 2");
    Build(500.0);
    // An approver taken out of the set loses the line, while the band and so the key stay the
    // same.
    EXPECT_EQ(Approvers(), "1:BOSS/1=0 ");
    EXPECT_EQ(Key(), 1);
}

TEST_F(DocumentRoutines, ADocumentWithoutKeptKeyTakesTheBandOfItsValue) {
    fx.Item("A1");
    // Build was never called, so the band must come from the line's value: 2 x 700 = 1400 lies
    // above 1000 and gives key 2.
    fx.Line("S1", 1, 1, "A1", {{"QTY", D("2")}, {"COGSUnit", D("700")}});  // 1400
    EXPECT_EQ(Key(), 2);
}

TEST_F(DocumentRoutines, ApprovalsThatBegunAreNeverRebuilt) {
    Build(1500.0);
    Approve(1);
    // 500 belongs to the other band, so a rebuild would replace CLERK's line and lose the
    // approval. The refusal must keep the lines, the approval and the key.
    EXPECT_THROW(Build(500.0), sql::SqlError);
    EXPECT_EQ(Approvers(), "1:CLERK/1=1 2:BOSS/2=0 3:ADMIN/2=0 ");
    EXPECT_EQ(Key(), 2);
}

TEST_F(DocumentRoutines, TheHeaderIsApprovedWhenEveryLineOrThePartialMinimumIs) {
    Build(500.0);
    EXPECT_EQ(HeaderApproved(), 0);
    Approve(1);
    EXPECT_EQ(HeaderApproved(), 1);
    // Withdrawing an approval has to clear the header again, not only setting one mark it.
    Approve(1, 0);
    EXPECT_EQ(HeaderApproved(), 0);

    // No line may be approved when Build moves the document to the other band, or the rebuild is
    // refused.
    C().Execute("UPDATE INTransHdrApproval SET Approved = 0");
    Build(1500.0);  // partial, minimal 2 of 3
    Approve(1);
    EXPECT_EQ(HeaderApproved(), 0);
    // Approvers 1 and 3 make two of three, which meets the band's minimum although BOSS has not
    // approved.
    Approve(3);
    EXPECT_EQ(HeaderApproved(), 1);
}

TEST_F(DocumentRoutines, GroupsApproveInOrderAndUnapproveInReverse) {
    Build(1500.0);
    // Answers 1 or 0 for whether this approver, in this group, may approve now. Both the
    // approver's membership of the group and the state of earlier groups count.
    auto allowed = [&](int no, int group) {
        return Int("select DBA.ZQ_AllowedToApprove('S1', 1, 'IN', " + std::to_string(no) + ", " +
                   std::to_string(group) + ")");
    };
    auto mayUndo = [&](int group) {
        return Int("select DBA.ZQ_AllowedToUnapprove('S1', 1, 'IN', " + std::to_string(group) +
                   ")");
    };
    EXPECT_EQ(allowed(1, 1), 1);
    EXPECT_EQ(allowed(2, 2), 0) << "group 1 has not approved";
    EXPECT_EQ(allowed(2, 1), 0) << "approver 2 is not in group 1";
    Approve(1);
    EXPECT_EQ(allowed(2, 2), 1);
    EXPECT_EQ(mayUndo(1), 1);
    // Once BOSS in group 2 has approved, CLERK's approval beneath it is locked, and only group 2
    // may be undone.
    Approve(2);
    EXPECT_EQ(mayUndo(1), 0) << "group 2 has approved";
    EXPECT_EQ(mayUndo(2), 1);
}

TEST_F(DocumentRoutines, VoidMarksLogsAndDropsTheApprovers) {
    // The approver lines exist but none is approved, so they don't stand in the way of voiding and
    // must be removed by it.
    Build(500.0);
    C().Execute("call DBA.IN_Void('S1', 1, 'CLERK')");
    EXPECT_EQ(Int("SELECT Void_ FROM INTransHdr WHERE Sys = 1"), 1);
    EXPECT_EQ(Text("SELECT Changed_by FROM INTransHdr WHERE Sys = 1"), "CLERK");
    EXPECT_EQ(Approvers(), "");
    EXPECT_EQ(Text("SELECT TrNo || '/' || Action || '/' || LoginID FROM ZQEditDeleteLog"),
              "IC-1/Void/CLERK");
}

TEST_F(DocumentRoutines, VoidRefusalsChangeNothing) {
    // Each header is refused for a single reason: 2 is posted, 3 has an approval, 4 lies in a
    // closed period and 5 is void already. Number 99 doesn't exist.
    fx.Header("S1", 2, {{"TrNo", "POSTED"}, {"PeriodID", 202603}, {"Posted", 1}});
    fx.Header("S1", 3, {{"TrNo", "BEGUN"}, {"PeriodID", 202603}});
    fx.Insert("INTRANSHDRAPPROVAL", {{"SiteID", "S1"},
                                     {"Sys", 3},
                                     {"ApproverNo", 1},
                                     {"ApproverID", "ADMIN"},
                                     {"Approved", 1}});
    fx.Header("S1", 4, {{"TrNo", "CLOSED"}, {"PeriodID", 202601}});
    fx.Header("S1", 5, {{"TrNo", "VOID"}, {"PeriodID", 202603}, {"Void_", 1}});
    for (int sys : {2, 3, 4, 5, 99}) {
        EXPECT_THROW(C().Execute("call DBA.IN_Void('S1', ?, 'ADMIN')", {std::int64_t{sys}}),
                     sql::SqlError)
            << sys;
    }
    // The one void header is number 5, which was inserted that way.
    EXPECT_EQ(Int("SELECT count(*) FROM INTransHdr WHERE Void_ = 1"), 1);
    EXPECT_EQ(Approvers(3), "1:ADMIN/0=1 ");
    EXPECT_EQ(Int("SELECT count(*) FROM ZQEditDeleteLog"), 0);
}

// Posted conversion of period 202603: two components out of L1 (one a service), a product into
// L2; balances in 202603 and 202604 as posting left them.
class Unposting : public DocumentRoutines {
  protected:
    // The base constructor has already registered the routines and periods. Nothing is posted
    // here: the balances are written by hand as the state after posting, so they must be changed
    // together with the line quantities.
    Unposting() {
        fx.Item("PART").Item("WORK", {{"ItemType", 3}}).Item("GOOD");
        fx.Header("S1", 9,
                  {{"TrNo", "IC-9"}, {"PeriodID", 202603}, {"Approved", 1}, {"Posted", 1}});
        fx.Line("S1", 9, 1, "PART", {{"LocationID", "L1"}, {"QTY", D("3")}});
        fx.Line("S1", 9, 2, "WORK", {{"LocationID", "L1"}, {"QTY", D("2")}});
        fx.Line("S1", 9, 3, "GOOD", {{"TransCode", 7}, {"LocationID", "L2"}, {"QTY", D("1.5")}});
        // PART stood at 10 and 3 were issued, so 7 remain in 202603 and are carried into 202604.
        fx.Balance("PART", "L1", 202603, "7").Balance("PART", "L1", 202604, "7");
        // The 4.5 in 202604 contains the 1.5 received here and 3 from elsewhere, which must
        // survive unposting.
        fx.Balance("GOOD", "L2", 202603, "1.5").Balance("GOOD", "L2", 202604, "4.5");
        fx.Balance("WORK", "L1", 202603, "0");
        fx.Balance("PART", "L1", 202601, "10");
    }
    // The query names no location, so it relies on each item having balances at one location only.
    std::string Balance(const char* item, int period) {
        return Text("SELECT EndQty FROM INItemBalance WHERE ItemID = '" + std::string(item) +
                    "' AND PeriodID = " + std::to_string(period));
    }
};

TEST_F(Unposting, GivesBackTheMovementInItsPeriodAndAfter) {
    C().Execute("call DBA.IN_UnPosting('S1', 9, 'ADMIN')");
    EXPECT_EQ(Int("SELECT Posted FROM INTransHdr WHERE Sys = 9"), 0);
    // PART gets its 3 back in both periods, 7 + 3 = 10, and GOOD loses 1.5 in both: 1.5 becomes 0
    // and 4.5 becomes 3.
    EXPECT_EQ(Balance("PART", 202603), "10");
    EXPECT_EQ(Balance("PART", 202604), "10");
    EXPECT_EQ(Balance("PART", 202601), "10") << "an earlier period is not touched";
    EXPECT_EQ(Balance("GOOD", 202603), "0");
    EXPECT_EQ(Balance("GOOD", 202604), "3");
    EXPECT_EQ(Balance("WORK", 202603), "0") << "a service holds no stock";
    // Unposted already: refused, balances stay.
    EXPECT_THROW(C().Execute("call DBA.IN_UnPosting('S1', 9, 'ADMIN')"), sql::SqlError);
    // A second run that was not refused would add the 3 again and show 13.
    EXPECT_EQ(Balance("PART", 202603), "10");
}

TEST_F(Unposting, APostedJournalOrAClosedPeriodRefusesAndChangesNothing) {
    // The journal belongs to the document through the shared number IC-9.
    fx.Insert("GLTRHDR", {{"TrNo", "IC-9"}, {"Posted", 1}});
    try {
        C().Execute("call DBA.IN_UnPosting('S1', 9, 'ADMIN')");
        ADD_FAILURE() << "unposted under a posted journal";
    } catch (const sql::SqlError& e) {
        EXPECT_NE(std::string(e.what()).find("computer generated journal"), std::string::npos)
            << e.what();
    }
    // Unposting the journal removes the first reason, so that the closed period set next is the
    // only one left to refuse.
    C().Execute("UPDATE GLTrHdr SET Posted = 0");
    C().Execute("UPDATE INTransHdr SET PeriodID = 202601 WHERE Sys = 9");
    EXPECT_THROW(C().Execute("call DBA.IN_UnPosting('S1', 9, 'ADMIN')"), sql::SqlError);
    EXPECT_EQ(Int("SELECT Posted FROM INTransHdr WHERE Sys = 9"), 1);
    EXPECT_EQ(Balance("PART", 202601), "10");
    EXPECT_EQ(Balance("PART", 202603), "7");
}

TEST_F(DocumentRoutines, TheLogsKeepWhatTheyAreGiven) {
    // The login is padded with spaces that must not reach the log, and no action is given, so
    // Delete is expected as the default.
    C().Execute("call DBA.ZQ_EditDeleteLog('IN', 7, 'IC', 'IC-1', 'CLERK   ')");
    C().Execute("NoResultCall DBA.ZQInsert_ZQExceptionLog(0, ?, 'IN', 'Transactions', 'Approve')",
                {std::string("Supervisor (ADMIN) unapprove trno: IC-1")});
    EXPECT_EQ(Text("SELECT TransCode || TrType || TrNo || LoginID || Action FROM ZQEditDeleteLog"),
              "7ICIC-1CLERKDelete");
    EXPECT_EQ(Text("SELECT Text || '|' || App || Module || Action FROM ZQExceptionLog"),
              "Supervisor (ADMIN) unapprove trno: IC-1|INTransactionsApprove");
    // The call passes no date, so the routine has to fill it in.
    EXPECT_EQ(Int("SELECT count(*) FROM ZQExceptionLog WHERE LogDate IS NOT NULL"), 1);
}

}  // namespace
