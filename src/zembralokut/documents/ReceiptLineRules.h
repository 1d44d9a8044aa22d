// The rules of the product-receipt line forms that a test can call without a window: result
// percentages, the over-receipt share, quantities in three units, default locations, the
// read-only rule, the line-entry mode and budget project that the item-lookup dispatchers share.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/values/Decimal.h"

namespace expr {
class Bindings;
}

namespace ZEMBRALOKUT {

// The names "IN_UserDefinedDesc" evaluates over in the receipt line forms: every field of the
// INT2, INI26, INT4 and INL buffers by its label ("INI26:Description"), read when it runs.
void BindLineFormRecords(expr::Bindings& names);

// --- Dispatchers' shared reads ----------------------------------------------------------------

// The barcode mode of a document's lines: 0 unless the transaction code is 7; then the cost
// simulations' mode for a budget type (ZQTRTYPE Budget_ 1), the item conversions' otherwise.
std::int16_t LineEntryMode(std::int16_t transCode, std::int16_t typeBudget,
                           std::uint8_t productionBC, std::uint8_t prodBudgetBC);
// The same over the INT4 and ZQT buffers and GLO:PRODUCTIONBC / GLO:PRODBUDGETBC.
std::int16_t ProductionLineEntryMode();
// INT4:ProjectID is set and names a ZQPROJECTS row whose Use_Budget is 1 (fetched into ZQP2).
bool HeaderHasBudgetProject();

// --- Result percentages -----------------------------------------------------------------------

// The document's receipt lines may share out at most 100 %: true when the other lines' total and
// this line's percentage together exceed it (exactly 100 passes).
bool ResultPercentageExceeds(const values::Decimal& otherLines, const values::Decimal& line);

// A receipt's share of the issued cost in percent, at 4 decimals: 0 when nothing was issued.
values::Decimal ReceiptShare(const values::Decimal& receiptValue,
                             const values::Decimal& issuedValue);

// --- Quantities -------------------------------------------------------------------------------

struct ReceiptUnits {
    bool volumeItem = false;
    std::string unitId;              // the line's entry unit
    std::string inventoryUnit;       // the item's
    std::string unit2;               // the item's second unit, may be empty
    bool lotTracked = false;         // the item's Lot_ is not 0
    std::int16_t secondaryMode = 0;  // SecondaryUnitModeOf (LineQuantities.h)
};

struct ReceiptQuantities {
    values::Decimal qty;   // inventory unit (QTY)
    values::Decimal qty2;  // secondary unit (QTY2)
    // Whether the secondary quantity may be typed; unset: left as it is (volume items).
    std::optional<bool> secondaryEnabled;
};

// `convert(target, source, qty)`: the quantity in another unit of the item's set, 0 when the
// set does not know the pair.
using UnitConverter =
    std::function<values::Decimal(std::string_view, std::string_view, const values::Decimal&)>;

// The receipt line's QTY and QTY2 from QT (and the dimensions of a volume item), with no stock
// limit: a typed secondary quantity (`secondaryQtyTyped`) survives, and so does QTY2 when the
// second unit cannot be reached.
ReceiptQuantities ComputeReceiptQuantities(const ReceiptUnits& units, const values::Decimal& qt,
                                           const values::Decimal& qty2Now, bool secondaryQtyTyped,
                                           const values::Decimal& length,
                                           const values::Decimal& width,
                                           const values::Decimal& height,
                                           const UnitConverter& convert);

// --- Locations and locks ----------------------------------------------------------------------

// The location a new receipt line starts with: the document's project when locations are
// projects (then locked), else the last location used when "IN_Default_LocID_7" is 2, else none.
struct PrimedLocation {
    std::string location;
    bool locked = false;
};
PrimedLocation PrimeLocation(bool locationIsProject, std::string_view headerProject,
                             std::string_view defaultLocConfig, std::string_view lastLocation);

// The location an accepted item proposes: nullopt leaves the line's location as it is. Project
// locations keep the project's; "1" proposes the item's default location, "2" the last one used.
std::optional<std::string> LocationForItem(bool locationIsProject, std::string_view headerProject,
                                           std::string_view defaultLocConfig,
                                           std::string_view itemDefault,
                                           std::string_view lastLocation);

// Whether a receipt line of `siteId` may take `location`: an INLOCATION row that is not blocked
// and not of type 2, in a warehouse of the site whose entity lies in GLO:ENTITY1 to GLO:ENTITY2.
// Leaves the location in INL and its warehouse in INW.
bool ReceiptLocationQualifies(std::string_view location, std::string_view siteId);

// "Warning! Production qty (12 PCS) exceeds outstanding ordered qty (10 PCS)." or nullopt when
// the quantity stays within the order's outstanding quantity.
std::optional<std::string> OrderQuantityWarning(const values::Decimal& quantity,
                                                const values::Decimal& outstanding,
                                                std::string_view unit);

}  // namespace ZEMBRALOKUT
