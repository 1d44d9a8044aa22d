// IN_POST: the refusals, then the database's valuation of the posting (line values, layers,
// balances, lots, journal), then the Posted flag, all in one transaction.
#include "suite/korvelanti/Posting.h"

#include <cassert>
#include <string>

#include "platform/sql/Connection.h"
#include "suite/database/Valuation.h"
#include "suite/fentu/Database.h"
#include "suite/tables/DocumentTables.h"

namespace KORVELANTI {
namespace {
using tables::kCredit;
using tables::kDebit;
using tables::KindLiteral;
using tables::kIssuedComponent;
using tables::kProduction;
using tables::kProductReceipt;

struct Header {
    std::int64_t period = 0;
    std::int64_t transCode = 0;
};

constexpr std::string_view kStockMovement = "stock movement";

Header CheckPostable(sql::Connection& c, const std::string& site, std::int64_t sys) {
    sql::Result r = c.Execute(
        "SELECT coalesce(h.Void_, 0), coalesce(h.Posted, 0), h.PeriodID, h.TransCode, "
        "coalesce(t.Budget_, 0), coalesce(p.INStatus, 0) FROM INTransHdr h "
        "LEFT JOIN ZQTRType t ON t.TrType = h.TRType "
        "LEFT JOIN ZQPeriod p ON p.PeriodID = h.PeriodID WHERE h.SiteID = ? AND h.Sys = ?",
        {site, sys});
    if (r.Empty())
        throw PostingRefused("Cannot post transaction that does not exist (Site ID = " + site +
                             ", Sys = " + std::to_string(sys) + ")");
    const sql::Row& row = r.rows.front();
    Header h{sql::AsInt(row[2]), sql::AsInt(row[3])};
    if (sql::AsInt(row[0]) != 0) throw PostingRefused("Cannot post voided transaction");
    if (sql::AsInt(row[1]) != 0)
        throw PostingRefused("Cannot post transaction that has already been posted");
    if (h.transCode == kProduction && sql::AsInt(row[4]) == 1)
        throw PostingRefused("Cannot post cost simulation to stock");
    const std::int64_t status = sql::AsInt(row[5]);
    if (status == 1 || status == 2)
        throw PostingRefused("Cannot post transaction to closed period " +
                             std::to_string(h.period));
    // A transfer's lines (20) say nothing of where the stock goes: better refused than marked
    // posted with no stock moved.
    sql::Value other = c.Scalar(
        "SELECT min(d.TransCode) FROM INTransDtl d LEFT JOIN INItem i ON i.ItemID = d.ItemID "
        "WHERE d.SiteID = ? AND d.Sys = ? AND d.TransCode NOT IN (" +
            KindLiteral({kDebit, kCredit, kProductReceipt, kIssuedComponent}) +
            ") "
            "AND coalesce(i.ItemType, 0) <> 3",
        {site, sys});
    if (!sql::IsNull(other))
        throw PostingRefused("Cannot post transaction with details of transaction code " +
                             std::to_string(sql::AsInt(other)));
    return h;
}

}  // namespace

void IN_POST(std::string_view siteID, std::int32_t sysNo) {
    const std::string site(siteID);
    const std::int64_t sys = sysNo;
    sql::Connection& c = FENTU::Connection();
    sql::InTransaction(c, [&] {
        // Any failure rolls the routine back whole: its statements need no mark each.
        const sql::AllOrNothing whole(c);
        // Postings move the same balance rows; on a server they take turns.
        c.Serialize(kStockMovement);
        CheckPostable(c, site, sys);
        database::PostDocumentValues(c, site, sys);
        c.Execute(
            "UPDATE INTransHdr SET Posted = 1 WHERE SiteID = ? AND Sys = ? "
            "AND coalesce(Posted, 0) = 0",
            {site, sys});
        // The write lock is held since the check, so no one can have posted it in between.
        if (c.Changes() != 1)
            throw PostingRefused("Cannot post transaction that has already been posted");
    });
}

}  // namespace KORVELANTI
