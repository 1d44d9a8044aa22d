// The session's menu: a window listing the module's five entry windows, each a button that runs
// its procedure on the window thread (the menu stays beneath, inactive), or a disabled button
// marked "not yet available" while the module does not export it.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace host::web {

struct EntryWindow {
    std::string_view procedure;
    std::string_view label;  // a text of the module's text table, so it translates
};
std::span<const EntryWindow> EntryWindows();

struct ProcedureHooks {
    // Whether the module exports the procedure; null: nothing is available yet.
    std::function<bool(const std::string&)> exists;
    // Runs the procedure on the calling thread and returns when its window closes.
    std::function<void(const std::string&)> run;
};

// Shows the menu on the thread's display and runs it until the session ends: only the display's
// SessionEnded leaves it. A procedure that throws shows its message in an "Error" box.
void RunMenu(const ProcedureHooks& hooks);

}  // namespace host::web
