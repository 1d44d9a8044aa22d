// Line generation of the item-conversion header form: the preconditions of each method, the
// guards around the shared explosion run and the notes on what was generated without quantity or
// left out.
// The inserting itself is the database routines'; the form's controls are the form's.
#include "zembralokut/itemconversion/ProductionLineGeneration.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sql/Connection.h"
#include "platform/values/Text.h"
#include "platform/window/Prompts.h"
#include "platform/window/Window.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/korvelanti/Conversion.h"
#include "suite/korvelanti/LotForms.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "suite/tables/Views.h"
#include "suite/tables/WorkTables.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/ModuleValues.h"

namespace ZEMBRALOKUT {
namespace {

using namespace generation;
using values::Decimal;
using window::Icon;

// Fills a document with lines by three routes: exploding a bill of materials, copying a cost
// simulation, or downloading a conversion order. Each route first tests the form's inputs, then
// writes the header, and only then generates, so unmet preconditions leave the document untouched.
// BomExplosion holds the working rows of the two routes that explode, and they must be deleted
// once the run is done. Afterwards the stored lines are counted to tell the user what has no
// quantity or was left out. The INT4 buffer identifies the document throughout.
const char kProductsLotText[] =
    "Cannot download products receipt.|Please complete required info in Setup : Set "
    "Lot/Serialization Auto Numbering.";
const char kOrderLotText[] =
    "Cannot download order.|Please complete required info in Setup : Set Lot/Serialization Auto "
    "Numbering.";

// --- Preconditions ----------------------------------------------------------------------------

bool ProjectRuleHolds(const LineGenerationInputs& in) {
    // 0 asks for nothing and 1 asks for a project; other values fail the rule.
    return in.projectRequired == 0 || (in.projectRequired == 1 && !INT4.ProjectID.Empty());
}

bool OtherLocationRuleHolds(const LineGenerationInputs& in) {
    // Same pattern: only flag 1 makes the second location necessary, and a blank one counts as
    // missing.
    return in.compLocFlag == 0 || (in.compLocFlag == 1 && !values::Clip(in.locationId2).empty());
}

// quantityToo is false only for the button test, which can therefore pass before a quantity is
// entered.
bool BomInputsSet(const LineGenerationInputs& in, bool quantityToo) {
    return !values::Clip(in.bom).empty() && !values::Clip(in.locationId).empty() &&
           (!quantityToo || !in.quantity.IsZero()) && !values::Clip(in.unitId).empty() &&
           OtherLocationRuleHolds(in);
}

bool OrderLineChosen() { return !INT4.OrderNo.Empty() && INT4.CounterCOAID != 0; }

// --- Notes ------------------------------------------------------------------------------------

std::int32_t UncoveredProducts() {
    // Picks receipt lines left at quantity 0 whose item has a purchase price but no weighting
    // factor.
    return Count(
        "select count(*) from DBA.INTransDtl d join DBA.INItem i on i.ItemID = d.ItemID where "
        "d.SiteID = ? and d.Sys = ? and d.TransCode = ? and coalesce(i.WeightingFactor, 0) = 0 "
        "and coalesce(i.Purchase_Price, 0) <> 0 and coalesce(d.QT, 0) = 0",
        {values::Clip(INT4.SiteID.View()), std::int64_t{INT4.Sys},
         std::int64_t{tables::kProductReceipt}});
}

const char kUncoveredText[] =
    " detail(s) of Product Receipt has no quantity because it causes total product receipt "
    "greater than issued component.";

// Counts stored lines, so it is useful only after InsertLines.
void ExplosionNotes(window::Window* owner) {
    const std::int32_t serial = Count(
        "select count(*) from DBA.INTransDtl d join DBA.INItem i on i.ItemID = d.ItemID join "
        "DBA.INLocation l on l.LocationID = d.LocationID where d.SiteID = ? and d.Sys = ? and "
        "d.TransCode = ? and i.Lot_ = 2 and l.UseLot_ = 1",
        {values::Clip(INT4.SiteID.View()), std::int64_t{INT4.Sys},
         std::int64_t{tables::kProductReceipt}});
    if (serial > 0)
        Warn(owner,
             std::to_string(serial) +
                 " detail(s) of Product Receipt has no quantity because serialized item.",
             Icon::Information);
    // The second note applies to automatic calculation only.
    if (INT4.ManualCalc_ != 0) return;
    if (const std::int32_t n = UncoveredProducts(); n > 0)
        Warn(owner, std::to_string(n) + kUncoveredText, Icon::Information);
}

}  // namespace

// Handles method 1 without a conversion order. With createItem 1 the components are what must be
// in stock; otherwise it is the bill's own item.
GenerationOutcome ExplodeBOMToLines(const LineGenerationInputs& in, window::Window* owner) {
    if (INT4.Void_ == 1) return {};
    if (in.stdRateCom == 0 || !ProjectRuleHolds(in) || in.method != 1 || !BomInputsSet(in, true) ||
        in.conversionOrderMode != 0)
        return {GenerationResult::NotRun, false, true};
    // The header goes first because the generated lines belong to it.
    if (!WriteHeader()) return {GenerationResult::NotRun, false, true};

    BomExplosion run(in);
    if (!run.Start()) return {GenerationResult::NotRun, false, true};
    const bool assembling = in.createItem == 1;
    GenerationOutcome out{GenerationResult::Generated, false, true};
    // Has no value when the location gives none; the assembling test then fails.
    const std::optional<std::int16_t> useLot = LocationUseLot(values::Clip(in.locationId));
    // When assembling, one item is received, so only its own lot setting (1) and the location's
    // count. Otherwise the run's rows are asked, as several products may be received.
    const bool lotTest = assembling
                             ? run.Item().found && useLot && run.Item().lot == 1 && *useLot == 1
                             : run.RowsReceiveLots();
    // The numbering setup is looked at only when lots are really needed.
    if (lotTest && LotNumberingIncomplete()) {
        Warn(owner, kProductsLotText, Icon::Information);
        out.result = GenerationResult::Refused;
    } else if (assembling) {
        // The second member is true for refusals over stock; the lot refusal above leaves it
        // false.
        if (run.ShortRows(owner, false)) out = {GenerationResult::Refused, true, true};
    } else if (!run.Item().Service()) {
        // A service item skips this branch, as it has no stock to compare.
        const Decimal available = Available(values::Clip(in.bom), values::Clip(in.locationId));
        // Compared in the inventory unit. Needing 12 with 10 available refuses; needing exactly 10
        // goes on.
        if (run.InventoryQuantity() > available) {
            Warn(owner,
                 StockMessage(values::Clip(in.bom), values::Clip(in.locationId), available,
                              run.Item().inventoryUnit),
                 Icon::Information);
            out = {GenerationResult::Refused, true, true};
        }
    }
    if (out.result == GenerationResult::Generated) {
        run.InsertLines(assembling);
        ExplosionNotes(owner);
    }
    // Refusals fall through to this point rather than returning early, so the working rows go in
    // either case.
    run.DeleteRows();
    return out;
}

GenerationOutcome CopyFromCostSimulation(const LineGenerationInputs& in, window::Window* owner) {
    // Needs method 2, a project and a simulation number in InvoiceNo, plus a component location
    // when useOtherLoc4Comp is 1. With that flag at 0 the location is not asked for.
    if (INT4.Void_ == 1 || in.stdRateCom == 0 || in.projectRequired != 1 ||
        INT4.ProjectID.Empty() || in.method != 2 || INT4.InvoiceNo.Empty() ||
        !(in.useOtherLoc4Comp == 0 ||
          (in.useOtherLoc4Comp == 1 && !values::Clip(in.compLoc).empty())))
        return {};
    // The key field must be set before the fetch, which reads by it.
    COS.TrNo = INT4.InvoiceNo.View();
    const bool csFound = FENTU::Access(COS).TryFetch("TRNO_") == FENTU::Level_Benign;
    // The simulation's own key is kept apart from the new document's, because the notes below
    // compare the two.
    const std::string csSite = csFound ? values::Clip(COS.SiteID.View()) : std::string();
    const std::int64_t csSys = csFound ? COS.Sys : 0;
    if (!WriteHeader()) return {};

    // Read after the header write, so the download and the counts use the key INT4 holds by then.
    const std::string site = values::Clip(INT4.SiteID.View());
    const std::int64_t sys = INT4.Sys;
    Execute(NumberCarrier(), FileErrorChecks,
            "NoResultCall DBA.IN_IC_Download_CS(?, ?, ?, ?, ?, ?, ?, ?)",
            {site, sys, std::int64_t{INT4.PeriodID}, std::int64_t{INT4.XRPeriod},
             values::Date(INT4.TrDate), values::Clip(INT4.InvoiceNo.View()),
             std::int64_t{in.useOtherLoc4Comp}, values::Clip(in.compLoc)});

    // Notes are collected and shown in a single box instead of one box each.
    std::string notes;
    // Counts of 0 or less add nothing. Two notes of 2 and 1 lines become "2 detail(s) ...|1
    // detail(s) ...", without a bar at either end.
    auto note = [&](std::int32_t n, const char* text) {
        if (n <= 0) return;
        if (!notes.empty()) notes += "|";
        notes += std::to_string(n) + text;
    };
    if (INT4.ManualCalc_ == 0) note(UncoveredProducts(), kUncoveredText);
    // Looks at the simulation's lines, of both kinds.
    note(Count("select count(*) from DBA.INTransDtl where SiteID = ? and Sys = ? and Qty < 0",
               {csSite, csSys}),
         " detail(s) of Cost Simulation is skipped because it has minus quantity.");
    // Subtracts the issue lines now in the document from the simulation's issue lines with a
    // quantity of 0 or more: 5 there and 3 here report 2 skipped. Negative ones are left out
    // because the note before covers them.
    note(Count("select (select count(*) from DBA.INTransDtl where SiteID = ? and Sys = ? and "
               "TransCode = ? and Qty >= 0) - (select count(*) from DBA.INTransDtl where "
               "SiteID = ? and Sys = ? and TransCode = ?)",
               {csSite, csSys, std::int64_t{tables::kIssuedComponent}, site, sys,
                std::int64_t{tables::kIssuedComponent}}),
         " detail(s) of Issued Components of Cost Simulation is skipped because insufficient "
         "quantity.");
    // These lines were created, unlike the skipped ones above, but stand at quantity 0.
    note(Count("select count(*) from DBA.INTransDtl where SiteID = ? and Sys = ? and "
               "TransCode = ? and coalesce(QT, 0) = 0",
               {site, sys, std::int64_t{tables::kIssuedComponent}}),
         " detail(s) of Issued Components of Cost Simulation has no quantity because it causes "
         "negative stock.");
    note(Count("select count(*) from DBA.INTransDtl d join DBA.INItem i on i.ItemID = d.ItemID "
               "join DBA.INLocation l on l.LocationID = d.LocationID where d.SiteID = ? and "
               "d.Sys = ? and d.TransCode = ? and i.Lot_ in (1, 2) and l.UseLot_ = 1",
               {site, sys, std::int64_t{tables::kProductReceipt}}),
         " detail(s) of Product Receipt use lot and its quantity must be filled manually.");
    // Counted in the simulation, since skipped products have no line in the new document.
    note(Count("select count(*) from DBA.INTransDtl d join DBA.INItem i on i.ItemID = d.ItemID "
               "where d.SiteID = ? and d.Sys = ? and d.TransCode = ? and "
               "rtrim(i.ValueMtd) = 'STD'",
               {csSite, csSys, std::int64_t{tables::kProductReceipt}}),
         " detail(s) of Product Receipt is skipped because Item with ValueMtd = STD cannot be "
         "selected.");
    if (!notes.empty()) Warn(owner, notes, Icon::Exclamation);
    return {GenerationResult::Generated, false, false};
}

GenerationOutcome DownloadConversionOrder(const LineGenerationInputs& in, window::Window* owner) {
    // Method 0 receives the ordered item as one line; method 1 explodes its bill and so needs all
    // of those inputs.
    const bool methodReady = in.method == 0 || (in.method == 1 && BomInputsSet(in, true));
    if (INT4.Void_ == 1 || in.stdRateCom == 0 || !ProjectRuleHolds(in) || !OrderLineChosen() ||
        !methodReady || in.conversionOrderMode != 1)
        return {GenerationResult::NotRun, false, true};
    if (!WriteHeader()) return {GenerationResult::NotRun, false, true};

    const ItemFacts item = ReadItem(values::Clip(in.bom));
    const std::optional<std::int16_t> useLot = LocationUseLot(values::Clip(in.locationId));
    // Here both lot settings, 1 and 2, call for complete numbering. The test precedes the
    // explosion, so a refusal leaves no working rows behind.
    if (item.found && useLot && (item.lot == 1 || item.lot == 2) && *useLot == 1 &&
        LotNumberingIncomplete()) {
        Warn(owner, kOrderLotText, Icon::Information);
        return {GenerationResult::Refused, false, false};
    }
    // With manual calculation the single receipt line takes the full 100 that approval demands as
    // the total; otherwise it starts at 0.
    const std::int16_t pct = INT4.ManualCalc_ == 1 ? 100 : 0;
    if (in.method == 1) {
        BomExplosion run(in);
        if (!run.Start()) return {GenerationResult::NotRun, false, true};
        // This route always tests the component rows, whatever createItem says.
        if (run.ShortRows(owner, true)) {
            // This early return has to delete the rows itself.
            run.DeleteRows();
            return {GenerationResult::Refused, true, false};
        }
        run.InsertLines(true);
        if (INT4.ManualCalc_ == 0)
            if (const std::int32_t n = UncoveredProducts(); n > 0)
                Warn(owner, std::to_string(n) + kUncoveredText, Icon::Information);
        run.DeleteRows();
    } else {
        // Target unit first, then source. If the entry unit holds 12 inventory units, 2.5 becomes
        // 30.
        const Decimal qty =
            KORVELANTI::INGETCONVUNIT(values::Clip(in.orderInventoryUnit), values::Clip(in.unitId),
                                      values::Clip(in.unitSetId), in.quantity)
                .Rounded(4);
        // The line gets both quantities: the one entered and its inventory equivalent.
        InsertLine(1, tables::kProductReceipt, values::Clip(in.bom), values::Clip(in.unitId),
                   in.quantity, qty, values::Clip(in.locationId), pct);
    }
    return {GenerationResult::Generated, false, true};
}

// Mirrors the input rules of DownloadConversionOrder but leaves out the quantity, which is tested
// when the download runs.
bool EnableProcessButton(const LineGenerationInputs& in) {
    return in.stdRateCom != 0 && OrderLineChosen() && ProjectRuleHolds(in) &&
           (in.method == 0 || (in.method == 1 && BomInputsSet(in, false))) &&
           in.conversionOrderMode == 1;
}

}  // namespace ZEMBRALOKUT
