// Pricing of a cost-simulation line from the header's price list: the valid version, the
// quantity break, the list row converted into the document currency, and the gross, cascading
// discount and net amounts. Works on the thread's INT2, INT4 and INI26 buffers; messages, focus
// and control states are the calling form's (it reads the outcomes below).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/values/Date.h"
#include "platform/values/Decimal.h"

namespace ZEMBRALOKUT {

// A price list of the header and its terms of payment.
struct BudgetPriceList {
    std::string priceId;  // trailing blanks cut
    std::string topId;
};

// INT4:PriceID / TOP_ID (component lines) and INT4:PriceIDReceipt / TOP_ID2 (receipt lines).
BudgetPriceList ComponentPriceList();
BudgetPriceList ReceiptPriceList();

// The user's texts.
std::string PriceListMissingMessage();    // "Price List is not available" (no break or no row)
std::string ItemNotOnPriceListMessage();  // "Price List not available" (item check)
std::string DiscountTooHighMessage();     // "Discount cannot higher than 100"

// The quantity the list and the gross amount are based on: QTY for a volume item, QTY2 for an
// item priced per secondary unit, else QT (INT2 and INI26).
values::Decimal LinePriceQty();

// The version of `priceId` valid on `trDate` (first matching INPRICEMASTER row); 0 when none.
std::int32_t ValidPriceVersion(std::string_view priceId, const values::Date& trDate);

// Whether the lookup may run for the item in INI26: an item priced per secondary unit needs its
// Unit2 in its unit set (INUNITSETDTL by FK3).
bool PricingUnitUsable();

// What the list lookup did to INT2.
struct ListPriceOutcome {
    enum class Result {
        Skipped,  // a quantity, item, unit, unit set or location was missing: nothing changed
        Priced,   // UnitPrice (and the discounts when asked) came from the row
        Missing,  // no version, break or row: QT, QTY, QTY2 and GrossAmt were cleared
    };
    Result result = Result::Skipped;
    bool warn = false;          // show PriceListMissingMessage() ("Warning")
    std::int32_t breakQty = 0;  // the break found (BreakQty)
    std::int32_t version = 0;
    bool refused() const { return result == Result::Missing; }
};

// The lookup for the line in INT2 against `list` valid at INT4:TrDate. `priceQty` is the form's
// PriceQty, `itemUnitSet` the item's unit set. On a row: UnitPrice := the row's price in
// INT4:CurrencyID (INGETCONVCURR at INT4:XRPeriod); with `takeDiscounts` also DiscPct_, the five
// percentages and DiscAmt := priceQty x the row's converted discount amount. OrderLineNo is left
// as it is. Conversion failures throw KORVELANTI::ConversionError before INT2 changes.
ListPriceOutcome PriceLineFromList(const BudgetPriceList& list, const values::Decimal& priceQty,
                                   std::string_view itemUnitSet, bool takeDiscounts);

// Whether the item of INT2 has a row in the version of `list` valid at INT4:TrDate (unit and
// quantity not tested). False: show ItemNotOnPriceListMessage() and disable OK.
bool CheckItemOnPriceList(const BudgetPriceList& list);

// The cascade: each non-zero percentage applies to what the earlier ones left, each step stored
// with 4 places (10 and 10 on 1000 give 190).
values::Decimal CascadeDiscount(const values::Decimal& gross,
                                const std::array<values::Decimal, 5>& pcts);

// GrossAmt := UnitPrice x (QTY2 when PriceByUnit2, else QTY for a volume item, else QT).
void CalcLineGross();
// With DiscPct_ 1: DiscAmt := CascadeDiscount(GrossAmt, DiscPct..DiscPct5). Then CalcLineNet.
void CalcLineDiscount();
// OtherAmt := 0; NetAmt := AfterDiscAmt := GrossAmt - DiscAmt.
void CalcLineNet();

// A percentage entry: nullopt when accepted (at most 100), else the refusal message.
std::optional<std::string> RefuseDiscountPct(const values::Decimal& pct);

// The use-percentage switch turned: on clears DiscAmt, off clears the five percentages.
void ClearForDiscountMode(bool usePercentages);

// INT2's percentage `i` (0 for DiscPct ... 4 for DiscPct5) := `pct`.
void SetLineDiscountPct(std::size_t i, const values::Decimal& pct);

// The five percentages of INT2 in order, and of the header's default block (INT4).
std::array<values::Decimal, 5> LineDiscountPcts();
std::array<values::Decimal, 5> HeaderDiscountPcts();

}  // namespace ZEMBRALOKUT
