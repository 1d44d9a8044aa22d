// The cost-simulation browse as a user reaches it: the built program on a fresh demo database,
// ADMIN (who holds every right of the browse) approving, posting, copying, unposting and
// closing the demo's CS-0004, the copy refused first for an earlier date
// (tests/scripts/costsimulation).
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness/ScriptRun.h"
#include "platform/values/Date.h"
#include "suite/fentu/INICLASS.h"

namespace ZEMBRALOKUT {
namespace {

using Outcome = harness::ProgramOutcome;

class TProduction_BudgetingScript : public ::testing::Test {
  protected:
    Outcome Run(const std::vector<std::string>& args) { return harness::RunAs(folder_, args); }
    static std::string Script(const char* name) {
        return harness::ScriptPath("costsimulation", name);
    }
    static std::string Shown(const values::Date& d) {
        char text[16];
        std::snprintf(text, sizeof text, "%02d-%02d-%04d", d.DayOfMonth(), d.Month(), d.Year());
        return text;
    }
    static void Fill(std::string& s, const std::string& mark, const std::string& value) {
        for (std::size_t at; (at = s.find(mark)) != std::string::npos;)
            s.replace(at, mark.size(), value);
    }
    // The road script with today's date (inside the demo's current period) as the copy's date.
    std::string RoadScript() {
        std::ifstream in(Script("browse-road.template"));
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const values::Date today = values::Date::Today();
        // CS-0004 is dated the first day of the current month.
        const values::Date earlier(today.Day() - today.DayOfMonth());
        Fill(s, "@DATE@", Shown(today));
        Fill(s, "@EARLIER@", Shown(earlier));
        const std::string path = (folder_ / "browse-road.txt").string();
        std::ofstream(path) << s;
        return path;
    }

    harness::TempFolder dir_{"csbrowse"};
    const std::filesystem::path& folder_ = dir_.Path();
};

TEST_F(TProduction_BudgetingScript, AdminApprovesPostsCopiesAndClosesACostSimulation) {
    ASSERT_EQ(Run({"init", "--demo", "demo.db"}).code, 0);
    // The demo grants ADMIN every right of the browse (config/demo-users.ini).
    const Outcome o = Run({"run", "TProduction_Budgeting", "--login", "ADMIN", "--db", "demo.db",
                           "--script", RoadScript()});
    EXPECT_EQ(o.code, 0) << o.out;
    for (const char* seen :
         {"open \"Cost Simulation\" (TProduction_Budgeting)",
          "message \"Information\": Process Done -> OK", "checks: 7 passed, 0 failed"})
        EXPECT_NE(o.out.find(seen), std::string::npos) << seen << "\n" << o.out;
}

}  // namespace
}  // namespace ZEMBRALOKUT
