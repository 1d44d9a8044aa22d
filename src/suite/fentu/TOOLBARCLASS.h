// The window's toolbar: the list objects a toolbar's navigation and update buttons act on, and
// which of them is current. Drawing a toolbar is the display's; the scripted display has none, so
// windows reach their lists through their own buttons and keys.
#pragma once

#include <vector>

namespace FENTU {

class ListObject;

class TOOLBARCLASS {
  public:
    void Init() { targets_.clear(), current_ = nullptr; }
    void Kill() { Init(); }

    // The first target added is current until another is chosen.
    void AddTarget(ListObject& list);
    void SetTarget(ListObject& list);  // must have been added
    ListObject* Target() const { return current_; }
    const std::vector<ListObject*>& Targets() const { return targets_; }

  private:
    std::vector<ListObject*> targets_;
    ListObject* current_ = nullptr;
};

}  // namespace FENTU
