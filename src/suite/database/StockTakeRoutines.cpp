// The stocktake routines: filling a count order's list from the book balances, equalising and
// refreshing it, the balance and unit-conversion functions, making the debit and credit
// adjustment documents of the differences, and cancelling them again. Each procedure runs in one
// transaction and is set-based; none shows anything.
//
// Conventions the routines share:
// - The book balance of an item at a location on a date is the `EndQty` of its latest
//   INItemBalance row whose period starts on or before that date (posting keeps `EndQty`).
//   A lot's balance is its VINLOT quantity in the order's period.
// - The second unit of an item is its `Unit2` in its unit set: a quantity q in the inventory unit
//   is q x factor(inventory unit) / factor(Unit2), rounded to 4 places; 0 without a second unit.
// - A difference is CountQty - BalanceQty. A count result with lot rows moves by its lots (the
//   gains go to the debit document, the losses to the credit one); one without by its own
//   difference. Gains are debit adjustments (TransCode 5), losses credit adjustments (6).
//   Whatever of a lot result's own difference its lots do not explain (stock booked before the
//   item was kept by lot) moves without a lot on the same side's line, so that the documents
//   always settle the counted quantity against the book.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sql/Connection.h"
#include "platform/values/Decimal.h"
#include "platform/values/Text.h"
#include "suite/database/DocumentNumbers.h"
#include "suite/database/NoJit.h"
#include "suite/database/RoutineArgs.h"
#include "suite/database/Routines.h"
#include "suite/database/Rows.h"
#include "suite/database/Valuation.h"
#include "suite/tables/DocumentTables.h"

namespace database {
namespace {
using tables::KindLiteral;

using values::Decimal;

using tables::kCredit;
using tables::kDebit;
constexpr const char* kMarkPrefix = "*StockTake - ";

using Args = RoutineArgs;

// --- Shared SQL pieces -------------------------------------------------------------------------

// `qty` of item alias `i` in its second unit; `fi`/`f2` are the unit-set rows of the inventory
// and the second unit (kUnitJoins).
std::string SecondQty(const std::string& qty) {
    return "(CASE WHEN coalesce(i.Unit2, '') = '' THEN 0 WHEN i.Unit2 = i.Inventory_Unit THEN " +
           qty + " WHEN fi.Factor IS NULL OR coalesce(f2.Factor, 0) = 0 THEN 0 ELSE round(1.0 * " +
           qty + " * fi.Factor / f2.Factor, 4) END)";
}
// The same for one quantity of a row that has not joined the unit-set rows: they are looked up
// only for an item whose second unit is another one, the first of each unit in the set.
std::string SecondQtyLookedUp(const std::string& qty) {
    auto factor = [](const char* unit) {
        return std::string(
                   "(SELECT u.Factor FROM INUnitSetDtl u WHERE u.UnitSetID = i.UnitSetID "
                   "AND u.UnitID = i.") +
               unit + " ORDER BY u.No_ LIMIT 1)";
    };
    return "(CASE WHEN coalesce(i.Unit2, '') = '' THEN 0 WHEN i.Unit2 = i.Inventory_Unit THEN " +
           qty + " ELSE coalesce(round(1.0 * " + qty + " * " + factor("Inventory_Unit") +
           " / nullif(" + factor("Unit2") + ", 0), 4), 0) END)";
}
// The same in two steps, so that a row of many quantities looks its item's units up once:
// SecondUnitKind() over `i`, `fi` and `f2` says which case applies (0: no second unit or no
// factor, 1: the inventory unit itself, 2: converted), SecondQtyOf the quantity of a row of
// `rel` that holds it as u2 with the factors f1 and f2.
std::string SecondUnitKind() {
    return "(CASE WHEN coalesce(i.Unit2, '') = '' THEN 0 WHEN i.Unit2 = i.Inventory_Unit THEN 1 "
           "WHEN fi.Factor IS NULL OR coalesce(f2.Factor, 0) = 0 THEN 0 ELSE 2 END)";
}
std::string SecondQtyOf(const std::string& qty, const std::string& rel) {
    return "(CASE " + rel + ".u2 WHEN 0 THEN 0 WHEN 1 THEN " + qty + " ELSE round(1.0 * " + qty +
           " * " + rel + ".f1 / " + rel + ".f2, 4) END)";
}
const std::string kUnitJoins =
    " LEFT JOIN INUnitSetDtl fi ON fi.UnitSetID = i.UnitSetID AND fi.UnitID = i.Inventory_Unit"
    " LEFT JOIN INUnitSetDtl f2 ON f2.UnitSetID = i.UnitSetID AND f2.UnitID = i.Unit2";

// The balance of item `item` at location `loc` (SQL expressions) on the date bound at the one
// '?' it holds.
std::string BalanceAt(const std::string& item, const std::string& loc) {
    return "round(coalesce((SELECT b.EndQty FROM INItemBalance b WHERE b.ItemID = " + item +
           " AND b.LocationID = " + loc +
           " AND b.PeriodID = (SELECT max(b2.PeriodID) FROM INItemBalance b2 JOIN ZQPeriod p ON "
           "p.PeriodID = b2.PeriodID WHERE b2.ItemID = " +
           item + " AND b2.LocationID = " + loc + " AND p.StartDate <= ?)), 0), 4)";
}

std::string Tag10(const std::string& expr) {
    return "substr('000000000' || CAST(" + expr + " AS TEXT), length(CAST(" + expr + " AS TEXT)))";
}

struct Order {
    std::string site, entity;
    std::int64_t period = 0;
    values::Date date;
    bool processed = false;
};

// A count order that may still change: it exists, is not a revaluation and is not processed.
Order OpenCountOrder(sql::Connection& c, const std::string& routine, const std::string& orderNo) {
    if (orderNo.empty()) throw sql::SqlError(routine + ": the order number is missing");
    const sql::Result r = c.Execute(
        "select SiteID, EntityID, PeriodID, OrderDate, Process, Revalue_ from DBA.INCountOrder "
        "where OrderNo = ?",
        {orderNo});
    if (r.Empty()) throw sql::SqlError("Stock take " + orderNo + " does not exist.");
    const sql::Row& row = r.rows.front();
    if (sql::AsInt(row[5]) == 1) throw sql::SqlError(orderNo + " is a revaluation order.");
    Order o;
    o.site = std::string(values::ClipRight(sql::AsText(row[0])));
    o.entity = std::string(values::ClipRight(sql::AsText(row[1])));
    o.period = sql::AsInt(row[2]);
    o.date = sql::AsDate(row[3]);
    o.processed = sql::AsInt(row[4]) == 1;
    if (o.processed) throw sql::SqlError("Stock take " + orderNo + " has been processed.");
    return o;
}

// --- The count list ----------------------------------------------------------------------------

// A classification range of whole numbers; 0 to 0 is a level the user does not use.
std::string NumberRange(const char* column) {
    return std::string(" AND ((? = 0 AND ? = 0) OR coalesce(i.") + column + ", 0) BETWEEN ? AND ?)";
}
// A text range; two empty bounds leave the level open.
std::string TextRange(const char* column) {
    return std::string(" AND ((? = '' AND ? = '') OR coalesce(i.") + column +
           ", '') BETWEEN ? AND ?)";
}

// The work tables of a count list, emptied: the items in range with their second unit (u2, f1
// and f2 as SecondUnitKind() and SecondQtyOf() take them) and the locations in range, keyed so
// that each balance finds its own; on SQLite also the new rows in tag order, numbered by their
// rowid as they are filled, which costs less there than numbering them with row_number().
void CountWork(sql::Connection& c, bool server) {
    const std::string key = server ? "citext" : "TEXT COLLATE NOCASE";
    std::vector<std::string> statements = {
        "CREATE TEMP TABLE IF NOT EXISTS CountItem (ItemID " + key +
            " PRIMARY KEY, u2 INTEGER, f1 NUMERIC, f2 NUMERIC)",
        "CREATE TEMP TABLE IF NOT EXISTS CountPlace (LocationID " + key + " PRIMARY KEY)",
        "DELETE FROM CountItem", "DELETE FROM CountPlace"};
    if (!server) {
        // Emptied, the table numbers its next rows from 1 again.
        statements.push_back(
            "CREATE TEMP TABLE IF NOT EXISTS CountTag (r INTEGER PRIMARY KEY, ItemID TEXT COLLATE "
            "NOCASE, LocationID TEXT COLLATE NOCASE, q, q2)");
        statements.push_back("DELETE FROM CountTag");
    }
    for (const std::string& statement : statements) c.Execute(statement);
}

void IN_StockTake(sql::Connection& c, std::span<const sql::Value> values) {
    const Args a("IN_StockTake", values, 19);
    const std::string orderNo = a.Text(0);
    const values::Date countDate = a.Date(14, "count date");
    const std::string option = a.Text(15);
    if (option != "0" && option != "1")
        throw sql::SqlError("IN_StockTake: the option must be 0 (create new) or 1 (overwrite)");
    std::vector<sql::Value> p;
    auto numbers = [&](std::size_t from) {
        for (std::size_t i : {from, from + 1, from, from + 1}) p.emplace_back(a.Int(i));
    };
    auto texts = [&](std::size_t from) {
        for (std::size_t i : {from, from + 1, from, from + 1}) p.push_back(a.Text(i));
    };
    const bool server = c.Backend() == "postgresql";

    sql::InTransaction(c, [&] {
        // Any failure rolls the routine back whole: its statements need no mark each.
        const sql::AllOrNothing whole(c);
        const Order o = OpenCountOrder(c, a.Routine(), orderNo);
        if (o.site.empty() || o.entity.empty())
            throw sql::SqlError("Site ID and Entity ID of " + orderNo + " must be set.");
        // One statement over all balances.
        NoJit noJit(c);
        // Overwrite renews the whole list; create new adds only the pairs not yet listed, so
        // counts already typed stay.
        if (option == "1") {
            c.Execute("delete from DBA.INCountResultLot where OrderNo = ?", {orderNo});
            c.Execute("delete from DBA.INCountResult where OrderNo = ?", {orderNo});
        }
        const std::int64_t lastTag = sql::AsInt(
            c.Scalar("select coalesce(max(CAST(TagNo AS INTEGER)), 0) from DBA.INCountResult where "
                     "OrderNo = ?",
                     {orderNo}));

        // The items in range with their units and the locations in range are gathered first
        // and looked up by key; the server is told how many there are, so that it reads the
        // balances once in key order instead of once per item.
        CountWork(c, server);
        p.clear();
        numbers(2);
        numbers(4);
        numbers(6);
        numbers(8);
        texts(10);
        texts(12);
        c.Execute("INSERT INTO CountItem (ItemID, u2, f1, f2) SELECT i.ItemID, " +
                      SecondUnitKind() + ", fi.Factor, f2.Factor FROM INItem i" + kUnitJoins +
                      " WHERE coalesce(i.Blocked, 0) = 0 AND coalesce(i.ItemType, 0) <> 3" +
                      NumberRange("ItemGroupID") + NumberRange("ItemCategoryID") +
                      NumberRange("ItemBrandID") + NumberRange("ItemModelID") +
                      TextRange("ClassID") + TextRange("GL_GroupID"),
                  p);
        c.Execute(
            "INSERT INTO CountPlace (LocationID) SELECT l.LocationID FROM INLocation l JOIN "
            "INWarehouse w ON w.ID = l.WarehouseID WHERE w.SiteID = ? AND w.EntityID = ? AND "
            "coalesce(l.Blocked, 0) = 0 AND l.LocationID BETWEEN ? AND ?",
            {o.site, o.entity, a.Text(16), a.Text(17)});
        if (server) {
            c.Execute("ANALYZE CountItem");
            c.Execute("ANALYZE CountPlace");
        }

        // The balances are read once in key order, so the rows come in tag order and numbering
        // them needs no sort of its own. A balance is its pair's latest when no later one of a
        // period begun by the count date exists, which only a balance of an earlier period than
        // the latest begun needs to ask.
        const std::string periodsBegun =
            "(SELECT pr.PeriodID FROM ZQPeriod pr WHERE pr.StartDate <= ?)";
        const sql::Value latestPeriod =
            c.Scalar("select max(PeriodID) from DBA.ZQPeriod where StartDate <= ?", {countDate});
        // SQLite rounds to places through text; a whole number needs no rounding.
        const std::string endQty = "coalesce(b.EndQty, 0)";
        const std::string q = server ? "round(" + endQty + ", 4)"
                                     : "(CASE WHEN typeof(" + endQty + ") = 'integer' THEN " +
                                           endQty + " ELSE round(" + endQty + ", 4) END)";
        std::string pick =
            "WITH pick AS (SELECT b.ItemID, b.LocationID, " + q + " AS q, " + SecondQtyOf(q, "it") +
            " AS q2 FROM INItemBalance b CROSS JOIN CountPlace loc CROSS JOIN CountItem it WHERE "
            "loc.LocationID = b.LocationID AND it.ItemID = b.ItemID AND b.PeriodID IN " +
            periodsBegun +
            " AND (b.PeriodID = ? OR NOT EXISTS (SELECT 1 FROM INItemBalance b2 WHERE b2.ItemID = "
            "b.ItemID AND b2.LocationID = b.LocationID AND b2.PeriodID > b.PeriodID AND "
            "b2.PeriodID IN " +
            periodsBegun + ")) AND NOT (? = 1 AND " + q + " = 0)";
        p.clear();
        p.emplace_back(countDate);
        p.push_back(latestPeriod);
        p.emplace_back(countDate);
        p.push_back(a.Int(18));
        // After an overwrite the order has no results left to keep.
        if (option == "0") {
            pick +=
                " AND NOT EXISTS (SELECT 1 FROM INCountResult x WHERE x.OrderNo = ? AND "
                "x.ItemID = b.ItemID AND x.LocationID = b.LocationID)";
            p.push_back(orderNo);
        }
        pick += ")";
        std::string with;
        if (server) {
            with = pick +
                   ", n AS (SELECT ItemID, LocationID, q, q2, ? + row_number() OVER (ORDER BY "
                   "ItemID, LocationID) AS r FROM pick)";
        } else {
            c.Execute("INSERT INTO CountTag (ItemID, LocationID, q, q2) " + pick +
                          " SELECT ItemID, LocationID, q, q2 FROM pick ORDER BY ItemID, LocationID",
                      p);
            p.clear();
            with = "WITH n AS (SELECT ItemID, LocationID, q, q2, ? + r AS r FROM CountTag)";
        }
        p.push_back(lastTag);
        p.push_back(orderNo);  // the OrderNo of the inserted rows
        const std::string insert = detail::InsertSelect("INCOUNTRESULT",
                                                        {{"OrderNo", "?"},
                                                         {"ItemID", "n.ItemID"},
                                                         {"LocationID", "n.LocationID"},
                                                         {"CountQty", "0"},
                                                         {"BalanceQty", "n.q"},
                                                         {"TagNo", Tag10("n.r")},
                                                         {"CountQty2", "0"},
                                                         {"BalanceQty2", "n.q2"},
                                                         {"DiscreQty", "-n.q"},
                                                         {"DiscreQty2", "-n.q2"}},
                                                        "FROM n", with);
        c.Execute(insert, p);
        if (!server) c.Execute("DELETE FROM CountTag");

        // Lot rows of the new results of lot and serial items kept by lot at their location.
        // The lot items lead, so a list of mostly other items is not read again row by row.
        c.Execute(detail::InsertSelect(
                      "INCOUNTRESULTLOT",
                      {{"OrderNo", "r.OrderNo"},
                       {"ItemID", "r.ItemID"},
                       {"LocationID", "r.LocationID"},
                       {"LotID", "v.LotID"},
                       {"Expired", "v.Expired"},
                       {"UniqueID1", "m.UniqueID1"},
                       {"UniqueID2", "m.UniqueID2"},
                       {"ManualRef", "m.ManualRef"},
                       {"BalanceQty", "round(coalesce(v.Qty, 0), 4)"},
                       {"CountQty", "0"},
                       {"DiscreQty", "-round(coalesce(v.Qty, 0), 4)"},
                       {"ManualLot_", "0"},
                       {"CountQty2", "0"}},
                      "FROM INItem i CROSS JOIN INCountResult r JOIN INLocation l ON "
                      "l.LocationID = r.LocationID AND l.UseLot_ = 1 "
                      "JOIN VINLot v ON v.ItemID = r.ItemID AND v.LocationID = r.LocationID AND "
                      "v.PeriodID = ? LEFT JOIN INLot m ON m.ItemID = v.ItemID AND m.PeriodID = "
                      "v.PeriodID AND m.LocationID = v.LocationID AND m.LotID = v.LotID "
                      "WHERE i.Lot_ IN (1, 2) AND r.ItemID = i.ItemID AND r.OrderNo = ? AND "
                      "round(coalesce(v.Qty, 0), 4) <> 0 AND NOT EXISTS "
                      "(SELECT 1 FROM INCountResultLot x WHERE x.OrderNo = r.OrderNo AND "
                      "x.ItemID = r.ItemID AND x.LocationID = r.LocationID)"),
                  {o.period, orderNo});
        noJit.Restore();
    });
}

void IN_StockTake_NoDiffer(sql::Connection& c, std::span<const sql::Value> values) {
    const Args a("IN_StockTake_NoDiffer", values, 1);
    const std::string orderNo = a.Text(0);
    sql::InTransaction(c, [&] {
        OpenCountOrder(c, a.Routine(), orderNo);
        c.Execute(
            "update DBA.INCountResult set CountQty = BalanceQty, CountQty2 = BalanceQty2, "
            "DiscreQty = 0, DiscreQty2 = 0 where OrderNo = ?",
            {orderNo});
        c.Execute(
            "update DBA.INCountResultLot set CountQty = BalanceQty, DiscreQty = 0, CountQty2 = "
            "(SELECT " +
                SecondQty("INCountResultLot.BalanceQty") + " FROM INItem i" + kUnitJoins +
                " WHERE i.ItemID = INCountResultLot.ItemID) where OrderNo = ?",
            {orderNo});
    });
}

void IN_StockTake_Refresh(sql::Connection& c, std::span<const sql::Value> values) {
    const Args a("IN_StockTake_Refresh", values, 1);
    const std::string orderNo = a.Text(0);
    sql::InTransaction(c, [&] {
        const Order o = OpenCountOrder(c, a.Routine(), orderNo);
        c.Execute("update DBA.INCountResult set BalanceQty = " +
                      BalanceAt("INCountResult.ItemID", "INCountResult.LocationID") +
                      " where OrderNo = ?",
                  {o.date, orderNo});
        c.Execute("update DBA.INCountResult set BalanceQty2 = (SELECT " +
                      SecondQty("INCountResult.BalanceQty") + " FROM INItem i" + kUnitJoins +
                      " WHERE i.ItemID = INCountResult.ItemID), DiscreQty = round(coalesce("
                      "CountQty, 0) - BalanceQty, 4) where OrderNo = ?",
                  {orderNo});
        c.Execute(
            "update DBA.INCountResult set DiscreQty2 = round(coalesce(CountQty2, 0) - "
            "coalesce(BalanceQty2, 0), 4) where OrderNo = ?",
            {orderNo});
        c.Execute(
            "update DBA.INCountResultLot set BalanceQty = round(coalesce((SELECT v.Qty FROM "
            "VINLot v WHERE v.ItemID = INCountResultLot.ItemID AND v.LocationID = "
            "INCountResultLot.LocationID AND v.LotID = INCountResultLot.LotID AND v.PeriodID = "
            "?), 0), 4) where OrderNo = ?",
            {o.period, orderNo});
        c.Execute(
            "update DBA.INCountResultLot set DiscreQty = round(coalesce(CountQty, 0) - "
            "BalanceQty, 4) where OrderNo = ?",
            {orderNo});
    });
}

// --- Functions ----------------------------------------------------------------------------------

sql::Value Get_BalanceQty(sql::Connection& c, std::span<const sql::Value> values) {
    const Args a("Get_BalanceQty", values, 3);
    return sql::AsDecimal(
        c.Scalar("select " + BalanceAt("?", "?"),
                 {a.Text(0), a.Text(1), a.Text(0), a.Text(1), a.Date(2, "balance date")}));
}

sql::Value Get_BalanceQty2(sql::Connection& c, std::span<const sql::Value> values) {
    const Args a("Get_BalanceQty2", values, 3);
    const sql::Result r = c.Execute(
        "WITH q AS (SELECT " + BalanceAt("?", "?") + " AS v) SELECT " + SecondQty("q.v") +
            " FROM INItem i CROSS JOIN q" + kUnitJoins + " WHERE i.ItemID = ?",
        {a.Text(0), a.Text(1), a.Text(0), a.Text(1), a.Date(2, "balance date"), a.Text(0)});
    return r.Empty() ? Decimal(10, 4) : sql::AsDecimal(r.rows.front()[0]);
}

// The quantity of one unit of a unit set in another; a unit outside the set is an error.
sql::Value Unit_Conv(sql::Connection& c, std::span<const sql::Value> values) {
    const Args a("Unit_Conv", values, 4);
    const std::string set = a.Text(0), from = a.Text(1), to = a.Text(2);
    const Decimal qty = a.Number(3);
    if (from == to) return qty;
    auto factor = [&](const std::string& unit) {
        const sql::Result r = c.Execute(
            "select Factor from DBA.INUnitSetDtl where UnitSetID = ? and UnitID = ?", {set, unit});
        if (r.Empty() || sql::AsDecimal(r.rows.front()[0]).Sign() == 0)
            throw sql::SqlError("Unit " + unit + " is not in unit set " + set + ".");
        return sql::AsDecimal(r.rows.front()[0]);
    };
    const Decimal f = factor(from), t = factor(to);
    return sql::AsDecimal(c.Scalar("select round(1.0 * ? * ? / ?, 4)", {qty, f, t}));
}

// --- Processing ---------------------------------------------------------------------------------

// An adjustment type the processing may number: of this site and transaction code, not
// numbered by hand, of the order's entity or of none.
void CheckType(sql::Connection& c, const std::string& type, int code, const Order& o) {
    const char* side = code == kDebit ? "Debit" : "Credit";
    const sql::Result r = c.Execute(
        "select TransCode, SiteID, Numbering, EntityID from DBA.ZQTRType where TrType = ?", {type});
    if (type.empty() || r.Empty())
        throw sql::SqlError(std::string(side) + " adjustment type " + type + " does not exist.");
    const sql::Row& row = r.rows.front();
    const std::string entity(values::ClipRight(sql::AsText(row[3])));
    if (sql::AsInt(row[0]) != code ||
        std::string(values::ClipRight(sql::AsText(row[1]))) != o.site ||
        (!entity.empty() && entity != o.entity))
        throw sql::SqlError(std::string(side) + " adjustment type " + type +
                            " does not fit this stock take.");
    if (values::ClipRight(sql::AsText(row[2])) == "1")
        throw sql::SqlError(std::string(side) + " adjustment type " + type +
                            " is numbered by hand.");
}

// Gains and losses of every count result, one row per result (sd: ItemID, LocationID, pos, neg).
// With `keep` each result's difference is kept as it is read, as SQLite would otherwise round it
// again wherever the gains and losses read it.
std::string Differences(bool keep) {
    return std::string(
               "WITH ld AS (SELECT ItemID, LocationID, round(coalesce(CountQty, 0) - "
               "coalesce(BalanceQty, 0), 4) AS d FROM INCountResultLot WHERE OrderNo = ?), "
               "ls AS (SELECT ItemID, LocationID, sum(CASE WHEN d > 0 THEN d ELSE 0 END) AS pos, "
               "sum(CASE WHEN d < 0 THEN -d ELSE 0 END) AS neg FROM ld GROUP BY ItemID, "
               "LocationID), rd AS ") +
           (keep ? "MATERIALIZED " : "") +
           "(SELECT r.ItemID, r.LocationID, round(coalesce(r.CountQty, 0) - "
           "coalesce(r.BalanceQty, 0), 4) AS d, ls.pos, ls.neg, ls.ItemID AS lotItem FROM "
           "INCountResult r LEFT JOIN ls ON ls.ItemID = r.ItemID AND ls.LocationID = r.LocationID "
           "WHERE r.OrderNo = ?), "
           "xd AS (SELECT ItemID, LocationID, d, pos, neg, lotItem, CASE WHEN lotItem IS NULL THEN "
           "0 ELSE round(d - (pos - neg), 4) END AS rest FROM rd), "
           "sd AS (SELECT ItemID, LocationID, CASE WHEN lotItem IS NULL THEN CASE WHEN d > 0 THEN "
           "d ELSE 0 END ELSE pos + CASE WHEN rest > 0 THEN rest ELSE 0 END END AS pos, CASE WHEN "
           "lotItem IS NULL THEN CASE WHEN d < 0 THEN -d ELSE 0 END ELSE neg + CASE WHEN rest < 0 "
           "THEN -rest ELSE 0 END END AS neg FROM xd)";
}
// The movements of the differences, one row per result and side (mv: code, ItemID, LocationID,
// qty). Each result is read once, for both sides, so that no planner keeps the differences in a
// table of its own.
std::string Moves(bool keep) {
    return Differences(keep) +
           ", mv AS (SELECT s.code, sd.ItemID, sd.LocationID, CASE WHEN s.code = " +
           KindLiteral(kDebit) + " THEN sd.pos ELSE sd.neg END AS qty FROM sd CROSS JOIN (SELECT " +
           KindLiteral(kDebit) + " AS code UNION ALL SELECT " + KindLiteral(kCredit) + ") s)";
}
// The same numbered (num: code, ItemID, LocationID, qty, k with k the 0-based place of the row
// on its side), for a server.
const std::string kMovements =
    Moves(false) +
    ", num AS (SELECT code, ItemID, LocationID, qty, row_number() OVER (PARTITION BY code "
    "ORDER BY ItemID, LocationID) - 1 AS k FROM mv WHERE qty > 0)";
// The number of gains and of losses.
const std::string kSides =
    Differences(false) +
    " SELECT coalesce(sum(CASE WHEN pos > 0 THEN 1 ELSE 0 END), 0), coalesce(sum(CASE WHEN neg > "
    "0 THEN 1 ELSE 0 END), 0) FROM sd";

// The movements, the source `num` of the lines' insert (its WITH and arguments), and the number
// of each side's lines. SQLite numbers them by the rowid of a work table filled in side and key
// order, which costs less there than numbering them with row_number(), and counts them there
// instead of reading the differences twice; a server numbers them in the insert itself.
struct Movements {
    std::string with;
    std::vector<sql::Value> args;
    std::int64_t lines[2];
};
Movements NumberMovements(sql::Connection& c, const std::string& orderNo) {
    if (c.Backend() == "postgresql") {
        const sql::Row sides = c.Execute(kSides, {orderNo, orderNo}).rows.at(0);
        return {kMovements, {orderNo, orderNo}, {sql::AsInt(sides[0]), sql::AsInt(sides[1])}};
    }
    c.Execute(
        "CREATE TEMP TABLE IF NOT EXISTS CountMove (n INTEGER PRIMARY KEY, code INTEGER, ItemID "
        "TEXT COLLATE NOCASE, LocationID TEXT COLLATE NOCASE, qty NUMERIC)");
    c.Execute("DELETE FROM CountMove");
    c.Execute("INSERT INTO CountMove (code, ItemID, LocationID, qty) " + Moves(true) +
                  " SELECT code, ItemID, LocationID, qty FROM mv WHERE qty > 0 ORDER BY code, "
                  "ItemID, LocationID",
              {orderNo, orderNo});
    // Each side's first row, so that its rows count from 0.
    Movements m{"WITH num AS (SELECT code, ItemID, LocationID, qty, n - CASE WHEN code = " +
                    KindLiteral(kDebit) + " THEN ? ELSE ? END AS k FROM CountMove)",
                {std::int64_t{0}, std::int64_t{0}},
                {0, 0}};
    // The gains fill the first rows, the losses the next (the debit code is the lower): the
    // first and last rowid and the first loss's say it without reading every row.
    const sql::Row r = c.Execute(
                            "SELECT (SELECT min(n) FROM CountMove), (SELECT max(n) FROM "
                            "CountMove), (SELECT n FROM CountMove WHERE code = ? ORDER BY n "
                            "LIMIT 1)",
                            {std::int64_t{kCredit}})
                           .rows.at(0);
    static_assert(kDebit < kCredit);
    if (sql::IsNull(r[0])) return m;
    const std::int64_t first = sql::AsInt(r[0]), last = sql::AsInt(r[1]),
                       losses = sql::IsNull(r[2]) ? last + 1 : sql::AsInt(r[2]);
    m.args = {first, losses};
    m.lines[0] = losses - first;
    m.lines[1] = last + 1 - losses;
    return m;
}

void IN_ProcessAdjustment(sql::Connection& c, std::span<const sql::Value> values) {
    const Args a("IN_ProcessAdjustment", values, 14);
    const std::string site = a.Text(0), entity = a.Text(2), orderNo = a.Text(3);
    const std::int64_t period = a.Int(1);
    const std::string debitType = a.Text(5), creditType = a.Text(6), contra = a.Text(7);
    const std::string login = a.Text(8), currency = a.Text(9);
    const values::Date trDate = a.Date(10, "transaction date");
    std::int64_t maxLines = a.Int(11);
    if (maxLines < 1) maxLines = 500;
    const std::string debitRef = a.Text(12), creditRef = a.Text(13);

    sql::InTransaction(c, [&] {
        // Any failure rolls the routine back whole: its statements need no mark each.
        const sql::AllOrNothing whole(c);
        // Processing posts adjustments; it takes its turn with every other posting.
        c.Serialize("stock movement");
        // Statements over all differences.
        NoJit noJit(c);
        const Order o = OpenCountOrder(c, a.Routine(), orderNo);
        if (o.site != site || o.entity != entity || o.period != period)
            throw sql::SqlError("Site, entity or period do not match stock take " + orderNo + ".");
        if (login.empty()) throw sql::SqlError("IN_ProcessAdjustment: the login is missing");
        const sql::Result pr =
            c.Execute("select INStatus from DBA.ZQPeriod where PeriodID = ?", {period});
        if (pr.Empty())
            throw sql::SqlError("Period " + std::to_string(period) + " does not exist.");
        const std::int64_t status = sql::AsInt(pr.rows.front()[0]);
        if (status == 1 || status == 2)
            throw sql::SqlError("Period " + std::to_string(period) + " is closed.");
        const sql::Result acc = c.Execute(
            "select COAID from DBA.GLCOA where Code = ? and EntityID = ? and coalesce(Blocked, 0) "
            "= 0 and coalesce(SystemAcc_, 0) = 0",
            {contra, entity});
        if (contra.empty() || acc.Empty())
            throw sql::SqlError("Contra account " + contra + " cannot be used for entity " +
                                entity + ".");
        const std::int64_t coaId = sql::AsInt(acc.rows.front()[0]);
        CheckType(c, debitType, kDebit, o);
        CheckType(c, creditType, kCredit, o);

        const std::int64_t base = sql::AsInt(
            c.Scalar("select coalesce(max(Sys), 0) from DBA.INTransHdr where SiteID = ?", {site}));
        const std::string mark = kMarkPrefix + orderNo;

        // The documents of each side: the debit ones first, the credit ones next.
        const Movements moves = NumberMovements(c, orderNo);
        const std::int64_t docs[2] = {(moves.lines[0] + maxLines - 1) / maxLines,
                                      (moves.lines[1] + maxLines - 1) / maxLines};

        // The headers: debit documents take the first numbers, credit ones the next.
        std::string firstNo[2];
        for (int side = 0; side < 2; ++side)
            for (std::int64_t d = 0; d < docs[side]; ++d) {
                const std::string& type = side == 0 ? debitType : creditType;
                const std::string trNo = NextDocumentNumber(c, type, period);
                if (d == 0) firstNo[side] = trNo;
                detail::InsertRow(c, "INTRANSHDR",
                                  {{"SiteID", site},
                                   {"Sys", base + 1 + (side == 0 ? d : docs[0] + d)},
                                   {"PeriodID", period},
                                   {"EntityID", entity},
                                   {"TrNo", trNo},
                                   {"TrManualRef", side == 0 ? debitRef : creditRef},
                                   {"TrManualRef2", mark},
                                   {"TrDate", trDate},
                                   {"TRType", type},
                                   {"TransCode", std::int64_t{side == 0 ? kDebit : kCredit}},
                                   {"Created_by", login},
                                   {"Approved", std::int64_t{1}},
                                   {"CurrencyID", currency},
                                   {"CounterCOAID", coaId}});
            }
        const std::int64_t first = base + 1, last = base + docs[0] + docs[1];

        // The lines, written once with the values posting will see (see LoadCountLines); their
        // price is the standard cost for "STD" items and the purchase price otherwise.
        const std::string sys = "? + 1 + CASE n.code WHEN " + KindLiteral(kDebit) +
                                " THEN n.k / ? ELSE ? + n.k / ? END";
        const std::vector<sql::Value> sysArgs = {base, maxLines, docs[0], maxLines};
        const CountLineSql valued =
            LoadCountLines(c, site, first, last, "n", "n.code", first, first + docs[0]);
        const std::string cost =
            "(CASE WHEN i.ValueMtd = 'STD' THEN coalesce(i.StdCost, 0) ELSE "
            "coalesce(i.Purchase_Price, 0) END)";
        std::vector<sql::Value> args = moves.args;
        args.push_back(site);
        args.insert(args.end(), sysArgs.begin(), sysArgs.end());
        args.insert(args.end(), {maxLines, period, login});
        args.insert(args.end(), valued.joinArgs.begin(), valued.joinArgs.end());
        c.Execute(detail::InsertSelect(
                      "INTRANSDTL",
                      {{"SiteID", "?"},
                       {"Sys", sys},
                       {"LineNo", "n.k % ? + 1"},
                       {"TransCode", "n.code"},
                       {"ItemID", "n.ItemID"},
                       {"Barcode", "coalesce(i.Barcode, '')"},
                       {"PeriodID", "?"},
                       {"LocationID", "n.LocationID"},
                       {"QT", "n.qty"},
                       {"UnitID", "i.Inventory_Unit"},
                       {"QTY", "n.qty"},
                       {"QTY2", SecondQtyLookedUp("n.qty")},
                       {"Description", "i.Description"},
                       {"UnitPrice", cost},
                       {"GrossAmt", "round(n.qty * " + cost + ", 4)"},
                       {"NetAmt", "round(n.qty * " + cost + ", 4)"},
                       {"Changed_by", "?"},
                       {"COGSUnit", valued.cogsUnit},
                       {"COGSUnit2", valued.cogsUnit2}},
                      "FROM num n JOIN INItem i ON i.ItemID = n.ItemID" + valued.join, moves.with),
                  args);

        // The lots of the lines: each lot's gain or loss on the line of its side.
        c.Execute(detail::InsertSelect(
                      "INTRANSLOT",
                      {{"SiteID", "d.SiteID"},
                       {"Sys", "d.Sys"},
                       {"LineNo", "d.LineNo"},
                       {"LotID", "x.LotID"},
                       {"QT", "abs(x.dq)"},
                       {"Expired", "x.Expired"},
                       {"UnitID", "d.UnitID"},
                       {"Qty", "abs(x.dq)"},
                       {"ManualRef", "x.ManualRef"},
                       {"ItemID", "x.ItemID"}},
                      "FROM (SELECT ItemID, LocationID, LotID, Expired, ManualRef, "
                      "round(coalesce(CountQty, 0) - coalesce(BalanceQty, 0), 4) AS dq FROM "
                      "INCountResultLot WHERE OrderNo = ?) x JOIN INTransDtl d ON d.SiteID = ? "
                      "AND d.Sys BETWEEN ? AND ? AND d.ItemID = x.ItemID AND d.LocationID = "
                      "x.LocationID AND d.TransCode = CASE WHEN x.dq > 0 THEN " +
                          KindLiteral(kDebit) + " ELSE " + KindLiteral(kCredit) +
                          " END "
                          "WHERE x.dq <> 0"),
                  {orderNo, site, first, last});
        // What the layers change of the losses' values, and the headers' amounts: losses from
        // the layers, gains at the latest layer cost, standard-cost items at the standard cost
        // of the date.
        ValueCountLines(c, site, first, last);
        auto number = [](const std::string& s) -> sql::Value {
            return s.empty() ? sql::Value(sql::Null{}) : sql::Value(s);
        };
        c.Execute(
            "update DBA.INCountOrder set Process = 1, AdjTrNo1 = ?, AdjTrNo2 = ? where OrderNo = ?",
            {number(firstNo[0]), number(firstNo[1]), orderNo});
        noJit.Restore();
    });
}

// The cancel of a processed count order: its marked documents, unless one is posted, are
// un-approved and deleted with their lines, lots and approver lines; the order is unprocessed.
void IN_CancelStockTake(sql::Connection& c, std::span<const sql::Value> values) {
    const Args a("IN_CancelStockTake", values, 1);
    const std::string orderNo = a.Text(0);
    const std::string mark = kMarkPrefix + orderNo;
    const std::string mine =
        "(SELECT h.SiteID, h.Sys FROM INTransHdr h WHERE h.TrManualRef2 = ? AND h.TransCode IN "
        "(" +
        KindLiteral({kDebit, kCredit}) + "))";
    sql::InTransaction(c, [&] {
        const sql::Result r = c.Execute(
            "select Process, Revalue_ from DBA.INCountOrder where OrderNo = ?", {orderNo});
        if (r.Empty()) throw sql::SqlError("Stock take " + orderNo + " does not exist.");
        if (sql::AsInt(r.rows.front()[1]) == 1)
            throw sql::SqlError(orderNo + " is a revaluation order.");
        if (sql::AsInt(r.rows.front()[0]) != 1)
            throw sql::SqlError("Stock take " + orderNo + " has not been processed.");
        const sql::Result posted =
            c.Execute("select TrNo from DBA.INTransHdr where TrManualRef2 = ? and TransCode in (" +
                          KindLiteral({kDebit, kCredit}) +
                          ") and "
                          "Posted = 1 order by TrNo",
                      {mark});
        if (!posted.Empty())
            throw sql::SqlError(
                "Cannot cancel process: adjustment " +
                std::string(values::ClipRight(sql::AsText(posted.rows.front()[0]))) +
                " has been posted.");
        for (const char* table : {"INTransHdrApproval", "INTransHdr"})
            c.Execute(
                std::string("update ") + table + " set Approved = 0 where (SiteID, Sys) IN " + mine,
                {mark});
        for (const char* table : {"INTransLotDtl", "INTransLot", "INTransDtl", "INTransHdrApproval",
                                  "INTransApprovalSet"})
            c.Execute(std::string("delete from ") + table + " where (SiteID, Sys) IN " + mine,
                      {mark});
        c.Execute("delete from INTransHdr where TrManualRef2 = ? and TransCode in (" +
                      KindLiteral({kDebit, kCredit}) + ")",
                  {mark});
        c.Execute(
            "update DBA.INCountOrder set Process = 0, AdjTrNo1 = NULL, AdjTrNo2 = NULL where "
            "OrderNo = ?",
            {orderNo});
    });
}

}  // namespace

void RegisterStockTakeRoutines(sql::Connection& conn) {
    conn.RegisterProcedure("IN_StockTake", &IN_StockTake);
    conn.RegisterProcedure("IN_StockTake_NoDiffer", &IN_StockTake_NoDiffer);
    conn.RegisterProcedure("IN_StockTake_Refresh", &IN_StockTake_Refresh);
    conn.RegisterProcedure("IN_ProcessAdjustment", &IN_ProcessAdjustment);
    conn.RegisterProcedure("IN_CancelStockTake", &IN_CancelStockTake);
    conn.RegisterFunction("Get_BalanceQty", 3, &Get_BalanceQty);
    conn.RegisterFunction("Get_BalanceQty2", 3, &Get_BalanceQty2);
    conn.RegisterFunction("Unit_Conv", 4, &Unit_Conv);
}

}  // namespace database
