// The document routines: the approver lines of a document and the header's approved state kept
// from them, the approval-set key and the group-order tests, the exception and edit/delete logs,
// voiding, and unposting (the reverse of the posting, Valuation.h). Each procedure runs in one
// transaction and refuses with a message before it changes anything; none shows anything.
//
// Conventions the routines share:
// - A document's approval has begun once one of its approver lines is approved; from then on
//   its approver lines are not rebuilt and it is not voided.
// - The header's `Approved` is the database's: 1 once every approver line is approved, or, for a
//   partial set, at least `Minimal` of them; 0 otherwise. A document without approver lines
//   keeps the flag it has (no approval set means nobody can approve it).
#include <cctype>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sql/Connection.h"
#include "platform/values/Date.h"
#include "platform/values/Decimal.h"
#include "platform/values/Text.h"
#include "suite/database/RoutineArgs.h"
#include "suite/database/Routines.h"
#include "suite/database/Valuation.h"

namespace database {
namespace {

using Args = RoutineArgs;

bool IsInventoryApp(std::string_view app) {
    const std::string_view a = values::ClipRight(app);
    return a.size() == 2 && std::toupper(static_cast<unsigned char>(a[0])) == 'I' &&
           std::toupper(static_cast<unsigned char>(a[1])) == 'N';
}

sql::Value NowDate() { return values::Date::Today(); }
sql::Value NowTime() { return values::Time::Now(); }

// --- Documents ------------------------------------------------------------------------------

struct Document {
    std::string trNo;
    std::string trType;
    std::int64_t transCode = 0;
    std::int64_t period = 0;
    std::int64_t periodStatus = 0;
    bool isVoid = false;
    bool posted = false;
    bool approved = false;
    bool approvalBegun = false;
};

// The document's columns ReadDocument reads (header `h`, its period `p`), then those of `more`,
// the caller's; `with` (a WITH list, or empty) and its `params` come before the key. `first`
// where it is the routine's first statement and `more` locks and writes nothing (see
// Connection::ReadFirst).
sql::Result ReadDocumentRow(sql::Connection& c, const std::string& site, std::int64_t sys,
                            const std::string& with = {}, const std::string& more = {},
                            std::vector<sql::Value> params = {}, bool first = false) {
    params.push_back(site);
    params.push_back(sys);
    const std::string read =
        with +
        "SELECT h.TrNo, h.TRType, h.TransCode, h.PeriodID, coalesce(p.INStatus, 0), "
        "coalesce(h.Void_, 0), coalesce(h.Posted, 0), coalesce(h.Approved, 0), "
        "EXISTS (SELECT 1 FROM INTransHdrApproval a WHERE a.SiteID = h.SiteID AND a.Sys = "
        "h.Sys AND a.Approved = 1)" +
        more +
        " FROM INTransHdr h LEFT JOIN ZQPeriod p ON p.PeriodID = h.PeriodID "
        "WHERE h.SiteID = ? AND h.Sys = ?";
    return first ? c.ReadFirst(read, params) : c.Execute(read, params);
}

Document ReadDocument(const std::string& site, std::int64_t sys, std::string_view action,
                      const sql::Result& r) {
    if (r.Empty())
        throw sql::SqlError("Cannot " + std::string(action) +
                            " transaction that does not exist (Site ID = " + site +
                            ", Sys = " + std::to_string(sys) + ")");
    const sql::Row& row = r.rows.front();
    Document d;
    d.trNo = std::string(values::ClipRight(sql::AsText(row[0])));
    d.trType = std::string(values::ClipRight(sql::AsText(row[1])));
    d.transCode = sql::AsInt(row[2]);
    d.period = sql::AsInt(row[3]);
    d.periodStatus = sql::AsInt(row[4]);
    d.isVoid = sql::AsInt(row[5]) != 0;
    d.posted = sql::AsInt(row[6]) != 0;
    d.approved = sql::AsInt(row[7]) != 0;
    d.approvalBegun = d.approved || sql::AsInt(row[8]) != 0;
    return d;
}

Document ReadDocument(sql::Connection& c, const std::string& site, std::int64_t sys,
                      std::string_view action) {
    return ReadDocument(site, sys, action, ReadDocumentRow(c, site, sys));
}

void RefuseClosedPeriod(const Document& d, std::string_view action) {
    if (d.periodStatus == 1 || d.periodStatus == 2)
        throw sql::SqlError("Cannot " + std::string(action) + " transaction " + d.trNo +
                            " of closed period " + std::to_string(d.period));
}

void LogEditDelete(sql::Connection& c, const std::string& app, std::int64_t transCode,
                   const std::string& trType, const std::string& trNo, const std::string& login,
                   std::string_view action) {
    c.Execute(
        "INSERT INTO ZQEditDeleteLog (LogID, LogDate, LogTime, App, TransCode, TrType, TrNo, "
        "LoginID, Action) SELECT coalesce(max(LogID), 0) + 1, ?, ?, ?, ?, ?, ?, ?, ? FROM "
        "ZQEditDeleteLog",
        {NowDate(), NowTime(), app, transCode, trType, trNo, login, std::string(action)});
}

// --- Approval ---------------------------------------------------------------------------------

// The detail row the document's lines were built from; for a document built before that was
// kept, the row of its type's set whose band holds the document's value.
std::int64_t ApprovalKey(sql::Connection& c, const std::string& site, std::int64_t sys) {
    // A kept row of 0: the lines were built and no band held the amount.
    sql::Result kept = c.Execute(
        "SELECT coalesce(d.PK_, 0) FROM INTransApprovalSet s LEFT JOIN ZQApprovalSetDtl d "
        "ON d.PK_ = s.PK_ WHERE s.SiteID = ? AND s.Sys = ?",
        {site, sys});
    if (!kept.Empty()) return sql::AsInt(kept.rows.front()[0]);
    // The sum is asked by the document's own key: a join to the grouped view would have it
    // summed over every document first.
    sql::Value banded = c.Scalar(
        "SELECT d.PK_ FROM INTransHdr h JOIN ZQTRType t ON t.TrType = h.TRType "
        "JOIN ZQApprovalSetDtl d ON d.ID = t.ApprovalSetID "
        "CROSS JOIN (SELECT coalesce((SELECT TotalValue FROM VSUMINTRANSDTL2 "
        "WHERE SiteID = ? AND Sys = ?), 0) AS TotalValue) v "
        "WHERE h.SiteID = ? AND h.Sys = ? AND v.TotalValue >= d.FromAmount "
        "AND v.TotalValue <= d.ToAmount ORDER BY d.PK_ LIMIT 1",
        {site, sys, site, sys});
    return sql::IsNull(banded) ? 0 : sql::AsInt(banded);
}

// An approval band and the flags its approval is counted by.
struct Band {
    std::int64_t pk = 0, partial = 0, minimal = 0;
};

// The header's approved flag from its approver lines, counted as band `b` says.
void KeepApprovedBy(sql::Connection& c, const std::string& site, std::int64_t sys, const Band& b) {
    const bool byMinimum = b.partial == 1 && b.minimal > 0;
    c.Execute(
        "UPDATE INTransHdr SET Approved = (SELECT CASE WHEN sum(CASE WHEN a.Approved = 1 THEN 1 "
        "ELSE 0 END) = count(*) OR (? = 1 AND sum(CASE WHEN a.Approved = 1 THEN 1 ELSE 0 END) >= "
        "?) "
        "THEN 1 ELSE 0 END FROM INTransHdrApproval a WHERE a.SiteID = INTransHdr.SiteID "
        "AND a.Sys = INTransHdr.Sys) WHERE SiteID = ? AND Sys = ? AND EXISTS (SELECT 1 FROM "
        "INTransHdrApproval a WHERE a.SiteID = INTransHdr.SiteID AND a.Sys = INTransHdr.Sys)",
        {std::int64_t{byMinimum}, b.minimal, site, sys});
}

void KeepApproved(sql::Connection& c, const std::string& site, std::int64_t sys) {
    Band b;
    if (std::int64_t key = ApprovalKey(c, site, sys); key != 0) {
        sql::Result r = c.Execute(
            "SELECT coalesce(Partial, 0), coalesce(Minimal, 0) FROM ZQApprovalSetDtl "
            "WHERE PK_ = ?",
            {key});
        if (!r.Empty()) {
            b.partial = sql::AsInt(r.rows.front()[0]);
            b.minimal = sql::AsInt(r.rows.front()[1]);
        }
    }
    KeepApprovedBy(c, site, sys, b);
}

// The set's band of type ? that holds amount ? (twice), with its flags, as the WITH list of the
// rebuild's read: `band` (none: the document has no approvers) and `kept` (its PK_, 0 for none).
constexpr const char* kBandOf =
    "WITH band AS (SELECT d.PK_, coalesce(d.Partial, 0) AS Partial, coalesce(d.Minimal, 0) AS "
    "Minimal FROM ZQTRType t JOIN ZQApprovalSetDtl d ON d.ID = t.ApprovalSetID WHERE t.TrType = "
    "? AND ? >= d.FromAmount AND ? <= d.ToAmount ORDER BY d.PK_ LIMIT 1), kept AS (SELECT "
    "coalesce((SELECT PK_ FROM band), 0) AS PK_) ";

// 1 when the document's kept band is that of `kept` and its approver lines are exactly those a
// rebuild from it would insert (none for 0); of the site and Sys bound three times.
std::string SameApprovers() {
    static constexpr const char* kLines =
        "SELECT ApproverNo, ApproverID, Approved, GroupNo, ApprovedDate FROM INTransHdrApproval "
        "WHERE SiteID = ? AND Sys = ?";
    static constexpr const char* kBand =
        "SELECT u.ApproverNo, u.ApproverID, 0, coalesce(u.GroupNo, 0), NULL FROM "
        "ZQApprovalSetUser u CROSS JOIN kept k WHERE u.PK_ = k.PK_ AND k.PK_ <> 0";
    return std::string(
               "CASE WHEN EXISTS (SELECT 1 FROM INTransApprovalSet s CROSS JOIN kept k "
               "WHERE s.SiteID = ? AND s.Sys = ? AND s.PK_ = k.PK_) AND NOT EXISTS (") +
           kLines + " EXCEPT " + kBand + ") AND NOT EXISTS (" + kBand + " EXCEPT " + kLines +
           ") THEN 1 ELSE 0 END";
}

void RebuildApprovers(sql::Connection& c, const Args& a) {
    const std::string site = a.Text(0);
    const std::int64_t sys = a.Int(1);
    const std::string type = a.Text(2);
    const values::Decimal amount = a.Number(3, "amount");
    // The document, the band that holds the amount and whether its lines are already that
    // band's, in one read. The band is the one the document keeps from here on, so it is what
    // the approved flag is counted by. Where the lines stand, nothing is written: the read may
    // run before the transaction, which then costs nothing more.
    std::vector<sql::Value> params;
    params.emplace_back(type);
    params.emplace_back(amount);
    params.emplace_back(amount);
    for (int i = 0; i < 3; ++i) {
        params.emplace_back(site);
        params.emplace_back(sys);
    }
    const sql::Result read = ReadDocumentRow(
        c, site, sys, kBandOf,
        ", (SELECT PK_ FROM band), (SELECT Partial FROM band), (SELECT Minimal FROM band), " +
            SameApprovers() + ", h.Approved",
        params, true);
    const Document d = ReadDocument(site, sys, "build the approvers of", read);
    if (d.approvalBegun)
        throw sql::SqlError("Cannot build the approvers of transaction " + d.trNo +
                            ": its approval has begun");
    const sql::Row& row = read.rows.front();
    Band band;
    if (!sql::IsNull(row[9])) band = {sql::AsInt(row[9]), sql::AsInt(row[10]), sql::AsInt(row[11])};
    const std::int64_t pk = band.pk;
    // Lines that are already those the band gives (none approved, as the approval has not
    // begun) stay: the rebuild would write the same rows. Their approved flag, 0 as none is
    // approved, is written only where it is not stored yet.
    if (sql::AsInt(row[12]) == 1) {
        if (pk != 0 && sql::IsNull(row[13])) KeepApprovedBy(c, site, sys, band);
        return;
    }
    c.Execute("DELETE FROM INTransHdrApproval WHERE SiteID = ? AND Sys = ?", {site, sys});
    c.Execute("DELETE FROM INTransApprovalSet WHERE SiteID = ? AND Sys = ?", {site, sys});
    c.Execute("INSERT INTO INTransApprovalSet (SiteID, Sys, PK_) VALUES (?, ?, ?)",
              {site, sys, pk});
    if (pk == 0) return;
    c.Execute(
        "INSERT INTO INTransHdrApproval (SiteID, Sys, ApproverNo, ApproverID, Approved, GroupNo, "
        "ApprovedDate) SELECT ?, ?, u.ApproverNo, u.ApproverID, 0, coalesce(u.GroupNo, 0), NULL "
        "FROM ZQApprovalSetUser u WHERE u.PK_ = ?",
        {site, sys, pk});
    KeepApprovedBy(c, site, sys, band);
}

// --- Voiding and unposting -----------------------------------------------------------------------

void VoidDocument(sql::Connection& c, const Args& a) {
    const std::string site = a.Text(0);
    const std::int64_t sys = a.Int(1);
    const std::string login = a.Text(2);
    const Document d = ReadDocument(c, site, sys, "void");
    if (d.isVoid) throw sql::SqlError("Transaction " + d.trNo + " is void already");
    if (d.posted) throw sql::SqlError("Cannot void posted transaction " + d.trNo);
    if (d.approvalBegun)
        throw sql::SqlError("Cannot void transaction " + d.trNo + ": its approval has begun");
    RefuseClosedPeriod(d, "void");
    c.Execute(
        "UPDATE INTransHdr SET Void_ = 1, Changed_by = ? WHERE SiteID = ? AND Sys = ? "
        "AND coalesce(Void_, 0) = 0 AND coalesce(Posted, 0) = 0",
        {login, site, sys});
    if (c.Changes() != 1) throw sql::SqlError("Transaction " + d.trNo + " was changed meanwhile");
    // A void document is never approved: its approver lines would only offer what is refused.
    c.Execute("DELETE FROM INTransHdrApproval WHERE SiteID = ? AND Sys = ?", {site, sys});
    c.Execute("DELETE FROM INTransApprovalSet WHERE SiteID = ? AND Sys = ?", {site, sys});
    LogEditDelete(c, "IN", d.transCode, d.trType, d.trNo, login, "Void");
}

void UnpostDocument(sql::Connection& c, const Args& a) {
    c.Serialize("stock movement");  // takes its turn with the postings it undoes
    const std::string site = a.Text(0);
    const std::int64_t sys = a.Int(1);
    const std::string login = a.Text(2);
    const Document d = ReadDocument(c, site, sys, "unpost");
    if (!d.posted) throw sql::SqlError("Cannot unpost transaction " + d.trNo + ": not posted");
    if (d.isVoid) throw sql::SqlError("Cannot unpost voided transaction " + d.trNo);
    RefuseClosedPeriod(d, "unpost");
    // Layers, balances, lots and the journal as they were before the posting; refused while
    // the journal is posted.
    UnpostDocumentValues(c, site, sys);
    c.Execute(
        "UPDATE INTransHdr SET Posted = 0, Changed_by = ? WHERE SiteID = ? AND Sys = ? "
        "AND coalesce(Posted, 0) = 1",
        {login, site, sys});
    if (c.Changes() != 1) throw sql::SqlError("Transaction " + d.trNo + " was changed meanwhile");
}

template <class Body>
sql::Procedure InOneTransaction(std::string name, std::size_t count, Body body) {
    return [name = std::move(name), count, body](sql::Connection& c,
                                                 std::span<const sql::Value> values) {
        const Args a(name, values, count);
        sql::InTransaction(c, [&] {
            // Any failure rolls the routine back whole: its statements need no mark each.
            const sql::AllOrNothing whole(c);
            body(c, a);
        });
    };
}

}  // namespace

void RegisterDocumentRoutines(sql::Connection& conn) {
    conn.RegisterFunction("GetPK_Approval", 3,
                          [](sql::Connection& c, std::span<const sql::Value> values) {
                              const Args a("GetPK_Approval", values, 3);
                              if (!IsInventoryApp(a.Text(2))) return sql::Value(std::int64_t{0});
                              return sql::Value(ApprovalKey(c, a.Text(0), a.Int(1)));
                          });
    // With groups, a group approves once every line of the groups before it is approved, and
    // unapproves while no line of the groups after it is approved.
    conn.RegisterFunction(
        "ZQ_AllowedToApprove", 5, [](sql::Connection& c, std::span<const sql::Value> values) {
            const Args a("ZQ_AllowedToApprove", values, 5);
            if (!IsInventoryApp(a.Text(2))) return sql::Value(std::int64_t{0});
            sql::Value allowed = c.Scalar(
                "SELECT 1 WHERE EXISTS (SELECT 1 FROM INTransHdrApproval WHERE SiteID = ? AND "
                "Sys = ? AND ApproverNo = ? AND GroupNo = ?) AND NOT EXISTS (SELECT 1 FROM "
                "INTransHdrApproval WHERE SiteID = ? AND Sys = ? AND GroupNo < ? AND "
                "coalesce(Approved, 0) = 0)",
                {a.Text(0), a.Int(1), a.Int(3), a.Int(4), a.Text(0), a.Int(1), a.Int(4)});
            return sql::Value(std::int64_t{sql::IsNull(allowed) ? 0 : 1});
        });
    conn.RegisterFunction(
        "ZQ_AllowedToUnapprove", 4, [](sql::Connection& c, std::span<const sql::Value> values) {
            const Args a("ZQ_AllowedToUnapprove", values, 4);
            if (!IsInventoryApp(a.Text(2))) return sql::Value(std::int64_t{0});
            sql::Value blocked = c.Scalar(
                "SELECT 1 FROM INTransHdrApproval WHERE SiteID = ? AND Sys = ? AND GroupNo > ? "
                "AND coalesce(Approved, 0) = 1",
                {a.Text(0), a.Int(1), a.Int(3)});
            return sql::Value(std::int64_t{sql::IsNull(blocked) ? 1 : 0});
        });
    conn.RegisterProcedure("INCreate_INTransHdr_Approval",
                           InOneTransaction("INCreate_INTransHdr_Approval", 4, RebuildApprovers));
    conn.RegisterProcedure(
        "INUpdate_INTransHdr_Approved",
        InOneTransaction("INUpdate_INTransHdr_Approved", 2, [](sql::Connection& c, const Args& a) {
            KeepApproved(c, a.Text(0), a.Int(1));
        }));
    conn.RegisterProcedure(
        "ZQInsert_ZQExceptionLog",
        InOneTransaction("ZQInsert_ZQExceptionLog", 5, [](sql::Connection& c, const Args& a) {
            c.Execute(
                "INSERT INTO ZQExceptionLog (LogID, LogDate, LogTime, Code, Text, App, Module, "
                "Action) SELECT coalesce(max(LogID), 0) + 1, ?, ?, ?, ?, ?, ?, ? FROM "
                "ZQExceptionLog",
                {NowDate(), NowTime(), a.Int(0), a.Text(1), a.Text(2), a.Text(3), a.Text(4)});
        }));
    conn.RegisterProcedure(
        "ZQ_EditDeleteLog",
        InOneTransaction("ZQ_EditDeleteLog", 5, [](sql::Connection& c, const Args& a) {
            LogEditDelete(c, a.Text(0), a.Int(1), a.Text(2), a.Text(3), a.Text(4), "Delete");
        }));
    conn.RegisterProcedure("IN_Void", InOneTransaction("IN_Void", 3, VoidDocument));
    conn.RegisterProcedure("IN_UnPosting", InOneTransaction("IN_UnPosting", 3, UnpostDocument));
    // (site, Sys): the provisional values of an unposted document's lines and its net amount,
    // run after its lines change.
    conn.RegisterProcedure(
        "IN_ValueDocument",
        InOneTransaction("IN_ValueDocument", 2, [](sql::Connection& c, const Args& a) {
            ValueDocumentLines(c, a.Text(0), a.Int(1));
        }));
    // (site, Sys, line): the same after that one line was stored, changed or deleted.
    conn.RegisterProcedure(
        "IN_ValueDocumentLine",
        InOneTransaction("IN_ValueDocumentLine", 3, [](sql::Connection& c, const Args& a) {
            // The routine's level ends right after it.
            ValueDocumentLine(c, a.Text(0), a.Int(1), a.Int(2), true);
        }));
}

}  // namespace database
