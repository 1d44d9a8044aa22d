// The vocabulary shared by windows, displays and scripts: event numbers, key codes and property
// numbers. Numbers the module's windows test are the runtime's; the rest are ours and live here.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace window {

// Every event that Window::Accept() returns.
namespace ev {
enum : int {
    None = 0,           // the window has closed: its event loop ends
    Accepted = 1,       // a control's value was accepted (typed, pressed, chosen, accept-all pass)
    NewSelection = 2,   // a list row, drop-list entry or tab became the current one
    Selected = 3,       // a control received the focus
    Completed = 4,      // the accept-all pass went through every field; the window may save
    AlertKey = 15,      // an alerted key was pressed; the event carries its key code
    Header = 16,        // a list's column header was clicked; the event carries the column
    CloseWindow = 513,  // the window is asked to close (Esc, close box, or posted by code)
    OpenWindow = 515,   // the window has opened
    GainFocus = 518,    // the window is the top one again after a window above it closed
    RefreshMarked = 561,  // a window posts this to itself to refresh the list it marked
    RefreshLists = 1023,  // from outside the window: refresh every list
};
}  // namespace ev

// Key codes: a base key plus modifier bits; Ctrl+F8 is 0x200 + 119 = 631.
namespace key {
enum : int {
    Backspace = 8,
    Tab = 9,
    Enter = 13,
    Esc = 27,
    Space = 32,
    PgUp = 33,
    PgDn = 34,
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Insert = 45,
    Delete = 46,
    F1 = 112,  // F1..F12 are 112..123
    F2 = 113,
    F8 = 119,
    F12 = 123,
    Shift = 0x100,
    Ctrl = 0x200,
    Alt = 0x400,
    ShiftTab = Shift + Tab,
    CtrlF8 = Ctrl + F8,
};
}  // namespace key

// "CtrlF8", "ShiftTab", "Enter", "F2", "CtrlA" ...; letter case ignored; nullopt when unknown.
std::optional<int> KeyFromName(std::string_view name);
std::string KeyName(int code);

// Property numbers. Controls and the window keep any number in their property map; these are the
// ones with a meaning to the runtime.
namespace prop {
enum : int {
    // The runtime's numbers, as the module's windows use them.
    WindowStamp = 0x7C05,  // window: saved by window code between Init and Open; never changed here
    Disable = 0x7C5F,      // control: 1 = disabled (user actions refused, skipped by the pass)
    Required = 0x7C7C,     // control: 1 = the accept-all pass stops while the field is empty
    AcceptAllPass = 0x7C9A,  // window: 1 while the accept-all pass runs
    AcceptDisabled =
        0x7A19,  // control: window code lets accepted events of a disabled control through
    // Ours.
    Text = 0x1001,  // caption of the window, text of a prompt, button, check, radio, tab, group
    Hide = 0x1002,
    ReadOnly = 0x1003,
    Skip = 0x1004,     // left out of Tab moves and of the accept-all pass
    Default = 0x1005,  // button: pressed by Enter
    AcceptAll =
        0x1006,  // button: pressing it runs the accept-all pass instead of an Accepted event
    Width = 0x1007,
    Height = 0x1008,
    FontName = 0x1009,
    FontSize = 0x100A,
    FontStyle = 0x100B,
    FontColor = 0x100C,
    Tip = 0x100D,
    Icon = 0x100E,  // window icon file, or image file of a button or image control
};
}  // namespace prop

// The alerted keys of a window or control: a handful of codes, in no order, since every list
// sets its navigation keys up each time it opens.
class KeySet {
  public:
    void insert(int code) {
        for (std::size_t i = 0; i < inline_; ++i)
            if (codes_[i] == code) return;
        if (inline_ < kInline)  // then there are none beyond
            codes_[inline_++] = code;
        else
            InsertBeyond(code);
    }
    void erase(int code) {
        for (std::size_t i = 0; i < inline_; ++i)
            if (codes_[i] == code) {
                codes_[i] = codes_[--inline_];
                if (!more_.empty()) {
                    codes_[inline_++] = more_.back();
                    more_.pop_back();
                }
                return;
            }
        auto it = std::find(more_.begin(), more_.end(), code);
        if (it != more_.end()) more_.erase(it);
    }
    std::size_t count(int code) const {
        for (std::size_t i = 0; i < inline_; ++i)
            if (codes_[i] == code) return 1;
        return more_.empty() ? 0 : CountBeyond(code);
    }

  private:
    // Codes past those kept in place; only when all places are taken.
    void InsertBeyond(int code);
    std::size_t CountBeyond(int code) const;
    // A list's navigation and update keys fit in place: a window built each time it opens
    // allocates nothing for them.
    static constexpr std::size_t kInline = 12;
    std::array<int, kInline> codes_{};
    std::size_t inline_ = 0;
    std::vector<int> more_;
};

}  // namespace window
