// The price dialog of a cost-simulation product-receipt line.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/values/Decimal.h"

namespace ZEMBRALOKUT {

void ChangePriceResult_CS(const values::Decimal& price, std::int16_t mode,
                          const values::Decimal& d1, const values::Decimal& d2,
                          const values::Decimal& d3, const values::Decimal& d4,
                          const values::Decimal& d5, const values::Decimal& d6);

}  // namespace ZEMBRALOKUT
