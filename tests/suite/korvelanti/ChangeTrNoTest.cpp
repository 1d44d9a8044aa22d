// Renumbering a document under a window script: numbers of other documents of any site are
// refused whatever their letter case, empty and malformed numbers are refused, a new one is
// stored; and the guarded update on its own.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ServiceDatabase.h"
#include "harness/ScriptRun.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/korvelanti/CHANGETRNO.h"
#include "suite/tables/DocumentTables.h"

namespace {

using namespace KORVELANTI;

class ChangeTrNo : public ::testing::Test {
  protected:
    ChangeTrNo() {
        db.Fx().Site("S1");
        db.Fx().Site("S2");
        db.Fx().Header("S1", 1, {{"TrNo", "IC-0001"}});
        db.Fx().Header("S1", 2, {{"TrNo", "IC-0002"}});
        db.Fx().Header("S2", 7, {{"TrNo", "X-9"}});
    }
    std::string TrNo(const char* site, int sys) {
        return sql::AsText(
            db.Conn().Scalar("SELECT TrNo FROM INTransHdr WHERE SiteID = ? AND Sys = ?",
                             {std::string(site), std::int64_t{sys}}));
    }
    void Play(const std::string& script) {
        harness::PlayChecked(script, [] {
            FENTU::GLOBALREQUEST = FENTU::ChangeRecord;
            CHANGETRNO();
        });
    }

    korvelanti_test::ServiceDatabase db;
};

TEST_F(ChangeTrNo, RefusesANumberAnyOtherDocumentHasAndStoresANewOne) {
    INT4.Clear();
    INT4.SiteID = "S1";
    INT4.Sys = 1;
    ASSERT_EQ(FENTU::Access(INT4).Fetch("KEY1"), FENTU::Level_Benign);
    Play(R"(window "Change Transaction No"
expect INT4:TRNO "IC-0001"
type NEWTRNO "X-9"
press OK
expect message "Transaction No already exists"
answer OK
expect NEWTRNO ""
type NEWTRNO "ic-0002"
press OK
expect message "Transaction No already exists"
answer OK
type NEWTRNO ":123"
press OK
expect message "Transaction No cannot begin with \":\"."
answer OK
type NEWTRNO "   "
press OK
expect message "Transaction No cannot be empty."
answer OK
type NEWTRNO "O'Neil-1"
press OK
)");
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCompleted);
    EXPECT_EQ(TrNo("S1", 1), "O'Neil-1");
    EXPECT_EQ(INT4.TrNo.View(), "O'Neil-1");
    EXPECT_EQ(TrNo("S1", 2), "IC-0002");
    EXPECT_EQ(TrNo("S2", 7), "X-9");

    Play("type NEWTRNO \"IC-0009\"\nclose\n");
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCancelled);
    EXPECT_EQ(TrNo("S1", 1), "O'Neil-1");
}

TEST_F(ChangeTrNo, TheUpdateTestsTheOtherDocumentsInTheSameStatement) {
    EXPECT_EQ(RenumberDocument("S1", 2, "IC-0001"), RenumberResult::Taken);
    EXPECT_EQ(RenumberDocument("S1", 2, "ic-0002"), RenumberResult::Stored)
        << "its own number in another case is no other document's";
    EXPECT_EQ(RenumberDocument("S1", 99, "NEW-1"), RenumberResult::Gone);
    EXPECT_EQ(TrNo("S1", 2), "ic-0002");
    EXPECT_EQ(TrNo("S1", 1), "IC-0001");
}

}  // namespace
