// The quantities of an issued component line: its stock and budget limits, the conversion of the
// entered quantity into the inventory and secondary units, the limit test that refuses, clamps
// or flags a quantity, and the line amount. Works on the thread's INT2, INT4 and INI26 buffers
// and the form's values below; showing messages, focus and field states is the form's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/values/Decimal.h"
#include "platform/values/Strings.h"

namespace ZEMBRALOKUT {

// The form's values that the quantity steps read and write (one set per open form).
struct ComponentLineValues {
    values::DecimalOf<10, 4> STOCK_;        // stock of the item at the line's location
    values::DecimalOf<10, 4> BUDGETOS;      // budget still open, with this line's quantity
    values::DecimalOf<10, 4> AvailableQty;  // STOCK_, lowered to BUDGETOS on a budget project
    values::DecimalOf<10, 4> StoredQty;     // QTY when the form opened for a change
    values::CString<6> LineUnitSet;         // the item's unit set
    std::int16_t SecondaryUnitMode = 0;     // 0 no Unit2, 1 Unit2 differs, 2 equals Inventory_Unit
    std::int16_t SecondaryQtyTyped = 0;     // the user typed QTY2 (or the dialog ran in mode 2)
    std::int16_t QtyDialogUsed = 0;         // from then on no stock or budget test
    std::int16_t ServiceItem = 0;           // ItemType 3 takes any quantity
    std::int16_t BudgetProject = 0;         // the document's project keeps a budget
    std::int16_t LocationAllowsMinus = 0;   // the location's AllowMinus_
    // A cost-simulation line moves no stock: no stock or budget test and no rounding to stock.
    std::int16_t NoStockLimits = 0;
};

// Units compare without regard to case or trailing blanks.
bool SameUnit(std::string_view a, std::string_view b);

// 0 when `unit2` is empty, 1 when it differs from `inventoryUnit`, 2 when it equals it.
std::int16_t SecondaryUnitModeOf(std::string_view unit2, std::string_view inventoryUnit);

// `qty` from `source` into `target` within `unitSet` (KORVELANTI's INGETCONVUNIT), stored with
// four decimals rounded half away from zero; the same unit gives `qty` itself. An unknown
// conversion answers 0, as INGETCONVUNIT does.
values::Decimal ConvertQty(std::string_view target, std::string_view source,
                           std::string_view unitSet, const values::Decimal& qty);

// STOCK_, AvailableQty and BUDGETOS from VINITEMBALANCE (item, location and period of INT2) and,
// on a budget project, VBUDGETPROD_OUTSTANDING (INT4:ProjectID, INT2:ItemID). A missing balance
// is stock 0; a missing budget row on a budget project makes nothing available. `addOwnQty`
// counts the line's stored INT2:QTY as available (a stored line opened for a change).
void LoadStockFigures(ComponentLineValues& v, bool addOwnQty);

// What ComputeLineQuantities asks of the form besides the values it wrote.
struct QuantityOutcome {
    enum class Field { Unchanged, Enabled, Disabled };
    enum class Focus { None, Quantity, SecondaryQuantity };
    enum class Limit {
        Within,   // no limit reached (or none tested)
        Flagged,  // above the stock at a location that allows negative stock: Minus_ 1
        Clamped,  // reached through the secondary quantity: cut to the limit
        Refused,  // QT, QTY (and QTY2 in modes 1, 2), GrossAmt and NetAmt cleared
    };
    Field secondary = Field::Unchanged;  // the secondary quantity's entry
    Limit limit = Limit::Within;
    std::optional<std::string> warning;  // a "Warning" box with the information icon
    Focus focus = Focus::None;
};

// The budget and stock refusals, as the user reads them.
std::string BudgetExceededMessage();
std::string StockShortMessage(const values::Decimal& available, std::string_view inventoryUnit);

// Converts INT2:QT in INT2:UnitID into QTY and QTY2 by the item in INI26 (the volume rule for a
// volume item, else by secondary-unit mode), then tests QTY against the limits unless the
// change-quantity dialog was used or the item is a service. Clears Minus_ first and
// SecondaryQtyTyped at the end.
QuantityOutcome ComputeLineQuantities(ComponentLineValues& v);

// Whether INT2:LocationID may take a production line of INT2:SiteID: it exists (left in INL), is
// not blocked, not a QA location, not of type 2, and its warehouse (INW) is of the line's site
// and of an entity within GLO:ENTITY1..GLO:ENTITY2.
bool LineLocationQualifies();

// The quantity a line's unit price applies to (INT2 by the item in INI26): QTY2 when the item is
// priced by its second unit, else QTY for a volume item, else QT.
values::Decimal PricingQty();

// GrossAmt := UnitPrice x PricingQty(); NetAmt := GrossAmt. No discount or tax enters a
// component line of an item conversion.
void ComputeLineAmount();

// The inventory quantity of a volume item: QT x length x width x height, rounded to the column.
values::Decimal VolumeQty(const values::Decimal& qt, const values::Decimal& length,
                          const values::Decimal& width, const values::Decimal& height);

// The rounding rule of an entry unit larger than the inventory unit: `converted` (QT in the
// inventory unit) that passes `stock` while QT - 1 converted (`oneLess`) stays below it becomes
// exactly `stock`, so a whole box that holds the last pieces can still be issued.
values::Decimal RoundToStock(const values::Decimal& converted, const values::Decimal& oneLess,
                             const values::Decimal& stock);

}  // namespace ZEMBRALOKUT
