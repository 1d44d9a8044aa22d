// The menu window and its loop. Closing the menu (Esc) is refused: a session ends by signing out.
#include "host/web/Menu.h"

#include <array>
#include <exception>

#include "platform/window/Window.h"

namespace host::web {
namespace {

// The position in this table decides the button's id and place in the menu. The procedure name is
// passed unchanged to the hooks and is also the button's tip.
constexpr std::array<EntryWindow, 5> kEntries = {{
    {"TProduction", "&Item Conversion"},
    {"TProduction_Budgeting", "Cost Si&mulation"},
    {"TStockTake", "&Stocktake"},
    {"TRevalueStdCost", "&Revalue Standard Cost"},
    {"Pre_WriteOff_Value", "Write Off Inventory Value"},
}};

constexpr int kFirstButton = 10;  // entry i: button 10 + 2i, its status text 11 + 2i

}  // namespace

std::span<const EntryWindow> EntryWindows() { return kEntries; }

void RunMenu(const ProcedureHooks& hooks) {
    using namespace window;
    Window w("ZEMBRALOKUT", "Menu");
    std::array<bool, kEntries.size()> available{};
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        const std::string name(kEntries[i].procedure);
        // Asked once, before the window opens, so a button keeps its state for the whole session.
        // Both hooks are tested first because calling an empty std::function throws.
        available[i] = hooks.exists && hooks.run && hooks.exists(name);
        const int id = kFirstButton + 2 * static_cast<int>(i);
        Control& b = w.Add(Kind::Button, id, "?" + name).SetText(kEntries[i].label);
        b.SetProp(prop::Tip, name);
        Control& status = w.Add(Kind::String, id + 1, "?" + name + ":Status");
        if (!available[i]) {
            b.Disable();
            status.SetText("not yet available");
        }
    }
    w.Open();
    for (Event e = w.Accept(); e.number != ev::None; e = w.Accept()) {
        if (e.number == ev::CloseWindow) {
            w.Cycle();
            continue;
        }
        if (e.number != ev::Accepted) continue;
        // Control 14 gives entry 2, TStockTake; 15 is that entry's status text and falls out by
        // its odd offset. Control 9 would also divide to 0, since integer division rounds toward
        // zero, so the test against kFirstButton is needed.
        const int i = (e.control - kFirstButton) / 2;
        if (e.control < kFirstButton || (e.control - kFirstButton) % 2 != 0 ||
            i >= static_cast<int>(kEntries.size()) || !available[static_cast<std::size_t>(i)])
            continue;
        // Caught inside the loop, so a failed procedure leads back to the menu. Anything not
        // derived from std::exception passes through and ends RunMenu.
        try {
            hooks.run(std::string(kEntries[static_cast<std::size_t>(i)].procedure));
        } catch (const std::exception& ex) {
            w.Message(ex.what(), "Error", Icon::Error);
        }
    }
}

}  // namespace host::web
