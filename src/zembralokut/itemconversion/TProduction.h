// The item-conversion document browse, the entry window of item conversion: its controls and its
// post and unpost actions on the INT4 document. The shared button rule and void action are
// BrowseActions'; the header form and the approval checks are elsewhere.
#pragma once

#include <functional>

#include "zembralokut/documents/BrowseActions.h"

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

// ?POST on the INT4 document: `unpost` is what the button's caption offered. The request is
// refused with a message, and the list refreshed, when the document's state no longer allows it
// (another user posted, unposted, unapproved or voided it); that is decided again in the
// transaction that posts or unposts. With "EOP_IN_PostWithoutJurnal" only the Posted flag is
// written; otherwise the journal test, or the error-account and minus-line tests and
// KORVELANTI's IN_POST (after `takeFieldValues`). Answers false when a refusal of those tests
// ended it (no refresh follows).
bool PostOrUnpostDocument(bool unpost, const std::function<void()>& takeFieldValues);

}  // namespace ZEMBRALOKUT
