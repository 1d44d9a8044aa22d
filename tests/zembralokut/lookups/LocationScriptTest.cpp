// The header location dispatchers run by the zembralokut program in a fresh process, as a user's
// headless run starts them: nothing has set the production direction or the header item yet.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "harness/ScriptRun.h"

namespace ZEMBRALOKUT {
namespace {

using Outcome = harness::ProgramOutcome;

class LocationScriptTest : public harness::ProgramTest {
  protected:
    // One run with the select request; the first run makes the demo database.
    Outcome Run(const std::string& procedure, const std::string& login, const std::string& script) {
        return harness::RunAs(Folder(),
                              {"run", procedure, "--request", "4", "--login", login, "--db",
                               "zk.db", "--script", harness::ScriptPath("lookups", script)},
                              login);
    }

    static bool Has(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
};

TEST_F(LocationScriptTest, HeaderLookupsOfAFreshProcessSeeDirectionOneAndAnEmptyItem) {
    // ADMIN's setup works with net stock, CLERK's without: both get the receiving lookup.
    struct Case {
        const char* login;
        const char* opens;
    } cases[] = {{"ADMIN", "(SelectLocation_PrdResult2)"},
                 {"CLERK", "(SelectLocation_PrdResult2_NC)"}};
    for (const Case& c : cases) {
        for (const char* dispatcher : {"IN_CHOOSE_LOCATIONPRD", "IN_CHOOSE_LOCATIONPRD1"}) {
            const Outcome o = Run(dispatcher, c.login, "location-header-first.script");
            EXPECT_EQ(o.code, 0) << o.out;
            EXPECT_TRUE(Has(o.out, std::string("open \"Location\" ") + c.opens)) << o.out;
            EXPECT_TRUE(Has(o.out, "GLOBALRESPONSE = 2\n")) << o.out;
        }
    }
    const Outcome o = Run("IN_CHOOSE_LOCATIONPRD2", "ADMIN", "location-other-close.script");
    EXPECT_EQ(o.code, 0) << o.out;
    EXPECT_TRUE(Has(o.out, "open \"Select LocationID\" (SelectLocation_HdrComp)")) << o.out;
    EXPECT_TRUE(Has(o.out, "GLOBALRESPONSE = 2\n")) << o.out;
}

}  // namespace
}  // namespace ZEMBRALOKUT
