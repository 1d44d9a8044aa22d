// The cost-simulation rows of the module's export table.
#pragma once

#include <vector>

#include "zembralokut/frame/Exports.h"

namespace ZEMBRALOKUT {

std::vector<ExportedProcedure> CostSimulationExports();

}  // namespace ZEMBRALOKUT
