// Asks the database for the document's values and takes back what the header shows.
#include "zembralokut/frame/DocumentValue.h"

#include "platform/values/Text.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/tables/DocumentTables.h"
#include "zembralokut/frame/DirectSql.h"

namespace ZEMBRALOKUT {

std::optional<DocumentSums> FollowDocumentValue() {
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
        return std::nullopt;
    // The routine left the amount it stored and the document's sums in its work table, on this
    // connection, emptied by the call: no row when it valued nothing.
    sql::Result r;
    try {
        r = FENTU::Connection().Execute(
            "SELECT Amount, Lines, TotalValue, IssuedValue, IssuedQty, ReceiptValue, ReceiptQty, "
            "Shared, (SELECT p.INStatus FROM ZQPeriod p WHERE p.PeriodID = ?), CASE WHEN EXISTS "
            "(SELECT 1 FROM INTransHdrApproval a WHERE a.SiteID = ? AND a.Sys = ? AND a.Approved "
            "= 1) OR EXISTS (SELECT 1 FROM INTransHdr h WHERE h.SiteID = ? AND h.Sys = ? AND "
            "h.Approved = 1) THEN 1 ELSE 0 END FROM ValuationSum",
            {std::int64_t{FENTU::GLO.CURRENTPERIOD.Get()}, site, std::int64_t{INT4.Sys}, site,
             std::int64_t{INT4.Sys}});
    } catch (const sql::SqlError&) {
        r = {};
    }
    // The amount is the database's: taken as stored, so the header form's next write leaves it
    // to the database instead of writing back what this window read.
    if (r.rows.size() != 1) {
        FENTU::Access(INT4).TakeStored({"NetAmt"});
        return std::nullopt;
    }
    const sql::Row& row = r.rows.front();
    FENTU::Access(INT4).TakeStoredValue("NetAmt", row[0]);
    DocumentSums sums;
    sums.lines = sql::AsInt(row[1]);
    sums.totalValue = row[2];
    sums.issuedValue = row[3];
    sums.issuedQty = row[4];
    sums.receiptValue = row[5];
    sums.receiptQty = row[6];
    sums.receiptsShared = sql::AsInt(row[7]) != 0;
    sums.periodStatus = static_cast<std::int16_t>(sql::AsInt(row[8]));
    sums.approvalBegun = sql::AsInt(row[9]) != 0;
    return sums;
}

}  // namespace ZEMBRALOKUT
