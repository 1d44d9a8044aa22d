// The Prompter of code that has no window (the data layer) answered by a Display: its boxes and
// stop prompts appear over the thread's top window.
#pragma once

#include <string_view>

#include "platform/window/Prompts.h"

namespace window {

class Display;

class DisplayPrompter final : public Prompter {
  public:
    explicit DisplayPrompter(Display& display) : display_(display) {}
    int Message(std::string_view text, std::string_view caption, Icon icon, Buttons buttons,
                int defaultButton) override;
    void Stop(std::string_view text) override;

  private:
    Display& display_;
};

}  // namespace window
