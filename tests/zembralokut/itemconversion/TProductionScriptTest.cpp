// The browse as a user reaches it: through the built program against a fresh demo database,
// ADMIN first granting himself the browse's rights, then the scripts of
// tests/scripts/itemconversion (sort, approve, post, unpost, a refused approval, void, preview
// and print).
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

class TProductionScript : public ::testing::Test {
  protected:
    Outcome Run(const std::vector<std::string>& args) { return harness::RunAs(folder_, args); }
    static std::string Script(const char* name) {
        return harness::ScriptPath("itemconversion", name);
    }

    harness::TempFolder dir_{"browse"};
    const std::filesystem::path& folder_ = dir_.Path();
};

TEST_F(TProductionScript, AdminWorksTheDemoDocumentsThroughTheProgram) {
    ASSERT_EQ(Run({"init", "--demo", "demo.db"}).code, 0);
    // The demo grants ADMIN every right of the browse (config/demo-users.ini).
    const Outcome o = Run({"run", "TProduction", "--login", "ADMIN", "--db", "demo.db", "--script",
                           Script("browse-document-actions.script")});
    EXPECT_EQ(o.code, 0) << o.out;
    for (const char* seen :
         {"open \"Item Conversion\" (TProduction)",
          "message \"Warning\": Access denied !|Issued Components value is not same with "
          "Products Receipt value. -> OK",
          "message \"Void\": Are you sure you want to void this record ?|Voided records can not "
          "be restored. -> Yes",
          "report 4500001 \"IN Item Conversion\": previewed ",
          "report 4500001 \"IN Item Conversion\": printed ", "checks: 8 passed, 0 failed"})
        EXPECT_NE(o.out.find(seen), std::string::npos) << seen << "\n" << o.out;
}

}  // namespace
}  // namespace ZEMBRALOKUT
