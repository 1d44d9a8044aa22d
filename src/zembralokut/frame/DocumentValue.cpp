// Asks the database for the document's values and takes back what the header shows.
#include "zembralokut/frame/DocumentValue.h"

#include "suite/fentu/Managers.h"
#include "suite/tables/DocumentTables.h"
#include "zembralokut/frame/DirectSql.h"

namespace ZEMBRALOKUT {

void FollowDocumentValue() {
    const std::string site(INT4.SiteID.View());
    if (Execute(NumberCarrier(), FileErrorChecks, "NoResultCall DBA.IN_ValueDocument(?, ?)",
                {site, std::int64_t{INT4.Sys}}) != 0)
        return;
    // The amount is the database's: taken as stored, so the header form's next write leaves it
    // to the database instead of writing back what this window read.
    FENTU::Access(INT4).TakeStored({"NetAmt"});
}

}  // namespace ZEMBRALOKUT
