// The "Process Stock Take" dialog: gathers date, contra account, adjustment types, document size
// and manual references and has IN_ProcessAdjustment settle one count order. Cancelling a
// processed order (finding and deleting its adjustment documents) is CancelStockTakeProcess's.
#pragma once

#include <cstdint>
#include <string>

namespace ZEMBRALOKUT {

// Opens the dialog for the count order `orderNo` dated `orderDate` (a day number); the order is
// also in the INCOUNTORDER buffer. Sets no response: callers read the order's Process flag back.
void TProcessAdjustment(const std::string& orderNo, std::int32_t orderDate);

// Undoes the processing of count order `orderNo`: un-approves and deletes every adjustment
// document marked "*StockTake - <orderNo>" and clears the order's Process flag, all or nothing.
// Throws (with the user's message) and changes nothing when one of the documents is posted.
void CancelStockTakeProcess(const std::string& orderNo);

}  // namespace ZEMBRALOKUT
