// KORVELANTI's conversions: a quantity between two units of a unit set (INUNITSETDTL factors) and
// an amount between two currencies at the rates of an exchange-rate period (ZQXRATE). Both read
// the calling thread's connection; rounding the answer into a column is the caller's.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "platform/values/Decimal.h"

namespace KORVELANTI {

// A conversion that the master data cannot answer; the message is the user's.
class ConversionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// `qty` in `sourceUnit` expressed in `targetUnit`, through the factors of `unitSet` (each unit's
// factor: how many of the set's first unit one of it holds), computed exactly on decimals (12
// decimals at most; rounding into a column is the caller's). Units and the set are compared
// without regard to case or trailing blanks; the same unit on both sides answers `qty` without
// reading the set. When either unit is not in the set, or has no positive factor, the answer is
// 0: the callers read 0 as "no conversion is known" (a secondary quantity left as it was, a
// hidden count of an item without second unit), so 0 is never a converted quantity they store
// by mistake. Callers that must not go on without a conversion use ConvertUnit. A quantity too
// large for any decimal column throws ConversionError.
values::Decimal INGETCONVUNIT(std::string_view targetUnit, std::string_view sourceUnit,
                              std::string_view unitSet, const values::Decimal& qty);

// As INGETCONVUNIT, but a unit outside the set throws ConversionError
// ("Unit BOX is not in unit set PCS").
values::Decimal ConvertUnit(std::string_view targetUnit, std::string_view sourceUnit,
                            std::string_view unitSet, const values::Decimal& qty);

// `amount` in `sourceCurrency` expressed in `targetCurrency` at the rates of `xrPeriod`, exactly
// on decimals as INGETCONVUNIT. A rate row (period, Ccy1, Ccy2, Rate) says what one Ccy2 is worth
// in Ccy1; a pair is converted by its direct row, by the inverse of the reverse row, or across a
// currency that both are rated in (the base currency). The same currency answers `amount`
// unchanged. No usable rate throws ConversionError ("Currency Rate for Exchange Rate Period =
// 202401 and Currency = USD had not been set").
values::Decimal INGETCONVCURR(std::int32_t xrPeriod, std::string_view targetCurrency,
                              std::string_view sourceCurrency, const values::Decimal& amount);

}  // namespace KORVELANTI
