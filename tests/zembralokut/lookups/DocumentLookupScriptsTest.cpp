// The document lookups as a user reaches them: through the built program's `run` command, under
// the scripts of tests/scripts/lookups, against a fresh demo database.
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

class DocumentLookupScriptsTest : public ::testing::Test {
  protected:
    // Puts the procedure and its own arguments straight after `run` and the shared options behind
    // them, so {"SelectGLCOACode", "IN", "E1"} becomes `run SelectGLCOACode IN E1 --request 4
    // --login ADMIN --db demo.db --script <path>`.
    Outcome Run(std::vector<std::string> procedureAndArgs, const std::string& script) {
        std::vector<std::string> args{"run"};
        args.insert(args.end(), procedureAndArgs.begin(), procedureAndArgs.end());
        for (const char* a : {"--request", "4", "--login", "ADMIN", "--db", "demo.db", "--script"})
            args.push_back(a);
        args.push_back(harness::ScriptPath("lookups", script));
        return harness::RunAs(dir_.Path(), args);
    }

    // GoogleTest builds a new fixture object for each test, so the folder is new per test, but
    // every Run within one test works in the same one.
    harness::TempFolder dir_{"doclookups"};
};

TEST_F(DocumentLookupScriptsTest, LookupsChooseAndLeaveThroughTheProgram) {
    const Outcome chosen = Run({"SelectGLCOACode", "IN", "E1"}, "document-contra-account.script");
    EXPECT_EQ(chosen.code, 0) << chosen.out;
    EXPECT_NE(chosen.out.find("open \"Select Account Code\" (SelectGLCOACode)"), std::string::npos)
        << chosen.out;
    // The exit code is 0 whether the user chooses or leaves; only the printed response tells them
    // apart, 1 here and 2 for the period lookup below.
    EXPECT_NE(chosen.out.find("GLOBALRESPONSE = 1"), std::string::npos) << chosen.out;

    // The date is the latest one a quotation may carry, so a far-off day keeps the date filter
    // from emptying the list.
    const Outcome quoted = Run({"SelectSalesQuotation", "E1", "2099-12-31", "ITM010"},
                               "document-sales-quotation.script");
    EXPECT_EQ(quoted.code, 0) << quoted.out;
    EXPECT_NE(quoted.out.find("GLOBALRESPONSE = 1"), std::string::npos) << quoted.out;

    const Outcome left = Run({"SelectZQPeriodFrom", "0"}, "document-period-exit.script");
    EXPECT_EQ(left.code, 0) << left.out;
    EXPECT_NE(left.out.find("GLOBALRESPONSE = 2"), std::string::npos) << left.out;

    // A parameter its type cannot read is refused before anything runs.
    const Outcome refused = Run({"SelectZQPeriodFrom", "0 or 1=1"}, "document-period-exit.script");
    // The text starts with a valid 0, so a reader that stopped at the first non-digit would accept
    // it and this check would fail.
    EXPECT_NE(refused.code, 0);
    EXPECT_NE(refused.out.find("is not a whole number"), std::string::npos) << refused.out;
}

}  // namespace
}  // namespace ZEMBRALOKUT
