// The cost-simulation component line form: its window, rights, opening steps, the priming of a
// new line, the approval lock, the remarks list and the save. What each field does when the
// user leaves it, and the pricing it starts, is fINProdComponentBudgetFields.cpp.
#include "zembralokut/costsimulation/fINProdComponentBudget.h"

#include <string>

#include "platform/sql/Connection.h"
#include "platform/values/Text.h"
#include "platform/window/Window.h"
#include "suite/duvek/Browses.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/GETCONFIG.h"
#include "suite/fentu/GETDETAILAPPROVED.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/korvelanti/Lookups.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "zembralokut/costsimulation/BudgetLinePricing.h"
#include "zembralokut/costsimulation/fINProdComponentBudgetForm.h"
#include "zembralokut/documents/LineWindow.h"
#include "zembralokut/frame/DocumentState.h"
#include "zembralokut/frame/ModuleValues.h"
#include "zembralokut/lookups/LocationLookups.h"

namespace ZEMBRALOKUT {

using namespace ComponentBudgetLine;
using FENTU::GoOn;
using FENTU::Refused;
using window::Kind;
namespace ev = window::ev;
namespace prop = window::prop;

namespace {

// Runs the window in which one component line of a cost simulation is entered, changed or viewed.
// The tables and id lists at the top describe the window to the shared line code. WindowControls
// turns them into rows bound to the INT2 line buffer, and InitWindow decides what the user may
// touch. It works out the lock flags first, then primes a new line or opens the stored one, then
// sets the discount groups, the form's own state and the rights. PrepareNextLine repeats the
// new-line part for the next line without working the lock flags out again.
constexpr const char* kProcName = "fINProdComponentBudget";
// The place of a name in this list is its right number, counted from 1: Access is 1, Price is 2,
// DiscAmt is 13 and Additional Remarks is 17. The values of Right below depend on that order, so a
// name put in the middle shifts every number after it.
constexpr const char* kRightList =
    "Access|Price|ChgPrice|Chg_Item|ExtraField|UnitID|Description|DiscPct1|DiscPct2|DiscPct3|"
    "DiscPct4|DiscPct5|DiscAmt|Insert Remarks|Change Remarks|Delete Remarks|Additional "
    "Remarks|||||||||||||||";

// DiscPct2 to DiscPct5 have no name here, because their numbers 9 to 12 are reached by counting on
// from RightDiscPct1. The enum is unscoped so that this arithmetic works.
enum Right : int {
    RightPrice = 2,
    RightChgPrice = 3,
    RightChgItem = 4,
    RightExtraField = 5,
    RightUnitID = 6,
    RightDescription = 7,
    RightDiscPct1 = 8,
    RightDiscAmt = 13,
    RightInsertRemarks = 14,
    RightChangeRemarks = 15,
    RightDeleteRemarks = 16,
    RightAdditionalRemarks = 17,
};

// Pairs controls with the right that governs them. Only rights with a fixed effect fit in this
// list; the item right also depends on the request and is therefore a test added in the form's
// constructor.
std::vector<RightControl> GovernedControls() {
    std::vector<RightControl> c = ComponentRightControls<Controls, Right>({
        {CHANGEPRICE, RightChgPrice, RightEffect::Disable},
        {EDITEXTRA, RightExtraField, RightEffect::Disable},
        {INT2_DISCAMT, RightDiscAmt, RightEffect::Disable},
    });
    const int pcts[] = {INT2_DISCPCT, INT2_DISCPCT2, INT2_DISCPCT3, INT2_DISCPCT4, INT2_DISCPCT5};
    // The rights of the five percentages are consecutive, so i = 0 gives 8 (DiscPct1) and i = 4
    // gives 12 (DiscPct5).
    for (int i = 0; i < 5; ++i) c.push_back({pcts[i], RightDiscPct1 + i, RightEffect::Disable});
    return c;
}

constexpr LineWindowIds kIds = SharedLineIds<Controls>(
    TAB_1, GROUPITEM, 0, ALLOWMINUS, {TAB6, LIST_4, INSERT_3, CHANGE_3, DELETE_3});

// Pairs a control id with the field name it goes by in the history. The ids are those of
// ComponentBudgetLine, so a field added to the window is not covered until it has a row here.
constexpr std::pair<int, const char*> kHistoryFields[] = {
    {INT2_ITEMID, "ItemID"},
    {INT2_BARCODE, "Barcode"},
    {INT2_LOCATIONID, "LocationID"},
    {INT2_DESCRIPTION, "Description"},
    {INT2_QT, "QT"},
    {INT2_UNITID, "UnitID"},
    {INT2_QTY2, "QTY2"},
    {INT2_UNITPRICE, "UnitPrice"},
    {INT2_DISCPCT_, "DiscPct_"},
    {INT2_DISCPCT, "DiscPct"},
    {INT2_DISCPCT2, "DiscPct2"},
    {INT2_DISCPCT3, "DiscPct3"},
    {INT2_DISCPCT4, "DiscPct4"},
    {INT2_DISCPCT5, "DiscPct5"},
    {INT2_DISCAMT, "DiscAmt"},
};
constexpr auto kHistoryTail = LineHistoryTail<Controls>();

constexpr const char* kTables[] = {"DUMMYTOTALS",
                                   "INITEM",
                                   "INLOCATION",
                                   "INTRANSDTL",
                                   "INTRANSHDR",
                                   "INUNITSETDTL",
                                   "INUNITSET",
                                   "INWAREHOUSE",
                                   "INPRICELIST",
                                   "INPRICEMASTER",
                                   "ZQADDITIONALREMARKSDETAIL",
                                   "ZQSETUP"};

const ComponentLineKind& ComponentKind() {
    // Built at the first call and kept for the life of the program, so every form opened later
    // shares the same description. It must hold nothing that belongs to a single line or document.
    static const ComponentLineKind kind{
        .procName = kProcName,
        .rightList = kRightList,
        .controls = ComponentControlsOf<Controls>(),
        .remarkRights = ComponentRemarkRights<Right>(),
        .itemLookupNumber = 1,
        .barcodeLookupNumber = 2,
        .historyFields = kHistoryFields,
        .historyTail = kHistoryTail,
        .tables = kTables,
        .unsavedTables = {},
        .primeProject = true,
        .deleteStampsChanger = true,
        .eraseChildren = DeleteRemarkLineChildren,
    };
    return kind;
}

// The price group's discount block: percentage or amount, and the net amount.
void AddDiscountRows(LineControls& rows) {
    rows.push_back({Kind::Button, CHANGEPRICE, "?CHANGEPRICE", GROUP1, "Change Price"});
    rows.push_back({Kind::Check,
                    INT2_DISCPCT_,
                    "?INT2:DISCPCT_",
                    GROUP1,
                    "Use Percentage",
                    {},
                    Bound(INT2.DiscPct_)});
    rows.push_back({Kind::Group, GROUPPCT, "?GROUPPCT", GROUP1});
    rows.push_back({Kind::Prompt, PROMPT_DISCPCT, {}, GROUPPCT, "Discount %:"});
    // These pointers lead straight into the INT2 buffer, so the entries below work on the current
    // line's own fields and not on copies.
    values::DecimalOf<4, 4>* pcts[] = {&INT2.DiscPct, &INT2.DiscPct2, &INT2.DiscPct3,
                                       &INT2.DiscPct4, &INT2.DiscPct5};
    const char* pctUses[] = {"?INT2:DISCPCT", "?INT2:DISCPCT2", "?INT2:DISCPCT3", "?INT2:DISCPCT4",
                             "?INT2:DISCPCT5"};
    // INT2_DISCPCT + i needs the five percentage ids to stay next to each other in the Controls
    // enum, in the same order as pcts and pctUses. An id placed between them would bind an entry
    // to the wrong control.
    for (int i = 0; i < 5; ++i)
        rows.push_back({Kind::Entry,
                        INT2_DISCPCT + i,
                        pctUses[i],
                        GROUPPCT,
                        {},
                        "@n6.2",
                        Bound(*pcts[static_cast<std::size_t>(i)])});
    rows.push_back({Kind::Group, GROUPAMT, "?GROUPAMT", GROUP1});
    rows.push_back({Kind::Prompt, PROMPT_DISCAMT, {}, GROUPAMT, "Discount Amount:"});
    rows.push_back(
        {Kind::Entry, INT2_DISCAMT, "?INT2:DISCAMT", GROUPAMT, {}, "@n-25.2", Bound(INT2.DiscAmt)});
    rows.push_back({Kind::Prompt, PROMPT_NETAMT, {}, GROUP1, "Net Amount:"});
    rows.push_back(
        {Kind::String, INT2_NETAMT, "?INT2:NETAMT", GROUP1, {}, "@n-25.2", Bound(INT2.NetAmt)});
}

LineControls WindowControls(ComponentBudgetForm& f) {
    // Each row names its parent by id: the sheet holds the tab and the tab holds the group. The
    // ids that the shared Add functions use come from kIds, which keeps their rows and this form's
    // enum in step.
    LineControls rows = {{Kind::Sheet, CURRENTTAB, "?CURRENTTAB"},
                         {Kind::Tab, TAB_1, "?TAB:1", CURRENTTAB, "General"},
                         {Kind::Group, GROUPITEM, "?GROUPITEM", TAB_1}};
    AddItemRows(rows, kIds);
    AddLocationRows(rows, kIds);
    AddDescriptionRows(rows, kIds, false);
    AddQuantityRows(rows, kIds);
    AddInventoryQtyRows(rows, kIds, "Qty:", f.QTY_UNIT);
    AddSecondaryQtyRows(rows, kIds);
    AddPriceRows(rows, kIds, "Unit Price:");
    AddDiscountRows(rows);
    AddRemarksRow(rows, kIds);
    AddVolumeTab(rows, kIds, kVolumePrompts);
    rows.push_back({Kind::Tab, TAB4, "?TAB4", CURRENTTAB, "Extra Fields"});
    rows.push_back({Kind::Group, GROUP3, "?GROUP3", TAB4, "Group 3"});
    values::CString<81>* texts[] = {&INT2.String1, &INT2.String2, &INT2.String3, &INT2.String4};
    const char* textUses[] = {"?INT2:STRING1", "?INT2:STRING2", "?INT2:STRING3", "?INT2:STRING4"};
    // As with the percentages, INT2_STRING1 to INT2_STRING4 must stay consecutive for the id
    // arithmetic to hit the right entry.
    for (int i = 0; i < 4; ++i)
        rows.push_back({Kind::Entry,
                        INT2_STRING1 + i,
                        textUses[i],
                        GROUP3,
                        {},
                        "@s80",
                        Bound(*texts[static_cast<std::size_t>(i)])});
    rows.push_back({Kind::Entry,
                    INT2_NUMERIC1,
                    "?INT2:NUMERIC1",
                    GROUP3,
                    {},
                    "@n-25.4",
                    Bound(INT2.Numeric1)});
    AddRemarksTab(rows, kIds, "?TAB6", "?LIST:4", {"?INSERT:3", "?CHANGE:3", "?DELETE:3"});
    AddClosingButtons(rows, kIds);
    return rows;
}

}  // namespace

// --- Construction ------------------------------------------------------------------------------

ComponentBudgetForm::ComponentBudgetForm(window::Window& w)
    : ComponentLineFormBase(w, ComponentKind(), GovernedControls()) {
    v.NoStockLimits = 1;
    rights.AddTest([this](RightsGuard& g, window::Window& win) {
        // The item of a stored line is kept without the right; a new line needs one.
        if (Request() == FENTU::ChangeRecord && !g.HasRight(RightChgItem))
            win.Ctl(GROUPITEM).Disable();
    });
    // Numbers 1 and 2 must agree with itemLookupNumber and barcodeLookupNumber in ComponentKind,
    // or the item and barcode buttons would open the wrong browse.
    lookups_.Add(1, [] { DUVEK::TINITEM(); });
    lookups_.Add(2, [] { KORVELANTI::SELECTITEM_BARCODE(); });
    lookups_.Add(3, [] { IN_CHOOSE_LOCATIONPRDCOMP_BGT(); });
}

// --- Opening -------------------------------------------------------------------------------------

int ComponentBudgetForm::InitWindow() {
    // The order matters here. The lock flags have to be known before the line is primed or opened,
    // because ApplyPriceEditability reads discountLocked_, and before ApplyFormState, which reads
    // all of them.
    window::Window& w = Win();
    SetFormCaption(*this, kProcName);
    OpenUnitDropList();
    if (Request() != FENTU::ViewRecord)
        quickForm_ = FENTU::GETCONFIG(0, "G", "G", "IN_QuickForm7") == "1";
    SetPictures();
    v.SecondaryQtyTyped = 0;
    // Change Price is offered only when the document prices its components from a list, that is
    // when UsePLComp is 1.
    w.Ctl(CHANGEPRICE).Hide(INT4.UsePLComp != 1);

    std::string failure;
    const bool locked = HeaderLocked(DocumentKind::CostSimulation, 0, &failure);
    // A failure in reading the lock is reported, but the window still opens and uses the answer
    // HeaderLocked returned.
    if (!failure.empty()) w.Message(failure, "File Error", window::Icon::Error);
    // A locked document locks the whole form only for a line that already exists. On an insert
    // locked_ stays false while discountLocked_ is true, so the new line can be filled in but its
    // discount controls stay shut.
    locked_ = locked && Request() != FENTU::InsertRecord;
    discountLocked_ = locked;
    // Remarks go by the posted and void flags of the header and not by HeaderLocked, so a line may
    // be locked while this flag still leaves its remarks open.
    remarksLocked_ = INT4.Posted == 1 || INT4.Void_ == 1;

    if (Request() == FENTU::InsertRecord) {
        PrimeBudgetLine();
        ApplyPriceEditability(INT4.ManualCalc_ != 0);
    } else {
        OpenStoredLine();
    }
    // The tab stays hidden for every request, yet its entries exist and are bound, which is why
    // ApplyFormState can still name them.
    w.Ctl(TAB4).Hide();
    w.Ctl(INT2_QT).SetProp(prop::Required, 1);
    // A setting of 2 means entry by barcode. The two groups of controls below then change places:
    // the item entry and its lookup go, and the barcode entry comes with INT2_ITEMID_2 showing the
    // item.
    const bool barcode = FENTU::GLO.PRODBUDGETBC.Get() == 2;
    for (int c : {int{PROMPT_ITEMID}, int{INT2_ITEMID}, int{CALLLOOKUP}}) w.Ctl(c).Hide(barcode);
    for (int c :
         {int{PROMPT_BARCODE}, int{INT2_BARCODE}, int{CALLLOOKUP_BARCODE}, int{INT2_ITEMID_2}})
        w.Ctl(c).Hide(!barcode);
    if (FENTU::GETCONFIG(0, "G", "G", "IN_SKIP_OVER_DESCRIPTION") == "1")
        w.Ctl(INT2_DESCRIPTION).SetProp(prop::Skip, 1);
    HandOverLineKey();
    SetupRemarks();
    ApplyDiscountGroups();
    // ApplyDiscountGroups can open a group as well as shut it, so it runs before the steps that
    // lay the form's locks and the user's rights over the result.
    ApplyFormState();
    rights.ApplyRights();
    w.Redisplay();
    return GoOn;
}

// Prices and quantities take their decimals from separate settings. In both cases 4 gives four
// decimals and any other value gives two.
void ComponentBudgetForm::SetPictures() {
    window::Window& w = Win();
    w.Ctl(INT2_UNITPRICE).SetPicture(FENTU::GLO.PICTUREPRICE.Get() == 4 ? "@n-25.4" : "@n-25.2");
    const bool four = FENTU::GETCONFIG("2", "G", "G", "IN_QtyFormat7") == "4";
    for (int c : {INT2_QT, INT2_QTY, INT2_QTY2}) w.Ctl(c).SetPicture(four ? "@n-25.4" : "@n-25.2");
}

// Serves the first new line and each further line of the quick form, so whatever the line before
// left in the form's memory has to be emptied here.
void ComponentBudgetForm::PrimeBudgetLine() {
    window::Window& w = Win();
    for (int c : {ALLOWMINUS, TAB_2}) w.Ctl(c).Hide();
    PrimeFields();
    // With the old id still in place, AcceptItem would take the same item on the next line for an
    // unchanged entry and return without filling the line.
    PreviousItemID.Clear();
    // An empty unit set makes AcceptItem refill the unit list for the next item that has one, even
    // when it is the set of the line before.
    v.LineUnitSet.Clear();
    PreviousUnitID.Clear();
    QTY_UNIT.Clear();
    v.SecondaryQtyTyped = 0;
    v.SecondaryUnitMode = 0;
    // These are the values a refused percentage falls back to, so on a new line a refusal puts
    // back zero.
    for (auto& p : LastDiscPct) p = 0;
    locationFixed_ = PrimeLineLocation();
}

void ComponentBudgetForm::OpenStoredLine() {
    window::Window& w = Win();
    const auto header = HeaderDiscountPcts();
    for (std::size_t i = 0; i < LastDiscPct.size(); ++i) LastDiscPct[i] = header[i];
    // Remembering the stored location lets AcceptLocation pass it unchecked as long as the user
    // leaves it as it is.
    PreviousLocationID = INT2.LocationID.View();
    FetchLocation();
    w.Ctl(ALLOWMINUS).Hide(INL.AllowMinus_ != 1);
    const bool itemRead = FetchItem();
    if (itemRead) {
        TakeStoredItem();
        ApplyPriceEditability(INT4.ManualCalc_ != 0 || v.ServiceItem == 1);
        // A volume item is counted in its volume unit, which the user cannot change, and shows the
        // Volume tab. Any other item starts from its inventory unit and has the tab hidden.
        unitLocked_ = INI26.VolumeItem == 1;
        QTY_UNIT = unitLocked_ ? INI26.VolumeUnit.View() : INI26.Inventory_Unit.View();
        w.Ctl(TAB_2).Hide(!unitLocked_);
    } else {
        // Without the item record nothing tells whether it is a service, so only hand calculation
        // can open the price fields.
        ApplyPriceEditability(INT4.ManualCalc_ != 0);
    }
    OfferStoredSecondaryQty(itemRead);
    locationFixed_ = FENTU::GLO.LOCATIONID_IS_PROJECTID.Get() == 1;
    PreviousUnitID = INT2.UnitID.View();
    PriceQty = PricingQty();
    RefillUnitList();
}

// The price fields follow the list unless the document is calculated by hand or the item is a
// service.
void ComponentBudgetForm::ApplyPriceEditability(bool open) {
    window::Window& w = Win();
    for (int c : {INT2_UNITPRICE, INT2_DISCPCT, INT2_DISCPCT2, INT2_DISCPCT3, INT2_DISCPCT4,
                  INT2_DISCPCT5, INT2_DISCAMT})
        w.Ctl(c).SetProp(prop::ReadOnly, open ? 0 : 1).SetProp(prop::Skip, open ? 0 : 1);
    // The switch depends on the lock as well: with open true and discountLocked_ true the price
    // entries can be typed in, but the switch stays disabled.
    w.Ctl(INT2_DISCPCT_).Disable(!open || discountLocked_);
}

void ComponentBudgetForm::ApplyDiscountGroups() {
    window::Window& w = Win();
    // At most one of the two groups is open. DiscPct_ of 1 opens the percentages, any other value
    // opens the amount, and a discount lock shuts both. Call this again whenever DiscPct_ may have
    // changed.
    const bool pct = INT2.DiscPct_ == 1;
    w.Ctl(GROUPPCT).Disable(!pct || discountLocked_);
    w.Ctl(GROUPAMT).Disable(pct || discountLocked_);
    // This only takes the switch away. Whether it is open otherwise is decided in
    // ApplyPriceEditability.
    if (discountLocked_) w.Ctl(INT2_DISCPCT_).Disable();
}

// What the form itself decided about controls that rights govern too; given back after the
// rights are read again.
void ComponentBudgetForm::ApplyFormState() {
    window::Window& w = Win();
    w.Ctl(INT2_UNITID).Disable(unitLocked_);
    if (locationFixed_) {
        w.Ctl(INT2_LOCATIONID).Disable();
        w.Ctl(CALLLOOKUP_2).Disable();
    }
    if (remarksLocked_) {
        // Only adding and deleting are closed here; the Change button is left as it is.
        w.Ctl(INSERT_3).Disable();
        w.Ctl(DELETE_3).Disable();
    }
    // Everything below is for a stored line of a locked document. Item, barcode and location
    // become read-only and are skipped, while the other entries and OK are disabled.
    if (!locked_) return;
    for (int c : {INT2_ITEMID, INT2_BARCODE, INT2_LOCATIONID})
        w.Ctl(c).SetProp(prop::ReadOnly, 1).SetProp(prop::Skip, 1);
    for (int c : {CALLLOOKUP, CALLLOOKUP_BARCODE, CALLLOOKUP_2, INT2_DESCRIPTION, INT2_UNITPRICE,
                  INT2_QT, INT2_QTY2, INT2_UNITID, INT2_REMARKS, INT2_STRING1, INT2_STRING2,
                  INT2_STRING3, INT2_STRING4, INT2_NUMERIC1, OK, INT2_DISCPCT_, GROUPPCT, GROUPAMT})
        w.Ctl(c).Disable();
    w.Ctl(CHANGEPRICE).Hide();
    // Cancel is enabled explicitly because, with OK disabled, it is the button left for closing
    // the form.
    w.Ctl(CANCEL).Enable();
}

// --- Running ------------------------------------------------------------------------------------

// The quick form's next line starts as a new line does.
void ComponentBudgetForm::PrepareNextLine() {
    // The lock flags and quickForm_ keep the values InitWindow gave them, so a document whose
    // state changes in the meantime is not noticed between two lines.
    PrimeBudgetLine();
    ApplyPriceEditability(INT4.ManualCalc_ != 0);
    SetupRemarks();
    remarksList_.Reset(true);
    HandOverLineKey();
    ApplyDiscountGroups();
    ApplyFormState();
    Win().Redisplay();
    SelectItemEntry();
}

// Gives the raw setting and not a yes or no; InitWindow treats the value 2 as barcode entry.
int ComponentBudgetForm::BarcodeMode() const { return FENTU::GLO.PRODBUDGETBC.Get(); }

// --- The procedure ------------------------------------------------------------------------------

void fINProdComponentBudget(std::int32_t) {
    window::Window w("Update Component - Cost Simulation", kProcName);
    // The form keeps a reference to the window, so the window must be declared first and thus
    // destroyed last. The rows are built after the form because one of them shows its QTY_UNIT.
    ComponentBudgetForm form(w);
    SetLineWindowLook(w);
    BuildLineWindow(w, WindowControls(form));
    RunWindow(kProcName, form);
}

}  // namespace ZEMBRALOKUT
