// Export rows of the document lookups: projects, periods, cost simulations, conversion-order and
// quotation lines, price lists and accounts.
#include "zembralokut/lookups/DocumentLookups.h"
#include "zembralokut/lookups/LookupExports.h"

namespace ZEMBRALOKUT {

std::vector<ExportedProcedure> DocumentLookupExports() {
    return {
        ModuleExport<&SelectZQProjects_Prod>("SelectZQProjects_Prod"),
        ModuleExport<&SelectZQProjects3>("SelectZQProjects3"),
        ModuleExport<&SelectZQPeriodFrom>("SelectZQPeriodFrom", "FromPeriod"),
        ModuleExport<&SelectCostSimulation>("SelectCostSimulation"),
        ModuleExport<&SelectCostSimulationItem>("SelectCostSimulationItem", "TrNo"),
        ModuleExport<&Select_ConversionOrder>("Select_ConversionOrder"),
        ModuleExport<&SelectSalesQuotation>("SelectSalesQuotation", "EntityID TrDate ItemID"),
        ModuleExport<&Select_PriceListID>("Select_PriceListID"),
        ModuleExport<&SelectGLCOACode>("SelectGLCOACode", "Module EntityID"),
        ModuleExport<&SelectGLCOACodeEnt>("SelectGLCOACodeEnt"),
    };
}

}  // namespace ZEMBRALOKUT
