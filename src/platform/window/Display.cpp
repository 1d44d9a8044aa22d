// The thread's current display, and the scope that installs one with its prompter.
#include "platform/window/Display.h"

#include "platform/window/Window.h"

namespace window {
namespace {
thread_local Display* current = nullptr;
}

Display::~Display() {
    for (Window* w : OpenWindows()) w->ForgetDisplay(this);
    if (current == this) current = nullptr;
}

Display* CurrentDisplay() { return current; }

void Note(std::string_view line) {
    if (current) current->Note(line);
}

Display* SetCurrentDisplay(Display* display) {
    Display* previous = current;
    current = display;
    return previous;
}

ScopedDisplay::ScopedDisplay(Display& display)
    : previous_(SetCurrentDisplay(&display)), prompter_(display), scope_(prompter_) {}

ScopedDisplay::~ScopedDisplay() { SetCurrentDisplay(previous_); }

}  // namespace window
