// FENTU's lookup of exchange-rate periods: the chosen period in the ZQXRPERIOD buffer (ZQX3) and
// the outcome in GLOBALRESPONSE. The window is the suite browse.
#pragma once

#include <cstdint>

namespace FENTU {

// "Select Exchange Rate Period", opened at `xrPeriod` (the first period at or after it; 0 or a
// negative number: the first period).
void SELECTVIEWXRRATE(std::int32_t xrPeriod);

}  // namespace FENTU
