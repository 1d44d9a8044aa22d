// fINProdResult: not built yet; answers cancelled so callers see a closed window.
#include "zembralokut/itemconversion/fINProdResult.h"

#include "suite/fentu/Globals.h"

namespace ZEMBRALOKUT {

void fINProdResult() { FENTU::GLOBALRESPONSE = 2; }

}  // namespace ZEMBRALOKUT
