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

constexpr const char* kProcName = "fINProdComponentBudget";
constexpr const char* kRightList =
    "Access|Price|ChgPrice|Chg_Item|ExtraField|UnitID|Description|DiscPct1|DiscPct2|DiscPct3|"
    "DiscPct4|DiscPct5|DiscAmt|Insert Remarks|Change Remarks|Delete Remarks|Additional "
    "Remarks|||||||||||||||";

enum Right : int {
    RightPrice = 2,
    RightChgPrice = 3,
    RightChgItem = 4,
    RightExtraField = 5,
    RightUnitID = 6,
    RightDescription = 7,
    RightDiscPct1 = 8,
    RightDiscAmt = 13,
    RightAdditionalRemarks = 17,
};

std::vector<RightControl> GovernedControls() {
    std::vector<RightControl> c = {
        {GROUP1, RightPrice, RightEffect::Hide},
        {CHANGEPRICE, RightChgPrice, RightEffect::Disable},
        {GROUP3, RightExtraField, RightEffect::Disable},
        {EDITEXTRA, RightExtraField, RightEffect::Disable},
        {GROUPUNIT, RightUnitID, RightEffect::Disable},
        {GROUPDESC, RightDescription, RightEffect::Disable},
        {INT2_DISCAMT, RightDiscAmt, RightEffect::Disable},
        {INSERT_3, 14, RightEffect::Hide},
        {CHANGE_3, 15, RightEffect::Hide},
        {DELETE_3, 16, RightEffect::Hide},
        {TAB6, RightAdditionalRemarks, RightEffect::Hide},
    };
    const int pcts[] = {INT2_DISCPCT, INT2_DISCPCT2, INT2_DISCPCT3, INT2_DISCPCT4, INT2_DISCPCT5};
    for (int i = 0; i < 5; ++i) c.push_back({pcts[i], RightDiscPct1 + i, RightEffect::Disable});
    return c;
}

void BuildWindow(window::Window& w, ComponentBudgetForm& f) {
    int prompt = PROMPT_FIRST;
    const auto label = [&](int parent, const char* text) {
        w.Add(Kind::Prompt, prompt++, {}, parent).SetText(text);
    };
    w.SetProp(prop::Icon, "quz-gear.ico");
    w.SetProp(prop::FontName, "MS Sans Serif");
    w.Add(Kind::Sheet, CURRENTTAB, "?CURRENTTAB");
    w.Add(Kind::Tab, TAB_1, "?TAB:1", CURRENTTAB).SetText("General");
    w.Add(Kind::Group, GROUPITEM, "?GROUPITEM", TAB_1);
    label(GROUPITEM, "Item ID:");
    w.Add(Kind::Entry, INT2_ITEMID, "?INT2:ITEMID", GROUPITEM).SetPicture("@s30").Bind(INT2.ItemID);
    w.Add(Kind::Button, CALLLOOKUP, "?CALLLOOKUP", GROUPITEM).SetText("...");
    label(GROUPITEM, "Barcode:");
    w.Add(Kind::Entry, INT2_BARCODE, "?INT2:BARCODE", GROUPITEM)
        .SetPicture("@s30")
        .Bind(INT2.Barcode);
    w.Add(Kind::Button, CALLLOOKUP_BARCODE, "?CALLLOOKUP:BARCODE", GROUPITEM).SetText("...");
    w.Add(Kind::String, INT2_ITEMID_2, "?INT2:ITEMID:2", GROUPITEM)
        .SetPicture("@s30")
        .Bind(INT2.ItemID);
    label(TAB_1, "Location ID:");
    w.Add(Kind::Entry, INT2_LOCATIONID, "?INT2:LOCATIONID", TAB_1)
        .SetPicture("@s10")
        .Bind(INT2.LocationID);
    w.Add(Kind::Button, CALLLOOKUP_2, "?CALLLOOKUP:2", TAB_1).SetText("...");
    w.Add(Kind::String, INL_DESCRIPTION, "?INL:DESCRIPTION", TAB_1)
        .SetPicture("@s50")
        .Bind(INL.Description);
    w.Add(Kind::String, ALLOWMINUS, "?ALLOWMINUS", TAB_1).SetText("( Allow Minus )");
    w.Add(Kind::Group, GROUPDESC, "?GROUPDESC", TAB_1);
    label(GROUPDESC, "Description:");
    w.Add(Kind::Entry, INT2_DESCRIPTION, "?INT2:DESCRIPTION", GROUPDESC)
        .SetPicture("@s250")
        .Bind(INT2.Description);
    label(TAB_1, "Quantity:");
    w.Add(Kind::Entry, INT2_QT, "?INT2:QT", TAB_1).Bind(INT2.QT);
    w.Add(Kind::Group, GROUPUNIT, "?GROUPUNIT", TAB_1);
    label(GROUPUNIT, "Unit ID:");
    w.Add(Kind::DropList, INT2_UNITID, "?INT2:UNITID", GROUPUNIT)
        .SetFormat("20L(2)|M~Unit ID~@s5@")
        .Bind(INT2.UnitID);
    label(TAB_1, "Qty:");
    w.Add(Kind::String, INT2_QTY, "?INT2:QTY", TAB_1).Bind(INT2.QTY);
    w.Add(Kind::String, QTY_UNIT, "?QTY_UNIT", TAB_1).Bind(f.QTY_UNIT);
    label(TAB_1, "Secondary Qty:");
    w.Add(Kind::Entry, INT2_QTY2, "?INT2:QTY2", TAB_1).Bind(INT2.QTY2);
    w.Add(Kind::String, INI26_UNIT2, "?INI26:UNIT2", TAB_1).Bind(INI26.Unit2);

    w.Add(Kind::Group, GROUP1, "?GROUP1", TAB_1).SetText("Group 1");
    label(GROUP1, "Unit Price:");
    w.Add(Kind::String, INT4_CURRENCYID, "?INT4:CURRENCYID", GROUP1).Bind(INT4.CurrencyID);
    w.Add(Kind::Entry, INT2_UNITPRICE, "?INT2:UNITPRICE", GROUP1).Bind(INT2.UnitPrice);
    label(GROUP1, "Gross Amount:");
    w.Add(Kind::String, INT4_CURRENCYID_2, "?INT4:CURRENCYID:2", GROUP1).Bind(INT4.CurrencyID);
    w.Add(Kind::String, INT2_GROSSAMT, "?INT2:GROSSAMT", GROUP1)
        .SetPicture("@n-25.2")
        .Bind(INT2.GrossAmt);
    w.Add(Kind::Button, CHANGEPRICE, "?CHANGEPRICE", GROUP1).SetText("Change Price");
    w.Add(Kind::Check, INT2_DISCPCT_, "?INT2:DISCPCT_", GROUP1)
        .SetText("Use Percentage")
        .Bind(INT2.DiscPct_);
    w.Add(Kind::Group, GROUPPCT, "?GROUPPCT", GROUP1);
    label(GROUPPCT, "Discount %:");
    values::DecimalOf<4, 4>* pcts[] = {&INT2.DiscPct, &INT2.DiscPct2, &INT2.DiscPct3,
                                       &INT2.DiscPct4, &INT2.DiscPct5};
    const char* pctUses[] = {"?INT2:DISCPCT", "?INT2:DISCPCT2", "?INT2:DISCPCT3", "?INT2:DISCPCT4",
                             "?INT2:DISCPCT5"};
    for (int i = 0; i < 5; ++i)
        w.Add(Kind::Entry, INT2_DISCPCT + i, pctUses[i], GROUPPCT)
            .SetPicture("@n6.2")
            .Bind(*pcts[i]);
    w.Add(Kind::Group, GROUPAMT, "?GROUPAMT", GROUP1);
    label(GROUPAMT, "Discount Amount:");
    w.Add(Kind::Entry, INT2_DISCAMT, "?INT2:DISCAMT", GROUPAMT)
        .SetPicture("@n-25.2")
        .Bind(INT2.DiscAmt);
    label(GROUP1, "Net Amount:");
    w.Add(Kind::String, INT2_NETAMT, "?INT2:NETAMT", GROUP1)
        .SetPicture("@n-25.2")
        .Bind(INT2.NetAmt);
    label(TAB_1, "Remarks:");
    w.Add(Kind::Entry, INT2_REMARKS, "?INT2:REMARKS", TAB_1).SetPicture("@s100").Bind(INT2.Remarks);

    w.Add(Kind::Tab, TAB_2, "?TAB:2", CURRENTTAB).SetText("Volume");
    const char* dimPrompts[] = {"Length:", "Width:", "Height:", "Diameter:"};
    const char* dimUses[] = {"?INT2:LENGTH_", "?INT2:WIDTH_", "?INT2:HEIGHT", "?INT2:DIAMETER"};
    values::DecimalOf<10, 4>* dims[] = {&INT2.Length_, &INT2.Width_, &INT2.Height, &INT2.Diameter};
    for (int i = 0; i < 4; ++i) {
        label(TAB_2, dimPrompts[i]);
        w.Add(Kind::Entry, INT2_LENGTH_ + i, dimUses[i], TAB_2)
            .SetPicture("@n-25.4")
            .Bind(*dims[i]);
    }

    w.Add(Kind::Tab, TAB4, "?TAB4", CURRENTTAB).SetText("Extra Fields");
    w.Add(Kind::Group, GROUP3, "?GROUP3", TAB4).SetText("Group 3");
    values::CString<81>* texts[] = {&INT2.String1, &INT2.String2, &INT2.String3, &INT2.String4};
    const char* textUses[] = {"?INT2:STRING1", "?INT2:STRING2", "?INT2:STRING3", "?INT2:STRING4"};
    for (int i = 0; i < 4; ++i)
        w.Add(Kind::Entry, INT2_STRING1 + i, textUses[i], GROUP3)
            .SetPicture("@s80")
            .Bind(*texts[i]);
    w.Add(Kind::Entry, INT2_NUMERIC1, "?INT2:NUMERIC1", GROUP3)
        .SetPicture("@n-25.4")
        .Bind(INT2.Numeric1);

    w.Add(Kind::Tab, TAB6, "?TAB6", CURRENTTAB).SetText("Additional Remarks");
    w.Add(Kind::List, LIST_4, "?LIST:4", TAB6).SetFormat(RemarksListFormat());
    w.Add(Kind::Button, INSERT_3, "?INSERT:3", TAB6).SetProp(prop::Icon, "Insert.gif");
    w.Add(Kind::Button, CHANGE_3, "?CHANGE:3", TAB6).SetProp(prop::Icon, "Edit.gif");
    w.Add(Kind::Button, DELETE_3, "?DELETE:3", TAB6).SetProp(prop::Icon, "Delete.gif");

    w.Add(Kind::Button, EDITEXTRA, "?EDITEXTRA").SetText("&Edit Extra Fields").Hide();
    w.Add(Kind::Button, OK, "?OK").SetText("OK").SetProp(prop::Default, 1);
    w.Add(Kind::Button, CANCEL, "?CANCEL").SetText("Cancel");
}

}  // namespace

// --- Construction ------------------------------------------------------------------------------

ComponentBudgetForm::ComponentBudgetForm(window::Window& w)
    : GuardedWindow(w, kProcName, kRightList, GovernedControls(), true),
      lineFile_(data::Ref(INT2)),
      unitView_(data::Ref(INU3)),
      link_{*this,
            kProcName,
            [this] { return rights.Mask(); },
            [this] { return values::Clip(QTY_UNIT.View()); },
            [this] { return values::Clip(v.LineUnitSet.View()); },
            [this] { return int{v.SecondaryUnitMode}; },
            [this] { lineFile_.Update(); }},
      remarksList_(link_, "SQL15", LIST_4, {8192, 16384, 32768}) {
    v.NoStockLimits = 1;
    lineFile_.SetAutoNumber("LineNo");
    AddItem(toolbar_);
    rights.AddTest([this](RightsGuard& g, window::Window& win) {
        // The item of a stored line is kept without the right; a new line needs one.
        if (Request() == FENTU::ChangeRecord && !g.HasRight(RightChgItem))
            win.Ctl(GROUPITEM).Disable();
    });
    unitView_.AddJoin(data::Ref(INU2), R"(INU2."UnitSetID" = INU3."UnitSetID")");
    unitView_.SetOrder("KEY1");
    lookups_.Add(1, [] { DUVEK::TINITEM(); });
    lookups_.Add(2, [] { KORVELANTI::SELECTITEM_BARCODE(); });
    lookups_.Add(3, [] { IN_CHOOSE_LOCATIONPRDCOMP_BGT(); });
}

ComponentBudgetForm::~ComponentBudgetForm() {
    if (!primedLine_) return;
    primedLine_ = false;
    try {
        lineFile_.CancelAutoInc();
    } catch (...) {
        // Nothing can be reported any more; the row stays as an empty line of the document.
    }
}

// --- Opening -------------------------------------------------------------------------------------

int ComponentBudgetForm::InitFiles() {
    if (INT4.TransCode == 0 && INT4.Sys != 0) FENTU::Access(INT4).TryFetch("KEY1");
    if (Request() == FENTU::ViewRecord && INT2.Sys != 0) lineFile_.TryFetch("KEY1");
    AddHistoryFile(data::Ref(INT2), 734);
    for (auto [control, field] :
         std::initializer_list<std::pair<int, const char*>>{{INT2_ITEMID, "ItemID"},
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
                                                            {INT2_REMARKS, "Remarks"},
                                                            {INT2_LENGTH_, "Length_"},
                                                            {INT2_WIDTH_, "Width_"},
                                                            {INT2_HEIGHT, "Height"},
                                                            {INT2_DIAMETER, "Diameter"},
                                                            {INT2_STRING1, "String1"},
                                                            {INT2_STRING2, "String2"},
                                                            {INT2_STRING3, "String3"},
                                                            {INT2_STRING4, "String4"},
                                                            {INT2_NUMERIC1, "Numeric1"}})
        AddHistoryField(control, field);
    AddUpdateFile(lineFile_);
    SetCancelControl(CANCEL);
    for (const char* table : {"DUMMYTOTALS", "INITEM", "INLOCATION", "INTRANSDTL", "INTRANSHDR",
                              "INUNITSETDTL", "INUNITSET", "INWAREHOUSE", "INPRICELIST",
                              "INPRICEMASTER", "ZQADDITIONALREMARKSDETAIL", "ZQSETUP"})
        UseTable(FENTU::RelationManager(table));
    return GoOn;
}

// A new line is numbered and stored when it is primed, so that its remarks can refer to it;
// cancelling removes the row again.
int ComponentBudgetForm::PrimeUpdate() {
    if (Request() != FENTU::InsertRecord) {
        const int rc = WINDOWMANAGER::PrimeUpdate();
        if (rc == GoOn && Request() == FENTU::DeleteRecord)
            INT2.Changed_by = values::Clip(FENTU::GLO.CURRENTLOGIN.Get().View());
        return rc;
    }
    if (!InsertAllowed()) return Refused;
    INT2.Clear();
    PrimeFields();
    if (lineFile_.PrimeRecord(true) != FENTU::Level_Benign) return Refused;
    primedLine_ = true;
    return GoOn;
}

void ComponentBudgetForm::PrimeFields() {
    INT2.SiteID = INT4.SiteID.View();
    INT2.Sys = INT4.Sys;
    INT2.TransCode = 8;
    INT2.PeriodID = INT4.PeriodID;
    INT2.ProjectID = INT4.ProjectID.View();
    WINDOWMANAGER::PrimeFields();
}

int ComponentBudgetForm::InitWindow() {
    window::Window& w = Win();
    SetFormCaption(*this, kProcName);
    unitDropList_.Init(INT2_UNITID, unitView_, "INU3:UnitID", "INU3:UnitID");
    unitDropList_.AddTarget("INU3:UnitID", data::Ref(INT2), "UnitID");
    AddItem(unitDropList_);
    if (Request() != FENTU::ViewRecord)
        quickForm_ = FENTU::GETCONFIG(0, "G", "G", "IN_QuickForm7") == "1";
    SetPictures();
    v.SecondaryQtyTyped = 0;
    w.Ctl(CHANGEPRICE).Hide(INT4.UsePLComp != 1);

    std::string failure;
    const bool locked = HeaderLocked(DocumentKind::CostSimulation, 0, &failure);
    if (!failure.empty()) w.Message(failure, "File Error", window::Icon::Error);
    locked_ = locked && Request() != FENTU::InsertRecord;
    discountLocked_ = locked;
    remarksLocked_ = INT4.Posted == 1 || INT4.Void_ == 1;

    if (Request() == FENTU::InsertRecord) {
        PrimeBudgetLine();
        ApplyPriceEditability(INT4.ManualCalc_ != 0);
    } else {
        OpenStoredLine();
    }
    w.Ctl(TAB4).Hide();
    w.Ctl(INT2_QT).SetProp(prop::Required, 1);
    const bool barcode = FENTU::GLO.PRODBUDGETBC.Get() == 2;
    for (int c : {PROMPT_FIRST, INT2_ITEMID, CALLLOOKUP}) w.Ctl(c).Hide(barcode);
    for (int c :
         {int{PROMPT_FIRST} + 1, int{INT2_BARCODE}, int{CALLLOOKUP_BARCODE}, int{INT2_ITEMID_2}})
        w.Ctl(c).Hide(!barcode);
    if (FENTU::GETCONFIG(0, "G", "G", "IN_SKIP_OVER_DESCRIPTION") == "1")
        w.Ctl(INT2_DESCRIPTION).SetProp(prop::Skip, 1);
    HandOverLineKey();
    SetupRemarks();
    ApplyDiscountGroups();
    ApplyFormState();
    rights.ApplyRights();
    w.Redisplay();
    return GoOn;
}

void ComponentBudgetForm::SetPictures() {
    window::Window& w = Win();
    w.Ctl(INT2_UNITPRICE).SetPicture(FENTU::GLO.PICTUREPRICE.Get() == 4 ? "@n-25.4" : "@n-25.2");
    const bool four = FENTU::GETCONFIG("2", "G", "G", "IN_QtyFormat7") == "4";
    for (int c : {INT2_QT, INT2_QTY, INT2_QTY2}) w.Ctl(c).SetPicture(four ? "@n-25.4" : "@n-25.2");
}

void ComponentBudgetForm::PrimeBudgetLine() {
    window::Window& w = Win();
    for (int c : {ALLOWMINUS, TAB_2}) w.Ctl(c).Hide();
    PrimeFields();
    PrevItemID.Clear();
    v.LineUnitSet.Clear();
    PrevUnitID.Clear();
    QTY_UNIT.Clear();
    v.SecondaryQtyTyped = 0;
    v.SecondaryUnitMode = 0;
    for (auto& p : LastDiscPct) p = 0;
    locationFixed_ = FENTU::GLO.LOCATIONID_IS_PROJECTID.Get() == 1 && !INT4.ProjectID.Empty();
    if (locationFixed_)
        INT2.LocationID = INT4.ProjectID.View();
    else if (FENTU::GETCONFIG(0, "G", "G", "IN_Default_LocID_7") == "2")
        INT2.LocationID = LastLocationID.Get().View();
    else
        INT2.LocationID.Clear();
    PrevLocationID = INT2.LocationID.View();
    FetchLocation();
    RefillUnitList();
}

void ComponentBudgetForm::OpenStoredLine() {
    window::Window& w = Win();
    const auto header = HeaderDiscountPcts();
    for (std::size_t i = 0; i < LastDiscPct.size(); ++i) LastDiscPct[i] = header[i];
    PrevLocationID = INT2.LocationID.View();
    FetchLocation();
    w.Ctl(ALLOWMINUS).Hide(INL.AllowMinus_ != 1);
    if (FetchItem()) {
        v.ServiceItem = INI26.ItemType == 3 ? 1 : 0;
        ApplyPriceEditability(INT4.ManualCalc_ != 0 || v.ServiceItem == 1);
        PrevItemID = INT2.ItemID.View();
        v.SecondaryUnitMode = SecondaryUnitModeOf(INI26.Unit2.View(), INI26.Inventory_Unit.View());
        v.LineUnitSet = INI26.UnitSetID.View();
        unitLocked_ = INI26.VolumeItem == 1;
        QTY_UNIT = unitLocked_ ? INI26.VolumeUnit.View() : INI26.Inventory_Unit.View();
        w.Ctl(TAB_2).Hide(!unitLocked_);
        const bool second =
            !INI26.Unit2.Empty() && !SameUnit(INI26.Unit2.View(), INT2.UnitID.View()) &&
            (!SameUnit(INI26.Unit2.View(), INI26.Inventory_Unit.View()) || INI26.Lot_ == 0);
        w.Ctl(INT2_QTY2).Disable(!second);
    } else {
        ApplyPriceEditability(INT4.ManualCalc_ != 0);
        w.Ctl(INT2_QTY2).Disable();
    }
    locationFixed_ = FENTU::GLO.LOCATIONID_IS_PROJECTID.Get() == 1;
    PrevUnitID = INT2.UnitID.View();
    PriceQty = PricingQty();
    RefillUnitList();
}

bool ComponentBudgetForm::FetchItem() {
    INI26.ItemID = INT2.ItemID.View();
    if (INT2.ItemID.Empty()) return false;
    return FENTU::Access(INI26).TryFetch("KEY1") == FENTU::Level_Benign;
}

void ComponentBudgetForm::FetchLocation() {
    INL.LocationID = INT2.LocationID.View();
    if (FENTU::Access(INL).TryFetch("KEY1") != FENTU::Level_Benign) {
        INL.Clear();
        INL.LocationID = INT2.LocationID.View();
    }
}

// The price fields follow the list unless the document is calculated by hand or the item is a
// service.
void ComponentBudgetForm::ApplyPriceEditability(bool open) {
    window::Window& w = Win();
    for (int c : {INT2_UNITPRICE, INT2_DISCPCT, INT2_DISCPCT2, INT2_DISCPCT3, INT2_DISCPCT4,
                  INT2_DISCPCT5, INT2_DISCAMT})
        w.Ctl(c).SetProp(prop::ReadOnly, open ? 0 : 1).SetProp(prop::Skip, open ? 0 : 1);
    w.Ctl(INT2_DISCPCT_).Disable(!open || discountLocked_);
}

void ComponentBudgetForm::ApplyDiscountGroups() {
    window::Window& w = Win();
    const bool pct = INT2.DiscPct_ == 1;
    w.Ctl(GROUPPCT).Disable(!pct || discountLocked_);
    w.Ctl(GROUPAMT).Disable(pct || discountLocked_);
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
        w.Ctl(INSERT_3).Disable();
        w.Ctl(DELETE_3).Disable();
    }
    if (!locked_) return;
    for (int c : {INT2_ITEMID, INT2_BARCODE, INT2_LOCATIONID})
        w.Ctl(c).SetProp(prop::ReadOnly, 1).SetProp(prop::Skip, 1);
    for (int c : {CALLLOOKUP, CALLLOOKUP_BARCODE, CALLLOOKUP_2, INT2_DESCRIPTION, INT2_UNITPRICE,
                  INT2_QT, INT2_QTY2, INT2_UNITID, INT2_REMARKS, INT2_STRING1, INT2_STRING2,
                  INT2_STRING3, INT2_STRING4, INT2_NUMERIC1, OK, INT2_DISCPCT_, GROUPPCT, GROUPAMT})
        w.Ctl(c).Disable();
    w.Ctl(CHANGEPRICE).Hide();
    w.Ctl(CANCEL).Enable();
}

void ComponentBudgetForm::RefillUnitList() {
    unitView_.ClearRanges();
    unitView_.AddRange("INU3:UnitSetID", std::string(v.LineUnitSet.View()));
    unitDropList_.ResetQueue(true);
}

void ComponentBudgetForm::SetupRemarks() {
    SetupRemarksBrowse(remarksList_);
    remarksList_.InitUpdate(INSERT_3, CHANGE_3, DELETE_3);
    remarksList_.ApplyOrder(1);
}

void ComponentBudgetForm::HandOverLineKey() {
    FENTU::GLO.SITEID = INT2.SiteID.View();
    FENTU::GLO.SYS = INT2.Sys;
    FENTU::GLO.LINENO = INT2.LineNo;
    FENTU::GLO.APP = "IN";
}

// --- Running ------------------------------------------------------------------------------------

int ComponentBudgetForm::Run(int number, int request) {
    return lookups_.Run(*this, number, request);
}

int ComponentBudgetForm::PreviewEvent() {
    HandOverLineKey();
    return GoOn;
}

int ComponentBudgetForm::TakeWindowEvent() {
    const int event = Event();
    const int rc = GuardedWindow::TakeWindowEvent();
    if (event == ev::GainFocus) {
        ApplyFormState();
        rights.ApplyRights();
    }
    if (event == ev::CloseWindow && rc == GoOn && primedLine_) DropPrimedLine();
    return rc;
}

int ComponentBudgetForm::Kill() {
    if (primedLine_) DropPrimedLine();
    return GuardedWindow::Kill();
}

// The new line that was not saved goes, with the remarks entered for it.
void ComponentBudgetForm::DropPrimedLine() {
    primedLine_ = false;
    try {
        FENTU::Connection().Execute(
            "DELETE FROM DBA.ZQAdditionalRemarksDetail WHERE SiteID = ? AND Sys = ? AND "
            "LineNo = ? AND App = 'IN'",
            {values::Clip(INT2.SiteID.View()), std::int64_t{INT2.Sys}, std::int64_t{INT2.LineNo}});
    } catch (const sql::SqlError& e) {
        Win().Message(e.what(), "File Error", window::Icon::Error);
    }
    lineFile_.CancelAutoInc();
}

int ComponentBudgetForm::TakeCompleted() {
    LastLocationID = INT2.LocationID.View();
    if (Request() == FENTU::InsertRecord && quickForm_) {
        // The window stays open for the next line of the document.
        if (lineFile_.Insert() != FENTU::Level_Benign) return Refused;
        primedLine_ = false;
        SetResponse(FENTU::RequestCompleted);
        INT2.Clear();
        PrimeFields();
        if (lineFile_.PrimeRecord(true) != FENTU::Level_Benign) {
            Win().Post(ev::CloseWindow);
            return GoOn;
        }
        primedLine_ = true;
        PrimeBudgetLine();
        ApplyPriceEditability(INT4.ManualCalc_ != 0);
        SetupRemarks();
        remarksList_.Reset(true);
        HandOverLineKey();
        ApplyDiscountGroups();
        ApplyFormState();
        Win().Redisplay();
        SelectItemEntry();
        return GoOn;
    }
    const int rc = GuardedWindow::TakeCompleted();
    if (rc == GoOn && Request() == FENTU::InsertRecord) primedLine_ = false;
    return rc;
}

// --- The procedure ------------------------------------------------------------------------------

void fINProdComponentBudget(std::int32_t) {
    window::Window w("Update Component - Cost Simulation", kProcName);
    ComponentBudgetForm form(w);
    BuildWindow(w, form);
    RunWindow(kProcName, form);
}

}  // namespace ZEMBRALOKUT
