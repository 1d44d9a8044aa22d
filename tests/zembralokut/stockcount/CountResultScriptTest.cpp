// The count-result window run by the zembralokut program on the demo database, as the stocktake
// browse leaves it (only the order number in the INC3 buffer): the supervisor corrects counts in
// the list, per lot, and adds a lot-tracked result
// (tests/scripts/stockcount/count-result-admin.txt).
#include <gtest/gtest.h>

#include <string>

#include "harness/ScriptRun.h"

namespace ZEMBRALOKUT {
namespace {

TEST(CountResultScript, TheSupervisorCorrectsTheDemoStocktake) {
    const harness::TempFolder dir("countresult");
    ASSERT_EQ(harness::RunAs(dir.Path(), {"init", "--demo", "zk.db"}).code, 0);
    // The demo grants ADMIN the count-result rights (config/demo-users.ini).
    const harness::ProgramOutcome o =
        harness::RunAs(dir.Path(), {"run", "TCountResult", "--set", "INC3:OrderNo=ST-0001",
                                    "--login", "ADMIN", "--db", "zk.db", "--script",
                                    harness::ScriptPath("stockcount", "count-result-admin.txt")});
    EXPECT_EQ(o.code, 0) << o.out;
    EXPECT_NE(o.out.find("checks: 6 passed, 0 failed"), std::string::npos) << o.out;
}

}  // namespace
}  // namespace ZEMBRALOKUT
