// The cost-simulation header form's rules that need no window: when its header counts as
// complete, the texts of its currency and rate warnings, and which line kind its total and list
// follow. The form applies them to its controls; tests call them directly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "suite/tables/DocumentTables.h"
#include "zembralokut/documents/HeaderFormRules.h"

namespace ZEMBRALOKUT {

// What the header-complete gate looks at.
struct BudgetHeaderState {
    double stdRateCom = 0;
    bool hasCurrency = false;
    std::uint8_t projectRequired = 0;
    bool hasProject = false;
    std::int16_t useBom = 0;
    bool bomInputsSet = false;  // item, location and unit given and a quantity other than 0
    std::int16_t compLocFlag = 0;
    bool hasOtherLocation = false;
    std::int16_t usePLComp = 0;
    bool compPriceListSet = false;  // price list and its terms of payment
    std::int16_t usePLReceipt = 0;
    bool receiptPriceListSet = false;
};

// Complete once a standard rate and a currency are known and every switched-on input is filled.
// A flag with any other value than 0 and 1 never completes.
bool BudgetHeaderComplete(const BudgetHeaderState& s);

std::string MissingCurrencyRateText(std::int32_t xrPeriod, std::string_view currency);

// The transaction code of the lines the tab shows: components or products.
inline std::int16_t LineCodeOfTab(std::int16_t componentTab) {
    return componentTab != 0 ? tables::kIssuedComponent : tables::kProductReceipt;
}

}  // namespace ZEMBRALOKUT
