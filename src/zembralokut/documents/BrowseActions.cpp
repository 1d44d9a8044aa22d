// The browse rules and actions both document kinds share: the button rule for the selected
// document, the posting request's re-test, the error-account test and the void action.
#include "zembralokut/documents/BrowseActions.h"

#include <cstdint>
#include <string>

#include "platform/window/Prompts.h"
#include "suite/fentu/GETDETAILAPPROVED.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/LedgerTables.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/DocumentState.h"

namespace ZEMBRALOKUT {
namespace {

int Box(std::string_view text, std::string_view caption, window::Icon icon = window::Icon::Error) {
    return window::CurrentPrompter().Message(text, caption, icon, window::BUTTON_OK,
                                             window::BUTTON_OK);
}

}  // namespace

// Decides in order: empty list, closed period, open period. The two early returns leave some
// members empty, and ApplyButtons then keeps those controls as the last selection left them; an
// empty list, for one, changes neither the print caption nor the post caption.
BrowseButtons DecideBrowseButtons(const SelectedDocument& d) {
    BrowseButtons b;
    if (d.listEmpty) {
        b.preview = b.approve = b.print = b.post = b.voidDoc = b.changeNo = b.group3 = false;
        return b;
    }
    b.preview = true;
    const bool formSet = d.useFormSet && !d.isVoid;
    auto printButton = [&] {
        b.print = true;
        // A printed document needs the reprint right, an unprinted one the print right: with
        // mayPrint true and mayReprint false, a printed document hides ?PRINT. When the group is
        // hidden already, the button's own state stays untouched.
        if (d.printGroupShown) b.printHidden = !(d.printed ? d.mayReprint : d.mayPrint);
        b.reprintCaption = d.printed;
    };
    if (!d.periodOpen) {
        b.changeNo = b.voidDoc = b.post = b.approve = false;
        b.group3 = formSet;
        printButton();
        return b;
    }
    if (!d.headerFound) {
        b.changeNo = b.voidDoc = b.print = b.preview = b.post = b.group3 = false;
    } else {
        b.group3 = formSet;
        printButton();
        // An approval only begun locks the number and voiding just as a finished one does, but
        // posting waits for approved to be true.
        if (d.approved || d.approvalBegun) {
            b.changeNo = b.voidDoc = false;
            b.post = d.approved;
            if (d.approved) b.unpostCaption = d.posted;
        } else {
            b.post = false;
            const bool open = !d.isVoid;
            b.changeNo = b.voidDoc = open;
            // Has to follow printButton, which enabled printing for any document whose header was
            // found.
            if (!open) b.print = false;
        }
    }
    // Set for both outcomes of the header read. The login needs a line of its own that is still
    // unapproved; a posted or void document blocks it whatever the line says.
    b.approve = d.hasApproverLine && d.approverIsLogin && !d.posted && !d.isVoid && !d.lineApproved;
    return b;
}

bool PostingRequestRefused(bool unpost) {
    FENTU::Access(INT4).Fetch("KEY1");
    // The caption said what the user asked for; a row that moved since asks for nothing else.
    if (auto why = PostingRefusal(unpost, ReadDocumentState(INT4.SiteID.View(), INT4.Sys))) {
        Box(*why, "Warning");
        return true;
    }
    return false;
}

bool SystemErrorAccountPasses() {
    ZQE.Clear();
    ZQE.EntityID = INT4.EntityID.View();
    // An entity that is not found skips the account test, and the answer is then true.
    if (FENTU::Access(ZQE).Fetch("KEY1") == FENTU::Level_Benign) {
        GLC7.Clear();
        GLC7.COAID = ZQE.ErrorCOAID;
        if (FENTU::Access(GLC7).Fetch("KEY1") != FENTU::Level_Benign) {
            Box("Error : Field System Error Account in Entities has not been set",
                "Post Inventory Transaction");
            return false;
        }
    }
    return true;
}

bool VoidSelectedDocument() {
    if (INT4.Approved != 0 || INT4.Posted != 0) return false;
    // Starts as begun, so a call that throws leaves 1 here and the test below ends the action
    // before the question is asked.
    std::int16_t begun = 1;
    try {
        begun = FENTU::GETDETAILAPPROVED("IN", INT4.Sys, INT4.SiteID.View());
    } catch (const std::exception& e) {
        window::CurrentPrompter().Stop(e.what());  // not known: not voided
    }
    if (begun != 0) return false;
    if (window::CurrentPrompter().Message(
            "Are you sure you want to void this record ?|Voided records can not be restored.",
            "Void", window::Icon::Question, window::BUTTON_YES | window::BUTTON_NO,
            window::BUTTON_NO) != window::BUTTON_YES)
        return false;
    // Another user may have approved, posted or voided it while the question was open; the
    // routine decides once more in its own transaction.
    const std::optional<DocumentState> now = ReadDocumentState(INT4.SiteID.View(), INT4.Sys);
    if (!now || now->approved || now->posted || now->voided) {
        Box(ChangedByAnotherUser(!now          ? "It is no longer available."
                                 : now->voided ? "It has been voided already."
                                               : "It is approved or posted now."),
            "Warning");
        // True although nothing was voided here: the selected row is out of date, and the caller
        // refreshes the list on true.
        return true;
    }
    Execute(NumberCarrier(), FileErrorChecks, "NoResultCall DBA.IN_Void(?, ?, ?)",
            {INT4.SiteID.Str(), std::int64_t{INT4.Sys},
             std::string(FENTU::GLO.CURRENTLOGIN.Get().SqlText())});
    return true;
}

}  // namespace ZEMBRALOKUT
