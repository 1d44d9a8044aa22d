// TProduction: not built yet; answers cancelled so callers see a closed window.
#include "zembralokut/itemconversion/TProduction.h"

#include "suite/fentu/Globals.h"

namespace ZEMBRALOKUT {

void TProduction() { FENTU::GLOBALRESPONSE = 2; }

}  // namespace ZEMBRALOKUT
