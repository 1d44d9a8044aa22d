// The revaluation windows under scripts on one small fixture: an order from the browse through
// preparation, a changed new cost, processing and its cancel; the line form's refusals; the
// write-off dialog's refusals and the documents it leaves.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "harness/ScriptRun.h"
#include "platform/window/Display.h"
#include "suite/database/Fixture.h"
#include "suite/database/Routines.h"
#include "suite/database/SuiteDatabase.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/rights/Rights.h"
#include "suite/tables/CountTables.h"
#include "zembralokut/frame/ModuleValues.h"
#include "zembralokut/stockcount/Revaluation.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GLO;

// Parses the amount from its decimal text, so no binary rounding enters the fixture's costs and
// prices.
sql::Value D(const char* s) { return values::Decimal::Parse(s); }

// Each test starts on a database of its own, but the procedures under test also read process-wide
// state: the current connection, GLO and the record buffer INC3. SetUp and TearDown renew the
// first two. INC3 is left alone, so a test that opens TCountResultValue sets INC3.OrderNo first.
class RevaluationWindows : public ::testing::Test {
  protected:
    // Builds all rows through the fixture's own connection and then hands that connection to
    // FENTU, where the windows, Play and Sql find it. New fixture rows therefore belong before the
    // Release call.
    void SetUp() override {
        database::Fixture fx;
        database::RegisterSuiteRoutines(fx.Conn());
        rights::CreateSchema(fx.Conn());
        // Comes before CreateUser, because the password is hashed there and each test creates the
        // user again.
        rights::SetHashStrength(rights::HashStrength::Minimum);
        rights::CreateUser(fx.Conn(), "ADMIN", "admin-pw", 1, "ADMIN");
        rights::Grant(fx.Conn(), "ADMIN", "Pre_WriteOff_Value", 1);
        rights::SetCurrentUser("ADMIN");
        // The period's two dates are the limits the order form enforces: 31-03-2026 passes and
        // 01-04-2026 is refused.
        fx.Period(202603, 0,
                  {{"StartDate", values::Date::FromYmd(2026, 3, 1)},
                   {"EndDate", values::Date::FromYmd(2026, 3, 31)}});
        fx.Site("S1").Location("L1", "S1");
        // The two valuation methods separate the items: A can be revalued, while F is cleared from
        // the line form and left out of the prepared list.
        fx.Item("A", {{"ValueMtd", "STD"}, {"StdCost", D("10")}, {"ItemGroupID", 1}});
        fx.Item("F", {{"ValueMtd", "FIFO"}, {"Purchase_Price", D("2")}, {"ItemGroupID", 1}});
        fx.Insert("INITEMGROUP", {{"ItemGroupID", 1}, {"Description", "Group one"}});
        // The quantities put the items on either side of the write-off limit of 20 used below: A
        // is worth 5 x 10 = 50, F is worth 3 x 2 = 6.
        fx.Balance("A", "L1", 202603, "5").Balance("F", "L1", 202603, "3");
        // Gives rate type BI a period covering March. Both transaction types below use BI, so
        // processing passes its rate check until a test switches one to a type without such a row.
        fx.Insert("ZQXRPERIOD", {{"XRPeriod", 202603},
                                 {"Date1", values::Date::FromYmd(2026, 3, 1)},
                                 {"Date2", values::Date::FromYmd(2026, 3, 31)},
                                 {"XRType", "BI"}});
        for (auto [type, code, text] : {std::tuple{"ADJ+", 5, "Debit Adjustment"},
                                        std::tuple{"ADJ-", 6, "Credit Adjustment"}}) {
            fx.Insert("ZQTRTYPE", {{"TrType", type},
                                   {"SiteID", "S1"},
                                   {"Description", text},
                                   {"TransCode", code},
                                   {"Numbering", "0"},
                                   {"XRType", "BI"},
                                   {"EntityID", "E1"}});
            // Links both types to the login that plays the scripts, which then choose them by
            // description.
            fx.Insert("ZQTRTYPEUSERS", {{"TrType", type}, {"LoginID", "ADMIN"}});
        }
        fx.Insert("LOGINENTITIES", {{"LoginID", "ADMIN"}, {"EntityID", "E1"}});
        fx.Insert("GLCOA", {{"COAID", 5},
                            {"Code", "5910"},
                            {"EntityID", "E1"},
                            {"LongDesc", "Inventory write-off"}});
        // The blocked counterpart of 5910: typing 1490 in the write-off dialog must leave the code
        // field empty.
        fx.Insert("GLCOA", {{"COAID", 6}, {"Code", "1490"}, {"EntityID", "E1"}, {"Blocked", 1}});
        FENTU::UseConnection(fx.Release());
        GLO.CURRENTLOGIN = "ADMIN";
        GLO.LOGIN = "ADMIN";
        GLO.CURRENTSITEID = "S1";
        GLO.CURRENTENTITYID = "E1";
        GLO.CURRENTPERIOD = 202603;
        GLO.CCY1 = "IDR";
        GLO.CCY2 = "IDR";
    }
    // Clears the login and the entity lookup so that they don't leak into the next test. The other
    // GLO fields may stay, as SetUp assigns them again.
    void TearDown() override {
        FENTU::CloseConnection();
        GLO.CURRENTLOGIN = "";
        LookupEntityID = "";
    }

    // Runs the procedure with the script acting as its user, and returns the transcript. Script
    // lines of the form "check sql" are answered from the same connection the windows write to, so
    // they see the state in the middle of a run. Failures are reported with EXPECT, so the
    // caller's own database checks still run afterwards.
    static std::string Play(const std::string& script, const std::function<void()>& procedure) {
        harness::ScriptPlay play(script);
        play.Sql([](const std::string& q) -> std::optional<std::string> {
                const sql::Value v = FENTU::Connection().Scalar(q);
                // Keeps SQL NULL distinct from an empty text.
                if (sql::IsNull(v)) return std::nullopt;
                return sql::AsText(v);
            })
            .Run(procedure);
        EXPECT_EQ(play.FailedChecks(), 0) << play.Text();
        // A script that stops early can leave checks unrun, which the count of failed checks alone
        // need not show.
        EXPECT_EQ(play.Text().find("script stopped"), std::string::npos) << play.Text();
        return play.Text();
    }
    // Flattens a result for comparison: a space after each value and "| " after each row. No rows
    // give "", and an empty column shows as two spaces in a row, as in "A  10 11 | ".
    static std::string Sql(const std::string& s) {
        std::string out;
        for (const sql::Row& row : FENTU::Connection().Execute(s).rows) {
            for (const sql::Value& v : row) out += sql::AsText(v) + " ";
            out += "| ";
        }
        return out;
    }
    // Inserts a revaluation order directly, past the form and its checks. With process 1 it counts
    // as processed although no documents exist for it.
    static void Order(const char* no, int process = 0) {
        FENTU::Connection().Execute(
            "insert into INCountOrder (OrderNo, OrderDate, Supervisor, PeriodID, Process, "
            "Revalue_) values (?, '2026-03-10', 'Sup', 202603, ?, 1)",
            {std::string(no), std::int64_t{process}});
    }
};

// Buttons mark the order's state along the way: PREPARE needs an order, VIEWRESULT needs prepared
// lines, and PROCESS and CANCELPROCESS swap. Item A's cost goes 10, 12.5 and back to 10, while the
// document count goes from 2 to 0, so cancelling must undo both.
TEST_F(RevaluationWindows, AnOrderGoesFromTheBrowseToItsDocumentsAndBack) {
    Play(R"(
window "Revalue with Standard Cost"
expect disabled PREPARE
press INSERT
window "Record Will Be Added"
type INC3:ORDERNO "RV2"
type INC3:ORDERDATE "10-03-2026"
press OK
window "Revalue with Standard Cost"
expect enabled PREPARE
expect disabled VIEWRESULT
press PREPARE
window "Prepare Revalue Standard Cost List"
press OPTIONS:RADIO1
press OK
window "Revalue with Standard Cost"
expect enabled VIEWRESULT
press VIEWRESULT
window "Count Result"
expect rows LIST 1
press CHANGE
window "Record Will Be Changed"
expect INC2:OLDSTDCOST 10
type INC2:NEWSTDCOST "12.5"
press OK
window "Count Result"
press PROCESS
window "Process Revalue with Standard Cost"
choose DBTYPE1 "Debit Adjustment"
choose CRTYPE1 "Credit Adjustment"
press OK
expect message "2 adjustment(s) created successfully.|1 standard cost item(s) updated successfully."
answer OK
window "Count Result"
expect disabled PROCESS
expect enabled CANCELPROCESS
check sql "select round(StdCost, 4) from INItem where ItemID = 'A'" 12.5
check sql "select count(*) from INTransHdr where TrManualRef2 = '*Revalue - RV2'" 2
press CANCELPROCESS
expect enabled PROCESS
check sql "select count(*) from INTransHdr" 0
check sql "select round(StdCost, 4) from INItem where ItemID = 'A'" 10
close
window "Revalue with Standard Cost"
close
)",
         TRevalueStdCost);
    // The coalesce lets a cancelled order hold either NULL or 0 in Process.
    EXPECT_EQ(Sql("select OrderNo, PeriodID, Revalue_, coalesce(Process, 0) from INCountOrder"),
              "RV2 202603 1 0 | ");
}

// Both revaluation browses are lists of the browse kit: a locator on the sort column (letter
// case does not count) and sorting by any column of the "Sort By:" list.
TEST_F(RevaluationWindows, TheBrowsesLocateAndSortLikeEveryList) {
    Order("RV1");
    Order("RV2");
    // Makes the supervisor order the reverse of the number order, so sorting by Supervisor visibly
    // moves RV2 to the top.
    FENTU::Connection().Execute("update INCountOrder set Supervisor = 'Zed' where OrderNo = 'RV1'");
    Play(R"(
window "Revalue with Standard Cost"
expect row LIST 1 "RV1|10-03-2026|Zed"
type LOCATOR "rv2"
expect LIST "RV2|10-03-2026|Sup"
choose SORTLIST "Supervisor"
press SORTBUTTON
expect row LIST 1 "RV2|10-03-2026|Sup"
close
)",
         TRevalueStdCost);

    // New costs 12, 9 and 15 follow a different order from tags 1, 2 and 3. After sorting by cost,
    // locator 13 matches no line exactly and must land on the next higher one, 15.
    for (const char* line : {"('RV2', 'A', '', '1', 10, 12)", "('RV2', 'B', '', '2', 10, 9)",
                             "('RV2', 'C', '', '3', 10, 15)"})
        FENTU::Connection().Execute(
            std::string("insert into INCountResult (OrderNo, ItemID, LocationID, TagNo, "
                        "oldStdCost, newStdCost) values ") +
            line);
    // The line browse takes its order from this buffer, so RV2 is set before it opens.
    INC3.Clear();
    INC3.OrderNo = "RV2";
    Play(R"(
window "Count Result"
expect row LIST 1 "1|RV2|A|10.00|12.00"
choose SORTLIST "New Standard Cost"
press SORTBUTTON
expect row LIST 1 "2|RV2|B|10.00|9.00"
type LOCATOR "13"
expect LIST "3|RV2|C|10.00|15.00"
close
)",
         TCountResultValue);
}

// The refusals come at different moments: the FIFO item is cleared as soon as it is entered, the
// negative cost only on OK. The form stays open after both, so the same entry can be corrected to
// 11 and saved.
TEST_F(RevaluationWindows, TheLineFormRefusesWhatWouldCorruptTheOrder) {
    Order("RV3");
    INC3.OrderNo = "RV3";
    Play(R"(
window "Count Result"
press INSERT
window "Record Will Be Added"
type INC2:ITEMID "F"
expect INC2:ITEMID ""
type INC2:ITEMID "A"
expect INC2:NEWSTDCOST 10
type INC2:NEWSTDCOST "-1"
press OK
expect message "New Standard Cost cannot be negative."
answer OK
type INC2:NEWSTDCOST "11"
press OK
window "Count Result"
expect rows LIST 1
close
)",
         TCountResultValue);
    EXPECT_EQ(Sql("select ItemID, LocationID, round(oldStdCost, 4), round(newStdCost, 4) from "
                  "INCountResult"),
              "A  10 11 | ");
    // A processed order keeps its lines as its documents were made from them.
    FENTU::Connection().Execute("update INCountOrder set Process = 1");
    // The form still opens on a processed order and refuses only on OK, so the script has to leave
    // it with CANCEL.
    Play(R"(
window "Count Result"
expect disabled PROCESS
press CHANGE
window "Record Will Be Changed"
type INC2:NEWSTDCOST "15"
press OK
expect message "Cannot change the lines of a processed revalue order."
answer OK
press CANCEL
window "Count Result"
close
)",
         TCountResultValue);
    EXPECT_EQ(Sql("select round(newStdCost, 4) from INCountResult"), "11 | ");
}

TEST_F(RevaluationWindows, TheOrderFormGuardsDatesNumbersAndProcessedOrders) {
    // One processed order serves two checks: its number makes RV1 a duplicate, and its state
    // blocks the delete.
    Order("RV1", 1);
    Play(R"(
window "Revalue with Standard Cost"
press INSERT
window "Record Will Be Added"
expect INC3:PERIODID 202603
type INC3:ORDERDATE "31-03-2026"
type INC3:ORDERDATE "01-04-2026"
expect message "Date must be between 01-03-2026 and 31-03-2026 for this period"
answer OK
type INC3:ORDERNO "RV1"
press OK
expect message "Revalue No RV1 already exists."
answer OK
press CANCEL
window "Revalue with Standard Cost"
press DELETE
window "Update the INCountOrder File"
press OK
expect message "Cannot delete a processed revalue order.|Cancel its process first."
answer OK
press CANCEL
window "Revalue with Standard Cost"
close
)",
         TRevalueStdCost);
    EXPECT_EQ(Sql("select OrderNo, Process from INCountOrder"), "RV1 1 | ");
}

TEST_F(RevaluationWindows, ProcessingRefusesTypesWithoutARatePeriodAndProcessedOrders) {
    Order("RV4");
    FENTU::Connection().Execute(
        "insert into INCountResult (OrderNo, ItemID, LocationID, TagNo, oldStdCost, newStdCost) "
        "values ('RV4', 'A', '', '1', 10, 12)");
    // Only the debit type loses its rate period, so the message must name Debit Adjustment. The
    // first OK in the script, with no types chosen, brings no message and leaves the dialog open.
    FENTU::Connection().Execute("update ZQTRType set XRType = 'XX' where TrType = 'ADJ+'");
    const char* script = R"(
window "Process Revalue with Standard Cost"
press OK
choose DBTYPE1 "Debit Adjustment"
choose CRTYPE1 "Credit Adjustment"
press OK
expect message "Rate ID for Exchange Rate Type = 'XX' and Date = 10-03-2026 (Debit Adjustment) must be set first."
answer OK
close
)";
    const values::Date date = values::Date::FromYmd(2026, 3, 10);
    // Day() has to carry the whole date, not the day of the month, since the message prints
    // 10-03-2026.
    Play(script, [&] { TProcessAdj_Revalue("RV4", date.Day()); });
    // The refusal must come before anything is written: no document exists and the order is still
    // unprocessed.
    EXPECT_EQ(Sql("select count(*), (select Process from INCountOrder) from INTransHdr"), "0 0 | ");
    // Processed meanwhile: the database refuses a second processing and the dialog stays.
    FENTU::Connection().Execute("update ZQTRType set XRType = 'BI'");
    // With the rate type back at BI the rate check passes, so the run gets as far as the refusal
    // tested here.
    FENTU::Connection().Execute("update INCountOrder set Process = 1");
    Play(R"(
window "Process Revalue with Standard Cost"
choose DBTYPE1 "Debit Adjustment"
choose CRTYPE1 "Credit Adjustment"
press OK
expect message "Revalue order RV4 has been processed already."
answer OK
close
)",
         [&] { TProcessAdj_Revalue("RV4", date.Day()); });
    EXPECT_EQ(Sql("select count(*) from INTransHdr"), "0 | ");
}

TEST_F(RevaluationWindows, TheWriteOffRefusesIncompleteInputAndWritesOffSmallValues) {
    // The first two OKs fail without a message and the dialog stays: first limit and account are
    // missing, then the limit is negative and the account blocked. The script ends without "close"
    // because a successful write-off closes the dialog itself.
    Play(R"(
window "Write Off Inventory Value"
choose DBTYPE1 "Debit Adjustment"
choose CRTYPE1 "Credit Adjustment"
press OK
window "Write Off Inventory Value"
type MAXVALUE1_ "-5"
type LOC:CODE "1490"
expect LOC:CODE ""
press OK
window "Write Off Inventory Value"
type MAXVALUE1_ "20"
type LOC:CODE "5910"
expect GLC7:LONGDESC "Inventory write-off"
press OK
expect message "1 adjustment(s) created succesfully."
answer OK
)",
         Pre_WriteOff_Value);
    // F at 3 x 2 lies below 20; A at 5 x 10 does not.
    EXPECT_EQ(Sql("select h.TransCode, h.CounterCOAID, l.ItemID, round(l.QTY, 4) from INTransHdr "
                  "h join INTransDtl l on l.SiteID = h.SiteID and l.Sys = h.Sys"),
              "6 5 F 3 | ");
}

TEST_F(RevaluationWindows, TheWriteOffInAClosedPeriodChangesNothing) {
    // The input below is the same that succeeds in an open period, so the status alone causes the
    // refusal.
    FENTU::Connection().Execute("update ZQPeriod set INStatus = 2");
    const std::string t = Play(R"(
window "Write Off Inventory Value"
choose DBTYPE1 "Debit Adjustment"
choose CRTYPE1 "Credit Adjustment"
type MAXVALUE1_ "20"
type LOC:CODE "5910"
press OK
expect message "Period 202603 is closed."
answer OK
close
)",
                               Pre_WriteOff_Value);
    EXPECT_EQ(Sql("select count(*) from INTransHdr"), "0 | ");
}

}  // namespace
}  // namespace ZEMBRALOKUT
