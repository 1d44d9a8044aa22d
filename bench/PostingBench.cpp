// What posting an item conversion costs (IN_POST as the browse calls it: its refusal tests, line
// values from FIFO layers, layers taken and opened, balances, journal) beside the bare
// statements that write the same rows, copied from a snapshot of the first posting. Each item
// has 20 earlier layers, held in one or in twelve earlier periods: the routine reads only the
// latest period's layers, so the item's history must not make it slower. Both run in turns
// within one loop on the same database, the ratio that of their medians; the document is
// unposted between turns, outside the timing. With ZK_TEST_DB naming a PostgreSQL server the
// database is a schema of its own there, as the tests make it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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
#include "suite/fentu/Database.h"
#include "suite/korvelanti/Posting.h"

namespace {

constexpr int kLayers = 20;
constexpr int kReceipts = 10;
// The item of number `n` as text the same on every backend: I1000001, I1000002, ...
std::string ItemOf(const std::string& n) { return "'I' || CAST(1000000 + " + n + " AS TEXT)"; }

constexpr std::int64_t kPeriod = 202613;  // the posting's period, after the history periods

class PostingDatabase {
  public:
    PostingDatabase(int lines, int historyPeriods) {
        path_ = (std::filesystem::temp_directory_path() /
                 ("zk_posting_bench_" + std::to_string(::getpid()) + "_" + std::to_string(lines) +
                  "_" + std::to_string(historyPeriods) + ".db"))
                    .string();
        std::filesystem::remove(path_);
        scratch_ = std::make_unique<sql::ScratchDatabase>(path_);
        fx_ = std::make_unique<database::Fixture>(scratch_->Address());
        sql::Connection& c = fx_->Conn();
        database::RegisterRoutines(c);
        fx_->Site("S1");
        for (int p = 0; p <= historyPeriods; ++p)
            fx_->Period(static_cast<std::int32_t>(kPeriod - p));
        fx_->Location("L1", "S1");
        for (int id : {100, 900}) fx_->Insert("GLCOA", {{"COAID", id}, {"EntityID", "E1"}});
        c.Execute("UPDATE ZQEntity SET ErrorCOAID = 900");
        fx_->Insert("INGLGROUP", {{"ID", "G"}});
        fx_->Insert("INGLGROUPDTL", {{"ID", "G"},
                                     {"EntityID", "E1"},
                                     {"InvCOAID", 100},
                                     {"ContraCOAID", 100},
                                     {"AdjCOAID", 100}});
        const int components = lines - kReceipts;
        const std::string seq =
            "WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM "
            "seq WHERE n < ";
        c.Execute(database::detail::InsertSelect("INITEM",
                                                 {{"ItemID", ItemOf("n")},
                                                  {"UnitSetID", "'PCS'"},
                                                  {"Inventory_Unit", "'PCS'"},
                                                  {"ItemType", "1"},
                                                  {"ValueMtd", "'FIFO'"},
                                                  {"GL_GroupID", "'G'"},
                                                  {"Purchase_Price", "10"}},
                                                 "FROM seq", seq + std::to_string(lines) + ")"));
        // 20 layers per component, spread over the history periods and carried into each later
        // one, as posting carries them; the balance of each period is what its layers hold.
        const std::string layerSeq =
            "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
            "FROM k WHERE n < " +
            std::to_string(kLayers) +
            "), p(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM p WHERE n "
            "< " +
            std::to_string(historyPeriods) + ")";
        c.Execute(database::detail::InsertSelect(
                      "INFIFOBALANCE",
                      {{"ItemID", "i.ItemID"},
                       {"PeriodID", "? - p.n"},
                       {"LocationID", "'L1'"},
                       {"FIFO_ID", "k.n"},
                       {"FIFO_Date", "'2026-01-01'"},
                       {"Qty", "1"},
                       {"COGSUnit", "10 + k.n"},
                       {"COGSUnit2", "0"}},
                      "FROM INItem i CROSS JOIN k CROSS JOIN p WHERE i.ItemID <= " +
                          ItemOf("CAST(? AS INTEGER)") + " AND p.n <= ? - (k.n - 1) * ? / ?",
                      layerSeq),
                  {kPeriod, std::int64_t{components}, std::int64_t{historyPeriods},
                   std::int64_t{historyPeriods}, std::int64_t{kLayers}});
        c.Execute(
            "INSERT INTO INItemBalance (ItemID, LocationID, PeriodID, EndQty) SELECT ItemID, "
            "LocationID, PeriodID, sum(Qty) FROM INFIFOBalance GROUP BY ItemID, LocationID, "
            "PeriodID");
        fx_->Header("S1", 1,
                    {{"TRType", "IC"},
                     {"TrNo", "IC-1"},
                     {"EntityID", "E1"},
                     {"PeriodID", kPeriod},
                     {"TrDate", *values::Date::FromIso("2026-12-15")},
                     {"ManualCalc_", 1}});
        c.Execute(
            database::detail::InsertSelect("INTRANSDTL",
                                           {{"SiteID", "'S1'"},
                                            {"Sys", "1"},
                                            {"LineNo", "n"},
                                            {"TransCode", "CASE WHEN n <= ? THEN 8 ELSE 7 END"},
                                            {"ItemID", ItemOf("n")},
                                            {"PeriodID", "?"},
                                            {"LocationID", "'L1'"},
                                            {"QT", "3"},
                                            {"QTY", "3"},
                                            {"DiscPct", "CASE WHEN n <= ? THEN 0 ELSE 10 END"}},
                                           "FROM seq", seq + std::to_string(lines) + ")"),
            {std::int64_t{components}, kPeriod, std::int64_t{components}});
        // IN_POST runs on the user's connection, as from the browse.
        FENTU::UseConnection(scratch_->Open());
        database::RegisterRoutines(FENTU::Connection());
    }
    ~PostingDatabase() {
        FENTU::CloseConnection();
        fx_.reset();
        scratch_.reset();
        std::filesystem::remove(path_);
    }
    sql::Connection& Conn() { return fx_->Conn(); }

  private:
    std::string path_;
    std::unique_ptr<sql::ScratchDatabase> scratch_;
    std::unique_ptr<database::Fixture> fx_;
};

void Post() { KORVELANTI::IN_POST("S1", 1); }

void Unpost(sql::Connection& c) { c.Execute("call DBA.IN_UnPosting('S1', 1, 'BENCH')"); }

// The rows the posting wrote, kept to be written again by the bare statements.
void Snapshot(sql::Connection& c) {
    for (const char* s : {
             "CREATE TABLE SnapDtl AS SELECT LineNo, COGSUnit, COGSUnit2, Rounding FROM "
             "INTransDtl WHERE SiteID = 'S1' AND Sys = 1",
             "CREATE TABLE SnapTake AS SELECT * FROM INTransFIFODtl",
             // The period is new to every place: its layers and balances are all new rows.
             "CREATE TABLE SnapNewLayer AS SELECT * FROM INFIFOBalance WHERE PeriodID = 202613",
             "CREATE TABLE SnapPosted AS SELECT * FROM INPostedRow",
             "CREATE TABLE SnapNewBal AS SELECT * FROM INItemBalance WHERE PeriodID = 202613",
             "CREATE TABLE SnapGLH AS SELECT * FROM GLTrHdr",
             "CREATE TABLE SnapGLD AS SELECT * FROM GLTrDtl",
         })
        c.Execute(s);
}

// The same rows with the simplest statements that write them.
void Bare(sql::Connection& c) {
    c.Begin();
    for (const char* s : {
             "UPDATE INTransDtl SET COGSUnit = s.COGSUnit, COGSUnit2 = s.COGSUnit2, Rounding = "
             "s.Rounding FROM SnapDtl s WHERE INTransDtl.SiteID = 'S1' AND INTransDtl.Sys = 1 AND "
             "INTransDtl.LineNo = s.LineNo",
             "INSERT INTO INTransFIFODtl SELECT * FROM SnapTake",
             "INSERT INTO INItemBalance SELECT * FROM SnapNewBal",
             "INSERT INTO INFIFOBalance SELECT * FROM SnapNewLayer",
             "INSERT INTO INPostedRow SELECT * FROM SnapPosted",
             "INSERT INTO GLTrHdr SELECT * FROM SnapGLH",
             "INSERT INTO GLTrDtl SELECT * FROM SnapGLD",
             "UPDATE INTransHdr SET Posted = 1 WHERE SiteID = 'S1' AND Sys = 1",
         })
        c.Execute(s);
    c.Commit();
}

void BM_PostConversion(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const int history = static_cast<int>(state.range(1));
    PostingDatabase db(lines, history);
    sql::Connection& c = db.Conn();
    Post();
    Snapshot(c);
    Unpost(c);
    using Clock = std::chrono::steady_clock;
    std::vector<double> routine, bare;
    auto timed = [](auto&& step) {
        const auto start = Clock::now();
        step();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    // Each turn writes and removes the same keys; on a server the dead versions would pile up
    // within the run, as no autovacuum comes between turns, and slow both sides at random.
    const auto settle = [&c] {
        if (c.Backend() == "postgresql")
            c.Execute(
                "VACUUM (ANALYZE) INTransHdr, INTransDtl, INTransFIFODtl, INFIFOBalance, "
                "INItemBalance, INPostedRow, GLTrHdr, GLTrDtl");
    };
    settle();
    for (auto _ : state) {
        routine.push_back(timed(Post));
        state.PauseTiming();
        Unpost(c);
        settle();
        state.ResumeTiming();
        bare.push_back(timed([&] { Bare(c); }));
        state.PauseTiming();
        Unpost(c);
        settle();
        state.ResumeTiming();
    }
    const double r = Median(routine), b = Median(bare);
    state.counters["routine_ms"] = r;
    state.counters["bare_ms"] = b;
    state.counters["ratio"] = b > 0 ? r / b : 0;
    state.counters["lines"] = lines;
    state.counters["history_periods"] = history;
}
BENCHMARK(BM_PostConversion)
    ->Args({1'000, 1})
    ->Args({1'000, 12})
    ->Args({10'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
