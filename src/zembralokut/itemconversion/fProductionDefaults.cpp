// What the header form shows before the user types: a new document's defaults (keys, server date
// and time, type, entity, calculation, method, direction) and the controls of a fresh entry, and
// which header extra fields the setup offers. The handlers that follow are fProductionFields.cpp's.
#include "platform/values/Picture.h"
#include "platform/values/Text.h"
#include "platform/window/Window.h"
#include "suite/fentu/GETCONFIG.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "zembralokut/documents/HeaderFormRules.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/ModuleValues.h"
#include "zembralokut/itemconversion/fProductionForm.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GLO;
namespace ev = window::ev;
namespace prop = window::prop;
namespace pr = production_rights;

// One row under the 'Item Conversion' transcode is enough to switch an id on; the `exists` wrapper
// yields at most one row however many match.
bool Switched(const std::string& id) {
    return Exists(FileErrorChecks,
                  "select 1 where exists (select 1 from DBA.ZQHeaderTransaction where ID = ? and "
                  "Transcode = 'Item Conversion')",
                  {id});
}

}  // namespace

// The steps run in dependency order: the keys and the server's date first, then the type, and only
// after it the entity, because the type may supply the entity. The direction comes last, so
// neither branch of the type check decides it.
void ProductionForm::PrimeNewDocument() {
    window::Window& w = Win();
    INT4.Saved_ = 0;

    for (int c : {GROUPORDER, COPYFROMSIMULATION_GROUP, GROUP4, GROUP3}) w.Ctl(c).Hide();
    // Hiding and enabling are separate states. AfterGeneration disables some of these groups once
    // lines exist, so they are enabled here even while hidden; a later Unhide then shows them
    // ready for input.
    for (int c : {GROUP4, GROUPBOM, COPYFROMSIMULATION_GROUP, GROUPORDER}) w.Ctl(c).Enable();
    w.Ctl(GROUPQTY).Unhide().Disable();
    for (int c : {PROCESS, INT4_TRNO, INT4_XRPERIOD, CALLLOOKUP_7, APPROVE}) w.Ctl(c).Disable();
    SetLineControls(false);
    // A processed conversion order leaves this entry and its button disabled, so a new document
    // has to open them again.
    w.Ctl(INT4_ORDERNO).Enable();
    w.Ctl(CALLLOOKUP_10).Enable();

    INT4.ManualCalc_ = GLO.CALCITEMCONVERTION.Get();
    LOC.BOM = "";
    LOC.QUANTITY = 0;
    LOC.QTY = 0;
    LOC.LOCATIONID = "";
    LOC.LOCATIONID2 = "";
    LOC.UNITID = "";
    LOC.InventoryUnit = "";
    LOC.UnitSetID = "";
    LOC.COMPLOCFLAG_ = 0;
    LOC.FINISHEDGOOD = "";
    INT4.InvoiceNo = "";
    LOC.USEOTHERLOC4COMP = 0;
    LOC.COMPLOC = "";
    LOC.Method2 = 0;
    LOC.STDRATECOM = 0.0;

    PrimeHeaderKeys();
    INT4.CurrencyID = GLO.CCY1.Get().SqlText();
    LOC.CURRRATECOM = 1.0;
    // The balance check for disassembling reads this shared item, so the last document's item must
    // not linger in it.
    INGlo.ItemID = values::CString<31>();

    // The method carries over from the remembered one, and its groups must be shown to match: 1
    // shows the bill-of-materials inputs, 2 the cost simulation's, anything else neither.
    LOC.Method = LOC.RememberedMethod;
    switch (LOC.Method) {
        case 1:
            w.Ctl(GROUP4).Unhide().Enable();
            w.Ctl(COPYFROMSIMULATION_GROUP).Hide();
            break;
        case 2:
            INGlo.ConvertType = std::int16_t{1};
            w.Ctl(GROUP4).Hide().Disable();
            w.Ctl(COPYFROMSIMULATION_GROUP).Unhide();
            break;
        default:
            w.Ctl(GROUP4).Hide().Disable();
            w.Ctl(COPYFROMSIMULATION_GROUP).Hide();
    }

    w.Ctl(SHEET2).SetCurrentTab(TAB6);
    w.Post(ev::NewSelection, SHEET2);

    LOC.IMMEDIATEAPPROVE = GLO.IMMEDIATEAPPROVE.Get();
    // With the setup value 0 the user cannot tick immediate approval; with another value the
    // control is left as it stands.
    if (LOC.IMMEDIATEAPPROVE == 0) w.Ctl(LOC_IMMEDIATEAPPROVE).Disable();

    LOC.ProjectRequired = 0;
    LOC.PrevProjectID = "";
    ZQP2.Description = "";
    for (int c : {INT4_PROJECTID, CALLLOOKUP, INT4_PROJECTID_PROMPT}) w.Ctl(c).Hide();
    w.Ctl(OK).Disable();
    LOC.PrevTrDate = values::Date();

    // The server's date and time: the document is dated as the database sees the day.
    DateFromServer();
    LOC.ServerDate = INT4.TrDate;

    // The right, the supervisor or an enforcement value of 0 each lift the restriction. Without
    // them and with EnforceServerDate 1, DateRestricted becomes 1 and both day limits are loaded,
    // yet the field stays writable. With any other value the block is skipped and the date control
    // is not touched.
    const bool free = Has(pr::ChangeTrDate) || Supervisor() || LOC.EnforceServerDate == 0;
    LOC.DateRestricted = free ? 0 : 1;
    if (free || LOC.EnforceServerDate == 1) {
        if (!free) {
            LOC.Backdated = FENTU::ConfigNumber(FENTU::GETCONFIG(0, "G", "G", "ItemBackdated"));
            LOC.Postdated = FENTU::ConfigNumber(FENTU::GETCONFIG(0, "G", "G", "ItemPostdated"));
        }
        w.Ctl(INT4_TRDATE).SetProp(prop::ReadOnly, 0);
        // The date just set goes through the same accepted event as a typed one.
        w.Post(ev::Accepted, INT4_TRDATE);
    }

    TimeFromServer();

    LOC.PrevXRPeriod = 0;
    INT4.PriceID = "";
    INT4.EntityID = GLO.CURRENTENTITYID.Get().View();

    // The default type, when the login may use it for an item conversion.
    const bool usable = Read(ZQT, [](auto& r) { r.TrType = INT4.TRType.SqlText(); }) &&
                        Read(
                            ZQTU,
                            [](auto& r) {
                                // The login is part of this key, so a default type without a row
                                // for the current login is unusable. The && chain reaches the
                                // type's own tests only after both reads succeed.
                                r.TrType = GLO.INTRTYPE.Get().SqlText();
                                r.LoginID = values::Clip(GLO.CURRENTLOGIN.Get().View());
                            },
                            "PK") &&
                        ZQT.TransCode == tables::kProduction && ZQT.Budget_ == 0;
    if (!usable) {
        LOC.TRTYPE = "";
    } else {
        LOC.TRTYPE = ZQT.Description.View();
        // With ClearEntity 1 the entity set above stays. Otherwise the type's own entity wins, and
        // a type without one falls back to the current entity.
        if (LOC.ClearEntity == 1)
            INT4.TRType = ZQT.TrType.View();
        else
            INT4.EntityID =
                ZQT.EntityID.Empty() ? GLO.CURRENTENTITYID.Get().View() : ZQT.EntityID.View();
        // ConversionOrderMode steers more than the tabs: with 1, GenerationInputs takes Method2
        // instead of Method, and field changes no longer explode the bill by themselves.
        // AUTOPOPULATE2 stays disabled until OrderNoAccepted finds an order line.
        if (ZQT.OrderMode_ == 1) {
            LOC.CREATEITEM_ = 1;
            LOC.ConversionOrderMode = 1;
            w.Ctl(DETAILENTRIES2_TAB).Unhide();
            w.Ctl(DETAILENTRIES_TAB).Hide();
            w.Ctl(AUTOPOPULATE2).Disable();
        } else {
            LOC.ConversionOrderMode = 0;
            w.Ctl(DETAILENTRIES_TAB).Unhide();
            w.Ctl(DETAILENTRIES2_TAB).Hide();
            w.Ctl(AUTOPOPULATE2).Enable();
        }
        // The number entry was disabled above; only a type whose Numbering is "1" opens it for
        // typing.
        if (ZQT.Numbering.SqlText() == "1") w.Ctl(INT4_TRNO).Enable();
        LOC.PrevTRType = INT4.TRType.SqlText();
        LOC.ProjectRequired = ZQT.ProjectRequired_;
        if (LOC.ProjectRequired == 1)
            for (int c : {INT4_PROJECTID, CALLLOOKUP, INT4_PROJECTID_PROMPT}) w.Ctl(c).Unhide();
    }

    LOC.PrevEntityID = INT4.EntityID.View();
    // Loads the entity row for the final choice, so it must follow the type's branch.
    Read(ZQE, [](auto& r) { r.EntityID = INT4.EntityID.View(); });
    w.Ctl(INT4_ENTITYID).Disable(LOC.ClearEntity != 1);

    // Set after the type's branches so that a new document starts as assembling whichever was
    // taken; the caption below must agree with this value.
    LOC.CREATEITEM_ = 1;
    INGlo.ConvertType = std::int16_t{1};
    w.Ctl(CREATEITEM_).Unhide();
    w.Ctl(STRING13).SetText("Item to Assemble");
    ReadPeriodStatus();
    w.Redisplay();
}

void ProductionForm::ShowHeaderExtraFields() {
    window::Window& w = Win();
    // `coalesce` makes a null name count as an empty one, so the tab appears when at least one of
    // the six names holds text.
    const bool any = Exists(StopChecks,
                            "select 1 where exists (select 1 from DBA.ZQSetup where ID = 1 and "
                            "(coalesce(Hdr1Name, '') <> '' or coalesce(Hdr2Name, '') <> '' or "
                            "coalesce(Hdr3Name, '') <> '' or coalesce(Hdr4Name, '') <> '' or "
                            "coalesce(Hdr5Name, '') <> '' or coalesce(HdrDate1, '') <> ''))");
    w.Ctl(TAB8).Hide(!any);
    Read(ZQS, [](auto& r) { r.ID = 1; });

    struct Field {
        // The name is a reference into ZQS but the lookup flag is a copy, so the setup row must be
        // read before the array is built.
        const values::CString<26>& name;
        std::int16_t lookup;
        int caption, entry, button, description;
    };
    const Field fields[] = {
        {ZQS.Hdr1Name, ZQS.lookup1, ZQS_HDR1NAME, INT4_STRING1, CALLLOOKUP_2, ZQH_DESCRIPTION},
        {ZQS.Hdr2Name, ZQS.lookup2, ZQS_HDR2NAME, INT4_STRING2, CALLLOOKUP_3, ZQH2_DESCRIPTION},
        {ZQS.Hdr3Name, ZQS.lookup3, ZQS_HDR3NAME, INT4_STRING3, CALLLOOKUP_4, ZQH3_DESCRIPTION},
        {ZQS.Hdr4Name, ZQS.lookup4, ZQS_HDR4NAME, INT4_STRING4, CALLLOOKUP_5, ZQH4_DESCRIPTION},
    };
    for (int n = 1; n <= 4; ++n) {
        const Field& f = fields[n - 1];
        // A field needs both a name in the setup and its switch. For n = 2 the switch is "HT2":
        // with Hdr2Name filled and that row present, caption and entry are shown.
        const bool shown = !f.name.Empty() && Switched("HT" + std::to_string(n));
        w.Ctl(f.caption).Hide(!shown);
        w.Ctl(f.entry).Hide(!shown);
        // The button and the description also need the lookup flag at 1; without it the entry is
        // plain text.
        w.Ctl(f.button).Hide(!(shown && f.lookup == 1));
        w.Ctl(f.description).Hide(!(shown && f.lookup == 1));
    }
    // The numeric and the date field follow the same rule with one switch each, and have no lookup
    // to show.
    const bool numeric = !ZQS.Hdr5Name.Empty() && Switched("NHT");
    w.Ctl(ZQS_HDR5NAME).Hide(!numeric);
    w.Ctl(INT4_NUMERIC1).Hide(!numeric);
    const bool date = !ZQS.HdrDate1.Empty() && Switched("DHT");
    w.Ctl(ZQS_HDRDATE1).Hide(!date);
    w.Ctl(INT4_DATE1).Hide(!date);

    // The codes' descriptions; a code no longer in its table shows none.
    Read(ZQH, [](auto& r) { r.ID = INT4.String1.View(); });
    // Read even when the field is hidden, so each description buffer follows the document's code.
    Read(ZQH2, [](auto& r) { r.ID = INT4.String2.View(); });
    Read(ZQH3, [](auto& r) { r.ID = INT4.String3.View(); });
    Read(ZQH4, [](auto& r) { r.ID = INT4.String4.View(); });
    w.Redisplay();
}

}  // namespace ZEMBRALOKUT
