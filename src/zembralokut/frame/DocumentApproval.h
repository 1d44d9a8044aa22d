// The approval guard: every change of a document's lines, lots, lot details and sales-quotation
// links first asks the database whether the header is approved or void. Showing the refusal is
// the window's; this file only decides and words it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ZEMBRALOKUT {

enum class DetailChange {
    InsertOrChangeLine,    // the line forms
    InsertLineFromHeader,  // the header form's line list
    DeleteLine,
    InsertLot,
    DeleteLot,
    InsertLotDetail,
    DeleteLotDetail,
    InsertSalesQuotation,
    DeleteSalesQuotation,
};

// The fixed refusal for a change of an approved (or void) document.
std::string ApprovalRefusal(DetailChange change, bool voided);

// Empty when the change may go ahead; otherwise the text to refuse it with. When the test itself
// fails, the driver's message has been shown in a "File Error" box and the change is refused
// too: a guard that cannot see the header's state must not let an approved document change.
std::optional<std::string> RefuseDetailChange(DetailChange change, std::string_view siteId,
                                              std::int32_t sys);

}  // namespace ZEMBRALOKUT
