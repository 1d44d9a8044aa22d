// The revaluation and the write-off as a user reaches them: through the built program against a
// fresh demo database, under the scripts of tests/scripts/stockcount.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "suite/fentu/INICLASS.h"

namespace ZEMBRALOKUT {
namespace {

struct Outcome {
    int code = -1;
    std::string out;
};

class RevaluationScript : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() / ("zk-revalue-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // The arguments are plain words but for the right list, which has no quote in it.
    Outcome Run(const std::vector<std::string>& args) {
        const std::string password = FENTU::GetIni(
            "ADMIN", "Password", "", std::string(ZK_SOURCE_DIR) + "/config/demo-users.ini");
        std::string command = "cd '" + folder_.string() + "' && ZEMBRALOKUT_PASSWORD='" + password +
                              "' '" + ZK_BINARY_DIR + "/zembralokut'";
        for (const std::string& a : args) command += " '" + a + "'";
        command += " 2>&1";
        Outcome o;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return o;
        std::array<char, 4096> buffer{};
        while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
            o.out.append(buffer.data(), n);
        const int status = ::pclose(pipe);
        o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return o;
    }
    static std::string Script(const char* name) {
        return std::string(ZK_SOURCE_DIR) + "/tests/scripts/stockcount/" + name;
    }

    std::filesystem::path folder_;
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
