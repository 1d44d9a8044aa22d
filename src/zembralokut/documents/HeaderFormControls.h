// A window's layout as a table: one row per control, in tab order, with its kind, id, use name,
// parent, caption, picture, bound value and starting state, and the one loop that adds the rows
// to a window. Not what the controls do (the forms' handlers) nor how a display draws them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/window/Binding.h"
#include "platform/window/Window.h"

namespace ZEMBRALOKUT {

// Makes the binding of a control's value when the row is built.
using BindingMaker = std::function<std::unique_ptr<window::Binding>()>;

template <class T>
BindingMaker Bound(T& value) {
    return [&value] { return window::Bind(value); };
}

// A control's state as the window opens.
enum class Start : std::uint8_t {
    Shown,
    Hidden,
    Disabled,
    DefaultButton,  // the button Enter presses
};

struct ControlRow {
    window::Kind kind = window::Kind::String;
    int id = 0;
    const char* use = "";
    int parent = 0;
    const char* text = nullptr;
    const char* picture = nullptr;
    BindingMaker bind = nullptr;
    Start start = Start::Shown;
    std::vector<std::pair<const char*, const char*>> entries = {};  // a drop list's choices
    const char* format = nullptr;                                   // a list's columns
};

// Adds the rows to the window in their order (a parent before its children).
void BuildControls(window::Window& w, std::span<const ControlRow> rows);

// The rows of `more` after those of `rows`.
void Append(std::vector<ControlRow>& rows, std::vector<ControlRow> more);

}  // namespace ZEMBRALOKUT
