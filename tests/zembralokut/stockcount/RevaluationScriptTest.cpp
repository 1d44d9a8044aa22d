// The revaluation and the write-off as a user reaches them: through the built program against a
// fresh demo database, under the scripts of tests/scripts/stockcount.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/ScriptRun.h"
#include "suite/fentu/INICLASS.h"

namespace ZEMBRALOKUT {
namespace {

using Outcome = harness::ProgramOutcome;

class RevaluationScript : public ::testing::Test {
  protected:
    Outcome Run(const std::vector<std::string>& args) { return harness::RunAs(folder_, args); }
    static std::string Script(const char* name) { return harness::ScriptPath("stockcount", name); }

    harness::TempFolder dir_{"revalue"};
    const std::filesystem::path& folder_ = dir_.Path();
};

TEST_F(RevaluationScript, AdminRevaluesAndWritesOffOnTheDemoDatabase) {
    ASSERT_EQ(Run({"init", "--demo", "demo.db"}).code, 0);
    const Outcome road = Run({"run", "TRevalueStdCost", "--login", "ADMIN", "--db", "demo.db",
                              "--script", Script("revalue-road.txt")});
    EXPECT_EQ(road.code, 0) << road.out;
    EXPECT_NE(road.out.find("checks: 3 passed, 0 failed"), std::string::npos) << road.out;

    // The demo grants ADMIN the write-off's rights (config/demo-users.ini).
    const Outcome writeOff = Run({"run", "Pre_WriteOff_Value", "--login", "ADMIN", "--db",
                                  "demo.db", "--script", Script("writeoff-value.txt")});
    EXPECT_EQ(writeOff.code, 0) << writeOff.out;
    EXPECT_NE(writeOff.out.find("1 adjustment(s) created succesfully."), std::string::npos)
        << writeOff.out;
}

}  // namespace
}  // namespace ZEMBRALOKUT
