// The web display's wire format: a thread's window stack and a message box as JSON text for the
// page, and the page's actions read back into window::Action. Only the window thread may call the
// writers (windows are not shared); rendering the JSON is the page's (web/app.js).
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/Display.h"
#include "platform/window/Window.h"

namespace host::web {

// The text a window shows for an English text (the suite's translator); empty: shown as given.
using Translator = std::function<std::string(std::string_view)>;

// The state goes out as JSON text written straight into the caller's buffer: a key press
// answers a whole window, and a tree built first would cost more than the page it shows. Keys
// come in name order, strings escaped as nlohmann's dump escapes them (text that is not UTF-8
// replaced), so the bytes are those of the library's dump of the same object.

// Appends `text` as a JSON string.
void AppendJsonString(std::string& out, std::string_view text);

// Where each window's and each control's own fields lie in the text of a stack: what the next
// stack is compared with, field by field, so that a key press sends only what it changed.
struct StackLayout {
    // Small, because a key press copies and compares the fields of every control it shows.
    struct Field {
        // The value's bytes from the start of its object: a control copied whole from an
        // earlier text keeps its fields as they are.
        std::uint32_t begin = 0, end = 0;
        std::uint8_t key = 0;  // one of the writer's own names (FieldName)
    };
    static std::string_view FieldName(std::uint8_t key);
    struct Object {
        std::size_t begin = 0, end = 0;            // the object's bytes
        std::size_t firstField = 0, endField = 0;  // in `fields`
        // A control's: which control at which version it was (compared, never followed).
        const void* source = nullptr;
        std::uint64_t version = 0;
        // A control copied from the stack this one was written over (`over`): its place there.
        std::size_t from = SIZE_MAX;
    };
    struct Window {
        Object own;  // caption, focus, ...; its "controls" field is the controls below
        std::size_t firstControl = 0, endControl = 0;  // in `controls`
    };
    std::vector<Field> fields;
    std::vector<Object> controls;
    std::vector<Window> windows;
    // The earlier stack's layout this one copied controls from, if any; compared, never
    // followed, except by AppendStackChanges when it is given that same layout as `before`.
    const StackLayout* over = nullptr;
};

// One control: {id, kind, use, parent, text, value, picture, hidden, disabled, readonly, skip,
// required, visible, enabled, tip, width, height, icon, ...} plus the kind's own data: a check's
// "checked"; a radio's "value" and "checked"; a drop list's "entries" and "current"; a list's
// "columns", "rows", "current"; a sheet's "current" tab; a button's "default".
// With `layout`, its fields are noted there.
void AppendControl(std::string& out, const window::Control& c, const Translator& translate,
                   StackLayout* layout = nullptr);

// A stack written before with its layout, whose controls a new stack may take over: a control
// at the same version with the same bound values, states and texts is written as it was.
struct Earlier {
    std::string_view text;
    const StackLayout* layout = nullptr;
};

// One window: {caption, procedure, active, focus, controls}.
// With `earlier` (and `layout`), the controls of the earlier stack's window at `index` that
// still hold are copied from it.
void AppendWindow(std::string& out, const window::Window& w, bool active,
                  const Translator& translate, StackLayout* layout = nullptr,
                  const Earlier& earlier = {}, std::size_t index = 0);

// The open windows of the calling thread as an array, bottom first; the last one is active.
// `layout`, when given, is filled with where their fields lie in `out`.
void AppendStack(std::string& out, const Translator& translate, StackLayout* layout = nullptr,
                 const Earlier& earlier = {});

// The windows of a stack (`now`, with its layout) as changes to an earlier one the page holds
// (`before`): an array with, for each window, either the window whole or, when the window at
// `from` in the earlier stack has the same controls with the same fields, {"from": N, "set":
// {its own fields that differ}, "changed": [[control index, {the control's fields that
// differ}], ...]}, "set" and "changed" left out when nothing differs. Applying them to the
// earlier windows gives the later ones exactly.
void AppendStackChanges(std::string& out, std::string_view beforeText, const StackLayout& before,
                        std::string_view nowText, const StackLayout& now);

// {caption, lines, icon, buttons: [{button, text}], default}, and "stop": true for a stop
// prompt; "|" in the text starts a line.
void AppendMessage(std::string& out, const window::MessageBox& box, const Translator& translate,
                   bool stop = false);

// The buttons of a box's set in the order a box shows them, and each one's label.
std::vector<int> BoxButtons(window::Buttons buttons);
std::string_view ButtonLabel(int button);

// One action of the page: {"type": "type", "control": ID, "text": T} | {"type": "press",
// "control": ID} | {"type": "choose", "control": ID, "entry": N} | {"type": "select", "control":
// ID, "row": N} | {"type": "tab", "control": TAB_ID} | {"type": "key", "key": "CtrlF8"} (or
// "code": 631) | {"type": "header", "control": LIST_ID, "column": N} | {"type": "close"}. Whether
// the window allows it is the window's to say (WhyNot); this only reads the form. The reason when
// the form is not one of these.
std::optional<std::string> ReadAction(const nlohmann::json& in, window::Action& out);

}  // namespace host::web
