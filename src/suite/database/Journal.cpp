// Journal lines are gathered per leg and account in the work table JournalWork (account, debit,
// credit), sent to the error account where they have no account, balanced there, and summed per
// account and side into GLTRDTL.
#include "suite/database/Journal.h"

#include <cassert>
#include <string>

#include "platform/values/Decimal.h"
#include "platform/values/Text.h"
#include "suite/tables/DocumentTables.h"

namespace database {
namespace {
using tables::kCredit;
using tables::kDebit;
using tables::KindLiteral;
using tables::kIssuedComponent;
using tables::kProductReceipt;

struct Target {
    std::string trNo;
    std::string entity;
    sql::Value errorCOAID;  // null when the entity's System Error Account is not an account
};

Target ReadTarget(sql::Connection& c, const std::string& site, std::int64_t sys) {
    const sql::Result r = c.Execute(
        "SELECT h.TrNo, h.EntityID, (SELECT a.COAID FROM ZQEntity e JOIN GLCOA a ON a.COAID = "
        "e.ErrorCOAID WHERE e.EntityID = h.EntityID) FROM INTransHdr h WHERE h.SiteID = ? AND "
        "h.Sys = ?",
        {site, sys});
    if (r.Empty()) throw sql::SqlError("The document does not exist.");
    return {std::string(values::ClipRight(sql::AsText(r.rows[0][0]))),
            std::string(values::ClipRight(sql::AsText(r.rows[0][1]))), r.rows[0][2]};
}

// Summed as decimals here, not by the database, so the check does not share the statement's
// arithmetic.
[[maybe_unused]] bool JournalBalances(sql::Connection& c, const std::string& trNo) {
    values::Decimal debit = values::Decimal::Wide(4), credit = values::Decimal::Wide(4);
    for (const sql::Row& r :
         c.Execute("SELECT Debit, Credit FROM GLTrDtl WHERE TrNo = ?", {trNo}).rows) {
        debit += sql::AsDecimal(r[0]);
        credit += sql::AsDecimal(r[1]);
    }
    return debit == credit;
}

// Each leg is summed per account as it is gathered: the lines' accounts come from their item's
// G/L group in the entity (g), what an issue took from its layers from the takes grouped per
// line once (t), both joined rather than looked up line by line.
void GatherLines(sql::Connection& c, const std::string& site, std::int64_t sys) {
    const std::string other =
        "CASE WHEN coalesce(h.CounterCOAID, 0) <> 0 THEN h.CounterCOAID ELSE g.AdjCOAID END";
    const std::string service = "coalesce(i.ItemType, 0) = 3";
    const std::string value =
        "CASE WHEN " + service +
        " THEN coalesce(d.Taxable, 0) + coalesce(d.Rounding, 0) ELSE round(coalesce(d.QTY, 0) * "
        "coalesce(d.COGSUnit, 0) + CASE WHEN d.TransCode = " +
        KindLiteral(kProductReceipt) +
        " THEN coalesce(d.Rounding, 0) ELSE 0 "
        "END, 4) END";
    const std::string lines =
        "FROM INTransDtl d JOIN INTransHdr h ON h.SiteID = d.SiteID AND h.Sys = d.Sys LEFT JOIN "
        "INItem i ON i.ItemID = d.ItemID LEFT JOIN INGLGroupDtl g ON g.ID = i.GL_GroupID AND "
        "g.EntityID = h.EntityID ";
    // Grouped once into a keyed work table: a grouped subquery joined here would be grouped
    // again for every line where the server misjudges how many takes there are.
    c.Execute(
        "INSERT INTO JournalTake (LineNo, Val, Qty) SELECT LineNo, sum(QT * COGSUnit), sum(QT) "
        "FROM INTransFIFODtl WHERE SiteID = ? AND Sys = ? GROUP BY LineNo",
        {site, sys});
    const std::string takes = "LEFT JOIN JournalTake t ON t.LineNo = d.LineNo ";
    // What an issue took out of stock: its layers' exact value, and any quantity beyond
    // them at the line's cost. The line's own value (qty x the rounded unit cost) may differ in
    // the last places; a conversion's receipts carry that, and the error account the rest.
    const std::string issued =
        "round(coalesce(t.Val, 0) + (coalesce(d.QTY, 0) - coalesce(t.Qty, 0)) * "
        "coalesce(d.COGSUnit, 0), 4)";
    auto gather = [&](const std::string& account, bool debit, const std::string& when,
                      const std::string& amount, bool taken) {
        const std::string sum = "round(sum(" + amount + "), 4)";
        c.Execute("INSERT INTO JournalWork (COAID, Debit, Credit) SELECT " + account + ", " +
                      (debit ? sum : "0") + ", " + (debit ? "0" : sum) + " " + lines +
                      (taken ? takes : "") + "WHERE d.SiteID = ? AND d.Sys = ? AND " + when +
                      " GROUP BY " + account,
                  {site, sys});
    };
    const std::string stock = "NOT (" + service + ")";
    gather("g.ContraCOAID", false,
           "d.TransCode = " + KindLiteral(kIssuedComponent) + " AND " + service, value, false);
    gather("g.InvCOAID", false,
           "d.TransCode IN (" + KindLiteral({kCredit, kIssuedComponent}) + ") AND " + stock, issued,
           true);
    gather("g.InvCOAID", true,
           "d.TransCode IN (" + KindLiteral({kDebit, kProductReceipt}) + ") AND " + stock, value,
           false);
    gather(other, true, "d.TransCode = " + KindLiteral(kCredit) + " AND " + stock, issued, true);
    gather(other, false, "d.TransCode = " + KindLiteral(kDebit) + " AND " + stock, value, false);
}

}  // namespace

void WritePostingJournal(sql::Connection& c, const std::string& site, std::int64_t sys) {
    const Target t = ReadTarget(c, site, sys);
    if (!sql::IsNull(c.Scalar("SELECT 1 FROM GLTrHdr WHERE TrNo = ?", {t.trNo})))
        throw sql::SqlError("A journal numbered " + t.trNo + " exists already in G/L");
    c.Execute(
        "CREATE TEMP TABLE IF NOT EXISTS JournalWork (COAID INTEGER, Debit NUMERIC, Credit "
        "NUMERIC)");
    c.Execute(
        "CREATE TEMP TABLE IF NOT EXISTS JournalTake (LineNo INTEGER PRIMARY KEY, Val "
        "NUMERIC, Qty NUMERIC)");
    c.Execute("DELETE FROM JournalWork");
    c.Execute("DELETE FROM JournalTake");
    GatherLines(c, site, sys);
    c.Execute("DELETE FROM JournalWork WHERE coalesce(Debit, 0) = 0 AND coalesce(Credit, 0) = 0");
    c.Execute(
        "UPDATE JournalWork SET COAID = ? WHERE COAID IS NULL OR NOT EXISTS (SELECT 1 FROM GLCOA "
        "a WHERE a.COAID = JournalWork.COAID)",
        {t.errorCOAID});
    c.Execute(
        "INSERT INTO JournalWork (COAID, Debit, Credit) SELECT ?, CASE WHEN s.diff < 0 THEN "
        "-s.diff ELSE 0 END, CASE WHEN s.diff > 0 THEN s.diff ELSE 0 END FROM (SELECT "
        "round(coalesce(sum(Debit), 0) - coalesce(sum(Credit), 0), 4) AS diff FROM JournalWork) "
        "s WHERE s.diff <> 0",
        {t.errorCOAID});
    if (!sql::IsNull(c.Scalar("SELECT 1 FROM JournalWork WHERE COAID IS NULL LIMIT 1")))
        throw sql::SqlError("Error : Field System Error Account in Entities has not been set");
    c.Execute(
        "INSERT INTO GLTrHdr (TrNo, TrDate, Posted, SiteID, Sys, EntityID, PeriodID) SELECT "
        "TrNo, TrDate, 0, SiteID, Sys, EntityID, PeriodID FROM INTransHdr WHERE SiteID = ? AND "
        "Sys = ?",
        {site, sys});
    c.Execute(
        "INSERT INTO GLTrDtl (TrNo, LineNo, COAID, Description, Debit, Credit) SELECT ?, "
        "row_number() OVER (ORDER BY s.side DESC, s.COAID), s.COAID, ?, s.Debit, s.Credit FROM "
        "(SELECT COAID, CASE WHEN Debit <> 0 THEN 1 ELSE 0 END AS side, round(sum(Debit), 4) AS "
        "Debit, round(sum(Credit), 4) AS Credit FROM JournalWork GROUP BY COAID, CASE WHEN Debit "
        "<> 0 THEN 1 ELSE 0 END) s WHERE s.Debit <> 0 OR s.Credit <> 0",
        {t.trNo, "Inventory " + t.trNo});
    assert(JournalBalances(c, t.trNo) && "a journal's debits equal its credits");
    c.Execute("DELETE FROM JournalWork");
    c.Execute("DELETE FROM JournalTake");
}

void RemovePostingJournal(sql::Connection& c, const std::string& site, std::int64_t sys) {
    const Target t = ReadTarget(c, site, sys);
    if (!sql::IsNull(
            c.Scalar("SELECT 1 FROM GLTrHdr WHERE TrNo = ? AND coalesce(Posted, 0) = 1", {t.trNo})))
        throw sql::SqlError(
            "Error : Cannot unpost because computer generated journal in G/L has been posted.");
    c.Execute("DELETE FROM GLTrDtl WHERE TrNo = ?", {t.trNo});
    c.Execute("DELETE FROM GLTrHdr WHERE TrNo = ?", {t.trNo});
}

}  // namespace database
