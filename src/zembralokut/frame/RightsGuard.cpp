// The rights routines over the access-rights library, and the order in which a guarded window
// runs them.
#include "zembralokut/frame/RightsGuard.h"

#include <cassert>

#include "suite/fentu/Globals.h"
#include "suite/rights/Rights.h"

namespace ZEMBRALOKUT {
namespace {

namespace ev = window::ev;
namespace prop = window::prop;

}  // namespace

RightsGuard::RightsGuard(std::string_view rightsName, std::string_view rightList,
                         std::vector<RightControl> controls, bool closeUnseenOnInsert)
    : rightsName_(rightsName),
      rightList_(rightList),
      controls_(std::move(controls)),
      closeUnseenOnInsert_(closeUnseenOnInsert) {
    const rights::RightNames names = rights::SplitRightList(rightList_);
    names_.assign(names.begin(), names.end());
    for ([[maybe_unused]] const RightControl& c : controls_)
        assert(c.position >= 1 && c.position <= rights::kPositions && "a right is position 1..32");
}

bool RightsGuard::HasRight(int position) const {
    if (position < 1 || position > rights::kPositions) return false;
    return (mask_ & rights::Bit(position)) != 0;
}

int RightsGuard::Position(std::string_view name) const {
    if (name.empty()) return 0;
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i) + 1;
    return 0;
}

bool RightsGuard::HasRight(std::string_view name) const {
    const int position = Position(name);
    assert(position && "a window tests only the rights of its own list");
    return HasRight(position);
}

bool RightsGuard::IsSupervisor() const {
    if (!level_) level_ = rights::ds_CurrentLevel(FENTU::AppNumQueue.Get());
    return *level_ == rights::kSupervisorLevel;
}

bool RightsGuard::Granted(const RightControl& c) const {
    return HasRight(c.position) || (c.orSupervisor && IsSupervisor());
}

// Once an event: the several moments of one event that take the rights (a form's focus
// steps and the guard's own) see what the first read, as they would a moment apart.
void RightsGuard::ReadRights() {
    if (readInEvent_) return;
    const rights::Access a = rights::CurrentAccess(rightsName_);
    mask_ = a.mask;
    level_ = a.level;
    readInEvent_ = true;
}

void RightsGuard::EnableRightControls() {
    assert(window_ && "the guard knows its window from the opening on");
    for (const RightControl& rc : controls_) {
        window::Control* c = window_->Find(rc.control);
        if (!c) continue;
        // Each control is put back only in the way the rights take it away: a button that the
        // window structure hides and the rights disable stays hidden.
        if (rc.effect == RightEffect::Disable && c->Disabled()) c->Enable();
        if (rc.effect == RightEffect::Hide && c->Hidden()) c->Unhide();
    }
}

void RightsGuard::ApplyRights() {
    assert(window_ && "the guard knows its window from the opening on");
    for (const RightControl& rc : controls_) {
        window::Control* c = window_->Find(rc.control);
        if (!c || Granted(rc)) continue;
        if (rc.effect == RightEffect::Disable && !c->Disabled()) c->Disable();
        if (rc.effect == RightEffect::Hide && !c->Hidden()) c->Hide();
    }
    for (const auto& test : tests_) test(*this, *window_);
}

bool RightsGuard::RegisterRightNames() {
    assert(window_);
    const window::Event& e = window_->Current();
    if (e.number != ev::AlertKey || e.keyCode != kEditorKey) return false;
    rights::ds_SetAccess(rightList_, rightsName_, FENTU::AppNumQueue.Get());
    readInEvent_ = false;  // the editor may have changed them
    window_->SetKeyCode(0);
    return true;
}

// Without "Access" the window says so and answers cancelled; it opens only for the insert of a
// form that must still prime its row, and that one closes again unseen at the end of Init.
int RightsGuard::Opening(FENTU::WINDOWMANAGER& wm) {
    window_ = &wm.Win();
    closingUnseen_ = false;
    ReadRights();
    if (HasRight(1)) return FENTU::GoOn;
    rights::ds_SecwinMessage("AccessRestricted");
    FENTU::GLOBALRESPONSE = FENTU::RequestCancelled;
    if (closeUnseenOnInsert_ && wm.Request() == FENTU::InsertRecord) {
        closingUnseen_ = true;
        return FENTU::GoOn;
    }
    return FENTU::RefuseOpen;
}

void RightsGuard::Opened(FENTU::WINDOWMANAGER&) { ApplyRights(); }

void RightsGuard::InitDone(FENTU::WINDOWMANAGER& wm) {
    if (!closingUnseen_) return;
    wm.SetCancelAction(FENTU::WINDOWMANAGER::CancelAction::Plain);
    wm.Win().SetProp(prop::Hide, 1);
    wm.Win().Post(ev::CloseWindow);
}

void RightsGuard::SetAlerts(FENTU::WINDOWMANAGER& wm) { wm.Win().Alert(kEditorKey); }

void RightsGuard::BeforeEvent(FENTU::WINDOWMANAGER&) {
    readInEvent_ = false;
    RegisterRightNames();
}

// A disabled control's action never runs, even when an accepted event for it arrives (posted by
// code, or queued before the control was disabled); 0x7A19 lets a window make an exception.
int RightsGuard::CheckEvent(FENTU::WINDOWMANAGER& wm) {
    const window::Event& e = wm.Win().Current();
    if (e.number != ev::Accepted || e.control == 0) return FENTU::GoOn;
    const window::Control* c = wm.Win().Find(e.control);
    if (c && c->PropInt(prop::Disable) == 1 && c->PropInt(prop::AcceptDisabled) == 0)
        return FENTU::Refused;
    return FENTU::GoOn;
}

void RightsGuard::AfterEvent(FENTU::WINDOWMANAGER&) { ApplyRights(); }

// Rights changed in the editor, or elsewhere while the window was behind, count once the user
// is back.
void RightsGuard::GainedFocus(FENTU::WINDOWMANAGER&) {
    ReadRights();
    EnableRightControls();
    ApplyRights();
}

}  // namespace ZEMBRALOKUT
