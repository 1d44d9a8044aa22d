// Export rows of cost simulation: the document browse, its forms, dialogs and dispatcher.
#include "zembralokut/costsimulation/CostSimulationExports.h"

#include "zembralokut/costsimulation/ChangePriceComponent_CS.h"
#include "zembralokut/costsimulation/ChangePriceResult_CS.h"
#include "zembralokut/costsimulation/Copy_CostSimulation.h"
#include "zembralokut/costsimulation/FDPRODBUDGET.h"
#include "zembralokut/costsimulation/IN_PostCS.h"
#include "zembralokut/costsimulation/TProduction_Budgeting.h"
#include "zembralokut/costsimulation/fINProdComponentBudget.h"
#include "zembralokut/costsimulation/fINProdResultBudget.h"
#include "zembralokut/costsimulation/fINTransSQ.h"
#include "zembralokut/costsimulation/fProduction_Budgeting.h"

namespace ZEMBRALOKUT {

// Builds a table that pairs procedure addresses with their names and, for those given one, a
// blank-separated list of parameter names. The address is a template argument, so a missing
// procedure stops the build. The texts are separate literals: when a signature changes, change its
// list with it, in the same order, as "SiteID Sys" follows IN_PostCS(siteId, sys).
std::vector<ExportedProcedure> CostSimulationExports() {
    // Shared by the component and result price dialogs, eight names in all. If one of them gains
    // or loses a parameter, it needs a list of its own.
    constexpr const char* kPriceParameters = "Price Mode D1 D2 D3 D4 D5 D6";
    return {
        ModuleExport<&TProduction_Budgeting>("TProduction_Budgeting"),
        ModuleExport<&fProduction_Budgeting>("fProduction_Budgeting"),
        ModuleExport<&FDPRODBUDGET>("FDPRODBUDGET", "ComponentTab HeaderRequest"),
        ModuleExport<&Copy_CostSimulation>("Copy_CostSimulation"),
        ModuleExport<&IN_PostCS>("IN_PostCS", "SiteID Sys"),
        ModuleExport<&fINTransSQ>("fINTransSQ"),
        ModuleExport<&fINProdComponentBudget>("fINProdComponentBudget", "HeaderRequest"),
        ModuleExport<&ChangePriceComponent_CS>("ChangePriceComponent_CS", kPriceParameters),
        ModuleExport<&fINProdResultBudget>("fINProdResultBudget"),
        ModuleExport<&ChangePriceResult_CS>("ChangePriceResult_CS", kPriceParameters),
    };
}

}  // namespace ZEMBRALOKUT
