// The rules the count-result windows and forms share, callable without a window: lot tracking,
// discrepancies, the second count from the first, the replace question of a quick save, the tag
// number text, and the statements on count results that several windows send.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/values/Decimal.h"

namespace ZEMBRALOKUT {

// Lots are kept for the pair when the location uses lots and the item has lots (1) or serial
// numbers (2).
bool LotTracked(std::int16_t locationUseLot, std::int16_t itemLot);
bool SerialTracked(std::int16_t locationUseLot, std::int16_t itemLot);

// Count less balance: a positive discrepancy is more counted than booked.
values::Decimal Discrepancy(const values::Decimal& count, const values::Decimal& balance);

// The item's units as the second-count rule needs them.
struct ItemUnits {
    std::string unitSet;
    std::string inventoryUnit;
    std::string unit2;  // empty: the item has no second unit
};

// The second count after the first changed: equal to it when both units are the same, the
// conversion when the unit set holds the second unit, and nothing (keep the old one) when it
// does not or the item has no second unit.
std::optional<values::Decimal> SecondCount(const ItemUnits& units, const values::Decimal& count);
// The lot rows' second count: always converted (0 when no conversion is known).
values::Decimal LotSecondCount(const ItemUnits& units, const values::Decimal& count);

// The replace question before a quick save: 0 none, 1 the first quantity replaced, 2 the second,
// 3 both.
struct ReplaceInputs {
    values::Decimal lastCount, count, balance, discrepancy;
    values::Decimal lastCount2, count2, balance2, discrepancy2;
};
int MainReplaceCase(const ReplaceInputs& in);
// A lot row's second count counts as replaced only when it was stored and is now 0.
int LotReplaceCase(const ReplaceInputs& in);

// A count tag as ten digits: 42 -> "0000000042".
std::string TagText(std::int64_t n);

// --- Statements on the count tables (through the thread's connection) -------------------------

// The next tag number of an order: its greatest tag plus 1, 1 for an order without results.
// Throws sql::SqlError.
std::int64_t NextTagNumber(std::string_view orderNo);
// Whether the order is processed (Process = 1); a missing order reads as not processed.
bool OrderProcessed(std::string_view orderNo);
// The processed lock of the count-result windows once the order in INC3 is read again by its key:
// on while the stored order is processed, off otherwise; an order that cannot be read leaves the
// lock as it was, since nothing says it changed.
bool ProcessedLockNow(bool lockedBefore);

}  // namespace ZEMBRALOKUT
