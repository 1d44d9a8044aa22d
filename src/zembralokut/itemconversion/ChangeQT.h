// The change-quantity dialog of the component line form: the budget still open in the line's
// units, and a new quantity that may pass the budget but not the stock (unless the location
// allows negative stock), written straight into the INT2 buffer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/values/Decimal.h"

namespace ZEMBRALOKUT {

// Opens "Change QT" over the line in the INT2 buffer. The quantities typed stay in the buffer
// when the window closes; there is no cancel that restores them.
void ChangeQT(const values::Decimal& budgetOS, const values::Decimal& stock,
              std::string_view qtyUnit, std::string_view unitID, std::string_view unitSet,
              const values::Decimal& length, const values::Decimal& width,
              const values::Decimal& height, std::int16_t volumeItem, std::int16_t allowMinus,
              std::int16_t secondaryUnitMode);

// What the dialog works with for the life of one call.
struct ChangeQtyTerms {
    values::Decimal stock;  // ceiling of the new inventory quantity
    std::string qtyUnit;    // unit of the inventory quantity
    std::string unitID;     // the line's entry unit
    std::string unitSet;
    values::Decimal length, width, height;
    bool volumeItem = false;
    bool allowMinus = false;
    int secondaryUnitMode = 0;
};

// The budget in the entry unit: divided by the dimensions for a volume item (0 when one of them
// is 0), else converted from the inventory unit.
values::Decimal BudgetInEntryUnit(const ChangeQtyTerms& t, const values::Decimal& budget);

// A new INT2:QT: QTY (and in mode 2 QTY2) follow it. Above the stock at a location without
// negative stock all three are cleared and the warning is answered.
std::optional<std::string> TakeChangedQT(const ChangeQtyTerms& t);
// A new INT2:QTY2 (mode 2): QTY follows it. Above the stock it is cut to the stock with the
// warning, or, where the location allows negative stock, stands with Minus_ 1.
std::optional<std::string> TakeChangedQTY2(const ChangeQtyTerms& t);

// Use names of the dialog's controls.
enum ChangeQTControls {
    CQ_QT_BUDGETOS = 1,  // ?QT:BUDGETOS, the budget in the entry unit
    CQ_QTY_BUDGETOS,     // ?QTY:BUDGETOS
    CQ_QTY_BUDGETOS_2,   // ?QTY:BUDGETOS:2
    CQ_INT2_QT,          // ?INT2:QT
    CQ_INT2_QTY,         // ?INT2:QTY
    CQ_INT2_QTY2,        // ?INT2:QTY2
    CQ_LOC_UNITID,       // ?LOC:UNITID
    CQ_LOC_QTYUNIT,      // ?LOC:QTYUNIT
    CQ_LOC_QTYUNIT_2,    // ?LOC:QTYUNIT:2
    CQ_EXIT,             // ?EXIT
    CQ_GROUP_BUDGET,
    CQ_GROUP_NEW,
    CQ_PROMPT_QT,
    CQ_PROMPT_QTY,
    CQ_PROMPT_QTY2,
};

}  // namespace ZEMBRALOKUT
