// Running the built program the way a user does, for the tests that drive a window through
// `zembralokut run`: in a folder of the test's own, signed in as a demo login whose password
// comes from config/demo-users.ini (the one place it is written).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ZEMBRALOKUT::testing {

struct ProgramOutcome {
    int code = -1;  // the exit code, -1 when the program did not end normally
    std::string out;
};

inline std::string DemoPassword(const std::string& login) {
    std::ifstream in(std::string(ZK_SOURCE_DIR) + "/config/demo-users.ini");
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') inSection = line == "[" + login + "]";
        if (inSection && line.rfind("Password=", 0) == 0) return line.substr(9);
    }
    return {};
}

// `words` are quoted one by one (none of the tests' words holds a quote); `rawArguments`, when
// given, follows as the shell splits it.
// A run on a database that does not exist yet makes the demo database first, as a user would with
// `zembralokut init --demo`: the program itself opens only a database that exists.
inline ProgramOutcome RunProgram(const std::filesystem::path& folder,
                                 const std::vector<std::string>& words,
                                 const std::string& rawArguments = {},
                                 const std::string& login = "ADMIN") {
    std::string db = "zembralokut.db";
    for (std::size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i] == "--db") db = words[i + 1];
    if (const auto at = rawArguments.find("--db "); at != std::string::npos)
        db = rawArguments.substr(at + 5, rawArguments.find(' ', at + 5) - at - 5);
    std::string init;
    if (!words.empty() && words[0] == "run" && !std::filesystem::exists(folder / db))
        init = "'" + std::string(ZK_BINARY_DIR) + "/zembralokut' init --demo '" + db +
               "' >/dev/null && ";
    std::string command = "cd '" + folder.string() + "' && " + init + "ZEMBRALOKUT_PASSWORD='" +
                          DemoPassword(login) + "' '" + ZK_BINARY_DIR + "/zembralokut'";
    for (const std::string& w : words) command += " '" + w + "'";
    if (!rawArguments.empty()) command += " " + rawArguments;
    command += " 2>&1";
    ProgramOutcome o;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return o;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) o.out.append(buffer, n);
    const int status = ::pclose(pipe);
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

// A fresh folder under the system's temporary folder for one test, removed afterwards.
class ProgramFolder {
  public:
    explicit ProgramFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("zk-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ProgramFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace ZEMBRALOKUT::testing
