// The revaluation routines: preparing a revaluation order's lines, an item's standard cost,
// processing an order into its two adjustment documents with the new standard costs, and the
// write-off of small stock values against a contra account. Each runs in one transaction; none
// shows anything.
//
// A revaluation moves value, not quantity: each stocked place of a changed item leaves at its old
// cost on a credit adjustment (transaction code 6) and comes back at its new cost on a debit
// adjustment (5), so the quantities net to nil and the stock value changes by qty x (new - old).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/sql/Connection.h"
#include "platform/values/Date.h"
#include "platform/values/Decimal.h"
#include "platform/values/Text.h"
#include "suite/database/DocumentNumbers.h"
#include "suite/database/RoutineArgs.h"
#include "suite/database/Routines.h"
#include "suite/database/Rows.h"
#include "suite/database/Valuation.h"
#include "suite/tables/DocumentTables.h"

namespace database {
namespace {

using values::Decimal;

using tables::kCredit;
using tables::kDebit;

using Args = RoutineArgs;

struct Order {
    values::Date date;
    bool processed = false;
};

// A revaluation order that may still change: it exists, is a revaluation order and is not
// processed.
Order OpenRevaluationOrder(sql::Connection& c, const std::string& orderNo) {
    const sql::Result r = c.Execute(
        "select coalesce(Revalue_, 0), coalesce(Process, 0), OrderDate from DBA.INCountOrder "
        "where OrderNo = ?",
        {orderNo});
    if (r.Empty()) throw sql::SqlError("Revalue order " + orderNo + " does not exist.");
    if (sql::AsInt(r.rows[0][0]) != 1)
        throw sql::SqlError("Order " + orderNo + " is not a revalue order.");
    if (sql::AsInt(r.rows[0][1]) == 1)
        throw sql::SqlError("Revalue order " + orderNo + " has been processed already.");
    return {sql::AsDate(r.rows[0][2]), false};
}

// An inventory period that takes documents: it exists, is open (status not 1 or 2) and holds the
// date.
void CheckOpenPeriod(sql::Connection& c, std::int64_t period, values::Date date) {
    const sql::Result r = c.Execute(
        "select coalesce(INStatus, 0), StartDate, EndDate from DBA.ZQPeriod where PeriodID = ?",
        {period});
    if (r.Empty()) throw sql::SqlError("Period " + std::to_string(period) + " does not exist.");
    const std::int64_t status = sql::AsInt(r.rows[0][0]);
    if (status == 1 || status == 2)
        throw sql::SqlError("Period " + std::to_string(period) + " is closed.");
    const values::Date start = sql::AsDate(r.rows[0][1]), end = sql::AsDate(r.rows[0][2]);
    if ((!start.IsNull() && date < start) || (!end.IsNull() && date > end))
        throw sql::SqlError("Date " + date.ToIso() + " is outside period " +
                            std::to_string(period) + ".");
}

struct TrType {
    std::string code, entity;
};

// A transaction type the login may use for a document of `transCode` at the site, numbered by us.
TrType CheckType(sql::Connection& c, const std::string& type, int transCode,
                 const std::string& site, const std::string& login) {
    const char* what = transCode == kDebit ? "Debit" : "Credit";
    if (type.empty()) throw sql::SqlError(std::string(what) + " adjustment type is missing.");
    const sql::Result r = c.Execute(
        "select t.TransCode, rtrim(t.SiteID), t.Numbering, t.EntityID, "
        "(select count(*) from DBA.ZQTRTypeUsers u where u.TrType = t.TrType and "
        "upper(u.LoginID) = upper(?)) from DBA.ZQTRType t where t.TrType = ?",
        {login, type});
    if (r.Empty()) throw sql::SqlError("Transaction type " + type + " does not exist.");
    const sql::Row& row = r.rows[0];
    if (sql::AsInt(row[0]) != transCode || sql::AsText(row[1]) != site ||
        values::ClipRight(sql::AsText(row[2])) == "1" || sql::AsInt(row[4]) == 0)
        throw sql::SqlError("Transaction type " + type + " cannot be used for a " +
                            std::string(what) + " adjustment of site " + site + ".");
    return {type, std::string(values::ClipRight(sql::AsText(row[3])))};
}

struct NewDocument {
    std::string site;
    std::int64_t period = 0;
    const TrType* type = nullptr;
    int transCode = 0;
    values::Date date;
    values::Time time;
    std::string manualRef2;
    std::string login;
    std::int64_t counterCOAID = 0;
};

// The header of an approved, unposted adjustment document; answers its Sys and number.
std::pair<std::int64_t, std::string> InsertHeader(sql::Connection& c, const NewDocument& d,
                                                  const std::string& entity) {
    const std::int64_t sys = sql::AsInt(c.Scalar(
        "select coalesce(max(Sys), 0) + 1 from DBA.INTransHdr where SiteID = ?", {d.site}));
    const std::string trNo = NextDocumentNumber(c, d.type->code, d.period);
    detail::InsertRow(c, "INTRANSHDR",
                      {{"SiteID", d.site},
                       {"Sys", sys},
                       {"PeriodID", d.period},
                       {"EntityID", entity},
                       {"TrNo", trNo},
                       {"TrManualRef2", d.manualRef2},
                       {"TrDate", d.date},
                       {"TrTime", d.time},
                       {"TRType", d.type->code},
                       {"TransCode", std::int64_t{d.transCode}},
                       {"Created_by", d.login},
                       {"Approved", std::int64_t{1}},
                       {"CounterCOAID", d.counterCOAID}});
    return {sys, trNo};
}

// Lines from a work table `RevalueWork` (ItemID, LocationID, Qty, Cost) into one document, with
// the value qty x cost rounded to the amount columns' 4 places; the header's net amount is their
// sum. Answers the number of lines.
std::int64_t InsertLines(sql::Connection& c, std::int64_t sys, const NewDocument& d,
                         const char* costColumn) {
    const std::string cost = std::string("w.") + costColumn;
    c.Execute(
        detail::InsertSelect("INTRANSDTL",
                             {{"SiteID", "?"},
                              {"Sys", "?"},
                              {"LineNo", "row_number() over (order by w.ItemID, w.LocationID)"},
                              {"TransCode", "?"},
                              {"ItemID", "w.ItemID"},
                              {"PeriodID", "?"},
                              {"LocationID", "w.LocationID"},
                              {"QT", "w.Qty"},
                              {"UnitID", "coalesce(i.Inventory_Unit, '')"},
                              {"QTY", "w.Qty"},
                              {"Description", "coalesce(i.Description, '')"},
                              {"UnitPrice", cost},
                              {"GrossAmt", "round(w.Qty * " + cost + ", 4)"},
                              {"Taxable", "round(w.Qty * " + cost + ", 4)"},
                              {"NetAmt", "round(w.Qty * " + cost + ", 4)"},
                              {"COGSUnit", cost},
                              {"Changed_by", "?"}},
                             "from RevalueWork w join DBA.INItem i on i.ItemID = w.ItemID"),
        {d.site, sys, std::int64_t{d.transCode}, d.period, d.login});
    const std::int64_t lines = sql::AsInt(c.Scalar(
        "select count(*) from DBA.INTransDtl where SiteID = ? and Sys = ?", {d.site, sys}));
    c.Execute(
        "update DBA.INTransHdr set NetAmt = (select round(coalesce(sum(NetAmt), 0), 4) from "
        "DBA.INTransDtl l where l.SiteID = INTransHdr.SiteID and l.Sys = INTransHdr.Sys) "
        "where SiteID = ? and Sys = ?",
        {d.site, sys});
    // Standard-cost lines keep the cost they were made with; others take their layers.
    ValueDocumentLines(c, d.site, sys);
    return lines;
}

void ResetWork(sql::Connection& c) {
    c.Execute(
        "create temp table if not exists RevalueWork (ItemID text, LocationID text, Qty numeric, "
        "OldCost numeric, NewCost numeric, Cost numeric)");
    c.Execute("delete from RevalueWork");
}

// --- IN_RevalueStdCost -----------------------------------------------------------------------

// Lines for the standard-cost items of the six ranges: "1" replaces the order's lines, "0" adds
// the items that have none yet. Old and new cost both start at the item's standard cost.
void RevalueStdCost(sql::Connection& c, const Args& a) {
    const std::string orderNo = a.Text(0);
    OpenRevaluationOrder(c, orderNo);
    const bool overwrite = a.Text(14) == "1";
    if (overwrite) c.Execute("delete from DBA.INCountResult where OrderNo = ?", {orderNo});
    const sql::Value lastTag = c.Scalar(
        "select max(cast(TagNo as integer)) from DBA.INCountResult where OrderNo = ? and "
        "TagNo <> '' and ltrim(TagNo, '0123456789') = ''",
        {orderNo});
    const std::int64_t tagBase = sql::IsNull(lastTag) ? 0 : sql::AsInt(lastTag);
    c.Execute(
        detail::InsertSelect(
            "INCOUNTRESULT",
            {{"OrderNo", "?"},
             {"ItemID", "i.ItemID"},
             {"LocationID", "''"},
             // Ten digits with leading zeros: the eleven-digit 10^10 + n without its leading 1.
             {"TagNo",
              "substr(cast(10000000000 + ? + row_number() over (order by i.ItemID) as text), 2)"},
             {"oldStdCost", "round(coalesce(i.StdCost, 0), 4)"},
             {"newStdCost", "round(coalesce(i.StdCost, 0), 4)"}},
            "from DBA.INItem i where upper(trim(i.ValueMtd)) = 'STD' and coalesce(i.Blocked, 0) = "
            "0 "
            "and coalesce(i.ItemGroupID, 0) between ? and ? "
            "and coalesce(i.ItemCategoryID, 0) between ? and ? "
            "and coalesce(i.ItemBrandID, 0) between ? and ? "
            "and coalesce(i.ItemModelID, 0) between ? and ? "
            "and trim(coalesce(i.ClassID, '')) between ? and ? "
            "and trim(coalesce(i.GL_GroupID, '')) between ? and ? "
            "and not exists (select 1 from DBA.INCountResult r where r.OrderNo = ? and "
            "r.ItemID = i.ItemID)"),
        {orderNo, tagBase, a.Int(2), a.Int(3), a.Int(4), a.Int(5), a.Int(6), a.Int(7), a.Int(8),
         a.Int(9), a.Text(10), a.Text(11), a.Text(12), a.Text(13), orderNo});
}

// --- IN_ProcessRevalueStdCost ----------------------------------------------------------------

std::int64_t ProcessRevalueStdCost(sql::Connection& c, const Args& a) {
    NewDocument d;
    d.site = a.Text(0);
    d.period = a.Int(1);
    const std::string orderNo = a.Text(2);
    d.date = a.Date(3, "revalue date");
    d.login = a.Text(6);
    OpenRevaluationOrder(c, orderNo);
    CheckOpenPeriod(c, d.period, d.date);
    const TrType debit = CheckType(c, a.Text(4), kDebit, d.site, d.login);
    const TrType credit = CheckType(c, a.Text(5), kCredit, d.site, d.login);
    d.time = values::Time::FromHms(23, 59, 59);
    d.manualRef2 = "*Revalue - " + orderNo;

    // The stock on hand of the changed lines' items at the site's places in the period.
    ResetWork(c);
    c.Execute(
        "insert into RevalueWork (ItemID, LocationID, Qty, OldCost, NewCost) "
        "select b.ItemID, b.LocationID, b.EndQty, round(coalesce(r.oldStdCost, 0), 4), "
        "round(coalesce(r.newStdCost, 0), 4) from DBA.INCountResult r "
        "join DBA.INItemBalance b on b.ItemID = r.ItemID and b.PeriodID = ? "
        "join DBA.INLocation l on l.LocationID = b.LocationID "
        "join DBA.INWarehouse w on w.ID = l.WarehouseID and w.SiteID = ? "
        "where r.OrderNo = ? and round(coalesce(r.oldStdCost, 0), 4) <> "
        "round(coalesce(r.newStdCost, 0), 4) and b.EndQty > 0",
        {d.period, d.site, orderNo});

    std::int64_t made = 0;
    std::string debitNo, creditNo;
    if (sql::AsInt(c.Scalar("select count(*) from RevalueWork")) > 0) {
        d.type = &credit;
        d.transCode = kCredit;
        c.Execute("update RevalueWork set Cost = OldCost");
        auto [creditSys, cNo] = InsertHeader(c, d, credit.entity);
        InsertLines(c, creditSys, d, "Cost");
        creditNo = cNo;
        d.type = &debit;
        d.transCode = kDebit;
        c.Execute("update RevalueWork set Cost = NewCost");
        auto [debitSys, dNo] = InsertHeader(c, d, debit.entity);
        InsertLines(c, debitSys, d, "Cost");
        debitNo = dNo;
        made = 2;
    }
    // The history answers the cost at any date: the old cost before the revaluation date
    // (from the start when the item had no history), the new one from it on.
    const std::string changed =
        "from DBA.INCountResult r where r.OrderNo = ? and round(coalesce(r.oldStdCost, 0), 4) <> "
        "round(coalesce(r.newStdCost, 0), 4)";
    c.Execute(
        "insert into DBA.INItemStdCost (ItemID, ValidFrom, StdCost) select r.ItemID, ?, "
        "round(coalesce(r.oldStdCost, 0), 4) " +
            changed +
            " and not exists (select 1 from DBA.INItemStdCost s where s.ItemID = "
            "r.ItemID)",
        {values::Date::FromYmd(1801, 1, 1), orderNo});
    c.Execute("delete from DBA.INItemStdCost where ValidFrom = ? and ItemID in (select r.ItemID " +
                  changed + ")",
              {d.date, orderNo});
    c.Execute(
        "insert into DBA.INItemStdCost (ItemID, ValidFrom, StdCost) select r.ItemID, ?, "
        "round(coalesce(r.newStdCost, 0), 4) " +
            changed,
        {d.date, orderNo});
    c.Execute(
        "update DBA.INItem set StdCost = (select round(coalesce(r.newStdCost, 0), 4) from "
        "DBA.INCountResult r where r.OrderNo = ? and r.ItemID = INItem.ItemID) where exists "
        "(select 1 from DBA.INCountResult r where r.OrderNo = ? and r.ItemID = INItem.ItemID "
        "and round(coalesce(r.oldStdCost, 0), 4) <> round(coalesce(r.newStdCost, 0), 4))",
        {orderNo, orderNo});
    c.Execute(
        "update DBA.INCountOrder set Process = 1, AdjTrNo1 = ?, AdjTrNo2 = ? where OrderNo = ?",
        {made ? sql::Value(debitNo) : sql::Value(), made ? sql::Value(creditNo) : sql::Value(),
         orderNo});
    c.Execute("delete from RevalueWork");
    return made;
}

// --- IN_WriteOff_Value -----------------------------------------------------------------------

// Stock places of the entity in the period whose value (qty x the item's cost: standard cost for
// "STD" items, else the average cost of the place's layers, else the purchase price) lies below
// the limit leave stock: positive balances on a
// credit adjustment, negative ones come back to nil on a debit adjustment, both against the contra
// account. The second limit is the same bound in the second currency; the database keeps no
// currency of the login, so it is checked for sense and otherwise left to the first.
std::int64_t WriteOffValue(sql::Connection& c, const Args& a) {
    NewDocument d;
    d.site = a.Text(0);
    d.period = a.Int(1);
    const std::string entity = a.Text(2);
    d.date = a.Date(5, "date");
    d.time = values::Time::FromIso(a.Text(6)).value_or(values::Time());
    if (d.time.IsNull()) throw sql::SqlError("The time is missing.");
    d.counterCOAID = a.Int(7);
    d.login = a.Text(8);
    const Decimal limit1 = a.Number(9), limit2 = a.Number(10);
    if (entity.empty()) throw sql::SqlError("Entity is missing.");
    if (limit1.Sign() <= 0 || limit2.Sign() <= 0)
        throw sql::SqlError("The value limits must be greater than 0.");
    CheckOpenPeriod(c, d.period, d.date);
    const sql::Result acc = c.Execute(
        "select EntityID, coalesce(Blocked, 0), coalesce(SystemAcc_, 0) from DBA.GLCOA where "
        "COAID = ?",
        {d.counterCOAID});
    if (acc.Empty() || values::ClipRight(sql::AsText(acc.rows[0][0])) != entity ||
        sql::AsInt(acc.rows[0][1]) != 0 || sql::AsInt(acc.rows[0][2]) != 0)
        throw sql::SqlError("Contra account is not an open account of entity " + entity + ".");
    const TrType debit = CheckType(c, a.Text(3), kDebit, d.site, d.login);
    const TrType credit = CheckType(c, a.Text(4), kCredit, d.site, d.login);
    for (const TrType* t : {&debit, &credit})
        if (!t->entity.empty() && t->entity != entity)
            throw sql::SqlError("Transaction type " + t->code + " belongs to another entity.");
    d.manualRef2 = "*WriteOff Value";

    ResetWork(c);
    c.Execute(
        "insert into RevalueWork (ItemID, LocationID, Qty, Cost) "
        "select b.ItemID, b.LocationID, b.EndQty, round(case when upper(trim(i.ValueMtd)) = "
        "'STD' then coalesce(i.StdCost, 0) else coalesce((select 1.0 * sum(f.Qty * f.COGSUnit) "
        "/ nullif(sum(f.Qty), 0) from DBA.INFIFOBalance f where f.ItemID = b.ItemID and "
        "f.LocationID = b.LocationID and f.Qty > 0 and f.PeriodID = (select max(e.PeriodID) "
        "from DBA.INFIFOBalance e where e.ItemID = b.ItemID and e.LocationID = b.LocationID and "
        "e.PeriodID <= b.PeriodID)), i.Purchase_Price, 0) end, 4) "
        "from DBA.INItemBalance b join DBA.INItem i on i.ItemID = b.ItemID "
        "join DBA.INLocation l on l.LocationID = b.LocationID "
        "join DBA.INWarehouse w on w.ID = l.WarehouseID "
        "where b.PeriodID = ? and w.SiteID = ? and w.EntityID = ? and coalesce(i.ItemType, 0) <> 3 "
        "and b.EndQty <> 0",
        {d.period, d.site, entity});
    c.Execute("delete from RevalueWork where abs(round(Qty * Cost, 4)) >= ?", {limit1});

    std::int64_t made = 0;
    for (const auto& [type, code, sign] :
         {std::tuple{&credit, kCredit, ">"}, std::tuple{&debit, kDebit, "<"}}) {
        c.Execute(
            "create temp table if not exists WriteOffAll as select * from RevalueWork where 1 = 0");
        c.Execute("delete from WriteOffAll");
        c.Execute("insert into WriteOffAll select * from RevalueWork");
        c.Execute(std::string("delete from RevalueWork where not (Qty ") + sign + " 0)");
        c.Execute("update RevalueWork set Qty = abs(Qty)");
        if (sql::AsInt(c.Scalar("select count(*) from RevalueWork")) > 0) {
            d.type = type;
            d.transCode = code;
            auto [sys, trNo] = InsertHeader(c, d, entity);
            InsertLines(c, sys, d, "Cost");
            ++made;
        }
        c.Execute("delete from RevalueWork");
        c.Execute("insert into RevalueWork select * from WriteOffAll");
    }
    c.Execute("delete from RevalueWork");
    c.Execute("delete from WriteOffAll");
    return made;
}

}  // namespace

void RegisterRevaluationRoutines(sql::Connection& conn) {
    conn.RegisterProcedure("IN_RevalueStdCost",
                           [](sql::Connection& c, std::span<const sql::Value> values) {
                               const Args a("IN_RevalueStdCost", values, 15);
                               sql::InTransaction(c, [&] { RevalueStdCost(c, a); });
                           });
    conn.RegisterFunction("GetStdCost", 2,
                          [](sql::Connection& c, std::span<const sql::Value> values) {
                              const Args a("GetStdCost", values, 2);
                              return sql::Value(StdCostAt(c, a.Text(0), a.Date(1)));
                          });
    conn.RegisterFunction(
        "IN_ProcessRevalueStdCost", 7, [](sql::Connection& c, std::span<const sql::Value> values) {
            const Args a("IN_ProcessRevalueStdCost", values, 7);
            return sql::Value(sql::InTransaction(c, [&] { return ProcessRevalueStdCost(c, a); }));
        });
    conn.RegisterFunction(
        "IN_WriteOff_Value", 11, [](sql::Connection& c, std::span<const sql::Value> values) {
            const Args a("IN_WriteOff_Value", values, 11);
            return sql::Value(sql::InTransaction(c, [&] { return WriteOffValue(c, a); }));
        });
}

}  // namespace database
