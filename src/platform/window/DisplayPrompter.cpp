// Prompts of windowless code shown on a display, over the thread's top window.
#include "platform/window/DisplayPrompter.h"

#include "platform/window/Display.h"
#include "platform/window/Window.h"

namespace window {

int DisplayPrompter::Message(std::string_view text, std::string_view caption, Icon icon,
                             Buttons buttons, int defaultButton) {
    MessageBox box{std::string(text), std::string(caption), icon, buttons, defaultButton};
    return display_.Message(box, TopWindow());
}

void DisplayPrompter::Stop(std::string_view text) { display_.Stop(text, TopWindow()); }

}  // namespace window
