// IN_POST: the refusals, then set-based statements over the document's moving lines (unit costs,
// balances of the period and after, lot masters), then the Posted flag, all in one transaction.
// Which lines move stock is kMoving; everything else reads from it.
#include "suite/korvelanti/Posting.h"

#include <cassert>
#include <string>

#include "platform/sql/Connection.h"
#include "platform/values/Decimal.h"
#include "suite/fentu/Database.h"

namespace KORVELANTI {
namespace {

using values::Decimal;

// Lines of the document (site, sys) that move stock; `d` is the line, `i` its item.
const std::string kMoving =
    "d.SiteID = ? AND d.Sys = ? AND d.TransCode IN (5, 6, 7, 8) AND coalesce(i.ItemType, 0) <> 3";
const std::string kMovingFrom =
    "FROM INTransDtl d LEFT JOIN INItem i ON i.ItemID = d.ItemID WHERE " + kMoving;

// Net movement per item and location: debits and receipts in, credits and issues out.
const std::string kMoves =
    "SELECT d.ItemID, d.LocationID, sum(CASE WHEN d.TransCode IN (5, 7) THEN coalesce(d.QTY, 0) "
    "ELSE -coalesce(d.QTY, 0) END) AS Qty " +
    kMovingFrom + " GROUP BY d.ItemID, d.LocationID";

// The line being updated (INTransDtl) lacks a cost and its item `i` holds stock.
const std::string kCostless =
    "i.ItemID = INTransDtl.ItemID AND INTransDtl.SiteID = ? AND INTransDtl.Sys = ? "
    "AND coalesce(INTransDtl.COGSUnit, 0) = 0 AND coalesce(i.ItemType, 0) <> 3";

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
    if (h.transCode == 7 && sql::AsInt(row[4]) == 1)
        throw PostingRefused("Cannot post cost simulation to stock");
    const std::int64_t status = sql::AsInt(row[5]);
    if (status == 1 || status == 2)
        throw PostingRefused("Cannot post transaction to closed period " +
                             std::to_string(h.period));
    // A transfer's lines (20) say nothing of where the stock goes: better refused than marked
    // posted with no stock moved.
    sql::Value other = c.Scalar(
        "SELECT min(d.TransCode) FROM INTransDtl d LEFT JOIN INItem i ON i.ItemID = d.ItemID "
        "WHERE d.SiteID = ? AND d.Sys = ? AND d.TransCode NOT IN (5, 6, 7, 8) "
        "AND coalesce(i.ItemType, 0) <> 3",
        {site, sys});
    if (!sql::IsNull(other))
        throw PostingRefused("Cannot post transaction with details of transaction code " +
                             std::to_string(sql::AsInt(other)));
    return h;
}

// Standard-cost items first, then issues and credits, so that the receipts' share below sees
// the value of every issued component.
void CostStandardAndIssues(sql::Connection& c, const std::string& site, std::int64_t sys,
                           std::int64_t period) {
    c.Execute(
        "UPDATE INTransDtl SET COGSUnit = round(coalesce(i.StdCost, 0), 4) FROM INItem i "
        "WHERE " +
            kCostless +
            " AND INTransDtl.TransCode IN (5, 6, 7, 8) AND upper(trim(i.ValueMtd)) = 'STD'",
        {site, sys});
    c.Execute(
        "UPDATE INTransDtl SET COGSUnit = round(coalesce((SELECT 1.0 * sum(p.QTY * p.COGSUnit) / "
        "sum(p.QTY) FROM INTransDtl p JOIN INTransHdr ph ON ph.SiteID = p.SiteID AND ph.Sys = "
        "p.Sys "
        "LEFT JOIN ZQTRType t ON t.TrType = ph.TRType WHERE p.ItemID = INTransDtl.ItemID "
        "AND p.TransCode IN (5, 7) AND p.QTY > 0 AND p.COGSUnit > 0 AND ph.Posted = 1 "
        "AND coalesce(ph.Void_, 0) = 0 AND NOT (ph.TransCode = 7 AND coalesce(t.Budget_, 0) = 1) "
        "AND ph.PeriodID <= ?), i.Purchase_Price, 0), 4) FROM INItem i WHERE " +
            kCostless + " AND INTransDtl.TransCode IN (6, 8)",
        {period, site, sys});
}

// Receipts that took their share of `issued` by percentages totalling 100 carry the issue's value,
// give or take the rounding of each unit cost to 4 decimals (half a unit of the last decimal per
// received unit).
[[maybe_unused]] bool ReceiptsCarryTheIssue(sql::Connection& c, const std::string& site,
                                            std::int64_t sys, const Decimal& issued) {
    Decimal received = Decimal::Wide(4), slack = Decimal::Parse("0.0001", 16, 4);
    const Decimal halfUnit = Decimal::Parse("0.00005", 16, 5);
    for (const sql::Row& r : c.Execute("SELECT QTY, COGSUnit FROM INTransDtl WHERE SiteID = ? AND "
                                       "Sys = ? AND TransCode = 7",
                                       {site, sys})
                                 .rows) {
        const Decimal qty = sql::AsDecimal(r[0]);
        received += qty * sql::AsDecimal(r[1]);
        slack += qty * halfUnit;
    }
    const Decimal gap = received - issued;
    return (gap.Sign() < 0 ? -gap : gap) <= slack;
}

// Product receipts of a conversion carry the issued components' value: by their percentages
// when the document shares by percent, else what is not yet valued, evenly per unit. Answers
// whether the document shares its components' value, so the purchase price is not laid on top.
bool CostReceiptsFromComponents(sql::Connection& c, const std::string& site, std::int64_t sys) {
    // Read once, before the update changes the receipts it sums.
    sql::Result r = c.Execute(
        "SELECT count(CASE WHEN d.TransCode = 8 THEN 1 END), "
        "coalesce(sum(CASE WHEN d.TransCode = 8 THEN CASE WHEN coalesce(i.ItemType, 0) = 3 "
        "THEN coalesce(d.Taxable, 0) + coalesce(d.Rounding, 0) "
        "ELSE coalesce(d.QTY, 0) * coalesce(d.COGSUnit, 0) END END), 0), "
        "coalesce(sum(CASE WHEN d.TransCode = 7 THEN coalesce(d.DiscPct, 0) END), 0), "
        "coalesce(sum(CASE WHEN d.TransCode = 7 THEN CASE WHEN coalesce(i.ItemType, 0) = 3 "
        "THEN coalesce(d.Taxable, 0) + coalesce(d.Rounding, 0) WHEN coalesce(d.COGSUnit, 0) <> 0 "
        "THEN coalesce(d.QTY, 0) * d.COGSUnit + coalesce(d.Rounding, 0) ELSE 0 END END), 0), "
        "coalesce(sum(CASE WHEN d.TransCode = 7 AND coalesce(i.ItemType, 0) <> 3 "
        "AND coalesce(d.COGSUnit, 0) = 0 THEN coalesce(d.QTY, 0) END), 0), "
        "count(CASE WHEN d.TransCode = 7 AND (coalesce(i.ItemType, 0) = 3 OR "
        "coalesce(d.COGSUnit, 0) <> 0 OR coalesce(d.QTY, 0) <= 0) THEN 1 END) "
        "FROM INTransDtl d LEFT JOIN INItem i ON i.ItemID = d.ItemID "
        "WHERE d.SiteID = ? AND d.Sys = ?",
        {site, sys});
    const sql::Row& row = r.rows.front();
    if (sql::AsInt(row[0]) == 0) return false;
    const Decimal issued = sql::AsDecimal(row[1]);
    const Decimal percent = sql::AsDecimal(row[2]);
    const std::string receipts = " WHERE " + kCostless + " AND INTransDtl.TransCode = 7";
    if (percent.Sign() > 0) {
        c.Execute(
            "UPDATE INTransDtl SET COGSUnit = round(1.0 * ? * coalesce(INTransDtl.DiscPct, "
            "0) / 100 / INTransDtl.QTY, 4) FROM INItem i" +
                receipts + " AND INTransDtl.QTY > 0",
            {issued, site, sys});
        assert((percent != Decimal::Parse("100") || sql::AsInt(row[5]) != 0 ||
                ReceiptsCarryTheIssue(c, site, sys, issued)) &&
               "a document's receipts add up to its issue value");
        return true;
    }
    const Decimal unvalued = sql::AsDecimal(row[4]);
    if (unvalued.Sign() <= 0) return true;
    Decimal rest = issued - sql::AsDecimal(row[3]);
    if (rest.Sign() < 0) rest = Decimal::Wide(4);  // receipts valued above the issue keep theirs
    c.Execute("UPDATE INTransDtl SET COGSUnit = ? FROM INItem i" + receipts,
              {(rest / unvalued).Rounded(4), site, sys});
    return true;
}

void CostOtherReceipts(sql::Connection& c, const std::string& site, std::int64_t sys,
                       bool receiptsShared) {
    c.Execute(
        "UPDATE INTransDtl SET COGSUnit = round(coalesce(i.Purchase_Price, 0), 4) "
        "FROM INItem i WHERE " +
            kCostless + " AND INTransDtl.TransCode IN " + (receiptsShared ? "(5)" : "(5, 7)"),
        {site, sys});
}

// A period's balance is its closing quantity, so the movement reaches the document's period and
// every later one; a place new in the period starts from its latest earlier balance.
void MoveBalances(sql::Connection& c, const std::string& site, std::int64_t sys,
                  std::int64_t period) {
    c.Execute(
        "INSERT INTO INItemBalance (ItemID, LocationID, PeriodID, EndQty) "
        "SELECT m.ItemID, m.LocationID, ?, coalesce((SELECT b.EndQty FROM INItemBalance b "
        "WHERE b.ItemID = m.ItemID AND b.LocationID = m.LocationID AND b.PeriodID = "
        "(SELECT max(e.PeriodID) FROM INItemBalance e WHERE e.ItemID = m.ItemID "
        "AND e.LocationID = m.LocationID AND e.PeriodID < ?)), 0) FROM (" +
            kMoves +
            ") m WHERE NOT EXISTS (SELECT 1 FROM INItemBalance x WHERE x.ItemID = m.ItemID "
            "AND x.LocationID = m.LocationID AND x.PeriodID = ?)",
        {period, period, site, sys, period});
    c.Execute(
        "UPDATE INItemBalance SET EndQty = round(coalesce(INItemBalance.EndQty, 0) + m.Qty, 4) "
        "FROM (" +
            kMoves +
            ") m WHERE m.ItemID = INItemBalance.ItemID AND m.LocationID = INItemBalance.LocationID "
            "AND INItemBalance.PeriodID >= ?",
        {site, sys, period});
}

// The lot master of the period, taking expiry and ids from the lot's latest earlier master.
void RegisterLots(sql::Connection& c, const std::string& site, std::int64_t sys,
                  std::int64_t period) {
    c.Execute(
        "INSERT INTO INLot (ItemID, PeriodID, LocationID, LotID, Expired, UniqueID1, UniqueID2, "
        "ManualRef) SELECT k.ItemID, ?, k.LocationID, k.LotID, coalesce(p.Expired, k.Expired), "
        "coalesce(p.UniqueID1, ''), coalesce(p.UniqueID2, ''), coalesce(p.ManualRef, k.ManualRef, "
        "'') FROM (SELECT d.ItemID, d.LocationID, l.LotID, max(l.Expired) AS Expired, "
        "max(l.ManualRef) AS ManualRef FROM INTransLot l JOIN INTransDtl d "
        "ON d.SiteID = l.SiteID AND d.Sys = l.Sys AND d.LineNo = l.LineNo "
        "LEFT JOIN INItem i ON i.ItemID = d.ItemID WHERE " +
            kMoving +
            " AND coalesce(l.LotID, '') <> '' GROUP BY d.ItemID, d.LocationID, l.LotID) k "
            "LEFT JOIN INLot p ON p.ItemID = k.ItemID AND p.LocationID = k.LocationID "
            "AND p.LotID = k.LotID AND p.PeriodID = (SELECT max(q.PeriodID) FROM INLot q "
            "WHERE q.ItemID = k.ItemID AND q.LocationID = k.LocationID AND q.LotID = k.LotID "
            "AND q.PeriodID < ?) WHERE NOT EXISTS (SELECT 1 FROM INLot x WHERE x.ItemID = k.ItemID "
            "AND x.LocationID = k.LocationID AND x.LotID = k.LotID AND x.PeriodID = ?)",
        {period, site, sys, period, period});
}

}  // namespace

void IN_POST(std::string_view siteID, std::int32_t sysNo) {
    const std::string site(siteID);
    const std::int64_t sys = sysNo;
    sql::Connection& c = FENTU::Connection();
    sql::InTransaction(c, [&] {
        // Postings move the same balance rows; on a server they take turns.
        c.Serialize(kStockMovement);
        const Header h = CheckPostable(c, site, sys);
        CostStandardAndIssues(c, site, sys, h.period);
        const bool shared = h.transCode == 7 && CostReceiptsFromComponents(c, site, sys);
        CostOtherReceipts(c, site, sys, shared);
        MoveBalances(c, site, sys, h.period);
        RegisterLots(c, site, sys, h.period);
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
