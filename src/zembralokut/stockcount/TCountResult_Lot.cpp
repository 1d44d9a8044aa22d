// TCountResult_Lot: the count-result window of an order prepared one lot per row, one list row
// per lot of VINCOUNTRESULT_LOT. The window it shares with TCountResult is TCountResult.cpp's.
#include "zembralokut/stockcount/CountResult.h"
#include "zembralokut/stockcount/CountResultWindow.h"

namespace ZEMBRALOKUT {

void TCountResult_Lot() { RunCountResultWindow(true); }

}  // namespace ZEMBRALOKUT
