// fINProdComponent: not built yet; answers cancelled so callers see a closed window.
#include "zembralokut/itemconversion/fINProdComponent.h"

#include "suite/fentu/Globals.h"

namespace ZEMBRALOKUT {

void fINProdComponent(std::int32_t) { FENTU::GLOBALRESPONSE = 2; }

}  // namespace ZEMBRALOKUT
