// The document's values after its lines change: the database values the lines and the header's
// net amount (IN_ValueDocumentLine, or IN_ValueDocument for all lines), and the header buffer takes
// the new net amount, so that the header form's next write keeps it. Windows read values; they
// never compute costs.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/sql/Value.h"

namespace ZEMBRALOKUT {

// What the header form shows of the document's lines, summed by the valuation in the pass that
// gave the net amount, so that the form need not read every line again. A sum over no lines is
// null, as the form's own sums are.
struct DocumentSums {
    std::int64_t lines = 0;
    // The receipts' shares were written after the sums: the value of all lines and the receipts'
    // sums are not those stored (the issued components' are).
    bool receiptsShared = false;
    sql::Value totalValue, issuedValue, issuedQty, receiptValue, receiptQty;
    // Read in the same statement, after the valuation's commit: the status of the session's
    // period and whether the document's approval has begun (an approver line or the header
    // approved), as GETDETAILAPPROVED tests it.
    std::int16_t periodStatus = 0;
    bool approvalBegun = true;
};

// For the document in the INT4 buffer after the line in the INT2 buffer changed; a failure shows
// the driver's message in a "File Error" box and leaves the values as they were. Answers the
// document's sums, or nothing when the valuation gave none (a failure, a posted document).
std::optional<DocumentSums> FollowDocumentValue();

}  // namespace ZEMBRALOKUT
