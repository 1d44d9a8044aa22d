// FDPRODBUDGET: the cost-simulation header form's line-form dispatcher, by the tab the line
// sheet shows.
#include "zembralokut/costsimulation/FDPRODBUDGET.h"

#include "zembralokut/costsimulation/fINProdComponentBudget.h"
#include "zembralokut/costsimulation/fINProdResultBudget.h"

namespace ZEMBRALOKUT {

void FDPRODBUDGET(std::int16_t componentTab, std::int16_t headerRequest) {
    if (componentTab != 0)
        fINProdComponentBudget(headerRequest);
    else
        fINProdResultBudget();
}

}  // namespace ZEMBRALOKUT
