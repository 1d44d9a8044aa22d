// Export rows of the location lookups.
#include "zembralokut/lookups/LookupExports.h"

namespace ZEMBRALOKUT {

std::vector<ExportedProcedure> LocationLookupExports() { return {}; }

}  // namespace ZEMBRALOKUT
