// The thread's current prompter, the stderr fallback and the recording prompter.
#include "platform/window/Prompts.h"

#include <cstdio>

namespace window {
namespace {

// Without a display nobody can answer: the box is written where an operator sees it and the
// default is taken, so a headless run never blocks on a prompt.
class StderrPrompter final : public Prompter {
  public:
    int Message(std::string_view text, std::string_view caption, Icon, Buttons buttons,
                int defaultButton) override {
        std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
                     static_cast<int>(text.size()), text.data());
        return DefaultAnswer(buttons, defaultButton);
    }
    void Stop(std::string_view text) override {
        std::fprintf(stderr, "Stop: %.*s\n", static_cast<int>(text.size()), text.data());
    }
};

StderrPrompter& Fallback() {
    static StderrPrompter p;  // stateless, so one for all threads
    return p;
}

thread_local Prompter* current = nullptr;

}  // namespace

int DefaultAnswer(Buttons buttons, int defaultButton) {
    if (defaultButton != 0 && (buttons & defaultButton) == defaultButton) return defaultButton;
    for (int b = BUTTON_OK; b <= BUTTON_HELP; b <<= 1)
        if (buttons & b) return b;
    return BUTTON_OK;
}

Prompter& CurrentPrompter() { return current ? *current : Fallback(); }

Prompter* SetPrompter(Prompter* prompter) {
    Prompter* previous = current;
    current = prompter;
    return previous;
}

int RecordingPrompter::Message(std::string_view text, std::string_view caption, Icon icon,
                               Buttons buttons, int defaultButton) {
    int answer = DefaultAnswer(buttons, defaultButton);
    if (!planned_.empty()) {
        answer = planned_.front();
        planned_.erase(planned_.begin());
    }
    calls_.push_back(
        {false, std::string(text), std::string(caption), icon, buttons, defaultButton, answer});
    return answer;
}

void RecordingPrompter::Stop(std::string_view text) {
    Call c;
    c.stop = true;
    c.text = std::string(text);
    calls_.push_back(std::move(c));
}

std::vector<RecordingPrompter::Call> RecordingPrompter::Messages() const {
    std::vector<Call> out;
    for (const auto& c : calls_)
        if (!c.stop) out.push_back(c);
    return out;
}

std::vector<RecordingPrompter::Call> RecordingPrompter::Stops() const {
    std::vector<Call> out;
    for (const auto& c : calls_)
        if (c.stop) out.push_back(c);
    return out;
}

}  // namespace window
