// The count-result window run by the zembralokut program on the demo database, as the stocktake
// browse leaves it (only the order number in the INC3 buffer): the supervisor corrects counts in
// the list, per lot, and adds a lot-tracked result
// (tests/scripts/stockcount/count-result-admin.txt).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sql/Connection.h"

namespace ZEMBRALOKUT {
namespace {

namespace fs = std::filesystem;

std::string DemoPassword(const std::string& login) {
    std::ifstream in(std::string(ZK_SOURCE_DIR) + "/config/demo-users.ini");
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') inSection = line == "[" + login + "]";
        if (inSection && line.rfind("Password=", 0) == 0) return line.substr(9);
    }
    return {};
}

TEST(CountResultScript, TheSupervisorCorrectsTheDemoStocktake) {
    const fs::path program = fs::path(ZK_BINARY_DIR) / "zembralokut";
    if (!fs::exists(program)) GTEST_SKIP() << "zembralokut is not built in " ZK_BINARY_DIR;
    const fs::path dir =
        fs::temp_directory_path() / ("zk-countresult-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string scripts = std::string(ZK_SOURCE_DIR) + "/tests/scripts/stockcount/";
    auto run = [&](const std::string& arguments, const std::string& script, std::string& out) {
        const std::string command = "cd '" + dir.string() + "' && ZEMBRALOKUT_PASSWORD='" +
                                    DemoPassword("ADMIN") + "' '" + program.string() + "' run " +
                                    arguments + " --login ADMIN --db zk.db --script '" + scripts +
                                    script + "' 2>&1";
        out.clear();
        FILE* p = ::popen(command.c_str(), "r");
        if (!p) return -1;
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        const int status = ::pclose(p);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string out;
    {
        const std::string init = "cd '" + dir.string() + "' && '" + program.string() +
                                 "' init --demo zk.db > /dev/null 2>&1";
        ASSERT_EQ(std::system(init.c_str()), 0);
    }
    // Until the demo grants the count-result rights, the supervisor grants them himself.
    auto granted = [&](const char* rightsName) {
        auto db = sql::OpenSqlite((dir / "zk.db").string());
        return !sql::IsNull(
            db->Scalar("select Mask from SEC_Rights where Login = 'ADMIN' and RightsName = ?",
                       {std::string(rightsName)}));
    };
    if (!granted("TCountResult")) {
        EXPECT_EQ(run("ds_SetAccess \"Access|NoDifference|Process/Cancel|RefreshBalQty|Insert|"
                      "Change|Delete|InsertLot|ChangeLot|DeleteLot||||||||||||||||||||||\" "
                      "TCountResult",
                      "grant-admin-tcountresult.txt", out),
                  0)
            << out;
    }
    if (!granted("FCountResult")) {
        EXPECT_EQ(run("ds_SetAccess \"Access|Insert|Change|Delete||||||||||||||||||||||||||||\" "
                      "FCountResult",
                      "grant-admin-fcountresult.txt", out),
                  0)
            << out;
    }
    const int rc = run("TCountResult --set INC3:OrderNo=ST-0001", "count-result-admin.txt", out);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("checks: 6 passed, 0 failed"), std::string::npos) << out;
}

}  // namespace
}  // namespace ZEMBRALOKUT
