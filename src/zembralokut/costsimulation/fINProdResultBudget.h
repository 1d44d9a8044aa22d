// The product-receipt line form of a cost simulation (a line of transaction code 7).
#pragma once

#include <cstdint>
#include <string_view>

namespace ZEMBRALOKUT {

void fINProdResultBudget();

}  // namespace ZEMBRALOKUT
