// Asks the database for the document's values and takes back what the header shows.
#include "zembralokut/frame/DocumentValue.h"

#include "platform/values/Text.h"
#include "suite/fentu/Managers.h"
#include "suite/tables/DocumentTables.h"
#include "zembralokut/frame/DirectSql.h"

namespace ZEMBRALOKUT {

void FollowDocumentValue() {
    const std::string site(INT4.SiteID.View());
    // The line form's line is the one that changed (stored, changed or deleted): only what it
    // can move is valued again. Without one of this document, every line is.
    const bool line = INT2.LineNo > 0 && INT2.Sys == INT4.Sys &&
                      values::Clip(INT2.SiteID.View()) == values::Clip(site);
    if ((line ? Execute(NumberCarrier(), FileErrorChecks,
                        "NoResultCall DBA.IN_ValueDocumentLine(?, ?, ?)",
                        {site, std::int64_t{INT4.Sys}, std::int64_t{INT2.LineNo}})
              : Execute(NumberCarrier(), FileErrorChecks, "NoResultCall DBA.IN_ValueDocument(?, ?)",
                        {site, std::int64_t{INT4.Sys}})) != 0)
        return;
    // The amount is the database's: taken as stored, so the header form's next write leaves it
    // to the database instead of writing back what this window read.
    FENTU::Access(INT4).TakeStored({"NetAmt"});
}

}  // namespace ZEMBRALOKUT
