// The item-conversion rows of the module's export table.
#pragma once

#include <vector>

#include "zembralokut/frame/Exports.h"

namespace ZEMBRALOKUT {

std::vector<ExportedProcedure> ItemConversionExports();

}  // namespace ZEMBRALOKUT
