// The product-receipt line form: its window, what it does at opening for each request (priming a
// new line, preparing a stored one, the read-only rule), its numbered lookups, the checks of OK,
// saving, deleting and the next line of a quick form. The field rules are fINProdResultFields.cpp.
#include "zembralokut/itemconversion/fINProdResult.h"

#include <string>
#include <utility>

#include "platform/expr/Expression.h"
#include "platform/sql/Connection.h"
#include "platform/values/Text.h"
#include "platform/window/Window.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/GETCONFIG.h"
#include "suite/fentu/GETDETAILAPPROVED.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/TZQDETAILP.h"
#include "suite/korvelanti/Conversion.h"
#include "suite/korvelanti/ExtraFields.h"
#include "suite/korvelanti/Lookups.h"
#include "suite/rights/Rights.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "suite/tables/Views.h"
#include "suite/tables/WorkTables.h"
#include "zembralokut/documents/LineForm.h"
#include "zembralokut/documents/LineQuantities.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/DocumentApproval.h"
#include "zembralokut/frame/DocumentState.h"
#include "zembralokut/frame/ModuleValues.h"
#include "zembralokut/itemconversion/SELECTPROCEDURE2.h"
#include "zembralokut/itemconversion/fINProdResultForm.h"
#include "zembralokut/lookups/LocationLookups.h"

namespace ZEMBRALOKUT::receipt {

using FENTU::GLO;
using FENTU::GoOn;
using FENTU::Refused;
using values::Decimal;
using window::Kind;
namespace ev = window::ev;
namespace prop = window::prop;

namespace {

bool IsOneOf(std::string_view v, std::initializer_list<std::string_view> set) {
    for (auto s : set)
        if (values::ClipRight(v) == s) return true;
    return false;
}

// The other receipt lines' share of the document: the line itself never counts twice.
constexpr const char* kOtherResultPct =
    "select sum(isnull(DiscPct, 0)) from DBA.INTransDtl where SiteID = ? and Sys = ? and "
    "TransCode = 7 and LineNo <> ?";

}  // namespace

// --- The form ---------------------------------------------------------------------------------

namespace {

constexpr auto kHistoryFields = ReceiptHistoryFields<Controls>();
constexpr std::pair<int, const char*> kOwnHistoryFields[] = {
    {INT2_ITEMID_2, "ItemID"},
    {INT2_NEWLOT_, "NewLot_"},
};

const ReceiptLineKind& ReceiptKind() {
    static const ReceiptLineKind kind{
        .procName = kProcName,
        .rightList = kRightList,
        .ids = ReceiptControlsOf<Controls>(),
        .barcodeLookupNumber = 1,
        .barcodeLookupPostsItem = true,
        .rereadHeader = false,
        .historyFields = kHistoryFields,
        .ownHistoryFields = kOwnHistoryFields,
        .postBeforeLookup = true,
        .extraFieldsTransaction = "Item Conversion",
        .refuseUnknownCode = false,
        .editExtraWhenVoid = false,
        .requiredUntilApprovalBegins = true,
        .keepEntriesForOtherBarcodeModes = true,
        .primeProject = false,
        // The line goes with its lots, lot details and remark lines.
        .eraseChildren = DeleteLotLineChildren,
    };
    return kind;
}

}  // namespace

ResultForm::ResultForm(window::Window& w)
    : ReceiptLineFormBase(w, ReceiptKind(),
                          ReceiptRightControls<Controls, RightPosition>(
                              {{GROUPINSLOT, R_INSERTLOT, RightEffect::Disable},
                               {GROUPINSLOT1, R_INSERTLOT, RightEffect::Disable},
                               {GROUPCHGLOT, R_CHANGELOT, RightEffect::Disable},
                               {GROUPCHGLOT1, R_CHANGELOT, RightEffect::Disable},
                               {GROUPDELLOT, R_DELETELOT, RightEffect::Disable},
                               {GROUPDELLOT1, R_DELETELOT, RightEffect::Disable},
                               {CALCULATOR, R_CALCULATOR, RightEffect::Disable}}),
                          LIST_6, ReceiptRemarkRights<RightPosition>(),
                          ReceiptExtraFieldsOf<Controls>()),
      fifo_(link_, LIST_3),
      details_(link_, "SQL13", LIST_4, /*skipGuardInAcceptAll=*/true),
      newDetails_(link_, "SQL14", LIST_5),
      lots_(link_, LotListKind::ExistingLot, "SQL10",
            {LIST, GROUPLOTDTL, INT2_NEWLOT_, INT2_QT, CANCEL}, details_),
      newLots_(link_, LotListKind::NewLot, "SQL11",
               {LIST_2, GROUPLOTDTL2, INT2_NEWLOT_, INT2_QT, CANCEL}, newDetails_) {
    for (LotList* l : {&lots_, &newLots_}) {
        l->orderLinked = [this] { return OrderLinked; };
        l->orderLimitQty = [this] { return Decimal(OutstandingOrderQty); };
    }
    lookups_.Add(1, [] { SELECTPROCEDURE2(); });
    lookups_.Add(2, [] { SELECTPROCEDURE2(); });
    lookups_.Add(8, [] { FENTU::GLOBALRESPONSE = FENTU::RequestCancelled; });
    // Rules that the rights routines would undo: the form's own state wins after every pass.
    rights.AddTest([this](RightsGuard&, window::Window&) { ApplyFormState(); });
}

int ResultForm::InitFiles() {
    // The header form's buffer holds the document as it is being edited and stays as it is; a
    // caller that hands over no more than the document's key gets the stored header read.
    if (int rc = OpenLineFiles()) return rc;
    barcodeMode_ = GLO.PRODUCTIONBC.Get();
    manualCalc_ = INT4.ManualCalc_ == 1;
    for (FENTU::RELATIONMANAGER* t :
         {&FENTU::Relate(DUM), &FENTU::Relate(INI26), &FENTU::Relate(INI27), &FENTU::Relate(INL),
          &FENTU::Relate(INT2), &FENTU::Relate(INT4), &FENTU::Relate(INTL), &FENTU::Relate(INTLD),
          &FENTU::Relate(INU3), &FENTU::Relate(INW), &FENTU::Relate(ZQAD), &FENTU::Relate(ZQD1),
          &FENTU::Relate(ZQD3), &FENTU::Relate(ZQD4), &FENTU::Relate(ZQD5), &FENTU::Relate(ZQP),
          &FENTU::Relate(ZQP2), &FENTU::Relate(ZQS), &FENTU::Relate(vSOC)})
        UseTable(*t);
    return GoOn;
}

int ResultForm::PrimeUpdate() {
    switch (Request()) {
        case FENTU::InsertRecord:
            INT2.Clear();
            PrimeFields();
            // A locked document takes no new line: nothing is stored for one.
            locked_ = ReadDocumentLock();
            if (!locked_ && !StorePrimedLine()) return Refused;
            return GoOn;
        case FENTU::DeleteRecord: {
            if (int rc = WINDOWMANAGER::PrimeUpdate()) return rc;
            if (INT2.TransCode == tables::kProductReceipt && !INT2.OrderNo.SqlText().empty() &&
                INT2.OrderLineNo != 0) {
                Win().Message("Cannot delete product receipt downloaded from order!", "Warning",
                              window::Icon::Exclamation);
                SetActions(InsertAllowed(), ChangeAllowed(), false);
                return Refused;
            }
            INT2.Changed_by = GLO.CURRENTLOGIN.Get().SqlText();
            return GoOn;
        }
        default:
            return WINDOWMANAGER::PrimeUpdate();
    }
}

// The read-only rule: an approved document, one whose approval has begun, a void one, or the
// login's current period closed. A test that fails locks too: a document whose state cannot be
// seen must not take changes.
bool ResultForm::ReadDocumentLock() {
    ZQP.PeriodID = GLO.CURRENTPERIOD.Get();
    periodStatus_ = FENTU::Access(ZQP).TryFetch("KEY1") == FENTU::Level_Benign ? ZQP.INStatus : 0;
    std::string failure;
    const bool locked = HeaderLocked(DocumentKind::ItemConversion, periodStatus_, &failure);
    if (!failure.empty()) Win().Message(failure, "File Error", window::Icon::Error);
    return locked;
}

int ResultForm::InitWindow() {
    window::Window& w = Win();
    if (!Viewing())
        quickForm_ = FENTU::ConfigNumber(FENTU::GETCONFIG(0, "G", "G", "IN_QuickForm7")) == 1;
    SetPictures();
    SecondaryQtyTyped = 0;
    w.Ctl(INT2_UNITPRICE).SetProp(prop::ReadOnly, 1);
    ApplyCalculationMode();
    BindExpressionNames();
    units_.Init(INT2_UNITID, units_.view, "INU3:UnitID", "INU3:UnitID");
    AddItem(units_);
    // The form posts the location's rule itself, also while the entry is locked to a project.
    w.Ctl(INT2_LOCATIONID).SetProp(prop::AcceptDisabled, 1);

    switch (Request()) {
        case FENTU::InsertRecord:
            PrimeResultLine();
            if (locked_) ApplyLock();
            break;
        case FENTU::ChangeRecord:
            PrepareChange();
            break;
        default:
            PrepareShownLine();
            break;
    }
    Win().Ctl(INT2_QT).SetProp(prop::Required, 1);
    ShowLineExtraFields();
    UserDefinedLabel = FENTU::GETCONFIG("", "G", "G", "IN_UserDefinedLabel");
    EvaluateUserDefinedDesc();
    if (FENTU::ConfigNumber(FENTU::GETCONFIG(0, "G", "G", "IN_SKIP_OVER_DESCRIPTION")) == 1)
        w.Ctl(INT2_DESCRIPTION).SetProp(prop::Skip, 1);
    SetupLists();
    units_.Reset(true);
    w.Redisplay();
    return GoOn;
}

void ResultForm::SetPictures() {
    window::Window& w = Win();
    w.Ctl(INT2_UNITPRICE).SetPicture(GLO.PICTUREPRICE.Get() == 4 ? "@n-25.4" : "@n-25.2");
    const bool four = FENTU::GETCONFIG("2", "G", "G", "IN_QtyFormat7") == "4";
    for (int c : {INT2_QT, INT2_QTY, INT2_QTY2}) w.Ctl(c).SetPicture(four ? "@n25.4" : "@n25.2");
    qtyColumnPicture_ = four ? "@n-25.4" : "@n-25.2";
}

void ResultForm::ApplyCalculationMode() {
    Win().Ctl(INT2_DISCPCT).Disable(!manualCalc_);
    Win().Ctl(CALCULATOR).Hide(!manualCalc_);
}

// What the rights routines may not undo: the calculator exists only for manual calculation and
// not on a locked line; the extra-field editor is offered only for an approved document.
void ResultForm::ApplyFormState() {
    window::Window& w = Win();
    if (!manualCalc_ && !w.Ctl(CALCULATOR).Hidden()) w.Ctl(CALCULATOR).Hide();
    if (locked_ && !w.Ctl(CALCULATOR).Disabled()) w.Ctl(CALCULATOR).Disable();
    if (!editExtraShown_ && !w.Ctl(EDITEXTRA).Hidden()) w.Ctl(EDITEXTRA).Hide();
    ApplyListRights();
}

void ResultForm::BindExpressionNames() { BindLineFormRecords(Bindings()); }

void ResultForm::HideLotControls() {
    window::Window& w = Win();
    for (int c : {INT2_NEWLOT_, TAB_3, TAB_4, GROUPLOTDTL, GROUPLOTDTL2}) w.Ctl(c).Hide();
    w.Ctl(INT2_QT).SetProp(prop::ReadOnly, 0).SetProp(prop::Skip, 0);
    w.Ctl(INT2_UNITID).Enable();
    LotMode = 0;
}

void ResultForm::PrimeResultLine() {
    window::Window& w = Win();
    lineFile_.TryFetch("KEY1");
    HideLotControls();
    for (int c : {TAB_2, TAB5, TAB6}) w.Ctl(c).Hide();
    ApplyCalculationMode();
    PrimeLineState();
    INT2.ProjectID = INT4.ProjectID.View();
    LotMode = 0;
    OtherResultPct =
        Sum(StopChecks, kOtherResultPct,
            {values::Clip(INT4.SiteID.View()), std::int64_t{INT4.Sys}, std::int64_t{INT2.LineNo}});
    BudgetProject = HeaderHasBudgetProject() ? 1 : 0;
    PrimeLineLocation();
}

// The item of a stored line sets the form's units, lot mode and tabs.
void ResultForm::SetLineItemState() {
    window::Window& w = Win();
    INI26.Clear();
    INI26.ItemID = INT2.ItemID.View();
    if (FENTU::Access(INI26).TryFetch("KEY1") != FENTU::Level_Benign) return;
    w.Ctl(TAB6).Hide(!IsOneOf(INI26.ValueMtd.View(), {"FIFO", "LIFO"}));
    TakeStoredItem();
    ServiceItem = INI26.ItemType == 3 ? 1 : 0;
    if (ItemIsLotTracked() && INL.UseLot_ == 1) {
        w.Ctl(INT2_NEWLOT_).Unhide();
        w.Ctl(INT2_NEWLOT_)
            .Disable(Exists(StopChecks,
                            "select 1 where exists (select 1 from DBA.INTransLot "
                            "where SiteID = ? and Sys = ? and LineNo = ?)",
                            {values::Clip(INT2.SiteID.View()), std::int64_t{INT2.Sys},
                             std::int64_t{INT2.LineNo}}));
        w.Ctl(INT2_QT).SetProp(prop::ReadOnly, 1).SetProp(prop::Skip, 1);
        w.Ctl(INT2_UNITID).Disable();
        ShowLotTabs(INT2.NewLot_ == 1);
        LotMode = 1;
    } else {
        LotMode = 0;
    }
    if (INI26.VolumeItem == 1) {
        w.Ctl(INT2_UNITID).Disable();
        QTY_UNIT = INI26.VolumeUnit.View();
        w.Ctl(TAB_2).Unhide();
    } else {
        QTY_UNIT = INI26.Inventory_Unit.View();
        w.Ctl(TAB_2).Hide();
    }
    OfferStoredSecondaryQty();
}

void ResultForm::PrepareChange() {
    window::Window& w = Win();
    OtherResultPct =
        Sum(StopChecks, kOtherResultPct,
            {values::Clip(INT4.SiteID.View()), std::int64_t{INT4.Sys}, std::int64_t{INT2.LineNo}});
    // The item of a stored line cannot be changed.
    for (int c : {INT2_ITEMID, INT2_BARCODE})
        w.Ctl(c).SetProp(prop::ReadOnly, 1).SetProp(prop::Skip, 1);
    for (int c : {CALLLOOKUP, CALLLOOKUP_BARCODE}) w.Ctl(c).Disable();
    ReadStoredLocation();
    BudgetProject = HeaderHasBudgetProject() ? 1 : 0;
    HideLotControls();
    SetLineItemState();

    OrderLinked = 0;
    OutstandingOrderQty = 0;
    if (!INT4.OrderNo.SqlText().empty() && INT4.CounterCOAID != 0 &&
        !INT2.OrderNo.SqlText().empty() && INT2.OrderLineNo != 0) {
        vSOC.TRNo = INT4.OrderNo.View();
        vSOC.LineNo = INT4.CounterCOAID;
        // An order line no longer listed leaves the line no more than it holds already.
        const bool found = FENTU::Access(vSOC).TryFetch("FK_ORDERDTL") == FENTU::Level_Benign;
        OrderLinked = 1;
        OutstandingOrderQty = found ? Decimal(vSOC.QtyOutstanding) + INT2.QTY : Decimal(INT2.QTY);
    }
    if (GLO.LOCATIONID_IS_PROJECTID.Get() == 1) {
        w.Ctl(INT2_LOCATIONID).Disable();
        w.Ctl(CALLLOOKUP_2).Disable();
    }
    locked_ = ReadDocumentLock();
    if (locked_) ApplyLock();
    if (INT4.Posted == 1 || INT4.Void_ == 1 || periodStatus_ != 0)
        for (int c : {INSERT_5, DELETE_5}) w.Ctl(c).Disable();
}

// A deleted or viewed line is shown as stored, with nothing to edit.
void ResultForm::PrepareShownLine() {
    // A view reads the stored line itself; a delete's priming has read it already.
    if (Viewing()) lineFile_.TryFetch("KEY1");
    ReadStoredLocation();
    HideLotControls();
    SetLineItemState();
    ApplyLock();
    for (int c : {INT2_ITEMID, INT2_BARCODE}) Win().Ctl(c).SetProp(prop::ReadOnly, 1);
    for (int c : {CALLLOOKUP, CALLLOOKUP_BARCODE, INT2_NEWLOT_}) Win().Ctl(c).Disable();
    for (int c : {INSERT_5, DELETE_5}) Win().Ctl(c).Disable();
}

// The locked line: only Cancel, the lists' Edit buttons and the tabs stay usable.
void ResultForm::ApplyLock() {
    window::Window& w = Win();
    w.Ctl(INT2_LOCATIONID).SetProp(prop::ReadOnly, 1).SetProp(prop::Skip, 1);
    for (int c :
         {CALLLOOKUP_2, INSERT,        DELETE,       INSERT_2,     DELETE_2,         INSERT_3,
          DELETE_3,     INSERT_4,      DELETE_4,     CALCULATOR,   INT2_DESCRIPTION, INT2_UNITPRICE,
          INT2_QT,      INT2_QTY2,     INT2_DISCPCT, INT2_UNITID,  INT2_REMARKS,     INT2_STRING1,
          INT2_STRING2, INT2_STRING3,  INT2_STRING4, CALLLOOKUP_3, CALLLOOKUP_4,     CALLLOOKUP_5,
          CALLLOOKUP_6, INT2_NUMERIC1, INT2_LENGTH_, INT2_WIDTH_,  INT2_HEIGHT})
        w.Ctl(c).Disable();
    if (Request() == FENTU::InsertRecord || Request() == FENTU::ChangeRecord) {
        w.Ctl(OK).Disable();
        w.Ctl(CANCEL).Enable();
        SetActions(false, false, DeleteAllowed());
    }
}

// The six lists take the line's key now: again for each next line of a quick form.
void ResultForm::SetupLists() {
    SetupFifoBrowse(fifo_);
    SetupRemarksBrowse(remarks_);
    SetupLotDetailBrowse(details_);
    SetupLotDetailBrowse(newDetails_);
    SetupLotBrowse(lots_);
    SetupLotBrowse(newLots_);
    lots_.InitUpdate(INSERT, CHANGE, DELETE);
    details_.InitUpdate(INSERT_2, CHANGE_2, DELETE_2);
    newLots_.InitUpdate(INSERT_3, CHANGE_3, DELETE_3);
    newDetails_.InitUpdate(INSERT_4, CHANGE_4, DELETE_4);
    remarks_.InitUpdate(INSERT_5, CHANGE_5, DELETE_5);
    window::Window& w = Win();
    for (int list : {LIST, LIST_2}) {
        w.Ctl(list).SetColumnPicture(3, qtyColumnPicture_);
        w.Ctl(list).SetColumnPicture(5, qtyColumnPicture_);
    }
    for (int list : {LIST_4, LIST_5}) w.Ctl(list).SetColumnPicture(2, qtyColumnPicture_);
    w.Ctl(LIST_3).SetColumnPicture(3, qtyColumnPicture_);
    for (FENTU::VLBSQL1* l :
         {static_cast<FENTU::VLBSQL1*>(&remarks_), static_cast<FENTU::VLBSQL1*>(&fifo_),
          static_cast<FENTU::VLBSQL1*>(&lots_), static_cast<FENTU::VLBSQL1*>(&newLots_)})
        l->ApplyOrder(1);
    details_.ApplyOrder(0);
    newDetails_.ApplyOrder(0);
    CurrentLotID.Clear();
    CurrentLotID2.Clear();
    lots_.SelectBrowse(1);
    newLots_.SelectBrowse(1);
    for (FENTU::VLBSQL1* l :
         {static_cast<FENTU::VLBSQL1*>(&remarks_), static_cast<FENTU::VLBSQL1*>(&fifo_),
          static_cast<FENTU::VLBSQL1*>(&details_), static_cast<FENTU::VLBSQL1*>(&newDetails_)})
        l->Reset(true);
}

void ResultForm::ApplyListRights() { fifo_.ShowCosts(rights.HasRight(R_PRICE)); }

int ResultForm::TakeFieldEvent() {
    window::Window& w = Win();
    if (Field() == CURRENTTAB && Event() == ev::NewSelection && !InAcceptAllPass()) {
        const int tab = w.Ctl(CURRENTTAB).CurrentTab();
        const int list = tab == TAB_3 ? LIST : tab == TAB_4 ? LIST_2 : tab == TAB6 ? LIST_3 : 0;
        if (list) {
            if (list == LIST) lots_.SelectBrowse(1);
            if (list == LIST_2) newLots_.SelectBrowse(1);
            if (list == LIST_3) fifo_.SelectBrowse(1);
            w.Select(list);
            w.Post(ev::NewSelection, list);
        }
    }
    const int rc = WINDOWMANAGER::TakeFieldEvent();
    if (Field() == LIST) lots_.RefreshDetails(CurrentLotID);
    if (Field() == LIST_2) newLots_.RefreshDetails(CurrentLotID2);
    return rc;
}

// --- OK, saving and deleting ------------------------------------------------------------------

int ResultForm::OkAccepted() {
    if (Viewing()) {
        Win().Post(ev::CloseWindow);
        return GoOn;
    }
    if (Request() == FENTU::DeleteRecord) {
        if (auto refusal = RefuseLineChange(DetailChange::DeleteLine)) {
            Win().Message(*refusal);
            return Refused;
        }
        Win().Post(ev::Completed, OK);
        return GoOn;
    }
    if (int rc = CheckSave()) return rc;
    Win().AcceptAll(OK);
    return GoOn;
}

int ResultForm::CheckSave() {
    window::Window& w = Win();
    if (auto refusal = RefuseLineChange(DetailChange::InsertOrChangeLine)) {
        w.Message(*refusal);
        return Refused;
    }
    INT2.Changed_by = GLO.CURRENTLOGIN.Get().SqlText();
    if (INT2.ItemID.SqlText().empty()) {
        w.Select(ItemEntry());
        return Refused;
    }
    if (INT2.LocationID.SqlText().empty()) {
        w.Select(INT2_LOCATIONID);
        return Refused;
    }
    if (INT2.UnitID.SqlText().empty()) {
        w.Select(INT2_UNITID);
        return Refused;
    }
    if (OverReceiptRefused()) {
        w.Message(
            "Cannot save transaction detail that causes total product receipt is greater than "
            "issued component.",
            "Warning", window::Icon::Exclamation);
        return Refused;
    }
    return GoOn;
}

// Under automatic calculation a product whose value can be priced (no weighting factor, a
// purchase price) may not take more than the issued components are worth, with the other
// receipts' percentages. Values are summed exactly, not in the database's floating sum.
bool ResultForm::OverReceiptRefused() {
    if (INT4.ManualCalc_ != 0) return false;
    INI26.ItemID = INT2.ItemID.View();
    if (FENTU::Access(INI26).TryFetch("KEY1") != FENTU::Level_Benign) return false;
    if (INI26.WeightingFactor != 0 || INI26.Purchase_Price.IsZero()) return false;
    const std::string site = values::Clip(INT4.SiteID.View());
    try {
        Decimal issued = Decimal::Wide(4);
        for (const sql::Row& r :
             FENTU::Connection()
                 .Execute("select i.ItemType, d.Taxable, d.Rounding, d.QTY, d.COGSUnit from "
                          "DBA.INTransDtl d join DBA.INItem i on i.ItemID = d.ItemID where "
                          "d.SiteID = ? and d.Sys = ? and d.TransCode = 8",
                          {site, std::int64_t{INT4.Sys}})
                 .rows)
            issued += sql::AsInt(r[0]) == 3
                          ? sql::AsDecimal(r[1]) + sql::AsDecimal(r[2])
                          : (sql::AsDecimal(r[3]) * sql::AsDecimal(r[4])).Rounded(4);
        std::string toUnit(values::ClipRight(INI26.PriceByUnit2 == 1 ? INI26.Unit2.View()
                                                                     : INI26.PurchaseUnit.View()));
        if (toUnit.empty()) toUnit = values::Clip(INI26.Inventory_Unit.View());
        const Decimal perLineUnit =
            ConvertQty(toUnit, INT2.UnitID.View(), INI26.UnitSetID.View(), INI26.Purchase_Price);
        std::string currency(INI26.PurchaseCurrency.SqlText());
        if (currency.empty()) currency = GLO.CCY1.Get().SqlText();
        const Decimal unitValue = KORVELANTI::INGETCONVCURR(INT4.XRPeriod, GLO.CCY1.Get().SqlText(),
                                                            currency, perLineUnit)
                                      .Rounded(4);
        // The value is priced per entry unit, so it multiplies the entered quantity (the
        // inventory quantity of a volume item, which is in the priced unit).
        const Decimal quantity = INI26.VolumeItem == 1 ? Decimal(INT2.QTY) : Decimal(INT2.QT);
        const Decimal share = ReceiptShare((quantity * unitValue).Rounded(4), issued);
        const Decimal stored =
            Sum(StopChecks,
                "select sum(isnull(d.DiscPct, 0)) from DBA.INTransDtl d left join DBA.INItem i on "
                "i.ItemID = d.ItemID where d.SiteID = ? and d.Sys = ? and d.TransCode = 7 and "
                "isnull(i.WeightingFactor, 0) = 0",
                {site, std::int64_t{INT4.Sys}});
        return ResultPercentageExceeds(stored, share);
    } catch (const KORVELANTI::ConversionError& e) {
        // Without a rate the value cannot be weighed: the save waits until it can.
        Win().Message(e.what(), "Warning", window::Icon::Exclamation);
        return true;
    } catch (const sql::SqlError& e) {
        Win().Stop(e.what());
        return true;
    }
}

void ResultForm::PrepareNextLine() {
    if (!PrimeNextLineRow()) return;
    SetupLists();
    PrimeResultLine();
    Win().Ctl(INT2_QT).SetProp(prop::Required, 1);
    ShowLineExtraFields();
    INI26.Clear();
    INI26.ItemID = INT2.ItemID.View();
    FENTU::Access(INI26).TryFetch("KEY1");
    ShowNextLine();
}

}  // namespace ZEMBRALOKUT::receipt

namespace ZEMBRALOKUT {

void fINProdResult() {
    window::Window w("Update Product Receipt", "fINProdResult");
    receipt::ResultForm form(w);
    BuildLineWindow(w, receipt::WindowControls(form));
    if (auto caption = FormCaption(receipt::kProcName, FENTU::GLOBALREQUEST))
        w.SetCaption(*caption);
    RunWindow(receipt::kProcName, form);
}

}  // namespace ZEMBRALOKUT

namespace ZEMBRALOKUT::receipt {

// The lots hold the inventory quantity of a lot line (a volume item's is its volume).
bool ResultForm::QuantityFixedByChildren() const { return LotMode == 1 && INI26.VolumeItem != 1; }

}  // namespace ZEMBRALOKUT::receipt
