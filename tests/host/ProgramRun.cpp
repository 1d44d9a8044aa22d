// Starting the program with fork and exec, so arguments reach it exactly as given.
#include "host/ProgramRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "suite/fentu/INICLASS.h"

// Runs the built program as a child process in a given folder and returns its exit code with all
// that it printed. The output passes through two files in that folder, which the child writes and
// the parent reads and deletes after the child has ended, so two runs at once need two folders.
// The other helpers supply what a run needs: a fresh folder, a script, a demo password and a demo
// database.
extern char** environ;

namespace host::testing {
namespace {

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TempFolder::TempFolder() {
    // The process id keeps test programs running side by side apart, the counter the folders
    // within one of them.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("zk-host-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // With an error code remove_all reports failure without throwing; an exception leaving a
    // destructor would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

Outcome RunProgram(const std::filesystem::path& folder, const std::vector<std::string>& args,
                   const std::vector<std::string>& env) {
    const std::string program = std::string(ZK_BINARY_DIR) + "/zembralokut";
    const std::filesystem::path outFile = folder / ".stdout", errFile = folder / ".stderr";

    std::vector<std::string> environment;
    // An inherited password is dropped, so a test that passes none really runs without one. The 21
    // characters compared include the equals sign, so longer names with the same beginning stay.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "ZEMBRALOKUT_PASSWORD=", 21) != 0) environment.emplace_back(*e);
    environment.insert(environment.end(), env.begin(), env.end());
    std::vector<char*> envp, argv{const_cast<char*>(program.c_str())};
    // These pointers lead into the strings of `environment`, which must not change before execve.
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argsCopy = args;
    for (auto& a : argsCopy) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || chdir(folder.c_str()) != 0) _exit(127);
        dup2(out, 1);
        dup2(err, 2);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Outcome o;
    // A program ended by a signal gets 128 plus its number, as in a shell: SIGKILL, 9, gives 137.
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    o.out = ReadAll(outFile);
    o.err = ReadAll(errFile);
    std::filesystem::remove(outFile);
    std::filesystem::remove(errFile);
    return o;
}

std::string ScriptPath(const std::string& name) {
    return std::string(ZK_SOURCE_DIR) + "/tests/scripts/host/" + name;
}

std::string DemoPassword(const std::string& login) {
    const std::string p =
        FENTU::GetIni(login, "Password", "", std::string(ZK_SOURCE_DIR) + "/config/demo-users.ini");
    if (p.empty()) throw std::runtime_error("no demo password for " + login);
    return p;
}

void MakeDemoDatabase(const std::filesystem::path& folder, const std::string& name) {
    const Outcome o = RunProgram(folder, {"init", "--demo", name});
    if (o.code != 0) throw std::runtime_error("init --demo failed: " + o.err);
}

}  // namespace host::testing
