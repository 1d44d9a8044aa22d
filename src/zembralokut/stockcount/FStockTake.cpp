// FStockTake: the count order form "Update the INCountOrder File": priming a new order with the
// login's site, entity and period, the entity list of the login, the period check of the date,
// and the guards of a processed order. Storing the row is the window manager's.
#include <memory>
#include <string>

#include "platform/values/Picture.h"
#include "platform/values/Text.h"
#include "platform/window/Window.h"
#include "suite/fentu/FILEDROPCLASS.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/VIEWMANAGER.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/fentu/WINDOWRESIZECLASS.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/CountTables.h"
#include "zembralokut/frame/WindowProtocol.h"
#include "zembralokut/stockcount/StockTake.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GLO;
using FENTU::GoOn;
using FENTU::Refused;
using window::Kind;

// Edits one row of the count orders in the shared INC3 buffer, to which the controls are bound
// directly, so the caller's row and the form's fields are the same storage. InitFiles and
// InitWindow prepare the tables, the locks and the entity list, and PrimeFields fills what the
// user does not type. A date is checked on its own when accepted, while the required fields wait
// for TakeCompleted. Both refuse by putting the focus on the field concerned and returning Refused
// before the base class is reached.
enum Controls { ORDERNO = 1, ORDERDATE, SITEID, ENTITYID, SUPERVISOR, OK, CANCEL, HELP };

class OrderForm final : public FENTU::WINDOWMANAGER {
  public:
    using WINDOWMANAGER::WINDOWMANAGER;

  protected:
    int InitFiles() override {
        AddHistoryFile(data::Ref(INC3), 734);
        AddHistoryField(ORDERNO, "OrderNo");
        AddHistoryField(ORDERDATE, "OrderDate");
        AddHistoryField(SITEID, "SiteID");
        AddHistoryField(ENTITYID, "EntityID");
        AddHistoryField(SUPERVISOR, "Supervisor");
        AddUpdateFile(FENTU::Access(INC3));
        SetCancelControl(CANCEL);
        // INC3 is the order itself, LGE feeds the entity list and ZQP is read by CheckDate.
        for (FENTU::RELATIONMANAGER* r :
             {&FENTU::Relate(INC3), &FENTU::Relate(LGE), &FENTU::Relate(ZQP)})
            UseTable(*r);
        // A viewed order registers no OK control with the base class, so TakeAccepted has to close
        // the window itself when OK is pressed.
        if (Request() != FENTU::ViewRecord) SetOkControl(OK);
        return GoOn;
    }

    int PrimeUpdate() override {
        // A processed order's documents hang on it; it goes only after Cancel Process.
        if (Request() == FENTU::DeleteRecord && INC3.Process == 1) {
            Win().Message("Cannot delete processed Stock Take", "Warning", window::Icon::Error);
            return FENTU::RefuseOpen;
        }
        return WINDOWMANAGER::PrimeUpdate();
    }

    // The site is a display-only control and the period has no control at all, so these two get
    // their values here. The entity is only a default: the drop list can replace it.
    void PrimeFields() override {
        INC3.SiteID = GLO.CURRENTSITEID.Get().View();
        INC3.EntityID = GLO.CURRENTENTITYID.Get().View();
        INC3.Revalue_ = 0;
        INC3.PeriodID = GLO.CURRENTPERIOD.Get();
    }

    int InitWindow() override {
        SetFormCaption(*this, "FStockTake");
        // On a processed order OK is disabled both for changing and for viewing, which leaves
        // Cancel as the way out.
        if ((Request() == FENTU::ChangeRecord || Request() == FENTU::ViewRecord) &&
            INC3.Process == 1)
            Win().Ctl(OK).Disable();
        if (Request() == FENTU::ViewRecord)
            for (int c : {ORDERNO, ORDERDATE, SUPERVISOR})
                Win().Ctl(c).SetProp(window::prop::ReadOnly, 1);
        // The results hang on the order number: it is typed once, at insert.
        if (Request() != FENTU::InsertRecord) Win().Ctl(ORDERNO).SetProp(window::prop::ReadOnly, 1);
        entityView_ = std::make_unique<FENTU::VIEWMANAGER>(data::Ref(LGE));
        entityView_->SetOrder("LOGINENTITIES");
        // The login is passed as a bound value, clipped of its padding, so the list holds the
        // entities of that login alone.
        entityView_->SetCondition(R"(LGE."LoginID" = ?)",
                                  {values::Clip(GLO.CURRENTLOGIN.Get().View())});
        entityDrop_.Init(ENTITYID, *entityView_, "LGE:EntityID", "LGE:EntityID");
        entityDrop_.AddTarget("LGE:EntityID", data::Ref(INC3), "EntityID");
        AddItem(entityDrop_);
        resizer_.Init(2, 1, 0);
        AddItem(resizer_);
        return GoOn;
    }

    int TakeAccepted() override {
        window::Window& w = Win();
        // The check is skipped while all fields are accepted in one pass, so its box appears only
        // when the date field itself is accepted.
        if (Field() == ORDERDATE && !InAcceptAllPass())
            if (int rc = CheckDate()) return rc;
        if (Field() == OK && Request() == FENTU::ViewRecord) {
            Update();
            w.Post(window::ev::CloseWindow);
            return GoOn;
        }
        return WINDOWMANAGER::TakeAccepted();
    }

    // OK ends in the completion of the pass over the fields, not in an accepted event: the
    // required fields are checked here, before the row is saved.
    int TakeCompleted() override {
        // The screen is brought into INC3 first, because the checks below read the buffer and not
        // the controls.
        Update();
        // The first empty field in this order wins: with both number and date empty, missing is
        // ORDERNO (1) and the focus goes to the number. 0 can mean "nothing missing" because the
        // control numbers start at 1.
        const int missing = values::Clip(INC3.OrderNo.View()).empty()    ? ORDERNO
                            : values::Date(INC3.OrderDate).IsNull()      ? ORDERDATE
                            : values::Clip(INC3.EntityID.View()).empty() ? ENTITYID
                                                                         : 0;
        if (missing) {
            Win().Select(missing);
            return Refused;
        }
        return WINDOWMANAGER::TakeCompleted();
    }

  private:
    // The current period bounds the date; without its row, any date passes.
    int CheckDate() {
        // ZQP is a shared buffer: it is cleared so that nothing from an earlier read stays beside
        // the key, and it holds the period's row afterwards.
        ZQP.Clear();
        ZQP.PeriodID = GLO.CURRENTPERIOD.Get();
        if (FENTU::Access(ZQP).TryFetch("KEY1") != FENTU::Level_Benign) return GoOn;
        const values::Date date = INC3.OrderDate, start = ZQP.StartDate, end = ZQP.EndDate;
        // Both bounds belong to the period, so its first and its last day pass.
        if (date.Day() >= start.Day() && date.Day() <= end.Day()) return GoOn;
        const values::Picture d6("@d6-");
        Win().Message("Date must be between " + d6.Format(start) + " and " + d6.Format(end) +
                          " for this period",
                      "Warning", window::Icon::Error);
        // The refused date is emptied, not just reported: if the user leaves it so, TakeCompleted
        // finds it missing and the row is not saved.
        INC3.OrderDate = values::Date();
        Win().Redisplay();
        Win().Select(ORDERDATE);
        return Refused;
    }

    // Declared before entityDrop_ and so destroyed after it: the list does not outlive the view it
    // was given.
    std::unique_ptr<FENTU::VIEWMANAGER> entityView_;
    FENTU::FILEDROPCLASS entityDrop_;
    FENTU::WINDOWRESIZECLASS resizer_;
};

}  // namespace

void FStockTake() {
    window::Window w("Update the INCountOrder File", "FStockTake");
    // The form takes the window, so the window is declared first and is destroyed last.
    OrderForm wm(w);
    // Sheet, tab and prompts take numbers from 50 up, clear of the Controls values 1 to 8 that the
    // handlers compare with Field().
    w.Add(Kind::Sheet, 50, "?SHEET");
    w.Add(Kind::Tab, 51, "?TAB:GENERAL", 50).SetText("General");
    w.Add(Kind::Prompt, 60, "", 51).SetText("Order No:");
    w.Add(Kind::Entry, ORDERNO, "?INC3:ORDERNO", 51).SetPicture("@s10").Bind(INC3.OrderNo);
    w.Add(Kind::Prompt, 61, "", 51).SetText("Order Date:");
    w.Add(Kind::Entry, ORDERDATE, "?INC3:ORDERDATE", 51).SetPicture("@d6-").Bind(INC3.OrderDate);
    w.Add(Kind::Prompt, 62, "", 51).SetText("Site ID:");
    w.Add(Kind::String, SITEID, "?INC3:SITEID", 51).SetPicture("@s10").Bind(INC3.SiteID);
    w.Add(Kind::Prompt, 63, "", 51).SetText("Entity ID:");
    w.Add(Kind::DropList, ENTITYID, "?INC3:ENTITYID", 51)
        .SetFormat("40L(2)|M~Entity ID~@s10@")
        .Bind(INC3.EntityID);
    w.Add(Kind::Prompt, 64, "", 51).SetText("Supervisor:");
    w.Add(Kind::Entry, SUPERVISOR, "?INC3:SUPERVISOR", 51).SetPicture("@s25").Bind(INC3.Supervisor);
    w.Add(Kind::Button, OK, "?OK").SetText("OK");
    w.Add(Kind::Button, CANCEL, "?CANCEL").SetText("Cancel");
    w.Add(Kind::Button, HELP, "?HELP").SetText("Help").Hide();
    RunWindow("FStockTake", wm);
}

}  // namespace ZEMBRALOKUT
