// The component line form under window scripts on a small document: a new line numbered and
// stored with its three quantities, the stock and budget limits as the user meets them, the
// change-quantity dialog and the exception log it leads to, the refusals on approved, void and
// closed-period documents, lots that make the quantity, and a cancelled insert leaving nothing.
#include <gtest/gtest.h>

#include <string>

#include "fINProdComponentTestSupport.h"
#include "zembralokut/frame/ModuleValues.h"
#include "zembralokut/itemconversion/ChangeQT.h"
#include "zembralokut/itemconversion/fINProdComponent.h"

namespace ZEMBRALOKUT {
namespace {

using component_test::D;
using component_test::Joined;
using component_test::Play;

// Plays scripts against the line form fINProdComponent and its dialog ChangeQT, then compares the
// screen with the rows left in INTransDtl, INTransLot and ZQExceptionLog. Run loads the header,
// sets the request (1 for a new line, 2 for a change), plays the script and returns
// GLOBALRESPONSE; Line and Lines read back what was stored. INT2 is the line buffer that form,
// dialog and tests share: the dialog tests fill it themselves and call ChangeQT directly. A change
// needs doc.UseLine before Run, so that the buffer holds the line to open.
class ComponentForm : public ::testing::Test {
  protected:
    // LastLocationID is global and outlives a form call. Without the reset, a location remembered
    // in one test could fill in the new lines of the next.
    ComponentForm() { LastLocationID = ""; }

    // The form called by the header form's line list with `request`; answers GLOBALRESPONSE.
    int Run(std::uint8_t request, const std::string& script, std::int32_t headerRequest = 2) {
        // The form takes no line or request as arguments but finds them in globals, so header and
        // request are set anew for each play. Clearing the response keeps an answer left by an
        // earlier call from passing for this one.
        doc.UseHeader();
        FENTU::GLOBALREQUEST = request;
        FENTU::GLOBALRESPONSE = 0;
        transcript = Joined(Play(script, [&] { fINProdComponent(headerRequest); }));
        return FENTU::GLOBALRESPONSE;
    }
    std::string Line(const std::string& columns, int lineNo = 1) {
        // `columns` is pasted into the statement, so a caller may pass a whole expression such as
        // several columns joined by ||. The result is text; the tests wrap numbers in D so that
        // "2" and "2.0000" compare as equal.
        return doc.Scalar("select " + columns +
                          " from INTransDtl where SiteID = 'S1' and Sys = 1 "
                          "and LineNo = " +
                          std::to_string(lineNo));
    }
    int Lines() { return std::stoi(doc.Scalar("select count(*) from INTransDtl where Sys = 1")); }

    component_test::ProductionDocument doc;
    std::string transcript;
};

TEST_F(ComponentForm, ANewLineIsStoredWithItsQuantityInTheThreeUnits) {
    // Two boxes of screws: 12 PCS in the inventory unit, 2 in the secondary unit BOX.
    const int response = Run(1, R"(
window "Update Product Components"
type INT2:ITEMID "SCREW"
expect INT2:DESCRIPTION "SCREW"
expect INT2:UNITID "PCS"
type INT2:LOCATIONID "L1"
expect STOCK_ 100
choose INT2:UNITID "BOX"
type INT2:QT "2"
expect INT2:QTY 12
expect INT2:QTY2 2
press OK
)");
    // A saved line answers 1; the cancelled insert in the next test answers 2.
    EXPECT_EQ(response, 1) << transcript;
    EXPECT_EQ(Lines(), 1);
    EXPECT_EQ(Line("TransCode || '|' || ItemID || '|' || LocationID || '|' || UnitID || '|' || "
                   "PeriodID || '|' || Changed_by"),
              "8|SCREW|L1|BOX|1|ADMIN");
    // A BOX holds 6 PCS. QT keeps the 2 as typed, QTY is 2 x 6 = 12 in the inventory unit, and
    // QTY2 is 2 again because the secondary unit is also BOX.
    EXPECT_EQ(D(Line("QT")), D("2"));
    EXPECT_EQ(D(Line("QTY")), D("12"));
    EXPECT_EQ(D(Line("QTY2")), D("2"));
    EXPECT_EQ(LastLocationID.Get().View(), "L1") << "the next line may start where this one was";

    // The next line gets the next number.
    Run(1, R"(
window "Update Product Components"
type INT2:ITEMID "NUT"
type INT2:LOCATIONID "L1"
type INT2:QT "3"
press OK
)");
    EXPECT_EQ(Line("ItemID", 2), "NUT") << transcript;
    // NUT is stored with a QTY2 of 0, where SCREW above got its quantity in boxes.
    EXPECT_EQ(D(Line("QTY2", 2)), D("0"));
}

TEST_F(ComponentForm, ACancelledInsertLeavesNoLine) {
    EXPECT_EQ(Run(1, R"(
window "Update Product Components"
type INT2:ITEMID "SCREW"
close
)"),
              2)
        << transcript;
    // Every row of the document counts here, so a row holding only the typed item would fail the
    // test too.
    EXPECT_EQ(Lines(), 0);
}

TEST_F(ComponentForm, ItemsAndLocationsThatCannotBeIssuedAreRefused) {
    // A refused item or location is emptied again, so the field never keeps a value the form has
    // rejected. A missing balance is no refusal: the user is told, the balance is created, and the
    // stock shows 0.
    Run(1, R"(
window "Update Product Components"
type INT2:ITEMID "OLD"
expect message "Item is not found in Item master or is blocked"
answer OK
expect INT2:ITEMID ""
type INT2:ITEMID "NUT"
type INT2:LOCATIONID "LBLOCK"
expect message "Location ID \"LBLOCK\" unqualified"
answer OK
expect INT2:LOCATIONID ""
type INT2:LOCATIONID "LLOT"
expect message "Item Balance for ItemID=NUT LocationID=LLOT PeriodID=1 does not exist|It will be created now."
answer OK
expect STOCK_ 0
close
)");
}

TEST_F(ComponentForm, AQuantityAboveTheStockIsRefusedOrFlaggedWhereNegativeStockIsAllowed) {
    // One piece above the stock of 100 sets both quantities back to 0 instead of cutting them to
    // 100. At LMINUS, where negative stock is allowed, 150 stands and the line is stored with
    // Minus_ 1.
    Run(1, R"(
window "Update Product Components"
type INT2:ITEMID "NUT"
type INT2:LOCATIONID "L1"
type INT2:QT "101"
expect message "Item's quantity in this location is not enough.|Maximum available quantity = 100 PCS"
answer OK
expect INT2:QT 0
expect INT2:QTY 0
type INT2:LOCATIONID "LMINUS"
expect visible ALLOWMINUS
type INT2:QT "150"
expect INT2:QTY 150
press OK
)");
    EXPECT_EQ(Line("Minus_ || '|' || LocationID"), "1|LMINUS") << transcript;
    EXPECT_EQ(D(Line("QTY")), D("150"));
}

TEST_F(ComponentForm, OnABudgetProjectTheBudgetLimitsTheLineAndChangeQtGoesBeyondIt) {
    // The budget of 12 is in PCS, which is 2 BOX. Typing 3 BOX means 18 PCS, so the form refuses
    // it, and only the dialog behind CHGQT lets it through. NUT has no budget row, and on a budget
    // project that alone makes it an unknown item.
    doc.Budget("PRJ", "SCREW", "12");
    // Above the budget: refused with the budget message.
    Run(1, R"(
window "Update Product Components"
expect visible BUDGETOS
type INT2:ITEMID "NUT"
expect message "Item is not found in Item master or is blocked"
answer OK
type INT2:ITEMID "SCREW"
type INT2:LOCATIONID "L1"
expect BUDGETOS 12
choose INT2:UNITID "BOX"
type INT2:QT "3"
expect message "Use \"Change QT\" button to change quantity exceed budget quantity"
answer OK
expect INT2:QT 0
press CHGQT
window "Change QT"
expect QT:BUDGETOS 2
expect QTY:BUDGETOS 12
expect hidden INT2:QTY2
type INT2:QT "3"
expect INT2:QTY 18
press EXIT
window "Update Product Components"
expect INT2:QTY 18
expect INT2:QTY2 3
press OK
)");
    EXPECT_EQ(D(Line("QTY")), D("18")) << transcript;
    // Count and text in one query prove that there is exactly one entry. It speaks in the
    // inventory unit, 18 against 12, although the user typed 3 boxes.
    EXPECT_EQ(doc.Scalar("select count(*) || '|' || max(Text) from ZQExceptionLog"),
              "1|User ADMIN changes INTransDtl (No=IC-0001 ItemID=SCREW) Qty:18 exceed Budget "
              "Qty:12")
        << "the overrun is logged, naming the document by its number";

    // A document that is still new has no number: the entry names it by site and Sys.
    doc.Conn().Execute("DELETE FROM INTransDtl WHERE Sys = 1");
    // The 1 at the end of this call is the header form's own request, telling the line form that
    // the document is still being inserted. No unit is chosen, so the 20 typed counts as 20 PCS.
    Run(1, R"(
window "Update Product Components"
type INT2:ITEMID "SCREW"
type INT2:LOCATIONID "L1"
press CHGQT
window "Change QT"
type INT2:QT "20"
press EXIT
window "Update Product Components"
press OK
)",
        1);
    // The entry from the first half is still in the table, so the newest one is picked by rowid.
    EXPECT_EQ(doc.Scalar("select Text from ZQExceptionLog order by rowid desc limit 1"),
              "User ADMIN changes INTransDtl (Site=S1 Sys=1 ItemID=SCREW) Qty:20 exceed Budget "
              "Qty:12")
        << transcript;
}

TEST_F(ComponentForm, TheChangeQuantityDialogStillRefusesMoreThanTheStock) {
    // Both cases type 20 BOX, which is 120 PCS against a stock of 100. At L1 that sets the
    // quantities to 0; where negative stock is allowed, 120 stands. The budget of 12 is exceeded
    // each time and stops neither.
    struct Case {
        const char* what;
        const char* location;
        const char* typed;
        const char* script;
    } cases[] = {
        {"stock ceiling", "L1", "20",
         "expect message \"Item's quantity in this location is not enough.|Maximum available "
         "quantity = 100 PCS\"\nanswer OK\nexpect INT2:QT 0\nexpect INT2:QTY 0\n"},
        {"negative stock allowed", "LMINUS", "20", "expect INT2:QTY 120\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        INT2.Clear();
        INT2.UnitID = "BOX";
        INT2.QT = D("1");
        INT2.QTY = D("6");
        // Neither 0 nor 1, so any write to the flag by the dialog would show in the check below.
        INT2.Minus_ = 7;
        FENTU::GLOBALREQUEST = 0;
        transcript = Joined(Play(std::string("window \"Change QT\"\ntype INT2:QT \"") + c.typed +
                                     "\"\n" + c.script + "press EXIT\n",
                                 [&] {
                                     // The dialog is not told the location. The name only decides
                                     // the allow-minus argument, 1 for LMINUS and 0 otherwise. The
                                     // first two arguments are the budget of 12 and the stock of
                                     // 100.
                                     ChangeQT(D("12"), D("100"), "PCS", "BOX", "PCS", {}, {}, {}, 0,
                                              std::string(c.location) == "LMINUS" ? 1 : 0, 1);
                                 }));
        EXPECT_EQ(INT2.Minus_, 7) << "a typed quantity does not touch Minus_";
    }
}

TEST_F(ComponentForm, TheChangeQuantityDialogsSecondaryQuantityIsCutOrFlagged) {
    // Typing the secondary quantity behaves differently from typing QT. 130 against a stock of 100
    // is cut to 100, not set to 0, and where negative stock is allowed it stands and sets Minus_
    // to 1.
    struct Case {
        const char* what;
        std::int16_t allowMinus;
        const char* qty;
        std::int16_t minus;
        const char* message;
    } cases[] = {
        {"cut to the stock", 0, "100", 0,
         "Item's quantity in this location is not enough.|Maximum available quantity = 100 PCS"},
        {"stands, flagged", 1, "130", 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        INT2.Clear();
        INT2.UnitID = "BOX";
        std::string script =
            "window \"Change QT\"\nexpect visible INT2:QTY2\ntype INT2:QTY2 \"130\"\n";
        // A null message means that no box is expected, so the script gets no lines for one.
        if (c.message) script += std::string("expect message \"") + c.message + "\"\nanswer OK\n";
        script += "press EXIT\n";
        Play(script, [&] {
            // The calls in this test pass 2 as the last argument; the tests that type QT into the
            // dialog directly pass 1.
            ChangeQT(D("12"), D("100"), "PCS", "BOX", "PCS", {}, {}, {}, 0, c.allowMinus, 2);
        });
        // Secondary and inventory unit are both PCS here, so the two quantities must agree after
        // the cut as well.
        EXPECT_EQ(values::Decimal(INT2.QTY2), D(c.qty));
        EXPECT_EQ(values::Decimal(INT2.QTY), D(c.qty));
        EXPECT_EQ(INT2.Minus_, c.minus);
    }
    // The entry unit is the inventory unit: the secondary quantity cannot be typed.
    Play("window \"Change QT\"\nexpect disabled INT2:QTY2\nexpect QT:BUDGETOS 12\npress EXIT\n",
         [] { ChangeQT(D("12"), D("100"), "PCS", "PCS", "PCS", {}, {}, {}, 0, 0, 2); });
    // A volume item's budget in its entry unit divides by the dimensions; without them it is 0.
    ChangeQtyTerms t{D("100"), "M3", "M3", "M3", D("2"), D("0.5"), D("1"), true, false, 0};
    // The dimensions multiply to 2 x 0.5 x 1 = 1, so a budget of 3 stays 3.
    EXPECT_EQ(BudgetInEntryUnit(t, D("3")), D("3"));
    t.height = D("0");
    // A height of 0 makes the product 0. The function answers 0 then, since there is nothing to
    // divide by.
    EXPECT_EQ(BudgetInEntryUnit(t, D("3")), D("0"));
}

// The dialog's figures keep every digit of their columns, more than a floating-point number
// holds: the stock ceiling is exact to its last decimal.
TEST_F(ComponentForm, TheChangeQuantityDialogComparesWithEveryDigitOfTheStock) {
    // The two inputs differ only in the 18th digit. A double has steps of about 0.002 at this
    // size, so both would become the same number and the first would no longer count as above the
    // stock.
    struct Case {
        const char* typed;
        const char* qty;
        bool refused;
    } cases[] = {
        {"12345678901234.5679", "0", true},
        {"12345678901234.5678", "12345678901234.5678", false},
    };
    // The digit that decides is the fourth decimal, so the quantity format has to allow four of
    // them.
    doc.Conn().Execute(
        "insert into ZQConfig (Scope1, Scope2, ConfigKey, ConfigValue) values ('G', 'G', "
        "'IN_QtyFormat7', '4')");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        INT2.Clear();
        // The same unit throughout keeps any conversion out of the comparison: what is typed is
        // what is held against the stock.
        INT2.UnitID = "PCS";
        std::string script =
            std::string("window \"Change QT\"\ntype INT2:QT \"") + c.typed + "\"\n";
        if (c.refused)
            script +=
                "expect message \"Item's quantity in this location is not enough.|Maximum "
                "available quantity = 12345678901234.5678 PCS\"\nanswer OK\n";
        Play(script + "press EXIT\n", [] {
            ChangeQT(D("12345678901234.5678"), D("12345678901234.5678"), "PCS", "PCS", "PCS", {},
                     {}, {}, 0, 0, 1);
        });
        EXPECT_EQ(values::Decimal(INT2.QTY), D(c.qty));
    }
}

TEST_F(ComponentForm, LinesOfLockedDocumentsCannotBeChanged) {
    // The line is written straight into the table while the document is still open, so each case
    // below has a line to show.
    doc.Fx().Line("S1", 1, 1, "NUT",
                  {{"LocationID", "L1"},
                   {"PeriodID", 1},
                   {"UnitID", "PCS"},
                   {"QT", D("2")},
                   {"QTY", D("2")}});
    // "approval begun" leaves the header's Approved at 0: a single approved approver row is enough
    // to lock the lines. A null message skips the attempt at a new line for that case.
    struct Case {
        const char* what;
        const char* statement;
        const char* message;
    } cases[] = {
        {"approved", "UPDATE INTransHdr SET Approved = 1 WHERE Sys = 1",
         "Cannot insert/update approved transaction detail"},
        {"approval begun",
         "INSERT INTO INTransHdrApproval (SiteID, Sys, ApproverNo, ApproverID, Approved) "
         "VALUES ('S1', 1, 1, 'BOSS', 1)",
         "Cannot insert/update approved transaction detail"},
        {"void", "UPDATE INTransHdr SET Void_ = 1 WHERE Sys = 1",
         "Cannot insert/update voided transaction detail"},
        {"closed period", "UPDATE ZQPeriod SET INStatus = 2 WHERE PeriodID = 1", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an open document. Without these three resets the approved header
        // of the first case would lock the later ones too, and they would prove nothing about
        // their own condition.
        doc.Conn().Execute("UPDATE INTransHdr SET Approved = 0, Void_ = 0 WHERE Sys = 1");
        doc.Conn().Execute("DELETE FROM INTransHdrApproval");
        doc.Conn().Execute("UPDATE ZQPeriod SET INStatus = 0");
        doc.Conn().Execute(c.statement);
        // Opened for a change, the line is only shown.
        doc.UseLine(1);
        // CANCEL has to stay enabled, because it is the way out once OK is disabled.
        Run(2, R"(
window "Update Product Components"
expect disabled OK
expect readonly INT2:LOCATIONID
expect disabled INT2:QT
expect enabled CANCEL
press CANCEL
)");
        EXPECT_EQ(D(Line("QT")), D("2"));
        // A new line cannot be saved either.
        if (!c.message) continue;
        // The user can fill in the whole line; the refusal comes only at OK. The message is
        // spliced in between two raw strings because it differs from case to case.
        Run(1, std::string(R"(
window "Update Product Components"
type INT2:ITEMID "NUT"
type INT2:LOCATIONID "L1"
type INT2:QT "1"
press OK
expect message ")") +
                   c.message + R"("
answer OK
close
)");
        // Still the one line inserted at the start: the refused entry is dropped when the window
        // closes.
        EXPECT_EQ(Lines(), 1) << transcript;
    }
}

TEST_F(ComponentForm, TheLotsOfALotLineMakeItsQuantity) {
    // QT is readonly for a lot item, so the lots are the only way to a quantity. The 5 taken from
    // the first lot becomes the line's 5. The second attempt names the same lot and is refused, so
    // its 2 is not added.
    Run(1, R"(
window "Update Product Components"
type INT2:ITEMID "LOTITEM"
type INT2:LOCATIONID "LLOT"
expect readonly INT2:QT
tab "Lot/Serialization"
press INSERT
window "FINTRANSLOT_OUT"
select LOTS 1
type INTL:QT "5"
press OK
window "Update Product Components"
expect INT2:QTY 5
expect INT2:QT 5
expect rows LIST 1
press INSERT
window "FINTRANSLOT_OUT"
type INTL:LOTID "LA"
type INTL:QT "2"
press OK
expect message "Lot LA is already on this line."
answer OK
close
window "Update Product Components"
expect INT2:QTY 5
press OK
)");
    EXPECT_EQ(D(Line("QTY")), D("5")) << transcript;
    EXPECT_EQ(doc.Scalar("select count(*) from INTransLot where Sys = 1 and LineNo = 1"), "1");

    // The line opened again: deleting its only lot brings the quantity back to 0.
    doc.UseLine(1);
    // Deleting the lot writes the line at once with quantity 0. That is why CANCEL is disabled
    // afterwards and closing the window does not bring the 5 back.
    Run(2, R"(
window "Update Product Components"
tab "Lot/Serialization"
expect rows LIST 1
press DELETE
window "FINTRANSLOT_OUT"
press OK
expect message "Are you sure you want to delete this record?"
answer Yes
window "Update Product Components"
expect INT2:QTY 0
expect disabled CANCEL
close
)");
    EXPECT_EQ(doc.Scalar("select count(*) from INTransLot where Sys = 1"), "0") << transcript;
    EXPECT_EQ(D(Line("QTY")), D("0")) << "the line was written when its lots went";
}

TEST_F(ComponentForm, WithTheQuickFormTheWindowStaysOpenForTheNextLine) {
    doc.Config("IN_QuickForm7", "1");
    // After each OK the window opens again on an empty line, so the user leaves it by closing. The
    // answer is still 1 because lines were saved, where closing a single insert without saving
    // answers 2.
    EXPECT_EQ(Run(1, R"(
window "Update Product Components"
type INT2:ITEMID "NUT"
type INT2:LOCATIONID "L1"
type INT2:QT "1"
press OK
window "Update Product Components"
expect INT2:ITEMID ""
type INT2:ITEMID "SCREW"
type INT2:LOCATIONID "L1"
type INT2:QT "2"
press OK
window "Update Product Components"
close
)"),
              1)
        << transcript;
    EXPECT_EQ(Lines(), 2) << "the line primed last and never saved is gone";
    EXPECT_EQ(Line("ItemID", 1) + Line("ItemID", 2), "NUTSCREW");
}

TEST_F(ComponentForm, ANewLineStartsAtTheLocationTheSetupChooses) {
    // A project with the same id as location L1, so that the document's project can stand for a
    // location.
    doc.Fx().Insert("ZQPROJECTS", {{"ProjectID", "L1"}});
    // LMINUS is the remembered location in every case. "0" ignores it, "2" takes it unless the
    // document's project stands for the location, in which case L1 wins, and "1" leaves the field
    // empty until an item is typed.
    struct Case {
        const char* defaultLoc;  // "IN_Default_LocID_7"
        bool projectLocation;    // GLO:LOCATIONID_IS_PROJECTID with the document's project L1
        const char* expected;
    } cases[] = {{"0", false, ""}, {"2", false, "LMINUS"}, {"2", true, "L1"}, {"1", false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.defaultLoc) + (c.projectLocation ? " project" : ""));
        // The previous case's setting has to go, so that just one value for the key is in force.
        doc.Conn().Execute("DELETE FROM ZQConfig");
        doc.Config("IN_Default_LocID_7", c.defaultLoc);
        doc.Conn().Execute("UPDATE INTransHdr SET ProjectID = ? WHERE Sys = 1",
                           {std::string(c.projectLocation ? "L1" : "")});
        FENTU::GLO.LOCATIONID_IS_PROJECTID = static_cast<std::int16_t>(c.projectLocation ? 1 : 0);
        LastLocationID = "LMINUS";
        // The location is checked as soon as the window opens, before an item is typed that could
        // fill it.
        Run(1, std::string("window \"Update Product Components\"\nexpect INT2:LOCATIONID \"") +
                   c.expected + "\"\nclose\n");
    }
    // With 1 the item brings its own default location.
    doc.Conn().Execute("UPDATE INItem SET DefaultLocationID = 'LMINUS' WHERE ItemID = 'NUT'");
    // This part relies on the loop's last case, which leaves the setting at "1" and the project
    // flag at 0. Reordering the cases would change what is tested here.
    Run(1, R"(
window "Update Product Components"
type INT2:ITEMID "NUT"
expect INT2:LOCATIONID "LMINUS"
expect visible ALLOWMINUS
close
)");
}

TEST_F(ComponentForm, WithoutAccessAnInsertClosesUnseenAndLeavesNoLine) {
    doc.SetRights(0);
    // The script names no window: after the message is answered the form must end by itself.
    Play("expect message \"You have no access to this window.\"\nanswer OK\n", [&] {
        doc.UseHeader();
        FENTU::GLOBALREQUEST = 1;
        fINProdComponent(2);
    });
    // The same answer as a cancelled insert, so the caller can treat a refusal and a cancel alike.
    EXPECT_EQ(FENTU::GLOBALRESPONSE, 2);
    EXPECT_EQ(Lines(), 0);
}

}  // namespace
}  // namespace ZEMBRALOKUT
