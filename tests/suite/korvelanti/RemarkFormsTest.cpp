// The remark forms under window scripts: a document's and a line's remark lines stored under the
// handed-over key with the next number (drawn again at the save), changed and deleted, and rows
// of another document or line refused.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ServiceDatabase.h"
#include "harness/ScriptRun.h"
#include "suite/fentu/Globals.h"
#include "suite/korvelanti/RemarkForms.h"
#include "suite/tables/DocumentTables.h"

namespace {

using namespace KORVELANTI;
using FENTU::GLO;

// Plays `script` around `run`. Its "check sql" steps may also write (a remark added by another
// user while the form is open): a statement without rows answers "done".
void Play(const std::string& script, const std::function<void()>& run) {
    harness::PlayChecked(script, run,
                         harness::SqlOn(FENTU::Connection, harness::SqlChecks::EmptyIsDone));
}

// The forms take their key and record from globals, which outlive a test, so the constructor sets
// them afresh each time. Its rows surround the one matching remark with near misses that a form
// using too short a key would count, change or delete.
class RemarkForms : public ::testing::Test {
  protected:
    RemarkForms() {
        db.Fx().Site("S1");
        db.Fx().Header("S1", 1).Header("S1", 2);
        // One row matches site S1, Sys 1 and App IN, and its number is 1, so the next number is 2.
        // Numbering by the highest value without regard to Sys or App would offer 10.
        Remark("S1", 1, "IN", 1, "first");
        Remark("S1", 2, "IN", 7, "another document's");
        Remark("S1", 1, "PS", 9, "another application's");
        GLO.SITEID = values::CString<11>("S1");
        GLO.SYS = 1;
        GLO.LINENO = 1;
        GLO.APP = values::CString<3>("IN");
        ZQAR.Clear();
        ZQAD.Clear();
    }
    void Remark(const char* site, int sys, const char* app, int number, const char* text) {
        db.Fx().Insert(
            "ZQADDITIONALREMARKS",
            {{"SiteID", site}, {"Sys", sys}, {"App", app}, {"Number", number}, {"Remarks", text}});
    }
    std::string Text(int sys, int number, const char* app = "IN") {
        const sql::Value v = db.Conn().Scalar(
            "SELECT Remarks FROM ZQAdditionalRemarks WHERE SiteID = 'S1' AND Sys = ? AND "
            "App = ? AND Number = ?",
            {std::int64_t{sys}, std::string(app), std::int64_t{number}});
        return sql::IsNull(v) ? "<none>" : sql::AsText(v);
    }
    // The request goes in and the outcome comes back through globals, as the forms have no
    // parameters. The tests expect 1 for a completed save or delete and 2 for a cancelled or
    // refused one.
    int Call(std::uint8_t request, void (*form)()) {
        FENTU::GLOBALREQUEST = request;
        form();
        return FENTU::GLOBALRESPONSE;
    }

    // Constructed before the constructor's body runs, so the rows go into this test's own file,
    // which the forms' connection opens as well.
    korvelanti_test::ServiceDatabase db;
};

TEST_F(RemarkForms, ADocumentsRemarkIsInsertedWithTheNextNumberChangedAndDeleted) {
    Play(R"(window "FINADDREMARKS"
expect ZQAR:NUMBER 2
type ZQAR:REMARKS "Handle with care; it's fragile"
press OK
)",
         [&] { EXPECT_EQ(Call(FENTU::InsertRecord, FINADDREMARKS), 1); });
    EXPECT_EQ(Text(1, 2), "Handle with care; it's fragile");

    // The key alone is filled in. The old text that the script then expects must therefore have
    // been read from the table by the form.
    ZQAR.Clear();
    ZQAR.SiteID = "S1";
    ZQAR.Sys = 1;
    ZQAR.App = "IN";
    ZQAR.Number = 2;
    Play(R"(expect ZQAR:REMARKS "Handle with care; it's fragile"
type ZQAR:REMARKS "Keep dry"
press OK
)",
         [&] { EXPECT_EQ(Call(FENTU::ChangeRecord, FINADDREMARKS), 1); });
    EXPECT_EQ(Text(1, 2), "Keep dry");

    // The buffer is not set again: this step relies on it still naming number 2 after the change.
    Play("press OK\nexpect message \"Are you sure you want to delete this record?\"\nanswer Yes\n",
         [&] { EXPECT_EQ(Call(FENTU::DeleteRecord, FINADDREMARKS), 1); });
    EXPECT_EQ(Text(1, 2), "<none>");
    EXPECT_EQ(Text(1, 1), "first");
    EXPECT_EQ(Text(2, 7), "another document's");
    EXPECT_EQ(Text(1, 9, "PS"), "another application's");

    // With number 2 deleted, the highest left is 1, so a wrongly stored insert would take number
    // 2, the one looked up below.
    Play("type ZQAR:REMARKS \"never mind\"\nclose\n",
         [&] { EXPECT_EQ(Call(FENTU::InsertRecord, FINADDREMARKS), 2); });
    EXPECT_EQ(Text(1, 2), "<none>") << "a cancelled insert stores nothing";
}

TEST_F(RemarkForms, TheNumberIsDrawnAgainWhenAnotherRemarkTookItMeanwhile) {
    Play(R"s(expect ZQAR:NUMBER 2
check sql "insert into ZQAdditionalRemarks (SiteID, Sys, App, Number, Remarks) values ('S1', 1, 'IN', 2, 'by someone else')" "done"
type ZQAR:REMARKS "mine"
press OK
)s",
         [&] { EXPECT_EQ(Call(FENTU::InsertRecord, FINADDREMARKS), 1); });
    // Both rows are checked, as a save that kept the 2 shown at opening would clash with the other
    // user's remark.
    EXPECT_EQ(Text(1, 2), "by someone else");
    EXPECT_EQ(Text(1, 3), "mine");
}

TEST_F(RemarkForms, ALinesRemarksAreNumberedPerLineAndOtherRowsAreRefused) {
    db.Fx().Insert("ZQADDITIONALREMARKSDETAIL", {{"SiteID", "S1"},
                                                 {"Sys", 1},
                                                 {"LineNo", 2},
                                                 {"App", "IN"},
                                                 {"Number", 4},
                                                 {"Remarks", "line 2"}});
    Play(R"(window "FINADDREMARKSDTL"
expect ZQAD:NUMBER 1
type ZQAD:REMARKS "line 1"
press OK
check sql "select Remarks from ZQAdditionalRemarksDetail where SiteID = 'S1' and Sys = 1 and LineNo = 1 and App = 'IN' and Number = 1" "line 1"
)",
         [&] { EXPECT_EQ(Call(FENTU::InsertRecord, FINADDREMARKSDTL), 1); });

    // The list left line 2's remark in the buffer while the hand-over names line 1.
    ZQAD.Clear();
    // This names an existing row that differs from the handed-over key in LineNo alone, 2 against
    // 1, so the refusal cannot be due to a missing row.
    ZQAD.SiteID = "S1";
    ZQAD.Sys = 1;
    ZQAD.LineNo = 2;
    ZQAD.App = "IN";
    ZQAD.Number = 4;
    Play(R"(expect message "This remark does not belong to the transaction."
answer OK
)",
         [&] { EXPECT_EQ(Call(FENTU::DeleteRecord, FINADDREMARKSDTL), 2); });
    EXPECT_EQ(sql::AsInt(db.Conn().Scalar("SELECT count(*) FROM ZQAdditionalRemarksDetail")), 2);

    // Line number 0 means that no line is chosen, and the insert ends with a message and the
    // answer of a cancel.
    GLO.LINENO = 0;
    Play("expect message \"No transaction is chosen for the remarks.\"\nanswer OK\n",
         [&] { EXPECT_EQ(Call(FENTU::InsertRecord, FINADDREMARKSDTL), 2); });
}

}  // namespace
