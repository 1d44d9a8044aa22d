// IN_CalcItemConv: not built yet.
#include "zembralokut/itemconversion/IN_CalcItemConv.h"

#include "suite/fentu/Globals.h"

namespace ZEMBRALOKUT {

void IN_CalcItemConv(std::string_view) { FENTU::GLOBALRESPONSE = 2; }

}  // namespace ZEMBRALOKUT
