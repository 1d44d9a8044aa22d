// What the cost-simulation component line form does when a field is left or a button pressed:
// item, barcode, location, unit and quantities, the repricing from the price list that every
// quantity change runs, the discount entries, the Change Price dialog, and the checks of OK.
#include <string>

#include "platform/sql/Connection.h"
#include "platform/values/Text.h"
#include "platform/window/Window.h"
#include "suite/fentu/GETCONFIG.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/ZQ_INTLOOKUP.h"
#include "suite/korvelanti/Conversion.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "zembralokut/costsimulation/BudgetLinePricing.h"
#include "zembralokut/costsimulation/ChangePriceComponent_CS.h"
#include "zembralokut/costsimulation/fINProdComponentBudgetForm.h"
#include "zembralokut/documents/LineForm.h"
#include "zembralokut/frame/ModuleValues.h"

namespace ZEMBRALOKUT {

using namespace ComponentBudgetLine;
using FENTU::GoOn;
using FENTU::Refused;
using values::Decimal;
namespace ev = window::ev;
namespace prop = window::prop;

namespace {

// Reacts to what the user enters on a cost simulation line and keeps item, location, unit,
// quantity, price and discount consistent. Most handlers do not price the line themselves but post
// the quantity entry, so the work comes together in AcceptQuantity, which reads the list price and
// recalculates the amounts. Item entry also posts the location entry, which posts the quantity in
// turn. The Previous and Last fields hold the last accepted values, for spotting a change or
// undoing a refused entry. The secondary quantity is enabled only on an unlocked line, and stays
// as it is when the outcome asks for neither state.
void ApplySecondary(window::Window& w, const QuantityOutcome& o, bool locked) {
    if (o.secondary == QuantityOutcome::Field::Enabled && !locked) w.Ctl(INT2_QTY2).Enable();
    if (o.secondary == QuantityOutcome::Field::Disabled) w.Ctl(INT2_QTY2).Disable();
}

}  // namespace

// Handles the two fields whose handlers must also run during the accept-all pass; each of them
// checks InAcceptAllPass and stops early there. An empty result means that the field is not one of
// these.
std::optional<int> ComponentBudgetForm::TakeFieldInPass(int field) {
    switch (field) {
        case CHANGEPRICE:
            AcceptChangePrice();
            return GoOn;
        case INT2_DISCPCT_:
            AcceptDiscountSwitch();
            return GoOn;
        default:
            return std::nullopt;
    }
}

// Returns GoOn even when a percentage is refused, since AcceptDiscountPct has by then put the old
// value back and selected the field.
int ComponentBudgetForm::TakeOwnField(int field) {
    window::Window& w = Win();
    switch (field) {
        case INT2_UNITID:
            // Quantity and price are worked out again only when AcceptUnit reports true.
            if (AcceptUnit()) {
                w.Post(ev::Accepted, INT2_QT);
                w.Redisplay(INT2_QTY);
                w.Redisplay(INT2_QTY2);
            }
            break;
        case INT2_UNITPRICE:
            w.Post(ev::Accepted, INT2_QT);
            break;
        case INT2_DISCPCT:
        case INT2_DISCPCT2:
        case INT2_DISCPCT3:
        case INT2_DISCPCT4:
        case INT2_DISCPCT5:
            // The index is the distance from the first percentage: INT2_DISCPCT3 gives 2. This
            // needs the five ids to be consecutive.
            AcceptDiscountPct(static_cast<std::size_t>(field - INT2_DISCPCT));
            break;
        case INT2_DISCAMT:
            // A typed amount stays; no percentage is applied.
            CalcLineGross();
            CalcLineNet();
            w.Redisplay();
            break;
        default:
            break;
    }
    return GoOn;
}

// --- Item ------------------------------------------------------------------------------------

void ComponentBudgetForm::AcceptItem() {
    window::Window& w = Win();
    // Leaving the field without a change must not wipe the quantity, price and discounts below. An
    // empty id does not take this way out and goes on to the check.
    if (!INT2.ItemID.Empty() && INT2.ItemID == PreviousItemID) return;
    // Blocked is looked at only after a successful read, because otherwise INI26 would not hold
    // this item.
    if (!FetchItem() || INI26.Blocked != 0) {
        w.Message("Item is not found in Item master or is blocked", "Warning",
                  window::Icon::Exclamation);
        INT2.ItemID = PreviousItemID.View();
        // The item is read again so that INI26 and the barcode belong to the restored id and not
        // to the refused one.
        if (FetchItem())
            INT2.Barcode = INI26.Barcode.View();
        else
            INT2.Barcode.Clear();
        SelectItemEntry();
        w.Redisplay();
        return;
    }
    // The quantity of the old item means nothing for the new one, so it starts at zero and its
    // entry is posted to run the pricing.
    INT2.QT = 0;
    w.Post(ev::Accepted, INT2_QT);
    // A new item starts from its own price; the way the discount is given stays.
    INT2.UnitPrice = 0;
    for (std::size_t i = 0; i < 5; ++i) SetLineDiscountPct(i, Decimal::FromInt(0));
    INT2.DiscAmt = 0;
    // An item of type 3 counts as a service, and its price can be typed even when the document is
    // not calculated by hand.
    v.ServiceItem = INI26.ItemType == 3 ? 1 : 0;
    ApplyPriceEditability(INT4.ManualCalc_ != 0 || v.ServiceItem == 1);
    PreviousItemID = INT2.ItemID.View();
    v.SecondaryUnitMode = SecondaryUnitModeOf(INI26.Unit2.View(), INI26.Inventory_Unit.View());
    INT2.Description = INI26.Description.View();
    // The unit list depends on the unit set alone, so two items of the same set share it without a
    // refill.
    if (INI26.UnitSetID != v.LineUnitSet) {
        v.LineUnitSet = INI26.UnitSetID.View();
        RefillUnitList();
    }
    unitLocked_ = INI26.VolumeItem == 1;
    const std::string_view unit =
        unitLocked_ ? INI26.VolumeUnit.View() : INI26.Inventory_Unit.View();
    INT2.UnitID = unit;
    QTY_UNIT = unit;
    PreviousUnitID = unit;
    w.Ctl(TAB_2).Hide(!unitLocked_);
    ApplySecondary(w, ComputeLineQuantities(v), locked_);
    PriceQty = PricingQty();
    ProposeItemLocation();
    // Emptying the remembered location makes the posted entry treat the proposed one as changed,
    // so it goes through the same check as a typed one.
    PreviousLocationID.Clear();
    w.Post(ev::Accepted, INT2_LOCATIONID);
    if (INT4.UsePLComp == 1) {
        // Starts as false, so a failed read counts as not listed: the user sees the file error and
        // then the warning, and OK is disabled.
        bool listed = false;
        try {
            listed = CheckItemOnPriceList(ComponentPriceList());
        } catch (const sql::SqlError& e) {
            w.Message(e.what(), "File Error", window::Icon::Error);
        }
        if (!listed) w.Message(ItemNotOnPriceListMessage(), "Warning", window::Icon::Exclamation);
        w.Ctl(OK).Disable(!listed || locked_);
    }
    if (FetchItem())
        INT2.Barcode = INI26.Barcode.View();
    else
        INT2.Barcode.Clear();
    // unitLocked_ may have changed above, and this call is what carries it to the unit entry. It
    // also puts the location and lock settings back.
    ApplyFormState();
    w.Select(INT2.LocationID.Empty() ? CALLLOOKUP_2 : INT2_QT);
    w.Redisplay();
}

// --- Location --------------------------------------------------------------------------------

int ComponentBudgetForm::AcceptLocation() {
    window::Window& w = Win();
    bool refused = false;
    // Only a changed location is checked. An unchanged one goes straight on to the repricing.
    if (INT2.LocationID != PreviousLocationID) {
        if (LineLocationQualifies()) {
            w.Ctl(ALLOWMINUS).Hide(INL.AllowMinus_ != 1);
            // The accepted location is the one a later refused entry falls back to.
            PreviousLocationID = INT2.LocationID.View();
            FetchItem();
            ApplySecondary(w, ComputeLineQuantities(v), locked_);
        } else {
            RefuseLocation();
            refused = true;
        }
    }
    // Runs after acceptance and refusal alike, so the location buffer matches whatever id the line
    // now holds.
    FetchLocation();
    w.Post(ev::Accepted, INT2_QT);
    if (refused)
        w.Select(INT2_LOCATIONID);
    else
        w.Select(INT2.LocationID.Empty() ? CALLLOOKUP_2 : INT2_QT);
    w.Redisplay();
    return GoOn;
}

// --- Unit, quantities and price ----------------------------------------------------------------

// The one place a line is repriced: every change of item, location, unit, dimension, quantity
// or price ends here.
int ComponentBudgetForm::AcceptQuantity() {
    window::Window& w = Win();
    FetchItem();
    ApplySecondary(w, ComputeLineQuantities(v), locked_);
    PriceQty = PricingQty();
    // Without a price list for components, or with a unit that cannot be used for pricing, the
    // price on the line stands and only the amounts are recalculated.
    if (INT4.UsePLComp == 1 && PricingUnitUsable()) {
        ListPriceOutcome priced;
        try {
            priced = PriceLineFromList(ComponentPriceList(), PriceQty, v.LineUnitSet.View(), true);
        } catch (const KORVELANTI::ConversionError& e) {
            w.Message(e.what(), "Warning", window::Icon::Exclamation);
            w.Select(INT2_QT);
            return Refused;
        } catch (const sql::SqlError& e) {
            w.Message(e.what(), "File Error", window::Icon::Error);
            w.Select(INT2_QT);
            return Refused;
        }
        // Taken over before the refusal is looked at, so BreakQty belongs to the latest lookup
        // even when that found no price.
        BreakQty = priced.breakQty;
        if (priced.refused()) return RefuseUnpriced(priced.warn);
        if (priced.result == ListPriceOutcome::Result::Priced) {
            ApplyDiscountGroups();
            // Lifts the block that RefuseUnpriced or AcceptItem put on OK, but not for an approved
            // document or a locked line.
            if (INT4.Approved == 0 && !locked_) w.Ctl(OK).Enable();
        }
    }
    CalcLineGross();
    CalcLineDiscount();
    w.Redisplay();
    return GoOn;
}

// No price for the quantity: the line keeps no quantity and cannot be saved until one is found.
int ComponentBudgetForm::RefuseUnpriced(bool warn) {
    window::Window& w = Win();
    // The refusal is the same without the message; warn only decides whether the user is told.
    if (warn) w.Message(PriceListMissingMessage(), "Warning", window::Icon::Exclamation);
    w.Redisplay();
    w.Select(INT2_QT);
    w.Ctl(CANCEL).Enable();
    w.Ctl(OK).Disable();
    return Refused;
}

void ComponentBudgetForm::AcceptDiscountPct(std::size_t i) {
    window::Window& w = Win();
    const int field = INT2_DISCPCT + static_cast<int>(i);
    // The typed value is already in the line, so a refusal has to undo it. If the second
    // percentage was last accepted as 5 and the new entry is refused, index 1 goes back to 5.
    const Decimal pct = LineDiscountPcts()[i];
    if (auto refusal = RefuseDiscountPct(pct)) {
        w.Message(*refusal, "Error", window::Icon::Exclamation);
        SetLineDiscountPct(i, LastDiscPct[i]);
        w.Redisplay();
        w.Select(field);
        return;
    }
    CalcLineDiscount();
    // Remembered only after the check has passed, so a refused value can never become the one to
    // fall back to.
    LastDiscPct[i] = pct;
    w.Redisplay();
}

void ComponentBudgetForm::AcceptDiscountSwitch() {
    window::Window& w = Win();
    ApplyDiscountGroups();
    Reset(true);
    // During the accept-all pass the user has not switched anything, and going on would clear the
    // discount being saved.
    if (InAcceptAllPass()) return;
    const bool pct = INT2.DiscPct_ == 1;
    ClearForDiscountMode(pct);
    // With DiscPct_ at 1 the amount entry is posted, which recalculates gross and net; otherwise
    // the first percentage is posted, which runs CalcLineDiscount.
    w.Redisplay();
    // The posted entry recalculates the net amount from what is kept.
    w.Post(ev::Accepted, pct ? INT2_DISCAMT : INT2_DISCPCT);
}

void ComponentBudgetForm::AcceptChangePrice() {
    window::Window& w = Win();
    // Kept from before the dialog so that the test below can see a change. A mark that goes from 3
    // to 0 posts the quantity, while 0 to 0 or 3 to 5 does not.
    SavedPriceMark = INT2.OrderLineNo;
    Update();
    // The dialog shows the line's price as it stands as the default.
    const auto header = HeaderDiscountPcts();
    ChangePriceComponent_CS(INT2.UnitPrice, INT4.DiscPct_, header[0], header[1], header[2],
                            header[3], header[4], INT4.DiscAmt);
    Reset(true);
    if (InAcceptAllPass()) return;
    // Back to the list: the quantity's handling fetches the list price again.
    if (SavedPriceMark != INT2.OrderLineNo && INT2.OrderLineNo == 0) w.Post(ev::Accepted, INT2_QT);
    FetchItem();
    CalcLineGross();
    CalcLineDiscount();
    ApplyDiscountGroups();
    w.Redisplay();
}

}  // namespace ZEMBRALOKUT
