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
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/DocumentState.h"
#include "zembralokut/frame/ModuleValues.h"
#include "zembralokut/itemconversion/FDPROD.h"
#include "zembralokut/itemconversion/LineForm.h"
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

constexpr const char* kRightList =
    "Access|Price|ChangeQT|ExtraField|UnitID|Insert Lot|Change Lot|Delete Lot|Description|"
    "Insert Remarks|Change Remarks|Delete Remarks|Additional Remarks|||||||||||||||||||";

// Positions in the right list.
enum Right : int {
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
    return {
        {GROUP1, RightPrice, RightEffect::Hide},
        {GROUP3, RightExtraField, RightEffect::Disable},
        {GROUPUNIT, RightUnitID, RightEffect::Disable},
        {GROUPINSLOT, RightInsertLot, RightEffect::Disable},
        {GROUPCHGLOT, RightChangeLot, RightEffect::Disable},
        {GROUPDELLOT, RightDeleteLot, RightEffect::Disable},
        {GROUPDESC, RightDescription, RightEffect::Disable},
        {INSERT_3, RightInsertRemarks, RightEffect::Hide},
        {CHANGE_3, RightChangeRemarks, RightEffect::Hide},
        {DELETE_3, RightDeleteRemarks, RightEffect::Hide},
        {TAB6, RightAdditionalRemarks, RightEffect::Hide},
    };
}

// An expression of the configuration reads the line and its item by their field labels.
void BindRecord(expr::Bindings& names, data::RecordRef record) {
    const data::TableDesc& d = record.Desc();
    for (int i = 0; i < record.FieldCount(); ++i) {
        const data::FieldDesc& f = d.fields[static_cast<std::size_t>(i)];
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

void BuildWindow(window::Window& w, ComponentLineForm& f) {
    w.SetProp(prop::Icon, "quz-gear.ico");
    w.SetProp(prop::FontName, "MS Sans Serif");
    w.Add(Kind::Sheet, CURRENTTAB, "?CURRENTTAB");
    w.Add(Kind::Tab, TAB_1, "?TAB:1", CURRENTTAB).SetText("General");
    w.Add(Kind::Prompt, PROMPT_ITEMID, {}, TAB_1).SetText("Item ID:");
    w.Add(Kind::Entry, INT2_ITEMID, "?INT2:ITEMID", TAB_1).SetPicture("@s30").Bind(INT2.ItemID);
    w.Add(Kind::Button, CALLLOOKUP, "?CALLLOOKUP", TAB_1).SetText("...");
    w.Add(Kind::Prompt, PROMPT_BARCODE, {}, TAB_1).SetText("Barcode:");
    w.Add(Kind::Entry, INT2_BARCODE, "?INT2:BARCODE", TAB_1).SetPicture("@s30").Bind(INT2.Barcode);
    w.Add(Kind::Button, CALLLOOKUP_BARCODE, "?CALLLOOKUP:BARCODE", TAB_1).SetText("...");
    w.Add(Kind::Prompt, PROMPT_ITEMID_2, {}, TAB_1).SetText("Item ID:");
    w.Add(Kind::String, INT2_ITEMID_2, "?INT2:ITEMID:2", TAB_1)
        .SetPicture("@s30")
        .Bind(INT2.ItemID);
    w.Add(Kind::Prompt, PROMPT_LOCATIONID, {}, TAB_1).SetText("Location ID:");
    w.Add(Kind::Entry, INT2_LOCATIONID, "?INT2:LOCATIONID", TAB_1)
        .SetPicture("@s10")
        .Bind(INT2.LocationID);
    w.Add(Kind::Button, CALLLOOKUP_2, "?CALLLOOKUP:2", TAB_1).SetText("...");
    w.Add(Kind::String, INL_DESCRIPTION, "?INL:DESCRIPTION", TAB_1)
        .SetPicture("@s50")
        .Bind(INL.Description);
    w.Add(Kind::String, ALLOWMINUS, "?ALLOWMINUS", TAB_1).SetText("( Allow Minus )");
    w.Add(Kind::Prompt, PROMPT_STOCK, {}, TAB_1).SetText("Stock:");
    w.Add(Kind::String, STOCK_, "?STOCK_", TAB_1).Bind(f.v.STOCK_);
    w.Add(Kind::Prompt, BUDGETOS_PROMPT, "?BUDGETOS:PROMPT", TAB_1)
        .SetText("Outstanding Budget Qty:");
    w.Add(Kind::String, BUDGETOS, "?BUDGETOS", TAB_1).Bind(f.v.BUDGETOS);
    w.Add(Kind::Group, GROUPDESC, "?GROUPDESC", TAB_1);
    w.Add(Kind::Prompt, PROMPT_DESCRIPTION, {}, GROUPDESC).SetText("Description:");
    w.Add(Kind::Entry, INT2_DESCRIPTION, "?INT2:DESCRIPTION", GROUPDESC)
        .SetPicture("@s250")
        .Bind(INT2.Description);
    w.Add(Kind::String, LOC_USERDEFINEDLABEL, "?LOC:USERDEFINEDLABEL", TAB_1)
        .Bind(f.USERDEFINEDLABEL);
    w.Add(Kind::String, LOC_USERDEFINEDDESC, "?LOC:USERDEFINEDDESC", TAB_1).Bind(f.USERDEFINEDDESC);
    w.Add(Kind::Prompt, PROMPT_QT, {}, TAB_1).SetText("Quantity:");
    w.Add(Kind::Entry, INT2_QT, "?INT2:QT", TAB_1).Bind(INT2.QT);
    w.Add(Kind::Group, GROUPUNIT, "?GROUPUNIT", TAB_1);
    w.Add(Kind::Prompt, PROMPT_UNITID, {}, GROUPUNIT).SetText("Unit ID:");
    w.Add(Kind::DropList, INT2_UNITID, "?INT2:UNITID", GROUPUNIT)
        .SetFormat("20L(2)|M~Unit ID~@s5@")
        .Bind(INT2.UnitID);
    w.Add(Kind::Prompt, PROMPT_QTY, {}, TAB_1).SetText("Inv Qty:");
    w.Add(Kind::String, INT2_QTY, "?INT2:QTY", TAB_1).Bind(INT2.QTY);
    w.Add(Kind::String, QTY_UNIT, "?QTY_UNIT", TAB_1).Bind(f.QTY_UNIT);
    w.Add(Kind::Button, CHGQT, "?CHGQT", TAB_1).SetText("&Change QT");
    w.Add(Kind::Prompt, PROMPT_QTY2, {}, TAB_1).SetText("Secondary Qty:");
    w.Add(Kind::Entry, INT2_QTY2, "?INT2:QTY2", TAB_1).Bind(INT2.QTY2);
    w.Add(Kind::String, INI26_UNIT2, "?INI26:UNIT2", TAB_1).Bind(INI26.Unit2);
    w.Add(Kind::Group, GROUP1, "?GROUP1", TAB_1).SetText("Group 1");
    w.Add(Kind::Prompt, PROMPT_UNITPRICE, {}, GROUP1).SetText("Unit Cost:");
    w.Add(Kind::String, INT4_CURRENCYID, "?INT4:CURRENCYID", GROUP1).Bind(INT4.CurrencyID);
    w.Add(Kind::Entry, INT2_UNITPRICE, "?INT2:UNITPRICE", GROUP1).Bind(INT2.UnitPrice);
    w.Add(Kind::Prompt, PROMPT_GROSSAMT, {}, GROUP1).SetText("Gross Amount:");
    w.Add(Kind::String, INT4_CURRENCYID_2, "?INT4:CURRENCYID:2", GROUP1).Bind(INT4.CurrencyID);
    w.Add(Kind::String, INT2_GROSSAMT, "?INT2:GROSSAMT", GROUP1)
        .SetPicture("@n-25.2")
        .Bind(INT2.GrossAmt);
    w.Add(Kind::Prompt, PROMPT_REMARKS, {}, TAB_1).SetText("Remarks:");
    w.Add(Kind::Entry, INT2_REMARKS, "?INT2:REMARKS", TAB_1).SetPicture("@s100").Bind(INT2.Remarks);

    w.Add(Kind::Tab, TAB_2, "?TAB:2", CURRENTTAB).SetText("Volume");
    const std::pair<int, int> dims[] = {{PROMPT_LENGTH, INT2_LENGTH_},
                                        {PROMPT_WIDTH, INT2_WIDTH_},
                                        {PROMPT_HEIGHT, INT2_HEIGHT},
                                        {PROMPT_DIAMETER, INT2_DIAMETER}};
    const char* dimPrompts[] = {"Length:", "Width:", "Height:", "Diameter:"};
    const char* dimUses[] = {"?INT2:LENGTH_", "?INT2:WIDTH_", "?INT2:HEIGHT", "?INT2:DIAMETER"};
    values::DecimalOf<10, 4>* dimFields[] = {&INT2.Length_, &INT2.Width_, &INT2.Height,
                                             &INT2.Diameter};
    for (int i = 0; i < 4; ++i) {
        w.Add(Kind::Prompt, dims[i].first, {}, TAB_2).SetText(dimPrompts[i]);
        w.Add(Kind::Entry, dims[i].second, dimUses[i], TAB_2)
            .SetPicture("@n-25.4")
            .Bind(*dimFields[i]);
    }

    w.Add(Kind::Tab, TAB_3, "?TAB:3", CURRENTTAB).SetText("Lot/Serialization");
    w.Add(Kind::List, LIST, "?LIST", TAB_3).SetFormat(LotListFormat());
    w.Add(Kind::Group, GROUPINSLOT, "?GROUPINSLOT", TAB_3);
    w.Add(Kind::Button, INSERT, "?INSERT", GROUPINSLOT)
        .SetText("ADD")
        .SetProp(prop::Icon, "Insert.gif");
    w.Add(Kind::Group, GROUPCHGLOT, "?GROUPCHGLOT", TAB_3);
    w.Add(Kind::Button, CHANGE, "?CHANGE", GROUPCHGLOT)
        .SetText("Edit")
        .SetProp(prop::Icon, "Edit.gif");
    w.Add(Kind::Group, GROUPDELLOT, "?GROUPDELLOT", TAB_3);
    w.Add(Kind::Button, DELETE, "?DELETE", GROUPDELLOT)
        .SetText("Delete")
        .SetProp(prop::Icon, "Delete.gif");
    w.Add(Kind::Group, GROUPLOTDTL, "?GROUPLOTDTL", TAB_3);
    w.Add(Kind::List, LIST_3, "?LIST:3", GROUPLOTDTL)
        .SetFormat(LotDetailListFormat(LotDetailFormat::Component));
    w.Add(Kind::Button, INSERT_2, "?INSERT:2", GROUPLOTDTL)
        .SetText("ADD")
        .SetProp(prop::Icon, "Insert.gif");
    w.Add(Kind::Button, CHANGE_2, "?CHANGE:2", GROUPLOTDTL)
        .SetText("Edit")
        .SetProp(prop::Icon, "Edit.gif");
    w.Add(Kind::Button, DELETE_2, "?DELETE:2", GROUPLOTDTL)
        .SetText("Delete")
        .SetProp(prop::Icon, "Delete.gif");

    w.Add(Kind::Tab, TAB4, "?TAB4", CURRENTTAB).SetText("Extra Fields");
    w.Add(Kind::Group, GROUP3, "?GROUP3", TAB4).SetText("Group 3");
    struct Extra {
        int text, button, label, desc;
        const char *textUse, *buttonUse, *labelUse, *descUse;
        values::CString<81>* field;
        values::CString<26>* labelField;
        values::CString<256>* descField;
    };
    const Extra extras[] = {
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
    for (const Extra& e : extras) {
        w.Add(Kind::String, e.label, e.labelUse, GROUP3).Bind(*e.labelField);
        w.Add(Kind::Entry, e.text, e.textUse, GROUP3).SetPicture("@s80").Bind(*e.field);
        w.Add(Kind::Button, e.button, e.buttonUse, GROUP3).SetText("...");
        w.Add(Kind::String, e.desc, e.descUse, GROUP3).Bind(*e.descField);
    }
    w.Add(Kind::String, ZQS_DTL2NAME, "?ZQS:DTL2NAME", GROUP3).Bind(ZQS.Dtl2Name);
    w.Add(Kind::Entry, INT2_NUMERIC1, "?INT2:NUMERIC1", GROUP3)
        .SetPicture("@n-25.4")
        .Bind(INT2.Numeric1);

    w.Add(Kind::Tab, TAB5, "?TAB5", CURRENTTAB).SetText("FIFO/LIFO Details");
    w.Add(Kind::List, LIST_2, "?LIST:2", TAB5).SetFormat(FifoListFormat(false));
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

ComponentLineForm::ComponentLineForm(window::Window& w, std::int32_t headerRequest)
    : GuardedWindow(w, "fINProdComponent", kRightList, GovernedControls(), true),
      headerRequest_(headerRequest),
      lineFile_(data::Ref(INT2)),
      unitView_(data::Ref(INU3)),
      link_{*this,
            "fINProdComponent",
            [this] { return rights.Mask(); },
            [this] { return values::Clip(QTY_UNIT.View()); },
            [this] { return values::Clip(v.LineUnitSet.View()); },
            [this] { return int{v.SecondaryUnitMode}; },
            [this] { lineFile_.Update(); }},
      fifoList_(link_, LIST_2),
      remarksList_(link_, "SQL15", LIST_4, {512, 1024, 2048}),
      lotDetailList_(link_, "SQL13", LIST_3),
      lotList_(link_, LotListKind::Issue, "SQL10", {LIST, GROUPLOTDTL, 0, INT2_QT, CANCEL},
               lotDetailList_) {
    lineFile_.SetAutoNumber("LineNo");
    lotList_.availableQty = [this] { return Decimal(v.AvailableQty); };
    AddItem(toolbar_);
    rights.AddTest([this](RightsGuard& g, window::Window& win) {
        fifoList_.ShowCosts(g.HasRight(RightPrice));
        if (!g.HasRight(RightChangeQT)) win.Ctl(CHGQT).Disable();
        if (!g.HasRight(RightExtraField)) win.Ctl(EDITEXTRA).Disable();
    });
    unitView_.AddJoin(data::Ref(INU2), R"(INU2."UnitSetID" = INU3."UnitSetID")");
    unitView_.SetOrder("KEY1");
    lookups_.Add(1, [] { SELECTPROCEDURE1(); });
    lookups_.Add(3, [] { IN_CHOOSE_LOCATIONPRDCOMP(); });
    lookups_.Add(4, [] { KORVELANTI::TZQDETAIL1(); });
    lookups_.Add(5, [] { FENTU::TZQDETAIL2P(); });
    lookups_.Add(6, [] { FENTU::TZQDETAIL3P(); });
    lookups_.Add(7, [] { FENTU::TZQDETAIL4P(); });
    BindRecord(Bindings(), data::Ref(INT2));
    BindRecord(Bindings(), data::Ref(INI26));
}

ComponentLineForm::~ComponentLineForm() {
    if (!primedLine_) return;
    primedLine_ = false;
    try {
        lineFile_.CancelAutoInc();
    } catch (...) {
        // Nothing can be reported any more; the row stays as an empty line of the document.
    }
}

// --- Opening -------------------------------------------------------------------------------------

int ComponentLineForm::InitFiles() {
    // Called with only the document's key in the buffer (a run from outside the header form):
    // work on the stored header, so that its period, project and state are the real ones.
    if (INT4.TransCode == 0 && INT4.Sys != 0) FENTU::Access(INT4).TryFetch("KEY1");
    // A line shown only is read as the table holds it, as change and delete read theirs.
    if (Request() == FENTU::ViewRecord && INT2.Sys != 0) lineFile_.TryFetch("KEY1");
    AddHistoryFile(data::Ref(INT2), 734);
    for (auto [control, field] :
         std::initializer_list<std::pair<int, const char*>>{{INT2_ITEMID, "ItemID"},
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
    for (const char* table :
         {"DUMMYTOTALS",  "INITEM",         "INITEMBALANCE",  "INLOCATION",
          "INTRANSDTL",   "INTRANSHDR",     "INTRANSLOT",     "INTRANSLOTDTL",
          "INUNITSETDTL", "INUNITSET",      "INWAREHOUSE",    "ZQADDITIONALREMARKSDETAIL",
          "ZQDETAIL1",    "ZQDETAIL2",      "ZQDETAIL3",      "ZQDETAIL4",
          "ZQPERIOD",     "ZQPROJECTS",     "ZQSETUP",        "VBUDGETPROD_OUTSTANDING",
          "VBUDGET_ITEM", "VINITEMBALANCE", "VSUMINTRANSLOT", "INTRANSFIFODTL"})
        UseTable(FENTU::RelationManager(table));
    UseTable(FENTU::RelationManager("INFIFOBALANCE"), false);
    return GoOn;
}

// A new line is numbered and stored when it is primed, as the document's next line: its lots
// can then refer to it before the line itself is saved. Cancelling removes the row again.
int ComponentLineForm::PrimeUpdate() {
    if (Request() != FENTU::InsertRecord) return WINDOWMANAGER::PrimeUpdate();
    if (!InsertAllowed()) return Refused;
    return PrimeNewLineRow();
}

int ComponentLineForm::PrimeNewLineRow() {
    INT2.Clear();
    PrimeFields();
    if (lineFile_.PrimeRecord(true) != FENTU::Level_Benign) return Refused;
    primedLine_ = true;
    return GoOn;
}

void ComponentLineForm::PrimeFields() {
    INT2.SiteID = INT4.SiteID.View();
    INT2.Sys = INT4.Sys;
    INT2.TransCode = 8;
    INT2.PeriodID = INT4.PeriodID;
    WINDOWMANAGER::PrimeFields();
}

int ComponentLineForm::InitWindow() {
    window::Window& w = Win();
    SetFormCaption(*this, "fINProdComponent");
    unitDropList_.Init(INT2_UNITID, unitView_, "INU3:UnitID", "INU3:UnitID");
    unitDropList_.AddTarget("INU3:UnitID", data::Ref(INT2), "UnitID");
    AddItem(unitDropList_);
    rights.ReadRights();
    rights.EnableRightControls();
    rights.ApplyRights();
    if (Request() != FENTU::ViewRecord)
        quickForm_ = FENTU::GETCONFIG(0, "G", "G", "IN_QuickForm7") == "1";
    SetPictures();
    v.SecondaryQtyTyped = 0;
    w.Ctl(INT2_UNITPRICE).SetProp(prop::ReadOnly, 1);

    ZQP2.ProjectID = INT4.ProjectID.View();
    v.BudgetProject = !INT4.ProjectID.Empty() &&
                              FENTU::Access(ZQP2).TryFetch("KEY1") == FENTU::Level_Benign &&
                              ZQP2.Use_Budget == 1
                          ? 1
                          : 0;
    for (int c : {BUDGETOS_PROMPT, BUDGETOS}) w.Ctl(c).Hide(v.BudgetProject != 1);
    chgQtShown_ = v.BudgetProject == 1;
    v.QtyDialogUsed = 0;

    if (Request() == FENTU::InsertRecord) PrimeComponentLine();
    if (Request() == FENTU::ChangeRecord) OpenStoredLine();
    ShowLineExtraFields();
    USERDEFINEDLABEL = FENTU::GETCONFIG("", "G", "G", "IN_UserDefinedLabel");
    if (FetchItem())
        ShowUserDefinedDesc();
    else
        USERDEFINEDDESC.Clear();
    if (FENTU::GETCONFIG(0, "G", "G", "IN_SKIP_OVER_DESCRIPTION") == "1")
        w.Ctl(INT2_DESCRIPTION).SetProp(prop::Skip, 1);
    ApplyFormState();
    rights.ApplyRights();

    SetupLists();
    w.Redisplay();
    return GoOn;
}

void ComponentLineForm::SetPictures() {
    window::Window& w = Win();
    w.Ctl(INT2_UNITPRICE).SetPicture(FENTU::GLO.PICTUREPRICE == 4 ? "@n-25.4" : "@n-25.2");
    const bool four = FENTU::GETCONFIG("2", "G", "G", "IN_QtyFormat7") == "4";
    for (int c : {INT2_QT, INT2_QTY, INT2_QTY2}) w.Ctl(c).SetPicture(four ? "@n25.4" : "@n25.2");
    const char* list = four ? "@n-25.4" : "@n-25.2";
    for (int c : {STOCK_, BUDGETOS}) w.Ctl(c).SetPicture(list);
    w.Ctl(LIST).SetColumnPicture(3, list);
    w.Ctl(LIST).SetColumnPicture(5, list);
    w.Ctl(LIST_3).SetColumnPicture(2, list);
    w.Ctl(LIST_2).SetColumnPicture(3, list);
}

bool ComponentLineForm::FetchItem() {
    INI26.ItemID = INT2.ItemID.View();
    if (INT2.ItemID.Empty()) return false;
    return FENTU::Access(INI26).TryFetch("KEY1") == FENTU::Level_Benign;
}

void ComponentLineForm::FetchLocation() {
    INL.LocationID = INT2.LocationID.View();
    if (FENTU::Access(INL).TryFetch("KEY1") != FENTU::Level_Benign) {
        INL.Clear();
        INL.LocationID = INT2.LocationID.View();
    }
}

bool ComponentLineForm::IsLotTrackedAt() {
    return (INI26.Lot_ == 1 || INI26.Lot_ == 2) && INL.UseLot_ == 1;
}

// The lot state of the line: a lot line takes its quantity from its lots.
void ComponentLineForm::ApplyLotLine(bool lotLine) {
    window::Window& w = Win();
    LotLine = lotLine ? 1 : 0;
    w.Ctl(INT2_QT).SetProp(prop::ReadOnly, lotLine ? 1 : 0).SetProp(prop::Skip, lotLine ? 1 : 0);
    w.Ctl(TAB_3).Hide(!lotLine);
    w.Ctl(GROUPLOTDTL).Hide(!lotLine || FENTU::GETCONFIG("0", "G", "G", "IN_INTransLotDtl") == "0");
}

void ComponentLineForm::OpenStoredLine() {
    window::Window& w = Win();
    for (int c : {INT2_ITEMID, INT2_BARCODE})
        w.Ctl(c).SetProp(prop::ReadOnly, 1).SetProp(prop::Skip, 1);
    w.Ctl(CALLLOOKUP).Disable();
    w.Ctl(CALLLOOKUP_BARCODE).Disable();

    PreviousLocationID = INT2.LocationID.View();
    FetchLocation();
    v.LocationAllowsMinus = INL.AllowMinus_ == 1 ? 1 : 0;
    w.Ctl(ALLOWMINUS).Hide(v.LocationAllowsMinus != 1);

    v.StoredQty = INT2.QTY;
    if (FetchItem()) {
        const std::string mtd = values::Clip(INI26.ValueMtd.View());
        w.Ctl(TAB5).Hide(mtd != "FIFO" && mtd != "LIFO");
        v.ServiceItem = INI26.ItemType == 3 ? 1 : 0;
        w.Ctl(INT2_UNITPRICE).SetProp(prop::ReadOnly, v.ServiceItem == 1 ? 0 : 1);
        PreviousItemID = INT2.ItemID.View();
        v.SecondaryUnitMode = SecondaryUnitModeOf(INI26.Unit2.View(), INI26.Inventory_Unit.View());
        v.LineUnitSet = INI26.UnitSetID.View();
        const bool lot = IsLotTrackedAt();
        ApplyLotLine(lot);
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
        const bool second =
            !INI26.Unit2.Empty() && !SameUnit(INI26.Unit2.View(), INT2.UnitID.View()) &&
            (!SameUnit(INI26.Unit2.View(), INI26.Inventory_Unit.View()) || INI26.Lot_ == 0);
        w.Ctl(INT2_QTY2).Disable(!second);
    } else {
        w.Ctl(INT2_QTY2).Disable();
    }

    readOnly_ = DocumentReadOnly();
    remarksLocked_ = INT4.Posted == 1 || INT4.Void_ == 1 || ZQP.INStatus != 0;
    if (readOnly_) SetActions(false, false, DeleteAllowed());
    v.StoredQty = INT2.QTY;
    PreviousUnitID = INT2.UnitID.View();
}

// Approved, in approval, void, or the current period closed: the line is only shown.
bool ComponentLineForm::DocumentReadOnly() {
    ZQP.PeriodID = FENTU::GLO.CURRENTPERIOD.Get();
    if (FENTU::Access(ZQP).TryFetch("KEY1") != FENTU::Level_Benign) ZQP.INStatus = 0;
    std::string failure;
    const bool locked = HeaderLocked(DocumentKind::ItemConversion, ZQP.INStatus, &failure);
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
    if (remarksLocked_) {
        w.Ctl(INSERT_3).Disable();
        w.Ctl(DELETE_3).Disable();
    }
    if (!readOnly_) return;
    for (int c : {INT2_LOCATIONID}) w.Ctl(c).SetProp(prop::ReadOnly, 1).SetProp(prop::Skip, 1);
    w.Ctl(CALLLOOKUP_2).Disable();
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
    for (int c : {ALLOWMINUS, TAB_2, TAB_3, TAB4, TAB5, GROUPLOTDTL}) w.Ctl(c).Hide();
    chgQtShown_ = false;
    unitLocked_ = false;
    w.Ctl(INT2_QT).SetProp(prop::ReadOnly, 0).SetProp(prop::Skip, 0);
    INT2.SiteID = INT4.SiteID.View();
    INT2.Sys = INT4.Sys;
    INT2.TransCode = 8;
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
    if (FENTU::GLO.LOCATIONID_IS_PROJECTID.Get() == 1 && !INT4.ProjectID.Empty())
        INT2.LocationID = INT4.ProjectID.View();
    else if (FENTU::GETCONFIG(0, "G", "G", "IN_Default_LocID_7") == "2")
        INT2.LocationID = LastLocationID.Get().View();
    else
        INT2.LocationID.Clear();
    PreviousLocationID = INT2.LocationID.View();
    FetchLocation();
    RefillUnitList();
}

void ComponentLineForm::ShowLineExtraFields() {
    window::Window& w = Win();
    const bool any =
        Exists(StopChecks,
               "select 1 where exists (select * from DBA.ZQSetup where Dtl1Name <>'' or Dtl2Name "
               "<>'' or Dtl3Name <>'' or Dtl4Name <>'' or Dtl5Name <>'' )");
    w.Ctl(TAB4).Hide(!any);
    editExtraShown_ = any && INT4.Approved == 1 && INT4.Void_ == 0;
    ZQS.ID = 1;
    if (FENTU::Access(ZQS).TryFetch("KEY1") != FENTU::Level_Benign) ZQS.Clear();
    struct Field {
        int text, button, label, desc;
        std::string_view name;
        const char* id;
        int lookupFlag;  // -1: none (the number)
    };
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
    if (mode != 0 && mode != 1 && mode != 2) return;
    const bool barcode = mode == 2;
    for (int c : {PROMPT_ITEMID, INT2_ITEMID, CALLLOOKUP}) w.Ctl(c).Hide(barcode);
    for (int c : {PROMPT_BARCODE, INT2_BARCODE, CALLLOOKUP_BARCODE, PROMPT_ITEMID_2, INT2_ITEMID_2})
        w.Ctl(c).Hide(!barcode);
}

void ComponentLineForm::HandOverLineKey() {
    FENTU::GLO.SITEID = INT2.SiteID.View();
    FENTU::GLO.SYS = INT2.Sys;
    FENTU::GLO.LINENO = INT2.LineNo;
    FENTU::GLO.APP = "IN";
}

void ComponentLineForm::ShowUserDefinedDesc() {
    const std::string text = FENTU::GETCONFIG("", "G", "G", "IN_UserDefinedDesc");
    USERDEFINEDDESC.Clear();
    if (text.empty()) return;
    try {
        USERDEFINEDDESC = expr::Evaluate(text, Bindings()).AsText();
    } catch (const expr::Error&) {
        // A setup expression that does not read shows nothing rather than stopping the form.
    }
}

void ComponentLineForm::RefillUnitList() {
    unitView_.ClearRanges();
    unitView_.AddRange("INU3:UnitSetID", std::string(v.LineUnitSet.View()));
    unitDropList_.ResetQueue(true);
}

void ComponentLineForm::SetupLists() {
    RefillUnitList();
    SetupFifoBrowse(fifoList_);
    SetupRemarksBrowse(remarksList_);
    SetupLotDetailBrowse(lotDetailList_);
    SetupLotBrowse(lotList_);
    lotList_.InitUpdate(INSERT, CHANGE, DELETE);
    lotDetailList_.InitUpdate(INSERT_2, CHANGE_2, DELETE_2);
    remarksList_.InitUpdate(INSERT_3, CHANGE_3, DELETE_3);
    remarksList_.ApplyOrder(1);
    fifoList_.ApplyOrder(1);
    lotDetailList_.ApplyOrder(0);
    lotList_.ApplyOrder(1);
    lotList_.SelectBrowse(1);
    LastLotID = INTL.LotID.View();
    fifoList_.ShowCosts(rights.HasRight(RightPrice));
}

// --- Running ------------------------------------------------------------------------------------

int ComponentLineForm::Run(int number, int request) { return lookups_.Run(*this, number, request); }

int ComponentLineForm::PreviewEvent() {
    HandOverLineKey();
    return GoOn;
}

int ComponentLineForm::TakeFieldEvent() {
    const int field = Field();
    if (field == CURRENTTAB && Event() == ev::NewSelection && !InAcceptAllPass()) {
        const int tab = Win().Ctl(CURRENTTAB).CurrentTab();
        if (tab == TAB_3 || tab == TAB5) {
            const int list = tab == TAB_3 ? LIST : LIST_2;
            Win().Select(list);
            Win().Post(ev::NewSelection, list);
        }
    }
    const int rc = GuardedWindow::TakeFieldEvent();
    if (field == LIST) lotList_.RefreshDetails(LastLotID);
    return rc;
}

int ComponentLineForm::TakeWindowEvent() {
    const int event = Event();
    const int rc = GuardedWindow::TakeWindowEvent();
    if (event == ev::GainFocus) {
        ApplyFormState();
        rights.ApplyRights();
    }
    if (event == ev::CloseWindow && rc == GoOn && primedLine_) DropPrimedLine();
    return rc;
}

int ComponentLineForm::Kill() {
    if (primedLine_) DropPrimedLine();
    return GuardedWindow::Kill();
}

// The new line that was not saved goes, with the lots entered for it.
void ComponentLineForm::DropPrimedLine() {
    primedLine_ = false;
    DropPrimedLineChildren(*this, DeleteLotLineChildren);
    lineFile_.CancelAutoInc();
}

int ComponentLineForm::TakeCompleted() {
    LastLocationID = INT2.LocationID.View();
    if (Request() == FENTU::InsertRecord && quickForm_) {
        // The window stays open for the next line of the document.
        if (lineFile_.Insert() != FENTU::Level_Benign) return Refused;
        primedLine_ = false;
        SetResponse(FENTU::RequestCompleted);
        if (PrimeNewLineRow() != GoOn) {
            Win().Post(ev::CloseWindow);
            return GoOn;
        }
        PrimeComponentLine();
        SetupLists();
        for (FENTU::ListObject* l : Lists()) l->Reset(true);
        ShowLineExtraFields();
        FetchItem();
        USERDEFINEDDESC.Clear();
        ApplyFormState();
        Win().Redisplay();
        Win().Select(Win().Ctl(INT2_ITEMID).Hidden() ? INT2_BARCODE : INT2_ITEMID);
        return GoOn;
    }
    const int rc = GuardedWindow::TakeCompleted();
    if (rc == GoOn && Request() == FENTU::InsertRecord) primedLine_ = false;
    return rc;
}

// --- The procedure ------------------------------------------------------------------------------

void fINProdComponent(std::int32_t headerRequest) {
    window::Window w("Update Component", "fINProdComponent");
    ComponentLineForm form(w, headerRequest);
    BuildWindow(w, form);
    RunWindow("fINProdComponent", form);
}

}  // namespace ZEMBRALOKUT
