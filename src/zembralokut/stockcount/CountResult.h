// The count-result windows of a stocktake order and their two update forms: the chooser between
// the item window and the lot window, the count-result form and the lot/serial count form.
// Processing of the differences is TProcessAdjustment's; the order browse is TStockTake's.
#pragma once

#include <cstdint>

namespace ZEMBRALOKUT {

// Opens TCountResult_Lot when `oneLotOneRow` is 1, TCountResult otherwise; returns when the
// window closes. The count order is in the INCOUNTORDER buffer (at least INC3:OrderNo).
void CHOOSE_COUNTRESULT(std::int16_t oneLotOneRow);

// The item window: one row per INCOUNTRESULT row of the order in the INCOUNTORDER buffer.
void TCountResult();
// The lot window: one row per VINCOUNTRESULT_LOT row of that order.
void TCountResult_Lot();

// The form of one INCOUNTRESULT row (request in GLOBALREQUEST, outcome in GLOBALRESPONSE);
// the count order is in the INCOUNTORDER buffer, the row (change, delete, view) in INCOUNTRESULT.
void FCountResult();
// The form of one INCOUNTRESULTLOT row of the count result in the INCOUNTRESULT buffer.
void fINCountResultLot();

}  // namespace ZEMBRALOKUT
