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

#include "suite/fentu/INICLASS.h"

namespace ZEMBRALOKUT {
namespace {

struct Outcome {
    int code = -1;
    std::string out;
};

class TProductionScript : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() / ("zk-browse-" + std::to_string(::getpid()));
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
        return std::string(ZK_SOURCE_DIR) + "/tests/scripts/itemconversion/" + name;
    }

    std::filesystem::path folder_;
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
