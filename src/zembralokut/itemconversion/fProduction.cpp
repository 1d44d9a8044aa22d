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
#include "zembralokut/documents/HeaderFormRules.h"
#include "zembralokut/frame/DocumentState.h"
#include "zembralokut/frame/Library.h"
#include "zembralokut/frame/ModuleValues.h"
#include "zembralokut/itemconversion/fProductionForm.h"
#include "zembralokut/lookups/DocumentLookups.h"
#include "zembralokut/lookups/ItemLookups.h"
#include "zembralokut/lookups/LocationLookups.h"

namespace ZEMBRALOKUT {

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

constexpr int kHistoryKey = 734;

// A REAL window value shown through a number picture.
class RealBinding final : public window::Binding {
  public:
    explicit RealBinding(double& v) : v_(v) {}
    std::string Text(const values::Picture* p) const override {
        return p ? p->Format(v_) : std::to_string(v_);
    }
    std::optional<std::string> Set(std::string_view typed, const values::Picture* p) override {
        values::Decimal d = values::Decimal::FromInt(0);
        auto why = window::binding::ParseDecimal(d, typed, p);
        if (!why) v_ = d.ToDouble();
        return why;
    }
    bool IsEmpty() const override { return v_ == 0; }

  private:
    double& v_;
};

void BuildControls(window::Window& w, ProductionLocals& LOC) {
    auto prompt = [&](int id, const char* use, const char* text, int parent) {
        w.Add(Kind::Prompt, id, use, parent).SetText(text);
    };
    auto button = [&](int id, const char* use, const char* text, int parent) -> window::Control& {
        return w.Add(Kind::Button, id, use, parent).SetText(text);
    };

    w.Add(Kind::Sheet, SHEET1, "?SHEET1");
    // --- &ID ---
    w.Add(Kind::Tab, TAB_ID, "?TAB1", SHEET1).SetText("&ID");
    prompt(INT4_TRDATE_PROMPT, "?INT4:TRDATE:PROMPT", "Date:", TAB_ID);
    w.Add(Kind::Entry, INT4_TRDATE, "?INT4:TRDATE", TAB_ID).SetPicture("@d6-").Bind(INT4.TrDate);
    prompt(INT4_TRTIME_PROMPT, "?INT4:TRTIME:PROMPT", "Time:", TAB_ID);
    w.Add(Kind::Entry, INT4_TRTIME, "?INT4:TRTIME", TAB_ID).SetPicture("@t4").Bind(INT4.TrTime);
    prompt(LOC_TRTYPE_PROMPT, "?LOC:TRTYPE:PROMPT", "Type:", TAB_ID);
    w.Add(Kind::DropList, LOC_TRTYPE, "?LOC:TRTYPE", TAB_ID).SetPicture("@s40").Bind(LOC.TRTYPE);
    prompt(INT4_TRNO_PROMPT, "?INT4:TRNO:PROMPT", "No:", TAB_ID);
    w.Add(Kind::Entry, INT4_TRNO, "?INT4:TRNO", TAB_ID).SetPicture("@s15").Bind(INT4.TrNo);
    prompt(INT4_PROJECTID_PROMPT, "?INT4:PROJECTID:PROMPT", "Project ID:", TAB_ID);
    w.Add(Kind::Entry, INT4_PROJECTID, "?INT4:PROJECTID", TAB_ID)
        .SetPicture("@s10")
        .Bind(INT4.ProjectID);
    button(CALLLOOKUP, "?CALLLOOKUP", "...", TAB_ID);
    w.Add(Kind::String, ZQP2_DESCRIPTION, "?ZQP2:DESCRIPTION", TAB_ID)
        .SetPicture("@s50")
        .Bind(ZQP2.Description);
    prompt(INT4_TRMANUALREF_PROMPT, "?INT4:TRMANUALREF:PROMPT", "Manual Ref. 1:", TAB_ID);
    w.Add(Kind::Entry, INT4_TRMANUALREF, "?INT4:TRMANUALREF", TAB_ID)
        .SetPicture("@s25")
        .Bind(INT4.TrManualRef);
    prompt(INT4_TRMANUALREF2_PROMPT, "?INT4:TRMANUALREF2:PROMPT", "Other Ref.:", TAB_ID);
    w.Add(Kind::Entry, INT4_TRMANUALREF2, "?INT4:TRMANUALREF2", TAB_ID)
        .SetPicture("@s25")
        .Bind(INT4.TrManualRef2);
    w.Add(Kind::Group, GROUPCALC, "?GROUPCALC", TAB_ID);
    prompt(INT4_MANUALCALC__PROMPT, "?INT4:MANUALCALC_:PROMPT", "Calculation:", GROUPCALC);
    {
        window::Control& calc =
            w.Add(Kind::DropList, INT4_MANUALCALC_, "?INT4:MANUALCALC_", GROUPCALC);
        calc.Bind(INT4.ManualCalc_);
        calc.AddEntry("Auto", "0");
        calc.AddEntry("Manual", "1");
        calc.AddEntry("BOM", "2");
    }

    // --- &Exchange Rate ---
    w.Add(Kind::Tab, TAB_XR, "?TAB2", SHEET1).SetText("&Exchange Rate");
    prompt(INT4_XRPERIOD_PROMPT, "?INT4:XRPERIOD:PROMPT", "Exchange Rate ID:", TAB_XR);
    w.Add(Kind::Entry, INT4_XRPERIOD, "?INT4:XRPERIOD", TAB_XR)
        .SetPicture("@n-14")
        .Bind(INT4.XRPeriod);
    button(CALLLOOKUP_7, "?CALLLOOKUP:7", "...", TAB_XR);
    w.Add(Kind::String, ZQX3_DATE1, "?ZQX3:DATE1", TAB_XR).SetPicture("@d6-").Bind(ZQX3.Date1);
    w.Add(Kind::String, ZQX3_DATE2, "?ZQX3:DATE2", TAB_XR).SetPicture("@d6-").Bind(ZQX3.Date2);
    w.Add(Kind::String, ZQX3_XRTYPE, "?ZQX3:XRTYPE", TAB_XR).SetPicture("@s5").Bind(ZQX3.XRType);
    prompt(LOC_STDRATECOM_PROMPT, "?LOC:STDRATECOM:PROMPT", "Standard Exchange Rate:", TAB_XR);
    w.Add(Kind::String, LOC_STDRATECOM, "?LOC:STDRATECOM", TAB_XR)
        .SetPicture("@n21.2")
        .SetBinding(std::make_unique<RealBinding>(LOC.STDRATECOM));
    prompt(LOC_CURRRATECOM_PROMPT, "?LOC:CURRRATECOM:PROMPT", "Currency Rate:", TAB_XR);
    w.Add(Kind::String, LOC_CURRRATECOM, "?LOC:CURRRATECOM", TAB_XR)
        .SetPicture("@n21.2")
        .SetBinding(std::make_unique<RealBinding>(LOC.CURRRATECOM));

    // --- Detail Entries (methods) ---
    w.Add(Kind::Tab, DETAILENTRIES_TAB, "?DETAILENTRIES:TAB", SHEET1).SetText("Detail Entries");
    w.Add(Kind::Group, GROUPMETHOD, "?GROUPMETHOD", DETAILENTRIES_TAB);
    prompt(AUTOPOPULATE_PROMPT, "?AUTOPOPULATE:PROMPT", "Method:", GROUPMETHOD);
    {
        window::Control& m = w.Add(Kind::DropList, AUTOPOPULATE, "?AUTOPOPULATE", GROUPMETHOD);
        m.Bind(LOC.Method);
        m.AddEntry("Manual", "0");
        m.AddEntry("Use BOM", "1");
        m.AddEntry("Copy From Cost Simulation", "2");
    }
    w.Add(Kind::Group, COPYFROMSIMULATION_GROUP, "?COPYFROMSIMULATION:GROUP", DETAILENTRIES_TAB);
    prompt(INT4_INVOICENO_PROMPT, "?INT4:INVOICENO:PROMPT",
           "Cost Simulation:", COPYFROMSIMULATION_GROUP);
    w.Add(Kind::Entry, INT4_INVOICENO, "?INT4:INVOICENO", COPYFROMSIMULATION_GROUP)
        .SetPicture("@s15")
        .Bind(INT4.InvoiceNo);
    button(COSTSIMULATIONNO_CL, "?COSTSIMULATIONNO:CL", "...", COPYFROMSIMULATION_GROUP);
    w.Add(Kind::Check, USEOTHERLOC4COMP, "?USEOTHERLOC4COMP", COPYFROMSIMULATION_GROUP)
        .SetText("Use other location for component")
        .Bind(LOC.USEOTHERLOC4COMP);
    w.Add(Kind::Entry, COMPLOC, "?COMPLOC", COPYFROMSIMULATION_GROUP)
        .SetPicture("@s10")
        .Bind(LOC.COMPLOC)
        .Disable();
    button(COMPLOC_CL, "?COMPLOC:CL", "...", COPYFROMSIMULATION_GROUP).Disable();
    prompt(FINISHEDGOOD_PROMPT, "?FINISHEDGOOD:PROMPT",
           "Item To Assemble:", COPYFROMSIMULATION_GROUP);
    w.Add(Kind::Entry, FINISHEDGOOD, "?FINISHEDGOOD", COPYFROMSIMULATION_GROUP)
        .SetPicture("@s30")
        .Bind(LOC.FINISHEDGOOD);
    button(FINISHEDGOOD_CL, "?FINISHEDGOOD:CL", "...", COPYFROMSIMULATION_GROUP);
    w.Add(Kind::Group, GROUP4, "?GROUP4", DETAILENTRIES_TAB);
    {
        window::Control& d = w.Add(Kind::DropList, CREATEITEM_, "?CREATEITEM_", GROUP4);
        d.Bind(LOC.CREATEITEM_);
        d.AddEntry("Assemble", "1");
        d.AddEntry("Disassemble", "2");
    }
    w.Add(Kind::Check, COMPLOCFLAG_, "?COMPLOCFLAG_", GROUP4)
        .SetText("Use other location for component")
        .Bind(LOC.COMPLOCFLAG_);
    w.Add(Kind::Entry, LOC_LOCATIONID2, "?LOC:LOCATIONID2", GROUP4)
        .SetPicture("@s10")
        .Bind(LOC.LOCATIONID2)
        .Hide();
    button(CALLLOOKUP_6, "?CALLLOOKUP:6", "...", GROUP4).Hide();
    w.Add(Kind::String, STRING13, "?STRING13", GROUP4).SetText("Item to Assemble");
    w.Add(Kind::Entry, LOC_BOM, "?LOC:BOM", GROUP4).SetPicture("@s30").Bind(LOC.BOM);
    button(CALLLOOKUP_8, "?CALLLOOKUP:8", "...", GROUP4);
    w.Add(Kind::String, STRING15, "?STRING15", GROUP4).SetText("Location:");
    w.Add(Kind::Entry, LOC_LOCATIONID, "?LOC:LOCATIONID", GROUP4)
        .SetPicture("@s10")
        .Bind(LOC.LOCATIONID);
    button(CALLLOOKUP_9, "?CALLLOOKUP:9", "...", GROUP4);
    w.Add(Kind::String, STRING14, "?STRING14", GROUP4).SetText("Quantity:");
    w.Add(Kind::Entry, LOC_QUANTITY, "?LOC:QUANTITY", GROUP4)
        .SetPicture("@n25.4")
        .Bind(LOC.QUANTITY);
    w.Add(Kind::String, STRING16, "?STRING16", GROUP4).SetText("Unit ID:");
    w.Add(Kind::DropList, UNITID1, "?UNITID1", GROUP4).SetPicture("@s5").Bind(LOC.UNITID);

    // --- Detail Entries (conversion order) ---
    w.Add(Kind::Tab, DETAILENTRIES2_TAB, "?DETAILENTRIES2:TAB", SHEET1)
        .SetText("Detail Entries")
        .Hide();
    prompt(INT4_ORDERNO_PROMPT, "?INT4:ORDERNO:PROMPT", "Order No:", DETAILENTRIES2_TAB);
    w.Add(Kind::Entry, INT4_ORDERNO, "?INT4:ORDERNO", DETAILENTRIES2_TAB)
        .SetPicture("@s15")
        .Bind(INT4.OrderNo);
    button(CALLLOOKUP_10, "?CALLLOOKUP:10", "...", DETAILENTRIES2_TAB);
    prompt(INT4_COUNTERCOAID_PROMPT, "?INT4:COUNTERCOAID:PROMPT",
           "Order Line No:", DETAILENTRIES2_TAB);
    w.Add(Kind::Entry, INT4_COUNTERCOAID, "?INT4:COUNTERCOAID", DETAILENTRIES2_TAB)
        .SetPicture("@n-7")
        .Bind(INT4.CounterCOAID);
    w.Add(Kind::Group, GROUPORDER, "?GROUPORDER", DETAILENTRIES2_TAB).Hide();
    w.Add(Kind::String, VSOC_ITEMID, "?VSOC:ITEMID", GROUPORDER)
        .SetPicture("@s30")
        .Bind(vSOC.ItemID);
    w.Add(Kind::String, VSOC_LOCATIONID, "?VSOC:LOCATIONID", GROUPORDER)
        .SetPicture("@s10")
        .Bind(vSOC.LocationID);
    w.Add(Kind::String, VSOC_QTOUTSTANDING, "?VSOC:QTOUTSTANDING", GROUPORDER)
        .SetPicture("@n-25.4")
        .Bind(vSOC.QTOutstanding);
    w.Add(Kind::String, VSOC_UNITID, "?VSOC:UNITID", GROUPORDER)
        .SetPicture("@s5")
        .Bind(vSOC.UnitID);
    w.Add(Kind::String, VSOC_QTYOUTSTANDING, "?VSOC:QTYOUTSTANDING", GROUPORDER)
        .SetPicture("@n-25.4")
        .Bind(vSOC.QtyOutstanding);
    w.Add(Kind::String, VSOC_INVENTORY_UNIT, "?VSOC:INVENTORY_UNIT", GROUPORDER)
        .SetPicture("@s10")
        .Bind(vSOC.Inventory_Unit);
    prompt(AUTOPOPULATE2_PROMPT, "?AUTOPOPULATE2:PROMPT", "Method:", DETAILENTRIES2_TAB);
    {
        window::Control& m =
            w.Add(Kind::DropList, AUTOPOPULATE2, "?AUTOPOPULATE2", DETAILENTRIES2_TAB);
        m.Bind(LOC.Method2);
        m.AddEntry("Manual", "0");
        m.AddEntry("Use BOM", "1");
    }
    w.Add(Kind::Group, GROUPBOM, "?GROUPBOM", DETAILENTRIES2_TAB).Hide();
    w.Add(Kind::Check, COMPLOCFLAG__2, "?COMPLOCFLAG_:2", GROUPBOM)
        .SetText("Use other location for component")
        .Bind(LOC.COMPLOCFLAG_);
    w.Add(Kind::Entry, LOC_LOCATIONID2_2, "?LOC:LOCATIONID2:2", GROUPBOM)
        .SetPicture("@s10")
        .Bind(LOC.LOCATIONID2)
        .Hide();
    button(CALLLOOKUP_11, "?CALLLOOKUP:11", "...", GROUPBOM).Hide();
    w.Add(Kind::Entry, LOC_LOCATIONID_2, "?LOC:LOCATIONID:2", GROUPBOM)
        .SetPicture("@s10")
        .Bind(LOC.LOCATIONID);
    button(CALLLOOKUP_12, "?CALLLOOKUP:12", "...", GROUPBOM);
    w.Add(Kind::Group, GROUPQTY, "?GROUPQTY", DETAILENTRIES2_TAB).Disable();
    w.Add(Kind::Entry, LOC_QUANTITY_2, "?LOC:QUANTITY:2", GROUPQTY)
        .SetPicture("@n-25.4")
        .Bind(LOC.QUANTITY);
    w.Add(Kind::DropList, LOC_UNITID, "?LOC:UNITID", GROUPQTY).SetPicture("@s5").Bind(LOC.UNITID);
    w.Add(Kind::String, LOC_QTY, "?LOC:QTY", GROUPQTY).SetPicture("@n-25.4").Bind(LOC.QTY);
    w.Add(Kind::String, VSOC_INVENTORY_UNIT_2, "?VSOC:INVENTORY_UNIT:2", GROUPQTY)
        .SetPicture("@s10")
        .Bind(vSOC.Inventory_Unit);
    button(PROCESS, "?PROCESS", "&Process", DETAILENTRIES2_TAB).Disable();

    // --- Notes ---
    w.Add(Kind::Tab, TAB_HEADERNOTE, "?TAB3", SHEET1).SetText("&Header Note");
    w.Add(Kind::Text, INT4_HEADERNOTE, "?INT4:HEADERNOTE", TAB_HEADERNOTE).Bind(INT4.HeaderNote);
    w.Add(Kind::Tab, TAB_FOOTERNOTE, "?TAB4", SHEET1).SetText("&Footer Note");
    w.Add(Kind::Text, INT4_FOOTERNOTE, "?INT4:FOOTERNOTE", TAB_FOOTERNOTE).Bind(INT4.FooterNote);

    // --- E&xtra Fields ---
    w.Add(Kind::Tab, TAB8, "?TAB8", SHEET1).SetText("E&xtra Fields");
    w.Add(Kind::Group, GROUPEXT, "?GROUPEXT", TAB8);
    struct Extra {
        int group, name, entry, lookup, description;
        const char *groupUse, *nameUse, *entryUse, *lookupUse, *descriptionUse;
        values::CString<26>& caption;
        values::CString<81>& value;
        values::CString<256>& text;
    };
    const Extra extras[] = {
        {GROUPEXTRA1, ZQS_HDR1NAME, INT4_STRING1, CALLLOOKUP_2, ZQH_DESCRIPTION, "?GROUPEXTRA1",
         "?ZQS:HDR1NAME", "?INT4:STRING1", "?CALLLOOKUP:2", "?ZQH:DESCRIPTION", ZQS.Hdr1Name,
         INT4.String1, ZQH.Description},
        {GROUPEXTRA2, ZQS_HDR2NAME, INT4_STRING2, CALLLOOKUP_3, ZQH2_DESCRIPTION, "?GROUPEXTRA2",
         "?ZQS:HDR2NAME", "?INT4:STRING2", "?CALLLOOKUP:3", "?ZQH2:DESCRIPTION", ZQS.Hdr2Name,
         INT4.String2, ZQH2.Description},
        {GROUPEXTRA3, ZQS_HDR3NAME, INT4_STRING3, CALLLOOKUP_4, ZQH3_DESCRIPTION, "?GROUPEXTRA3",
         "?ZQS:HDR3NAME", "?INT4:STRING3", "?CALLLOOKUP:4", "?ZQH3:DESCRIPTION", ZQS.Hdr3Name,
         INT4.String3, ZQH3.Description},
        {GROUPEXTRA4, ZQS_HDR4NAME, INT4_STRING4, CALLLOOKUP_5, ZQH4_DESCRIPTION, "?GROUPEXTRA4",
         "?ZQS:HDR4NAME", "?INT4:STRING4", "?CALLLOOKUP:5", "?ZQH4:DESCRIPTION", ZQS.Hdr4Name,
         INT4.String4, ZQH4.Description},
    };
    for (const Extra& e : extras) {
        w.Add(Kind::Group, e.group, e.groupUse, GROUPEXT);
        w.Add(Kind::String, e.name, e.nameUse, e.group).SetPicture("@s25").Bind(e.caption);
        w.Add(Kind::Entry, e.entry, e.entryUse, e.group).SetPicture("@s80").Bind(e.value);
        button(e.lookup, e.lookupUse, "...", e.group);
        w.Add(Kind::String, e.description, e.descriptionUse, e.group)
            .SetPicture("@s100")
            .Bind(e.text);
    }
    w.Add(Kind::Group, GROUPEXTRA5, "?GROUPEXTRA5", GROUPEXT);
    w.Add(Kind::String, ZQS_HDR5NAME, "?ZQS:HDR5NAME", GROUPEXTRA5)
        .SetPicture("@s25")
        .Bind(ZQS.Hdr5Name);
    w.Add(Kind::Entry, INT4_NUMERIC1, "?INT4:NUMERIC1", GROUPEXTRA5)
        .SetPicture("@n-25.4")
        .Bind(INT4.Numeric1);
    w.Add(Kind::Group, EXTFIELD6GROUP, "?EXTFIELD6GROUP", GROUPEXT);
    w.Add(Kind::String, ZQS_HDRDATE1, "?ZQS:HDRDATE1", EXTFIELD6GROUP)
        .SetPicture("@s25")
        .Bind(ZQS.HdrDate1);
    w.Add(Kind::Entry, INT4_DATE1, "?INT4:DATE1", EXTFIELD6GROUP)
        .SetPicture("@d6-")
        .Bind(INT4.Date1);

    // Remarks and Approval tabs, entity and line sheet: the ids in HeaderTabControls' order.
    AddRemarksApprovalAndEntity(
        w,
        {SHEET1, TAB10, LIST_3, INSERT_2, CHANGE_2, DELETE_2, TAB9, LIST_2, GROUP3, STRING28,
         STRING29, STRING30, APPROVE, INT4_ENTITYID_PROMPT, INT4_ENTITYID, ZQE_DESCRIPTION, SHEET2,
         TAB6, TAB7},
        LOC.STRING28, LOC.STRING29, LOC.STRING30);
    w.Add(Kind::List, LIST, "?LIST")
        .SetFormat(
            "63L(2)|M~Item ID~@s30@100L(2)|M~Description~@s255@45L(2)|M~Location ID~@s10@"
            "75R(2)|M~Qty~L@n-25.4@24L(2)|M~Unit~@s5@63R(2)|M~Unit Price~@n-21.2@"
            "35R(2)|M~Pct %~@n10.4@70R(2)|M~Gross Amount~@n-21.2@")
        .Disable();
    button(INSERT, "?INSERT", "&Insert", 0).Disable();
    button(CHANGE, "?CHANGE", "&Change", 0).Disable();
    button(DELETE, "?DELETE", "&Delete", 0).Disable();
    prompt(LOC_QTYCONTROLTOTAL_PROMPT, "?LOC:QTYCONTROLTOTAL:PROMPT", "Qty Control Total:", 0);
    w.Add(Kind::String, LOC_QTYCONTROLTOTAL, "?LOC:QTYCONTROLTOTAL")
        .SetPicture("@n25.2")
        .Bind(LOC.QTYCONTROLTOTAL);
    prompt(GROSSAMT__PROMPT, "?GROSSAMT_:PROMPT", "Total Amount:", 0);
    w.Add(Kind::String, GROSSAMT_, "?GROSSAMT_").SetPicture("@n-21.2").Bind(LOC.GROSSAMT_);
    w.Add(Kind::Check, LOC_IMMEDIATEAPPROVE, "?LOC:IMMEDIATEAPPROVE")
        .SetText("Immediate Approve")
        .Bind(LOC.IMMEDIATEAPPROVE);
    w.Add(Kind::Group, ISSUEDCOMPONENTINSERT, "?ISSUEDCOMPONENTINSERT");
    w.Add(Kind::Group, ISSUEDCOMPONENTUPDATE, "?ISSUEDCOMPONENTUPDATE");
    w.Add(Kind::Group, ISSUEDCOMPONENTDELETE, "?ISSUEDCOMPONENTDELETE");
    w.Add(Kind::Group, PRODUCTRECEIPTINSERT, "?PRODUCTRECEIPTINSERT");
    w.Add(Kind::Group, PRODUCTRECEIPTUPDATE, "?PRODUCTRECEIPTUPDATE");
    w.Add(Kind::Group, PRODUCTRECEIPTDELETE, "?PRODUCTRECEIPTDELETE");
    button(OK, "?OK", "OK", 0).SetProp(prop::Default, 1);
    button(CANCEL, "?CANCEL", "Cancel", 0);
}

// One header row of `table` (by its declared name) fetched by KEY1 from its buffer; a row that
// is not there leaves the buffer cleared but for the key the caller set.
template <class Rec, class SetKey>
bool Read(Rec& rec, SetKey setKey, std::string_view key = "KEY1") {
    rec.Clear();
    setKey(rec);
    return FENTU::Access(rec).TryFetch(key) == FENTU::Level_Benign;
}

// What tells the item conversion's header form from the cost simulation's.
const HeaderFormKind kItemConversion{
    "fProduction",
    kProductionRightList,
    {INT4_TRTIME, INT4_TRNO, LIST, INSERT, CHANGE, DELETE, INSERT_2, CHANGE_2, DELETE_2, LIST_2,
     APPROVE, ISSUEDCOMPONENTINSERT, ISSUEDCOMPONENTUPDATE, ISSUEDCOMPONENTDELETE,
     PRODUCTRECEIPTINSERT, PRODUCTRECEIPTUPDATE, PRODUCTRECEIPTDELETE},
    {pr::InsertRemarks, pr::ChangeRemarks, pr::DeleteRemarks, pr::Price, pr::TrTime},
    {"INTransLotDtl", "INTransLot", "INTransFIFODtl", "INTransSQ", "ZQAdditionalRemarksDetail",
     "INTransDtl", "INTransHdrApproval"},
    63,
    {{INT4_ENTITYID, pr::EntityID},
     {INT4_ENTITYID_PROMPT, pr::EntityID},
     {ZQE_DESCRIPTION, pr::EntityID},
     {LOC_IMMEDIATEAPPROVE, pr::Immediate},
     {INSERT_2, pr::InsertRemarks},
     {CHANGE_2, pr::ChangeRemarks},
     {DELETE_2, pr::DeleteRemarks}},
    {PROCESS},
    false,
    true,
    true,
};

}  // namespace

// --- Construction -----------------------------------------------------------------------------

ProductionForm::ProductionForm(window::Window& w, std::int16_t voiding)
    : HeaderForm(w, kItemConversion), voiding_(voiding) {
    BuildControls(w, LOC);
    BuildRights();
    AddItem(toolbar_);
    AddItem(resizer_);
    namespace lk = production_lookups;
    lookups_.Add(lk::Project, [] { SelectZQProjects_Prod(); });
    lookups_.Add(lk::RatePeriod, [] { FENTU::SELECTVIEWXRRATE(INT4.XRPeriod); });
    lookups_.Add(lk::CostSimulation, [] { SelectCostSimulation(); });
    lookups_.Add(lk::OtherLocation, [] { IN_CHOOSE_LOCATIONPRD2(); });
    lookups_.Add(lk::CostSimulationItem, [] { SelectCostSimulationItem(INT4.InvoiceNo.View()); });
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
    BuildLookupRoads();
}

// The governed controls of the right list; the rules that combine a right with the window's
// state (the tab's list buttons, price columns, the time entry, the method group) are the test.
void ProductionForm::BuildRights() {
    using E = RightEffect;
    const RightControl controls[] = {
        {ISSUEDCOMPONENTINSERT, pr::InsertIssue, E::Hide},
        {ISSUEDCOMPONENTUPDATE, pr::ChangeIssue, E::Hide},
        {ISSUEDCOMPONENTDELETE, pr::DeleteIssue, E::Hide},
        {GROSSAMT_, pr::Price, E::Hide},
        {GROSSAMT__PROMPT, pr::Price, E::Hide},
        {GROUPEXT, pr::ExtraField, E::Disable},
        {GROUPEXTRA1, pr::ExtraField1, E::Hide},
        {GROUPEXTRA2, pr::ExtraField2, E::Hide},
        {GROUPEXTRA3, pr::ExtraField3, E::Hide},
        {GROUPEXTRA4, pr::ExtraField4, E::Hide},
        {GROUPEXTRA5, pr::ExtraField5, E::Hide},
        {GROUPCALC, pr::Calculation, E::Disable},
        {PRODUCTRECEIPTINSERT, pr::InsertReceipt, E::Hide},
        {PRODUCTRECEIPTUPDATE, pr::ChangeReceipt, E::Hide},
        {PRODUCTRECEIPTDELETE, pr::DeleteReceipt, E::Hide},
        {EXTFIELD6GROUP, pr::ExtraField6, E::Hide},
        {TAB10, pr::Remarks, E::Hide},
    };
    for (const RightControl& c : controls) rights.AddControl(c);
    rights.AddTest([this](RightsGuard&, window::Window&) { ApplyRightExtras(); });
}

void ProductionForm::ApplyRightExtras() {
    ApplySharedRights(lineList_, Win().Ctl(SHEET2).CurrentTab() != TAB7);
    if (!Has(pr::RestrictMethod) || Supervisor()) Win().Ctl(GROUPMETHOD).Enable();
}

void ProductionForm::EnableRightControls() {
    GiveBackSharedRights(lineList_);
    window::Window& w = Win();
    w.Ctl(LIST).Unhide();
    w.Ctl(GROUPMETHOD).Disable();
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
    AddUpdateFile(FENTU::Access(INT4));
    SetCancelControl(CANCEL);

    for (const char* table : {"BOMLIST",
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
                              "VSOCONVERSION"})
        UseTable(FENTU::RelationManager(table));
    UseTable(FENTU::RelationManager("VINTRANSDTLQTYCALC"), false);

    // The OK button runs its own checks before it starts the accept-all pass (TakeAccepted).
    SetOkControl(OK);
    Win().Ctl(OK).SetProp(prop::AcceptAll, 0);
    if (Request() == FENTU::ViewRecord) return GoOn;  // the window manager's view settings
    SetCancelAction(CancelAction::Confirm);
    if (Request() == FENTU::ChangeRecord && voiding_ == 1) {
        SetActions(false, true, false);
        SetCancelAction(CancelAction::Plain);
    }
    return GoOn;
}

int ProductionForm::InitWindow() {
    window::Window& w = Win();
    rights.Attach(w);
    INGlo.ItemID = values::CString<31>();
    // A view shows the stored header as it is now, like a change does.
    if (Request() == FENTU::ViewRecord) FENTU::Access(INT4).TryFetch("KEY1");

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
        LOC.RememberedMethod = 0;
    }
    LOC.Method = LOC.RememberedMethod;
    LOC.EnforceServerDate =
        FENTU::ConfigNumber(FENTU::GETCONFIG(0, "G", "G", "IN_ENFORCE_SERVER_DATE"));

    window::Control& list = w.Ctl(LIST);
    list.SetColumnPicture(6, GLO.PICTUREPRICE.Get() == 4 ? "@n-25.4" : "@n-25.2");
    const bool fourDecimals = FENTU::GETCONFIG("2", "G", "G", "IN_QtyFormat7") == "4";
    list.SetColumnPicture(4, fourDecimals ? "@n-25.4" : "@n-25.2");
    w.Ctl(LOC_QUANTITY).SetPicture(fourDecimals ? "@n25.4" : "@n25.2");
    w.Ctl(LOC_QTYCONTROLTOTAL).SetPicture(fourDecimals ? "@n25.4" : "@n25.2");

    LOC.ClearEntity = static_cast<std::int16_t>(
        FENTU::ConfigNumber(FENTU::GETCONFIG("0", "G", "G", "UseClearEntityOnTRType_")));
    LOC.CURRRATECOM = 1.0;
    LOC.ComponentTab = 1;
    LOC.IMMEDIATEAPPROVE = GLO.IMMEDIATEAPPROVE.Get();

    // The lists first: the new-document priming and the change set-up show totals and rows.
    SetupLineBrowse();
    SetupApprovalBrowse();
    SetupRemarksBrowse();
    lineList_.SetColumnWidth(7, 0);

    if (Request() == FENTU::InsertRecord)
        PrimeNewDocument();
    else if (Request() == FENTU::ChangeRecord)
        ChangeSetUp();
    ShowHeaderExtraFields();

    resizer_.Init(2, 1, 0);
    resizer_.SetParentDefaults(w);
    ApplyRights();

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
    if (INT4.Saved_ != 1 && INT4.Void_ == 0) {
        INT4.Saved_ = 1;
        WriteHeader();
    }
    LOC.IMMEDIATEAPPROVE = 0;
    w.Ctl(LOC_IMMEDIATEAPPROVE).Disable();
    w.Ctl(DETAILENTRIES_TAB).Hide();
    w.Ctl(LOC_TRTYPE).Disable();
    LOC.PrevTRType = INT4.TRType.SqlText();
    w.Ctl(INT4_XRPERIOD).Enable();
    w.Ctl(CALLLOOKUP_7).Enable();

    ReadType();
    LOC.TRTYPE = ZQT.Description.View();
    LOC.ProjectRequired = ZQT.ProjectRequired_;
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

    if (ZQT.OrderMode_ == 1 && !INT4.OrderNo.Empty() && INT4.CounterCOAID != 0) {
        LOC.ConversionOrderMode = 1;
        w.Ctl(DETAILENTRIES2_TAB).Unhide();
        w.Ctl(GROUPORDER).Unhide();
        for (int c : {INT4_ORDERNO, CALLLOOKUP_10, INT4_COUNTERCOAID}) w.Ctl(c).Disable();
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
    w.Ctl(INT4_ENTITYID).Disable(LOC.ClearEntity != 1);
    ApplyReadOnlyRule();

    LOC.PrevXRPeriod = INT4.XRPeriod;
    if (Read(ZQX4, [](auto& r) {
            r.XRPeriod = INT4.XRPeriod;
            r.Ccy1 = GLO.CCY1.Get().SqlText();
            r.Ccy2 = GLO.CCY2.Get().SqlText();
        }))
        LOC.STDRATECOM = ZQX4.Rate;
    Read(ZQX3, [](auto& r) { r.XRPeriod = INT4.XRPeriod; });
    LOC.PrevTrDate = INT4.TrDate;
    Read(ZQE, [](auto& r) { r.EntityID = INT4.EntityID.View(); });
    LOC.PrevEntityID = INT4.EntityID.View();
    ComputeLineTotals();
}

void ProductionForm::ApplyReadOnlyRule() {
    window::Window& w = Win();
    const std::int16_t status = ReadPeriodStatus();
    std::string failure;
    const bool locked = HeaderLocked(DocumentKind::ItemConversion, status, &failure);
    if (!failure.empty()) w.Message(failure, "File Error", window::Icon::Error);
    if (locked) {
        LockHeaderControls(true);
        w.Ctl(LIST).Enable();
        w.Ctl(CHANGE).Enable();
        if (INT4.Approved == 1) w.Ctl(TAB9).SetText("Approved");
    } else {
        SetLineControls(true);
    }
    if (RemarkEditsBlocked(INT4.Posted == 1, INT4.Void_ == 1, status)) {
        w.Ctl(INSERT_2).Disable();
        w.Ctl(DELETE_2).Disable();
    }
}

void ProductionForm::PrimeFields() {
    LOC.CURRRATECOM = 1.0;
    HeaderForm::PrimeFields();
}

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
    if (Read(
            INT6,
            [](auto& r) {
                r.SiteID = INT4.SiteID.View();
                r.Sys = INT4.Sys;
                r.ApproverID = values::Clip(GLO.CURRENTLOGIN.Get().View());
            },
            "KEY2") &&
        LOC.IMMEDIATEAPPROVE == 1 && !Win().Ctl(LOC_IMMEDIATEAPPROVE).Hidden()) {
        LOC.MyApproverNo = INT6.ApproverNo;
        LOC.MyGroupNo = INT6.GroupNo;
        ApproverContext context = Approver();
        ApproveOnSave(context, LOC.OnSaveGroup);
        LOC.Sequential = context.Sequential;
    }
}

void ProductionForm::PrimeNextDocument() {
    SetupLineBrowse();
    lineList_.Reset(true);
    SetupApprovalBrowse();
    approverList_.Reset(true);
    SetupRemarksBrowse();
    remarkList_.Reset(true);
    PrimeNewDocument();
    ShowHeaderExtraFields();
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
    if (!Win().IsOpen() || Request() == FENTU::ViewRecord) return;
    const bool changeTrDate = Has(pr::ChangeTrDate), supervisor = Supervisor();
    LOC.DateRestricted =
        DateRestricted(Inserting(), changeTrDate, supervisor, LOC.EnforceServerDate) ? 1 : 0;
    if (auto readOnly =
            DateEntryReadOnly(Inserting(), changeTrDate, supervisor, LOC.EnforceServerDate))
        Win().Ctl(INT4_TRDATE).SetProp(prop::ReadOnly, *readOnly ? 1 : 0);
}

void ProductionForm::GainedFocus() {
    RefreshRights();
    const bool begun = ApprovalBegun();
    Win()
        .Ctl(INT4_ENTITYID)
        .Disable(!(INT4.Approved != 1 && INT4.Void_ != 1 && LOC.ClearEntity == 1 && !begun));
}

int ProductionForm::TakeSelected() {
    if (Field() == INT4_TRDATE && !InAcceptAllPass() && LOC.PrevTrDate.IsNull() &&
        !INT4.TrDate.IsNull())
        Win().Post(ev::Accepted, INT4_TRDATE);
    return GuardedWindow::TakeSelected();
}

bool ProductionForm::ApproveOpen(bool) const {
    return LOC.PeriodStatus == 0 && INT4.Posted != 1 && INT4.Void_ != 1;
}

int ProductionForm::TakeNewSelection() {
    const int rc = GuardedWindow::TakeNewSelection();
    if (Field() != SHEET2) return rc;
    LOC.ComponentTab = Win().Ctl(SHEET2).CurrentTab() == TAB7 ? 0 : 1;
    ComputeLineTotals();
    FilterLines();
    Reset(true);
    lineList_.SetColumnWidth(7, LOC.ComponentTab == 1 ? 0 : 46);
    return rc;
}

void ProductionForm::Reset(bool force) {
    if (InAcceptAllPass()) return GuardedWindow::Reset(force);
    ReadType();
    if (!lineSumsRead_) ReadLineSums();
    Read(ZQX3, [](auto& r) { r.XRPeriod = INT4.XRPeriod; });
    GuardedWindow::Reset(force);
}

void ProductionForm::ReadLineSums() {
    Read(VSUMDTL2, [](auto& r) {
        r.SiteID = INT4.SiteID.View();
        r.Sys = INT4.Sys;
    });
}

// --- Small shared routines --------------------------------------------------------------------

std::int16_t ProductionForm::ReadPeriodStatus() {
    Read(ZQP, [](auto& r) { r.PeriodID = GLO.CURRENTPERIOD.Get(); });
    LOC.PeriodStatus = ZQP.INStatus;
    return LOC.PeriodStatus;
}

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
    window::Window w("Update Item Conversion", "fProduction");
    ProductionForm form(w, voiding);
    RunWindow("fProduction", form);
}

}  // namespace ZEMBRALOKUT
