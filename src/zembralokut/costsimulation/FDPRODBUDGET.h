// The line-form dispatcher of the cost-simulation header form.
#pragma once

#include <cstdint>
#include <string_view>

namespace ZEMBRALOKUT {

// Opens fINProdComponentBudget (componentTab not 0, with headerRequest) or fINProdResultBudget.
void FDPRODBUDGET(std::int16_t componentTab, std::int16_t headerRequest);

}  // namespace ZEMBRALOKUT
