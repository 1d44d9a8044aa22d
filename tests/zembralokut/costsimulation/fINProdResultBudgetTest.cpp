// The cost-simulation receipt line form under window scripts: pricing from the receipt list by
// quantity break, an item missing from the list, the price dialog (a typed cost, back to the
// list, the box only for a typed cost), the allocation percentage against the unit cost, the
// rights, and the save guard of an approved document.
#include "ReceiptBudgetFixture.h"
#include "zembralokut/costsimulation/ChangePriceResult_CS.h"
#include "zembralokut/costsimulation/fINProdResultBudget.h"

namespace ZEMBRALOKUT::testing {
namespace {

// Adds only the call of the line form to the shared receipt fixture. A test first chooses the
// document, and for a stored line its number, with Buffers, then calls Form with the request and
// checks the response or the database.
class ReceiptLineFormTest : public ReceiptBudgetTest {
  protected:
    std::string Form(std::uint8_t request, const std::string& script) {
        return Run(
            request, [] { fINProdResultBudget(); }, script);
    }
};

// Scripts can name the window by this name or by its caption. The captions change with the
// request, so tests that are not about captions use this one.
constexpr const char* kWindow = "window \"fINProdResultBudget\"\n";
// The tail of a select over every receipt line of document 3. It names no line number, so a check
// built on it counts on the document holding a single receipt line.
constexpr const char* kLine3 = "from DBA.INTransDtl where Sys = 3 and TransCode = 7";

TEST_F(ReceiptLineFormTest, TheReceiptListPricesTheLineByItsQuantityBreak) {
    // The configured value is an expression that the form evaluates. It is worked out when the
    // item is accepted, while the location is still empty, so the result ends after "at" and does
    // not follow the location typed later.
    Sql("insert into DBA.ZQConfig (Scope1, Scope2, ConfigKey, ConfigValue) values ('G', 'G', "
        "'IN_UserDefinedDesc', 'CLIP(INI26:ItemID) & '' at '' & CLIP(INT2:LocationID)')");
    Buffers(3);
    // Five chairs cost 1000 each, 5000 in all; twelve reach the next break and cost 900 each,
    // 10800 in all. The unit price is read-only here because the list decides it.
    Form(FENTU::InsertRecord,
         std::string("window \"Update Products Receipt\"\n") +  // an insert's caption
             "expect disabled INT2:DISCPCT\n"
             "expect readonly INT2:UNITPRICE\n"
             "expect visible CHANGEPRICE\n"
             "type INT2:ITEMID \"CHAIR\"\n"
             "type INT2:LOCATIONID \"L1\"\n"
             "type INT2:QT \"5\"\n"
             "expect INT2:UNITPRICE 1000\n"
             "expect INT2:GROSSAMT 5000\n"
             "type INT2:QT \"12\"\n"
             "expect INT2:UNITPRICE 900\n"
             "expect LOC:USERDEFINEDDESC \"CHAIR at \"\n"  // evaluated when the item came
             "press OK\n"
             "check sql \"select UnitPrice, GrossAmt, NetAmt, QTY " +
             kLine3 + "\" \"900/10800/10800/12\"\n");
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCompleted);
    EXPECT_EQ(LastLocationID.Get().View(), "L1");
}

TEST_F(ReceiptLineFormTest, AnItemMissingFromTheListHoldsOkUntilOneIsPriced) {
    Buffers(3);
    // The two refusals differ: a blocked item is cleared from the field, while an item without a
    // price stays and holds OK. Entering CHAIR afterwards must release OK again, and only that
    // line may be stored.
    Form(FENTU::InsertRecord,
         std::string(kWindow) +
             "type INT2:ITEMID \"BLOCKED\"\n"
             "expect message \"Item is not found in Item master or is blocked\"\n"
             "answer OK\n"
             "expect INT2:ITEMID \"\"\n"
             "type INT2:ITEMID \"STOOL\"\n"
             "expect message \"Price List not available\"\n"
             "answer OK\n"
             "expect disabled OK\n"
             "type INT2:ITEMID \"CHAIR\"\n"
             "type INT2:LOCATIONID \"L1\"\n"
             "type INT2:QT \"1\"\n"
             "expect enabled OK\n"
             "press OK\n"
             "check sql \"select ItemID " +
             kLine3 + "\" \"CHAIR\"\n");
}

TEST_F(ReceiptLineFormTest, ThePriceDialogTakesATypedCostAndCanGoBackToTheList) {
    Buffers(3);
    // The typed cost gives 5 x 1200 = 6000. Going back to the list brings the cost to 1000 and the
    // gross to 5000, and the stored OrderLineNo of 0 shows that the mark of a typed cost is gone
    // again.
    Form(FENTU::InsertRecord,
         std::string(kWindow) +
             "type INT2:ITEMID \"CHAIR\"\n"
             "type INT2:LOCATIONID \"L1\"\n"
             "type INT2:QT \"5\"\n"
             "press CHANGEPRICE\n"
             "window \"Change Price\"\n"
             "expect disabled LOC:USEDEFAULT\n"  // the cost still follows the list
             "type INT2:UNITPRICE \"1200\"\n"
             "press EXIT\n" +
             kWindow +
             "expect INT2:GROSSAMT 6000\n"
             "press CHANGEPRICE\n"
             "window \"Change Price has been modified !!!\"\n"
             "press LOC:USEDEFAULT\n"
             "expect disabled INT2:UNITPRICE\n"
             "press EXIT\n" +
             kWindow +
             "expect INT2:UNITPRICE 1000\n"
             "expect INT2:GROSSAMT 5000\n"
             "press OK\n"
             "check sql \"select OrderLineNo, UnitPrice " +
             kLine3 + "\" \"0/1000\"\n");
}

TEST_F(ReceiptLineFormTest, OpeningThePriceDialogMarksTheCostAsTyped) {
    // Runs with four and with two decimals: the shown cost changes from 12.3456 to 12.35, but the
    // field must keep every digit, so the rounding for display may not be written back.
    for (std::uint8_t picture : {std::uint8_t{4}, std::uint8_t{2}}) {
        FENTU::GLO.PICTUREPRICE = picture;
        INT2.Clear();
        INT2.UnitPrice = Decimal::Parse("12.3456");
        // Reset in each pass, because the dialog of the pass before has left a 1 here.
        INT2.OrderLineNo = 0;
        Run(
            0, [] { ChangePriceResult_CS({}, 0, {}, {}, {}, {}, {}, {}); },
            std::string("window \"Change Price\"\n") + "expect INT2:UNITPRICE " +
                (picture == 4 ? "12.3456" : "12.35") + "\npress EXIT\n");
        // The script only opens the dialog and leaves it, so opening alone sets the mark.
        EXPECT_EQ(INT2.OrderLineNo, 1);
        EXPECT_EQ(Decimal(INT2.UnitPrice), Decimal::Parse("12.3456"));
    }
    // The price picture is global and is put back before the rights are tested.
    FENTU::GLO.PICTUREPRICE = std::uint8_t{0};
    Mask("ChangePricePrd_Bgt", 0);
    INT2.OrderLineNo = 0;
    const std::string t = Run(
        0, [] { ChangePriceResult_CS({}, 0, {}, {}, {}, {}, {}, {}); }, "answer OK\n");
    EXPECT_NE(t.find("Access Restricted"), std::string::npos) << t;
    EXPECT_EQ(INT2.OrderLineNo, 0);  // refused: the mark stays
}

TEST_F(ReceiptLineFormTest, PercentageAndUnitCostExcludeEachOtherUnderManualCalculation) {
    // This first line takes 50 % of the document, which leaves 50 for the new one: 60 would make
    // 110 and is refused, 50 makes exactly 100 and passes.
    ReceiptLine(2, 1, "1");
    Sql("update DBA.INTransDtl set DiscPct = 50 where Sys = 2 and LineNo = 1");
    Buffers(2);
    // A typed cost of 300 gives 2 x 300 = 600. Accepting a percentage then clears the cost to 0,
    // so the stored line carries the 50 % and no price.
    Form(FENTU::InsertRecord,
         std::string(kWindow) +
             "expect enabled INT2:DISCPCT\n"
             "expect hidden CHANGEPRICE\n"
             "type INT2:ITEMID \"CHAIR\"\n"
             "type INT2:LOCATIONID \"L1\"\n"
             "type INT2:QT \"2\"\n"
             "type INT2:UNITPRICE \"300\"\n"
             "expect INT2:GROSSAMT 600\n"
             "type INT2:DISCPCT \"60\"\n"
             "expect message \"Total percentage has exceeded the limit\"\n"
             "answer OK\n"
             "type INT2:DISCPCT \"50\"\n"  // exactly 100 with the other line
             "expect INT2:UNITPRICE 0\n"
             "press OK\n"
             "check sql \"select DiscPct, UnitPrice from DBA.INTransDtl where Sys = 2 "
             "and LineNo = 2\" \"50/0\"\n");
}

TEST_F(ReceiptLineFormTest, RightsHideThePriceAndGuardTheItemOnlyForAChange) {
    // All but "Price" (2), "ChPrice" (4) and "Chg_Item" (8).
    Mask("fINProdResultBudget", 0xFFFFFFFFu & ~(2u | 4u | 8u));
    ReceiptLine(3, 1, "1");
    Buffers(3);
    // For an insert the item stays open although the right to change it is missing, since a new
    // line cannot do without one.
    Form(FENTU::InsertRecord, std::string(kWindow) +
                                  "expect hidden GROUP1\n"
                                  "expect disabled CHANGEPRICE\n"
                                  "expect enabled INT2:ITEMID\n"
                                  "close\n");
    Buffers(3, 1);
    Form(FENTU::ChangeRecord, std::string(kWindow) +
                                  "expect disabled INT2:ITEMID\n"
                                  "expect enabled INT2:LOCATIONID\n"
                                  "close\n");
    // Only the lowest bit is taken away, so the refusal can come from no other right.
    Mask("fINProdResultBudget", 0xFFFFFFFEu);  // no "Access": an insert closes unseen
    Buffers(3);
    const std::string t = Form(FENTU::InsertRecord, "answer OK\n");
    EXPECT_NE(t.find("Access Restricted"), std::string::npos) << t;
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCancelled);
    // The one line is the one stored at the start of the test; neither the closed insert nor the
    // refused one added another.
    EXPECT_EQ(Value("select count(*) from DBA.INTransDtl where Sys = 3"), "1");
}

TEST_F(ReceiptLineFormTest, ALineOfAnApprovedDocumentIsNotSaved) {
    Buffers(2);
    // The document is approved from inside the script, after the form has opened and been filled
    // in. A check made at opening would miss that, so the save itself has to look at the stored
    // header again.
    Form(FENTU::InsertRecord,
         std::string(kWindow) +
             "type INT2:ITEMID \"CHAIR\"\n"
             "type INT2:LOCATIONID \"L1\"\n"
             "type INT2:QT \"2\"\n"
             "check sql \"update DBA.INTransHdr set Approved = 1 where Sys = 2\" \"done\"\n"
             "press OK\n"
             "expect message \"Cannot insert/update approved transaction detail\"\n"
             "answer OK\n"
             "close\n"
             "check sql \"select count(*) from DBA.INTransDtl where Sys = 2\" 0\n");
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCancelled);
}

TEST_F(ReceiptLineFormTest, AViewedLineIsCaptionedAsAView) {
    ReceiptLine(3, 1, "2");
    Buffers(3, 1);
    // Closing a view asks nothing and reports the same response as a cancelled entry.
    Form(FENTU::ViewRecord, "window \"View Record\"\nclose\n");
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCancelled);
}

}  // namespace
}  // namespace ZEMBRALOKUT::testing
