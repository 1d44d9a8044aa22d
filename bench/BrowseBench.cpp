// What a browse-kit list over 1,000,000 items costs beside the bare SQL that reads the same rows:
// opening the window with its first page, ten pages forward, and a locator jump. Each list/bare
// pair runs apart and, more robust against a busy machine, in turns within one loop; a summary
// prints the ratios, and for the opening also the ratio to the same window filled by hand. With
// ZK_TEST_DB set the items are a schema of that PostgreSQL server, made as the tests make theirs,
// and the bare SQL runs there too.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ItemLookupWindow.h"
#include "Median.h"
#include "platform/sql/Connection.h"
#include "platform/sql/ScratchDatabase.h"
#include "platform/window/Window.h"
#include "suite/database/Fixture.h"
#include "suite/database/Rows.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/VLBSQL1.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/tables/MasterTables.h"

namespace {

constexpr int kItems = 1'000'000;

// The last `width` digits of the whole number `n`, zero-padded, in SQL both backends read alike.
std::string Padded(const std::string& n, int width) {
    const std::string zeros = "'" + std::string(static_cast<std::size_t>(width), '0') + "'";
    return "substr(" + zeros + " || (" + n + "), length(" + zeros + " || (" + n + ")) - " +
           std::to_string(width - 1) + ")";
}

std::string ItemsPath() {
    return (std::filesystem::temp_directory_path() /
            ("zk_browse_bench_" + std::to_string(::getpid()) + ".db"))
        .string();
}

// The items: codes I0000001.., descriptions with four items each (ties across pages), every
// tenth item blocked, fifty item groups. Built once per run in a temporary file (or schema).
class ItemDatabase {
  public:
    ItemDatabase() : scratch_(ItemsPath()) {
        Remove();
        {
            database::Fixture fx(scratch_.Address());
            sql::Connection& c = fx.Conn();
            c.Execute(database::detail::InsertSelect(
                "INITEMGROUP", {{"ItemGroupID", "n"}, {"Description", "'Group ' || n"}}, "FROM seq",
                "WITH RECURSIVE seq(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM seq WHERE n < "
                "49)"));
            c.Execute(database::detail::InsertSelect(
                "INITEM",
                {{"ItemID", "'I' || " + Padded("n", 7)},
                 {"Description", "'Item ' || " + Padded("(CAST(n AS BIGINT) * 7919) % 250000", 6)},
                 {"Blocked", "CASE WHEN n % 10 = 0 THEN 1 ELSE 0 END"},
                 {"ItemGroupID", "n % 50"}},
                "FROM seq",
                "WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < " +
                    std::to_string(kItems) + ")"));
            // The schema's non-unique key indexes end with the primary key, so a list sorted by
            // Description reads its page in index order.
        }
        FENTU::UseConnection(scratch_.Open());
    }
    ~ItemDatabase() {
        FENTU::CloseConnection();
        Remove();
    }

  private:
    void Remove() {
        if (scratch_.OnServer()) return;
        for (auto suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(ItemsPath() + suffix);
    }
    sql::ScratchDatabase scratch_;
};

// Built before the benchmarks run and removed after them, while the thread's connection lives.
std::unique_ptr<ItemDatabase> items;
void Items() {
    if (!items) items = std::make_unique<ItemDatabase>();
}

using bench::CLEAR;
using bench::EXIT;
using bench::kPage;
using bench::LIST;
using bench::LOCATOR;
using bench::SELECT;
using LookupParts = bench::ItemLookupParts;

// An item lookup as the lookup windows set one up: items with their group (left outer join),
// unblocked ones only, sorted by a list column.
class ItemLookup : private LookupParts, public FENTU::WINDOWMANAGER {
  public:
    explicit ItemLookup(int sortColumn) : WINDOWMANAGER(*window), sortColumn_(sortColumn) {}
    ~ItemLookup() override { Kill(); }

    FENTU::VLBSQL1& Browse() { return browse; }
    const window::Control& List() const { return window->Ctl(LIST); }

  protected:
    int InitWindow() override { return bench::SetUpItemLookup(*this, *this, sortColumn_); }

  private:
    int sortColumn_;
};

std::unique_ptr<ItemLookup> OpenLookup(int sortColumn) {
    auto wm = std::make_unique<ItemLookup>(sortColumn);
    FENTU::GLOBALREQUEST = FENTU::SelectRecord;
    if (wm->Init() != FENTU::GoOn) std::abort();
    return wm;
}

// What a lookup procedure does: its window manager on the stack, the window built, opened with
// its first page, and closed again (as the window filled by hand below).
void OpenAndClose(int sortColumn) {
    ItemLookup wm(sortColumn);
    FENTU::GLOBALREQUEST = FENTU::SelectRecord;
    if (wm.Init() != FENTU::GoOn) std::abort();
    benchmark::DoNotOptimize(wm.List().RowCount());
}

// --- Bare SQL: the list's own statements, run by hand -----------------------------------------
// The bare side sends the very texts the list sends (taken from a list opened once), with the
// values a developer binds by hand from the previous page's rows, and reads every column of
// every row out of the driver. So a ratio shows only what the list adds around the same SQL.

struct BareStatements {
    std::string first;   // the first page
    std::string next;    // the page after a row: (Description, ItemID) past the row's
    std::string locate;  // the page from a Description on
};

// Result columns of the list's SELECT: the select fields in the order they were added.
enum { ITEMID, DESCRIPTION };

// The statements of the list sorted by a column; paging and locating run sorted by Description.
const BareStatements& Statements(int sortColumn) {
    static std::map<int, BareStatements> bySort;
    auto it = bySort.find(sortColumn);
    if (it != bySort.end()) return it->second;
    using FENTU::Seek;
    auto wm = OpenLookup(sortColumn);
    const FENTU::BrowseQuery& q = wm->Browse().Query();
    BareStatements st;
    st.first = q.Page(Seek::Start, {}, kPage).text;
    if (sortColumn == DESCRIPTION + 1) {
        const sql::Value at[] = {std::string("Item 000001"), std::string("I0000001")};
        const FENTU::BrowseStatement next = q.Page(Seek::After, at, kPage);
        st.next = next.text;
        st.locate = q.Page(Seek::Locate, std::span<const sql::Value>(at, 1), kPage).text;
        // The values bound by hand below must be the list's: the filter's, then the keyset's.
        if (next.params != std::vector<sql::Value>{std::int64_t{0}, at[0], at[0], at[1]}) {
            std::fprintf(stderr, "the list binds its keyset otherwise than the bare SQL\n");
            std::abort();
        }
    }
    return bySort.emplace(sortColumn, std::move(st)).first->second;
}

sql::Result Bare(const std::string& statement, std::vector<sql::Value> params) {
    return FENTU::Connection().Execute(statement, params);
}

sql::Result BareFirst(const BareStatements& st) { return Bare(st.first, {std::int64_t{0}}); }

sql::Result BarePageForward10(const BareStatements& st) {
    sql::Result page = Bare(st.first, {std::int64_t{0}});
    for (int i = 0; i < 10; ++i) {
        const sql::Row& last = page.rows.back();
        page = Bare(st.next, {std::int64_t{0}, last[DESCRIPTION], last[DESCRIPTION], last[ITEMID]});
    }
    return page;
}

sql::Result BareLocate(const BareStatements& st, const std::string& text) {
    return Bare(st.locate, {std::int64_t{0}, text});
}

// Where the locator jumps: descriptions spread over the whole list.
std::vector<std::string> LocatorTexts() {
    std::vector<std::string> out;
    for (int i = 0; i < 64; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "Item %06d", (i * 3907) % 250000);
        out.push_back(text);
    }
    return out;
}

// --- Benchmarks -------------------------------------------------------------------------------

void BM_List_Open(benchmark::State& state) {
    Items();
    const int sort = static_cast<int>(state.range(0));
    for (auto _ : state) OpenAndClose(sort);
}
void BM_Bare_Open(benchmark::State& state) {
    Items();
    const int sort = static_cast<int>(state.range(0));
    const BareStatements& st = Statements(sort);
    for (auto _ : state) benchmark::DoNotOptimize(BareFirst(st).rows.size());
}

// The same window with its rows read by the bare statement and put into the list by hand: what
// the window itself costs, so that the list's own share of an opening shows.
class HandFilledLookup : private LookupParts, public FENTU::WINDOWMANAGER {
  public:
    explicit HandFilledLookup(const BareStatements& statements)
        : WINDOWMANAGER(*window), statements_(statements) {}
    ~HandFilledLookup() override { Kill(); }
    const window::Control& List() const { return window->Ctl(LIST); }

  protected:
    int InitWindow() override {
        std::vector<window::ListRow> rows;
        for (const sql::Row& r : BareFirst(statements_).rows)
            rows.push_back(window::ListRow{
                {sql::AsText(r[0]), sql::AsText(r[1]), sql::AsText(r[2])}, {sql::AsText(r[3])}});
        window->Ctl(LIST).SetRows(std::move(rows));
        window->Ctl(LIST).SetCurrentRow(1);
        return FENTU::GoOn;
    }

  private:
    const BareStatements& statements_;
};

void BM_Hand_Open(benchmark::State& state) {
    Items();
    const int sort = static_cast<int>(state.range(0));
    const BareStatements& st = Statements(sort);
    for (auto _ : state) {
        HandFilledLookup wm(st);
        FENTU::GLOBALREQUEST = FENTU::SelectRecord;
        wm.Init();
        benchmark::DoNotOptimize(wm.List().RowCount());
    }
}

void BM_List_PageForward10(benchmark::State& state) {
    Items();
    auto wm = OpenLookup(2);
    for (auto _ : state) {
        wm->Browse().Home();
        for (int i = 0; i < 10; ++i) wm->Browse().PageDown();
        benchmark::DoNotOptimize(wm->List().RowCount());
    }
}
void BM_Bare_PageForward10(benchmark::State& state) {
    Items();
    const BareStatements& st = Statements(2);
    for (auto _ : state) benchmark::DoNotOptimize(BarePageForward10(st).rows.size());
}

void BM_List_LocatorJump(benchmark::State& state) {
    Items();
    auto wm = OpenLookup(2);
    const auto texts = LocatorTexts();
    std::size_t i = 0;
    for (auto _ : state) {
        wm->Browse().Locate(texts[i++ % texts.size()]);
        benchmark::DoNotOptimize(wm->List().CurrentRow());
    }
}
void BM_Bare_LocatorJump(benchmark::State& state) {
    Items();
    const BareStatements& st = Statements(2);
    const auto texts = LocatorTexts();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(BareLocate(st, texts[i++ % texts.size()]).rows.size());
}

// --- In turns ---------------------------------------------------------------------------------
// The list and the bare SQL take turns within one loop, each timed on its own, and the ratio is
// that of their medians: a burst of load on the machine hits both sides alike and the median
// drops the odd slow turn, so the ratio holds still where separate runs drift apart. The side
// that goes first alternates, so neither profits from the other warming the caches.

template <class List, class Bare>
void InTurns(benchmark::State& state, List&& list, Bare&& bare) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> listTimes, bareTimes;
    auto timed = [](auto&& step) {
        const auto start = Clock::now();
        step();
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    };
    bool listFirst = true;
    for (auto _ : state) {
        if (listFirst) {
            listTimes.push_back(timed(list));
            bareTimes.push_back(timed(bare));
        } else {
            bareTimes.push_back(timed(bare));
            listTimes.push_back(timed(list));
        }
        listFirst = !listFirst;
    }
    const double l = Median(listTimes), b = Median(bareTimes);
    state.counters["list_us"] = l;
    state.counters["bare_us"] = b;
    state.counters["ratio"] = b > 0 ? l / b : 0;
}

void BM_Turns_Open(benchmark::State& state) {
    Items();
    const int sort = static_cast<int>(state.range(0));
    const BareStatements& st = Statements(sort);
    InTurns(
        state, [&] { OpenAndClose(sort); },
        [&] { benchmark::DoNotOptimize(BareFirst(st).rows.size()); });
}

void BM_Turns_PageForward10(benchmark::State& state) {
    Items();
    const BareStatements& st = Statements(2);
    auto wm = OpenLookup(2);
    InTurns(
        state,
        [&] {
            wm->Browse().Home();
            for (int i = 0; i < 10; ++i) wm->Browse().PageDown();
            benchmark::DoNotOptimize(wm->List().RowCount());
        },
        [&] { benchmark::DoNotOptimize(BarePageForward10(st).rows.size()); });
}

void BM_Turns_LocatorJump(benchmark::State& state) {
    Items();
    const BareStatements& st = Statements(2);
    auto wm = OpenLookup(2);
    const auto texts = LocatorTexts();
    std::size_t i = 0, j = 0;
    InTurns(
        state,
        [&] {
            wm->Browse().Locate(texts[i++ % texts.size()]);
            benchmark::DoNotOptimize(wm->List().CurrentRow());
        },
        [&] { benchmark::DoNotOptimize(BareLocate(st, texts[j++ % texts.size()]).rows.size()); });
}

BENCHMARK(BM_List_Open)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bare_Open)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Hand_Open)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_List_PageForward10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bare_PageForward10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_List_LocatorJump)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bare_LocatorJump)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Turns_Open)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Turns_PageForward10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Turns_LocatorJump)->Unit(benchmark::kMicrosecond);

// Prints the runs as usual and keeps their times, so that each list benchmark can be set beside
// the bare one of the same name and arguments.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // One time per benchmark: the median when repetitions ran, else the single run.
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const std::string name = r.run_name.str();
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (median)
                medians_[name] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration)
                times_[name] = r.GetAdjustedRealTime();
            if (name.rfind("BM_Turns_", 0) == 0 && (median || r.run_type == Run::RT_Iteration)) {
                auto at = [&](const char* c) {
                    auto it = r.counters.find(c);
                    return it == r.counters.end() ? 0.0 : it->second.value;
                };
                Turns& t = median ? turnMedians_[name] : turns_[name];
                t = {at("list_us"), at("bare_us"), at("ratio")};
            }
        }
        for (const auto& [name, t] : medians_) times_[name] = t;
        for (const auto& [name, t] : turnMedians_) turns_[name] = t;
    }
    void Summary() const {
        std::printf("\n%-36s %12s %12s %8s\n", "list vs bare SQL (same rows)", "list", "bare",
                    "ratio");
        for (const auto& [name, listTime] : times_) {
            if (name.rfind("BM_List_", 0) != 0) continue;
            auto bare = times_.find("BM_Bare_" + name.substr(8));
            if (bare == times_.end()) continue;
            std::printf("%-36s %12.1f %12.1f %8.2f\n", name.substr(8).c_str(), listTime,
                        bare->second, listTime / bare->second);
        }
        std::printf("\n%-36s %12s %12s %8s\n", "list vs the window filled by hand", "list",
                    "by hand", "ratio");
        for (const auto& [name, handTime] : times_) {
            if (name.rfind("BM_Hand_", 0) != 0) continue;
            auto list = times_.find("BM_List_" + name.substr(8));
            if (list == times_.end()) continue;
            std::printf("%-36s %12.1f %12.1f %8.2f\n", name.substr(8).c_str(), list->second,
                        handTime, list->second / handTime);
        }
        std::printf("\n%-36s %12s %12s %8s\n", "list and bare SQL in turns (medians)", "list",
                    "bare", "ratio");
        for (const auto& [name, t] : turns_)
            std::printf("%-36s %12.1f %12.1f %8.2f\n", name.substr(9).c_str(), t.list, t.bare,
                        t.ratio);
    }

  private:
    struct Turns {
        double list = 0, bare = 0, ratio = 0;
    };
    std::map<std::string, double> times_;
    std::map<std::string, double> medians_;
    std::map<std::string, Turns> turns_;
    std::map<std::string, Turns> turnMedians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    items.reset();
    reporter.Summary();
    benchmark::Shutdown();
    return 0;
}
