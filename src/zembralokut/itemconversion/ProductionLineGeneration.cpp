// Line generation of the item-conversion header form: the preconditions of each method, the run
// of one bill-of-materials explosion (run key, BOMLIST rows, stock and lot-numbering guards, line
// numbers, insertion order) and the notes on what was generated without quantity or left out.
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

using values::Decimal;
using window::Icon;

constexpr std::int16_t kComponent = 8;
constexpr std::int16_t kProduct = 7;

const char kProductsLotText[] =
    "Cannot download products receipt.|Please complete required info in Setup : Set "
    "Lot/Serialization Auto Numbering.";
const char kOrderLotText[] =
    "Cannot download order.|Please complete required info in Setup : Set Lot/Serialization Auto "
    "Numbering.";

void Warn(window::Window* owner, const std::string& text, Icon icon) {
    if (owner)
        owner->Message(text, "Warning", icon);
    else
        window::CurrentPrompter().Message(text, "Warning", icon, window::BUTTON_OK, 0);
}

// --- Preconditions ----------------------------------------------------------------------------

bool ProjectRuleHolds(const LineGenerationInputs& in) {
    return in.projectRequired == 0 || (in.projectRequired == 1 && !INT4.ProjectID.Empty());
}

bool OtherLocationRuleHolds(const LineGenerationInputs& in) {
    return in.compLocFlag == 0 || (in.compLocFlag == 1 && !values::Clip(in.locationId2).empty());
}

bool BomInputsSet(const LineGenerationInputs& in, bool quantityToo) {
    return !values::Clip(in.bom).empty() && !values::Clip(in.locationId).empty() &&
           (!quantityToo || !in.quantity.IsZero()) && !values::Clip(in.unitId).empty() &&
           OtherLocationRuleHolds(in);
}

bool OrderLineChosen() { return !INT4.OrderNo.Empty() && INT4.CounterCOAID != 0; }

// --- Reads --------------------------------------------------------------------------------------

struct ItemFacts {
    bool found = false;
    std::string inventoryUnit, unitSet;
    std::int16_t itemType = 0, lot = 0;
    bool Service() const { return itemType == 3; }
};

ItemFacts ReadItem(const std::string& itemId) {
    INI26.ItemID = itemId;
    ItemFacts f;
    if (FENTU::Access(INI26).TryFetch("KEY1") != FENTU::Level_Benign) return f;
    f.found = true;
    f.inventoryUnit = values::Clip(INI26.Inventory_Unit.View());
    f.unitSet = values::Clip(INI26.UnitSetID.View());
    f.itemType = INI26.ItemType;
    f.lot = INI26.Lot_;
    return f;
}

std::optional<std::int16_t> LocationUseLot(const std::string& locationId) {
    INL.LocationID = locationId;
    if (FENTU::Access(INL).TryFetch("KEY1") != FENTU::Level_Benign) return std::nullopt;
    return INL.UseLot_;
}

// On hand at the end of the document's period; no balance row counts 0.
Decimal Available(const std::string& itemId, const std::string& locationId) {
    vIN.ItemID = itemId;
    vIN.LocationID = locationId;
    vIN.PeriodID = INT4.PeriodID;
    if (FENTU::Access(vIN).TryFetch("PK") != FENTU::Level_Benign) return Decimal(10, 4);
    return vIN.EndQty;
}

Decimal ToInventoryUnit(const ItemFacts& item, const std::string& unit, double qty) {
    if (values::SameNoCase(values::Clip(unit), item.inventoryUnit)) return Decimal::FromDouble(qty);
    return Decimal::FromDouble(
        KORVELANTI::INGETCONVUNIT(item.inventoryUnit, unit, item.unitSet, qty));
}

std::string StockMessage(const std::string& item, const std::string& location,
                         const Decimal& available, const std::string& unit) {
    return "Item's quantity for " + item + " in location " + location +
           " is not enough.|Maximum available quantity = " + KORVELANTI::PlainNumber(available) +
           " " + unit;
}

// Automatic lot numbering is on but its setup cannot number a lot.
bool LotNumberingIncomplete() {
    INLAN.ID = 1;
    if (FENTU::Access(INLAN).TryFetch("KEY1") != FENTU::Level_Benign) return false;
    if (INLAN.LotAutoNumber_ != 1) return false;
    return Long(StopChecks, "select DBA.IN_CheckAutonumberLotID()") != 1;
}

// The routines call the database on the stored header, so the form's changes are written first;
// a header primed but never stored is inserted.
bool WriteHeader() {
    FENTU::FILEMANAGER& file = FENTU::Access(INT4);
    int rc = file.Update();
    if (rc == FENTU::RecordNotFound) rc = file.Insert();
    return rc == FENTU::Level_Benign;
}

std::string Login() { return values::Clip(FENTU::GLO.CURRENTLOGIN.Get().View()); }

std::int32_t LastLineNo() {
    return Long(StopChecks, "select max(LineNo) from DBA.INTransDtl where SiteID = ? and Sys = ?",
                {values::Clip(INT4.SiteID.View()), std::int64_t{INT4.Sys}});
}

// A cost simulation's lines go through the budget routine, which takes no login.
void InsertLine(std::int32_t lineNo, std::int16_t code, const std::string& item,
                const std::string& unit, const Decimal& qt, const Decimal& qty,
                const std::string& location, std::int16_t pct, bool budget = false) {
    std::vector<sql::Value> args{values::Clip(INT4.SiteID.View()),
                                 std::int64_t{INT4.Sys},
                                 std::int64_t{lineNo},
                                 std::int64_t{code},
                                 item,
                                 unit,
                                 qt,
                                 qty,
                                 location,
                                 std::int64_t{pct}};
    if (budget) {
        Execute(NumberCarrier(), FileErrorChecks,
                "NoResultCall DBA.INProd_InsertDtl_Bgt(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", args);
        return;
    }
    args.push_back(Login());
    Execute(NumberCarrier(), FileErrorChecks,
            "NoResultCall DBA.INProd_InsertDtl(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", args);
}

std::int32_t Count(std::string_view statement, std::initializer_list<sql::Value> params,
                   const Checks& checks = FileErrorChecks) {
    return Long(checks, statement, params);
}

// --- One explosion ----------------------------------------------------------------------------

struct RunRow {
    std::string item, location, unit;
    double qty = 0;
    Decimal invQty;
    ItemFacts facts;
};

class Explosion {
  public:
    explicit Explosion(const LineGenerationInputs& in) : in_(in) {}

    // Common steps 2 to 4: a fresh run key, the item's quantity in its inventory unit and the
    // BOMLIST rows of the key. False when no key could be drawn.
    bool Start() {
        try {
            key_ = DrawBOMRunKey();
        } catch (const sql::SqlError& e) {
            window::CurrentPrompter().Stop(e.what());
            return false;
        }
        item_ = ReadItem(values::Clip(in_.bom));
        invQty_ = ToInventoryUnit(item_, in_.unitId, in_.quantity.ToDouble());
        DeleteRows();
        Execute(NumberCarrier(), FileErrorChecks, "NoResultCall DBA.ListBOM(?, ?, ?, ?, ?, ?)",
                {values::Clip(in_.bom), invQty_, std::int64_t{0}, std::int64_t{key_},
                 std::int64_t{in_.compLocFlag}, values::Clip(in_.locationId2)});
        ReadRows();
        return true;
    }

    void DeleteRows() const {
        Execute(NumberCarrier(), FileErrorChecks, "delete from DBA.BOMList where SessionID = ?",
                {std::int64_t{key_}});
    }

    // Whether a row's item is short at its location (services never are): the stock message of
    // every short row, or of the first only when `firstOnly`.
    bool ShortRows(window::Window* owner, bool firstOnly) const {
        bool shortFound = false;
        for (const RunRow& r : rows_) {
            if (r.facts.Service()) continue;
            const Decimal available = Available(r.item, r.location);
            if (r.invQty <= available) continue;
            Warn(owner, StockMessage(r.item, r.location, available, r.facts.inventoryUnit),
                 Icon::Information);
            shortFound = true;
            if (firstOnly) break;
        }
        return shortFound;
    }

    // Whether a row receives a lot item into a lot location (disassembling: the rows are the
    // products, at the other location when flagged).
    bool RowsReceiveLots() const {
        return Exists(
            StopChecks,
            "select 1 where exists (select 1 from DBA.BOMList b join DBA.INItem i on "
            "i.ItemID = b.ItemID join DBA.INLocation l on l.LocationID = (case when "
            "? = 1 then ? else b.LocationID end) where b.SessionID = ? and i.Lot_ = 1 "
            "and l.UseLot_ = 1)",
            {std::int64_t{in_.compLocFlag}, values::Clip(in_.locationId2), std::int64_t{key_}});
    }

    // Common steps 9 to 11: the lines after the document's last one, the item's line last when
    // assembling and first when disassembling.
    void InsertLines(bool assembling, bool budget = false) const {
        std::int32_t line = LastLineNo();
        const std::int16_t pct = assembling && INT4.ManualCalc_ == 1 ? 100 : 0;
        auto itemLine = [&] {
            InsertLine(++line, assembling ? kProduct : kComponent, values::Clip(in_.bom),
                       values::Clip(in_.unitId), in_.quantity, invQty_,
                       values::Clip(in_.locationId), pct, budget);
        };
        if (!assembling) itemLine();
        for (const RunRow& r : rows_)
            InsertLine(++line, assembling ? kComponent : kProduct, r.item, r.unit,
                       Decimal::FromDouble(r.qty), r.invQty, r.location, 0, budget);
        if (assembling) itemLine();
    }

    const ItemFacts& Item() const { return item_; }
    const Decimal& InventoryQuantity() const { return invQty_; }

  private:
    void ReadRows() {
        BOMLIST.SessionID = key_;
        FENTU::FILEMANAGER& file = FENTU::Access(BOMLIST);
        BOMLIST.LineNo = 0;
        file.SetRange("KEY2", 1);
        while (file.Next() == FENTU::Level_Benign)
            rows_.push_back({values::Clip(BOMLIST.ItemID.View()),
                             values::Clip(BOMLIST.LocationID.View()),
                             values::Clip(BOMLIST.UnitID.View()),
                             BOMLIST.Qty,
                             Decimal(10, 4),
                             {}});
        for (RunRow& r : rows_) {
            r.facts = ReadItem(r.item);
            r.invQty = ToInventoryUnit(r.facts, r.unit, r.qty);
        }
    }

    const LineGenerationInputs& in_;
    std::int32_t key_ = 0;
    ItemFacts item_;
    Decimal invQty_;
    std::vector<RunRow> rows_;
};

// --- Notes ------------------------------------------------------------------------------------

std::int32_t UncoveredProducts() {
    return Count(
        "select count(*) from DBA.INTransDtl d join DBA.INItem i on i.ItemID = d.ItemID where "
        "d.SiteID = ? and d.Sys = ? and d.TransCode = 7 and coalesce(i.WeightingFactor, 0) = 0 "
        "and coalesce(i.Purchase_Price, 0) <> 0 and coalesce(d.QT, 0) = 0",
        {values::Clip(INT4.SiteID.View()), std::int64_t{INT4.Sys}});
}

const char kUncoveredText[] =
    " detail(s) of Product Receipt has no quantity because it causes total product receipt "
    "greater than issued component.";

void ExplosionNotes(window::Window* owner) {
    const std::int32_t serial = Count(
        "select count(*) from DBA.INTransDtl d join DBA.INItem i on i.ItemID = d.ItemID join "
        "DBA.INLocation l on l.LocationID = d.LocationID where d.SiteID = ? and d.Sys = ? and "
        "d.TransCode = 7 and i.Lot_ = 2 and l.UseLot_ = 1",
        {values::Clip(INT4.SiteID.View()), std::int64_t{INT4.Sys}});
    if (serial > 0)
        Warn(owner,
             std::to_string(serial) +
                 " detail(s) of Product Receipt has no quantity because serialized item.",
             Icon::Information);
    if (INT4.ManualCalc_ != 0) return;
    if (const std::int32_t n = UncoveredProducts(); n > 0)
        Warn(owner, std::to_string(n) + kUncoveredText, Icon::Information);
}

}  // namespace

GenerationOutcome ExplodeBOMToLines(const LineGenerationInputs& in, window::Window* owner) {
    if (INT4.Void_ == 1) return {};
    if (in.stdRateCom == 0 || !ProjectRuleHolds(in) || in.method != 1 || !BomInputsSet(in, true) ||
        in.conversionOrderMode != 0)
        return {GenerationResult::NotRun, false, true};
    if (!WriteHeader()) return {GenerationResult::NotRun, false, true};

    Explosion run(in);
    if (!run.Start()) return {GenerationResult::NotRun, false, true};
    const bool assembling = in.createItem == 1;
    GenerationOutcome out{GenerationResult::Generated, false, true};
    const std::optional<std::int16_t> useLot = LocationUseLot(values::Clip(in.locationId));
    const bool lotTest = assembling
                             ? run.Item().found && useLot && run.Item().lot == 1 && *useLot == 1
                             : run.RowsReceiveLots();
    if (lotTest && LotNumberingIncomplete()) {
        Warn(owner, kProductsLotText, Icon::Information);
        out.result = GenerationResult::Refused;
    } else if (assembling) {
        if (run.ShortRows(owner, false)) out = {GenerationResult::Refused, true, true};
    } else if (!run.Item().Service()) {
        const Decimal available = Available(values::Clip(in.bom), values::Clip(in.locationId));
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
    run.DeleteRows();
    return out;
}

bool ExplodeBOMToBudgetLines(const LineGenerationInputs& in) {
    if (!WriteHeader()) return false;
    Explosion run(in);
    if (!run.Start()) return false;
    run.InsertLines(in.createItem == 1, true);
    run.DeleteRows();
    return true;
}

GenerationOutcome CopyFromCostSimulation(const LineGenerationInputs& in, window::Window* owner) {
    if (INT4.Void_ == 1 || in.stdRateCom == 0 || in.projectRequired != 1 ||
        INT4.ProjectID.Empty() || in.method != 2 || INT4.InvoiceNo.Empty() ||
        !(in.useOtherLoc4Comp == 0 ||
          (in.useOtherLoc4Comp == 1 && !values::Clip(in.compLoc).empty())))
        return {};
    COS.TrNo = INT4.InvoiceNo.View();
    const bool csFound = FENTU::Access(COS).TryFetch("TRNO_") == FENTU::Level_Benign;
    const std::string csSite = csFound ? values::Clip(COS.SiteID.View()) : std::string();
    const std::int64_t csSys = csFound ? COS.Sys : 0;
    if (!WriteHeader()) return {};

    const std::string site = values::Clip(INT4.SiteID.View());
    const std::int64_t sys = INT4.Sys;
    Execute(NumberCarrier(), FileErrorChecks,
            "NoResultCall DBA.IN_IC_Download_CS(?, ?, ?, ?, ?, ?, ?, ?)",
            {site, sys, std::int64_t{INT4.PeriodID}, std::int64_t{INT4.XRPeriod},
             values::Date(INT4.TrDate), values::Clip(INT4.InvoiceNo.View()),
             std::int64_t{in.useOtherLoc4Comp}, values::Clip(in.compLoc)});

    std::string notes;
    auto note = [&](std::int32_t n, const char* text) {
        if (n <= 0) return;
        if (!notes.empty()) notes += "|";
        notes += std::to_string(n) + text;
    };
    if (INT4.ManualCalc_ == 0) note(UncoveredProducts(), kUncoveredText);
    note(Count("select count(*) from DBA.INTransDtl where SiteID = ? and Sys = ? and Qty < 0",
               {csSite, csSys}),
         " detail(s) of Cost Simulation is skipped because it has minus quantity.");
    note(Count("select (select count(*) from DBA.INTransDtl where SiteID = ? and Sys = ? and "
               "TransCode = 8 and Qty >= 0) - (select count(*) from DBA.INTransDtl where "
               "SiteID = ? and Sys = ? and TransCode = 8)",
               {csSite, csSys, site, sys}),
         " detail(s) of Issued Components of Cost Simulation is skipped because insufficient "
         "quantity.");
    note(Count("select count(*) from DBA.INTransDtl where SiteID = ? and Sys = ? and "
               "TransCode = 8 and coalesce(QT, 0) = 0",
               {site, sys}),
         " detail(s) of Issued Components of Cost Simulation has no quantity because it causes "
         "negative stock.");
    note(Count("select count(*) from DBA.INTransDtl d join DBA.INItem i on i.ItemID = d.ItemID "
               "join DBA.INLocation l on l.LocationID = d.LocationID where d.SiteID = ? and "
               "d.Sys = ? and d.TransCode = 7 and i.Lot_ in (1, 2) and l.UseLot_ = 1",
               {site, sys}),
         " detail(s) of Product Receipt use lot and its quantity must be filled manually.");
    note(Count("select count(*) from DBA.INTransDtl d join DBA.INItem i on i.ItemID = d.ItemID "
               "where d.SiteID = ? and d.Sys = ? and d.TransCode = 7 and "
               "rtrim(i.ValueMtd) = 'STD'",
               {csSite, csSys}),
         " detail(s) of Product Receipt is skipped because Item with ValueMtd = STD cannot be "
         "selected.");
    if (!notes.empty()) Warn(owner, notes, Icon::Exclamation);
    return {GenerationResult::Generated, false, false};
}

GenerationOutcome DownloadConversionOrder(const LineGenerationInputs& in, window::Window* owner) {
    const bool methodReady = in.method == 0 || (in.method == 1 && BomInputsSet(in, true));
    if (INT4.Void_ == 1 || in.stdRateCom == 0 || !ProjectRuleHolds(in) || !OrderLineChosen() ||
        !methodReady || in.conversionOrderMode != 1)
        return {GenerationResult::NotRun, false, true};
    if (!WriteHeader()) return {GenerationResult::NotRun, false, true};

    const ItemFacts item = ReadItem(values::Clip(in.bom));
    const std::optional<std::int16_t> useLot = LocationUseLot(values::Clip(in.locationId));
    if (item.found && useLot && (item.lot == 1 || item.lot == 2) && *useLot == 1 &&
        LotNumberingIncomplete()) {
        Warn(owner, kOrderLotText, Icon::Information);
        return {GenerationResult::Refused, false, false};
    }
    const std::int16_t pct = INT4.ManualCalc_ == 1 ? 100 : 0;
    if (in.method == 1) {
        Explosion run(in);
        if (!run.Start()) return {GenerationResult::NotRun, false, true};
        if (run.ShortRows(owner, true)) {
            run.DeleteRows();
            return {GenerationResult::Refused, true, false};
        }
        run.InsertLines(true);
        if (INT4.ManualCalc_ == 0)
            if (const std::int32_t n = UncoveredProducts(); n > 0)
                Warn(owner, std::to_string(n) + kUncoveredText, Icon::Information);
        run.DeleteRows();
    } else {
        const Decimal qty = Decimal::FromDouble(
            KORVELANTI::INGETCONVUNIT(values::Clip(in.orderInventoryUnit), values::Clip(in.unitId),
                                      values::Clip(in.unitSetId), in.quantity.ToDouble()));
        InsertLine(1, kProduct, values::Clip(in.bom), values::Clip(in.unitId), in.quantity, qty,
                   values::Clip(in.locationId), pct);
    }
    return {GenerationResult::Generated, false, true};
}

bool EnableProcessButton(const LineGenerationInputs& in) {
    return in.stdRateCom != 0 && OrderLineChosen() && ProjectRuleHolds(in) &&
           (in.method == 0 || (in.method == 1 && BomInputsSet(in, false))) &&
           in.conversionOrderMode == 1;
}

}  // namespace ZEMBRALOKUT
