// ChangePriceComponent_CS: the "Change Price" dialog of a cost-simulation component line. It
// shows the caller's defaults and edits the line's price, discounts and price mark in the line
// buffer only; the component form recalculates the amounts and saves the line.
#include "zembralokut/costsimulation/ChangePriceComponent_CS.h"

#include <array>

#include "platform/window/Window.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/TOOLBARCLASS.h"
#include "suite/tables/DocumentTables.h"
#include "zembralokut/costsimulation/BudgetLinePricing.h"
#include "zembralokut/frame/RightsGuard.h"
#include "zembralokut/frame/WindowProtocol.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GoOn;
using values::Decimal;
using window::Kind;
namespace ev = window::ev;
namespace prop = window::prop;

constexpr std::string_view kProcName = "ChangePriceComponent_CS";
constexpr std::string_view kRightList = "Access|FlagDisc||||||||||||||||||||||||||||||";
// Position of FlagDisc in kRightList, counted from 1 with Access first. Moving an entry of the
// list means changing this number too.
constexpr int RightFlagDisc = 2;

// BASE_PCT1 to BASE_PCT5 must stay consecutive, because BuildWindow numbers those controls as
// BASE_PCT1 + i.
enum Controls : int {
    GROUP_DEFAULT = 1,
    BASE_PRICE,
    BASE_PCT_,
    BASE_PCT1,
    BASE_PCT2,
    BASE_PCT3,
    BASE_PCT4,
    BASE_PCT5,
    BASE_PCTAMT,
    GROUP_NEW,
    INT2_UNITPRICE,
    INT2_DISCPCT_,
    INT2_DISCPCT,
    INT2_DISCPCT2,
    INT2_DISCPCT3,
    INT2_DISCPCT4,
    INT2_DISCPCT5,
    INT2_DISCAMT,
    LOC_USEDEFAULT,
    EXIT,
    PROMPT_PRICE,
    PROMPT_DISCOUNT,
    PROMPT_PRICE_2,
    PROMPT_DISCOUNT_2,
};

// Index i here is index i of LineDiscountPcts and SetLineDiscountPct; TakeAccepted relies on that
// match to check and reset the right percentage.
constexpr std::array<int, 5> kPctControls{INT2_DISCPCT, INT2_DISCPCT2, INT2_DISCPCT3, INT2_DISCPCT4,
                                          INT2_DISCPCT5};

// Holds the defaults to show and the rules between the fields. The new values have no copy here:
// their entries are bound to INT2, so each accepted change is in the line at once and leaving the
// dialog does not undo it.
class PriceDialog final : public GuardedWindow {
  public:
    // Ties the use-percentage switch to the FlagDisc right: the switch is disabled for a user
    // without it, while the price entry is not listed here.
    explicit PriceDialog(window::Window& w)
        : GuardedWindow(w, "ChangePrice", kRightList,
                        {{INT2_DISCPCT_, RightFlagDisc, RightEffect::Disable}}) {
        AddItem(toolbar_);
    }

    // The "Default Value" group.
    values::DecimalOf<10, 4> Price;
    // The members of this group are public because ChangePriceComponent_CS fills them and
    // BuildWindow binds controls to them. They are for display and never flow back into INT2.
    std::int16_t Pct_ = 0;
    std::array<values::DecimalOf<4, 4>, 5> Pct;
    values::DecimalOf<10, 4> PctAmt;
    // State of the check box only; what the line keeps is OrderLineNo, set from it in
    // TakeAccepted.
    std::int16_t UseDefault = 0;

  protected:
    int InitFiles() override {
        UseTable(FENTU::Relate(INT2));
        return GoOn;
    }

    int InitWindow() override {
        window::Window& w = Win();
        // Only the display changes, four decimals or two.
        const char* price = FENTU::GLO.PICTUREPRICE.Get() == 4 ? "@n25.4" : "@n21.2";
        w.Ctl(INT2_UNITPRICE).SetPicture(price);
        w.Ctl(BASE_PRICE).SetPicture(price);
        // Only a price set by hand before can be sent back to the list's.
        if (INT2.OrderLineNo == 1) {
            // OrderLineNo must be tested before it is set to 1 further down; tested afterwards,
            // every line would look as if its price had been changed by hand.
            w.SetCaption("Change Price has been modified !!!");
            w.Ctl(LOC_USEDEFAULT).Enable();
        } else {
            w.Ctl(LOC_USEDEFAULT).Disable();
        }
        UseDefault = 0;
        // Opening the dialog marks the price as the user's, whatever follows.
        INT2.OrderLineNo = 1;
        // The entries must match the line's stored mode from the start, before the user touches
        // the switch.
        ApplyDiscountMode();
        w.Redisplay();
        return GoOn;
    }

    // The base class goes first, and a non-zero result from it ends the handling before any field
    // rule runs.
    int TakeAccepted() override {
        if (int rc = WINDOWMANAGER::TakeAccepted()) return rc;
        window::Window& w = Win();
        const int field = Field();
        switch (field) {
            case INT2_DISCPCT_:
                // The binding has already put the new state into DiscPct_. The side being left is
                // zeroed before its entries are disabled, so no hidden discount stays behind:
                // switching to percentages clears an amount of 50 to 0.
                ClearForDiscountMode(INT2.DiscPct_ == 1);
                ApplyDiscountMode();
                Reset(true);
                return GoOn;
            case LOC_USEDEFAULT:
                // Ticking the box sets the mark to 0, so the price counts as the list's again;
                // unticking returns it to 1. UnitPrice itself is not changed here.
                INT2.OrderLineNo = UseDefault == 1 ? 0 : 1;
                w.Ctl(GROUP_NEW).Disable(UseDefault == 1);
                // Enabling the group must not open the percentages and the amount together, so the
                // mode is applied again after it.
                if (UseDefault != 1) ApplyDiscountMode();
                return GoOn;
            case EXIT:
                // The response is set before the close is posted, so leaving by this button counts
                // as completed.
                SetResponse(FENTU::RequestCompleted);
                w.Post(ev::CloseWindow);
                return GoOn;
            default:
                break;
        }
        // At most one index matches the field. The pass that accepts all fields is left out, so
        // the message appears only for a percentage the user has just entered.
        for (std::size_t i = 0; i < kPctControls.size(); ++i) {
            if (field != kPctControls[i] || InAcceptAllPass()) continue;
            // The entry is already in INT2 at this point, so an entry of 120 has to be overwritten
            // there, not merely refused.
            if (auto refusal = RefuseDiscountPct(LineDiscountPcts()[i])) {
                w.Message(*refusal, "Error", window::Icon::Exclamation);
                // The field becomes 0; the value before it is not brought back.
                SetLineDiscountPct(i, Decimal::FromInt(0));
                w.Redisplay(field);
                w.Select(field);
            }
        }
        return GoOn;
    }

  private:
    // Exactly one side is open: the five percentages with DiscPct_ 1, the amount otherwise.
    void ApplyDiscountMode() {
        window::Window& w = Win();
        const bool pct = INT2.DiscPct_ == 1;
        for (int c : kPctControls) w.Ctl(c).Disable(!pct);
        w.Ctl(INT2_DISCAMT).Disable(pct);
    }

    FENTU::TOOLBARCLASS toolbar_;
};

// Runs after the defaults are filled and before the window loop. The default group uses display
// strings and a disabled check box, so nothing in it can be edited.
void BuildWindow(window::Window& w, PriceDialog& d) {
    w.SetProp(prop::Icon, "quz-gear.ico");
    w.SetProp(prop::FontName, "MS Sans Serif");
    w.Add(Kind::Group, GROUP_DEFAULT, "?GROUP_DEFAULT").SetText("Default Value");
    w.Add(Kind::Prompt, PROMPT_PRICE, {}, GROUP_DEFAULT).SetText("Unit Price:");
    w.Add(Kind::String, BASE_PRICE, "?BASE:PRICE", GROUP_DEFAULT).Bind(d.Price);
    w.Add(Kind::Prompt, PROMPT_DISCOUNT, {}, GROUP_DEFAULT).SetText("Discount:");
    w.Add(Kind::Check, BASE_PCT_, "?BASE:PCT_", GROUP_DEFAULT)
        .SetText("Use Percentage")
        .Bind(d.Pct_)
        .Disable();
    const char* baseUses[] = {"?BASE:PCT1", "?BASE:PCT2", "?BASE:PCT3", "?BASE:PCT4", "?BASE:PCT5"};
    for (int i = 0; i < 5; ++i)
        w.Add(Kind::String, BASE_PCT1 + i, baseUses[i], GROUP_DEFAULT)
            .SetPicture("@n10.2")
            .Bind(d.Pct[static_cast<std::size_t>(i)]);
    w.Add(Kind::String, BASE_PCTAMT, "?BASE:PCTAMT", GROUP_DEFAULT)
        .SetPicture("@N-21.2")
        .Bind(d.PctAmt);

    w.Add(Kind::Group, GROUP_NEW, "?GROUP_NEW").SetText("New Value");
    w.Add(Kind::Prompt, PROMPT_PRICE_2, {}, GROUP_NEW).SetText("Unit Price:");
    w.Add(Kind::Entry, INT2_UNITPRICE, "?INT2:UNITPRICE", GROUP_NEW).Bind(INT2.UnitPrice);
    w.Add(Kind::Prompt, PROMPT_DISCOUNT_2, {}, GROUP_NEW).SetText("Discount:");
    w.Add(Kind::Check, INT2_DISCPCT_, "?INT2:DISCPCT_", GROUP_NEW)
        .SetText("Use Percentage")
        .Bind(INT2.DiscPct_);
    // Same order as kPctControls; a swapped pair would bind an entry to one percentage and check
    // another.
    values::DecimalOf<4, 4>* pcts[] = {&INT2.DiscPct, &INT2.DiscPct2, &INT2.DiscPct3,
                                       &INT2.DiscPct4, &INT2.DiscPct5};
    const char* uses[] = {"?INT2:DISCPCT", "?INT2:DISCPCT2", "?INT2:DISCPCT3", "?INT2:DISCPCT4",
                          "?INT2:DISCPCT5"};
    for (std::size_t i = 0; i < 5; ++i)
        w.Add(Kind::Entry, kPctControls[i], uses[i], GROUP_NEW).SetPicture("@n6.2").Bind(*pcts[i]);
    w.Add(Kind::Entry, INT2_DISCAMT, "?INT2:DISCAMT", GROUP_NEW)
        .SetPicture("@n25.4")
        .Bind(INT2.DiscAmt);
    // Placed outside GROUP_NEW on purpose of use: ticking it disables that group, and the box must
    // stay reachable to be unticked.
    w.Add(Kind::Check, LOC_USEDEFAULT, "?LOC:USEDEFAULT")
        .SetText("Use Default Price List")
        .Bind(d.UseDefault);
    w.Add(Kind::Button, EXIT, "?EXIT").SetText("E&xit");
}

}  // namespace

// d1 to d5 are the default percentages in order and d6 is the default discount amount. INT2 must
// hold the line to edit, because the window binds to its fields.
void ChangePriceComponent_CS(const Decimal& price, std::int16_t mode, const Decimal& d1,
                             const Decimal& d2, const Decimal& d3, const Decimal& d4,
                             const Decimal& d5, const Decimal& d6) {
    window::Window w("Change Price", std::string(kProcName));
    PriceDialog dialog(w);
    // The defaults are shown in their columns: rounded to four decimals.
    dialog.Price = price;
    dialog.Pct_ = mode;
    const Decimal* pcts[] = {&d1, &d2, &d3, &d4, &d5};
    for (std::size_t i = 0; i < 5; ++i) dialog.Pct[i] = *pcts[i];
    dialog.PctAmt = d6;
    BuildWindow(w, dialog);
    RunWindow(kProcName, dialog);
}

}  // namespace ZEMBRALOKUT
