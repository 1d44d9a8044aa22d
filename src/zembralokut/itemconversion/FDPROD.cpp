// FDPROD, the header form's line-form dispatcher, and SELECTPROCEDURE1, the component line's item
// lookup. Neither touches GLOBALREQUEST or GLOBALRESPONSE: the caller sets the one and reads the
// other; the window opened reads and answers them.
#include "zembralokut/itemconversion/FDPROD.h"

#include "suite/duvek/Browses.h"
#include "suite/fentu/Managers.h"
#include "suite/korvelanti/Lookups.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "zembralokut/itemconversion/fINProdComponent.h"
#include "zembralokut/itemconversion/fINProdResult.h"
#include "zembralokut/lookups/ItemLookups.h"

namespace ZEMBRALOKUT {

void FDPROD(std::int16_t componentTab, std::int16_t headerRequest) {
    if (componentTab != 0)
        fINProdComponent(std::int32_t{headerRequest});
    else
        fINProdResult();
}

void SELECTPROCEDURE1() {
    // The stored header decides; the outcome of the read is not needed beyond that.
    FENTU::Access(INT4).TryFetch("KEY1");
    const std::int16_t barcodeMode = ProductionLineEntryMode();
    ZQP2.ProjectID = INT4.ProjectID.View();
    if (HeaderHasBudgetProject()) {
        Select_BudgetItem(barcodeMode);
    } else if (barcodeMode == 2) {
        KORVELANTI::SELECTITEM_BARCODE();
    } else {
        DUVEK::TINITEM();
    }
}

}  // namespace ZEMBRALOKUT
