// The product-receipt line form's item lookup: project items, barcode lookup or the item browse.
#pragma once

namespace ZEMBRALOKUT {

// Runs with the caller's request; leaves the chosen item in the INITEM buffer.
void SELECTPROCEDURE2();

}  // namespace ZEMBRALOKUT
