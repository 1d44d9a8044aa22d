// What a browse-kit list over 1,000,000 items costs beside the bare SQL that reads the same rows:
// opening the window with its first page, ten pages forward, and a locator jump. Each pair runs
// in the same process on the same database file; a summary prints each list/bare ratio, and for
// the opening also the ratio to the same window filled by hand from the bare statement.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sql/Connection.h"
#include "platform/window/Window.h"
#include "suite/database/Fixture.h"
#include "suite/database/Rows.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/VLBSQL1.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/fentu/tables/MasterTables.h"

namespace {

constexpr int kItems = 1'000'000;
constexpr int kPage = 20;

// The items: codes I0000001.., descriptions with four items each (ties across pages), every
// tenth item blocked, fifty item groups. Built once per run in a temporary file.
class ItemDatabase {
  public:
    ItemDatabase() {
        path_ = (std::filesystem::temp_directory_path() /
                 ("zk_browse_bench_" + std::to_string(::getpid()) + ".db"))
                    .string();
        Remove();
        {
            database::Fixture fx(path_);
            sql::Connection& c = fx.Conn();
            c.Execute(database::detail::InsertSelect(
                "INITEMGROUP", {{"ItemGroupID", "n"}, {"Description", "'Group ' || n"}}, "FROM seq",
                "WITH RECURSIVE seq(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM seq WHERE n < "
                "49)"));
            c.Execute(database::detail::InsertSelect(
                "INITEM",
                {{"ItemID", "printf('I%07d', n)"},
                 {"Description", "printf('Item %06d', (n * 7919) % 250000)"},
                 {"Blocked", "CASE WHEN n % 10 = 0 THEN 1 ELSE 0 END"},
                 {"ItemGroupID", "n % 50"}},
                "FROM seq",
                "WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < " +
                    std::to_string(kItems) + ")"));
            // The schema's non-unique key indexes end with the primary key, so a list sorted by
            // Description reads its page in index order.
        }
        FENTU::UseConnection(sql::OpenSqlite(path_));
    }
    ~ItemDatabase() {
        FENTU::CloseConnection();
        Remove();
    }

  private:
    void Remove() {
        for (auto suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(path_ + suffix);
    }
    std::string path_;
};

// Built before the benchmarks run and removed after them, while the thread's connection lives.
std::unique_ptr<ItemDatabase> items;
void Items() {
    if (!items) items = std::make_unique<ItemDatabase>();
}

enum { LOCATOR = 1, CLEAR, LIST, SELECT, EXIT };

// What the lookup procedure creates before its window manager, and frees after it.
struct LookupParts {
    LookupParts() {
        window = std::make_unique<window::Window>("Select Item", "SelectItem_Bench");
        window->Add(window::Kind::Entry, LOCATOR, "?LOCATOR").SetPicture("@s25");
        window->Add(window::Kind::Button, CLEAR, "?BUTTONLOCATORCLEAR");
        window->Add(window::Kind::List, LIST, "?LIST")
            .SetFormat("60L(2)|M~Item ID~@s30@120L(2)|M~Description~@s50@80L(2)|M~Group~@s30@");
        window->Add(window::Kind::Button, SELECT, "?SELECT").SetText("&Select");
        window->Add(window::Kind::Button, EXIT, "?EXIT").SetText("E&xit");
    }
    std::unique_ptr<window::Window> window;
    values::String<200> locatorText;
    FENTU::VLBLOCMANAGER locator;
    FENTU::VLBSQL1 browse;
};

// An item lookup as the lookup windows set one up: items with their group (left outer join),
// unblocked ones only, sorted by a list column.
class ItemLookup : private LookupParts, public FENTU::WINDOWMANAGER {
  public:
    explicit ItemLookup(int sortColumn) : WINDOWMANAGER(*window), sortColumn_(sortColumn) {}
    ~ItemLookup() override { Kill(); }

    FENTU::VLBSQL1& Browse() { return browse; }
    const window::Control& List() const { return window->Ctl(LIST); }

  protected:
    int InitWindow() override {
        using FENTU::BrowseView;
        browse.Init(*this, "SelectItem_Bench", "SQL1");
        browse.SetActiveInvisible(true);
        browse.SetVisibleRows(kPage);
        browse.SetView(BrowseView(INITEM_Record::Desc())
                           .Join(INITEMGROUP_Record::Desc(), "INI24:KEY1", "INI26:ItemGroupID"));
        browse.SetList(LIST);
        browse.SetAlert(true);
        browse.ResetRows();
        browse.AddSelectField("INI26:ItemID", "INI26:KEY1");
        browse.AddSelectField("INI26:Description", "INI26:KEY2");
        browse.AddSelectField("INI24:Description");
        browse.AddSelectField("INI26:Blocked");
        browse.AddQueueField("INI26:ItemID", 1);
        browse.AddQueueField("INI26:Description", 2);
        browse.AddQueueField("INI24:Description", 3);
        browse.AddQueueField("INI26:Blocked", 0);
        browse.SetFilterScope(2);
        browse.SetGlobalFilter(R"(INI26."Blocked" = ?)", {std::int64_t{0}});
        browse.SetJoinType(3);
        browse.SetOrder(7);
        browse.InitSelect(SELECT);
        browse.InitClose(EXIT);
        browse.InitLocator(locatorText, LOCATOR, CLEAR, 0, 6, "@D10-", 0, locator);
        browse.ApplyOrder(sortColumn_);
        browse.SelectBrowse(1);
        return FENTU::GoOn;
    }

  private:
    int sortColumn_;
};

std::unique_ptr<ItemLookup> OpenLookup(int sortColumn) {
    auto wm = std::make_unique<ItemLookup>(sortColumn);
    FENTU::GLOBALREQUEST = FENTU::SelectRecord;
    if (wm->Init() != FENTU::GoOn) std::abort();
    return wm;
}

// --- Bare SQL: the statements a developer writes by hand for the same rows ----------------------

const char* kBareColumns =
    "select I.\"ItemID\", I.\"Description\", G.\"Description\", I.\"Blocked\" from DBA.INItem I "
    "left outer join DBA.INItemGroup G on G.\"ItemGroupID\" = I.\"ItemGroupID\" where "
    "I.\"Blocked\" = ?";

std::string BareFirst(int sortColumn) {
    return std::string(kBareColumns) + (sortColumn == 1
                                            ? " order by I.\"ItemID\" limit 20"
                                            : " order by I.\"Description\", I.\"ItemID\" limit 20");
}
const std::string kBareNext = std::string(kBareColumns) +
                              " and (I.\"Description\", I.\"ItemID\") > (?, ?) order by "
                              "I.\"Description\", I.\"ItemID\" limit 20";
const std::string kBareLocate = std::string(kBareColumns) +
                                " and I.\"Description\" >= ? order by I.\"Description\", "
                                "I.\"ItemID\" limit 20";

sql::Result Bare(const std::string& statement, std::vector<sql::Value> params) {
    return FENTU::Connection().Execute(statement, params);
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

// --- Benchmarks
// -----------------------------------------------------------------------------------

void BM_List_Open(benchmark::State& state) {
    Items();
    const int sort = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto wm = OpenLookup(sort);
        benchmark::DoNotOptimize(wm->List().RowCount());
    }
}
void BM_Bare_Open(benchmark::State& state) {
    Items();
    const std::string first = BareFirst(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Bare(first, {std::int64_t{0}}).rows.size());
}

// The same window with its rows read by the bare statement and put into the list by hand: what
// the window itself costs, so that the list's own share of an opening shows.
class HandFilledLookup : private LookupParts, public FENTU::WINDOWMANAGER {
  public:
    explicit HandFilledLookup(std::string statement)
        : WINDOWMANAGER(*window), statement_(std::move(statement)) {}
    ~HandFilledLookup() override { Kill(); }
    const window::Control& List() const { return window->Ctl(LIST); }

  protected:
    int InitWindow() override {
        std::vector<window::ListRow> rows;
        for (const sql::Row& r : Bare(statement_, {std::int64_t{0}}).rows)
            rows.push_back(window::ListRow{
                {sql::AsText(r[0]), sql::AsText(r[1]), sql::AsText(r[2])}, {sql::AsText(r[3])}});
        window->Ctl(LIST).SetRows(std::move(rows));
        window->Ctl(LIST).SetCurrentRow(1);
        return FENTU::GoOn;
    }

  private:
    std::string statement_;
};

void BM_Hand_Open(benchmark::State& state) {
    Items();
    const std::string first = BareFirst(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        HandFilledLookup wm(first);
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
    const std::string first = BareFirst(2);
    for (auto _ : state) {
        sql::Result page = Bare(first, {std::int64_t{0}});
        for (int i = 0; i < 10; ++i) {
            const sql::Row& last = page.rows.back();
            page = Bare(kBareNext, {std::int64_t{0}, last[1], last[0]});
        }
        benchmark::DoNotOptimize(page.rows.size());
    }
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
    const auto texts = LocatorTexts();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Bare(kBareLocate, {std::int64_t{0}, texts[i++ % texts.size()]}).rows.size());
}

BENCHMARK(BM_List_Open)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bare_Open)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Hand_Open)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_List_PageForward10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bare_PageForward10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_List_LocatorJump)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bare_LocatorJump)->Unit(benchmark::kMicrosecond);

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
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians_[name] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration)
                times_[name] = r.GetAdjustedRealTime();
        }
        for (const auto& [name, t] : medians_) times_[name] = t;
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
    }

  private:
    std::map<std::string, double> times_;
    std::map<std::string, double> medians_;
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
