// The document line test: one keyed read of the document's first line through the calling
// thread's INTRANSDTL file manager. It shows nothing; a failed read counts as "no lines".
#include "zembralokut/documents/DocumentLineTest.h"

#include "platform/values/Text.h"
#include "suite/fentu/Managers.h"
#include "suite/tables/DocumentTables.h"

namespace ZEMBRALOKUT {

std::int16_t INDETAILS(std::string_view siteId, std::int32_t sys) {
    // The line table's SiteID holds 10 characters; a longer text could never match a stored one.
    INT2.SiteID = values::ClipRight(siteId).substr(0, 10);
    INT2.Sys = sys;
    return FENTU::Access(INT2).TryFetch("FK_INTRANSDTL_REF_INTRANSHDR") == FENTU::Level_Benign ? 1
                                                                                               : 0;
}

}  // namespace ZEMBRALOKUT
