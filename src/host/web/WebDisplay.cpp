// The web session's display: snapshots of the window stack at every wait, and the hand-over of
// the page's input to the waiting window thread. Ordering rules: input answers exactly one wait
// (its seq), and a refusal or a box drops the actions the page queued behind the refused one.
#include "host/web/WebDisplay.h"

#include <algorithm>
#include <utility>

#include "platform/window/Window.h"

namespace host::web {

using nlohmann::json;

WebDisplay::WebDisplay(Translator translate) : translate_(std::move(translate)) {}

WebDisplay::~WebDisplay() = default;

void WebDisplay::Opened(window::Window&) {}
void WebDisplay::Closed(window::Window&) {}
void WebDisplay::Changed(window::Window&, int) {}

WebDisplay::Shot WebDisplay::Snapshot(const std::string* box) {
    // Written once here, on the window thread, straight to text: a state request only adds its
    // few fields.
    Shot shot;
    std::string& out = shot.text;
    out.reserve(snapshotSize_);
    shot.layout.fields.reserve(layout_.fields.size());
    shot.layout.controls.reserve(layout_.controls.size());
    shot.layout.windows.reserve(layout_.windows.size());
    // Most keys bring no notes and no reports: their empty arrays are written without the
    // library.
    const auto dumped = [&out](const json& value) {
        if (value.is_array() && value.empty())
            out += "[]";
        else
            out += value.dump(-1, ' ', false, json::error_handler_t::replace);
    };
    out += "{\"message\":";
    out += box ? *box : "null";
    out += ",\"notes\":";
    dumped(notes_);
    out += ",\"refused\":";
    if (refused_)
        dumped(*refused_);
    else
        out += "null";
    out += ",\"reports\":";
    dumped(offered_);
    out += ",\"windows\":";
    const std::size_t windows = out.size();
    // Controls that did not change since the last snapshot are copied from it.
    AppendStack(out, translate_, &shot.layout, Earlier{snapshot_, &layout_});
    out += '}';
    snapshotSize_ = std::max(snapshotSize_, out.size());
    // Only this thread writes the last snapshot, so it reads it without the lock.
    if (!snapshot_.empty()) {
        shot.changes.reserve(out.size());
        // The box, notes, refusal and reports go only when they are not the last snapshot's:
        // what an answer of changes leaves out is as the page holds it.
        if (snapshot_.compare(0, windows, out, 0, windows) == 0)
            shot.changes += "{\"windows\":";
        else
            shot.changes.append(out, 0, windows);
        AppendStackChanges(shot.changes, snapshot_, layout_, out, shot.layout);
        shot.changes += '}';
    }
    return shot;
}

void WebDisplay::Note(std::string_view line) { notes_.push_back(std::string(line)); }

void WebDisplay::Report(const std::filesystem::path& pdf, std::string_view title, bool print) {
    std::int64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        id = static_cast<std::int64_t>(reports_.size()) + 1;
        reports_[id] = ReportOutput{pdf, std::string(title), print};
    }
    offered_.push_back({{"id", id}, {"title", std::string(title)}, {"print", print}});
}

std::optional<WebDisplay::ReportOutput> WebDisplay::ReportFile(std::int64_t id) const {
    std::lock_guard lock(mutex_);
    const auto it = reports_.find(id);
    if (it == reports_.end()) return std::nullopt;
    return it->second;
}

void WebDisplay::Shown() {
    refused_.reset();
    notes_ = json::array();
    offered_ = json::array();
}

void WebDisplay::Publish(Waiting what, Shot shot, int buttons, std::unique_lock<std::mutex>& lock) {
    waiting_ = what;
    // The request thread leaves the inbox to the window thread from now on.
    windowsWant_ = inbox_ != nullptr;
    ++seq_;
    snapshot_ = std::move(shot.text);
    changes_ = std::move(shot.changes);
    layout_ = std::move(shot.layout);
    boxButtons_ = buttons;
    answer_.reset();
    // The request waiting for this wait is answered from here; its thread needs waking only
    // once the answer has gone.
    if (Pending* p = std::exchange(pending_, nullptr)) {
        p->claimed = true;
        std::string text = StateTextLocked(std::move(p->fields), p->since);
        lock.unlock();
        (*p->send)(std::move(text));
        lock.lock();
        p->sent = true;
    }
    changed_.notify_all();
}

void WebDisplay::AwaitInput(std::unique_lock<std::mutex>& lock) {
    // Post() sets waiting_ back to Nothing when it hands input over.
    while (!ended_ && waiting_ != Waiting::Nothing) {
        if (!inbox_ || inboxEnded_) {
            windowsWant_ = false;
            changed_.wait(lock);
            continue;
        }
        if (reader_ != Reader::Nobody) {
            // The request thread still reads: it lets go when interrupted.
            windowsWant_ = true;
            if (reader_ == Reader::Requests) inbox_->Interrupt();
            changed_.wait(lock);
            continue;
        }
        reader_ = Reader::Windows;
        windowsWant_ = false;
        lock.unlock();
        std::string line;
        const Inbox::Read got = inbox_->Next(line);
        const bool taken = got == Inbox::Read::Line && take_(line);
        lock.lock();
        reader_ = Reader::Nobody;
        if (got == Inbox::Read::End) inboxEnded_ = true;
        if (got == Inbox::Read::Line && !taken) handed_ = std::move(line);
        if (handed_ || inboxEnded_) requests_.notify_one();
    }
    windowsWant_ = false;
    if (ended_) throw SessionEnded{};
}

window::Action WebDisplay::NextAction(window::Window&) {
    {
        std::lock_guard lock(mutex_);
        if (ended_) throw SessionEnded{};
        if (!actions_.empty()) {
            window::Action a = std::move(actions_.front());
            actions_.pop_front();
            return a;
        }
    }
    Shot snapshot = Snapshot(nullptr);
    Shown();
    std::unique_lock lock(mutex_);
    if (ended_) throw SessionEnded{};
    Publish(Waiting::Action, std::move(snapshot), 0, lock);
    AwaitInput(lock);
    window::Action a = std::move(actions_.front());
    actions_.pop_front();
    return a;
}

int WebDisplay::Message(const window::MessageBox& box, window::Window*) {
    {
        std::lock_guard lock(mutex_);
        if (ended_) throw SessionEnded{};
        // What the user typed ahead was meant for the window, not for this box.
        actions_.clear();
    }
    std::string shown;
    AppendMessage(shown, box, translate_);
    Shot snapshot = Snapshot(&shown);
    Shown();
    std::unique_lock lock(mutex_);
    if (ended_) throw SessionEnded{};
    Publish(Waiting::Message, std::move(snapshot), box.buttons, lock);
    AwaitInput(lock);
    return *answer_;
}

void WebDisplay::Stop(std::string_view text, window::Window*) {
    {
        std::lock_guard lock(mutex_);
        if (ended_) throw SessionEnded{};
        actions_.clear();
    }
    std::string shown;
    AppendMessage(
        shown, window::MessageBox{std::string(text), "", window::Icon::Error, window::BUTTON_OK, 0},
        translate_, true);
    Shot snapshot = Snapshot(&shown);
    Shown();
    std::unique_lock lock(mutex_);
    if (ended_) throw SessionEnded{};
    Publish(Waiting::Stop, std::move(snapshot), window::BUTTON_OK, lock);
    AwaitInput(lock);
}

void WebDisplay::Refused(window::Window& w, int control, std::string_view reason) {
    const window::Control* c = w.Find(control);
    refused_ = json{{"control", control},
                    {"use", c ? c->UseName() : std::string()},
                    {"reason", std::string(reason)}};
    std::lock_guard lock(mutex_);
    actions_.clear();
}

std::string WebDisplay::StateText(json fields) const {
    std::lock_guard lock(mutex_);
    return StateTextLocked(std::move(fields), std::nullopt);
}

void WebDisplay::SetStateFields(const json& fields) {
    std::string text = fields.dump(-1, ' ', false, json::error_handler_t::replace);
    std::lock_guard lock(mutex_);
    stateFields_ = text.size() > 2 ? text.substr(1, text.size() - 2) : std::string();
    stateFieldsAt_ = seq_;
}

std::string WebDisplay::StateTextLocked(json fields, std::optional<std::uint64_t> since) const {
    // The changes to the state the page holds, when that is the one before this.
    const bool changes = since && !changes_.empty() && *since + 1 == seq_;
    const char* waiting = "";
    switch (waiting_) {
        case Waiting::Nothing:
            break;
        case Waiting::Action:
            waiting = "action";
            break;
        case Waiting::Message:
            waiting = "message";
            break;
        case Waiting::Stop:
            waiting = "stop";
            break;
    }
    // The snapshot's object with the state's own fields added: its text is closed by theirs.
    std::string more;
    if (changes) more += ",\"base\":" + std::to_string(*since);
    more += waiting_ == Waiting::Nothing && !ended_ ? ",\"busy\":true" : ",\"busy\":false";
    more += ended_ ? ",\"ended\":true" : ",\"ended\":false";
    more += ",\"seq\":" + std::to_string(seq_);
    more += ",\"waiting\":\"";
    more += waiting;
    more += '"';
    // The page holds the session's own fields with a state made after they were set.
    if (!(changes && *since > stateFieldsAt_) && !stateFields_.empty()) {
        more += ',';
        more += stateFields_;
    }
    if (!fields.empty()) {
        const std::string other = fields.dump(-1, ' ', false, json::error_handler_t::replace);
        more += ',';
        more.append(other, 1, other.size() - 2);
    }
    more += '}';
    const std::string& shown = changes ? changes_ : snapshot_;
    if (shown.empty()) return "{\"windows\":[]" + more;
    std::string out;
    out.reserve(shown.size() + more.size());
    out.append(shown, 0, shown.size() - 1);
    out += more;
    return out;
}

json WebDisplay::State() const { return json::parse(StateText(json::object())); }

std::string WebDisplay::WaitForInputText(std::chrono::milliseconds timeout, json fields) {
    std::string out;
    SendAtWait(timeout, std::move(fields), [&](std::string text) { out = std::move(text); });
    return out;
}

void WebDisplay::SendAtWait(std::chrono::milliseconds timeout, json fields,
                            const std::function<void(std::string)>& send,
                            std::optional<std::uint64_t> since) {
    std::unique_lock lock(mutex_);
    Pending p{std::move(fields), since, &send, false, false, {}, {}};
    if (pending_) {
        // A worker reads its requests one at a time, so this is another caller's: wait beside
        // it and answer from here.
        changed_.wait_for(lock, timeout, [&] { return ended_ || waiting_ != Waiting::Nothing; });
    } else if (!ended_ && waiting_ == Waiting::Nothing) {
        pending_ = &p;
        changed_.wait_for(lock, timeout, [&] { return p.claimed || ended_; });
        if (p.claimed) {
            changed_.wait(lock, [&] { return p.sent; });
            return;
        }
        pending_ = nullptr;
    }
    std::string text = StateTextLocked(std::move(p.fields), p.since);
    lock.unlock();
    send(std::move(text));
}

json WebDisplay::WaitForInput(std::chrono::milliseconds timeout) {
    return json::parse(WaitForInputText(timeout, json::object()));
}

std::optional<std::string> WebDisplay::Post(const json& input) {
    std::unique_lock lock(mutex_);
    if (auto why = PostLocked(input)) return why;
    // A window thread that reads the inbox meanwhile stops to take the input.
    if (reader_ == Reader::Windows) inbox_->Interrupt();
    // The window thread, woken, takes the lock at once: it is not to find it still held.
    lock.unlock();
    changed_.notify_all();
    return std::nullopt;
}

std::optional<std::string> WebDisplay::PostLocked(const json& input) {
    if (ended_) return "the session has ended";
    if (!input.is_object()) return "input is an object";
    const auto seq = input.find("seq");
    if (seq == input.end() || !seq->is_number_integer() || seq->get<std::int64_t>() < 0 ||
        static_cast<std::uint64_t>(seq->get<std::int64_t>()) != seq_)
        return "the window has changed since; look again";
    switch (waiting_) {
        case Waiting::Nothing:
            return "still working";
        case Waiting::Action: {
            const auto list = input.find("actions");
            if (list == input.end() || !list->is_array() || list->empty())
                return "the window waits for an action";
            std::deque<window::Action> read;
            for (const auto& one : *list) {
                window::Action a;
                if (auto why = ReadAction(one, a)) return why;
                read.push_back(std::move(a));
            }
            actions_ = std::move(read);
            break;
        }
        case Waiting::Message:
        case Waiting::Stop: {
            const auto answer = input.find("answer");
            if (answer == input.end() || !answer->is_number_integer())
                return "the message box waits for an answer";
            const int button = answer->get<int>();
            const auto allowed = BoxButtons(boxButtons_);
            if (std::find(allowed.begin(), allowed.end(), button) == allowed.end())
                return "the message box has no button " + std::to_string(button);
            answer_ = button;
            break;
        }
    }
    waiting_ = Waiting::Nothing;
    return std::nullopt;
}

void WebDisplay::UseInbox(Inbox& inbox, Taker take) {
    std::lock_guard lock(mutex_);
    inbox_ = &inbox;
    take_ = std::move(take);
}

std::optional<std::string> WebDisplay::PostAndAnswer(const json& input, json fields,
                                                     std::optional<std::uint64_t> since,
                                                     std::function<void(std::string)> send,
                                                     std::chrono::milliseconds timeout) {
    std::lock_guard lock(mutex_);
    if (auto why = PostLocked(input)) return why;
    taken_.fields = std::move(fields);
    taken_.since = since;
    taken_.own = std::move(send);
    taken_.send = &taken_.own;
    taken_.claimed = taken_.sent = false;
    taken_.due = std::chrono::steady_clock::now() + timeout;
    pending_ = &taken_;
    // While keys follow each other the request thread wakes at an earlier answer's time, sees
    // this one, and sleeps on; it is woken only when it would wake too late.
    if (taken_.due < requestsWake_) requests_.notify_one();
    return std::nullopt;
}

bool WebDisplay::NextRequest(std::string& line) {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (handed_) {
            line = std::move(*handed_);
            handed_.reset();
            return true;
        }
        if (inboxEnded_ || !inbox_) return false;
        const bool owed = pending_ == &taken_;
        if (owed && (ended_ || std::chrono::steady_clock::now() >= taken_.due)) {
            // The windows still work, or have ended: the answer says so, as SendAtWait's would.
            pending_ = nullptr;
            taken_.claimed = true;
            std::string text = StateTextLocked(std::move(taken_.fields), taken_.since);
            std::function<void(std::string)> send = std::move(taken_.own);
            lock.unlock();
            send(std::move(text));
            lock.lock();
            continue;
        }
        // Nothing arrives while an answer is owed: the server sends one request at a time.
        if (!owed && reader_ == Reader::Nobody && !windowsWant_) {
            reader_ = Reader::Requests;
            lock.unlock();
            const Inbox::Read got = inbox_->Next(line);
            lock.lock();
            reader_ = Reader::Nobody;
            if (got == Inbox::Read::End) inboxEnded_ = true;
            changed_.notify_all();  // the window thread may wait to read
            if (got == Inbox::Read::Line) return true;
            continue;
        }
        if (owed) {
            requestsWake_ = taken_.due;
            requests_.wait_until(lock, requestsWake_);
        } else {
            requestsWake_ = std::chrono::steady_clock::time_point::max();
            requests_.wait(lock);
        }
        requestsWake_ = std::chrono::steady_clock::time_point::max();
    }
}

void WebDisplay::End() {
    std::lock_guard lock(mutex_);
    ended_ = true;
    if (reader_ == Reader::Windows) inbox_->Interrupt();
    requests_.notify_all();
    changed_.notify_all();
}

bool WebDisplay::Ended() const {
    std::lock_guard lock(mutex_);
    return ended_;
}

}  // namespace host::web
