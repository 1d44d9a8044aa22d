// Two sessions over one database file, each on its own thread with its own connection and
// buffers, their steps interleaved: a header write keeps what the other session changed and
// never touches a state; a state operation sees that the state moved; a delete takes the row's
// dependents along, all or nothing, so a later row with the same key inherits nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "suite/fentu/Dependents.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/TestDatabase.h"
#include "suite/tables/CountTables.h"
#include "suite/tables/DocumentTables.h"

namespace FENTU {
namespace {

using testing_db::TestDatabase;

// The other session's step, on a thread of its own: its own connection, its own buffers.
void AsOtherSession(const std::function<void()>& step) {
    std::thread t([&] {
        step();
        CloseConnection();
    });
    t.join();
}

class ManyUsers : public ::testing::Test {
  protected:
    void SetUp() override {
        prompts_ = std::make_unique<window::ScopedPrompter>(prompter_);
        Exec(
            "INSERT INTO INTransHdr (SiteID, Sys, TrNo, Approved, Posted, Void_) VALUES "
            "('S1', 1, 'IC-1', 1, 0, 0)");
        INT4.Clear();
        INT4.SiteID = "S1";
        INT4.Sys = 1;
        ASSERT_EQ(Access(INT4).Fetch("KEY1"), Level_Benign);
    }
    void TearDown() override { prompts_.reset(); }
    void Exec(const std::string& s) { db_.Conn().Execute(s); }
    std::string Text(const std::string& s) { return sql::AsText(db_.Conn().Scalar(s)); }
    std::int64_t Count(const std::string& table, const std::string& where = "1 = 1") {
        return sql::AsInt(db_.Conn().Scalar("SELECT count(*) FROM " + table + " WHERE " + where));
    }

    TestDatabase db_{{"INTRANSHDR", "INCOUNTORDER"}};
    window::RecordingPrompter prompter_;
    std::unique_ptr<window::ScopedPrompter> prompts_;
};

TEST_F(ManyUsers, AHeaderWriteChangesOnlyWhatItsSessionChanged) {
    AsOtherSession([] {
        INT4.Clear();
        INT4.SiteID = "S1";
        INT4.Sys = 1;
        ASSERT_EQ(Access(INT4).Fetch("KEY1"), Level_Benign);
        INT4.TrManualRef = "theirs";
        ASSERT_EQ(Access(INT4).Update(), Level_Benign);
        Connection().Execute("UPDATE INTransHdr SET Posted = 1 WHERE Sys = 1");  // they post
    });
    EXPECT_TRUE(Access(INT4).StateMovedSinceRead());
    INT4.HeaderNote = "mine";
    INT4.Posted = 0;  // a stale flag in the buffer is never written back
    INT4.Void_ = 1;
    ASSERT_EQ(Access(INT4).Update(), Level_Benign);
    EXPECT_EQ(Text("SELECT TrManualRef || '/' || HeaderNote || '/' || Posted || '/' || Void_ "
                   "FROM INTransHdr WHERE Sys = 1"),
              "theirs/mine/1/0");
    // Nothing changed at all still answers whether the row is there.
    EXPECT_EQ(Access(INT4).Update(), Level_Benign);
    AsOtherSession([] { Connection().Execute("DELETE FROM INTransHdr WHERE Sys = 1"); });
    EXPECT_EQ(Access(INT4).Update(), RecordNotFound);
}

// The database keeps a header's amount as its lines change: a window takes it as stored and so
// never writes back what it read over what another session's lines made of it since.
TEST_F(ManyUsers, AnAmountTheDatabaseKeepsIsTakenAsStoredAndNotWrittenBack) {
    Exec("UPDATE INTransHdr SET NetAmt = 10 WHERE Sys = 1");  // this session's lines changed
    ASSERT_EQ(Access(INT4).TakeStored({"NetAmt"}), Level_Benign);
    EXPECT_EQ(values::Decimal(INT4.NetAmt), values::Decimal::Parse("10"));
    AsOtherSession([] { Connection().Execute("UPDATE INTransHdr SET NetAmt = 25 WHERE Sys = 1"); });
    INT4.HeaderNote = "mine";
    ASSERT_EQ(Access(INT4).Update(), Level_Benign);
    EXPECT_EQ(Text("SELECT HeaderNote || '/' || CAST(NetAmt AS INTEGER) FROM INTransHdr WHERE "
                   "Sys = 1"),
              "mine/25");
}

TEST_F(ManyUsers, AStateOperationSeesTheStateAsItsSessionReadIt) {
    EXPECT_FALSE(Access(INT4).StateMovedSinceRead());
    AsOtherSession([] { Connection().Execute("UPDATE INTransHdr SET HeaderNote = 'x'"); });
    EXPECT_FALSE(Access(INT4).StateMovedSinceRead()) << "another column is not a state";
    AsOtherSession([] { Connection().Execute("UPDATE INTransHdr SET Void_ = 1"); });
    EXPECT_TRUE(Access(INT4).StateMovedSinceRead());
    ASSERT_EQ(Access(INT4).TakeStoredState(), Level_Benign);
    EXPECT_EQ(INT4.Void_, 1);
    EXPECT_FALSE(Access(INT4).StateMovedSinceRead());
    AsOtherSession([] { Connection().Execute("DELETE FROM INTransHdr"); });
    EXPECT_TRUE(Access(INT4).StateMovedSinceRead()) << "a row that is gone has moved";
}

TEST_F(ManyUsers, DeletingADocumentOrALineTakesItsRowsAlong) {
    for (const char* s : {
             "INSERT INTO INTransDtl (SiteID, Sys, LineNo) VALUES ('S1', 1, 1), ('S1', 1, 2)",
             "INSERT INTO INTransLot (SiteID, Sys, LineNo, LotID) VALUES ('S1', 1, 1, 'A'), "
             "('S1', 1, 2, 'B')",
             "INSERT INTO INTransLotDtl (SiteID, Sys, LineNo, LotID, DtlID) VALUES "
             "('S1', 1, 1, 'A', 'd1'), ('S1', 1, 2, 'B', 'd2')",
             "INSERT INTO INTransSQ (SiteID, Sys, LineNo, SQNo, SQLineNo) VALUES "
             "('S1', 1, 2, 'SQ', 1)",
             "INSERT INTO INTransHdrApproval (SiteID, Sys, ApproverNo) VALUES ('S1', 1, 1)",
             "INSERT INTO ZQAdditionalRemarks (SiteID, Sys, App, Number) VALUES "
             "('S1', 1, 'IN', 1), ('S1', 1, 'AR', 1)",
             "INSERT INTO ZQAdditionalRemarksDetail (SiteID, Sys, LineNo, App, Number) VALUES "
             "('S1', 1, 1, 'IN', 1), ('S1', 1, 2, 'IN', 1)",
         })
        Exec(s);
    // Another session deletes line 1: its lots, lot details and remarks go with it.
    AsOtherSession([] {
        INT2.Clear();
        INT2.SiteID = "S1";
        INT2.Sys = 1;
        INT2.LineNo = 1;
        ASSERT_EQ(Access(INT2).Fetch("KEY1"), Level_Benign);
        ASSERT_EQ(Access(INT2).Delete(), Level_Benign);
    });
    EXPECT_EQ(Count("INTransLot"), 1);
    EXPECT_EQ(Count("INTransLotDtl", "LineNo = 1"), 0);
    EXPECT_EQ(Count("ZQAdditionalRemarksDetail"), 1);

    ASSERT_EQ(Access(INT4).Delete(), Level_Benign);
    for (const char* table : {"INTransDtl", "INTransLot", "INTransLotDtl", "INTransSQ",
                              "INTransHdrApproval", "ZQAdditionalRemarksDetail"})
        EXPECT_EQ(Count(table), 0) << table;
    EXPECT_EQ(Count("ZQAdditionalRemarks"), 1) << "another application's remark stays";
}

TEST_F(ManyUsers, ADeleteThatCannotTakeItsRowsAlongDeletesNothing) {
    Exec("INSERT INTO INTransDtl (SiteID, Sys, LineNo) VALUES ('S1', 1, 1)");
    Exec("DROP TABLE INTransSQ");
    EXPECT_EQ(Access(INT4).TryDelete(), FileSystemErr);
    EXPECT_EQ(Count("INTransHdr"), 1);
    EXPECT_EQ(Count("INTransDtl"), 1);
}

// One user deletes the count order while another processes it: the delete sees the processed
// order and refuses, and the results stay with the order.
TEST_F(ManyUsers, ADeleteRefusesAnOrderProcessedSinceItWasRead) {
    Exec("INSERT INTO INCountOrder (OrderNo, Process) VALUES ('SO-2', 0)");
    Exec("INSERT INTO INCountResult (OrderNo, ItemID, LocationID) VALUES ('SO-2', 'I', 'L')");
    INC3.Clear();
    INC3.OrderNo = "SO-2";
    ASSERT_EQ(Access(INC3).Fetch("KEY1"), Level_Benign);
    AsOtherSession([] { Connection().Execute("UPDATE INCountOrder SET Process = 1"); });
    EXPECT_EQ(Access(INC3).Delete(), RecordChanged);
    ASSERT_EQ(prompter_.Calls().size(), 1u);
    EXPECT_EQ(prompter_.Calls()[0].text, "This record was changed by another user.");
    EXPECT_EQ(Count("INCountOrder"), 1);
    EXPECT_EQ(Count("INCountResult"), 1);
}

TEST_F(ManyUsers, ALaterCountOrderOfTheSameNumberInheritsNoResults) {
    Exec("INSERT INTO INCountOrder (OrderNo) VALUES ('SO-1')");
    Exec("INSERT INTO INCountResult (OrderNo, ItemID, LocationID) VALUES ('SO-1', 'I', 'L')");
    Exec(
        "INSERT INTO INCountResultLot (OrderNo, ItemID, LocationID, LotID) VALUES "
        "('SO-1', 'I', 'L', 'A')");
    INC3.Clear();
    INC3.OrderNo = "SO-1";
    ASSERT_EQ(Access(INC3).Fetch("KEY1"), Level_Benign);
    ASSERT_EQ(Access(INC3).Delete(), Level_Benign);
    EXPECT_EQ(Count("INCountResult"), 0);
    EXPECT_EQ(Count("INCountResultLot"), 0);
    INC3.OrderNo = "SO-1";
    ASSERT_EQ(Access(INC3).Insert(), Level_Benign);
    EXPECT_EQ(Count("INCountResult", "OrderNo = 'SO-1'"), 0);
}

// A worker that died while entering documents: at the next start the numberless, never saved
// drafts go with their rows; every document that was saved or numbered stays.
TEST_F(ManyUsers, TheStartUpSweepRemovesOnlyUnsavedDrafts) {
    Exec(
        "INSERT INTO INTransHdr (SiteID, Sys, TrNo, TransCode, Saved_) VALUES "
        "('S1', 2, '', 0, NULL), ('S1', 3, '', 7, 0), ('S1', 4, '', 7, 1), "
        "('S1', 5, 'CS-9', 7, 0)");
    Exec("INSERT INTO INTransDtl (SiteID, Sys, LineNo) VALUES ('S1', 3, 1), ('S1', 4, 1)");
    EXPECT_EQ(SweepUnsavedDrafts(db_.Conn()), 2);
    EXPECT_EQ(Text("SELECT group_concat(Sys) FROM (SELECT Sys FROM INTransHdr ORDER BY Sys)"),
              "1,4,5");
    EXPECT_EQ(Text("SELECT group_concat(Sys) FROM INTransDtl"), "4");
}

}  // namespace
}  // namespace FENTU
