// The one door through which the data layer and the module show a message box or the stop prompt.
// A display implements Prompter; until one is installed a thread answers through a prompter that
// writes "caption: text" to stderr and takes the default button. Drawing the box is not here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace window {

enum class Icon { None, Information, Question, Exclamation, Error };

// Buttons of a message box, as the runtime numbers them; a box's button set is their sum and its
// answer is one of them.
enum Button : int {
    BUTTON_OK = 1,
    BUTTON_YES = 2,
    BUTTON_NO = 4,
    BUTTON_ABORT = 8,
    BUTTON_RETRY = 16,
    BUTTON_IGNORE = 32,
    BUTTON_CANCEL = 64,
    BUTTON_HELP = 128,
};
using Buttons = int;

// "|" in a text starts a new line; the texts are passed on unsplit and each display splits them.
class Prompter {
  public:
    virtual ~Prompter() = default;
    // Shows a box and answers the button pressed. defaultButton 0 means the first button of the
    // set.
    virtual int Message(std::string_view text, std::string_view caption, Icon icon, Buttons buttons,
                        int defaultButton) = 0;
    // The stop prompt: an error the window does not handle itself (a table that cannot be opened,
    // a failed statement at call sites that stop). It shows the text and returns.
    virtual void Stop(std::string_view text) = 0;
};

// The button a box answers when nobody chooses: the default if it is one of the set, else the
// lowest button of the set, else OK.
int DefaultAnswer(Buttons buttons, int defaultButton);

// The calling thread's prompter; never null. Setting null restores the stderr prompter.
Prompter& CurrentPrompter();
Prompter* SetPrompter(Prompter* prompter);  // returns the previous one (null for the default)

// Installs a prompter for the calling thread while in scope.
class ScopedPrompter {
  public:
    explicit ScopedPrompter(Prompter& p) : previous_(SetPrompter(&p)) {}
    ~ScopedPrompter() { SetPrompter(previous_); }
    ScopedPrompter(const ScopedPrompter&) = delete;
    ScopedPrompter& operator=(const ScopedPrompter&) = delete;

  private:
    Prompter* previous_;
};

// Test double and headless recorder: keeps every box and stop prompt, answers from a queue of
// planned answers and otherwise with the default answer.
class RecordingPrompter : public Prompter {
  public:
    struct Call {
        bool stop = false;  // true: a stop prompt (only text is set)
        std::string text;
        std::string caption;
        Icon icon = Icon::None;
        Buttons buttons = 0;
        int defaultButton = 0;
        int answer = 0;
    };

    int Message(std::string_view text, std::string_view caption, Icon icon, Buttons buttons,
                int defaultButton) override;
    void Stop(std::string_view text) override;

    void PlanAnswer(int button) { planned_.push_back(button); }
    const std::vector<Call>& Calls() const { return calls_; }
    std::vector<Call> Messages() const;  // boxes only
    std::vector<Call> Stops() const;     // stop prompts only
    void Clear() {
        calls_.clear();
        planned_.clear();
    }

  private:
    std::vector<Call> calls_;
    std::vector<int> planned_;
};

}  // namespace window
