// The approval of a document of either kind, for its browse, its header form and the save of a new
// one: the checks both kinds make, the approver tests, the approval and unapproval writes, the
// rebuild of the approver lines, the texts of the approval set, and the entry points, which take
// what differs from an ApprovalKind. The windows own their buttons, resets and answers;
// everything here works on the thread's INT4 buffer.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sql/Value.h"
#include "platform/values/Decimal.h"
#include "platform/window/Prompts.h"

namespace ZEMBRALOKUT {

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

// Single checks of both kinds. Each shows its "Warning" box on a refusal. The browse's extra-field
// check reads the coded fields shown for `documentKind`
// ("Item Conversion", "Cost Simulation"); the form's answers the field (1..4) to select, 0 when
// the fields pass or approval has begun or the document is void.
bool MalformedNumberPasses();
bool BrowseExtraFieldsPass(std::string_view documentKind);
int FormExtraFieldToSelect(const FormApprovalInput& form);

// Pieces the kinds' own checks are made of.
namespace approval {
// A refusal's "Warning" box.
void Warning(std::string_view text, window::Icon icon = window::Icon::Error);
// INT4's key as the checks bind it.
std::string Site();
sql::Value Sys();
// Refuses with "One or more item(s) has no quantity." when a line of INT4 meets
// `noQuantity`, a fixed condition on the line's QT.
bool QuantitiesPass(std::string_view noQuantity);
}  // namespace approval

// What sets a document kind's approval apart from the other's.
struct ApprovalKind {
    // The kind the browse's extra-field check reads the coded fields for.
    const char* name;
    // The form's approve and unapprove refuse a void document (Notify, no box) and the save
    // approves none.
    bool refusesVoid;
    // The save's approval writes the header to its table before anything else.
    bool writesHeaderOnSave;
    // The kind's own checks, after the malformed number and the extra fields.
    ApprovalVerdict (*ownChecks)(ApprovalEntry entry, const FormApprovalInput* form);
    // What follows a written approval (may be null); a refusal has shown its box and the
    // approval stays written.
    ApprovalVerdict (*afterApproval)();
};

// The approval checks of `entry` on the INT4 document: malformed number, extra fields (browse:
// those shown for the kind; form: `form`'s coded fields), then the kind's own. The form passes
// `form`; the others pass nothing. The void refusal is not part of the checks.
ApprovalCheckResult RunDocumentApprovalChecks(const ApprovalKind& kind, ApprovalEntry entry,
                                              const FormApprovalInput* form = nullptr);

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

// Entry points, complete, for a document of `kind`.
// Browse: reads the flags into `context` (keeping Sequential when the document has none, Group
// then 0), runs the checks, the order test, the write on the table's current header and what
// follows it. `approvalWritten` tells the browse to refresh even when what followed refused.
ApprovalVerdict ApproveDocumentFromBrowse(const ApprovalKind& kind, ApproverContext& context,
                                          bool& approvalWritten);
// Form, caption "Approve": void refusal, checks, identity test, order test, write, what follows.
// `resetWindow` is set when the identity test failed or what followed refused (the form resets
// with force). `selectExtraField`, when given, gets the empty coded field to select (0 none).
ApprovalVerdict ApproveDocumentFromForm(const ApprovalKind& kind, const ApproverContext& context,
                                        const FormApprovalInput& form, bool& resetWindow,
                                        int* selectExtraField = nullptr);
// Form, caption "Unapprove": void refusal, order test (unapprove direction), `transferTest`
// (may be empty), unapproval write.
ApprovalVerdict UnapproveDocumentFromForm(const ApprovalKind& kind, const ApproverContext& context,
                                          const std::function<ApprovalVerdict()>& transferTest);
// Save of a new document with "Immediate Approve": void refusal, the header write where the kind
// asks for it, the flags into context.Sequential and `onSaveGroup` (the routine's own group
// flag, kept by the form, 0 when the form opens), checks, order test, write, what follows. A
// refusal shows its box; the save goes on either way.
void ApproveDocumentOnSave(const ApprovalKind& kind, ApproverContext& context,
                           std::uint8_t& onSaveGroup);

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
