// Resize strategy and stored geometry.
#include "suite/fentu/WINDOWRESIZECLASS.h"

#include "platform/window/Window.h"

namespace FENTU {

// Remembers the width and height a window and its controls have when SetParentDefaults runs, so
// that RestoreDefaults can write the controls' sizes back later. Init has to come first, since it
// empties both the window size and the control map. The strategy and the two size flags are kept
// here for the accessors to answer.
void WINDOWRESIZECLASS::Init(int strategy, int setMinSize, int setMaxSize) {
    strategy_ = strategy;
    minSize_ = setMinSize != 0;
    maxSize_ = setMaxSize != 0;
    window_ = {};
    controls_.clear();
}

void WINDOWRESIZECLASS::Kill() { Init(0, 0, 0); }

void WINDOWRESIZECLASS::SetParentDefaults(const window::Window& w) {
    window_ = {w.PropInt(window::prop::Width), w.PropInt(window::prop::Height)};
    controls_.clear();
    for (const auto& c : w.Controls())
        controls_[c->Id()] = {c->PropInt(window::prop::Width), c->PropInt(window::prop::Height)};
}

void WINDOWRESIZECLASS::RestoreDefaults(window::Window& w) const {
    for (const auto& [id, g] : controls_) {
        window::Control* c = w.Find(id);
        // A control that has gone since the defaults were taken is skipped.
        if (!c) continue;
        if (c->PropInt(window::prop::Width) != g.width) c->SetProp(window::prop::Width, g.width);
        if (c->PropInt(window::prop::Height) != g.height)
            c->SetProp(window::prop::Height, g.height);
    }
}

WINDOWRESIZECLASS::Geometry WINDOWRESIZECLASS::Default(int control) const {
    if (control == 0) return window_;
    auto it = controls_.find(control);
    return it == controls_.end() ? Geometry{} : it->second;
}

}  // namespace FENTU
