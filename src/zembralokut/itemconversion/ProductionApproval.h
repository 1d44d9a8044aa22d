// The approval of an item-conversion document for the browse, the header form and the save of a
// new document: its kind on the shared approval (documents/ApprovalRoutines.h) and the entry
// points the item-conversion windows call.
#pragma once

#include <cstdint>

#include "platform/values/Decimal.h"
#include "zembralokut/documents/ApprovalRoutines.h"

namespace ZEMBRALOKUT {

// Refuses a void document on the form and the save, writes the header before the save's
// approval, and checks lot totals, percentages, both line kinds, quantities and the value
// balance after the checks both kinds make.
extern const ApprovalKind kItemConversionApproval;

// The largest difference allowed between a document's issued and received value (3 decimals);
// one value for every entry point.
values::Decimal ValueBalanceTolerance();

// The approval checks of `entry` on the INT4 document, in that entry's order (malformed number,
// extra fields, lot totals, percentages, lines present, quantities, value balance). The form
// passes `form`; the others pass nothing. The void refusal is not part of the checks.
ApprovalCheckResult RunApprovalChecks(ApprovalEntry entry, const FormApprovalInput* form = nullptr);

// Entry points, complete. Each refuses a void document first where its entry does.
// Browse: reads the flags into `context` (keeping Sequential when the document has none, Group
// then 0), runs the checks, the order test and the write.
ApprovalVerdict ApproveFromBrowse(ApproverContext& context);
// Form, caption "Approve": void refusal (silent, Notify), checks, identity test, order test,
// write. `resetWindow` is set when the identity test failed (the form resets with force).
ApprovalVerdict ApproveFromForm(const ApproverContext& context, const FormApprovalInput& form,
                                bool& resetWindow);
// Form, caption "Unapprove": void refusal, order test (unapprove direction), unapproval write.
ApprovalVerdict UnapproveFromForm(const ApproverContext& context);
// Save of a new document with "Immediate Approve": writes the header, reads the flags into
// context.Sequential and `onSaveGroup` (the routine's own group flag, kept by the form, 0 when
// the form opens), runs checks 1, 3, 5, 6, 7 (no "STD" exemption), the order test and the write.
// A refusal shows its box; the save goes on either way.
void ApproveOnSave(ApproverContext& context, std::uint8_t& onSaveGroup);

}  // namespace ZEMBRALOKUT
