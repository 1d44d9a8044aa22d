// The approval of an item-conversion document, shared by the browse, the header form and the save
// of a new document: the approval checks, the approver tests, the approval and unapproval writes,
// the rebuild of the approver lines and the texts of the approval set. The windows own their
// buttons, resets and answers; everything here works on the thread's INT4 buffer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/values/Decimal.h"

namespace ZEMBRALOKUT {

// The largest difference allowed between a document's issued and received value (3 decimals);
// one value for every entry point.
values::Decimal ValueBalanceTolerance();

enum class ApprovalEntry { Browse, Form, OnSave };
enum class ApprovalDirection { Approve, Unapprove };

// How a refusal ends the calling handler. A refusal's box (if it has one) has been shown.
enum class ApprovalVerdict {
    Pass,
    Refused,        // the handler ends with the window manager's own answer
    RefusedNotify,  // the handler answers Level:Notify (5)
};

// The flags of a document's approval-set detail row (ZQAPPROVALSETDTL).
struct ApprovalSetFlags {
    std::int16_t Sequential = 0;
    std::uint8_t Group = 0;
    std::int16_t Partial = 0;
    std::int32_t Minimal = 0;
};

// The approver context a window holds: the login's approver line (number and group) on the
// document and the approval-set flags. The form fills it from LOC:MyApproverNo, LOC:MyGroupNo,
// LOC:Sequential and LOC:Group; the browse keeps its own.
struct ApproverContext {
    std::int16_t MyApproverNo = 0;
    std::uint8_t MyGroupNo = 0;
    std::int16_t Sequential = 0;
    std::uint8_t Group = 0;
};

// GetPK_Approval(site, sys, "IN") and the detail row of that key. Nothing when the key is 0 or
// the row is missing; the caller then keeps the flags it has. `stopOnFetchError` hands a failed
// fetch of the key to the stop prompt (the browse); otherwise it reads as 0.
std::optional<ApprovalSetFlags> ReadApprovalSetFlags(std::string_view siteId, std::int32_t sys,
                                                     bool stopOnFetchError = false);

// What only the header form knows for its form of the checks.
struct FormApprovalInput {
    // Per header extra field 1..4: `lookup`n of the held ZQSETUP row is 1 and the field's lookup
    // button ?CALLLOOKUP:(n+1) is not hidden.
    std::array<bool, 4> codedExtraField{};
    bool bomEmpty = true;  // LOC:BOM is empty (the percentage check runs only then)
};

struct ApprovalCheckResult {
    ApprovalVerdict verdict = ApprovalVerdict::Pass;
    // Form only: 1..4 when an empty coded extra field refused the approval; the form selects
    // ?INT4:STRINGn. No box has been shown then.
    int selectExtraField = 0;
};

// Single checks that the cost-simulation approval shares. Each shows its "Warning" box on a
// refusal. The browse's extra-field check reads the coded fields shown for `documentKind`
// ("Item Conversion", "Cost Simulation"); the form's answers the field (1..4) to select, 0 when
// the fields pass or approval has begun or the document is void.
bool MalformedNumberPasses();
bool BrowseExtraFieldsPass(std::string_view documentKind);
int FormExtraFieldToSelect(const FormApprovalInput& form);

// The approval checks of `entry` on the INT4 document, in that entry's order (malformed number,
// extra fields, lot totals, percentages, lines present, quantities, value balance). The form
// passes `form`; the others pass nothing. The void refusal is not part of the checks.
ApprovalCheckResult RunApprovalChecks(ApprovalEntry entry, const FormApprovalInput* form = nullptr);

// Form: the approver line (INT4 site/sys, MyApproverNo) still exists, belongs to GLO:CURRENTLOGIN
// and has group MyGroupNo. When not, the "Information" box "Approval list changed, Please approve
// again!" has been shown and the form must reset with force and end the handler.
bool ApproverLineStillMine(const ApproverContext& context);

// The approver-order test; passes at once when context.Sequential is not 1.
ApprovalVerdict TestApproverOrder(ApprovalDirection direction, const ApproverContext& context);

// Approval write: when the approver line (INT4 site/sys, MyApproverNo) exists, the INT4 header
// is written to its table, then the line gets Approved 1 and today's date. False when the line
// is missing (nothing written). The database keeps INT4:Approved.
bool WriteApproval(const ApproverContext& context);
// Unapproval write: clears the line's approval and logs it in the exception log ("Supervisor ("
// or "User " text). False when the line is missing, or (with a "Warning" box) when the line is
// another login's and the user is no supervisor.
bool WriteUnapproval(const ApproverContext& context);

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

// The document's line sum from VSUMINTRANSDTL2 (0 when the document has no row).
values::Decimal DocumentLineSum(std::string_view siteId, std::int32_t sys);
// Rebuilds the approver lines of INT4 through INCreate_INTransHdr_Approval with the line sum
// converted from INT4:CurrencyID into GLO:CCY1 at INT4:XRPeriod. A failure shows "File Error"
// and the caller goes on. The caller decides when a rebuild is due. A cost simulation passes
// `amountDivisor` 2: its approvers are chosen by half the converted sum, kept to 4 decimals.
void RebuildApproverLines(const values::Decimal& lineSum, int amountDivisor = 1);

// The texts of group ?GROUP3 "Approval Characteristics".
struct ApprovalCharacteristics {
    bool shown = false;                     // false: GetPK_Approval answered 0, the group is hidden
    std::optional<ApprovalSetFlags> flags;  // the detail row, when it exists
    std::string sequence;                   // ?STRING28
    std::string partial;                    // ?STRING29
    std::optional<std::string> setDescription;  // ?STRING30, when the set exists
};
// For INT4's document and transaction type. The form copies flags into its LOC values.
ApprovalCharacteristics ReadApprovalCharacteristics();

}  // namespace ZEMBRALOKUT
