// CHOOSE_COUNTRESULT: opens the count-result window that fits how the order's count list was
// prepared. The windows themselves are TCountResult.cpp's.
#include "zembralokut/stockcount/CountResult.h"

namespace ZEMBRALOKUT {

void CHOOSE_COUNTRESULT(std::int16_t oneLotOneRow) {
    if (oneLotOneRow == 1)
        TCountResult_Lot();
    else
        TCountResult();
}

}  // namespace ZEMBRALOKUT
