// The cost-simulation receipt line form: its window, what it does at opening for each request
// (priming a new line, preparing a stored one, the lock of an approved or void document), its
// numbered lookups, the guards of OK, saving, deleting and the next line of a quick form. The
// field rules and the receipt pricing are fINProdResultBudgetFields.cpp.
#include "zembralokut/costsimulation/fINProdResultBudget.h"

#include <string>
#include <utility>

#include "platform/expr/Expression.h"
#include "platform/sql/Connection.h"
#include "platform/values/Text.h"
#include "platform/window/Window.h"
#include "suite/duvek/Browses.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/GETCONFIG.h"
#include "suite/fentu/GETDETAILAPPROVED.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/TZQDETAILP.h"
#include "suite/korvelanti/ExtraFields.h"
#include "suite/korvelanti/Lookups.h"
#include "suite/rights/Rights.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "suite/tables/WorkTables.h"
#include "zembralokut/costsimulation/fINProdResultBudgetForm.h"
#include "zembralokut/documents/LineForm.h"
#include "zembralokut/documents/LineQuantities.h"
#include "zembralokut/documents/ReceiptLineRules.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/DocumentState.h"
#include "zembralokut/frame/ModuleValues.h"
#include "zembralokut/frame/WindowProtocol.h"
#include "zembralokut/lookups/LocationLookups.h"

namespace ZEMBRALOKUT::budgetreceipt {

using FENTU::GLO;
using FENTU::GoOn;
using FENTU::Refused;
using values::Decimal;
using window::Kind;
namespace ev = window::ev;
namespace prop = window::prop;

namespace {

// What belongs to one receipt line besides its row: its quotation links and remark lines.
void DeleteLineChildren(sql::Connection& db, std::string_view site, std::int32_t sys,
                        std::int32_t lineNo) {
    // The three values bind by position to SiteID, Sys and LineNo. The list's backing array lives
    // as long as key, so one list serves both statements.
    const std::initializer_list<sql::Value> key{std::string(site), std::int64_t{sys},
                                                std::int64_t{lineNo}};
    db.Execute("delete from DBA.INTransSQ where SiteID = ? and Sys = ? and LineNo = ?", key);
    // App = 'IN' narrows this delete: a remark row with the same site, document and line numbers
    // but another App value stays.
    db.Execute(
        "delete from DBA.ZQAdditionalRemarksDetail where SiteID = ? and Sys = ? and LineNo = ? "
        "and App = 'IN'",
        key);
}

}  // namespace

namespace {

// A namespace-scope constant, so its storage lasts as long as the static line kind that is given
// it.
constexpr auto kHistoryFields = ReceiptHistoryFields<Controls>();

// Built on the first call and then shared by each receipt form opened in the run. The constructor
// hands the base this reference, so the kind has to stay static and must not become a temporary.
const ReceiptLineKind& ReceiptKind() {
    static const ReceiptLineKind kind{
        .procName = kProcName,
        .rightList = kRightList,
        .ids = ReceiptControlsOf<Controls>(),
        .barcodeLookupNumber = 2,
        .barcodeLookupPostsItem = false,
        .rereadHeader = true,
        .historyFields = kHistoryFields,
        .ownHistoryFields = {},
        .postBeforeLookup = false,
        .extraFieldsTransaction = "Cost Simulation",
        .refuseUnknownCode = true,
        .editExtraWhenVoid = true,
        .requiredUntilApprovalBegins = false,
        .keepEntriesForOtherBarcodeModes = false,
        .primeProject = true,
        // The line goes with its quotation links and remark lines.
        .eraseChildren = DeleteLineChildren,
    };
    return kind;
}

}  // namespace

// The base is constructed before quotations_, so link_ is ready when it is passed on. The
// quotation list also gets the number of its list control and of the quantity entry, because in
// link mode the links determine that quantity.
BudgetResultForm::BudgetResultForm(window::Window& w)
    : ReceiptLineFormBase(w, ReceiptKind(),
                          ReceiptRightControls<Controls, RightPosition>(
                              {{CHANGEPRICE, R_CHPRICE, RightEffect::Disable},
                               {GROUPITEM, R_CHG_ITEM, RightEffect::Disable}}),
                          LIST_6, ReceiptRemarkRights<RightPosition>(),
                          ReceiptExtraFieldsOf<Controls>()),
      quotations_(link_, LIST, INT2_QT) {
    lookups_.Add(1, [] { DUVEK::TINITEM(); });
    // The number 2 is also barcodeLookupNumber in ReceiptKind, so the two have to change together.
    lookups_.Add(2, [] { KORVELANTI::SELECTITEM_BARCODE(); });
    // The item right guards a change only; the lock and the form's own states win afterwards.
    rights.AddTest([this](RightsGuard&, window::Window& win) {
        // On a new or deleted line GROUPITEM is enabled again even when the item right has
        // disabled it. This comes before the lock, which then closes the item fields inside the
        // group.
        if (Request() != FENTU::ChangeRecord) win.Ctl(GROUPITEM).Enable();
        // ApplyLock can be repeated because it tests Disabled and Hidden first. Running it again
        // here closes the controls that the rights step may have reopened.
        if (locked_) ApplyLock();
        if (!usePriceList_ || locked_) win.Ctl(CHANGEPRICE).Hide();
        if (!editExtraShown_) win.Ctl(EDITEXTRA).Hide();
    });
}

int BudgetResultForm::InitFiles() {
    // The stored header is what the line is priced and locked by.
    if (int rc = OpenLineFiles()) return rc;
    // Read before the window is set up, because ItemEntry() uses it to decide whether the focus
    // goes to the barcode or to the item entry.
    barcodeMode_ = GLO.PRODBUDGETBC.Get();
    // OK runs the form's own guards before the accept-all pass (OkAccepted).
    if (Viewing()) SetActions(false, false, false);
    // The list includes the tables this form fetches from directly: INI26 for the item, INL for
    // the location and ZQT for the transaction type.
    for (FENTU::RELATIONMANAGER* t :
         {&FENTU::Relate(DUM), &FENTU::Relate(INI26), &FENTU::Relate(INI27), &FENTU::Relate(INL),
          &FENTU::Relate(INT2), &FENTU::Relate(INT4), &FENTU::Relate(INTSQ), &FENTU::Relate(INU3),
          &FENTU::Relate(INW), &FENTU::Relate(ZQAD), &FENTU::Relate(ZQD1), &FENTU::Relate(ZQD3),
          &FENTU::Relate(ZQD4), &FENTU::Relate(ZQD5), &FENTU::Relate(ZQS), &FENTU::Relate(ZQT)})
        UseTable(*t);
    return GoOn;
}

// A new line goes its own way: the row is cleared, primed and stored here without the base's
// priming, and a failed store refuses the request. The other requests go through the base.
int BudgetResultForm::PrimeUpdate() {
    switch (Request()) {
        case FENTU::InsertRecord:
            INT2.Clear();
            PrimeFields();
            return StorePrimedLine() ? GoOn : Refused;
        case FENTU::DeleteRecord:
            // A nonzero result from the base is passed up at once, so the user's name is put on
            // the record only when the delete may go on.
            if (int rc = WINDOWMANAGER::PrimeUpdate()) return rc;
            INT2.Changed_by = GLO.CURRENTLOGIN.Get().SqlText();
            return GoOn;
        default:
            return WINDOWMANAGER::PrimeUpdate();
    }
}

values::Decimal BudgetResultForm::OtherReceiptPercent() {
    // The line's own stored share never counts twice (a new line is not stored with one).
    return Sum(
        StopChecks,
        "select isnull(sum(DiscPct), 0) from DBA.INTransDtl where SiteID = ? and Sys = ? "
        "and TransCode = 7 and LineNo <> ?",
        {values::Clip(INT4.SiteID.View()), std::int64_t{INT4.Sys}, std::int64_t{INT2.LineNo}});
}

// The order matters. The header's flags are read first because PrimeBudgetLine uses manualCalc_
// and ShowQuotationTab uses QuotationLinkMode. The request branch then fills or prepares the line,
// and the extra fields, the lists and the unit list follow because they depend on that line.
int BudgetResultForm::InitWindow() {
    window::Window& w = Win();
    if (!Viewing())
        quickForm_ = FENTU::ConfigNumber(FENTU::GETCONFIG(0, "G", "G", "IN_QuickForm7")) == 1;
    // Replaces the two-decimal picture from the control table. A PICTUREPRICE of 4 gives four
    // decimals; another value, such as 3, gives two.
    w.Ctl(INT2_UNITPRICE).SetPicture(GLO.PICTUREPRICE.Get() == 4 ? "@n-25.4" : "@n-25.2");
    // The default "2" applies when nothing is configured. One setting drives the three quantity
    // entries, so the line's quantities show the same number of decimals.
    const bool four = FENTU::GETCONFIG("2", "G", "G", "IN_QtyFormat7") == "4";
    for (int c : {INT2_QT, INT2_QTY, INT2_QTY2}) w.Ctl(c).SetPicture(four ? "@n-25.4" : "@n-25.2");
    w.Ctl(INT2_QT).SetProp(prop::Required, 1);

    // Taken from the document header, so the lines of one document are priced the same way.
    // Without a price list there is no list price to override, and Change Price is hidden.
    usePriceList_ = INT4.UsePLReceipt == 1;
    w.Ctl(CHANGEPRICE).Hide(!usePriceList_);
    // Manual calculation opens the share and the unit cost together. Without it the share is
    // disabled and the unit cost can be read but not typed.
    manualCalc_ = INT4.ManualCalc_ == 1;
    w.Ctl(INT2_DISCPCT).Disable(!manualCalc_);
    w.Ctl(INT2_UNITPRICE).SetProp(prop::ReadOnly, manualCalc_ ? 0 : 1);

    ZQT.Clear();
    ZQT.TrType = INT4.TRType.View();
    // A missing transaction type gives 0: the && stops after a failed fetch, so OrderMode_ of a
    // record that was not found is not consulted.
    QuotationLinkMode =
        FENTU::Access(ZQT).TryFetch("KEY1") == FENTU::Level_Benign && ZQT.OrderMode_ == 1 ? 1 : 0;
    // The quantity then follows the line's links.
    if (QuotationLinkMode == 1) w.Ctl(INT2_QT).SetProp(prop::ReadOnly, 1);

    BindLineFormRecords(Bindings());
    units_.Init(INT2_UNITID, units_.view, "INU3:UnitID", "INU3:UnitID");
    AddItem(units_);
    w.Ctl(INT2_LOCATIONID).SetProp(prop::AcceptDisabled, 1);
    switch (Request()) {
        case FENTU::InsertRecord:
            PrimeBudgetLine();
            break;
        case FENTU::ChangeRecord:
            PrepareChange();
            break;
        default:
            PrepareShownLine();
            break;
    }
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

// The tab needs link mode, an item and a location together; if one is missing it is hidden. The
// item and location rules call this again after each entry, so the tab follows the line while it
// is typed.
void BudgetResultForm::ShowQuotationTab() {
    Win().Ctl(TAB_3).Hide(!(QuotationLinkMode == 1 && !INT2.ItemID.SqlText().empty() &&
                            !INT2.LocationID.SqlText().empty()));
}

// Runs at opening for a new line and again from PrepareNextLine, so it has to put back whatever
// the previous line changed, such as a volume tab that was showing.
void BudgetResultForm::PrimeBudgetLine() {
    window::Window& w = Win();
    for (int c : {TAB_2, TAB_3}) w.Ctl(c).Hide();
    w.Ctl(INT2_DISCPCT).Disable(!manualCalc_);
    PrimeLineState();
    // Summed again for each new line, so the share of a line just saved counts against the next
    // one.
    OtherPercentTotal = OtherReceiptPercent();
    PrimeLineLocation();
}

// The item of a stored line sets the form's units and tabs.
void BudgetResultForm::SetLineItemState() {
    // INL.UseLot_ is read below, which is why both callers run ReadStoredLocation first.
    window::Window& w = Win();
    INI26.Clear();
    INI26.ItemID = INT2.ItemID.View();
    if (FENTU::Access(INI26).TryFetch("KEY1") != FENTU::Level_Benign) {
        // After a failed fetch INI26 still carries the key set above; clearing it keeps later
        // rules from taking the missing item as read.
        INI26.Clear();
        return;
    }
    TakeStoredItem();
    // The unit is fixed for a lot item at a lot location and for a volume item. Lot_ 2 with
    // UseLot_ 1 disables the unit; Lot_ 2 with UseLot_ 0 leaves it open unless VolumeItem is 1.
    const bool lotLocation = (INI26.Lot_ == 1 || INI26.Lot_ == 2) && INL.UseLot_ == 1;
    w.Ctl(INT2_UNITID).Disable(lotLocation || INI26.VolumeItem == 1);
    // QTY_UNIT is the form's text member here and hides the control number of the same name.
    // WindowControls passes it to the inventory quantity rows.
    QTY_UNIT = INI26.VolumeItem == 1 ? INI26.VolumeUnit.View() : INI26.Inventory_Unit.View();
    w.Ctl(TAB_2).Hide(INI26.VolumeItem != 1);
    OfferStoredSecondaryQty();
}

// Asks for the header's lock state and reports a failure of that check on the top window. The
// message does not alter the answer: the caller gets what HeaderLocked returned.
bool DocumentLockedNow() {
    std::string failure;
    const bool locked = HeaderLocked(DocumentKind::CostSimulation, 0, &failure);
    if (!failure.empty())
        if (window::Window* w = window::TopWindow())
            w->Message(failure, "File Error", window::Icon::Error);
    return locked;
}

// The item state and the tab are set first and the lock last, because SetLineItemState may enable
// the unit entry that a locked line must keep closed.
void BudgetResultForm::PrepareChange() {
    window::Window& w = Win();
    OtherPercentTotal = OtherReceiptPercent();
    ReadStoredLocation();
    SetLineItemState();
    ShowQuotationTab();
    // The project decides the location in this mode, so neither typing nor the lookup button may
    // change it.
    if (GLO.LOCATIONID_IS_PROJECTID.Get() == 1) {
        w.Ctl(INT2_LOCATIONID).Disable();
        w.Ctl(CALLLOOKUP_2).Disable();
    }
    locked_ = DocumentLockedNow();
    if (locked_) ApplyLock();
    // ApplyLock leaves the remark buttons alone. They are closed here for a posted or void
    // document, so a document locked for another reason can still take remarks as far as this
    // method goes. Changing a remark is not blocked here.
    if (INT4.Posted == 1 || INT4.Void_ == 1)
        for (int c : {INSERT_5, DELETE_5}) w.Ctl(c).Disable();
}

// A deleted or viewed line is shown as stored, with nothing to edit.
void BudgetResultForm::PrepareShownLine() {
    // For viewing, the line is fetched by its key first, since the location and item steps below
    // work from the record.
    if (Viewing()) lineFile_.TryFetch("KEY1");
    ReadStoredLocation();
    SetLineItemState();
    ShowQuotationTab();
    // Set before ApplyLock so that the rights test, which looks at locked_, applies the lock again
    // whenever it runs.
    locked_ = true;
    ApplyLock();
    for (int c : {INSERT_5, DELETE_5}) Win().Ctl(c).Disable();
}

// Closes the line's own entries, lookups and quotation buttons. It does not set locked_; the
// callers do that, and they handle the remark buttons too.
void BudgetResultForm::ApplyLock() {
    window::Window& w = Win();
    // Item, barcode and location become read-only and are skipped by the tab order instead of
    // being disabled.
    for (int c : {INT2_ITEMID, INT2_BARCODE, INT2_LOCATIONID})
        w.Ctl(c).SetProp(prop::ReadOnly, 1).SetProp(prop::Skip, 1);
    for (int c : {CALLLOOKUP,     CALLLOOKUP_BARCODE, CALLLOOKUP_2, INT2_DESCRIPTION,
                  INT2_QT,        INT2_UNITID,        INT2_QTY2,    INT2_DISCPCT,
                  INT2_UNITPRICE, INT2_REMARKS,       INSERT,       DELETE,
                  INT2_STRING1,   INT2_STRING2,       INT2_STRING3, INT2_STRING4,
                  CALLLOOKUP_3,   CALLLOOKUP_4,       CALLLOOKUP_5, CALLLOOKUP_6,
                  INT2_NUMERIC1,  INT2_LENGTH_,       INT2_WIDTH_,  INT2_HEIGHT})
        if (!w.Ctl(c).Disabled()) w.Ctl(c).Disable();
    if (!w.Ctl(CHANGEPRICE).Hidden()) w.Ctl(CHANGEPRICE).Hide();
    // A delete still completes; nothing else can be saved.
    if (Request() != FENTU::DeleteRecord && !w.Ctl(OK).Disabled()) w.Ctl(OK).Disable();
}

// The lists take the line's key now: again for each next line of a quick form.
void BudgetResultForm::SetupLists() {
    // Both lists go through the same steps in the same order: set up, tie the three buttons,
    // choose the sort order, then load. The buttons are passed as insert, change, delete.
    SetupRemarksBrowse(remarks_);
    SetupQuotationBrowse(quotations_);
    remarks_.InitUpdate(INSERT_5, CHANGE_5, DELETE_5);
    quotations_.InitUpdate(INSERT, CHANGE, DELETE);
    remarks_.ApplyOrder(1);
    quotations_.ApplyOrder(1);
    remarks_.Reset(true);
    quotations_.Reset(true);
}

// --- OK, saving and deleting ------------------------------------------------------------------

int BudgetResultForm::OkAccepted() {
    // The guards run from cheapest exit to full save: viewing closes, a refused change stops with
    // its message, a delete completes, and an insert or change must pass the required fields
    // before the accept-all pass starts.
    window::Window& w = Win();
    if (Viewing()) {
        w.Post(ev::CloseWindow);
        return GoOn;
    }
    const DetailChange change = Request() == FENTU::DeleteRecord ? DetailChange::DeleteLine
                                                                 : DetailChange::InsertOrChangeLine;
    if (auto refusal = RefuseLineChange(change)) {
        w.Message(*refusal);
        return Refused;
    }
    // A delete leaves before the required-field checks, so a stored line without a unit or
    // location can still be removed.
    if (Request() == FENTU::DeleteRecord) {
        w.Post(ev::Completed, OK);
        return GoOn;
    }
    INT2.Changed_by = GLO.CURRENTLOGIN.Get().SqlText();
    // The first empty field gets the focus and the save stops there. Item, location and unit are
    // tested in that order, so a line lacking both item and unit goes to the item entry.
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
    // During this pass TakeAccepted returns before the field rules, so saving does not price the
    // line again or reopen their messages.
    w.AcceptAll(OK);
    return GoOn;
}

// If the next row cannot be primed, the method stops before touching the lists or the window.
// Otherwise the lists are tied to the new row first, and the window is shown last, when the line's
// state is complete.
void BudgetResultForm::PrepareNextLine() {
    if (!PrimeNextLineRow()) return;
    SetupLists();
    PrimeBudgetLine();
    ShowLineExtraFields();
    // Drops the previous line's item, so that its units and flags are not applied to the empty new
    // line.
    INI26.Clear();
    ShowNextLine();
}

// --- The window -------------------------------------------------------------------------------

namespace {

// The braces name the remarks tab, its list and its insert, change and delete buttons, in that
// order.
constexpr LineWindowIds kIds =
    SharedLineIds<Controls>(TAB1, GROUPITEM, 0, 0, {TAB7, LIST_6, INSERT_5, CHANGE_5, DELETE_5});

constexpr std::string_view kListButtonTexts[] = {"&Insert", "&Change", "&Delete"};

// The unit cost before its currency, the gross amount shown only, and Change Price beside them.
void AddBudgetPriceRows(LineControls& rows) {
    rows.push_back({Kind::Group, GROUP1, "?GROUP1", TAB1});
    rows.push_back({Kind::Prompt, PROMPT_UNITPRICE, {}, GROUP1, "Unit Cost:"});
    rows.push_back({Kind::Entry,
                    INT2_UNITPRICE,
                    "?INT2:UNITPRICE",
                    GROUP1,
                    {},
                    "@n-25.2",
                    Bound(INT2.UnitPrice)});
    rows.push_back({Kind::String,
                    INT4_CURRENCYID,
                    "?INT4:CURRENCYID",
                    GROUP1,
                    {},
                    "@s3",
                    Bound(INT4.CurrencyID)});
    rows.push_back({Kind::Prompt, PROMPT_GROSSAMT, {}, GROUP1, "Gross Amount:"});
    // Read-only because the amount is worked out by CalcLineGross from the quantity and pricing
    // rules and is not typed.
    rows.push_back({Kind::Entry,
                    INT2_GROSSAMT,
                    "?INT2:GROSSAMT",
                    GROUP1,
                    {},
                    "@n-25.2",
                    Bound(INT2.GrossAmt),
                    kReadOnly});
    // The same currency field is bound a second time, so this row needs its own control number and
    // use name.
    rows.push_back({Kind::String,
                    INT4_CURRENCYID_2,
                    "?INT4:CURRENCYID:2",
                    GROUP1,
                    {},
                    "@s3",
                    Bound(INT4.CurrencyID)});
    // The parent is TAB1, not GROUP1, so the button is hidden and shown independently of the price
    // group.
    rows.push_back({Kind::Button, CHANGEPRICE, "?CHANGEPRICE", TAB1, "Change Price"});
}

// The line's sales-quotation links.
void AddQuotationTab(LineControls& rows) {
    // Starts hidden; ShowQuotationTab reveals it once the line qualifies.
    rows.push_back({Kind::Tab, TAB_3, "?TAB:3", CURRENTTAB, "Sales Quotation", {}, {}, kHidden});
    rows.push_back({Kind::List, LIST, "?LIST", TAB_3, {}, QuotationListFormat()});
    // Numbers, use names and button texts are matched by index, so the three arrays must keep the
    // same order.
    const int buttons[] = {INSERT, CHANGE, DELETE};
    const char* uses[] = {"?INSERT", "?CHANGE", "?DELETE"};
    for (std::size_t i = 0; i < 3; ++i)
        rows.push_back({Kind::Button, buttons[i], uses[i], TAB_3, kListButtonTexts[i]});
}

}  // namespace

// Builds the rows from the shared helpers and then adjusts them. The adjustments come last because
// RowOf and SetReceiptQuantityRows work on rows that are already in the list.
LineControls WindowControls(BudgetResultForm& f) {
    LineControls rows = {{Kind::Sheet, CURRENTTAB, "?CURRENTTAB"},
                         {Kind::Tab, TAB1, "?TAB1", CURRENTTAB, "General"},
                         {Kind::Group, GROUPITEM, "?GROUPITEM", TAB1}};
    AddItemRows(rows, kIds);
    AddLocationRows(rows, kIds);
    AddDescriptionRows(rows, kIds, true);
    AddUserDefinedRows(rows, TAB1, LOC_USERDEFINEDLABEL, LOC_USERDEFINEDDESC, f.UserDefinedLabel,
                       f.UserDefinedDesc, "@s50");
    AddQuantityRows(rows, kIds);
    AddInventoryQtyRows(rows, kIds, "Qty:", f.QTY_UNIT);
    AddSecondaryQtyRows(rows, kIds);
    AddPercentageRows(rows, TAB1, PROMPT_DISCPCT, INT2_DISCPCT, "N10.4");
    AddBudgetPriceRows(rows);
    AddRemarksRow(rows, kIds);
    AddVolumeTab(rows, kIds, kReceiptVolumePrompts, "n25.4");
    AddQuotationTab(rows);
    AddReceiptExtraFieldsTab<Controls>(rows, {});
    AddReceiptRemarksTab(rows, kIds, kListButtonTexts);
    AddClosingButtons(rows, kIds);

    // What the receipt line shows otherwise than the shared rows.
    for (int c : {PROMPT_BARCODE, INT2_BARCODE, CALLLOOKUP_BARCODE, INT2_ITEMID_2, TAB_2})
        RowOf(rows, c).flags |= kHidden;
    SetReceiptQuantityRows<Controls>(rows, "@n-25.2");
    return rows;
}

}  // namespace ZEMBRALOKUT::budgetreceipt

namespace ZEMBRALOKUT {

// The form is constructed before the controls are built because WindowControls takes texts from
// its members. FormCaption may return nothing, and the title given to the window then stays.
void fINProdResultBudget() {
    window::Window w("Update Product Receipt - Cost Simulation", "fINProdResultBudget");
    if (auto caption = FormCaption(budgetreceipt::kProcName, FENTU::GLOBALREQUEST))
        w.SetCaption(*caption);
    budgetreceipt::BudgetResultForm form(w);
    BuildLineWindow(w, budgetreceipt::WindowControls(form));
    RunWindow(budgetreceipt::kProcName, form);
}

}  // namespace ZEMBRALOKUT

namespace ZEMBRALOKUT::budgetreceipt {

// The quotation links hold the inventory quantity of a linked line.
bool BudgetResultForm::QuantityFixedByChildren() const { return QuotationLinkMode == 1; }

}  // namespace ZEMBRALOKUT::budgetreceipt
