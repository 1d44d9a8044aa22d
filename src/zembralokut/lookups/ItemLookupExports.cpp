// Export rows of the item lookups.
#include "zembralokut/lookups/LookupExports.h"

namespace ZEMBRALOKUT {

std::vector<ExportedProcedure> ItemLookupExports() { return {}; }

}  // namespace ZEMBRALOKUT
