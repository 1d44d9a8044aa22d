// A window: its controls, properties, event queue and event loop. Accept() hands out posted events
// first, then the accept-all pass, then asks the thread's Display for the user's next action and
// turns it into events. What a window does with its events is its code's (the class library's).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/Control.h"
#include "platform/window/Display.h"
#include "platform/window/Events.h"
#include "platform/window/Prompts.h"

namespace window {

struct Event {
    int number = ev::None;
    int control = 0;  // 0: a window event
    int keyCode = 0;  // ev::AlertKey; the 1-based column of ev::Header
};

class Window {
  public:
    Window(std::string_view caption, std::string_view procedureName);
    ~Window();  // closes the window if it is open
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    // Windows are built each time they open: each thread keeps the memory of the windows gone.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    std::string Caption() const { return Prop(prop::Text); }
    void SetCaption(std::string_view caption) { SetProp(prop::Text, caption); }
    const std::string& ProcedureName() const { return procedureName_; }

    // Controls, in tab order. `use` may carry the documents' leading '?'. Ids are unique and
    // non-zero; a parent must exist before its children.
    Control& Add(Kind kind, int id, std::string_view use = {}, int parent = 0);
    Control& Ctl(int id);
    const Control& Ctl(int id) const;
    Control* Find(int id);
    const Control* Find(int id) const;
    // By use name, letter case ignored, '?' optional; null when there is none.
    Control* FindUse(std::string_view use);
    const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }
    std::vector<int> Children(int id) const;

    // A control can be seen when neither it nor a container is hidden and each tab around it is
    // its sheet's current one; it can be used when neither it nor a container is disabled.
    bool IsVisible(int id) const;
    bool IsEnabled(int id) const;
    // Why the user cannot do `action` in this window now; nullopt when it can be done.
    std::optional<std::string> WhyNot(const Action& action) const;

    // The window's own numbered properties (prop::Text is its caption).
    std::string Prop(int number) const;
    std::int64_t PropInt(int number) const;
    void SetProp(int number, std::string_view value);
    void SetProp(int number, std::int64_t value);
    void SetProp(int number, int value) { SetProp(number, std::int64_t{value}); }
    void SetProp(int number, const char* value) { SetProp(number, std::string_view(value)); }

    // Opening puts the window on top of its thread's stack, shows it on the thread's current
    // display and posts ev::OpenWindow. Closing takes it off; the window below gets ev::GainFocus.
    void Open();
    void Close();
    bool IsOpen() const { return open_; }

    void Post(int event, int control = 0, int keyCode = 0);
    // The next event; ev::None once the window has closed. A ev::CloseWindow that the window code
    // did not Cycle() closes the window when the code asks for the next event.
    Event Accept();
    const Event& Current() const { return current_; }
    int KeyCode() const { return current_.keyCode; }
    void SetKeyCode(int code) { current_.keyCode = code; }
    void Cycle() { cycled_ = true; }  // the current event's default action does not happen

    // Moves the focus (a control on another tab brings that tab forward) and posts ev::Selected
    // when the focus changes. During the accept-all pass it ends the pass: that is how a field
    // refuses its value.
    void Select(int control);
    int Focus() const { return focus_; }

    // Alerted keys arrive as ev::AlertKey with their key code instead of doing what they would.
    void Alert(int keyCode) { alerts_.insert(keyCode); }
    void Unalert(int keyCode) { alerts_.erase(keyCode); }
    bool Alerted(int keyCode) const { return alerts_.count(keyCode) != 0; }

    // The accept-all pass: ev::Accepted for every shown, enabled, non-skipped entry, text and drop
    // list in tab order with prop::AcceptAllPass set to 1; it stops at the first empty required
    // field (selected, reported to the display) or when the code selects a field; when it gets
    // through, ev::Completed for `button` follows.
    void AcceptAll(int button = 0);
    bool InAcceptAllPass() const { return pass_.active; }

    // Message box and stop prompt on this window's display (the thread's prompter when it has
    // none). Message answers the button pressed.
    int Message(std::string_view text, std::string_view caption = {}, Icon icon = Icon::None,
                Buttons buttons = BUTTON_OK, int defaultButton = 0);
    void Stop(std::string_view text);

    // Tells the display that the window (control 0) or one control changed.
    void Redisplay(int control = 0);

    // A display going away while the window is open (a run that stopped): nothing more is shown.
    void ForgetDisplay(const Display* display) {
        if (display_ == display) display_ = nullptr;
    }

  private:
    void Apply(const Action& action);
    void Do(const Action& action);
    void Press(int control);
    void PressKey(int code);
    void MoveFocus(int control);
    void MoveFocusBy(int step);
    void MoveRow(Control& list, int code);
    bool Focusable(const Control& c) const;
    bool InPass(const Control& c) const;
    std::optional<Event> NextPassEvent();
    void EndPass();
    bool Shown(int id, bool tabsCount) const;

    std::string procedureName_;
    std::vector<std::pair<int, std::string>> props_;  // a few, each number once
    std::vector<std::unique_ptr<Control>> controls_;
    // Controls by id: the window's enum numbers them from 1, so most ids index a vector
    // directly; others (negative, or far out) are looked up in the map.
    static constexpr int kDirectIds = 1024;
    std::vector<Control*> byId_;
    std::map<int, Control*> farIds_;
    // Posted events from queueHead_ on; a vector, as a window opens with one and holds a few.
    std::vector<Event> queue_;
    std::size_t queueHead_ = 0;
    std::optional<Action> pending_;  // waits until the ev::Selected of its control is out
    Event current_;
    bool cycled_ = false;
    bool open_ = false;
    Display* display_ = nullptr;
    int focus_ = 0;
    KeySet alerts_;
    struct Pass {
        bool active = false;
        int button = 0;
        std::vector<int> controls;
        std::size_t next = 0;
    } pass_;
};

// The calling thread's open windows, bottom first; the last one is the active window.
const std::vector<Window*>& OpenWindows();
Window* TopWindow();

}  // namespace window
