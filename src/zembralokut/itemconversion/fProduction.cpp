// The item-conversion header form's frame: the window and its controls, what each request does
// to it, the order of opening, the read-only rule, the numbered lookups, the window events, the
// save with its numbering and the clean-up. Field handlers, defaults and lists are the other
// fProduction*.cpp files'.
#include "zembralokut/itemconversion/fProduction.h"

#include <cassert>
#include <stdexcept>
#include <utility>

#include "platform/sql/Connection.h"
#include "platform/values/Text.h"
#include "platform/window/Window.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/GETCONFIG.h"
#include "suite/fentu/GETDETAILAPPROVED.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/SELECTVIEWXRRATE.h"
#include "suite/korvelanti/Lookups.h"
#include "suite/korvelanti/Numbering.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/Views.h"
#include "zembralokut/documents/DocumentHeaderForm.h"
#include "zembralokut/documents/HeaderFormControls.h"
#include "zembralokut/documents/HeaderFormRules.h"
#include "zembralokut/frame/DocumentState.h"
#include "zembralokut/frame/Library.h"
#include "zembralokut/frame/ModuleValues.h"
#include "zembralokut/itemconversion/fProductionForm.h"
#include "zembralokut/lookups/DocumentLookups.h"
#include "zembralokut/lookups/ItemLookups.h"
#include "zembralokut/lookups/LocationLookups.h"

namespace ZEMBRALOKUT {

// The names are separated by bars and the empty slots stay at the end. RestrictMethod, for
// example, is the twenty-third name; a name put in the middle would move the later ones to other
// positions.
const char* const kProductionRightList =
    "Access|Insert Issue|Change Issue|Delete Issue|Price|ExtraField|EntityID|Immediate|"
    "ChangeTrDate|ExtraField1|ExtraField2|ExtraField3|ExtraField4|ExtraField5|Calculation|"
    "Insert Remarks|Change Remarks|Delete Remarks|TrTime|Insert Receipt|Change Receipt|"
    "Delete Receipt|RestrictMethod|ExtraField6|Remarks|||||||";

namespace {

using FENTU::GLO;
using FENTU::GoOn;
using FENTU::Refused;
using window::Kind;
namespace ev = window::ev;
namespace prop = window::prop;
namespace pr = production_rights;

// Identifies this window's saved header for the field history; InitFiles registers it with the
// INT4 buffer before it names the fields.
constexpr int kHistoryKey = 734;

// The form's controls, in tab order.
std::vector<ControlRow> Layout(ProductionLocals& LOC) {
    // The rows are bound to fields of LOC and to the record buffers INT4 and vSOC, not to copies.
    // LOC must therefore live as long as the controls that are built from these rows.
    std::vector<ControlRow> rows =
        HeaderIdRows<ProductionControl>(LOC, {"@s40", "Manual Ref. 1:", "Other Ref.:"});
    std::vector<ControlRow> more = {
        {Kind::Group, GROUPCALC, "?GROUPCALC", TAB_ID},
        {Kind::Prompt, INT4_MANUALCALC__PROMPT, "?INT4:MANUALCALC_:PROMPT", GROUPCALC,
         "Calculation:"},
        {Kind::DropList,
         INT4_MANUALCALC_,
         "?INT4:MANUALCALC_",
         GROUPCALC,
         nullptr,
         nullptr,
         Bound(INT4.ManualCalc_),
         Start::Shown,
         {{"Auto", "0"}, {"Manual", "1"}, {"BOM", "2"}}},

    };
    Append(rows, std::move(more));
    // Passed on by address, so it is static and stays valid after Layout returns.
    static const HeaderRatePrompts kRatePrompts{INT4_XRPERIOD_PROMPT, LOC_STDRATECOM_PROMPT,
                                                LOC_CURRRATECOM_PROMPT};
    Append(rows, HeaderRateRows<ProductionControl>(&kRatePrompts, RateBinding(LOC.STDRATECOM, true),
                                                   RateBinding(LOC.CURRRATECOM, true)));
    // The vector was moved from by the last Append; assigning a new list gives it a defined
    // content again before it is reused.
    more = {
        // --- Detail Entries (methods) ---
        {Kind::Tab, DETAILENTRIES_TAB, "?DETAILENTRIES:TAB", SHEET1, "Detail Entries"},
        {Kind::Group, GROUPMETHOD, "?GROUPMETHOD", DETAILENTRIES_TAB},
        {Kind::Prompt, AUTOPOPULATE_PROMPT, "?AUTOPOPULATE:PROMPT", GROUPMETHOD, "Method:"},
        {Kind::DropList,
         AUTOPOPULATE,
         "?AUTOPOPULATE",
         GROUPMETHOD,
         nullptr,
         nullptr,
         Bound(LOC.Method),
         Start::Shown,
         {{"Manual", "0"}, {"Use BOM", "1"}, {"Copy From Cost Simulation", "2"}}},
        {Kind::Group, COPYFROMSIMULATION_GROUP, "?COPYFROMSIMULATION:GROUP", DETAILENTRIES_TAB},
        {Kind::Prompt, INT4_INVOICENO_PROMPT, "?INT4:INVOICENO:PROMPT", COPYFROMSIMULATION_GROUP,
         "Cost Simulation:"},
        {Kind::Entry, INT4_INVOICENO, "?INT4:INVOICENO", COPYFROMSIMULATION_GROUP, nullptr, "@s15",
         Bound(INT4.InvoiceNo)},
        {Kind::Button, COSTSIMULATIONNO_CL, "?COSTSIMULATIONNO:CL", COPYFROMSIMULATION_GROUP,
         "..."},
        {Kind::Check, USEOTHERLOC4COMP, "?USEOTHERLOC4COMP", COPYFROMSIMULATION_GROUP,
         "Use other location for component", nullptr, Bound(LOC.USEOTHERLOC4COMP)},
        {Kind::Entry, COMPLOC, "?COMPLOC", COPYFROMSIMULATION_GROUP, nullptr, "@s10",
         Bound(LOC.COMPLOC), Start::Disabled},
        {Kind::Button, COMPLOC_CL, "?COMPLOC:CL", COPYFROMSIMULATION_GROUP, "...", nullptr, nullptr,
         Start::Disabled},
        {Kind::Prompt, FINISHEDGOOD_PROMPT, "?FINISHEDGOOD:PROMPT", COPYFROMSIMULATION_GROUP,
         "Item To Assemble:"},
        {Kind::Entry, FINISHEDGOOD, "?FINISHEDGOOD", COPYFROMSIMULATION_GROUP, nullptr, "@s30",
         Bound(LOC.FINISHEDGOOD)},
        {Kind::Button, FINISHEDGOOD_CL, "?FINISHEDGOOD:CL", COPYFROMSIMULATION_GROUP, "..."},
    };
    Append(rows, std::move(more));
    Append(rows, HeaderBomRows<ProductionControl>(LOC, DETAILENTRIES_TAB, "@s30", "@s10"));
    // UNITID1 and LOC_UNITID further down are both bound to LOC.UNITID, so the two detail tabs
    // share one unit. The conversion-order tab starts hidden, and ChangeSetUp unhides it only for
    // a document that is linked to an order line.
    more = {
        {Kind::DropList, UNITID1, "?UNITID1", GROUP4, nullptr, "@s5", Bound(LOC.UNITID)},

        // --- Detail Entries (conversion order) ---
        {Kind::Tab, DETAILENTRIES2_TAB, "?DETAILENTRIES2:TAB", SHEET1, "Detail Entries", nullptr,
         nullptr, Start::Hidden},
        {Kind::Prompt, INT4_ORDERNO_PROMPT, "?INT4:ORDERNO:PROMPT", DETAILENTRIES2_TAB,
         "Order No:"},
        {Kind::Entry, INT4_ORDERNO, "?INT4:ORDERNO", DETAILENTRIES2_TAB, nullptr, "@s15",
         Bound(INT4.OrderNo)},
        {Kind::Button, CALLLOOKUP_10, "?CALLLOOKUP:10", DETAILENTRIES2_TAB, "..."},
        {Kind::Prompt, INT4_COUNTERCOAID_PROMPT, "?INT4:COUNTERCOAID:PROMPT", DETAILENTRIES2_TAB,
         "Order Line No:"},
        {Kind::Entry, INT4_COUNTERCOAID, "?INT4:COUNTERCOAID", DETAILENTRIES2_TAB, nullptr, "@n-7",
         Bound(INT4.CounterCOAID)},
        {Kind::Group, GROUPORDER, "?GROUPORDER", DETAILENTRIES2_TAB, nullptr, nullptr, nullptr,
         Start::Hidden},
        {Kind::String, VSOC_ITEMID, "?VSOC:ITEMID", GROUPORDER, nullptr, "@s30",
         Bound(vSOC.ItemID)},
        {Kind::String, VSOC_LOCATIONID, "?VSOC:LOCATIONID", GROUPORDER, nullptr, "@s10",
         Bound(vSOC.LocationID)},
        {Kind::String, VSOC_QTOUTSTANDING, "?VSOC:QTOUTSTANDING", GROUPORDER, nullptr, "@n-25.4",
         Bound(vSOC.QTOutstanding)},
        {Kind::String, VSOC_UNITID, "?VSOC:UNITID", GROUPORDER, nullptr, "@s5", Bound(vSOC.UnitID)},
        {Kind::String, VSOC_QTYOUTSTANDING, "?VSOC:QTYOUTSTANDING", GROUPORDER, nullptr, "@n-25.4",
         Bound(vSOC.QtyOutstanding)},
        {Kind::String, VSOC_INVENTORY_UNIT, "?VSOC:INVENTORY_UNIT", GROUPORDER, nullptr, "@s10",
         Bound(vSOC.Inventory_Unit)},
        {Kind::Prompt, AUTOPOPULATE2_PROMPT, "?AUTOPOPULATE2:PROMPT", DETAILENTRIES2_TAB,
         "Method:"},
        {Kind::DropList,
         AUTOPOPULATE2,
         "?AUTOPOPULATE2",
         DETAILENTRIES2_TAB,
         nullptr,
         nullptr,
         Bound(LOC.Method2),
         Start::Shown,
         {{"Manual", "0"}, {"Use BOM", "1"}}},
        {Kind::Group, GROUPBOM, "?GROUPBOM", DETAILENTRIES2_TAB, nullptr, nullptr, nullptr,
         Start::Hidden},
        {Kind::Check, COMPLOCFLAG__2, "?COMPLOCFLAG_:2", GROUPBOM,
         "Use other location for component", nullptr, Bound(LOC.COMPLOCFLAG_)},
        {Kind::Entry, LOC_LOCATIONID2_2, "?LOC:LOCATIONID2:2", GROUPBOM, nullptr, "@s10",
         Bound(LOC.LOCATIONID2), Start::Hidden},
        {Kind::Button, CALLLOOKUP_11, "?CALLLOOKUP:11", GROUPBOM, "...", nullptr, nullptr,
         Start::Hidden},
        {Kind::Entry, LOC_LOCATIONID_2, "?LOC:LOCATIONID:2", GROUPBOM, nullptr, "@s10",
         Bound(LOC.LOCATIONID)},
        {Kind::Button, CALLLOOKUP_12, "?CALLLOOKUP:12", GROUPBOM, "..."},
        {Kind::Group, GROUPQTY, "?GROUPQTY", DETAILENTRIES2_TAB, nullptr, nullptr, nullptr,
         Start::Disabled},
        {Kind::Entry, LOC_QUANTITY_2, "?LOC:QUANTITY:2", GROUPQTY, nullptr, "@n-25.4",
         Bound(LOC.QUANTITY)},
        {Kind::DropList, LOC_UNITID, "?LOC:UNITID", GROUPQTY, nullptr, "@s5", Bound(LOC.UNITID)},
        {Kind::String, LOC_QTY, "?LOC:QTY", GROUPQTY, nullptr, "@n-25.4", Bound(LOC.QTY)},
        {Kind::String, VSOC_INVENTORY_UNIT_2, "?VSOC:INVENTORY_UNIT:2", GROUPQTY, nullptr, "@s10",
         Bound(vSOC.Inventory_Unit)},
        {Kind::Button, PROCESS, "?PROCESS", DETAILENTRIES2_TAB, "&Process", nullptr, nullptr,
         Start::Disabled},

    };
    Append(rows, std::move(more));
    Append(rows, HeaderNoteRows<ProductionControl>());
    // Static for the same reason as the rate prompts: HeaderExtraFieldRows receives a pointer to
    // it.
    static const HeaderExtraCaptions kExtraCaptions{
        {ZQS_HDR1NAME, ZQS_HDR2NAME, ZQS_HDR3NAME, ZQS_HDR4NAME, ZQS_HDR5NAME, ZQS_HDRDATE1},
        {ZQH_DESCRIPTION, ZQH2_DESCRIPTION, ZQH3_DESCRIPTION, ZQH4_DESCRIPTION}};
    Append(rows, HeaderExtraFieldRows<ProductionControl>(EXTFIELD6GROUP, "?EXTFIELD6GROUP",
                                                         &kExtraCaptions));
    // Remarks and Approval tabs, entity and line sheet: the ids in HeaderTabControls' order.
    Append(rows, HeaderTabRows(HeaderTabControlsOf<ProductionControl>(), LOC.STRING28, LOC.STRING29,
                               LOC.STRING30));
    // Under the sheet: the lines, their buttons and totals, and the window's own buttons.
    Append(rows, HeaderLineRows<ProductionControl>(
                     "63L(2)|M~Item ID~@s30@100L(2)|M~Description~@s255@45L(2)|M~Location "
                     "ID~@s10@75R(2)|M~Qty~L@n-25.4@24L(2)|M~Unit~@s5@63R(2)|M~Unit "
                     "Price~@n-21.2@35R(2)|M~Pct %~@n10.4@70R(2)|M~Gross Amount~@n-21.2@"));
    // Parent 0 places these totals on the window itself instead of on a tab, so choosing another
    // tab does not take them away.
    std::vector<ControlRow> below = {
        {Kind::Prompt, LOC_QTYCONTROLTOTAL_PROMPT, "?LOC:QTYCONTROLTOTAL:PROMPT", 0,
         "Qty Control Total:"},
        {Kind::String, LOC_QTYCONTROLTOTAL, "?LOC:QTYCONTROLTOTAL", 0, nullptr, "@n25.2",
         Bound(LOC.QTYCONTROLTOTAL)},
        {Kind::Prompt, GROSSAMT__PROMPT, "?GROSSAMT_:PROMPT", 0, "Total Amount:"},
        {Kind::String, GROSSAMT_, "?GROSSAMT_", 0, nullptr, "@n-21.2", Bound(LOC.GROSSAMT_)},
    };
    Append(rows, std::move(below));
    Append(rows, HeaderButtonRows<ProductionControl>(LOC));
    return rows;
}

// What tells the item conversion's header form from the cost simulation's.
const HeaderFormKind kItemConversion{
    "fProduction",
    kProductionRightList,
    HeaderControlsOf<ProductionControl>(),
    HeaderRightsOf<production_rights::Right>(),
    {"INTransLotDtl", "INTransLot", "INTransFIFODtl", "INTransSQ", "ZQAdditionalRemarksDetail",
     "INTransDtl", "INTransHdrApproval"},
    63,
    HeaderGovernedOf<ProductionControl>(GROSSAMT_, GROSSAMT__PROMPT, EXTFIELD6GROUP),
    HeaderGovernedRightsOf<production_rights::Right>(),
    "INT2:GrossAmt",
    {"INT2:OrderNo", "INT2:OrderLineNo"},
    R"(coalesce(ZQT."Budget_", 0) <> 1 AND ZQT."TransCode" = 7)",
    "select min(XRPeriod) from DBA.ZQXRPeriod where XRType = ? and Date1 <= ? and Date2 >= ?",
    {},
    {PROCESS},
    false,
    true,
    true,
    window::Icon::Error,
};

}  // namespace

// --- Construction -----------------------------------------------------------------------------

ProductionForm::ProductionForm(window::Window& w, std::int16_t voiding)
    : HeaderForm(w, kItemConversion), voiding_(voiding) {
    // The controls are built from this form's own LOC, so the form must outlive their use. The
    // lookups below are only registered here; each one runs when its key is asked for.
    BuildControls(w, Layout(LOC));
    BuildRights();
    AddItem(toolbar_);
    AddItem(resizer_);
    namespace lk = production_lookups;
    lookups_.Add(lk::Project, [] { SelectZQProjects_Prod(); });
    // The rate period is read from INT4 when the lookup opens, not when it is registered, so the
    // list starts from what the header holds at that moment. The cost simulation's item lookup
    // below reads INT4.InvoiceNo in the same way.
    lookups_.Add(lk::RatePeriod, [] { FENTU::SELECTVIEWXRRATE(INT4.XRPeriod); });
    lookups_.Add(lk::CostSimulation, [] { SelectCostSimulation(); });
    lookups_.Add(lk::OtherLocation, [] { IN_CHOOSE_LOCATIONPRD2(); });
    lookups_.Add(lk::CostSimulationItem, [] { SelectCostSimulationItem(INT4.InvoiceNo.View()); });
    // Several keys open the same choice: this one, OtherLocation and OtherLocationSpare2 open
    // IN_CHOOSE_LOCATIONPRD2, while MainLocation and MainLocationSpare open IN_CHOOSE_LOCATIONPRD.
    // A change to one kind of location lookup has to be made at each of its keys.
    lookups_.Add(lk::OtherLocationSpare, [] { IN_CHOOSE_LOCATIONPRD2(); });
    lookups_.Add(lk::ItemToAssemble, [] { SelectItem2_STD(); });
    lookups_.Add(lk::MainLocation, [] { IN_CHOOSE_LOCATIONPRD(); });
    lookups_.Add(lk::ConversionOrder, [] { Select_ConversionOrder(); });
    lookups_.Add(lk::OtherLocationSpare2, [] { IN_CHOOSE_LOCATIONPRD2(); });
    lookups_.Add(lk::MainLocationSpare, [] { IN_CHOOSE_LOCATIONPRD(); });
    lookups_.Add(lk::ExtraField1, [] { KORVELANTI::TZQHEADER1(); });
    lookups_.Add(lk::ExtraField2, [] { KORVELANTI::TZQHEADER2(); });
    lookups_.Add(lk::ExtraField3, [] { KORVELANTI::TZQHEADER3(); });
    lookups_.Add(lk::ExtraField4, [] { KORVELANTI::TZQHEADER4(); });
    // Comes last, when all the lookups have been registered.
    BuildLookupRoads();
}

// RestrictMethod works the other way round from a granting right: a login that has it gets no
// access to the method group, unless it is a supervisor. The group is only ever enabled here, so
// the restriction depends on EnableRightControls having disabled it before.
void ProductionForm::ApplyRightExtras() {
    ApplySharedRights(lineList_, Win().Ctl(SHEET2).CurrentTab() != TAB7);
    if (!Has(pr::RestrictMethod) || Supervisor()) Win().Ctl(GROUPMETHOD).Enable();
}

// Puts the controls back to the state from which the rights are applied again. The method group is
// disabled rather than enabled, because ApplyRightExtras opens it for those who may use it.
void ProductionForm::EnableRightControls() {
    GiveBackSharedRights(lineList_);
    window::Window& w = Win();
    w.Ctl(LIST).Unhide();
    w.Ctl(GROUPMETHOD).Disable();
    // In a view the date and time are left alone, so that giving back the rights does not make
    // them editable in a window that only shows the document.
    if (Request() != FENTU::ViewRecord) {
        w.Ctl(INT4_TRDATE).SetProp(prop::ReadOnly, 0);
        w.Ctl(INT4_TRTIME).SetProp(prop::ReadOnly, 0);
    }
    w.Redisplay();
}

// --- Opening ----------------------------------------------------------------------------------

int ProductionForm::InitFiles() {
    LOC.FormRequest = Request();
    // Field history: the last saved header of this window.
    AddHistoryFile(data::Ref(INT4), kHistoryKey);
    // Pairs each control with the name of the INT4 field whose last saved value it can recall. A
    // new header entry without a pair here has no field history.
    const std::pair<int, const char*> history[] = {
        {INT4_TRDATE, "TrDate"},
        {INT4_TRTIME, "TrTime"},
        {INT4_TRNO, "TrNo"},
        {INT4_PROJECTID, "ProjectID"},
        {INT4_TRMANUALREF, "TrManualRef"},
        {INT4_TRMANUALREF2, "TrManualRef2"},
        {INT4_MANUALCALC_, "ManualCalc_"},
        {INT4_XRPERIOD, "XRPeriod"},
        {INT4_INVOICENO, "InvoiceNo"},
        {INT4_ORDERNO, "OrderNo"},
        {INT4_COUNTERCOAID, "CounterCOAID"},
        {INT4_HEADERNOTE, "HeaderNote"},
        {INT4_FOOTERNOTE, "FooterNote"},
        {INT4_STRING1, "String1"},
        {INT4_STRING2, "String2"},
        {INT4_STRING3, "String3"},
        {INT4_STRING4, "String4"},
        {INT4_NUMERIC1, "Numeric1"},
        {INT4_DATE1, "Date1"},
        {INT4_ENTITYID, "EntityID"},
    };
    for (const auto& [control, field] : history) AddHistoryField(control, field);
    // The tables are opened before InitWindow, whose view fetch and change set-up already read
    // records through them.
    OpenHeaderFiles({"BOMLIST",
                     "COSTSIMULATION",
                     "COSTSIMULATIONDTL",
                     "DUMMYTOTALS",
                     "INBOM",
                     "INITEM",
                     "INITEMBALANCE",
                     "INLOCATION",
                     "INLOT",
                     "INLOTAUTONUMBER",
                     "INTRANSDTL",
                     "INTRANSHDR",
                     "INTRANSHDRAPPROVAL",
                     "INTRANSLOT",
                     "INUNITSETDTL",
                     "INWAREHOUSE",
                     "ZQADDITIONALREMARKS",
                     "ZQAPPROVALSETDTL",
                     "ZQENTITY",
                     "ZQHEADER1",
                     "ZQHEADER2",
                     "ZQHEADER3",
                     "ZQHEADER4",
                     "ZQPERIOD",
                     "ZQPROJECTS",
                     "ZQSETUP",
                     "ZQTRTYPEUSERS",
                     "ZQXRPERIOD",
                     "ZQXRATE",
                     "VINITEMBALANCE",
                     "VSOCONVERSION"});
    // Voiding arrives as an ordinary change request with voiding_ at 1, so both must be tested; a
    // plain change or an insert keeps the actions it was given.
    if (Request() == FENTU::ChangeRecord && voiding_ == 1) {
        SetActions(false, true, false);
        SetCancelAction(CancelAction::Plain);
    }
    return GoOn;
}

// The order matters: settings and lists come before the document is primed or set up, the rights
// are laid over the state that this leaves, and the lock for a view comes last, so that no earlier
// step can reopen a control it closed.
int ProductionForm::InitWindow() {
    window::Window& w = Win();
    rights.Attach(w);
    // INGlo is shared beyond this form, so an item id set there by another window would otherwise
    // still be present when this one opens.
    INGlo.ItemID = values::CString<31>();
    // A view shows the stored header as it is now, like a change does.
    if (Request() == FENTU::ViewRecord) FENTU::Access(INT4).TryFetch("KEY1");

    // Has to run before ChangeSetUp. With Void_ already 1, the test for Void_ == 0 there skips
    // WriteHeader, so the temporary flag is not written, and ApplyReadOnlyRule then takes the
    // document as void.
    if (Request() == FENTU::ChangeRecord && voiding_ == 1) {
        // Voiding stores nothing: the flag only makes the read-only rule apply.
        INT4.Void_ = 1;
        w.Ctl(OK).Disable();
        for (int c : {INT4_STRING1, INT4_STRING2, INT4_STRING3, INT4_STRING4, CALLLOOKUP_2,
                      CALLLOOKUP_3, CALLLOOKUP_4, CALLLOOKUP_5, INT4_NUMERIC1, INT4_DATE1})
            w.Ctl(c).Disable();
    }

    // The method the login chose last time, from the local file or per login.
    try {
        LOC.RememberedMethod = static_cast<std::int16_t>(FENTU::ConfigNumber(
            FENTU::ReadMethodProductionChoice(values::Clip(GLO.CURRENTLOGIN.Get().View()), ".")));
    } catch (const std::exception&) {
        // A choice that cannot be read must not stop the form from opening; 0 is the "Manual"
        // entry of the method list.
        LOC.RememberedMethod = 0;
    }
    // RememberedMethod keeps the login's choice while Method holds the one in use. ChangeSetUp may
    // replace Method with 2 for a document copied from a cost simulation, and the remembered value
    // stays as it was read.
    LOC.Method = LOC.RememberedMethod;
    LOC.EnforceServerDate =
        FENTU::ConfigNumber(FENTU::GETCONFIG(0, "G", "G", "IN_ENFORCE_SERVER_DATE"));

    const bool fourDecimals = SetQuantityPictures(LOC_QUANTITY);
    // The total follows the quantity entries: if they show four decimals, so does the sum,
    // otherwise both would round differently on the screen.
    w.Ctl(LOC_QTYCONTROLTOTAL).SetPicture(fourDecimals ? "@n25.4" : "@n25.2");

    LOC.ClearEntity = static_cast<std::int16_t>(
        FENTU::ConfigNumber(FENTU::GETCONFIG("0", "G", "G", "UseClearEntityOnTRType_")));
    LOC.CURRRATECOM = 1.0;
    // 1 stands for any tab of the lower sheet except TAB7. It is set before the lists and totals
    // are built, since TakeNewSelection, which keeps it up to date, has not run yet.
    LOC.ComponentTab = 1;
    LOC.IMMEDIATEAPPROVE = GLO.IMMEDIATEAPPROVE.Get();

    // The lists first: the new-document priming and the change set-up show totals and rows.
    SetupLineBrowse();
    SetupApproverList();
    SetupRemarkList();
    // Column 7 is "Pct %", counting from "Item ID" as 1. Width 0 hides it at the start, which
    // matches ComponentTab at 1; TakeNewSelection widens it to 46 when TAB7 is chosen.
    lineList_.SetColumnWidth(7, 0);

    // A view takes neither branch: its header is fetched above and nothing is primed or written
    // for it.
    if (Request() == FENTU::InsertRecord)
        PrimeNewDocument();
    else if (Request() == FENTU::ChangeRecord)
        ChangeSetUp();
    ShowHeaderExtraFields();

    resizer_.Init(2, 1, 0);
    resizer_.SetParentDefaults(w);
    ApplyRights();

    // The location entries follow their check boxes. With USEOTHERLOC4COMP at 0, COMPLOC and its
    // button are disabled; with COMPLOCFLAG_ at 0, the second location is hidden on both detail
    // tabs, because both are bound to the same flag.
    w.Ctl(COMPLOC).Disable(LOC.USEOTHERLOC4COMP == 0);
    w.Ctl(COMPLOC_CL).Disable(LOC.USEOTHERLOC4COMP == 0);
    w.Ctl(LOC_LOCATIONID2).Hide(LOC.COMPLOCFLAG_ == 0);
    w.Ctl(CALLLOOKUP_6).Hide(LOC.COMPLOCFLAG_ == 0);
    w.Ctl(LOC_LOCATIONID2_2).Hide(LOC.COMPLOCFLAG_ == 0);
    w.Ctl(CALLLOOKUP_11).Hide(LOC.COMPLOCFLAG_ == 0);

    SetupDropLists();
    StartLists(lineList_);
    if (Request() == FENTU::ViewRecord) LockForView();
    return GoOn;
}

// A stored document opened for change: its kept values, the tabs its type and origin call for,
// the approval characteristics, the read-only rule, the rate and the component totals.
void ProductionForm::ChangeSetUp() {
    window::Window& w = Win();
    // A document that is not void and not yet marked as saved is marked and written as soon as it
    // is opened, before the user changes anything. The rest of the set-up then works on a header
    // that counts as saved.
    if (INT4.Saved_ != 1 && INT4.Void_ == 0) {
        INT4.Saved_ = 1;
        WriteHeader();
    }
    LOC.IMMEDIATEAPPROVE = 0;
    w.Ctl(LOC_IMMEDIATEAPPROVE).Disable();
    // Hidden for every stored document at first; the branch for a copied cost simulation below
    // shows it again.
    w.Ctl(DETAILENTRIES_TAB).Hide();
    w.Ctl(LOC_TRTYPE).Disable();
    LOC.PrevTRType = INT4.TRType.SqlText();
    w.Ctl(INT4_XRPERIOD).Enable();
    w.Ctl(CALLLOOKUP_7).Enable();

    // Fills ZQT from the header's type. The project rule and the order mode below both read that
    // buffer, so this has to come first.
    ReadType();
    LOC.TRTYPE = ZQT.Description.View();
    LOC.ProjectRequired = ZQT.ProjectRequired_;
    // Where the type requires a project, it is shown but cannot be changed any more: the entry is
    // read-only and its lookup disabled. Otherwise the kept project and the description are
    // emptied, so that no value from an earlier document stays in the buffers.
    if (LOC.ProjectRequired == 1) {
        LOC.PrevProjectID = INT4.ProjectID.View();
        w.Ctl(INT4_PROJECTID_PROMPT).Unhide();
        w.Ctl(INT4_PROJECTID).Unhide().SetProp(prop::ReadOnly, 1);
        w.Ctl(CALLLOOKUP).Unhide().Disable();
        w.Ctl(ZQP2_DESCRIPTION).Unhide();
        Read(ZQP2, [](auto& r) { r.ProjectID = INT4.ProjectID.View(); });
    } else {
        LOC.PrevProjectID = values::CString<11>();
        ZQP2.Description = values::CString<51>();
        for (int c : {INT4_PROJECTID_PROMPT, INT4_PROJECTID, CALLLOOKUP}) w.Ctl(c).Hide();
    }

    // All three conditions are needed for the order view: the type works by order, and both the
    // order number and the line number are filled. An order number with line number 0, for
    // example, goes to the other branch and the order tab is hidden.
    if (ZQT.OrderMode_ == 1 && !INT4.OrderNo.Empty() && INT4.CounterCOAID != 0) {
        LOC.ConversionOrderMode = 1;
        w.Ctl(DETAILENTRIES2_TAB).Unhide();
        w.Ctl(GROUPORDER).Unhide();
        for (int c : {INT4_ORDERNO, CALLLOOKUP_10, INT4_COUNTERCOAID}) w.Ctl(c).Disable();
        // CounterCOAID holds the order line number here. The read fills vSOC, to which the item,
        // location and quantity strings of GROUPORDER are bound, so they show the order line
        // without further assignments.
        Read(
            vSOC,
            [](auto& r) {
                r.TRNo = INT4.OrderNo.View();
                r.LineNo = INT4.CounterCOAID;
            },
            "FK_ORDERDTL");
        for (int c : {AUTOPOPULATE2, AUTOPOPULATE2_PROMPT, GROUPBOM, GROUPQTY, PROCESS})
            w.Ctl(c).Hide();
    } else {
        LOC.ConversionOrderMode = 0;
        w.Ctl(DETAILENTRIES2_TAB).Hide();
        // InvoiceNo holds the number of the cost simulation here. When it is empty, the document
        // was not copied from one and both detail tabs stay hidden.
        if (!INT4.InvoiceNo.Empty()) {
            // Copied from a cost simulation: the origin is shown, not changed.
            LOC.Method = 2;
            w.Ctl(AUTOPOPULATE).Disable();
            w.Ctl(DETAILENTRIES_TAB).Unhide();
            w.Ctl(COPYFROMSIMULATION_GROUP).Unhide();
            w.Ctl(GROUP4).Hide();
            w.Ctl(INT4_INVOICENO).Disable();
            w.Ctl(COSTSIMULATIONNO_CL).Disable();
            for (int c : {USEOTHERLOC4COMP, COMPLOC, COMPLOC_CL}) w.Ctl(c).Hide();
        }
    }

    ShowApprovalCharacteristics();
    // Comes before the read-only rule, so that a lock has the last word over an entity entry that
    // this line may have left enabled.
    w.Ctl(INT4_ENTITYID).Disable(LOC.ClearEntity != 1);
    ApplyReadOnlyRule();

    LOC.PrevXRPeriod = INT4.XRPeriod;
    // The standard rate is looked up by rate period and the two company currencies. If there is no
    // such rate, STDRATECOM keeps its value.
    if (Read(ZQX4, [](auto& r) {
            r.XRPeriod = INT4.XRPeriod;
            r.Ccy1 = GLO.CCY1.Get().SqlText();
            r.Ccy2 = GLO.CCY2.Get().SqlText();
        }))
        LOC.STDRATECOM = ZQX4.Rate;
    Read(ZQX3, [](auto& r) { r.XRPeriod = INT4.XRPeriod; });
    // The kept date also tells TakeSelected that the date has been handled: once it is not null,
    // selecting the entry posts no acceptance of its own.
    LOC.PrevTrDate = INT4.TrDate;
    Read(ZQE, [](auto& r) { r.EntityID = INT4.EntityID.View(); });
    LOC.PrevEntityID = INT4.EntityID.View();
    ComputeLineTotals();
}

void ProductionForm::ApplyReadOnlyRule() {
    window::Window& w = Win();
    const std::int16_t status = ReadPeriodStatus();
    std::string failure;
    // A failure found while deciding is shown to the user, but the returned answer alone decides
    // whether the header is locked.
    const bool locked = HeaderLocked(DocumentKind::ItemConversion, status, &failure);
    if (!failure.empty()) w.Message(failure, "File Error", window::Icon::Error);
    if (locked) {
        // Locks everything first and then gives back the line list and its change button, so the
        // lines of a locked document can still be looked through and opened.
        LockHeaderControls(true);
        w.Ctl(LIST).Enable();
        w.Ctl(CHANGE).Enable();
        if (INT4.Approved == 1) w.Ctl(TAB9).SetText("Approved");
    } else {
        SetLineControls(true);
    }
    // Remarks have a rule of their own that looks at posting, voiding and the period status.
    // Approval is not passed to it, so an approved document is not barred from new remarks by this
    // test.
    if (RemarkEditsBlocked(INT4.Posted == 1, INT4.Void_ == 1, status)) {
        w.Ctl(INSERT_2).Disable();
        w.Ctl(DELETE_2).Disable();
    }
}

// The rate is set before the shared priming runs, so that the shared code already finds 1.0 and
// not the rate of the last document.
void ProductionForm::PrimeFields() {
    LOC.CURRRATECOM = 1.0;
    HeaderForm::PrimeFields();
}

// An error while asking counts as approval begun. GainedFocus then keeps the entity locked, which
// is the cautious answer when the state of the approvers is unknown.
bool ProductionForm::ApprovalBegun() const {
    try {
        return FENTU::GETDETAILAPPROVED("IN", INT4.Sys, INT4.SiteID.View()) == 1;
    } catch (const std::exception&) {
        return true;
    }
}

// --- Saving -----------------------------------------------------------------------------------

int ProductionForm::WriteHeader() { return FENTU::Access(INT4).Update(); }

// Immediate approval of the creator's own approver line; a refusal leaves it unapproved.
void ProductionForm::ApproveOwnLineOnSave() {
    // Approves only if the login has its own approver line on this document, immediate approval is
    // chosen and its check box is visible. A hidden box therefore switches the approval off even
    // if the flag is still 1.
    if (Read(
            INT6,
            [](auto& r) {
                r.SiteID = INT4.SiteID.View();
                r.Sys = INT4.Sys;
                r.ApproverID = values::Clip(GLO.CURRENTLOGIN.Get().View());
            },
            "KEY2") &&
        LOC.IMMEDIATEAPPROVE == 1 && !Win().Ctl(LOC_IMMEDIATEAPPROVE).Hidden()) {
        // These two must be set before Approver() is called, because it copies them from LOC into
        // the context.
        LOC.MyApproverNo = INT6.ApproverNo;
        LOC.MyGroupNo = INT6.GroupNo;
        ApproverContext context = Approver();
        ApproveOnSave(context, LOC.OnSaveGroup);
        // The context is a copy, so a change that ApproveOnSave makes to Sequential has to be
        // carried back by hand.
        LOC.Sequential = context.Sequential;
    }
}

// Readies the open window for another document after a save. The lists are set up and read again
// for the new header before it is primed, in the same order as InitWindow, as otherwise they could
// go on showing the rows of the saved one.
void ProductionForm::PrimeNextDocument() {
    SetupLineBrowse();
    lineList_.Reset(true);
    SetupApproverList();
    approverList_.Reset(true);
    SetupRemarkList();
    remarkList_.Reset(true);
    PrimeNewDocument();
    ShowHeaderExtraFields();
    // The new document has no lines yet, so both totals are cleared directly instead of being
    // computed.
    LOC.QTYCONTROLTOTAL = 0;
    LOC.GROSSAMT_ = 0;
}

// --- Events -----------------------------------------------------------------------------------

int ProductionForm::TakeEvent() {
    const int rc = GuardedWindow::TakeEvent();
    ApplyDateRule();
    return rc;
}

void ProductionForm::ApplyDateRule() {
    // The event just handled may have closed the window, and its controls can then no longer be
    // touched. A view is skipped because its date is locked anyway.
    if (!Win().IsOpen() || Request() == FENTU::ViewRecord) return;
    const bool changeTrDate = Has(pr::ChangeTrDate), supervisor = Supervisor();
    LOC.DateRestricted =
        DateRestricted(Inserting(), changeTrDate, supervisor, LOC.EnforceServerDate) ? 1 : 0;
    // The rule may give no answer at all. In that case the entry keeps the read-only state it has,
    // which is different from an answer of false, which makes it editable.
    if (auto readOnly =
            DateEntryReadOnly(Inserting(), changeTrDate, supervisor, LOC.EnforceServerDate))
        Win().Ctl(INT4_TRDATE).SetProp(prop::ReadOnly, *readOnly ? 1 : 0);
}

void ProductionForm::GainedFocus() {
    RefreshRights();
    // The approvers are asked only when nothing else keeps the entity locked.
    const bool open = INT4.Approved != 1 && INT4.Void_ != 1 && LOC.ClearEntity == 1;
    // ApprovalBegun is called only if open is true, since the && stops early. For an approved
    // document, for example, the entity is disabled without asking the database.
    Win().Ctl(INT4_ENTITYID).Disable(!(open && !ApprovalBegun()));
}

int ProductionForm::TakeSelected() {
    // A date that was filled in by default has not passed through its own handler. Posting an
    // acceptance on the first selection runs that handler as if the user had typed the date;
    // during the pass that accepts all fields this is left out.
    if (Field() == INT4_TRDATE && !InAcceptAllPass() && LOC.PrevTrDate.IsNull() &&
        !INT4.TrDate.IsNull())
        Win().Post(ev::Accepted, INT4_TRDATE);
    return GuardedWindow::TakeSelected();
}

// The argument is ignored. The period status comes from LOC, so the answer is as recent as the
// last call of ReadPeriodStatus.
bool ProductionForm::ApproveOpen(bool) const {
    return LOC.PeriodStatus == 0 && INT4.Posted != 1 && INT4.Void_ != 1;
}

int ProductionForm::TakeNewSelection() {
    const int rc = GuardedWindow::TakeNewSelection();
    if (Field() != SHEET2) return rc;
    // Set before the totals and the filter are worked out, so that both follow the tab just
    // chosen. TAB7 gives 0 and shows the percentage column at width 46; another tab gives 1 and
    // hides it with width 0.
    LOC.ComponentTab = Win().Ctl(SHEET2).CurrentTab() == TAB7 ? 0 : 1;
    ComputeLineTotals();
    // The filter is changed before the reset, so the list is read once, with the new filter in
    // place.
    FilterLines();
    Reset(true);
    lineList_.SetColumnWidth(7, LOC.ComponentTab == 1 ? 0 : 46);
    return rc;
}

void ProductionForm::Reset(bool force) {
    // While all fields are being accepted, a reset can come for one control after another; the
    // reads are skipped then and only the base class runs.
    if (InAcceptAllPass()) return GuardedWindow::Reset(force);
    ReadType();
    // Skips the query when the sums are marked as already read. The base reset follows the reads,
    // so that what it shows comes from fresh buffers.
    if (!lineSumsRead_) ReadLineSums();
    Read(ZQX3, [](auto& r) { r.XRPeriod = INT4.XRPeriod; });
    GuardedWindow::Reset(force);
}

// The type and the rate period are the header's and stay in their buffers while a line form
// is open (none of the line forms reads either): only what the line moved is read again.
void ProductionForm::ResetAfterLineSave() {
    // During the pass that accepts all fields this leads to the short way through Reset, without
    // any of the reads.
    if (InAcceptAllPass()) return Reset(true);
    if (!lineSumsRead_) ReadLineSums();
    lineList_.Reset(true);
    approverList_.Reset(true);
    // The full window reset is left out here, so the changed sums and fields have to be put on the
    // screen explicitly.
    Win().Redisplay();
}

// Site and document number together identify the header whose line sums are read; the result stays
// in the shared VSUMDTL2 buffer.
void ProductionForm::ReadLineSums() {
    Read(VSUMDTL2, [](auto& r) {
        r.SiteID = INT4.SiteID.View();
        r.Sys = INT4.Sys;
    });
}

// --- Small shared routines --------------------------------------------------------------------

std::int16_t ProductionForm::ReadPeriodStatus() {
    // Looks up the login's current period, not the one in which the document's date falls. The
    // status is returned and also kept in LOC, where ApproveOpen takes 0 as open.
    Read(ZQP, [](auto& r) { r.PeriodID = GLO.CURRENTPERIOD.Get(); });
    LOC.PeriodStatus = ZQP.INStatus;
    return LOC.PeriodStatus;
}

// Returns a snapshot of the approver fields in LOC. Later changes to the context do not reach the
// form unless the caller copies them back, as ApproveOwnLineOnSave does with Sequential.
ApproverContext ProductionForm::Approver() const {
    ApproverContext c;
    c.MyApproverNo = LOC.MyApproverNo;
    c.MyGroupNo = LOC.MyGroupNo;
    c.Sequential = LOC.Sequential;
    c.Group = static_cast<std::uint8_t>(LOC.Group);
    return c;
}

// --- The procedure ----------------------------------------------------------------------------

void fProduction(std::int16_t voiding) {
    // The window is declared before the form, which holds on to it; C++ destroys them in reverse
    // order, so the form is gone before its window.
    window::Window w("Update Item Conversion", "fProduction");
    ProductionForm form(w, voiding);
    RunWindow("fProduction", form);
}

}  // namespace ZEMBRALOKUT
