// The user-rights piece of a guarded window: rights name, 32-position right list, governed
// controls, the four rights routines and the moments the window manager runs them. Which
// controls a right governs, and a window's own combined tests, are each window's.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "suite/fentu/WINDOWMANAGER.h"

namespace ZEMBRALOKUT {

// What a missing right does to its control.
enum class RightEffect { Disable, Hide };

struct RightControl {
    int control = 0;
    int position = 0;  // 1..32 in the right-name list
    RightEffect effect = RightEffect::Disable;
    bool orSupervisor = false;  // the supervisor level passes without the right
};

class RightsGuard : public FENTU::WindowGuard {
  public:
    // The key code that hands the list to the rights editor (Ctrl+F8).
    static constexpr int kEditorKey = 631;

    // `closeUnseenOnInsert`: the six header and line forms, which without "Access" still prime
    // an insert and then close unseen as a cancelled insert. Other guarded windows refuse to open.
    RightsGuard(std::string_view rightsName, std::string_view rightList,
                std::vector<RightControl> controls = {}, bool closeUnseenOnInsert = false);

    void AddControl(RightControl control) { controls_.push_back(control); }
    // A window's own test, run at the end of ApplyRights (rules that combine a right, the
    // supervisor level and the window's state).
    void AddTest(std::function<void(RightsGuard&, window::Window&)> test) {
        tests_.push_back(std::move(test));
    }

    // The four routines. The window is known from the opening on (or from Attach).
    void Attach(window::Window& w) { window_ = &w; }
    void ReadRights();           // the mask and the user's level for the rights name, once an event
    void EnableRightControls();  // governed controls that are disabled or hidden: back on
    void ApplyRights();          // governed controls whose right is missing: disabled or hidden
    // On the alert of key code 631: the list and the rights name to ds_SetAccess, then the key
    // code cleared so that the key has no further effect. True when it acted.
    bool RegisterRightNames();

    std::uint32_t Mask() const { return mask_; }
    void SetMask(std::uint32_t mask) {  // what ReadRights would have read
        mask_ = mask;
        level_.reset();
    }
    bool HasRight(int position) const;
    // By the list's name; a name the list does not hold is a programmer error (false).
    bool HasRight(std::string_view name) const;
    int Position(std::string_view name) const;  // 0 when the list does not hold it
    // ds_CurrentLevel is 3: read with the mask, as the rights are.
    bool IsSupervisor() const;
    bool HasRightOrSupervisor(int position) const { return HasRight(position) || IsSupervisor(); }
    const std::string& RightsName() const { return rightsName_; }
    const std::string& RightList() const { return rightList_; }
    // The window is closing unseen: an insert without "Access" (the insert exception).
    bool ClosingUnseen() const { return closingUnseen_; }

    // The moments of the window manager.
    int Opening(FENTU::WINDOWMANAGER& wm) override;
    void Opened(FENTU::WINDOWMANAGER& wm) override;
    void InitDone(FENTU::WINDOWMANAGER& wm) override;
    void SetAlerts(FENTU::WINDOWMANAGER& wm) override;
    void BeforeEvent(FENTU::WINDOWMANAGER& wm) override;
    int CheckEvent(FENTU::WINDOWMANAGER& wm) override;
    void AfterEvent(FENTU::WINDOWMANAGER& wm) override;
    void GainedFocus(FENTU::WINDOWMANAGER& wm) override;

  private:
    bool Granted(const RightControl& c) const;

    std::string rightsName_;
    std::string rightList_;
    std::vector<std::string> names_;  // 32 positions
    std::vector<RightControl> controls_;
    std::vector<std::function<void(RightsGuard&, window::Window&)>> tests_;
    bool closeUnseenOnInsert_;
    bool closingUnseen_ = false;
    std::uint32_t mask_ = 0;
    mutable std::optional<int> level_;  // the user's level since the mask was read
    bool readInEvent_ = false;          // read since the current event began
    window::Window* window_ = nullptr;
};

// A window manager with its rights guard attached: a guarded window's Part derives from it and
// describes its controls in `rights`; the protocol's steps run by themselves.
class GuardedWindow : public FENTU::WINDOWMANAGER {
  public:
    GuardedWindow(window::Window& w, std::string_view rightsName, std::string_view rightList,
                  std::vector<RightControl> controls = {}, bool closeUnseenOnInsert = false)
        : WINDOWMANAGER(w),
          rights(rightsName, rightList, std::move(controls), closeUnseenOnInsert) {
        AddItem(rights);
    }

    RightsGuard rights;
};

}  // namespace ZEMBRALOKUT
