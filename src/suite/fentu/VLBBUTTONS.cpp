// A list's buttons and the request protocol of its update form.
#include "suite/fentu/VLBBUTTONS.h"

#include "suite/fentu/Globals.h"

namespace FENTU {

namespace ev = window::ev;

// Turns accepted button events into a lookup's choice or a call of the update form. The Init
// methods record the button numbers, with 0 for none, and TakeButton compares each event with
// them. Insert, Change and Delete go through CallUpdate, which passes the action and the answer
// through the global request and response.
void VLBBUTTONS::InitSelect(int button) {
    select_ = button;
    // Selecting tests select_ and the manager's request, so the number is stored first and the
    // request must already be set.
    Win().Ctl(button).Hide(!Selecting());
}

void VLBBUTTONS::InitClose(int button) { close_ = button; }

void VLBBUTTONS::InitUpdate(int insertButton, int changeButton, int deleteButton) {
    update_[0] = insertButton;
    update_[1] = changeButton;
    update_[2] = deleteButton;
}

bool VLBBUTTONS::Selecting() const {
    return select_ != 0 && Manager() && Manager()->Request() == SelectRecord;
}

bool VLBBUTTONS::IsUpdateButtonUsable(int action) const {
    // Actions count from 1 and slots from 0: change, action 2, is slot 1.
    const int button = update_[action - 1];
    return button != 0 && Win().IsVisible(button) && Win().IsEnabled(button);
}

std::uint8_t VLBBUTTONS::CallUpdate(std::uint8_t action) {
    if (!form_) return RequestCancelled;
    GLOBALREQUEST = action;
    form_();
    // Only a change refills here; Insert and Delete refill from the top themselves.
    if (action == ChangeRecord && GLOBALRESPONSE == RequestCompleted) RefillKeepingPosition();
    return GLOBALRESPONSE;
}

int VLBBUTTONS::Insert() {
    if (CallUpdate(InsertRecord) == RequestCompleted) RefillFromTop();
    return GoOn;
}

int VLBBUTTONS::Change() {
    const int row = CurrentRow();
    if (row == 0) return GoOn;
    PutRow(row);
    CallUpdate(ChangeRecord);
    return GoOn;
}

int VLBBUTTONS::Delete() {
    const int row = CurrentRow();
    if (row == 0) return GoOn;
    PutRow(row);
    if (CallUpdate(DeleteRecord) == RequestCompleted) RefillFromTop();
    return GoOn;
}

bool VLBBUTTONS::TakeButton(int field) {
    // Absent buttons are stored as 0, so without this test an event with no field would match one
    // of them.
    if (field == 0) return false;
    WINDOWMANAGER& wm = *Manager();
    // Tested before the update buttons, so Enter on a list that can do both chooses the row
    // instead of changing it.
    if (Selecting() && (field == select_ || field == Control())) {
        const int row = CurrentRow();
        if (row == 0) return true;  // nothing to choose: the window stays
        PutRow(row);
        wm.SetResponse(RequestCompleted);
        Win().Post(ev::CloseWindow);
        return true;
    }
    if (field == close_) {
        wm.SetResponse(RequestCancelled);
        Win().Post(ev::CloseWindow);
        return true;
    }
    if (field == Control()) {  // Enter on a list that updates: change the row
        if (update_[1] != 0 && IsUpdateButtonUsable(ChangeRecord)) Change();
        // With a change button Enter counts as handled even while that button is hidden or
        // disabled; without one it is left to the caller.
        return update_[1] != 0;
    }
    if (field == update_[0]) return Insert(), true;
    if (field == update_[1]) return Change(), true;
    if (field == update_[2]) return Delete(), true;
    return false;
}

}  // namespace FENTU
