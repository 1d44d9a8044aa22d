// The header form's ways to lines beyond typing them: the method, the copy from a cost
// simulation, the bill-of-materials inputs with their location rules, and the conversion-order
// tab with its Process button. The generation itself is ProductionLineGeneration's.
#include "platform/values/Text.h"
#include "platform/window/Window.h"
#include "suite/fentu/GETCONFIG.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/korvelanti/Conversion.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "suite/tables/Views.h"
#include "zembralokut/documents/HeaderFormLookups.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/ModuleValues.h"
#include "zembralokut/frame/WindowProtocol.h"
#include "zembralokut/itemconversion/fProductionForm.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GLO;
using FENTU::GoOn;
using FENTU::Refused;
namespace ev = window::ev;

// Besides answering, this leaves the row in the INL buffer, which LocationFitsRole and the
// callers' own tests then judge.
bool ReadLocation(std::string_view id) {
    return Read(INL, [&](auto& r) { r.LocationID = id; });
}

// The row stays in INI26, where callers read its type, blocking, unit set and inventory unit.
bool ReadItem(std::string_view id) {
    return Read(INI26, [&](auto& r) { r.ItemID = id; });
}

// A location field of the form and the lookup that fills it.
template <class Text>
LookupField LocationField(int control, Text& value) {
    // The callbacks hold `value` by reference, so the field passed in must outlive the road built
    // from this. They prime the lookup's key, take over the chosen row, and answer 0 only when the
    // location exists.
    return LookupField{control, [&value] { INL.LocationID = values::Clip(value.View()); },
                       [&value] { value = INL.LocationID.View(); },
                       [&value] { return ReadLocation(values::Clip(value.View())) ? 0 : 35; }};
}

// Trailing zeros go only behind a decimal point: "12.500" becomes "12.5" and "12.000" becomes
// "12", while "1200" returns early and keeps its zeros.
std::string PlainNumber(const values::Decimal& v) {
    std::string s = v.ToString();
    if (s.find('.') == std::string::npos) return s;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

// Tells AfterGeneration which source produced the lines, and so which controls to close.
enum Generation { Explosion = 0, Copy = 1, Order = 2 };

}  // namespace

// --- Inputs of the generation -----------------------------------------------------------------

LineGenerationInputs ProductionForm::GenerationInputs() const {
    // The shared bill inputs come first and the form's own values are laid over them. With
    // ConversionOrderMode 1, Method 2 and Method2 1, the method passed on is 1. The order's
    // inventory unit comes from the vSOC buffer, so the order line must have been read before.
    LineGenerationInputs in = HeaderBomInputs(LOC);
    in.method = LOC.ConversionOrderMode == 1 ? LOC.Method2 : LOC.Method;
    in.useOtherLoc4Comp = LOC.USEOTHERLOC4COMP;
    in.compLoc = values::Clip(LOC.COMPLOC.View());
    in.conversionOrderMode = LOC.ConversionOrderMode;
    in.unitSetId = values::Clip(LOC.UnitSetID.View());
    in.orderInventoryUnit = values::Clip(vSOC.Inventory_Unit.View());
    return in;
}

// All three generations end here. Once lines exist, their totals are computed and OK opens, and
// the inputs that made them are closed so that the same source is not run a second time into the
// document.
void ProductionForm::AfterGeneration(const GenerationOutcome& outcome, int kind) {
    window::Window& w = Win();
    if (outcome.result == GenerationResult::Generated) {
        ComputeLineTotals();
        SetLineControls(true);
        w.Ctl(OK).Enable();
        // An explosion closes its inputs only under Method 1, the method whose groups are on show.
        if (kind == Explosion && LOC.Method == 1) {
            w.Ctl(AUTOPOPULATE).Disable();
            w.Ctl(GROUP4).Hide().Disable();
            w.Ctl(CREATEITEM_).Hide();
        } else if (kind == Copy) {
            w.Ctl(AUTOPOPULATE).Disable();
            w.Ctl(COPYFROMSIMULATION_GROUP).Disable();
        } else if (kind == Order) {
            // The order number is locked along with Process, because the lines now belong to that
            // order line.
            for (int c : {AUTOPOPULATE2, PROCESS, INT4_ORDERNO, CALLLOOKUP_10}) w.Ctl(c).Disable();
            w.Ctl(GROUPBOM).Hide().Disable();
            w.Ctl(GROUPQTY).Hide().Disable();
            // Reads the order line again by number and line, so the reset below redraws from a
            // fresh row.
            Read(
                vSOC,
                [](auto& r) {
                    r.TRNo = INT4.OrderNo.View();
                    r.LineNo = INT4.CounterCOAID;
                },
                "FK_ORDERDTL");
            Reset(true);
        }
    }
    // Honoured whatever the result, so a refused generation can still send the user to the
    // quantity. The order tab has its own quantity control.
    if (outcome.selectQuantity) w.Select(kind == Order ? LOC_QUANTITY_2 : LOC_QUANTITY);
    if (outcome.resetWindow || outcome.result == GenerationResult::Generated) Reset(true);
}

// The inputs are collected anew at each call, so a handler must store its changed field before
// calling.
void ProductionForm::RunExplosion() {
    AfterGeneration(ExplodeBOMToLines(GenerationInputs(), &Win()), Explosion);
}

void ProductionForm::RunCopy() {
    AfterGeneration(CopyFromCostSimulation(GenerationInputs(), &Win()), Copy);
}

// The button is judged on the same collected inputs that the Process step later hands over, so
// this must be called after a change to them.
void ProductionForm::EnableProcess() {
    Win().Ctl(PROCESS).Disable(!EnableProcessButton(GenerationInputs()));
}

// --- Location rules ---------------------------------------------------------------------------

bool ProductionForm::LocationAtDocument(std::string_view locationId) {
    // Follows the location to its warehouse and compares the warehouse's site and entity with the
    // document's. INL and INW stay filled on success, and the COMPLOC check relies on both.
    if (!ReadLocation(locationId)) return false;
    const std::string warehouse = values::Clip(INL.WarehouseID.View());
    if (!Read(INW, [&](auto& r) { r.ID = warehouse; })) return false;
    const std::string entity = values::Clip(INW.EntityID.View());
    // The entity bounds are inclusive and compared as text: between "10" and "20", "15" and "100"
    // pass, while "9" does not.
    return INW.SiteID == INT4.SiteID && entity >= values::Clip(GLO.ENTITY1.Get().View()) &&
           entity <= values::Clip(GLO.ENTITY2.Get().View());
}

// The location now in the INL buffer, for its role by the direction: assembling, the main
// location receives the item and the other one issues the components; disassembling, the main
// one issues the item (which must have a balance there) and the other one receives.
bool ProductionForm::LocationFitsRole(bool mainLocation) {
    // A receiving location must be unblocked and not of type 2, the transit type; an issuing one
    // must also have QA_ at 0.
    const bool usable = INL.Blocked == 0 && INL.LocationType != 2;
    const bool issues = usable && INL.QA_ == 0;
    switch (LOC.CREATEITEM_) {
        case 1:
            return mainLocation ? usable : issues;
        case 2: {
            if (!mainLocation) return usable;
            if (!issues) return false;
            // The balance is looked up for the shared INGlo item in the document's period, so that
            // item has to be set before this runs, as BomAccepted does.
            const std::string item = values::Clip(INGlo.ItemID.Get().View());
            const std::string location = values::Clip(INL.LocationID.View());
            return Read(INI27, [&](auto& r) {
                r.ItemID = item;
                r.LocationID = location;
                r.PeriodID = INT4.PeriodID;
            });
        }
        // Without a known direction there is no role to test, so the location passes.
        default:
            return true;
    }
}

int ProductionForm::LocationAccepted(bool mainLocation) {
    window::Window& w = Win();
    const int control = mainLocation ? LOC_LOCATIONID : LOC_LOCATIONID2;
    const std::string id =
        values::Clip(mainLocation ? LOC.LOCATIONID.View() : LOC.LOCATIONID2.View());
    // The order matters: LocationAtDocument loads the INL row that LocationFitsRole judges, and &&
    // keeps the second test from running on a row that failed the first.
    if (LocationAtDocument(id) && LocationFitsRole(mainLocation)) {
        // With a conversion order, lines come only from Process, so accepting a location there
        // does not explode the bill.
        if (LOC.ConversionOrderMode == 0) RunExplosion();
        return GoOn;
    }
    if (mainLocation)
        LOC.LOCATIONID = "";
    else
        LOC.LOCATIONID2 = "";
    // The rejected value is blanked and the cursor held, so a location that failed does not remain
    // as an input.
    w.Redisplay(control);
    w.Select(control);
    return Refused;
}

// --- The item to assemble ---------------------------------------------------------------------

int ProductionForm::BomAccepted() {
    // Works in two stages. Outside the accept-all pass, a new item is vetted and everything that
    // depends on it is checked again; then, in the pass as well, the field must hold an existing
    // item or be allowed to stay empty.
    window::Window& w = Win();
    if (!InAcceptAllPass()) {
        INT4.ConvertType = LOC.CREATEITEM_;
        const std::string bom = values::Clip(LOC.BOM.View());
        const bool found = !bom.empty() && ReadItem(bom);
        // Only an unblocked item of type 2, the manufactured one, can be assembled. Anything else
        // is blanked without returning, and the second stage then decides whether an empty field
        // is acceptable.
        if (!found || INI26.ItemType != 2 || INI26.Blocked != 0) {
            LOC.BOM = "";
            INGlo.ItemID = values::CString<31>();
            w.Redisplay();
        } else {
            // Standard-valued items are turned back at once, before the shared item, units or
            // locations are touched.
            if (INI26.ValueMtd.SqlText() == "STD") {
                w.Message("Item STD Cannot be Selected", "Warning", window::Icon::Error);
                LOC.BOM = "";
                w.Redisplay(LOC_BOM);
                w.Select(LOC_BOM);
                return Refused;
            }
            // Must precede the location checks below, which look for this item's balance when
            // disassembling.
            INGlo.ItemID = values::CString<31>(bom);
            LOC.InventoryUnit = INI26.Inventory_Unit.View();
            // When the unit set changes, the chosen unit survives only if the new set also has it.
            // A unit "BOX" stays when the new set lists BOX and is blanked otherwise.
            if (INI26.UnitSetID != LOC.UnitSetID) {
                LOC.UnitSetID = INI26.UnitSetID.View();
                if (!LOC.UNITID.Empty() && !Read(
                                               INU3,
                                               [this](auto& r) {
                                                   r.UnitSetID = LOC.UnitSetID.View();
                                                   r.UnitID = LOC.UNITID.SqlText();
                                               },
                                               "FK3")) {
                    LOC.UNITID = "";
                    w.Redisplay();
                    Reset(true);
                }
            }
            // The role can depend on the item: when disassembling, a location with a balance for
            // the former item may have none for this one. Site and entity do not depend on the
            // item, so they are not tested again.
            if (!ReadLocation(values::Clip(LOC.LOCATIONID.View())) || !LocationFitsRole(true)) {
                LOC.LOCATIONID = "";
                w.Redisplay();
            }
            // The second location counts only while its flag is on; otherwise its value is left
            // alone.
            if (LOC.COMPLOCFLAG_ == 1 &&
                (!ReadLocation(values::Clip(LOC.LOCATIONID2.View())) || !LocationFitsRole(false))) {
                LOC.LOCATIONID2 = "";
                w.Redisplay();
            }
            // Runs last, once item, unit and locations agree with each other.
            if (LOC.ConversionOrderMode == 0) RunExplosion();
        }
    }
    if (LOC.BOM.Empty() && !w.Ctl(LOC_BOM).Required()) {
        Reset(false);
        return GoOn;
    }
    if (ReadItem(values::Clip(LOC.BOM.View()))) {
        Reset(false);
        return GoOn;
    }
    // An unknown code opens the lookup primed with what was typed. A choice replaces it; leaving
    // without one keeps the cursor here and refuses the field.
    INI26.ItemID = values::Clip(LOC.BOM.View());
    if (Run(production_lookups::ItemToAssemble, FENTU::SelectRecord) == FENTU::RequestCompleted) {
        LOC.BOM = INI26.ItemID.View();
        Reset(false);
        return GoOn;
    }
    w.Select(LOC_BOM);
    return Refused;
}

// --- Cost simulation --------------------------------------------------------------------------

int ProductionForm::InvoiceNoAccepted() {
    window::Window& w = Win();
    // The tests narrow step by step, each run only if the one before passed, and every failure
    // ends in the single refusal below. First the simulation must exist and be approved, not void,
    // and have RO_ at 0.
    const std::string number = values::Clip(INT4.InvoiceNo.View());
    bool accepted = !number.empty() &&
                    Read(
                        COS, [&](auto& r) { r.TrNo = number; }, "TRNO_") &&
                    COS.Approved == 1 && COS.Void_ == 0 && COS.RO_ == 0;
    // Its type must also be a budget type under transcode 7; a null Budget_ counts as 0 and fails.
    if (accepted)
        accepted = Exists(StopChecks,
                          "select 1 where exists (select 1 from DBA.ZQTRType where TrType = ? and "
                          "TransCode = 7 and coalesce(Budget_, 0) = 1)",
                          {values::Clip(COS.TRType.SqlText())});
    if (accepted) {
        // A simulation without a project is refused, as is one whose project is closed. The read
        // leaves the project in ZQP2.
        const std::string project = values::Clip(COS.ProjectID.View());
        accepted = !project.empty() && Read(ZQP2, [&](auto& r) { r.ProjectID = project; }) &&
                   ZQP2.Closed == 0;
    }
    if (!accepted) {
        INT4.InvoiceNo = "";
        w.Redisplay();
        w.Select(INT4_INVOICENO);
        return Refused;
    }
    // The document takes over the simulation's project before the copy runs, so the generated
    // lines belong to a header that already has it.
    INT4.ProjectID = COS.ProjectID.View();
    w.Redisplay();
    RunCopy();
    return GoOn;
}

// --- Conversion order -------------------------------------------------------------------------

int ProductionForm::OrderNoAccepted() {
    // Two stages: a line whose request was completed is first tested for eligibility, then the
    // order line is read by its key and either fills or empties the order inputs.
    window::Window& w = Win();
    ReadItem(values::Clip(vSOC.ItemID.View()));
    if (FENTU::GLOBALRESPONSE == FENTU::RequestCompleted) {
        // Both halves of the key are cleared together. The empty number then sends the second
        // stage into its not-found branch, so a rejected order also loses its quantity and
        // controls.
        auto clear = [] {
            INT4.OrderNo = "";
            INT4.CounterCOAID = 0;
        };
        // The item group must lie within RANGE1 to RANGE2, both ends included, and a blocked item
        // is refused whatever its group.
        if (INI26.ItemGroupID < GLO.RANGE1.Get() || INI26.ItemGroupID > GLO.RANGE2.Get() ||
            INI26.Blocked != 0) {
            w.Message("Item " + values::Clip(vSOC.ItemID.View()) +
                          " is blocked or item group is not within permitted range (see setup)",
                      "Warning", window::Icon::Error);
            // The item type matters only when the bill is used: with Method2 0 any type goes on to
            // the location test, with Method2 1 only type 2 does.
            clear();
        } else if (LOC.Method2 != 1 || INI26.ItemType == 2) {
            // The reads run left to right, each supplying the key for the next: location, then its
            // warehouse. The order's location must meet the same site, entity and receiving
            // conditions as one entered by hand.
            const bool atSite =
                ReadLocation(values::Clip(vSOC.LocationID.View())) &&
                Read(INW, [](auto& r) { r.ID = INL.WarehouseID.View(); }) &&
                INW.SiteID == INT4.SiteID &&
                values::Clip(INW.EntityID.View()) >= values::Clip(GLO.ENTITY1.Get().View()) &&
                values::Clip(INW.EntityID.View()) <= values::Clip(GLO.ENTITY2.Get().View()) &&
                INL.Blocked == 0 && INL.LocationType != 2;
            if (!atSite) {
                w.Message("Location " + values::Clip(vSOC.LocationID.View()) +
                              " is blocked or location type is transit |or SiteID, EntityID does "
                              "not match.",
                          "Warning", window::Icon::Error);
                clear();
            }
        } else {
            w.Message("To use BOM feature, item type must be \"Manufactured\"", "Warning",
                      window::Icon::Error);
            clear();
        }
        w.Redisplay();
    }
    const bool found = Read(
        vSOC,
        [](auto& r) {
            r.TRNo = INT4.OrderNo.View();
            r.LineNo = INT4.CounterCOAID;
        },
        "FK_ORDERDTL");
    // Without an order line there is nothing to process, so the quantities and unit are emptied
    // and the bill option is switched back to 0 along with its group.
    if (!found || INT4.OrderNo.Empty()) {
        w.Ctl(GROUPORDER).Hide();
        LOC.QUANTITY = 0;
        LOC.QTY = 0;
        LOC.UNITID = "";
        w.Ctl(GROUPQTY).Disable();
        w.Ctl(PROCESS).Disable();
        if (LOC.Method2 == 1) {
            LOC.Method2 = 0;
            w.Ctl(GROUPBOM).Hide().Disable();
        }
        w.Ctl(AUTOPOPULATE2).Disable();
    } else {
        // The order line becomes the starting point for every input. QUANTITY is counted in the
        // order's unit, QTY in the inventory unit; the quantity entry later recomputes QTY from
        // QUANTITY.
        LOC.BOM = vSOC.ItemID.View();
        LOC.LOCATIONID = vSOC.LocationID.View();
        LOC.QUANTITY = vSOC.QTOutstanding;
        LOC.QTY = vSOC.QtyOutstanding;
        LOC.UNITID = vSOC.UnitID.View();
        INT4.TrManualRef = vSOC.TRManualRef.View();
        ReadItem(values::Clip(LOC.BOM.View()));
        // Taken from the item just read, because the quantity entry needs the unit set to convert.
        LOC.UnitSetID = INI26.UnitSetID.View();
        INGlo.ItemID = values::CString<31>(values::Clip(LOC.BOM.View()));
        w.Ctl(GROUPORDER).Unhide();
        w.Ctl(GROUPQTY).Enable();
        w.Ctl(AUTOPOPULATE2).Enable();
        // Comes after the assignments, since the button is judged on the values just stored.
        EnableProcess();
    }
    // Both branches changed several fields and groups, so the window is reset once here.
    Reset(true);
    return GoOn;
}

// --- Lookup roads -----------------------------------------------------------------------------

// Every field the form fills from a lookup. An entry without `found` is checked by its own
// handler, which the road's button reaches by posting the entry's accepted event.
void ProductionForm::BuildLookupRoads() {
    namespace lk = production_lookups;
    // An order line is identified by number and line together; the lookup has to return both, or
    // the FK_ORDERDTL reads would miss the chosen line. No check is given because OrderNoAccepted
    // makes it.
    const auto orderKey = LookupField{INT4_ORDERNO, [] { vSOC.TRNo = INT4.OrderNo.View(); },
                                      [] {
                                          INT4.OrderNo = vSOC.TRNo.View();
                                          INT4.CounterCOAID = vSOC.LineNo;
                                      },
                                      nullptr};
    // The conversion order's locations: looked up even in the accept-all pass, then handed to
    // the detail entries' own location fields, which check their role.
    const auto orderLocation = [this](int entry, int button, int lookup, auto& value, int then) {
        LookupRoad road{entry, button, lookup, LocationField(entry, value)};
        road.found = [&value] { return ReadLocation(values::Clip(value.View())); };
        road.empty = [&value] { return values::Clip(value.View()).empty(); };
        road.entryInPass = true;
        road.entryForcesReset = false;
        road.buttonAcceptsAfter = false;
        // For LOC_LOCATIONID2_2 this is LOC_LOCATIONID2, whose handler calls
        // LocationAccepted(false); for LOC_LOCATIONID_2 it is LOC_LOCATIONID and the main role.
        road.then = then;
        road.after = [this] { EnableProcess(); };
        return road;
    };
    // The copy's component location, typed or chosen.
    LookupRoad componentLocation{COMPLOC, COMPLOC_CL, lk::OtherLocation,
                                 LocationField(COMPLOC, LOC.COMPLOC)};
    // Only existence is tested here; blocking, transit, site and the login's access are tested by
    // the COMPLOC case of EntriesBefore.
    componentLocation.found = [this] { return ReadLocation(values::Clip(LOC.COMPLOC.View())); };
    componentLocation.empty = [this] { return LOC.COMPLOC.Empty(); };
    componentLocation.buttonAcceptsFirst = true;
    componentLocation.buttonAcceptsAfter = false;
    // The cost simulation's item to assemble: the item the copy takes its lines for.
    LookupRoad simulationItem{
        FINISHEDGOOD,
        FINISHEDGOOD_CL,
        lk::CostSimulationItem,
        {FINISHEDGOOD, [this] { INI26.ItemID = values::Clip(LOC.FINISHEDGOOD.View()); },
         [this] {
             LOC.FINISHEDGOOD = INI26.ItemID.View();
             INGlo.ItemID = LOC.FINISHEDGOOD;
         },
         nullptr}};
    simulationItem.found = [this] {
        if (!ReadItem(values::Clip(LOC.FINISHEDGOOD.View()))) return false;
        // The shared item follows the finished good by every way in: chosen, typed, or refused,
        // where it is emptied.
        INGlo.ItemID = LOC.FINISHEDGOOD;
        return true;
    };
    simulationItem.empty = [this] { return LOC.FINISHEDGOOD.Empty(); };
    simulationItem.refused = [] { INGlo.ItemID = values::CString<31>(); };
    simulationItem.buttonAcceptsAfter = false;
    // The item to assemble, checked by BomAccepted.
    LookupRoad itemToAssemble{LOC_BOM,
                              CALLLOOKUP_8,
                              lk::ItemToAssemble,
                              {LOC_BOM, [this] { INI26.ItemID = values::Clip(LOC.BOM.View()); },
                               [this] { LOC.BOM = INI26.ItemID.View(); }, nullptr}};
    itemToAssemble.buttonAcceptsFirst = true;
    itemToAssemble.buttonAcceptsAfter = false;

    // The roads capture the form and its fields by reference, so they must not outlive the form.
    // The order tab's two location controls share LOC.LOCATIONID and LOC.LOCATIONID2 with the
    // detail entries.
    roads_ = {
        HeaderProjectRoad(INT4_PROJECTID, CALLLOOKUP, lk::Project),
        HeaderRatePeriodRoad(INT4_XRPERIOD, CALLLOOKUP_7, lk::RatePeriod),
        {INT4_INVOICENO, COSTSIMULATIONNO_CL, lk::CostSimulation,
         KeyField(INT4_INVOICENO, data::Ref(INT4), "InvoiceNo", FENTU::Access(COS), "TrNo",
                  "TRNO_")},
        componentLocation,
        simulationItem,
        {LOC_LOCATIONID2, CALLLOOKUP_6, lk::OtherLocation,
         LocationField(LOC_LOCATIONID2, LOC.LOCATIONID2)},
        itemToAssemble,
        {LOC_LOCATIONID, CALLLOOKUP_9, lk::MainLocation,
         LocationField(LOC_LOCATIONID, LOC.LOCATIONID)},
        {INT4_ORDERNO, CALLLOOKUP_10, lk::ConversionOrder, orderKey},
        orderLocation(LOC_LOCATIONID2_2, CALLLOOKUP_11, lk::OtherLocation, LOC.LOCATIONID2,
                      LOC_LOCATIONID2),
        orderLocation(LOC_LOCATIONID_2, CALLLOOKUP_12, lk::MainLocation, LOC.LOCATIONID,
                      LOC_LOCATIONID),
    };
}

// --- Dispatch ---------------------------------------------------------------------------------

int ProductionForm::EntriesBefore(int field) {
    // Steps that generate lines or show messages stop early in the accept-all pass; otherwise
    // confirming the whole form would generate again.
    window::Window& w = Win();
    const bool pass = InAcceptAllPass();
    switch (field) {
        case AUTOPOPULATE:
            switch (LOC.Method) {
                case 1:
                    w.Ctl(GROUP4).Unhide().Enable();
                    w.Ctl(COPYFROMSIMULATION_GROUP).Hide();
                    break;
                case 2:
                    // A copy from a simulation always assembles, so the shared direction is put
                    // back to 1 whatever it was.
                    INGlo.ConvertType = std::int16_t{1};
                    w.Ctl(GROUP4).Hide().Disable();
                    w.Ctl(COPYFROMSIMULATION_GROUP).Unhide();
                    break;
                default:
                    w.Ctl(GROUP4).Hide().Disable();
                    w.Ctl(COPYFROMSIMULATION_GROUP).Hide();
            }
            return GoOn;
        case USEOTHERLOC4COMP:
            if (pass) return GoOn;
            // The location is blanked before the copy runs, so a choice left from when the option
            // was on does not reach the inputs.
            if (LOC.USEOTHERLOC4COMP == 0) {
                LOC.COMPLOC = "";
                w.Redisplay();
            }
            RunCopy();
            return GoOn;
        case COMPLOC: {
            if (pass || LOC.USEOTHERLOC4COMP != 1) return GoOn;
            const std::string id = values::Clip(LOC.COMPLOC.View());
            // The location is read first so that the flags tested belong to this id.
            // LocationAtDocument then fills INW, which the site and entity check below passes to
            // the database with the current login.
            bool usable = ReadLocation(id) && INL.LocationType != 2 && INL.Blocked == 0 &&
                          LocationAtDocument(id);
            if (usable)
                usable = Long(StopChecks, "select DBA.IN_CheckSiteEntity(?, ?, ?)",
                              {values::Clip(INW.SiteID.View()), values::Clip(INW.EntityID.View()),
                               values::Clip(GLO.CURRENTLOGIN.Get().View())}) == 1;
            if (usable) {
                RunCopy();
            } else {
                // A location that fails is blanked and selected again, and no copy runs.
                LOC.COMPLOC = "";
                w.Redisplay();
                w.Select(COMPLOC);
            }
            return GoOn;
        }
        case AUTOPOPULATE2:
            if (LOC.Method2 == 1) {
                w.Ctl(GROUPBOM).Unhide().Enable();
                // Posting the location's accepted event puts it through LocationAccepted again now
                // that the bill is used.
                w.Post(ev::Accepted, LOC_LOCATIONID);
            } else {
                w.Ctl(GROUPBOM).Hide().Disable();
            }
            return GoOn;
        case COMPLOCFLAG__2:
            if (!pass) EnableProcess();
            return GoOn;
        case PROCESS: {
            if (pass) return GoOn;
            // A zero or negative quantity stops before any read or generation and sends the cursor
            // to the order tab's quantity.
            if (LOC.QUANTITY.Sign() <= 0) {
                w.Select(LOC_QUANTITY_2);
                return GoOn;
            }
            // The line is read again because it may have been changed or removed in the database
            // since it was chosen.
            const bool found = Read(
                vSOC,
                [](auto& r) {
                    r.TRNo = INT4.OrderNo.View();
                    r.LineNo = INT4.CounterCOAID;
                },
                "FK_ORDERDTL");
            if (!found) {
                w.Message("Cannot process because detail order is not available.", "Warning",
                          window::Icon::Error);
                INT4.OrderNo = "";
                INT4.CounterCOAID = 0;
                w.Redisplay();
                // With the key now empty, this event takes OrderNoAccepted through its not-found
                // branch, which empties the remaining order inputs.
                w.Post(ev::Accepted, INT4_ORDERNO);
                return Refused;
            }
            // The location, unit and quantity were filled for the former item, so an order line
            // that now names another item is not processed.
            if (values::Clip(vSOC.ItemID.View()) != values::Clip(LOC.BOM.View())) {
                w.Message("Cannot process because ItemID of this order is changed.", "Warning",
                          window::Icon::Error);
                w.Redisplay();
                return Refused;
            }
            AfterGeneration(DownloadConversionOrder(GenerationInputs(), &w), Order);
            const std::string choice =
                FENTU::GETPRESERVED("Preserved", 0, "IN:NoDownloadLotLocTrans",
                                    values::Clip(GLO.CURRENTLOGIN.Get().View()), "IN");
            // A per-login setting; only a nonzero value asks for the lot count below.
            if (FENTU::ConfigNumber(choice) != 0) {
                // Runs after the download because it counts the document's lines in the database.
                // A line counts when its item has Lot_ 1 or 2 and its location uses lots: a lot
                // item at a location with UseLot_ 0 is left out.
                const std::int32_t count =
                    Long(FileErrorChecks,
                         "select count(*) from DBA.INTransDtl d join DBA.INItem i on i.ItemID = "
                         "d.ItemID join DBA.INLocation l on l.LocationID = d.LocationID where "
                         "d.SiteID = ? and d.Sys = ? and d.TransCode = 8 and i.Lot_ in (1, 2) "
                         "and l.UseLot_ = 1",
                         {values::Clip(INT4.SiteID.View()), std::int64_t{INT4.Sys}});
                if (count > 0)
                    w.Message(std::to_string(count) +
                                  " item(s) requires manual entry for lot/serial number",
                              "Warning", window::Icon::Error);
            }
            return GoOn;
        }
        default:
            return GoOn;
    }
}

int ProductionForm::EntriesAfter(int field) {
    // Handlers here react to a stored value: they adjust the controls that depend on it and,
    // outside the accept-all pass, run the generation or the checks it calls for.
    window::Window& w = Win();
    const bool pass = InAcceptAllPass();
    switch (field) {
        case AUTOPOPULATE: {
            if (pass) return GoOn;
            // Lines may be typed once the rate, any required project and the method's inputs are
            // there. Method 1 with item, location and unit but quantity 0 is incomplete; Method 2
            // never counts as complete here, so its lines and OK open only through a generated
            // copy.
            const bool complete =
                LOC.STDRATECOM != 0 &&
                (LOC.ProjectRequired == 0 ||
                 (LOC.ProjectRequired == 1 && !INT4.ProjectID.Empty())) &&
                (LOC.Method == 0 ||
                 (LOC.Method == 1 && !LOC.BOM.Empty() && !LOC.LOCATIONID.Empty() &&
                  !LOC.UNITID.Empty() && !LOC.QUANTITY.IsZero()));
            if (complete) {
                SetLineControls(true);
                if (LOC.Method == 1) {
                    w.Ctl(AUTOPOPULATE).Disable();
                    w.Ctl(GROUP4).Hide().Disable();
                    Reset(true);
                }
                w.Ctl(OK).Enable();
            } else {
                SetLineControls(false);
                w.Ctl(OK).Disable();
                RefreshRights();
            }
            return GoOn;
        }
        case INT4_INVOICENO:
            return pass ? GoOn : InvoiceNoAccepted();
        case USEOTHERLOC4COMP:
            // The component location can be typed only while the option is on, so its button
            // follows the entry.
            w.Ctl(COMPLOC).Disable(LOC.USEOTHERLOC4COMP != 1);
            w.Ctl(COMPLOC_CL).Disable(LOC.USEOTHERLOC4COMP != 1);
            Reset(false);
            return GoOn;
        case CREATEITEM_: {
            const bool assemble = LOC.CREATEITEM_ != 2;
            w.Ctl(STRING13).SetText(assemble ? "Item to Assemble" : "Item to Disassemble");
            w.Ctl(COMPLOCFLAG_)
                .SetText(assemble ? "Use other location for component"
                                  : "Use other location for result");
            w.Redisplay();
            // The direction is kept in the shared value and in the document as well as on the
            // form; all must agree.
            INGlo.ConvertType = std::int16_t{LOC.CREATEITEM_};
            INT4.ConvertType = LOC.CREATEITEM_;
            // Turning the direction round swaps the locations' roles, so the item is accepted
            // again: a location fit to receive may not be fit to issue.
            if (!LOC.BOM.Empty()) w.Post(ev::Accepted, LOC_BOM);
            return GoOn;
        }
        case COMPLOCFLAG_:
            w.Ctl(LOC_LOCATIONID2).Hide(LOC.COMPLOCFLAG_ != 1);
            w.Ctl(CALLLOOKUP_6).Hide(LOC.COMPLOCFLAG_ != 1);
            Reset(false);
            // The flag is one of the bill's inputs, so changing it generates again, except with a
            // conversion order.
            if (!pass && LOC.ConversionOrderMode == 0) RunExplosion();
            return GoOn;
        case LOC_LOCATIONID2:
            return pass ? GoOn : LocationAccepted(false);
        case LOC_BOM:
            // Called in the accept-all pass too, unlike its neighbours; BomAccepted leaves out its
            // own first stage there and still checks the item.
            return BomAccepted();
        case LOC_LOCATIONID:
            return pass ? GoOn : LocationAccepted(true);
        case LOC_QUANTITY:
            // A quantity of zero or less leaves the bill unexploded but does not refuse the field.
            if (!pass && LOC.QUANTITY.Sign() > 0 && LOC.ConversionOrderMode == 0) RunExplosion();
            return GoOn;
        case UNITID1:
            if (!pass && !LOC.UNITID.Empty() && LOC.ConversionOrderMode == 0) RunExplosion();
            return GoOn;

        case INT4_ORDERNO:
            return pass ? GoOn : OrderNoAccepted();
        case AUTOPOPULATE2:
            EnableProcess();
            return GoOn;
        case COMPLOCFLAG__2:
            w.Ctl(LOC_LOCATIONID2_2).Hide(LOC.COMPLOCFLAG_ != 1);
            w.Ctl(CALLLOOKUP_11).Hide(LOC.COMPLOCFLAG_ != 1);
            Reset(false);
            return GoOn;
        case LOC_QUANTITY_2: {
            if (pass) return GoOn;
            // QTY is the entered quantity in the inventory unit. If 2 boxes convert to 24 pieces
            // and 20 are outstanding, the warning names 24 and 20.
            LOC.QTY = KORVELANTI::INGETCONVUNIT(values::Clip(vSOC.Inventory_Unit.View()),
                                                LOC.UNITID.SqlText(),
                                                values::Clip(LOC.UnitSetID.View()), LOC.QUANTITY);
            w.Redisplay(LOC_QTY);
            if (!LOC.UNITID.Empty() && !LOC.QUANTITY.IsZero() && vSOC.QtyOutstanding < LOC.QTY) {
                const std::string unit = values::Clip(vSOC.Inventory_Unit.View());
                w.Message("Warning! Production qty (" + PlainNumber(LOC.QTY) + " " + unit +
                              ") exceeds outstanding ordered qty (" +
                              PlainNumber(vSOC.QtyOutstanding) + " " + unit + ").",
                          "Warning", window::Icon::Error);
                // Only a warning: the cursor goes back to the quantity, but the value stays and
                // the field is accepted.
                w.Select(LOC_QUANTITY_2);
            }
            EnableProcess();
            return GoOn;
        }
        case LOC_UNITID:
            // A new unit changes the converted quantity, so the quantity's own handler is asked to
            // convert and compare again.
            if (!pass) w.Post(ev::Accepted, LOC_QUANTITY_2);
            return GoOn;
        default:
            return GoOn;
    }
}

}  // namespace ZEMBRALOKUT
