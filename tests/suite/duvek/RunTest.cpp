// DUVEK's item browse through the built zembralokut program, as a user or an acceptance check
// runs it: `run TINITEM --request 4` on a fresh folder (demo data) chooses an item and reports
// GLOBALRESPONSE 1; without the request the browse only shows and reports 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/ScriptRun.h"

namespace DUVEK {
namespace {

using harness::ProgramOutcome;

TEST(TINITEMRun, TheProgramRunsTheBrowseUnderAScriptAndReportsTheResponse) {
    const std::vector<std::string> password{"ZEMBRALOKUT_PASSWORD=" +
                                            harness::DemoPassword("ADMIN")};
    harness::TempFolder dir("duvek");
    ASSERT_EQ(harness::RunProgram(dir.Path(), {"init", "--demo", "zembralokut.db"}, password).code,
              0);
    struct Case {
        std::vector<std::string> request;
        std::string script;
        int response;
    } cases[] = {
        {{"--request", "4"}, "tinitem-select.script", 1},
        {{}, "tinitem-view.script", 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"run",      "TINITEM",
                                      "--login",  "ADMIN",
                                      "--script", harness::ScriptPath("siblings", c.script)};
        args.insert(args.end(), c.request.begin(), c.request.end());
        const ProgramOutcome o = harness::RunProgram(dir.Path(), args, password);
        EXPECT_EQ(o.code, 0) << o.out << o.err;
        EXPECT_NE(o.out.find("open \"Select Item\" (TINITEM)\n"
                             "close \"Select Item\" (TINITEM)\n"
                             "GLOBALRESPONSE = " +
                             std::to_string(c.response) + "\n"),
                  std::string::npos)
            << o.out << o.err;
        EXPECT_EQ(o.err, "");
    }
}

}  // namespace
}  // namespace DUVEK
