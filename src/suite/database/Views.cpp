// The SELECTs behind the described views. Each body names its result columns as the view's
// description does; ViewSql wraps it so the view shows exactly the described columns in order.
// Quantities and amounts are rounded to 4 places, the scale of the columns that read them; a
// division starts from 1.0 because whole quantities are stored as integers.
//
// Conventions the definitions rely on:
// - Sales-side documents live in PSTRANSHDR/PSTRANSDTL; `TransCode` 31 is a sales quotation,
//   32 a sales order and 41 a purchase order (kSalesQuotation, kSalesOrder, kPurchaseOrder).
//   The schema keeps no delivery or receipt quantities on their lines, so an order line is open
//   for its whole quantity in its own period and every later one.
// - An inventory document of TransCode 7 is a cost simulation when its type (ZQTRTYPE) has
//   `Budget_` = 1, otherwise an item conversion; a type that is missing counts as a conversion.
// - A project's budget is its approved, non-void cost simulations: their component lines
//   (line TransCode 8) are the budgeted items and quantities, their product lines (7) the
//   planned products. Component lines of the project's non-void item conversions use it up,
//   whether or not those are approved yet.
// - Lot movements: lines of TransCode 5 (debit adjustment) and 7 (receipt) add to a lot, 6
//   (credit adjustment) and 8 (issue) take from it; only posted, non-void documents count.
#include "suite/database/Views.h"

#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sql/Literal.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/Registry.h"

namespace database {
namespace {
using tables::kCredit;
using tables::kDebit;
using tables::KindLiteral;
using tables::kIssuedComponent;
using tables::kProduction;
using tables::kProductReceipt;

const std::string kSO = std::to_string(kSalesOrder);
const std::string kSQ = std::to_string(kSalesQuotation);
const std::string kPO = std::to_string(kPurchaseOrder);

// Lines of a project's budget: approved, non-void cost simulations with a project.
const std::string kBudgetLines =
    "SELECT h.ProjectID, d.ItemID, d.TransCode, d.QTY FROM INTransHdr h "
    "JOIN INTransDtl d ON d.SiteID = h.SiteID AND d.Sys = h.Sys "
    "JOIN ZQTRType t ON t.TrType = h.TRType "
    "WHERE h.TransCode = " +
    KindLiteral(kProduction) +
    " AND t.Budget_ = 1 AND h.Approved = 1 AND coalesce(h.Void_, 0) = 0 "
    "AND coalesce(h.ProjectID, '') <> ''";

// Lines of non-void item conversions, with the header fields that link them to orders.
const std::string kConversionLines =
    "SELECT h.ProjectID, h.OrderNo, h.CounterCOAID, d.ItemID, d.TransCode, d.QTY "
    "FROM INTransHdr h JOIN INTransDtl d ON d.SiteID = h.SiteID AND d.Sys = h.Sys "
    "LEFT JOIN ZQTRType t ON t.TrType = h.TRType "
    "WHERE h.TransCode = " +
    KindLiteral(kProduction) + " AND coalesce(t.Budget_, 0) <> 1 AND coalesce(h.Void_, 0) = 0";

// Open order quantity of an item at a location in a period: orders of that period or before.
std::string OpenOrderQty(const std::string& code) {
    return "(SELECT sum(od.QTY) FROM PSTransDtl od JOIN PSTransHdr oh ON oh.SiteID = od.SiteID "
           "AND oh.Sys = od.Sys WHERE oh.TransCode = " +
           code +
           " AND od.ItemID = k.ItemID AND od.LocationID = k.LocationID "
           "AND oh.PeriodID <= k.PeriodID)";
}

// Stock figures per period, item and location: the balance rows, and the places where open
// orders exist without a balance. The two parts are joined with UNION ALL (the second cannot
// repeat the first), so a lookup's filter on period and item reaches the balance index.
const std::string kStockFigures =
    "SELECT k.PeriodID, k.ItemID, k.LocationID, round(coalesce(k.EndQty, 0), 4) AS QtyOnHand, "
    "round(coalesce(" +
    OpenOrderQty(kSO) +
    ", 0), 4) AS QtySO, "
    "round(coalesce(" +
    OpenOrderQty(kPO) +
    ", 0), 4) AS QtyPO, "
    "i.Inventory_Unit AS QtyUnit "
    "FROM (SELECT ItemID, LocationID, PeriodID, EndQty FROM INItemBalance "
    "UNION ALL SELECT DISTINCT d.ItemID, d.LocationID, h.PeriodID, 0 FROM PSTransDtl d "
    "JOIN PSTransHdr h ON h.SiteID = d.SiteID AND h.Sys = d.Sys "
    "WHERE h.TransCode IN (" +
    kSO + ", " + kPO +
    ") AND NOT EXISTS (SELECT 1 FROM INItemBalance x WHERE x.ItemID = d.ItemID "
    "AND x.LocationID = d.LocationID AND x.PeriodID = h.PeriodID)) k "
    "LEFT JOIN INItem i ON i.ItemID = k.ItemID";

// Sales-order lines with what item conversions made from them (header OrderNo = the order's
// number, CounterCOAID = its line) have received of the line's item so far.
const std::string kSalesOrderProduction =
    "SELECT h.PeriodID, h.TRNo, h.TRDate, h.TRManualRef, h.ProjectID, h.CustID, d.SiteID, d.Sys, "
    "d.LineNo, d.ItemID, d.LocationID, d.UnitID, "
    "round(CASE WHEN coalesce(d.QTY, 0) <> 0 "
    "THEN 1.0 * (d.QTY - coalesce(p.Qty, 0)) * coalesce(d.QT, 0) / d.QTY ELSE 0 END, 4) "
    "AS QTOutstanding, "
    "i.Inventory_Unit, round(coalesce(d.QTY, 0) - coalesce(p.Qty, 0), 4) AS QtyOutstanding "
    "FROM PSTransDtl d JOIN PSTransHdr h ON h.SiteID = d.SiteID AND h.Sys = d.Sys "
    "LEFT JOIN INItem i ON i.ItemID = d.ItemID "
    "LEFT JOIN (SELECT OrderNo, CounterCOAID, ItemID, sum(QTY) AS Qty FROM (" +
    kConversionLines + ") c WHERE TransCode = " + KindLiteral(kProductReceipt) +
    " AND coalesce(OrderNo, '') <> '' "
    "GROUP BY OrderNo, CounterCOAID, ItemID) p "
    "ON p.OrderNo = h.TRNo AND p.CounterCOAID = d.LineNo AND p.ItemID = d.ItemID "
    "WHERE h.TransCode = " +
    kSO;

// How a line's quantity is shown: 2 by the item's secondary unit, 1 by its volume unit, 0 by
// the entry unit; null for a line whose item is missing (shown as by the entry unit).
const std::string kLineUnitMode =
    "(SELECT CASE WHEN coalesce(i.PriceByUnit2, 0) = 1 AND coalesce(i.Unit2, '') <> '' THEN 2 "
    "WHEN coalesce(i.VolumeItem, 0) = 1 THEN 1 ELSE 0 END FROM INItem i "
    "WHERE i.ItemID = d.ItemID)";

struct ViewBody {
    std::string_view name;
    std::string body;
};

const std::vector<ViewBody>& Bodies() {
    static const std::vector<ViewBody> bodies{
        {"VINITEMBALANCE",
         "SELECT ItemID, LocationID, PeriodID, round(coalesce(EndQty, 0), 4) AS EndQty "
         "FROM INItemBalance"},

        // On hand, less what open sales orders reserve, plus what open purchase orders bring.
        {"VSTOCKNET",
         "SELECT PeriodID, ItemID, LocationID, round(QtyOnHand - QtySO + QtyPO, 4) AS NetStock "
         "FROM (" +
             kStockFigures + ") s"},

        {"VSO_AVAILABLE",
         "SELECT PeriodID, ItemID, LocationID, QtyOnHand, QtySO AS QtyInOrder, "
         "round(QtyOnHand - QtySO, 4) AS QtyAvailable, QtyUnit FROM (" +
             kStockFigures + ") s"},

        {"VPO_AVAILABLE",
         "SELECT PeriodID, ItemID, LocationID, QtyPO AS QtyInOrder FROM (" + kStockFigures + ") s"},

        // Every sales-order line, fully produced ones included (with 0 outstanding): the
        // receipt form reads its own order line back and adds its quantity to what is left.
        {"VSOCONVERSION", kSalesOrderProduction},

        // Quotation lines less the quantity that non-void cost simulations link to them.
        {"VSQ_OUTSTANDING",
         "SELECT d.SiteID, d.Sys, d.LineNo, h.TRNo, d.ItemID, round(coalesce(d.QT, 0), 4) AS QT, "
         "d.UnitID, round(coalesce(d.QTY, 0), 4) AS QuotedQty, "
         "round(coalesce(d.QTY, 0) - coalesce(l.Qty, 0), 4) AS QtyOutstanding, "
         "round(CASE WHEN coalesce(d.QTY, 0) <> 0 "
         "THEN 1.0 * (d.QTY - coalesce(l.Qty, 0)) * coalesce(d.QT, 0) / d.QTY ELSE 0 END, 4) "
         "AS QTOutstanding, h.EntityID, h.TRDate "
         "FROM PSTransDtl d JOIN PSTransHdr h ON h.SiteID = d.SiteID AND h.Sys = d.Sys "
         "LEFT JOIN (SELECT q.SQNo, q.SQLineNo, sum(q.QTY) AS Qty FROM INTransSQ q "
         "JOIN INTransHdr ch ON ch.SiteID = q.SiteID AND ch.Sys = q.Sys "
         "WHERE coalesce(ch.Void_, 0) = 0 GROUP BY q.SQNo, q.SQLineNo) l "
         "ON l.SQNo = h.TRNo AND l.SQLineNo = d.LineNo "
         "WHERE h.TransCode = " +
             kSQ},

        // Planned products of the project's budget and the items of its sales orders: planned
        // quantity, quantity on the project's sales orders, and what conversions made from those
        // orders have received.
        {"VPROJECTITEMS",
         "SELECT k.ProjectID, k.ItemID, i.Description, round(coalesce(pl.Qty, 0), 4) AS Qty, "
         "i.Inventory_Unit, round(coalesce(so.Qty, 0), 4) AS SOQty, "
         "round(coalesce(inc.Qty, 0), 4) AS IncomingSOQty "
         "FROM (SELECT ProjectID, ItemID FROM (" +
             kBudgetLines + ") b WHERE TransCode = " + KindLiteral(kProductReceipt) +
             " "
             "UNION SELECT h.ProjectID, d.ItemID FROM PSTransHdr h JOIN PSTransDtl d "
             "ON d.SiteID = h.SiteID AND d.Sys = h.Sys WHERE h.TransCode = " +
             kSO +
             " AND coalesce(h.ProjectID, '') <> '') k "
             "LEFT JOIN INItem i ON i.ItemID = k.ItemID "
             "LEFT JOIN (SELECT ProjectID, ItemID, sum(QTY) AS Qty FROM (" +
             kBudgetLines + ") b WHERE TransCode = " + KindLiteral(kProductReceipt) +
             " GROUP BY ProjectID, ItemID) pl "
             "ON pl.ProjectID = k.ProjectID AND pl.ItemID = k.ItemID "
             "LEFT JOIN (SELECT h.ProjectID, d.ItemID, sum(d.QTY) AS Qty FROM PSTransHdr h "
             "JOIN PSTransDtl d ON d.SiteID = h.SiteID AND d.Sys = h.Sys WHERE h.TransCode = " +
             kSO +
             " GROUP BY h.ProjectID, d.ItemID) so "
             "ON so.ProjectID = k.ProjectID AND so.ItemID = k.ItemID "
             "LEFT JOIN (SELECT o.ProjectID, c.ItemID, sum(c.QTY) AS Qty FROM (" +
             kConversionLines + ") c JOIN PSTransHdr o ON o.TRNo = c.OrderNo AND o.TransCode = " +
             kSO + " WHERE c.TransCode = " + KindLiteral(kProductReceipt) +
             " GROUP BY o.ProjectID, c.ItemID) inc "
             "ON inc.ProjectID = k.ProjectID AND inc.ItemID = k.ItemID"},

        {"VBUDGET_ITEM", "SELECT DISTINCT b.ItemID, b.ProjectID FROM (" + kBudgetLines +
                             ") b "
                             "JOIN ZQProjects p ON p.ProjectID = b.ProjectID AND p.Use_Budget = 1 "
                             "WHERE b.TransCode = " +
                             KindLiteral(kIssuedComponent)},

        {"VBUDGETPROD_OUTSTANDING",
         "SELECT b.ProjectID, b.ItemID, round(b.Qty - coalesce(u.Qty, 0), 4) AS BudgetOutstanding "
         "FROM (SELECT ProjectID, ItemID, sum(QTY) AS Qty FROM (" +
             kBudgetLines + ") x WHERE TransCode = " + KindLiteral(kIssuedComponent) +
             " GROUP BY ProjectID, ItemID) b "
             "JOIN ZQProjects p ON p.ProjectID = b.ProjectID AND p.Use_Budget = 1 "
             "LEFT JOIN (SELECT ProjectID, ItemID, sum(QTY) AS Qty FROM (" +
             kConversionLines + ") c WHERE TransCode = " + KindLiteral(kIssuedComponent) +
             " GROUP BY ProjectID, ItemID) u "
             "ON u.ProjectID = b.ProjectID AND u.ItemID = b.ItemID"},

        // A line shows in the unit its quantity is thought in: the secondary unit for items
        // priced by it, the volume unit for volume items, else the entry unit (the inventory
        // unit when no entry unit was given). The item is read in scalar subqueries, not
        // joined: a view over one table merges into the lists' left join, so a page reads only
        // its own lines; a join inside would be built over every line first. The unit's
        // subquery reads the item once for its mode and its units, over a row that is there
        // whether the item is or not, so a missing item still gives the entry unit.
        {"VINTRANSDTLQTYCALC",
         "SELECT d.SiteID, d.Sys, d.LineNo, "
         "round(coalesce(CASE " +
             kLineUnitMode +
             " WHEN 2 THEN d.QTY2 WHEN 1 THEN d.QTY "
             "ELSE CASE WHEN coalesce(d.UnitID, '') <> '' THEN d.QT ELSE d.QTY END END, 0), 4) "
             "AS QtyCalc, "
             "(SELECT CASE CASE WHEN coalesce(i.PriceByUnit2, 0) = 1 AND coalesce(i.Unit2, '') "
             "<> '' THEN 2 WHEN coalesce(i.VolumeItem, 0) = 1 THEN 1 ELSE 0 END WHEN 2 THEN "
             "i.Unit2 WHEN 1 THEN i.VolumeUnit ELSE CASE WHEN coalesce(d.UnitID, '') <> '' THEN "
             "d.UnitID ELSE i.Inventory_Unit END END FROM (SELECT 1 AS One) o LEFT JOIN INItem i "
             "ON i.ItemID = d.ItemID) AS UnitCalc "
             "FROM INTransDtl d"},

        // The value of a line: a service item (ItemType 3) is worth its amounts, any other item
        // its inventory quantity at its cost. Every line of the document counts; a document
        // without lines has no row. One row per header with its sum in a subquery, not a grouped
        // scan, so a key asked of the view searches that document's lines only (a grouped view
        // over text compared without case cannot take the key).
        {"VSUMINTRANSDTL2",
         "SELECT h.SiteID, h.Sys, (SELECT round(sum(CASE WHEN i.ItemType = 3 "
         "THEN coalesce(d.Taxable, 0) + coalesce(d.Rounding, 0) "
         "ELSE coalesce(d.QTY, 0) * coalesce(d.COGSUnit, 0) + CASE WHEN d.TransCode = " +
             KindLiteral(kProductReceipt) +
             " "
             "THEN coalesce(d.Rounding, 0) ELSE 0 END END), 4) "
             "FROM INTransDtl d LEFT JOIN INItem i ON i.ItemID = d.ItemID "
             "WHERE d.SiteID = h.SiteID AND d.Sys = h.Sys) AS TotalValue "
             "FROM INTransHdr h WHERE EXISTS (SELECT 1 FROM INTransDtl d "
             "WHERE d.SiteID = h.SiteID AND d.Sys = h.Sys)"},

        {"VSUMINTRANSLOT",
         "SELECT SiteID, Sys, LineNo, round(sum(coalesce(Qty, 0)), 4) AS LotQty FROM INTransLot "
         "GROUP BY SiteID, Sys, LineNo"},

        // Lot rows carry their result's tag; a result without lot rows shows once, lot empty.
        {"VINCOUNTRESULT_LOT",
         "SELECT r.OrderNo, r.ItemID, r.LocationID, r.TagNo, l.LotID, l.CountQty, l.BalanceQty, "
         "l.DiscreQty, l.CountQty2 FROM INCountResultLot l JOIN INCountResult r "
         "ON r.OrderNo = l.OrderNo AND r.ItemID = l.ItemID AND r.LocationID = l.LocationID "
         "UNION ALL SELECT r.OrderNo, r.ItemID, r.LocationID, r.TagNo, '' AS LotID, r.CountQty, "
         "r.BalanceQty, r.DiscreQty, r.CountQty2 FROM INCountResult r WHERE NOT EXISTS "
         "(SELECT 1 FROM INCountResultLot l WHERE l.OrderNo = r.OrderNo AND l.ItemID = r.ItemID "
         "AND l.LocationID = r.LocationID)"},

        // A lot's quantity at the end of its period, from the lot movements of posted documents.
        {"VINLOT",
         "SELECT m.ItemID, m.PeriodID, m.LocationID, m.LotID, m.Expired, round(coalesce(("
         "SELECT sum(CASE WHEN d.TransCode IN (" +
             KindLiteral({kDebit, kProductReceipt}) +
             ") THEN l.Qty "
             "WHEN d.TransCode IN (" +
             KindLiteral({kCredit, kIssuedComponent}) +
             ") THEN -l.Qty ELSE 0 END) FROM INTransLot l "
             "JOIN INTransDtl d ON d.SiteID = l.SiteID AND d.Sys = l.Sys AND d.LineNo = l.LineNo "
             "JOIN INTransHdr h ON h.SiteID = d.SiteID AND h.Sys = d.Sys "
             "LEFT JOIN ZQTRType t ON t.TrType = h.TRType "
             "WHERE l.LotID = m.LotID AND d.ItemID = m.ItemID AND d.LocationID = m.LocationID "
             "AND d.PeriodID <= m.PeriodID AND h.Posted = 1 AND coalesce(h.Void_, 0) = 0 "
             "AND coalesce(t.Budget_, 0) <> 1), 0), 4) AS Qty FROM INLot m"},

        // Open sales-order lines (the whole line: no delivery side in this schema yet).
        {"VSO_OUTSTANDING",
         "SELECT d.SiteID, d.Sys, d.LineNo, h.TRNo, d.ItemID, round(d.QTY, 4) AS QtyOutstanding "
         "FROM PSTransDtl d JOIN PSTransHdr h ON h.SiteID = d.SiteID AND h.Sys = d.Sys "
         "WHERE h.TransCode = " +
             kSO + " AND coalesce(d.QTY, 0) > 0"},

        // Sales-order lines that item conversions have not yet produced in full.
        {"VSO_OUTSTANDING2", "SELECT SiteID, Sys, LineNo, TRNo, ItemID, QtyOutstanding FROM (" +
                                 kSalesOrderProduction + ") p WHERE QtyOutstanding > 0"},
    };
    return bodies;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

const ViewBody* FindBody(std::string_view name) {
    for (const auto& b : Bodies())
        if (SameName(b.name, name)) return &b;
    return nullptr;
}

}  // namespace

bool HasViewDefinition(std::string_view declaredName) { return FindBody(declaredName) != nullptr; }

std::string ViewSql(std::string_view declaredName) {
    const data::TableDesc* desc = tables::FindTable(declaredName);
    if (!desc || !desc->isView)
        throw std::invalid_argument(std::string(declaredName) + " is not a described view");
    const ViewBody* body = FindBody(desc->name);
    if (!body)
        throw std::invalid_argument("view " + std::string(desc->name) + " has no definition");

    std::string columns;
    for (const auto& f : desc->fields) {
        if (!columns.empty()) columns += ", ";
        columns += sql::QuotedName(f.name);
    }
    // The outer SELECT picks the described columns by name, so a body may compute more and a
    // missing column fails when the view is created, not when a window first reads it.
    return "CREATE VIEW " + sql::QuotedName(desc->sqlName) + " (" + columns + ") AS SELECT " +
           columns + " FROM (" + body->body + ") v";
}

}  // namespace database
