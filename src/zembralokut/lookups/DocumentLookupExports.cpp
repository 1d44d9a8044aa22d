// Export rows of the document lookups.
#include "zembralokut/lookups/LookupExports.h"

namespace ZEMBRALOKUT {

std::vector<ExportedProcedure> DocumentLookupExports() { return {}; }

}  // namespace ZEMBRALOKUT
