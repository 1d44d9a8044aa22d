// The conversion calculator: a wanted unit cost of a received product into its result percentage.
#pragma once

#include <string_view>

namespace ZEMBRALOKUT {

// Works on the line in the INTRANSDTL buffer; `currency` is the header's CurrencyID.
void IN_CalcItemConv(std::string_view currency);

}  // namespace ZEMBRALOKUT
