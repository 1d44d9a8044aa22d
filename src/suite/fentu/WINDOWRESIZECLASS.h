// The window's resizer: the resize strategy a window chooses and the geometry its structure
// stores for the window and each control, taken as the defaults to go back to. The displays
// we have keep the stored geometry; moving controls as a window grows is a display's job.
#pragma once

#include <cstdint>
#include <map>

namespace window {
class Window;
}

namespace FENTU {

class WINDOWRESIZECLASS {
  public:
    struct Geometry {
        std::int64_t width = 0;
        std::int64_t height = 0;
    };

    // Strategy (the windows pass 2) and whether the window may not shrink below, or grow beyond,
    // its stored size (the windows pass 0, 0).
    void Init(int strategy, int setMinSize, int setMaxSize);
    void Kill();

    // Takes the window's and every control's stored width and height as their defaults.
    void SetParentDefaults(const window::Window& w);
    // Puts every control back to its default geometry (after a display changed it).
    void RestoreDefaults(window::Window& w) const;

    int Strategy() const { return strategy_; }
    bool KeepsMinSize() const { return minSize_; }
    bool KeepsMaxSize() const { return maxSize_; }
    const Geometry& WindowDefault() const { return window_; }
    // Control 0 is the window; a control without defaults answers an empty geometry.
    Geometry Default(int control) const;

  private:
    int strategy_ = 0;
    bool minSize_ = false;
    bool maxSize_ = false;
    Geometry window_;
    std::map<int, Geometry> controls_;
};

}  // namespace FENTU
