// The field rules of the cost-simulation receipt line form: item, barcode and location with their
// lookups, quantities in three units, pricing from the receipt price list, the allocation
// percentage against the unit cost, the price dialog and the extra fields. Opening and saving are
// fINProdResultBudget.cpp's.
#include <string>

#include "platform/values/Text.h"
#include "platform/window/Window.h"
#include "suite/fentu/GETCONFIG.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/korvelanti/Conversion.h"
#include "suite/korvelanti/ExtraFields.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "zembralokut/costsimulation/BudgetLinePricing.h"
#include "zembralokut/costsimulation/ChangePriceResult_CS.h"
#include "zembralokut/costsimulation/fINProdResultBudgetForm.h"
#include "zembralokut/documents/LineQuantities.h"
#include "zembralokut/documents/ReceiptLineRules.h"
#include "zembralokut/frame/ModuleValues.h"

namespace ZEMBRALOKUT::budgetreceipt {

using FENTU::GLO;
using FENTU::GoOn;
using FENTU::Refused;
using values::Decimal;
namespace ev = window::ev;

namespace {

// The field rules report through this one caption and icon; it informs the user and leaves the
// return code to the caller.
void Warn(window::Window& w, std::string_view text) {
    w.Message(text, "Warning", window::Icon::Exclamation);
}

}  // namespace

int BudgetResultForm::TakeAccepted() {
    // The base handles the event first, and a nonzero result from it ends the handling before the
    // form's own rules run.
    if (int rc = WINDOWMANAGER::TakeAccepted()) return rc;
    const int field = Field();
    if (field == OK) return OkAccepted();
    // OK is tested above this line, so it still reaches its guards; other fields skip their rules
    // while the accept-all pass runs.
    if (InAcceptAllPass()) return GoOn;
    if (auto rc = TakeSharedField(field)) return *rc;
    switch (field) {
        case INT2_DISCPCT:
            return PercentageAccepted();
        case INT2_UNITPRICE:
            // A typed unit cost drops the share, the mirror of PercentageAccepted, which zeroes
            // the unit cost. The posted quantity rule then recomputes the amounts.
            INT2.DiscPct = 0;
            PostRule(INT2_QT);
            return GoOn;
        case CHANGEPRICE:
            return ChangePricePressed();
        default:
            return GoOn;
    }
}

// --- Item and barcode -------------------------------------------------------------------------

void BudgetResultForm::ReadItem() {
    // Leaves INI26 either holding the line's item or empty. An empty item number is not fetched,
    // and a failed fetch clears the key that was set for it, so callers can test INI26.ItemID
    // alone.
    INI26.Clear();
    INI26.ItemID = INT2.ItemID.View();
    if (INT2.ItemID.SqlText().empty() ||
        FENTU::Access(INI26).TryFetch("KEY1") != FENTU::Level_Benign)
        INI26.Clear();
}

// Puts the line back to the last accepted item and reads it again, so the barcode and INI26 match
// the restored number. If no item was accepted before, the line ends up without one and the
// description is cleared.
void BudgetResultForm::RefuseItem() {
    if (PreviousItemID.Empty()) UserDefinedDesc.Clear();
    Warn(Win(), "Item is not found in Item master or is blocked");
    INT2.ItemID = PreviousItemID.View();
    ReadItem();
    INT2.Barcode = INI26.Barcode.View();
    Win().Redisplay();
    Win().Select(ItemEntry());
}

int BudgetResultForm::ItemAccepted() {
    window::Window& w = Win();
    // Accepting the same item again changes nothing, so units and location already chosen are
    // kept. An empty number does not count as the same and goes on to the refusal.
    if (!INT2.ItemID.SqlText().empty() && INT2.ItemID == PreviousItemID) {
        ShowQuotationTab();
        return GoOn;
    }
    ReadItem();
    // A blocked item was fetched successfully, so Blocked needs its own test beside the empty
    // record.
    if (INI26.ItemID.SqlText().empty() || INI26.Blocked != 0) {
        RefuseItem();
        ShowQuotationTab();
        return GoOn;
    }
    EvaluateUserDefinedDesc();
    PreviousItemID = INT2.ItemID.View();
    TakeItemUnitsAndLocation();
    if (usePriceList_) {
        // An unlisted item stays on the line with a warning, but OK is disabled until a listed
        // item is accepted or the line gets a list price.
        const bool listed = CheckItemOnPriceList(ReceiptPriceList());
        if (!listed) Warn(w, ItemNotOnPriceListMessage());
        w.Ctl(OK).Disable(!listed);
    }
    INT2.Barcode = INI26.Barcode.View();
    w.Select(INT2.LocationID.SqlText().empty() ? CALLLOOKUP_2 : INT2_QT);
    ShowQuotationTab();
    Reset(false);
    w.Redisplay();
    return GoOn;
}

// --- Location ---------------------------------------------------------------------------------

int BudgetResultForm::LocationAccepted() {
    // An unqualified location is replaced by the previous one and keeps the focus. An unchanged
    // location skips the check and the recalculation but still refreshes INL and posts the
    // quantity rule.
    window::Window& w = Win();
    bool qualified = true;
    if (INT2.LocationID != PreviousLocationID) {
        const std::string typed = values::Clip(INT2.LocationID.View());
        if (!ReceiptLocationQualifies(typed, INT2.SiteID.View())) {
            Warn(w, "Location ID \"" + typed + "\" unqualified");
            INT2.LocationID = PreviousLocationID.View();
            qualified = false;
        } else {
            AnnounceNewItemBalance(typed);
            PreviousLocationID = INT2.LocationID.View();
            ComputeLineQuantities();
        }
    }
    ShowQuotationTab();
    // Read after the check, so INL matches the location that remains on the line, including one
    // restored by a refusal.
    INL.Clear();
    INL.LocationID = INT2.LocationID.View();
    if (FENTU::Access(INL).TryFetch("KEY1") != FENTU::Level_Benign) INL.Clear();
    PostRule(INT2_QT);
    if (qualified)
        w.Select(INT2.LocationID.SqlText().empty() ? CALLLOOKUP_2 : INT2_QT);
    else
        w.Select(INT2_LOCATIONID);
    w.Redisplay();
    return GoOn;
}

// --- Quantities and pricing -------------------------------------------------------------------

// False when the list has no price for the line: the quantities are cleared and OK waits.
bool BudgetResultForm::PriceFromReceiptList() {
    window::Window& w = Win();
    if (!usePriceList_) return true;
    // INI26 may hold another item or be empty, for example on the next line of a quick form, and
    // the price must be taken for this line's item.
    if (INI26.ItemID.View() != INT2.ItemID.View()) ReadItem();
    // Without a usable pricing unit the list is not consulted. True lets QuantityAccepted go on
    // with the unit price already on the line.
    if (!PricingUnitUsable()) return true;
    ListPriceOutcome out;
    try {
        // Discounts are not taken because DiscPct on a receipt line holds its share of the cost,
        // which a list discount would overwrite.
        out = PriceLineFromList(ReceiptPriceList(), LinePriceQty(), LineUnitSetID.View(),
                                /*takeDiscounts=*/false);
    } catch (const KORVELANTI::ConversionError& e) {
        Warn(w, e.what());
        return false;
    }
    BreakQty = out.breakQty;
    if (out.refused()) {
        if (out.warn) Warn(w, PriceListMissingMessage());
        w.Redisplay();
        // The user returns to the quantity. Cancel is enabled so the line can still be left while
        // OK is closed.
        w.Select(INT2_QT);
        w.Ctl(CANCEL).Enable();
        w.Ctl(OK).Disable();
        return false;
    }
    // A found price reopens OK only if the document is not approved and the line is not locked, so
    // pricing cannot undo the lock.
    if (out.result == ListPriceOutcome::Result::Priced && INT4.Approved != 1 && !locked_)
        w.Ctl(OK).Enable();
    return true;
}

int BudgetResultForm::QuantityAccepted() {
    // The quantities come first because the list price depends on them, and the gross amount comes
    // last because it needs the price. A refused price leaves the amounts as they were.
    ComputeLineQuantities();
    if (!PriceFromReceiptList()) return GoOn;
    CalcLineGross();
    INT2.NetAmt = static_cast<const Decimal&>(INT2.GrossAmt);  // receipts carry no discount
    Win().Redisplay();
    return GoOn;
}

int BudgetResultForm::PercentageAccepted() {
    // The limit applies to the other lines' total together with this line's share, not to this
    // share alone. On refusal the unit cost is left untouched.
    if (ResultPercentageExceeds(OtherPercentTotal, INT2.DiscPct)) {
        Warn(Win(), "Total percentage has exceeded the limit");
        Win().Select(INT2_DISCPCT);
        return Refused;
    }
    // Cost is allocated by share or by unit cost, never both.
    INT2.UnitPrice = 0;
    Win().Redisplay();
    return GoOn;
}

int BudgetResultForm::ChangePricePressed() {
    // OrderLineNo serves as the price mark here, and its value before the dialog is kept for the
    // test below.
    SavedPriceMark = static_cast<std::int16_t>(INT2.OrderLineNo);
    Update();
    // The dialog does not read its parameters; the line's own values are passed for the record.
    const Decimal none;
    ChangePriceResult_CS(INT2.UnitPrice, 0, none, none, none, none, none, none);
    Reset(false);
    // The list price returns only when the mark went from nonzero to 0. From 5 to 0 the quantity
    // rule is posted; from 0 to 0, or from 0 to 5, the unit price stays and just the amounts are
    // recalculated.
    if (INT2.OrderLineNo != 0 || INT2.OrderLineNo == SavedPriceMark) {
        CalcLineGross();
        INT2.NetAmt = static_cast<const Decimal&>(INT2.GrossAmt);
    } else {
        PostRule(INT2_QT);  // back to the list's price
    }
    Win().Redisplay();
    return GoOn;
}

// --- Lookups, extra fields --------------------------------------------------------------------

}  // namespace ZEMBRALOKUT::budgetreceipt
