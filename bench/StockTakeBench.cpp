// What preparing a count list of 1,000,000 balances through IN_StockTake costs beside the bare
// INSERT ... SELECT that writes the same result rows. Both run in turns within one loop on the
// same database, so a busy machine slows both alike; the counters give the ratio of medians.
// With ZK_TEST_DB set the database is a schema of that PostgreSQL server, as the tests make
// theirs, and the bare SQL runs there too.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Median.h"
#include "platform/sql/Connection.h"
#include "platform/sql/ScratchDatabase.h"
#include "suite/database/Fixture.h"
#include "suite/database/Routines.h"
#include "suite/database/Rows.h"

namespace {

// The last `width` digits of the whole number `n`, zero-padded, in SQL both backends read alike.
std::string Padded(const std::string& n, int width) {
    const std::string zeros = "'" + std::string(static_cast<std::size_t>(width), '0') + "'";
    return "substr(" + zeros + " || (" + n + "), length(" + zeros + " || (" + n + ")) - " +
           std::to_string(width - 1) + ")";
}

// A database of its own under `name`: a file in the temporary folder, or a schema of the
// test server.
std::string ScratchPath(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string(name) + std::to_string(::getpid()) + ".db"))
        .string();
}

template <class Step>
double Millis(Step&& step) {
    const auto t0 = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Items() x kLocations balances; ZK_BENCH_COUNT_ITEMS makes the list smaller (a PostgreSQL run of
// the full size takes about 20 minutes).
int Items() {
    static const int n = [] {
        const char* v = std::getenv("ZK_BENCH_COUNT_ITEMS");
        return v && std::atoi(v) > 0 ? std::atoi(v) : 100'000;
    }();
    return n;
}
constexpr int kLocations = 10;

// A scratch database (a temporary file, or a schema of the ZK_TEST_DB server) with the routines,
// site S1, period 202601 and the unit set PCS that both benchmarks' data start from.
class BenchDatabase {
  public:
    explicit BenchDatabase(const char* prefix) : scratch_(ScratchPath(prefix)) {
        std::filesystem::remove(ScratchPath(prefix));
        fx_ = std::make_unique<database::Fixture>(scratch_.Address());
        database::RegisterRoutines(fx_->Conn());
        fx_->Site("S1");
        fx_->Period(202601, 0,
                    {{"StartDate", *values::Date::FromIso("2026-01-01")},
                     {"EndDate", *values::Date::FromIso("2026-01-31")}});
        fx_->UnitSet("PCS", {{"PCS", "1"}});
    }
    ~BenchDatabase() {
        fx_.reset();
        if (!scratch_.OnServer()) std::filesystem::remove(scratch_.Address());
    }
    sql::Connection& Conn() { return fx_->Conn(); }

  protected:
    sql::ScratchDatabase scratch_;
    std::unique_ptr<database::Fixture> fx_;
};

class CountDatabase : public BenchDatabase {
  public:
    CountDatabase() : BenchDatabase("zk_stocktake_bench_") {
        sql::Connection& c = fx_->Conn();
        const std::string seq =
            "WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM "
            "seq WHERE n < ";
        c.Execute(database::detail::InsertSelect(
            "INLOCATION", {{"LocationID", "'L' || " + Padded("n", 2)}, {"WarehouseID", "'S1'"}},
            "FROM seq", seq + std::to_string(kLocations) + ")"));
        c.Execute(database::detail::InsertSelect("INITEM",
                                                 {{"ItemID", "'I' || " + Padded("n", 6)},
                                                  {"Description", "'Item ' || n"},
                                                  {"UnitSetID", "'PCS'"},
                                                  {"Inventory_Unit", "'PCS'"},
                                                  {"ItemType", "1"},
                                                  {"ItemGroupID", "n % 5"}},
                                                 "FROM seq", seq + std::to_string(Items()) + ")"));
        c.Execute(database::detail::InsertSelect("INITEMBALANCE",
                                                 {{"ItemID", "i.ItemID"},
                                                  {"LocationID", "l.LocationID"},
                                                  {"PeriodID", "202601"},
                                                  {"EndQty", "(length(i.ItemID) * 7 + 3) % 50"}},
                                                 "FROM INItem i CROSS JOIN INLocation l"));
        fx_->Insert("INCOUNTORDER", {{"OrderNo", "ST1"},
                                     {"OrderDate", *values::Date::FromIso("2026-01-15")},
                                     {"PeriodID", 202601},
                                     {"SiteID", "S1"},
                                     {"EntityID", "E1"}});
        // The server plans with statistics of the loaded data from the first turn, as it would
        // once its autovacuum has seen them, instead of whenever that happens mid-run; both
        // sides alike.
        if (c.Backend() == "postgresql")
            c.Execute("ANALYZE INItem, INLocation, INWarehouse, INItemBalance, ZQPeriod");
    }
};

CountDatabase& Db() {
    static CountDatabase db;
    return db;
}

void Routine(sql::Connection& c) {
    c.Execute(
        "NoResultCall DBA.IN_StockTake('ST1', '2026-01-15', 0, 0, 0, 0, 0, 0, 0, 0, '', '', '', "
        "'', '2026-01-15', '1', '0', 'z', 0)");
}

// The same rows, every column as the routine writes it, without its ranges and checks: the tags
// numbered in key order, the second quantities 0 as the items have no second unit.
void Bare(sql::Connection& c) {
    c.Begin();
    c.Execute("DELETE FROM INCountResult WHERE OrderNo = 'ST1'");
    c.Execute(
        "INSERT INTO INCountResult (OrderNo, ItemID, LocationID, CountQty, BalanceQty, TagNo, "
        "CountQty2, BalanceQty2, DiscreQty, DiscreQty2) SELECT 'ST1', ItemID, LocationID, 0, q, " +
        Padded("r", 10) +
        ", 0, 0, -q, 0 FROM (SELECT b.ItemID, b.LocationID, b.EndQty AS q, row_number() OVER "
        "(ORDER BY b.ItemID, b.LocationID) AS r FROM INItemBalance b WHERE b.PeriodID = 202601) "
        "n");
    c.Commit();
}

// The same rows with only the columns a bare copy of the balances needs: no tags, no second
// quantities. Its ratio shows what numbering and the second unit cost.
void BareUntagged(sql::Connection& c) {
    c.Begin();
    c.Execute("DELETE FROM INCountResult WHERE OrderNo = 'ST1'");
    c.Execute(
        "INSERT INTO INCountResult (OrderNo, ItemID, LocationID, CountQty, BalanceQty, TagNo, "
        "DiscreQty) SELECT 'ST1', b.ItemID, b.LocationID, 0, b.EndQty, '', -b.EndQty FROM "
        "INItemBalance b WHERE b.PeriodID = 202601");
    c.Commit();
}

// The routine and the bare SQL take turns, the side that goes first alternating; the ratio is
// that of the medians.
void BM_PrepareCountList(benchmark::State& state) {
    sql::Connection& c = Db().Conn();
    std::vector<double> routine, bare, untagged;
    bool routineFirst = true;
    for (auto _ : state) {
        if (routineFirst) {
            routine.push_back(Millis([&] { Routine(c); }));
            bare.push_back(Millis([&] { Bare(c); }));
        } else {
            bare.push_back(Millis([&] { Bare(c); }));
            routine.push_back(Millis([&] { Routine(c); }));
        }
        untagged.push_back(Millis([&] { BareUntagged(c); }));
        routineFirst = !routineFirst;
    }
    const double r = Median(routine), b = Median(bare), u = Median(untagged);
    state.counters["routine_ms"] = r;
    state.counters["bare_ms"] = b;
    state.counters["ratio"] = b > 0 ? r / b : 0;
    state.counters["untagged_ms"] = u;
    state.counters["ratio_untagged"] = u > 0 ? r / u : 0;
    state.counters["rows"] = static_cast<double>(Items() * kLocations);
}
BENCHMARK(BM_PrepareCountList)->Unit(benchmark::kMillisecond)->Iterations(7);

// --- Processing the differences ---------------------------------------------------------------
// IN_ProcessAdjustment on 100,000 differences (half gains, half losses, no lots) beside the bare
// SQL that writes the same documents, lines, line values, numbers and order flags. Each side runs
// in a transaction that is rolled back, so every turn starts from the same count list.

// As many differences as the count list has items: ZK_BENCH_COUNT_ITEMS makes it smaller too.
int Differences() { return Items(); }
constexpr int kMaxLines = 500;
// The even items gain, the odd ones lose; each side fills documents of kMaxLines lines.
int Gains() { return Differences() / 2; }
int DebitDocs() { return (Gains() + kMaxLines - 1) / kMaxLines; }
int CreditDocs() { return (Differences() - Gains() + kMaxLines - 1) / kMaxLines; }

class AdjustmentDatabase : public BenchDatabase {
  public:
    AdjustmentDatabase() : BenchDatabase("zk_adjust_bench_") {
        sql::Connection& c = fx_->Conn();
        fx_->Location("L1", "S1");
        fx_->Insert("ZQTRTYPE", {{"TrType", "ADJ+"}, {"SiteID", "S1"}, {"TransCode", 5}});
        fx_->Insert("ZQTRTYPE", {{"TrType", "ADJ-"}, {"SiteID", "S1"}, {"TransCode", 6}});
        fx_->Insert("GLCOA", {{"COAID", 77}, {"Code", "5100"}, {"EntityID", "E1"}});
        const std::string seq =
            "WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < " +
            std::to_string(Differences()) + ")";
        c.Execute(database::detail::InsertSelect("INITEM",
                                                 {{"ItemID", "'I' || " + Padded("n", 6)},
                                                  {"Description", "'Item ' || n"},
                                                  {"UnitSetID", "'PCS'"},
                                                  {"Inventory_Unit", "'PCS'"},
                                                  {"ItemType", "1"},
                                                  {"Purchase_Price", "2"}},
                                                 "FROM seq", seq));
        fx_->Insert("INCOUNTORDER", {{"OrderNo", "ST1"},
                                     {"OrderDate", *values::Date::FromIso("2026-01-15")},
                                     {"PeriodID", 202601},
                                     {"SiteID", "S1"},
                                     {"EntityID", "E1"}});
        c.Execute(
            database::detail::InsertSelect("INCOUNTRESULT",
                                           {{"OrderNo", "'ST1'"},
                                            {"ItemID", "ItemID"},
                                            {"LocationID", "'L1'"},
                                            {"CountQty",
                                             "CASE WHEN CAST(substr(ItemID, 2) AS INTEGER) % 2 = 0 "
                                             "THEN 12 "
                                             "ELSE 8 END"},
                                            {"BalanceQty", "10"},
                                            {"TagNo", "''"}},
                                           "FROM INItem"));
        // As for the count list: the server plans with statistics of the loaded data, both
        // sides alike.
        if (c.Backend() == "postgresql")
            c.Execute("ANALYZE INItem, INCountResult, INCountResultLot, INCountOrder, ZQTRType");
    }
};

AdjustmentDatabase& Adjustments() {
    static AdjustmentDatabase db;
    return db;
}

void Process(sql::Connection& c) {
    c.Execute(
        "NoResultCall DBA.IN_ProcessAdjustment('S1', 202601, 'E1', 'ST1', '2026-01-15', 'ADJ+', "
        "'ADJ-', '5100', 'ADMIN', 'IDR', '2026-01-16', " +
        std::to_string(kMaxLines) + ", 'DB', 'CR')");
}

// The same documents by hand: the lines numbered per side in key order with their items and
// values (no layers: each at the purchase price, no second currency), the debit documents first;
// the headers with their totals, numbered per type; the number counters and the order's flags.
void BareAdjustment(sql::Connection& c) {
    const std::string debits = std::to_string(DebitDocs()), max = std::to_string(kMaxLines);
    const std::string side = "CASE WHEN n <= " + debits;
    c.Execute(database::detail::InsertSelect(
        "INTRANSDTL",
        {{"SiteID", "'S1'"},
         {"Sys", "1 + CASE m.code WHEN 5 THEN m.k / " + max + " ELSE " + debits + " + m.k / " +
                     max + " END"},
         {"LineNo", "m.k % " + max + " + 1"},
         {"TransCode", "m.code"},
         {"ItemID", "m.ItemID"},
         {"Barcode", "coalesce(i.Barcode, '')"},
         {"PeriodID", "202601"},
         {"LocationID", "m.LocationID"},
         {"QT", "m.qty"},
         {"UnitID", "i.Inventory_Unit"},
         {"QTY", "m.qty"},
         {"QTY2", "0"},
         {"Description", "i.Description"},
         {"UnitPrice", "i.Purchase_Price"},
         {"GrossAmt", "round(m.qty * i.Purchase_Price, 4)"},
         {"NetAmt", "round(m.qty * i.Purchase_Price, 4)"},
         {"Changed_by", "'ADMIN'"},
         {"COGSUnit", "i.Purchase_Price"},
         {"COGSUnit2", "0"}},
        "FROM m JOIN INItem i ON i.ItemID = m.ItemID",
        "WITH d AS (SELECT ItemID, LocationID, CountQty - BalanceQty AS d FROM INCountResult "
        "WHERE OrderNo = 'ST1'), m AS (SELECT CASE WHEN d > 0 THEN 5 ELSE 6 END AS code, ItemID, "
        "LocationID, abs(d) AS qty, row_number() OVER (PARTITION BY d > 0 ORDER BY ItemID, "
        "LocationID) - 1 AS k FROM d WHERE d <> 0)"));
    c.Execute(database::detail::InsertSelect(
        "INTRANSHDR",
        {{"SiteID", "'S1'"},
         {"Sys", "n"},
         {"PeriodID", "202601"},
         {"EntityID", "'E1'"},
         {"TrNo", side + " THEN 'ADJ+-2601-' || " + Padded("n", 4) + " ELSE 'ADJ--2601-' || " +
                      Padded("n - " + debits, 4) + " END"},
         {"TrManualRef", side + " THEN 'DB' ELSE 'CR' END"},
         {"TrManualRef2", "'*StockTake - ST1'"},
         {"TrDate", "'2026-01-16'"},
         {"TRType", side + " THEN 'ADJ+' ELSE 'ADJ-' END"},
         {"TransCode", side + " THEN 5 ELSE 6 END"},
         {"Created_by", "'ADMIN'"},
         {"Approved", "1"},
         {"CurrencyID", "'IDR'"},
         {"CounterCOAID", "77"},
         {"NetAmt", "s.Amount"}},
        "FROM s",
        "WITH s AS (SELECT Sys AS n, round(sum(round(QTY * COGSUnit, 4)), 4) AS Amount FROM "
        "INTransDtl WHERE SiteID = 'S1' AND Sys BETWEEN 1 AND " +
            std::to_string(DebitDocs() + CreditDocs()) + " GROUP BY Sys)"));
    c.Execute("INSERT INTO ZQTRNoCounter (Stem, LastNo) VALUES ('ADJ+-2601-', " + debits +
              "), ('ADJ--2601-', " + std::to_string(CreditDocs()) + ")");
    c.Execute(
        "UPDATE INCountOrder SET Process = 1, AdjTrNo1 = 'ADJ+-2601-0001', AdjTrNo2 = "
        "'ADJ--2601-0001' WHERE OrderNo = 'ST1'");
}

// Every row either side writes, as text.
std::string Written(sql::Connection& c) {
    std::string out;
    for (const char* q : {"SELECT * FROM INTransHdr ORDER BY SiteID, Sys",
                          "SELECT * FROM INTransDtl ORDER BY SiteID, Sys, LineNo",
                          "SELECT * FROM INTransLot ORDER BY SiteID, Sys, LineNo",
                          "SELECT * FROM ZQTRNoCounter ORDER BY Stem",
                          "SELECT * FROM INCountOrder ORDER BY OrderNo"}) {
        out += q;
        out += "\n";
        for (const sql::Row& row : c.Execute(q).rows) {
            for (const sql::Value& v : row) out += (sql::IsNull(v) ? "-" : sql::AsText(v)) + "|";
            out += "\n";
        }
    }
    return out;
}

void BM_ProcessAdjustment(benchmark::State& state) {
    sql::Connection& c = Adjustments().Conn();
    std::vector<double> routine, bare;
    auto rolledBack = [&](auto&& body) {
        return Millis([&] {
            c.Begin();
            body(c);
            c.Rollback();
        });
    };
    // Both sides write the same rows, or the ratio means nothing.
    std::string written[2];
    for (int side = 0; side < 2; ++side) {
        c.Begin();
        side == 0 ? Process(c) : BareAdjustment(c);
        written[side] = Written(c);
        c.Rollback();
    }
    if (written[0] != written[1]) {
        state.SkipWithError("the bare SQL writes other rows than the routine");
        return;
    }
    bool routineFirst = true;
    for (auto _ : state) {
        if (routineFirst) {
            routine.push_back(rolledBack(Process));
            bare.push_back(rolledBack(BareAdjustment));
        } else {
            bare.push_back(rolledBack(BareAdjustment));
            routine.push_back(rolledBack(Process));
        }
        routineFirst = !routineFirst;
    }
    const double r = Median(routine), b = Median(bare);
    state.counters["routine_ms"] = r;
    state.counters["bare_ms"] = b;
    state.counters["ratio"] = b > 0 ? r / b : 0;
    state.counters["rows"] = Differences();
}
BENCHMARK(BM_ProcessAdjustment)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace
