// The production routines: the bill-of-materials explosion into BOMLIST, one generated document
// line with its unit conversions (and, for lot receipts, an automatically numbered lot), the copy
// of a cost simulation's lines, the lot-numbering setup test, the result percentage of a wanted
// unit cost and the negative-lot guard. Each runs in one transaction; none shows anything.
//
// Conventions the routines share:
// - A component's value is its cost: `Taxable` + `Rounding` for a service whose amount was
//   typed, else `QTY` x the cost per inventory unit: `COGSUnit` once posting has set it, the
//   standard cost of an "STD" item, otherwise its `Purchase_Price`.
// - Under automatic calculation (`ManualCalc_` 0) a product without a weighting factor is valued
//   at its purchase price; such products whose value would take the receipts beyond the issued
//   value get no quantity, in line order.
#include <cctype>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sql/Connection.h"
#include "platform/values/Decimal.h"
#include "platform/values/Text.h"
#include "suite/database/RoutineArgs.h"
#include "suite/database/Routines.h"
#include "suite/database/Rows.h"
#include "suite/database/Valuation.h"
#include "suite/tables/DocumentTables.h"

namespace database {
namespace {
using tables::kCredit;
using tables::kDebit;
using tables::KindLiteral;
using tables::kIssuedComponent;
using tables::kProduction;
using tables::kProductReceipt;

using values::Decimal;

constexpr std::int64_t kMaxRunKey = 900000000;
constexpr int kComponent = kIssuedComponent;
constexpr int kProduct = kProductReceipt;

// --- Arguments ------------------------------------------------------------------------------

using Args = RoutineArgs;

std::string Upper(std::string_view s) {
    std::string out(values::ClipRight(s));
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string DocumentName(const std::string& site, std::int64_t sys) {
    return site + "/" + std::to_string(sys);
}

// --- Documents ------------------------------------------------------------------------------

struct Header {
    std::int64_t transCode = 0;
    std::int64_t periodId = 0;
    std::string projectId;
    std::string orderNo;
    std::int64_t orderLineNo = 0;
    std::int64_t manualCalc = 0;
};

// The document that receives lines: it must exist and be neither approved nor void. Its lines
// are valued after they changed, so the valuation's lock comes first.
Header OpenDocument(sql::Connection& c, const std::string& site, std::int64_t sys) {
    LockDocumentValues(c, site, sys);
    const sql::Result r = c.Execute(
        "select TransCode, PeriodID, ProjectID, OrderNo, CounterCOAID, ManualCalc_, Approved, "
        "Void_ from DBA.INTransHdr where SiteID = ? and Sys = ?",
        {site, sys});
    if (r.Empty()) throw sql::SqlError("Document " + DocumentName(site, sys) + " does not exist.");
    const sql::Row& row = r.rows.front();
    if (sql::AsInt(row[6]) == 1)
        throw sql::SqlError("Cannot insert detail to approved transaction");
    if (sql::AsInt(row[7]) == 1) throw sql::SqlError("Cannot insert detail to voided transaction");
    Header h;
    h.transCode = sql::AsInt(row[0]);
    h.periodId = sql::AsInt(row[1]);
    h.projectId = std::string(values::ClipRight(sql::AsText(row[2])));
    h.orderNo = std::string(values::ClipRight(sql::AsText(row[3])));
    h.orderLineNo = sql::AsInt(row[4]);
    h.manualCalc = sql::AsInt(row[5]);
    return h;
}

struct Item {
    std::string unitSet, inventoryUnit, unit2, description, barcode;
    std::int64_t itemType = 0, lot = 0;
};

Item ReadItem(sql::Connection& c, const std::string& itemId) {
    const sql::Result r = c.Execute(
        "select UnitSetID, Inventory_Unit, Unit2, Description, Barcode, ItemType, Lot_, Blocked "
        "from DBA.INItem where ItemID = ?",
        {itemId});
    if (r.Empty()) throw sql::SqlError("Item " + itemId + " does not exist.");
    const sql::Row& row = r.rows.front();
    if (sql::AsInt(row[7]) != 0) throw sql::SqlError("Item " + itemId + " is blocked.");
    Item i;
    i.unitSet = sql::AsText(row[0]);
    i.inventoryUnit = sql::AsText(row[1]);
    i.unit2 = sql::AsText(row[2]);
    i.description = sql::AsText(row[3]);
    i.barcode = sql::AsText(row[4]);
    i.itemType = sql::AsInt(row[5]);
    i.lot = sql::AsInt(row[6]);
    return i;
}

struct Location {
    std::int64_t useLot = 0, allowMinus = 0;
};

Location ReadLocation(sql::Connection& c, const std::string& locationId) {
    if (locationId.empty()) throw sql::SqlError("A line needs a location.");
    const sql::Result r = c.Execute(
        "select UseLot_, AllowMinus_ from DBA.INLocation where LocationID = ?", {locationId});
    if (r.Empty()) throw sql::SqlError("Location " + locationId + " does not exist.");
    return {sql::AsInt(r.rows.front()[0]), sql::AsInt(r.rows.front()[1])};
}

// The factor of a unit in a set (how many of the set's first unit it holds); none when the set
// lacks the unit or gives it no positive factor.
std::optional<Decimal> UnitFactor(sql::Connection& c, const std::string& unitSet,
                                  const std::string& unit) {
    const sql::Value f = c.Scalar(
        "select Factor from DBA.INUnitSetDtl where upper(rtrim(UnitSetID)) = ? and "
        "upper(rtrim(UnitID)) = ?",
        {Upper(unitSet), Upper(unit)});
    if (sql::IsNull(f)) return std::nullopt;
    Decimal factor = sql::AsDecimal(f);
    if (factor.Sign() <= 0) return std::nullopt;
    return factor;
}

// `qty` of `from` in `to` within the item's unit set; none when either unit is unknown there.
std::optional<Decimal> Convert(sql::Connection& c, const Item& item, const Decimal& qty,
                               const std::string& from, const std::string& to) {
    if (Upper(from) == Upper(to)) return qty;
    auto f = UnitFactor(c, item.unitSet, from);
    auto t = UnitFactor(c, item.unitSet, to);
    if (!f || !t) return std::nullopt;
    Decimal out(10, 4);
    out.Assign(qty * *f / *t);
    return out;
}

Decimal OnHand(sql::Connection& c, const std::string& itemId, const std::string& locationId,
               std::int64_t periodId) {
    return sql::AsDecimal(c.Scalar(
        "select EndQty from DBA.INItemBalance where ItemID = ? and LocationID = ? and PeriodID = ?",
        {itemId, locationId, periodId}));
}

// The issued value of a document: the sum of its component lines' values, exact.
Decimal IssuedValue(sql::Connection& c, const std::string& site, std::int64_t sys) {
    const sql::Result r = c.Execute(
        "select i.ItemType, coalesce(d.Taxable, 0), coalesce(d.Rounding, 0), coalesce(d.QTY, 0), "
        "coalesce(d.COGSUnit, 0), rtrim(coalesce(i.ValueMtd, '')), coalesce(i.StdCost, 0), "
        "coalesce(i.Purchase_Price, 0) from DBA.INTransDtl d left join DBA.INItem i on "
        "i.ItemID = d.ItemID where d.SiteID = ? and d.Sys = ? and d.TransCode = " +
            KindLiteral(kIssuedComponent),
        {site, sys});
    Decimal total = Decimal::Wide(4);
    for (const sql::Row& row : r.rows) {
        const Decimal typed = sql::AsDecimal(row[1]) + sql::AsDecimal(row[2]);
        if (sql::AsInt(row[0]) == 3 && !typed.IsZero()) {
            total += typed;
            continue;
        }
        Decimal unitCost = sql::AsDecimal(row[4]);
        if (unitCost.IsZero())
            unitCost = sql::AsDecimal(sql::AsText(row[5]) == "STD" ? row[6] : row[7]);
        total += (sql::AsDecimal(row[3]) * unitCost).Rounded(4);
    }
    return total;
}

// Under automatic calculation: product lines from `fromLineNo` on whose purchase-price value
// would take the unweighted receipts beyond the issued value lose their quantity.
void ZeroUncoveredProducts(sql::Connection& c, const std::string& site, std::int64_t sys,
                           std::int64_t fromLineNo) {
    const Decimal issued = IssuedValue(c, site, sys);
    const sql::Result r = c.Execute(
        "select d.LineNo, coalesce(d.QTY, 0), i.Purchase_Price from DBA.INTransDtl d join "
        "DBA.INItem i on i.ItemID = d.ItemID where d.SiteID = ? and d.Sys = ? and "
        "d.TransCode = " +
            KindLiteral(kProductReceipt) +
            " and coalesce(i.WeightingFactor, 0) = 0 and "
            "coalesce(i.Purchase_Price, 0) <> 0 and coalesce(d.QT, 0) <> 0 order by d.LineNo",
        {site, sys});
    Decimal received = Decimal::Wide(4);
    // Built one by one: GCC 12 warns falsely about the initializer list's copy here.
    std::vector<sql::Value> params;
    params.emplace_back(site);
    params.emplace_back(sys);
    std::string marks;
    for (const sql::Row& row : r.rows) {
        const Decimal value = (sql::AsDecimal(row[1]) * sql::AsDecimal(row[2])).Rounded(4);
        if (sql::AsInt(row[0]) >= fromLineNo && received + value > issued) {
            params.push_back(sql::AsInt(row[0]));
            marks += marks.empty() ? "?" : ", ?";
        } else {
            received += value;
        }
    }
    if (marks.empty()) return;
    c.Execute(
        "update DBA.INTransDtl set QT = 0, QTY = 0, QTY2 = 0 where SiteID = ? and Sys = ? "
        "and LineNo in (" +
            marks + ")",
        params);
}

// --- Lot auto-numbering ---------------------------------------------------------------------

struct LotNumbering {
    bool on = false;
    std::string prefix;
    std::int64_t digits = 0, nextNo = 0;

    // The largest number `digits` digits can write, 0 when they cannot write any.
    std::int64_t Limit() const {
        if (digits < 1 || digits > 12) return 0;
        std::int64_t limit = 1;
        for (std::int64_t i = 0; i < digits; ++i) limit *= 10;
        return limit - 1;
    }
    // A lot ID holds 30 characters.
    bool Complete() const {
        return Limit() > 0 && nextNo >= 1 && nextNo <= Limit() &&
               static_cast<std::int64_t>(prefix.size()) + digits <= 30;
    }
    std::string Format(std::int64_t n) const {
        std::string number = std::to_string(n);
        return prefix + std::string(static_cast<std::size_t>(digits) - number.size(), '0') + number;
    }
};

LotNumbering ReadLotNumbering(sql::Connection& c) {
    const sql::Result r = c.Execute(
        "select LotAutoNumber_, Prefix, Digits, NextNo from DBA.INLotAutoNumber where ID = 1");
    LotNumbering n;
    if (r.Empty()) return n;
    const sql::Row& row = r.rows.front();
    n.on = sql::AsInt(row[0]) == 1;
    n.prefix = std::string(values::ClipRight(sql::AsText(row[1])));
    n.digits = sql::AsInt(row[2]);
    n.nextNo = sql::AsInt(row[3]);
    return n;
}

// Draws the next free lot number of the item (a number used by a lot of the item in the lot
// master or on any line is passed over) and moves the setup's next number past it.
std::string DrawLotID(sql::Connection& c, const LotNumbering& n, const std::string& itemId) {
    for (std::int64_t no = n.nextNo; no <= n.Limit(); ++no) {
        const std::string id = n.Format(no);
        const sql::Value used = c.Scalar(
            "select 1 where exists (select 1 from DBA.INLot where ItemID = ? and LotID = ?) or "
            "exists (select 1 from DBA.INTransLot l join DBA.INTransDtl d on d.SiteID = "
            "l.SiteID and d.Sys = l.Sys and d.LineNo = l.LineNo where d.ItemID = ? and "
            "l.LotID = ?)",
            {itemId, id, itemId, id});
        if (!sql::IsNull(used)) continue;
        c.Execute("update DBA.INLotAutoNumber set NextNo = ? where ID = 1", {no + 1});
        return id;
    }
    throw sql::SqlError("Lot auto numbering has no free number left after " + n.Format(n.Limit()) +
                        ".");
}

// --- ListBOM --------------------------------------------------------------------------------

// (item, quantity in its inventory unit, level, run key, other-location flag, other location):
// one row per bill-of-materials line of the item, the line's quantity per unit times the
// quantity, under the run key, in line order. The location is the other location when flagged,
// else the bill's own, else the component's default location. Only the first level (0) is
// exploded: a sub-assembly is issued from stock as it is.
void ListBOM(sql::Connection& c, std::span<const sql::Value> values) {
    const Args a("ListBOM", values, 6);
    const std::string item = a.Text(0);
    const Decimal qty = a.Number(1, "quantity");
    const std::int64_t level = a.Int(2), runKey = a.Int(3), flag = a.Int(4);
    const std::string other = a.Text(5);
    if (item.empty()) throw sql::SqlError("ListBOM needs an item.");
    if (qty.Sign() < 0) throw sql::SqlError("The quantity to explode cannot be negative.");
    if (level != 0) throw sql::SqlError("ListBOM explodes the first level (0) only.");
    if (runKey < 1 || runKey > kMaxRunKey)
        throw sql::SqlError("The run key must lie between 1 and 900000000.");
    if (flag != 0 && flag != 1) throw sql::SqlError("The other-location flag must be 0 or 1.");
    sql::InTransaction(c, [&] {
        if (sql::IsNull(c.Scalar("select 1 from DBA.INItem where ItemID = ?", {item})))
            throw sql::SqlError("Item " + item + " does not exist.");
        if (flag == 1) ReadLocation(c, other);
        c.Execute(detail::InsertSelect(
                      "BOMLIST",
                      {{"ItemID", "b.ComponentID"},
                       {"LocationID",
                        "CASE WHEN a.flag = 1 THEN a.loc WHEN coalesce(b.LocationID, '') <> '' "
                        "THEN b.LocationID ELSE coalesce(ci.DefaultLocationID, '') END"},
                       {"Qty", "round(coalesce(b.Qty, 0) * a.qty, 4)"},
                       {"UnitID", "b.UnitID"},
                       {"SessionID", "a.runKey"},
                       {"LineNo", "b.LineNo"}},
                      "FROM a JOIN INBOM b ON b.ItemID = a.item LEFT JOIN INItem ci ON "
                      "ci.ItemID = b.ComponentID WHERE coalesce(b.ComponentID, '') <> '' "
                      "ORDER BY b.LineNo",
                      "WITH a(item, qty, runKey, flag, loc) AS (SELECT ?, ?, ?, ?, ?)"),
                  {item, qty, runKey, flag, other});
    });
}

// --- INProd_InsertDtl -----------------------------------------------------------------------

// (site, Sys, line number, transaction code, item, unit, quantity in that unit, quantity in the
// inventory unit, location, result percentage, login): one line of the document. The secondary
// quantity follows from the inventory quantity. Of the products received into a lot location, a
// lot product gets an automatically numbered lot when numbering is on and complete (else it
// keeps its quantity and waits for its lots, which approval demands), and a serial-numbered one
// gets no quantity: its serials are entered one by one. A product of a document made from a
// conversion-order line carries that order line.
void INProd_InsertDtl(sql::Connection& c, std::span<const sql::Value> values) {
    const Args a("INProd_InsertDtl", values, 11);
    const std::string site = a.Text(0), itemId = a.Text(4), unit = a.Text(5),
                      locationId = a.Text(8), login = a.Text(10);
    const std::int64_t sys = a.Int(1), lineNo = a.Int(2), code = a.Int(3);
    Decimal qt = a.Number(6, "quantity");
    Decimal qty = a.Number(7, "inventory quantity");
    const Decimal pct = a.Number(9, "result percentage");
    if (lineNo < 1) throw sql::SqlError("A line number starts at 1.");
    if (code != kComponent && code != kProduct)
        throw sql::SqlError("A production line is a component (8) or a product (7).");
    if (qt.Sign() < 0 || qty.Sign() < 0) throw sql::SqlError("A quantity cannot be negative.");
    if (pct.Sign() < 0 || pct > Decimal::FromInt(100))
        throw sql::SqlError("A result percentage lies between 0 and 100.");
    if (unit.empty() || unit.size() > 5) throw sql::SqlError("Unit " + unit + " is not valid.");

    sql::InTransaction(c, [&] {
        const Header h = OpenDocument(c, site, sys);
        if (h.transCode != kProduction)
            throw sql::SqlError("Document " + DocumentName(site, sys) +
                                " is not an item conversion.");
        const Item item = ReadItem(c, itemId);
        const Location loc = ReadLocation(c, locationId);
        if (!Convert(c, item, Decimal::FromInt(1), unit, item.inventoryUnit))
            throw sql::SqlError("Unit " + unit + " is not in unit set " + item.unitSet);
        if (!sql::IsNull(
                c.Scalar("select 1 from DBA.INTransDtl where SiteID = ? and Sys = ? and LineNo = ?",
                         {site, sys, lineNo})))
            throw sql::SqlError("Line " + std::to_string(lineNo) + " already exists in document " +
                                DocumentName(site, sys) + ".");

        const bool lotPlace = code == kProduct && loc.useLot == 1;
        const LotNumbering numbering = ReadLotNumbering(c);
        const bool autoLot = lotPlace && item.lot == 1 && numbering.on && numbering.Complete();
        if (lotPlace && item.lot == 2) qt = qty = Decimal(10, 4);
        Decimal qty2(10, 4);
        if (!item.unit2.empty())
            qty2 = Convert(c, item, qty, item.inventoryUnit, item.unit2).value_or(Decimal(10, 4));
        std::int64_t minus = 0;
        if (code == kComponent && item.itemType != 3 && loc.allowMinus == 1 &&
            qty > OnHand(c, itemId, locationId, h.periodId))
            minus = 1;
        const bool fromOrder = code == kProduct && !h.orderNo.empty() && h.orderLineNo != 0;

        detail::InsertRow(c, "INTRANSDTL",
                          {{"SiteID", site},
                           {"Sys", sys},
                           {"LineNo", lineNo},
                           {"TransCode", code},
                           {"ItemID", itemId},
                           {"Barcode", item.barcode},
                           {"PeriodID", h.periodId},
                           {"LocationID", locationId},
                           {"ProjectID", h.projectId},
                           {"QT", qt},
                           {"UnitID", unit},
                           {"QTY", qty},
                           {"QTY2", qty2},
                           {"Description", item.description},
                           {"DiscPct", code == kProduct ? pct : Decimal(4, 4)},
                           {"OrderNo", fromOrder ? h.orderNo : std::string()},
                           {"OrderLineNo", fromOrder ? h.orderLineNo : 0},
                           {"NewLot_", lotPlace && item.lot != 0 ? 1 : 0},
                           {"Minus_", minus},
                           {"Changed_by", login}});
        if (code == kProduct && h.manualCalc == 0) ZeroUncoveredProducts(c, site, sys, lineNo);
        ValueDocumentLine(c, site, sys, lineNo);
        if (!autoLot) return;
        const sql::Result kept = c.Execute(
            "select QT, QTY from DBA.INTransDtl where SiteID = ? and Sys = ? and LineNo = ?",
            {site, sys, lineNo});
        if (sql::AsDecimal(kept.rows.front()[1]).IsZero()) return;
        detail::InsertRow(c, "INTRANSLOT",
                          {{"SiteID", site},
                           {"Sys", sys},
                           {"LineNo", lineNo},
                           {"LotID", DrawLotID(c, numbering, itemId)},
                           {"QT", sql::AsDecimal(kept.rows.front()[0])},
                           {"UnitID", unit},
                           {"Qty", sql::AsDecimal(kept.rows.front()[1])},
                           {"ItemID", itemId}});
    });
}

// --- IN_IC_Download_CS ----------------------------------------------------------------------

// (site, Sys, period, rate period, date, cost-simulation number, other-location flag, other
// location): the approved cost simulation's lines added to the document after its last line, in
// their order. Left out: lines of negative quantity, products valued "STD", and components
// without any stock at their location. Copied without quantity: components whose stock does not
// cover them, products received into a lot location (their lots are entered by hand) and, under
// automatic calculation, products the issued value does not cover. The copied lines carry no
// prices, so the rate period and the date only have to be given.
void IN_IC_Download_CS(sql::Connection& c, std::span<const sql::Value> values) {
    const Args a("IN_IC_Download_CS", values, 8);
    const std::string site = a.Text(0), csNo = a.Text(5), other = a.Text(7);
    const std::int64_t sys = a.Int(1), period = a.Int(2), flag = a.Int(6);
    if (period <= 0) throw sql::SqlError("IN_IC_Download_CS needs a period.");
    if (csNo.empty()) throw sql::SqlError("IN_IC_Download_CS needs a cost simulation number.");
    if (flag != 0 && flag != 1) throw sql::SqlError("The other-location flag must be 0 or 1.");

    sql::InTransaction(c, [&] {
        const Header h = OpenDocument(c, site, sys);
        if (h.transCode != kProduction)
            throw sql::SqlError("Document " + DocumentName(site, sys) +
                                " is not an item conversion.");
        if (flag == 1) ReadLocation(c, other);
        const sql::Result cs = c.Execute(
            "select h.SiteID, h.Sys, h.Approved, h.Void_, h.RO_ from DBA.INTransHdr h join "
            "DBA.ZQTRType t on t.TrType = h.TRType where h.TrNo = ? and h.TransCode = " +
                KindLiteral(kProduction) +
                " and "
                "t.Budget_ = 1",
            {csNo});
        if (cs.Empty()) throw sql::SqlError("Cost simulation " + csNo + " does not exist.");
        const sql::Row& row = cs.rows.front();
        if (sql::AsText(row[0]) == site && sql::AsInt(row[1]) == sys)
            throw sql::SqlError("A cost simulation cannot be copied into itself.");
        if (sql::AsInt(row[3]) == 1) throw sql::SqlError("Cost simulation " + csNo + " is void.");
        if (sql::AsInt(row[2]) != 1)
            throw sql::SqlError("Cost simulation " + csNo + " is not approved.");
        if (sql::AsInt(row[4]) == 1) throw sql::SqlError("Cost simulation " + csNo + " is closed.");
        const std::int64_t last = sql::AsInt(c.Scalar(
            "select max(LineNo) from DBA.INTransDtl where SiteID = ? and Sys = ?", {site, sys}));

        const std::string with =
            "WITH a(site, sys, period, project, flag, loc, last, csSite, csSys) AS "
            "(SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?), "
            "src AS (SELECT s.*, coalesce(b.EndQty, 0) AS avail, coalesce(l.UseLot_, 0) AS "
            "useLot FROM (SELECT c.*, CASE WHEN c.TransCode = " +
            KindLiteral(kIssuedComponent) +
            " AND a.flag = 1 THEN a.loc "
            "ELSE c.LocationID END AS loc, coalesce(i.ItemType, 0) AS itemType, "
            "coalesce(i.Lot_, 0) AS lot, rtrim(coalesce(i.ValueMtd, '')) AS mtd "
            "FROM INTransDtl c CROSS JOIN a LEFT JOIN INItem i ON i.ItemID = c.ItemID "
            "WHERE c.SiteID = a.csSite AND c.Sys = a.csSys AND c.TransCode IN (" +
            KindLiteral({kProductReceipt, kIssuedComponent}) +
            ")) s "
            "CROSS JOIN a LEFT JOIN INItemBalance b ON b.ItemID = s.ItemID AND "
            "b.LocationID = s.loc AND b.PeriodID = a.period "
            "LEFT JOIN INLocation l ON l.LocationID = s.loc "
            "WHERE coalesce(s.QTY, 0) >= 0 AND NOT (s.TransCode = " +
            KindLiteral(kProductReceipt) +
            " AND s.mtd = 'STD')), "
            "kept AS (SELECT src.*, CASE WHEN TransCode = " +
            KindLiteral(kIssuedComponent) +
            " AND itemType <> 3 AND "
            "coalesce(QTY, 0) > avail THEN 1 WHEN TransCode = " +
            KindLiteral(kProductReceipt) +
            " AND lot IN (1, 2) AND "
            "useLot = 1 THEN 1 ELSE 0 END AS noQty, row_number() OVER (ORDER BY LineNo) AS n "
            "FROM src WHERE NOT (TransCode = " +
            KindLiteral(kIssuedComponent) + " AND itemType <> 3 AND avail <= 0))";
        c.Execute(
            detail::InsertSelect(
                "INTRANSDTL",
                {{"SiteID", "a.site"},
                 {"Sys", "a.sys"},
                 {"LineNo", "a.last + k.n"},
                 {"TransCode", "k.TransCode"},
                 {"ItemID", "k.ItemID"},
                 {"Barcode", "coalesce(k.Barcode, '')"},
                 {"PeriodID", "a.period"},
                 {"LocationID", "coalesce(k.loc, '')"},
                 {"ProjectID", "a.project"},
                 {"QT", "CASE k.noQty WHEN 1 THEN 0 ELSE round(coalesce(k.QT, 0), 4) END"},
                 {"UnitID", "coalesce(k.UnitID, '')"},
                 {"QTY", "CASE k.noQty WHEN 1 THEN 0 ELSE round(coalesce(k.QTY, 0), 4) END"},
                 {"QTY2", "CASE k.noQty WHEN 1 THEN 0 ELSE round(coalesce(k.QTY2, 0), 4) END"},
                 {"Description", "coalesce(k.Description, '')"},
                 {"Length_", "coalesce(k.Length_, 0)"},
                 {"Width_", "coalesce(k.Width_, 0)"},
                 {"Height", "coalesce(k.Height, 0)"},
                 {"Diameter", "coalesce(k.Diameter, 0)"},
                 {"DiscPct", "CASE k.TransCode WHEN " + KindLiteral(kProductReceipt) +
                                 " THEN round(coalesce(k.DiscPct, 0), 4) ELSE 0 END"},
                 {"NewLot_", "CASE WHEN k.TransCode = " + KindLiteral(kProductReceipt) +
                                 " AND k.lot IN (1, 2) AND k.useLot = 1 THEN 1 "
                                 "ELSE 0 END"}},
                "FROM kept k CROSS JOIN a ORDER BY k.n", with),
            {site, sys, period, h.projectId, flag, other, last, sql::AsText(row[0]),
             sql::AsInt(row[1])});
        if (h.manualCalc == 0) ZeroUncoveredProducts(c, site, sys, last + 1);
        ValueDocumentLines(c, site, sys);
    });
}

// --- Functions ------------------------------------------------------------------------------

// 1 when the setup row's numbering fields can form a lot number, else 0.
sql::Value IN_CheckAutonumberLotID(sql::Connection& c) {
    return std::int64_t{ReadLotNumbering(c).Complete() ? 1 : 0};
}

// (site, Sys, line, wanted unit cost, inventory quantity, unit): the result percentage that gives
// the line this unit cost: unit cost x the quantity in the line's unit, as a share of the issued
// value, rounded to 4 places. The quantity is converted with the unit set of the stored line's
// item.
sql::Value IN_CalcPctItemConv(sql::Connection& c, std::span<const sql::Value> values) {
    const Args a("IN_CalcPctItemConv", values, 6);
    const std::string site = a.Text(0), unit = a.Text(5);
    const std::int64_t sys = a.Int(1), lineNo = a.Int(2);
    const Decimal unitCost = a.Number(3, "unit cost");
    const Decimal qty = a.Number(4, "quantity");
    const sql::Value itemId =
        c.Scalar("select ItemID from DBA.INTransDtl where SiteID = ? and Sys = ? and LineNo = ?",
                 {site, sys, lineNo});
    if (sql::IsNull(itemId))
        throw sql::SqlError("Line " + std::to_string(lineNo) + " of document " +
                            DocumentName(site, sys) + " is not stored yet.");
    const sql::Result r =
        c.Execute("select UnitSetID, Inventory_Unit from DBA.INItem where ItemID = ?", {itemId});
    if (r.Empty()) throw sql::SqlError("Item " + sql::AsText(itemId) + " does not exist.");
    Item item;
    item.unitSet = sql::AsText(r.rows.front()[0]);
    item.inventoryUnit = sql::AsText(r.rows.front()[1]);
    const auto qt =
        Convert(c, item, qty, item.inventoryUnit, unit.empty() ? item.inventoryUnit : unit);
    if (!qt) throw sql::SqlError("Unit " + unit + " is not in unit set " + item.unitSet);
    const Decimal issued = IssuedValue(c, site, sys);
    if (issued.Sign() <= 0)
        throw sql::SqlError("The document has no issued component value to share.");
    return (unitCost * *qt * Decimal::FromInt(100) / issued).Rounded(4);
}

// (site, Sys, line): 1 when taking away what the line receives would leave one of its lots below
// zero, counting the lot movements of every other line of a non-void document (posted or not):
// the lot, or serial number, has been issued elsewhere already. An issuing line never answers 1.
sql::Value IN_CheckNegativeLot(sql::Connection& c, std::span<const sql::Value> values) {
    const Args a("IN_CheckNegativeLot", values, 3);
    const sql::Value found = c.Scalar(
        "select 1 where exists (select 1 from DBA.INTransLot l join DBA.INTransDtl d on "
        "d.SiteID = l.SiteID and d.Sys = l.Sys and d.LineNo = l.LineNo where l.SiteID = ? and "
        "l.Sys = ? and l.LineNo = ? and d.TransCode in (" +
            KindLiteral({kDebit, kProductReceipt}) +
            ") and coalesce((select "
            "sum(case when od.TransCode in (" +
            KindLiteral({kDebit, kProductReceipt}) + ") then ol.Qty when od.TransCode in (" +
            KindLiteral({kCredit, kIssuedComponent}) +
            ") then "
            "-ol.Qty else 0 end) from DBA.INTransLot ol join DBA.INTransDtl od on od.SiteID = "
            "ol.SiteID and od.Sys = ol.Sys and od.LineNo = ol.LineNo join DBA.INTransHdr oh on "
            "oh.SiteID = od.SiteID and oh.Sys = od.Sys left join DBA.ZQTRType t on t.TrType = "
            "oh.TRType where ol.LotID = l.LotID and od.ItemID = d.ItemID and od.LocationID = "
            "d.LocationID and coalesce(oh.Void_, 0) = 0 and coalesce(t.Budget_, 0) <> 1 and not "
            "(ol.SiteID = l.SiteID and ol.Sys = l.Sys and ol.LineNo = l.LineNo)), 0) < 0)",
        {a.Text(0), a.Int(1), a.Int(2)});
    return std::int64_t{sql::IsNull(found) ? 0 : 1};
}

// --- INProd_InsertDtl_Bgt -------------------------------------------------------------------

// (site, Sys, line number, transaction code, item, unit, quantity in that unit, quantity in the
// inventory unit, location, result percentage): one line of a cost simulation. A budget moves no
// stock, so it takes no lots and never runs short; prices come later from the line forms.
void INProd_InsertDtl_Bgt(sql::Connection& c, std::span<const sql::Value> values) {
    const Args a("INProd_InsertDtl_Bgt", values, 10);
    const std::string site = a.Text(0), itemId = a.Text(4), unit = a.Text(5),
                      locationId = a.Text(8);
    const std::int64_t sys = a.Int(1), lineNo = a.Int(2), code = a.Int(3);
    const Decimal qt = a.Number(6, "quantity");
    const Decimal qty = a.Number(7, "inventory quantity");
    const Decimal pct = a.Number(9, "result percentage");
    if (lineNo < 1) throw sql::SqlError("A line number starts at 1.");
    if (code != kComponent && code != kProduct)
        throw sql::SqlError("A production line is a component (8) or a product (7).");
    if (qt.Sign() < 0 || qty.Sign() < 0) throw sql::SqlError("A quantity cannot be negative.");
    if (pct.Sign() < 0 || pct > Decimal::FromInt(100))
        throw sql::SqlError("A result percentage lies between 0 and 100.");
    if (unit.empty() || unit.size() > 5) throw sql::SqlError("Unit " + unit + " is not valid.");

    sql::InTransaction(c, [&] {
        const Header h = OpenDocument(c, site, sys);
        if (h.transCode != kProduction)
            throw sql::SqlError("Document " + DocumentName(site, sys) +
                                " is not a cost simulation.");
        const Item item = ReadItem(c, itemId);
        ReadLocation(c, locationId);
        if (!Convert(c, item, Decimal::FromInt(1), unit, item.inventoryUnit))
            throw sql::SqlError("Unit " + unit + " is not in unit set " + item.unitSet);
        if (!sql::IsNull(
                c.Scalar("select 1 from DBA.INTransDtl where SiteID = ? and Sys = ? and LineNo = ?",
                         {site, sys, lineNo})))
            throw sql::SqlError("Line " + std::to_string(lineNo) + " already exists in document " +
                                DocumentName(site, sys) + ".");
        Decimal qty2(10, 4);
        if (!item.unit2.empty())
            qty2 = Convert(c, item, qty, item.inventoryUnit, item.unit2).value_or(Decimal(10, 4));
        detail::InsertRow(c, "INTRANSDTL",
                          {{"SiteID", site},
                           {"Sys", sys},
                           {"LineNo", lineNo},
                           {"TransCode", code},
                           {"ItemID", itemId},
                           {"Barcode", item.barcode},
                           {"PeriodID", h.periodId},
                           {"LocationID", locationId},
                           {"ProjectID", h.projectId},
                           {"QT", qt},
                           {"UnitID", unit},
                           {"QTY", qty},
                           {"QTY2", qty2},
                           {"Description", item.description},
                           {"DiscPct", code == kProduct ? pct : Decimal(4, 4)}});
        ValueDocumentLines(c, site, sys);
    });
}

}  // namespace

void RegisterProductionRoutines(sql::Connection& conn) {
    conn.RegisterProcedure("ListBOM", &ListBOM);
    conn.RegisterProcedure("INProd_InsertDtl", &INProd_InsertDtl);
    conn.RegisterProcedure("INProd_InsertDtl_Bgt", &INProd_InsertDtl_Bgt);
    conn.RegisterProcedure("IN_IC_Download_CS", &IN_IC_Download_CS);
    conn.RegisterFunction(
        "IN_CheckAutonumberLotID", 0,
        [](sql::Connection& c, std::span<const sql::Value>) { return IN_CheckAutonumberLotID(c); });
    conn.RegisterFunction("IN_CalcPctItemConv", 6, &IN_CalcPctItemConv);
    conn.RegisterFunction("IN_CheckNegativeLot", 3, &IN_CheckNegativeLot);
}

}  // namespace database
