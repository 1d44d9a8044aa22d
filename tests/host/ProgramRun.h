// Running the built zembralokut program from a test: in a folder of the test's own, with the
// environment the test gives (ZEMBRALOKUT_PASSWORD is never inherited), capturing its output.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace host::testing {

struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

// A fresh empty folder under the system's temporary folder, removed when the object goes.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// Runs ZK_BINARY_DIR/zembralokut with `args` in `folder`; `env` adds "NAME=value" entries.
Outcome RunProgram(const std::filesystem::path& folder, const std::vector<std::string>& args,
                   const std::vector<std::string>& env = {});

// `zembralokut init --demo NAME` in `folder`: run and serve open only a database that exists.
void MakeDemoDatabase(const std::filesystem::path& folder,
                      const std::string& name = "zembralokut.db");

// A script of tests/scripts/host.
std::string ScriptPath(const std::string& name);
// A demo user's password, read from the shipped config/demo-users.ini.
std::string DemoPassword(const std::string& login);

}  // namespace host::testing
