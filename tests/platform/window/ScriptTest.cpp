// Window scripts on their own: reading the grammar, and the display's side of a run: windows
// opening over one another, prompts of windowless code, SQL checks and the end of a run.
#include <gtest/gtest.h>

#include "platform/values/Strings.h"
#include "platform/window/ScriptedDisplay.h"
#include "platform/window/Window.h"

namespace window {
namespace {

// Scripts stand in for the user here: window code runs its ordinary Accept loop, and the current
// display feeds it the script's steps as input. A scope guard makes the display current, so it has
// to exist before the window code waits. Windows, boxes, notes and checks end up in a transcript
// that the tests compare line by line. Finish comes after the window code and deals with the steps
// still left. A step that cannot be carried out surfaces as a ScriptError carrying its line
// number.
TEST(WindowScript, ReadsStepsQuotesAndComments) {
    const auto script = WindowScript::Parse(
        "# header comment\r\n"
        "window \"Update Component\"   # trailing comment\n"
        "TYPE ?INT2:ITEMID \"say \\\"hi\\\" \\\\ # not a comment\"\n"
        "expect INT2:QTY 1,250.00\n"
        "expect INT2:QTY \"24\"\n"
        "check sql \"select QTY from DBA.INTransDtl where SiteID='S1'\" 24\n"
        "key ctrlf8\n"
        "answer yes\n"
        "expect disabled CHGQT\n"
        "expect row LIST 2 \"a|b\"\n"
        "\n");
    const auto& s = script.Steps();
    // Eleven lines give nine steps, since the header comment and the empty last line add none but
    // still count in the line numbers. The assertion is fatal because the indexing below relies on
    // the size.
    ASSERT_EQ(s.size(), 9u);
    EXPECT_EQ(script.LastLine(), 11);
    EXPECT_EQ(s[0].op, StepOp::Window);
    EXPECT_EQ(s[0].line, 2);
    EXPECT_EQ(s[0].text, "Update Component");
    EXPECT_EQ(s[1].op, StepOp::Type);
    // The leading question mark is dropped, so ?INT2:ITEMID and INT2:ITEMID name the same control.
    EXPECT_EQ(s[1].use, "INT2:ITEMID");
    EXPECT_EQ(s[1].text, "say \"hi\" \\ # not a comment");
    // A bare number is marked numeric but keeps its spelling, thousands separator included. The
    // quoted "24" in the next step stays a text although it holds only digits.
    EXPECT_TRUE(s[2].numeric);
    EXPECT_EQ(s[2].value, "1,250.00");
    EXPECT_FALSE(s[3].numeric);
    EXPECT_EQ(s[4].op, StepOp::CheckSql);
    EXPECT_EQ(s[4].text, "select QTY from DBA.INTransDtl where SiteID='S1'");
    EXPECT_EQ(s[4].value, "24");
    EXPECT_EQ(s[5].number, 631);
    EXPECT_EQ(s[6].number, BUTTON_YES);
    EXPECT_EQ(s[7].state, ControlState::Disabled);
    EXPECT_EQ(s[8].number, 2);
    EXPECT_EQ(s[8].text, "a|b");
}

TEST(WindowScript, UnreadableLinesAreNamed) {
    struct Case {
        const char* script;
        int line;
        const char* why;
    };
    const Case cases[] = {
        {"close\nfrobnicate X\n", 2, "unknown step \"frobnicate\""},
        {"type INT2:QTY \"12\n", 1, "not closed"},
        {"type INT2:QTY \"a\\nb\"\n", 1, "only \\\" and \\\\"},
        {"type INT2:QTY 12\n", 1, "the text to type in quotes expected"},
        {"select LIST 0\n", 1, "numbered from 1"},
        {"select LIST two\n", 1, "a row number expected"},
        {"key CtrlF13\n", 1, "unknown key \"CtrlF13\""},
        {"answer Maybe\n", 1, "unknown button \"maybe\""},
        {"expect INT2:QTY twelve\n", 1, "neither a text in quotes nor a number"},
        {"close now\n", 1, "unexpected \"now\""},
        {"check \"select 1\" 1\n", 1, "\"check sql\" expected"},
        {"\n\nexpect message\n", 3, "the message text in quotes expected"},
    };
    for (const Case& c : cases) {
        try {
            WindowScript::Parse(c.script);
            // Reached only when Parse accepts the bad script. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "read: " << c.script;
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.Line(), c.line) << c.script;
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
    }
    // A file that cannot be opened is reported with the same exception type as a bad line, so
    // callers need one handler.
    EXPECT_THROW(WindowScript::Load("/nonexistent/script.txt"), ScriptError);
}

// A browse whose Insert button opens a form over it, as a browse calls its update form.
void RunBrowse() {
    enum { LIST = 1, INSERT, CLOSE_BUTTON };
    // Control numbers belong to their window: ITEMID and LIST are both 1 without clashing, because
    // each event comes from the Accept of its own window.
    enum { ITEMID = 1, OK_BUTTON };
    Window browse("Item Conversion", "TProduction");
    browse.Add(Kind::List, LIST, "?LIST");
    browse.Add(Kind::Button, INSERT, "?INSERT").SetText("&Insert");
    browse.Open();
    // Accept returns ev::None once the window is closed. The loop has no branch for a close
    // request, so the script's "close" step takes its default course and ends it.
    for (Event e = browse.Accept(); e.number != ev::None; e = browse.Accept()) {
        // Focus comes back when the form above closes. The transcript holds a single "back", so
        // the first opening does not raise this event.
        if (e.number == ev::GainFocus) browse.Message("back", "Browse");
        if (e.number != ev::Accepted || e.control != INSERT) continue;
        // Declared before the form that binds it, so the bound string outlives the form.
        std::string item;
        Window form("Update Component", "fINProdComponent");
        form.Add(Kind::Entry, ITEMID, "?INT2:ITEMID").SetPicture("@s20").Bind(item);
        form.Add(Kind::Button, OK_BUTTON, "?OK").SetText("OK");
        form.Open();
        // Captions by request are set after opening, before the form is shown.
        form.SetCaption("Update Product Components");
        // The nested loop keeps the browse from taking events until the form is closed, as with a
        // modal form.
        for (Event f = form.Accept(); f.number != ev::None; f = form.Accept())
            if (f.number == ev::Accepted && f.control == OK_BUTTON) {
                CurrentDisplay()->Note("item " + item);
                form.Close();
            }
    }
}

TEST(ScriptedDisplay, RecordsWindowsOverOneAnother) {
    // A window step matches either the name or the caption, without regard to case: "TProduction"
    // and "Item Conversion" both find the browse. The "back" box has no answer step and so gets
    // its default button, OK.
    ScriptedDisplay d(WindowScript::Parse(R"(window "TProduction"
press INSERT
window "update product components"
type INT2:ITEMID "C1"
press OK
expect message "back"
window "Item Conversion"
close
)"));
    {
        ScopedDisplay scope(d);
        RunBrowse();
    }
    d.Finish();
    // The form is recorded under the caption set after Open, so the opening line is written later
    // than the Open call itself.
    EXPECT_EQ(d.Transcript(),
              (std::vector<std::string>{
                  "open \"Item Conversion\" (TProduction)",
                  "open \"Update Product Components\" (fINProdComponent)", "item C1",
                  "close \"Update Product Components\" (fINProdComponent)",
                  "message \"Browse\": back -> OK", "close \"Item Conversion\" (TProduction)"}));
    EXPECT_TRUE(OpenWindows().empty());
}

TEST(ScriptedDisplay, PromptsOfWindowlessCodeReachTheScript) {
    ScriptedDisplay d(WindowScript::Parse(R"(expect message "Cannot open table"
expect message "File Error text"
answer Retry
)"));
    ScopedDisplay scope(d);
    // With a display current, the prompter leads to the script, even with no window open. Stop
    // uses up the first step and needs no answer.
    CurrentPrompter().Stop("Cannot open table");
    EXPECT_EQ(CurrentPrompter().Message("File Error text", "File Error", Icon::Error,
                                        BUTTON_RETRY | BUTTON_CANCEL, 0),
              BUTTON_RETRY);
    d.Finish();
    EXPECT_EQ(d.Transcript(),
              (std::vector<std::string>{"stop: Cannot open table",
                                        "message \"File Error\": File Error text -> Retry"}));
    // Without a step for it, a stop prompt stops the run like any unexpected box.
    EXPECT_THROW(CurrentPrompter().Stop("again"), ScriptError);
}

TEST(ScriptedDisplay, SqlChecksAreRecordedAndCounted) {
    // An unquoted expectation compares as a number, so 24 equals "24.0000". A quoted one compares
    // as text, so "24.00" does not. Trailing blanks of the result are ignored, which lets "Box "
    // match "Box".
    ScriptedDisplay d(WindowScript::Parse(R"(check sql "select QTY" 24
check sql "select QTY" "24.00"
check sql "select NAME" "Box"
check sql "select NONE" 0
check sql "select BROKEN" 1
)"));
    // An empty optional means that the query found no row. An exception from the hook fails that
    // one check, with its text as the reason.
    d.SetSqlHook([](const std::string& sql) -> std::optional<std::string> {
        if (sql == "select QTY") return "24.0000";
        if (sql == "select NAME") return "Box ";
        if (sql == "select BROKEN") throw std::runtime_error("no such table: BROKEN");
        return std::nullopt;
    });
    // No window ever waits here, so Finish itself carries out the checks.
    d.Finish();
    EXPECT_EQ(d.Transcript(), (std::vector<std::string>{
                                  "check \"select QTY\" = 24 ok",
                                  "check \"select QTY\" = \"24.00\" FAILED: got \"24.0000\"",
                                  "check \"select NAME\" = \"Box\" ok",
                                  "check \"select NONE\" = 0 FAILED: got no row",
                                  "check \"select BROKEN\" = 1 FAILED: no such table: BROKEN"}));
    // A failed check is counted and the run goes on, unlike a failed "expect", which stops it.
    EXPECT_EQ(d.FailedChecks(), 3);
}

TEST(ScriptedDisplay, StepsLeftAfterTheLastWindowStopTheRun) {
    // Without a hook a check cannot be carried out at all, so it throws instead of counting as
    // failed.
    ScriptedDisplay noHook(WindowScript::Parse("check sql \"select 1\" 1\n"));
    EXPECT_THROW(noHook.Finish(), ScriptError);
    ScriptedDisplay left(WindowScript::Parse("\npress OK\n"));
    try {
        left.Finish();
        FAIL();
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.Line(), 2);
        EXPECT_STREQ(e.what(), "line 2: no window is open for this step");
    }
}

TEST(Window, AcceptWithoutADisplayAndMessagesWithoutOne) {
    Window w("Lonely", "fLonely");
    w.Open();
    // The opening event needs no user, so it arrives without a display. The next Accept would have
    // to wait for input and throws.
    EXPECT_EQ(w.Accept().number, ev::OpenWindow);
    EXPECT_THROW(w.Accept(), std::runtime_error);
    RecordingPrompter p;
    ScopedPrompter scope(p);
    // The answer has to be planned before the box is shown, since Message returns it at once.
    p.PlanAnswer(BUTTON_NO);
    EXPECT_EQ(w.Message("Sure?", "Question", Icon::Question, BUTTON_YES | BUTTON_NO), BUTTON_NO);
    ASSERT_EQ(p.Messages().size(), 1u);
    EXPECT_EQ(p.Messages()[0].caption, "Question");
    w.Close();
    EXPECT_EQ(w.Accept().number, ev::None);
}

TEST(ScriptedDisplay, ChecksAndRadiosStoreTheirValues) {
    enum { APPROVED = 1, METHOD, BY_FIFO, BY_AVERAGE };
    bool approved = false;
    // The initial "F" matches the first radio's value, so the option group shows "FIFO", the
    // radio's text without its ampersand.
    values::CString<4> method("F");
    Window w("Options", "fOptions");
    w.Add(Kind::Check, APPROVED, "?INT4:Approved").SetText("&Approved").Bind(approved);
    w.Add(Kind::Option, METHOD, "?LOC:Method").Bind(method);
    // The last argument makes METHOD the parent. Pressing a radio stores its value in the field
    // bound to the group: Radio2 turns "F" into "A".
    w.Add(Kind::Radio, BY_FIFO, "?LOC:Method:Radio1", METHOD).SetText("&FIFO").SetRadioValue("F");
    w.Add(Kind::Radio, BY_AVERAGE, "?LOC:Method:Radio2", METHOD)
        .SetText("&Average")
        .SetRadioValue("A");
    ScriptedDisplay d(WindowScript::Parse(R"(expect LOC:Method "FIFO"
expect INT4:Approved 0
press INT4:Approved
press LOC:Method:Radio2
expect LOC:Method "Average"
expect INT4:Approved 1
close
)"));
    ScopedDisplay scope(d);
    w.Open();
    std::vector<int> accepted;
    for (Event e = w.Accept(); e.number != ev::None; e = w.Accept())
        if (e.number == ev::Accepted) accepted.push_back(e.control);
    EXPECT_TRUE(approved);
    EXPECT_EQ(method.View(), "A");
    // The option group, not the radio, reports the choice.
    EXPECT_EQ(accepted, (std::vector<int>{APPROVED, METHOD}));
}

TEST(ScriptedDisplay, AStoppedRunStaysStopped) {
    ScriptedDisplay d(WindowScript::Parse("press NOSUCH\n"));
    ScopedDisplay scope(d);
    Window w("Form", "fForm");
    w.Open();
    w.Accept();  // the open event
    EXPECT_THROW(w.Accept(), ScriptError);
    // Window code that swallows the error and shows a box or waits again gets the same error.
    EXPECT_THROW(w.Message("Something failed"), ScriptError);
    EXPECT_THROW(w.Accept(), ScriptError);
    EXPECT_THROW(d.Finish(), ScriptError);
    w.Close();
    // The stop reason is still the last entry although the window was closed after it: a stopped
    // run records no further closing.
    EXPECT_EQ(d.Transcript().back(),
              "script stopped: line 1: window \"Form\" (fForm) has no "
              "control NOSUCH");
}

TEST(Window, OutlivingItsDisplayFallsBackToThePrompter) {
    Window w("Form", "fForm");
    {
        ScriptedDisplay d(WindowScript::Parse(""));
        ScopedDisplay scope(d);
        // The window opens under the display and outlives it, so the later Message and Close must
        // not reach for the destroyed display.
        w.Open();
    }
    EXPECT_EQ(CurrentDisplay(), nullptr);
    RecordingPrompter p;
    ScopedPrompter scope(p);
    w.Message("after the run");
    ASSERT_EQ(p.Messages().size(), 1u);
    w.Close();
}

}  // namespace
}  // namespace window
