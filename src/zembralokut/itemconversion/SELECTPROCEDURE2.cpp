// SELECTPROCEDURE2, the product-receipt line's item lookup: the project's items on a budget
// project, else the barcode-first lookup in barcode mode 2, else the item master browse. The
// lookup it opens answers GLOBALRESPONSE and leaves the item in the INITEM buffer.
#include "zembralokut/itemconversion/SELECTPROCEDURE2.h"

#include <string>

#include "suite/duvek/Browses.h"
#include "suite/fentu/Managers.h"
#include "suite/tables/DocumentTables.h"
#include "zembralokut/itemconversion/fINProdResult.h"
#include "zembralokut/lookups/ItemLookups.h"

namespace ZEMBRALOKUT {

void SELECTPROCEDURE2() {
    FENTU::Access(INT4).TryFetch("KEY1");
    const std::int16_t barcodeMode = ProductionLineEntryMode();
    if (HeaderHasBudgetProject()) {
        SelectZQProjectItem_Ship_STD(std::string(INT4.ProjectID.View()), barcodeMode);
    } else if (barcodeMode == 2) {
        SelectItem_Barcode_STD();
    } else {
        DUVEK::TINITEM();
    }
}

}  // namespace ZEMBRALOKUT
