// fRevalueStdCost: the revaluation order form "Update the INCountOrder File": priming a new order,
// the period check of its date, and the guards of saving and deleting. Storing is the frame's.
#include <string>

#include "platform/values/Text.h"
#include "platform/window/Window.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/CountTables.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/WindowProtocol.h"
#include "zembralokut/stockcount/Revaluation.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GoOn;
using FENTU::Refused;
using window::Kind;

enum Controls { PERIODID = 1, ORDERNO, ORDERDATE, SUPERVISOR, OK, CANCEL, HELP };

class OrderForm final : public FENTU::WINDOWMANAGER {
  public:
    using WINDOWMANAGER::WINDOWMANAGER;

  protected:
    int InitFiles() override {
        AddUpdateFile(FENTU::Access(INC3));
        SetOkControl(OK);
        SetCancelControl(CANCEL);
        UseTable(FENTU::Relate(INC3));
        UseTable(FENTU::Relate(ZQP));
        return GoOn;
    }
    int InitWindow() override {
        SetFormCaption(*this, "fRevalueStdCost");
        if (Request() == FENTU::ViewRecord)
            for (int c : {PERIODID, ORDERNO, ORDERDATE, SUPERVISOR})
                Win().Ctl(c).SetProp(window::prop::ReadOnly, 1);
        // The order number is the key the lines hang on: it is typed once, at insert.
        if (Request() != FENTU::InsertRecord) Win().Ctl(ORDERNO).SetProp(window::prop::ReadOnly, 1);
        return GoOn;
    }
    void PrimeFields() override {
        INC3.Revalue_ = 1;
        INC3.PeriodID = FENTU::GLO.CURRENTPERIOD.Get();
        // Processing values the order at its date: a new order starts from today's.
        INC3.OrderDate = values::Date::Today();
    }
    int TakeAccepted() override {
        if (Field() == ORDERDATE && !InAcceptAllPass())
            if (auto warning = PeriodDateWarning(INC3.OrderDate)) {
                Win().Message(*warning, "Warning", window::Icon::Exclamation);
                Win().Select(ORDERDATE);
                return Refused;
            }
        return WINDOWMANAGER::TakeAccepted();
    }
    int TakeCompleted() override {
        if (Request() == FENTU::InsertRecord && values::ClipRight(INC3.OrderNo.View()).empty()) {
            Win().Message("Revalue No must be filled.", "Warning", window::Icon::Exclamation);
            Win().Select(ORDERNO);
            return Refused;
        }
        if (Request() == FENTU::InsertRecord &&
            Exists(NoChecks,
                   "select 1 where exists (select 1 from DBA.INCountOrder where OrderNo = ?)",
                   {std::string(values::ClipRight(INC3.OrderNo.View()))})) {
            Win().Message("Revalue No " + std::string(values::ClipRight(INC3.OrderNo.View())) +
                              " already exists.",
                          "Warning", window::Icon::Exclamation);
            Win().Select(ORDERNO);
            return Refused;
        }
        if (Request() != FENTU::DeleteRecord && INC3.OrderDate.IsNull()) {
            Win().Message("Revalue Date must be filled.", "Warning", window::Icon::Exclamation);
            Win().Select(ORDERDATE);
            return Refused;
        }
        // A processed order's documents hang on it; it goes only after Cancel Process.
        if (Request() == FENTU::DeleteRecord && INC3.Process == 1) {
            Win().Message("Cannot delete a processed revalue order.|Cancel its process first.",
                          "Warning", window::Icon::Exclamation);
            return Refused;
        }
        return WINDOWMANAGER::TakeCompleted();
    }
};

}  // namespace

void fRevalueStdCost() {
    window::Window w("Update the INCountOrder File", "fRevalueStdCost");
    OrderForm wm(w);
    w.Add(Kind::Sheet, 50, "?SHEET");
    w.Add(Kind::Tab, 51, "?TAB:GENERAL", 50).SetText("General");
    w.Add(Kind::Prompt, 60, "", 51).SetText("Period ID:");
    w.Add(Kind::Entry, PERIODID, "?INC3:PERIODID", 51).SetPicture("@n-14").Bind(INC3.PeriodID);
    w.Add(Kind::Prompt, 61, "", 51).SetText("Revalue No:");
    w.Add(Kind::Entry, ORDERNO, "?INC3:ORDERNO", 51).SetPicture("@s10").Bind(INC3.OrderNo);
    w.Add(Kind::Prompt, 62, "", 51).SetText("Revalue Date:");
    w.Add(Kind::Entry, ORDERDATE, "?INC3:ORDERDATE", 51).SetPicture("@d6-").Bind(INC3.OrderDate);
    w.Add(Kind::Prompt, 63, "", 51).SetText("Supervisor:");
    w.Add(Kind::Entry, SUPERVISOR, "?INC3:SUPERVISOR", 51).SetPicture("@s25").Bind(INC3.Supervisor);
    w.Add(Kind::Button, OK, "?OK").SetText("OK");
    w.Add(Kind::Button, CANCEL, "?CANCEL").SetText("Cancel");
    w.Add(Kind::Button, HELP, "?HELP").SetText("Help");
    RunWindow("fRevalueStdCost", wm);
}

}  // namespace ZEMBRALOKUT
