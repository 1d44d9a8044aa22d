// The browse's rules and actions that need no window: which action buttons the selected document
// allows, and posting, unposting and voiding the document in the INT4 buffer. The window that
// calls them is TProduction.cpp.
#include <string>

#include "platform/sql/Connection.h"
#include "platform/values/Text.h"
#include "platform/window/Display.h"
#include "platform/window/Prompts.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/GETCONFIG.h"
#include "suite/fentu/GETDETAILAPPROVED.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/korvelanti/Posting.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/LedgerTables.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/DocumentState.h"
#include "zembralokut/itemconversion/TProduction.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GLO;

int Box(std::string_view text, std::string_view caption, window::Icon icon = window::Icon::Error) {
    return window::CurrentPrompter().Message(text, caption, icon, window::BUTTON_OK,
                                             window::BUTTON_OK);
}

bool PostsWithoutJournal() {
    return FENTU::ConfigNumber(FENTU::GETCONFIG(0, "G", "G", "EOP_IN_PostWithoutJurnal")) != 0;
}

std::string Login() { return std::string(GLO.CURRENTLOGIN.Get().SqlText()); }

std::string DocumentNo() { return std::string(values::ClipRight(INT4.TrNo.View())); }

// Only the flag, for sites that keep no journals of their stock documents; decided from the row
// as it is when the flag moves, so a second user's stale Post or Unpost moves nothing.
void WritePostedFlag(std::int16_t posted) {
    sql::Connection& c = FENTU::Connection();
    c.Execute(
        "UPDATE INTransHdr SET Posted = ?, Changed_by = ? WHERE SiteID = ? AND Sys = ? "
        "AND Approved = 1 AND coalesce(Void_, 0) = 0 AND coalesce(Posted, 0) = ?",
        {std::int64_t{posted}, Login(), INT4.SiteID.Str(), std::int64_t{INT4.Sys},
         std::int64_t{posted ? 0 : 1}});
    if (c.Changes() != 1)
        Box(*PostingRefusal(posted == 0, ReadDocumentState(INT4.SiteID.View(), INT4.Sys)),
            "Warning");
}

bool Unpost() {
    if (PostsWithoutJournal()) {
        WritePostedFlag(0);
        window::Note("Unposted " + DocumentNo());
        return true;
    }
    GLT6.Clear();
    GLT6.TrNo = INT4.TrNo.View();
    if (FENTU::Access(GLT6).Fetch("INDEX_1") == FENTU::Level_Benign && GLT6.Posted == 1) {
        Box("Error : Cannot unpost because computer generated journal in G/L has been posted.",
            "Unposting IN Production");
        return false;
    }
    // The routine refuses, in its own transaction, a document that is not posted any more.
    if (Execute(NumberCarrier(), FileErrorChecks, "NoResultCall DBA.IN_UnPosting(?, ?, ?)",
                {INT4.SiteID.Str(), std::int64_t{INT4.Sys}, Login()}) == 0)
        window::Note("Unposted " + DocumentNo());
    return true;
}

}  // namespace

bool SystemErrorAccountPasses() {
    ZQE.Clear();
    ZQE.EntityID = INT4.EntityID.View();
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

namespace {

bool Post(const std::function<void()>& takeFieldValues) {
    if (PostsWithoutJournal()) {
        WritePostedFlag(1);
        window::Note("Posted " + DocumentNo());
        return true;
    }
    if (!SystemErrorAccountPasses()) return false;
    if (Exists(StopChecks,
               "select 1 where exists (select 1 from DBA.INTransDtl where SiteID = ? and Sys = ? "
               "and Minus_ = 1 and Transcode = 8)",
               {INT4.SiteID.Str(), std::int64_t{INT4.Sys}})) {
        Box("There are some details that have minus quantity.|It must be recalculate first.",
            "Warning");
        return false;
    }
    if (takeFieldValues) takeFieldValues();
    try {
        // The state that allows posting is read in the transaction that posts.
        sql::InTransaction(FENTU::Connection(), [&] {
            if (auto why = PostingRefusal(false, ReadDocumentState(INT4.SiteID.View(), INT4.Sys)))
                throw KORVELANTI::PostingRefused(*why);
            KORVELANTI::IN_POST(INT4.SiteID.View(), INT4.Sys);
        });
        window::Note("Posted " + DocumentNo());
    } catch (const std::exception& e) {
        // Posting's own refusals (a closed period, a document posted meanwhile) are the user's
        // to read; nothing was posted.
        Box(e.what(), "Post Inventory Transaction");
    }
    return true;
}

}  // namespace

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
        if (d.approved || d.approvalBegun) {
            b.changeNo = b.voidDoc = false;
            b.post = d.approved;
            if (d.approved) b.unpostCaption = d.posted;
        } else {
            b.post = false;
            const bool open = !d.isVoid;
            b.changeNo = b.voidDoc = open;
            if (!open) b.print = false;
        }
    }
    b.approve = d.hasApproverLine && d.approverIsLogin && !d.posted && !d.isVoid && !d.lineApproved;
    return b;
}

bool PostOrUnpostDocument(bool unpost, const std::function<void()>& takeFieldValues) {
    FENTU::Access(INT4).Fetch("KEY1");
    // The caption said what the user asked for; a row that moved since asks for nothing else.
    if (auto why = PostingRefusal(unpost, ReadDocumentState(INT4.SiteID.View(), INT4.Sys))) {
        Box(*why, "Warning");
        return true;  // the refreshed row shows what it is now
    }
    return unpost ? Unpost() : Post(takeFieldValues);
}

bool VoidSelectedDocument() {
    if (INT4.Approved != 0 || INT4.Posted != 0) return false;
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
        return true;
    }
    Execute(NumberCarrier(), FileErrorChecks, "NoResultCall DBA.IN_Void(?, ?, ?)",
            {INT4.SiteID.Str(), std::int64_t{INT4.Sys}, Login()});
    return true;
}

}  // namespace ZEMBRALOKUT
