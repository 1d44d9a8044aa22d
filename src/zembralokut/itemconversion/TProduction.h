// The item-conversion document browse, the entry window of item conversion.
#pragma once

#include <cstdint>

namespace ZEMBRALOKUT {

// Lists the production documents of the current period the login may see; runs until closed.
void TProduction();

}  // namespace ZEMBRALOKUT
