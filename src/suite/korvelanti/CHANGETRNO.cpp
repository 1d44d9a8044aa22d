// The renumbering dialog and its one guarded update of INTRANSHDR.
#include "suite/korvelanti/CHANGETRNO.h"

#include <cctype>

#include "platform/sql/Connection.h"
#include "platform/window/Window.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/tables/DocumentTables.h"

namespace KORVELANTI {
namespace {

using FENTU::GoOn;
using FENTU::Refused;
using FENTU::RefuseOpen;
using FENTU::WINDOWMANAGER;
using window::Kind;

// Returns its own copy, so the dialog's saved key does not depend on the buffer it was read from.
std::string Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

// Asks for a new number for the document held in the global INT4 record. InitFiles fixes which
// document that is, and TakeCompleted checks, stores and reports; a refusal keeps the user in the
// dialog with the entry selected.
class RenumberDialog final : public WINDOWMANAGER {
  public:
    using WINDOWMANAGER::WINDOWMANAGER;

    // Public because CHANGETRNO binds the entry control to it; TakeCompleted reads the typed
    // number from here.
    values::CString<16> newTrNo;

  protected:
    int InitFiles() override {
        site_ = Trimmed(INT4.SiteID.View());
        sys_ = INT4.Sys;
        if (site_.empty() || sys_ == 0) {
            Win().Message("No transaction is chosen.", "Warning", window::Icon::Exclamation);
            return RefuseOpen;
        }
        SetOkControl(CTN_OK);
        SetCancelControl(CTN_CANCEL);
        return GoOn;
    }

    int TakeCompleted() override {
        const std::string typed = Trimmed(newTrNo.View());
        if (auto refusal = RefuseTrNoForm(typed)) return Refuse(*refusal, false);
        // An unchanged number skips the database and completes normally. The comparison is
        // case-sensitive, so changing "ab1" to "AB1" does go through the update.
        if (typed != Trimmed(INT4.TrNo.View())) {
            RenumberResult result = RenumberResult::Gone;
            try {
                result = RenumberDocument(site_, sys_, typed);
            } catch (const sql::SqlError& e) {
                Win().Message(e.what(), "File Error", window::Icon::Error);
                return Refused;
            }
            switch (result) {
                case RenumberResult::Taken:
                    return Refuse("Transaction No already exists", true);
                case RenumberResult::Gone:
                    return Refuse("This record is no longer available.", false);
                case RenumberResult::Stored:
                    // The record in memory follows only once the row is stored, so after a refusal
                    // or a database error it still shows the old number.
                    INT4.TrNo = typed;
                    break;
            }
        }
        return WINDOWMANAGER::TakeCompleted();
    }

  private:
    // Returns Refused so that callers can report and leave in one statement. The entry is cleared
    // only for a number already taken; otherwise the typed text stays for correction.
    int Refuse(const std::string& text, bool clear) {
        Win().Message(text, "Warning", window::Icon::Exclamation);
        if (clear) {
            newTrNo.Clear();
            Win().Redisplay(CTN_NEWTRNO);
        }
        Win().Select(CTN_NEWTRNO);
        return Refused;
    }

    std::string site_;
    std::int32_t sys_ = 0;
};

}  // namespace

// An empty optional means the form is acceptable. Blanks are trimmed first, so " :5" is refused
// just like ":5".
std::optional<std::string> RefuseTrNoForm(std::string_view newTrNo) {
    const std::string n = Trimmed(newTrNo);
    if (n.empty()) return std::string("Transaction No cannot be empty.");
    if (n.front() == ':') return std::string("Transaction No cannot begin with \":\".");
    return std::nullopt;
}

RenumberResult RenumberDocument(std::string_view site, std::int32_t sys, std::string_view newTrNo) {
    auto& db = FENTU::Connection();
    const std::string number = Trimmed(newTrNo), siteId = Trimmed(site);
    // The duplicate test sits inside the update, so no separate select has to run before the
    // write. It ignores case and covers all sites, but leaves out the document itself, which may
    // therefore change only the case of its own number. The values are positional: number, site
    // and Sys appear twice, in marker order.
    db.Execute(
        "update DBA.INTransHdr set TrNo = ? where SiteID = ? and Sys = ? and not exists (select 1 "
        "from DBA.INTransHdr o where upper(o.TrNo) = upper(?) and not (o.SiteID = ? and "
        "o.Sys = ?))",
        {number, siteId, std::int64_t{sys}, number, siteId, std::int64_t{sys}});
    // Read before the next statement runs, as it refers to the update just executed.
    if (db.Changes() == 1) return RenumberResult::Stored;
    const sql::Value present = db.Scalar(
        "select 1 from DBA.INTransHdr where SiteID = ? and Sys = ?", {siteId, std::int64_t{sys}});
    // No row changed, for one of two reasons: if the document is still there, the duplicate test
    // stopped the update; if not, it was deleted.
    return sql::IsNull(present) ? RenumberResult::Gone : RenumberResult::Taken;
}

// The controls are bound straight to INT4.TrNo and the dialog's field, so both must outlive Run.
// The caller learns the outcome from GLOBALRESPONSE.
void CHANGETRNO() {
    window::Window w("Change Transaction No", "CHANGETRNO");
    RenumberDialog dialog(w);
    w.Add(Kind::Prompt, CTN_PROMPTS).SetText("Transaction No:");
    w.Add(Kind::String, CTN_INT4_TRNO, "?INT4:TRNO").SetPicture("@s15").Bind(INT4.TrNo);
    w.Add(Kind::Prompt, CTN_PROMPTS + 1).SetText("&New Transaction No:");
    w.Add(Kind::Entry, CTN_NEWTRNO, "?NEWTRNO").SetPicture("@s15").Bind(dialog.newTrNo);
    w.Add(Kind::Button, CTN_OK, "?OK").SetText("&OK");
    w.Add(Kind::Button, CTN_CANCEL, "?CANCEL").SetText("Cancel");
    FENTU::GLOBALRESPONSE = static_cast<std::uint8_t>(dialog.Run());
}

}  // namespace KORVELANTI
