// The stock-count, revaluation and write-off rows of the module's export table, one list per
// family file.
#pragma once

#include <vector>

#include "zembralokut/frame/Exports.h"

namespace ZEMBRALOKUT {

std::vector<ExportedProcedure> StockTakeExports();    // orders, count lists, processing
std::vector<ExportedProcedure> CountResultExports();  // count result windows and forms
std::vector<ExportedProcedure> RevaluationExports();  // revaluation and the value write-off

}  // namespace ZEMBRALOKUT
