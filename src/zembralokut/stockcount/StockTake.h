// The stocktake entry window, its order form and the two count-list preparation dialogs, and
// the visibility rule of the order list. Count results are CountResult.h's; processing is
// TProcessAdjustment.h's.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/sql/Value.h"

namespace ZEMBRALOKUT {

// The count orders of the current period the user may see; runs until closed.
void TStockTake();
// The form of one INCOUNTORDER row (request in GLOBALREQUEST, outcome in GLOBALRESPONSE).
void FStockTake();
// "Prepare Stocktake List" for the order in the INCOUNTORDER buffer: ranges, options, and the
// call of IN_StockTake; TPrepareResult also records the one-lot-per-row choice.
void TPrepareResult(const std::string& orderNo, std::int32_t orderDate);
void TPrepareResult_2(const std::string& orderNo, std::int32_t orderDate);

// The fixed filter of the order list over the INCOUNTORDER alias INC3: count orders of the
// period within the site and entity ranges, and, unless `supervisor`, only those whose site and
// entity are both granted to the login.
struct OrderFilter {
    std::string text;
    std::vector<sql::Value> params;
};
OrderFilter VisibleOrdersFilter(std::int32_t period, const std::string& site1,
                                const std::string& site2, const std::string& entity1,
                                const std::string& entity2, const std::string& login,
                                bool supervisor);

// The procedures the browse calls; a test may put its own in place on its thread (empty
// restores the real one).
void SetStockTakeCalls(std::function<void(std::int16_t)> chooseCountResult,
                       std::function<void(const std::string&, std::int32_t)> prepare);

}  // namespace ZEMBRALOKUT
