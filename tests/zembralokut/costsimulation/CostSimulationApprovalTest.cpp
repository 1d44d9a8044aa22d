// The cost simulation's approval, copy and budget posting on one cost simulation CS-1 (two
// lines, ADMIN its one approver) in periods 202603 and 202604 with rates: the checks where they
// differ from item conversion, the automatic posting on approval, the copy's refusals and rows,
// the posting's refusals (rates, closed periods, state) and its journal rows, and unposting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../itemconversion/TProductionTest.h"
#include "zembralokut/costsimulation/CostSimulationApproval.h"

namespace ZEMBRALOKUT {
namespace {

using itemconversion_test::D;
using Shown = std::vector<std::string>;

// Runs the approval functions and the stored routines against a test database and then reads the
// tables back, so the tests judge stored flags, journal rows and message texts. SetUp adds one
// cost simulation to the base fixture's data and loads it; each test then alters it with plain
// SQL, calls an approval function on the loaded document or a routine through Call, and compares
// the outcome. Where a test alters the document by SQL before approval code runs, it calls Load
// again first. Boxes returns the messages shown since its last call, so reading it also empties
// it.
class CostSimulation : public itemconversion_test::ProductionDb {
  protected:
    void SetUp() override {
        ProductionDb::SetUp();
        for (const char* s :
             {"UPDATE ZQPeriod SET StartDate = '2026-03-01', EndDate = '2026-03-31', GL_Status = 0 "
              "WHERE PeriodID = 202603",
              "INSERT INTO ZQPeriod (PeriodID, Description, StartDate, EndDate, INStatus, "
              "GL_Status) VALUES (202604, 'Period 202604', '2026-04-01', '2026-04-30', 0, 0)",
              "INSERT INTO ZQXRPeriod (XRPeriod, Date1, Date2, XRType) VALUES (1, '2026-03-01', "
              "'2026-03-31', 'BI'), (2, '2026-04-01', '2026-04-30', 'BI')",
              "INSERT INTO ZQXRate (XRPeriod, Ccy1, Ccy2, Rate) VALUES (1, 'IDR', 'USD', 15000), "
              "(2, 'IDR', 'USD', 16000)",
              "INSERT INTO GLJournalType (JournalType, Description, Budget_, Numbering) VALUES "
              "('BJ', 'Budget', 1, '0'), ('GJ', 'General', 0, '0')",
              "INSERT INTO GLJournalTypeUsers (JournalType, LoginID) VALUES ('BJ', 'ADMIN'), "
              "('GJ', 'ADMIN')",
              "INSERT INTO GLBatch (BatchID, Description) VALUES ('B1', 'Batch')",
              "INSERT INTO GLBatchUsers (BatchID, LoginID) VALUES ('B1', 'ADMIN')",
              "INSERT INTO ZQProjects (ProjectID, Description) VALUES ('PRJ', 'Project'), "
              "('NEW', 'Other project')",
              "INSERT INTO INTransHdr (SiteID, Sys, TrNo, TRType, TransCode, PeriodID, EntityID, "
              "CurrencyID, XRPeriod, TrDate, ProjectID, Approved, Posted, Void_, RO_) VALUES "
              "('S1', "
              "2, 'CS-1', 'CS', 7, 202603, 'E1', 'USD', 1, '2026-03-10', 'PRJ', 0, 0, 0, 0)",
              "INSERT INTO INTransDtl (SiteID, Sys, LineNo, TransCode, ItemID, QT, QTY, NetAmt) "
              "VALUES ('S1', 2, 1, 8, 'A1', 2, 2, 100.01), ('S1', 2, 2, 7, 'P1', 1, 1, 300)",
              "INSERT INTO INTransHdrApproval (SiteID, Sys, ApproverNo, ApproverID, GroupNo, "
              "Approved) VALUES ('S1', 2, 1, 'ADMIN', 1, 0)"})
            Exec(s);
        // Load comes after all the rows are in, because the approval functions take no document
        // key and work on whatever was loaded last.
        Load("S1", 2);
        // Drops messages left from the setup, so that a test which expects no box sees only its
        // own.
        Boxes();
    }
    // Inserts the setting and does not update an existing one, so a test sets each key once, and
    // before the approval that reads it.
    void Config(const char* key, const char* value) {
        Conn().Execute(
            "INSERT INTO ZQConfig (Scope1, Scope2, ConfigKey, ConfigValue) VALUES ('G', 'G', ?, ?)",
            {std::string(key), std::string(value)});
    }
    // Calls a routine; its refusal message, or "" when it went through.
    std::string Call(const std::string& statement, std::initializer_list<sql::Value> params) {
        // Only SQL errors turn into text; another exception leaves Call and fails the test. Since
        // success is the empty string, callers compare with "" to prove that the routine went
        // through.
        try {
            Conn().Execute(statement, params);
            return "";
        } catch (const sql::SqlError& e) {
            return e.what();
        }
    }
    // Posts CS-1 through batch B1 as ADMIN. Both ends of the range are included: 202603 to 202604
    // covers two periods, and equal ends cover one. The default type BJ is the fixture's budget
    // type; GJ exists to be refused.
    std::string Post(std::int64_t from, std::int64_t to, const char* type = "BJ") {
        return Call("NoResultCall DBA.IN_PostingCS(?, ?, ?, ?, ?, ?, ?)",
                    {std::string("S1"), std::int64_t{2}, std::string(type), std::string("B1"),
                     std::string("ADMIN"), from, to});
    }
    // Copies CS-1 under a new date and project. The default project NEW differs from the source's
    // PRJ, so a copy that kept the old project would be noticed.
    std::string Copy(const char* date, const char* project = "NEW") {
        return Call(
            "NoResultCall DBA.IN_CopyCostSimulation(?, ?, ?, ?)",
            {std::string("CS-1"), std::string(project), std::string(date), std::int64_t{1}});
    }
    // Approves the loaded document and returns only the verdict. The written flag is dropped, as
    // the tests read the stored Approved and Posted columns instead.
    ApprovalVerdict Approve() {
        ApproverContext context{1, 1, 0, 0};
        bool written = false;
        return ApproveCostSimulationFromBrowse(context, written);
    }
    // Counts the whole journal and not just CS-1, so zero shows that a refused posting left no row
    // at all.
    std::int64_t JournalRows() { return Int("SELECT count(*) FROM GLBudgetJournal"); }
};

// The quantity check looks for exactly zero: -1 passes and 0 is refused. The two extra-field cases
// use the same setup row and differ only in the transaction name, which shows that a field
// required for item conversions does not hold up a cost simulation.
TEST_F(CostSimulation, ChecksRefuseOnlyAZeroQuantityAndAClosedProjectsBudget) {
    struct Case {
        const char* name;
        const char* change;
        // The one box expected, with its title; empty means that the checks must pass without
        // showing anything.
        std::string box;
    } cases[] = {
        {"negative quantity passes", "UPDATE INTransDtl SET QT = -1 WHERE LineNo = 1", ""},
        {"zero quantity", "UPDATE INTransDtl SET QT = 0 WHERE LineNo = 1",
         "Warning: Access denied !|One or more item(s) has no quantity."},
        {"no lines", "DELETE FROM INTransDtl WHERE Sys = 2",
         "Warning: Access denied !|Transaction detail is empty."},
        {"closed project", "UPDATE ZQProjects SET Closed = 1 WHERE ProjectID = 'PRJ'",
         "Warning: Project PRJ is closed: its budget takes no further cost simulation."},
        {"extra field of item conversions only",
         "INSERT INTO ZQSetup (ID, Hdr2Name, lookup2) VALUES (1, 'Dept', 1); INSERT INTO "
         "ZQHeaderTransaction (ID, Transcode) VALUES ('HT2', 'Item Conversion'); commit;",
         ""},
        {"extra field of cost simulations",
         "INSERT INTO ZQSetup (ID, Hdr2Name, lookup2) VALUES (1, 'Dept', 1); INSERT INTO "
         "ZQHeaderTransaction (ID, Transcode) VALUES ('HT2', 'Cost Simulation'); commit;",
         "Warning: Access denied !|One or more extra fields has not been set."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Conn().Begin();
        Exec(c.change);
        // The change was made behind the loaded document, so it is loaded again before the checks
        // run.
        Load("S1", 2);
        const ApprovalVerdict v = RunCostSimulationChecks(ApprovalEntry::Browse).verdict;
        // Verdict and message are tested as a pair: a refusal without a box fails here, and so
        // does a box shown with a pass.
        EXPECT_EQ(v == ApprovalVerdict::Pass, c.box.empty());
        EXPECT_EQ(Boxes(), c.box.empty() ? Shown{} : Shown{c.box});
        Conn().Rollback();
    }
}

// ADMIN is the only approver, so this single approval is also the last one and sets off the
// posting. Type and batch come from the settings, and the document's own period 202603 is the only
// one posted: two lines give two rows.
TEST_F(CostSimulation, TheLastApprovalPostsWhenConfigured) {
    Config("IN_PostCSAutomaticallyApp", "1");
    Config("IN_JournalType", "BJ");
    Config("IN_BatchID", "B1");
    EXPECT_EQ(Approve(), ApprovalVerdict::Pass);
    EXPECT_EQ(Boxes(), Shown{});
    // Packs both flags into one number: 11 is approved and posted, 10 is approved but not posted.
    EXPECT_EQ(Int("SELECT Approved * 10 + Posted FROM INTransHdr WHERE Sys = 2"), 11);
    EXPECT_EQ(Int("SELECT count(*) FROM GLBudgetJournal WHERE PeriodID = 202603"), 2);
}

// Approval and automatic posting succeed or fail separately. A missing batch skips the posting
// silently, while a missing rate is reported, and in both cases the document stays approved.
TEST_F(CostSimulation, AutomaticPostingNeedsBatchAndRatesButKeepsTheApproval) {
    Config("IN_PostCSAutomaticallyApp", "1");
    Config("IN_JournalType", "BJ");
    // No batch: approved, nothing posted, nothing said.
    EXPECT_EQ(Approve(), ApprovalVerdict::Pass);
    EXPECT_EQ(Boxes(), Shown{});
    EXPECT_EQ(Int("SELECT Approved * 10 + Posted FROM INTransHdr WHERE Sys = 2"), 10);

    // Approval is recorded on the approver line as well as on the header, so both must be reset
    // before ADMIN can approve a second time.
    Exec("UPDATE INTransHdrApproval SET Approved = 0 WHERE Sys = 2");
    Exec("UPDATE INTransHdr SET Approved = 0 WHERE Sys = 2");
    Exec("DELETE FROM ZQXRate WHERE XRPeriod = 1");
    // With the batch now set, the missing rate is the only thing left that can stop the posting.
    Config("IN_BatchID", "B1");
    Load("S1", 2);
    // The verdict is a refusal although the approval was kept: the flags below read 10, not 00. A
    // caller must not take this verdict to mean that the document is still open.
    EXPECT_EQ(Approve(), ApprovalVerdict::RefusedNotify);
    EXPECT_EQ(Boxes(), Shown{"Warning: Can not create journal budget because one or more periods "
                             "don't have exchange rate"});
    EXPECT_EQ(Int("SELECT Approved * 10 + Posted FROM INTransHdr WHERE Sys = 2"), 10);
    EXPECT_EQ(JournalRows(), 0);
}

TEST_F(CostSimulation, PostingRefusesWithoutChangingAnything) {
    // Posting requires an approved document, so approval is the starting state; the "not approved"
    // case takes it away and its undo restores it.
    Exec("UPDATE INTransHdr SET Approved = 1 WHERE Sys = 2");
    // A refused routine rolls back the caller's transaction too: each case undoes its change.
    struct Case {
        const char* name;
        const char* change;
        const char* undo;
        std::int64_t from, to;
        const char* type;
        // Compared as a part of the error text, so anything the database puts around the message
        // does not matter.
        std::string refusal;
    } cases[] = {
        {"no rate in the last period", "UPDATE ZQXRate SET Rate = 0 WHERE XRPeriod = 2",
         "UPDATE ZQXRate SET Rate = 16000 WHERE XRPeriod = 2", 202603, 202604, "BJ",
         "Can not create journal budget because one or more periods don't have exchange rate"},
        {"closed period", "UPDATE ZQPeriod SET GL_Status = 2 WHERE PeriodID = 202604",
         "UPDATE ZQPeriod SET GL_Status = 0", 202603, 202604, "BJ",
         "Can not create journal budget because one or more periods are close or permanently "
         "closed"},
        {"not a budget type", "SELECT 1", "SELECT 1", 202603, 202603, "GJ",
         "Journal type GJ is not a budget journal type of ADMIN"},
        {"not approved", "UPDATE INTransHdr SET Approved = 0 WHERE Sys = 2",
         "UPDATE INTransHdr SET Approved = 1 WHERE Sys = 2", 202603, 202603, "BJ",
         "Cannot post cost simulation CS-1: not approved"},
        {"already posted", "UPDATE INTransHdr SET Posted = 1 WHERE Sys = 2",
         "UPDATE INTransHdr SET Posted = 0 WHERE Sys = 2", 202603, 202603, "BJ",
         "Cost simulation CS-1 is already posted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(c.change);
        // A posting that wrongly succeeds returns "", in which no refusal can be found, so that
        // fails here too.
        EXPECT_NE(Post(c.from, c.to, c.type).find(c.refusal), std::string::npos);
        // In the first two cases 202603 is fine and only 202604 is at fault, so a row here would
        // mean that the good period was posted before the bad one was noticed.
        EXPECT_EQ(JournalRows(), 0);
        Exec(c.undo);
    }
    // The routine answers 0 when the periods in the range have a rate and 1 when one lacks it.
    // With the rate of 202604 deleted, the range up to 202604 gives 1, but 202603 alone still
    // gives 0: a gap outside the range does not count.
    EXPECT_EQ(Int("SELECT DBA.IN_CheckXRRateGL('2026-03-10', 'BJ', 202603, 202604)"), 0);
    Exec("DELETE FROM ZQXRate WHERE XRPeriod = 2");
    EXPECT_EQ(Int("SELECT DBA.IN_CheckXRRateGL('2026-03-10', 'BJ', 202603, 202604)"), 1);
    EXPECT_EQ(Int("SELECT DBA.IN_CheckXRRateGL('2026-03-10', 'BJ', 202603, 202603)"), 0);
}

// Each line is divided over the periods and each share is converted at its own period's rate:
// 50.005 * 15000 = 750075 in March and 50.005 * 16000 = 800080 in April. Using the header's March
// rate for both would make the second figure wrong.
TEST_F(CostSimulation, PostingSpreadsEachLineExactlyAndUnpostingTakesItBack) {
    Exec("UPDATE INTransHdr SET Approved = 1 WHERE Sys = 2");
    EXPECT_EQ(Post(202603, 202604), "");
    // Two lines times two periods.
    EXPECT_EQ(JournalRows(), 4);
    // 100.01 over two periods: 50.005 and the rest, so the journal adds up to the line.
    EXPECT_EQ(
        Joined("SELECT PeriodID, Amount, BaseAmount FROM GLBudgetJournal WHERE LineNo = 1 ORDER "
               "BY PeriodID"),
        "202603:50.005:750075 202604:50.005:800080");
    EXPECT_EQ(Text("SELECT sum(Amount) FROM GLBudgetJournal WHERE LineNo = 2"), "300");
    EXPECT_EQ(Int("SELECT Posted FROM INTransHdr WHERE Sys = 2"), 1);

    // Unposting takes no period range: it removes the rows of both periods and clears Posted, so
    // the document could be posted again.
    EXPECT_EQ(Call("NoResultCall DBA.IN_UnPostingCS(?, ?, ?)",
                   {std::string("S1"), std::int64_t{2}, std::string("ADMIN")}),
              "");
    EXPECT_EQ(JournalRows(), 0);
    EXPECT_EQ(Int("SELECT Posted FROM INTransHdr WHERE Sys = 2"), 0);
}

// The source is approved, posted and RO_, none of which prevents copying; the copy must start with
// all three flags at 0.
TEST_F(CostSimulation, CopyRefusesAnEarlierDateAndMakesAnOpenDocument) {
    Exec("UPDATE INTransHdr SET Approved = 1, Posted = 1, RO_ = 1 WHERE Sys = 2");
    // CS-1 is dated 2026-03-10, so this is one day too early.
    EXPECT_EQ(Copy("2026-03-09"), "Date must be newer from copied cost simulation.");
    EXPECT_EQ(Copy("2026-03-10", "NOPE"), "Project NOPE not found");
    // The same count as before the two refused calls: CS-1 and one header from the base fixture.
    EXPECT_EQ(Int("SELECT count(*) FROM INTransHdr WHERE TransCode = 7"), 2);

    // The period follows from the new date, not from the source: 2 April lies in 202604, while
    // CS-1 is in 202603. The currency is carried over.
    EXPECT_EQ(Copy("2026-04-02"), "");
    EXPECT_EQ(Text("SELECT TrNo || '|' || PeriodID || '|' || ProjectID || '|' || Approved || "
                   "Posted || RO_ || '|' || CurrencyID FROM INTransHdr WHERE TrNo LIKE 'CS-1/%'"),
              "CS-1/1|202604|NEW|000|USD");
    // The new project must reach the lines as well as the header, and both lines must be copied.
    EXPECT_EQ(Int("SELECT count(*) FROM INTransDtl d JOIN INTransHdr h ON h.SiteID = d.SiteID "
                  "AND h.Sys = d.Sys WHERE h.TrNo = 'CS-1/1' AND d.ProjectID = 'NEW'"),
              2);
    // Repeating the same copy is allowed; the number's suffix goes up from 1 to 2 instead of
    // clashing.
    EXPECT_EQ(Copy("2026-04-02"), "");
    EXPECT_EQ(Int("SELECT count(*) FROM INTransHdr WHERE TrNo = 'CS-1/2'"), 1);
}

TEST_F(CostSimulation, ComponentsBecomeResultsExceptServicesAndOnlyOnAnOpenDocument) {
    Exec(
        "INSERT INTO INTransDtl (SiteID, Sys, LineNo, TransCode, ItemID, QT, UnitID, QTY) VALUES "
        "('S1', 2, 3, 8, 'SVC', 1, 'HR', 1)");
    EXPECT_EQ(
        Call("NoResultCall DBA.IN_CopyComp2Result(?, ?)", {std::string("S1"), std::int64_t{2}}),
        "");
    EXPECT_EQ(
        Joined("SELECT LineNo, TransCode, ItemID, QT FROM INTransDtl WHERE Sys = 2 AND LineNo > 3 "
               "ORDER BY LineNo",
               ":", ","),
        "4:7:A1:2");

    Exec("UPDATE INTransHdr SET Approved = 1 WHERE Sys = 2");
    EXPECT_EQ(
        Call("NoResultCall DBA.IN_CopyComp2Result(?, ?)", {std::string("S1"), std::int64_t{2}}),
        "Cannot process to approved transaction");
    // Three lines plus the one result. The refused second call must not add another.
    EXPECT_EQ(Int("SELECT count(*) FROM INTransDtl WHERE Sys = 2"), 4);
}

// Three things hold an approval, and each is set up alone so that one cannot hide another: a
// conversion naming CS-1 in InvoiceNo, Posted, and RO_.
TEST_F(CostSimulation, AnApprovalCanBeUndoneOnlyWhileNothingIsBuiltOnIt) {
    const auto may = [&] { return Int("SELECT DBA.IN_CheckUnapproveCostSimulation('S1', 2)"); };
    Exec("UPDATE INTransHdr SET Approved = 1 WHERE Sys = 2");
    EXPECT_EQ(may(), 1);
    Exec(
        "INSERT INTO INTransHdr (SiteID, Sys, TrNo, TRType, TransCode, PeriodID, InvoiceNo, "
        "Void_) VALUES ('S1', 9, 'IC-9', 'IC', 7, 202603, 'CS-1', 1)");
    EXPECT_EQ(may(), 1) << "a void conversion does not hold the approval";
    Exec("UPDATE INTransHdr SET Void_ = 0 WHERE Sys = 9");
    EXPECT_EQ(may(), 0);
    // The conversion goes before Posted is set, otherwise it would still explain the answer 0.
    Exec("DELETE FROM INTransHdr WHERE Sys = 9");
    Exec("UPDATE INTransHdr SET Posted = 1 WHERE Sys = 2");
    EXPECT_EQ(may(), 0);
    Exec("UPDATE INTransHdr SET Posted = 0, RO_ = 1 WHERE Sys = 2");
    EXPECT_EQ(may(), 0);
}

TEST_F(CostSimulation, APeriodRangeOverTheYearEndTakesOnlyItsPeriods) {
    // Period numbers are yyyymm: 202613 to 202700 are no periods and need no rate.
    for (const char* st :
         {"INSERT INTO ZQPeriod (PeriodID, Description, StartDate, EndDate, INStatus, GL_Status) "
          "VALUES (202612, 'Dec', '2026-12-01', '2026-12-31', 0, 0), "
          "(202701, 'Jan', '2027-01-01', '2027-01-31', 0, 0)",
          "INSERT INTO ZQXRPeriod (XRPeriod, Date1, Date2, XRType) VALUES (3, '2026-12-01', "
          "'2027-01-31', 'BI')",
          "INSERT INTO ZQXRate (XRPeriod, Ccy1, Ccy2, Rate) VALUES (3, 'IDR', 'USD', 15500)",
          "UPDATE INTransHdr SET Approved = 1 WHERE Sys = 2"})
        Exec(st);
    // Counted as plain numbers the range holds 90 values, but only two are periods, so the line of
    // 300 is split into 150 and 150 and not into ninetieths.
    EXPECT_EQ(Post(202612, 202701), "");
    EXPECT_EQ(
        Joined("SELECT PeriodID, Amount FROM GLBudgetJournal WHERE LineNo = 2 ORDER BY PeriodID"),
        "202612:150 202701:150");
}

TEST_F(CostSimulation, ApproversAreChosenByHalfTheConvertedLineSum) {
    // Bands: up to 599.99 ADMIN approves, from 600 CLERK. A line sum of 1000 (USD at 15000 to
    // the base) is 15,000,000 in the base: half of it falls in CLERK's band only with a cut-off
    // between the half and the whole.
    Exec("INSERT INTO ZQApprovalSet (ID, Description) VALUES ('BAND', 'By amount')");
    // The cut-off of 10,000,000 lies between the two amounts: half is 7,500,000 and falls to
    // ADMIN, the whole 15,000,000 falls to CLERK.
    Exec(
        "INSERT INTO ZQApprovalSetDtl (PK_, ID, FromAmount, ToAmount, Sequential) VALUES "
        "(5, 'BAND', 0, 10000000, 0), (6, 'BAND', 10000000.0001, 999999999, 0)");
    Exec(
        "INSERT INTO ZQApprovalSetUser (PK_, ApproverNo, ApproverID, GroupNo) VALUES "
        "(5, 1, 'ADMIN', 1), (6, 1, 'CLERK', 1)");
    Exec("UPDATE ZQTRType SET ApprovalSetID = 'BAND' WHERE TrType = 'CS'");
    RebuildCostSimulationApproverLines(values::Decimal::Parse("1000"));
    EXPECT_EQ(Boxes(), Shown{});
    EXPECT_EQ(Text("SELECT group_concat(ApproverID) FROM INTransHdrApproval WHERE Sys = 2"),
              "ADMIN");
    // Same sum, but the whole amount now picks the band. Only CLERK remains afterwards, so a
    // rebuild replaces the approver lines and does not add to them.
    RebuildApproverLines(values::Decimal::Parse("1000"));  // the item-conversion amount
    EXPECT_EQ(Text("SELECT group_concat(ApproverID) FROM INTransHdrApproval WHERE Sys = 2"),
              "CLERK");
}

}  // namespace
}  // namespace ZEMBRALOKUT
