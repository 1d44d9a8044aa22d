// The event loop of a window: posted events, the accept-all pass, and the user's actions turned
// into events. Also the thread's stack of open windows. The window's reactions are not here.
#include "platform/window/Window.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <charconv>
#include <stdexcept>

#include "platform/values/Room.h"
#include "platform/values/Text.h"

namespace window {
namespace {

// Turns what the user does into events that the window's code takes one at a time through
// Accept(). The display answers with an Action; Apply() checks it with WhyNot() and moves the
// focus if needed, then Do() changes the control and posts events for Accept()'s loop to hand out.
// An action that had to move the focus waits in pending_, and the fields of an accept-all pass
// wait in pass_, until the queue is empty. Open() must come before Accept(), which otherwise
// answers an empty event. This list holds plain pointers: Open() adds one and Close(), which the
// destructor also calls, removes it on the same thread.
thread_local std::vector<Window*> openWindows;

using values::SameNoCase;

// Strips one leading '?', so "?Save" and "Save" are the same name. Add() stores names this way and
// FindUse() strips its argument too, so the two compare alike.
std::string_view WithoutQuestion(std::string_view use) {
    if (!use.empty() && use.front() == '?') use.remove_prefix(1);
    return use;
}

// How a message names a control: its use name, else its text.
std::string Label(const Control& c) {
    if (!c.UseName().empty()) return c.UseName();
    const std::string text = WithoutHotKey(c.Text());
    if (!text.empty()) return "\"" + text + "\"";
    // Neither name nor text: the id still tells the controls apart, as in "control 7".
    return "control " + std::to_string(c.Id());
}

constexpr int kPageRows = 10;

}  // namespace

// The live list, not a copy: opening or closing a window while iterating over it invalidates the
// iterators.
const std::vector<Window*>& OpenWindows() { return openWindows; }

Window* TopWindow() { return openWindows.empty() ? nullptr : openWindows.back(); }

namespace {
// The room of the thread's last window that went, taken by the next one built.
struct SpareWindow {
    std::string procedureName;
    std::vector<std::pair<int, std::string>> props;
    std::vector<std::unique_ptr<Control>> controls;
    std::vector<Control*> byId;
    std::vector<Event> queue;
};
// May give null, so both the constructor and the destructor check it; without it a window simply
// allocates and frees its own memory.
SpareWindow* Spare() { return values::ThreadRoom<SpareWindow>(); }
using values::KeepRoom;
using values::TakeRoom;
using WindowRoom = values::BlockRoom<Window, sizeof(Window), 8>;
}  // namespace

void* Window::operator new(std::size_t size) { return WindowRoom::New(size); }

void Window::operator delete(void* p, std::size_t size) { WindowRoom::Delete(p, size); }

Window::Window(std::string_view caption, std::string_view procedureName) {
    if (SpareWindow* spare = Spare()) {
        TakeRoom(procedureName_, spare->procedureName);
        TakeRoom(props_, spare->props);
        TakeRoom(controls_, spare->controls);
        TakeRoom(byId_, spare->byId);
        TakeRoom(queue_, spare->queue);
    }
    procedureName_.assign(procedureName);
    if (props_.capacity() == 0) props_.reserve(4);
    // The caption is an ordinary property, so Caption() and Prop(prop::Text) read the same entry.
    props_.emplace_back(prop::Text, caption);
    controls_.reserve(16);  // most windows have about as many; growing costs each opening
}

// Closing comes first because it still needs the queue, the properties and the display, and
// because the thread's list must not keep a pointer to a window that is gone.
Window::~Window() {
    Close();
    SpareWindow* spare = Spare();
    if (!spare) return;
    controls_.clear();  // the controls go first, as they would with the window
    KeepRoom(controls_, spare->controls);
    KeepRoom(byId_, spare->byId);
    KeepRoom(queue_, spare->queue);
    KeepRoom(props_, spare->props);
    KeepRoom(procedureName_, spare->procedureName);
}

// The order of the calls matters later: controls_ is the tab order, the order of the accept-all
// pass and the order in which Enter looks for the default button. The returned reference stays
// good as more controls are added, since the vector holds pointers and growing it does not move
// the controls themselves.
Control& Window::Add(Kind kind, int id, std::string_view use, int parent) {
    assert(id != 0 && !Find(id) && "control ids are unique and not 0");
    assert((parent == 0 || Find(parent)) && "a parent is added before its children");
    assert((kind != Kind::Radio || (parent && Ctl(parent).GetKind() == Kind::Option)) &&
           "a radio belongs to an option");
    assert((kind != Kind::Tab || (parent && Ctl(parent).GetKind() == Kind::Sheet)) &&
           "a tab belongs to a sheet");
    controls_.push_back(std::make_unique<Control>(*this, kind, id, WithoutQuestion(use), parent));
    Control& c = *controls_.back();
    if (id > 0 && id < kDirectIds) {
        // Grows to fit the id, at least doubling, with 16 slots as the minimum: id 1 in an empty
        // vector makes 16, id 16 then makes 32, while id 40 at 16 slots makes 41. The new slots
        // are null, which is what Find() answers for an id not in use.
        if (byId_.size() <= static_cast<std::size_t>(id))
            byId_.resize(
                std::max({static_cast<std::size_t>(id) + 1, 2 * byId_.size(), std::size_t{16}}));
        byId_[static_cast<std::size_t>(id)] = &c;
    } else {
        farIds_[id] = &c;
    }
    Redisplay(0);
    return c;
}

Control& Window::Ctl(int id) {
    Control* c = Find(id);
    assert(c && "no such control");
    return *c;
}

const Control& Window::Ctl(int id) const {
    const Control* c = Find(id);
    assert(c && "no such control");
    return *c;
}

Control* Window::Find(int id) {
    return const_cast<Control*>(static_cast<const Window*>(this)->Find(id));
}

// Ids 1 to 1023 index the vector; 1024 and up, and negative ones, go to the map. Id 0 also ends in
// the map, where Add() does not allow it, so it finds nothing.
const Control* Window::Find(int id) const {
    if (id > 0 && id < kDirectIds)
        return static_cast<std::size_t>(id) < byId_.size() ? byId_[static_cast<std::size_t>(id)]
                                                           : nullptr;
    auto it = farIds_.find(id);
    return it == farIds_.end() ? nullptr : it->second;
}

Control* Window::FindUse(std::string_view use) {
    use = WithoutQuestion(use);
    // Controls without a use name have an empty one, so an empty search would otherwise match the
    // first of them.
    if (use.empty()) return nullptr;
    for (auto& c : controls_)
        if (SameNoCase(c->UseName(), use)) return c.get();
    return nullptr;
}

std::vector<int> Window::Children(int id) const {
    std::vector<int> out;
    for (const auto& c : controls_)
        if (c->Parent() == id) out.push_back(c->Id());
    return out;
}

// Walks from the control up through its parents until one has parent 0. With tabsCount false only
// the hidden flags matter, which is how InPass() accepts fields on a tab that is not in front. The
// id must exist.
bool Window::Shown(int id, bool tabsCount) const {
    const Control* start = Find(id);
    assert(start);
    for (const Control* c = start; c; c = c->Parent() ? Find(c->Parent()) : nullptr) {
        if (c->Hidden()) return false;
        // A tab's own header shows whichever tab is current; its contents only while it is.
        if (tabsCount && c != start && c->GetKind() == Kind::Tab &&
            Ctl(c->Parent()).CurrentTab() != c->Id())
            return false;
    }
    return true;
}

bool Window::IsVisible(int id) const { return Shown(id, true); }

// An unknown id answers true, as the loop has nothing to look at; callers that may hold such an id
// look it up first, as WhyNot() and PressKey() do.
bool Window::IsEnabled(int id) const {
    for (const Control* c = Find(id); c; c = c->Parent() ? Find(c->Parent()) : nullptr)
        if (c->Disabled()) return false;
    return true;
}

// Do() and Press() rely on these checks and do not repeat them: the control exists, has the right
// kind, and the number is in range. Existence is tested first because the later tests look at the
// control. Entries, rows and columns count from 1, so with three entries 1 to 3 pass while 0 and 4
// are refused.
std::optional<std::string> Window::WhyNot(const Action& a) const {
    if (!open_) return "the window is not open";
    // Keys and closing are aimed at the window, so a.control is not looked at; PressKey() makes
    // its own checks on the focused control.
    if (a.act == Act::Key || a.act == Act::Close) return std::nullopt;
    const Control* c = Find(a.control);
    if (!c) return "there is no control " + std::to_string(a.control);
    const std::string name = Label(*c);
    if (!IsVisible(c->Id())) return name + " is hidden";
    if (!IsEnabled(c->Id())) return name + " is disabled";
    const Kind k = c->GetKind();
    auto isNot = [&](std::string_view what) {
        return name + " is " + KindWithArticle(k) + ", not " + std::string(what);
    };
    switch (a.act) {
        case Act::Type:
            if (k != Kind::Entry && k != Kind::Text) return isNot("an entry");
            if (c->ReadOnly()) return name + " is read-only";
            break;
        case Act::Press:
            if (k != Kind::Button && k != Kind::Check && k != Kind::Radio) return isNot("a button");
            break;
        case Act::Choose:
            if (k != Kind::DropList) return isNot("a drop list");
            if (a.number < 1 || a.number > static_cast<int>(c->Entries().size()))
                return name + " has no entry " + std::to_string(a.number);
            break;
        case Act::SelectRow:
            if (k != Kind::List) return isNot("a list");
            if (a.number < 1 || a.number > c->RowCount())
                return name + " has " + std::to_string(c->RowCount()) + " rows, not row " +
                       std::to_string(a.number);
            break;
        case Act::ChangeTab:
            if (k != Kind::Tab) return isNot("a tab");
            break;
        case Act::Header:
            if (k != Kind::List) return isNot("a list");
            if (a.number < 1 || a.number > static_cast<int>(c->Columns().size()))
                return name + " has no column " + std::to_string(a.number);
            break;
        case Act::Key:
        case Act::Close:
            break;
    }
    return std::nullopt;
}

// A property that was not set and one set to an empty text both answer an empty string.
std::string Window::Prop(int number) const {
    for (const auto& [n, v] : props_)
        if (n == number) return v;
    return std::string();
}

std::int64_t Window::PropInt(int number) const {
    std::int64_t v = 0;
    const std::string s = Prop(number);
    // The result code is not looked at, because v keeps its 0 when nothing can be read: an unset
    // property, "abc" and a number too large for 64 bits all give 0. Reading stops at the first
    // character that does not fit, so "12abc" gives 12.
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

void Window::SetProp(int number, std::string_view value) {
    auto it = std::find_if(props_.begin(), props_.end(),
                           [&](const auto& p) { return p.first == number; });
    if (it == props_.end())
        props_.emplace_back(number, value);
    else
        it->second.assign(value);
    Redisplay(0);
}

void Window::SetProp(int number, std::int64_t value) {
    // The temporary string lives until the call has returned, so the view into it stays valid
    // while the other overload copies the text.
    SetProp(number, std::string_view(std::to_string(value)));
}

void Window::Open() {
    assert(!open_ && "a window opens once");
    open_ = true;
    display_ = CurrentDisplay();
    openWindows.push_back(this);
    // Starts without a current event, so that an ev::CloseWindow left from before cannot close the
    // window at the first Accept().
    current_ = Event{};
    cycled_ = false;
    // The first focus is set directly, without ev::Selected. If no control can take it, focus_
    // keeps its value.
    for (const auto& c : controls_)
        if (Focusable(*c)) {
            focus_ = c->Id();
            break;
        }
    // Goes ahead of events posted before the window opened, so the window's code sees
    // ev::OpenWindow first.
    const Event opening{ev::OpenWindow, 0, 0};
    if (queueHead_ > 0)
        queue_[--queueHead_] = opening;
    else
        queue_.insert(queue_.begin(), opening);
    if (display_) display_->Opened(*this);
}

void Window::Close() {
    if (!open_) return;
    // Ends the pass while the window is still open, because Redisplay() reports the changed
    // property to the display only then.
    EndPass();
    open_ = false;
    // Events not yet taken and an action still waiting are dropped; once closed, Accept() has
    // nothing more to hand out.
    queue_.clear();
    queueHead_ = 0;
    pending_.reset();
    // Must be read before the erase. A window may close from the middle of the stack, and then the
    // top window has not changed and gets no ev::GainFocus.
    const bool wasTop = TopWindow() == this;
    openWindows.erase(std::remove(openWindows.begin(), openWindows.end(), this), openWindows.end());
    if (display_) display_->Closed(*this);
    if (wasTop && TopWindow()) TopWindow()->Post(ev::GainFocus);
}

void Window::Post(int event, int control, int keyCode) {
    // Accept() empties the queue only when it runs dry, so code that posts an event for each one
    // it takes would grow it without end. Dropping the taken part once it is at least half keeps
    // this cheap, as no more events are moved than removed: with 32 taken of 64 the other 32 move
    // to the front, with 32 taken of 65 nothing happens yet.
    if (queueHead_ >= 32 && queueHead_ * 2 >= queue_.size()) {  // events taken are let go
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(queueHead_));
        queueHead_ = 0;
    }
    queue_.push_back(Event{event, control, keyCode});
}

// Each turn of the loop tries the sources in a fixed order: queue, waiting action, pass, display.
// Later sources are reached only with an empty queue, so events posted by a handler are dealt with
// before the next field of a pass or the next user action.
Event Window::Accept() {
    // The default action of ev::CloseWindow runs one call late: the event is handed out, the code
    // may call Cycle(), and only this next call closes the window. cycled_ is then cleared, so it
    // covers a single event.
    if (open_ && current_.number == ev::CloseWindow && !cycled_) Close();
    cycled_ = false;
    for (;;) {
        if (!open_) return current_ = Event{};
        if (queueHead_ < queue_.size()) {
            current_ = queue_[queueHead_++];
            if (queueHead_ == queue_.size()) {
                queue_.clear();
                queueHead_ = 0;
            }
            return current_;
        }
        if (pending_) {
            // The focus moved first (its ev::Selected is out); now the action itself.
            const Action a = *pending_;
            // Cleared before the action runs, which is why the action was copied out above.
            pending_.reset();
            // Checked a second time, as the handler of ev::Selected may have hidden or disabled
            // the control, or changed its rows, since Apply() let the action through.
            if (auto why = WhyNot(a)) {
                if (display_) display_->Refused(*this, a.control, *why);
            } else {
                Do(a);
            }
            continue;
        }
        if (pass_.active) {
            // No event means the pass stopped at an empty required field. The next turn hands out
            // the ev::Selected that this posted; if the focus was already there, none was posted
            // and the display is asked for an action.
            if (auto e = NextPassEvent()) return current_ = *e;
            continue;
        }
        // Also reached after ForgetDisplay(). Nothing could ever supply an action, so it throws
        // instead of looping forever.
        if (!display_)
            throw std::runtime_error("Window \"" + Caption() +
                                     "\" waits for input, but its thread has no display");
        // Gives no event itself: what it posts is picked up by the next turn, and after a refused
        // action the display is simply asked again.
        Apply(display_->NextAction(*this));
    }
}

void Window::Apply(const Action& a) {
    if (auto why = WhyNot(a)) {
        if (display_) display_->Refused(*this, a.control, *why);
        return;
    }
    // These actions take the focus along; changing a tab, clicking a header, keys and closing
    // leave it where it is.
    const bool onControl = a.act == Act::Type || a.act == Act::Press || a.act == Act::Choose ||
                           a.act == Act::SelectRow;
    // Example: typing in control 5 while 3 has the focus posts ev::Selected for 5 and parks the
    // typing. The window's code handles ev::Selected first, and a later Accept() types the text
    // and posts ev::Accepted.
    if (onControl && a.control != focus_) {
        MoveFocus(a.control);
        pending_ = a;
        return;
    }
    Do(a);
}

void Window::Do(const Action& a) {
    switch (a.act) {
        case Act::Type:
            if (auto why = Ctl(a.control).TypeText(a.text)) {
                if (display_) display_->Refused(*this, a.control, *why);
                return;
            }
            // The notice about shortened text is answered before ev::Accepted is posted, so the
            // handler runs after the user has seen it.
            if (auto cut = Ctl(a.control).TakeCutNotice())
                Message(*cut, "Text cut", Icon::Exclamation);
            Post(ev::Accepted, a.control);
            return;
        case Act::Press:
            Press(a.control);
            return;
        case Act::Choose:
            if (auto why = Ctl(a.control).SetCurrentEntry(a.number)) {
                if (display_) display_->Refused(*this, a.control, *why);
                return;
            }
            Post(ev::NewSelection, a.control);
            Post(ev::Accepted, a.control);
            return;
        case Act::SelectRow:
            Ctl(a.control).SetCurrentRow(a.number);
            Post(ev::NewSelection, a.control);
            return;
        // The event carries the sheet's id, not the tab's; the code reads the new tab from the
        // sheet. Choosing the tab already in front posts nothing.
        case Act::ChangeTab: {
            Control& sheet = Ctl(Ctl(a.control).Parent());
            if (sheet.CurrentTab() == a.control) return;
            sheet.SetCurrentTab(a.control);
            Post(ev::NewSelection, sheet.Id());
            return;
        }
        case Act::Key:
            PressKey(a.number);
            return;
        case Act::Close:
            Post(ev::CloseWindow);
            return;
        case Act::Header:
            Post(ev::Header, a.control, a.number);
            return;
    }
}

void Window::Press(int id) {
    Control& c = Ctl(id);
    switch (c.GetKind()) {
        case Kind::Button:
            // Such a button gets no ev::Accepted of its own: the pass runs first, and
            // ev::Completed with the button's id follows only if it gets through.
            if (c.PropInt(prop::AcceptAll))
                AcceptAll(id);
            else
                Post(ev::Accepted, id);
            return;
        case Kind::Check:
            c.TypeText(c.IsEmpty() ? "1" : "0");
            Post(ev::Accepted, id);
            return;
        case Kind::Radio: {
            // The option group holds the value; its handler reacts to the choice.
            Control& option = Ctl(c.Parent());
            // A refusal names the radio the user pressed, while success is reported with the id of
            // its option group.
            if (auto why = option.TypeText(c.RadioValue())) {
                if (display_) display_->Refused(*this, id, *why);
                return;
            }
            Post(ev::Accepted, option.Id());
            return;
        }
        default:
            assert(false && "WhyNot lets only buttons, checks and radios be pressed");
    }
}

// An alerted key goes to the focused control first, then to the window as control 0, and only a
// key alerted by neither has its usual effect. Esc merely posts ev::CloseWindow, so the code can
// still hold the window open with Cycle().
void Window::PressKey(int code) {
    Control* f = Find(focus_);
    if (f && f->Alerted(code)) return Post(ev::AlertKey, focus_, code);
    if (Alerted(code)) return Post(ev::AlertKey, 0, code);
    const bool onList = f && f->GetKind() == Kind::List && IsVisible(focus_) && IsEnabled(focus_);
    switch (code) {
        case key::Esc:
            return Post(ev::CloseWindow);
        case key::Enter:
            // On a list, Enter accepts the list and does not reach the default button.
            if (onList) return Post(ev::Accepted, focus_);
            for (const auto& c : controls_)
                if (c->GetKind() == Kind::Button && c->PropInt(prop::Default) &&
                    IsVisible(c->Id()) && IsEnabled(c->Id()))
                    return Apply(Action{Act::Press, c->Id(), {}, 0});
            return;
        case key::Tab:
            return MoveFocusBy(1);
        case key::ShiftTab:
            return MoveFocusBy(-1);
        case key::Up:
        case key::Down:
        case key::PgUp:
        case key::PgDn:
        case key::Home:
        case key::End:
            if (onList) MoveRow(*f, code);
            return;
        default:
            return;  // a key without a meaning here does nothing
    }
}

// Unlike InPass(), this asks for IsVisible(), so Tab passes over controls on a tab that is not in
// front.
bool Window::Focusable(const Control& c) const {
    switch (c.GetKind()) {
        case Kind::Entry:
        case Kind::Text:
        case Kind::Button:
        case Kind::Check:
        case Kind::Radio:
        case Kind::DropList:
        case Kind::List:
            return !c.Skip() && IsVisible(c.Id()) && IsEnabled(c.Id());
        default:
            return false;
    }
}

void Window::MoveFocus(int id) {
    if (id == focus_) return;
    focus_ = id;
    // A control on a tab behind brings its tab forward.
    for (const Control* c = Find(id); c && c->Parent(); c = Find(c->Parent()))
        if (c->GetKind() == Kind::Tab) Ctl(c->Parent()).SetCurrentTab(c->Id());
    Post(ev::Selected, id);
    Redisplay(0);
}

void Window::MoveFocusBy(int step) {
    const int n = static_cast<int>(controls_.size());
    if (n == 0) return;
    int at = 0;
    for (int i = 0; i < n; ++i)
        if (controls_[static_cast<std::size_t>(i)]->Id() == focus_) at = i;
    // Tries each control once, wrapping at both ends and coming back to the start last. C++
    // remainders can be negative, hence the added n: with 5 controls, stepping back from index 0
    // gives -1, then 4, the last control.
    for (int k = 1; k <= n; ++k) {
        const Control& c = *controls_[static_cast<std::size_t>(((at + step * k) % n + n) % n)];
        if (Focusable(c)) return MoveFocus(c.Id());
    }
}

void Window::MoveRow(Control& list, int code) {
    const int rows = list.RowCount();
    // An empty list has no row to go to, and std::clamp needs its lower bound not to exceed its
    // upper one.
    if (rows == 0) return;
    const int cur = list.CurrentRow();
    int row = cur;
    switch (code) {
        case key::Down:
            row = cur + 1;
            break;
        case key::Up:
            row = cur - 1;
            break;
        case key::PgDn:
            row = cur + kPageRows;
            break;
        case key::PgUp:
            row = cur - kPageRows;
            break;
        case key::Home:
            row = 1;
            break;
        case key::End:
            row = rows;
            break;
    }
    // Rows run from 1 to rows: in a list of 20, PgDn from row 15 aims at 25 and lands on 20. PgDn
    // again changes nothing, so no event is posted.
    row = std::clamp(row, 1, rows);
    if (row == cur) return;
    list.SetCurrentRow(row);
    Post(ev::NewSelection, list.Id());
}

// The pass ends even when the control already has the focus, though no ev::Selected is posted
// then.
void Window::Select(int control) {
    assert(Find(control));
    EndPass();
    MoveFocus(control);
}

bool Window::InPass(const Control& c) const {
    const Kind k = c.GetKind();
    // Fields on a tab behind take part: the pass brings forward the tab of a field it stops at.
    return (k == Kind::Entry || k == Kind::Text || k == Kind::DropList) && !c.Skip() &&
           Shown(c.Id(), false) && IsEnabled(c.Id());
}

void Window::AcceptAll(int button) {
    // Replaces any earlier pass and fixes the fields now, by id. A field shown or enabled later in
    // the pass does not join it; one hidden or disabled since is skipped by NextPassEvent().
    pass_ = Pass{true, button, {}, 0};
    for (const auto& c : controls_)
        if (InPass(*c)) pass_.controls.push_back(c->Id());
    SetProp(prop::AcceptAllPass, 1);
}

void Window::EndPass() {
    // Lets Select() and Close() call this at any time; the property is written only when a pass
    // was running.
    if (!pass_.active) return;
    pass_.active = false;
    SetProp(prop::AcceptAllPass, 0);
}

// Example with fields 2, 3 and 4, where 3 is required and empty: the first call gives ev::Accepted
// for 2, the second selects 3, reports it and gives nothing. The pass is over, so 4 gets no event
// and ev::Completed does not come.
std::optional<Event> Window::NextPassEvent() {
    while (pass_.next < pass_.controls.size()) {
        const int id = pass_.controls[pass_.next++];
        const Control& c = Ctl(id);
        // A handler earlier in the pass may have disabled or hidden this field.
        if (!InPass(c)) continue;
        if (c.Required() && c.IsEmpty()) {
            Select(id);
            if (display_) display_->Refused(*this, id, "a value is required");
            return std::nullopt;
        }
        return Event{ev::Accepted, id, 0};
    }
    const int button = pass_.button;
    // Ended before the event is handed out, so a handler of ev::Completed already finds
    // prop::AcceptAllPass at 0. A pass without fields comes here at once.
    EndPass();
    return Event{ev::Completed, button, 0};
}

int Window::Message(std::string_view text, std::string_view caption, Icon icon, Buttons buttons,
                    int defaultButton) {
    // display_ is set by Open(), so a window not yet open uses the thread's current display, as
    // does one whose display was forgotten.
    Display* d = display_ ? display_ : CurrentDisplay();
    if (!d) return CurrentPrompter().Message(text, caption, icon, buttons, defaultButton);
    MessageBox box{std::string(text), std::string(caption), icon, buttons, defaultButton};
    return d->Message(box, this);
}

void Window::Stop(std::string_view text) {
    Display* d = display_ ? display_ : CurrentDisplay();
    if (!d) return CurrentPrompter().Stop(text);
    d->Stop(text, this);
}

void Window::Redisplay(int control) {
    // Quiet before Open() and after Close(), so adding controls and setting properties while
    // building a window sends the display nothing.
    if (open_ && display_) display_->Changed(*this, control);
}

}  // namespace window
