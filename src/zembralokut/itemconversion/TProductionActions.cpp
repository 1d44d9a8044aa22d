// Posting and unposting an item conversion from its browse: with or without journals, the
// minus-line test, and KORVELANTI's posting in the transaction that decides the state. The window
// that calls them is TProduction.cpp; the rules both browses share are BrowseActions'.
#include <string>

#include "platform/sql/Connection.h"
#include "platform/values/Text.h"
#include "platform/window/Display.h"
#include "platform/window/Prompts.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/GETCONFIG.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/korvelanti/Posting.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/LedgerTables.h"
#include "zembralokut/documents/BrowseActions.h"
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

bool Post(const std::function<void()>& takeFieldValues) {
    if (PostsWithoutJournal()) {
        WritePostedFlag(1);
        window::Note("Posted " + DocumentNo());
        return true;
    }
    if (!SystemErrorAccountPasses()) return false;
    if (Exists(
            StopChecks,
            "select 1 where exists (select 1 from DBA.INTransDtl where SiteID = ? and Sys = ? "
            "and Minus_ = 1 and Transcode = ?)",
            {INT4.SiteID.Str(), std::int64_t{INT4.Sys}, std::int64_t{tables::kIssuedComponent}})) {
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

bool PostOrUnpostDocument(bool unpost, const std::function<void()>& takeFieldValues) {
    if (PostingRequestRefused(unpost)) return true;  // the refreshed row shows what it is now
    return unpost ? Unpost() : Post(takeFieldValues);
}

}  // namespace ZEMBRALOKUT
