// DUVEK's item browse through the built zembralokut program, as a user or an acceptance check
// runs it: `run TINITEM --request 4` on a fresh folder (demo data) chooses an item and reports
// GLOBALRESPONSE 1; without the request the browse only shows and reports 2.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "suite/fentu/INICLASS.h"

extern char** environ;

namespace DUVEK {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int code = -1;
    std::string out, err;
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The program in its own folder, with the password in its environment (never inherited).
Outcome RunProgram(const fs::path& folder, std::vector<std::string> args,
                   const std::string& password) {
    const std::string program = std::string(ZK_BINARY_DIR) + "/zembralokut";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("ZEMBRALOKUT_PASSWORD=", 0) != 0) env.emplace_back(*e);
    env.push_back("ZEMBRALOKUT_PASSWORD=" + password);
    std::vector<char*> argv{const_cast<char*>(program.c_str())}, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const fs::path out = folder / ".out", err = folder / ".err";
    const pid_t pid = fork();
    if (pid == 0) {
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (o < 0 || e < 0 || chdir(folder.c_str()) != 0) _exit(127);
        dup2(o, 1);
        dup2(e, 2);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128, ReadAll(out), ReadAll(err)};
}

class Folder {
  public:
    Folder() : path_(fs::temp_directory_path() / ("zk-duvek-" + std::to_string(getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

std::string Script(const std::string& name) {
    return std::string(ZK_SOURCE_DIR) + "/tests/scripts/siblings/" + name;
}

TEST(TINITEMRun, TheProgramRunsTheBrowseUnderAScriptAndReportsTheResponse) {
    const std::string password = FENTU::GetIni(
        "ADMIN", "Password", "", std::string(ZK_SOURCE_DIR) + "/config/demo-users.ini");
    ASSERT_FALSE(password.empty());
    Folder dir;
    ASSERT_EQ(RunProgram(dir.Path(), {"init", "--demo", "zembralokut.db"}, password).code, 0);
    struct Case {
        std::vector<std::string> request;
        std::string script;
        int response;
    } cases[] = {
        {{"--request", "4"}, "tinitem-select.script", 1},
        {{}, "tinitem-view.script", 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"run",   "TINITEM",  "--login",
                                      "ADMIN", "--script", Script(c.script)};
        args.insert(args.end(), c.request.begin(), c.request.end());
        const Outcome o = RunProgram(dir.Path(), args, password);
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
