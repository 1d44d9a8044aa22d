// The cost-simulation routines: copying a cost simulation, the budget-rate test of a period
// range, posting a cost simulation into budget journals (GLBudgetJournal) and taking it back,
// and the remaining-budget test of an approval. Each procedure runs in one transaction and
// refuses with a message before it changes anything; none shows anything.
//
// Conventions the routines share:
// - A period has a budget rate when an exchange-rate period covers its rate date (the later of
//   its start and the document's date) and holds at least one rate above 0.
// - Posting spreads every line's NetAmt evenly over the periods of the range (4 decimals, the
//   last period takes the rest), so the journal of a document sums to its lines exactly.
#include <cassert>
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
#include "suite/tables/DocumentTables.h"

namespace database {
namespace {
using tables::KindLiteral;
using tables::kIssuedComponent;
using tables::kProduction;
using tables::kProductReceipt;

using values::Decimal;

using Args = RoutineArgs;

template <class Body>
sql::Procedure InOneTransaction(std::string name, std::size_t count, Body body) {
    return [name = std::move(name), count, body](sql::Connection& c,
                                                 std::span<const sql::Value> values) {
        const Args a(name, values, count);
        sql::InTransaction(c, [&] { body(c, a); });
    };
}

bool Exists(sql::Connection& c, std::string_view statement, std::initializer_list<sql::Value> p) {
    return !sql::IsNull(c.Scalar(statement, p));
}

// --- Rates and periods ------------------------------------------------------------------------

// The periods of [from, to] in order. Period numbers are yyyymm, so the numbers between two
// periods are not all periods: only the rows of ZQPERIOD count.
std::vector<std::int64_t> PeriodsBetween(sql::Connection& c, std::int64_t from, std::int64_t to) {
    std::vector<std::int64_t> out;
    for (const sql::Row& r :
         c.Execute("SELECT PeriodID FROM ZQPeriod WHERE PeriodID BETWEEN ? AND ? ORDER BY PeriodID",
                   {from, to})
             .rows)
        out.push_back(sql::AsInt(r[0]));
    return out;
}

// The first period of [from, to] without a budget rate, 0 when all have one; a range without any
// period is one without a rate (its first number is answered).
std::int64_t PeriodWithoutRate(sql::Connection& c, const values::Date& date, std::int64_t from,
                               std::int64_t to) {
    const std::vector<std::int64_t> periods = PeriodsBetween(c, from, to);
    if (periods.empty()) return from;
    for (std::int64_t p : periods) {
        const values::Date s =
            sql::AsDate(c.Scalar("SELECT StartDate FROM ZQPeriod WHERE PeriodID = ?", {p}));
        const values::Date rateDate = (!date.IsNull() && s < date) ? date : s;
        if (!Exists(c,
                    "SELECT 1 FROM ZQXRPeriod x WHERE x.Date1 <= ? AND x.Date2 >= ? AND EXISTS "
                    "(SELECT 1 FROM ZQXRate r WHERE r.XRPeriod = x.XRPeriod AND r.Rate > 0)",
                    {rateDate, rateDate}))
            return p;
    }
    return 0;
}

// The exchange-rate period of a period's rate date (0 when none).
std::int64_t RatePeriodOf(sql::Connection& c, const values::Date& date, std::int64_t period) {
    const values::Date s =
        sql::AsDate(c.Scalar("SELECT StartDate FROM ZQPeriod WHERE PeriodID = ?", {period}));
    const values::Date rateDate = (!date.IsNull() && s < date) ? date : s;
    return sql::AsInt(c.Scalar(
        "SELECT x.XRPeriod FROM ZQXRPeriod x WHERE x.Date1 <= ? AND x.Date2 >= ? AND EXISTS "
        "(SELECT 1 FROM ZQXRate r WHERE r.XRPeriod = x.XRPeriod AND r.Rate > 0) "
        "ORDER BY x.XRPeriod LIMIT 1",
        {rateDate, rateDate}));
}

void RefuseBudgetJournalType(sql::Connection& c, const std::string& journalType,
                             const std::string& login) {
    if (!Exists(c,
                "SELECT 1 FROM GLJournalType j WHERE j.JournalType = ? AND "
                "coalesce(j.Budget_, 0) = 1 AND coalesce(j.Numbering, '') <> '1' AND EXISTS "
                "(SELECT 1 FROM GLJournalTypeUsers u WHERE u.JournalType = j.JournalType AND "
                "upper(u.LoginID) = upper(?))",
                {journalType, login}))
        throw sql::SqlError("Journal type " + journalType + " is not a budget journal type of " +
                            login);
}

// --- Documents --------------------------------------------------------------------------------

struct CostSimulation {
    std::string trNo;
    std::string projectId;
    std::string currencyId;
    values::Date trDate;
    bool approved = false;
    bool posted = false;
    bool isVoid = false;
};

CostSimulation ReadCostSimulation(sql::Connection& c, const std::string& site, std::int64_t sys,
                                  std::string_view action) {
    sql::Result r = c.Execute(
        "SELECT h.TrNo, h.ProjectID, h.CurrencyID, h.TrDate, coalesce(h.Approved, 0), "
        "coalesce(h.Posted, 0), coalesce(h.Void_, 0) FROM INTransHdr h JOIN ZQTRType t ON "
        "t.TrType = h.TRType WHERE h.SiteID = ? AND h.Sys = ? AND h.TransCode = " +
            KindLiteral(kProduction) +
            " AND "
            "coalesce(t.Budget_, 0) = 1",
        {site, sys});
    if (r.Empty())
        throw sql::SqlError("Cannot " + std::string(action) + ": cost simulation " + site + "/" +
                            std::to_string(sys) + " not found");
    const sql::Row& row = r.rows.front();
    CostSimulation d;
    d.trNo = std::string(values::ClipRight(sql::AsText(row[0])));
    d.projectId = std::string(values::ClipRight(sql::AsText(row[1])));
    d.currencyId = std::string(values::ClipRight(sql::AsText(row[2])));
    d.trDate = sql::AsDate(row[3]);
    d.approved = sql::AsInt(row[4]) == 1;
    d.posted = sql::AsInt(row[5]) != 0;
    d.isVoid = sql::AsInt(row[6]) != 0;
    return d;
}

// --- Posting ----------------------------------------------------------------------------------

// The document's budget journal balances against its lines: over all periods, the amounts add up
// to the lines' net amounts exactly. Summed as Decimals, so a float in SQL cannot hide a cent.
[[maybe_unused]] bool JournalBalancesLines(sql::Connection& c, const std::string& site,
                                           std::int64_t sys) {
    Decimal journal = Decimal::Wide(4), lines = Decimal::Wide(4);
    for (const sql::Row& r :
         c.Execute("SELECT Amount FROM GLBudgetJournal WHERE SiteID = ? AND Sys = ?", {site, sys})
             .rows)
        if (!sql::IsNull(r[0])) journal += sql::AsDecimal(r[0]);
    for (const sql::Row& r :
         c.Execute("SELECT NetAmt FROM INTransDtl WHERE SiteID = ? AND Sys = ?", {site, sys}).rows)
        if (!sql::IsNull(r[0])) lines += sql::AsDecimal(r[0]);
    return journal == lines;
}

void PostCostSimulation(sql::Connection& c, const Args& a) {
    c.Serialize("budget journal");  // journal numbers are drawn from the table's maximum
    const std::string site = a.Text(0);
    const std::int64_t sys = a.Int(1);
    const std::string journalType = a.Text(2), batch = a.Text(3), login = a.Text(4);
    const std::int64_t from = a.Int(5), to = a.Int(6);
    const CostSimulation d = ReadCostSimulation(c, site, sys, "post");
    if (!d.approved)
        throw sql::SqlError("Cannot post cost simulation " + d.trNo + ": not approved");
    if (d.isVoid) throw sql::SqlError("Cannot post voided cost simulation " + d.trNo);
    if (d.posted) throw sql::SqlError("Cost simulation " + d.trNo + " is already posted");
    if (from < 1 || to < from)
        throw sql::SqlError("Cannot post cost simulation " + d.trNo + ": period range " +
                            std::to_string(from) + " to " + std::to_string(to) + " is empty");
    RefuseBudgetJournalType(c, journalType, login);
    if (!Exists(c, "SELECT 1 FROM GLBatchUsers WHERE BatchID = ? AND upper(LoginID) = upper(?)",
                {batch, login}))
        throw sql::SqlError("Batch " + batch + " is not a batch of " + login);
    if (Exists(c,
               "SELECT 1 FROM ZQPeriod WHERE PeriodID BETWEEN ? AND ? AND coalesce(GL_Status, 0) "
               "<> 0",
               {from, to}))
        throw sql::SqlError(
            "Can not create journal budget because one or more periods are close or permanently "
            "closed");
    if (PeriodWithoutRate(c, d.trDate, from, to) != 0)
        throw sql::SqlError(
            "Can not create journal budget because one or more periods don't have exchange rate");

    // Each line's net amount spread evenly over the periods, the last taking the remainder so
    // the journal adds up to the line exactly: one INSERT ... SELECT over the lines per period.
    const std::vector<std::int64_t> periods = PeriodsBetween(c, from, to);
    const std::int64_t count = static_cast<std::int64_t>(periods.size());
    for (std::int64_t k = 0; k < count; ++k) {
        const std::int64_t p = periods[static_cast<std::size_t>(k)];
        const std::int64_t xr = RatePeriodOf(c, d.trDate, p);
        // Rate: the value of one unit of the document's currency in the base currency; a
        // currency that is only ever the base of others is the base itself.
        const sql::Value rate = c.Scalar(
            "SELECT Rate FROM ZQXRate WHERE XRPeriod = ? AND upper(rtrim(Ccy2)) = "
            "upper(?) AND Rate > 0 ORDER BY Ccy1 LIMIT 1",
            {xr, d.currencyId});
        const bool last = k == count - 1;
        c.Execute(
            "INSERT INTO GLBudgetJournal (JournalID, JournalType, BatchID, PeriodID, SiteID, Sys, "
            "LineNo, TrNo, TransCode, ItemID, ProjectID, CurrencyID, Amount, XRPeriod, "
            "BaseAmount, Created_by) "
            "SELECT (SELECT coalesce(max(JournalID), 0) FROM GLBudgetJournal) + row_number() OVER "
            "(ORDER BY LineNo), ?, ?, ?, SiteID, Sys, LineNo, ?, TransCode, ItemID, ?, ?, amount, "
            "?, CASE WHEN ? IS NULL THEN amount ELSE round(amount * ?, 4) END, ? "
            "FROM (SELECT SiteID, Sys, LineNo, TransCode, ItemID, CASE WHEN ? = 1 THEN "
            "round(coalesce(NetAmt, 0) - round(coalesce(NetAmt, 0) / ?, 4) * (? - 1), 4) ELSE "
            "round(coalesce(NetAmt, 0) / ?, 4) END AS amount FROM INTransDtl WHERE SiteID = ? "
            "AND Sys = ?)",
            {journalType, batch, p, d.trNo, d.projectId, d.currencyId, xr, rate, rate, login,
             std::int64_t{last ? 1 : 0}, count, count, count, site, sys});
    }
    assert((count == 0 || JournalBalancesLines(c, site, sys)) &&
           "a posted cost simulation's journal adds up to its lines");
    c.Execute(
        "UPDATE INTransHdr SET Posted = 1, Changed_by = ? WHERE SiteID = ? AND Sys = ? AND "
        "coalesce(Posted, 0) = 0",
        {login, site, sys});
    if (c.Changes() != 1)
        throw sql::SqlError("Cost simulation " + d.trNo + " was changed meanwhile");
}

void UnpostCostSimulation(sql::Connection& c, const Args& a) {
    c.Serialize("budget journal");
    const std::string site = a.Text(0);
    const std::int64_t sys = a.Int(1);
    const std::string login = a.Text(2);
    const CostSimulation d = ReadCostSimulation(c, site, sys, "unpost");
    if (!d.posted) throw sql::SqlError("Cannot unpost cost simulation " + d.trNo + ": not posted");
    if (Exists(c,
               "SELECT 1 FROM GLBudgetJournal j JOIN ZQPeriod p ON p.PeriodID = j.PeriodID WHERE "
               "j.SiteID = ? AND j.Sys = ? AND coalesce(p.GL_Status, 0) <> 0",
               {site, sys}))
        throw sql::SqlError("Cannot unpost cost simulation " + d.trNo +
                            ": its budget journal lies in a closed period");
    c.Execute("DELETE FROM GLBudgetJournal WHERE SiteID = ? AND Sys = ?", {site, sys});
    c.Execute(
        "UPDATE INTransHdr SET Posted = 0, Changed_by = ? WHERE SiteID = ? AND Sys = ? AND "
        "coalesce(Posted, 0) <> 0",
        {login, site, sys});
    if (c.Changes() != 1)
        throw sql::SqlError("Cost simulation " + d.trNo + " was changed meanwhile");
}

// --- Copying ----------------------------------------------------------------------------------

// The copy's number: the source's with "/n" added, the first n that no document carries.
std::string CopyNumber(sql::Connection& c, const std::string& source) {
    for (int n = 1; n < 1000; ++n) {
        std::string number = source + "/" + std::to_string(n);
        if (number.size() > 15) break;
        if (!Exists(c, "SELECT 1 FROM INTransHdr WHERE TrNo = ?", {number})) return number;
    }
    throw sql::SqlError("No free number for a copy of cost simulation " + source);
}

void CopyCostSimulation(sql::Connection& c, const Args& a) {
    const std::string trNo = a.Text(0), project = a.Text(1);
    const values::Date date = a.Date(2);
    const std::int64_t xrPeriod = a.Int(3);
    sql::Result src = c.Execute(
        "SELECT h.SiteID, h.Sys, h.TrDate FROM INTransHdr h JOIN ZQTRType t ON t.TrType = "
        "h.TRType WHERE h.TrNo = ? AND h.TransCode = " +
            KindLiteral(kProduction) + " AND coalesce(t.Budget_, 0) = 1",
        {trNo});
    if (src.Empty()) throw sql::SqlError("Cost simulation " + trNo + " not found");
    if (src.rows.size() > 1)
        throw sql::SqlError("More than one cost simulation carries the number " + trNo);
    const std::string site = sql::AsText(src.rows[0][0]);
    const std::int64_t sys = sql::AsInt(src.rows[0][1]);
    if (a.Null(2) || date.IsNull()) throw sql::SqlError("The date of the copy is missing");
    if (date < sql::AsDate(src.rows[0][2]))
        throw sql::SqlError("Date must be newer from copied cost simulation.");
    const sql::Value period = c.Scalar(
        "SELECT PeriodID FROM ZQPeriod WHERE StartDate <= ? AND EndDate >= ? ORDER BY PeriodID "
        "LIMIT 1",
        {date, date});
    if (sql::IsNull(period)) throw sql::SqlError("Period ID not found.");
    if (!Exists(c, "SELECT 1 FROM ZQXRPeriod WHERE XRPeriod = ?", {xrPeriod}))
        throw sql::SqlError("Exchange rate period " + std::to_string(xrPeriod) + " not found");
    if (!Exists(c, "SELECT 1 FROM ZQProjects WHERE ProjectID = ?", {project}))
        throw sql::SqlError("Project " + project + " not found");

    const std::int64_t newSys = sql::AsInt(
        c.Scalar("SELECT coalesce(max(Sys), 0) + 1 FROM INTransHdr WHERE SiteID = ?", {site}));
    const std::string number = CopyNumber(c, trNo);
    // Every column comes along except the key, the number, the dates, the project, the rate
    // period and the state: the copy starts as a new, open document.
    c.Execute("CREATE TEMP TABLE IF NOT EXISTS CopyHdr AS SELECT * FROM INTransHdr WHERE 1 = 0");
    c.Execute("DELETE FROM CopyHdr");
    c.Execute("INSERT INTO CopyHdr SELECT * FROM INTransHdr WHERE SiteID = ? AND Sys = ?",
              {site, sys});
    c.Execute(
        "UPDATE CopyHdr SET Sys = ?, TrNo = ?, TrDate = ?, PeriodID = ?, ProjectID = ?, "
        "XRPeriod = ?, Approved = 0, Posted = 0, Void_ = 0, Printed = 0, RO_ = 0, Saved_ = 0, "
        "Changed_by = ''",
        {newSys, number, date, period, project, xrPeriod});
    c.Execute("INSERT INTO INTransHdr SELECT * FROM CopyHdr");
    c.Execute("DELETE FROM CopyHdr");
    c.Execute("CREATE TEMP TABLE IF NOT EXISTS CopyDtl AS SELECT * FROM INTransDtl WHERE 1 = 0");
    c.Execute("DELETE FROM CopyDtl");
    c.Execute("INSERT INTO CopyDtl SELECT * FROM INTransDtl WHERE SiteID = ? AND Sys = ?",
              {site, sys});
    c.Execute("UPDATE CopyDtl SET Sys = ?, PeriodID = ?, ProjectID = ?", {newSys, period, project});
    c.Execute("INSERT INTO INTransDtl SELECT * FROM CopyDtl");
    c.Execute("DELETE FROM CopyDtl");
}

// --- Budget test of an approval -----------------------------------------------------------------

// Empty when the approval keeps within the budget. A cost simulation is the budget of its
// project: a closed project takes no further approved budget.
sql::Value BudgetRemainError(sql::Connection& c, const Args& a) {
    const sql::Value closed = c.Scalar(
        "SELECT p.ProjectID FROM INTransHdr h JOIN ZQProjects p ON p.ProjectID = h.ProjectID "
        "WHERE h.SiteID = ? AND h.Sys = ? AND coalesce(p.Closed, 0) = 1",
        {a.Text(0), a.Int(1)});
    if (sql::IsNull(closed)) return std::string();
    return "Project " + std::string(values::ClipRight(sql::AsText(closed))) +
           " is closed: its budget takes no further cost simulation.";
}

// --- Unapproval and copying components -------------------------------------------------------

// 1 while an approved cost simulation may lose its approval: nothing has been built on it yet
// (not posted, not closed, no item conversion copied from it), else 0.
sql::Value MayUnapprove(sql::Connection& c, const Args& a) {
    const sql::Result r = c.Execute(
        "SELECT h.TrNo, coalesce(h.Posted, 0), coalesce(h.RO_, 0) FROM INTransHdr h "
        "WHERE h.SiteID = ? AND h.Sys = ? AND h.TransCode = " +
            KindLiteral(kProduction),
        {a.Text(0), a.Int(1)});
    if (r.Empty()) return sql::Value(std::int64_t{0});
    const sql::Row& row = r.rows.front();
    if (sql::AsInt(row[1]) != 0 || sql::AsInt(row[2]) != 0) return sql::Value(std::int64_t{0});
    const bool copied =
        Exists(c,
               "SELECT 1 FROM INTransHdr WHERE TransCode = " + KindLiteral(kProduction) +
                   " AND InvoiceNo = ? "
                   "AND coalesce(Void_, 0) = 0 AND NOT (SiteID = ? AND Sys = ?)",
               {std::string(values::ClipRight(sql::AsText(row[0]))), a.Text(0), a.Int(1)});
    return sql::Value(std::int64_t{copied ? 0 : 1});
}

// Every component that is not a service becomes a product result of the same item, unit,
// quantities and location, numbered after the document's last line; the result percentage is
// left for the user.
void CopyComponentsToResults(sql::Connection& c, const Args& a) {
    const CostSimulation d = ReadCostSimulation(c, a.Text(0), a.Int(1), "copy components");
    if (d.approved) throw sql::SqlError("Cannot process to approved transaction");
    if (d.isVoid) throw sql::SqlError("Cannot process to voided transaction");
    c.Execute(
        "INSERT INTO INTransDtl (SiteID, Sys, LineNo, TransCode, ItemID, Barcode, PeriodID, "
        "LocationID, ProjectID, QT, UnitID, QTY, QTY2, Description, Length_, Width_, Height, "
        "Diameter, Changed_by) "
        "SELECT l.SiteID, l.Sys, "
        "(SELECT coalesce(max(LineNo), 0) FROM INTransDtl WHERE SiteID = l.SiteID AND Sys = l.Sys)"
        " + row_number() OVER (ORDER BY l.LineNo), " +
            KindLiteral(kProductReceipt) +
            ", l.ItemID, l.Barcode, l.PeriodID, "
            "l.LocationID, l.ProjectID, l.QT, l.UnitID, l.QTY, l.QTY2, l.Description, l.Length_, "
            "l.Width_, l.Height, l.Diameter, l.Changed_by FROM INTransDtl l "
            "JOIN INItem i ON i.ItemID = l.ItemID "
            "WHERE l.SiteID = ? AND l.Sys = ? AND l.TransCode = " +
            KindLiteral(kIssuedComponent) + " AND coalesce(i.ItemType, 0) <> 3",
        {a.Text(0), a.Int(1)});
}

}  // namespace

void RegisterCostSimulationRoutines(sql::Connection& conn) {
    conn.RegisterFunction(
        "IN_CheckXRRateGL", 4, [](sql::Connection& c, std::span<const sql::Value> values) {
            const Args a("IN_CheckXRRateGL", values, 4);
            const std::int64_t from = a.Int(2), to = a.Int(3);
            return sql::Value(std::int64_t{PeriodWithoutRate(c, a.Date(0), from, to) != 0 ? 1 : 0});
        });
    conn.RegisterFunction("INCS_ApproveCheckBudgetRemainError", 2,
                          [](sql::Connection& c, std::span<const sql::Value> values) {
                              const Args a("INCS_ApproveCheckBudgetRemainError", values, 2);
                              return BudgetRemainError(c, a);
                          });
    conn.RegisterProcedure("IN_PostingCS", InOneTransaction("IN_PostingCS", 7, PostCostSimulation));
    conn.RegisterProcedure("IN_UnPostingCS",
                           InOneTransaction("IN_UnPostingCS", 3, UnpostCostSimulation));
    conn.RegisterFunction("IN_CheckUnapproveCostSimulation", 2,
                          [](sql::Connection& c, std::span<const sql::Value> values) {
                              return MayUnapprove(
                                  c, Args("IN_CheckUnapproveCostSimulation", values, 2));
                          });
    conn.RegisterProcedure("IN_CopyComp2Result",
                           InOneTransaction("IN_CopyComp2Result", 2, CopyComponentsToResults));
    conn.RegisterProcedure("IN_CopyCostSimulation",
                           InOneTransaction("IN_CopyCostSimulation", 4, CopyCostSimulation));
}

}  // namespace database
