// The lookups' rows of the module's export table, one list per family file.
#pragma once

#include <vector>

#include "zembralokut/frame/Exports.h"

namespace ZEMBRALOKUT {

std::vector<ExportedProcedure> LocationLookupExports();  // line and header location lookups
std::vector<ExportedProcedure> ItemLookupExports();      // item, project-item, stocktake location
std::vector<ExportedProcedure> DocumentLookupExports();  // projects, periods, documents, accounts

}  // namespace ZEMBRALOKUT
