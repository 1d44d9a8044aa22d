// The product-receipt line's rules without a window: percentages and shares, quantities and
// amounts, default locations, the read-only rule, the names of the user-defined description, and
// the dispatchers' line-entry mode and budget project. The receipt line forms of both document
// kinds apply them.
#include "zembralokut/documents/ReceiptLineRules.h"

#include <string>

#include "platform/expr/Expression.h"
#include "platform/sql/Connection.h"
#include "platform/values/Text.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/korvelanti/LotForms.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "zembralokut/documents/LineQuantities.h"

namespace ZEMBRALOKUT {

using values::Decimal;

// Settles what a product-receipt line may hold and computes its figures, partly from plain
// arguments and partly from the shared table buffers. The percentage, quantity, priming and
// warning functions work from what is passed in. ProductionLineEntryMode and
// HeaderHasBudgetProject read the current document from global buffers, so INT4, and ZQT for the
// former, must be loaded first. HeaderHasBudgetProject and ReceiptLocationQualifies also overwrite
// buffers (ZQP2, INL, INW) as they look rows up. BindLineFormRecords exposes four record buffers
// to expressions, which see whatever those buffers hold when they are evaluated.
std::int16_t LineEntryMode(std::int16_t transCode, std::int16_t typeBudget,
                           std::uint8_t productionBC, std::uint8_t prodBudgetBC) {
    if (transCode != 7) return 0;
    // With code 7, a typeBudget of 1 takes prodBudgetBC, while 0 or 2 takes productionBC.
    return typeBudget == 1 ? prodBudgetBC : productionBC;
}

std::int16_t ProductionLineEntryMode() {
    return LineEntryMode(INT4.TransCode, ZQT.Budget_, FENTU::GLO.PRODUCTIONBC.Get(),
                         FENTU::GLO.PRODBUDGETBC.Get());
}

bool HeaderHasBudgetProject() {
    // The key is copied before the empty test, so ZQP2.ProjectID changes even when the answer is
    // false.
    ZQP2.ProjectID = INT4.ProjectID.View();
    if (INT4.ProjectID.SqlText().empty()) return false;
    if (FENTU::Access(ZQP2).TryFetch("KEY1") != FENTU::Level_Benign) return false;
    return ZQP2.Use_Budget == 1;
}

bool ReceiptLocationQualifies(std::string_view location, std::string_view siteId) {
    // The copy is taken before INL is cleared, so a location view that points into INL itself
    // stays usable.
    const std::string typed(values::ClipRight(location));
    INL.Clear();
    INL.LocationID = typed;
    // An empty location is refused without a fetch, and INL is then left cleared.
    if (typed.empty() || FENTU::Access(INL).TryFetch("KEY1") != FENTU::Level_Benign) return false;
    if (INL.Blocked != 0 || INL.LocationType == 2) return false;
    INW.Clear();
    INW.ID = INL.WarehouseID.View();
    if (FENTU::Access(INW).TryFetch("KEY1") != FENTU::Level_Benign) return false;
    const std::string_view entity = values::ClipRight(INW.EntityID.View());
    // Entities compare as text with both ends included: in a range "A" to "C", "C" passes and "D"
    // fails, and "10" sorts before "9". Trailing blanks are clipped on both sides so that padded
    // fields still match.
    return values::ClipRight(INW.SiteID.View()) == values::ClipRight(siteId) &&
           entity >= values::ClipRight(FENTU::GLO.ENTITY1.Get().View()) &&
           entity <= values::ClipRight(FENTU::GLO.ENTITY2.Get().View());
}

bool ResultPercentageExceeds(const Decimal& otherLines, const Decimal& line) {
    // Other lines of 60 with this line at 40 give 100 and pass; 40.01 gives 100.01 and exceeds.
    return otherLines + line > Decimal::FromInt(100);
}

Decimal ReceiptShare(const Decimal& receiptValue, const Decimal& issuedValue) {
    // This test must stay ahead of the division. Nothing caps the share: a receipt of 300 against
    // 200 issued gives 150, and 1 against 3 gives 33.3333.
    if (issuedValue.IsZero()) return Decimal::Wide(4);
    return (receiptValue * Decimal::FromInt(100) / issuedValue).Rounded(4);
}

ReceiptQuantities ComputeReceiptQuantities(const ReceiptUnits& u, const Decimal& qt,
                                           const Decimal& qty2Now, bool secondaryQtyTyped,
                                           const Decimal& length, const Decimal& width,
                                           const Decimal& height, const UnitConverter& convert) {
    // qty2 starts as the caller's present value, so a path below that does not assign it hands
    // that value back unchanged.
    ReceiptQuantities q{Decimal::Wide(4), qty2Now, std::nullopt};
    if (u.volumeItem) {
        q.qty = VolumeQty(qt, length, width, height);
        return q;
    }
    auto toInventory = [&] {
        // The target unit comes first in convert. Equal units skip it, which keeps qt exactly as
        // entered; a pair the unit set does not know makes the quantity 0.
        return SameUnit(u.unitId, u.inventoryUnit) ? qt : convert(u.inventoryUnit, u.unitId, qt);
    };
    switch (u.secondaryMode) {
        case 0:
            q.qty = toInventory();
            q.qty2 = Decimal::Wide(4);
            q.secondaryEnabled = false;
            break;
        case 1:
            if (!SameUnit(u.unit2, u.unitId)) {
                q.secondaryEnabled = true;
                const Decimal second = convert(u.unit2, u.unitId, qt);
                // A zero from convert can mean an unknown pair, so it does not replace QTY2. If qt
                // 2 converts to 24, qty2 becomes 24 unless the user typed a value, which then
                // stays.
                if (!second.IsZero() && !secondaryQtyTyped) q.qty2 = second;
            } else {
                q.secondaryEnabled = false;
                q.qty2 = qt;
            }
            q.qty = toInventory();
            break;
        default:  // 2: the second unit is the inventory unit
            if (SameUnit(u.unit2, u.unitId)) {
                q.secondaryEnabled = false;
                q.qty2 = qt;
            } else {
                // When the second unit differs from the entry unit, typing is open only for items
                // without lot tracking.
                q.secondaryEnabled = !u.lotTracked;
            }
            if (!SameUnit(u.unitId, u.inventoryUnit)) {
                if (!secondaryQtyTyped) q.qty2 = convert(u.inventoryUnit, u.unitId, qt);
                // QTY follows QTY2 here, so a typed secondary quantity decides the inventory
                // quantity: qt 2 converting to 24 gives 24 for both, but with 25 typed both are
                // 25.
                q.qty = q.qty2;
            } else {
                q.qty = qt;
                q.qty2 = qt;
            }
            break;
    }
    return q;
}

PrimedLocation PrimeLocation(bool locationIsProject, std::string_view headerProject,
                             std::string_view defaultLocConfig, std::string_view lastLocation) {
    const std::string_view project = values::TrimBlanks(headerProject);
    // A blank header project falls through to the configuration, so the location is locked only
    // when a project really fills it.
    if (locationIsProject && !project.empty()) return {std::string(project), true};
    if (values::TrimBlanks(defaultLocConfig) == "2")
        return {std::string(values::TrimBlanks(lastLocation)), false};
    return {};
}

std::optional<std::string> LocationForItem(bool locationIsProject, std::string_view headerProject,
                                           std::string_view defaultLocConfig,
                                           std::string_view itemDefault,
                                           std::string_view lastLocation) {
    if (locationIsProject && !values::TrimBlanks(headerProject).empty()) return std::nullopt;
    const std::string_view config = values::TrimBlanks(defaultLocConfig);
    // An empty string is still a proposal, unlike nullopt: a blank item default yields "", while
    // nullopt tells the caller to keep the line's location.
    if (config == "1") return std::string(values::TrimBlanks(itemDefault));
    if (config == "2") return std::string(values::TrimBlanks(lastLocation));
    return std::nullopt;
}

std::optional<std::string> OrderQuantityWarning(const Decimal& quantity, const Decimal& outstanding,
                                                std::string_view unit) {
    // Equality gives no warning: with 10 outstanding, 10 returns nullopt and 10.5 is reported.
    if (!(outstanding < quantity)) return std::nullopt;
    const std::string u(values::ClipRight(unit));
    return "Warning! Production qty (" + KORVELANTI::PlainNumber(quantity) + " " + u +
           ") exceeds outstanding ordered qty (" + KORVELANTI::PlainNumber(outstanding) + " " + u +
           ").";
}

namespace {

expr::Value ExpressionValue(const sql::Value& v) {
    if (std::holds_alternative<std::int64_t>(v)) return expr::Value(std::get<std::int64_t>(v));
    if (std::holds_alternative<double>(v)) return expr::Value(std::get<double>(v));
    if (std::holds_alternative<Decimal>(v)) return expr::Value(std::get<Decimal>(v));
    if (std::holds_alternative<values::Date>(v)) return expr::Value(std::get<values::Date>(v));
    // Alternatives not listed above reach the expression as text, so a new numeric type needs its
    // own branch to stay a number.
    return expr::Value(sql::AsText(v));
}

// A record's fields by their labels ("INI26:Description"), read when the expression runs.
void BindRecord(expr::Bindings& names, data::RecordRef rec) {
    for (int i = 0; i < rec.FieldCount(); ++i) {
        const std::string label = std::string(rec.Desc().prefix) + ":" +
                                  std::string(rec.Desc().fields[static_cast<std::size_t>(i)].name);
        // The index is captured by value because the loop variable is gone by the time the
        // expression runs.
        names.Bind(label, [rec, i] { return ExpressionValue(rec.Get(i)); });
    }
}

}  // namespace

void BindLineFormRecords(expr::Bindings& names) {
    for (data::RecordRef r : {data::Ref(INT2), data::Ref(INI26), data::Ref(INT4), data::Ref(INL)})
        BindRecord(names, r);
}

}  // namespace ZEMBRALOKUT
