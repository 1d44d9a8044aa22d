// Asks the database for the document's values and reads back what the header shows.
#include "zembralokut/frame/DocumentValue.h"

#include "suite/tables/DocumentTables.h"
#include "zembralokut/frame/DirectSql.h"

namespace ZEMBRALOKUT {

void FollowDocumentValue() {
    const std::string site(INT4.SiteID.View());
    if (Execute(NumberCarrier(), FileErrorChecks, "NoResultCall DBA.IN_ValueDocument(?, ?)",
                {site, std::int64_t{INT4.Sys}}) != 0)
        return;
    INT4.NetAmt =
        Sum(FileErrorChecks, "select NetAmt from DBA.INTransHdr where SiteID = ? and Sys = ?",
            {site, std::int64_t{INT4.Sys}});
}

}  // namespace ZEMBRALOKUT
