// The count-result rules: lot tracking, discrepancies, second counts, the replace question, tag
// numbers, and the small statements on the count tables. The windows that use them are elsewhere.
#include "zembralokut/stockcount/CountResultRules.h"

#include <cstdio>

#include "platform/sql/Connection.h"
#include "platform/values/Text.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Managers.h"
#include "suite/korvelanti/Conversion.h"
#include "suite/tables/CountTables.h"

namespace ZEMBRALOKUT {

using values::Decimal;

bool LotTracked(std::int16_t locationUseLot, std::int16_t itemLot) {
    return locationUseLot == 1 && (itemLot == 1 || itemLot == 2);
}

// The serial case lies inside the lot case: an item value of 2 satisfies LotTracked as well, while
// 1 satisfies LotTracked alone.
bool SerialTracked(std::int16_t locationUseLot, std::int16_t itemLot) {
    return locationUseLot == 1 && itemLot == 2;
}

// A count of 7 against a balance of 10 gives -3, held in a Decimal(10, 4).
Decimal Discrepancy(const Decimal& count, const Decimal& balance) {
    Decimal d(10, 4);
    d.Assign(count - balance);
    return d;
}

namespace {
bool SameUnit(std::string_view a, std::string_view b) {
    return values::ClipRight(a) == values::ClipRight(b);
}
}  // namespace

// The blank test comes first, so two blank units do not pass for the same unit and copy the count.
std::optional<Decimal> SecondCount(const ItemUnits& units, const Decimal& count) {
    if (values::ClipRight(units.unit2).empty()) return std::nullopt;
    if (SameUnit(units.unit2, units.inventoryUnit)) return count;
    try {
        Decimal second(10, 4);
        second.Assign(
            KORVELANTI::ConvertUnit(units.unit2, units.inventoryUnit, units.unitSet, count));
        return second;
    } catch (const KORVELANTI::ConversionError&) {
        return std::nullopt;  // the unit set lacks the second unit: the second count stays
    }
}

// Unlike SecondCount, this has no shortcut for a blank or equal unit; the conversion is asked each
// time and its result rounded to 4 places.
Decimal LotSecondCount(const ItemUnits& units, const Decimal& count) {
    return KORVELANTI::INGETCONVUNIT(units.unit2, units.inventoryUnit, units.unitSet, count)
        .Rounded(4);
}

namespace {
// A stored quantity of zero never counts as replaced. With last 5, now 8, balance 10 and
// discrepancy -2 the sum is 8, so the answer is true; a count now 0 is replaced even though that
// sum may be zero.
bool Replaced(const Decimal& last, const Decimal& now, const Decimal& balance,
              const Decimal& discrepancy) {
    return !last.IsZero() && now != last && (!(balance + discrepancy).IsZero() || now.IsZero());
}
// Packs the two answers as 1 for the first plus 2 for the second.
int CaseOf(bool first, bool second) { return first && second ? 3 : first ? 1 : second ? 2 : 0; }
}  // namespace

int MainReplaceCase(const ReplaceInputs& in) {
    return CaseOf(Replaced(in.lastCount, in.count, in.balance, in.discrepancy),
                  Replaced(in.lastCount2, in.count2, in.balance2, in.discrepancy2));
}

int LotReplaceCase(const ReplaceInputs& in) {
    return CaseOf(Replaced(in.lastCount, in.count, in.balance, in.discrepancy),
                  !in.lastCount2.IsZero() && in.count2.IsZero());
}

// The width of ten is a minimum: a longer number keeps all its digits, and 32 characters hold the
// longest 64-bit value.
std::string TagText(std::int64_t n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%010lld", static_cast<long long>(n));
    return buf;
}

// The cast makes max compare numbers instead of text. With no rows max is null, which is read as 0
// and gives 1.
std::int64_t NextTagNumber(std::string_view orderNo) {
    const sql::Value v = FENTU::Connection().Scalar(
        "select max(cast(TagNo as integer)) from DBA.INCountResult where OrderNo = ?",
        {std::string(values::ClipRight(orderNo))});
    return (sql::IsNull(v) ? 0 : sql::AsInt(v)) + 1;
}

bool OrderProcessed(std::string_view orderNo) {
    const sql::Value v =
        FENTU::Connection().Scalar("select Process from DBA.INCountOrder where OrderNo = ?",
                                   {std::string(values::ClipRight(orderNo))});
    return !sql::IsNull(v) && sql::AsInt(v) == 1;
}

// The fetch uses the key already in INC3, and on success Process is the value just read, not the
// one the window opened with.
bool ProcessedLockNow(bool lockedBefore) {
    if (FENTU::Access(INC3).TryFetch("KEY1") != FENTU::Level_Benign) return lockedBefore;
    return INC3.Process == 1;
}

}  // namespace ZEMBRALOKUT
