// Running window scripts from a test, in one place for every test folder: played in this process
// against the thread's windows (ScriptPlay), or given to the built program with `--script` in a
// folder of the test's own (RunProgram).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sql/Connection.h"
#include "platform/window/Display.h"
#include "platform/window/ScriptedDisplay.h"
#include "platform/window/WindowScript.h"

namespace harness {

// --- Scripts played in this process -------------------------------------------------------------

// How a "check sql" step reads its statement.
enum class SqlChecks {
    Query,        // the first row, its columns joined by "/"; no row answers none
    EmptyIsDone,  // as Query, but a statement without rows (a write) answers "done"
    WritesDone,   // an update, insert or delete runs and answers "done"; others as Query
};

// A "check sql" hook on the connection `db` gives at the time of each check.
window::ScriptedDisplay::SqlHook SqlOn(std::function<sql::Connection&()> db,
                                       SqlChecks checks = SqlChecks::Query);

// Which throws of the played procedure a checked play turns into a failure of the test.
enum class Catch { Any, ScriptErrors };

// A display that passes every call to `inner` (a script's display, as a rule); a test derives
// from it to watch or act at one call and passes the rest on.
class PassThrough : public window::Display {
  public:
    explicit PassThrough(window::Display& inner) : inner_(inner) {}
    void Opened(window::Window& w) override { inner_.Opened(w); }
    void Closed(window::Window& w) override { inner_.Closed(w); }
    void Changed(window::Window& w, int control) override { inner_.Changed(w, control); }
    window::Action NextAction(window::Window& w) override { return inner_.NextAction(w); }
    int Message(const window::MessageBox& box, window::Window* owner) override {
        return inner_.Message(box, owner);
    }
    void Stop(std::string_view text, window::Window* owner) override { inner_.Stop(text, owner); }
    void Refused(window::Window& w, int control, std::string_view reason) override {
        inner_.Refused(w, control, reason);
    }
    void Note(std::string_view line) override { inner_.Note(line); }

  protected:
    window::Display& inner_;
};

// One script played while a procedure runs this thread's windows. The display stays for the
// transcript and the counts once the play is over.
class ScriptPlay {
  public:
    explicit ScriptPlay(window::WindowScript script) : display_(std::move(script)) {}
    explicit ScriptPlay(std::string_view text) : ScriptPlay(window::WindowScript::Parse(text)) {}
    explicit ScriptPlay(const std::string& text) : ScriptPlay(std::string_view(text)) {}
    explicit ScriptPlay(const char* text) : ScriptPlay(std::string_view(text)) {}
    static ScriptPlay File(const std::string& path) {
        return ScriptPlay(window::WindowScript::Load(path));
    }

    ScriptPlay& Sql(window::ScriptedDisplay::SqlHook hook) {
        display_.SetSqlHook(std::move(hook));
        return *this;
    }

    // Shows the script's display (or `through`, a display that passes to it) while `run` runs
    // and the script finishes. Whatever either throws reaches the caller.
    ScriptPlay& Run(const std::function<void()>& run, window::Display* through = nullptr);
    // As Run, but a throw (of the kind `what` names) fails the test with the transcript so far,
    // and so does a failed check.
    ScriptPlay& Checked(const std::function<void()>& run, window::Display* through = nullptr,
                        Catch what = Catch::Any);

    window::ScriptedDisplay& Display() { return display_; }
    const std::vector<std::string>& Transcript() const { return display_.Transcript(); }
    std::string Text() const { return display_.TranscriptText(); }
    int FailedChecks() const { return display_.FailedChecks(); }

  private:
    window::ScriptedDisplay display_;
};

// The two plays most tests need: the transcript of `script` while `run` runs.
std::vector<std::string> Play(const window::WindowScript& script, const std::function<void()>& run);
std::vector<std::string> Play(const std::string& script, const std::function<void()>& run);
// Checked, with "check sql" steps read through `sql` when given.
std::vector<std::string> PlayChecked(const std::string& script, const std::function<void()>& run,
                                     window::ScriptedDisplay::SqlHook sql = {});

// The transcript as one text, a line each.
std::string Joined(const std::vector<std::string>& lines);

// --- The built program -------------------------------------------------------------------------

struct ProgramOutcome {
    int code = -1;  // the exit code; 128 + the signal when a signal ended it
    std::string out;
    std::string err;  // empty when the run asked for the streams together
};

// A fresh empty folder under the system's temporary folder, removed when the object goes.
class TempFolder {
  public:
    explicit TempFolder(const std::string& name = "host");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// A test of the built program, each in a fresh folder; skipped where the program is not built.
class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override;
    const std::filesystem::path& Folder() const { return folder_.Path(); }

  private:
    TempFolder folder_{"program"};
};

enum class Streams { Apart, Together };  // Together: stderr goes to `out` as a terminal shows it

// Runs ZK_BINARY_DIR/zembralokut with `args` in `folder`, exactly as given (no shell);
// ZEMBRALOKUT_PASSWORD is never inherited, `env` adds "NAME=value" entries.
ProgramOutcome RunProgram(const std::filesystem::path& folder, const std::vector<std::string>& args,
                          const std::vector<std::string>& env = {},
                          Streams streams = Streams::Apart);

// A run as `login` with its demo password, both streams together. A `run` on a database that does
// not exist yet makes the demo database first, as a user would with `zembralokut init --demo`.
ProgramOutcome RunAs(const std::filesystem::path& folder, const std::vector<std::string>& args,
                     const std::string& login = "ADMIN");

// RunAs with `script` written to a file of `folder` and given as `--script`.
ProgramOutcome RunAsWithScript(const std::filesystem::path& folder, std::vector<std::string> args,
                               const std::string& script, const std::string& login = "ADMIN");

// `zembralokut init --demo NAME` in `folder`: run and serve open only a database that exists.
void MakeDemoDatabase(const std::filesystem::path& folder,
                      const std::string& name = "zembralokut.db");

// A script of tests/scripts/FOLDER.
std::string ScriptPath(const std::string& folder, const std::string& name);
// A demo user's password, read from the shipped config/demo-users.ini; throws when it has none.
std::string DemoPassword(const std::string& login);
// `text` split at blanks, for arguments written as one line.
std::vector<std::string> Words(std::string_view text);

}  // namespace harness
