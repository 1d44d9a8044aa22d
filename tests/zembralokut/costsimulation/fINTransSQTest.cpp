// The sales-quotation link form: the tolerance and the cap as rules, and under window scripts a
// link stored with its quantity converted, a quantity beyond outstanding plus tolerance capped
// (also after a change of unit), a change whose cap counts its own stored quantity, an
// unknown quotation line clearing the link, and the refusals: no access, a locked document.
#include "ReceiptBudgetFixture.h"
#include "zembralokut/costsimulation/fINTransSQ.h"

namespace ZEMBRALOKUT::testing {
namespace {

Decimal D(const char* text) { return Decimal::Parse(text); }

// The tolerance is a percentage of the outstanding quantity: 10 % of 50 is 5, and 2.5 % of 3 stays
// 0.075 without rounding. A negative percentage counts as none.
TEST(QuotationLinkRules, ToleranceAndCap) {
    EXPECT_EQ(QuotationToleranceQty(D("10"), D("50")), D("5"));
    EXPECT_EQ(QuotationToleranceQty(D("0"), D("50")), D("0"));
    EXPECT_EQ(QuotationToleranceQty(D("-5"), D("50")), D("0"));
    EXPECT_EQ(QuotationToleranceQty(D("2.5"), D("3")), D("0.075"));
    struct Case {
        const char *qty, *outstanding, *tolerance;
        // No value means that the quantity may stand; a value is the most that may be taken. The
        // limit is outstanding plus tolerance: 50 + 5 lets 55 pass and cuts 55.0001 to 55, and
        // with nothing outstanding 10 is cut to 0.
        std::optional<const char*> cap;
    } cases[] = {
        {"55", "50", "5", std::nullopt},  // exactly the sum passes
        {"55.0001", "50", "5", "55"},
        {"10", "0", "0", "0"},
        {"0", "0", "0", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto cap = QuotationQtyCap(D(c.qty), D(c.outstanding), D(c.tolerance));
        // An assertion rather than an expectation, because the comparison below reads the expected
        // cap, which must then exist.
        ASSERT_EQ(cap.has_value(), c.cap.has_value()) << c.qty;
        if (cap) {
            EXPECT_EQ(*cap, D(*c.cap)) << c.qty;
        }
    }
    // The unit arrives padded with blanks, which must not show in the message.
    EXPECT_EQ(QuotationShortMessage(D("12.5"), "PCS  "),
              "Item's quantity for this product receipt is not enough.|Maximum available "
              "quantity = 12.5 PCS");
}

class LinkFormTest : public ReceiptBudgetTest {
  protected:
    void SetUp() override {
        ReceiptBudgetTest::SetUp();
        ReceiptLine(1, 1, "0");
        Buffers(1, 1);
    }
    std::string Link(std::uint8_t request, const std::string& script) {
        return Run(
            request, [] { fINTransSQ(); }, script);
    }
};

TEST_F(LinkFormTest, InsertProposesTheOutstandingQuantityAndStoresItConverted) {
    // The line number is typed before the quotation number, so the pair is complete when the
    // number is accepted and the form can fill in the rest. A BOX holds 12 pieces: 5 boxes are 60
    // with a tolerance of 6, and 2 boxes are stored as 24.
    Link(FENTU::InsertRecord,
         "window \"Record will be Added\"\n"
         "type INTSQ:SQLINENO \"2\"\n"
         "type INTSQ:SQNO \"SQ-1\"\n"
         "expect INTSQ:QT 5\n"
         "expect INTSQ:UNITID \"BOX\"\n"
         "expect INTSQ:QTY 60\n"
         "expect INTSQ:REMARKS \"Boxed\"\n"
         "expect LOC:TOLERANCEQTY 6\n"
         "type INTSQ:QT \"2\"\n"
         "expect INTSQ:QTY 24\n"
         "press OK\n"
         "check sql \"select QT, UnitID, QTY, LineNo from "
         "DBA.INTransSQ where SQNo = 'SQ-1' and SQLineNo = 2\" \"2/BOX/24/1\"\n");
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCompleted);
}

TEST_F(LinkFormTest, AQuantityBeyondOutstandingAndToleranceIsCappedAlsoAfterAUnitChange) {
    // With 50 outstanding and 10 % on top the limit is 55: exactly 55 passes without a message,
    // and 56 is cut back to it.
    Link(FENTU::InsertRecord,
         "window \"fINTransSQ\"\n"
         "type INTSQ:SQLINENO \"1\"\n"
         "type INTSQ:SQNO \"SQ-1\"\n"
         "type INTSQ:QT \"55\"\n"  // 50 outstanding + 10 % tolerance: passes
         "expect INTSQ:QTY 55\n"
         "type INTSQ:QT \"56\"\n"
         "expect message \"Item's quantity for this product receipt is not enough.|Maximum "
         "available quantity = 55 PCS\"\n"
         "answer OK\n"
         "expect INTSQ:QT 55\n"
         "press OK\n"
         "check sql \"select QTY from DBA.INTransSQ where SQLineNo = 1\" 55\n");
    // Another unit reruns the cap; the capped quantity goes back into the chosen unit.
    Sql("delete from DBA.INTransSQ");
    // The link was deleted just before, so the full 50 is outstanding again. Changing the unit
    // keeps the number 50, now 600 pieces; the cap cuts that to 55 pieces, shown as 55 / 12 =
    // 4.5833 boxes while QTY stays at exactly 55.
    Link(FENTU::InsertRecord,
         "window \"fINTransSQ\"\n"
         "type INTSQ:SQLINENO \"1\"\n"
         "type INTSQ:SQNO \"SQ-1\"\n"
         "choose INTSQ:UNITID \"BOX\"\n"  // 50 BOX = 600 PCS
         "answer OK\n"
         "expect INTSQ:QTY 55\n"
         "expect INTSQ:QT 4.5833\n"
         "press OK\n"
         "check sql \"select QT, UnitID from DBA.INTransSQ where SQLineNo = 1\" "
         "\"4.5833/BOX\"\n");
}

TEST_F(LinkFormTest, AChangeCountsItsOwnStoredQuantityAsOutstanding) {
    // Of the quotation's 50, this link itself holds 40. The form adds them back to the 10 still
    // open, so the stock shown is 50 and the limit 55; without that the link could hardly be
    // raised.
    AddLink(1, 1, "40");  // 10 still outstanding
    // The key fields are set on an empty buffer and the fetch then loads the stored link, which
    // the change form needs as its starting point.
    INTSQ.Clear();
    INTSQ.SiteID = "S1";
    INTSQ.Sys = 1;
    INTSQ.LineNo = 1;
    INTSQ.SQNo = "SQ-1";
    INTSQ.SQLineNo = 1;
    FENTU::Access(INTSQ).TryFetch("KEY1");
    Link(FENTU::ChangeRecord,
         "window \"Record will be Changed\"\n"
         "expect disabled INTSQ:SQNO\n"
         "expect disabled INTSQ:SQLINENO\n"
         "expect LOC:STOCK 50\n"
         "type INTSQ:QT \"56\"\n"
         "answer OK\n"
         "expect INTSQ:QT 55\n"
         "press OK\n"
         "check sql \"select QTY from DBA.INTransSQ where SQLineNo = 1\" 55\n");
}

TEST_F(LinkFormTest, AnUnknownQuotationLineClearsTheLinkAndOkWaitsForOne) {
    Link(FENTU::InsertRecord,
         "window \"fINTransSQ\"\n"
         "type INTSQ:SQLINENO \"1\"\n"
         "type INTSQ:SQNO \"SQ-1\"\n"
         "expect INTSQ:QT 50\n"
         "type INTSQ:SQLINENO \"9\"\n"
         "type INTSQ:SQNO \"SQ-1\"\n"
         "expect INTSQ:SQNO \"\"\n"
         "expect INTSQ:QT 0\n"
         "expect INTSQ:REMARKS \"\"\n"
         "press OK\n"
         "close\n"
         "answer Yes\n"
         "check sql \"select count(*) from DBA.INTransSQ\" 0\n");
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCancelled);
}

TEST_F(LinkFormTest, RefusedWithoutAccessEvenForAnInsertAndOnALockedDocument) {
    // Only the lowest bit is missing, and even an insert is refused before a window opens.
    Mask("fINTransSQ", 0xFFFFFFFEu);
    const std::string t = Link(FENTU::InsertRecord, "answer OK\n");
    EXPECT_NE(t.find("Access Restricted"), std::string::npos) << t;
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCancelled);

    Mask("fINTransSQ", 0xFFFFFFFFu & ~2u);  // no "Qty"
    Link(FENTU::InsertRecord,
         "window \"fINTransSQ\"\n"
         "expect disabled INTSQ:QT\n"
         "expect enabled INTSQ:REMARKS\n"
         "close\n"
         "answer Yes\n");

    // All rights come back first, so the disabled OK below can only be due to the void document.
    Mask("fINTransSQ", 0xFFFFFFFFu);
    Sql("update DBA.INTransHdr set Void_ = 1 where Sys = 1");
    // The buffers are set up again after the update, because SetUp filled them while the document
    // was still open.
    Buffers(1, 1);
    Link(FENTU::InsertRecord,
         "window \"fINTransSQ\"\n"
         "expect disabled OK\n"
         "close\n"
         "answer Yes\n"
         "check sql \"select count(*) from DBA.INTransSQ\" 0\n");
}

}  // namespace
}  // namespace ZEMBRALOKUT::testing
