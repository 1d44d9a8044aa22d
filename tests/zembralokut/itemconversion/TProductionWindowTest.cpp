// The browse window under scripts: which documents it lists, how it calls the header form (the
// request, the changed-by stamp before a delete, the log of a completed one), approving from the
// list, a closed period, and what a clerk's rights leave of the window.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TProductionTest.h"
#include "harness/ScriptRun.h"
#include "zembralokut/itemconversion/TProduction.h"

namespace ZEMBRALOKUT {
namespace {

using itemconversion_test::ProductionDb;

// Plays scripts against the browse TProduction on a database of nine documents, and checks the
// rows it lists, the state of its buttons and its calls of the header form. A stub form set in
// SetUp notes request and document number in `calls` and replies with `answer`, so the real form
// does not open. Play runs the window from opening to closing, so rows, rights and `answer` have
// to be set before it.
class TProductionWindow : public ProductionDb {
  protected:
    void SetUp() override {
        ProductionDb::SetUp();
        // Around IC-1: IC-2 and IC-S2 are listed; each other one fails one condition.
        auto header = [](const char* site, int sys, const char* no, const char* type,
                         int period = 202603, int code = 7, const char* entity = "E1") {
            // Only the header is written. These documents have no lines and no approvers, unlike
            // IC-1, and the approval test uses IC-2 for that difference.
            Conn().Execute(
                "INSERT INTO INTransHdr (SiteID, Sys, TrNo, TRType, PeriodID, TransCode, "
                "EntityID, CurrencyID, TrDate) VALUES (?, ?, ?, ?, ?, ?, ?, 'IDR', '2026-03-15')",
                {std::string(site), std::int64_t{sys}, std::string(no), std::string(type),
                 std::int64_t{period}, std::int64_t{code}, std::string(entity)});
        };
        header("S1", 2, "IC-2", "IC");
        // Listed although the current site is S1, because S2 and E2 are the second site and entity
        // in GLO.
        header("S2", 1, "IC-S2", "IC", 202603, 7, "E2");
        header("S1", 3, "OLD-PERIOD", "IC", 202602);
        header("S1", 4, "CS-1", "CS");
        // The code 7 fits, but no ZQTRTYPEUSERS row gives ADMIN the type IX.
        header("S1", 5, "NO-USER", "IX");
        // Type, site and period fit here; only the TransCode of 5 keeps it out.
        header("S1", 6, "ADJ-1", "IC", 202603, 5);
        // The entity fits, but S3 is neither of the two sites in GLO. The last header is the
        // reverse case: its site fits and its entity does not.
        header("S3", 1, "SITE-3", "IC");
        header("S1", 7, "ENTITY-9", "IC", 202603, 7, "E9");
        // The stub captures this fixture, so TearDown must replace it before the fixture goes.
        SetTProductionForm([this] {
            calls.push_back(std::to_string(FENTU::GLOBALREQUEST) + " " + INT4.TrNo.Str());
            FENTU::GLOBALRESPONSE = answer;
        });
    }
    void TearDown() override {
        SetTProductionForm({});
        ProductionDb::TearDown();
    }

    std::string Play(const std::string& script) {
        // The `check sql` lines run on the suite's own connection and therefore see the rows as
        // the window has just left them, in the middle of a script.
        return harness::ScriptPlay(script)
            .Sql(harness::SqlOn([]() -> sql::Connection& { return Conn(); }))
            .Checked(TProduction)
            .Text();
    }

    std::vector<std::string> calls;  // "request TrNo" per call of the form
    // Cancelled unless a test says otherwise, so a plain delete call leaves no log entry.
    std::uint8_t answer = FENTU::RequestCancelled;
};

TEST_F(TProductionWindow, ListsTheLoginsConversionsOfThePeriodInKeyOrder) {
    // Without a sort the order is site, then Sys: S1/1, S1/2, S2/1. The first press sorts by
    // number upwards and the second turns it round, which brings IC-S2 to the top.
    Play(R"(window "Item Conversion"
expect rows LIST 3
expect row LIST 1 "||||E1|S1|15-03-2026|IC-1|||IDR|0.0000|"
expect row LIST 2 "||||E1|S1|15-03-2026|IC-2|||IDR||"
expect row LIST 3 "||||E2|S2|15-03-2026|IC-S2|||IDR||"
choose SORTLIST "No"
press SORTBUTTON
press SORTBUTTON
expect row LIST 1 "||||E2|S2|15-03-2026|IC-S2|||IDR||"
close
)");
}

TEST_F(TProductionWindow, CallsTheHeaderFormWithTheListsRequest) {
    // Insert, Enter and Delete become requests 1, 2 and 3, each with the selected document in the
    // buffer. The Changed_by stamp stays even though the form answers cancelled, while the log
    // stays empty.
    Play(R"(window "Item Conversion"
select LIST 2
key Insert
key Enter
key Delete
check sql "select Changed_by from INTransHdr where TrNo = 'IC-2'" "ADMIN"
check sql "select count(*) from ZQEditDeleteLog" 0
close
)");
    EXPECT_EQ(calls, (std::vector<std::string>{"1 IC-2", "2 IC-2", "3 IC-2"}));
    // A completed delete is logged with the document the buffer still holds.
    calls.clear();
    answer = FENTU::RequestCompleted;
    // The expected text is the columns run together: IN, 7, IC, IC-1, ADMIN, Delete. The stub
    // removes no row, so the entry depends on the form's answer alone.
    Play(R"(window "Item Conversion"
select LIST 1
key Delete
check sql "select App || TransCode || TrType || TrNo || LoginID || Action from ZQEditDeleteLog" "IN7ICIC-1ADMINDelete"
close
)");
    EXPECT_EQ(calls, (std::vector<std::string>{"3 IC-1"}));
}

TEST_F(TProductionWindow, ApprovesTheLoginsLineFromTheList) {
    // ADMIN is approver 1, so the line is his to approve. Afterwards CLERK's approval is still
    // open and POST stays disabled, while VOID is lost as soon as one approval exists. IC-S2 also
    // has Sys 1 but no approval rows, so the check reads a single row.
    const std::string t = Play(R"(window "Item Conversion"
select LIST 2
expect disabled APPROVE
select LIST 1
expect enabled APPROVE
expect enabled VOID
press APPROVE
expect disabled APPROVE
check sql "select Approved from INTransHdrApproval where Sys = 1 and ApproverNo = 1" 1
expect disabled VOID
expect disabled POST
close
)");
    EXPECT_EQ(t.find("message"), std::string::npos) << t;
}

TEST_F(TProductionWindow, AClosedPeriodLeavesOnlyPrintAndPreview) {
    Exec("UPDATE ZQPeriod SET INStatus = 2 WHERE PeriodID = 202603");
    // With the header approved, the disabled POST below comes from the closed period and not from
    // a missing approval.
    Exec("UPDATE INTransHdr SET Approved = 1 WHERE Sys = 1");
    Play(R"(window "Item Conversion"
select LIST 1
expect disabled INSERT
expect disabled DELETE
expect enabled CHANGE
expect disabled POST
expect disabled APPROVE
expect disabled VOID
expect enabled PRINT
expect enabled PREVIEW
close
)");
}

TEST_F(TProductionWindow, AClerksRightsShapeTheWindow) {
    rights::Grant(Conn(), "CLERK", "TItemConversion", rights::Bit(1));
    rights::SetCurrentUser("CLERK");
    FENTU::GLO.CURRENTLOGIN = "CLERK";
    // The group is in lower case here and in capitals where the user was created; the restriction
    // tested below has to apply all the same.
    FENTU::GLO.CURRENTUSERGROUP = "changeno";
    // The list is filtered by the login's types, so without this row CLERK would not see the three
    // IC documents.
    Exec("INSERT INTO ZQTRTypeUsers (TrType, LoginID) VALUES ('IC', 'CLERK')");
    Play(R"(window "Item Conversion"
expect rows LIST 3
expect disabled INSERT
expect hidden POST
expect hidden APPROVE
expect hidden VOID
expect hidden PRINT
expect hidden PRINT2
expect visible CHANGETRNO
close
)");
    // "Restrict ChangeNo" takes the button from the group's members; no Access, no window.
    rights::Grant(Conn(), "CLERK", "TItemConversion", rights::Bit(8));
    Play("window \"Item Conversion\"\nexpect hidden CHANGETRNO\nclose\n");
    // SetMask replaces the whole mask, so both bits granted above are gone and the message comes
    // instead of the window.
    rights::SetMask(Conn(), "CLERK", "TItemConversion", 0);
    const std::string t =
        Play("expect message \"You have no access to this window.\"\nanswer OK\n");
    EXPECT_EQ(t.find("open \"Item Conversion\""), std::string::npos) << t;
    // A refused window answers like a cancelled one, so a caller needs no separate case for
    // missing rights.
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCancelled);
}

}  // namespace
}  // namespace ZEMBRALOKUT
