// The price dialog of a cost-simulation product-receipt line.
#pragma once

#include <cstdint>
#include <string_view>

namespace ZEMBRALOKUT {

void ChangePriceResult_CS(double price, std::int16_t mode, double d1, double d2, double d3,
                          double d4, double d5, double d6);

}  // namespace ZEMBRALOKUT
