// Copy_CostSimulation: the dialog "Copy Cost Simulation" that has the database copy the cost
// simulation held in the INT4 buffer to a new date, rate period and project. The copy itself
// (number, lines) is IN_CopyCostSimulation's.
#include "zembralokut/costsimulation/Copy_CostSimulation.h"

#include <string>

#include "platform/values/Text.h"
#include "platform/window/Window.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/SELECTVIEWXRRATE.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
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

// CPY_PROMPTS must stay last: the other prompts are numbered CPY_PROMPTS + 1 and + 2 and would
// collide with a control added after it.
enum Controls {
    CPY_TRDATE = 1,
    CPY_XRPERIOD,
    CPY_XRPERIOD_LOOKUP,
    CPY_PROJECTID,
    CPY_PROJECTID_LOOKUP,
    CPY_PROJECTDESCRIPTION,
    CPY_OK,
    CPY_CANCEL,
    CPY_PROMPTS,
};

// Accepting the date proposes a rate period, and the rate and project are checked as they are
// entered. OK then leads through TakeCompleted to Copy, which tests the three values once more for
// presence and calls the database. The lookups hand their choice over in the table buffers ZQX3
// and ZQP2.
class CopyDialog final : public FENTU::WINDOWMANAGER {
  public:
    using WINDOWMANAGER::WINDOWMANAGER;

    // These four are bound to the window's controls, so the handlers below read what the user
    // entered and Redisplay shows what they assign.
    values::Date TRDATE;
    std::int32_t XRPERIOD = 0;
    values::CString<11> PROJECTID;
    values::CString<41> PROJECTDESCRIPTION;

  protected:
    int InitFiles() override {
        for (FENTU::RELATIONMANAGER* r :
             {&FENTU::Relate(DUM), &FENTU::Relate(INT4), &FENTU::Relate(ZQP), &FENTU::Relate(ZQP2),
              &FENTU::Relate(ZQT), &FENTU::Relate(ZQX3), &FENTU::Relate(ZQX4)})
            UseTable(*r);
        SetOkControl(CPY_OK);
        SetCancelControl(CPY_CANCEL);
        // Cleared so that a request or response left by an earlier window is not taken for this
        // one's.
        FENTU::GLOBALREQUEST = 0;
        FENTU::GLOBALRESPONSE = 0;
        return GoOn;
    }

    // INT4 must hold the simulation to copy when the dialog opens. Its number and date are taken
    // into members here, so later steps do not depend on what the buffer holds by then.
    int InitWindow() override {
        sourceNo_ = values::Clip(INT4.TrNo.View());
        sourceDate_ = INT4.TrDate;
        ZQT.Clear();
        ZQT.TrType = INT4.TRType.View();
        // The exchange rate type belongs to the document type; DateAccepted uses it to choose the
        // rate period.
        if (FENTU::Access(ZQT).TryFetch("KEY1") == FENTU::Level_Benign)
            xrType_ = values::Clip(ZQT.XRType.View());
        return GoOn;
    }

    // Lookup 1 chooses a rate period, the other number a project. The result is RequestCompleted
    // when a row was chosen, and callers read the row only then.
    int Run(int number, int request) override {
        return RunNumberedLookup(*this, request, [number, this] {
            if (number == 1)
                FENTU::SELECTVIEWXRRATE(XRPERIOD);
            else
                SelectZQProjects_Prod();
        });
    }

    int TakeAccepted() override {
        // During the pass that accepts all fields the value is 0 and matches no case, so the
        // messages and lookups do not come up again on OK.
        switch (InAcceptAllPass() ? 0 : Field()) {
            case CPY_TRDATE:
                DateAccepted();
                break;
            case CPY_XRPERIOD:
                // A refused field returns at once, so the base class does not go on with the
                // event.
                if (int rc = RateAccepted()) return rc;
                break;
            case CPY_XRPERIOD_LOOKUP:
                if (Run(1, FENTU::SelectRecord) == FENTU::RequestCompleted)
                    XRPERIOD = ZQX3.XRPeriod;
                Win().Redisplay();
                break;
            case CPY_PROJECTID:
                if (int rc = ProjectAccepted()) return rc;
                break;
            case CPY_PROJECTID_LOOKUP:
                // The ID must be copied out of ZQP2 first, because ShowProject clears that buffer
                // before it reads the project again.
                if (Run(2, FENTU::SelectRecord) == FENTU::RequestCompleted) {
                    PROJECTID = ZQP2.ProjectID.View();
                    ShowProject();
                }
                Win().Redisplay();
                break;
            default:
                break;
        }
        return WINDOWMANAGER::TakeAccepted();
    }

    // OK: the copy; a missing value or a refused copy keeps the dialog open.
    int TakeCompleted() override {
        // The copy runs before the base class completes the window; any non-zero result returns
        // here and leaves the entries for correction.
        if (int rc = Copy()) return rc;
        return WINDOWMANAGER::TakeCompleted();
    }

  private:
    void Warn(std::string_view text) { Win().Message(text, "Warning", window::Icon::Error); }
    void ClearDate() {
        TRDATE = values::Date();
        Win().Redisplay(CPY_TRDATE);
    }

    // Three checks in order: against the source's date, for an accounting period, and for a rate
    // period. Failing either of the first two empties the date; the third only warns.
    void DateAccepted() {
        // Only an earlier date is turned away: for a source of 15 March, the 14th is refused and
        // the 15th passes.
        if (sourceDate_ > TRDATE) {
            Warn("Date must be newer from copied cost simulation.");
            ClearDate();
            return;
        }
        // Should periods overlap, the lowest PeriodID wins through the ordering. The row is then
        // fetched by key, which leaves it in the ZQP buffer.
        const std::int32_t period =
            Long(StopChecks,
                 "select first PeriodID from DBA.ZQPeriod where StartDate <= ? and EndDate >= ? "
                 "order by PeriodID",
                 {TRDATE, TRDATE});
        ZQP.Clear();
        ZQP.PeriodID = period;
        if (period < 1 || FENTU::Access(ZQP).TryFetch("KEY1") != FENTU::Level_Benign) {
            Warn("Period ID not found.");
            ClearDate();
            return;
        }
        const std::int32_t xr =
            Long(NoChecks,
                 "select first XRPeriod from DBA.ZQXRPeriod where XRType = ? and Date1 <= ? and "
                 "Date2 >= ? order by XRPeriod",
                 {xrType_, TRDATE, TRDATE});
        if (xr == 0) {
            // Resetting the remembered period makes the next date with a rate propose it again,
            // even if it is the same one as before. With XRPERIOD 0 the date stays, but Copy
            // refuses until a rate is entered.
            lastXrPeriod_ = 0;
            XRPERIOD = 0;
            // A new date in the same rate period keeps the user's choice: if 7 was proposed and
            // the user picked 9, another date in period 7 leaves 9 standing.
            Warn("There is no appropriate Exchange Rate ID for this type.");
        } else if (xr != lastXrPeriod_) {
            lastXrPeriod_ = xr;
            XRPERIOD = xr;
            ZQX4.Clear();
            ZQX4.XRPeriod = xr;
            ZQX4.Ccy1 = GLO.CCY1.Get().View();
            ZQX4.Ccy2 = GLO.CCY2.Get().View();
            // A missing rate for the two currencies in GLO is a warning only; the proposed period
            // stays and can be used.
            if (FENTU::Access(ZQX4).TryFetch("KEY1") != FENTU::Level_Benign)
                Warn("Commercial Standard Rate for Exchange Rate Period = " + std::to_string(xr) +
                     " had not been set");
        }
        Win().Redisplay();
    }

    // A rate period that does not exist opens the lookup; cancelling it keeps the focus.
    int RateAccepted() {
        // An empty rate may be left for now, so the user can move on; Copy asks for it at the end.
        if (XRPERIOD == 0) return GoOn;
        ZQX3.Clear();
        ZQX3.XRPeriod = XRPERIOD;
        if (FENTU::Access(ZQX3).TryFetch("KEY1") != FENTU::Level_Benign) {
            if (Run(1, FENTU::SelectRecord) != FENTU::RequestCompleted) return Focus(CPY_XRPERIOD);
            XRPERIOD = ZQX3.XRPeriod;
        }
        Win().Redisplay();
        return GoOn;
    }

    // Reads the project in PROJECTID and refreshes its description, which is emptied when nothing
    // is found so that no earlier project's text stays beside the new ID. The text is cut to 40
    // characters to fit its field.
    bool ShowProject() {
        ZQP2.Clear();
        ZQP2.ProjectID = PROJECTID.View();
        const bool found = FENTU::Access(ZQP2).TryFetch("KEY1") == FENTU::Level_Benign;
        PROJECTDESCRIPTION =
            found ? values::Clip(ZQP2.Description.View()).substr(0, 40) : std::string();
        return found;
    }

    // A project that does not exist opens the lookup; cancelling it keeps the focus.
    int ProjectAccepted() {
        // An empty ID passes with an empty description and opens no lookup; Copy requires it
        // later.
        if (!ShowProject() && !PROJECTID.Empty()) {
            if (Run(2, FENTU::SelectRecord) != FENTU::RequestCompleted) return Focus(CPY_PROJECTID);
            PROJECTID = ZQP2.ProjectID.View();
            ShowProject();
        }
        Win().Redisplay();
        return GoOn;
    }

    // The first missing value gets the focus, in the order of the fields on the window, and the
    // database is called only when all three are there.
    int Copy() {
        if (TRDATE.IsNull()) return Focus(CPY_TRDATE);
        if (XRPERIOD == 0) return Focus(CPY_XRPERIOD);
        if (PROJECTID.Empty()) return Focus(CPY_PROJECTID);
        // The source is passed by number alone. On failure the error text is read from DUM's
        // manager and shown, and Refused keeps the dialog open for another try.
        if (Execute(NumberCarrier(), NoChecks, "NoResultCall DBA.IN_CopyCostSimulation(?, ?, ?, ?)",
                    {sourceNo_, values::Clip(PROJECTID.View()), TRDATE, std::int64_t{XRPERIOD}}) !=
            FENTU::Level_Benign) {
            Win().Message(FENTU::Access(DUM).ErrorText(), "", window::Icon::None);
            return Refused;
        }
        Win().Message("Cost Simulation Copied.", "", window::Icon::None);
        return GoOn;
    }
    // Returns Refused so that a handler can move the focus and stop the event in one return
    // statement.
    int Focus(int control) {
        Win().Select(control);
        return Refused;
    }

    std::string sourceNo_;
    values::Date sourceDate_;
    std::string xrType_;
    // The period last proposed from a date, not the one typed or looked up; DateAccepted compares
    // against it to notice a real change.
    std::int32_t lastXrPeriod_ = 0;
};

}  // namespace

// The simulation to copy is passed in the INT4 buffer, not as a parameter, and the outcome goes
// back to the caller through GLOBALRESPONSE.
void Copy_CostSimulation() {
    window::Window w("Copy Cost Simulation", "Copy_CostSimulation");
    CopyDialog d(w);
    w.Add(Kind::Prompt, CPY_PROMPTS).SetText("TrDate:");
    w.Add(Kind::Entry, CPY_TRDATE, "?CPY:TRDATE").SetPicture("@d6-").Bind(d.TRDATE);
    w.Add(Kind::Prompt, CPY_PROMPTS + 1).SetText("Rate ID:");
    w.Add(Kind::Entry, CPY_XRPERIOD, "?CPY:XRPERIOD").SetPicture("@n-14").Bind(d.XRPERIOD);
    w.Add(Kind::Button, CPY_XRPERIOD_LOOKUP, "?CALLLOOKUP").SetText("...");
    w.Add(Kind::Prompt, CPY_PROMPTS + 2).SetText("Project ID:");
    w.Add(Kind::Entry, CPY_PROJECTID, "?CPY:PROJECTID").SetPicture("@s10").Bind(d.PROJECTID);
    w.Add(Kind::Button, CPY_PROJECTID_LOOKUP, "?CALLLOOKUP:2").SetText("...");
    w.Add(Kind::String, CPY_PROJECTDESCRIPTION, "?LOC:PROJECTDESCRIPTION")
        .SetPicture("@s40")
        .Bind(d.PROJECTDESCRIPTION);
    w.Add(Kind::Button, CPY_OK, "?OK").SetText("&OK");
    w.Add(Kind::Button, CPY_CANCEL, "?CANCEL").SetText("&Cancel");
    FENTU::GLOBALRESPONSE = static_cast<std::uint8_t>(RunWindow("Copy_CostSimulation", d));
}

}  // namespace ZEMBRALOKUT
