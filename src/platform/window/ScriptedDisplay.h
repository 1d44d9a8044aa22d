// The display of tests and headless runs: plays a window script (WindowScript.cpp documents it)
// as the user's actions and answers, and keeps a transcript of windows, message boxes, answers,
// refusals, checks and the caller's own lines. It draws nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/Display.h"
#include "platform/window/WindowScript.h"

namespace window {

class Control;

class ScriptedDisplay final : public Display {
  public:
    // Runs a "check sql" statement: the first column of its first row as text, nullopt when it
    // returns no row. Installed by a layer that has a database; it may throw on failure.
    using SqlHook = std::function<std::optional<std::string>(const std::string& sql)>;

    explicit ScriptedDisplay(WindowScript script);

    void SetSqlHook(SqlHook hook) { sql_ = std::move(hook); }

    // Transcript lines, in order:
    //   open "CAPTION" (PROCEDURE)          close "CAPTION" (PROCEDURE)
    //   message "CAPTION": TEXT -> BUTTON    stop: TEXT
    //   refused USE: REASON                  check "SQL" = VALUE ok | FAILED: got ...
    //   script stopped: line N: WHY          and the lines added with Note().
    const std::vector<std::string>& Transcript() const { return transcript_; }
    std::string TranscriptText() const;  // one line each, each ending in '\n'
    int FailedChecks() const { return failedChecks_; }

    // Once the procedure has returned: runs the checks left after the last window closed. A
    // step left that needs a window stops with ScriptError, as does a run that stopped before.
    void Finish();

    void Opened(Window& w) override;
    void Closed(Window& w) override;
    Action NextAction(Window& w) override;
    int Message(const MessageBox& box, Window* owner) override;
    void Stop(std::string_view text, Window* owner) override;
    void Refused(Window& w, int control, std::string_view reason) override;
    void Note(std::string_view line) override;

  private:
    void Record(std::string line);
    void FlushOpens();
    const Step* Peek() const { return next_ < steps_.size() ? &steps_[next_] : nullptr; }
    [[noreturn]] void Fail(const Step* step, const std::string& why);
    int AnswerBox(const MessageBox& box, bool stopPrompt);
    Action MakeAction(Window& w, const Step& s);
    Control& Find(Window& w, const Step& s);
    void RunExpect(Window& w, const Step& s);
    void RunCheck(const Step& s);

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int lastLine_ = 0;
    std::vector<std::string> transcript_;
    std::vector<Window*> unannounced_;  // opened, recorded once they show (caption set by then)
    SqlHook sql_;
    int failedChecks_ = 0;
    std::optional<ScriptError> error_;  // once stopped, every further request gets it again
};

}  // namespace window
