// The item-conversion document browse, the entry window of item conversion: its controls, the
// rule that sets its action buttons for the selected document, and its post, unpost and void
// actions on the INT4 document. The header form and the approval checks are elsewhere.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace ZEMBRALOKUT {

// Lists the production documents of the current period the login may see; runs until closed.
void TProduction();

// The header form the browse calls for insert, change and delete after setting GLOBALREQUEST:
// fProduction(0). A test may put its own in place on its thread; empty restores the form.
void SetTProductionForm(std::function<void()> form);

enum TProductionControls {
    TPR_SEARCHPROMPT = 1,
    TPR_LOCATOR,
    TPR_BUTTONLOCATORCLEAR,
    TPR_VLBSORTPROMPT,
    TPR_SORTLIST,
    TPR_SORTBUTTON,
    TPR_SHEET,
    TPR_TAB_GENERAL,
    TPR_LIST,
    TPR_PREVIEW,
    TPR_APPROVE,
    TPR_GROUP1,
    TPR_PRINT,
    TPR_POST,
    TPR_EXIT,
    TPR_GROUP3,
    TPR_PRINT2,
    TPR_PRINT3,
    TPR_PRINT4,
    TPR_PRINT5,
    TPR_VOID,
    TPR_CHANGETRNO,
    TPR_INSERT,
    TPR_CHANGE,
    TPR_DELETE,
    TPR_SELECT,
};

// What the selection rules know of the selected row.
struct SelectedDocument {
    bool listEmpty = false;
    bool periodOpen = false;   // the current period was found with status 0
    bool headerFound = false;  // re-read from the table (open period only)
    bool approved = false;
    bool approvalBegun = false;  // GETDETAILAPPROVED answered 1
    bool posted = false;
    bool printed = false;
    bool isVoid = false;
    bool useFormSet = false;  // GLO:USEFORMSET is 1
    // The login's approver line on the document.
    bool hasApproverLine = false;
    bool approverIsLogin = false;  // its ApproverID is the login, in capitals
    bool lineApproved = false;
    // The print permissions and whether ?GROUP1 is shown (either permission held).
    bool mayPrint = false;
    bool mayReprint = false;
    bool printGroupShown = false;
};

// The buttons' states the rules set; an empty member is left as it is.
struct BrowseButtons {
    std::optional<bool> preview, approve, print, post, voidDoc, changeNo, group3;  // enabled
    std::optional<bool> printHidden;
    std::optional<bool> reprintCaption;  // ?PRINT shows the reprint caption (else the print one)
    std::optional<bool> unpostCaption;   // ?POST reads "&Unpost" (else "&Post")
};

BrowseButtons DecideBrowseButtons(const SelectedDocument& d);

// ?POST on the INT4 document: `unpost` is what the button's caption offered. The request is
// refused with a message, and the list refreshed, when the document's state no longer allows it
// (another user posted, unposted, unapproved or voided it); that is decided again in the
// transaction that posts or unposts. With "EOP_IN_PostWithoutJurnal" only the Posted flag is
// written; otherwise the journal test, or the error-account and minus-line tests and
// KORVELANTI's IN_POST (after `takeFieldValues`). Answers false when a refusal of those tests
// ended it (no refresh follows).
bool PostOrUnpostDocument(bool unpost, const std::function<void()>& takeFieldValues);

// The posting test both document browses share: when INT4's entity exists, its system error
// account must be an account, else the "Post Inventory Transaction" box and false.
bool SystemErrorAccountPasses();

// ?VOID on the INT4 document: nothing for an approved, posted or approval-begun document; else
// the confirmation and IN_Void. Answers whether the list is to be refreshed.
bool VoidSelectedDocument();

}  // namespace ZEMBRALOKUT
