// The "Sales Quotation" tab of a cost-simulation receipt line: the list of the line's links to
// sales-quotation lines, the approval and void guards of adding and removing one, and the line's
// quantity that follows the linked quantities after each link form. The link form is fINTransSQ.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/values/Decimal.h"
#include "suite/fentu/VLBSQL1.h"
#include "zembralokut/documents/LineLists.h"

namespace ZEMBRALOKUT {

// The list format as the window stores it: quotation number, its line, quantity, unit, manual
// reference, remarks.
const char* QuotationListFormat();

// Rows of INTRANSSQ of the line in INT2. Insert and Delete refuse on an approved, approval-begun
// or void document (outside the accept-all pass); Insert writes the line row first so that the
// link belongs to a stored line. After every link form (outside the accept-all pass) the line's
// QTY becomes the links' total, QT that total in the line's unit, QTY2 = QTY in secondary-unit
// mode 2; when that changed the line is written and `quantity`'s accepted event is posted.
class ReceiptQuotationList : public FENTU::VLBSQL1 {
  public:
    ReceiptQuotationList(const LineFormLink& link, int listControl, int quantity);

    int Insert() override;
    int Delete() override;
    std::uint8_t CallUpdate(std::uint8_t action) override;

    const LineFormLink& Link() const { return link_; }
    int ListControl() const { return listControl_; }

  private:
    void FollowLinks();

    LineFormLink link_;
    int listControl_;
    int quantity_;
};

// The view, fields and where clause (the line's key, bound, taken now from INT2).
void SetupQuotationBrowse(ReceiptQuotationList& list);

// The sum of QTY over the links of the line in INT2 (0 without links); nullopt when the
// statement failed, after the driver's message in a "File Error" box.
std::optional<values::Decimal> LinkedQuantity();

}  // namespace ZEMBRALOKUT
