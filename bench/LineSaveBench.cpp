// What saving one line of an item-conversion document costs: from OK in the component-line form
// until the header form waits for the user again (the line stored, the approver lines rebuilt,
// the lists and totals refreshed), beside the bare SQL that writes and reads the same rows. The
// documents are made by a generator: the document's own lines (10 / 1,000 / 10,000) and the
// lines of other documents in INTransDtl (none / 100,000 / 1,000,000), which a save must not
// read. Each save and its bare statements take turns; the ratio is that of their medians.
// With ZK_TEST_DB naming a PostgreSQL server, the database is a schema of its own there, as the
// tests make it, so the ratio is measured against the same bare SQL on that backend.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Median.h"
#include "platform/sql/ScratchDatabase.h"
#include "platform/window/ScriptedDisplay.h"
#include "platform/window/Window.h"
#include "suite/database/Fixture.h"
#include "suite/database/Rows.h"
#include "suite/database/SuiteDatabase.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/rights/Rights.h"
#include "suite/tables/DocumentTables.h"
#include "zembralokut/itemconversion/fProduction.h"

namespace {

using Clock = std::chrono::steady_clock;
using FENTU::GLO;

constexpr int kItems = 1000;
constexpr int kLinesPerOtherDocument = 1000;
constexpr const char* kHeaderCaption = "Item Conversion -Record Will Be Changed";

// The item of number `n` (1 to 1,000) as text the same on every backend: I10001 to I11000.
std::string ItemOf(const std::string& n) { return "'I' || CAST(10000 + " + n + " AS TEXT)"; }

std::string Seq(long long last) {
    return "WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < " +
           std::to_string(last) + ")";
}

// One site and period, the type IC with an approval set of two approvers, 1,000 items with stock
// at L1, document S1/1 with `lines` component lines, and other documents S1/2.. with 1,000 lines
// each, `otherLines` in all.
class SaveDatabase {
  public:
    SaveDatabase(int lines, long long otherLines)
        : path_((std::filesystem::temp_directory_path() /
                 ("zk_linesave_bench_" + std::to_string(::getpid()) + ".db"))
                    .string()) {
        Remove();
        scratch_ = std::make_unique<sql::ScratchDatabase>(path_);
        database::Fixture fx(scratch_->Address());
        sql::Connection& c = fx.Conn();
        rights::CreateSchema(c);
        rights::SetHashStrength(rights::HashStrength::Minimum);
        rights::CreateUser(c, "ADMIN", "pw", 1, "STORE");
        for (const char* form : {"fProduction", "fINProdComponent"})
            rights::SetMask(c, "ADMIN", form, 0xFFFFFFFFu);
        const values::Date today = values::Date::Today();
        fx.Site("S1", "E1");
        fx.Period(1, 0,
                  {{"StartDate", values::Date(today.Day() - 40)},
                   {"EndDate", values::Date(today.Day() + 40)}});
        fx.Insert("ZQXRPERIOD", {{"XRPeriod", 11},
                                 {"Date1", values::Date(today.Day() - 40)},
                                 {"Date2", values::Date(today.Day() + 40)},
                                 {"XRType", "BI"}});
        fx.Insert("ZQTRTYPE", {{"TrType", "IC"},
                               {"SiteID", "S1"},
                               {"Description", "Item Conversion"},
                               {"Numbering", "0"},
                               {"TransCode", 7},
                               {"XRType", "BI"},
                               {"EntityID", "E1"},
                               {"ApprovalSetID", "AS1"}});
        fx.Insert("ZQTRTYPEUSERS", {{"TrType", "IC"}, {"LoginID", "ADMIN"}});
        c.Execute("INSERT INTO ZQApprovalSet (ID, Description) VALUES ('AS1', 'Two approvers')");
        c.Execute(
            "INSERT INTO ZQApprovalSetDtl (PK_, ID, FromAmount, ToAmount, Sequential) VALUES "
            "(1, 'AS1', 0, 999999999999, 1)");
        c.Execute(
            "INSERT INTO ZQApprovalSetUser (PK_, ApproverNo, ApproverID, GroupNo) VALUES "
            "(1, 1, 'ADMIN', 1), (1, 2, 'BOSS', 1)");
        fx.UnitSet("PCS", {{"PCS", "1"}});
        fx.Location("L1", "S1");
        c.Execute(database::detail::InsertSelect("INITEM",
                                                 {{"ItemID", ItemOf("n")},
                                                  {"Description", "'Item ' || n"},
                                                  {"UnitSetID", "'PCS'"},
                                                  {"Inventory_Unit", "'PCS'"},
                                                  {"ItemType", "1"}},
                                                 "FROM seq", Seq(kItems)));
        c.Execute(database::detail::InsertSelect("INITEMBALANCE",
                                                 {{"ItemID", "ItemID"},
                                                  {"LocationID", "'L1'"},
                                                  {"PeriodID", "1"},
                                                  {"EndQty", "1000000"}},
                                                 "FROM INItem"));
        // The stock stands in layers, as receipts leave them: a save's issues take from the first.
        c.Execute(database::detail::InsertSelect("INFIFOBALANCE",
                                                 {{"ItemID", "i.ItemID"},
                                                  {"PeriodID", "1"},
                                                  {"LocationID", "'L1'"},
                                                  {"FIFO_ID", "k.n"},
                                                  {"FIFO_Date", "?"},
                                                  {"Qty",
                                                   "CASE WHEN k.n = 1 THEN 400000 ELSE "
                                                   "300000 END"},
                                                  {"COGSUnit", "10 + k.n"},
                                                  {"COGSUnit2", "0"}},
                                                 "FROM INItem i CROSS JOIN seq k", Seq(3)),
                  {values::Date(today.Day() - 30)});
        const long long others = (otherLines + kLinesPerOtherDocument - 1) / kLinesPerOtherDocument;
        const std::vector<std::pair<std::string_view, std::string>> header{
            {"SiteID", "'S1'"},      {"Sys", "n"},           {"TransCode", "7"},
            {"TrNo", "'IC-' || n"},  {"TRType", "'IC'"},     {"TrDate", "?"},
            {"XRPeriod", "11"},      {"PeriodID", "1"},      {"EntityID", "'E1'"},
            {"CurrencyID", "'IDR'"}, {"EntryStatus", "'N'"}, {"Saved_", "1"}};
        c.Execute(database::detail::InsertSelect("INTRANSHDR", header, "FROM seq", Seq(1 + others)),
                  {today});
        auto lineColumns = [](const std::string& sys, const std::string& lineNo) {
            return std::vector<std::pair<std::string_view, std::string>>{
                {"SiteID", "'S1'"},
                {"Sys", sys},
                {"LineNo", lineNo},
                {"TransCode", "8"},
                {"ItemID", ItemOf("(" + lineNo + " - 1) % " + std::to_string(kItems) + " + 1")},
                {"PeriodID", "1"},
                {"LocationID", "'L1'"},
                {"UnitID", "'PCS'"},
                {"QT", "1"},
                {"QTY", "1"},
                {"COGSUnit", "10"}};
        };
        c.Execute(database::detail::InsertSelect("INTRANSDTL", lineColumns("1", "n"), "FROM seq",
                                                 Seq(lines)));
        if (otherLines > 0)
            c.Execute(database::detail::InsertSelect(
                "INTRANSDTL",
                lineColumns("2 + (n - 1) / " + std::to_string(kLinesPerOtherDocument),
                            "(n - 1) % " + std::to_string(kLinesPerOtherDocument) + " + 1"),
                "FROM seq", Seq(otherLines)));
    }
    ~SaveDatabase() {
        scratch_.reset();
        Remove();
    }
    const std::string& Address() const { return scratch_->Address(); }

  private:
    void Remove() {
        for (auto suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(path_ + suffix);
    }
    std::string path_;
    std::unique_ptr<sql::ScratchDatabase> scratch_;
};

// The same rows by hand, with the save's two commits: the line written (stored when the line
// form closes), then the approver lines rebuilt with the document's approval set and approved
// flag; then the page of lines, the approver lines and the document's totals (its value, the
// tab's value and quantity) read in one pass over its lines.
void Bare(sql::Connection& c, int qt) {
    const std::string site = "S1";
    const std::int64_t sys = 1;
    c.Execute(
        "UPDATE INTransDtl SET QT = ?, QTY = ?, Changed_by = 'ADMIN' WHERE SiteID = ? AND Sys = ? "
        "AND LineNo = 1",
        {std::int64_t{qt}, std::int64_t{qt}, site, sys});
    benchmark::DoNotOptimize(
        c.Execute("SELECT sum(CASE WHEN i.ItemType = 3 THEN coalesce(d.Taxable, 0) + "
                  "coalesce(d.Rounding, 0) ELSE coalesce(d.QTY, 0) * coalesce(d.COGSUnit, 0) END), "
                  "sum(CASE WHEN d.TransCode = 8 THEN coalesce(d.QTY, 0) * coalesce(d.COGSUnit, 0) "
                  "END), sum(CASE WHEN d.TransCode = 8 THEN coalesce(d.QT, 0) END) "
                  "FROM INTransDtl d LEFT JOIN INItem i ON i.ItemID = d.ItemID "
                  "WHERE d.SiteID = ? AND d.Sys = ?",
                  {site, sys})
            .rows.size());
    c.Begin();
    c.Execute("DELETE FROM INTransHdrApproval WHERE SiteID = ? AND Sys = ?", {site, sys});
    c.Execute("DELETE FROM INTransApprovalSet WHERE SiteID = ? AND Sys = ?", {site, sys});
    c.Execute("INSERT INTO INTransApprovalSet (SiteID, Sys, PK_) VALUES (?, ?, 1)", {site, sys});
    c.Execute(
        "INSERT INTO INTransHdrApproval (SiteID, Sys, ApproverNo, ApproverID, Approved, GroupNo) "
        "SELECT ?, ?, ApproverNo, ApproverID, 0, GroupNo FROM ZQApprovalSetUser WHERE PK_ = 1",
        {site, sys});
    c.Execute("UPDATE INTransHdr SET Approved = 0 WHERE SiteID = ? AND Sys = ?", {site, sys});
    c.Commit();
    benchmark::DoNotOptimize(
        c.Execute("SELECT d.SiteID, d.Sys, d.LineNo, d.ItemID, d.LocationID, d.Description, "
                  "d.UnitPrice, d.DiscPct, d.GrossAmt, d.OrderNo, d.OrderLineNo, d.QT, d.UnitID "
                  "FROM INTransDtl d WHERE d.SiteID = ? AND d.Sys = ? AND d.TransCode = 8 "
                  "ORDER BY d.LineNo LIMIT 20",
                  {site, sys})
            .rows.size());
    benchmark::DoNotOptimize(
        c.Execute("SELECT ApproverNo, ApproverID, Approved, GroupNo, ApprovedDate FROM "
                  "INTransHdrApproval WHERE SiteID = ? AND Sys = ? ORDER BY ApproverNo",
                  {site, sys})
            .rows.size());
}

// Plays the script and times each save: from the OK pressed in the line form to the header
// form's next wait, where the bare statements then run, timed on their own.
class TimedDisplay final : public window::Display {
  public:
    explicit TimedDisplay(window::ScriptedDisplay& inner) : inner_(inner) {}
    void Opened(window::Window& w) override { inner_.Opened(w); }
    void Closed(window::Window& w) override { inner_.Closed(w); }
    void Changed(window::Window& w, int control) override { inner_.Changed(w, control); }
    window::Action NextAction(window::Window& w) override {
        if (saving_ && w.ProcedureName() == "fProduction") {
            saves.push_back(Ms(Clock::now() - start_));
            saving_ = false;
            const auto bareStart = Clock::now();
            // Quantities the script never types, so that every save changes the line.
            Bare(FENTU::Connection(), 5 + static_cast<int>(bares.size() % 2));
            bares.push_back(Ms(Clock::now() - bareStart));
        }
        window::Action a = inner_.NextAction(w);
        if (w.ProcedureName() == "fINProdComponent" && a.act == window::Act::Press) {
            saving_ = true;
            start_ = Clock::now();
        }
        return a;
    }
    int Message(const window::MessageBox& box, window::Window* owner) override {
        return inner_.Message(box, owner);
    }
    void Stop(std::string_view text, window::Window* owner) override { inner_.Stop(text, owner); }
    void Refused(window::Window& w, int control, std::string_view reason) override {
        inner_.Refused(w, control, reason);
    }
    void Note(std::string_view line) override { inner_.Note(line); }

    std::vector<double> saves, bares;

  private:
    static double Ms(Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    }
    window::ScriptedDisplay& inner_;
    bool saving_ = false;
    Clock::time_point start_;
};

struct Outcome {
    double save = 0, bare = 0;
    std::string error;
};

// Opens the document for change and saves its first line `saves` times with another quantity.
Outcome SaveLines(const std::string& path, int saves) {
    FENTU::UseConnection(database::OpenSuiteDatabase(path));
    rights::SetCurrentUser("ADMIN");
    GLO.CURRENTLOGIN = "ADMIN";
    GLO.CURRENTSITEID = "S1";
    GLO.CURRENTENTITYID = "E1";
    GLO.CURRENTPERIOD = 1;
    GLO.ENTITY1 = "E1";
    GLO.ENTITY2 = "E1";
    GLO.SITEID1 = "S1";
    GLO.SITEID2 = "S1";
    GLO.CCY1 = "IDR";
    GLO.INTRTYPE = "IC";
    GLO.IMMEDIATEAPPROVE = 0;
    GLO.PRODUCTIONBC = std::uint8_t{0};
    GLO.LOCATIONID_IS_PROJECTID = std::int16_t{0};
    std::string script = "window \"" + std::string(kHeaderCaption) + "\"\n";
    for (int i = 0; i < saves; ++i)
        script +=
            "select LIST 1\npress CHANGE\nwindow \"Update Product Components\"\n"
            "type INT2:QT \"" +
            std::to_string(3 + i % 2) + "\"\npress OK\nwindow \"" + kHeaderCaption + "\"\n";
    script += "close\nexpect message \"Are you sure you want to cancel?\"\nanswer Yes\n";
    window::ScriptedDisplay scripted(window::WindowScript::Parse(script));
    TimedDisplay timed(scripted);
    Outcome o;
    {
        window::ScopedDisplay scope(timed);
        INT4.Clear();
        INT4.SiteID = "S1";
        INT4.Sys = 1;
        FENTU::GLOBALREQUEST = FENTU::ChangeRecord;
        try {
            ZEMBRALOKUT::fProduction(0);
            scripted.Finish();
        } catch (const std::exception& e) {
            o.error = std::string(e.what()) + "\n" + scripted.TranscriptText();
        }
    }
    if (o.error.empty() && static_cast<int>(timed.saves.size()) != saves)
        o.error =
            "saved " + std::to_string(timed.saves.size()) + " times\n" + scripted.TranscriptText();
    // The saved line is valued from its item's first layer, not at the cost it was made with.
    if (o.error.empty() &&
        sql::AsDecimal(FENTU::Connection().Scalar(
            "SELECT COGSUnit FROM INTransDtl WHERE SiteID = 'S1' AND Sys = 1 AND LineNo = 1")) !=
            values::Decimal::FromInt(11))
        o.error = "the saved line took no layer";
    // The first save fills the caches; the medians are of the others.
    if (timed.saves.size() > 1) {
        timed.saves.erase(timed.saves.begin());
        timed.bares.erase(timed.bares.begin());
    }
    o.save = Median(timed.saves);
    o.bare = Median(timed.bares);
    rights::SetCurrentUser("");
    FENTU::CloseConnection();
    return o;
}

void BM_LineSave(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const long long others = state.range(1);
    const int saves = others >= 1'000'000 ? 15 : 31;
    SaveDatabase db(lines, others);
    Outcome o;
    for (auto _ : state) {
        // A thread of its own: its connection and record buffers are not the other benchmarks'.
        std::thread t([&] { o = SaveLines(db.Address(), saves); });
        t.join();
    }
    if (!o.error.empty()) {
        state.SkipWithError(o.error.c_str());
        return;
    }
    state.counters["save_ms"] = o.save;
    state.counters["bare_ms"] = o.bare;
    state.counters["ratio"] = o.bare > 0 ? o.save / o.bare : 0;
    std::printf(
        "line save (%s): %5d lines, %7lld other lines: save %8.3f ms, bare %8.3f ms, ratio "
        "%.2f\n",
        sql::TestServer().empty() ? "sqlite" : "postgresql", lines, others, o.save, o.bare,
        o.bare > 0 ? o.save / o.bare : 0);
}
BENCHMARK(BM_LineSave)
    ->Args({10, 0})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({10, 100'000})
    ->Args({10, 1'000'000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
