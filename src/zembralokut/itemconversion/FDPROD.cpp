// FDPROD and SELECTPROCEDURE1: not built yet.
#include "zembralokut/itemconversion/FDPROD.h"

#include "suite/fentu/Globals.h"

namespace ZEMBRALOKUT {

void FDPROD(std::int16_t, std::int16_t) { FENTU::GLOBALRESPONSE = 2; }
void SELECTPROCEDURE1() { FENTU::GLOBALRESPONSE = 2; }

}  // namespace ZEMBRALOKUT
