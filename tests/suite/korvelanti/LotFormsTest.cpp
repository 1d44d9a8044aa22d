// The lot forms under window scripts on a document with lot lines: issuing up to the line's
// limit and no further, changes and deletes of a stored lot, serial numbers of one piece, new
// lots and existing lots with the order limit, the approval guard, and the lot-detail totals.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ServiceDatabase.h"
#include "harness/ScriptRun.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/korvelanti/LotForms.h"
#include "suite/tables/DocumentTables.h"

namespace {

using namespace KORVELANTI;
using values::Decimal;

Decimal D(std::string_view s) { return Decimal::Parse(s); }

// Plays `script` while `run` opens this thread's windows; a failed step fails the test with the
// transcript so far.
std::vector<std::string> Play(const window::WindowScript& script,
                              const std::function<void()>& run) {
    // Gives the script's check sql steps, such as the sum over INTransLotDtl in the detail test,
    // their connection through FENTU::Connection.
    return harness::ScriptPlay(script)
        .Sql(harness::SqlOn(FENTU::Connection))
        .Checked(run)
        .Transcript();
}
// Inline script text is parsed and goes through the overload above, so it fails and reports in the
// same way as a script file.
std::vector<std::string> Play(const std::string& script, const std::function<void()>& run) {
    return Play(window::WindowScript::Parse(script), run);
}

// A window's opening shows as a transcript line that begins with "open "; rfind with start 0
// matches only at the beginning. The locked-document tests use this to show that the refusal came
// before any window.
bool Opened(const std::vector<std::string>& transcript) {
    return std::any_of(transcript.begin(), transcript.end(),
                       [](const std::string& l) { return l.rfind("open ", 0) == 0; });
}

class LotForms : public ::testing::Test {
  protected:
    // Master data comes first, then document 1 with lines that name it. The record buffers live
    // outside the fixture, so they are cleared here; otherwise a lot or detail left by an earlier
    // test would show up in the next form.
    LotForms() {
        auto& fx = db.Fx();
        fx.Site("S1").Period(1);
        // One BOX is 10 PCS, so an issue of 0.4 BOX is stored as a Qty of 4 while its UnitID stays
        // BOX.
        fx.UnitSet("PCS", {{"PCS", "1"}, {"BOX", "10"}});
        // Lot_ 1 gives an item ordinary lots of any quantity, Lot_ 2 serial numbers that hold one
        // piece each.
        fx.Item("LOTITEM", {{"Lot_", 1}}).Item("SERIAL", {{"Lot_", 2}});
        fx.Location("L1", "S1", {{"UseLot_", 1}});
        // The names sort in the order of insertion, and a script that selects row 2 of the lots
        // list counts on getting LB.
        for (const char* lot : {"LA", "LB", "LC"})
            fx.Insert("INLOT", {{"ItemID", "LOTITEM"},
                                {"PeriodID", 1},
                                {"LocationID", "L1"},
                                {"LotID", lot},
                                {"Expired", values::Date::FromYmd(2024, 12, 31)}});
        Document(1);
        INTL.Clear();
        INTLD.Clear();
    }

    // A document with a lot line 1 and a serial line 2 in L1, period 1.
    void Document(std::int32_t sys, const database::Columns& header = {}) {
        // Without extra columns the document is open to changes; the locking tests pass Approved
        // or Void_ here.
        db.Fx().Header("S1", sys, header);
        for (auto [line, item] : {std::pair{1, "LOTITEM"}, {2, "SERIAL"}})
            db.Fx().Line("S1", sys, line, item,
                         {{"LocationID", "L1"}, {"PeriodID", 1}, {"UnitID", "PCS"}});
    }

    // The line in the INT2 buffer, as the line form holds it.
    void UseLine(std::int32_t sys, std::int32_t line) {
        // Clearing first keeps fields of an earlier line out of the key. A failed ASSERT returns
        // from this helper only, so the calling test would go on with an unfetched line.
        INT2.Clear();
        INT2.SiteID = "S1";
        INT2.Sys = sys;
        INT2.LineNo = line;
        ASSERT_EQ(FENTU::Access(INT2).Fetch("KEY1"), FENTU::Level_Benign);
    }
    // A stored lot in the INTL buffer, as the lot list leaves it.
    void UseLot(std::int32_t sys, std::int32_t line, const char* lot) {
        // The whole key of four fields must be set before the fetch, and the row must have been
        // stored already, usually by StoreLot just before.
        INTL.Clear();
        INTL.SiteID = "S1";
        INTL.Sys = sys;
        INTL.LineNo = line;
        INTL.LotID = lot;
        ASSERT_EQ(FENTU::Access(INTL).Fetch("INTransLot"), FENTU::Level_Benign);
    }
    void StoreLot(std::int32_t sys, std::int32_t line, const char* lot, const char* qty) {
        db.Fx().Insert("INTRANSLOT", {{"SiteID", "S1"},
                                      {"Sys", sys},
                                      {"LineNo", line},
                                      {"LotID", lot},
                                      {"QT", D(qty)},
                                      {"UnitID", "PCS"},
                                      {"Qty", D(qty)},
                                      {"ItemID", "LOTITEM"}});
    }
    // Reads Qty, the quantity in the inventory unit, not the QT that was typed. A missing row
    // answers -1, which no stored lot here has, so one comparison tells both whether the lot
    // exists and how much it holds.
    Decimal LotQty(std::int32_t sys, std::int32_t line, const char* lot) {
        const sql::Value v = db.Conn().Scalar(
            "SELECT Qty FROM INTransLot WHERE SiteID = 'S1' AND Sys = ? AND LineNo = ? AND "
            "LotID = ?",
            {std::int64_t{sys}, std::int64_t{line}, std::string(lot)});
        return sql::IsNull(v) ? D("-1") : sql::AsDecimal(v);
    }
    // The table name is joined into the statement because a parameter can stand only for a value;
    // callers pass literals.
    std::int64_t Count(const std::string& table) {
        return sql::AsInt(db.Conn().Scalar("SELECT count(*) FROM " + table));
    }

    // Calls a form with `request` as the lot lists do; answers GLOBALRESPONSE.
    int Call(std::uint8_t request, const std::function<void()>& form) {
        // The form reads its request from the global, so it must be set before the call. The
        // response is zeroed so that an answer left by an earlier form cannot pass for this one's;
        // the tests expect 1 after a stored change and 2 after a refusal or a closed window.
        FENTU::GLOBALREQUEST = request;
        FENTU::GLOBALRESPONSE = 0;
        form();
        return FENTU::GLOBALRESPONSE;
    }
    // The fourth argument is the quantity available to the line, 10 in the inventory unit, which
    // the tests' totals are measured against.
    static void Issue() { FINTRANSLOT_OUT(0, 0, 0, D("10"), 0); }

    korvelanti_test::ServiceDatabase db;
};

// The limit is reached exactly: 6 PCS and then 0.4 BOX, which is 4 PCS, make 10. A third lot is
// therefore beyond it whatever its quantity.
TEST_F(LotForms, IssueStoresLotsUpToTheAvailableQuantityAndRefusesBeyond) {
    UseLine(1, 1);
    std::vector<int> responses;
    Play(window::WindowScript::Load(harness::ScriptPath("korvelanti", "lot-issue-to-limit.script")),
         [&] {
             // All three calls run inside one Play, so a single script carries on from one window
             // to the next. The buffer is cleared each time, as an insert must not start from the
             // lot just stored.
             for (int n = 0; n < 3; ++n) {
                 INTL.Clear();
                 responses.push_back(Call(FENTU::InsertRecord, Issue));
             }
         });
    EXPECT_EQ(responses, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(LotQty(1, 1, "LA"), D("6"));
    EXPECT_EQ(LotQty(1, 1, "LB"), D("4")) << "0.4 BOX in the inventory unit";
    EXPECT_EQ(sql::AsText(db.Conn().Scalar("SELECT UnitID FROM INTransLot WHERE LotID = 'LB'")),
              "BOX");
    EXPECT_EQ(LotQty(1, 1, "LC"), D("-1")) << "the refused lot was not stored";
}

// With LA at 6 and LB at 4, changing LA to 7 makes 7 + 4 = 11 and is refused, while 5 makes 9 and
// is stored. If LA's old 6 were counted too, 5 would come to 15 and be refused as well.
TEST_F(LotForms, AChangeCountsTheOtherLotsAndADeleteAsksFirst) {
    StoreLot(1, 1, "LA", "6");
    StoreLot(1, 1, "LB", "4");
    UseLine(1, 1);
    UseLot(1, 1, "LA");
    Play(R"(window "FINTRANSLOT_OUT"
expect INTL:QT 6
expect readonly INTL:LOTID
type INTL:QT "7"
press OK
expect message "Total lot quantity cannot exceed the available quantity.|Maximum available quantity = 10 PCS"
answer OK
type INTL:QT "5"
press OK
)",
         [&] { EXPECT_EQ(Call(FENTU::ChangeRecord, Issue), 1); });
    EXPECT_EQ(LotQty(1, 1, "LA"), D("5"));

    // The delete form also opens with OK, but stores nothing until the question is answered; LA
    // must keep the 5 from the change above.
    UseLot(1, 1, "LB");
    Play(R"(press OK
expect message "Are you sure you want to delete this record?"
answer Yes
)",
         [&] { EXPECT_EQ(Call(FENTU::DeleteRecord, Issue), 1); });
    EXPECT_EQ(LotQty(1, 1, "LB"), D("-1"));
    EXPECT_EQ(LotQty(1, 1, "LA"), D("5"));
}

TEST_F(LotForms, ASerialNumberHoldsOnePieceAndANewLotMustBeNew) {
    UseLine(1, 2);
    const auto newLot = [] { FINTRANSLOT2(0, 0, 0, D("0")); };
    Play(R"(window "New Lot"
expect hidden LOTS
expect hidden LIMIT
expect INTL:QT 1
type INTL:LOTID "SN1"
type INTL:QT "2"
press OK
expect message "A serial number holds at most 1 PCS."
answer OK
type INTL:QT "1"
press OK
)",
         [&] { EXPECT_EQ(Call(FENTU::InsertRecord, newLot), 1); });
    EXPECT_EQ(LotQty(1, 2, "SN1"), D("1"));

    // The same number again on the line; and a lot number the item already has (LA of LOTITEM
    // is another item's, so it is new for SERIAL).
    db.Fx().Insert("INLOT",
                   {{"ItemID", "SERIAL"}, {"PeriodID", 1}, {"LocationID", "L1"}, {"LotID", "SN9"}});
    // The cleared buffer also brings back the default quantity: the next script types none, yet LA
    // is stored with 1.
    INTL.Clear();
    Play(R"(type INTL:LOTID "SN1"
press OK
expect message "Lot SN1 is already on this line."
answer OK
type INTL:LOTID "SN9"
press OK
expect message "Lot SN9 already exists for item SERIAL."
answer OK
type INTL:LOTID "LA"
press OK
)",
         [&] { EXPECT_EQ(Call(FENTU::InsertRecord, newLot), 1); });
    // Lot numbers are unique per item, so LA passes for SERIAL although LOTITEM has a lot of that
    // name.
    EXPECT_EQ(LotQty(1, 2, "LA"), D("1"));
    EXPECT_EQ(LotQty(1, 2, "SN9"), D("-1"));
}

TEST_F(LotForms, ExistingLotsKeepTheOrderLimitOnlyWhenLinked) {
    UseLine(1, 1);
    // The third argument is what links the line to an order; only then does the 5 that follows act
    // as a limit and show in the window.
    const auto linked = [] { FINTRANSLOTALL(0, 0, 1, D("5")); };
    // The script also pins the order of the checks. ZZ with 6 breaks two rules, and the unknown
    // lot is reported first; once the lot is LB, the same 6, never retyped, is refused for the
    // limit of 5.
    Play(R"(window "Receive into Existing Lot"
expect LIMIT "Maximum quantity = 5 PCS"
type INTL:LOTID "ZZ"
type INTL:QT "6"
press OK
expect message "Lot ZZ is not a lot of item LOTITEM in location L1."
answer OK
type INTL:LOTID "LB"
expect INTL:EXPIRED "31-12-2024"
press OK
expect message "Total lot quantity cannot exceed the order's outstanding quantity.|Maximum quantity = 5 PCS"
answer OK
close
)",
         [&] { EXPECT_EQ(Call(FENTU::InsertRecord, linked), 2); });
    EXPECT_EQ(Count("INTransLot"), 0);

    INTL.Clear();
    // The same limit of 5 is passed, but with the link at 0 it is hidden and 6 is accepted. The
    // lot comes from row 2 of the list this time instead of being typed.
    Play(R"(expect hidden LIMIT
select LOTS 2
type INTL:QT "6"
press OK
)",
         [&] { EXPECT_EQ(Call(FENTU::InsertRecord, [] { FINTRANSLOTALL(0, 0, 0, D("5")); }), 1); });
    EXPECT_EQ(LotQty(1, 1, "LB"), D("6")) << "not linked: the limit is not one";
}

// A limit keeps every digit of its column, more than a floating-point number holds: one
// ten-thousandth above it is refused, the refusal names it exactly, and nothing is stored.
TEST_F(LotForms, ALimitKeepsEveryDigitOfItsColumn) {
    // Static, so that the lambdas below can use it without a capture; a lambda with a capture
    // would not convert to the plain function pointer in Case.
    static const Decimal limit = D("12345678901234.5678");
    const std::string order =
        "Total lot quantity cannot exceed the order's outstanding quantity.|Maximum quantity = "
        "12345678901234.5678 PCS";
    struct Case {
        const char* lot;
        void (*form)();
        std::string message;
    } cases[] = {
        {"LB", [] { FINTRANSLOT_OUT(0, 0, 0, limit, 0); },
         "Total lot quantity cannot exceed the available quantity.|Maximum available quantity = "
         "12345678901234.5678 PCS"},
        {"NEW1", [] { FINTRANSLOT2(0, 0, 1, limit); }, order},
        {"LB", [] { FINTRANSLOTALL(0, 0, 1, limit); }, order},
    };
    UseLine(1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        INTL.Clear();
        // The typed quantity is 0.0001 above the limit. Were either value to pass through a
        // double, both could round to the same number and the quantity would be accepted.
        Play(std::string("type INTL:LOTID \"") + c.lot +
                 "\"\ntype INTL:QT \"12345678901234.5679\"\n" + "press OK\nexpect message \"" +
                 c.message + "\"\nanswer OK\nclose\n",
             [&] { EXPECT_EQ(Call(FENTU::InsertRecord, c.form), 2); });
    }
    EXPECT_EQ(Count("INTransLot"), 0);

    // The stored lot holds only 10, yet the message below names the long limit: the detail form
    // measures against the quantity passed to it, not against the row's.
    StoreLot(1, 1, "LA", "10");
    UseLot(1, 1, "LA");
    INTLD.Clear();
    Play(
        R"(type INTLD:DTLID "D1"
type INTLD:QTY "12345678901234.5679"
press OK
expect message "Total detail quantity cannot exceed the lot's quantity.|Lot quantity = 12345678901234.5678 PCS"
answer OK
close
)",
        [&] { EXPECT_EQ(Call(FENTU::InsertRecord, [] { FINTRANSLOTDTL(limit, "", "PCS"); }), 2); });
    EXPECT_EQ(Count("INTransLotDtl"), 0);
}

// Document 4 has an approver's row but no approved header, and it counts as approved already.
// Document 5 is both approved and voided, and the approval message wins, so approval is checked
// before voiding.
TEST_F(LotForms, ALockedDocumentRefusesLotInsertsAndDeletesAndOnlyShowsAChange) {
    Document(2, {{"Approved", 1}});
    Document(3, {{"Void_", 1}});
    Document(4);  // approval begun
    db.Fx().Insert("INTRANSHDRAPPROVAL",
                   {{"SiteID", "S1"}, {"Sys", 4}, {"ApproverNo", 1}, {"Approved", 1}});
    Document(5, {{"Approved", 1}, {"Void_", 1}});
    struct Case {
        std::int32_t sys;
        std::uint8_t request;
        const char* message;
    };
    for (const Case& c : {
             Case{2, FENTU::InsertRecord, "Cannot insert lot to approved transaction detail"},
             Case{3, FENTU::InsertRecord, "Cannot insert lot to voided transaction detail"},
             Case{4, FENTU::InsertRecord, "Cannot insert lot to approved transaction detail"},
             Case{5, FENTU::InsertRecord, "Cannot insert lot to approved transaction detail"},
             Case{2, FENTU::DeleteRecord, "Cannot delete lot from approved transaction detail"},
             Case{3, FENTU::DeleteRecord, "Cannot delete lot from voided transaction detail"},
         }) {
        // The lot is stored for the insert cases too, so that the check for a quantity of 1
        // afterwards shows an existing lot untouched, whichever request was refused.
        StoreLot(c.sys, 1, "LA", "1");
        UseLine(c.sys, 1);
        UseLot(c.sys, 1, "LA");
        if (c.request == FENTU::InsertRecord) INTL.Clear();
        const auto t = Play("expect message \"" + std::string(c.message) + "\"\nanswer OK\n",
                            [&] { EXPECT_EQ(Call(c.request, Issue), 2); });
        EXPECT_FALSE(Opened(t)) << c.message;
        EXPECT_EQ(LotQty(c.sys, 1, "LA"), D("1")) << c.message;
        // Documents 2 and 3 each come up twice, for insert and for delete; without this the second
        // StoreLot would meet the first one's row under the same key.
        db.Conn().Execute("DELETE FROM INTransLot");
    }
    EXPECT_EQ(Count("INTransLot"), 0);

    // A change is not refused outright: the window opens to look at the lot, with OK hidden and
    // the quantity read-only, so closing it is the way out and the answer is 2.
    StoreLot(2, 1, "LA", "1");
    UseLine(2, 1);
    UseLot(2, 1, "LA");
    Play(R"(window "FINTRANSLOT_OUT"
expect hidden OK
expect readonly INTL:QT
close
)",
         [&] { EXPECT_EQ(Call(FENTU::ChangeRecord, Issue), 2); });
}

TEST_F(LotForms, ALotsDetailsMayTotalAtMostTheLotsQuantity) {
    StoreLot(1, 1, "LA", "10");
    UseLot(1, 1, "LA");
    // The arguments are the lot's quantity, the second unit's name and the unit of the quantities.
    const auto detail = [] { FINTRANSLOTDTL(D("10"), "BOX", "PCS"); };
    Play(R"(window "Lot Detail"
expect INTLD:QTY 10
expect LOTQTY 10
expect UNIT "PCS"
expect UNIT2 "Second unit: BOX"
type INTLD:DTLID "D1"
type INTLD:QTY "6"
press OK
)",
         [&] { EXPECT_EQ(Call(FENTU::InsertRecord, detail), 1); });
    INTLD.Clear();
    // A new detail is offered what the lot has left: 10 - 6 = 4. Then 6 + 4.0001 = 10.0001 is
    // refused, and 4 fills the lot exactly.
    Play(R"(expect INTLD:QTY 4
type INTLD:DTLID "D1"
press OK
expect message "Detail ID D1 already exists in this lot."
answer OK
type INTLD:DTLID "D2"
type INTLD:QTY "4.0001"
press OK
expect message "Total detail quantity cannot exceed the lot's quantity.|Lot quantity = 10 PCS"
answer OK
type INTLD:QTY "4"
press OK
check sql "select sum(Qty) from INTransLotDtl where LotID = 'LA'" 10
)",
         [&] { EXPECT_EQ(Call(FENTU::InsertRecord, detail), 1); });

    // A change counts the other details, not the one it changes.
    INTLD.Clear();
    // Only the key is filled in; the 6 that the script expects shows that the form fetches the
    // stored detail itself.
    INTLD.SiteID = "S1";
    INTLD.Sys = 1;
    INTLD.LineNo = 1;
    INTLD.LotID = "LA";
    INTLD.DtlID = "D1";
    // D2 holds 4, so 6.5 makes 10.5 and is refused, while 5 makes 9 and is stored.
    Play(R"(expect INTLD:QTY 6
type INTLD:QTY "6.5"
press OK
expect message "Total detail quantity cannot exceed the lot's quantity.|Lot quantity = 10 PCS"
answer OK
type INTLD:QTY "5"
press OK
)",
         [&] { EXPECT_EQ(Call(FENTU::ChangeRecord, detail), 1); });
    EXPECT_EQ(sql::AsDecimal(db.Conn().Scalar("SELECT Qty FROM INTransLotDtl WHERE DtlID = 'D1'")),
              D("5"));
}

TEST_F(LotForms, ALockedDocumentRefusesLotDetails) {
    Document(2, {{"Void_", 1}});
    StoreLot(2, 1, "LA", "10");
    UseLot(2, 1, "LA");
    INTLD.Clear();
    // The script has no window step, since the message must come before the form opens.
    const auto t = Play(
        R"(expect message "Cannot insert lot detail to voided transaction detail"
answer OK
)",
        [&] {
            EXPECT_EQ(Call(FENTU::InsertRecord, [] { FINTRANSLOTDTL(D("10"), "", "PCS"); }), 2);
        });
    EXPECT_FALSE(Opened(t));
    EXPECT_EQ(Count("INTransLotDtl"), 0);
}

// These functions work on their arguments alone, so no fixture or database is needed. A refusal
// comes back as the message text, and an empty optional means the quantity is accepted.
TEST(LotRules, QuantitiesAreComparedExactlyAndWordedPlainly) {
    const LotLimit limit{D("10"), "Too much.", "Maximum"};
    // 3.3333 + 6.6667 is exactly 10.0000, which is still allowed; one ten-thousandth more, in the
    // next check, is not.
    EXPECT_EQ(RefuseLotQuantity(D("3.3333"), D("6.6667"), false, limit, "PCS"), std::nullopt)
        << "exactly at the limit";
    EXPECT_EQ(RefuseLotQuantity(D("3.3334"), D("6.6667"), false, limit, "PCS"),
              "Too much.|Maximum = 10 PCS");
    // Zero is refused even when there is no limit.
    EXPECT_EQ(RefuseLotQuantity(D("0"), D("0"), false, std::nullopt, "PCS"),
              "Quantity must be greater than 0.");
    EXPECT_EQ(RefuseLotQuantity(D("1"), D("99"), true, std::nullopt, "PCS"), std::nullopt)
        << "a serial number's limit is per lot";
    // Trailing zeros go only after the decimal point: 2.5000 becomes 2.5, but -10 keeps its zero.
    EXPECT_EQ(PlainNumber(D("2.5000")), "2.5");
    EXPECT_EQ(PlainNumber(D("-10")), "-10");
    EXPECT_EQ(PlainNumber(Decimal::FromInt(0)), "0");
}

}  // namespace
