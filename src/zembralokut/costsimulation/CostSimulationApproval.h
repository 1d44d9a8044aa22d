// The approval of a cost simulation for its browse, its header form and the save of a new one: the
// cost-simulation checks (with the remaining-budget test), the automatic posting into budget
// journals after an approval and the approver-line rebuild at half the line sum. The approver
// tests and writes themselves are both kinds' (documents/ApprovalRoutines.h).
#pragma once

#include <cstdint>
#include <functional>

#include "platform/values/Decimal.h"
#include "zembralokut/documents/ApprovalRoutines.h"

namespace ZEMBRALOKUT {

// Refuses no void document, writes no header before the save's approval, checks lines,
// quantities and the remaining budget, and posts automatically after an approval.
extern const ApprovalKind kCostSimulationApproval;

// The checks of a cost simulation on the INT4 document in the entry's order: malformed number,
// extra fields (browse: the "Cost Simulation" kind; form: `form`'s coded fields, only while
// approval has not begun and the document is not void; on save: none), lines and quantities
// (only QT = 0 refuses), remaining budget. Refusals have shown their box, except the form's
// empty extra field (selectExtraField names it, the answer is RefusedNotify).
ApprovalCheckResult RunCostSimulationChecks(ApprovalEntry entry,
                                            const FormApprovalInput* form = nullptr);

// Automatic posting after an approval write: reads "IN_PostCSAutomaticallyApp", "IN_JournalType"
// and "IN_BatchID"; posts INT4 for GLO:CURRENTPERIOD when switched on with both texts set.
// Refused (box shown) when a period has no budget exchange rate or the posting failed; the
// approval stays written. The browse then refreshes its list, the form resets with force.
ApprovalVerdict PostCostSimulationAutomatically();

// Browse: flags into `context` (as ApproveFromBrowse), checks, order test, approval write on the
// table's current header, automatic posting. Pass or a refusal verdict; after a refused posting
// the approval has been written (`approvalWritten` tells the browse to refresh either way).
ApprovalVerdict ApproveCostSimulationFromBrowse(ApproverContext& context, bool& approvalWritten);

// Form, caption "Approve": checks (form form), identity test, order test, write, automatic
// posting. `resetWindow` is set when the identity test failed or the posting was refused (the
// form resets with force). selectExtraField as in RunCostSimulationChecks.
ApprovalVerdict ApproveCostSimulationFromForm(const ApproverContext& context,
                                              const FormApprovalInput& form, bool& resetWindow,
                                              int* selectExtraField = nullptr);

// Form, caption "Unapprove": order test (unapprove direction), then `transferTest` (the form's
// test that no live location transfer refers to the document; may be empty), then the
// unapproval write.
ApprovalVerdict UnapproveCostSimulationFromForm(
    const ApproverContext& context, const std::function<ApprovalVerdict()>& transferTest);

// Save of a new cost simulation with "Immediate Approve": reads the flags into
// context.Sequential and `onSaveGroup`, checks 1, 3, 4, order test, write, automatic posting.
// Neither refuses a void document nor writes the header first. A refusal shows its box only.
void ApproveCostSimulationOnSave(ApproverContext& context, std::uint8_t& onSaveGroup);

// The amount of the approver-line rebuild: half the line sum converted from INT4:CurrencyID
// into GLO:CCY1 at INT4:XRPeriod, to 4 decimals.
// Rebuilds INT4's approver lines through INCreate_INTransHdr_Approval with that amount; the
// caller decides when a rebuild is due (Approved <> 1, approval not begun, not void).
void RebuildCostSimulationApproverLines(const values::Decimal& lineSum);

}  // namespace ZEMBRALOKUT
