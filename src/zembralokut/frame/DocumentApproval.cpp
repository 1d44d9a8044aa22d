// Wording and database tests of the approval guard.
#include "zembralokut/frame/DocumentApproval.h"

#include <string>

#include "suite/tables/WorkTables.h"
#include "zembralokut/frame/DirectSql.h"

namespace ZEMBRALOKUT {

// Decides whether a document's lines, lots or sales quotations may change, and words the refusal.
// RefuseDetailChange queries the header for approval and then for the void state, each time
// through HeaderHas and the shared DUM buffer; the first state found, or the first query that
// fails, ends the check. ApprovalRefusal only builds the text and reads no data.
std::string ApprovalRefusal(DetailChange change, bool voided) {
    const std::string state = voided ? "voided" : "approved";
    switch (change) {
        case DetailChange::InsertOrChangeLine:
            return "Cannot insert/update " + state + " transaction detail";
        case DetailChange::InsertLineFromHeader:
            return "Cannot insert detail to " + state + " transaction";
        case DetailChange::DeleteLine:
            return "Cannot delete detail from " + state + " transaction";
        case DetailChange::InsertLot:
            return "Cannot insert lot to " + state + " transaction detail";
        case DetailChange::DeleteLot:
            return "Cannot delete lot from " + state + " transaction detail";
        case DetailChange::InsertLotDetail:
            return "Cannot insert lot detail to " + state + " transaction detail";
        case DetailChange::DeleteLotDetail:
            return "Cannot delete lot detail from " + state + " transaction detail";
        case DetailChange::InsertSalesQuotation:
            return "Cannot insert sales quotation to " + state + " transaction detail";
        case DetailChange::DeleteSalesQuotation:
            return "Cannot delete sales quotation from " + state + " transaction detail";
    }
    return {};
}

namespace {

// The placeholders are bound by position, site first and then Sys, so both tests must keep that
// order. A header that does not exist reads as not approved.
constexpr const char* kApprovedTest =
    "select 1 where exists (select 1 from DBA.INTransHdr where SiteID = ? and Sys = ? and "
    "approved = 1)";
constexpr const char* kVoidTest =
    "select 1 where exists (select 1 from DBA.INTransHdr where SiteID = ? and Sys = ? and "
    "void_ = 1)";

// True when the header has the state, false when not, nullopt when the test itself failed.
std::optional<bool> HeaderHas(const char* test, std::string_view siteId, std::int32_t sys) {
    // Execute is called directly because Exists drops the return code, and a failed test would
    // then look like a header without the state.
    if (Execute(NumberCarrier(), FileErrorChecks, test, {std::string(siteId), std::int64_t{sys}}) !=
        0)
        return std::nullopt;
    return DUM.LongResult != 0;
}

}  // namespace

std::optional<std::string> RefuseDetailChange(DetailChange change, std::string_view siteId,
                                              std::int32_t sys) {
    // Approval is tested first, so a header that is both approved and void is refused as
    // "approved".
    for (bool voided : {false, true}) {
        const auto has = HeaderHas(voided ? kVoidTest : kApprovedTest, siteId, sys);
        if (!has)
            return std::string(
                "The approval of the transaction could not be checked; nothing was changed.");
        // The optional is dereferenced only after the empty case has returned above.
        if (*has) return ApprovalRefusal(change, voided);
    }
    return std::nullopt;
}

}  // namespace ZEMBRALOKUT
