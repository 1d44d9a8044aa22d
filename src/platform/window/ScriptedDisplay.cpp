// Playing a window script against the windows of one thread and writing the transcript. A step
// that cannot be carried out ends the run with ScriptError; a failed check is recorded and counted.
#include "platform/window/ScriptedDisplay.h"

#include <algorithm>
#include <cctype>

#include "platform/values/Decimal.h"
#include "platform/values/Text.h"
#include "platform/window/Window.h"

namespace window {
namespace {

// Plays script steps in order, driven by the windows: a window waiting for input calls NextAction,
// which runs expectations and checks on the way and returns the next user action, while a box or
// stop prompt takes its steps through AnswerBox. Both advance the same position, next_, so a step
// must come up in the place the script gives it. The first failure is kept in error_; from then on
// the transcript is closed and each further request for input rethrows it. Finish runs what
// remains once the windows are done.
std::string_view Trimmed(std::string_view t) {
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    return t;
}

using values::SameNoCase;

// Commas are dropped before parsing, so "1,234.50" is read as 1234.50. Text that does not parse
// gives nullopt instead of an exception, which lets a comparison simply fail.
std::optional<values::Decimal> AsNumber(std::string_view text) {
    std::string cleaned;
    for (char c : Trimmed(text))
        if (c != ',') cleaned += c;
    try {
        return values::Decimal::Parse(cleaned, 16, 12);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A bare number in a script compares by value (24 matches "24.00"); a quoted text exactly.
bool Matches(std::string_view shown, std::string_view expected, bool numeric) {
    // Spaces at either end do not count in a text comparison, but letter case does.
    if (!numeric) return Trimmed(shown) == Trimmed(expected);
    auto a = AsNumber(shown), b = AsNumber(expected);
    // Both sides must be numbers: two empty optionals would compare equal, and two unreadable
    // texts would then match.
    return a && b && *a == *b;
}

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string Expected(const Step& s) { return s.numeric ? s.value : Quote(s.value); }

std::string Describe(const Window& w) {
    std::string out = Quote(w.Caption());
    if (!w.ProcedureName().empty()) out += " (" + w.ProcedureName() + ")";
    return out;
}

std::string_view StateName(ControlState s) {
    switch (s) {
        case ControlState::Disabled:
            return "disabled";
        case ControlState::Enabled:
            return "enabled";
        case ControlState::Hidden:
            return "hidden";
        case ControlState::Visible:
            return "visible";
        case ControlState::ReadOnly:
            return "read-only";
    }
    return {};
}

}  // namespace

ScriptedDisplay::ScriptedDisplay(WindowScript script)
    : steps_(script.Steps()), lastLine_(script.LastLine()) {}

std::string ScriptedDisplay::TranscriptText() const {
    std::string out;
    for (const auto& line : transcript_) out += line + "\n";
    return out;
}

void ScriptedDisplay::Record(std::string line) {
    // After a stop the windows unwind; their closing is not part of what the script did.
    if (error_) return;
    // Pending open lines go first, so the transcript keeps the order of events.
    FlushOpens();
    transcript_.push_back(std::move(line));
}

// Windows are described here and not in Opened, so the line carries the caption the window has
// when something first happens after its opening. The pointers must still be valid at that point;
// Closed flushes through Record, so a window that opens and closes at once still gets both lines.
void ScriptedDisplay::FlushOpens() {
    if (error_) return;
    for (Window* w : unannounced_) transcript_.push_back("open " + Describe(*w));
    unannounced_.clear();
}

void ScriptedDisplay::Fail(const Step* step, const std::string& why) {
    // Window code that catches the error and asks again is not played any further.
    if (error_) throw *error_;
    // Must come before error_ is set, since FlushOpens does nothing afterwards. For the same
    // reason the line below is pushed directly and not through Record.
    FlushOpens();
    error_.emplace(step ? step->line : 0, why);
    transcript_.push_back(std::string("script stopped: ") + error_->what());
    throw *error_;
}

void ScriptedDisplay::Opened(Window& w) { unannounced_.push_back(&w); }

void ScriptedDisplay::Closed(Window& w) { Record("close " + Describe(w)); }

void ScriptedDisplay::Note(std::string_view line) { Record(std::string(line)); }

// Names the control as scripts do, or by its number when it has no such name.
void ScriptedDisplay::Refused(Window& w, int control, std::string_view reason) {
    const Control* c = w.Find(control);
    std::string name = c && !c->UseName().empty() ? c->UseName() : std::to_string(control);
    Record("refused " + name + ": " + std::string(reason));
}

// Consumes steps until one is a user action. Window steps and expectations are tested against the
// window that is waiting now, and a mismatch ends the run; only a failed SQL check lets the loop
// go on.
Action ScriptedDisplay::NextAction(Window& w) {
    if (error_) throw *error_;
    FlushOpens();
    for (;;) {
        if (next_ >= steps_.size())
            Fail(nullptr, "script ended while window " + Describe(w) +
                              " waits for input (after line " + std::to_string(lastLine_) + ")");
        const Step& s = steps_[next_++];
        switch (s.op) {
            case StepOp::Window:
                // A window may be named by its caption or by its procedure, in any letter case.
                if (!SameNoCase(w.Caption(), s.text) && !SameNoCase(w.ProcedureName(), s.text))
                    Fail(&s, "window " + Quote(s.text) + " expected, but window " + Describe(w) +
                                 " waits for input");
                break;
            case StepOp::ExpectValue:
            case StepOp::ExpectState:
            case StepOp::ExpectRows:
            case StepOp::ExpectRow:
                RunExpect(w, s);
                break;
            case StepOp::CheckSql:
                RunCheck(s);
                break;
            case StepOp::ExpectMessage:
            case StepOp::Answer:
                // AnswerBox takes these steps while a box is showing, so one that gets this far
                // has no box to go with. Fail throws, so control does not run on into the default
                // case.
                Fail(&s, "no message box is showing; window " + Describe(w) + " waits for input");
            default:
                return MakeAction(w, s);
        }
    }
}

Control& ScriptedDisplay::Find(Window& w, const Step& s) {
    Control* c = w.FindUse(s.use);
    if (!c) Fail(&s, "window " + Describe(w) + " has no control " + s.use);
    return *c;
}

// Turns a step into an action on control ids and row or entry numbers, ending the run if its
// target does not exist.
Action ScriptedDisplay::MakeAction(Window& w, const Step& s) {
    Action a;
    switch (s.op) {
        case StepOp::Type:
            a = Action{Act::Type, Find(w, s).Id(), s.text, 0};
            break;
        case StepOp::Press:
            a = Action{Act::Press, Find(w, s).Id(), {}, 0};
            break;
        case StepOp::Choose: {
            const Control& c = Find(w, s);
            a = Action{Act::Choose, c.Id(), {}, 0};
            if (c.GetKind() == Kind::DropList) {
                std::string known;
                // Entries are numbered from 1, leaving 0 for "not found yet". With entries "Open"
                // and "Closed", choosing "closed" gives 2; of two equal texts the first wins. All
                // entries are visited because the error message lists them.
                for (std::size_t i = 0; i < c.Entries().size(); ++i) {
                    const std::string& text = c.Entries()[i].text;
                    if (!a.number && SameNoCase(Trimmed(text), Trimmed(s.text)))
                        a.number = static_cast<int>(i) + 1;
                    known += (i ? ", " : "") + Quote(text);
                }
                if (!a.number)
                    Fail(&s, s.use + " has no entry " + Quote(s.text) +
                                 (known.empty() ? " (it is empty)" : " (it has " + known + ")"));
            }
            break;
        }
        case StepOp::Select:
            a = Action{Act::SelectRow, Find(w, s).Id(), {}, s.number};
            break;
        case StepOp::Tab:
            // A user can only pick a tab they see; two tabs may share a text, one of them hidden.
            for (const auto& c : w.Controls())
                if (c->GetKind() == Kind::Tab && w.IsVisible(c->Id()) &&
                    SameNoCase(Trimmed(c->DisplayText()), s.text)) {
                    a = Action{Act::ChangeTab, c->Id(), {}, 0};
                    break;
                }
            // The control is still 0 when no visible tab matched.
            if (!a.control) Fail(&s, "window " + Describe(w) + " has no tab " + Quote(s.text));
            break;
        case StepOp::Key:
            a = Action{Act::Key, 0, {}, s.number};
            break;
        case StepOp::Close:
            a = Action{Act::Close, 0, {}, 0};
            break;
        default:
            Fail(&s, "not an action");
    }
    // The window is asked before the action is handed over, so an action it would not take ends
    // the run at the line of its step.
    if (auto why = w.WhyNot(a)) Fail(&s, *why);
    return a;
}

// An expectation that does not hold ends the run through Fail, unlike a failed SQL check, which is
// only counted.
void ScriptedDisplay::RunExpect(Window& w, const Step& s) {
    Control& c = Find(w, s);
    switch (s.op) {
        case StepOp::ExpectValue: {
            const std::string shown = c.DisplayText();
            if (!Matches(shown, s.value, s.numeric))
                Fail(&s, s.use + " shows " + Quote(Trimmed(shown)) + ", expected " + Expected(s));
            return;
        }
        case StepOp::ExpectState: {
            bool holds = false;
            switch (s.state) {
                case ControlState::Disabled:
                    holds = !w.IsEnabled(c.Id());
                    break;
                case ControlState::Enabled:
                    holds = w.IsEnabled(c.Id());
                    break;
                case ControlState::Hidden:
                    holds = !w.IsVisible(c.Id());
                    break;
                case ControlState::Visible:
                    holds = w.IsVisible(c.Id());
                    break;
                case ControlState::ReadOnly:
                    // Read from the control itself, whereas enabled and visible are asked of the
                    // window.
                    holds = c.ReadOnly();
                    break;
            }
            if (!holds) Fail(&s, s.use + " is not " + std::string(StateName(s.state)));
            return;
        }
        case StepOp::ExpectRows:
        case StepOp::ExpectRow:
            if (c.GetKind() != Kind::List)
                Fail(&s, s.use + " is " + KindWithArticle(c.GetKind()) + ", not a list");
            if (s.op == StepOp::ExpectRows) {
                if (c.RowCount() != s.number)
                    Fail(&s, s.use + " has " + std::to_string(c.RowCount()) + " rows, expected " +
                                 std::to_string(s.number));
            } else {
                // Tested before RowText is called, so a row past the end is reported as missing
                // rather than as showing the wrong text.
                if (s.number > c.RowCount())
                    Fail(&s, s.use + " has " + std::to_string(c.RowCount()) + " rows, not row " +
                                 std::to_string(s.number));
                const std::string shown = c.RowText(s.number);
                // Row text must be equal to the letter: neither spaces nor letter case are
                // forgiven.
                if (shown != s.text)
                    Fail(&s, "row " + std::to_string(s.number) + " of " + s.use + " shows " +
                                 Quote(shown) + ", expected " + Quote(s.text));
            }
            return;
        default:
            return;
    }
}

// A wrong value, a missing row and an exception from the query each add one to failedChecks_ and
// let the script go on. Having no database at all ends the run, since no check could be carried
// out.
void ScriptedDisplay::RunCheck(const Step& s) {
    if (!sql_) Fail(&s, "\"check sql\" needs a database, and this run has none");
    const std::string head = "check " + Quote(s.text) + " = " + Expected(s);
    std::optional<std::string> got;
    try {
        got = sql_(s.text);
    } catch (const std::exception& e) {
        ++failedChecks_;
        Record(head + " FAILED: " + e.what());
        return;
    }
    if (got && Matches(*got, s.value, s.numeric)) {
        Record(head + " ok");
        return;
    }
    ++failedChecks_;
    Record(head + " FAILED: got " + (got ? Quote(*got) : std::string("no row")));
}

// Takes an ExpectMessage step, an Answer step, or the first followed by the second; a box that
// meets neither ends the run. This way no box goes by that the script did not foresee.
int ScriptedDisplay::AnswerBox(const MessageBox& box, bool stopPrompt) {
    if (error_) throw *error_;
    FlushOpens();
    const std::string what = stopPrompt ? "stop prompt" : "message box";
    const Step* s = Peek();
    if (!s || (s->op != StepOp::ExpectMessage && s->op != StepOp::Answer))
        Fail(s,
             "unexpected " + what + (stopPrompt ? "" : " " + Quote(box.caption)) + ": " + box.text);
    if (s->op == StepOp::ExpectMessage) {
        // Moves past the expectation so that the Peek below sees the step after it, which may be
        // an answer, something else or the end of the script.
        ++next_;
        if (s->text != box.text)
            Fail(s, "the " + what + " shows " + Quote(box.text) + ", expected " + Quote(s->text));
        s = Peek();
    }
    // Used when no Answer step follows. A box with Yes and No (2 + 4 = 6) and default 4 answers 4;
    // an Answer step of Cancel (64) would fail, as 6 & 64 is 0.
    int answer = DefaultAnswer(box.buttons, box.defaultButton);
    if (s && s->op == StepOp::Answer) {
        ++next_;
        if (!(box.buttons & s->number))
            Fail(s, "the " + what + " has no button " + std::string(ButtonName(s->number)));
        answer = s->number;
    }
    if (stopPrompt)
        Record("stop: " + box.text);
    else
        Record("message " + Quote(box.caption) + ": " + box.text + " -> " +
               std::string(ButtonName(answer)));
    return answer;
}

int ScriptedDisplay::Message(const MessageBox& box, Window*) { return AnswerBox(box, false); }

// OK is the only button, so an Answer step here can name no other, and the result is dropped.
void ScriptedDisplay::Stop(std::string_view text, Window*) {
    AnswerBox(MessageBox{std::string(text), "Stop", Icon::Error, BUTTON_OK, 0}, true);
}

// To be called after the windows have run. Only SQL checks can still be carried out then; any
// other step left over means the windows ended sooner than the script expected.
void ScriptedDisplay::Finish() {
    // Brings the error out even if window code caught it on the way.
    if (error_) throw *error_;
    FlushOpens();
    while (next_ < steps_.size()) {
        const Step& s = steps_[next_++];
        if (s.op != StepOp::CheckSql)
            Fail(&s, TopWindow() ? "window " + Describe(*TopWindow()) + " does not wait for input"
                                 : std::string("no window is open for this step"));
        RunCheck(s);
    }
}

}  // namespace window
