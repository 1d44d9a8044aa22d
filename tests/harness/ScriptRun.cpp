// Starting the program with fork and exec, so arguments reach it exactly as given.
#include "harness/ScriptRun.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace harness {
namespace {

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

window::ScriptedDisplay::SqlHook SqlOn(std::function<sql::Connection&()> db, SqlChecks checks) {
    return [db = std::move(db), checks](const std::string& s) -> std::optional<std::string> {
        sql::Connection& c = db();
        if (checks == SqlChecks::WritesDone)
            for (const char* verb : {"update", "insert", "delete"})
                if (s.rfind(verb, 0) == 0) {
                    c.Execute(s);
                    return std::string("done");
                }
        const sql::Result r = c.Execute(s);
        if (r.Empty()) {
            if (checks == SqlChecks::EmptyIsDone) return std::string("done");
            return std::nullopt;
        }
        // A row of several columns answers as its values joined by "/", each as the backend read
        // it, so a check compares stored values without formatting them in SQL.
        std::string row;
        for (std::size_t i = 0; i < r.rows[0].size(); ++i)
            row += (i == 0 ? "" : "/") + sql::AsText(r.rows[0][i]);
        return row;
    };
}

ScriptPlay& ScriptPlay::Run(const std::function<void()>& run, window::Display* through) {
    window::ScopedDisplay scope(through ? *through : display_);
    run();
    display_.Finish();
    return *this;
}

ScriptPlay& ScriptPlay::Checked(const std::function<void()>& run, window::Display* through,
                                Catch what) {
    try {
        Run(run, through);
    } catch (const window::ScriptError& e) {
        ADD_FAILURE() << e.what() << "\n" << Text();
    } catch (const std::exception& e) {
        if (what == Catch::ScriptErrors) throw;
        ADD_FAILURE() << e.what() << "\n" << Text();
    }
    EXPECT_EQ(FailedChecks(), 0) << Text();
    return *this;
}

std::vector<std::string> Play(const window::WindowScript& script,
                              const std::function<void()>& run) {
    return ScriptPlay(script).Run(run).Transcript();
}

std::vector<std::string> Play(const std::string& script, const std::function<void()>& run) {
    return ScriptPlay(script).Run(run).Transcript();
}

std::vector<std::string> PlayChecked(const std::string& script, const std::function<void()>& run,
                                     window::ScriptedDisplay::SqlHook sql) {
    ScriptPlay play(script);
    if (sql) play.Sql(std::move(sql));
    return play.Checked(run).Transcript();
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

TempFolder::TempFolder(const std::string& name) {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("zk-" + name + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void ProgramTest::SetUp() {
    if (!std::filesystem::exists(std::string(ZK_BINARY_DIR) + "/zembralokut"))
        GTEST_SKIP() << "zembralokut is not built in " ZK_BINARY_DIR;
}

ProgramOutcome RunProgram(const std::filesystem::path& folder, const std::vector<std::string>& args,
                          const std::vector<std::string>& env, Streams streams) {
    const std::string program = std::string(ZK_BINARY_DIR) + "/zembralokut";
    const std::filesystem::path outFile = folder / ".stdout", errFile = folder / ".stderr";

    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "ZEMBRALOKUT_PASSWORD=", 21) != 0) environment.emplace_back(*e);
    environment.insert(environment.end(), env.begin(), env.end());
    std::vector<char*> envp, argv{const_cast<char*>(program.c_str())};
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argsCopy = args;
    for (auto& a : argsCopy) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = streams == Streams::Together
                            ? out
                            : open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || chdir(folder.c_str()) != 0) _exit(127);
        dup2(out, 1);
        dup2(err, 2);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ProgramOutcome o;
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    o.out = ReadAll(outFile);
    std::filesystem::remove(outFile);
    if (streams == Streams::Apart) {
        o.err = ReadAll(errFile);
        std::filesystem::remove(errFile);
    }
    return o;
}

ProgramOutcome RunAs(const std::filesystem::path& folder, const std::vector<std::string>& args,
                     const std::string& login) {
    std::string db = "zembralokut.db";
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--db") db = args[i + 1];
    if (!args.empty() && args[0] == "run" && !std::filesystem::exists(folder / db))
        MakeDemoDatabase(folder, db);
    return RunProgram(folder, args, {"ZEMBRALOKUT_PASSWORD=" + DemoPassword(login)},
                      Streams::Together);
}

ProgramOutcome RunAsWithScript(const std::filesystem::path& folder, std::vector<std::string> args,
                               const std::string& script, const std::string& login) {
    { std::ofstream(folder / "script.txt") << script; }
    args.push_back("--script");
    args.push_back("script.txt");
    return RunAs(folder, args, login);
}

void MakeDemoDatabase(const std::filesystem::path& folder, const std::string& name) {
    const ProgramOutcome o = RunProgram(folder, {"init", "--demo", name});
    if (o.code != 0) throw std::runtime_error("init --demo failed: " + o.err);
}

std::string ScriptPath(const std::string& folder, const std::string& name) {
    return std::string(ZK_SOURCE_DIR) + "/tests/scripts/" + folder + "/" + name;
}

// The file is the demo's own; reading it here keeps the harness below the suite's INI reader.
std::string DemoPassword(const std::string& login) {
    std::ifstream in(std::string(ZK_SOURCE_DIR) + "/config/demo-users.ini");
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') inSection = line == "[" + login + "]";
        if (inSection && line.rfind("Password=", 0) == 0) return line.substr(9);
    }
    throw std::runtime_error("no demo password for " + login);
}

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream in{std::string(text)};
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

}  // namespace harness
