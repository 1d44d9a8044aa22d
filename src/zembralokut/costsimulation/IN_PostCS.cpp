// IN_PostCS: the dialog "Post Transaction" that posts one cost simulation into budget journals
// over a period range. Its refusals are tested before the call; the database procedure
// IN_PostingCS does the posting (and refuses again on its own).
#include "zembralokut/costsimulation/IN_PostCS.h"

#include <string>

#include "platform/values/Text.h"
#include "platform/window/Prompts.h"
#include "platform/window/Window.h"
#include "suite/fentu/FILEDROPCLASS.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/LedgerTables.h"
#include "suite/tables/WorkTables.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/WindowProtocol.h"
#include "zembralokut/lookups/DocumentLookups.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GLO;
using FENTU::GoOn;
using FENTU::Refused;
using window::Kind;

// Shows the document's period as a fixed start, takes an end period, a journal type and a batch,
// and posts on OK. IN_PostCS binds the controls to PostDialog's public fields, so what the user
// enters lands there directly. InitWindow loads the header and fills both lists; ToPeriodAccepted
// corrects the end period as it is entered. Post then tests the choices, the exchange rates and
// the period states, in that order, before it calls the database. A refusal at any of these steps
// leaves the window open for another try.
enum Controls {
    PCS_FROMPERIODID = 1,
    PCS_FROMPERIODDESC,
    PCS_TOPERIODID,
    PCS_TOPERIOD_LOOKUP,
    PCS_TOPERIODDESC,
    PCS_JOURNALTYPE,
    PCS_BATCH,
    PCS_OK,
    PCS_CANCEL,
    // Stays last: the four labels take this number and the next three (10 to 13), so a control
    // added after it would share a number with a label.
    PCS_PROMPTS,
};

// The same clipped login filters both drop lists and is handed to the posting routine.
std::string Login() { return values::Clip(GLO.CURRENTLOGIN.Get().View()); }

class PostDialog final : public FENTU::WINDOWMANAGER {
  public:
    PostDialog(window::Window& w, std::string site, std::int32_t sys)
        : WINDOWMANAGER(w),
          site_(std::move(site)),
          sys_(sys),
          journalView_(data::Ref(GLJ)),
          batchView_(data::Ref(GLB2)) {}

    // Public because IN_PostCS binds the window's controls to them. Each text is one longer than
    // its picture, such as 26 for @s25.
    std::int32_t FROMPERIODID = 0, TOPERIODID = 0;
    values::CString<26> FROMPERIODDESC, TOPERIODDESC;
    values::CString<41> JOURNALTYPEDESC;
    values::CString<51> BATCHDESC;

  protected:
    int InitFiles() override {
        for (FENTU::RELATIONMANAGER* r :
             {&FENTU::Relate(DUM), &FENTU::Relate(GLB2), &FENTU::Relate(GLJ), &FENTU::Relate(INT4),
              &FENTU::Relate(ZQP)})
            UseTable(*r);
        SetOkControl(PCS_OK);
        SetCancelControl(PCS_CANCEL);
        // Clears what an earlier window left in the shared request and response; IN_PostCS sets
        // the response again when the dialog ends.
        FENTU::GLOBALREQUEST = 0;
        FENTU::GLOBALRESPONSE = 0;
        return GoOn;
    }

    int InitWindow() override {
        INT4.Clear();
        INT4.SiteID = site_;
        INT4.Sys = sys_;
        FENTU::Access(INT4).TryFetch("KEY1");
        // The date and period are copied out of the shared INT4 buffer, so the later checks do not
        // depend on what it holds by then.
        trDate_ = INT4.TrDate;
        FROMPERIODID = INT4.PeriodID;
        FROMPERIODDESC = PeriodDescription(FROMPERIODID).value_or("");
        // The range starts as one period: for a document in period 5, OK without further entry
        // posts 5 to 5.
        TOPERIODID = FROMPERIODID;
        TOPERIODDESC = FROMPERIODDESC.View();
        journalView_.AddJoin(data::Ref(GLJU), R"(GLJU."JournalType" = GLJ."JournalType")");
        journalView_.SetOrder("GLJ:JournalType");
        // Offers only budget journal types linked to this login. A null Budget_ counts as 0 and
        // drops the row; a null Numbering counts as empty and keeps it.
        journalView_.SetCondition(R"(GLJU."LoginID" = ? AND coalesce(GLJ."Budget_", 0) = 1 AND )"
                                  R"(coalesce(GLJ."Numbering", '') <> '1')",
                                  {Login()});
        journalDrop_.Init(PCS_JOURNALTYPE, journalView_, "GLJ:Description", "GLJ:Description");
        AddItem(journalDrop_);
        batchView_.AddJoin(data::Ref(GLBU), R"(GLBU."BatchID" = GLB2."BatchID")");
        batchView_.SetOrder("GLB2:BatchID");
        batchView_.SetCondition(R"(GLBU."LoginID" = ?)", {Login()});
        batchDrop_.Init(PCS_BATCH, batchView_, "GLB2:Description", "GLB2:Description");
        AddItem(batchDrop_);
        Win().Redisplay();
        return GoOn;
    }

    // The periods from the document's own one upward.
    int Run(int, int request) override {
        // The lookup number is ignored, as the dialog has just this one lookup.
        return RunNumberedLookup(*this, request, [this] { SelectZQPeriodFrom(FROMPERIODID); });
    }

    int TakeAccepted() override {
        // The accept-all pass neither corrects the end period nor opens the lookup, which is why
        // Post tests the range again.
        if (!InAcceptAllPass()) {
            if (Field() == PCS_TOPERIODID) ToPeriodAccepted();
            if (Field() == PCS_TOPERIOD_LOOKUP) {
                if (Run(1, FENTU::SelectRecord) == FENTU::RequestCompleted)
                    TOPERIODID = ZQP.PeriodID;
                // Runs after a cancelled lookup too, then on the unchanged number. It must follow
                // the copy from ZQP, because it clears that buffer.
                ToPeriodAccepted();
            }
        }
        return WINDOWMANAGER::TakeAccepted();
    }

    // OK: the checks and the posting; a refusal keeps the dialog open.
    int TakeCompleted() override {
        // Any nonzero answer from Post skips the base class's completion.
        if (int rc = Post()) return rc;
        return WINDOWMANAGER::TakeCompleted();
    }

  private:
    // Overwrites the ZQP buffer. An unknown period gives nullopt, which differs from a known
    // period with an empty description.
    static std::optional<std::string> PeriodDescription(std::int32_t id) {
        ZQP.Clear();
        ZQP.PeriodID = id;
        if (FENTU::Access(ZQP).TryFetch("KEY1") != FENTU::Level_Benign) return std::nullopt;
        return values::Clip(ZQP.Description.View());
    }

    // The range can only move forward from the document's own period.
    void ToPeriodAccepted() {
        const auto desc = PeriodDescription(TOPERIODID);
        // With a start of 5, entering 4 or an unknown 99 returns to 5 and its description, while a
        // known 7 stays.
        if (!desc || TOPERIODID <= FROMPERIODID) {
            TOPERIODID = FROMPERIODID;
            TOPERIODDESC = FROMPERIODDESC.View();
        } else {
            TOPERIODDESC = *desc;
        }
        Win().Redisplay();
    }

    // The list shows descriptions, so the key is read from the selected row. No selection gives an
    // empty text, which Post takes as no choice.
    std::string Chosen(FENTU::FILEDROPCLASS& drop, const char* field) {
        const int row = drop.CurrentRow();
        return row < 0 ? std::string()
                       : values::Clip(
                             sql::AsText(drop.View().Value(static_cast<std::size_t>(row), field)));
    }

    void Warn(std::string_view text) { Win().Message(text, "Warning", window::Icon::Exclamation); }

    int Post() {
        const std::string batch = Chosen(batchDrop_, "GLB2:BatchID");
        const std::string journalType = Chosen(journalDrop_, "GLJ:JournalType");
        // Missing choices show no box; the cursor moves to the list instead. With both missing it
        // goes to the batch, which is tested first.
        if (BATCHDESC.Empty() || batch.empty()) {
            Win().Select(PCS_BATCH);
            return Refused;
        }
        if (JOURNALTYPEDESC.Empty() || journalType.empty()) {
            Win().Select(PCS_JOURNALTYPE);
            return Refused;
        }
        // An end before the start is reset and refused rather than posted at once, so the user
        // sees the corrected range before pressing OK again.
        if (TOPERIODID < FROMPERIODID) {
            TOPERIODID = FROMPERIODID;
            TOPERIODDESC = FROMPERIODDESC.View();
            Win().Select(PCS_TOPERIODID);
            return Refused;
        }
        const std::int64_t from = FROMPERIODID, to = TOPERIODID;
        // An answer of 1 means that a period in the range lacks an exchange rate.
        if (Long(FileErrorChecks, "select DBA.IN_CheckXRRateGL(?, ?, ?, ?)",
                 {trDate_, journalType, from, to}) == 1) {
            Warn(
                "Can not create journal budget because one or more periods don't have exchange "
                "rate");
            return Refused;
        }
        // Both ends are included and a null GL_Status counts as 0. For 5 to 7, a nonzero status on
        // 6 alone refuses all three periods.
        if (Exists(FileErrorChecks,
                   "select 1 where exists (select 1 from DBA.ZQPeriod where PeriodID between ? "
                   "and ? and coalesce(GL_Status, 0) <> 0)",
                   {from, to})) {
            Warn(
                "Can not create journal budget because one or more periods are close or "
                "permanently closed");
            return Refused;
        }
        // A posting the database refuses has shown its "File Error" box; the dialog stays.
        if (Execute(NumberCarrier(), FileErrorChecks,
                    "NoResultCall DBA.IN_PostingCS(?, ?, ?, ?, ?, ?, ?)",
                    {site_, std::int64_t{sys_}, journalType, batch, Login(), from, to}) !=
            FENTU::Level_Benign)
            return Refused;
        Win().Message("Process Done", "Information", window::Icon::Information);
        return GoOn;
    }

    std::string site_;
    std::int32_t sys_;
    values::Date trDate_;
    // Declared before the drops initialised with them, so the views are destroyed after the drops.
    FENTU::VIEWMANAGER journalView_, batchView_;
    FENTU::FILEDROPCLASS journalDrop_, batchDrop_;
};

}  // namespace

void IN_PostCS(std::string_view siteId, std::int32_t sys) {
    window::Window w("Post Transaction", "IN_PostCS");
    // The site is copied before the window runs: the browse passes a view of INT4.SiteID, and
    // InitWindow clears INT4.
    PostDialog d(w, values::Clip(siteId), sys);
    w.Add(Kind::Prompt, PCS_PROMPTS).SetText("From Period:");
    // A String control only displays, so the start period cannot be edited; the end period is an
    // Entry.
    w.Add(Kind::String, PCS_FROMPERIODID, "?LOC:FROMPERIODID")
        .SetPicture("@n-14")
        .Bind(d.FROMPERIODID);
    w.Add(Kind::String, PCS_FROMPERIODDESC, "?LOC:FROMPERIODDESC")
        .SetPicture("@s25")
        .Bind(d.FROMPERIODDESC);
    w.Add(Kind::Prompt, PCS_PROMPTS + 1).SetText("To Period:");
    w.Add(Kind::Entry, PCS_TOPERIODID, "?LOC:TOPERIODID").SetPicture("@n-14").Bind(d.TOPERIODID);
    w.Add(Kind::Button, PCS_TOPERIOD_LOOKUP, "?CALLLOOKUP").SetText("...");
    w.Add(Kind::String, PCS_TOPERIODDESC, "?LOC:TOPERIODDESC")
        .SetPicture("@s25")
        .Bind(d.TOPERIODDESC);
    w.Add(Kind::Prompt, PCS_PROMPTS + 2).SetText("Journal Type:");
    w.Add(Kind::DropList, PCS_JOURNALTYPE, "?LOC:JOURNALTYPEDESC")
        .SetFormat("160L(2)|M~Description~@s40@")
        .Bind(d.JOURNALTYPEDESC);
    w.Add(Kind::Prompt, PCS_PROMPTS + 3).SetText("Batch ID:");
    w.Add(Kind::DropList, PCS_BATCH, "?LOC:BATCHDESC")
        .SetFormat("200L(2)|M~Description~@s50@")
        .Bind(d.BATCHDESC);
    w.Add(Kind::Button, PCS_OK, "?OK").SetText("OK");
    w.Add(Kind::Button, PCS_CANCEL, "?CANCEL").SetText("Cancel");
    FENTU::GLOBALRESPONSE = static_cast<std::uint8_t>(RunWindow("IN_PostCS", d));
}

}  // namespace ZEMBRALOKUT
