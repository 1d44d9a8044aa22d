// The approval of a conversion: each check's refusal (a table of faults, each on the balanced
// IC-1), where the entry points differ (standard cost, percentages, extra fields, void), the
// order of approvers, the identity test, the writes with their log texts, the rebuild and the
// texts of the approval set.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TProductionTest.h"
#include "zembralokut/itemconversion/ProductionApproval.h"

namespace ZEMBRALOKUT {
namespace {

using itemconversion_test::ProductionDb;
using Shown = std::vector<std::string>;

class ProductionApproval : public ProductionDb {
  protected:
    // Reloads the header first, so changes made by SQL reach the INT4 buffer. The reload also
    // discards anything a test put into INT4 by hand; such tests call RunApprovalChecks
    // themselves. Only the verdict comes back, not the extra field to select.
    ApprovalVerdict Check(ApprovalEntry entry, const FormApprovalInput* form = nullptr) {
        Load("S1", 1);
        return RunApprovalChecks(entry, form).verdict;
    }
    // Owner and flag come back in one text, such as "ADMIN=1", so a single comparison catches a
    // wrong approver as well as a wrong state.
    std::string Line(int no) {
        return Text(
            "SELECT ApproverID || '=' || Approved FROM INTransHdrApproval WHERE Sys = 1 "
            "AND ApproverNo = " +
            std::to_string(no));
    }
};

TEST_F(ProductionApproval, TheBalancedDocumentPassesEveryEntryPoint) {
    for (ApprovalEntry e : {ApprovalEntry::Browse, ApprovalEntry::Form, ApprovalEntry::OnSave})
        EXPECT_EQ(Check(e), ApprovalVerdict::Pass) << static_cast<int>(e);
    EXPECT_EQ(Boxes(), Shown{});
}

TEST_F(ProductionApproval, EachFaultIsRefusedWithItsMessage) {
    // The table's texts leave out this caption, which every refusal here shares.
    const std::string warn = "Warning: ";
    struct Case {
        const char* fault;
        std::string change;
        std::string box;
        // Box texts alone do not tell the two kinds of refusal apart: the lot and percentage
        // faults give RefusedNotify, the others Refused.
        ApprovalVerdict verdict;
    } cases[] = {
        {"malformed number", "UPDATE INTransHdr SET TrNo = ':123'",
         "Cannot approve document with malformed transaction number (:nnn...).",
         ApprovalVerdict::Refused},
        {"coded extra field empty",
         "INSERT INTO ZQSetup (ID, Hdr2Name, lookup2) VALUES (1, 'Dept', 1); "
         "INSERT INTO ZQHeaderTransaction (ID, Transcode) VALUES ('HT2', 'Item Conversion'); "
         "commit;",
         "Access denied !|One or more extra fields has not been set.", ApprovalVerdict::Refused},
        {"lots do not add up",
         "UPDATE INItem SET Lot_ = 1 WHERE ItemID = 'A1'; UPDATE INLocation SET UseLot_ = 1 "
         "WHERE LocationID = 'L1'; INSERT INTO INTransLot (SiteID, Sys, LineNo, LotID, Qty, "
         "ItemID) VALUES ('S1', 1, 1, 'LOT-A', 1.5, 'A1'); commit;",
         "There are some details using lots have empty value.|It must be filled.",
         ApprovalVerdict::RefusedNotify},
        {"percentages",
         "UPDATE INTransHdr SET ManualCalc_ = 1; UPDATE INTransDtl SET DiscPct = "
         "99.5 WHERE TransCode = 7; commit;",
         "Total result value is not 100 % yet", ApprovalVerdict::RefusedNotify},
        {"no component, no product", "DELETE FROM INTransDtl",
         "Access denied !|Issued Component is empty.", ApprovalVerdict::Refused},
        {"no product", "DELETE FROM INTransDtl WHERE TransCode = 7",
         "Access denied !|Product Receipt is empty.", ApprovalVerdict::Refused},
        {"product without quantity", "UPDATE INTransDtl SET QT = 0 WHERE TransCode = 7",
         "Access denied !|One or more item(s) has no quantity.", ApprovalVerdict::Refused},
        {"values differ", "UPDATE INTransDtl SET COGSUnit = 99.8 WHERE TransCode = 7",
         "Access denied !|Issued Components value is not same with Products Receipt value.",
         ApprovalVerdict::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Conn().Begin();
        Exec(c.change);
        EXPECT_EQ(Check(ApprovalEntry::Browse), c.verdict);
        // Exactly one box is expected. With all lines deleted both components and products are
        // missing, yet only the component message appears, so the checks stop at the first
        // refusal.
        EXPECT_EQ(Boxes(), Shown{warn + c.box});
        Conn().Rollback();
    }
    // A difference within the tolerance is no difference.
    Exec("UPDATE INTransDtl SET COGSUnit = 100.05 WHERE TransCode = 7");
    // The product's unit cost of 100.05 passes while 99.8 in the table is refused; together they
    // bracket the tolerance.
    EXPECT_EQ(Check(ApprovalEntry::Browse), ApprovalVerdict::Pass);
}

TEST_F(ProductionApproval, AStandardCostProductIsExemptExceptOnSave) {
    // The method is stored with a leading blank, and the exemption has to recognise it all the
    // same.
    Exec("UPDATE INItem SET ValueMtd = ' STD' WHERE ItemID = 'P1'");
    // 70 is further off than the 99.8 refused above, so a pass can come only from the exemption.
    Exec("UPDATE INTransDtl SET COGSUnit = 70 WHERE TransCode = 7");
    EXPECT_EQ(Check(ApprovalEntry::Browse), ApprovalVerdict::Pass);
    EXPECT_EQ(Check(ApprovalEntry::Form), ApprovalVerdict::Pass);
    EXPECT_EQ(Check(ApprovalEntry::OnSave), ApprovalVerdict::Refused);
    // One box for three runs: the two exempt entry points must stay silent, and only OnSave
    // compares the values.
    EXPECT_EQ(Boxes(), Shown{"Warning: Access denied !|Issued Components value is not same with "
                             "Products Receipt value."});
}

TEST_F(ProductionApproval, TheFormSelectsAnEmptyCodedFieldAndSkipsPercentagesForABom) {
    FormApprovalInput form;
    form.codedExtraField = {false, false, true, false};
    Load("S1", 1);
    // Emptied in the buffer only, after the load. Going through Check here would read the stored
    // value back.
    INT4.String3 = "";
    ApprovalCheckResult r = RunApprovalChecks(ApprovalEntry::Form, &form);
    EXPECT_EQ(r.verdict, ApprovalVerdict::RefusedNotify);
    // The flag at index 2 of codedExtraField is reported as field 3: the result counts from one.
    EXPECT_EQ(r.selectExtraField, 3);
    EXPECT_EQ(Boxes(), Shown{}) << "the field is selected without a word";
    // Once approval has begun the form does not ask for the field any more.
    Exec("UPDATE INTransHdrApproval SET Approved = 1 WHERE ApproverNo = 1");
    // String3 is still empty in the buffer, so the pass comes from the approved line, which is
    // read from the table at the time of the call.
    EXPECT_EQ(RunApprovalChecks(ApprovalEntry::Form, &form).verdict, ApprovalVerdict::Pass);

    Exec("UPDATE INTransHdr SET ManualCalc_ = 1");
    Exec("UPDATE INTransDtl SET DiscPct = 99.5 WHERE TransCode = 7");
    // Clears the coded field so that the percentages alone decide the next two verdicts.
    form.codedExtraField = {};
    // The products add up to 99.5 in both runs. With a BOM the form lets that pass; with bomEmpty
    // set the same document is refused.
    form.bomEmpty = false;
    EXPECT_EQ(Check(ApprovalEntry::Form, &form), ApprovalVerdict::Pass);
    form.bomEmpty = true;
    EXPECT_EQ(Check(ApprovalEntry::Form, &form), ApprovalVerdict::RefusedNotify);
}

TEST_F(ProductionApproval, SequentialApproversWaitForTheOneBefore) {
    Load("S1", 1);
    // The first value is the approver's number and the third the sequential flag. The same
    // approver with that flag at 0 passes further down.
    const ApproverContext second{2, 1, 1, 0};
    EXPECT_EQ(TestApproverOrder(ApprovalDirection::Approve, second), ApprovalVerdict::Refused);
    EXPECT_EQ(Boxes(), Shown{"Warning: Access denied !|Another user must approve first."});
    EXPECT_EQ(TestApproverOrder(ApprovalDirection::Approve, {1, 1, 1, 0}), ApprovalVerdict::Pass);
    EXPECT_EQ(TestApproverOrder(ApprovalDirection::Approve, {2, 1, 0, 0}), ApprovalVerdict::Pass)
        << "not sequential";
    Exec("UPDATE INTransHdrApproval SET Approved = 1 WHERE ApproverNo = 1");
    // Nothing was reloaded since the refusal, so the order test reads the approver lines afresh
    // instead of relying on the buffer.
    EXPECT_EQ(TestApproverOrder(ApprovalDirection::Approve, second), ApprovalVerdict::Pass);
    // Undoing: the first waits while the second has approved.
    Exec("UPDATE INTransHdrApproval SET Approved = 1 WHERE ApproverNo = 2");
    // Undoing runs in the opposite direction: approver 1 is blocked by the later approver 2, not
    // by an earlier one.
    EXPECT_EQ(TestApproverOrder(ApprovalDirection::Unapprove, {1, 1, 1, 0}),
              ApprovalVerdict::Refused);
    // The earlier box is no longer listed, so reading Boxes() also empties it. Each comparison
    // covers just the calls since the one before.
    EXPECT_EQ(Boxes(), Shown{"Warning: Access denied !|Another user must unapprove first."});
    // With groups the database decides: CLERK's group 2 waits for group 1.
    Exec("UPDATE INTransHdrApproval SET Approved = 0, GroupNo = ApproverNo");
    // The group order refuses with RefusedNotify, where the order of single approvers gives
    // Refused.
    EXPECT_EQ(TestApproverOrder(ApprovalDirection::Approve, {2, 2, 1, 1}),
              ApprovalVerdict::RefusedNotify);
    EXPECT_EQ(Boxes(), Shown{"Warning: Access denied !|Another group must approve first."});
}

TEST_F(ProductionApproval, TheBrowseWritesTheLineAndTheDatabaseTheHeader) {
    Load("S1", 1);
    // Not const, because ApproveFromBrowse fills in Sequential. It starts at 0 here to show that
    // the caller's value is replaced.
    ApproverContext admin{1, 1, 0, 0};
    EXPECT_EQ(ApproveFromBrowse(admin), ApprovalVerdict::Pass);
    EXPECT_EQ(admin.Sequential, 1) << "read from the document's set";
    EXPECT_EQ(Line(1), "ADMIN=1");
    EXPECT_EQ(Int("SELECT ApprovedDate IS NOT NULL FROM INTransHdrApproval WHERE ApproverNo = 1"),
              1);
    EXPECT_EQ(Int("SELECT Approved FROM INTransHdr WHERE Sys = 1"), 0) << "CLERK has not";

    // The login is held in two places, the rights module and the globals. Both have to change
    // together to act as another user.
    rights::SetCurrentUser("CLERK");
    FENTU::GLO.CURRENTLOGIN = "CLERK";
    ApproverContext clerk{2, 1, 0, 0};
    EXPECT_EQ(ApproveFromBrowse(clerk), ApprovalVerdict::Pass);
    // The header's flag turns to 1 only with the second of the two approvals.
    EXPECT_EQ(Int("SELECT Approved FROM INTransHdr WHERE Sys = 1"), 1);
    EXPECT_EQ(INT4.Approved, 1) << "the buffer takes the database's flag";
    EXPECT_EQ(Boxes(), Shown{});
}

TEST_F(ProductionApproval, AVanishedApproverLineWritesNothing) {
    Load("S1", 1);
    Exec("DELETE FROM INTransHdrApproval WHERE ApproverNo = 1");
    // A mark in the buffer that would show up in the table if the header were written although the
    // approver line is gone.
    INT4.HeaderNote = "changed in the buffer";
    EXPECT_FALSE(WriteApproval({1, 1, 0, 0}));
    EXPECT_EQ(Text("SELECT HeaderNote FROM INTransHdr WHERE Sys = 1"), "");
}

// The window read the document; another user changed its state before the approval is written:
// nothing is written and the window goes on from the row as it is now.
TEST_F(ProductionApproval, AnApprovalRefusesWhatAnotherUserChangedMeanwhile) {
    const std::string changed = "Warning: This record was changed by another user.|";
    Load("S1", 1);
    Exec("UPDATE INTransHdr SET Void_ = 1");  // another user voids it
    // The buffer still holds the document as it was before the void, and the write has to notice
    // the difference from the stored row.
    EXPECT_FALSE(WriteApproval({1, 1, 0, 0}));
    EXPECT_EQ(Boxes(), Shown{changed + "Its state has changed since you read it."});
    EXPECT_EQ(Line(1), "ADMIN=0");
    EXPECT_EQ(INT4.Void_, 1) << "the buffer shows the current row";

    // Posted by another user after this window read it: the same.
    Exec("UPDATE INTransHdr SET Void_ = 0");
    // Brings the buffer level with the table again, so that the next refusal is due to the posting
    // and not to the void before it.
    Load("S1", 1);
    Exec("UPDATE INTransHdr SET Approved = 1, Posted = 1");
    EXPECT_FALSE(WriteApproval({1, 1, 0, 0}));
    EXPECT_EQ(Boxes(), Shown{changed + "Its state has changed since you read it."});
    EXPECT_EQ(Line(1), "ADMIN=0");
}

TEST_F(ProductionApproval, TheFormChecksTheLineIsStillTheLogins) {
    Load("S1", 1);
    Exec("UPDATE INTransHdrApproval SET ApproverID = 'CLERK' WHERE ApproverNo = 1");
    bool reset = false;
    // The line now names CLERK while the login is ADMIN. The form compares the two before writing
    // and reports the changed list through reset.
    EXPECT_EQ(ApproveFromForm({1, 1, 1, 0}, FormApprovalInput{}, reset), ApprovalVerdict::Refused);
    EXPECT_TRUE(reset);
    EXPECT_EQ(Boxes(), Shown{"Information: Approval list changed, Please approve again!"});
    EXPECT_EQ(Line(1), "CLERK=0");
    // A void document is refused at once, silently.
    Exec("UPDATE INTransHdr SET Void_ = 1");
    // The void flag must be in the buffer for this refusal, hence the reload. Both directions,
    // approving and undoing, are refused.
    Load("S1", 1);
    EXPECT_EQ(ApproveFromForm({1, 1, 1, 0}, FormApprovalInput{}, reset),
              ApprovalVerdict::RefusedNotify);
    EXPECT_EQ(UnapproveFromForm({1, 1, 1, 0}), ApprovalVerdict::RefusedNotify);
    EXPECT_EQ(Boxes(), Shown{});
}

TEST_F(ProductionApproval, UnapprovalLogsWhoUndidWhose) {
    Exec("UPDATE INTransHdrApproval SET Approved = 1");
    Load("S1", 1);
    // A clerk cannot undo ADMIN's approval, whatever the caller offered him.
    rights::SetCurrentUser("CLERK");
    FENTU::GLO.CURRENTLOGIN = "CLERK";
    // The rule sits in the write itself, so it holds even when a caller skips the form's checks.
    EXPECT_FALSE(WriteUnapproval({1, 1, 0, 0}));
    EXPECT_EQ(Line(1), "ADMIN=1");
    EXPECT_EQ(Boxes(), Shown{"Warning: Access denied !|Only a supervisor can unapprove another "
                             "user's approval."});
    rights::SetCurrentUser("ADMIN");
    FENTU::GLO.CURRENTLOGIN = "ADMIN";
    // The later approver is undone first, the order a sequential set asks for.
    EXPECT_EQ(UnapproveFromForm({2, 1, 0, 0}), ApprovalVerdict::Pass);  // CLERK's line
    EXPECT_EQ(UnapproveFromForm({1, 1, 0, 0}), ApprovalVerdict::Pass);  // ADMIN's own
    EXPECT_EQ(Line(1), "ADMIN=0");
    EXPECT_EQ(Line(2), "CLERK=0");
    // The log wording depends on whose line is undone: "Supervisor (ADMIN)" for CLERK's line,
    // "User ADMIN" for his own. The inner query sorts by LogID to fix the order of the joined
    // texts.
    EXPECT_EQ(Text("SELECT group_concat(Text, '|') FROM (SELECT Text FROM ZQExceptionLog "
                   "ORDER BY LogID)"),
              "Supervisor (ADMIN) unapprove trno: IC-1|User ADMIN unapprove trno: IC-1");
    EXPECT_EQ(Int("SELECT Approved FROM INTransHdr WHERE Sys = 1"), 0);
}

TEST_F(ProductionApproval, OnSaveWritesTheHeaderEvenWhenRefused) {
    Load("S1", 1);
    INT4.HeaderNote = "saved";
    Exec("UPDATE INTransDtl SET QT = 0 WHERE TransCode = 7");
    ApproverContext context{1, 1, 0, 0};
    std::uint8_t group = 0;
    // The outcome is read from the tables: the header note is saved, while the approver line stays
    // open because the product has no quantity.
    ApproveOnSave(context, group);
    EXPECT_EQ(Text("SELECT HeaderNote FROM INTransHdr WHERE Sys = 1"), "saved");
    EXPECT_EQ(Line(1), "ADMIN=0");
    EXPECT_EQ(Boxes(), Shown{"Warning: Access denied !|One or more item(s) has no quantity."});
    Exec("UPDATE INTransDtl SET QT = 1");
    // Runs again with the same context and buffer; only the quantities in the table have changed.
    ApproveOnSave(context, group);
    EXPECT_EQ(Line(1), "ADMIN=1");
    EXPECT_EQ(context.Sequential, 1);
}

TEST_F(ProductionApproval, TheRebuildTakesTheSetsApproversAndTheTextsFollow) {
    Exec("DELETE FROM INTransHdrApproval");
    Load("S1", 1);
    // The amount passed in picks the approvers: the set's band has to contain the document's 200.
    RebuildApproverLines(DocumentLineSum("S1", 1));
    EXPECT_EQ(DocumentLineSum("S1", 1), values::Decimal::Parse("200"));
    EXPECT_EQ(Line(1), "ADMIN=0");
    EXPECT_EQ(Line(2), "CLERK=0");
    const ApprovalCharacteristics a = ReadApprovalCharacteristics();
    EXPECT_TRUE(a.shown);
    EXPECT_EQ(a.sequence, "Sequential, No Group");
    EXPECT_EQ(a.partial, "Not Partial");
    // The fallback "-" makes a missing description fail as a plain mismatch instead of throwing.
    EXPECT_EQ(a.setDescription.value_or("-"), "Two in order");
    // An amount in no band leaves no approvers and hides the group.
    Exec("UPDATE ZQApprovalSetDtl SET ToAmount = 100");
    // The amount of 200 now lies above the band's end of 100. The two lines from the first rebuild
    // must go too, so a rebuild replaces the old lines and does not add to them.
    RebuildApproverLines(DocumentLineSum("S1", 1));
    EXPECT_EQ(Int("SELECT count(*) FROM INTransHdrApproval"), 0);
    EXPECT_FALSE(ReadApprovalCharacteristics().shown);
    EXPECT_EQ(Boxes(), Shown{});
}

}  // namespace
}  // namespace ZEMBRALOKUT
