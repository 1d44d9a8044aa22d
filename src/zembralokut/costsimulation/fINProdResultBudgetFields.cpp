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
#include "zembralokut/frame/ModuleValues.h"
#include "zembralokut/itemconversion/fINProdResult.h"

namespace ZEMBRALOKUT::budgetreceipt {

using FENTU::GLO;
using FENTU::GoOn;
using FENTU::Refused;
using values::Decimal;
namespace ev = window::ev;

namespace {

void Warn(window::Window& w, std::string_view text) {
    w.Message(text, "Warning", window::Icon::Exclamation);
}

}  // namespace

int BudgetResultForm::TakeAccepted() {
    if (int rc = WINDOWMANAGER::TakeAccepted()) return rc;
    const int field = Field();
    if (field == OK) return OkAccepted();
    if (InAcceptAllPass()) return GoOn;
    switch (field) {
        case INT2_ITEMID:
            return ItemAccepted();
        case INT2_BARCODE:
            return BarcodeAccepted();
        case CALLLOOKUP:
        case CALLLOOKUP_BARCODE:
        case CALLLOOKUP_2:
        case CALLLOOKUP_3:
        case CALLLOOKUP_4:
        case CALLLOOKUP_5:
        case CALLLOOKUP_6:
            return LookupButton(field);
        case INT2_LOCATIONID:
            return LocationAccepted();
        case INT2_QT:
            return QuantityAccepted();
        case INT2_UNITID:
            return UnitAccepted();
        case INT2_QTY2:
            // The typed secondary quantity survives the recalculation it starts.
            SecondaryQtyTyped = 1;
            PostRule(INT2_QT);
            return GoOn;
        case INT2_LENGTH_:
        case INT2_WIDTH_:
        case INT2_HEIGHT:
            PostRule(INT2_QT);
            return GoOn;
        case INT2_DISCPCT:
            return PercentageAccepted();
        case INT2_UNITPRICE:
            INT2.DiscPct = 0;
            PostRule(INT2_QT);
            return GoOn;
        case CHANGEPRICE:
            return ChangePricePressed();
        case INT2_STRING1:
        case INT2_STRING2:
        case INT2_STRING3:
        case INT2_STRING4:
            return ExtraFieldAccepted(field);
        case EDITEXTRA:
            return EditExtraPressed();
        default:
            return GoOn;
    }
}

// --- Item and barcode -------------------------------------------------------------------------

void BudgetResultForm::ReadItem() {
    INI26.Clear();
    INI26.ItemID = INT2.ItemID.View();
    if (INT2.ItemID.SqlText().empty() ||
        FENTU::Access(INI26).TryFetch("KEY1") != FENTU::Level_Benign)
        INI26.Clear();
}

void BudgetResultForm::RefuseItem() {
    if (PreviousItemID.Empty()) USERDEFINEDDESC.Clear();
    Warn(Win(), "Item is not found in Item master or is blocked");
    INT2.ItemID = PreviousItemID.View();
    ReadItem();
    INT2.Barcode = INI26.Barcode.View();
    Win().Redisplay();
    Win().Select(ItemEntry());
}

int BudgetResultForm::ItemAccepted() {
    window::Window& w = Win();
    if (!INT2.ItemID.SqlText().empty() && INT2.ItemID == PreviousItemID) {
        ShowQuotationTab();
        return GoOn;
    }
    ReadItem();
    if (INI26.ItemID.SqlText().empty() || INI26.Blocked != 0) {
        RefuseItem();
        ShowQuotationTab();
        return GoOn;
    }
    EvaluateUserDefinedDesc();
    PreviousItemID = INT2.ItemID.View();
    SecondaryUnitMode = SecondaryUnitModeOf(INI26.Unit2.View(), INI26.Inventory_Unit.View());
    INT2.Description = INI26.Description.View();
    w.Ctl(INT2_UNITID).Enable();
    if (INI26.UnitSetID.View() != ItemUnitSetID.View()) {
        ItemUnitSetID = INI26.UnitSetID.View();
        units_.Reset(true);
    }
    if (INI26.VolumeItem == 1) {
        INT2.UnitID = INI26.VolumeUnit.View();
        QTY_UNIT = INI26.VolumeUnit.View();
        w.Ctl(INT2_UNITID).Disable();
        w.Ctl(TAB_2).Unhide();
    } else {
        INT2.UnitID = INI26.Inventory_Unit.View();
        QTY_UNIT = INI26.Inventory_Unit.View();
        w.Ctl(TAB_2).Hide();
    }
    if (auto at = LocationForItem(GLO.LOCATIONID_IS_PROJECTID.Get() == 1, INT4.ProjectID.View(),
                                  FENTU::GETCONFIG(0, "G", "G", "IN_Default_LocID_7"),
                                  INI26.DefaultLocationID.View(), LastLocationID.Get().View()))
        INT2.LocationID = *at;
    // The location is tested again for the new item.
    PreviousLocationID.Clear();
    PostRule(INT2_LOCATIONID);
    if (usePriceList_) {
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

int BudgetResultForm::BarcodeAccepted() {
    INI26.Clear();
    INI26.Barcode = INT2.Barcode.View();
    if (!INT2.Barcode.SqlText().empty() &&
        FENTU::Access(INI26).TryFetch("KEY3") == FENTU::Level_Benign)
        INT2.ItemID = INI26.ItemID.View();
    PostRule(INT2_ITEMID);
    return GoOn;
}

// --- Location ---------------------------------------------------------------------------------

int BudgetResultForm::LocationAccepted() {
    window::Window& w = Win();
    bool qualified = true;
    if (INT2.LocationID != PreviousLocationID) {
        const std::string typed = values::Clip(INT2.LocationID.View());
        if (!ReceiptLocationQualifies(typed, INT2.SiteID.View())) {
            Warn(w, "Location ID \"" + typed + "\" unqualified");
            INT2.LocationID = PreviousLocationID.View();
            qualified = false;
        } else {
            if (!INT2.ItemID.SqlText().empty()) {
                INI27.ItemID = INT2.ItemID.View();
                INI27.LocationID = INT2.LocationID.View();
                INI27.PeriodID = INT2.PeriodID;
                if (FENTU::Access(INI27).TryFetch("KEY1") != FENTU::Level_Benign)
                    w.Message("Item Balance for ItemID=" + values::Clip(INT2.ItemID.View()) +
                                  " LocationID=" + typed +
                                  " PeriodID=" + std::to_string(INT2.PeriodID) +
                                  " does not exist|It will be created now.",
                              "Information", window::Icon::Information);
            }
            PreviousLocationID = INT2.LocationID.View();
            ComputeLineQuantities();
        }
    }
    ShowQuotationTab();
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

void BudgetResultForm::ComputeLineQuantities() {
    if (INI26.ItemID.View() != INT2.ItemID.View()) ReadItem();
    const ReceiptUnits units{INI26.VolumeItem == 1,
                             values::Clip(INT2.UnitID.View()),
                             values::Clip(INI26.Inventory_Unit.View()),
                             values::Clip(INI26.Unit2.View()),
                             INI26.Lot_ != 0,
                             SecondaryUnitMode};
    const std::string unitSet = values::Clip(ItemUnitSetID.View());
    const ReceiptQuantities q = ComputeReceiptQuantities(
        units, INT2.QT, INT2.QTY2, SecondaryQtyTyped == 1, INT2.Length_, INT2.Width_, INT2.Height,
        [&](std::string_view target, std::string_view source, const Decimal& qty) {
            return ConvertQty(target, source, unitSet, qty);
        });
    INT2.QTY = q.qty;
    INT2.QTY2 = q.qty2;
    if (q.secondaryEnabled && !locked_) Win().Ctl(INT2_QTY2).Disable(!*q.secondaryEnabled);
    SecondaryQtyTyped = 0;
    Win().Redisplay();
}

// False when the list has no price for the line: the quantities are cleared and OK waits.
bool BudgetResultForm::PriceFromReceiptList() {
    window::Window& w = Win();
    if (!usePriceList_) return true;
    if (INI26.ItemID.View() != INT2.ItemID.View()) ReadItem();
    if (!PricingUnitUsable()) return true;
    ListPriceOutcome out;
    try {
        out = PriceLineFromList(ReceiptPriceList(), LinePriceQty(), ItemUnitSetID.View(),
                                /*takeDiscounts=*/false);
    } catch (const KORVELANTI::ConversionError& e) {
        Warn(w, e.what());
        return false;
    }
    BreakQty = out.breakQty;
    if (out.refused()) {
        if (out.warn) Warn(w, PriceListMissingMessage());
        w.Redisplay();
        w.Select(INT2_QT);
        w.Ctl(CANCEL).Enable();
        w.Ctl(OK).Disable();
        return false;
    }
    if (out.result == ListPriceOutcome::Result::Priced && INT4.Approved != 1 && !locked_)
        w.Ctl(OK).Enable();
    return true;
}

int BudgetResultForm::QuantityAccepted() {
    ComputeLineQuantities();
    if (!PriceFromReceiptList()) return GoOn;
    CalcLineGross();
    INT2.NetAmt = static_cast<const Decimal&>(INT2.GrossAmt);  // receipts carry no discount
    Win().Redisplay();
    return GoOn;
}

int BudgetResultForm::UnitAccepted() {
    // The links fix the inventory quantity: another unit only rewrites what it is shown as.
    if (QuotationLinkMode == 1)
        INT2.QT = ConvertQty(INT2.UnitID.View(), INI26.Inventory_Unit.View(), ItemUnitSetID.View(),
                             INT2.QTY);
    PostRule(INT2_QT);
    Win().Redisplay(INT2_QTY);
    Win().Redisplay(INT2_QTY2);
    return GoOn;
}

int BudgetResultForm::PercentageAccepted() {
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
    SavedPriceMark = static_cast<std::int16_t>(INT2.OrderLineNo);
    Update();
    // The dialog does not read its parameters; the line's own values are passed for the record.
    ChangePriceResult_CS(Decimal(INT2.UnitPrice).ToDouble(), 0, 0, 0, 0, 0, 0, 0);
    Reset(false);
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

int BudgetResultForm::LookupButton(int button) {
    std::function<void()> toLookup, fromLookup;
    int number = 0;
    int entry = 0;
    switch (button) {
        case CALLLOOKUP:
            number = 1;
            entry = INT2_ITEMID;
            toLookup = [] { INI26.ItemID = INT2.ItemID.View(); };
            fromLookup = [] {
                INT2.ItemID = INI26.ItemID.View();
                INT2.Barcode = INI26.Barcode.View();
            };
            break;
        case CALLLOOKUP_BARCODE:
            number = 2;
            entry = INT2_BARCODE;
            toLookup = [] { INI26.Barcode = INT2.Barcode.View(); };
            fromLookup = [] {
                INT2.Barcode = INI26.Barcode.View();
                INT2.ItemID = INI26.ItemID.View();
            };
            break;
        case CALLLOOKUP_2:
            number = 3;
            entry = INT2_LOCATIONID;
            toLookup = [] { INL.LocationID = INT2.LocationID.View(); };
            fromLookup = [] { INT2.LocationID = INL.LocationID.View(); };
            break;
        default: {
            receipt::ExtraField* x = nullptr;
            for (receipt::ExtraField& e : extra_)
                if (e.lookup == button) x = &e;
            if (!x) return GoOn;
            number = x->lookupNumber;
            entry = x->lookupFlag ? x->entry : 0;
            auto& text = x->entry == INT2_STRING1   ? INT2.String1
                         : x->entry == INT2_STRING2 ? INT2.String2
                         : x->entry == INT2_STRING3 ? INT2.String3
                                                    : INT2.String4;
            auto& code = x->entry == INT2_STRING1   ? ZQD1.ID
                         : x->entry == INT2_STRING2 ? ZQD3.ID
                         : x->entry == INT2_STRING3 ? ZQD4.ID
                                                    : ZQD5.ID;
            toLookup = [&text, &code] { code = text.View(); };
            fromLookup = [&text, &code] { text = code.View(); };
            break;
        }
    }
    Update();
    toLookup();
    if (Run(number, FENTU::SelectRecord) == FENTU::RequestCompleted) fromLookup();
    Reset(true);
    if (entry) PostRule(entry);
    return GoOn;
}

int BudgetResultForm::ExtraFieldAccepted(int entry) {
    receipt::ExtraField* x = ExtraFieldOf(entry);
    if (!x || !x->lookupFlag) return GoOn;
    bool refused = false;
    auto check = [&](auto& text, auto& code) {
        code.Clear();
        code.ID = text.View();
        if (text.SqlText().empty()) return;
        if (FENTU::Access(code).TryFetch("KEY1") != FENTU::Level_Benign || code.Blocked == 1) {
            text.Clear();
            code.Clear();
            refused = true;
        }
    };
    switch (entry) {
        case INT2_STRING1:
            check(INT2.String1, ZQD1);
            break;
        case INT2_STRING2:
            check(INT2.String2, ZQD3);
            break;
        case INT2_STRING3:
            check(INT2.String3, ZQD4);
            break;
        default:
            check(INT2.String4, ZQD5);
            break;
    }
    Win().Redisplay();
    if (refused) {
        Win().Select(entry);
        return Refused;
    }
    return GoOn;
}

int BudgetResultForm::EditExtraPressed() {
    Update();
    FENTU::GLOBALREQUEST = FENTU::ChangeRecord;
    KORVELANTI::FIN_EDITEXTRAFIELDS("Cost Simulation");
    Reset(false);
    if (FENTU::GLOBALRESPONSE == FENTU::RequestCompleted)
        RefreshCodeDescriptions();
    else
        lineFile_.TryFetch("KEY1");
    Win().Redisplay();
    return GoOn;
}

}  // namespace ZEMBRALOKUT::budgetreceipt
