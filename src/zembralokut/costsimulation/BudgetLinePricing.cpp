// Price-list pricing of cost-simulation lines: version and break lookups through ZQ_INTLOOKUP,
// the list row by its key, the conversion into the document currency, and the amount rules.
// Nothing here is written to the database; the line forms store the line.
#include "zembralokut/costsimulation/BudgetLinePricing.h"

#include <cassert>

#include "platform/values/Text.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/ZQ_INTLOOKUP.h"
#include "suite/korvelanti/Conversion.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "zembralokut/documents/LineQuantities.h"

namespace ZEMBRALOKUT {

using values::Decimal;

namespace {

// Built on the first call and shared afterwards. It is both the divisor that turns a percentage
// into a fraction and the limit RefuseDiscountPct tests against.
const Decimal& Hundred() {
    static const Decimal h = Decimal::FromInt(100);
    return h;
}

// An amount of the list row in the document's currency, rounded into a 4-place column.
Decimal ToDocumentCurrency(const Decimal& amount) {
    // The source currency comes from INP2 and the rate period from INT4, so the list row must
    // already be fetched and the header loaded when this runs.
    Decimal out(10, 4);
    out.Assign(KORVELANTI::INGETCONVCURR(INT4.XRPeriod, values::Clip(INT4.CurrencyID.View()),
                                         values::Clip(INP2.CurrencyID.View()), amount));
    return out;
}

// Used for the Missing outcome only. UnitPrice, the discounts and the net amounts keep their old
// values until the calling form recalculates.
void ClearLineQuantities() {
    INT2.QTY = 0;
    INT2.QTY2 = 0;
    INT2.GrossAmt = 0;
    INT2.QT = 0;
}

}  // namespace

// Read from INT4 at each call, so a change of the header's list or terms counts from the next
// lookup on.
BudgetPriceList ComponentPriceList() {
    return {values::Clip(INT4.PriceID.View()), values::Clip(INT4.TOP_ID.View())};
}

BudgetPriceList ReceiptPriceList() {
    return {values::Clip(INT4.PriceIDReceipt.View()), values::Clip(INT4.TOP_ID2.View())};
}

std::string PriceListMissingMessage() { return "Price List is not available"; }
std::string ItemNotOnPriceListMessage() { return "Price List not available"; }
std::string DiscountTooHighMessage() { return "Discount cannot higher than 100"; }

// The same quantity CalcLineGross multiplies by, so the break and the gross amount rest on one
// figure.
Decimal LinePriceQty() { return PricingQty(); }

// Both ends of the date range count: a version running from the 1st to the 31st is found on either
// day.
std::int32_t ValidPriceVersion(std::string_view priceId, const values::Date& trDate) {
    return FENTU::ZQ_INTLOOKUP(
        {"PriceID = ? and ? between FromDate and ToDate", {values::Clip(priceId), trDate}},
        "DBA.INPriceMaster ", "first VersionNo");
}

// An item not priced per secondary unit passes without a read; otherwise the fetch overwrites the
// INU3 buffer.
bool PricingUnitUsable() {
    if (INI26.PriceByUnit2 != 1) return true;
    INU3.UnitSetID = INI26.UnitSetID.View();
    INU3.UnitID = INI26.Unit2.View();
    return FENTU::Access(INU3).TryFetch("FK3") == FENTU::Level_Benign;
}

// Works in fixed steps: inputs, version, quantity break, list row, conversion, and only then the
// writes to INT2. GrossAmt and the net amounts are not calculated here; the form follows with
// CalcLineGross and CalcLineDiscount, in that order.
ListPriceOutcome PriceLineFromList(const BudgetPriceList& list, const Decimal& priceQty,
                                   std::string_view itemUnitSet, bool takeDiscounts) {
    ListPriceOutcome out;
    // An incomplete line is not an error: it returns Skipped with version and break still 0, and
    // the quantities already typed stay.
    if (priceQty.IsZero() || INT2.ItemID.Empty() || values::ClipRight(INT2.UnitID.View()).empty() ||
        values::ClipRight(itemUnitSet).empty() || INT2.LocationID.Empty())
        return out;
    // Returns a copy of out, so the version and break found so far still reach the caller.
    const auto missing = [&out](bool warn) {
        ClearLineQuantities();
        out.result = ListPriceOutcome::Result::Missing;
        out.warn = warn;
        return out;
    };
    // A version of 0 is not tested here; it goes into the break lookup, and finding no break there
    // gives Missing.
    out.version = ValidPriceVersion(list.priceId, INT4.TrDate);
    const std::string unit = INI26.PriceByUnit2 == 1 ? values::Clip(INI26.Unit2.View())
                                                     : values::Clip(INT2.UnitID.View());
    // Takes the largest break not above the quantity: with breaks at 1, 10 and 50, a quantity of
    // 25 gives 10. The unit must be the one priceQty is counted in.
    out.breakQty = FENTU::ZQ_INTLOOKUP(
        {"PriceID = ? and VersionNo = ? and ItemID = ? and UnitID = ? and TOP_ID = ? and Qty <= ?",
         {list.priceId, std::int64_t{out.version}, values::Clip(INT2.ItemID.View()), unit,
          list.topId, priceQty}},
        "DBA.INPriceList ", "max(Qty)");
    // The argument is evaluated before the lambda clears QT, so the warning depends on the QT the
    // line had on entry.
    if (out.breakQty == 0) return missing(!Decimal(INT2.QT).IsZero());

    // All six key fields are set again after the clear, with the same unit and terms as the break
    // lookup, so the row fetched is the one the break came from.
    INP2.Clear();
    INP2.PriceID = list.priceId;
    INP2.VersionNo = out.version;
    INP2.ItemID = INT2.ItemID.View();
    INP2.UnitID = unit;
    INP2.Qty = std::int64_t{out.breakQty};
    INP2.TOP_ID = list.topId;
    if (FENTU::Access(INP2).TryFetch("KEY1") != FENTU::Level_Benign) return missing(true);

    // Both conversions first: a missing rate leaves the line as it was.
    const Decimal price = ToDocumentCurrency(INP2.Price);
    // The row's discount is per unit: it is converted and rounded to 4 places first, then
    // multiplied, so 1.2346 on a quantity of 10 gives 12.346.
    values::DecimalOf<10, 4> discAmt;
    if (takeDiscounts) discAmt = priceQty * ToDocumentCurrency(INP2.DiscAmt);
    INT2.UnitPrice = price;
    // Without takeDiscounts the line keeps its own discount mode, percentages and amount, and only
    // the price changes.
    if (takeDiscounts) {
        INT2.DiscPct_ = INP2.DiscPct_;
        INT2.DiscAmt = discAmt;
        INT2.DiscPct = INP2.DiscPct1;
        INT2.DiscPct2 = INP2.DiscPct2;
        INT2.DiscPct3 = INP2.DiscPct3;
        INT2.DiscPct4 = INP2.DiscPct4;
        INT2.DiscPct5 = INP2.DiscPct5;
    }
    out.result = ListPriceOutcome::Result::Priced;
    return out;
}

// A query only: unlike PriceLineFromList it leaves the line's quantities and prices alone.
bool CheckItemOnPriceList(const BudgetPriceList& list) {
    const std::int32_t version = ValidPriceVersion(list.priceId, INT4.TrDate);
    return FENTU::ZQ_INTLOOKUP({"1 where exists (select 1 from DBA.INPriceList where PriceID = ? "
                                "and VersionNo = ? and TOP_ID = ? and ItemID = ?)",
                                {list.priceId, std::int64_t{version}, list.topId,
                                 values::Clip(INT2.ItemID.View())}}) != 0;
}

// Works on values alone and touches no buffer. For 1000 with 10, 0 and 5: 100 first, the zero is
// skipped, then 5% of the remaining 900 adds 45, giving 145.
Decimal CascadeDiscount(const Decimal& gross, const std::array<Decimal, 5>& pcts) {
    values::DecimalOf<10, 4> disc;
    disc = 0;
    if (!pcts[0].IsZero()) disc = pcts[0] / Hundred() * gross;
    for (std::size_t i = 1; i < pcts.size(); ++i)
        if (!pcts[i].IsZero()) disc = (gross - disc) * (pcts[i] / Hundred()) + disc;
    return disc;
}

void CalcLineGross() { INT2.GrossAmt = Decimal(INT2.UnitPrice) * PricingQty(); }

// GrossAmt must be current before this runs, because the percentages apply to it. In amount mode
// DiscAmt is kept as entered and only the net is refreshed.
void CalcLineDiscount() {
    if (INT2.DiscPct_ == 1) INT2.DiscAmt = CascadeDiscount(INT2.GrossAmt, LineDiscountPcts());
    CalcLineNet();
}

void CalcLineNet() {
    INT2.OtherAmt = 0;
    INT2.NetAmt = Decimal(INT2.GrossAmt) - INT2.DiscAmt;
    INT2.AfterDiscAmt = Decimal(INT2.GrossAmt) - INT2.DiscAmt;
}

std::optional<std::string> RefuseDiscountPct(const Decimal& pct) {
    if (pct > Hundred()) return DiscountTooHighMessage();
    return std::nullopt;
}

// Clears the side no longer in use and recalculates nothing; the amounts follow with the next
// CalcLineDiscount.
void ClearForDiscountMode(bool usePercentages) {
    if (usePercentages) {
        INT2.DiscAmt = 0;
        return;
    }
    for (std::size_t i = 0; i < 5; ++i) SetLineDiscountPct(i, Decimal::FromInt(0));
}

void SetLineDiscountPct(std::size_t i, const Decimal& pct) {
    switch (i) {
        case 0:
            INT2.DiscPct = pct;
            break;
        case 1:
            INT2.DiscPct2 = pct;
            break;
        case 2:
            INT2.DiscPct3 = pct;
            break;
        case 3:
            INT2.DiscPct4 = pct;
            break;
        default:
            // The assert is gone in a build with NDEBUG, where an index above 4 would also write
            // DiscPct5.
            assert(i == 4);
            INT2.DiscPct5 = pct;
            break;
    }
}

// Returns copies in the index order of SetLineDiscountPct; changing the array does not change
// INT2.
std::array<Decimal, 5> LineDiscountPcts() {
    return {INT2.DiscPct, INT2.DiscPct2, INT2.DiscPct3, INT2.DiscPct4, INT2.DiscPct5};
}

std::array<Decimal, 5> HeaderDiscountPcts() {
    return {INT4.DiscPct, INT4.DiscPct2, INT4.DiscPct3, INT4.DiscPct4, INT4.DiscPct5};
}

}  // namespace ZEMBRALOKUT
