// The web display between a window thread and the page: actions posted by a client reach the
// window's Accept() as the events a user's would, in order; refusals and boxes drop what was
// typed ahead; boxes take only their own buttons; ending the session unwinds the window thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>

#include "AllKinds.h"
#include "WebTestSupport.h"
#include "host/web/WebDisplay.h"

namespace host::web {
namespace {

using nlohmann::json;
using namespace testing;
using namespace std::chrono_literals;

// The all-kinds window run on its own thread, as a session's window thread runs it.
class Running {
  public:
    // The thread starts in the constructor's body, once all the members its lambda reaches through
    // `this` are built.
    Running() {
        thread_ = std::thread([this] {
            // The scope sits outside the try block, so the display stays this thread's through the
            // unwinding that SessionEnded causes and while the last line is logged.
            window::ScopedDisplay scope(display);
            // Alerted before Open, one key on the list and one on the window, so a test can tell
            // which of the two an AlertKey event names.
            form.w.Ctl(LIST).Alert(window::key::Insert);
            form.w.Alert(window::key::CtrlF8);
            try {
                form.w.Open();
                // Each event is taken to its end before Accept is called again, so by the time the
                // display shows the next wait, the log already holds what the input before it
                // caused.
                for (window::Event e = form.w.Accept(); e.number != window::ev::None;
                     e = form.w.Accept())
                    Take(e);
                Log("loop ended");
            } catch (const SessionEnded&) {
                // Caught here because an exception that leaves a std::thread's function ends the
                // whole process.
                Log("session ended");
            }
        });
    }
    // End comes before the join: a window thread blocked in Accept or Message returns only when
    // the session ends, and joining it first would hang. A test that has called Join leaves
    // nothing joinable here.
    ~Running() {
        display.End();
        if (thread_.joinable()) thread_.join();
    }

    // Five seconds is a ceiling, not a pause. If the window is still working when the time is up,
    // a state marked busy comes back instead, as the long-work test shows with a shorter limit.
    json Wait() { return display.WaitForInput(5s); }
    // Posts to the wait now showing; the reason when refused.
    std::optional<std::string> Post(json input) {
        // The current seq is filled in here, so a refusal seen through this helper is about the
        // input's content. A test of seq itself has to call display.Post directly.
        input["seq"] = Wait()["seq"];
        return display.Post(input);
    }
    // One full round: the input must be accepted, then the state of the next wait is returned. It
    // doesn't suit input that ends the window's loop, as no further wait follows.
    json Act(json actions) {
        EXPECT_EQ(Post({{"actions", std::move(actions)}}), std::nullopt);
        return Wait();
    }
    // The answer to `actions` posted to the wait showing, for a page that holds the state of
    // `since`.
    json Answer(json actions, std::uint64_t since) {
        EXPECT_EQ(Post({{"actions", std::move(actions)}}), std::nullopt);
        std::string text;
        // The callback writes to a local, which is parsed as soon as SendAtWait returns, so the
        // text has to be delivered within that call; parsing an empty text would throw.
        display.SendAtWait(
            5s, json::object(), [&](std::string t) { text = std::move(t); }, since);
        return json::parse(text);
    }
    // Returns a copy made under the lock, as the window thread may be appending while the test
    // reads.
    std::vector<std::string> LogLines() {
        std::lock_guard lock(mutex_);
        return log_;
    }
    // Waits for the thread without ending the session, so it is for tests in which the loop ends
    // by itself or End was already called. After it, the log is final.
    void Join() { thread_.join(); }

    WebDisplay display;

  private:
    void Log(std::string line) {
        std::lock_guard lock(mutex_);
        log_.push_back(std::move(line));
    }
    // Control 0 stands for the window itself, as in the event of a key alerted on the window and
    // not on one of its controls.
    std::string Name(int id) { return id == 0 ? "window" : form.w.Ctl(id).UseName(); }
    // Runs on the window thread between two Accept calls, so whatever blocks in here keeps the
    // window from its next wait. Events without a case leave no trace in the log.
    void Take(const window::Event& e) {
        using namespace window;
        switch (e.number) {
            case ev::Accepted:
                Log("Accepted " + Name(e.control) + " = " + form.w.Ctl(e.control).DisplayText());
                // The line is logged before the sleep. The 300 ms give the tests a stretch in
                // which the display is neither waiting for an action nor showing a box.
                if (e.control == CANCEL) std::this_thread::sleep_for(300ms);  // long work
                if (e.control == OK) {
                    // Message holds the window thread inside this event until the box is answered,
                    // so the answer is logged before the next Accept.
                    const int b = form.w.Message("Save this line?", "Confirm", Icon::Question,
                                                 BUTTON_YES | BUTTON_NO, BUTTON_NO);
                    Log("answer " + std::to_string(b));
                }
                break;
            case ev::Selected:
                Log("Selected " + Name(e.control));
                break;
            case ev::NewSelection:
                Log("NewSelection " + Name(e.control) + " " +
                    std::to_string(form.w.Ctl(e.control).CurrentRow()));
                break;
            case ev::AlertKey:
                Log("AlertKey " + std::to_string(e.keyCode) + " on " + Name(e.control));
                break;
            case ev::CloseWindow:
                Log("CloseWindow");
                break;
            case ev::Header:
                Log("Header " + Name(e.control) + " " + std::to_string(e.keyCode));
                // The note belongs to the wait that follows this event; the wait after that one
                // shows an empty list.
                window::Note("sorted by column " + std::to_string(e.keyCode));
                break;
            default:
                break;
        }
    }

    AllKinds form;
    std::mutex mutex_;
    std::vector<std::string> log_;
    std::thread thread_;
};

// Looks in the topmost window only, the last of the array. An id not found there gives an empty
// object, whose members read as null, so a comparison on the result fails.
json Control(const json& state, int id) {
    for (const auto& c : state["windows"].back()["controls"])
        if (c["id"] == id) return c;
    return json::object();
}

// Matches a whole line anywhere in the log. Tests that care about order look at the last lines
// instead.
bool Logged(const std::vector<std::string>& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

TEST(WebDisplay, ShowsTheStackOnceTheWindowWaitsForTheUser) {
    Running r;
    const json s = r.Wait();
    EXPECT_EQ(s["waiting"], "action");
    EXPECT_FALSE(s["busy"]);
    // An assertion rather than an expectation, because the next line indexes the first window.
    ASSERT_EQ(s["windows"].size(), 1u);
    EXPECT_EQ(s["windows"][0]["caption"], "Update Component");
    EXPECT_EQ(s["message"], nullptr);
}

TEST(WebDisplay, TypedTextReachesAcceptAsTheFieldsAcceptedEventWithTheValueStored) {
    Running r;
    const json s =
        r.Act(json::array({{{"type", "type"}, {"control", INT2_ITEMID}, {"text", "C2"}}}));
    const auto log = r.LogLines();
    // The focus moves to the field first, as a click into it would.
    ASSERT_GE(log.size(), 2u);
    // The assertion above guards this index: with fewer than two lines, size() - 2 would wrap to a
    // huge unsigned number.
    EXPECT_EQ(log[log.size() - 2], "Selected INT2:ITEMID");
    EXPECT_EQ(log.back(), "Accepted INT2:ITEMID = C2");
    EXPECT_EQ(Control(s, INT2_ITEMID)["value"], "C2");
    EXPECT_EQ(s["windows"][0]["focus"], INT2_ITEMID);
}

TEST(WebDisplay, ActionsPostedTogetherRunInOrderAndTabFollowsTheWindowsOrder) {
    Running r;
    // One type action and one Tab give two events in this order: the quantity is accepted, then
    // the date is selected. The log holds the display text, so the 5 typed reads 5.00.
    const json s = r.Act(json::array({{{"type", "type"}, {"control", INT2_QTY}, {"text", "5"}},
                                      {{"type", "key"}, {"key", "Tab"}}}));
    const auto log = r.LogLines();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "Accepted INT2:QTY = 5.00");
    EXPECT_EQ(log.back(), "Selected INT2:TRDATE");
    EXPECT_EQ(s["windows"][0]["focus"], INT2_TRDATE);
    // Shift+Tab goes back.
    const json back = r.Act(json::array({{{"type", "key"}, {"key", "ShiftTab"}}}));
    EXPECT_EQ(back["windows"][0]["focus"], INT2_QTY);
}

TEST(WebDisplay, ARefusedValueIsReportedAndDropsTheActionsTypedBehindIt) {
    Running r;
    // Act still succeeds here. The display takes the input as well-formed, and it is the window
    // that refuses the value, which is told in the state's "refused" and not by Post.
    const json s = r.Act(json::array({{{"type", "type"}, {"control", INT2_QTY}, {"text", "abc"}},
                                      {{"type", "key"}, {"key", "Tab"}}}));
    EXPECT_EQ(s["refused"]["control"], INT2_QTY);
    EXPECT_FALSE(s["refused"]["reason"].get<std::string>().empty());
    EXPECT_EQ(s["windows"][0]["focus"], INT2_QTY);  // the Tab never ran
    // The focus alone could have moved and come back; the log shows that the date field was never
    // selected.
    EXPECT_FALSE(Logged(r.LogLines(), "Selected INT2:TRDATE"));
    // The refusal is told once.
    const json next = r.Act(json::array({{{"type", "key"}, {"key", "Tab"}}}));
    EXPECT_EQ(next["refused"], nullptr);
    // Typing into a read-only or disabled field is the window's to refuse, too.
    const json ro =
        r.Act(json::array({{{"type", "type"}, {"control", INT2_REMARK}, {"text", "x"}}}));
    EXPECT_EQ(ro["refused"]["control"], INT2_REMARK);
}

TEST(WebDisplay, InputMustAnswerTheWaitShowing) {
    Running r;
    const json s = r.Wait();
    const json tab = json::array({{{"type", "key"}, {"key", "Tab"}}});
    // These go past the helper, which would overwrite the seq. In turn: an old seq, none at all,
    // an empty list of actions, and a box's answer given to a wait for actions.
    EXPECT_NE(r.display.Post({{"seq", s["seq"].get<int>() - 1}, {"actions", tab}}), std::nullopt);
    EXPECT_NE(r.display.Post({{"actions", tab}}), std::nullopt);
    EXPECT_NE(r.display.Post({{"seq", s["seq"]}, {"actions", json::array()}}), std::nullopt);
    EXPECT_NE(r.display.Post({{"seq", s["seq"]}, {"answer", 1}}), std::nullopt);
    // A malformed action refuses the whole input: nothing of it runs.
    EXPECT_NE(
        r.display.Post({{"seq", s["seq"]}, {"actions", json::array({tab[0], {{"type", "fly"}}})}}),
        std::nullopt);
    // The unchanged seq proves that none of the refused posts used up the wait, so the valid one
    // below can still answer it.
    EXPECT_EQ(r.Wait()["seq"], s["seq"]);
    EXPECT_EQ(r.display.Post({{"seq", s["seq"]}, {"actions", tab}}), std::nullopt);
    // The same seq cannot be answered twice.
    EXPECT_NE(r.display.Post({{"seq", s["seq"]}, {"actions", tab}}), std::nullopt);
    // The accepted Tab moved the window on to a later wait, whose seq is greater.
    EXPECT_GT(r.Wait()["seq"], s["seq"]);
}

TEST(WebDisplay, AMessageBoxWaitsForOneOfItsButtonsAndDropsTheKeysTypedAhead) {
    Running r;
    // The press makes the window thread stop in Message while the Tab is still queued behind it.
    const json box = r.Act(
        json::array({{{"type", "press"}, {"control", OK}}, {{"type", "key"}, {"key", "Tab"}}}));
    EXPECT_EQ(box["waiting"], "message");
    EXPECT_EQ(box["message"]["caption"], "Confirm");
    EXPECT_EQ(box["message"]["default"], window::BUTTON_NO);
    EXPECT_EQ(box["windows"].size(), 1u);  // the window stays beneath its box
    // The box offers only Yes and No, so OK is refused. Actions are refused as well while a box
    // waits, even a close. Neither uses up the box, which then takes Yes.
    EXPECT_NE(r.Post({{"answer", window::BUTTON_OK}}), std::nullopt);
    EXPECT_NE(r.Post({{"actions", json::array({{{"type", "close"}}})}}), std::nullopt);
    EXPECT_EQ(r.Post({{"answer", window::BUTTON_YES}}), std::nullopt);
    const json after = r.Wait();
    EXPECT_EQ(after["waiting"], "action");
    EXPECT_EQ(after["message"], nullptr);
    const auto log = r.LogLines();
    // The button posted is the number Message returns to the window's code; Yes is 2.
    EXPECT_EQ(log.back(), "answer 2");
    EXPECT_EQ(after["windows"][0]["focus"], OK);  // the Tab behind the press was dropped
}

TEST(WebDisplay, ListKeysMoveTheRowAndAlertedKeysReachTheWindowCode) {
    Running r;
    // Traced by row: the select goes to 1, Down to 2, End to 3. Each move sends its own
    // NewSelection, and the log is checked for all three further down.
    json s = r.Act(json::array({{{"type", "select"}, {"control", LIST}, {"row", 1}},
                                {{"type", "key"}, {"key", "Down"}},
                                {{"type", "key"}, {"key", "End"}}}));
    EXPECT_EQ(Control(s, LIST)["current"], 3);
    // PgUp is posted without a control: the list still has the focus from the select, and the row
    // goes from 3 back to 1.
    s = r.Act(json::array({{{"type", "key"}, {"key", "PgUp"}}}));
    EXPECT_EQ(Control(s, LIST)["current"], 1);
    // Insert was alerted on the list and CtrlF8 on the window, so the first is logged with the
    // list's name and the second with control 0, named "window".
    r.Act(
        json::array({{{"type", "key"}, {"key", "Insert"}}, {{"type", "key"}, {"key", "CtrlF8"}}}));
    const auto log = r.LogLines();
    EXPECT_TRUE(Logged(log, "NewSelection LIST 1"));
    EXPECT_TRUE(Logged(log, "NewSelection LIST 2"));
    EXPECT_TRUE(Logged(log, "NewSelection LIST 3"));
    EXPECT_TRUE(Logged(log, "AlertKey 45 on LIST"));
    EXPECT_TRUE(Logged(log, "AlertKey 631 on window"));
}

TEST(WebDisplay, ChoosingTabsAndChecksChangeTheWindow) {
    Running r;
    // Four controls change in one post, each by its own kind of action. Pressing the check box
    // leaves it unchecked, and choosing the tab makes the volume field on it visible.
    json s = r.Act(json::array({{{"type", "choose"}, {"control", INT2_UNITID}, {"entry", 1}},
                                {{"type", "press"}, {"control", METHOD_MANUAL}},
                                {{"type", "press"}, {"control", USELOT}},
                                {{"type", "tab"}, {"control", TAB_VOLUME}}}));
    EXPECT_EQ(Control(s, INT2_UNITID)["value"], "PCS");
    EXPECT_TRUE(Control(s, METHOD_MANUAL)["checked"]);
    EXPECT_FALSE(Control(s, USELOT)["checked"]);
    // The sheet's "current" is the id of the chosen tab, not its position.
    EXPECT_EQ(Control(s, SHEET)["current"], TAB_VOLUME);
    EXPECT_TRUE(Control(s, INT2_VOLUME)["visible"]);
    // The radio button pressed is METHOD_MANUAL, but the event names the option group it belongs
    // to, with the choice as its value.
    EXPECT_TRUE(Logged(r.LogLines(), "Accepted METHOD = Manual"));
}

TEST(WebDisplay, LongWorkShowsAsBusyUntilTheWindowWaitsAgain) {
    Running r;
    EXPECT_EQ(r.Post({{"actions", json::array({{{"type", "press"}, {"control", CANCEL}}})}}),
              std::nullopt);
    // 10 ms is well inside the 300 ms the window sleeps, so this call runs out of time and reports
    // the work in progress.
    const json working = r.display.WaitForInput(10ms);
    EXPECT_TRUE(working["busy"]);
    EXPECT_EQ(working["waiting"], "");
    // Nothing can be handed over while the window works.
    EXPECT_NE(r.display.Post({{"seq", working["seq"]},
                              {"actions", json::array({{{"type", "key"}, {"key", "Tab"}}})}}),
              std::nullopt);
    // The full wait spans the rest of the sleep and returns once the window is back in Accept.
    const json done = r.Wait();
    EXPECT_FALSE(done["busy"]);
    EXPECT_EQ(done["waiting"], "action");
    EXPECT_GT(done["seq"], working["seq"]);
}

// The window thread answers a waiting request itself; a second caller waiting beside it is
// answered too, with the same state.
TEST(WebDisplay, EveryoneWaitingThroughLongWorkSeesTheNextWait) {
    Running r;
    const std::uint64_t before = r.Wait()["seq"];
    EXPECT_EQ(r.Post({{"actions", json::array({{{"type", "press"}, {"control", CANCEL}}})}}),
              std::nullopt);
    json other;
    // This thread and the test's own call below both wait during the 300 ms of work. It is joined
    // before `other` is read, since the two share that variable.
    std::thread beside([&] { other = r.display.WaitForInput(5s); });
    const json done = r.Wait();
    beside.join();
    for (const json& seen : {done, other}) {
        EXPECT_FALSE(seen["busy"]);
        EXPECT_EQ(seen["waiting"], "action");
        // One press leads to exactly one new wait, and both callers see that same one.
        EXPECT_EQ(seen["seq"], before + 1);
        EXPECT_EQ(seen["windows"].size(), 1u);
    }
}

// The answer to input carries what changed since the state the page holds, when that is the
// wait the input answered; the state whole otherwise.
TEST(WebDisplay, AnAnswerToInputCarriesWhatChangedSinceTheStateThePageHolds) {
    Running r;
    // Each row changes another part of the state: the current row, a refusal, a note, a box. The
    // box comes last because no more actions are taken while it shows.
    const json actions[] = {
        json::array({{{"type", "select"}, {"control", LIST}, {"row", 2}}}),
        json::array({{{"type", "type"}, {"control", INT2_QTY}, {"text", "abc"}}}),  // refused
        json::array({{{"type", "type"}, {"control", INT2_QTY}, {"text", "7"}},
                     {{"type", "header"}, {"control", LIST}, {"column", 2}}}),  // a note
        json::array({{{"type", "press"}, {"control", OK}}}),                    // a box
    };
    for (const json& a : actions) {
        SCOPED_TRACE(a.dump());
        const json held = r.Wait();
        const json reply = r.Answer(a, held["seq"]);
        ASSERT_EQ(reply["base"], held["seq"]);
        const json now = r.display.State();
        // The answer laid over the state the page held must equal the full state, so a change left
        // out of it is caught here.
        EXPECT_EQ(host::web::testing::Whole(reply, held), now);
        EXPECT_LT(reply.dump().size(), now.dump().size() / 2);
        // A box, notes, a refusal and reports as the page holds them stay out of the answer.
        const char* shown[] = {"message", "notes", "refused", "reports"};
        // Only the first row can get in here: the second sets a refusal, the third clears it, and
        // the fourth sets the message.
        if (std::all_of(std::begin(shown), std::end(shown),
                        [&](const char* k) { return held[k] == now[k]; })) {
            for (const char* k : shown) EXPECT_FALSE(reply.contains(k)) << k;
        }
    }
    // A page that holds another state gets the state whole.
    EXPECT_EQ(r.Post({{"answer", window::BUTTON_NO}}), std::nullopt);
    // The box is answered first so that actions are taken again. By then the waits are well past
    // 1, so 1 is not the wait this Tab answers.
    const json stale = r.Answer(json::array({{{"type", "key"}, {"key", "Tab"}}}), 1);
    EXPECT_FALSE(stale.contains("base"));
    EXPECT_EQ(stale, r.display.State());
}

TEST(WebDisplay, CloseEndsTheWindowsLoop) {
    Running r;
    // Post and not Act, because no wait follows a close: the loop ends and the thread returns.
    EXPECT_EQ(r.Post({{"actions", json::array({{{"type", "close"}}})}}), std::nullopt);
    r.Join();
    const auto log = r.LogLines();
    EXPECT_TRUE(Logged(log, "CloseWindow"));
    EXPECT_EQ(log.back(), "loop ended");
}

TEST(WebDisplay, EndingTheSessionUnwindsAWindowThreadThatWaits) {
    Running r;
    // Act returns only when the box shows, so the session surely ends while the thread is blocked
    // in Message, deep inside Take.
    r.Act(json::array({{{"type", "press"}, {"control", OK}}}));  // waits on a box now
    r.display.End();
    EXPECT_TRUE(r.Wait()["ended"]);
    // The seq is the current one, so what refuses this answer is the ended session.
    EXPECT_NE(r.display.Post({{"seq", r.Wait()["seq"]}, {"answer", 2}}), std::nullopt);
    // Joined before the log is read, as the line from the catch block is written only after the
    // exception has left Message, Take and the loop.
    r.Join();
    EXPECT_EQ(r.LogLines().back(), "session ended");
}

TEST(WebDisplay, AHeaderClickReachesTheListWithItsColumnAndTheWindowsNotesShowOnce) {
    Running r;
    // A header event carries the column in keyCode, which gives both the log line and the note
    // their 2.
    json s = r.Act(json::array({{{"type", "header"}, {"control", LIST}, {"column", 2}}}));
    EXPECT_TRUE(Logged(r.LogLines(), "Header LIST 2"));
    EXPECT_EQ(s["notes"], json::array({"sorted by column 2"}));
    s = r.Act(json::array({{{"type", "key"}, {"key", "Tab"}}}));
    EXPECT_EQ(s["notes"], json::array());
    // Not a list, or no such column: refused, and the window hears nothing.
    s = r.Act(json::array({{{"type", "header"}, {"control", INT2_QTY}, {"column", 1}}}));
    EXPECT_NE(s["refused"], nullptr);
    s = r.Act(json::array({{{"type", "header"}, {"control", LIST}, {"column", 99}}}));
    ASSERT_NE(s["refused"], nullptr);
    EXPECT_NE(s["refused"]["reason"].get<std::string>().find("no column 99"), std::string::npos);
    const auto log = r.LogLines();
    // Three header actions were posted and one line is logged, so the two refused ones never
    // reached Take.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.rfind("Header", 0) == 0; }),
              1);
}

}  // namespace
}  // namespace host::web
