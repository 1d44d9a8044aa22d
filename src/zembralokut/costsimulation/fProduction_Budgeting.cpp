// The cost-simulation header form's frame: the window and its controls, its rights, what each
// request does to it (new-document defaults, the kept values of a stored document, the read-only
// rule), the numbered lookups, the save with its numbering and the clean-up. Field handlers,
// the gate, the lists and the buttons are fProduction_BudgetingFields.cpp's.
#include "zembralokut/costsimulation/fProduction_Budgeting.h"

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
#include "suite/tables/MasterTables.h"
#include "suite/tables/Views.h"
#include "zembralokut/costsimulation/CostSimulationApproval.h"
#include "zembralokut/costsimulation/fProduction_BudgetingForm.h"
#include "zembralokut/documents/DocumentHeaderForm.h"
#include "zembralokut/documents/DocumentLineTest.h"
#include "zembralokut/documents/HeaderFormControls.h"
#include "zembralokut/documents/HeaderFormRules.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/DocumentState.h"
#include "zembralokut/frame/ModuleValues.h"
#include "zembralokut/lookups/DocumentLookups.h"
#include "zembralokut/lookups/ItemLookups.h"
#include "zembralokut/lookups/LocationLookups.h"

namespace ZEMBRALOKUT {

// Runs one header document held in the INT4 buffer, with LOC keeping what belongs to the form
// alone: switches, rates and the previous values of key fields. The constructor turns the rows of
// Layout into controls and registers the lookups. InitWindow then sets up a new or a stored
// document, starts the lists and applies the rights on top, so the state of the document is laid
// down first and the rights narrow it. Switching between component and product lines refilters,
// totals and applies rights again. After a save, PrimeNextDocument brings the same window back to
// the state of a new document.
const char* const kProductionBudgetingRightList =
    "Access|Insert Issue|Change Issue|Delete Issue|Price|ExtraField|EntityID|Immediate|TrDate|"
    "ExtraField1|ExtraField2|ExtraField3|ExtraField4|ExtraField5|Calculation|Insert Remarks|"
    "Change Remarks|Delete Remarks|Copy Component|Insert Receipt|Change Receipt|Delete Receipt|"
    "Use PL Comp|Use PL Receipt|TrTime|ExtraField6|Remarks|||||";

namespace budgeting {
namespace {

using FENTU::GLO;
using FENTU::GoOn;
using FENTU::Refused;
using window::Kind;
namespace ev = window::ev;
namespace prop = window::prop;
namespace pr = rights;

// The form's controls, in tab order.
std::vector<ControlRow> Layout(Locals& LOC) {
    // The rows bind to fields of LOC by reference, so LOC has to live as long as the controls.
    // Shared row builders supply what header forms have in common, and the order of the Append
    // calls fixes the order of the controls.
    std::vector<ControlRow> rows =
        HeaderIdRows<Control>(LOC, {"@s50", "Manual Ref:", "Other Ref:"});
    std::vector<ControlRow> more = {
        {Kind::Group, GROUPCALC, "?GROUPCALC", TAB_ID, "Calculation:"},
        {Kind::DropList,
         INT4_MANUALCALC_,
         "?INT4:MANUALCALC_",
         GROUPCALC,
         nullptr,
         nullptr,
         Bound(INT4.ManualCalc_),
         Start::Shown,
         {{"Auto", "0"}, {"Manual", "1"}}},
        {Kind::Check, AUTOPOPULATE, "?AUTOPOPULATE", TAB_ID, "Use BOM", nullptr,
         Bound(LOC.AUTOPOPULATE)},
    };
    Append(rows, std::move(more));
    Append(rows, HeaderBomRows<Control>(LOC, TAB_ID, "@s50", "@s20"));
    // The vector was moved from above; assigning a new list makes it usable again.
    more = {
        {Kind::DropList, LOC_UNITID, "?LOC:UNITID", GROUP4, nullptr, "@s5", Bound(LOC.UNITID)},
        {Kind::Check, INT4_USEPLCOMP, "?INT4:USEPLCOMP", TAB_ID, "Use Price List for Component",
         nullptr, Bound(INT4.UsePLComp)},
        {Kind::Check, INT4_USEPLRECEIPT, "?INT4:USEPLRECEIPT", TAB_ID,
         "Use Price List for Product Receipt", nullptr, Bound(INT4.UsePLReceipt)},
        {Kind::Group, GROUPPLCOMP, "?GROUPPLCOMP", TAB_ID, "PriceList ID:"},
        {Kind::Entry, INT4_PRICEID, "?INT4:PRICEID", GROUPPLCOMP, nullptr, "@s10",
         Bound(INT4.PriceID)},
        {Kind::Button, CALLLOOKUP_10, "?CALLLOOKUP:10", GROUPPLCOMP, "..."},
        {Kind::DropList, INT4_TOP_ID, "?INT4:TOP_ID", GROUPPLCOMP, nullptr, "@s10",
         Bound(INT4.TOP_ID)},
        {Kind::Group, GROUPPLRECEIPT, "?GROUPPLRECEIPT", TAB_ID, "PriceList ID:"},
        {Kind::Entry, INT4_PRICEIDRECEIPT, "?INT4:PRICEIDRECEIPT", GROUPPLRECEIPT, nullptr, "@s10",
         Bound(INT4.PriceIDReceipt)},
        {Kind::Button, CALLLOOKUP_11, "?CALLLOOKUP:11", GROUPPLRECEIPT, "..."},
        {Kind::DropList, INT4_TOP_ID2, "?INT4:TOP_ID2", GROUPPLRECEIPT, nullptr, "@s10",
         Bound(INT4.TOP_ID2)},
        {Kind::Prompt, INT4_CURRENCYID_PROMPT, "?INT4:CURRENCYID:PROMPT", TAB_ID, "Currency ID:"},
        {Kind::DropList, INT4_CURRENCYID, "?INT4:CURRENCYID", TAB_ID, nullptr, "@s3",
         Bound(INT4.CurrencyID)},

    };
    Append(rows, std::move(more));
    Append(rows, HeaderRateRows<Control>(nullptr, RateBinding(LOC.STDRATECOM, false),
                                         RateBinding(LOC.CURRRATECOM, false)));
    Append(rows, HeaderNoteRows<Control>());
    Append(rows, HeaderExtraFieldRows<Control>(EXTFIELDGROUP6, "?EXTFIELDGROUP6", nullptr));
    // Remarks and Approval tabs, entity and line sheet: the ids in HeaderTabControls' order.
    Append(rows,
           HeaderTabRows(HeaderTabControlsOf<Control>(), LOC.STRING28, LOC.STRING29, LOC.STRING30));
    // Under the sheet: the lines, their buttons and totals, and the window's own buttons.
    Append(rows, HeaderLineRows<Control>(
                     "63L(2)|M~Item ID~@s30@100L(2)|M~Description~@s255@45L(2)|M~Location "
                     "ID~@s10@75R(2)|M~Qty~L@n-25.2@24L(2)|M~Unit~@s5@65R(2)|M~Unit "
                     "Price~@n-25.2@35R(2)|M~Pct %~@n10.4@70R(2)|M~Net Amount~@n-25.2@"));
    // The copy button starts disabled. ChangeSetUp opens it once the document has lines and is not
    // locked.
    std::vector<ControlRow> below = {
        {Kind::Button, COPYCOMP, "?COPYCOMP", 0, "Copy components to products", nullptr, nullptr,
         Start::Disabled},
        {Kind::Prompt, NETAMT__PROMPT, "?NETAMT_:PROMPT", 0, "Total Amount:"},
        {Kind::String, NETAMT_, "?NETAMT_", 0, nullptr, "@n-25.2", Bound(LOC.NETAMT_)},
    };
    Append(rows, std::move(below));
    Append(rows, HeaderButtonRows<Control>(LOC));
    return rows;
}

// What tells the cost simulation's header form from the item conversion's.
const HeaderFormKind kCostSimulation{
    "fProduction_Budgeting",
    kProductionBudgetingRightList,
    HeaderControlsOf<Control>(),
    HeaderRightsOf<rights::Right>(),
    {"INTransLotDtl", "INTransLot", "INTransSQ", "ZQAdditionalRemarksDetail", "INTransDtl",
     "INTransHdrApproval"},
    65,
    HeaderGovernedOf<Control>(NETAMT_, NETAMT__PROMPT, EXTFIELDGROUP6),
    HeaderGovernedRightsOf<rights::Right>(),
    "INT2:NetAmt",
    {},
    R"(ZQT."Budget_" = 1 AND ZQT."TransCode" = 7)",
    "select first XRPeriod from DBA.ZQXRPeriod where XRType = ? and Date1 <= ? and Date2 >= ? "
    "order by XRType, XRPeriod",
    {{COPYCOMP, pr::CopyComponent}},
    {COPYCOMP},
    true,
    false,
    false,
    window::Icon::Exclamation,
};

}  // namespace

// --- Construction -----------------------------------------------------------------------------

Form::Form(window::Window& w) : HeaderForm(w, kCostSimulation) {
    // The controls are built before the rights, which refer to them by number.
    BuildControls(w, Layout(LOC));
    BuildRights();
    AddItem(toolbar_);
    AddItem(resizer_);
    namespace lk = lookups;
    lookups_.Add(lk::Project, [] { SelectZQProjects_Prod(); });
    lookups_.Add(lk::OtherLocation, [] { IN_CHOOSE_LOCATIONPRD2(); });
    lookups_.Add(lk::ItemToAssemble, [] { SelectItem2(); });
    lookups_.Add(lk::MainLocation, [] { IN_CHOOSE_LOCATIONPRD1(); });
    // Both price lists open the same selection window. Their separate keys keep the component
    // choice apart from the receipt choice.
    lookups_.Add(lk::ComponentPriceList, [] { Select_PriceListID(); });
    lookups_.Add(lk::ReceiptPriceList, [] { Select_PriceListID(); });
    // The period is read from the buffer when the lookup is pressed, not when it is registered, so
    // the window gets the current value.
    lookups_.Add(lk::RatePeriod, [] { FENTU::SELECTVIEWXRRATE(INT4.XRPeriod); });
    lookups_.Add(lk::ExtraField1, [] { KORVELANTI::TZQHEADER1(); });
    lookups_.Add(lk::ExtraField2, [] { KORVELANTI::TZQHEADER2(); });
    lookups_.Add(lk::ExtraField3, [] { KORVELANTI::TZQHEADER3(); });
    lookups_.Add(lk::ExtraField4, [] { KORVELANTI::TZQHEADER4(); });
    // Comes after the last Add, so that all the lookups above are already registered.
    BuildLookupRoads();
}

void Form::ApplyRightExtras() {
    // The second argument tells whether the component tab is showing, which is why a change of tab
    // has to apply the rights again.
    ApplySharedRights(lineList_, LOC.ComponentTab != 0);
    window::Window& w = Win();
    // Without "TrDate" the date is read-only, except on a new document while the server's date
    // is not enforced: the rights would otherwise shut it again at every event.
    if (!Has(pr::TrDate))
        w.Ctl(INT4_TRDATE)
            .SetProp(prop::ReadOnly, Inserting() && LOC.EnforceServerDate == 0 ? 0 : 1);
    // This only shuts the boxes. A user who has the right still finds them shut when the
    // document's own state requires it.
    if (!Has(pr::UsePLComp)) w.Ctl(INT4_USEPLCOMP).Disable();
    if (!Has(pr::UsePLReceipt)) w.Ctl(INT4_USEPLRECEIPT).Disable();
}

// Gives back what the rights took; the document's own state (lines, calculation mode) keeps
// the price-list boxes shut.
void Form::EnableRightControls() {
    // The shared controls are given back first, so the document's restrictions below have the last
    // word.
    GiveBackSharedRights(lineList_);
    window::Window& w = Win();
    // Date and time become editable again only outside viewing and on an unlocked document;
    // otherwise they stay as they were.
    if (Request() != FENTU::ViewRecord && !LockedDocument()) {
        w.Ctl(INT4_TRDATE).SetProp(prop::ReadOnly, 0);
        w.Ctl(INT4_TRTIME).SetProp(prop::ReadOnly, 0);
    }
    // Lines priced one way, or a manual calculation, keep the price-list choice as it is.
    if (INT4.ManualCalc_ == 1 || HasLines()) {
        w.Ctl(INT4_USEPLCOMP).Disable();
        w.Ctl(INT4_USEPLRECEIPT).Disable();
    }
    w.Redisplay();
}

// --- Opening ----------------------------------------------------------------------------------

int Form::InitFiles() {
    // Keeps the request the form was opened with.
    LOC.FormRequest = Request();
    OpenHeaderFiles({"ARCUSTOMER",
                     "BOMLIST",
                     "DUMMYTOTALS",
                     "INITEM",
                     "INLOCATION",
                     "INPRICEMASTER",
                     "INTRANSDTL",
                     "INTRANSHDR",
                     "INTRANSHDRAPPROVAL",
                     "INUNITSET",
                     "INUNITSETDTL",
                     "INWAREHOUSE",
                     "ZQADDITIONALREMARKS",
                     "ZQAPPROVALSETDTL",
                     "ZQCURRENCY",
                     "ZQENTITY",
                     "ZQHEADER1",
                     "ZQHEADER2",
                     "ZQHEADER3",
                     "ZQHEADER4",
                     "ZQPERIOD",
                     "ZQPROJECTS",
                     "ZQSETUP",
                     "ZQTOPID",
                     "ZQTRTYPEUSERS",
                     "ZQXRPERIOD",
                     "ZQXRATE"});
    return GoOn;
}

// The order matters: settings and lists first, then the state for the request, then the rights,
// and the view lock last, so that nothing later reopens a control. A request that is neither new
// nor a change skips both set-up routines.
int Form::InitWindow() {
    window::Window& w = Win();
    rights.Attach(w);
    // The key is already in the buffer; fetching by it fills in the rest of the stored header.
    if (Request() == FENTU::ViewRecord) FENTU::Access(INT4).TryFetch("KEY1");
    const std::string login = values::Clip(GLO.CURRENTLOGIN.Get().View());
    GLO.INTRTYPE = FENTU::GETPRESERVED("Preserved", values::Clip(GLO.INTRTYPE.Get().View()),
                                       "Glo:INTrType", login, "IN");
    LOC.EnforceServerDate =
        FENTU::ConfigNumber(FENTU::GETCONFIG(0, "G", "G", "IN_ENFORCE_SERVER_DATE"));
    // With 1 the user may change the entity. With any other value the entity control is shut, and
    // a new document takes its entity from the transaction type.
    LOC.ClearEntity = static_cast<std::int16_t>(
        FENTU::ConfigNumber(FENTU::GETCONFIG("0", "G", "G", "UseClearEntityOnTRType_")));
    LOC.IMMEDIATEAPPROVE = GLO.IMMEDIATEAPPROVE.Get();
    INGlo.ItemID = values::CString<31>();
    // 1 stands for the component lines and 0 for the product lines. The list filter, the total and
    // the rights depend on it.
    LOC.ComponentTab = 1;
    SetQuantityPictures(LOC_QUANTITY);

    SetupLists();
    // Column 7 is the percentage, which is shown for product lines only, so it starts with no
    // width.
    lineList_.SetColumnWidth(7, 0);
    if (Inserting()) {
        PrimeNewDocument();
        // Must follow PrimeNewDocument, which sets the flag to 0 and hides the group.
        if (FENTU::GETCONFIG("0", "G", "G", "IN_UseCustomerInMasterProject") == "1") {
            INT4.UsePLReceipt = 1;
            w.Ctl(GROUPPLRECEIPT).Unhide();
        }
    } else if (Request() == FENTU::ChangeRecord) {
        ChangeSetUp();
    }
    ShowHeaderExtraFields();
    resizer_.Init(2, 1, 0);
    resizer_.SetParentDefaults(w);
    SetupDropLists();
    StartLists(lineList_);
    // Applied after the set-up above, which enables controls without looking at most of the
    // rights.
    rights.ApplyRights();
    if (Request() == FENTU::ViewRecord) LockForView();
    return GoOn;
}

// A type can be used for a new document when it is found, is a production type with its budget
// flag set, and is listed for the current login. The database is asked last, after the cheap tests
// on the record.
bool Form::TypeUsable() {
    if (!ReadType() || ZQT.TransCode != tables::kProduction || ZQT.Budget_ != 1) return false;
    return Exists(
        FileErrorChecks, "select 1 from DBA.ZQTRTypeUsers where TrType = ? and LoginID = ?",
        {values::Clip(INT4.TRType.SqlText()), values::Clip(GLO.CURRENTLOGIN.Get().View())});
}

// A new cost simulation: its defaults, the server's date and time, and a window for a fresh
// entry in which the gate opens lines and OK once the header is complete.
void Form::PrimeNewDocument() {
    // Also runs for the next document in the same window, so it resets values and controls
    // explicitly instead of relying on how the window started.
    window::Window& w = Win();
    for (int c : {CREATEITEM_, GROUP4, GROUP3}) w.Ctl(c).Hide();
    // These need a complete header or stored lines, so they stay shut for now.
    for (int c :
         {INT4_TRNO, INT4_XRPERIOD, CALLLOOKUP_7, APPROVE, LIST, INSERT, CHANGE, DELETE, COPYCOMP})
        w.Ctl(c).Disable();
    for (int c : {INT4_TOP_ID, INT4_TOP_ID2, GROUP4, CALLLOOKUP_10, CALLLOOKUP_11})
        w.Ctl(c).Enable();
    PrimeHeaderKeys();
    INT4.EntityID = GLO.CURRENTENTITYID.Get().View();
    LOC.STDRATECOM = 0.0;
    INGlo.ItemID = values::CString<31>();
    // The tab and ComponentTab are set together, because the filter goes by the flag and not by
    // the visible sheet.
    w.Ctl(SHEET2).SetCurrentTab(TAB6);
    LOC.ComponentTab = 1;
    LOC.IMMEDIATEAPPROVE = GLO.IMMEDIATEAPPROVE.Get();
    // The box can be changed only when the global setting is on; otherwise it shows 0 and stays
    // shut.
    w.Ctl(LOC_IMMEDIATEAPPROVE).Disable(LOC.IMMEDIATEAPPROVE == 0);
    LOC.AUTOPOPULATE = 0;
    LOC.BOM = values::String<50>();
    LOC.LOCATIONID = values::String<20>();
    LOC.LOCATIONID2 = values::CString<11>();
    LOC.UNITID = values::String<5>();
    LOC.QUANTITY = 0;
    LOC.COMPLOCFLAG_ = 0;
    INT4.ManualCalc_ = GLO.CALCCOSTSIMULATION.Get();
    // The document starts in the first system currency, so its rate is 1 and the currency control
    // stays shut.
    INT4.CurrencyID = GLO.CCY1.Get().SqlText();
    LOC.PrevCurrencyID = INT4.CurrencyID.SqlText();
    w.Ctl(INT4_CURRENCYID).Disable();
    LOC.CURRRATECOM = 1.0;
    INT4.UsePLComp = 0;
    INT4.UsePLReceipt = 0;
    w.Ctl(GROUPPLCOMP).Hide();
    w.Ctl(GROUPPLRECEIPT).Hide();
    w.Ctl(INT4_USEPLCOMP).Disable();
    w.Ctl(INT4_USEPLRECEIPT).Disable();
    // The project is taken as not required and its controls are hidden; a usable type that
    // requires one shows them again further down.
    LOC.ProjectRequired = 0;
    LOC.PrevProjectID = values::CString<11>();
    ZQP2.Description = values::CString<51>();
    for (int c : {INT4_PROJECTID, CALLLOOKUP, INT4_PROJECTID_PROMPT, ZQP2_DESCRIPTION})
        w.Ctl(c).Hide();
    w.Ctl(OK).Disable();
    // Date and time are set before the accept for the date is posted, so its handler works with
    // the server's date.
    DateFromServer();
    TimeFromServer();
    if (!Has(pr::TrDate) && LOC.EnforceServerDate == 0)
        w.Ctl(INT4_TRDATE).SetProp(prop::ReadOnly, 0);
    w.Post(ev::Accepted, INT4_TRDATE);
    // Clearing the remembered date and period keeps the values of a document entered earlier in
    // this window from counting as the previous ones.
    LOC.PrevTrDate = values::Date();
    LOC.PrevXRPeriod = 0;
    INT4.XRPeriod = 0;
    INT4.PriceID = values::CString<11>();
    INT4.PriceIDReceipt = values::CString<11>();
    w.Post(ev::Accepted, INT4_MANUALCALC_);

    if (TypeUsable()) {
        LOC.TRTYPE = ZQT.Description.View();
        // With 1 only the type is copied and the entity set above stays. Otherwise the type's
        // entity is used, or the current entity when the type has none.
        if (LOC.ClearEntity == 1)
            INT4.TRType = ZQT.TrType.SqlText();
        else
            INT4.EntityID =
                ZQT.EntityID.Empty() ? GLO.CURRENTENTITYID.Get().View() : ZQT.EntityID.View();
        // Only this numbering mode lets the user type the document number; in the others the
        // control stays disabled from above.
        if (values::Clip(ZQT.Numbering.View()) == "1") w.Ctl(INT4_TRNO).Enable();
        LOC.PrevTRType = INT4.TRType.SqlText();
        LOC.ProjectRequired = ZQT.ProjectRequired_;
        if (LOC.ProjectRequired == 1)
            for (int c : {INT4_PROJECTID, CALLLOOKUP, INT4_PROJECTID_PROMPT, ZQP2_DESCRIPTION})
                w.Ctl(c).Unhide();
    } else {
        // An unusable type shows no description and leaves the project controls hidden.
        LOC.TRTYPE = values::CString<51>();
    }
    // Taken only now, because the type may have replaced the entity set at the start.
    LOC.PrevEntityID = INT4.EntityID.View();
    Read(ZQE, [](auto& r) { r.EntityID = INT4.EntityID.View(); });
    w.Ctl(INT4_ENTITYID).Disable(LOC.ClearEntity != 1);
    w.Ctl(AUTOPOPULATE).Enable();
    LOC.CREATEITEM_ = 1;
    INGlo.ConvertType = 1;
    w.Ctl(STRING13).SetText("Item to Assemble");
    w.Redisplay();
}

// A stored document opened for change: its kept values, its rates, its total and, when it is
// approved, void or in approval, its header locked.
void Form::ChangeSetUp() {
    window::Window& w = Win();
    LOC.IMMEDIATEAPPROVE = 0;
    w.Ctl(LOC_IMMEDIATEAPPROVE).Disable();
    // The stored values become the previous ones, so a later edit can be compared with what the
    // document held on opening.
    LOC.PrevCurrencyID = INT4.CurrencyID.SqlText();
    LOC.PrevTRType = INT4.TRType.SqlText();
    LOC.PrevXRPeriod = INT4.XRPeriod;
    LOC.PrevTrDate = INT4.TrDate;
    LOC.PrevEntityID = INT4.EntityID.View();
    LOC.AUTOPOPULATE = 0;
    w.Ctl(AUTOPOPULATE).Hide();
    w.Ctl(GROUP4).Hide();
    w.Ctl(CREATEITEM_).Hide();
    w.Ctl(LOC_TRTYPE).Disable();
    w.Ctl(INT4_USEPLCOMP).Disable();
    w.Ctl(INT4_USEPLRECEIPT).Disable();
    // A price-list group is visible only when the document uses it, and its contents are then
    // fixed: the entry is read-only and its button and list are shut.
    w.Ctl(GROUPPLCOMP).Hide(INT4.UsePLComp != 1);
    w.Ctl(GROUPPLRECEIPT).Hide(INT4.UsePLReceipt != 1);
    if (INT4.UsePLComp == 1) {
        w.Ctl(INT4_PRICEID).SetProp(prop::ReadOnly, 1);
        w.Ctl(CALLLOOKUP_10).Disable();
        w.Ctl(INT4_TOP_ID).Disable();
    }
    if (INT4.UsePLReceipt == 1) {
        w.Ctl(INT4_PRICEIDRECEIPT).SetProp(prop::ReadOnly, 1);
        w.Ctl(CALLLOOKUP_11).Disable();
        w.Ctl(INT4_TOP_ID2).Disable();
    }
    // Opened for the normal case; LockHeader further down shuts both again on a locked document.
    w.Ctl(INT4_XRPERIOD).Enable();
    w.Ctl(CALLLOOKUP_7).Enable();
    CheckCurrencyRate();
    // Asked once and reused, so the copy button, the header and the line buttons all follow the
    // same answer.
    const bool locked = LockedDocument();
    w.Ctl(COPYCOMP).Disable(!(HasLines() && !locked));

    ReadType();
    LOC.TRTYPE = ZQT.Description.View();
    LOC.ProjectRequired = ZQT.ProjectRequired_;
    // A stored document keeps its project: the number is shown read-only and its record is read
    // for the description. A type without projects hides the controls and clears the text left in
    // the buffer.
    if (LOC.ProjectRequired == 1) {
        LOC.PrevProjectID = INT4.ProjectID.View();
        w.Ctl(INT4_PROJECTID).SetProp(prop::ReadOnly, 1);
        w.Ctl(CALLLOOKUP).Disable();
        Read(ZQP2, [](auto& r) { r.ProjectID = INT4.ProjectID.View(); });
    } else {
        LOC.PrevProjectID = values::CString<11>();
        ZQP2.Description = values::CString<51>();
        for (int c : {INT4_PROJECTID_PROMPT, INT4_PROJECTID, CALLLOOKUP, ZQP2_DESCRIPTION})
            w.Ctl(c).Hide();
    }
    w.Ctl(INT4_ENTITYID).Disable(LOC.ClearEntity != 1);
    // Both rates pass through the ZQX4 buffer, so the first is copied into LOC before the second
    // read replaces it. This one is between the two system currencies. When no record is found,
    // the rate in LOC keeps its value.
    if (Read(ZQX4, [](auto& r) {
            r.XRPeriod = INT4.XRPeriod;
            r.Ccy1 = GLO.CCY1.Get().SqlText();
            r.Ccy2 = GLO.CCY2.Get().SqlText();
        }))
        LOC.STDRATECOM = ZQX4.Rate;
    // The rate between the first system currency and the document's currency in the same period.
    if (Read(ZQX4, [](auto& r) {
            r.XRPeriod = INT4.XRPeriod;
            r.Ccy1 = GLO.CCY1.Get().SqlText();
            r.Ccy2 = INT4.CurrencyID.SqlText();
        }))
        LOC.CURRRATECOM = ZQX4.Rate;
    Read(ZQX3, [](auto& r) { r.XRPeriod = INT4.XRPeriod; });
    Read(ZQE, [](auto& r) { r.EntityID = INT4.EntityID.View(); });
    ComputeTotal();
    ShowApprovalCharacteristics();
    // Runs after the controls have been enabled above; done earlier, its locks on the period would
    // be undone.
    LockHeader(locked);
    if (locked) {
        // The list and its change button stay open on a locked document, so the lines can still be
        // opened, while inserting and deleting are shut.
        w.Ctl(LIST).Enable();
        w.Ctl(CHANGE).Enable();
        if (INT4.Approved == 1) w.Ctl(TAB9).SetText("Approved");
    } else {
        SetLineControls(true);
    }
    // This is a separate test from the lock: a document that is approved but neither posted nor
    // void keeps these two buttons as they are.
    if (INT4.Posted == 1 || INT4.Void_ == 1) {
        w.Ctl(INSERT_2).Disable();
        w.Ctl(DELETE_2).Disable();
    }
    w.Post(ev::Accepted, INT4_USEPLRECEIPT);
}

// Reads the state at each call instead of remembering it, so callers that need one consistent
// answer should keep the result, as ChangeSetUp does.
bool Form::LockedDocument() const { return HeaderLocked(DocumentKind::CostSimulation, 0); }

// The header controls an approved, void or approval-begun document may not change.
void Form::LockHeader(bool locked) {
    // Works in one direction only. Passing false changes nothing and does not reopen controls that
    // were locked before.
    window::Window& w = Win();
    for (int c :
         {INT4_ENTITYID,     INT4_TRDATE,     INT4_TRTIME,   INT4_MANUALCALC_, INT4_TRMANUALREF,
          INT4_TRMANUALREF2, INT4_CURRENCYID, INT4_XRPERIOD, CALLLOOKUP_7,     INT4_HEADERNOTE,
          INT4_FOOTERNOTE,   COPYCOMP,        INT4_STRING1,  INT4_STRING2,     INT4_STRING3,
          INT4_STRING4,      CALLLOOKUP_2,    CALLLOOKUP_3,  CALLLOOKUP_4,     CALLLOOKUP_5,
          INT4_NUMERIC1,     INT4_DATE1})
        if (locked) w.Ctl(c).Disable();
    if (locked) {
        w.Ctl(INSERT).Disable();
        w.Ctl(DELETE).Disable();
    }
}

void Form::PrimeFields() {
    // The rate starts at 1 so that it is defined before the shared defaults are set.
    LOC.CURRRATECOM = 1.0;
    HeaderForm::PrimeFields();
}

// --- Saving -----------------------------------------------------------------------------------

int Form::WriteHeader() {
    FENTU::FILEMANAGER& file = FENTU::Access(INT4);
    int rc = file.Update();
    // Trying the update first lets one routine save both new and stored headers: a missing record
    // leads to an insert, and any other result goes back to the caller unchanged.
    if (rc == FENTU::RecordNotFound) rc = file.Insert();
    return rc;
}

// Immediate approval of the creator's own approver line; a refusal leaves it unapproved.
void Form::ApproveOwnLineOnSave() {
    // The approver line is read only when the box is ticked and visible. If the creator is not an
    // approver of this document the read fails and nothing is approved.
    if (LOC.IMMEDIATEAPPROVE == 1 && !Win().Ctl(LOC_IMMEDIATEAPPROVE).Hidden() &&
        Read(
            INT6,
            [](auto& r) {
                r.SiteID = INT4.SiteID.View();
                r.Sys = INT4.Sys;
                r.ApproverID = values::Clip(GLO.CURRENTLOGIN.Get().View());
            },
            "KEY2")) {
        // The approver and group numbers come from the line just read into INT6, so the approval
        // acts on the creator's own line.
        ApproverContext context;
        context.MyApproverNo = INT6.ApproverNo;
        context.MyGroupNo = INT6.GroupNo;
        ApproveCostSimulationOnSave(context, LOC.OnSaveGroup);
    }
}

// The lists are set up and emptied of the saved document's rows before the defaults are primed.
// The total is cleared here because PrimeNewDocument does not touch it.
void Form::PrimeNextDocument() {
    SetupLists();
    lineList_.Reset(true);
    approverList_.Reset(true);
    remarkList_.Reset(true);
    PrimeNewDocument();
    ShowHeaderExtraFields();
    LOC.NETAMT_ = 0;
}

// --- Events -----------------------------------------------------------------------------------

int Form::TakeNewSelection() {
    const int rc = GuardedWindow::TakeNewSelection();
    // Other controls also report selections; only a change of tab affects the lines.
    if (Field() != SHEET2) return rc;
    // The flag is set before the filter and the total are run, since both depend on it.
    LOC.ComponentTab = Win().Ctl(SHEET2).CurrentTab() == TAB7 ? 0 : 1;
    FilterLines();
    ComputeTotal();
    // The percentage column gets a width of 46 on the product tab and disappears on the component
    // tab.
    lineList_.SetColumnWidth(7, LOC.ComponentTab == 1 ? 0 : 46);
    Reset(true);
    // The rights on the line buttons differ between components and products, so they are applied
    // again for the new tab.
    RefreshRights();
    return rc;
}

void Form::Reset(bool force) {
    // Nothing is read again while all controls are being accepted, so the buffers do not change
    // under that pass.
    if (InAcceptAllPass()) return;
    ReadType();
    // The type, the line sums and the rate period are read before the lists and the base class
    // refresh, so what they display comes from current records.
    Read(VSUMDTL2, [](auto& r) {
        r.SiteID = INT4.SiteID.View();
        r.Sys = INT4.Sys;
    });
    Read(ZQX3, [](auto& r) { r.XRPeriod = INT4.XRPeriod; });
    lineList_.ResetRows();
    approverList_.ResetRows();
    remarkList_.ResetRows();
    GuardedWindow::Reset(force);
}

// --- Small shared routines --------------------------------------------------------------------

// A state that cannot be read allows no change.
bool Form::ApprovalBegun() const { return HeaderApprovalBegun().value_or(true); }

}  // namespace budgeting

// --- The procedure ----------------------------------------------------------------------------

void fProduction_Budgeting() {
    // The window is declared before the form that refers to it, so it is destroyed after it.
    window::Window w("Update Cost Simulation", "fProduction_Budgeting");
    budgeting::Form form(w);
    RunWindow("fProduction_Budgeting", form);
}

}  // namespace ZEMBRALOKUT
