// fProduction: not built yet; answers cancelled so callers see a closed window.
#include "zembralokut/itemconversion/fProduction.h"

#include "suite/fentu/Globals.h"

namespace ZEMBRALOKUT {

void fProduction(std::int16_t) { FENTU::GLOBALRESPONSE = 2; }

}  // namespace ZEMBRALOKUT
