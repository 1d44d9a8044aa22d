// Toolbar targets.
#include "suite/fentu/TOOLBARCLASS.h"

#include <algorithm>
#include <cassert>

namespace FENTU {

// Keeps pointers to lists it does not own: AddTarget enters each list once, and SetTarget then
// moves the current one among those already entered.
void TOOLBARCLASS::AddTarget(ListObject& list) {
    if (std::find(targets_.begin(), targets_.end(), &list) == targets_.end())
        targets_.push_back(&list);
    if (!current_) current_ = &list;
}

void TOOLBARCLASS::SetTarget(ListObject& list) {
    assert(std::find(targets_.begin(), targets_.end(), &list) != targets_.end() &&
           "a toolbar target is added before it is chosen");
    current_ = &list;
}

}  // namespace FENTU
