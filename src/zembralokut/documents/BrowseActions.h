// The rules and actions both document browses share that need no window: which action buttons
// the selected document allows, the test that a posting request still stands, the posting test
// of the entity's error account, and voiding the document in the INT4 buffer.
#pragma once

#include <optional>

namespace ZEMBRALOKUT {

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

// ?POST's first step: re-reads INT4 and answers whether the request (`unpost`: what the caption
// offered) is refused because another user posted, unposted, unapproved or voided the document
// since; the "Warning" box has been shown then. The posting routines decide again in their own
// transactions.
bool PostingRequestRefused(bool unpost);

// The posting test both document browses share: when INT4's entity exists, its system error
// account must be an account, else the "Post Inventory Transaction" box and false.
bool SystemErrorAccountPasses();

// ?VOID on the INT4 document: nothing for an approved, posted or approval-begun document; else
// the confirmation and IN_Void. Answers whether the list is to be refreshed.
bool VoidSelectedDocument();

}  // namespace ZEMBRALOKUT
