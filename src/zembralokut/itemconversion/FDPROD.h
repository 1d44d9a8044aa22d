// The line-form dispatchers of the item-conversion header form and the component form's item
// lookup.
#pragma once

#include <cstdint>

namespace ZEMBRALOKUT {

// Opens fINProdComponent (componentTab not 0, with headerRequest) or fINProdResult.
void FDPROD(std::int16_t componentTab, std::int16_t headerRequest);
// The component line form's item lookup: budget items, barcode lookup or the item browse.
void SELECTPROCEDURE1();

}  // namespace ZEMBRALOKUT
