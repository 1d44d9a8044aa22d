// The cost-simulation component line form under window scripts: a line priced from the header's
// price list and stored with its quantities and amounts, the refusal of a quantity below every
// break, the Change Price dialog and the way back to the list, and the refusals on approved and
// void documents.
#include <gtest/gtest.h>

#include <string>

#include "zembralokut/costsimulation/ChangePriceComponent_CS.h"
#include "zembralokut/costsimulation/fINProdComponentBudget.h"
#include "zembralokut/frame/ModuleValues.h"
#include "zembralokut/itemconversion/fINProdComponentTestSupport.h"

namespace ZEMBRALOKUT {
namespace {

using component_test::D;
using component_test::Joined;
using component_test::Play;
using values::Date;

// Cost simulation S1/2 in IDR, priced from PL1 (terms T30) in February: SCREW per PCS at 10
// from 1 and 8 from 5, per BOX at 2 USD; NUT at 3 with 10 % and 10 % in cascade.
class ComponentBudgetForm : public ::testing::Test {
  protected:
    // The test framework builds a new fixture object for each test, so this runs before every one
    // of them. LastLocationID is a global that outlives the object: it is blanked here so that a
    // later check for "L1" can only be met by the save under test.
    ComponentBudgetForm() {
        LastLocationID = "";
        auto& fx = doc.Fx();
        // Both masks start with every right set; a test that needs fewer rights overwrites the
        // mask in its own body before it calls Run.
        rights::SetMask(doc.Conn(), "ADMIN", "fINProdComponentBudget", 0xFFFFFFFFu);
        rights::SetMask(doc.Conn(), "ADMIN", "ChangePrice", 0xFFFFFFFFu);
        fx.Header("S1", 2,
                  {{"TRType", "CS"},
                   {"PeriodID", 1},
                   {"EntityID", "E1"},
                   {"CurrencyID", "IDR"},
                   {"XRPeriod", 7},
                   {"PriceID", "PL1"},
                   {"TOP_ID", "T30"},
                   {"UsePLComp", 1},
                   {"TrDate", Date::FromYmd(2026, 2, 10)}});
        // The version runs from 1 to 28 February and the header is dated 10 February, so version 1
        // is the one in force; Row writes the same version number into each price row.
        fx.Insert("INPRICEMASTER", {{"PriceID", "PL1"},
                                    {"VersionNo", 1},
                                    {"FromDate", Date::FromYmd(2026, 2, 1)},
                                    {"ToDate", Date::FromYmd(2026, 2, 28)}});
        // Two rows for the same item and unit form quantity breaks: 1 up to below 5 costs 10, from
        // 5 on it costs 8, so a quantity of 7 gets 8 and 0.5 finds no row.
        Row("SCREW", "PCS", "1", "10", "IDR");
        Row("SCREW", "PCS", "5", "8", "IDR");
        Row("SCREW", "BOX", "1", "2", "USD");
        // The second percentage works on what the first leaves: a gross of 300 gives 30, then 10 %
        // of 270 gives 27, in all 57 and not 60.
        Row("NUT", "PCS", "1", "3", "IDR",
            {{"DiscPct_", 1}, {"DiscPct1", D("10")}, {"DiscPct2", D("10")}});
        // The rate is found through the header's XRPeriod 7 and turns the USD row into the
        // document's currency: 2 USD times 15000 is 30,000 IDR per BOX.
        fx.Insert("ZQXRATE",
                  {{"XRPeriod", 7}, {"Ccy1", "IDR"}, {"Ccy2", "USD"}, {"Rate", 15000.0}});
    }

    // Writes one price row under the list, terms and version that the header points to. The
    // parameter more is for columns this helper does not set itself, such as the discount flag and
    // percentages of NUT.
    void Row(const char* item, const char* unit, const char* qty, const char* price,
             const char* ccy, database::Columns more = {}) {
        database::Columns c{{"PriceID", "PL1"},  {"TOP_ID", "T30"}, {"ItemID", item},
                            {"UnitID", unit},    {"Qty", D(qty)},   {"Price", D(price)},
                            {"CurrencyID", ccy}, {"VersionNo", 1}};
        c.insert(c.end(), more.begin(), more.end());
        doc.Fx().Insert("INPRICELIST", c);
    }

    // Plays one window script against the form for document 2 and returns the form's response: 1
    // when the record was saved, 2 when it was cancelled. A change (request 2) also needs its line
    // selected first with doc.UseLine.
    int Run(std::uint8_t request, const std::string& script) {
        doc.UseHeader(2);
        FENTU::GLOBALREQUEST = request;
        // Cleared so that the response of an earlier run in the same test cannot pass for the
        // result of this one.
        FENTU::GLOBALRESPONSE = 0;
        transcript = Joined(Play(script, [&] { fINProdComponentBudget(2); }));
        return FENTU::GLOBALRESPONSE;
    }
    // The columns text goes into the statement as it is, so callers may pass a whole SQL
    // expression, such as several columns joined with bars.
    std::string Line(const std::string& columns, int lineNo = 1) {
        return doc.Scalar("select " + columns +
                          " from INTransDtl where SiteID = 'S1' and Sys = 2 and LineNo = " +
                          std::to_string(lineNo));
    }
    int Lines() { return std::stoi(doc.Scalar("select count(*) from INTransDtl where Sys = 2")); }

    component_test::ProductionDocument doc;
    // Kept as a member so that checks made after Run has returned can still print what the windows
    // did.
    std::string transcript;
};

TEST_F(ComponentBudgetForm, ANewLineIsPricedFromTheListAndStoredWithItsAmounts) {
    // Seven pieces reach the break at 5, so the price is 8 and the gross 7 x 8 = 56. The unit
    // price is read-only because it comes from the list; typing it takes the Change Price dialog
    // or manual calculation.
    EXPECT_EQ(Run(1, R"(
window "Update Product Components"
type INT2:ITEMID "SCREW"
type INT2:LOCATIONID "L1"
type INT2:QT "7"
expect INT2:UNITPRICE 8.00
expect INT2:GROSSAMT 56.00
expect readonly INT2:UNITPRICE
press OK
)"),
              1)
        << transcript;
    // The stored 8 is the transaction code of a component line. OrderLineNo 0 records that the
    // price follows the list; a price set by hand stores 1 there.
    EXPECT_EQ(Line("TransCode || '|' || ItemID || '|' || LocationID || '|' || UnitID || '|' || "
                   "OrderLineNo || '|' || Changed_by"),
              "8|SCREW|L1|PCS|0|ADMIN");
    EXPECT_EQ(D(Line("QT")), D("7"));
    EXPECT_EQ(D(Line("QTY")), D("7"));
    // A BOX holds 6 PCS, so 7 pieces are 7 / 6 = 1.1667 boxes, rounded to four decimals.
    EXPECT_EQ(D(Line("QTY2")), D("1.1667"));
    EXPECT_EQ(D(Line("UnitPrice")), D("8"));
    EXPECT_EQ(D(Line("NetAmt")), D("56"));
    EXPECT_EQ(LastLocationID.Get().View(), "L1");

    // In boxes the USD row is converted; the row's cascade gives 10 % and 10 % of the gross.
    Run(1, R"(
window "Update Product Components"
type INT2:ITEMID "SCREW"
type INT2:LOCATIONID "L1"
choose INT2:UNITID "BOX"
type INT2:QT "2"
expect INT2:UNITPRICE 30,000.00
press OK
)");
    EXPECT_EQ(D(Line("UnitPrice", 2)), D("30000")) << transcript;
    // QT keeps the 2 boxes as typed, while QTY holds them in pieces: 2 x 6 = 12.
    EXPECT_EQ(D(Line("QTY", 2)), D("12"));
    Run(1, R"(
window "Update Product Components"
type INT2:ITEMID "NUT"
type INT2:LOCATIONID "L1"
type INT2:QT "100"
press OK
)");
    EXPECT_EQ(Line("DiscPct_", 3), "1") << transcript;
    // The gross is 100 x 3 = 300. The cascade takes 30 and then 27, so 57 is the discount and 243
    // is left; adding the two percentages up would have given 60 and 240.
    EXPECT_EQ(D(Line("GrossAmt", 3)), D("300"));
    EXPECT_EQ(D(Line("DiscAmt", 3)), D("57"));
    EXPECT_EQ(D(Line("AfterDiscAmt", 3)), D("243"));
    EXPECT_EQ(D(Line("NetAmt", 3)), D("243"));
}

TEST_F(ComponentBudgetForm, AQuantityBelowEveryBreakIsClearedAndCannotBeSaved) {
    // The lowest break starts at 1, so 0.5 has no price: the form sets the quantity back to 0 and
    // holds OK. Typing 5 shows that the same window recovers, priced at 5 x 8 = 40, before it is
    // closed without saving.
    EXPECT_EQ(Run(1, R"(
window "Update Product Components"
type INT2:ITEMID "SCREW"
type INT2:LOCATIONID "L1"
type INT2:QT "0.5"
expect message "Price List is not available"
answer OK
expect INT2:QT 0.00
expect disabled OK
type INT2:QT "5"
expect enabled OK
expect INT2:GROSSAMT 40.00
close
)"),
              2)
        << transcript;
    EXPECT_EQ(Lines(), 0) << "a cancelled insert leaves no line";
}

TEST_F(ComponentBudgetForm, AnItemMissingFromTheListIsFlaggedAtOnce) {
    // BOLT has no row in PL1, and the message comes as soon as the item is entered, before a
    // quantity is typed. Its wording differs from the message for a quantity below the breaks.
    Run(1, R"(
window "Update Product Components"
type INT2:ITEMID "BOLT"
expect message "Price List not available"
answer OK
expect disabled OK
close
)");
}

TEST_F(ComponentBudgetForm, ChangePriceSetsAPriceByHandUntilTheLineGoesBackToTheList) {
    // "Use default" is disabled while the price still follows the list, and the percentage opens
    // only after its box is ticked. A rate of 100.5 is refused and goes back to 0. With 9.5 and 10
    // % the line becomes 7 x 9.5 = 66.50, less 6.65, which is 59.85.
    Run(1, R"(
window "Update Product Components"
type INT2:ITEMID "SCREW"
type INT2:LOCATIONID "L1"
type INT2:QT "7"
press CHANGEPRICE
window "Change Price"
expect disabled LOC:USEDEFAULT
type INT2:UNITPRICE "9.5"
expect disabled INT2:DISCPCT
press INT2:DISCPCT_
type INT2:DISCPCT "100.5"
expect message "Discount cannot higher than 100"
answer OK
expect INT2:DISCPCT 0
type INT2:DISCPCT "10"
press EXIT
window "Update Product Components"
expect INT2:GROSSAMT 66.50
expect INT2:NETAMT 59.85
press OK
)");
    EXPECT_EQ(Line("OrderLineNo"), "1") << transcript;
    EXPECT_EQ(D(Line("UnitPrice")), D("9.5"));
    EXPECT_EQ(D(Line("NetAmt")), D("59.85"));

    // Selects the stored line for the change run. The dialog now carries the caption of a modified
    // price, and going back to the list restores 8 and clears the mark in OrderLineNo.
    doc.UseLine(1, 2);
    Run(2, R"(
window "Update Product Components"
press CHANGEPRICE
window "Change Price has been modified !!!"
press LOC:USEDEFAULT
expect disabled GROUP_NEW
press EXIT
window "Update Product Components"
expect INT2:UNITPRICE 8.00
press OK
)");
    EXPECT_EQ(Line("OrderLineNo"), "0") << transcript;
    EXPECT_EQ(D(Line("UnitPrice")), D("8"));
}

// The defaults the form hands to the price dialog arrive with every digit of their columns.
TEST_F(ComponentBudgetForm, ThePriceDialogShowsItsDefaultsWithEveryDigit) {
    // Asks for four decimals in prices. The amount has 19 significant digits, more than a double
    // can hold, so a detour through floating point would show in the last places. The percentage
    // has its own two-decimal picture and shows 12.3456 as 12.35.
    FENTU::GLO.PICTUREPRICE = std::int16_t{4};
    INT2.Clear();
    transcript = Joined(Play(R"(window "Change Price"
expect BASE:PRICE 123,456,789,012,345.6789
expect BASE:PCT1 12.35
press EXIT
)",
                             [] {
                                 ChangePriceComponent_CS(D("123456789012345.6789"), 1, D("12.3456"),
                                                         {}, {}, {}, {}, {});
                             }));
    // GLO is shared by all tests of the program, so the price picture must be put back here.
    FENTU::GLO.PICTUREPRICE = std::int16_t{0};
}

TEST_F(ComponentBudgetForm, WithoutFlagDiscThePriceDialogKeepsTheDiscountMode) {
    // Only the lowest bit remains, which is enough to open the dialog and type a price but not to
    // switch the discount mode.
    rights::SetMask(doc.Conn(), "ADMIN", "ChangePrice", 1u);
    Run(1, R"(
window "Update Product Components"
type INT2:ITEMID "SCREW"
type INT2:LOCATIONID "L1"
type INT2:QT "7"
press CHANGEPRICE
window "Change Price"
expect disabled INT2:DISCPCT_
expect enabled INT2:UNITPRICE
press EXIT
window "Update Product Components"
close
)");
}

TEST_F(ComponentBudgetForm, InManualCalculationThePriceAndCascadingDiscountsAreTyped) {
    // Switched before Run, which selects the header for the form. With the component price list
    // off and manual calculation on, the price is typed and the Change Price button disappears.
    doc.Conn().Execute("UPDATE INTransHdr SET UsePLComp = 0, ManualCalc_ = 1 WHERE Sys = 2");
    Run(1, R"(
window "Update Product Components"
expect hidden CHANGEPRICE
type INT2:ITEMID "NUT"
type INT2:LOCATIONID "L1"
type INT2:QT "10"
type INT2:UNITPRICE "100"
expect INT2:GROSSAMT 1,000.00
press INT2:DISCPCT_
type INT2:DISCPCT "10"
type INT2:DISCPCT2 "10"
expect INT2:NETAMT 810.00
type INT2:DISCPCT2 "100.01"
expect message "Discount cannot higher than 100"
answer OK
expect INT2:DISCPCT2 10
press OK
)");
    // The gross of 1,000 loses 100 and then 10 % of 900, which is 90: in all 190, leaving 810. The
    // refused 100.01 must not reach the row, so DiscPct2 stays at 10.
    EXPECT_EQ(D(Line("DiscAmt")), D("190")) << transcript;
    EXPECT_EQ(D(Line("NetAmt")), D("810"));
    EXPECT_EQ(D(Line("DiscPct2")), D("10"));
}

TEST_F(ComponentBudgetForm, LinesOfApprovedOrVoidDocumentsAreRefused) {
    // Stored directly rather than through the form, and without a price, so that the last check
    // can tell whether any of the refused runs touched this line.
    doc.Fx().Line("S1", 2, 1, "SCREW",
                  {{"QT", D("7")}, {"QTY", D("7")}, {"UnitID", "PCS"}, {"LocationID", "L1"}});
    doc.Conn().Execute("UPDATE INTransHdr SET Approved = 1 WHERE Sys = 2");
    doc.UseLine(1, 2);
    EXPECT_EQ(Run(2, R"(
window "Update Product Components"
expect disabled OK
expect disabled INT2:QT
expect hidden CHANGEPRICE
close
)"),
              2)
        << transcript;
    // An insert into an approved document still opens with its fields usable; the refusal comes
    // only at OK, and the window stays open until it is closed.
    Run(1, R"(
window "Update Product Components"
type INT2:ITEMID "SCREW"
type INT2:LOCATIONID "L1"
type INT2:QT "7"
press OK
expect message "Cannot insert/update approved transaction detail"
answer OK
close
)");
    // Approved is taken back in the same statement, so the refusal that follows can only come from
    // the void mark.
    doc.Conn().Execute("UPDATE INTransHdr SET Approved = 0, Void_ = 1 WHERE Sys = 2");
    Run(1, R"(
window "Update Product Components"
type INT2:ITEMID "SCREW"
type INT2:LOCATIONID "L1"
type INT2:QT "7"
press OK
expect message "Cannot insert/update voided transaction detail"
answer OK
close
)");
    // The line stored at the start is still the only one, and its price of 0 shows that it was not
    // priced either.
    EXPECT_EQ(Lines(), 1) << transcript;
    EXPECT_EQ(D(Line("UnitPrice")), D("0"));
}

TEST_F(ComponentBudgetForm, WithoutAccessAnInsertClosesUnseen) {
    // With no rights at all the form shows its message and returns as cancelled. The script
    // therefore names no window.
    rights::SetMask(doc.Conn(), "ADMIN", "fINProdComponentBudget", 0u);
    EXPECT_EQ(Run(1, R"(
expect message "You have no access to this window."
answer OK
)"),
              2)
        << transcript;
    EXPECT_EQ(Lines(), 0);
}

}  // namespace
}  // namespace ZEMBRALOKUT
