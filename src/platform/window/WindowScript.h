// Window scripts: the steps that drive windows in tests, headless runs and acceptance checks, read
// from text. The grammar is documented at the top of WindowScript.cpp; playing is
// ScriptedDisplay's.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace window {

// A step that cannot be read or carried out; the text names the script line and why.
class ScriptError : public std::runtime_error {
  public:
    ScriptError(int line, const std::string& why);
    int Line() const { return line_; }  // 0: not tied to one line

  private:
    int line_;
};

enum class StepOp {
    Window,         // text: caption or procedure name of the window that waits
    Type,           // use, text
    Press,          // use
    Choose,         // use, text: the entry's text
    Select,         // use, number: 1-based row
    Tab,            // text: the tab's text
    Key,            // number: key code
    Close,          //
    ExpectMessage,  // text
    Answer,         // number: the button
    ExpectValue,    // use, text (numeric: compared as numbers)
    ExpectState,    // use, state
    ExpectRows,     // use, number
    ExpectRow,      // use, number, text: the row's cells joined with "|"
    CheckSql,       // text: the statement; value (numeric: compared as numbers)
};

enum class ControlState { Disabled, Enabled, Hidden, Visible, ReadOnly };

struct Step {
    StepOp op = StepOp::Close;
    int line = 0;
    std::string use;
    std::string text;
    std::string value;     // ExpectValue, CheckSql: the expected value
    bool numeric = false;  // the expected value was written as a bare number
    int number = 0;
    ControlState state = ControlState::Enabled;
    std::string source;  // the line as written, for messages
};

class WindowScript {
  public:
    // Throws ScriptError naming the first line it cannot read.
    static WindowScript Parse(std::string_view text);
    static WindowScript Load(const std::string& path);  // also throws ScriptError

    const std::vector<Step>& Steps() const { return steps_; }
    int LastLine() const { return lastLine_; }

  private:
    std::vector<Step> steps_;
    int lastLine_ = 0;
};

std::string_view ButtonName(int button);  // "OK", "Yes", ...; "" for none

}  // namespace window
