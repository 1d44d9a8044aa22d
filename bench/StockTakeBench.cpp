// What preparing a count list of 1,000,000 balances through IN_StockTake costs beside the bare
// INSERT ... SELECT that writes the same result rows. Both run in turns within one loop on the
// same database file, so a busy machine slows both alike; the counters give the ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/sql/Connection.h"
#include "suite/database/Fixture.h"
#include "suite/database/Routines.h"
#include "suite/database/Rows.h"

namespace {

constexpr int kItems = 100'000;
constexpr int kLocations = 10;  // kItems x kLocations balances

class CountDatabase {
  public:
    CountDatabase() {
        path_ = (std::filesystem::temp_directory_path() /
                 ("zk_stocktake_bench_" + std::to_string(::getpid()) + ".db"))
                    .string();
        std::filesystem::remove(path_);
        fx_ = std::make_unique<database::Fixture>(path_);
        sql::Connection& c = fx_->Conn();
        database::RegisterRoutines(c);
        fx_->Site("S1");
        fx_->Period(202601, 0,
                    {{"StartDate", *values::Date::FromIso("2026-01-01")},
                     {"EndDate", *values::Date::FromIso("2026-01-31")}});
        fx_->UnitSet("PCS", {{"PCS", "1"}});
        const std::string seq =
            "WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM "
            "seq WHERE n < ";
        c.Execute(database::detail::InsertSelect(
            "INLOCATION", {{"LocationID", "printf('L%02d', n)"}, {"WarehouseID", "'S1'"}},
            "FROM seq", seq + std::to_string(kLocations) + ")"));
        c.Execute(database::detail::InsertSelect("INITEM",
                                                 {{"ItemID", "printf('I%06d', n)"},
                                                  {"Description", "'Item ' || n"},
                                                  {"UnitSetID", "'PCS'"},
                                                  {"Inventory_Unit", "'PCS'"},
                                                  {"ItemType", "1"},
                                                  {"ItemGroupID", "n % 5"}},
                                                 "FROM seq", seq + std::to_string(kItems) + ")"));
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
    }
    ~CountDatabase() {
        fx_.reset();
        std::filesystem::remove(path_);
    }
    sql::Connection& Conn() { return fx_->Conn(); }

  private:
    std::string path_;
    std::unique_ptr<database::Fixture> fx_;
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

// The same rows without the routine's ranges, checks, tags and second units.
void Bare(sql::Connection& c) {
    c.Begin();
    c.Execute("DELETE FROM INCountResult WHERE OrderNo = 'ST1'");
    c.Execute(
        "INSERT INTO INCountResult (OrderNo, ItemID, LocationID, CountQty, BalanceQty, TagNo, "
        "DiscreQty) SELECT 'ST1', b.ItemID, b.LocationID, 0, b.EndQty, '', -b.EndQty FROM "
        "INItemBalance b WHERE b.PeriodID = 202601");
    c.Commit();
}

void BM_PrepareCountList(benchmark::State& state) {
    sql::Connection& c = Db().Conn();
    using Clock = std::chrono::steady_clock;
    double routine = 0, bare = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        Routine(c);
        auto t1 = Clock::now();
        Bare(c);
        auto t2 = Clock::now();
        routine += std::chrono::duration<double, std::milli>(t1 - t0).count();
        bare += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["routine_ms"] = routine / n;
    state.counters["bare_ms"] = bare / n;
    state.counters["ratio"] = bare > 0 ? routine / bare : 0;
    state.counters["rows"] = static_cast<double>(kItems * kLocations);
}
BENCHMARK(BM_PrepareCountList)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
