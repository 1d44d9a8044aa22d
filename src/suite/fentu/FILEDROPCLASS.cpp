// Filling a drop list from its view and taking a chosen entry.
#include "suite/fentu/FILEDROPCLASS.h"

#include <cassert>
#include <stdexcept>

namespace FENTU {
namespace {

// Texts enter a drop list as the field shows them: without trailing blanks.
std::string EntryText(const sql::Value& v) {
    std::string s = sql::AsText(v);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

void FILEDROPCLASS::Init(int control, VIEWMANAGER& view, std::string_view displayField,
                         std::string_view valueField) {
    control_ = control;
    view_ = &view;
    display_ = displayField;
    value_ = valueField;
}

// The target column is looked up once, so a wrong name throws while the window is being set up.
// The source label is kept as text and read from the view at each selection.
void FILEDROPCLASS::AddTarget(std::string_view sourceField, data::RecordRef target,
                              std::string_view targetField) {
    auto field = target.Desc().FieldIndex(targetField);
    if (!field)
        throw std::invalid_argument(std::string(target.Desc().name) + " has no field " +
                                    std::string(targetField));
    targets_.push_back({std::string(sourceField), target, *field});
}

window::Control& FILEDROPCLASS::Ctl() const {
    assert(Manager() && "a drop list is added to its window manager before it is used");
    return Manager()->Win().Ctl(control_);
}

void FILEDROPCLASS::Reset(bool force) {
    if (filled_ && !force) return;
    ResetQueue(force);
}

void FILEDROPCLASS::AddEntry(std::string_view text, std::string_view value) {
    Ctl().AddEntry(text, value);
    // The -1 keeps entryRows_ in step with the control's entries. ResetQueue empties both, so an
    // entry added before a fill is lost and the window adds its own after it.
    entryRows_.push_back(-1);
}

void FILEDROPCLASS::ResetQueue(bool force) {
    (void)force;
    assert(view_ && "Init names the drop list's view");
    window::Control& c = Ctl();
    c.ClearEntries();
    entryRows_.clear();
    // Set before the read, so a failed read counts as a fill too: an unforced Reset does not
    // repeat it, a forced one does.
    filled_ = true;
    ++fills_;
    if (view_->Reset() != 0) {
        Manager()->Win().Message(view_->ErrorText(), "File Error", window::Icon::Error);
        return;
    }
    for (std::size_t r = 0; r < view_->Rows().size(); ++r) {
        c.AddEntry(EntryText(view_->Value(r, display_)), EntryText(view_->Value(r, value_)));
        entryRows_.push_back(static_cast<int>(r));
    }
}

int FILEDROPCLASS::CurrentRow() const {
    const int entry = Ctl().CurrentEntry();
    // Entries count from 1: entry 3 looks up entryRows_[2], and 0 or a number past the end means
    // no row.
    if (entry < 1 || entry > static_cast<int>(entryRows_.size())) return -1;
    return entryRows_[static_cast<std::size_t>(entry - 1)];
}

int FILEDROPCLASS::TakeFieldEvent(int field, int event) {
    if (field != control_ || event != window::ev::NewSelection) return GoOn;
    const int row = CurrentRow();
    if (row < 0) return GoOn;
    const auto r = static_cast<std::size_t>(row);
    // The view's buffers take the row first, then the targets; the window is redrawn last so that
    // its controls show both.
    view_->Load(r);
    for (Target& t : targets_) t.target.Set(t.field, view_->Value(r, t.source));
    Manager()->Win().Redisplay();
    return GoOn;
}

}  // namespace FENTU
