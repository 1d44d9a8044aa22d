// Line values, layers and the posting's stock movements; the journal is Journal.cpp's. The
// statements work on the documents of the work table ValuationDoc (each one's period, date, kind
// and second-currency rate): one document, or a range of one site's documents valued at once, so
// that each step is a single set-based statement over the documents' lines. Values are rounded to
// the columns' 4 places at every stored step.
#include "suite/database/Valuation.h"

#include <cassert>
#include <optional>
#include <string>
#include <vector>

#include "platform/values/Text.h"
#include "suite/database/Journal.h"
#include "suite/database/NoJit.h"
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

// A value per inventory unit in the second currency; 0 without a rate.
std::string Second(const std::string& base) {
    return "CASE WHEN v.Rate > 0 THEN round(1.0 * (" + base + ") / v.Rate, 4) ELSE 0 END";
}

// The standard cost of the item in column `item` valid at `date`.
std::string StdCost(const std::string& item, const std::string& date) {
    return "coalesce((SELECT s.StdCost FROM INItemStdCost s WHERE s.ItemID = " + item +
           " AND s.ValidFrom <= " + date +
           " ORDER BY s.ValidFrom DESC LIMIT 1), (SELECT sc.StdCost FROM INItem sc WHERE "
           "sc.ItemID = " +
           item + "), 0)";
}

// What a quantity no layer covers costs: the place's latest layer cost up to the period, else
// the item's purchase price (of `item`, the line's INItem row, where the statement has it).
// `byPeriod` finds the latest layer as the latest period's last one, the same row, which SQLite
// reads in the key's order where the one look-up would sort the period's layers for each line.
std::string Fallback(const std::string& line, const std::string& item = {}, bool byPeriod = false) {
    auto place = [&](const char* f) {
        return std::string(f) + ".ItemID = " + line + ".ItemID AND " + f + ".LocationID = " + line +
               ".LocationID";
    };
    const std::string latest =
        byPeriod ? "SELECT f.COGSUnit FROM INFIFOBalance f WHERE " + place("f") +
                       " AND f.PeriodID = (SELECT max(g.PeriodID) FROM INFIFOBalance g WHERE " +
                       place("g") + " AND g.PeriodID <= v.PeriodID) ORDER BY f.FIFO_ID DESC LIMIT 1"
                 : "SELECT f.COGSUnit FROM INFIFOBalance f WHERE " + place("f") +
                       " AND f.PeriodID <= v.PeriodID ORDER BY f.PeriodID DESC, f.FIFO_ID DESC "
                       "LIMIT 1";
    return "coalesce((" + latest + "), " +
           (item.empty()
                ? "(SELECT fp.Purchase_Price FROM INItem fp WHERE fp.ItemID = " + line + ".ItemID)"
                : item + ".Purchase_Price") +
           ", 0)";
}

// Every line of the document being valued (alias `d`, item `i`), its key bound (site, Sys), so
// that every planner finds the lines by key, not by a scan of every document's lines.
const std::string kAllDocLines =
    "FROM ValuationDoc v CROSS JOIN INTransDtl d LEFT JOIN INItem i ON i.ItemID = d.ItemID "
    "WHERE d.SiteID = ? AND d.Sys = ?";

// The document's key (site, Sys), bound where a statement reads its lines.
using Key = std::vector<sql::Value>;

// Which lines are valued: after one line changed, those of its item (listed in ValuationLine,
// found by key); else all of the document; or all of the documents loaded from a range of Sys.
// Lines of other items keep their values, since a line's value depends only on its own item's
// lines, layers and costs in its own document.
// Lines::Taking: those of the loaded range that take from layers (in ValuationTake), for new
// lines that carry the values of taking none already.
enum class Lines { Item, All, Range, Taking };

// The document's key is bound (site, Sys, and the item when its lines alone are valued), so that
// every planner finds the lines by key and tests the item before anything dearer, whatever it
// guesses of the work tables. A range's lines are found by the key of each of its documents in
// ValuationDoc, the site bound; a bound range of Sys as well would let a planner scan the whole
// range for each document.
std::string DocLines(Lines l) {
    if (l == Lines::All)
        return "FROM ValuationDoc v CROSS JOIN INTransDtl d LEFT JOIN INItem i ON i.ItemID = "
               "d.ItemID WHERE d.SiteID = ? AND d.Sys = ?";
    if (l == Lines::Range || l == Lines::Taking)
        return "FROM ValuationDoc v CROSS JOIN INTransDtl d LEFT JOIN INItem i ON i.ItemID = "
               "d.ItemID WHERE d.SiteID = ? AND d.Sys = v.Sys";
    return "FROM ValuationDoc v CROSS JOIN ValuationLine s CROSS JOIN INTransDtl d LEFT JOIN "
           "INItem i ON i.ItemID = d.ItemID WHERE d.SiteID = ? AND d.Sys = ? AND d.ItemID = ? AND "
           "d.LineNo = s.LineNo";
}
std::string ThisDoc(Lines l) {
    if (l == Lines::Range)
        return "INTransDtl.SiteID = ? AND INTransDtl.Sys IN (SELECT Sys FROM ValuationDoc)";
    if (l == Lines::Taking)
        return "INTransDtl.SiteID = ? AND (INTransDtl.Sys, INTransDtl.LineNo) IN (SELECT Sys, "
               "LineNo FROM ValuationTake)";
    const std::string key = "INTransDtl.SiteID = ? AND INTransDtl.Sys = ?";
    if (l == Lines::All) return key;
    return key +
           " AND INTransDtl.ItemID = ? AND INTransDtl.LineNo IN (SELECT LineNo FROM ValuationLine)";
}

// The loaded document of the line being updated (alias `v`), for the subqueries of a value.
const std::string kLineDoc = "ValuationDoc v WHERE v.Sys = INTransDtl.Sys";

// A value column and what it becomes: a row is written only when one of its values changes.
struct Set {
    std::string column, value;
};

// How lines are written: after one line changed only the rows whose value differs, so that a
// save rewrites what it moved and no more; posting writes every line, as it fixes them all.
enum class Write { Changed, All };

struct Mode {
    Lines lines;
    Write write;
    std::string site;
    std::int64_t sys;  // not with Lines::Range
    sql::Value item;   // with Lines::Item

    // The parameters of DocLines and ThisDoc.
    std::vector<sql::Value> Key() const {
        if (lines == Lines::Range || lines == Lines::Taking) return {site};
        std::vector<sql::Value> key{site, sys};
        if (lines == Lines::Item) key.push_back(item);
        return key;
    }
};

// UPDATE of the document's lines (of `m`) matching `where`.
void UpdateLines(sql::Connection& c, Mode m, const std::vector<Set>& sets,
                 const std::string& where) {
    if (m.write == Write::Changed && m.lines == Lines::Item && c.Backend() == "postgresql") {
        // A server initialises every subquery of a statement on each run, and the test of
        // what changed would repeat each value's: the values are reckoned once per line, on
        // the lines locked as an UPDATE locks them (so of their latest version), and the
        // update writes those that differ, found by the document's key.
        std::string values, set, differs;
        for (std::size_t i = 0; i < sets.size(); ++i) {
            const std::string column = "n." + sets[i].column, value = "n.v" + std::to_string(i);
            values += ", INTransDtl." + sets[i].column + ", " + sets[i].value + " AS v" +
                      std::to_string(i);
            set += (set.empty() ? "" : ", ") + sets[i].column + " = (SELECT " + value +
                   " FROM n WHERE n.LineNo = INTransDtl.LineNo)";
            differs += (differs.empty() ? "" : " OR ") + column + " IS NULL OR " + value +
                       " IS NULL OR " + column + " <> " + value;
        }
        std::vector<sql::Value> params = m.Key();
        params.push_back(m.site);
        params.push_back(m.sys);
        c.Execute("WITH n AS MATERIALIZED (SELECT INTransDtl.LineNo" + values +
                      " FROM INTransDtl WHERE " + ThisDoc(m.lines) + where +
                      " FOR NO KEY UPDATE) UPDATE INTransDtl SET " + set +
                      " WHERE INTransDtl.SiteID = ? AND INTransDtl.Sys = ? AND INTransDtl.LineNo "
                      "= ANY (ARRAY(SELECT n.LineNo FROM n WHERE " +
                      differs + "))",
                  params);
        return;
    }
    std::string set, differs;
    for (const Set& s : sets) {
        set += (set.empty() ? "" : ", ") + s.column + " = " + s.value;
        const std::string column = "INTransDtl." + s.column;
        differs += (differs.empty() ? "" : " OR ") + column + " IS NULL OR (" + s.value +
                   ") IS NULL OR " + column + " <> " + s.value;
    }
    c.Execute("UPDATE INTransDtl SET " + set + " WHERE " + ThisDoc(m.lines) + where +
                  (m.write == Write::Changed ? " AND (" + differs + ")" : std::string()),
              m.Key());
}
const std::string kItemOf = "(SELECT %s FROM INItem ix WHERE ix.ItemID = INTransDtl.ItemID)";

std::string ItemColumn(const std::string& column) {
    std::string s = kItemOf;
    return s.replace(s.find("%s"), 2, column);
}
std::string IsService() { return "coalesce(" + ItemColumn("ix.ItemType") + ", 0) = 3"; }
// The line's item is stock (not a service) valued at standard cost, or by its layers; one
// look-up of the item (an unknown item counts as one valued by its layers).
std::string StockItem(bool std) {
    return std ? "EXISTS (SELECT 1 FROM INItem ix WHERE ix.ItemID = INTransDtl.ItemID AND "
                 "coalesce(ix.ItemType, 0) <> 3 AND upper(trim(coalesce(ix.ValueMtd, ''))) = "
                 "'STD')"
               : "NOT EXISTS (SELECT 1 FROM INItem ix WHERE ix.ItemID = INTransDtl.ItemID AND "
                 "(coalesce(ix.ItemType, 0) = 3 OR upper(trim(coalesce(ix.ValueMtd, ''))) = "
                 "'STD'))";
}

// The work tables, each the columns it is loaded from where it meets stored keys, so that it
// compares with them by key on every backend (text against a case-blind key would not); its
// quantities and costs are exact numbers without a width, as sums of them may be wider.
struct WorkTable {
    const char* name;
    const char* columns;  // after "CREATE TEMP TABLE <name> "
    const char* index;    // the index's columns, or empty
    // On a server, where they differ: a table emptied and filled again by one statement holds
    // no unique key, as its new rows are checked against the old ones still in place.
    const char* serverColumns = nullptr;
    const char* serverIndex = nullptr;
};
const WorkTable kWorkTables[] = {
    // The document; its rate is exact, so that values divided by it round as decimals.
    {"ValuationDoc",
     "AS SELECT h.SiteID, h.Sys, h.PeriodID, h.TrDate, h.TransCode, t.Budget_ AS Budget, "
     "CAST(x.Rate AS NUMERIC) AS Rate FROM INTransHdr h CROSS JOIN ZQTRType t CROSS JOIN ZQXRate "
     "x WHERE 1 = 0",
     "Sys"},
    {"ValuationLine", "(LineNo INTEGER PRIMARY KEY)", "", "(LineNo INTEGER)", "LineNo"},
    // The header amount and the document's sums, for the valuation and for its caller (see
    // FollowHeaderAmount).
    {"ValuationSum",
     "(Amount NUMERIC, Receipts INTEGER, Lines INTEGER, TotalValue NUMERIC, IssuedValue NUMERIC, "
     "IssuedQty NUMERIC, ReceiptValue NUMERIC, ReceiptQty NUMERIC, Shared INTEGER)",
     ""},
    // What each issue line (of its document Sys) takes of which layer; one take of each line
    // (Lead 1) with the sums over all of the line's takes. On SQLite Layer is the layer's rowid.
    {"ValuationTake",
     "AS SELECT Sys, LineNo, ItemID, LocationID, PeriodID, FIFO_ID, CAST(Qty AS NUMERIC) AS Qty, "
     "CAST(COGSUnit AS NUMERIC) AS COGSUnit, CAST(COGSUnit2 AS NUMERIC) AS COGSUnit2, LineNo AS "
     "Lead, CAST(Qty AS NUMERIC) AS LineValue, CAST(Qty AS NUMERIC) AS LineValue2, CAST(Qty AS "
     "NUMERIC) AS LineQty, LineNo AS Layer FROM INFIFOBalance WHERE 1 = 0",
     "Sys, LineNo"},
    // The issue lines of FIFO and LIFO items at places with a layer: each line's place by number,
    // the quantity of the place's issues before the line (q0); the place's need (the sum of its
    // issues) and method (lifo 1) on each, its first line Lead = 1.
    {"ValuationIssue",
     "AS SELECT Sys, LineNo, LineNo AS Place, LineNo AS Lead, ItemID, LocationID, CAST(Qty AS "
     "NUMERIC) AS QTY, CAST(Qty AS NUMERIC) AS q0, CAST(Qty AS NUMERIC) AS need, LineNo AS lifo "
     "FROM INFIFOBalance WHERE 1 = 0",
     "Place, q0"},
    // SQLite's numbering of the places' layers in the method's order (see TakeLayers): each
    // place's layers in a run of Seq, by their rowid.
    {"ValuationLayer",
     "(Seq INTEGER PRIMARY KEY, Place INTEGER, Layer INTEGER, Qty NUMERIC, need NUMERIC)", "",
     "(Seq INTEGER, Place INTEGER, Layer INTEGER, Qty NUMERIC, need NUMERIC)"},
    {"ValuationShare",
     "(LineNo INTEGER, Qty NUMERIC, COGSUnit NUMERIC, Target NUMERIC, FromLast INTEGER, Rounding "
     "NUMERIC)",
     ""},
    // The places a posting moves: the net quantity, whether the item keeps layers, the latest
    // period up to the document's with a balance, and that balance.
    {"ValuationMove",
     "AS SELECT ItemID, LocationID, CAST(Qty AS NUMERIC) AS Qty, PeriodID AS Layered, PeriodID AS "
     "Latest, CAST(Qty AS NUMERIC) AS Opening FROM INFIFOBalance WHERE 1 = 0",
     ""},
    // The places whose layers posting carries into the document's period, from the period
    // PeriodID, and the highest FIFO_ID of a layer left there.
    {"ValuationCarry",
     "AS SELECT ItemID, LocationID, PeriodID, FIFO_ID AS TopID FROM INFIFOBalance WHERE 1 = 0", ""},
};

// The work tables' emptying on a server: the WITH list of one statement that empties them all,
// so that a statement of the caller can follow it and fill them in the same round trip.
std::string WorkCleared() {
    std::string clearAll;
    for (const WorkTable& t : kWorkTables)
        clearAll += std::string(clearAll.empty() ? "WITH " : ", ") + t.name +
                    "Gone AS (DELETE FROM " + t.name + ")";
    return clearAll;
}

// The header's lock on which valuations of one document take turns: the lock its NetAmt update
// takes, so that valuations and postings lock header then lines.
const std::string kHeaderLock =
    "SELECT 1 FROM INTransHdr h WHERE h.SiteID = ? AND h.Sys = ? FOR NO KEY UPDATE";

// The work tables, made where missing; emptied too unless `clear` is false, where the caller
// empties them on a server with its own first statement (WorkCleared). They live with the
// connection. With a document's key (site, Sys), a server also locks its header for the rest of
// the transaction, as an update of it would.
// The statements that make the work tables where missing, each followed by "; ".
std::string WorkMade(bool server) {
    std::string create;
    for (const WorkTable& t : kWorkTables) {
        const std::string name = t.name;
        const char* columns = server && t.serverColumns ? t.serverColumns : t.columns;
        const char* index = server && t.serverIndex ? t.serverIndex : t.index;
        create += "CREATE TEMP TABLE IF NOT EXISTS " + name + " " + columns + "; ";
        if (*index)
            create +=
                "CREATE INDEX IF NOT EXISTS " + name + "Index ON " + name + " (" + index + "); ";
    }
    return create;
}

// On a server: the first columns of a transaction's first valuation read, 1 when the work
// tables are missing, and run-time compilation turned off (see Work).
const std::string kWorkRead =
    "SELECT CASE WHEN to_regclass('pg_temp.valuationcarry') IS NULL THEN 1 ELSE 0 END, "
    "set_config('jit', 'off', true)";

// On a server, the work tables made, after kWorkRead answered that they are missing.
void MakeWork(sql::Connection& c) {
    const std::string create = WorkMade(true);
    assert(create.find('\'') == std::string::npos);
    c.Execute("DO 'BEGIN EXECUTE ''" + create + "''; END'");
}

void Work(sql::Connection& c, bool clear = true, const std::vector<sql::Value>& lock = {}) {
    const bool server = c.Backend() == "postgresql";
    const std::string create = WorkMade(server);
    std::string clearEach;
    for (const WorkTable& t : kWorkTables) clearEach += "DELETE FROM " + std::string(t.name) + "; ";
    if (server) {
        // A table created in a transaction that was rolled back is gone again, so the test is
        // made on every call, not remembered: a plain prepared read, as a block would be
        // compiled again on every run. The same read turns run-time compilation off for the
        // rest of the transaction (see NoJit): the first plans of a session, made for the
        // document at hand, would otherwise compile the statements over a large document's
        // lines, which costs far more than it saves. The block that makes the tables is one
        // quoted text, so that it reaches the server as one statement; its statements hold no
        // quotes of their own. The emptying is one prepared statement, its plan kept by the
        // connection and made again by the server once the tables are new.
        // The header's lock makes valuations of one document take turns: each statement after
        // it reads what the one before committed, so that neither leaves a header amount that
        // misses the other's lines. It is taken before any line, as posting takes its locks.
        const std::string read =
            kWorkRead + (lock.empty() ? std::string() : ", (" + kHeaderLock + ")");
        if (sql::AsInt(c.Scalar(read, lock)) == 1) MakeWork(c);
        if (clear) c.Execute(WorkCleared() + " SELECT 1");
        return;
    }
    // SQLite runs in the process: one statement at a time costs no round trip. The tables are
    // made once per connection (the last one made answers for all), tested on every call.
    const bool made = !c.Execute(
                            "SELECT 1 FROM sqlite_temp_master WHERE type = 'table' AND "
                            "name = 'ValuationCarry'")
                           .Empty();
    for (const std::string& all : {made ? std::string() : create, clearEach})
        for (std::size_t at = 0, end; (end = all.find("; ", at)) != std::string::npos; at = end + 2)
            c.Execute(std::string_view(all).substr(at, end - at));
}

// Which steps of a stock valuation can change the lines of one item (ValueStockLines): its
// issues take layers, its debits the place's cost, or any of its lines the standard cost.
struct Steps {
    bool layers = true, debits = true, standard = true;
};

struct DocKind {
    std::int64_t transCode = 0, budget = 0, period = 0;
    sql::Value lineItem;  // the item of the line asked for with the document, if any
    Steps steps;          // those for the lines of that item
};

// The headers of site ? (alias `h`, their type `t`) into ValuationDoc; the caller adds the rest
// of the condition.
const std::string kLoadDocuments =
    "INSERT INTO ValuationDoc (SiteID, Sys, PeriodID, TrDate, TransCode, Budget, Rate) "
    "SELECT h.SiteID, h.Sys, h.PeriodID, h.TrDate, h.TransCode, coalesce(t.Budget_, 0), "
    "(SELECT x.Rate FROM ZQEntity e JOIN ZQXRate x ON x.XRPeriod = h.XRPeriod AND x.Ccy1 = "
    "e.Ccy1 AND x.Ccy2 = e.Ccy2 WHERE e.EntityID = h.EntityID AND coalesce(e.Ccy2, '') <> '' "
    "AND x.Rate > 0) FROM INTransHdr h LEFT JOIN ZQTRType t ON t.TrType = h.TRType "
    "WHERE h.SiteID = ? AND ";

// 1 where the document of header `h` has a product receipt line, else 0.
const std::string kHasReceipts =
    "coalesce((SELECT 1 FROM INTransDtl r WHERE r.SiteID = h.SiteID AND r.Sys = h.Sys AND "
    "r.TransCode = " +
    KindLiteral(kProductReceipt) + " LIMIT 1), 0)";

// Every line of the document of the line's item (alias `k`), found by the item's key; its
// parameters site, Sys, then the line's site, Sys and number.
const std::string kOfLine =
    " WHERE k.SiteID = ? AND k.Sys = ? AND k.ItemID = (SELECT l.ItemID FROM INTransDtl l WHERE "
    "l.SiteID = ? AND l.Sys = ? AND l.LineNo = ?)";

// The columns answering a line's item (null when the line is gone) and the steps its item's lines
// need (see StepsOf), of site, Sys, line number, then kOfLine's parameters.
const std::string kLineAnswers =
    ", (SELECT ItemID FROM INTransDtl WHERE SiteID = ? AND Sys = ? AND LineNo = ?), (SELECT "
    "max(CASE WHEN coalesce(i.ItemType, 0) = 3 THEN 0 WHEN upper(trim(coalesce(i.ValueMtd, "
    "''))) = 'STD' THEN 4 ELSE 8 END) + max(CASE WHEN k.TransCode IN (" +
    KindLiteral({kCredit, kIssuedComponent}) +
    ") THEN 1 ELSE 0 END) + max(CASE WHEN k.TransCode = " + KindLiteral(kDebit) +
    " THEN 2 ELSE 0 END) FROM INTransDtl k LEFT JOIN INItem i ON i.ItemID = k.ItemID" + kOfLine +
    ")";

std::vector<sql::Value> LineAnswersKey(const std::string& site, std::int64_t sys,
                                       std::int64_t lineNo) {
    return {site, sys, lineNo, site, sys, site, sys, lineNo};
}

// The steps of kLineAnswers' answer: 0 a service, 4 a standard-cost item, 8 any other (a missing
// item too); + 1 where the item has issues, + 2 where it has debits.
Steps StepsOf(const sql::Value& answer) {
    if (sql::IsNull(answer)) return Steps{};
    const std::int64_t steps = sql::AsInt(answer);
    const bool layered = steps >= 8, issues = (steps & 1) != 0, debits = (steps & 2) != 0;
    return {layered && issues, layered && debits, steps >= 4 && !layered};
}

// Loads ValuationDoc and answers its kind; nothing when the document does not exist.
// With `unposted`, a posted document counts as missing. With a line number, the same statement
// answers that line's item (null when the line is gone) and the steps its lines need, and
// ValuationLine lists the document's lines of that item. On a server one statement empties the
// work tables and fills them; `worked` where the caller has made them and taken the header's
// lock in this transaction already.
std::optional<DocKind> LoadDocument(sql::Connection& c, const std::string& site, std::int64_t sys,
                                    bool unposted = false,
                                    std::optional<std::int64_t> lineNo = std::nullopt,
                                    bool worked = false) {
    const bool server = c.Backend() == "postgresql";
    if (!worked) Work(c, !server, {site, sys});
    const std::string load = kLoadDocuments +
                             "h.Sys = ? AND (? = 0 OR coalesce(h.Posted, 0) = 0) "
                             "RETURNING TransCode, Budget, PeriodID";
    const std::vector<sql::Value> loadKey{site, sys, std::int64_t{unposted ? 1 : 0}};
    const std::string listLines =
        "INSERT INTO ValuationLine (LineNo) SELECT k.LineNo FROM INTransDtl k" + kOfLine;
    std::vector<sql::Value> params = loadKey;
    sql::Result r;
    if (!lineNo) {
        r = server ? c.Execute(WorkCleared() + ", doc AS (" + load +
                                   ") SELECT TransCode, Budget, PeriodID FROM doc",
                               params)
                   : c.Execute(load, params);
    } else {
        const std::vector<sql::Value> answers = LineAnswersKey(site, sys, *lineNo),
                                      lines{site, sys, site, sys, *lineNo};
        params.insert(params.end(), answers.begin(), answers.end());
        if (server) {
            params.insert(params.begin() + 3, lines.begin(), lines.end());
            r = c.Execute(WorkCleared() + ", doc AS (" + load + "), listed AS (" + listLines +
                              ") SELECT TransCode, Budget, PeriodID" + kLineAnswers + " FROM doc",
                          params);
        } else {
            r = c.Execute(load + kLineAnswers, params);
            c.Execute(listLines, lines);
        }
    }
    if (r.rows.size() != 1) return std::nullopt;
    DocKind k{sql::AsInt(r.rows[0][0]), sql::AsInt(r.rows[0][1]), sql::AsInt(r.rows[0][2]),
              lineNo ? r.rows[0][3] : sql::Value{}, Steps{}};
    if (lineNo) k.steps = StepsOf(r.rows[0][4]);
    return k;
}

// Documents whose lines are valued each on its own, so that many can be valued at once: not a
// cost simulation (it counts its own amounts) nor an item conversion (its receipts share what
// its issues are worth). Of header `h` and its type `t`.
const std::string kValuedAsSet =
    "coalesce(t.Budget_, 0) <> 1 AND coalesce(h.TransCode, 0) <> " + KindLiteral(kProduction);

// Loads into ValuationDoc the unposted documents of a site's range of Sys that are valued as a
// set; answers whether there are any.
bool LoadRange(sql::Connection& c, const std::string& site, std::int64_t first, std::int64_t last) {
    Work(c);
    return !c.Execute(kLoadDocuments + "h.Sys BETWEEN ? AND ? AND coalesce(h.Posted, 0) = 0 AND " +
                          kValuedAsSet + " RETURNING Sys",
                      {site, first, last})
                .rows.empty();
}

// No row of `rows` (a table and its condition) exists: one look-up by key per row tested. A
// server would otherwise read the whole table into a hash, as it cannot know how few rows the
// work tables hold, and that grows with the history.
std::string Absent(const std::string& rows) {
    return "(SELECT 1 FROM " + rows + " LIMIT 1) IS NULL";
}

// A line (s: its place's number, q0 the place's quantity before it, QTY) takes of a layer (l: its
// place, c0 the quantity before it in the method's order, Qty, the place's total need) the part
// where their ranges overlap: the condition that it takes any, and how much.
const std::string kTakesOfLayer =
    "l.c0 < l.need AND s.Place = l.Place AND s.q0 < l.c0 + l.Qty AND s.q0 + s.QTY > l.c0";
const std::string kTakenOfLayer =
    "round(CASE WHEN s.q0 + s.QTY < l.c0 + l.Qty THEN s.q0 + s.QTY ELSE l.c0 + l.Qty END - CASE "
    "WHEN s.q0 > l.c0 THEN s.q0 ELSE l.c0 END, 4)";

// The layers that the document's issues of FIFO and LIFO items take, into ValuationTake: the
// place's layers of the latest period up to the document's, in the method's order, each line
// taking the next part of them (lines in line order). Each document of a range takes from the
// layers as they stand, as when valued alone. One take of each line (Lead = 1) carries the line's
// sums over all of its takes, so that valuing a line reads one row.
void TakeLayers(sql::Connection& c, const Mode& m) {
    // The issues of FIFO and LIFO items, after DocLines. A place without a layer up to the
    // document's period has no period to take from.
    const std::string issued = " AND d.TransCode IN (" + KindLiteral({kCredit, kIssuedComponent}) +
                               ") AND coalesce(i.ItemType, 0) <> 3 AND "
                               "upper(trim(coalesce(i.ValueMtd, ''))) <> 'STD' AND d.QTY > 0";
    // The lines of the places the issues take from, each with the quantity of its place's issues
    // before it (q0), and the places numbered: from here on lines and layers are sorted and
    // matched by that number, as comparing the case-blind keys themselves costs a server far more
    // than the look-ups by key.
    const std::string place = "PARTITION BY d.Sys, d.ItemID, d.LocationID";
    // A server numbers the places in a row (its Place column is as narrow as LineNo). SQLite,
    // whose windows cost it more than the rest of the statement, names each place by its first
    // line instead (with its document's Sys where a range has many), from the window over the
    // place that the sums need anyway; the places' order does not matter, as each is taken on
    // its own.
    const bool many = m.lines == Lines::Range || m.lines == Lines::Taking;
    const std::string first = "min(d.LineNo) OVER (" + place + ")";
    const std::string placeNumber =
        c.Backend() == "postgresql"
            ? "dense_rank() OVER (ORDER BY d.Sys, d.ItemID, d.LocationID), CASE WHEN "
              "row_number() OVER (" +
                  place + " ORDER BY d.LineNo) = 1 THEN 1 ELSE 0 END"
            : (many ? "d.Sys * 4294967296 + " : "") + first + ", CASE WHEN d.LineNo = " + first +
                  " THEN 1 ELSE 0 END";
    c.Execute(
        "INSERT INTO ValuationIssue (Sys, LineNo, Place, Lead, ItemID, LocationID, QTY, q0, need, "
        "lifo) SELECT d.Sys, d.LineNo, " +
            placeNumber +
            ", d.ItemID, d.LocationID, d.QTY, "
            "round(sum(d.QTY) OVER (" +
            place + " ORDER BY d.LineNo ROWS UNBOUNDED PRECEDING) - d.QTY, 4), sum(d.QTY) OVER (" +
            place +
            "), max(CASE WHEN upper(trim(coalesce(i.ValueMtd, ''))) = 'LIFO' THEN 1 ELSE 0 "
            "END) OVER (" +
            place + ") " + DocLines(m.lines) + issued +
            // On a server within the loaded documents' span of Sys, so that a planner that
            // guesses few of them still reads those lines only, not the site's history (SQLite
            // would scan the span for each document instead); then only places with a live
            // layer up to the document's period. A whole document's places are not tested:
            // reading their layers finds the same (one look-up where posting has carried them),
            // and the test is only worth its look-up where most lines reach no layer.
            (c.Backend() == "postgresql" ? " AND d.Sys BETWEEN (SELECT min(Sys) FROM "
                                           "ValuationDoc) AND (SELECT max(Sys) FROM ValuationDoc)"
                                         : "") +
            (m.lines == Lines::All
                 ? std::string()
                 : " AND NOT " + Absent("INFIFOBalance f WHERE f.ItemID = d.ItemID AND "
                                        "f.LocationID = d.LocationID AND f.PeriodID <= "
                                        "v.PeriodID AND f.Qty > 0")),
        m.Key());
    if (c.Changes() == 0) return;  // no issue reaches a layer: nothing is taken
    // What each line takes, from the place's layers in the method's order with the quantity
    // before each (c0), as the part of them that overlaps the line's own range of the place's
    // issues, found by the place's number; each row with its line's sums.
    // SQLite's takes keep the layer's rowid (Layer), for posting to update it by.
    const bool server = c.Backend() == "postgresql";
    const std::string take =
        "take AS (SELECT s.Sys, s.LineNo, l.ItemID, l.LocationID, l.PeriodID, "
        "l.FIFO_ID, " +
        kTakenOfLayer + " AS Qty, l.COGSUnit, l.COGSUnit2" + (server ? "" : ", l.Layer") +
        " FROM lay l CROSS JOIN ValuationIssue s WHERE " + kTakesOfLayer +
        ") "
        "SELECT Sys, LineNo, ItemID, LocationID, PeriodID, FIFO_ID, Qty, COGSUnit, COGSUnit2";
    const std::string sums =
        ", CASE WHEN row_number() OVER (PARTITION BY Sys, LineNo) = 1 THEN 1 ELSE 0 END, "
        "sum(Qty * COGSUnit) OVER (PARTITION BY Sys, LineNo), sum(Qty * COGSUnit2) OVER "
        "(PARTITION BY Sys, LineNo), sum(Qty) OVER (PARTITION BY Sys, LineNo) FROM take WHERE Qty "
        "> 0";
    const std::string into =
        "INSERT INTO ValuationTake (Sys, LineNo, ItemID, LocationID, PeriodID, FIFO_ID, Qty, "
        "COGSUnit, COGSUnit2, Lead, LineValue, LineValue2, LineQty" +
        std::string(server ? "" : ", Layer") + ") ";
    // A layer's columns as the takes carry them.
    const std::string layer =
        "f.ItemID, f.LocationID, f.PeriodID, f.FIFO_ID, f.Qty, coalesce(f.COGSUnit, 0) AS "
        "COGSUnit, coalesce(f.COGSUnit2, 0) AS COGSUnit2";
    if (!server) {
        // SQLite's window over every layer of the places costs several times the sort alone:
        // the places' layers are numbered in the method's order instead (the date, the
        // backend's own place for a layer without one, then FIFO_ID), in a work table of their
        // rowids, and each place is walked from its first layer until its issues are covered,
        // reading only the layers they take. Each place's latest period up to the document's is
        // looked up once (MATERIALIZED: it would be repeated for each of its layers); FIFO and
        // LIFO places apart, so that each sorts by plain columns.
        for (const bool lifo : {false, true})
            c.Execute(
                std::string(
                    "INSERT INTO ValuationLayer (Place, Layer, Qty, need) WITH lp AS "
                    "MATERIALIZED (SELECT p.Place, p.ItemID, p.LocationID, p.need, (SELECT "
                    "f.PeriodID FROM INFIFOBalance f WHERE f.ItemID = p.ItemID AND f.LocationID = "
                    "p.LocationID AND f.PeriodID <= (SELECT v.PeriodID FROM ValuationDoc v WHERE "
                    "v.Sys = p.Sys) ORDER BY f.PeriodID DESC LIMIT 1) AS PeriodID FROM "
                    "ValuationIssue p WHERE p.Lead = 1 AND p.lifo = ") +
                (lifo ? "1" : "0") +
                ") SELECT lp.Place, f.rowid, f.Qty, lp.need FROM lp CROSS JOIN INFIFOBalance f "
                "WHERE f.ItemID = lp.ItemID AND f.PeriodID = lp.PeriodID AND f.LocationID = "
                "lp.LocationID AND f.Qty > 0 ORDER BY lp.Place, " +
                (lifo ? "f.FIFO_Date DESC, f.FIFO_ID DESC" : "f.FIFO_Date, f.FIFO_ID"));
        // A place's first layer is the one whose Seq follows another place's (a run's start),
        // found in one pass where grouping by place would sort every layer; places in order.
        c.Execute(into +
                  "WITH RECURSIVE walk (Seq, Place, Layer, Qty, need, c0) AS (SELECT * "
                  "FROM (SELECT r.Seq, r.Place, r.Layer, r.Qty, r.need, 0 FROM ValuationLayer r "
                  "LEFT JOIN ValuationLayer b ON b.Seq = r.Seq - 1 WHERE b.Place IS NOT r.Place "
                  "ORDER BY r.Place) UNION ALL SELECT r.Seq, r.Place, r.Layer, r.Qty, r.need, "
                  "round(w.c0 + w.Qty, 4) FROM walk w CROSS JOIN ValuationLayer r WHERE "
                  "round(w.c0 + w.Qty, 4) < w.need AND r.Seq = w.Seq + 1 AND r.Place = w.Place), "
                  "lay AS (SELECT w.Place, w.need, w.c0, w.Layer, " +
                  layer + " FROM walk w CROSS JOIN INFIFOBalance f WHERE f.rowid = w.Layer), " +
                  take + ", 0, NULL, NULL, NULL, Layer FROM take WHERE Qty > 0");
        // The line's sums onto one of its takes: SQLite's window over the takes costs more than
        // grouping them by the table's index.
        c.Execute(
            "UPDATE ValuationTake SET Lead = 1, LineValue = g.LineValue, LineValue2 = "
            "g.LineValue2, LineQty = g.LineQty FROM (SELECT min(rowid) AS id, sum(Qty * COGSUnit) "
            "AS LineValue, sum(Qty * COGSUnit2) AS LineValue2, sum(Qty) AS LineQty FROM "
            "ValuationTake GROUP BY Sys, LineNo) g WHERE ValuationTake.rowid = g.id");
        return;
    }
    // On a server each look-up by a case-blind key costs far more than the rest: a place's
    // layers are read in the document's own period, where posting has carried them, and only a
    // place with no live layer there looks its latest period up, then reads that. The running
    // quantity is a window by the place's number, FIFO and LIFO places apart so that each sorts
    // by plain columns. MATERIALIZED: each look-up once.
    auto layers = [&](bool lifo) {
        return std::string(
                   "SELECT a.Place, a.need, a.ItemID, a.LocationID, a.PeriodID, "
                   "a.FIFO_ID, a.Qty, a.COGSUnit, a.COGSUnit2, round(sum(a.Qty) OVER "
                   "(PARTITION BY a.Place ORDER BY ") +
               (lifo ? "a.FIFO_Date DESC, a.FIFO_ID DESC" : "a.FIFO_Date, a.FIFO_ID") +
               " ROWS UNBOUNDED PRECEDING) - a.Qty, 4) AS c0 FROM live a WHERE a.lifo = " +
               (lifo ? "1" : "0");
    };
    c.Execute(into +
              "WITH lp AS MATERIALIZED (SELECT p.Place, p.ItemID, p.LocationID, p.lifo, p.need, "
              "v.PeriodID FROM ValuationIssue p CROSS JOIN ValuationDoc v WHERE p.Lead = 1 AND "
              "v.Sys = p.Sys), "
              "here AS MATERIALIZED (SELECT lp.Place, lp.lifo, lp.need, f.FIFO_Date, " +
              layer +
              " FROM lp CROSS JOIN INFIFOBalance f WHERE f.ItemID = lp.ItemID AND f.PeriodID = "
              "lp.PeriodID AND f.LocationID = lp.LocationID AND f.Qty > 0), "
              "back AS MATERIALIZED (SELECT lp.Place, lp.ItemID, lp.LocationID, lp.lifo, "
              "lp.need, (SELECT f.PeriodID FROM INFIFOBalance f WHERE f.ItemID = lp.ItemID AND "
              "f.LocationID = lp.LocationID AND f.PeriodID <= lp.PeriodID ORDER BY f.PeriodID "
              "DESC LIMIT 1) AS PeriodID FROM lp WHERE NOT EXISTS (SELECT 1 FROM here h WHERE "
              "h.Place = lp.Place)), "
              "live AS (SELECT * FROM here UNION ALL SELECT b.Place, b.lifo, b.need, "
              "f.FIFO_Date, " +
              layer +
              " FROM back b CROSS JOIN INFIFOBalance f WHERE f.ItemID = b.ItemID AND f.PeriodID "
              "= b.PeriodID AND f.LocationID = b.LocationID AND f.Qty > 0), "
              "lay AS (" +
              layers(false) + " UNION ALL " + layers(true) + "), " + take + sums);
}

// The lines (d, with its item i) that FIFO and LIFO valuation prices from the layers: issues and
// credits of stock items not kept at standard cost.
std::string LayeredIssues() {
    return " AND d.TransCode IN (" + KindLiteral({kCredit, kIssuedComponent}) +
           ") AND coalesce(i.ItemType, 0) <> 3 AND upper(trim(coalesce(i.ValueMtd, ''))) <> 'STD'";
}

// The issues of FIFO and LIFO items at what they take from the layers, and any quantity beyond
// them at the fallback cost. The lines are joined with their first take once, the lines of
// Lines::Taking found from their takes, instead of summing each line's takes per value.
void ValueLayerIssues(sql::Connection& c, Mode w) {
    const std::string kinds = LayeredIssues();
    // The line (alias v: its document's period and rate beside it, for the fallback cost).
    const std::string columns =
        "SELECT d.Sys, d.LineNo, d.ItemID, d.LocationID, d.QTY, v.PeriodID, v.Rate, "
        "i.Purchase_Price ";
    const std::string lines =
        w.lines == Lines::Taking
            ? columns +
                  "FROM ValuationTake t CROSS JOIN ValuationDoc v CROSS JOIN INTransDtl d LEFT "
                  "JOIN INItem i ON i.ItemID = d.ItemID WHERE t.Lead = 1 AND v.Sys = t.Sys AND "
                  "d.SiteID = ? AND d.Sys = t.Sys AND d.LineNo = t.LineNo" +
                  kinds
            : columns + DocLines(w.lines) + kinds;
    const std::string fb = Fallback("v", "v");
    // The quantity no layer covers, at `cost`; the fallback cost is looked up only for a line
    // that has such a quantity.
    const std::string short_ = "(v.QTY - coalesce(t.LineQty, 0))";
    auto uncovered = [&](const std::string& cost) {
        return "CASE WHEN " + short_ + " = 0 THEN 0 ELSE " + short_ + " * " + cost + " END";
    };
    auto value = [&](const std::string& taken, const std::string& cost, const std::string& none) {
        return "CASE WHEN v.QTY > 0 THEN round(1.0 * (coalesce(" + taken + ", 0) + " +
               uncovered(cost) + ") / v.QTY, 4) ELSE " + none + " END";
    };
    std::string differs;
    for (const char* column : {"COGSUnit", "COGSUnit2"})
        differs += std::string(differs.empty() ? "" : " OR ") + "INTransDtl." + column +
                   " IS NULL OR u." + column + " IS NULL OR INTransDtl." + column + " <> u." +
                   column;
    std::vector<sql::Value> params = w.Key();
    for (const sql::Value& v : w.Key()) params.push_back(v);
    c.Execute(
        "UPDATE INTransDtl SET COGSUnit = u.COGSUnit, COGSUnit2 = u.COGSUnit2 FROM (SELECT "
        "v.Sys, v.LineNo, " +
            value("t.LineValue", fb, "round(" + fb + ", 4)") + " AS COGSUnit, " +
            value("t.LineValue2", Second(fb), Second(fb)) + " AS COGSUnit2 FROM (" + lines +
            ") v LEFT JOIN ValuationTake t ON t.Sys = v.Sys AND t.LineNo = v.LineNo AND "
            "t.Lead = 1) u WHERE " +
            ThisDoc(w.lines) + " AND INTransDtl.Sys = u.Sys AND INTransDtl.LineNo = u.LineNo" +
            (w.write == Write::Changed ? " AND (" + differs + ")" : std::string()),
        params);
}

// Standard-cost lines; an adjustment's line that carries a cost keeps it.
void ValueStandardLines(sql::Connection& c, Mode w) {
    const std::string std = " AND INTransDtl.TransCode IN (" +
                            KindLiteral({kDebit, kCredit, kIssuedComponent}) + ") AND " +
                            StockItem(true);
    // The second currency from the new cost, in the same statement.
    const std::string cost = "CASE WHEN v.TransCode IN (" + KindLiteral({kDebit, kCredit}) +
                             ") AND coalesce(INTransDtl.COGSUnit, 0) <> 0 THEN "
                             "INTransDtl.COGSUnit ELSE round(" +
                             StdCost("INTransDtl.ItemID", "v.TrDate") + ", 4) END";
    UpdateLines(c, w,
                {{"COGSUnit", "(SELECT " + cost + " FROM " + kLineDoc + ")"},
                 {"COGSUnit2", "(SELECT " + Second(cost) + " FROM " + kLineDoc + ")"}},
                std);
}

// Debits of other items keep a cost they carry, else take the place's latest layer cost.
void ValueDebits(sql::Connection& c, Mode w) {
    // A line lacking either value gets it, the second currency from the cost it ends with.
    const std::string cost = "CASE WHEN coalesce(INTransDtl.COGSUnit, 0) = 0 THEN round(" +
                             Fallback("INTransDtl") + ", 4) ELSE INTransDtl.COGSUnit END";
    UpdateLines(
        c, w,
        {{"COGSUnit", "(SELECT " + cost + " FROM " + kLineDoc + ")"},
         {"COGSUnit2", "(SELECT CASE WHEN coalesce(INTransDtl.COGSUnit2, 0) = 0 THEN " +
                           Second(cost) + " ELSE INTransDtl.COGSUnit2 END FROM " + kLineDoc + ")"}},
        " AND INTransDtl.TransCode = " + KindLiteral(kDebit) +
            " AND (coalesce(INTransDtl.COGSUnit, 0) = 0 OR coalesce(INTransDtl.COGSUnit2, "
            "0) = 0) AND " +
            StockItem(false));
}

// The receipts' values (quantity x unit cost, to the 4th decimal) and the last one's residue
// make up exactly the share of the issued value they were given. Summed as decimals here, not by
// the database, over the rows the share's insert returned (Qty, COGSUnit, Target, FromLast,
// Rounding), so that the check costs no statement.
[[maybe_unused]] bool ReceiptsCarryTheirShare(const sql::Result& shares) {
    values::Decimal received = values::Decimal::Wide(8), target = values::Decimal::Wide(4),
                    residue = values::Decimal::Wide(4);
    if (shares.rows.empty()) return true;
    for (const sql::Row& row : shares.rows) {
        received += sql::AsDecimal(row[0]) * sql::AsDecimal(row[1]);
        target = sql::AsDecimal(row[2]);
        if (sql::AsInt(row[3]) == 1) residue = sql::AsDecimal(row[4]);
    }
    return received.Rounded(4) + residue == target;
}

// Product receipts share the issued value (ValuationSum's, which for a conversion is its
// header amount); the last one carries the rounding residue. Every receipt is shared again,
// since a change of any line can move the issued value or the shares. ValuationSum's TotalValue
// and receipts' sums are then no longer those of the stored lines: Shared says so.
// With `ends`, the caller's levels all commit right after it (see Connection::ExecuteLast).
void ShareReceipts(sql::Connection& c, Mode w, bool ends = false) {
    w.lines = Lines::All;  // every receipt, whatever item's line changed
    [[maybe_unused]] const sql::Result shares = c.Execute(
        "INSERT INTO ValuationShare (LineNo, Qty, COGSUnit, Target, FromLast, Rounding) "
        "WITH iv AS (SELECT Amount AS val FROM ValuationSum), "
        "rc AS (SELECT d.LineNo, d.QTY, coalesce(d.DiscPct, 0) AS pct, sum(coalesce(d.DiscPct, "
        "0)) OVER () AS tp, sum(d.QTY) OVER () AS tq, row_number() OVER (ORDER BY d.LineNo "
        "DESC) AS fromLast " +
            DocLines(Lines::All) + " AND d.TransCode = " + KindLiteral(kProductReceipt) +
            " AND coalesce(i.ItemType, 0) <> 3 AND d.QTY > 0), "
            "sh AS (SELECT rc.LineNo, rc.QTY, round(1.0 * CASE WHEN rc.tp > 0 THEN round(1.0 * "
            "iv.val * rc.pct / 100, 4) ELSE round(1.0 * iv.val * rc.QTY / rc.tq, 4) END / rc.QTY, "
            "4) AS COGSUnit, CASE WHEN rc.tp > 0 THEN round(1.0 * iv.val * rc.tp / 100, 4) ELSE "
            "iv.val END AS Target, rc.fromLast FROM rc CROSS JOIN iv) "
            // The last receipt carries what the rounded values miss of the target.
            "SELECT LineNo, QTY, COGSUnit, Target, fromLast, CASE WHEN fromLast = 1 THEN "
            "round(Target - round(sum(QTY * COGSUnit) OVER (), 4), 4) ELSE 0 END FROM sh "
            "RETURNING Qty, COGSUnit, Target, FromLast, Rounding",
        w.Key());
    assert(ReceiptsCarryTheirShare(shares) && "a document's receipts add up to its issue value");
    const std::string receipts =
        " AND INTransDtl.TransCode = " + KindLiteral(kProductReceipt) + " AND NOT " + IsService();
    const std::string share =
        "coalesce((SELECT s.COGSUnit FROM ValuationShare s WHERE s.LineNo = INTransDtl.LineNo), 0)";
    UpdateLines(c, w,
                {{"COGSUnit", share},
                 {"Rounding",
                  "coalesce((SELECT s.Rounding FROM ValuationShare s WHERE s.LineNo = "
                  "INTransDtl.LineNo), 0)"},
                 {"COGSUnit2", "(SELECT " + Second(share) + " FROM ValuationDoc v)"}},
                receipts);
    const std::string shared = "UPDATE ValuationSum SET Shared = 1";
    if (ends)
        c.ExecuteLast(shared, {});
    else
        c.Execute(shared);
}

// A budget line counts at its net amount per inventory unit, in the document's currency.
void ValueBudgetLines(sql::Connection& c, Mode w) {
    UpdateLines(c, w,
                {{"COGSUnit",
                  "CASE WHEN coalesce(INTransDtl.QTY, 0) <> 0 THEN round(1.0 * "
                  "coalesce(INTransDtl.NetAmt, 0) / INTransDtl.QTY, 4) ELSE 0 END"},
                 {"COGSUnit2", "0"}},
                " AND NOT " + IsService());
}

// The insert into ValuationSum of the document's sums (see FollowHeaderAmount), over the lines
// of `from` (DocLines(Lines::All) or one like it), each at its cost `cost`.
std::string HeaderSums(const std::string& cost, const std::string& from) {
    const std::string issued = KindLiteral(kIssuedComponent),
                      receipt = KindLiteral(kProductReceipt);
    const std::string value_ = "coalesce(d.QTY, 0) * coalesce(" + cost + ", 0)";
    // A line's value for the form's sums: a service its taxable amount and rounding, a stock item
    // its quantity at cost; a line whose item is missing has none.
    const std::string value =
        "CASE WHEN i.ItemID IS NULL THEN NULL WHEN i.ItemType = 3 THEN coalesce(d.Taxable, 0) + "
        "coalesce(d.Rounding, 0) ELSE " +
        value_;
    return "INSERT INTO ValuationSum (Amount, Receipts, Lines, TotalValue, IssuedValue, IssuedQty, "
           "ReceiptValue, ReceiptQty, Shared) SELECT round(coalesce(sum(CASE WHEN "
           "v.Budget = 1 THEN CASE WHEN d.TransCode = " +
           issued +
           " THEN coalesce(d.NetAmt, 0) ELSE 0 END WHEN "
           "v.TransCode = " +
           KindLiteral(kProduction) + " AND d.TransCode <> " + issued +
           " THEN 0 WHEN coalesce(i.ItemType, 0) = 3 THEN "
           "coalesce(d.Taxable, 0) + coalesce(d.Rounding, 0) ELSE round(" +
           value_ + ", 4) END), 0), 4), coalesce(sum(CASE WHEN d.TransCode = " + receipt +
           " THEN 1 ELSE 0 END), 0), count(*), " +
           // TotalValue: every line, receipts with their rounding.
           "round(sum(CASE WHEN i.ItemType = 3 THEN coalesce(d.Taxable, 0) + "
           "coalesce(d.Rounding, 0) ELSE " +
           value_ + " + CASE WHEN d.TransCode = " + receipt +
           " THEN coalesce(d.Rounding, 0) ELSE 0 END END), 4), sum(CASE WHEN d.TransCode = " +
           issued + " THEN " + value + " END END), sum(CASE WHEN d.TransCode = " + issued +
           " THEN coalesce(d.QT, 0) END), sum(CASE WHEN d.TransCode = " + receipt + " THEN " +
           value + " + coalesce(d.Rounding, 0) END END), sum(CASE WHEN d.TransCode = " + receipt +
           " THEN coalesce(d.QT, 0) END), 0 " + from;
}

// The header's update to the amount of ValuationSum's insert `s`, on a server in the same
// statement (see FollowHeaderAmount).
const std::string kHeaderFollows =
    "h AS (UPDATE INTransHdr SET NetAmt = (SELECT Amount FROM s) WHERE SiteID = ? AND Sys = ? AND "
    "(NetAmt IS NULL OR NetAmt <> (SELECT Amount FROM s))) SELECT Receipts FROM s";

// The header's net amount: a conversion's issued value, a cost simulation's component net
// amounts, any other document's line values; summed in one pass over the document's lines into
// ValuationSum with the number of its receipt lines, and written only when it changed.
// Returns that number. The same pass leaves there what the header form shows of the lines, each
// summed as the form would sum them: their number, the value of every line (TotalValue), and the
// value and quantity of the issued components and of the product receipts.
std::int64_t FollowHeaderAmount(sql::Connection& c, const std::string& site, std::int64_t sys) {
    const std::string insert = HeaderSums("d.COGSUnit", DocLines(Lines::All));
    if (c.Backend() == "postgresql") {
        // One round trip: the header takes the amount the insert returns.
        const sql::Result sum =
            c.Execute("WITH s AS (" + insert + " RETURNING Amount, Receipts), " + kHeaderFollows,
                      {site, sys, site, sys});
        return sql::AsInt(sum.rows.at(0).at(0));
    }
    const sql::Result sum = c.Execute(insert + " RETURNING Receipts", {site, sys});
    c.Execute(
        "UPDATE INTransHdr SET NetAmt = (SELECT Amount FROM ValuationSum) WHERE SiteID = ? AND "
        "Sys = ? AND (NetAmt IS NULL OR NetAmt <> (SELECT Amount FROM ValuationSum))",
        {site, sys});
    return sql::AsInt(sum.rows.at(0).at(0));
}

// The values of stock lines other than receipts (of `w`): issues first, from their layers, then
// standard-cost lines and debits.
void ValueStockLines(sql::Connection& c, const Mode& w, const Steps& steps = {}) {
    if (steps.layers) {
        TakeLayers(c, w);
        ValueLayerIssues(c, w);
    }
    if (steps.standard) ValueStandardLines(c, w);
    if (steps.debits) ValueDebits(c, w);
}

// Values the lines of the loaded document (all, or its item's), issues first so that receipts
// share their value; then the header's amount and the receipts' shares from the whole document.
// With `ends`, the caller's levels all commit right after it (see Connection::ExecuteLast).
void ValueLoadedDocument(sql::Connection& c, const DocKind& k, const std::string& site,
                         std::int64_t sys, const sql::Value& item = sql::Value{},
                         bool ends = false) {
    const Lines l = sql::IsNull(item) ? Lines::All : Lines::Item;
    const Mode w{l, l == Lines::Item ? Write::Changed : Write::All, site, sys, item};
    if (k.budget == 1)
        ValueBudgetLines(c, w);
    else
        ValueStockLines(c, w, l == Lines::Item ? k.steps : Steps{});
    const std::int64_t receipts = FollowHeaderAmount(c, site, sys);
    if (k.budget != 1 && k.transCode == kProduction && receipts > 0) ShareReceipts(c, w, ends);
}

// The header amounts of the loaded range, as FollowHeaderAmount gives each of its documents
// (valued as a set, so of none of the kinds that count other amounts): the lines' values, a
// service's `Taxable` + `Rounding`. Summed in one pass over the range's lines, written only
// where they changed; a document without lines comes to 0.
// With `costsOnly` the lines are known to carry no taxable amount or rounding and their services
// no cost, so that each line counts at its quantity times its cost and no item is looked up.
// On a server the lines are bounded by the range of Sys (`first` to `last`) as well, so that a
// planner that guesses few loaded documents still reads only the range, not the site's history;
// SQLite, finding each document's lines by key, would scan the range for each one instead.
void FollowRangeAmounts(sql::Connection& c, const Mode& w, std::int64_t first, std::int64_t last,
                        bool costsOnly = false) {
    const bool server = c.Backend() == "postgresql";
    const std::string line =
        costsOnly ? "round(coalesce(d.QTY, 0) * coalesce(d.COGSUnit, 0), 4)"
                  : "CASE WHEN coalesce(i.ItemType, 0) = 3 THEN coalesce(d.Taxable, 0) + "
                    "coalesce(d.Rounding, 0) ELSE round(coalesce(d.QTY, 0) * coalesce(d.COGSUnit, "
                    "0), 4) END";
    c.Execute("UPDATE INTransHdr SET NetAmt = s.Amount FROM (SELECT v.Sys, round(coalesce(sum(" +
                  line +
                  "), 0), 4) AS Amount FROM ValuationDoc v LEFT JOIN INTransDtl d ON d.SiteID = ? "
                  "AND d.Sys = v.Sys" +
                  (server ? " AND d.Sys BETWEEN ? AND ?" : "") +
                  (costsOnly ? "" : " LEFT JOIN INItem i ON i.ItemID = d.ItemID") +
                  " GROUP BY v.Sys) s WHERE INTransHdr.SiteID = ?" +
                  (server ? " AND INTransHdr.Sys BETWEEN ? AND ?" : "") +
                  " AND INTransHdr.Sys = s.Sys AND (INTransHdr.NetAmt IS NULL OR "
                  "INTransHdr.NetAmt <> s.Amount)",
              server ? std::vector<sql::Value>{w.site, first, last, w.site, first, last}
                     : std::vector<sql::Value>{w.site, w.site});
}

// --- Posting's stock movements --------------------------------------------------------------

// The document's moving lines: `d` the line, `i` its item, `v` the document.
const std::string kMoving = kAllDocLines + " AND d.TransCode IN (" +
                            KindLiteral({kDebit, kCredit, kProductReceipt, kIssuedComponent}) +
                            ") AND coalesce(i.ItemType, 0) <> 3";
const std::string kLayered = " AND upper(trim(coalesce(i.ValueMtd, ''))) <> 'STD'";

// Net movement per item and place: debits and receipts in, credits and issues out; Layered 1
// where the item keeps layers.
const std::string kMoves = "SELECT d.ItemID, d.LocationID, sum(CASE WHEN d.TransCode IN (" +
                           KindLiteral({kDebit, kProductReceipt}) +
                           ") THEN coalesce(d.QTY, 0) "
                           "ELSE -coalesce(d.QTY, 0) END) AS Qty, max(CASE WHEN "
                           "upper(trim(coalesce(i.ValueMtd, ''))) <> 'STD' THEN 1 ELSE 0 END) "
                           "AS Layered " +
                           kMoving + " GROUP BY d.ItemID, d.LocationID";

// Another posted document moves the item at the place in the period of the row `x`.
const std::string kOtherPosted =
    "EXISTS (SELECT 1 FROM INTransDtl od JOIN INTransHdr oh ON oh.SiteID = od.SiteID AND oh.Sys "
    "= od.Sys CROSS JOIN ValuationDoc v WHERE coalesce(oh.Posted, 0) = 1 AND coalesce(oh.Void_, "
    "0) = 0 AND NOT (od.SiteID = v.SiteID AND od.Sys = v.Sys) AND od.TransCode IN (" +
    KindLiteral({kDebit, kCredit, kProductReceipt, kIssuedComponent}) +
    ") "
    "AND od.ItemID = x.ItemID AND od.LocationID = x.LocationID AND oh.PeriodID = x.PeriodID)";

// The places the document moves, found once for the layers and the balances: each one's net
// movement, and its latest balance up to the document's period, looked up once per place.
void FindMoves(sql::Connection& c, const Key& key) {
    if (c.Backend() == "postgresql") {
        // A server reads the latest balance and its period in one look-up, from the key's end.
        c.Execute(
            "INSERT INTO ValuationMove (ItemID, LocationID, Qty, Layered, Latest, Opening) "
            "WITH g AS (" +
                kMoves +
                ") SELECT g.ItemID, g.LocationID, g.Qty, g.Layered, b.PeriodID, "
                "coalesce(b.EndQty, 0) FROM g CROSS JOIN ValuationDoc v LEFT JOIN LATERAL "
                "(SELECT e.PeriodID, e.EndQty FROM INItemBalance e WHERE e.ItemID = "
                "g.ItemID AND e.LocationID = g.LocationID AND e.PeriodID <= v.PeriodID "
                "ORDER BY e.PeriodID DESC LIMIT 1) b ON true",
            key);
        return;
    }
    c.Execute(
        "INSERT INTO ValuationMove (ItemID, LocationID, Qty, Layered, Latest, Opening) "
        "WITH g AS (" +
            kMoves +
            "), m AS MATERIALIZED (SELECT g.ItemID, "
            "g.LocationID, g.Qty, g.Layered, (SELECT e.PeriodID FROM INItemBalance e WHERE "
            "e.ItemID = g.ItemID AND e.LocationID = g.LocationID AND e.PeriodID <= v.PeriodID "
            "ORDER BY e.PeriodID DESC LIMIT 1) AS Latest FROM g CROSS JOIN ValuationDoc v) "
            "SELECT m.ItemID, m.LocationID, m.Qty, m.Layered, m.Latest, coalesce(b.EndQty, 0) "
            "FROM m LEFT JOIN INItemBalance b ON b.ItemID = m.ItemID AND b.LocationID = "
            "m.LocationID AND b.PeriodID = m.Latest",
        key);
}

// Layers of the places the document moves are carried into its period from the latest earlier
// one, as balances are, so that its takes and later postings of the period see them. One trace
// row per place (its highest carried FIFO_ID) tells unposting which layers to remove; the places
// and that FIFO_ID are found once, into ValuationCarry.
void CarryLayers(sql::Connection& c) {
    const bool server = c.Backend() == "postgresql";
    // The highest FIFO_ID of a layer left at the place of `m` in the period of `l`.
    auto top = [](const std::string& m, const std::string& l) {
        return "(SELECT f.FIFO_ID FROM INFIFOBalance f WHERE f.ItemID = " + m +
               ".ItemID AND f.PeriodID = " + l + ".PeriodID AND f.LocationID = " + m +
               ".LocationID AND f.Qty > 0 ORDER BY f.FIFO_ID DESC LIMIT 1)";
    };
    if (server)
        // A server reads the place's latest layer up to the period from the key's end, in one
        // look-up: its period, and its FIFO_ID, the top one where that layer is not used up.
        c.Execute(
            "INSERT INTO ValuationCarry (ItemID, LocationID, PeriodID, TopID) SELECT m.ItemID, "
            "m.LocationID, l.PeriodID, CASE WHEN l.Qty > 0 THEN l.FIFO_ID ELSE " +
            top("m", "l") +
            " END FROM ValuationMove m CROSS JOIN ValuationDoc v CROSS JOIN LATERAL (SELECT "
            "e.PeriodID, e.FIFO_ID, e.Qty FROM INFIFOBalance e WHERE e.ItemID = m.ItemID AND "
            "e.LocationID = m.LocationID AND e.PeriodID <= v.PeriodID ORDER BY e.PeriodID DESC, "
            "e.LocationID DESC, e.FIFO_ID DESC LIMIT 1) l WHERE m.Layered = 1 AND l.PeriodID < "
            "v.PeriodID");
    else
        // SQLite would sort a place's layers to order them by more than the period.
        c.Execute(
            "INSERT INTO ValuationCarry (ItemID, LocationID, PeriodID, TopID) WITH p AS "
            "MATERIALIZED (SELECT m.ItemID, m.LocationID, v.PeriodID AS Period, (SELECT "
            "e.PeriodID FROM INFIFOBalance e WHERE e.ItemID = m.ItemID AND e.LocationID = "
            "m.LocationID AND e.PeriodID <= v.PeriodID ORDER BY e.PeriodID DESC LIMIT 1) AS "
            "PeriodID FROM ValuationMove m CROSS JOIN ValuationDoc v WHERE m.Layered = 1) SELECT "
            "p.ItemID, p.LocationID, p.PeriodID, " +
            top("p", "p") + " FROM p WHERE p.PeriodID < p.Period");
    c.Execute(
        "INSERT INTO INPostedRow (SiteID, Sys, Kind, ItemID, LocationID, PeriodID, LotID, FIFO_ID) "
        "SELECT v.SiteID, v.Sys, 'F', p.ItemID, p.LocationID, v.PeriodID, '', p.TopID FROM "
        "ValuationCarry p CROSS JOIN ValuationDoc v WHERE p.TopID IS NOT NULL");
    // Each place's layers by key: a server would otherwise read every layer of every period into
    // a hash, which grows with the history.
    const std::string layers =
        "INFIFOBalance f WHERE f.ItemID = p.ItemID AND f.PeriodID = p.PeriodID AND f.LocationID "
        "= p.LocationID AND f.Qty > 0";
    const std::string columns =
        "ItemID, PeriodID, LocationID, FIFO_ID, FIFO_Date, Qty, COGSUnit, COGSUnit2, SiteID, Sys, "
        "LineNo";
    const std::string carried =
        "SELECT f.ItemID, v.PeriodID, f.LocationID, f.FIFO_ID, f.FIFO_Date, f.Qty, f.COGSUnit, "
        "f.COGSUnit2, f.SiteID, f.Sys, f.LineNo FROM ValuationCarry p CROSS JOIN ValuationDoc v ";
    if (server) {
        c.Execute("INSERT INTO INFIFOBalance (" + columns + ") " + carried +
                  "CROSS JOIN LATERAL (SELECT * FROM " + layers + " OFFSET 0) f");
        return;
    }
    // SQLite copies the rows of an insert that reads its own table into a table of its own
    // first, and reads them from there: a work table of the same rows costs it less. Emptied
    // again at once, so that it holds no rows between postings (a rollback empties it too).
    c.Execute("CREATE TEMP TABLE IF NOT EXISTS ValuationCarried AS SELECT " + columns +
              " FROM INFIFOBalance WHERE 1 = 0");
    c.Execute("INSERT INTO ValuationCarried (" + columns + ") " + carried + "CROSS JOIN " + layers);
    c.Execute("INSERT INTO INFIFOBalance (" + columns + ") SELECT " + columns +
              " FROM ValuationCarried");
    c.Execute("DELETE FROM ValuationCarried");
}

// What the issues took, recorded per line and taken from the layers of the period and after.
void ConsumeLayers(sql::Connection& c) {
    c.Execute(
        "INSERT INTO INTransFIFODtl (SiteID, Sys, LineNo, FIFO_ID, QT, LocationID, PeriodID, "
        "ItemID, COGSUnit, COGSUnit2) SELECT v.SiteID, v.Sys, t.LineNo, t.FIFO_ID, t.Qty, "
        "t.LocationID, t.PeriodID, t.ItemID, t.COGSUnit, t.COGSUnit2 FROM ValuationTake t CROSS "
        "JOIN ValuationDoc v");
    if (c.Backend() == "postgresql") {
        // A server's look-up by a case-blind key costs more than reading the period's layers
        // once into a hash of the takes.
        c.Execute(
            "UPDATE INFIFOBalance SET Qty = round(INFIFOBalance.Qty - t.Qty, 4) FROM (SELECT "
            "ItemID, LocationID, FIFO_ID, sum(Qty) AS Qty FROM ValuationTake GROUP BY ItemID, "
            "LocationID, FIFO_ID) t WHERE t.ItemID = INFIFOBalance.ItemID AND t.LocationID = "
            "INFIFOBalance.LocationID AND t.FIFO_ID = INFIFOBalance.FIFO_ID AND "
            "INFIFOBalance.PeriodID >= (SELECT PeriodID FROM ValuationDoc)");
        return;
    }
    // Each layer is written by its rowid, where SQLite would scan every layer for the takes: in
    // the period the take's own layer (carried there, or already there, before the take read
    // it), in later ones the layer of the same key, found by key.
    c.Execute(
        "UPDATE INFIFOBalance SET Qty = round(INFIFOBalance.Qty - s.Qty, 4) FROM (SELECT id, "
        "sum(Qty) AS Qty FROM (SELECT t.Layer AS id, t.Qty FROM ValuationTake t UNION ALL SELECT "
        "f.rowid, t.Qty FROM ValuationTake t CROSS JOIN ValuationDoc v CROSS JOIN INFIFOBalance f "
        "WHERE f.ItemID = t.ItemID AND f.LocationID = t.LocationID AND f.FIFO_ID = t.FIFO_ID AND "
        "f.PeriodID > v.PeriodID) GROUP BY id) s WHERE INFIFOBalance.rowid = s.id");
}

// A period's balance is its closing quantity, so the movement reaches the document's period and
// every later one; a place new in the period starts from its latest earlier balance, written
// with the movement.
void MoveBalances(sql::Connection& c) {
    if (c.Backend() == "postgresql")
        c.Execute(
            "UPDATE INItemBalance SET EndQty = round(coalesce(INItemBalance.EndQty, 0) + m.Qty, "
            "4) FROM ValuationMove m WHERE m.ItemID = INItemBalance.ItemID AND m.LocationID = "
            "INItemBalance.LocationID AND INItemBalance.PeriodID >= (SELECT PeriodID FROM "
            "ValuationDoc)");
    else
        // By each place's key and each balance's rowid, where SQLite would scan every balance.
        c.Execute(
            "WITH s AS MATERIALIZED (SELECT b.rowid AS id, m.Qty FROM ValuationMove m CROSS JOIN "
            "ValuationDoc v CROSS JOIN INItemBalance b WHERE b.ItemID = m.ItemID AND b.LocationID "
            "= m.LocationID AND b.PeriodID >= v.PeriodID) UPDATE INItemBalance SET EndQty = "
            "round(coalesce(INItemBalance.EndQty, 0) + s.Qty, 4) FROM s WHERE INItemBalance.rowid "
            "= s.id");
    const std::string fresh =
        "FROM ValuationMove m CROSS JOIN ValuationDoc v WHERE m.Latest IS NULL OR m.Latest < "
        "v.PeriodID";
    c.Execute(
        "INSERT INTO INPostedRow (SiteID, Sys, Kind, ItemID, LocationID, PeriodID, LotID, FIFO_ID) "
        "SELECT v.SiteID, v.Sys, 'B', m.ItemID, m.LocationID, v.PeriodID, '', 0 " +
        fresh);
    c.Execute(
        "INSERT INTO INItemBalance (ItemID, LocationID, PeriodID, EndQty) SELECT m.ItemID, "
        "m.LocationID, v.PeriodID, round(m.Opening + m.Qty, 4) " +
        fresh);
}

// Receipts of FIFO and LIFO items open a layer each, dated with the document, in the period and
// every later one the place has a balance in.
void OpenLayers(sql::Connection& c, const Key& key) {
    c.Execute(
        "INSERT INTO INFIFOBalance (ItemID, PeriodID, LocationID, FIFO_ID, FIFO_Date, Qty, "
        "COGSUnit, COGSUnit2, SiteID, Sys, LineNo) "
        "WITH r AS (SELECT d.LineNo, d.ItemID, d.LocationID, d.QTY, d.COGSUnit, d.COGSUnit2, "
        "(SELECT coalesce(max(f.FIFO_ID), 0) FROM INFIFOBalance f WHERE f.ItemID = d.ItemID AND "
        "f.LocationID = d.LocationID) + row_number() OVER (PARTITION BY d.ItemID, d.LocationID "
        "ORDER BY d.LineNo) AS FIFO_ID " +
            kMoving + kLayered + " AND d.TransCode IN (" + KindLiteral({kDebit, kProductReceipt}) +
            ") AND d.QTY > 0) "
            "SELECT r.ItemID, b.PeriodID, r.LocationID, r.FIFO_ID, v.TrDate, r.QTY, "
            "coalesce(r.COGSUnit, 0), coalesce(r.COGSUnit2, 0), v.SiteID, v.Sys, r.LineNo FROM r "
            "CROSS JOIN ValuationDoc v JOIN INItemBalance b ON b.ItemID = r.ItemID AND "
            "b.LocationID "
            "= r.LocationID AND b.PeriodID >= v.PeriodID",
        key);
}

// The lot master of the period, taking expiry and ids from the lot's latest earlier master.
void RegisterLots(sql::Connection& c, const Key& key) {
    const std::string fresh =
        "FROM (SELECT d.ItemID, d.LocationID, l.LotID, max(l.Expired) AS Expired, "
        "max(l.ManualRef) AS ManualRef FROM ValuationDoc v CROSS JOIN INTransDtl d JOIN "
        "INTransLot l ON l.SiteID = d.SiteID AND l.Sys = d.Sys AND l.LineNo = d.LineNo LEFT "
        "JOIN INItem i ON i.ItemID = d.ItemID WHERE d.SiteID = ? AND d.Sys = ? AND "
        "d.TransCode IN (" +
        KindLiteral({kDebit, kCredit, kProductReceipt, kIssuedComponent}) +
        ") AND coalesce(i.ItemType, 0) <> 3 "
        "AND coalesce(l.LotID, '') <> '' GROUP BY d.ItemID, d.LocationID, l.LotID) k "
        "CROSS JOIN ValuationDoc v "
        "LEFT JOIN INLot p ON p.ItemID = k.ItemID AND p.LocationID = k.LocationID "
        "AND p.LotID = k.LotID AND p.PeriodID = (SELECT max(q.PeriodID) FROM INLot q "
        "WHERE q.ItemID = k.ItemID AND q.LocationID = k.LocationID AND q.LotID = k.LotID "
        "AND q.PeriodID < v.PeriodID) WHERE NOT EXISTS (SELECT 1 FROM INLot x WHERE x.ItemID = "
        "k.ItemID AND x.LocationID = k.LocationID AND x.LotID = k.LotID AND x.PeriodID = "
        "v.PeriodID)";
    c.Execute(
        "INSERT INTO INPostedRow (SiteID, Sys, Kind, ItemID, LocationID, PeriodID, LotID, FIFO_ID) "
        "SELECT v.SiteID, v.Sys, 'L', k.ItemID, k.LocationID, v.PeriodID, k.LotID, 0 " +
            fresh,
        key);
    c.Execute(
        "INSERT INTO INLot (ItemID, PeriodID, LocationID, LotID, Expired, UniqueID1, UniqueID2, "
        "ManualRef) SELECT k.ItemID, v.PeriodID, k.LocationID, k.LotID, coalesce(p.Expired, "
        "k.Expired), coalesce(p.UniqueID1, ''), coalesce(p.UniqueID2, ''), coalesce(p.ManualRef, "
        "k.ManualRef, '') " +
            fresh,
        key);
}

// --- Unposting ------------------------------------------------------------------------------

void RefuseIssuedReceipts(sql::Connection& c, const std::string& site, std::int64_t sys) {
    const sql::Value used = c.Scalar(
        "SELECT min(t.SiteID || '/' || CAST(t.Sys AS TEXT)) FROM INFIFOBalance f JOIN "
        "INTransFIFODtl t ON t.ItemID = f.ItemID AND t.LocationID = f.LocationID AND t.FIFO_ID "
        "= f.FIFO_ID AND t.PeriodID = f.PeriodID WHERE f.SiteID = ? AND f.Sys = ? AND NOT "
        "(t.SiteID = ? AND t.Sys = ?)",
        {site, sys, site, sys});
    if (!sql::IsNull(used))
        throw sql::SqlError(
            "Cannot unpost: stock that this transaction received has been issued since by "
            "transaction " +
            sql::AsText(used));
}

void GiveBackLayers(sql::Connection& c) {
    c.Execute(
        "UPDATE INFIFOBalance SET Qty = round(INFIFOBalance.Qty + t.Qty, 4) FROM (SELECT "
        "t.ItemID, t.LocationID, t.FIFO_ID, sum(t.QT) AS Qty FROM ValuationDoc v CROSS JOIN "
        "INTransFIFODtl t WHERE t.SiteID = v.SiteID AND t.Sys = v.Sys GROUP BY t.ItemID, "
        "t.LocationID, t.FIFO_ID) t WHERE t.ItemID = INFIFOBalance.ItemID AND t.LocationID = "
        "INFIFOBalance.LocationID AND t.FIFO_ID = INFIFOBalance.FIFO_ID AND "
        "INFIFOBalance.PeriodID >= (SELECT PeriodID FROM ValuationDoc)");
    c.Execute(
        "DELETE FROM INTransFIFODtl WHERE SiteID = (SELECT SiteID FROM ValuationDoc) AND Sys = "
        "(SELECT Sys FROM ValuationDoc)");
    c.Execute(
        "DELETE FROM INFIFOBalance WHERE SiteID = (SELECT SiteID FROM ValuationDoc) AND Sys = "
        "(SELECT Sys FROM ValuationDoc)");
}

void GiveBackBalances(sql::Connection& c, const Key& key) {
    c.Execute(
        "UPDATE INItemBalance SET EndQty = round(coalesce(INItemBalance.EndQty, 0) - m.Qty, 4) "
        "FROM (" +
            kMoves +
            ") m WHERE m.ItemID = INItemBalance.ItemID AND m.LocationID = INItemBalance.LocationID "
            "AND INItemBalance.PeriodID >= (SELECT PeriodID FROM ValuationDoc)",
        key);
}

// Rows the posting created go again, unless another posted document of the period moves the
// same item at the same place (then they are its rows too).
void RemoveCreatedRows(sql::Connection& c) {
    const std::string traced =
        "EXISTS (SELECT 1 FROM ValuationDoc v CROSS JOIN INPostedRow r WHERE r.SiteID = "
        "v.SiteID AND r.Sys = v.Sys AND r.Kind = '%k' AND r.ItemID = x.ItemID AND r.LocationID = "
        "x.LocationID AND r.PeriodID = x.PeriodID%m)";
    auto tracedAs = [&](const char* kind, const char* more) {
        std::string s = traced;
        s.replace(s.find("%k"), 2, kind);
        return s.replace(s.find("%m"), 2, more);
    };
    // A place's carried layers are those up to its traced FIFO_ID; layers opened since have
    // higher ones, and the document's own went with GiveBackLayers. They are found from the
    // trace rows, each place's by key, and removed by row id, where a planner would test every
    // layer against the traces.
    const std::string traces =
        "FROM ValuationDoc v CROSS JOIN INPostedRow x %s WHERE x.SiteID = v.SiteID AND x.Sys = "
        "v.Sys AND x.Kind = 'F' AND NOT " +
        kOtherPosted;
    const std::string layers =
        "f.ItemID = x.ItemID AND f.PeriodID = x.PeriodID AND f.LocationID = x.LocationID AND "
        "f.FIFO_ID <= x.FIFO_ID";
    std::string found = traces;
    if (c.Backend() == "postgresql") {
        found.replace(found.find("%s"), 2,
                      "CROSS JOIN LATERAL (SELECT f.ctid AS id FROM INFIFOBalance f WHERE " +
                          layers + " OFFSET 0) f");
        c.Execute("DELETE FROM INFIFOBalance WHERE ctid = ANY (ARRAY(SELECT f.id " + found + "))");
    } else {
        found.replace(found.find("%s"), 2, "CROSS JOIN INFIFOBalance f");
        c.Execute("DELETE FROM INFIFOBalance WHERE rowid IN (SELECT f.rowid " + found + " AND " +
                  layers + ")");
    }
    c.Execute("DELETE FROM INItemBalance AS x WHERE " + tracedAs("B", "") + " AND NOT " +
              kOtherPosted);
    c.Execute("DELETE FROM INLot AS x WHERE " + tracedAs("L", " AND r.LotID = x.LotID") +
              " AND NOT " + kOtherPosted);
    c.Execute(
        "DELETE FROM INPostedRow WHERE SiteID = (SELECT SiteID FROM ValuationDoc) AND Sys = "
        "(SELECT Sys FROM ValuationDoc)");
}

}  // namespace

void LockDocumentValues(sql::Connection& c, const std::string& site, std::int64_t sys) {
    // SQLite locks the whole database for the first write: there is no order to keep.
    if (c.Backend() == "postgresql") c.Execute(kHeaderLock, {site, sys});
}

void ValueDocumentLines(sql::Connection& c, const std::string& site, std::int64_t sys) {
    if (const auto k = LoadDocument(c, site, sys, true)) ValueLoadedDocument(c, *k, site, sys);
}

// The unposted documents of a site's range of Sys that are not valued as a set, in Sys order.
std::vector<std::int64_t> ValuedAlone(sql::Connection& c, const std::string& site,
                                      std::int64_t first, std::int64_t last) {
    std::vector<std::int64_t> alone;
    for (const sql::Row& r :
         c.Execute("SELECT h.Sys FROM INTransHdr h LEFT JOIN ZQTRType t ON t.TrType = h.TRType "
                   "WHERE h.SiteID = ? AND h.Sys BETWEEN ? AND ? AND coalesce(h.Posted, 0) = 0 "
                   "AND NOT (" +
                       kValuedAsSet + ") ORDER BY h.Sys",
                   {site, first, last})
             .rows)
        alone.push_back(sql::AsInt(r[0]));
    return alone;
}

void ValueDocumentRange(sql::Connection& c, const std::string& site, std::int64_t first,
                        std::int64_t last) {
    const std::vector<std::int64_t> alone = ValuedAlone(c, site, first, last);
    if (LoadRange(c, site, first, last)) {
        const Mode w{Lines::Range, Write::All, site, 0, sql::Value{}};
        ValueStockLines(c, w);
        FollowRangeAmounts(c, w, first, last);
    }
    for (const std::int64_t sys : alone) ValueDocumentLines(c, site, sys);
}

CountLineSql LoadCountLines(sql::Connection& c, const std::string& site, std::int64_t first,
                            std::int64_t last, const std::string& line, const std::string& code,
                            std::int64_t firstDebit, std::int64_t firstCredit) {
    (void)LoadRange(c, site, first, last);
    // The value of each kind of line, as the steps of ValueStockLines give a line that carries no
    // cost: a service keeps none; a standard-cost item takes the standard cost of the date
    // (ValueStandardLines); a gain the place's latest layer cost, else the purchase price
    // (ValueDebits); a loss, taking no layer, that same cost in the form ValueLayerIssues gives
    // a line whose layers cover nothing of it, so that the values match to the last bit.
    const std::string fb = Fallback(line, "i", c.Backend() != "postgresql"), qty = line + ".QTY";
    const std::string stdCost = "round(" + StdCost(line + ".ItemID", "v.TrDate") + ", 4)";
    const std::string service = "coalesce(i.ItemType, 0) = 3",
                      std = "upper(trim(coalesce(i.ValueMtd, ''))) = 'STD'",
                      gain = code + " = " + KindLiteral(kDebit);
    auto uncovered = [&](const std::string& cost) {
        return "round(1.0 * (0 + (" + qty + " - 0) * " + cost + ") / " + qty + ", 4)";
    };
    // The document of each side, by the line's side: a server hashes the two rows instead of
    // sorting every line by its document; SQLite looks each line's up by key.
    const std::string join =
        c.Backend() == "postgresql"
            ? " LEFT JOIN (SELECT s.code, v.PeriodID, v.TrDate, v.Rate FROM (SELECT " +
                  KindLiteral(kDebit) + " AS code, ? AS Sys UNION ALL SELECT " +
                  KindLiteral(kCredit) +
                  ", ?) s JOIN ValuationDoc v ON v.Sys = s.Sys) v ON "
                  "v.code = " +
                  code
            : " LEFT JOIN ValuationDoc v ON v.Sys = CASE " + code + " WHEN " + KindLiteral(kDebit) +
                  " THEN ? ELSE ? END";
    return {join,
            "CASE WHEN " + service + " THEN 0 WHEN " + std + " THEN " + stdCost + " WHEN " + gain +
                " THEN round(" + fb + ", 4) ELSE " + uncovered(fb) + " END",
            // Without a rate every kind comes to 0: no cost is looked up for it.
            "CASE WHEN v.Rate > 0 AND NOT " + service + " THEN CASE WHEN " + std + " THEN " +
                Second(stdCost) + " WHEN " + gain + " THEN " + Second("round(" + fb + ", 4)") +
                " ELSE " + uncovered(Second(fb)) + " END ELSE 0 END",
            {firstDebit, firstCredit}};
}

void ValueCountLines(sql::Connection& c, const std::string& site, std::int64_t first,
                     std::int64_t last) {
    const std::vector<std::int64_t> alone = ValuedAlone(c, site, first, last);
    const Mode w{Lines::Range, Write::All, site, 0, sql::Value{}};
    // The lines were written with the values of taking no layer: only a loss at a place with a
    // live layer up to its period changes. On a server it is looked for first, by one key
    // look-up per loss without the items, stopping at the first one found; the layers are taken
    // only if there is one. SQLite passes over such places as fast within the taking itself.
    if (c.Backend() != "postgresql" ||
        !c.Execute("SELECT 1 FROM INTransDtl d JOIN ValuationDoc v ON v.Sys = d.Sys WHERE "
                   "d.SiteID = ? AND d.Sys BETWEEN ? AND ? AND d.TransCode IN (" +
                       KindLiteral({kCredit, kIssuedComponent}) + ") AND d.QTY > 0 AND NOT " +
                       Absent("INFIFOBalance f WHERE f.ItemID = d.ItemID AND f.LocationID = "
                              "d.LocationID AND f.PeriodID <= v.PeriodID AND f.Qty > 0") +
                       " LIMIT 1",
                   {site, first, last})
             .Empty()) {
        TakeLayers(c, w);
        if (!c.Execute("SELECT 1 FROM ValuationTake LIMIT 1").Empty())
            ValueLayerIssues(c, Mode{Lines::Taking, Write::All, site, 0, sql::Value{}});
    }
    FollowRangeAmounts(c, w, first, last, true);
    for (const std::int64_t sys : alone) ValueDocumentLines(c, site, sys);
}

namespace {
std::optional<std::int64_t> ValueItemIssuesAndAmount(sql::Connection& c, const Mode& w, bool ends,
                                                     bool unshared);
}  // namespace

void ValueDocumentLine(sql::Connection& c, const std::string& site, std::int64_t sys,
                       std::int64_t lineNo, bool ends) {
    bool worked = false;
    if (c.Backend() == "postgresql") {
        // One read makes the work tables sure, takes the header's lock (see Work) and answers the
        // document's kind, what the line's item needs and whether a production has receipts. Its
        // answers are of the snapshot before the lock: they only choose the way, and each way
        // reads the lines again after it. Where a FIFO or LIFO item's issues are all its lines
        // need, one statement loads the document and values them (see ValueItemIssuesAndAmount).
        std::vector<sql::Value> params = LineAnswersKey(site, sys, lineNo);
        params.push_back(site);
        params.push_back(sys);
        const sql::Result r = c.Execute(
            kWorkRead + ", h.TransCode, coalesce(t.Budget_, 0)" + kLineAnswers +
                ", CASE WHEN h.TransCode = " + KindLiteral(kProduction) + " THEN " + kHasReceipts +
                " ELSE 0 END FROM INTransHdr h LEFT JOIN ZQTRType t ON t.TrType = h.TRType WHERE "
                "h.SiteID = ? AND h.Sys = ? AND coalesce(h.Posted, 0) = 0 FOR NO KEY UPDATE OF h",
            params);
        if (r.rows.size() == 1) {
            const sql::Row& a = r.rows[0];
            if (sql::AsInt(a[0]) == 1) MakeWork(c);
            worked = true;
            const Steps steps = StepsOf(a[5]);
            if (sql::AsInt(a[3]) != 1 && !sql::IsNull(a[4]) && steps.layers && !steps.debits &&
                !steps.standard) {
                const Mode w{Lines::Item, Write::Changed, site, sys, a[4]};
                // Where no receipt is to be shared, the statement is the last and may carry the
                // commit; it then writes nothing if a production has receipts after all, which
                // the caller values again on the general way. Else the shares' last statement is.
                const bool production = sql::AsInt(a[2]) == kProduction;
                const bool shares = production && sql::AsInt(a[6]) == 1;
                const bool unshared = ends && production && !shares;
                const auto receipts = ValueItemIssuesAndAmount(c, w, ends && !shares, unshared);
                if (receipts) {
                    if (production && *receipts > 0) ShareReceipts(c, w, ends);
                    return;
                }
                if (!unshared) return;  // posted or gone
                // Valued again on the general way, after the commit that went with the
                // statement, which wrote nothing: in a transaction of its own, which locks again.
                c.ResumeAfterLast();
                worked = false;
            }
        }
    }
    // Loaded first, so that the work tables are emptied by every call, a posted document's too.
    const auto k = LoadDocument(c, site, sys, true, lineNo, worked);
    if (!k) return;
    const sql::Value& item = k->lineItem;
    // A line gone (deleted, or a new one given up) or of a cost simulation: every line, since
    // what moved is not known or each line is only a read of its own amounts anyway.
    if (sql::IsNull(item) || k->budget == 1) {
        ValueLoadedDocument(c, *k, site, sys, sql::Value{}, ends);
        return;
    }
    ValueLoadedDocument(c, *k, site, sys, item, ends);
}

namespace {

// After one line of a FIFO or LIFO item changed, where its issues are all that a valuation
// changes of its lines (ValueStockLines' layer steps): the document loaded (as LoadDocument loads
// it, the work tables emptied), the takes, the issues' values and the header's amount in one
// statement on a server, which initialises each plan node on every run, with the same results
// as TakeLayers, ValueLayerIssues and FollowHeaderAmount one after the other. The document and
// its lines of the item (`w.item`) are read where the steps would read ValuationDoc and
// ValuationLine, as rows a statement writes are not visible to its other parts. The takes and
// the line values pass from step to step inside the statement, and the header's sums read the
// issues' new costs from the update's returned rows, as its snapshot shows their old ones; the
// header's lock (see Work) keeps other valuations of the document out until the commit. Each
// fallback cost is looked up once per line. Returns the number of receipts; nothing, having
// written nothing but the emptied work tables, when the document is posted or gone, or with
// `unshared` when it is a production with receipts, whose shares would have to follow. With
// `ends`, the caller's levels all commit right after it (see Connection::ExecuteLast).
std::optional<std::int64_t> ValueItemIssuesAndAmount(sql::Connection& c, const Mode& w, bool ends,
                                                     bool unshared) {
    const std::string kinds = LayeredIssues();
    const std::string load =
        "doc AS (" + kLoadDocuments + "h.Sys = ? AND coalesce(h.Posted, 0) = 0" +
        (unshared ? " AND (coalesce(h.TransCode, 0) <> " + KindLiteral(kProduction) + " OR " +
                        kHasReceipts + " = 0)"
                  : std::string()) +
        " RETURNING PeriodID, Rate, Budget, TransCode)";
    const std::string itemLines =
        " FROM doc v CROSS JOIN INTransDtl d LEFT JOIN INItem i ON i.ItemID = d.ItemID";
    const std::string ofItem = " WHERE d.SiteID = ? AND d.Sys = ? AND d.ItemID = ?" + kinds;
    const std::string place = "PARTITION BY d.LocationID";
    // iss: the issues at places with a live layer up to the period, as ValuationIssue holds them
    // (the item is one, so its places are its locations); lp each place's latest period with a
    // layer; lay that period's layers with the quantity before each in the method's order; take
    // the part of them that each line's range of the place's issues overlaps; t each line's sums.
    const std::string takes =
        "iss AS (SELECT d.LineNo, d.ItemID, d.LocationID, d.QTY, v.PeriodID, dense_rank() OVER "
        "(ORDER BY d.LocationID) AS Place, row_number() OVER (" +
        place + " ORDER BY d.LineNo) AS nth, round(sum(d.QTY) OVER (" + place +
        " ORDER BY d.LineNo ROWS UNBOUNDED PRECEDING) - d.QTY, 4) AS q0, sum(d.QTY) OVER (" +
        place +
        ") AS need, CASE WHEN upper(trim(coalesce(i.ValueMtd, ''))) = 'LIFO' THEN 1 ELSE 0 END "
        "AS lifo" +
        itemLines + ofItem + " AND d.QTY > 0 AND NOT " +
        Absent(
            "INFIFOBalance f WHERE f.ItemID = d.ItemID AND f.LocationID = d.LocationID AND "
            "f.PeriodID <= v.PeriodID AND f.Qty > 0") +
        "), lp AS (SELECT p.Place, p.ItemID, p.LocationID, p.need, p.lifo, (SELECT f.PeriodID "
        "FROM INFIFOBalance f WHERE f.ItemID = p.ItemID AND f.LocationID = p.LocationID AND "
        "f.PeriodID <= p.PeriodID ORDER BY f.PeriodID DESC LIMIT 1) AS PeriodID FROM iss p WHERE "
        "p.nth = 1), lay AS (SELECT lp.Place, lp.need, f.Qty, coalesce(f.COGSUnit, 0) AS "
        "COGSUnit, coalesce(f.COGSUnit2, 0) AS COGSUnit2, round(sum(f.Qty) OVER (PARTITION BY "
        "lp.Place ORDER BY CASE WHEN lp.lifo = 0 THEN f.FIFO_Date END, CASE WHEN lp.lifo = 0 THEN "
        "f.FIFO_ID END, CASE WHEN lp.lifo = 1 THEN f.FIFO_Date END DESC, CASE WHEN lp.lifo = 1 "
        "THEN f.FIFO_ID END DESC ROWS UNBOUNDED PRECEDING) - f.Qty, 4) AS c0 FROM lp CROSS JOIN "
        "INFIFOBalance f WHERE f.ItemID = lp.ItemID AND f.PeriodID = lp.PeriodID AND "
        "f.LocationID = lp.LocationID AND f.Qty > 0), take AS (SELECT s.LineNo, " +
        kTakenOfLayer + " AS Qty, l.COGSUnit, l.COGSUnit2 FROM lay l CROSS JOIN iss s WHERE " +
        kTakesOfLayer +
        "), t AS (SELECT LineNo, sum(Qty * COGSUnit) AS LineValue, sum(Qty * COGSUnit2) AS "
        "LineValue2, sum(Qty) AS LineQty FROM take WHERE Qty > 0 GROUP BY LineNo)";
    // fb: every issue with its takes' sums and its fallback cost; u its values, in the forms of
    // ValueLayerIssues.
    const std::string short_ = "(v.QTY - coalesce(v.LineQty, 0))";
    auto value = [&](const std::string& taken, const std::string& cost, const std::string& none) {
        return "CASE WHEN v.QTY > 0 THEN round(1.0 * (coalesce(" + taken + ", 0) + CASE WHEN " +
               short_ + " = 0 THEN 0 ELSE " + short_ + " * " + cost + " END) / v.QTY, 4) ELSE " +
               none + " END";
    };
    const std::string values =
        "fb AS MATERIALIZED (SELECT v.LineNo, v.QTY, v.Rate, v.LineValue, v.LineValue2, "
        "v.LineQty, " +
        Fallback("v", "v") +
        " AS fb FROM (SELECT d.LineNo, d.ItemID, d.LocationID, d.QTY, v.PeriodID, v.Rate, "
        "i.Purchase_Price, t.LineValue, t.LineValue2, t.LineQty" +
        itemLines + " LEFT JOIN t ON t.LineNo = d.LineNo" + ofItem +
        ") v), u AS (SELECT v.LineNo, " + value("v.LineValue", "v.fb", "round(v.fb, 4)") +
        " AS COGSUnit, " + value("v.LineValue2", Second("v.fb"), Second("v.fb")) +
        " AS COGSUnit2 FROM fb v)";
    std::string differs;
    for (const char* column : {"COGSUnit", "COGSUnit2"})
        differs += std::string(differs.empty() ? "" : " OR ") + "INTransDtl." + column +
                   " IS NULL OR u." + column + " IS NULL OR INTransDtl." + column + " <> u." +
                   column;
    const std::string update =
        "upd AS (UPDATE INTransDtl SET COGSUnit = u.COGSUnit, COGSUnit2 = u.COGSUnit2 FROM u "
        "WHERE INTransDtl.SiteID = ? AND INTransDtl.Sys = ? AND INTransDtl.ItemID = ? AND "
        "INTransDtl.LineNo = u.LineNo AND (" +
        differs + ") RETURNING INTransDtl.LineNo, INTransDtl.COGSUnit)";
    // No sums where the document was not loaded.
    const std::string sums = HeaderSums(
        "CASE WHEN n.LineNo IS NULL THEN d.COGSUnit ELSE n.COGSUnit END",
        "FROM doc v CROSS JOIN INTransDtl d LEFT JOIN INItem i ON i.ItemID = d.ItemID LEFT JOIN "
        "upd n ON n.LineNo = d.LineNo WHERE d.SiteID = ? AND d.Sys = ? HAVING EXISTS (SELECT 1 "
        "FROM doc)");
    std::vector<sql::Value> params{w.site, w.sys};
    for (int i = 0; i < 3; ++i)
        for (const sql::Value& v : w.Key()) params.push_back(v);
    for (int i = 0; i < 2; ++i) {
        params.push_back(w.site);
        params.push_back(w.sys);
    }
    const std::string statement = WorkCleared() + ", " + load + ", " + takes + ", " + values +
                                  ", " + update + ", s AS (" + sums +
                                  " RETURNING Amount, Receipts), " + kHeaderFollows;
    const sql::Result r = ends ? c.ExecuteLast(statement, params) : c.Execute(statement, params);
    if (r.rows.empty()) return std::nullopt;
    return sql::AsInt(r.rows[0][0]);
}

}  // namespace

void FollowDocumentAmount(sql::Connection& c, const std::string& site, std::int64_t sys) {
    if (LoadDocument(c, site, sys)) (void)FollowHeaderAmount(c, site, sys);
}

void PostDocumentValues(sql::Connection& c, const std::string& site, std::int64_t sys) {
    NoJit noJit(c);
    const auto k = LoadDocument(c, site, sys);
    if (!k) throw sql::SqlError("The document does not exist.");
    FindMoves(c, {site, sys});
    CarryLayers(c);
    ValueLoadedDocument(c, *k, site, sys);
    ConsumeLayers(c);
    MoveBalances(c);
    RegisterLots(c, {site, sys});
    OpenLayers(c, {site, sys});
    WritePostingJournal(c, site, sys);
    noJit.Restore();
}

void UnpostDocumentValues(sql::Connection& c, const std::string& site, std::int64_t sys) {
    NoJit noJit(c);
    const auto k = LoadDocument(c, site, sys);
    if (!k) throw sql::SqlError("The document does not exist.");
    RefuseIssuedReceipts(c, site, sys);
    RemovePostingJournal(c, site, sys);
    GiveBackLayers(c);
    GiveBackBalances(c, {site, sys});
    RemoveCreatedRows(c);
    // Unposted again, the lines carry provisional values as before the posting.
    ValueLoadedDocument(c, *k, site, sys);
    noJit.Restore();
}

Decimal StdCostAt(sql::Connection& c, const std::string& item, values::Date date) {
    const sql::Value v = c.Scalar("SELECT round(" + StdCost("?", "?") + ", 4)", {item, date, item});
    return sql::IsNull(v) ? Decimal::FromInt(0) : sql::AsDecimal(v);
}

}  // namespace database
