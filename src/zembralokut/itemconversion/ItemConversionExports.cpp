// Export rows of item conversion: the document browse, its forms, dispatchers and calculator.
#include "zembralokut/itemconversion/ItemConversionExports.h"

#include "zembralokut/documents/DocumentLineTest.h"
#include "zembralokut/itemconversion/ChangeQT.h"
#include "zembralokut/itemconversion/FDPROD.h"
#include "zembralokut/itemconversion/IN_CalcItemConv.h"
#include "zembralokut/itemconversion/SELECTPROCEDURE2.h"
#include "zembralokut/itemconversion/TProduction.h"
#include "zembralokut/itemconversion/fINProdComponent.h"
#include "zembralokut/itemconversion/fINProdResult.h"
#include "zembralokut/itemconversion/fProduction.h"

namespace ZEMBRALOKUT {

// Builds the item-conversion part of the export table, one row for each procedure callable from
// outside, giving its address, exported name and parameter names.
std::vector<ExportedProcedure> ItemConversionExports() {
    // The names stand in one string, separated by spaces and in the order of the C++ parameters,
    // so a changed signature needs its string changed too. FDPROD, for instance, takes two values
    // and lists two names. A procedure without parameters gives no string.
    return {
        ModuleExport<&TProduction>("TProduction"),
        ModuleExport<&fProduction>("fProduction", "Voiding"),
        ModuleExport<&FDPROD>("FDPROD", "ComponentTab HeaderRequest"),
        ModuleExport<&INDETAILS>("INDETAILS", "SiteID Sys"),
        ModuleExport<&SELECTPROCEDURE1>("SELECTPROCEDURE1"),
        ModuleExport<&fINProdComponent>("fINProdComponent", "HeaderRequest"),
        ModuleExport<&ChangeQT>("ChangeQT",
                                "BudgetOS Stock QtyUnit UnitID UnitSet Length Width Height "
                                "VolumeItem AllowMinus SecondaryUnitMode"),
        ModuleExport<&fINProdResult>("fINProdResult"),
        ModuleExport<&IN_CalcItemConv>("IN_CalcItemConv", "Currency"),
        ModuleExport<&SELECTPROCEDURE2>("SELECTPROCEDURE2"),
    };
}

}  // namespace ZEMBRALOKUT
