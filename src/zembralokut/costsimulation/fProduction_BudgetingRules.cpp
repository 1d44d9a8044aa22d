// The cost-simulation header form's window-free rules: the header-complete gate's conditions and
// the texts of its rate warnings.
#include "zembralokut/costsimulation/fProduction_BudgetingRules.h"

namespace ZEMBRALOKUT {
namespace {

// A switch is met when off, or on with its inputs; other values never are.
bool Met(std::int16_t flag, bool inputs) { return flag == 0 || (flag == 1 && inputs); }

}  // namespace

bool BudgetHeaderComplete(const BudgetHeaderState& s) {
    return s.stdRateCom != 0 && s.hasCurrency && Met(s.projectRequired, s.hasProject) &&
           Met(s.useBom, s.bomInputsSet && Met(s.compLocFlag, s.hasOtherLocation)) &&
           Met(s.usePLComp, s.compPriceListSet) && Met(s.usePLReceipt, s.receiptPriceListSet);
}

std::string MissingCurrencyRateText(std::int32_t xrPeriod, std::string_view currency) {
    return "Currency Rate for Exchange Rate Period = " + std::to_string(xrPeriod) +
           " and Currency = " + std::string(currency) + " had not been set";
}

}  // namespace ZEMBRALOKUT
