// What the component line form does when a field is left or a button pressed: the item, barcode,
// location, unit, quantities and extra texts, the lookups, the change-quantity dialog, the
// extra-field editor, and the checks of OK before the line is saved.
#include <string>

#include "platform/sql/Connection.h"
#include "platform/values/Text.h"
#include "platform/window/Window.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/GETCONFIG.h"
#include "suite/fentu/GETDETAILAPPROVED.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/korvelanti/ExtraFields.h"
#include "suite/korvelanti/LotForms.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "suite/tables/Views.h"
#include "zembralokut/documents/LineForm.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/DocumentState.h"
#include "zembralokut/frame/ModuleValues.h"
#include "zembralokut/itemconversion/ChangeQT.h"
#include "zembralokut/itemconversion/fINProdComponentForm.h"

namespace ZEMBRALOKUT {

using namespace ComponentLine;
using FENTU::GoOn;
using FENTU::Refused;
using values::Decimal;
namespace ev = window::ev;
namespace prop = window::prop;

namespace {

// The extra texts with their code lists and lookup numbers.
struct ExtraText {
    int field, button, lookup;
};
// Ties each text field to its lookup button and lookup number. TakeOwnField finds a row by its
// button, so a text without a row here would have a button that does nothing.
constexpr ExtraText kExtraTexts[] = {{INT2_STRING1, CALLLOOKUP_3, 4},
                                     {INT2_STRING2, CALLLOOKUP_4, 5},
                                     {INT2_STRING3, CALLLOOKUP_5, 6},
                                     {INT2_STRING4, CALLLOOKUP_6, 7}};

// The flag numbers do not run parallel to the texts: String2 goes with DtlLookup3, String3 with
// DtlLookup4 and String4 with DtlLookup5. A field outside the four gives 0, which AcceptExtraText
// takes as "accept any text".
std::int16_t LookupFlag(int field) {
    switch (field) {
        case INT2_STRING1:
            return ZQS.DtlLookup1;
        case INT2_STRING2:
            return ZQS.DtlLookup3;
        case INT2_STRING3:
            return ZQS.DtlLookup4;
        case INT2_STRING4:
            return ZQS.DtlLookup5;
        default:
            return 0;
    }
}

// The code-list buffer of an extra text, as a record, with its text field.
struct CodeList {
    data::RecordRef code;
    values::CString<81>* text;
};
// Pass one of the four extra text fields: anything that is not one of the first three lands on
// ZQD5 and String4. The text pointer leads into the INT2 buffer itself, so a write through it
// changes the line.
CodeList CodeListOf(int field) {
    switch (field) {
        case INT2_STRING1:
            return {data::Ref(ZQD1), &INT2.String1};
        case INT2_STRING2:
            return {data::Ref(ZQD3), &INT2.String2};
        case INT2_STRING3:
            return {data::Ref(ZQD4), &INT2.String3};
        default:
            return {data::Ref(ZQD5), &INT2.String4};
    }
}

}  // namespace

// The budget overrun of a line above its budget but within the stock is recorded at OK.
void ComponentLineForm::BeforeOkChecks() {
    // With budget 10, stock 20 and a stored quantity of 5, a new quantity of 12 sets the flag. It
    // is not set for 25, which is above the stock, nor for 12 when 12 is already stored.
    if (v.BudgetProject == 1 && INT2.QTY > v.BUDGETOS && INT2.QTY <= v.STOCK_ &&
        INT2.QTY != v.StoredQty)
        BudgetExceeded = 1;
    // The flag is not cleared here, so a value of 1 set before this call sends the entry as well.
    if (BudgetExceeded == 1) SendBudgetOverrunEntry();
}

// Returns GoOn for every field except the extra texts, whose check may answer Refused.
int ComponentLineForm::TakeOwnField(int field) {
    window::Window& w = Win();
    switch (field) {
        case INT2_UNITID:
            AcceptUnitChange();
            break;
        case CHGQT:
            AcceptChangeQt();
            break;
        case INT2_UNITPRICE:
            ComputeLineAmount();
            w.Redisplay(INT2_GROSSAMT);
            break;
        case INT2_STRING1:
        case INT2_STRING2:
        case INT2_STRING3:
        case INT2_STRING4:
            return AcceptExtraText(field);
        case EDITEXTRA:
            AcceptEditExtra();
            break;
        default:
            // The buttons in the table differ, so at most one row matches. Any other field runs
            // through the loop without effect.
            for (const ExtraText& e : kExtraTexts) {
                if (field != e.button) continue;
                CodeList list = CodeListOf(e.field);
                Update();
                // Column 0 holds the code: the present text goes in before the lookup, and the
                // selected code comes out of it afterwards. Any answer but RequestCompleted leaves
                // the text as it was.
                list.code.Set(0, std::string(list.text->View()));
                if (Run(e.lookup, FENTU::SelectRecord) == FENTU::RequestCompleted)
                    *list.text = sql::AsText(list.code.Get(0));
                Reset(true);
                // A picked code goes through the same check as a typed one, so a code that
                // AcceptExtraText rejects is cleared even when it came from the list.
                if (LookupFlag(e.field) == 1) w.Post(ev::Accepted, e.field);
            }
            break;
    }
    return GoOn;
}

// --- OK --------------------------------------------------------------------------------------

void ComponentLineForm::SendBudgetOverrunEntry() {
    // Builds, for example, "User ANN changes INTransDtl (No=P7 ItemID=A1) Qty:12 exceed Budget
    // Qty:10". When headerRequest_ is 1, the document is named by SiteID and Sys instead of TrNo.
    const std::string login = values::Clip(FENTU::GLO.CURRENTLOGIN.Get().View());
    std::string text = "User " + login + " changes INTransDtl (";
    if (headerRequest_ == 1)
        text += "Site=" + values::Clip(INT4.SiteID.View()) + " Sys=" + std::to_string(INT4.Sys);
    else
        text += "No=" + values::Clip(INT4.TrNo.View());
    text += " ItemID=" + values::Clip(INT2.ItemID.View()) + ")";
    text += " Qty:" + KORVELANTI::PlainNumber(INT2.QTY) +
            " exceed Budget Qty:" + KORVELANTI::PlainNumber(v.BUDGETOS);
    // The quantities stand last, so they are the first to be lost when long IDs push the text past
    // 255 characters.
    ExceptionText = std::string_view(text).substr(0, 255);
    Execute(NumberCarrier(), {OnError::FileErrorBox, OnError::NoCheck},
            "NoResultCall DBA.ZQInsert_ZQExceptionLog(0, ?, ?, ?, ?)",
            {std::string(ExceptionText.View()), std::string("IN"), std::string("Transaction"),
             std::string("Production")});
}

// --- Item ------------------------------------------------------------------------------------

void ComponentLineForm::AcceptItem() {
    window::Window& w = Win();
    // An unchanged item skips the resets below, so leaving the field again does not wipe the
    // quantity, price and discounts. Only the barcode is then brought up to date.
    if (INT2.ItemID != PreviousItemID) {
        bool ok = true;
        if (v.BudgetProject == 1) {
            // On a budget project the item must have a vBudget row for this project; without one
            // it is refused before the item master is read.
            vBudget.ItemID = INT2.ItemID.View();
            vBudget.ProjectID = INT4.ProjectID.View();
            ok = FENTU::Access(vBudget).TryFetch("KEY1") == FENTU::Level_Benign;
        }
        // The order matters: INI26 holds this item only once FetchItem has succeeded, so Blocked
        // is tested after it.
        if (ok) ok = FetchItem() && INI26.Blocked == 0;
        if (!ok) {
            RefuseItem();
        } else {
            ShowUserDefinedDesc();
            const std::string mtd = values::Clip(INI26.ValueMtd.View());
            w.Ctl(TAB5).Hide(mtd != "FIFO" && mtd != "LIFO");
            INT2.QT = 0;
            w.Post(ev::Accepted, INT2_QT);
            // Price and discounts belong to the item being replaced and must not carry over to the
            // new one.
            INT2.UnitPrice = 0;
            INT2.DiscPct_ = 0;
            INT2.DiscPct = 0;
            INT2.DiscPct2 = 0;
            INT2.DiscPct3 = 0;
            INT2.DiscPct4 = 0;
            INT2.DiscPct5 = 0;
            INT2.DiscAmt = 0;
            // Item type 3 counts as a service: its unit cost can be typed, and the balance check
            // further down does not clear its location. For other types the unit cost is
            // read-only.
            v.ServiceItem = INI26.ItemType == 3 ? 1 : 0;
            w.Ctl(INT2_UNITPRICE).SetProp(prop::ReadOnly, v.ServiceItem == 1 ? 0 : 1);
            // Moved on only after the item has passed, because RefuseItem puts this value back
            // into the line.
            PreviousItemID = INT2.ItemID.View();
            v.SecondaryUnitMode =
                SecondaryUnitModeOf(INI26.Unit2.View(), INI26.Inventory_Unit.View());
            INT2.Description = INI26.Description.View();
            unitLocked_ = false;
            // LineUnitSet must follow the item, since the unit conversion and the change-quantity
            // dialog work with it. The list is refilled only when the set really differs.
            if (INI26.UnitSetID != v.LineUnitSet) {
                v.LineUnitSet = INI26.UnitSetID.View();
                RefillUnitList();
            }
            // A volume item is counted in its volume unit, with the unit locked and the "Volume"
            // sheet shown. Other items start in their inventory unit with that sheet hidden.
            if (INI26.VolumeItem != 1) {
                INT2.UnitID = INI26.Inventory_Unit.View();
                QTY_UNIT = INI26.Inventory_Unit.View();
                w.Ctl(TAB_2).Hide();
            } else {
                INT2.UnitID = INI26.VolumeUnit.View();
                QTY_UNIT = INI26.VolumeUnit.View();
                unitLocked_ = true;
                w.Ctl(TAB_2).Unhide();
            }
            PreviousUnitID = INT2.UnitID.View();
            ProposeItemLocation();
            INI27.ItemID = INT2.ItemID.View();
            INI27.LocationID = INT2.LocationID.View();
            INI27.PeriodID = INT2.PeriodID;
            // A location without a balance row for this item and period is dropped, so that the
            // user chooses another.
            if (FENTU::Access(INI27).TryFetch("KEY1") != FENTU::Level_Benign &&
                v.ServiceItem == 0) {
                INT2.LocationID.Clear();
                PreviousLocationID.Clear();
            }
            LoadStockFigures(v, false);
            // Forgetting the previous location makes the posted acceptance see a filled location
            // as changed, so AcceptLocation does its full work for the new item. If the location
            // is blank, the two are equal and it just moves the focus.
            PreviousLocationID.Clear();
            w.Post(ev::Accepted, INT2_LOCATIONID);
            ApplyFormState();
            w.Select(INT2.LocationID.Empty() ? CALLLOOKUP_2 : INT2_QT);
        }
    }
    // Reached for accepted, refused and unchanged items alike. After a refusal ItemID is back to
    // its former value, so this second fetch makes INI26 and the barcode agree with it again.
    if (FetchItem())
        INT2.Barcode = INI26.Barcode.View();
    else
        INT2.Barcode.Clear();
    w.Redisplay();
}

void ComponentLineForm::RefuseItem() {
    if (PreviousItemID.Empty()) USERDEFINEDDESC.Clear();
    Win().Message("Item is not found in Item master or is blocked", "Warning",
                  window::Icon::Exclamation);
    // PreviousItemID is the last item that passed; it is blank if none has, and the field is then
    // emptied.
    INT2.ItemID = PreviousItemID.View();
    SelectItemEntry();
}

// --- Location --------------------------------------------------------------------------------

int ComponentLineForm::AcceptLocation() {
    window::Window& w = Win();
    if (INT2.LocationID != PreviousLocationID) {
        if (!LineLocationQualifies()) {
            // PreviousLocationID is left alone, and the location buffer is read again after the
            // refusal so that it matches what the line now holds.
            RefuseLocation();
            FetchLocation();
            Reset(true);
            w.Select(INT2_LOCATIONID);
            return GoOn;
        }
        v.LocationAllowsMinus = INL.AllowMinus_ == 1 ? 1 : 0;
        w.Ctl(ALLOWMINUS).Hide(v.LocationAllowsMinus != 1);
        INI27.ItemID = INT2.ItemID.View();
        INI27.LocationID = INT2.LocationID.View();
        INI27.PeriodID = INT2.PeriodID;
        // A missing balance row brings up a message but does not refuse the location. While the
        // line has no item, the test is skipped.
        if (!INT2.ItemID.Empty() && FENTU::Access(INI27).TryFetch("KEY1") != FENTU::Level_Benign)
            w.Message("Item Balance for ItemID=" + values::Clip(INT2.ItemID.View()) +
                          " LocationID=" + values::Clip(INT2.LocationID.View()) + " PeriodID=" +
                          std::to_string(INT2.PeriodID) + " does not exist|It will be created now.",
                      "Information", window::Icon::Information);
        LoadStockFigures(v, false);
        PreviousLocationID = INT2.LocationID.View();
        INT2.QT = 0;
        w.Post(ev::Accepted, INT2_QT);

        bool openLots = false;
        // Must be read before ApplyLotLine: the test for Cancel further down needs both the old
        // and the new state.
        const bool wasLotLine = LotLine == 1;
        const bool itemFound = FetchItem();
        FetchLocation();
        if (itemFound && IsLotTrackedAt()) {
            // On a lot line the quantity comes from the lots, so the field may be left empty.
            w.Ctl(INT2_QT).SetProp(prop::Required, 0);
            ApplyLotLine(true);
            if (FENTU::GLO.PRODUCTIONBC.Get() != 0) {
                w.Ctl(CURRENTTAB).SetCurrentTab(TAB_3);
                // The lot form is opened at the very end, after the old lots are gone and the line
                // has been written.
                openLots = true;
            }
            chgQtShown_ = false;
        } else {
            ApplyLotLine(false);
            unitLocked_ = INI26.VolumeItem == 1;
            // The change-quantity button is offered on budget projects, and not on lot lines.
            chgQtShown_ = v.BudgetProject == 1;
        }
        // A stored line whose lots are about to go can no longer be cancelled back.
        if (Request() != FENTU::InsertRecord && (LotLine == 1 || wasLotLine)) {
            w.Ctl(CANCEL).Disable(!HeaderLocked(DocumentKind::ItemConversion, 0));
        }
        ApplyFormState();
        RemoveLineLots();
        // Runs after RemoveLineLots, which puts the form's quantities back as they were; here they
        // are worked out again from a quantity of 0.
        ApplyQuantityOutcome(ComputeLineQuantities(v));
        Reset(true);
        if (openLots) {
            // Writes the line with its new location before the posted INSERT starts on its first
            // lot.
            lineFile_.Update();
            w.Post(ev::Accepted, INSERT);
        }
    }
    FetchLocation();
    w.Select(INT2.LocationID.Empty() ? CALLLOOKUP_2 : INT2_QT);
    w.Redisplay();
    return GoOn;
}

// The lots of another location cannot be issued from this one: they go at once, with their
// details, and the stored line keeps no quantity they gave.
void ComponentLineForm::RemoveLineLots() {
    const std::vector<sql::Value> key{values::Clip(INT2.SiteID.View()), std::int64_t{INT2.Sys},
                                      std::int64_t{INT2.LineNo}};
    std::int64_t removed = 0;
    try {
        // Both deletes share one transaction, details before their lots, so a failure cannot leave
        // one table cleared and the other not.
        removed = sql::InTransaction(FENTU::Connection(), [&] {
            auto& db = FENTU::Connection();
            db.Execute("DELETE FROM DBA.INTransLotDtl WHERE SiteID = ? AND Sys = ? AND LineNo = ?",
                       key);
            db.Execute("DELETE FROM DBA.INTransLot WHERE SiteID = ? AND Sys = ? AND LineNo = ?",
                       key);
            return db.Changes();
        });
    } catch (const sql::SqlError& e) {
        Win().Message(e.what(), "File Error", window::Icon::Error);
        // After a failed delete the stored line keeps its quantities, in step with the lots that
        // are still there.
        return;
    }
    if (removed == 0) return;
    // The zeros are meant for the stored row, not for the form. The form's values are set aside,
    // the row is written and read back with zeros, and then the values return: a QTY of 4 on the
    // form is still 4 afterwards, while the row holds 0.
    const Decimal qt = INT2.QT, qty = INT2.QTY, qty2 = INT2.QTY2;
    INT2.QT = 0;
    INT2.QTY = 0;
    INT2.QTY2 = 0;
    lineFile_.Update();
    lineFile_.TryFetch("KEY1");
    INT2.QT = qt;
    INT2.QTY = qty;
    INT2.QTY2 = qty2;
    lotList_.ResetQueue();
}

// --- Unit, quantities, dialog ------------------------------------------------------------------

void ComponentLineForm::AcceptUnitChange() {
    // A refused unit recalculates nothing. On a lot line with 24 pieces, changing to a unit of 12
    // pieces turns the entered quantity into 2.
    if (!AcceptUnit()) return;
    // On a lot line the lots fixed the inventory quantity; the entered quantity follows the unit.
    if (LotLine == 1 && INI26.VolumeItem != 1)
        INT2.QT = ConvertQty(INT2.UnitID.View(), INI26.Inventory_Unit.View(), v.LineUnitSet.View(),
                             INT2.QTY);
    Win().Post(ev::Accepted, INT2_QT);
    Win().Redisplay(INT2_QTY);
    Win().Redisplay(INT2_QTY2);
}

int ComponentLineForm::AcceptQuantity() {
    ApplyQuantityOutcome(ComputeLineQuantities(v));
    ComputeLineAmount();
    Win().Redisplay();
    return GoOn;
}

// ComputeLineQuantities reports what should happen to the window, and this method carries it out.
// The order counts: figures are redrawn before the warning appears, and the focus is set last.
void ComponentLineForm::ApplyQuantityOutcome(const QuantityOutcome& o) {
    window::Window& w = Win();
    // A read-only form blocks enabling but not disabling; an outcome that asks for neither leaves
    // the field as it is.
    if (o.secondary == QuantityOutcome::Field::Enabled && !readOnly_) w.Ctl(INT2_QTY2).Enable();
    if (o.secondary == QuantityOutcome::Field::Disabled) w.Ctl(INT2_QTY2).Disable();
    w.Redisplay();
    if (o.warning) w.Message(*o.warning, "Warning", window::Icon::Information);
    if (o.focus == QuantityOutcome::Focus::Quantity) w.Select(INT2_QT);
    if (o.focus == QuantityOutcome::Focus::SecondaryQuantity) w.Select(INT2_QTY2);
}

void ComponentLineForm::AcceptChangeQt() {
    Update();
    ChangeQT(v.BUDGETOS, v.STOCK_, QTY_UNIT.View(), INT2.UnitID.View(), v.LineUnitSet.View(),
             INT2.Length_, INT2.Width_, INT2.Height, INI26.VolumeItem, v.LocationAllowsMinus,
             v.SecondaryUnitMode);
    Reset(false);
    // In an accept-all pass the dialog's result must not set the flags or post another quantity
    // acceptance.
    if (InAcceptAllPass()) return;
    v.QtyDialogUsed = 1;
    // Both flags are set before the post, since the quantity calculation is handed v. The
    // secondary quantity counts as typed in mode 2 alone; other modes reset the flag.
    v.SecondaryQtyTyped = v.SecondaryUnitMode == 2 ? 1 : 0;
    Win().Post(ev::Accepted, INT2_QT);
}

// --- Extra fields ------------------------------------------------------------------------------

int ComponentLineForm::AcceptExtraText(int field) {
    // Without the lookup flag the text is free and is not compared with a code list.
    if (LookupFlag(field) != 1) return GoOn;
    CodeList list = CodeListOf(field);
    list.code.Set(0, std::string(list.text->View()));
    // A blank text counts as not found without a read, so with the lookup flag on it is refused
    // just like an unknown code.
    const bool found = !list.text->Empty() &&
                       FENTU::Managers(list.code).file.TryFetch("KEY1") == FENTU::Level_Benign;
    // A code that exists passes unless column 2 of its record is 1.
    if (found && sql::AsInt(list.code.Get(2)) != 1) return GoOn;
    // Column 1 is emptied together with the text, so nothing of the rejected code stays on
    // display.
    list.text->Clear();
    list.code.Set(1, std::string());
    Win().Redisplay();
    return Refused;
}

void ComponentLineForm::AcceptEditExtra() {
    Update();
    FENTU::GLOBALREQUEST = FENTU::ChangeRecord;
    KORVELANTI::FIN_EDITEXTRAFIELDS("Item Conversion");
    Reset(false);
    // An accept-all pass leaves before the response is looked at, so it neither refreshes the
    // descriptions nor reads the line again.
    if (InAcceptAllPass()) return;
    if (FENTU::GLOBALRESPONSE == FENTU::RequestCompleted) {
        RefreshCodeDescriptions();
    } else if (FENTU::GLOBALRESPONSE == FENTU::RequestCancelled) {
        // A cancelled editor takes back what the form holds unsaved too.
        lineFile_.TryFetch("KEY1");
    }
    Win().Redisplay();
}

}  // namespace ZEMBRALOKUT
