// The component line form: its window, rights, opening steps, the priming of a new line (stored
// at once, so that lots can refer to it), the extra-field set-up, the lists on its tabs and the
// save. What each field does when the user leaves it is fINProdComponentFields.cpp.
#include "zembralokut/itemconversion/fINProdComponent.h"

#include <string>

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
#include "suite/korvelanti/Lookups.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "suite/tables/Views.h"
#include "suite/tables/WorkTables.h"
#include "zembralokut/documents/LineForm.h"
#include "zembralokut/documents/LineWindow.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/DocumentState.h"
#include "zembralokut/frame/ModuleValues.h"
#include "zembralokut/itemconversion/FDPROD.h"
#include "zembralokut/itemconversion/fINProdComponentForm.h"
#include "zembralokut/lookups/LocationLookups.h"

namespace ZEMBRALOKUT {

using namespace ComponentLine;
using FENTU::GoOn;
using FENTU::Refused;
using values::Decimal;
using window::Kind;
namespace ev = window::ev;
namespace prop = window::prop;

namespace {

// A right is known by its place between the bars, so a new name may only take over one of the
// empty places at the end; one put in the middle would move every right after it.
constexpr const char* kRightList =
    "Access|Price|ChangeQT|ExtraField|UnitID|Insert Lot|Change Lot|Delete Lot|Description|"
    "Insert Remarks|Change Remarks|Delete Remarks|Additional Remarks|||||||||||||||||||";

// Positions in the right list.
enum Right : int {
    // The numbers count the names of kRightList from 1: "Access" is 1, which has no enumerator
    // here, "Price" is 2 and "Additional Remarks" is 13. List and enum have to change together.
    RightPrice = 2,
    RightChangeQT = 3,
    RightExtraField = 4,
    RightUnitID = 5,
    RightInsertLot = 6,
    RightChangeLot = 7,
    RightDeleteLot = 8,
    RightDescription = 9,
    RightInsertRemarks = 10,
    RightChangeRemarks = 11,
    RightDeleteRemarks = 12,
    RightAdditionalRemarks = 13,
};

// Controls whose right only disables or hides them; the buttons the form itself shows and hides
// (Change QT, Edit Extra Fields) are tested in ApplyRights' own step instead, so that giving a
// right back never shows a button the line does not offer.
std::vector<RightControl> GovernedControls() {
    // The lot rights act on the groups, each of which AddLotTab builds around a single button.
    // ApplyFormState disables the buttons themselves, so the two decisions sit on different
    // controls.
    return ComponentRightControls<Controls, Right>({
        {GROUPINSLOT, RightInsertLot, RightEffect::Disable},
        {GROUPCHGLOT, RightChangeLot, RightEffect::Disable},
        {GROUPDELLOT, RightDeleteLot, RightEffect::Disable},
    });
}

// An expression of the configuration reads the line and its item by their field labels.
void BindRecord(expr::Bindings& names, data::RecordRef record) {
    const data::TableDesc& d = record.Desc();
    for (int i = 0; i < record.FieldCount(); ++i) {
        const data::FieldDesc& f = d.fields[static_cast<std::size_t>(i)];
        // Each name is bound to a closure, not to a value: the field is read when an expression is
        // evaluated, so one binding in the constructor serves whatever record the buffer holds
        // later. A database null becomes an empty expression value, and a type not tested for here
        // is passed on as its text.
        names.Bind(std::string(d.prefix) + ":" + std::string(f.name), [record, i]() {
            const sql::Value v = record.Get(i);
            if (sql::IsNull(v)) return expr::Value();
            if (const auto* s = std::get_if<std::string>(&v)) return expr::Value(*s);
            if (const auto* n = std::get_if<std::int64_t>(&v)) return expr::Value(*n);
            if (const auto* x = std::get_if<double>(&v)) return expr::Value(*x);
            if (const auto* dec = std::get_if<values::Decimal>(&v)) return expr::Value(*dec);
            if (const auto* date = std::get_if<values::Date>(&v)) return expr::Value(*date);
            return expr::Value(sql::AsText(v));
        });
    }
}

constexpr LineWindowIds kIds = SharedLineIds<Controls>(
    TAB_1, TAB_1, PROMPT_ITEMID_2, ALLOWMINUS, {TAB6, LIST_4, INSERT_3, CHANGE_3, DELETE_3});

// ItemID stands twice because two controls show it: INT2_ITEMID, and INT2_ITEMID_2, which
// ApplyEntryMode shows instead in barcode mode.
constexpr std::pair<int, const char*> kHistoryFields[] = {
    {INT2_ITEMID, "ItemID"},
    {INT2_ITEMID_2, "ItemID"},
    {INT2_BARCODE, "Barcode"},
    {INT2_LOCATIONID, "LocationID"},
    {INT2_DESCRIPTION, "Description"},
    {INT2_QT, "QT"},
    {INT2_UNITID, "UnitID"},
    {INT2_QTY, "QTY"},
    {INT2_QTY2, "QTY2"},
    {INT2_UNITPRICE, "UnitPrice"},
    {INT2_GROSSAMT, "GrossAmt"},
};
constexpr auto kHistoryTail = LineHistoryTail<Controls>();

constexpr const char* kTables[] = {
    "DUMMYTOTALS",  "INITEM",         "INITEMBALANCE",  "INLOCATION",
    "INTRANSDTL",   "INTRANSHDR",     "INTRANSLOT",     "INTRANSLOTDTL",
    "INUNITSETDTL", "INUNITSET",      "INWAREHOUSE",    "ZQADDITIONALREMARKSDETAIL",
    "ZQDETAIL1",    "ZQDETAIL2",      "ZQDETAIL3",      "ZQDETAIL4",
    "ZQPERIOD",     "ZQPROJECTS",     "ZQSETUP",        "VBUDGETPROD_OUTSTANDING",
    "VBUDGET_ITEM", "VINITEMBALANCE", "VSUMINTRANSLOT", "INTRANSFIFODTL"};
constexpr const char* kUnsavedTables[] = {"INFIFOBALANCE"};

const ComponentLineKind& ComponentKind() {
    // Built on the first call and then shared by every form, so nothing that belongs to one line
    // may go in here. Item and barcode lookup have the same number, 1, which the constructor ties
    // to SELECTPROCEDURE1. The initializers must keep the order in which the struct declares its
    // members.
    static const ComponentLineKind kind{
        .procName = "fINProdComponent",
        .rightList = kRightList,
        .controls = ComponentControlsOf<Controls>(),
        .remarkRights = ComponentRemarkRights<Right>(),
        .itemLookupNumber = 1,
        .barcodeLookupNumber = 1,
        .historyFields = kHistoryFields,
        .historyTail = kHistoryTail,
        .tables = kTables,
        .unsavedTables = kUnsavedTables,
        .primeProject = false,
        .deleteStampsChanger = false,
        .eraseChildren = DeleteLotLineChildren,
    };
    return kind;
}

// The lot tab: the lots with their buttons, and the selected lot's details.
void AddLotTab(LineControls& rows) {
    rows.push_back({Kind::Tab, TAB_3, "?TAB:3", CURRENTTAB, "Lot/Serialization"});
    rows.push_back({Kind::List, LIST, "?LIST", TAB_3, {}, LotListFormat()});
    const struct {
        int group, button;
        const char *groupUse, *use, *text, *icon;
    } lotButtons[] = {{GROUPINSLOT, INSERT, "?GROUPINSLOT", "?INSERT", "ADD", "Insert.gif"},
                      {GROUPCHGLOT, CHANGE, "?GROUPCHGLOT", "?CHANGE", "Edit", "Edit.gif"},
                      {GROUPDELLOT, DELETE, "?GROUPDELLOT", "?DELETE", "Delete", "Delete.gif"}};
    for (const auto& b : lotButtons) {
        rows.push_back({Kind::Group, b.group, b.groupUse, TAB_3});
        rows.push_back({Kind::Button, b.button, b.use, b.group, b.text, {}, {}, kShown, b.icon});
    }
    // The detail list and its three buttons have a group of their own so that ApplyLotLine can
    // hide them together while the lots above stay visible.
    rows.push_back({Kind::Group, GROUPLOTDTL, "?GROUPLOTDTL", TAB_3});
    rows.push_back({Kind::List,
                    LIST_3,
                    "?LIST:3",
                    GROUPLOTDTL,
                    {},
                    LotDetailListFormat(LotDetailFormat::Component)});
    rows.push_back(
        {Kind::Button, INSERT_2, "?INSERT:2", GROUPLOTDTL, "ADD", {}, {}, kShown, "Insert.gif"});
    rows.push_back(
        {Kind::Button, CHANGE_2, "?CHANGE:2", GROUPLOTDTL, "Edit", {}, {}, kShown, "Edit.gif"});
    rows.push_back(
        {Kind::Button, DELETE_2, "?DELETE:2", GROUPLOTDTL, "Delete", {}, {}, kShown, "Delete.gif"});
}

// The extra texts, each with its label, code lookup and the code's description, and the number.
void AddExtraFieldsTab(LineControls& rows) {
    rows.push_back({Kind::Tab, TAB4, "?TAB4", CURRENTTAB, "Extra Fields"});
    rows.push_back({Kind::Group, GROUP3, "?GROUP3", TAB4, "Group 3"});
    // Text and setup numbers part after the first row: the second setup name belongs to the
    // number, so String2 goes with Dtl3Name and ZQD3, String3 with Dtl4Name and ZQD4, String4 with
    // Dtl5Name and ZQD5. ShowLineExtraFields and RefreshCodeDescriptions rely on the same pairing.
    const struct {
        int text, button, label, desc;
        const char *textUse, *buttonUse, *labelUse, *descUse;
        values::CString<81>* field;
        values::CString<26>* labelField;
        values::CString<256>* descField;
    } extras[] = {
        {INT2_STRING1, CALLLOOKUP_3, ZQS_DTL1NAME, ZQD1_DESCRIPTION, "?INT2:STRING1",
         "?CALLLOOKUP:3", "?ZQS:DTL1NAME", "?ZQD1:DESCRIPTION", &INT2.String1, &ZQS.Dtl1Name,
         &ZQD1.Description},
        {INT2_STRING2, CALLLOOKUP_4, ZQS_DTL3NAME, ZQD3_DESCRIPTION, "?INT2:STRING2",
         "?CALLLOOKUP:4", "?ZQS:DTL3NAME", "?ZQD3:DESCRIPTION", &INT2.String2, &ZQS.Dtl3Name,
         &ZQD3.Description},
        {INT2_STRING3, CALLLOOKUP_5, ZQS_DTL4NAME, ZQD4_DESCRIPTION, "?INT2:STRING3",
         "?CALLLOOKUP:5", "?ZQS:DTL4NAME", "?ZQD4:DESCRIPTION", &INT2.String3, &ZQS.Dtl4Name,
         &ZQD4.Description},
        {INT2_STRING4, CALLLOOKUP_6, ZQS_DTL5NAME, ZQD5_DESCRIPTION, "?INT2:STRING4",
         "?CALLLOOKUP:6", "?ZQS:DTL5NAME", "?ZQD5:DESCRIPTION", &INT2.String4, &ZQS.Dtl5Name,
         &ZQD5.Description},
    };
    for (const auto& e : extras) {
        rows.push_back({Kind::String, e.label, e.labelUse, GROUP3, {}, {}, Bound(*e.labelField)});
        rows.push_back({Kind::Entry, e.text, e.textUse, GROUP3, {}, "@s80", Bound(*e.field)});
        rows.push_back({Kind::Button, e.button, e.buttonUse, GROUP3, "..."});
        rows.push_back({Kind::String, e.desc, e.descUse, GROUP3, {}, {}, Bound(*e.descField)});
    }
    // The number has a label and an entry but no code lookup, hence no button and no description;
    // ShowLineExtraFields marks it with a lookup flag of -1.
    rows.push_back(
        {Kind::String, ZQS_DTL2NAME, "?ZQS:DTL2NAME", GROUP3, {}, {}, Bound(ZQS.Dtl2Name)});
    rows.push_back({Kind::Entry,
                    INT2_NUMERIC1,
                    "?INT2:NUMERIC1",
                    GROUP3,
                    {},
                    "@n-25.4",
                    Bound(INT2.Numeric1)});
}

// Several rows are bound to fields of the form itself, such as its stock figure and inventory
// unit, so the form must be constructed before its rows are built.
LineControls WindowControls(ComponentLineForm& f) {
    LineControls rows = {{Kind::Sheet, CURRENTTAB, "?CURRENTTAB"},
                         {Kind::Tab, TAB_1, "?TAB:1", CURRENTTAB, "General"}};
    AddItemRows(rows, kIds);
    AddLocationRows(rows, kIds);
    rows.push_back({Kind::Prompt, PROMPT_STOCK, {}, TAB_1, "Stock:"});
    rows.push_back({Kind::String, STOCK_, "?STOCK_", TAB_1, {}, {}, Bound(f.v.STOCK_)});
    rows.push_back(
        {Kind::Prompt, BUDGETOS_PROMPT, "?BUDGETOS:PROMPT", TAB_1, "Outstanding Budget Qty:"});
    rows.push_back({Kind::String, BUDGETOS, "?BUDGETOS", TAB_1, {}, {}, Bound(f.v.BUDGETOS)});
    AddDescriptionRows(rows, kIds, false);
    AddUserDefinedRows(rows, TAB_1, LOC_USERDEFINEDLABEL, LOC_USERDEFINEDDESC, f.USERDEFINEDLABEL,
                       f.USERDEFINEDDESC);
    AddQuantityRows(rows, kIds);
    AddInventoryQtyRows(rows, kIds, "Inv Qty:", f.QTY_UNIT);
    rows.push_back({Kind::Button, CHGQT, "?CHGQT", TAB_1, "&Change QT"});
    AddSecondaryQtyRows(rows, kIds);
    AddPriceRows(rows, kIds, "Unit Cost:");
    AddRemarksRow(rows, kIds);
    AddVolumeTab(rows, kIds, kVolumePrompts);
    AddLotTab(rows);
    AddExtraFieldsTab(rows);
    rows.push_back({Kind::Tab, TAB5, "?TAB5", CURRENTTAB, "FIFO/LIFO Details"});
    rows.push_back({Kind::List, LIST_2, "?LIST:2", TAB5, {}, FifoListFormat(false)});
    AddRemarksTab(rows, kIds, "?TAB6", "?LIST:4", {"?INSERT:3", "?CHANGE:3", "?DELETE:3"});
    AddClosingButtons(rows, kIds);
    return rows;
}

}  // namespace

// --- Construction ------------------------------------------------------------------------------

ComponentLineForm::ComponentLineForm(window::Window& w, std::int32_t headerRequest)
    : ComponentLineFormBase(w, ComponentKind(), GovernedControls()),
      headerRequest_(headerRequest),
      fifoList_(link_, LIST_2),
      lotDetailList_(link_, "SQL13", LIST_3),
      lotList_(link_, LotListKind::Issue, "SQL10", {LIST, GROUPLOTDTL, 0, INT2_QT, CANCEL},
               lotDetailList_) {
    // Handed over as a function, so the lot list gets the available quantity as it stands at the
    // moment of asking, not the one at construction.
    lotList_.availableQty = [this] { return Decimal(v.AvailableQty); };
    // This test only takes away: it disables the two buttons when the right is missing and never
    // enables or shows them. Offering them is left to ApplyFormState. The costs of the FIFO list
    // follow the Price right in both directions.
    rights.AddTest([this](RightsGuard& g, window::Window& win) {
        fifoList_.ShowCosts(g.HasRight(RightPrice));
        if (!g.HasRight(RightChangeQT)) win.Ctl(CHGQT).Disable();
        if (!g.HasRight(RightExtraField)) win.Ctl(EDITEXTRA).Disable();
    });
    lookups_.Add(1, [] { SELECTPROCEDURE1(); });
    lookups_.Add(3, [] { IN_CHOOSE_LOCATIONPRDCOMP(); });
    lookups_.Add(4, [] { KORVELANTI::TZQDETAIL1(); });
    lookups_.Add(5, [] { FENTU::TZQDETAIL2P(); });
    lookups_.Add(6, [] { FENTU::TZQDETAIL3P(); });
    lookups_.Add(7, [] { FENTU::TZQDETAIL4P(); });
    // The line and its item are the two records a configured expression can name. They are bound
    // here because ShowUserDefinedDesc already evaluates such an expression while the window
    // opens.
    BindRecord(Bindings(), data::Ref(INT2));
    BindRecord(Bindings(), data::Ref(INI26));
}

// --- Opening -------------------------------------------------------------------------------------

int ComponentLineForm::InitWindow() {
    // The opening goes from general to particular: rights and pictures, the project's budget flag,
    // then the steps for a new or a stored line, then extra fields and lists. The request-specific
    // steps overwrite defaults set before them, so they cannot be moved up.
    window::Window& w = Win();
    SetFormCaption(*this, "fINProdComponent");
    OpenUnitDropList();
    rights.ReadRights();
    rights.EnableRightControls();
    rights.ApplyRights();
    if (Request() != FENTU::ViewRecord)
        quickForm_ = FENTU::GETCONFIG(0, "G", "G", "IN_QuickForm7") == "1";
    SetPictures();
    v.SecondaryQtyTyped = 0;
    w.Ctl(INT2_UNITPRICE).SetProp(prop::ReadOnly, 1);

    ZQP2.ProjectID = INT4.ProjectID.View();
    // The tests run in this order on purpose: an empty project is not looked up, and Use_Budget is
    // read only after a successful fetch, when the buffer really holds this project. A project
    // that is not found counts as one without a budget.
    v.BudgetProject = !INT4.ProjectID.Empty() &&
                              FENTU::Access(ZQP2).TryFetch("KEY1") == FENTU::Level_Benign &&
                              ZQP2.Use_Budget == 1
                          ? 1
                          : 0;
    for (int c : {BUDGETOS_PROMPT, BUDGETOS}) w.Ctl(c).Hide(v.BudgetProject != 1);
    // Only a starting value. PrimeComponentLine turns it off for a new line and OpenStoredLine for
    // a lot line, so of the lines opened for change the button is offered on those of a budget
    // project that are not lot lines.
    chgQtShown_ = v.BudgetProject == 1;
    v.QtyDialogUsed = 0;

    if (Request() == FENTU::InsertRecord) PrimeComponentLine();
    if (Request() == FENTU::ChangeRecord) OpenStoredLine();
    ShowLineExtraFields();
    USERDEFINEDLABEL = FENTU::GETCONFIG("", "G", "G", "IN_UserDefinedLabel");
    // The expression may read item fields, so it is evaluated only when the item was found;
    // otherwise the text could come from an item left in the buffer.
    if (FetchItem())
        ShowUserDefinedDesc();
    else
        USERDEFINEDDESC.Clear();
    if (FENTU::GETCONFIG(0, "G", "G", "IN_SKIP_OVER_DESCRIPTION") == "1")
        w.Ctl(INT2_DESCRIPTION).SetProp(prop::Skip, 1);
    ApplyFormState();
    // ApplyFormState enables Change QT and Edit Extra Fields without asking for rights, so the
    // rights have to run once more after it. In the opposite order a login without the right would
    // find these buttons enabled.
    rights.ApplyRights();

    SetupLists();
    w.Redisplay();
    return GoOn;
}

void ComponentLineForm::SetPictures() {
    window::Window& w = Win();
    w.Ctl(INT2_UNITPRICE).SetPicture(FENTU::GLO.PICTUREPRICE == 4 ? "@n-25.4" : "@n-25.2");
    // Four decimals are used only when the setting is exactly "4"; a missing or different value
    // gives two, so 2.5 shows as 2.5000 or as 2.50. The entries take a picture without a minus
    // sign, while stock, outstanding budget and the list columns take one with it, since they can
    // show negative figures.
    const bool four = FENTU::GETCONFIG("2", "G", "G", "IN_QtyFormat7") == "4";
    for (int c : {INT2_QT, INT2_QTY, INT2_QTY2}) w.Ctl(c).SetPicture(four ? "@n25.4" : "@n25.2");
    const char* list = four ? "@n-25.4" : "@n-25.2";
    for (int c : {STOCK_, BUDGETOS}) w.Ctl(c).SetPicture(list);
    // Columns are addressed by position, so a column added to or removed from one of these list
    // formats has to be followed here.
    w.Ctl(LIST).SetColumnPicture(3, list);
    w.Ctl(LIST).SetColumnPicture(5, list);
    w.Ctl(LIST_3).SetColumnPicture(2, list);
    w.Ctl(LIST_2).SetColumnPicture(3, list);
}

bool ComponentLineForm::IsLotTrackedAt() {
    // Item and location must both ask for lots: an item with Lot_ 2 at a location with UseLot_ 0
    // is not a lot line. The answer comes from the INI26 and INL buffers, so both records have to
    // be fetched beforehand.
    return (INI26.Lot_ == 1 || INI26.Lot_ == 2) && INL.UseLot_ == 1;
}

// The lot state of the line: a lot line takes its quantity from its lots.
void ComponentLineForm::ApplyLotLine(bool lotLine) {
    window::Window& w = Win();
    LotLine = lotLine ? 1 : 0;
    // Read-only stops typing and Skip takes the field out of the tab order. Both are written for
    // either state, so a call with false gives the entry back.
    w.Ctl(INT2_QT).SetProp(prop::ReadOnly, lotLine ? 1 : 0).SetProp(prop::Skip, lotLine ? 1 : 0);
    w.Ctl(TAB_3).Hide(!lotLine);
    // The lot details need the setting as well, and a missing setting counts as "0": a lot line
    // then shows the lot tab without the details group.
    w.Ctl(GROUPLOTDTL).Hide(!lotLine || FENTU::GETCONFIG("0", "G", "G", "IN_INTransLotDtl") == "0");
}

void ComponentLineForm::OpenStoredLine() {
    window::Window& w = Win();
    // A stored line keeps its item: both entries are locked, and the two lookup buttons below are
    // disabled because they would be another way to replace it.
    for (int c : {INT2_ITEMID, INT2_BARCODE})
        w.Ctl(c).SetProp(prop::ReadOnly, 1).SetProp(prop::Skip, 1);
    w.Ctl(CALLLOOKUP).Disable();
    w.Ctl(CALLLOOKUP_BARCODE).Disable();

    PreviousLocationID = INT2.LocationID.View();
    // The location has to be in its buffer before the minus flag is taken from it and before
    // IsLotTrackedAt is asked further down.
    FetchLocation();
    v.LocationAllowsMinus = INL.AllowMinus_ == 1 ? 1 : 0;
    w.Ctl(ALLOWMINUS).Hide(v.LocationAllowsMinus != 1);

    v.StoredQty = INT2.QTY;
    const bool itemRead = FetchItem();
    if (itemRead) {
        TakeStoredItem();
        // The method is clipped first because trailing blanks would make "FIFO" differ from the
        // literal and hide the tab for an item that needs it.
        const std::string mtd = values::Clip(INI26.ValueMtd.View());
        w.Ctl(TAB5).Hide(mtd != "FIFO" && mtd != "LIFO");
        // Overrides the read-only price set in InitWindow, for service items only.
        w.Ctl(INT2_UNITPRICE).SetProp(prop::ReadOnly, v.ServiceItem == 1 ? 0 : 1);
        const bool lot = IsLotTrackedAt();
        ApplyLotLine(lot);
        // The lot state sets the lock and the volume branch below can only add to it, so a volume
        // item without lots is locked too. Moving this line below that branch would unlock such an
        // item again.
        unitLocked_ = lot;
        if (lot) chgQtShown_ = false;
        if (INI26.VolumeItem == 1) {
            unitLocked_ = true;
            QTY_UNIT = INI26.VolumeUnit.View();
            w.Ctl(TAB_2).Unhide();
        } else {
            QTY_UNIT = INI26.Inventory_Unit.View();
            w.Ctl(TAB_2).Hide();
        }
        LoadStockFigures(v, true);
    }
    OfferStoredSecondaryQty(itemRead);

    readOnly_ = DocumentReadOnly();
    // Must follow DocumentReadOnly, which has just read the period whose INStatus is tested here.
    // The rule is narrower than the one for the line: on a document that is approved but not
    // posted, in an open period, remarks can still be added and deleted although the line is
    // read-only.
    remarksLocked_ = INT4.Posted == 1 || INT4.Void_ == 1 || ZQP.INStatus != 0;
    if (readOnly_) SetActions(false, false, DeleteAllowed());
    v.StoredQty = INT2.QTY;
    PreviousUnitID = INT2.UnitID.View();
}

// Approved, in approval, void, or the current period closed: the line is only shown.
bool ComponentLineForm::DocumentReadOnly() {
    ZQP.PeriodID = FENTU::GLO.CURRENTPERIOD.Get();
    // A period without a record counts as open. The status is set to 0 explicitly because a failed
    // fetch is no reason to trust what the buffer held before.
    if (FENTU::Access(ZQP).TryFetch("KEY1") != FENTU::Level_Benign) ZQP.INStatus = 0;
    std::string failure;
    const bool locked = HeaderLocked(DocumentKind::ItemConversion, ZQP.INStatus, &failure);
    // A failure while the lock is determined is shown to the user, but the answer is still
    // returned and used.
    if (!failure.empty()) Win().Message(failure, "File Error", window::Icon::Error);
    return locked;
}

// What the form itself has decided about controls that rights govern too; given back after the
// rights are read again, which would otherwise undo it.
void ComponentLineForm::ApplyFormState() {
    window::Window& w = Win();
    w.Ctl(CHGQT).Hide(!chgQtShown_);
    if (chgQtShown_) w.Ctl(CHGQT).Enable();
    w.Ctl(EDITEXTRA).Hide(!editExtraShown_);
    if (editExtraShown_) w.Ctl(EDITEXTRA).Enable();
    w.Ctl(INT2_UNITID).Disable(unitLocked_);
    // CHANGE_3 is left out, so this step shuts off adding and deleting remarks only.
    if (remarksLocked_) {
        w.Ctl(INSERT_3).Disable();
        w.Ctl(DELETE_3).Disable();
    }
    // Everything below only locks, and nothing here gives it back. A form that has once been made
    // read-only stays so, even if readOnly_ were cleared later.
    if (!readOnly_) return;
    for (int c : {INT2_LOCATIONID}) w.Ctl(c).SetProp(prop::ReadOnly, 1).SetProp(prop::Skip, 1);
    w.Ctl(CALLLOOKUP_2).Disable();
    // The buttons for changing lots and details are not in the list; only adding and deleting is
    // stopped.
    if (!w.Ctl(TAB_3).Hidden())
        for (int c : {INSERT, DELETE, INSERT_2, DELETE_2}) w.Ctl(c).Disable();
    for (int c : {INT2_DESCRIPTION, INT2_UNITPRICE, INT2_QT, INT2_QTY2, INT2_UNITID, INT2_REMARKS,
                  INT2_STRING1, INT2_STRING2, INT2_STRING3, INT2_STRING4, CALLLOOKUP_3,
                  CALLLOOKUP_4, CALLLOOKUP_5, CALLLOOKUP_6, INT2_NUMERIC1, OK})
        w.Ctl(c).Disable();
    w.Ctl(CANCEL).Enable();
}

void ComponentLineForm::PrimeComponentLine() {
    window::Window& w = Win();
    // The quick form comes through here again after each saved line, so this routine must undo
    // whatever the previous line left in controls and fields, not just fill an empty form. What is
    // hidden here is shown again by later steps when the new line calls for it.
    for (int c : {ALLOWMINUS, TAB_2, TAB_3, TAB4, TAB5, GROUPLOTDTL}) w.Ctl(c).Hide();
    chgQtShown_ = false;
    unitLocked_ = false;
    // Takes back the lock that ApplyLotLine puts on the quantity, in case the line before was a
    // lot line.
    w.Ctl(INT2_QT).SetProp(prop::ReadOnly, 0).SetProp(prop::Skip, 0);
    // The key, period and project come from the header buffer, so INT4 must hold the document of
    // this line when a new one is primed.
    INT2.SiteID = INT4.SiteID.View();
    INT2.Sys = INT4.Sys;
    INT2.TransCode = tables::kIssuedComponent;
    INT2.PeriodID = INT4.PeriodID;
    INT2.ProjectID = INT4.ProjectID.View();
    v.SecondaryQtyTyped = v.QtyDialogUsed = 0;
    BudgetExceeded = 0;
    v.StoredQty = 0;
    LotLine = 0;
    v.LocationAllowsMinus = 0;
    v.SecondaryUnitMode = 0;
    v.AvailableQty = 0;
    v.STOCK_ = 0;
    ExceptionText.Clear();
    PreviousItemID.Clear();
    v.LineUnitSet.Clear();
    PreviousUnitID.Clear();
    QTY_UNIT.Clear();
    PrimeLineLocation();
}

void ComponentLineForm::ShowLineExtraFields() {
    window::Window& w = Win();
    // One filled name out of the five is enough to show the tab. A null name does not count,
    // because comparing null with '' is not true in SQL.
    const bool any =
        Exists(StopChecks,
               "select 1 where exists (select * from DBA.ZQSetup where Dtl1Name <>'' or Dtl2Name "
               "<>'' or Dtl3Name <>'' or Dtl4Name <>'' or Dtl5Name <>'' )");
    w.Ctl(TAB4).Hide(!any);
    // For an approved document the extra entries are disabled by ApplyFormState, and that is when
    // this button is offered, unless the document is void.
    editExtraShown_ = any && INT4.Approved == 1 && INT4.Void_ == 0;
    ZQS.ID = 1;
    // Without a setup row the names are cleared, so every field fails the name test in the loop
    // below and is hidden.
    if (FENTU::Access(ZQS).TryFetch("KEY1") != FENTU::Level_Benign) ZQS.Clear();
    struct Field {
        int text, button, label, desc;
        std::string_view name;
        const char* id;
        int lookupFlag;  // -1: none (the number)
    };
    // The names are views into the ZQS buffer and the flags are copies, so the table must be built
    // after the setup row has been read. A 0 stands for a control the field does not have.
    const Field fields[] = {
        {INT2_STRING1, CALLLOOKUP_3, ZQS_DTL1NAME, ZQD1_DESCRIPTION, ZQS.Dtl1Name.View(), "DT1",
         ZQS.DtlLookup1},
        {INT2_NUMERIC1, 0, ZQS_DTL2NAME, 0, ZQS.Dtl2Name.View(), "NDT", -1},
        {INT2_STRING2, CALLLOOKUP_4, ZQS_DTL3NAME, ZQD3_DESCRIPTION, ZQS.Dtl3Name.View(), "DT3",
         ZQS.DtlLookup3},
        {INT2_STRING3, CALLLOOKUP_5, ZQS_DTL4NAME, ZQD4_DESCRIPTION, ZQS.Dtl4Name.View(), "DT4",
         ZQS.DtlLookup4},
        {INT2_STRING4, CALLLOOKUP_6, ZQS_DTL5NAME, ZQD5_DESCRIPTION, ZQS.Dtl5Name.View(), "DT5",
         ZQS.DtlLookup5},
    };
    for (const Field& f : fields) {
        // Two conditions show a field: a name in the setup and a row that assigns its ID to item
        // conversions. With Dtl3Name filled but no such row for "DT3", String2 stays hidden with
        // its label, button and description.
        bool shown = !values::ClipRight(f.name).empty();
        if (shown)
            shown = Exists(FileErrorChecks,
                           "select 1 where exists (select * from DBA.ZQDetailTransaction where "
                           "ID = ? and Transcode = ?)",
                           {std::string(f.id), std::string("Item Conversion")});
        for (int c : {f.text, f.button, f.label, f.desc})
            if (c) w.Ctl(c).Hide(!shown);
        if (!shown || f.lookupFlag < 0) continue;
        const bool lookup = f.lookupFlag == 1;
        // A field with a code lookup must be filled in. Without the lookup it is free text, may
        // stay empty and has neither button nor description.
        w.Ctl(f.text).SetProp(prop::Required, lookup ? 1 : 0);
        w.Ctl(f.button).Hide(!lookup);
        w.Ctl(f.desc).Hide(!lookup);
    }
    RefreshCodeDescriptions();
    w.Ctl(INT2_QT).SetProp(prop::Required, 1);
    ApplyEntryMode();
    HandOverLineKey();
    w.Redisplay();
}

void ComponentLineForm::RefreshCodeDescriptions() {
    // The lambda is generic because the four code buffers are different types. A code that is not
    // found clears only the description, so the text of the code shown before does not stay beside
    // the new one.
    const auto fetch = [](auto& code, std::string_view text) {
        code.ID = text;
        if (FENTU::Access(code).TryFetch("KEY1") != FENTU::Level_Benign) code.Description.Clear();
    };
    fetch(ZQD1, INT2.String1.View());
    fetch(ZQD3, INT2.String2.View());
    fetch(ZQD4, INT2.String3.View());
    fetch(ZQD5, INT2.String4.View());
}

// Barcode entry puts the barcode where the item code stood, with the item shown beside it.
void ComponentLineForm::ApplyEntryMode() {
    window::Window& w = Win();
    const int mode = FENTU::GLO.PRODUCTIONBC.Get();
    // Any other mode leaves the controls as they were built. Modes 0 and 1 both show the item
    // entry; only mode 2 swaps in the barcode, and a control of each set is hidden or shown on
    // every call.
    if (mode != 0 && mode != 1 && mode != 2) return;
    const bool barcode = mode == 2;
    for (int c : {PROMPT_ITEMID, INT2_ITEMID, CALLLOOKUP}) w.Ctl(c).Hide(barcode);
    for (int c : {PROMPT_BARCODE, INT2_BARCODE, CALLLOOKUP_BARCODE, PROMPT_ITEMID_2, INT2_ITEMID_2})
        w.Ctl(c).Hide(!barcode);
}

void ComponentLineForm::ShowUserDefinedDesc() {
    const std::string text = FENTU::GETCONFIG("", "G", "G", "IN_UserDefinedDesc");
    // Clearing comes first, so that an empty setting or an expression that fails leaves no text
    // from the item before.
    USERDEFINEDDESC.Clear();
    if (text.empty()) return;
    try {
        USERDEFINEDDESC = expr::Evaluate(text, Bindings()).AsText();
    } catch (const expr::Error&) {
        // A setup expression that does not read shows nothing rather than stopping the form.
    }
}

void ComponentLineForm::SetupLists() {
    RefillUnitList();
    SetupFifoBrowse(fifoList_);
    SetupRemarksBrowse(remarksList_);
    SetupLotDetailBrowse(lotDetailList_);
    SetupLotBrowse(lotList_);
    // Each list is tied to its own three buttons, in the order insert, change, delete, after its
    // browse has been set up.
    lotList_.InitUpdate(INSERT, CHANGE, DELETE);
    lotDetailList_.InitUpdate(INSERT_2, CHANGE_2, DELETE_2);
    remarksList_.InitUpdate(INSERT_3, CHANGE_3, DELETE_3);
    remarksList_.ApplyOrder(1);
    fifoList_.ApplyOrder(1);
    lotDetailList_.ApplyOrder(0);
    lotList_.ApplyOrder(1);
    lotList_.SelectBrowse(1);
    // Taken after the lot browse has been selected, when INTL can hold its current lot.
    // TakeFieldEvent passes this value to RefreshDetails on later events of the lot list.
    LastLotID = INTL.LotID.View();
    // Repeated from the rights test, because when the window opens that test has already run
    // before the FIFO browse is set up.
    fifoList_.ShowCosts(rights.HasRight(RightPrice));
}

// --- Running ------------------------------------------------------------------------------------

int ComponentLineForm::TakeFieldEvent() {
    const int field = Field();
    // The pass that accepts all fields is left out, as it would otherwise move the focus to a list
    // while the form is being checked.
    if (field == CURRENTTAB && Event() == ev::NewSelection && !InAcceptAllPass()) {
        const int tab = Win().Ctl(CURRENTTAB).CurrentTab();
        if (tab == TAB_3 || tab == TAB5) {
            const int list = tab == TAB_3 ? LIST : LIST_2;
            Win().Select(list);
            // Selecting the list only moves the focus; the posted event makes its current row be
            // handled as if the user had picked it.
            Win().Post(ev::NewSelection, list);
        }
    }
    const int rc = GuardedWindow::TakeFieldEvent();
    // Comes after the base handling, so the details are refreshed from the lot row the event has
    // led to. It runs for every event of the lot list, not only for a new selection.
    if (field == LIST) lotList_.RefreshDetails(LastLotID);
    return rc;
}

// The quick form's next line starts as a new line does.
void ComponentLineForm::PrepareNextLine() {
    PrimeComponentLine();
    SetupLists();
    // The browses still hold the rows of the line just saved; a forced reset makes them read again
    // for the new line.
    for (FENTU::ListObject* l : Lists()) l->Reset(true);
    // Needed after priming, which hides the extra-field tab. It also sets the entry mode, on which
    // the choice of focus at the end depends.
    ShowLineExtraFields();
    FetchItem();
    USERDEFINEDDESC.Clear();
    ApplyFormState();
    Win().Redisplay();
    // In barcode mode the item entry is hidden and cannot take the focus, so the barcode gets it.
    Win().Select(Win().Ctl(INT2_ITEMID).Hidden() ? INT2_BARCODE : INT2_ITEMID);
}

int ComponentLineForm::BarcodeMode() const { return FENTU::GLO.PRODUCTIONBC.Get(); }

// --- The procedure ------------------------------------------------------------------------------

void fINProdComponent(std::int32_t headerRequest) {
    window::Window w("Update Component", "fINProdComponent");
    ComponentLineForm form(w, headerRequest);
    SetLineWindowLook(w);
    // The controls have to exist before the form runs, since its opening steps address them by
    // number.
    BuildLineWindow(w, WindowControls(form));
    RunWindow("fINProdComponent", form);
}

}  // namespace ZEMBRALOKUT
