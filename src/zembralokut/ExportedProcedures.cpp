// The table of the module's exported procedures, written out in one place (nothing registers
// itself from elsewhere), and the lookup by name.
#include "zembralokut/ExportedProcedures.h"

#include <algorithm>
#include <cctype>

#include "platform/values/Text.h"
#include "zembralokut/costsimulation/CostSimulationExports.h"
#include "zembralokut/frame/Library.h"
#include "zembralokut/itemconversion/ItemConversionExports.h"
#include "zembralokut/lookups/LookupExports.h"
#include "zembralokut/stockcount/StockCountExports.h"

namespace ZEMBRALOKUT {
namespace {

using values::SameNoCase;

}  // namespace

const std::vector<ExportedProcedure>& ExportedProcedures() {
    // Each window procedure gets its row here when it is built, as
    // ModuleExport<&TProduction>("TProduction"), the lookups in their family files.
    static const std::vector<ExportedProcedure> table = [] {
        std::vector<ExportedProcedure> all;
        for (auto part : {LocationLookupExports(), ItemLookupExports(), DocumentLookupExports(),
                          ItemConversionExports(), CostSimulationExports(), StockTakeExports(),
                          CountResultExports(), RevaluationExports()})
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }();
    return table;
}

const ExportedProcedure* FindExportedProcedure(std::string_view name) {
    for (const ExportedProcedure& p : ExportedProcedures())
        if (SameNoCase(p.name, name)) return &p;
    return nullptr;
}

}  // namespace ZEMBRALOKUT
