// The display of one web session: the window thread's Display, and the hand-over between that
// thread and the thread that serves the page's requests. Each time the window thread waits for
// the user (an action, a message box, a stop prompt) it writes a snapshot of its window stack;
// the page reads the snapshot and posts input, which wakes the window thread. HTTP is not here.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "host/web/WindowJson.h"
#include "platform/window/Display.h"

namespace host::web {

// Thrown out of the display's blocking calls once the session has ended, so that the window
// thread unwinds through its windows. Not a std::exception: window code that reports and goes on
// after an error must not swallow the end of its session.
struct SessionEnded {};

// Where a session's requests arrive when they are lines on a socket.
class Inbox {
  public:
    virtual ~Inbox() = default;
    enum class Read { Line, Interrupted, End };
    // Blocks until a line, the end of the socket, or Interrupt() (made since the last Next).
    virtual Read Next(std::string& line) = 0;
    virtual void Interrupt() = 0;
};

class WebDisplay final : public window::Display {
  public:
    explicit WebDisplay(Translator translate = {});
    ~WebDisplay() override;

    // --- Requests read from an inbox ---------------------------------------------------------
    // The window thread reads the requests itself while it waits for the user, so that a key's
    // request is read, carried out and answered on the one thread that has the windows; the
    // request thread (NextRequest) reads them while the windows work. `take` is called on the
    // window thread with each line it reads: true when it has taken the line (with
    // PostAndAnswer, or answering it), false to leave it to the request thread. Set before the
    // window thread starts.
    using Taker = std::function<bool(const std::string& line)>;
    void UseInbox(Inbox& inbox, Taker take);
    // Request thread: the next request line; false at the end of the inbox. It also sends the
    // answer owed for input the window thread took, once that input's wait is over.
    bool NextRequest(std::string& line);
    // Window thread, from `take`: Post(input); once handed over, the window thread sends
    // `send` what SendAtWait would at its next wait, or the request thread does after `timeout`.
    // The reason when refused (nothing is sent then).
    std::optional<std::string> PostAndAnswer(const nlohmann::json& input, nlohmann::json fields,
                                             std::optional<std::uint64_t> since,
                                             std::function<void(std::string)> send,
                                             std::chrono::milliseconds timeout);

    // --- Window thread -------------------------------------------------------------------
    void Opened(window::Window& w) override;
    void Closed(window::Window& w) override;
    // Changes are drawn at the next wait: the page sees the stack only while the thread waits.
    void Changed(window::Window& w, int control) override;
    window::Action NextAction(window::Window& w) override;
    int Message(const window::MessageBox& box, window::Window* owner) override;
    void Stop(std::string_view text, window::Window* owner) override;
    void Refused(window::Window& w, int control, std::string_view reason) override;
    // Shown to the user with the next snapshot (a printed file's place, why a report did not
    // load).
    void Note(std::string_view line) override;
    // A report written for this session: offered to the page with the next snapshot, and
    // readable through ReportFile by the id given there.
    void Report(const std::filesystem::path& pdf, std::string_view title, bool print);

    // --- Any thread ----------------------------------------------------------------------
    // {seq, waiting: "action"|"message"|"stop"|"", busy, ended, windows, message?, refused?}.
    // `seq` grows with every wait; input must name the seq it answers.
    nlohmann::json State() const;
    // State() once the window thread waits for input or the session ended, or after `timeout`
    // (busy is then true).
    nlohmann::json WaitForInput(std::chrono::milliseconds timeout);
    // Fields every state carries from now on (an object of other names: the session's own).
    void SetStateFields(const nlohmann::json& fields);
    // The same as JSON text, with `fields` (an object of other names) added: what the page
    // receives, written without copying the snapshot.
    std::string StateText(nlohmann::json fields) const;
    std::string WaitForInputText(std::chrono::milliseconds timeout, nlohmann::json fields);
    // WaitForInputText's text handed to `send`, once, before this returns. When the window
    // thread starts to wait within `timeout`, it is that thread that sends the text, as soon as
    // it has written its snapshot: a key's answer does not wait for this thread to wake.
    // `since`: the seq of the state the page holds. When the answer is the wait right after
    // it, it is sent as the changes to that state: "base" names it, "windows" are as
    // AppendStackChanges writes them, and the fields it leaves out (the session's own, and the
    // box, notes, refusal and reports when they are as before) are those of that state.
    void SendAtWait(std::chrono::milliseconds timeout, nlohmann::json fields,
                    const std::function<void(std::string)>& send,
                    std::optional<std::uint64_t> since = std::nullopt);
    // The page's input for the wait `seq`: {"seq": N, "actions": [...]} while an action is
    // awaited (each action as ReadAction reads it; the later ones are dropped when the window
    // refuses one or shows a box), or {"seq": N, "answer": BUTTON} while a box shows (a stop
    // prompt takes any answer). The reason when refused; nothing once handed over.
    std::optional<std::string> Post(const nlohmann::json& input);
    struct ReportOutput {
        std::filesystem::path pdf;
        std::string title;
        bool print = false;
    };
    // A report this session was offered; nullopt for any other id.
    std::optional<ReportOutput> ReportFile(std::int64_t id) const;
    // Ends the session: every wait, now or later, throws SessionEnded on the window thread.
    void End();
    bool Ended() const;

  private:
    enum class Waiting { Nothing, Action, Message, Stop };

    // What the window thread is about to wait on: the JSON text (an object) of the stack and
    // the box's text, the same as changes to the last one published, and where its fields are.
    struct Shot {
        std::string text;
        std::string changes;  // empty when there is no earlier one
        StackLayout layout;
    };
    Shot Snapshot(const std::string* box);
    // Forgets what a snapshot has shown once (refusal, notes, reports).
    void Shown();
    // Makes the snapshot the state the page sees, and sends it to the request waiting for it, if
    // one does. The lock is the display's; it is let go while sending.
    void Publish(Waiting what, Shot shot, int buttons, std::unique_lock<std::mutex>& lock);
    // Blocks until input for the current wait arrives; the lock is the display's. With an
    // inbox, the window thread reads it meanwhile.
    void AwaitInput(std::unique_lock<std::mutex>& lock);
    std::optional<std::string> PostLocked(const nlohmann::json& input);
    std::string StateTextLocked(nlohmann::json fields, std::optional<std::uint64_t> since) const;

    // A request's answer that the next wait sends (SendAtWait).
    struct Pending {
        nlohmann::json fields;
        std::optional<std::uint64_t> since;
        const std::function<void(std::string)>* send = nullptr;
        bool claimed = false;  // by the window thread, which sends it
        bool sent = false;
        // Input the window thread took: its own sender, and when the request thread answers.
        std::function<void(std::string)> own;
        std::chrono::steady_clock::time_point due;
    };

    Translator translate_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    Waiting waiting_ = Waiting::Nothing;
    std::uint64_t seq_ = 0;
    std::string snapshot_;          // the JSON text of the last snapshot; empty before the first
    std::string changes_;           // the same as changes to the one before; empty: none
    std::string stateFields_;       // SetStateFields', as the inside of an object
    StackLayout layout_;            // where the last snapshot's fields are
    std::size_t snapshotSize_ = 0;  // window thread: the largest snapshot written
    int boxButtons_ = 0;            // the set of the box shown
    // The seq when the state fields were set: the states after it all carry them.
    std::uint64_t stateFieldsAt_ = 0;
    std::deque<window::Action> actions_;
    std::optional<int> answer_;
    bool ended_ = false;
    std::map<std::int64_t, ReportOutput> reports_;
    Pending* pending_ = nullptr;  // the request waiting for the next wait, if any
    // The inbox, and who reads it now: the request thread, the window thread, or neither.
    enum class Reader { Nobody, Requests, Windows };
    Inbox* inbox_ = nullptr;
    Taker take_;
    Reader reader_ = Reader::Nobody;
    bool windowsWant_ = false;  // the window thread waits to read it
    bool inboxEnded_ = false;
    // The request thread sleeps on its own, and is woken only when there is something for it:
    // a line left to it, the end, an answer that may come due before it would wake.
    std::condition_variable requests_;
    // When it wakes by itself; the latest time while it is not asleep.
    std::chrono::steady_clock::time_point requestsWake_ =
        std::chrono::steady_clock::time_point::max();
    std::optional<std::string> handed_;  // a line the window thread left to the request thread
    Pending taken_;                      // the answer owed for input the window thread took
    // Window thread only: the last refusal, the notes and the new reports, shown with the next
    // snapshot.
    std::optional<nlohmann::json> refused_;
    nlohmann::json notes_ = nlohmann::json::array();
    nlohmann::json offered_ = nlohmann::json::array();
};

}  // namespace host::web
