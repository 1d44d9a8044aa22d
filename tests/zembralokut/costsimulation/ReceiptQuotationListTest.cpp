// The sales-quotation tab of the cost-simulation receipt line: the line's quantity follows the
// links' total through inserts and deletes (down to zero) and the list prices it again; adding
// and removing links is refused on a document approved or voided while the form is open.
#include "ReceiptBudgetFixture.h"
#include "zembralokut/costsimulation/fINProdResultBudget.h"

namespace ZEMBRALOKUT::testing {
namespace {

// Plays the receipt-line form and its link window against the fixture's quotation and checks both
// the screen and the stored rows. The tests follow one chain: a link is added or removed, the
// links' total becomes the line's quantity, and the price list is applied to that new quantity.
// The second test alters the document by SQL inside the script, so the lock appears while the form
// is already open.
class QuotationListTest : public ReceiptBudgetTest {
  protected:
    std::string Form(std::uint8_t request, const std::string& script) {
        return Run(
            request, [] { fINProdResultBudget(); }, script);
    }
};

// Starts a block of script steps; the steps after it apply to the window named, until another
// window line follows.
constexpr const char* kWindow = "window \"fINProdResultBudget\"\n";
constexpr const char* kLink = "window \"fINTransSQ\"\n";

// The quantity is read-only and comes from the links: 40 pieces reach the ten-piece price, so 40 *
// 900 = 36000. The second link takes its amount from the quotation, 5 boxes of 12, and makes it
// 100; deleting it returns to 40.
TEST_F(QuotationListTest, TheLineQuantityFollowsItsLinks) {
    Buffers(1);
    // Buffers had no line number, so this is a new line. The tab stays hidden until item and
    // location are filled in. The stored quantity is already 100 before OK is pressed, so links
    // are saved against a line that exists while the form is still open.
    Form(FENTU::InsertRecord,
         std::string(kWindow) +
             "expect readonly INT2:QT\n"
             "expect hidden TAB:3\n"
             "type INT2:ITEMID \"CHAIR\"\n"
             "type INT2:LOCATIONID \"L1\"\n"
             "expect visible TAB:3\n"
             "tab \"Sales Quotation\"\n"
             "press INSERT\n" +
             kLink +
             "type INTSQ:SQLINENO \"1\"\n"
             "type INTSQ:SQNO \"SQ-1\"\n"
             "type INTSQ:QT \"40\"\n"
             "press OK\n" +
             kWindow +
             "expect INT2:QTY 40\n"
             "expect INT2:QT 40\n"
             "expect INT2:UNITPRICE 900\n"
             "expect INT2:GROSSAMT 36000\n"
             "press INSERT\n" +
             kLink +
             "type INTSQ:SQLINENO \"2\"\n"
             "type INTSQ:SQNO \"SQ-1\"\n"
             "press OK\n" +
             kWindow +
             "expect INT2:QTY 100\n"
             "check sql \"select QTY from DBA.INTransDtl where Sys = 1 and TransCode = 7\" 100\n"
             "select LIST 2\n"
             "press DELETE\n" +
             kLink + "press OK\nanswer Yes\n" + kWindow +
             "expect INT2:QTY 40\n"
             "press OK\n"
             "check sql \"select QTY, GrossAmt from DBA.INTransDtl where Sys = 1 and "
             "TransCode = 7\" \"40/36000\"\n"
             "check sql \"select count(*) from DBA.INTransSQ where Sys = 1\" 1\n");
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCompleted);

    // The last link gone leaves nothing to receive.
    Buffers(1, 1);
    Form(FENTU::ChangeRecord,
         std::string(kWindow) +
             "tab \"Sales Quotation\"\n"
             "select LIST 1\n"
             "press DELETE\n" +
             kLink + "press OK\nanswer Yes\n" + kWindow +
             "expect INT2:QTY 0\n"
             "expect INT2:QT 0\n"
             "check sql \"select QTY from DBA.INTransDtl where Sys = 1 and LineNo = 1\" 0\n"
             "close\n");
}

TEST_F(QuotationListTest, LinksOfALockedDocumentCannotBeAddedOrRemoved) {
    // Line and link are both stored with 10, so the form opens on a document whose total already
    // agrees.
    ReceiptLine(1, 1, "10");
    AddLink(1, 1, "10");
    Buffers(1, 1);
    // The form opens on an open document, so its buttons are live and the refusal must come from
    // the state in the table when the button is pressed. Approved is reset as Void_ is set, so
    // that the second message can only be due to the void.
    const std::string t =
        Form(FENTU::ChangeRecord,
             std::string(kWindow) +
                 "tab \"Sales Quotation\"\n"
                 "check sql \"update DBA.INTransHdr set Approved = 1 where Sys = 1\" \"done\"\n"
                 "press INSERT\n"
                 "expect message \"Cannot insert sales quotation to approved transaction detail\"\n"
                 "answer OK\n"
                 "check sql \"update DBA.INTransHdr set Approved = 0, Void_ = 1 where Sys = 1\" "
                 "\"done\"\n"
                 "select LIST 1\n"
                 "press DELETE\n"
                 "expect message \"Cannot delete sales quotation from voided transaction detail\"\n"
                 "answer OK\n"
                 "close\n"
                 "check sql \"select count(*) from DBA.INTransSQ where Sys = 1\" 1\n");
    // The refusal has to come before the link window opens, so its name may not appear in the
    // transcript.
    EXPECT_EQ(t.find("fINTransSQ"), std::string::npos) << t;

    // Opened on the locked document, the list offers no Insert or Delete.
    Buffers(1, 1);
    // The document is still void from the script above, and Buffers has read it again. Change
    // stays enabled, so a link can still be opened, but OK is disabled.
    Form(FENTU::ChangeRecord, std::string(kWindow) +
                                  "expect disabled INSERT\n"
                                  "expect disabled DELETE\n"
                                  "expect enabled CHANGE\n"
                                  "expect disabled OK\n"
                                  "close\n");
}

}  // namespace
}  // namespace ZEMBRALOKUT::testing
