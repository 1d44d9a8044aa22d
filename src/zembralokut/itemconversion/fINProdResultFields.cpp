// The field rules of the product-receipt line form: item, barcode and location with their lookups
// and the negative-stock guard, quantities in three units and the amount, the order warning, the
// percentage limit, the calculator, the lot switch and the extra fields. Opening and saving are
// fINProdResult.cpp's.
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
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "suite/tables/Views.h"
#include "suite/tables/WorkTables.h"
#include "zembralokut/documents/LineQuantities.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/DocumentState.h"
#include "zembralokut/frame/ModuleValues.h"
#include "zembralokut/itemconversion/IN_CalcItemConv.h"
#include "zembralokut/itemconversion/fINProdResult.h"
#include "zembralokut/itemconversion/fINProdResultForm.h"

namespace ZEMBRALOKUT::receipt {

using FENTU::GLO;
using FENTU::GoOn;
using FENTU::Refused;
using values::Decimal;
namespace ev = window::ev;
namespace prop = window::prop;

namespace {

bool Warn(window::Window& w, std::string_view text) {
    w.Message(text, "Warning", window::Icon::Exclamation);
    return true;
}

}  // namespace

int ResultForm::TakeAccepted() {
    if (int rc = WINDOWMANAGER::TakeAccepted()) return rc;
    const int field = Field();
    if (field == OK) return OkAccepted();
    // The percentage limit holds for the save too.
    if (field == INT2_DISCPCT) return PercentageAccepted();
    if (InAcceptAllPass()) return GoOn;
    if (auto rc = TakeSharedField(field)) return *rc;
    switch (field) {
        case INT2_UNITPRICE:
            PostRule(INT2_QT);
            return GoOn;
        case CALCULATOR:
            return CalculatorPressed();
        case INT2_NEWLOT_:
            NewLotSwitched();
            return GoOn;
        default:
            return GoOn;
    }
}

// --- Item and barcode -------------------------------------------------------------------------

bool ResultForm::ItemIsLotTracked() const { return INI26.Lot_ == 1 || INI26.Lot_ == 2; }

void ResultForm::RestoreItem() {
    if (PreviousItemID.Empty()) UserDefinedDesc.Clear();
    INT2.ItemID = PreviousItemID.View();
}

// A refused item: the previous one is back, and the user stays on the item to try another.
void ResultForm::RefuseItem() {
    RestoreItem();
    Reset(false);
    ShowItemBarcode();
    Win().Select(ItemEntry());
}

void ResultForm::ItemFocusAndReset() {
    Win().Select(INT2.LocationID.SqlText().empty() ? CALLLOOKUP_2 : INT2_QT);
    Reset(false);
}

void ResultForm::ShowItemBarcode() {
    INI26.Clear();
    INI26.ItemID = INT2.ItemID.View();
    const bool found = !INT2.ItemID.SqlText().empty() &&
                       FENTU::Access(INI26).TryFetch("KEY1") == FENTU::Level_Benign;
    if (!found) INI26.Clear();
    INT2.Barcode = found ? INI26.Barcode.View() : std::string_view();
    Win().Redisplay();
}

int ResultForm::ItemAccepted() {
    window::Window& w = Win();
    if (INT2.ItemID == PreviousItemID) {
        ShowItemBarcode();
        return GoOn;
    }
    // A budget project takes only the items of its list; another one is put back silently.
    if (!INT4.ProjectID.SqlText().empty() && BudgetProject == 1 &&
        !Exists(StopChecks,
                "select 1 where exists (select 1 from DBA.VProjectItems where ProjectID = ? and "
                "ItemID = ?)",
                {values::Clip(INT4.ProjectID.View()), values::Clip(INT2.ItemID.View())})) {
        RefuseItem();
        return GoOn;
    }
    bool guardRefused = false;
    if (!PreviousItemID.Empty() && !INT2.LocationID.SqlText().empty() && !INT2.QTY.IsZero() &&
        ServiceItem == 0)
        guardRefused = NegativeStockRefused(StockChange::Item);
    INI26.Clear();
    INI26.ItemID = INT2.ItemID.View();
    const bool found = !INT2.ItemID.SqlText().empty() &&
                       FENTU::Access(INI26).TryFetch("KEY1") == FENTU::Level_Benign;
    if (!found || INI26.Blocked != 0 || guardRefused) {
        if (!guardRefused) Warn(w, "Item is not found in Item master or is blocked");
        RefuseItem();
        return GoOn;
    }
    if (INI26.ValueMtd == "STD") {
        Warn(w, "Item STD Cannot be Selected");
        INT2.ItemID.Clear();
        w.Redisplay();
        w.Select(ItemEntry());
        return GoOn;
    }

    // The item is taken.
    EvaluateUserDefinedDesc();
    w.Ctl(TAB6).Hide(!(INI26.ValueMtd == "FIFO" || INI26.ValueMtd == "LIFO"));
    PreviousItemID = INT2.ItemID.View();
    ServiceItem = INI26.ItemType == 3 ? 1 : 0;
    TakeItemUnitsAndLocation();
    ItemFocusAndReset();
    ShowItemBarcode();
    return GoOn;
}

// --- The negative-stock guard -----------------------------------------------------------------

// Moving a line that already holds stock to another item or location must not leave a lot
// negative. A check that cannot be made refuses: the driver's message is on the stop prompt.
bool ResultForm::NegativeStockRefused(StockChange change) {
    const std::string site = values::Clip(INT2.SiteID.View());
    const std::initializer_list<sql::Value> key{site, std::int64_t{INT2.Sys},
                                                std::int64_t{INT2.LineNo}};
    bool ask = false;
    if (FENTU::GETCONFIG("0", "G", "G", "CheckNegativeStock_") == "1") {
        if (Execute(NumberCarrier(), StopChecks,
                    "select 1 where exists (select 1 from DBA.INTransLot where SiteID = ? and "
                    "Sys = ? and LineNo = ?)",
                    key) != 0)
            return true;
        ask = DUM.LongResult == 1;
    } else {
        if (Execute(NumberCarrier(), StopChecks,
                    "select isnull(Lot_, 0) from DBA.INItem where ItemID = ?",
                    {values::Clip(PreviousItemID.View())}) != 0)
            return true;
        ask = LotMode == 1 && DUM.LongResult == 2;
    }
    if (!ask) return false;
    if (Execute(NumberCarrier(), StopChecks, "select DBA.IN_CheckNegativeLot(?, ?, ?)", key) != 0)
        return true;
    if (DUM.LongResult != 1) return false;
    Warn(Win(), change == StockChange::Item
                    ? "Access Denied | Change item causes negative stock."
                    : "Access Denied | Change location causes negative stock.");
    return true;
}

// --- Location ---------------------------------------------------------------------------------

void ResultForm::LocationFocus() {
    INL.Clear();
    INL.LocationID = INT2.LocationID.View();
    if (FENTU::Access(INL).TryFetch("KEY1") != FENTU::Level_Benign) INL.Clear();
    Win().Select(INT2.LocationID.SqlText().empty() ? CALLLOOKUP_2 : INT2_QT);
    Win().Redisplay();
}

void ResultForm::UnqualifiedLocation(std::string_view location) {
    Warn(Win(), "Location ID \"" + values::Clip(location) + "\" unqualified");
}

int ResultForm::LocationAccepted() {
    window::Window& w = Win();
    if (INT2.LocationID == PreviousLocationID) {
        LocationFocus();
        return GoOn;
    }
    bool guardRefused = false;
    if (!PreviousLocationID.Empty() && !INT2.ItemID.SqlText().empty() && !INT2.QTY.IsZero() &&
        ServiceItem == 0)
        guardRefused = NegativeStockRefused(StockChange::Location);
    const std::string typed = values::Clip(INT2.LocationID.View());
    auto refuse = [&](bool message) {
        INT2.LocationID = PreviousLocationID.View();
        if (message) UnqualifiedLocation(typed);
        Reset(true);
        LocationFocus();
        w.Select(INT2_LOCATIONID);  // to try another one
        return GoOn;
    };
    if (guardRefused) return refuse(false);
    if (!ReceiptLocationQualifies(typed, INT2.SiteID.View())) return refuse(true);
    AnnounceNewItemBalance(typed);
    PreviousLocationID = INT2.LocationID.View();
    INT2.QT = 0;
    PostRule(INT2_QT);
    DecideLotMode();
    // In barcode mode the new lot is entered at once; the user stays on its tab for the next.
    const bool newLotAtOnce = newLotArmed_;
    if (!Viewing()) DeleteLotsOfLine();
    Reset(true);
    LocationFocus();
    if (newLotAtOnce) w.Select(LIST_2);
    return GoOn;
}

// A stored line whose lots are rewritten can no longer be cancelled back, unless nothing can be
// written to its document anyway.
void ResultForm::SetCancelByDocument() {
    // Unknown counts as locked: Cancel stays, nothing is lost by it.
    Win().Ctl(CANCEL).Disable(!HeaderLocked(DocumentKind::ItemConversion, 0));
}

void ResultForm::ShowLotTabs(bool newLots) {
    window::Window& w = Win();
    const bool details = FENTU::GETCONFIG("0", "G", "G", "IN_INTransLotDtl") != "0";
    w.Ctl(TAB_3).Hide(newLots);
    w.Ctl(GROUPLOTDTL).Hide(newLots || !details);
    w.Ctl(TAB_4).Hide(!newLots);
    w.Ctl(GROUPLOTDTL2).Hide(!newLots || !details);
}

void ResultForm::NewLotSwitched() { ShowLotTabs(INT2.NewLot_ == 1); }

void ResultForm::DecideLotMode() {
    window::Window& w = Win();
    INI26.ItemID = INT2.ItemID.View();
    if (INT2.ItemID.SqlText().empty() ||
        FENTU::Access(INI26).TryFetch("KEY1") != FENTU::Level_Benign)
        INI26.Clear();
    const bool opened = Request() == FENTU::ChangeRecord;
    const bool lotManaged = ItemIsLotTracked() && INL.UseLot_ == 1;
    if (!lotManaged) {
        if (LotMode == 1 && opened) SetCancelByDocument();
        HideLotControls();
        // A volume item keeps its volume unit: the quantity is computed in it.
        if (INI26.VolumeItem == 1) w.Ctl(INT2_UNITID).Disable();
        return;
    }
    if (opened) SetCancelByDocument();
    w.Ctl(INT2_NEWLOT_).Unhide();
    INT2.NewLot_ = 1;
    w.Ctl(INT2_QT).SetProp(prop::ReadOnly, 1).SetProp(prop::Skip, 1);
    ShowLotTabs(true);
    if (barcodeMode_ != 0) {
        w.Ctl(INT2_QT).SetProp(prop::Required, 0);
        w.Ctl(CURRENTTAB).SetCurrentTab(TAB_4);
        newLotArmed_ = true;
    }
    LotMode = 1;
}

// Another location makes the line's lots meaningless: they go, and the line's stored quantities
// with them, in one transaction.
void ResultForm::DeleteLotsOfLine() {
    const std::string site = values::Clip(INT2.SiteID.View());
    const std::initializer_list<sql::Value> key{site, std::int64_t{INT2.Sys},
                                                std::int64_t{INT2.LineNo}};
    try {
        sql::Connection& db = FENTU::Connection();
        sql::InTransaction(db, [&] {
            if (sql::AsInt(db.Scalar("select count(*) from DBA.INTransLot where SiteID = ? and "
                                     "Sys = ? and LineNo = ?",
                                     key)) == 0)
                return;
            db.Execute("delete from DBA.INTransLotDtl where SiteID = ? and Sys = ? and LineNo = ?",
                       key);
            db.Execute("delete from DBA.INTransLot where SiteID = ? and Sys = ? and LineNo = ?",
                       key);
            const Decimal qt = INT2.QT, qty = INT2.QTY, qty2 = INT2.QTY2;
            INT2.QT = 0;
            INT2.QTY = 0;
            INT2.QTY2 = 0;
            const int written = lineFile_.TryUpdate();
            INT2.QT = qt;
            INT2.QTY = qty;
            INT2.QTY2 = qty2;
            if (written != FENTU::Level_Benign) throw sql::SqlError(lineFile_.ErrorText());
            lineFile_.TryFetch("KEY1");
            INT2.QT = qt;
            INT2.QTY = qty;
            INT2.QTY2 = qty2;
        });
    } catch (const sql::SqlError& e) {
        Win().Message(e.what(), "File Error", window::Icon::Error);
    }
    ComputeLineQuantities();
    Reset(true);
    if (newLotArmed_) {
        newLotArmed_ = false;
        if (lineFile_.Update() == FENTU::Level_Benign && Win().IsEnabled(INSERT_3))
            Win().Post(ev::Accepted, INSERT_3);
    }
}

// --- Quantities -------------------------------------------------------------------------------

void ResultForm::ReadItem() {
    INI26.Clear();
    INI26.ItemID = INT2.ItemID.View();
    if (FENTU::Access(INI26).TryFetch("KEY1") != FENTU::Level_Benign) INI26.Clear();
}

int ResultForm::QuantityAccepted() {
    window::Window& w = Win();
    if (OrderLinked == 1) {
        const Decimal produced =
            ConvertQty(QTY_UNIT.View(), INT2.UnitID.View(), LineUnitSetID.View(), INT2.QT);
        if (auto warning = OrderQuantityWarning(produced, OutstandingOrderQty, QTY_UNIT.View())) {
            Warn(w, *warning);
            INT2.QT = 0;
            w.Select(INT2_QT);
        }
    }
    ComputeLineQuantities();
    ComputeLineAmount();
    w.Redisplay();
    return GoOn;
}

// --- Percentage and calculator ----------------------------------------------------------------

int ResultForm::PercentageAccepted() {
    // The save weighs the percentages as they are stored now, not as they were at opening.
    if (InAcceptAllPass())
        OtherResultPct = Sum(
            StopChecks,
            "select sum(isnull(DiscPct, 0)) from DBA.INTransDtl where SiteID = ? "
            "and Sys = ? and TransCode = 7 and LineNo <> ?",
            {values::Clip(INT4.SiteID.View()), std::int64_t{INT4.Sys}, std::int64_t{INT2.LineNo}});
    if (!ResultPercentageExceeds(OtherResultPct, INT2.DiscPct)) return GoOn;
    Warn(Win(), "Total percentage has exceeded the limit");
    Win().Select(INT2_DISCPCT);
    return Refused;
}

int ResultForm::CalculatorPressed() {
    Update();
    // The calculator prices the stored line: a new line's row takes what the form holds first
    // (a cancel removes it again). A stored line's item cannot change, so its row serves as is.
    if (linePrimed_ && lineFile_.Update() != FENTU::Level_Benign) return Refused;
    IN_CalcItemConv(INT4.CurrencyID.SqlText());
    Reset(false);
    PostRule(INT2_DISCPCT);
    return GoOn;
}

// --- Lookups, extra fields --------------------------------------------------------------------

}  // namespace ZEMBRALOKUT::receipt
