// FILEMANAGER over real tables: fetch by key, writes that keep columns the description does not
// own, key order across pages, per-thread buffers and connections, numbering of new documents,
// the SQL property and how failures are reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "suite/fentu/Database.h"
#include "suite/fentu/ERRORCLASS.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/TestDatabase.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"

namespace FENTU {
namespace {

using testing_db::TestDatabase;

class FileManagerTest : public ::testing::Test {
  protected:
    // Buffers and managers belong to the thread, not to the fixture, so what one test sets would
    // reach the next. The page size and the error object are put back here because tests below
    // change them.
    void SetUp() override {
        INT4.Clear();
        INT2.Clear();
        prompts_ = std::make_unique<window::ScopedPrompter>(prompter_);
        Access(INT4).SetPageSize(100);
        Access(INT4).SetErrors(nullptr);
        Access(INT2).SetPageSize(100);
    }
    void TearDown() override { prompts_.reset(); }

    // Goes through the shared INT4 buffer: it overwrites what was there and leaves the new row in
    // it. Tests that look for another row clear the buffer and set the key first.
    void AddHeader(std::string_view site, std::int32_t sys, std::string_view trNo,
                   values::Date date = {}) {
        INT4.Clear();
        INT4.SiteID = site;
        INT4.Sys = sys;
        INT4.TrNo = trNo;
        INT4.TrDate = date;
        ASSERT_EQ(Access(INT4).Insert(), Level_Benign) << Access(INT4).ErrorText();
    }
    void AddLine(std::string_view site, std::int32_t sys, std::int32_t line) {
        INT2.Clear();
        INT2.SiteID = site;
        INT2.Sys = sys;
        INT2.LineNo = line;
        INT2.ItemID = "I" + std::to_string(line);
        ASSERT_EQ(Access(INT2).Insert(), Level_Benign) << Access(INT2).ErrorText();
    }

    TestDatabase db_{{"INTRANSHDR", "INTRANSDTL"}};
    window::RecordingPrompter prompter_;
    std::unique_ptr<window::ScopedPrompter> prompts_;
};

TEST_F(FileManagerTest, FetchAnswersFoundOrNotFoundWithoutMessages) {
    AddHeader("S1", 7, "PRD-001");
    // The buffer still holds the row just inserted, so Update can store the amount without a fetch
    // in between.
    INT4.NetAmt = values::Decimal::Parse("12.3456");
    ASSERT_EQ(Access(INT4).Update(), Level_Benign);

    INT4.Clear();
    INT4.SiteID = "S1";
    INT4.Sys = 7;
    EXPECT_EQ(Access(INT4).Fetch("KEY1"), Level_Benign);
    EXPECT_EQ(INT4.TrNo.View(), "PRD-001");
    EXPECT_EQ(INT4.NetAmt, values::Decimal::Parse("12.3456"));

    INT4.Clear();
    INT4.SiteID = "S1";
    INT4.Sys = 8;
    // A marker outside the key: if a failed fetch cleared or filled the buffer, this text would be
    // gone.
    INT4.TrNo = "untouched";
    EXPECT_EQ(Access(INT4).Fetch("key1"), RecordNotFound);
    EXPECT_EQ(Access(INT4).TryFetch("KEY1"), RecordNotFound);
    EXPECT_EQ(INT4.TrNo.View(), "untouched") << "a failed fetch leaves the buffer as it was";
    EXPECT_TRUE(prompter_.Calls().empty()) << "not found is the caller's to report";
}

TEST_F(FileManagerTest, WritesLeaveColumnsTheDescriptionDoesNotNameAlone) {
    // The column is unknown to the record's description. The default 'new' appears only if the
    // insert leaves the column out; naming it with a null would store the null.
    db_.Conn().Execute("ALTER TABLE INTransHdr ADD COLUMN Extra TEXT DEFAULT 'new'");
    AddHeader("S1", 1, "A");
    EXPECT_EQ(sql::AsText(db_.Conn().Scalar("select Extra from INTransHdr where Sys = 1")), "new");

    // Changed behind the manager's back, so an update that wrote every column of the table would
    // lose 'kept'.
    db_.Conn().Execute("update INTransHdr set Extra = 'kept' where Sys = 1");
    INT4.Clear();
    INT4.SiteID = "S1";
    INT4.Sys = 1;
    ASSERT_EQ(Access(INT4).Fetch("KEY1"), Level_Benign);
    INT4.TrNo = "B";
    ASSERT_EQ(Access(INT4).Update(), Level_Benign);

    auto r = db_.Conn().Execute("select TrNo, Extra from INTransHdr where Sys = 1");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(sql::AsText(r.rows[0][0]), "B");
    EXPECT_EQ(sql::AsText(r.rows[0][1]), "kept");
}

TEST_F(FileManagerTest, UpdateFindsTheRowByTheKeyItWasReadWith) {
    AddHeader("S1", 1, "A");
    AddHeader("S1", 2, "B");
    INT4.Clear();
    INT4.SiteID = "S1";
    INT4.Sys = 1;
    ASSERT_EQ(Access(INT4).Fetch("KEY1"), Level_Benign);
    INT4.Sys = 5;  // a changed key column moves the row; it does not overwrite row 5 or row 2
    ASSERT_EQ(Access(INT4).Update(), Level_Benign);
    auto r = db_.Conn().Execute("select Sys, TrNo from INTransHdr order by Sys");
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(sql::AsInt(r.rows[0][0]), 2);
    EXPECT_EQ(sql::AsInt(r.rows[1][0]), 5);
    EXPECT_EQ(sql::AsText(r.rows[1][1]), "A");

    // Someone else deleted the row: the update finds nothing and says so.
    db_.Conn().Execute("delete from INTransHdr where Sys = 5");
    // After the update the manager's current key is Sys 5, no longer 1, so the row deleted above
    // is the one this second update looks for.
    INT4.TrNo = "C";
    EXPECT_EQ(Access(INT4).Update(), RecordNotFound);
}

TEST_F(FileManagerTest, DeleteRemovesOnlyTheCurrentRow) {
    AddHeader("S1", 1, "A");
    AddHeader("S1", 2, "B");
    // The three rows share parts of the key: S1/1, S1/2 and S2/1. Deleting by SiteID or by Sys
    // alone would take two rows and leave one instead of two.
    AddHeader("S2", 1, "C");
    INT4.Clear();
    INT4.SiteID = "S1";
    INT4.Sys = 1;
    ASSERT_EQ(Access(INT4).Fetch("KEY1"), Level_Benign);
    EXPECT_EQ(Access(INT4).Delete(), Level_Benign);
    EXPECT_EQ(Access(INT4).Fetch("KEY1"), RecordNotFound);
    EXPECT_EQ(Access(INT4).Delete(), RecordNotFound);
    EXPECT_EQ(sql::AsInt(db_.Conn().Scalar("select count(*) from INTransHdr")), 2);
}

TEST_F(FileManagerTest, SetRangeWalksOneDocumentsLinesInKeyOrderAcrossPages) {
    // Inserted out of order, with neighbours on both sides of the range: documents 9 and 11 of the
    // same site, and document 10 of another site.
    for (int line : {5, 2, 7, 1, 3, 6, 4}) AddLine("S1", 10, line);
    AddLine("S1", 9, 1);
    AddLine("S1", 11, 1);
    AddLine("S0", 10, 1);
    Access(INT2).SetPageSize(3);

    INT2.Clear();
    INT2.SiteID = "S1";
    INT2.Sys = 10;
    INT2.LineNo = 99;  // ignored: a range starts at its first child
    // The 2 holds the first two key columns, SiteID and Sys, to the buffer's values; LineNo is
    // left free to run.
    Access(INT2).SetRange("KEY1", 2);
    std::vector<int> seen;
    while (Access(INT2).Next() == Level_Benign) {
        EXPECT_EQ(INT2.SiteID.View(), "S1");
        EXPECT_EQ(INT2.Sys, 10);
        seen.push_back(INT2.LineNo);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Access(INT2).Next(), RecordNotAvailable);
}

TEST_F(FileManagerTest, SetStartsAtTheBufferAndOrdersTiesByThePrimaryKey) {
    // Duplicate numbers straddle the page boundaries of a page size of 2.
    AddHeader("S1", 4, "B");
    AddHeader("S1", 1, "B");
    AddHeader("S2", 1, "B");
    AddHeader("S1", 2, "A");
    AddHeader("S1", 3, "C");
    AddHeader("S1", 5, "B");
    Access(INT4).SetPageSize(2);

    INT4.Clear();
    INT4.TrNo = "B";
    // Set gives a starting point and no end, so the walk goes on past the "B" rows to "C". "A"
    // sorts before the start and is left out.
    Access(INT4).Set("TRNO_");
    std::vector<std::string> seen;
    while (Access(INT4).Next() == Level_Benign)
        seen.push_back(INT4.TrNo.Str() + "/" + INT4.SiteID.Str() + "/" + std::to_string(INT4.Sys));
    // The ties follow SiteID and then Sys. The first page ends at B/S1/4, so the next must
    // continue from the whole position: going on from TrNo alone would either skip B/S1/5 or
    // repeat rows.
    EXPECT_EQ(seen, (std::vector<std::string>{"B/S1/1", "B/S1/4", "B/S1/5", "B/S2/1", "C/S1/3"}));
}

TEST_F(FileManagerTest, SetFromAClearedBufferIncludesRowsWithoutADate) {
    AddHeader("S1", 1, "A", values::Date::FromYmd(2024, 3, 1));
    AddHeader("S1", 2, "B");  // no date: stored as null
    AddHeader("S1", 3, "C", values::Date::FromYmd(2024, 1, 15));
    // With one row to a page, every step crosses a page boundary, including the one from the row
    // without a date to the first dated row.
    Access(INT4).SetPageSize(1);

    INT4.Clear();
    Access(INT4).Set("TRDATE_");
    std::vector<int> seen;
    while (Access(INT4).Next() == Level_Benign) seen.push_back(INT4.Sys);
    // The null date sorts first, then 15 January (Sys 3), then 1 March (Sys 1).
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 1}));

    INT4.Clear();
    INT4.TrDate = values::Date::FromYmd(2024, 2, 1);
    // A new Set replaces the finished walk. Starting at 1 February leaves out both the undated row
    // and the one of 15 January.
    Access(INT4).Set("TRDATE_");
    seen.clear();
    while (Access(INT4).Next() == Level_Benign) seen.push_back(INT4.Sys);
    EXPECT_EQ(seen, (std::vector<int>{1}));
}

TEST_F(FileManagerTest, SqlPropertyFillsDescribedColumnsOrAProjectionByPosition) {
    AddHeader("S1", 3, "X-1");
    INT4.Clear();
    ASSERT_EQ(Access(INT4).SetSQL("select SiteID, Sys, PeriodID from DBA.INTransHdr where TrNo = ?",
                                  std::vector<sql::Value>{std::string("X-1")}),
              Level_Benign);
    ASSERT_EQ(Access(INT4).Next(), Level_Benign);
    EXPECT_EQ(INT4.SiteID.View(), "S1");
    EXPECT_EQ(INT4.Sys, 3);
    EXPECT_EQ(Access(INT4).Next(), RecordNotAvailable);

    INT4.Clear();
    const int trNo = *INTRANSHDR_Record::Desc().FieldIndex("TrNo");
    const int netAmt = *INTRANSHDR_Record::Desc().FieldIndex("NetAmt");
    // The first result column goes to TrNo and the second to NetAmt, by position, since the
    // literals in the select have no names to match. Fields not listed, such as SiteID, are left
    // alone.
    std::vector<int> projection{trNo, netAmt};
    ASSERT_EQ(Access(INT4).SetSQL("select 'T''1', 2.5", {}, projection), Level_Benign);
    ASSERT_EQ(Access(INT4).Next(), Level_Benign);
    EXPECT_EQ(INT4.TrNo.View(), "T'1");
    EXPECT_EQ(INT4.NetAmt, values::Decimal::Parse("2.5"));
    EXPECT_TRUE(INT4.SiteID.Empty());

    // A failed statement leaves no rows to walk, so the next call answers that no record is
    // available, and the reason stays in ErrorText.
    EXPECT_EQ(Access(INT4).SetSQL("select nothing from nowhere"), FileSystemErr);
    EXPECT_FALSE(Access(INT4).ErrorText().empty());
    EXPECT_EQ(Access(INT4).Next(), RecordNotAvailable);
    EXPECT_TRUE(prompter_.Calls().empty()) << "the SQL property leaves showing to its caller";
}

// A table's columns do not change while a connection lives: the open tests them once per
// connection, and a new connection tests them again.
TEST_F(FileManagerTest, AnOpenTestsItsTableOncePerConnection) {
    ASSERT_EQ(Access(INT4).Open(), Level_Benign);
    Access(INT4).Close();
    // Dropped directly on the connection, so the manager cannot know. The open that still succeeds
    // shows that it did not look at the table again.
    db_.Conn().Execute("drop table INTransHdr");
    EXPECT_EQ(Access(INT4).Open(), Level_Benign) << "tested already on this connection";
    Access(INT4).Close();
    CloseConnection();
    EXPECT_EQ(Access(INT4).Open(), FileSystemErr);
    EXPECT_FALSE(Access(INT4).IsOpen());
    // The single stop comes from the open on the new connection; the successful opens showed
    // nothing.
    EXPECT_EQ(prompter_.Stops().size(), 1u);
}

TEST_F(FileManagerTest, DriverFailuresGoToTheStopPromptUnlessTried) {
    ERRORCLASS bound;
    Access(INT4).SetErrors(&bound);
    db_.Conn().Execute("drop table INTransHdr");

    INT4.Clear();
    EXPECT_EQ(Access(INT4).Open(), FileSystemErr);
    EXPECT_FALSE(Access(INT4).IsOpen());
    ASSERT_EQ(prompter_.Stops().size(), 1u);
    EXPECT_EQ(prompter_.Stops()[0].text, Access(INT4).ErrorText());
    EXPECT_NE(Access(INT4).ErrorText().find("INTransHdr"), std::string::npos);
    EXPECT_EQ(ThreadErrorStatus().ErrorCode(), 90);
    EXPECT_EQ(ThreadErrorStatus().ErrorFile(), "INTRANSHDR");

    // The Try forms answer the same code as the plain ones but show nothing, so the count stays at
    // 1. The plain Fetch below raises it to 2.
    EXPECT_EQ(Access(INT4).TryFetch("KEY1"), FileSystemErr);
    EXPECT_EQ(Access(INT4).TryInsert(), FileSystemErr);
    EXPECT_EQ(prompter_.Stops().size(), 1u);
    EXPECT_EQ(Access(INT4).Fetch("KEY1"), FileSystemErr);
    EXPECT_EQ(prompter_.Stops().size(), 2u);
    // The manager outlives this test while bound is a local, so the pointer has to be taken back
    // before bound is destroyed.
    Access(INT4).SetErrors(nullptr);
}

// A save held up by another user's past the wait says so and offers to try again: Retry tries
// the same write again, Cancel gives up with nothing stored.
TEST_F(FileManagerTest, ASaveHeldUpByAnotherUserOffersRetry) {
    // Runs the callback while the box is up, before the planned answer is returned. That lets the
    // test change what the other user holds between the failed write and the retry.
    struct ReleasingPrompter : window::RecordingPrompter {
        std::function<void()> onMessage;
        int Message(std::string_view text, std::string_view caption, window::Icon icon,
                    window::Buttons buttons, int defaultButton) override {
            if (onMessage) onMessage();
            return RecordingPrompter::Message(text, caption, icon, buttons, defaultButton);
        }
    } prompter;
    window::ScopedPrompter scope(prompter);
    // The other user holds the table: a file's writer, a server's table lock.
    const bool server = db_.Conn().Backend() == "postgresql";
    // Both settings count milliseconds, so each blocked attempt gives up after about 50 ms and the
    // test does not wait out a longer limit.
    db_.Conn().Execute(server ? "SET lock_timeout = 50" : "pragma busy_timeout = 50");
    auto other = sql::Open(db_.Address());
    other->Begin();
    // In SQLite a delete inside an open transaction takes the write lock even when the table is
    // empty; PostgreSQL needs the table lock asked for explicitly.
    other->Execute(server ? "LOCK TABLE INTransHdr IN EXCLUSIVE MODE" : "delete from INTransHdr");

    INT4.Clear();
    INT4.SiteID = "S1";
    INT4.Sys = 1;
    // The first attempt fails and Retry is answered, the second fails and Cancel is answered: two
    // messages, then the error.
    prompter.PlanAnswer(window::BUTTON_RETRY);
    prompter.PlanAnswer(window::BUTTON_CANCEL);
    EXPECT_EQ(Access(INT4).Insert(), FileSystemErr);
    ASSERT_EQ(prompter.Messages().size(), 2u);
    for (const auto& m : prompter.Messages()) {
        EXPECT_EQ(m.text,
                  "Another user is saving to the database right now, so it could not be used. "
                  "Try again in a moment.");
        EXPECT_EQ(m.caption, "Database Busy");
        EXPECT_EQ(m.buttons, window::BUTTON_RETRY + window::BUTTON_CANCEL);
    }

    // The other user finishes while the box is showing: Retry then stores the row.
    prompter.Clear();
    // The callback would run again at a further message, so it rolls back only while the
    // transaction is still open.
    prompter.onMessage = [&] {
        if (other->InTransaction()) other->Rollback();
    };
    prompter.PlanAnswer(window::BUTTON_RETRY);
    EXPECT_EQ(Access(INT4).Insert(), Level_Benign) << Access(INT4).ErrorText();
    EXPECT_EQ(prompter.Messages().size(), 1u);
    // Exactly one row shows both that the cancelled save stored nothing and that the retry did not
    // store its row twice.
    EXPECT_EQ(sql::AsInt(db_.Conn().Scalar("select count(*) from INTransHdr")), 1);
}

TEST_F(FileManagerTest, OpensNestAndFindByNameGivesTheSameManager) {
    EXPECT_EQ(&FileManager("intranshdr"), &Access(INT4));
    EXPECT_EQ(&RelationManager("INTRANSHDR").Me(), &Access(INT4));
    EXPECT_THROW(FileManager("NOSUCHTABLE"), std::invalid_argument);

    // The relation and the table's own manager share one count of opens: two opens and one Close
    // leave it open, and the second Close shuts it.
    EXPECT_EQ(Relate(INT4).Open(), Level_Benign);
    EXPECT_EQ(Access(INT4).Open(), Level_Benign);
    Access(INT4).Close();
    EXPECT_TRUE(Relate(INT4).IsOpen());
    Relate(INT4).Close();
    EXPECT_FALSE(Relate(INT4).IsOpen());
}

// --- Priming new documents --------------------------------------------------------------------

TEST_F(FileManagerTest, PrimingANewDocumentStoresItWithTheNextSysOfItsSite) {
    AddHeader("S1", 41, "old");
    AddHeader("S2", 7, "other site");
    GLO.CURRENTSITEID = "S1";

    INT4.TrNo = "left over";
    ASSERT_EQ(Access(INT4).PrimeRecord(), Level_Benign);
    EXPECT_EQ(INT4.SiteID.View(), "S1") << "a new document belongs to the login's site";
    EXPECT_EQ(INT4.Sys, 42);
    EXPECT_TRUE(INT4.TrNo.Empty());
    EXPECT_EQ(sql::AsInt(db_.Conn().Scalar("select count(*) from INTransHdr where Sys = 42")), 1)
        << "the header exists from priming, so lines can be added";

    // The primed row is already stored, so this Insert completes that row instead of adding
    // another. The count below is 3: two old headers and this one.
    INT4.TrNo = "PRD-042";
    ASSERT_EQ(Access(INT4).Insert(), Level_Benign);
    EXPECT_EQ(sql::AsText(db_.Conn().Scalar("select TrNo from INTransHdr where Sys = 42")),
              "PRD-042");
    EXPECT_EQ(sql::AsInt(db_.Conn().Scalar("select count(*) from INTransHdr")), 3);

    INT4.Clear();
    INT4.SiteID = "S3";
    // With true the buffer is kept as set, so the number is taken for S3 and not for the login's
    // site S1. S3 has no documents, so it starts at 1.
    ASSERT_EQ(Access(INT4).PrimeRecord(true), Level_Benign);
    EXPECT_EQ(INT4.Sys, 1) << "numbers count per site";
    ASSERT_EQ(Access(INT4).CancelAutoInc(), Level_Benign) << Access(INT4).ErrorText();
    EXPECT_EQ(sql::AsInt(db_.Conn().Scalar("select count(*) from INTransHdr where SiteID = 'S3'")),
              0);
    // The global is shared with later tests on this thread, so it is set back to empty.
    GLO.CURRENTSITEID = "";
}

TEST_F(FileManagerTest, TwoThreadsPrimingAtOnceNeverShareASys) {
    constexpr int kPerThread = 25;
    // Each thread writes only its own element, so the results need no lock; they are read after
    // both joins.
    std::vector<std::int32_t> sys[2];
    int failures[2] = {0, 0};
    auto prime = [&](int t) {
        for (int i = 0; i < kPerThread; ++i) {
            INT4.Clear();
            INT4.SiteID = "S1";
            if (Access(INT4).PrimeRecord(true) != Level_Benign) ++failures[t];
            sys[t].push_back(INT4.Sys);
        }
        // The connection belongs to the thread that opened it, so each thread closes its own
        // before it ends.
        CloseConnection();
    };
    std::thread a(prime, 0), b(prime, 1);
    a.join();
    b.join();

    EXPECT_EQ(failures[0] + failures[1], 0);
    std::set<std::int32_t> all(sys[0].begin(), sys[0].end());
    all.insert(sys[1].begin(), sys[1].end());
    // Fifty distinct numbers with a lowest of 1 and a highest of 50 leave no room for a duplicate
    // or a gap.
    EXPECT_EQ(all.size(), 2u * kPerThread);
    EXPECT_EQ(*all.begin(), 1);
    EXPECT_EQ(*all.rbegin(), 2 * kPerThread);
    EXPECT_EQ(sql::AsInt(db_.Conn().Scalar("select count(*) from INTransHdr")), 2 * kPerThread);
}

TEST_F(FileManagerTest, EachThreadHasItsOwnBufferManagerAndConnection) {
    INT4.TrNo = "main";
    const void* mainBuffer = &INT4;
    const void* mainManager = &Access(INT4);
    const void* mainConnection = &Connection();
    const void *otherBuffer = nullptr, *otherManager = nullptr, *otherConnection = nullptr;
    // Starts as "?" so that the empty text expected below can only come from the other thread's
    // own, fresh buffer.
    std::string otherTrNo = "?";
    std::thread([&] {
        otherTrNo = INT4.TrNo.Str();
        otherBuffer = &INT4;
        otherManager = &Access(INT4);
        otherConnection = &Connection();
        CloseConnection();
    }).join();
    EXPECT_NE(mainBuffer, otherBuffer);
    EXPECT_NE(mainManager, otherManager);
    EXPECT_NE(mainConnection, otherConnection);
    EXPECT_EQ(otherTrNo, "");
    EXPECT_EQ(INT4.TrNo.View(), "main");
}

}  // namespace
}  // namespace FENTU

namespace FENTU {
namespace {

// A keyless table walked by its non-unique key: rows that tie on the key all come, in one order,
// however the pages fall.
TEST(FileManagerKeyless, TiesOnANonUniqueKeyAreNotSkippedAcrossPages) {
    testing_db::TestDatabase db{{"ZQ_PRINTBUTTONPARAMETER"}};
    db.Conn().Execute(
        "insert into ZQ_PrintButtonParameter (ReportID, ParameterName) values "
        "('R1', 'c'), ('R1', 'a'), ('R2', 'x'), ('R1', 'b'), ('R1', 'd'), ('R0', 'z')");
    auto& file = Access(ZQPBP);
    file.SetPageSize(2);
    ZQPBP.Clear();
    ZQPBP.ReportID = "R1";
    file.Set("FK_ZQ_PRINTBUTTONREPORTFILE");
    std::vector<std::string> seen;
    // Set bounds only the start, and R2 follows R1 in the key, so the loop itself has to stop at
    // the first other report.
    while (file.Next() == Level_Benign && ZQPBP.ReportID == "R1")
        seen.push_back(ZQPBP.ParameterName.Str());
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "d"}));
}

}  // namespace
}  // namespace FENTU
