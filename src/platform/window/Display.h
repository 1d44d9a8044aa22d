// What shows windows to a user and reports the user's actions: the Display interface, the actions
// it reports, and the calling thread's current display. Rendering is each display's own business.
#pragma once

#include <string>
#include <string_view>

#include "platform/window/DisplayPrompter.h"
#include "platform/window/Prompts.h"

namespace window {

class Window;

enum class Act {
    Type,       // control, text: typed into an entry
    Press,      // control: a button, check or radio
    Choose,     // control, number: the 1-based entry of a drop list
    SelectRow,  // control, number: the 1-based row of a list
    ChangeTab,  // control: the tab to bring forward
    Key,        // number: key code
    Close,      // Esc or the close box
    Header,     // control, number: a click on the 1-based column's header of a list
};

struct Action {
    Act act = Act::Close;
    int control = 0;
    std::string text;
    int number = 0;
};

struct MessageBox {
    std::string text;  // "|" starts a new line
    std::string caption;
    Icon icon = Icon::None;
    Buttons buttons = BUTTON_OK;
    int defaultButton = 0;  // 0: the first button of the set
};

class Display {
  public:
    // Windows of this thread still open on the display stop using it.
    virtual ~Display();

    virtual void Opened(Window& w) = 0;
    virtual void Closed(Window& w) = 0;
    // The window (control 0) or one of its controls changed and may need drawing again.
    virtual void Changed(Window& w, int control) {
        (void)w;
        (void)control;
    }
    // Blocks until the user acts on `w`, the thread's top window.
    virtual Action NextAction(Window& w) = 0;
    // Answers the button pressed. `owner` may be null (a box outside any window).
    virtual int Message(const MessageBox& box, Window* owner) = 0;
    virtual void Stop(std::string_view text, Window* owner) = 0;
    // A user action that the window refused (typed text its picture cannot read, a required
    // field left empty): the beep.
    virtual void Refused(Window& w, int control, std::string_view reason) {
        (void)w;
        (void)control;
        (void)reason;
    }
    // A line for whoever watches the run (a headless transcript); displays may ignore it.
    virtual void Note(std::string_view line) { (void)line; }
};

// The calling thread's display; null when none is installed.
Display* CurrentDisplay();
Display* SetCurrentDisplay(Display* display);  // returns the previous one
// What an action did, for the user (a status line) and the transcript; nothing without a display.
void Note(std::string_view line);

// Installs a display for the calling thread while in scope, and routes the thread's prompts
// (CurrentPrompter()) to it so that message boxes of code without a window reach it too.
class ScopedDisplay {
  public:
    explicit ScopedDisplay(Display& display);
    ~ScopedDisplay();
    ScopedDisplay(const ScopedDisplay&) = delete;
    ScopedDisplay& operator=(const ScopedDisplay&) = delete;

  private:
    Display* previous_;
    DisplayPrompter prompter_;
    ScopedPrompter scope_;
};

}  // namespace window
