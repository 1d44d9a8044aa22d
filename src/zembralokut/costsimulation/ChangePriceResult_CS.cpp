// ChangePriceResult_CS: the "Change Price" dialog of a cost-simulation receipt line. It edits the
// unit cost and the price mark in the line buffer only; the receipt-line form saves and reprices.
#include "zembralokut/costsimulation/ChangePriceResult_CS.h"

#include "platform/window/Window.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/tables/DocumentTables.h"
#include "zembralokut/frame/RightsGuard.h"
#include "zembralokut/frame/WindowProtocol.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GoOn;
using window::Kind;
namespace ev = window::ev;
namespace prop = window::prop;

constexpr std::string_view kProcName = "ChangePriceResult_CS";
constexpr std::string_view kRightsName = "ChangePricePrd_Bgt";
constexpr std::string_view kRightList = "Access|||||||||||||||||||||||||||||||";

enum Controls : int { PROMPT_UNITPRICE = 1, INT2_UNITPRICE, LOC_USEDEFAULT, EXIT };

class PriceDialog final : public GuardedWindow {
  public:
    explicit PriceDialog(window::Window& w) : GuardedWindow(w, kRightsName, kRightList) {}

    std::int16_t USEDEFAULT = 0;

  protected:
    int InitFiles() override {
        UseTable(FENTU::Relate(INT4));
        return GoOn;
    }
    int InitWindow() override {
        window::Window& w = Win();
        // Only a cost typed here before can be sent back to the list's.
        if (INT2.OrderLineNo == 1) {
            w.SetCaption("Change Price has been modified !!!");
            w.Ctl(LOC_USEDEFAULT).Enable();
        } else {
            w.Ctl(LOC_USEDEFAULT).Disable();
        }
        USEDEFAULT = 0;
        // Opening the dialog marks the cost as the user's, whatever follows.
        INT2.OrderLineNo = 1;
        w.Ctl(INT2_UNITPRICE).SetPicture(FENTU::GLO.PICTUREPRICE.Get() == 4 ? "@n25.4" : "@n21.2");
        w.Redisplay();
        return GoOn;
    }
    int TakeAccepted() override {
        if (int rc = WINDOWMANAGER::TakeAccepted()) return rc;
        switch (Field()) {
            case LOC_USEDEFAULT:
                INT2.OrderLineNo = USEDEFAULT == 1 ? 0 : 1;
                Win().Ctl(INT2_UNITPRICE).Disable(USEDEFAULT == 1);
                return GoOn;
            case EXIT:
                Win().Post(ev::CloseWindow);
                return GoOn;
            default:
                return GoOn;
        }
    }
};

}  // namespace

// The parameters are part of the exported signature only: the dialog works on the line buffer.
void ChangePriceResult_CS(const values::Decimal&, std::int16_t, const values::Decimal&,
                          const values::Decimal&, const values::Decimal&, const values::Decimal&,
                          const values::Decimal&, const values::Decimal&) {
    window::Window w("Change Price", std::string(kProcName));
    PriceDialog dialog(w);
    w.Add(Kind::Prompt, PROMPT_UNITPRICE, {}).SetText("Unit Price:");
    w.Add(Kind::Entry, INT2_UNITPRICE, "?INT2:UNITPRICE").SetPicture("@n21.2").Bind(INT2.UnitPrice);
    w.Add(Kind::Check, LOC_USEDEFAULT, "?LOC:USEDEFAULT")
        .SetText("Use Default Price List")
        .Bind(dialog.USEDEFAULT);
    w.Add(Kind::Button, EXIT, "?EXIT").SetText("E&xit");
    RunWindow(kProcName, dialog);
}

}  // namespace ZEMBRALOKUT
