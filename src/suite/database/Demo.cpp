// The demo data set: what a user of the host sees after "init --demo". Bulk rows (items,
// balances, lots, prices, the opening-stock documents, count lists) are made set-based from a
// few rules; the documents that tell a story (a conversion, a cost simulation, orders) are
// written row by row. Dates follow the day the data is loaded, so the current period is open.
//
// The story: site S1 (entity E1, warehouse WH1) makes oak chairs (CHAIR) from planks (WOOD, a
// volume item), screws (SCREW, PCS/BOX/CTN), glue (GLUE, lot-tracked) and labour (LABOR, a
// service). Project PRJ1 has an approved cost simulation (its budget), a quotation, a sales order
// and a conversion made from that order. Site S2 (entity E2) holds a second warehouse. Opening
// stock comes from posted debit adjustments in the closed previous period.
#include "suite/database/Demo.h"

#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

#include "suite/database/Rows.h"
#include "suite/database/Valuation.h"
#include "suite/tables/DocumentTables.h"

namespace database {
namespace {
using tables::kCredit;
using tables::kDebit;
using tables::KindLiteral;
using tables::kIssuedComponent;
using tables::kLocationTransfer;
using tables::kProduction;
using tables::kProductReceipt;

using detail::InsertRow;
using detail::InsertRows;
using detail::InsertSelect;
using detail::Merge;
using values::Date;
using Row = std::vector<sql::Value>;

// Pad3 copes with numbers below 1000, so the count must stay under that. It must not fall below 30
// either: the documents name items up to ITM030, and LoadCounts takes ITM001 to ITM030 into its
// stocktake.
constexpr int kGeneratedItems = 300;
// PeriodName indexes this from zero with the month part of a period minus one, so the order and
// the twelve entries matter.
constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};

// Amounts and quantities go through text so that values such as 0.2 or 100000000.0001 reach the
// database as exact decimals and not as rounded binary fractions.
values::Decimal D(std::string_view text) { return values::Decimal::Parse(text); }

// The periods and dates that the loaders share. A period is the number year * 100 + month, so
// periods compare in calendar order, which the SQL below relies on (PeriodID <= ?, b.PeriodID >=
// d.PeriodID). Start and end dates are both inclusive.
struct Calendar {
    Date today;
    std::int32_t prev, cur, next;
    Date prevStart, prevEnd, curStart, curEnd, nextStart, nextEnd;
    Date farEnd;  // price lists and lots run until then
};

// First day of a month. The caller has to wrap the month into 1 to 12 and move the year along with
// it.
Date MonthStart(int year, int month) { return Date::FromYmd(year, month, 1); }

// Derives the three periods around the load day. Each neighbouring month wraps its year
// separately: a load in January 2030 gives prev 202912, cur 203001 and next 203002. The pair ay/am
// is the month after next, needed just to find where the next period ends. In November nm is 12,
// so ay moves on one year and am becomes 1.
Calendar MakeCalendar(Date today) {
    Calendar c{};
    c.today = today;
    int y = today.Year(), m = today.Month();
    int py = m == 1 ? y - 1 : y, pm = m == 1 ? 12 : m - 1;
    int ny = m == 12 ? y + 1 : y, nm = m == 12 ? 1 : m + 1;
    int ay = nm == 12 ? ny + 1 : ny, am = nm == 12 ? 1 : nm + 1;
    c.prev = py * 100 + pm;
    c.cur = y * 100 + m;
    c.next = ny * 100 + nm;
    c.prevStart = MonthStart(py, pm);
    c.curStart = MonthStart(y, m);
    c.nextStart = MonthStart(ny, nm);
    // Day() serves as a running day number here, not as the day of the month. A period ends on the
    // day before the following month starts, which gets 28, 29, 30 and 31 day months right without
    // a table.
    c.prevEnd = Date(c.curStart.Day() - 1);
    c.curEnd = Date(c.nextStart.Day() - 1);
    c.nextEnd = Date(MonthStart(ay, am).Day() - 1);
    // The last day of the second year after the load year, so the price lists that end here stay
    // valid for at least two years after loading.
    c.farEnd = Date::FromYmd(y + 2, 12, 31);
    return c;
}

// 203001 becomes "January 2030". The month part has to be 1 to 12, because the array index is not
// checked.
std::string PeriodName(std::int32_t period) {
    return std::string(kMonths[period % 100 - 1]) + " " + std::to_string(period / 100);
}

// `expr` (a whole number below 1000) as three digits: 7 -> "007".
std::string Pad3(const std::string& expr) {
    // Two zeros are put in front and the text is cut from the position equal to the number's own
    // length: 7 gives '007' read from position 1, 42 gives '0042' read from position 2, 300 gives
    // '00300' read from position 3. With four digits the leading one would be lost, so 1000 and 0
    // would produce the same text. The expression is pasted in twice and must give the same value
    // both times.
    return "substr('00' || CAST(" + expr + " AS TEXT), length(CAST(" + expr + " AS TEXT)))";
}

// `expr` (a whole number) as a count tag of ten digits: 42 -> "0000000042".
std::string Tag10(const std::string& expr) {
    // Works like Pad3 with nine zeros: 42 gives '00000000042' read from position 2, which leaves
    // ten characters. The tags are text, and the padding makes them sort in number order.
    return "substr('000000000' || CAST(" + expr + " AS TEXT), length(CAST(" + expr + " AS TEXT)))";
}

// A quantity in the inventory unit of item `i`, in its secondary unit; `fi` and `f2` are the
// unit-set rows of the inventory and the secondary unit. Without a distinct secondary unit of
// the set, the quantity itself.
std::string SecondQty(const std::string& qty) {
    // The quantity is multiplied by the size of its own unit and divided by the size of the
    // secondary one: 24 PCS * 1 / 12 is 2 BOX, and 3 KG * 1 / 0.001 is 3000 G. The factor 1.0
    // keeps SQL from dividing integers, and the tests in front keep out a missing or zero factor.
    // The text of `qty` is repeated, so a compound expression must come with its own parentheses.
    // The result is a closed CASE ... END and can be subtracted as it stands.
    return "CASE WHEN coalesce(i.Unit2, '') = '' OR i.Unit2 = i.Inventory_Unit OR fi.Factor IS "
           "NULL "
           "OR coalesce(f2.Factor, 0) = 0 THEN " +
           qty + " ELSE round(1.0 * " + qty + " * fi.Factor / f2.Factor, 4) END";
}
// Goes with SecondQty, which reads fi and f2, and needs a query where INItem is aliased i. The
// joins are left joins because many items have an empty Unit2; inner joins would drop those items
// from the documents and counts. A unit may occur once per unit set, otherwise rows would double.
// The leading space matters, as the text is appended directly to a FROM clause.
const std::string kUnitFactors =
    " LEFT JOIN INUnitSetDtl fi ON fi.UnitSetID = i.UnitSetID AND fi.UnitID = i.Inventory_Unit"
    " LEFT JOIN INUnitSetDtl f2 ON f2.UnitSetID = i.UnitSetID AND f2.UnitID = i.Unit2";

// --- Core: periods, rates, entities, accounts, types, logins -------------------------------

void LoadCalendar(sql::Connection& conn, const Calendar& c) {
    // The previous period alone gets non-zero states, which marks it as closed, while the current
    // and the next one start at 0. The balances are later made by joining to these rows, so the
    // periods must exist before LoadBalances runs.
    InsertRows(conn, "ZQPERIOD",
               {"PeriodID", "Description", "StartDate", "EndDate", "INStatus", "GL_Status"},
               {{c.prev, PeriodName(c.prev), c.prevStart, c.prevEnd, 2, 1},
                {c.cur, PeriodName(c.cur), c.curStart, c.curEnd, 0, 0},
                {c.next, PeriodName(c.next), c.nextStart, c.nextEnd, 0, 0}});
    int year = c.today.Year();
    InsertRows(conn, "ZQYEAR", {"YearID", "StartDate", "EndDate"},
               {{year, Date::FromYmd(year, 1, 1), Date::FromYmd(year, 12, 31)}});
    InsertRows(conn, "ZQCURRENCY", {"CurrencyID", "Description"},
               {{"IDR", "Rupiah"}, {"USD", "US Dollar"}, {"EUR", "Euro"}});
    // Exchange periods reuse the numbers of the stock periods, so a document can carry the same
    // value in PeriodID and XRPeriod. The rates that follow are built from these rows, and each
    // rises with the month: in a period ending in 03, USD is 15500 + 3 * 10 = 15530 and EUR is
    // 16900 + 3 * 15 = 16945. IDR has step 0 and stays at 1.
    InsertRows(conn, "ZQXRPERIOD", {"XRPeriod", "Date1", "Date2", "XRType"},
               {{c.prev, c.prevStart, c.prevEnd, "BI"},
                {c.cur, c.curStart, c.curEnd, "BI"},
                {c.next, c.nextStart, c.nextEnd, "BI"}});
    // Rates of each period: one USD and one EUR in rupiah, and the base currency in itself.
    conn.Execute(
        InsertSelect("ZQXRATE",
                     {{"XRPeriod", "p.XRPeriod"},
                      {"Ccy1", "'IDR'"},
                      {"Ccy2", "r.Ccy"},
                      {"Rate", "r.Rate + (p.XRPeriod % 100) * r.Step"}},
                     "FROM ZQXRPeriod p CROSS JOIN (SELECT 'IDR' AS Ccy, 1.0 AS Rate, 0 AS Step "
                     "UNION ALL SELECT 'USD', 15500.0, 10 UNION ALL SELECT 'EUR', 16900.0, 15) r"));
}

// Sets up who may work where and the master data that documents point to. Many identifiers here
// are repeated as literals in other loaders and in DemoLoginFor, so a renamed entity, account or
// project has to be changed in those places too.
void LoadOrganisation(sql::Connection& conn) {
    // ErrorCOAID refers to the system error account that the loop below creates as base + 99, that
    // is 1099 for E1 and 2099 for E2.
    InsertRows(
        conn, "ZQENTITY", {"EntityID", "Description", "ErrorCOAID"},
        {{"E1", "Demo Furniture Manufacturing", 1099}, {"E2", "Demo Furniture Trading", 2099}});
    // Gives both entities the same currency pair. It has to agree with CCY1 and CCY2 in
    // DemoLoginFor and with Ccy1 = 'IDR' and Ccy2 = 'USD' in the rate lookup of LoadOpeningStock,
    // which falls back to 0 when it finds no rate.
    conn.Execute("UPDATE ZQEntity SET Ccy1 = 'IDR', Ccy2 = 'USD'");
    // These rights mirror DemoLoginFor, where ADMIN spans both entities and CLERK has E1 at both
    // ends. Change the two together, and the site rights below with them.
    InsertRows(conn, "LOGINENTITIES", {"LoginID", "EntityID"},
               {{"ADMIN", "E1"}, {"ADMIN", "E2"}, {"CLERK", "E1"}});
    InsertRows(conn, "LOGINSITES", {"LoginID", "SiteID"},
               {{"ADMIN", "S1"}, {"ADMIN", "S2"}, {"CLERK", "S1"}});

    // Every account row below is filled by position in this order.
    const std::vector<std::string_view> coa{"COAID",     "Code",     "EntityID",  "Blocked",
                                            "ShortDesc", "LongDesc", "SystemAcc_"};
    std::vector<Row> accounts;
    // Both entities get the same seven accounts, told apart by the base number. The offsets are a
    // contract: the GL groups use base + 2, + 3 and + 4, the contra account list + 4 and + 5, and
    // the entities + 99.
    for (auto [base, entity] : {std::pair{1000, "E1"}, std::pair{2000, "E2"}}) {
        // The thousands digit becomes the prefix of the account code, so 1002 is "1-1400" and 2002
        // is "2-1400".
        std::string p = std::to_string(base / 1000);
        accounts.push_back({base + 1, p + "-1100", entity, 0, "Cash", "Cash on hand", 0});
        accounts.push_back({base + 2, p + "-1400", entity, 0, "Inventory", "Inventory", 0});
        accounts.push_back({base + 3, p + "-5100", entity, 0, "COGS", "Cost of goods sold", 0});
        accounts.push_back(
            {base + 4, p + "-5900", entity, 0, "Inv Adj", "Inventory adjustment", 0});
        accounts.push_back(
            {base + 5, p + "-5910", entity, 0, "Write-off", "Inventory write-off", 0});
        // The blocked account of each entity. Nothing else in this data refers to base + 6, so it
        // serves as the case of an account that cannot be chosen.
        accounts.push_back(
            {base + 6, p + "-1490", entity, 1, "Old Inv", "Old inventory (closed)", 0});
        accounts.push_back(
            {base + 99, p + "-9999", entity, 0, "Sys Error", "System error account", 1});
    }
    InsertRows(conn, "GLCOA", coa, accounts);
    // Base + 4 and base + 5 of both entities: the adjustment account for IN alone, the write-off
    // account for IN and GL. Module_ holds a comma-separated list, so a lookup has to search
    // within the text.
    InsertRows(conn, "INRP_CONTRAACCLIST", {"COAID", "Module_"},
               {{1004, "IN"}, {1005, "IN,GL"}, {2004, "IN"}, {2005, "IN,GL"}});
    // Numbering "1" goes with the types whose number is typed by hand, the same convention as in
    // the transaction types. Budget_ separates the budget journals from the general one.
    InsertRows(conn, "GLJOURNALTYPE", {"JournalType", "Description", "Budget_", "Numbering"},
               {{"BJ", "Budget Journal", 1, "0"},
                {"BJM", "Budget Journal (manual number)", 1, "1"},
                {"GJ", "General Journal", 0, "0"}});
    // CLERK gets just the automatically numbered budget type, so the two logins see different
    // lists.
    InsertRows(conn, "GLJOURNALTYPEUSERS", {"JournalType", "LoginID"},
               {{"BJ", "ADMIN"}, {"BJ", "CLERK"}, {"BJM", "ADMIN"}, {"GJ", "ADMIN"}});
    InsertRows(conn, "GLBATCH", {"BatchID", "Description"}, {{"B1", "Monthly batch"}});
    InsertRows(conn, "GLBATCHUSERS", {"BatchID", "LoginID"}, {{"B1", "ADMIN"}, {"B1", "CLERK"}});
    InsertRows(conn, "GLCOSTCENTERNAMES", {"No_", "Description"}, {{1, "Department"}});
    InsertRows(conn, "GLCOSTCENTER", {"CC_No", "CC_ID", "Description"},
               {{1, "CC1", "Production"}, {1, "CC2", "Sales"}});
    InsertRows(conn, "GLCASHFLOW", {"CashFlowID", "Description"}, {{"CF1", "Operations"}});
    InsertRows(conn, "GLCFGROUP2", {"GroupID", "Description"}, {{"CG1", "Operating activities"}});

    InsertRows(conn, "ZQPROJECTSGROUP", {"GroupID", "Description"}, {{"G1", "Furniture projects"}});
    // The three projects cover a budgeted one, one without budget and a closed one. CustID and the
    // cost centre pair refer to rows made in this function, and a cost centre is identified by
    // CC_No together with CC_ID.
    InsertRows(
        conn, "ZQPROJECTS",
        {"ProjectID", "Description", "GroupID", "Use_Budget", "Closed", "CustID", "CC_No", "CC_ID"},
        {{"PRJ1", "Hotel lobby furniture", "G1", 1, 0, "C1", 1, "CC1"},
         {"PRJ2", "Office refit", "G1", 0, 0, "C2", 1, "CC2"},
         {"PRJ3", "Old showroom", "G1", 0, 1, "C2", 1, "CC2"}});
    // PLSALE is a PriceID that LoadPrices creates, so the two names must stay equal. The second
    // customer has an empty price list, which gives the case of a customer without one.
    InsertRows(conn, "ARCUSTOMER", {"CustID", "Name", "PriceID"},
               {{"C1", "Grand Hotel", "PLSALE"}, {"C2", "City Office", ""}});
    InsertRows(conn, "ZQTOPID", {"TOP_ID", "Description"},
               {{"NET30", "Net 30 days"}, {"CASH", "Cash"}});

    // Bound by the module, not read: one row each so their lists are not empty.
    InsertRows(conn, "ARAREAE", {"AreaID", "Description"}, {{"JKT", "Jakarta"}});
    InsertRows(conn, "ARGLGROUP", {"ID", "Description"}, {{"AR1", "Trade receivables"}});
    InsertRows(conn, "ARSALESMGR", {"SalesMgrID", "Name"}, {{"M1", "Sales manager"}});
    InsertRows(conn, "ARSALESREP", {"SalesRepID", "Name"}, {{"R1", "Sales representative"}});
    InsertRows(conn, "ARSALESSPV", {"SalesSpvID", "Name"}, {{"V1", "Sales supervisor"}});
    InsertRows(conn, "APGROUPA3", {"GroupID", "Description"}, {{"AP1", "Local suppliers"}});
    InsertRows(conn, "ZQCOUNTRY", {"CountryID", "Description"}, {{"ID", "Indonesia"}});
    InsertRows(conn, "ZQFORWARDER", {"ForwarderID", "Description"}, {{"F1", "City Freight"}});
    InsertRows(conn, "ZQTAXTYPE", {"TaxTypeID", "Description"}, {{"VAT", "Value added tax"}});
    InsertRows(conn, "INTAXGROUP", {"TaxGroupID", "Description"}, {{"VAT11", "VAT 11 %"}});
    InsertRows(conn, "INTAXDETAIL", {"TaxGroupID", "TaxTypeID", "TaxPct"},
               {{"VAT11", "VAT", D("11")}});
}

// Approval sets come first because the types name them, and the types come before the rights
// because ADMIN's rights are selected from the type table. A type added to the list below is
// therefore open to ADMIN without further work, while CLERK needs a row of its own.
void LoadTransactionTypes(sql::Connection& conn) {
    InsertRows(conn, "ZQAPPROVALSET", {"ID", "Description"},
               {{"AP1", "One approver"}, {"AP2", "Approvers in order"}});
    // The two AP2 bands meet without a gap at four decimals: 100000000 falls into row 2 and
    // 100000000.0001 into row 3. An amount rounded to four places thus matches exactly one band.
    // PK_ is the key under which approvers are listed, and the approval set rows of single
    // documents refer to it as well.
    InsertRows(conn, "ZQAPPROVALSETDTL",
               {"PK_", "ID", "FromAmount", "ToAmount", "Sequential", "Partial", "Minimal", "Group"},
               {{1, "AP1", D("0"), D("999999999999"), 0, 0, 0, 0},
                {2, "AP2", D("0"), D("100000000"), 1, 0, 0, 0},
                {3, "AP2", D("100000000.0001"), D("999999999999"), 1, 1, 2, 1}});
    // Who approves under each detail row: ADMIN alone; CLERK then ADMIN; CLERK's group before
    // ADMIN's.
    InsertRows(conn, "ZQAPPROVALSETUSER", {"PK_", "ApproverNo", "ApproverID", "GroupNo"},
               {{1, 1, "ADMIN", 1},
                {2, 1, "CLERK", 1},
                {2, 2, "ADMIN", 1},
                {3, 1, "CLERK", 1},
                {3, 2, "ADMIN", 2}});
    // The rows below are filled by position in this order. TransCode cannot tell a conversion from
    // a cost simulation, since both are kProduction; Budget_ does that.
    const std::vector<std::string_view> cols{
        "TrType", "SiteID",     "Description", "Numbering",        "TransCode", "ApprovalSetID",
        "XRType", "OrderMode_", "Budget_",     "ProjectRequired_", "EntityID"};
    // CS, CSQ and CS2 are the cost simulations, with Budget_ 1. OrderMode_ 1 marks the two types
    // made from another document: ICO from a sales order and CSQ from a quotation. ICO, CS and CSQ
    // also require a project. ICX has an empty EntityID on purpose of its description, so code
    // that reads the entity of a type must cope with an empty one.
    InsertRows(
        conn, "ZQTRTYPE", cols,
        {{"IC", "S1", "Item Conversion", "0", kProduction, "AP1", "BI", 0, 0, 0, "E1"},
         {"ICM", "S1", "Item Conversion (manual number)", "1", kProduction, "AP1", "BI", 0, 0, 0,
          "E1"},
         {"ICO", "S1", "Conversion from Sales Order", "0", kProduction, "AP1", "BI", 1, 0, 1, "E1"},
         {"ICX", "S1", "Item Conversion without entity", "0", kProduction, "AP1", "BI", 0, 0, 0,
          ""},
         {"CS", "S1", "Cost Simulation", "0", kProduction, "AP2", "BI", 0, 1, 1, "E1"},
         {"CSQ", "S1", "Cost Simulation from Quotation", "0", kProduction, "AP2", "BI", 1, 1, 1,
          "E1"},
         {"ADJ+", "S1", "Debit Adjustment", "0", kDebit, "AP1", "BI", 0, 0, 0, "E1"},
         {"ADJ-", "S1", "Credit Adjustment", "0", kCredit, "AP1", "BI", 0, 0, 0, "E1"},
         {"ADJM+", "S1", "Debit Adjustment (manual number)", "1", kDebit, "AP1", "BI", 0, 0, 0,
          "E1"},
         {"TRF", "S1", "Location Transfer", "0", kLocationTransfer, "AP1", "BI", 0, 0, 0, "E1"},
         {"IC2", "S2", "Item Conversion Site 2", "0", kProduction, "AP1", "BI", 0, 0, 0, "E2"},
         {"CS2", "S2", "Cost Simulation Site 2", "0", kProduction, "AP1", "BI", 0, 1, 0, "E2"},
         {"ADJ2+", "S2", "Debit Adjustment Site 2", "0", kDebit, "AP1", "BI", 0, 0, 0, "E2"},
         {"ADJ2-", "S2", "Credit Adjustment Site 2", "0", kCredit, "AP1", "BI", 0, 0, 0, "E2"}});
    // ADMIN may use every type; CLERK the everyday ones of site S1.
    conn.Execute(InsertSelect("ZQTRTYPEUSERS", {{"TrType", "TrType"}, {"LoginID", "'ADMIN'"}},
                              "FROM ZQTRType"));
    // Rights are separate rows per login and type. IC must stay in this list, because DemoLoginFor
    // starts CLERK with INTRTYPE "IC".
    InsertRows(
        conn, "ZQTRTYPEUSERS", {"TrType", "LoginID"},
        {{"IC", "CLERK"}, {"ICM", "CLERK"}, {"CS", "CLERK"}, {"ADJ+", "CLERK"}, {"ADJ-", "CLERK"}});
}

void LoadSetup(sql::Connection& conn) {
    // One row with ID 1 holds the names of the free fields. "Department" belongs to the codes in
    // ZQHEADER1, one of which the documents store in String1, and "Colour" to those in ZQDETAIL1.
    // "Batch Ref" and "Supplier Lot" name UniqueID1 and UniqueID2 of a lot, which LoadBalances
    // fills with 'BR-' and 'SL' values.
    InsertRow(conn, "ZQSETUP",
              {{"ID", 1},
               {"Hdr1Name", "Department"},
               {"Hdr5Name", "Weight"},
               {"HdrDate1", "Due Date"},
               {"lookup1", 1},
               {"Dtl1Name", "Colour"},
               {"Dtl2Name", "Length"},
               {"DtlLookup1", 1},
               {"Unique1Name", "Batch Ref"},
               {"Unique2Name", "Supplier Lot"}});
    // HT1 is listed once per kind of transaction, so ID alone does not identify a row; ID and
    // Transcode together do.
    InsertRows(conn, "ZQHEADERTRANSACTION", {"ID", "Transcode"},
               {{"HT1", "Item Conversion"},
                {"NHT", "Item Conversion"},
                {"DHT", "Item Conversion"},
                {"HT1", "Cost Simulation"}});
    InsertRows(
        conn, "ZQDETAILTRANSACTION", {"ID", "Transcode"},
        {{"DT1", "Item Conversion"}, {"NDT", "Item Conversion"}, {"DT1", "Cost Simulation"}});
    // Shared by the eight code tables, four for headers and four for details, which have the same
    // three columns.
    const std::vector<std::string_view> code{"ID", "Description", "Blocked"};
    // PROD is the code that several demo documents carry in String1. OLD is blocked, which gives a
    // code that may appear on old data but is not open for new entries.
    InsertRows(
        conn, "ZQHEADER1", code,
        {{"PROD", "Production", 0}, {"MAINT", "Maintenance", 0}, {"OLD", "Old department", 1}});
    // The six code tables that no demo document draws on get the same two placeholder codes.
    // ZQHEADER1 and ZQDETAIL1 are left out here because they have rows of their own.
    for (auto table :
         {"ZQHEADER2", "ZQHEADER3", "ZQHEADER4", "ZQDETAIL2", "ZQDETAIL3", "ZQDETAIL4"})
        InsertRows(conn, table, code, {{"X1", "First code", 0}, {"X2", "Second code", 0}});
    InsertRows(conn, "ZQDETAIL1", code,
               {{"OAK", "Natural oak", 0}, {"RED", "Red", 0}, {"GREY", "Grey (discontinued)", 1}});
    // Report identifiers of the print buttons and the parameters their reports receive.
    InsertRows(conn, "ZQ_REPORTID", {"ReportID", "ReportFile", "Label", "Permission"},
               {{"4500001", "4500001.rpt", "Print", 1},
                {"4500001R", "", "Reprint", 0},
                {"4500008", "4500008.rpt", "Print Lots", 1},
                {"4500009", "4500009.rpt", "Print Costs", 1},
                {"4500010", "4500010.rpt", "Print Items", 1},
                {"4500011", "4500011.rpt", "Print Remark", 1},
                {"4500002", "4500002.rpt", "Print", 1},
                {"4500002R", "", "Reprint", 0},
                {"4500003", "4500003.rpt", "Print Disc.", 1},
                {"4500004", "4500004.rpt", "Print Shares", 1},
                {"4500005", "4500005.rpt", "Print Items", 1},
                {"4500006", "4500006.rpt", "Print Remark", 1},
                {"4510007", "4510007.rpt", "Stocktake Form", 1},
                {"4510008", "4510008.rpt", "Stocktake Result", 1}});
    // Collected first and inserted in one go: ten reports with three parameters and two with two,
    // 34 rows in all.
    std::vector<std::vector<sql::Value>> parameters;
    // The document reports are called for one document, so each needs SiteID and Sys, which
    // together identify it. The two reprint identifiers are not in this list and so get no
    // parameters. An identifier added to the report table needs an entry here or below to receive
    // any.
    for (const char* id : {"4500001", "4500008", "4500009", "4500010", "4500011", "4500002",
                           "4500003", "4500004", "4500005", "4500006"}) {
        parameters.push_back({id, "SiteID_", "String", "E", "INT4:SiteID"});
        parameters.push_back({id, "Sys_", "Number", "E", "INT4:Sys"});
        // Kind "E" goes with a value of the form source:field and kind "S" with a bare name, so
        // the kind tells how ParameterValue has to be read.
        parameters.push_back({id, "PrintedBy", "String", "S", "CurrentLogin"});
    }
    // The stocktake reports are keyed by OrderNo alone, since a count order has no Sys.
    for (const char* id : {"4510007", "4510008"}) {
        parameters.push_back({id, "OrderNo_", "String", "E", "INC3:OrderNo"});
        parameters.push_back({id, "PrintedBy", "String", "S", "CurrentLogin"});
    }
    InsertRows(conn, "ZQ_PRINTBUTTONPARAMETER",
               {"ReportID", "ParameterName", "ParameterType", "ParameterKind", "ParameterValue"},
               parameters);
    // The values are stored as text, numbers included, and whoever reads them has to convert them.
    InsertRows(conn, "ZQCONFIG", {"Scope1", "Scope2", "ConfigKey", "ConfigValue"},
               {{"G", "G", "IN_QtyFormat7", "4"},
                {"G", "G", "IN_QtyFormat", "4"},
                {"G", "G", "IN_Default_LocID_7", "1"}});
}

// --- Items, units, classification ----------------------------------------------------------

void LoadClassification(sql::Connection& conn) {
    // The numbers are used by formula in LoadItems: services get group 5, products 4 and
    // components 1 + i % 3, that is 1 to 3. Renumbering the groups would misfile the generated
    // items.
    InsertRows(conn, "INITEMGROUP", {"ItemGroupID", "Description"},
               {{1, "Raw materials"},
                {2, "Hardware"},
                {3, "Chemicals"},
                {4, "Finished goods"},
                {5, "Services"}});
    // Generated items take 1 + i % 3 here, 1 + i % 4 for the brand and 1 + i % 2 for the model.
    // Removing a row from one of these tables would leave items that point to nothing.
    InsertRows(conn, "INITEMCATEGORY", {"ItemCategoryID", "Description"},
               {{1, "Standard"}, {2, "Premium"}, {3, "Economy"}});
    InsertRows(conn, "INITEMCATEGORY1", {"ItemCategory1ID", "Description"}, {{1, "General"}});
    InsertRows(conn, "INITEMBRAND", {"ItemBrandID", "Description"},
               {{1, "House brand"}, {2, "Kayu Jati"}, {3, "Besi Baja"}, {4, "Imported"}});
    InsertRows(conn, "INITEMMODEL", {"ItemModelID", "Description"},
               {{1, "Classic"}, {2, "Modern"}});
    InsertRows(conn, "INABCCLASS", {"ClassID", "Description"},
               {{"A", "Fast moving"}, {"B", "Regular"}, {"C", "Slow moving"}});
    // Generated items whose number is divisible by 4 use GL2, the others GL1, and the accounts
    // follow from the pair of group and entity.
    InsertRows(conn, "INGLGROUP", {"ID", "Description"},
               {{"GL1", "Inventory - stock items"}, {"GL2", "Inventory - consumables"}});
    // Inventory, contra (cost of goods: what labour issued into a conversion is absorbed from)
    // and adjustment accounts of each group in its entities.
    InsertRows(conn, "INGLGROUPDTL", {"ID", "EntityID", "InvCOAID", "ContraCOAID", "AdjCOAID"},
               {{"GL1", "E1", 1002, 1003, 1004},
                {"GL1", "E2", 2002, 2003, 2004},
                {"GL2", "E1", 1002, 1003, 1004}});
    InsertRow(conn, "INTABLENAMES",
              {{"ID", 1},
               {"GroupName", "Group"},
               {"CategoryName", "Category"},
               {"BrandName", "Brand"},
               {"ModelName", "Model"}});
    InsertRows(conn, "INUNIT", {"UnitID", "Description"},
               {{"PCS", "Pieces"},
                {"BOX", "Box of 12"},
                {"CTN", "Carton of 12 boxes"},
                {"KG", "Kilogram"},
                {"G", "Gram"},
                {"M3", "Cubic metre"},
                {"HR", "Hour"}});
    // A set's ID equals its base unit except for PBC. LoadItems depends on this when it derives
    // the inventory unit from the set.
    InsertRows(conn, "INUNITSET", {"UnitSetID", "Description"},
               {{"PCS", "Pieces"},
                {"PBC", "Pieces, boxes, cartons"},
                {"KG", "Kilogram, gram"},
                {"M3", "Cubic metre"},
                {"HR", "Hours"}});
    // Factor is the size of a unit measured in the base unit of its set, so CTN is 144 = 12 * 12
    // and G is 0.001. A quantity is converted by multiplying with the factor of its own unit and
    // dividing by that of the target, as SecondQty does. The base unit must have factor 1.
    InsertRows(conn, "INUNITSETDTL", {"UnitSetID", "No_", "UnitID", "Factor"},
               {{"PCS", 1, "PCS", D("1")},
                {"PBC", 1, "PCS", D("1")},
                {"PBC", 2, "BOX", D("12")},
                {"PBC", 3, "CTN", D("144")},
                {"KG", 1, "KG", D("1")},
                {"KG", 2, "G", D("0.001")},
                {"M3", 1, "M3", D("1")},
                {"HR", 1, "HR", D("1")}});
    // Lots are numbered by hand; the numbering setup is ready for switching automatic on.
    InsertRow(conn, "INLOTAUTONUMBER",
              {{"ID", 1}, {"LotAutoNumber_", 0}, {"Prefix", "LOT"}, {"Digits", 6}, {"NextNo", 1}});
    InsertRows(conn, "INWAREHOUSEGROUP", {"GroupID", "Description"}, {{"WG1", "All warehouses"}});
}

// The story's items, then ITM001 ... ITM300 made by rule: every 50th a service (ItemType 3),
// every other 10th a product (ItemType 2, with a bill of materials); every 7th lot-tracked,
// every 13th by serial number, every 17th (not tracked) a volume item; every 11th valued at
// standard cost; units PCS, PCS/BOX/CTN or KG/G by the number; every 97th blocked.
void LoadItems(sql::Connection& conn) {
    // The rows below have 23 values filled by position, so a new column needs a value in each of
    // them. The generated items name their columns themselves and do not use this list.
    const std::vector<std::string_view> cols{"ItemID",
                                             "Description",
                                             "UnitSetID",
                                             "Inventory_Unit",
                                             "Unit2",
                                             "Purchase_Price",
                                             "ItemType",
                                             "Lot_",
                                             "ItemGroupID",
                                             "VolumeItem",
                                             "VolumeUnit",
                                             "ValueMtd",
                                             "WeightingFactor",
                                             "Barcode",
                                             "Blocked",
                                             "QuotationTolerance",
                                             "DefaultLocationID",
                                             "GL_GroupID",
                                             "ItemCategoryID",
                                             "ItemBrandID",
                                             "ItemModelID",
                                             "ClassID",
                                             "StdCost"};
    // Each item stands for a case: WOOD is measured by volume, SCREW has a secondary unit, GLUE is
    // kept in lots (Lot_ 1) and MOTOR by serial number (Lot_ 2), LABOR is a service with weight 0,
    // PAINT is valued at standard cost and OLDPART is blocked. The identifiers recur in price
    // lists, balances, documents and counts. Adding an item that sorts before ITM001 shifts the
    // row numbers from which LoadBalances places stock.
    InsertRows(
        conn, "INITEM", cols,
        {{"CHAIR", "Oak chair",     "PCS", "PCS",  "",   D("450000"), 2, 0, 4, 0,   "",    "FIFO",
          1.0,     "8991000000011", 0,     D("5"), "L1", "GL1",       2, 2, 1, "A", D("0")},
         {"WOOD", "Oak plank",     "M3", "M3",   "",   D("9500000"), 1, 0, 1, 1,   "M3",  "FIFO",
          1.0,    "8991000000028", 0,    D("0"), "L2", "GL1",        1, 2, 1, "A", D("0")},
         {"SCREW", "Wood screw 4x40", "PBC", "PCS",  "BOX", D("150"), 1, 0, 2, 0,   "",    "FIFO",
          1.0,     "8991000000035",   0,     D("0"), "L2",  "GL2",    1, 3, 1, "A", D("0")},
         {"GLUE", "Wood glue",     "KG", "KG",   "",   D("80000"), 1, 1, 3, 0,   "",    "FIFO",
          1.0,    "8991000000042", 0,    D("0"), "L1", "GL2",      1, 1, 1, "B", D("0")},
         {"MOTOR", "Lift motor",    "PCS", "PCS",  "",   D("1250000"), 1, 2, 2, 0,   "",    "FIFO",
          1.0,     "8991000000059", 0,     D("0"), "L1", "GL1",        2, 4, 2, "B", D("0")},
         {"LABOR", "Assembly labour", "HR", "HR",   "",   D("75000"), 3, 0, 5, 0,   "",    "FIFO",
          0.0,     "8991000000066",   0,    D("0"), "L1", "GL1",      1, 1, 1, "C", D("0")},
         {"PAINT",    "Clear varnish",
          "KG",       "KG",
          "G",        D("120000"),
          1,          0,
          3,          0,
          "",         "STD",
          1.0,        "8991000000073",
          0,          D("0"),
          "L1",       "GL2",
          1,          1,
          1,          "B",
          D("125000")},
         {"OLDPART", "Discontinued hinge",
          "PCS",     "PCS",
          "",        D("5000"),
          1,         0,
          2,         0,
          "",        "FIFO",
          1.0,       "8991000000080",
          1,         D("0"),
          "L1",      "GL2",
          3,         1,
          1,         "C",
          D("0")}});

    // The steps are chained because a SELECT cannot use its own aliases: f fixes type and
    // tracking, g needs both to pick volume items, and u needs all three for unit set and
    // valuation. The order of the tests settles overlaps. Item 91 is divisible by 7 and 13 and
    // becomes a lot item, and item 88 is divisible by 11 and 8 and is valued at standard cost.
    // Services skip tracking, volume and standard cost.
    const std::string with =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(kGeneratedItems) + "), f AS (SELECT i, " + Pad3("i") +
        " AS num, "
        "CASE WHEN i % 50 = 0 THEN 3 WHEN i % 10 = 0 THEN 2 ELSE 1 END AS typ, "
        "CASE WHEN i % 50 = 0 THEN 0 WHEN i % 7 = 0 THEN 1 WHEN i % 13 = 0 THEN 2 ELSE 0 END AS "
        "lot "
        "FROM n), g AS (SELECT i, num, typ, lot, "
        "CASE WHEN typ <> 3 AND lot = 0 AND i % 17 = 0 THEN 1 ELSE 0 END AS vol FROM f), "
        "u AS (SELECT i, num, typ, lot, vol, "
        "CASE WHEN typ = 3 THEN 'HR' WHEN vol = 1 THEN 'M3' WHEN i % 3 = 0 THEN 'PBC' "
        "WHEN i % 3 = 1 THEN 'PCS' ELSE 'KG' END AS uset, "
        "CASE WHEN typ <> 3 AND i % 11 = 0 THEN 'STD' WHEN i % 8 = 0 THEN 'LIFO' ELSE 'FIFO' END "
        "AS mtd "
        "FROM g)";
    // Item 9 shows the rules: PBC set, inventory unit PCS, secondary unit BOX as 9 is odd, priced
    // by that unit as 9 divides by 9, purchase price 1000 + 9 * 250 = 3250. Item 5 is in KG with
    // secondary unit G. A standard cost lies 100 above the purchase price, so item 11 costs 3850
    // against 3750. Some documents repeat these results as literals, such as the cost 2500 of
    // ITM006.
    conn.Execute(InsertSelect(
        "INITEM",
        {{"ItemID", "'ITM' || num"},
         {"Description",
          "CASE typ WHEN 3 THEN 'Service ' WHEN 2 THEN 'Product ' ELSE 'Component ' END || num"},
         {"Cust_ItemID", "'C-ITM' || num"},
         {"Cust_Desc", "'Customer item ' || num"},
         {"Supp_ItemID", "'S-ITM' || num"},
         {"Supp_Desc", "'Supplier item ' || num"},
         {"UnitSetID", "uset"},
         {"Inventory_Unit", "CASE uset WHEN 'PBC' THEN 'PCS' ELSE uset END"},
         {"Unit2",
          "CASE WHEN uset = 'PBC' AND i % 2 = 1 THEN 'BOX' "
          "WHEN uset = 'KG' AND i % 4 = 1 THEN 'G' ELSE '' END"},
         {"Purchase_Price", "1000 + (i % 20) * 250"},
         {"ItemType", "typ"},
         {"Lot_", "lot"},
         {"ItemGroupID", "CASE typ WHEN 3 THEN 5 WHEN 2 THEN 4 ELSE 1 + i % 3 END"},
         {"VolumeItem", "vol"},
         {"VolumeUnit", "CASE vol WHEN 1 THEN 'M3' ELSE '' END"},
         {"ValueMtd", "mtd"},
         {"WeightingFactor", "CASE typ WHEN 3 THEN 0 ELSE 1 + i % 3 END"},
         {"Barcode", "'8990000000' || num"},
         {"Blocked", "CASE WHEN i % 97 = 0 THEN 1 ELSE 0 END"},
         {"QuotationTolerance", "CASE typ WHEN 2 THEN 5 ELSE 0 END"},
         {"PriceByUnit2", "CASE WHEN uset = 'PBC' AND i % 2 = 1 AND i % 9 = 0 THEN 1 ELSE 0 END"},
         {"DefaultLocationID", "CASE WHEN typ <> 3 AND i % 2 = 0 THEN 'L2' ELSE 'L1' END"},
         {"GL_GroupID", "CASE WHEN i % 4 = 0 THEN 'GL2' ELSE 'GL1' END"},
         {"ItemCategoryID", "1 + i % 3"},
         {"ItemBrandID", "1 + i % 4"},
         {"ItemModelID", "1 + i % 2"},
         {"ClassID", "CASE i % 3 WHEN 0 THEN 'A' WHEN 1 THEN 'B' ELSE 'C' END"},
         {"StdCost", "CASE mtd WHEN 'STD' THEN 1100 + (i % 20) * 250 ELSE 0 END"}},
        "FROM u", with));

    // Bills of materials: the chair, and each generated product from the two items before it.
    InsertRows(conn, "INBOM", {"ItemID", "LineNo", "ComponentID", "Qty", "UnitID", "LocationID"},
               {{"CHAIR", 1, "WOOD", D("0.02"), "M3", "L2"},
                {"CHAIR", 2, "SCREW", D("12"), "PCS", "L2"},
                {"CHAIR", 3, "GLUE", D("0.25"), "KG", "L1"},
                {"CHAIR", 4, "LABOR", D("1"), "HR", "L1"}});
    // Product k takes items k - 1 and k - 3, two of each in their inventory unit: ITM010 is made
    // from ITM009 and ITM007. Products have numbers divisible by 10, so both components are plain
    // ones and a bill never contains another product or a service. Pad3 rebuilds the padded
    // identifier; an unpadded number would find no item.
    conn.Execute(
        InsertSelect("INBOM",
                     {{"ItemID", "p.ItemID"},
                      {"LineNo", "c.ln"},
                      {"ComponentID", "ci.ItemID"},
                      {"Qty", "2"},
                      {"UnitID", "ci.Inventory_Unit"},
                      {"LocationID", "ci.DefaultLocationID"}},
                     "FROM (SELECT ItemID, CAST(substr(ItemID, 4) AS INTEGER) AS k FROM INItem "
                     "WHERE ItemType = 2 AND ItemID LIKE 'ITM%') p "
                     "CROSS JOIN (SELECT 1 AS ln, 1 AS back UNION ALL SELECT 2, 3) c "
                     "JOIN INItem ci ON ci.ItemID = 'ITM' || " +
                         Pad3("p.k - c.back")));
}

void LoadPrices(sql::Connection& conn, const Calendar& c) {
    // PLOLD ends with the previous period and PLHOLD has Hold_ set, so neither should be offered
    // for a document of the load day, although both hold prices. The rows must come before the
    // prices, because the last insert below selects from this table.
    InsertRows(conn, "INPRICEMASTER",
               {"PriceID", "Description", "FromDate", "ToDate", "Hold_", "SP", "VersionNo"},
               {{"PLCOMP", "Component prices", c.prevStart, c.farEnd, 0, "P", 1},
                {"PLSALE", "Sales prices", c.prevStart, c.farEnd, 0, "S", 1},
                {"PLOLD", "Expired prices", Date(c.prevStart.Day() - 365), c.prevEnd, 0, "P", 1},
                {"PLHOLD", "Prices on hold", c.prevStart, c.farEnd, 1, "P", 1}});
    // The unit a price applies to. It is shared by the component and the sales prices, so ITM009
    // is priced per BOX and ITM006 per PCS. Component prices come in two rows per item: ITM006
    // costs 2500 from quantity 0, and 2375 with 2 % discount from 100.
    const std::string unit =
        "CASE WHEN i.PriceByUnit2 = 1 AND i.Unit2 <> '' THEN i.Unit2 ELSE i.Inventory_Unit END";
    // Component prices with a quantity break at 100 (5 % cheaper, 2 % discount).
    conn.Execute(
        InsertSelect("INPRICELIST",
                     {{"PriceID", "'PLCOMP'"},
                      {"TOP_ID", "'NET30'"},
                      {"ItemID", "i.ItemID"},
                      {"UnitID", unit},
                      {"Qty", "b.q"},
                      {"Price", "round(i.Purchase_Price * b.f, 4)"},
                      {"DiscPct1", "b.d"},
                      {"CurrencyID", "'IDR'"},
                      {"DiscPct_", "1"},
                      {"VersionNo", "1"}},
                     "FROM INItem i CROSS JOIN (SELECT 0 AS q, 1.0 AS f, 0 AS d "
                     "UNION ALL SELECT 100, 0.95, 2) b WHERE i.ItemType <> 2 AND i.Blocked = 0"));
    // Products sell at three times their purchase price. For CHAIR this is 450000 * 3 = 1350000,
    // the unit price that the product lines of CS-0001 and CS-0004 repeat as a literal, so the
    // factor and those lines have to change together.
    conn.Execute(InsertSelect("INPRICELIST",
                              {{"PriceID", "'PLSALE'"},
                               {"TOP_ID", "'NET30'"},
                               {"ItemID", "i.ItemID"},
                               {"UnitID", unit},
                               {"Price", "i.Purchase_Price * 3"},
                               {"CurrencyID", "'IDR'"},
                               {"DiscPct_", "1"},
                               {"VersionNo", "1"}},
                              "FROM INItem i WHERE i.ItemType = 2 AND i.Blocked = 0"));
    // The join gives eight rows, four items in each of the two unusable lists. Their prices are 10
    // % lower than the purchase price, 135 for SCREW against 150 in PLCOMP, so a price taken from
    // the wrong list shows.
    conn.Execute(InsertSelect(
        "INPRICELIST",
        {{"PriceID", "p.PriceID"},
         {"TOP_ID", "'NET30'"},
         {"ItemID", "i.ItemID"},
         {"UnitID", "i.Inventory_Unit"},
         {"Price", "round(i.Purchase_Price * 0.9, 4)"},
         {"CurrencyID", "'IDR'"},
         {"VersionNo", "1"}},
        "FROM INItem i CROSS JOIN INPriceMaster p WHERE p.PriceID IN ('PLOLD', 'PLHOLD') "
        "AND i.ItemID IN ('CHAIR', 'WOOD', 'SCREW', 'GLUE')"));
}

// --- Stock: places, balances, lots, opening documents ---------------------------------------

void LoadStockPlaces(sql::Connection& conn) {
    // WH3 belongs to site S1 but to entity E2, so the entity of a place cannot be derived from its
    // site. Opening documents are split by the warehouse's site.
    InsertRows(conn, "INWAREHOUSE", {"ID", "Description", "SiteID", "EntityID"},
               {{"WH1", "Main warehouse", "S1", "E1"},
                {"WH2", "Site 2 warehouse", "S2", "E2"},
                {"WH3", "Trading warehouse", "S1", "E2"}});
    // Column order for the locations below. UseLot_ decides which places get lot rows in
    // LoadBalances: L1, L3 and L7. A lot item at another place has a balance but no lots.
    const std::vector<std::string_view> cols{"LocationID",   "WarehouseID", "Description",
                                             "LocationType", "QA_",         "AllowMinus_",
                                             "Blocked",      "UseLot_"};
    // Besides ordinary stores there is one of each special case: quality hold (L3), stock allowed
    // to go below zero (L4), another LocationType (L5) and a blocked place (L6). The place PRJ1
    // has the same identifier as the project PRJ1. Stock is loaded at L1, L2, L3, L7 and L8, so
    // the other places start empty.
    InsertRows(conn, "INLOCATION", cols,
               {{"L1", "WH1", "Main store", 0, 0, 0, 0, 1},
                {"L2", "WH1", "Bulk store", 0, 0, 0, 0, 0},
                {"L3", "WH1", "Quality hold", 0, 1, 0, 0, 1},
                {"L4", "WH1", "Production floor", 0, 0, 1, 0, 0},
                {"L5", "WH1", "In transit", 2, 0, 0, 0, 0},
                {"L6", "WH1", "Closed store", 0, 0, 0, 1, 0},
                {"PRJ1", "WH1", "Hotel lobby site store", 0, 0, 0, 0, 0},
                {"L7", "WH2", "Site 2 store", 0, 0, 0, 0, 1},
                {"L8", "WH2", "Site 2 bulk", 0, 0, 0, 0, 0},
                {"L9", "WH3", "Trading store", 0, 0, 0, 0, 0}});
}

// Every stock item at L1, every other one at L2 and some at L3, L7 and L8, in the previous and
// the current period (nothing posted in between, so both periods end with the same quantity).
// A serial-number item holds three pieces; a lot item at least ten, so its two lots are positive.
void LoadBalances(sql::Connection& conn, const Calendar& c) {
    // r numbers the stock items in ItemID order, and both the choice of places and the quantities
    // hang on it. CHAIR is 1 and gets 10 + 7 = 17 at L1; ITM004 is 6 and so also lies at L8 with 8
    // + 6 = 14. Inserting or renaming an item can shift r for all that sort after it and move
    // their stock. Places with lots get at least 10, because LoadOpeningStock puts 5 into lot "-B"
    // and the rest into "-A".
    const std::string with =
        "WITH it AS (SELECT ItemID, Lot_, row_number() OVER (ORDER BY ItemID) AS r FROM INItem "
        "WHERE ItemType <> 3), "
        "pl AS (SELECT ItemID, 'L1' AS LocationID, CASE WHEN Lot_ = 2 THEN 3 ELSE 10 + (r * 7) % "
        "90 END AS q "
        "FROM it UNION ALL SELECT ItemID, 'L2', CASE WHEN Lot_ = 2 THEN 3 ELSE 5 + (r * 3) % 40 "
        "END "
        "FROM it WHERE r % 2 = 0 UNION ALL SELECT ItemID, 'L3', CASE WHEN Lot_ = 2 THEN 3 ELSE 12 "
        "END "
        "FROM it WHERE r % 9 = 0 UNION ALL SELECT ItemID, 'L7', CASE WHEN Lot_ = 2 THEN 3 ELSE 20 "
        "+ r % 30 END "
        "FROM it WHERE r % 5 = 0 UNION ALL SELECT ItemID, 'L8', CASE WHEN Lot_ = 2 THEN 3 ELSE 8 + "
        "r % 12 END "
        "FROM it WHERE r % 6 = 0)";
    // The join with the periods up to the current one writes each quantity twice, once per period;
    // the next period gets none. The fixed quantities set afterwards have no period condition, so
    // they change both rows alike. The lots are made from these balance rows and therefore exist
    // in both periods as well.
    conn.Execute(InsertSelect("INITEMBALANCE",
                              {{"ItemID", "pl.ItemID"},
                               {"LocationID", "pl.LocationID"},
                               {"PeriodID", "p.PeriodID"},
                               {"EndQty", "pl.q"}},
                              "FROM pl CROSS JOIN ZQPeriod p WHERE p.PeriodID <= ?", with),
                 {c.cur});
    // The named items of the story have known stock at their default places.
    conn.Execute(
        "UPDATE INItemBalance SET EndQty = CASE ItemID WHEN 'WOOD' THEN 3.5 WHEN 'SCREW' "
        "THEN 5000 WHEN 'GLUE' THEN 40 ELSE EndQty END WHERE ItemID IN ('WOOD', 'SCREW', "
        "'GLUE') AND LocationID IN ('L1', 'L2')");

    // Lots of the lot items at places that keep lots: "-A" and "-B", or serials "-S1" .. "-S3".
    conn.Execute(
        InsertSelect("INLOT",
                     {{"ItemID", "b.ItemID"},
                      {"PeriodID", "b.PeriodID"},
                      {"LocationID", "b.LocationID"},
                      {"LotID", "b.ItemID || s.suffix"},
                      {"Expired", "CASE WHEN i.Lot_ = 1 THEN ? ELSE NULL END"},
                      {"UniqueID1", "'BR-' || b.ItemID"},
                      {"UniqueID2", "CASE WHEN i.Lot_ = 1 THEN 'SL' || s.suffix ELSE '' END"},
                      {"ManualRef", "'Opening stock'"}},
                     "FROM INItemBalance b JOIN INItem i ON i.ItemID = b.ItemID "
                     "JOIN INLocation l ON l.LocationID = b.LocationID AND l.UseLot_ = 1 "
                     "JOIN (SELECT 1 AS lot, '-A' AS suffix UNION ALL SELECT 1, '-B' UNION ALL "
                     "SELECT 2, '-S1' UNION ALL SELECT 2, '-S2' UNION ALL SELECT 2, '-S3') s ON "
                     "s.lot = i.Lot_"),
        {Date(c.today.Day() + 365)});
}

// Header of a demo document: site, number, type and kind, dated today in the current period,
// entered by ADMIN in the base currency and saved.
Columns DocumentHeader(std::string_view site, std::int32_t sys, std::string_view trNo,
                       std::string_view trType, int transCode, const Calendar& c,
                       const Columns& more = {}) {
    // Callers pass columns in `more` that are already listed here, such as PeriodID and TrDate,
    // and depend on theirs taking the place of these. Sys has to be unique within the site. The
    // entity follows from the site, S2 giving E2 and any other value E1. XRPeriod uses the same
    // number as the period, for which LoadCalendar made the rates.
    return Merge({{"SiteID", std::string(site)},
                  {"Sys", std::int64_t{sys}},
                  {"PeriodID", c.cur},
                  {"EntityID", site == "S2" ? "E2" : "E1"},
                  {"XRPeriod", c.cur},
                  {"TrNo", std::string(trNo)},
                  {"TrDate", c.today},
                  {"TrTime", values::Time::FromHms(9, 0, 0)},
                  {"TRType", std::string(trType)},
                  {"TransCode", transCode},
                  {"TrDate2", c.today},
                  {"TrDate3", c.today},
                  {"EntryStatus", "N"},
                  {"Created_by", "ADMIN"},
                  {"Changed_by", "ADMIN"},
                  {"CurrencyID", "IDR"},
                  {"ConvertType", 1},
                  {"Saved_", 1}},
                 more);
}

// One opening-stock document per site (posted debit adjustment in the previous period), with
// one line per balance of the site and the lots of the lot places.
void LoadOpeningStock(sql::Connection& conn, const Calendar& c) {
    // Both documents have Sys 1 in their site, and the statements below find them by Sys = 1 and
    // the debit TransCode. No other loader may use Sys 1 for a stock document. The dates and
    // periods given here replace those of the current period in DocumentHeader.
    for (auto [site, type] : {std::pair{"S1", "ADJ+"}, std::pair{"S2", "ADJ2+"}})
        InsertRow(conn, "INTRANSHDR",
                  DocumentHeader(site, 1, std::string("OB-") + site + "-0001", type, kDebit, c,
                                 {{"PeriodID", c.prev},
                                  {"XRPeriod", c.prev},
                                  {"TrDate", c.prevStart},
                                  {"TrDate2", c.prevStart},
                                  {"TrDate3", c.prevStart},
                                  {"TrManualRef", "Opening stock"},
                                  {"Approved", 1},
                                  {"Posted", 1}}));
    // Numbering restarts for each site, so LineNo is unique within SiteID and Sys. The period
    // parameter keeps to the previous period; without it each balance would give two lines. Volume
    // items measure 1 x 1 x 1 and others 0 x 0 x 0, so the entered quantity equals the inventory
    // quantity. WOOD at L1 has 3.5 * 9500000 = 33250000 as its amount. Lots and FIFO layers below
    // are made from these lines, so they have to come after.
    conn.Execute(
        InsertSelect(
            "INTRANSDTL",
            {{"SiteID", "b.SiteID"},
             {"Sys", "1"},
             {"LineNo", "b.n"},
             {"TransCode", KindLiteral(kDebit)},
             {"ItemID", "b.ItemID"},
             {"Barcode", "i.Barcode"},
             {"PeriodID", "b.PeriodID"},
             {"LocationID", "b.LocationID"},
             {"QT", "b.EndQty"},
             {"UnitID", "i.Inventory_Unit"},
             {"QTY", "b.EndQty"},
             {"QTY2", SecondQty("b.EndQty")},
             {"Description", "i.Description"},
             {"Remarks", "'Opening stock'"},
             {"Length_", "i.VolumeItem"},
             {"Width_", "i.VolumeItem"},
             {"Height", "i.VolumeItem"},
             {"UnitPrice", "i.Purchase_Price"},
             {"GrossAmt", "round(b.EndQty * i.Purchase_Price, 4)"},
             {"Taxable", "round(b.EndQty * i.Purchase_Price, 4)"},
             {"NetAmt", "round(b.EndQty * i.Purchase_Price, 4)"},
             {"Changed_by", "'ADMIN'"},
             {"COGSUnit", "i.Purchase_Price"}},
            "FROM (SELECT b.ItemID, b.LocationID, b.PeriodID, b.EndQty, w.SiteID, "
            "row_number() OVER (PARTITION BY w.SiteID ORDER BY b.LocationID, b.ItemID) AS n "
            "FROM INItemBalance b JOIN INLocation l ON l.LocationID = b.LocationID "
            "JOIN INWarehouse w ON w.ID = l.WarehouseID WHERE b.PeriodID = ?) b "
            "JOIN INItem i ON i.ItemID = b.ItemID" +
                kUnitFactors),
        {c.prev});
    // Lot "-B" and every serial hold a fixed part; lot "-A" the rest.
    conn.Execute(InsertSelect(
        "INTRANSLOT",
        {{"SiteID", "d.SiteID"},
         {"Sys", "d.Sys"},
         {"LineNo", "d.LineNo"},
         {"LotID", "m.LotID"},
         {"QT",
          "CASE WHEN i.Lot_ = 2 THEN 1 WHEN m.LotID = d.ItemID || '-B' THEN 5 ELSE d.QTY - 5 END"},
         {"Expired", "m.Expired"},
         {"UnitID", "d.UnitID"},
         {"Qty",
          "CASE WHEN i.Lot_ = 2 THEN 1 WHEN m.LotID = d.ItemID || '-B' THEN 5 ELSE d.QTY - 5 END"},
         {"ManualRef", "'Opening stock'"},
         {"ItemID", "d.ItemID"}},
        "FROM INTransDtl d JOIN INTransHdr h ON h.SiteID = d.SiteID AND h.Sys = d.Sys "
        "JOIN INLot m ON m.ItemID = d.ItemID AND m.LocationID = d.LocationID AND m.PeriodID = "
        "d.PeriodID "
        "JOIN INItem i ON i.ItemID = d.ItemID WHERE h.Sys = 1 AND h.TransCode = " +
            KindLiteral(kDebit)));
    // Each opening line opened a layer of its FIFO or LIFO item at its cost, dated with the
    // document, carried into the current period as the balances are.
    conn.Execute(InsertSelect("INFIFOBALANCE",
                              {{"ItemID", "d.ItemID"},
                               {"PeriodID", "b.PeriodID"},
                               {"LocationID", "d.LocationID"},
                               {"FIFO_ID", "1"},
                               {"FIFO_Date", "h.TrDate"},
                               {"Qty", "b.EndQty"},
                               {"COGSUnit", "d.COGSUnit"},
                               {"COGSUnit2",
                                "coalesce((SELECT round(1.0 * d.COGSUnit / x.Rate, 4) FROM ZQXRate "
                                "x WHERE x.XRPeriod = h.XRPeriod AND x.Ccy1 = 'IDR' AND x.Ccy2 = "
                                "'USD'), 0)"},
                               {"SiteID", "d.SiteID"},
                               {"Sys", "d.Sys"},
                               {"LineNo", "d.LineNo"}},
                              "FROM INTransDtl d JOIN INTransHdr h ON h.SiteID = d.SiteID AND "
                              "h.Sys = d.Sys JOIN INItem i ON i.ItemID = d.ItemID JOIN "
                              "INItemBalance b ON b.ItemID = d.ItemID AND b.LocationID = "
                              "d.LocationID AND b.PeriodID >= d.PeriodID WHERE h.Sys = 1 AND "
                              "h.TransCode = " +
                                  KindLiteral(kDebit) + " AND i.ValueMtd IN ('FIFO', 'LIFO')"));
    // Copies the second-currency cost back from the layers just made, so a line and its layer
    // cannot differ. A layer exists in both periods, and the PeriodID condition picks the one of
    // the line's own period. Items at standard cost have no layers and end with 0. For SCREW at a
    // rate of 15620 the value is 150 / 15620, rounded to 0.0096.
    conn.Execute(
        "UPDATE INTransDtl SET COGSUnit2 = coalesce((SELECT f.COGSUnit2 FROM INFIFOBalance f "
        "WHERE f.SiteID = INTransDtl.SiteID AND f.Sys = INTransDtl.Sys AND f.LineNo = "
        "INTransDtl.LineNo AND f.PeriodID = INTransDtl.PeriodID), 0) WHERE Sys = 1 AND "
        "TransCode = " +
        KindLiteral(kDebit));
    // Standard costs hold from the start; a revaluation adds the next row.
    conn.Execute(InsertSelect("INITEMSTDCOST",
                              {{"ItemID", "ItemID"}, {"ValidFrom", "?"}, {"StdCost", "StdCost"}},
                              "FROM INItem WHERE ValueMtd = 'STD'"),
                 {Date::FromYmd(1801, 1, 1)});
}

// --- Documents of the current period ----------------------------------------------------------

Columns DocumentLine(std::string_view site, std::int32_t sys, std::int32_t lineNo, int transCode,
                     std::string_view item, std::string_view location, std::string_view qt,
                     std::string_view unit, std::string_view qty, std::string_view qty2,
                     const Calendar& c, const Columns& more = {}) {
    // The same amount is given three times: QT in the entered unit, QTY in the inventory unit and
    // QTY2 in the secondary unit. Two boxes of screws are 2, 24 and 2. Nothing converts or
    // compares them here, so the caller has to supply numbers that agree, and for an item without
    // a secondary unit QTY2 repeats QTY. As in DocumentHeader, `more` can replace what is listed
    // here.
    return Merge({{"SiteID", std::string(site)},
                  {"Sys", std::int64_t{sys}},
                  {"LineNo", std::int64_t{lineNo}},
                  {"TransCode", transCode},
                  {"ItemID", std::string(item)},
                  {"PeriodID", c.cur},
                  {"LocationID", std::string(location)},
                  {"QT", D(qt)},
                  {"UnitID", std::string(unit)},
                  {"QTY", D(qty)},
                  {"QTY2", D(qty2)},
                  {"Changed_by", "ADMIN"}},
                 more);
}

// Writes the S1 documents with Sys 2 to 7 and the S2 document with Sys 2. Sys 21 to 23 of S1 and 3
// of S2 belong to the loaders further down, so a new document needs a number outside these.
void LoadDocuments(sql::Connection& conn, const Calendar& c) {
    // Fixes connection and calendar so that the calls below show just what differs between
    // documents. A header has to be given the same site and Sys as its lines, since that pair is
    // the link between them.
    auto header = [&](std::string_view site, std::int32_t sys, std::string_view no,
                      std::string_view type, int code, const Columns& more = {}) {
        InsertRow(conn, "INTRANSHDR", DocumentHeader(site, sys, no, type, code, c, more));
    };
    // TransCode is given per line because it differs from the header's: a conversion is
    // kProduction, while its lines are kIssuedComponent or kProductReceipt.
    auto line = [&](std::string_view site, std::int32_t sys, std::int32_t ln, int code,
                    std::string_view item, std::string_view loc, std::string_view qt,
                    std::string_view unit, std::string_view qty, std::string_view qty2,
                    const Columns& more = {}) {
        InsertRow(conn, "INTRANSDTL",
                  DocumentLine(site, sys, ln, code, item, loc, qt, unit, qty, qty2, c, more));
    };
    // One plank is 2 * 0.2 * 0.05 = 0.02 cubic metres. QT counts planks and QTY is the volume, so
    // 4 planks are 0.08, 8 are 0.16 and 50 are 1. A change to the measures has to be carried into
    // the QTY and QTY2 of each plank line.
    auto plank = [](std::string_view cost) {
        return Columns{{"Description", "Oak plank"},
                       {"Length_", D("2")},
                       {"Width_", D("0.2")},
                       {"Height", D("0.05")},
                       {"COGSUnit", D(cost)}};
    };

    // An item conversion being entered: two chairs from planks, screws, glue (one lot) and labour.
    header("S1", 2, "IC-0001", "IC", kProduction,
           {{"TrManualRef", "Showroom chairs"}, {"String1", "PROD"}});
    // QT is 4 planks although the unit is M3, because a volume item is entered by pieces and
    // measures: 4 * 0.02 = 0.08. The cost is per cubic metre, which makes the line worth 760000.
    line("S1", 2, 1, kIssuedComponent, "WOOD", "L2", "4", "M3", "0.08", "0.08", plank("9500000"));
    // COGSUnit is per inventory unit and not per entered unit: 24 pieces at 150 are 3600, although
    // the line was entered as 2 boxes. The quantity is the chair's bill of materials taken twice,
    // 2 * 12.
    line("S1", 2, 2, kIssuedComponent, "SCREW", "L2", "2", "BOX", "24", "2",
         {{"Description", "Wood screw 4x40"}, {"COGSUnit", D("150")}});
    // GLUE is a lot item and L1 keeps lots, so this line needs the lot row written below, with the
    // same quantity of 0.5.
    line("S1", 2, 3, kIssuedComponent, "GLUE", "L1", "0.5", "KG", "0.5", "0.5",
         {{"Description", "Wood glue"}, {"COGSUnit", D("80000")}});
    // Labour is a service without stock, so the line carries a price and amounts in place of a
    // unit cost: 2 hours at 75000 are 150000.
    line("S1", 2, 4, kIssuedComponent, "LABOR", "L1", "2", "HR", "2", "2",
         {{"Description", "Assembly labour"},
          {"UnitPrice", D("75000")},
          {"GrossAmt", D("150000")},
          {"Taxable", D("150000")},
          {"NetAmt", D("150000")}});
    line("S1", 2, 5, kProductReceipt, "CHAIR", "L1", "2", "PCS", "2", "2",
         {{"Description", "Oak chair"}, {"DiscPct", D("100")}, {"NewLot_", 0}});
    InsertRow(conn, "INTRANSLOT",
              {{"SiteID", "S1"},
               {"Sys", 2},
               {"LineNo", 3},
               {"LotID", "GLUE-A"},
               {"QT", D("0.5")},
               {"Expired", Date(c.today.Day() + 365)},
               {"UnitID", "KG"},
               {"Qty", D("0.5")},
               {"ItemID", "GLUE"}});
    // Splits the lot quantity further. The details of a lot have to add up to its Qty, here a
    // single one of 0.5.
    InsertRow(conn, "INTRANSLOTDTL",
              {{"SiteID", "S1"},
               {"Sys", 2},
               {"LineNo", 3},
               {"LotID", "GLUE-A"},
               {"DtlID", "TUBE-01"},
               {"Qty", D("0.5")}});
    // One approver who has not decided yet, in line with set AP1 of type IC, where ADMIN stands
    // alone.
    InsertRow(conn, "INTRANSHDRAPPROVAL",
              {{"SiteID", "S1"},
               {"Sys", 2},
               {"ApproverNo", 1},
               {"ApproverID", "ADMIN"},
               {"Approved", 0},
               {"GroupNo", 1}});
    // A remark on the whole document. App and Number are part of its identity beside SiteID and
    // Sys; the table below adds LineNo for a remark on one line.
    InsertRow(conn, "ZQADDITIONALREMARKS",
              {{"SiteID", "S1"},
               {"Sys", 2},
               {"App", "IN"},
               {"Number", 1},
               {"Remarks", "Two chairs for the showroom; use the darker planks."}});
    InsertRow(conn, "ZQADDITIONALREMARKSDETAIL",
              {{"SiteID", "S1"},
               {"Sys", 2},
               {"LineNo", 1},
               {"App", "IN"},
               {"Number", 1},
               {"Remarks", "Cut to 2 m before assembly."}});

    // The approved cost simulation of project PRJ1: its budget for 25 chairs, one product line
    // linked to the quotation SQ-0001.
    header("S1", 3, "CS-0001", "CS", kProduction,
           {{"ProjectID", "PRJ1"},
            {"TrDate", c.curStart},
            {"TrDate2", c.curStart},
            {"TrDate3", c.curStart},
            {"TrManualRef", "Lobby budget"},
            {"Approved", 1},
            {"PriceID", "PLCOMP"},
            {"TOP_ID", "NET30"},
            {"UsePLComp", 1},
            {"UsePLReceipt", 1},
            {"PriceIDReceipt", "PLSALE"},
            {"TOP_ID2", "NET30"},
            {"NetAmt", D("10590000")}});
    // A copy of the plank columns to which prices are added, so the lambda keeps serving the lines
    // without prices. The net amount 10590000 in the header is the sum of the three component
    // lines, 9500000 + 90000 + 1000000; the product line is not part of it. Change a component and
    // the header together.
    Columns pricedPlank = plank("9500000");
    // These columns are appended, which is correct because plank() sets none of them. At exactly 1
    // cubic metre the amounts equal the unit price.
    pricedPlank.insert(pricedPlank.end(), {{"ProjectID", "PRJ1"},
                                           {"UnitPrice", D("9500000")},
                                           {"GrossAmt", D("9500000")},
                                           {"Taxable", D("9500000")},
                                           {"NetAmt", D("9500000")}});
    line("S1", 3, 1, kIssuedComponent, "WOOD", "L2", "50", "M3", "1", "1", pricedPlank);
    // 50 boxes are 600 pieces, and the price is per piece: 600 * 150 = 90000.
    line("S1", 3, 2, kIssuedComponent, "SCREW", "L2", "50", "BOX", "600", "50",
         {{"ProjectID", "PRJ1"},
          {"UnitPrice", D("150")},
          {"GrossAmt", D("90000")},
          {"Taxable", D("90000")},
          {"NetAmt", D("90000")},
          {"COGSUnit", D("150")}});
    line("S1", 3, 3, kIssuedComponent, "GLUE", "L2", "12.5", "KG", "12.5", "12.5",
         {{"ProjectID", "PRJ1"},
          {"UnitPrice", D("80000")},
          {"GrossAmt", D("1000000")},
          {"Taxable", D("1000000")},
          {"NetAmt", D("1000000")},
          {"COGSUnit", D("80000")}});
    // 25 chairs at the PLSALE price of 1350000 make 33750000. The quotation link below refers to
    // this line as LineNo 4.
    line("S1", 3, 4, kProductReceipt, "CHAIR", "L1", "25", "PCS", "25", "25",
         {{"ProjectID", "PRJ1"},
          {"DiscPct", D("100")},
          {"UnitPrice", D("1350000")},
          {"GrossAmt", D("33750000")},
          {"Taxable", D("33750000")},
          {"NetAmt", D("33750000")}});
    InsertRow(conn, "INTRANSSQ",
              {{"SiteID", "S1"},
               {"Sys", 3},
               {"LineNo", 4},
               {"SQNo", "SQ-0001"},
               {"SQLineNo", 1},
               {"QT", D("20")},
               {"UnitID", "PCS"},
               {"QTY", D("20")},
               {"Remarks", "Lobby chairs"}});
    // The approver's decision has to agree with Approved = 1 in the header, and as it has been
    // taken it carries a date, unlike the open approvals.
    InsertRow(conn, "INTRANSHDRAPPROVAL",
              {{"SiteID", "S1"},
               {"Sys", 3},
               {"ApproverNo", 1},
               {"ApproverID", "ADMIN"},
               {"Approved", 1},
               {"GroupNo", 1},
               {"ApprovedDate", c.curStart}});

    // A conversion made from line 1 of sales order SO-0001 (10 chairs): 4 produced so far.
    header("S1", 4, "IC-0002", "ICO", kProduction,
           {{"ProjectID", "PRJ1"},
            {"OrderNo", "SO-0001"},
            {"CounterCOAID", 1},
            {"TrManualRef", "Order SO-0001"}});
    // Takes the project as well as the plank columns, since each line of a project document
    // repeats the project of its header.
    Columns projectPlank = plank("9500000");
    projectPlank.emplace_back("ProjectID", "PRJ1");
    line("S1", 4, 1, kIssuedComponent, "WOOD", "L2", "8", "M3", "0.16", "0.16", projectPlank);
    // 4 boxes are 48 pieces, which is 12 for each of the 4 chairs.
    line("S1", 4, 2, kIssuedComponent, "SCREW", "L2", "4", "BOX", "48", "4",
         {{"ProjectID", "PRJ1"}, {"COGSUnit", D("150")}});
    // OrderNo and OrderLineNo on the line lead to the exact order line, while the header names
    // just the order. With 4 of the 10 ordered chairs on this line, 6 remain. SO-0001 itself is
    // written by LoadSalesDocuments.
    line(
        "S1", 4, 3, kProductReceipt, "CHAIR", "L1", "4", "PCS", "4", "4",
        {{"ProjectID", "PRJ1"}, {"DiscPct", D("100")}, {"OrderNo", "SO-0001"}, {"OrderLineNo", 1}});
    InsertRow(conn, "INTRANSHDRAPPROVAL",
              {{"SiteID", "S1"},
               {"Sys", 4},
               {"ApproverNo", 1},
               {"ApproverID", "ADMIN"},
               {"Approved", 0},
               {"GroupNo", 1}});

    // A location transfer (read only by the module) and a void conversion.
    header("S1", 5, "TRF-0001", "TRF", kLocationTransfer, {{"TrManualRef", "Refill main store"}});
    // 100 pieces are 8.3333 boxes, rounded to four decimals as SecondQty would round them.
    // Converting back gives 99.9996, so QTY is the figure to calculate with.
    line("S1", 5, 1, kLocationTransfer, "SCREW", "L1", "100", "PCS", "100", "8.3333");
    // A void document stays in the tables with its line. Anything that sums lines has to look at
    // Void_ in the header, since the line itself shows nothing.
    header("S1", 6, "IC-0003", "IC", kProduction, {{"Void_", 1}, {"TrManualRef", "Entered twice"}});
    line("S1", 6, 1, kIssuedComponent, "ITM001", "L1", "1", "PCS", "1", "1");

    // A cost simulation being entered, its component lines priced from PLCOMP.
    header("S1", 7, "CS-0002", "CS", kProduction,
           {{"TrManualRef", "Office chairs budget"},
            {"PriceID", "PLCOMP"},
            {"TOP_ID", "NET30"},
            {"UsePLComp", 1}});

    // A conversion of site 2.
    header("S2", 2, "IC-S2-0001", "IC2", kProduction, {{"TrManualRef", "Site 2 assembly"}});
    // ITM006 has an even number and so no secondary unit, which is why QTY2 repeats QTY. Its cost
    // of 2500 is the generated purchase price 1000 + 6 * 250.
    line("S2", 2, 1, kIssuedComponent, "ITM006", "L8", "2", "PCS", "2", "2",
         {{"COGSUnit", D("2500")}});
}

// A small conversion that passes every approval check: a box of screws into one chair valued at
// the screws' cost, ADMIN its one approver. The browse's approve, post and unpost work on
// it as they stand.
void LoadApprovableConversion(sql::Connection& conn, const Calendar& c) {
    // Unlike the conversion being entered in LoadDocuments, this one is complete in itself: lines
    // that balance in value, one approver and a recorded approval set.
    InsertRow(conn, "INTRANSHDR",
              DocumentHeader("S1", 21, "IC-0004", "IC", kProduction, c,
                             {{"TrManualRef", "Repack screws"}, {"String1", "PROD"}}));
    InsertRow(conn, "INTRANSDTL",
              DocumentLine("S1", 21, 1, kIssuedComponent, "SCREW", "L2", "1", "BOX", "12", "1", c,
                           {{"Description", "Wood screw 4x40"}, {"COGSUnit", D("150")}}));
    InsertRow(conn, "INTRANSDTL",
              DocumentLine("S1", 21, 2, kProductReceipt, "CHAIR", "L1", "1", "PCS", "1", "1", c,
                           {{"Description", "Oak chair"},
                            {"DiscPct", D("100")},
                            {"COGSUnit", D("1800")},
                            {"NewLot_", 0}}));
    // There is a single approver row, so this one decision settles the approval. Approved starts
    // at 0 to leave it to the user.
    InsertRow(conn, "INTRANSHDRAPPROVAL",
              {{"SiteID", "S1"},
               {"Sys", 21},
               {"ApproverNo", 1},
               {"ApproverID", "ADMIN"},
               {"Approved", 0},
               {"GroupNo", 1}});
    // PK_ 1 is the AP1 row in ZQAPPROVALSETDTL, under which ADMIN is the one approver. The
    // approver row above has to agree with the users listed for it.
    InsertRow(conn, "INTRANSAPPROVALSET", {{"SiteID", "S1"}, {"Sys", 21}, {"PK_", 1}});
}

// A cost simulation that passes the approval checks, ADMIN its one approver: the browse
// approves it, copies it and posts it into the budget journal type BJ, batch B1.
void LoadApprovableCostSimulation(sql::Connection& conn, const Calendar& c) {
    // NetAmt 1500 is the amount of the component line alone; the product line of 2700000 is not
    // counted, as in CS-0001. The project is PRJ2, which is open but has Use_Budget 0.
    InsertRow(conn, "INTRANSHDR",
              DocumentHeader("S1", 22, "CS-0004", "CS", kProduction, c,
                             {{"ProjectID", "PRJ2"},
                              {"TrDate", c.curStart},
                              {"TrManualRef", "Screws to approve and post"},
                              {"String1", "PROD"},
                              {"NetAmt", D("1500")}}));
    InsertRow(
        conn, "INTRANSDTL",
        DocumentLine("S1", 22, 1, kIssuedComponent, "SCREW", "L2", "10", "BOX", "120", "10", c,
                     {{"ProjectID", "PRJ2"},
                      {"UnitPrice", D("150")},
                      {"GrossAmt", D("1500")},
                      {"Taxable", D("1500")},
                      {"NetAmt", D("1500")}}));
    // Two chairs at the PLSALE price: 2 * 1350000 = 2700000.
    InsertRow(conn, "INTRANSDTL",
              DocumentLine("S1", 22, 2, kProductReceipt, "CHAIR", "L1", "2", "PCS", "2", "2", c,
                           {{"ProjectID", "PRJ2"},
                            {"DiscPct", D("100")},
                            {"UnitPrice", D("1350000")},
                            {"GrossAmt", D("2700000")},
                            {"Taxable", D("2700000")},
                            {"NetAmt", D("2700000")}}));
    InsertRow(conn, "INTRANSHDRAPPROVAL",
              {{"SiteID", "S1"},
               {"Sys", 22},
               {"ApproverNo", 1},
               {"ApproverID", "ADMIN"},
               {"Approved", 0},
               {"GroupNo", 1}});
    // The document records row PK_ 1, with ADMIN alone, although type CS names set AP2, both of
    // whose rows would bring in CLERK as well. This is what lets one login approve it.
    InsertRow(conn, "INTRANSAPPROVALSET", {{"SiteID", "S1"}, {"Sys", 22}, {"PK_", 1}});
}

// Quotations, sales orders and a purchase order (PSTRANSHDR TransCode 31, 32, 41).
void LoadSalesDocuments(sql::Connection& conn, const Calendar& c) {
    // Sys is counted separately from the stock documents, so S1 with Sys 1 exists in both header
    // tables and means two different documents. SQ-0001 and SO-0001 are named by documents in
    // LoadDocuments. The purchase order has neither project nor customer, both stored as empty
    // text.
    InsertRows(
        conn, "PSTRANSHDR",
        {"SiteID", "Sys", "TRNo", "TRDate", "TransCode", "PeriodID", "EntityID", "ProjectID",
         "CustID", "TRManualRef"},
        {{"S1", 1, "SQ-0001", c.curStart, 31, c.cur, "E1", "PRJ1", "C1", "RFQ hotel lobby"},
         {"S1", 2, "SO-0001", c.curStart, 32, c.cur, "E1", "PRJ1", "C1", "PO GH-4711"},
         {"S1", 3, "SO-0002", c.curStart, 32, c.cur, "E1", "PRJ2", "C2", "Office screws"},
         {"S1", 4, "PO-0001", c.curStart, 41, c.cur, "E1", "", "", "Screws and glue"},
         {"S2", 1, "SQ-S2-0001", c.curStart, 31, c.cur, "E2", "", "C2", "Site 2 quotation"}});
    InsertRows(
        conn, "PSTRANSDTL",
        {"SiteID", "Sys", "LineNo", "ItemID", "LocationID", "QT", "UnitID", "QTY", "Remarks"},
        {{"S1", 1, 1, "CHAIR", "L1", D("20"), "PCS", D("20"), "Lobby chairs"},
         {"S1", 1, 2, "ITM010", "L1", D("5"), "PCS", D("5"), "Side tables"},
         {"S1", 2, 1, "CHAIR", "L1", D("10"), "PCS", D("10"), "Lobby chairs, first lot"},
         {"S1", 2, 2, "ITM020", "L1", D("15"), "KG", D("15"), ""},
         {"S1", 3, 1, "SCREW", "L2", D("3"), "BOX", D("36"), ""},
         {"S1", 4, 1, "SCREW", "L2", D("10"), "CTN", D("1440"), ""},
         {"S1", 4, 2, "GLUE", "L1", D("20"), "KG", D("20"), ""},
         {"S2", 1, 1, "ITM030", "L8", D("2"), "PCS", D("2"), ""}});
}

// A cost simulation of a type that ties its products to sales quotations (CSQ), open for
// entry: its product receipts are priced from the receipt price list PLCSQ (chairs from one
// piece) and may be linked to the lounge quotation SQ-0002 (30 chairs outstanding).
void LoadQuotationCostSimulation(sql::Connection& conn, const Calendar& c) {
    // A list with one item, valid for the same span as the sales prices. It has to be an "S" list
    // like PLSALE, as it prices products.
    InsertRow(conn, "INPRICEMASTER",
              {{"PriceID", "PLCSQ"},
               {"Description", "Quotation budget prices"},
               {"FromDate", c.prevStart},
               {"ToDate", c.farEnd},
               {"Hold_", 0},
               {"SP", "S"},
               {"VersionNo", 1}});
    // The price applies from quantity 1, whereas the component prices start at 0. It is 1500000
    // where PLSALE has 1350000, so the amount on a chair line shows which list it came from.
    InsertRow(conn, "INPRICELIST",
              {{"PriceID", "PLCSQ"},
               {"TOP_ID", "NET30"},
               {"ItemID", "CHAIR"},
               {"UnitID", "PCS"},
               {"Qty", D("1")},
               {"Price", D("1500000")},
               {"CurrencyID", "IDR"},
               {"DiscPct_", 1},
               {"VersionNo", 1}});
    // Sys 5 continues the numbers 1 to 4 that LoadSalesDocuments uses for site S1.
    InsertRow(conn, "PSTRANSHDR",
              {{"SiteID", "S1"},
               {"Sys", 5},
               {"TRNo", "SQ-0002"},
               {"TRDate", c.curStart},
               {"TransCode", 31},
               {"PeriodID", c.cur},
               {"EntityID", "E1"},
               {"ProjectID", "PRJ1"},
               {"CustID", "C1"},
               {"TRManualRef", "RFQ hotel lounge"}});
    // No INTRANSSQ row refers to this quotation, which leaves its full 30 chairs to be linked.
    InsertRow(conn, "PSTRANSDTL",
              {{"SiteID", "S1"},
               {"Sys", 5},
               {"LineNo", 1},
               {"ItemID", "CHAIR"},
               {"LocationID", "L1"},
               {"QT", D("30")},
               {"UnitID", "PCS"},
               {"QTY", D("30")},
               {"Remarks", "Lounge chairs"}});
    // UsePLReceipt together with PriceIDReceipt and TOP_ID2 selects the list for product lines.
    // Component price lists are left unset, so the screws below carry their price directly. There
    // is no product line yet; adding one is what the document is kept open for.
    InsertRow(conn, "INTRANSHDR",
              DocumentHeader("S1", 23, "CS-0003", "CSQ", kProduction, c,
                             {{"ProjectID", "PRJ1"},
                              {"TrDate", c.curStart},
                              {"TrManualRef", "Lounge budget"},
                              {"UsePLReceipt", 1},
                              {"PriceIDReceipt", "PLCSQ"},
                              {"TOP_ID2", "NET30"}}));
    InsertRow(conn, "INTRANSDTL",
              DocumentLine("S1", 23, 1, kIssuedComponent, "SCREW", "L2", "5", "BOX", "60", "5", c,
                           {{"ProjectID", "PRJ1"},
                            {"UnitPrice", D("150")},
                            {"GrossAmt", D("750")},
                            {"Taxable", D("750")},
                            {"NetAmt", D("750")}}));
}

// A stocktake of the main store (some items counted one short) and a revaluation of the
// standard-cost items (every other one 10 % dearer).
void LoadCounts(sql::Connection& conn, const Calendar& c) {
    // Revalue_ separates the two kinds of count order: 0 counts quantities and 1 changes standard
    // costs. Process stays 0, since Insert_INCountResultLot refuses an order where it is 1. The
    // result rows below belong to ST-0001 and RV-0001 by number, while the order added next has
    // none.
    InsertRows(conn, "INCOUNTORDER",
               {"OrderNo", "OrderDate", "Supervisor", "PeriodID", "Process", "Revalue_", "EntityID",
                "SiteID", "OneLotOneRow_"},
               {{"ST-0001", c.today, "Budi Santoso", c.cur, 0, 0, "E1", "S1", 0},
                {"RV-0001", c.today, "Budi Santoso", c.cur, 0, 1, "E1", "S1", 0}});
    // A stocktake of site 1 not prepared yet, to walk the whole road from the browse.
    InsertRows(conn, "INCOUNTORDER",
               {"OrderNo", "OrderDate", "Supervisor", "PeriodID", "Process", "Revalue_", "EntityID",
                "SiteID", "OneLotOneRow_"},
               {{"ST-0002", c.today, "Sari Dewi", c.cur, 0, 0, "E1", "S1", 0}});
    // Every fourth row is counted one short, but not for lot or serial items, whose count has to
    // stay equal to the sum of their lots. The parentheses are needed because the text is pasted
    // into products and differences.
    const std::string counted =
        "(b.EndQty - CASE WHEN i.Lot_ = 0 AND b.r % 4 = 0 THEN 1 ELSE 0 END)";
    // ITM003 shows the result: as fourth row it has tag 0000000004, a balance of 45 and a count of
    // 44, so the difference is -1. In boxes this is 3.6667 against 3.75, a difference of -0.0833.
    // Row numbers are taken after the filter and so run without gaps. The text range ITM001 to
    // ITM030 works because the numbers are padded.
    conn.Execute(
        InsertSelect(
            "INCOUNTRESULT",
            {{"OrderNo", "'ST-0001'"},
             {"ItemID", "b.ItemID"},
             {"LocationID", "b.LocationID"},
             {"CountQty", counted},
             {"BalanceQty", "b.EndQty"},
             {"TagNo", Tag10("b.r")},
             {"CountQty2", SecondQty(counted)},
             {"BalanceQty2", SecondQty("b.EndQty")},
             {"DiscreQty", counted + " - b.EndQty"},
             {"DiscreQty2", SecondQty(counted) + " - " + SecondQty("b.EndQty")}},
            "FROM (SELECT ItemID, LocationID, EndQty, row_number() OVER (ORDER BY ItemID) AS r "
            "FROM INItemBalance WHERE PeriodID = ? AND LocationID = 'L1' AND (ItemID IN "
            "('GLUE', 'MOTOR', 'SCREW', 'WOOD') OR ItemID BETWEEN 'ITM001' AND 'ITM030')) b "
            "JOIN INItem i ON i.ItemID = b.ItemID" +
                kUnitFactors),
        {c.cur});
    // Reads back the results just inserted and adds a row for each lot at the same place in the
    // order's period; items without lots simply find no match. INLot is filled without quantities,
    // so balance and count both come from VINLot, and a lot missing there is left out. Count and
    // balance are the same value, in keeping with the full count of tracked items above.
    conn.Execute(InsertSelect("INCOUNTRESULTLOT",
                              {{"OrderNo", "r.OrderNo"},
                               {"ItemID", "r.ItemID"},
                               {"LocationID", "r.LocationID"},
                               {"LotID", "m.LotID"},
                               {"Expired", "m.Expired"},
                               {"UniqueID1", "m.UniqueID1"},
                               {"UniqueID2", "m.UniqueID2"},
                               {"ManualRef", "m.ManualRef"},
                               {"BalanceQty", "v.Qty"},
                               {"CountQty", "v.Qty"},
                               {"CountQty2", SecondQty("v.Qty")}},
                              "FROM INCountResult r JOIN INCountOrder o ON o.OrderNo = r.OrderNo "
                              "JOIN INLot m ON m.ItemID = r.ItemID AND m.LocationID = r.LocationID "
                              "AND m.PeriodID = o.PeriodID "
                              "JOIN VINLot v ON v.ItemID = m.ItemID AND v.PeriodID = m.PeriodID "
                              "AND v.LocationID = m.LocationID "
                              "AND v.LotID = m.LotID JOIN INItem i ON i.ItemID = r.ItemID" +
                                  kUnitFactors + " WHERE r.OrderNo = 'ST-0001'"));
    // A revaluation works per item, so these rows have costs but neither location nor quantities.
    // ITM011 is row 1 and keeps 3850, while ITM022 is row 2 and goes from 1600 to 1760. Blocked
    // items are left out before numbering, which keeps the tags consecutive.
    conn.Execute(InsertSelect(
        "INCOUNTRESULT",
        {{"OrderNo", "'RV-0001'"},
         {"ItemID", "s.ItemID"},
         {"TagNo", Tag10("s.r")},
         {"oldStdCost", "s.StdCost"},
         {"newStdCost", "CASE WHEN s.r % 2 = 0 THEN round(s.StdCost * 1.1, 4) ELSE s.StdCost END"}},
        "FROM (SELECT ItemID, StdCost, row_number() OVER (ORDER BY ItemID) AS r FROM INItem "
        "WHERE ValueMtd = 'STD' AND Blocked = 0) s"));
}

// Makes the login comparison independent of case. The cast to unsigned char is needed because
// toupper is undefined for negative values, which a plain char can have outside ASCII.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& ch : out) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return out;
}

}  // namespace

// Must use the same year * 100 + month form as MakeCalendar; otherwise the login's period would
// match none of the loaded ones.
std::int32_t PeriodOf(values::Date day) { return day.Year() * 100 + day.Month(); }

// Builds the session values of a demo user from constants, without reading the database. The
// rights it gives have to be kept in step with the rows that LoadOrganisation and
// LoadTransactionTypes write. The period follows the day passed in, so a day in a later month than
// the load day gives a later period than the documents have.
DemoLogin DemoLoginFor(std::string_view login, values::Date today) {
    DemoLogin d;
    // Compared in upper case from here on, so "admin" and "Admin" reach the same branch.
    d.CURRENTLOGIN = Upper(login);
    d.CURRENTSITEID = "S1";
    d.CURRENTENTITYID = "E1";
    d.CURRENTPERIOD = PeriodOf(today);
    d.CCY1 = "IDR";
    d.CCY2 = "USD";
    // Both logins have a right to this type; CLERK's comes from the explicit list in
    // LoadTransactionTypes.
    d.INTRTYPE = "IC";
    if (d.CURRENTLOGIN == "ADMIN") {
        d.CURRENTUSERGROUP = "ADMIN";
        // Sites and entities are given as a from-to pair. ADMIN spans S1 to S2, while CLERK has
        // the same value at both ends and so sees one site and one entity.
        d.SITEID1 = "S1", d.SITEID2 = "S2";
        d.ENTITY1 = "E1", d.ENTITY2 = "E2";
        d.RANGE1 = 1, d.RANGE2 = 5;
        d.CALCULATENETSTOCK = 1;
        d.IMMEDIATEAPPROVE = 1;
    } else if (d.CURRENTLOGIN == "CLERK") {
        d.CURRENTUSERGROUP = "CLERK";
        d.SITEID1 = d.SITEID2 = "S1";
        d.ENTITY1 = d.ENTITY2 = "E1";
        d.RANGE1 = 1, d.RANGE2 = 4;
        d.CALCULATENETSTOCK = 0;
        d.IMMEDIATEAPPROVE = 0;
    } else {
        // Any other name, including an empty one, ends here instead of getting default rights. The
        // message repeats the login as it was typed, not in upper case.
        throw std::invalid_argument("No demo login " + std::string(login) + " (ADMIN or CLERK)");
    }
    return d;
}

// A posted conversion of site 2: its component lines list the layers they took, and its journal
// waits in the ledger.
void LoadPostedConversion(sql::Connection& conn, const Calendar& c) {
    // Written as approved but without Posted, which follows once the values have been worked out.
    InsertRow(conn, "INTRANSHDR",
              DocumentHeader("S2", 3, "IC-S2-0002", "IC2", kProduction, c,
                             {{"TrManualRef", "Site 2 kit"}, {"Approved", 1}}));
    // ITM004 is valued by FIFO and ITM016, divisible by 8, by LIFO, so both ways of taking layers
    // occur. The lines have no cost of their own. Both items have 14 at L8, because their row
    // numbers 6 and 18 in LoadBalances are divisible by 6; if items are added that sort before
    // them, this stock can vanish and the conversion has to use others.
    InsertRow(conn, "INTRANSDTL",
              DocumentLine("S2", 3, 1, kIssuedComponent, "ITM004", "L8", "3", "PCS", "3", "3", c));
    InsertRow(conn, "INTRANSDTL",
              DocumentLine("S2", 3, 2, kIssuedComponent, "ITM016", "L8", "2", "PCS", "2", "2", c));
    InsertRow(conn, "INTRANSDTL",
              DocumentLine("S2", 3, 3, kProductReceipt, "ITM010", "L8", "1", "PCS", "1", "1", c,
                           {{"DiscPct", D("100")}}));
    // Needs all lines in place and the opening layers of LoadOpeningStock in the current period,
    // so it comes after the inserts above and after that loader.
    PostDocumentValues(conn, "S2", 3);
    // Set last, so that the document does not count as posted before its values exist.
    conn.Execute("UPDATE INTransHdr SET Posted = 1 WHERE SiteID = 'S2' AND Sys = 3");
}

// The one entry point that runs the loaders, in an order that many of them need because they
// select from rows written earlier.
void LoadDemoData(sql::Connection& conn, values::Date today) {
    // Checked before anything is written. The loaders insert fixed keys without looking for
    // existing rows, so a second run would collide with the first; as LoadItems fills this table,
    // the count also detects an earlier demo load.
    if (sql::AsInt(conn.Scalar("SELECT count(*) FROM INItem")) > 0)
        throw std::runtime_error(
            "The database already holds items; demo data goes only into an empty database");
    // Computed once, so that all loaders agree on the periods even if the load runs past midnight.
    const Calendar c = MakeCalendar(today);
    // All loaders share one transaction, because the data is of use as a whole only: documents,
    // balances and layers refer to each other across the loaders.
    sql::InTransaction(conn, [&] {
        // First, because balances and rates are derived from the period rows and every document
        // carries a period.
        LoadCalendar(conn, c);
        LoadOrganisation(conn);
        LoadTransactionTypes(conn);
        LoadSetup(conn);
        LoadClassification(conn);
        // Prices, balances, opening lines and counts all select from the items, so they cannot
        // come earlier. The groups, units and accounts that items refer to have been loaded by
        // then.
        LoadItems(conn);
        LoadPrices(conn, c);
        LoadStockPlaces(conn);
        // Needs items, periods and locations, the last for UseLot_, which decides where lots are
        // made.
        LoadBalances(conn, c);
        // Turns the balances into lines, lots and layers, so the balances must have their final
        // quantities by now.
        LoadOpeningStock(conn, c);
        LoadDocuments(conn, c);
        LoadApprovableConversion(conn, c);
        LoadApprovableCostSimulation(conn, c);
        LoadSalesDocuments(conn, c);
        LoadQuotationCostSimulation(conn, c);
        // Takes book quantities from balances and lots, which therefore have to be complete.
        LoadCounts(conn, c);
        LoadPostedConversion(conn, c);
        // The browses show each document's net amount from the values its lines carry.
        for (const sql::Row& h : conn.Execute("SELECT SiteID, Sys FROM INTransHdr").rows)
            FollowDocumentAmount(conn, sql::AsText(h[0]), sql::AsInt(h[1]));
    });
}

}  // namespace database
