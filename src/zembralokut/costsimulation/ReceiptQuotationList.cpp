// The sales-quotation links of a cost-simulation receipt line: the list's view and where clause,
// the guards of adding and removing a link, and the line's quantity following the links' total.
// The rules of one link are fINTransSQ's; the receipt line form owns the line.
#include "zembralokut/costsimulation/ReceiptQuotationList.h"

#include <string>
#include <utility>

#include "platform/values/Text.h"
#include "platform/window/Window.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/WorkTables.h"
#include "zembralokut/costsimulation/fINTransSQ.h"
#include "zembralokut/frame/DirectSql.h"

namespace ZEMBRALOKUT {

using values::Decimal;
namespace ev = window::ev;

const char* QuotationListFormat() {
    return "70L(2)|M~Sales Quotation No~@s15@40R(2)|M~Line No~L(2)@n-14@60R(2)|M~Qty~R(4)@n-25.4@"
           "30L(2)|M~Unit ID~@s5@70L(2)|M~Manual Ref~@s25@320L(2)|M~Remarks~@s80@";
}

ReceiptQuotationList::ReceiptQuotationList(const LineFormLink& link, int listControl, int quantity)
    : link_(link), listControl_(listControl), quantity_(quantity) {}

int ReceiptQuotationList::Insert() {
    if (!link_.form.InAcceptAllPass()) {
        if (auto refusal = RefuseLineChange(DetailChange::InsertSalesQuotation)) {
            Win().Message(*refusal);
            return FENTU::Refused;
        }
        // The link refers to the line's row: it must hold what the form shows.
        if (link_.storeLine)
            link_.storeLine();
        else
            FENTU::Access(INT2).Update();
    }
    return VLBSQL1::Insert();
}

int ReceiptQuotationList::Delete() {
    if (!link_.form.InAcceptAllPass())
        if (auto refusal = RefuseLineChange(DetailChange::DeleteSalesQuotation)) {
            Win().Message(*refusal);
            return FENTU::Refused;
        }
    const int rc = VLBSQL1::Delete();
    link_.form.Reset(true);
    ResetQueue();
    Win().Post(ev::NewSelection, Control());
    return rc;
}

std::uint8_t ReceiptQuotationList::CallUpdate(std::uint8_t action) {
    FENTU::GLOBALREQUEST = action;
    fINTransSQ();
    const std::uint8_t response = FENTU::GLOBALRESPONSE;
    if (action == FENTU::ChangeRecord && response == FENTU::RequestCompleted)
        RefillKeepingPosition();
    if (!link_.form.InAcceptAllPass()) FollowLinks();
    link_.form.Reset(true);
    FENTU::GLOBALRESPONSE = response;
    return response;
}

// Whatever the link form answered: a cancelled form leaves the total as it was, and then the
// line is not written.
void ReceiptQuotationList::FollowLinks() {
    const std::optional<Decimal> sum = LinkedQuantity();
    if (!sum || *sum == Decimal(INT2.QTY)) return;
    FollowLotTotal(*sum, link_.qtyUnit(), link_.unitSet(), link_.secondaryUnitMode());
    Win().Redisplay();
    if (link_.storeLine)
        link_.storeLine();
    else
        FENTU::Access(INT2).Update();
    if (quantity_) Win().Post(ev::Accepted, quantity_);
}

void SetupQuotationBrowse(ReceiptQuotationList& list) {
    BeginLineListSetup(list, list.Link(), "SQL11", list.ListControl(),
                       FENTU::BrowseView(INTRANSSQ_Record::Desc()));
    list.AddSelectField("INTSQ:SiteID", "INTSQ:KEY1");
    for (const char* f : {"INTSQ:Sys", "INTSQ:LineNo", "INTSQ:SQNo", "INTSQ:SQLineNo", "INTSQ:QT",
                          "INTSQ:UnitID", "INTSQ:QTY", "INTSQ:ManualRef", "INTSQ:Remarks"})
        list.AddSelectField(f);
    int column = 0;
    for (const char* f : {"INTSQ:SQNo", "INTSQ:SQLineNo", "INTSQ:QT", "INTSQ:UnitID",
                          "INTSQ:ManualRef", "INTSQ:Remarks"})
        list.AddQueueField(f, ++column);
    for (const char* f : {"INTSQ:SiteID", "INTSQ:Sys", "INTSQ:LineNo", "INTSQ:QTY"})
        list.AddQueueField(f, 0);
    list.SetFilterScope(1);
    EndLineListSetup(list);
    list.SetWhereClause(R"(INTSQ."SiteID" = ? AND INTSQ."Sys" = ? AND INTSQ."LineNo" = ?)",
                        LineListKey());
}

std::optional<Decimal> LinkedQuantity() {
    if (Execute(DecimalCarrier(), FileErrorChecks,
                "select isnull(sum(Qty), 0) from DBA.INTransSQ where SiteID = ? and Sys = ? and "
                "LineNo = ?",
                LineListKey()) != 0)
        return std::nullopt;
    return Decimal(DUM.DecimalResult);
}

}  // namespace ZEMBRALOKUT
