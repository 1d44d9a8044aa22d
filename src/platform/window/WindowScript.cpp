// Reading window scripts. One step per line; '#' outside quotes starts a comment; blank lines are
// ignored; keywords, use names, key and button names ignore letter case.
//
//   window TEXT            the window waiting for input is this one (caption or procedure name)
//   type USE TEXT          put TEXT into the entry USE and accept it
//   press USE              press the button (or check box, radio button) USE
//   choose USE TEXT        choose the entry shown as TEXT in the drop list USE
//   select USE N           select row N (1 = first) of the list USE
//   tab TEXT               bring the tab whose text is TEXT forward
//   key KEY                press KEY on the window: [Ctrl][Shift][Alt] followed by F1..F12,
//                          Enter, Esc, Tab, Insert, Delete, Up, Down, Left, Right, PgUp, PgDn,
//                          Home, End, Space, Backspace, A..Z or 0..9 (CtrlF8, ShiftTab)
//   close                  close the window as the user would (Esc, close box)
//   expect message TEXT    a message box (or the stop prompt) is showing TEXT; "|" starts a line
//   answer BUTTON          press BUTTON of the message box showing: OK, Yes, No, Cancel, Abort,
//                          Retry, Ignore, Help (after "expect message" without "answer": the
//                          box's default button)
//   expect USE VALUE       the control shows VALUE
//   expect STATE USE       STATE: disabled, enabled, hidden, visible, readonly
//   expect rows USE N      the list USE has N rows
//   expect row USE N TEXT  row N of the list USE shows TEXT, its cells joined with "|"
//   check sql TEXT VALUE   the statement's first column of its first row is VALUE
//
//   TEXT   a quoted text: "..." with \" for a quote and \\ for a backslash
//   VALUE  a TEXT, compared with the shown text without its surrounding blanks, or a bare number
//          (24, -3.5, 1,250.00), compared as a number
//   USE    a control's use name without '?': INT2:ITEMID, OK, LIST
//   N      a whole number
//
// What a control shows: entries and texts their value through their picture; a check box 1 or 0;
// an option group the text of its chosen radio; a drop list the text of its chosen entry; a list
// its current row like "expect row"; a sheet its current tab's text; prompts, buttons and tabs
// their text without the '&' of the hot key.
#include "platform/window/WindowScript.h"

#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/window/Events.h"
#include "platform/window/Prompts.h"

namespace window {
namespace {

struct Token {
    std::string text;
    bool quoted = false;
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::vector<Token> Tokenize(std::string_view line, int number) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            Token t{{}, true};
            ++i;
            for (;;) {
                if (i >= line.size()) throw ScriptError(number, "a text is not closed with '\"'");
                const char d = line[i++];
                if (d == '"') break;
                if (d == '\\') {
                    if (i >= line.size() || (line[i] != '"' && line[i] != '\\'))
                        throw ScriptError(number, "only \\\" and \\\\ may follow '\\' in a text");
                    t.text += line[i++];
                } else {
                    t.text += d;
                }
            }
            tokens.push_back(std::move(t));
        } else {
            Token t;
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) &&
                   line[i] != '"' && line[i] != '#')
                t.text += line[i++];
            tokens.push_back(std::move(t));
        }
    }
    return tokens;
}

bool IsNumber(std::string_view s) {
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    bool digits = false, point = false;
    for (char c : s) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else if (c != ',' || point)
            return false;
    }
    return digits;
}

constexpr struct {
    const char* name;
    int button;
} kButtons[] = {{"OK", BUTTON_OK},         {"Yes", BUTTON_YES},     {"No", BUTTON_NO},
                {"Abort", BUTTON_ABORT},   {"Retry", BUTTON_RETRY}, {"Ignore", BUTTON_IGNORE},
                {"Cancel", BUTTON_CANCEL}, {"Help", BUTTON_HELP}};

// Reads the tokens of one step in order and says what is wrong with them.
class StepReader {
  public:
    StepReader(std::vector<Token> tokens, int line) : tokens_(std::move(tokens)), line_(line) {}

    bool Done() const { return at_ == tokens_.size(); }
    bool NextIsWord(std::string_view word) const {
        return !Done() && !tokens_[at_].quoted && Lower(tokens_[at_].text) == word;
    }
    [[noreturn]] void Fail(const std::string& why) const { throw ScriptError(line_, why); }

    std::string Word(const char* what) {
        if (Done() || tokens_[at_].quoted) Fail(std::string(what) + " expected");
        return tokens_[at_++].text;
    }
    std::string Use() {
        std::string use = Word("a control's use name");
        if (!use.empty() && use.front() == '?') use.erase(0, 1);
        return use;
    }
    std::string Text(const char* what) {
        if (Done() || !tokens_[at_].quoted) Fail(std::string(what) + " in quotes expected");
        return tokens_[at_++].text;
    }
    int Whole(const char* what) {
        const std::string w = Word(what);
        int n = 0;
        if (w.empty() || w.size() > 6) Fail(std::string(what) + " expected, not \"" + w + "\"");
        for (char c : w) {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                Fail(std::string(what) + " expected, not \"" + w + "\"");
            n = n * 10 + (c - '0');
        }
        return n;
    }
    void Value(Step& s) {
        if (Done()) Fail("a value expected (a text in quotes or a number)");
        const Token& t = tokens_[at_++];
        if (!t.quoted && !IsNumber(t.text))
            Fail("\"" + t.text + "\" is neither a text in quotes nor a number");
        s.value = t.text;
        s.numeric = !t.quoted;
    }
    void End() const {
        if (!Done()) Fail("unexpected \"" + tokens_[at_].text + "\" at the end of the step");
    }

  private:
    std::vector<Token> tokens_;
    std::size_t at_ = 0;
    int line_;
};

std::optional<ControlState> StateNamed(std::string_view word) {
    const std::string w = Lower(word);
    if (w == "disabled") return ControlState::Disabled;
    if (w == "enabled") return ControlState::Enabled;
    if (w == "hidden") return ControlState::Hidden;
    if (w == "visible") return ControlState::Visible;
    if (w == "readonly") return ControlState::ReadOnly;
    return std::nullopt;
}

Step ReadStep(std::vector<Token> tokens, int line, std::string_view source) {
    StepReader r(std::move(tokens), line);
    Step s;
    s.line = line;
    s.source = std::string(source);
    const std::string keyword = Lower(r.Word("a step"));
    if (keyword == "window") {
        s.op = StepOp::Window;
        s.text = r.Text("the window's caption or procedure name");
    } else if (keyword == "type") {
        s.op = StepOp::Type;
        s.use = r.Use();
        s.text = r.Text("the text to type");
    } else if (keyword == "press") {
        s.op = StepOp::Press;
        s.use = r.Use();
    } else if (keyword == "choose") {
        s.op = StepOp::Choose;
        s.use = r.Use();
        s.text = r.Text("the entry's text");
    } else if (keyword == "select") {
        s.op = StepOp::Select;
        s.use = r.Use();
        s.number = r.Whole("a row number");
        if (s.number < 1) r.Fail("rows are numbered from 1");
    } else if (keyword == "tab") {
        s.op = StepOp::Tab;
        s.text = r.Text("the tab's text");
    } else if (keyword == "key") {
        s.op = StepOp::Key;
        const std::string name = r.Word("a key name");
        auto code = KeyFromName(name);
        if (!code) r.Fail("unknown key \"" + name + "\"");
        s.number = *code;
    } else if (keyword == "close") {
        s.op = StepOp::Close;
    } else if (keyword == "answer") {
        s.op = StepOp::Answer;
        const std::string name = Lower(r.Word("a button name"));
        for (const auto& b : kButtons)
            if (Lower(b.name) == name) s.number = b.button;
        if (!s.number) r.Fail("unknown button \"" + name + "\"");
    } else if (keyword == "check") {
        s.op = StepOp::CheckSql;
        if (!r.NextIsWord("sql")) r.Fail("\"check sql\" expected");
        r.Word("sql");
        s.text = r.Text("the SQL statement");
        r.Value(s);
    } else if (keyword == "expect") {
        const std::string what = r.Word("what to expect");
        const std::string w = Lower(what);
        if (w == "message") {
            s.op = StepOp::ExpectMessage;
            s.text = r.Text("the message text");
        } else if (auto state = StateNamed(w)) {
            s.op = StepOp::ExpectState;
            s.state = *state;
            s.use = r.Use();
        } else if (w == "rows") {
            s.op = StepOp::ExpectRows;
            s.use = r.Use();
            s.number = r.Whole("a row count");
        } else if (w == "row") {
            s.op = StepOp::ExpectRow;
            s.use = r.Use();
            s.number = r.Whole("a row number");
            if (s.number < 1) r.Fail("rows are numbered from 1");
            s.text = r.Text("the row's text");
        } else {
            s.op = StepOp::ExpectValue;
            s.use = what.front() == '?' ? what.substr(1) : what;
            r.Value(s);
        }
    } else {
        r.Fail("unknown step \"" + keyword + "\"");
    }
    r.End();
    return s;
}

}  // namespace

ScriptError::ScriptError(int line, const std::string& why)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + why : why),
      line_(line) {}

WindowScript WindowScript::Parse(std::string_view text) {
    WindowScript script;
    int line = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view source = text.substr(start, end - start);
        if (!source.empty() && source.back() == '\r') source.remove_suffix(1);
        ++line;
        auto tokens = Tokenize(source, line);
        if (!tokens.empty()) script.steps_.push_back(ReadStep(std::move(tokens), line, source));
        start = end + 1;
    }
    script.lastLine_ = line;
    return script;
}

WindowScript WindowScript::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError(0, "cannot read the script \"" + path + "\"");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

std::string_view ButtonName(int button) {
    for (const auto& b : kButtons)
        if (b.button == button) return b.name;
    return {};
}

}  // namespace window
