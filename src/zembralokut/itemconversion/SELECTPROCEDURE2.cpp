// SELECTPROCEDURE2: not built yet.
#include "zembralokut/itemconversion/SELECTPROCEDURE2.h"

#include "suite/fentu/Globals.h"

namespace ZEMBRALOKUT {

void SELECTPROCEDURE2() { FENTU::GLOBALRESPONSE = 2; }

}  // namespace ZEMBRALOKUT
