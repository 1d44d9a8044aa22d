// The window manager's operations: the order of opening, the event dispatch, resets during the
// accept-all pass, saving and cancelling forms, field history. Also the plain queue list.
#include "suite/fentu/WINDOWMANAGER.h"

#include <algorithm>
#include <cassert>

#include "suite/fentu/ERRORCLASS.h"
#include "suite/fentu/FILEMANAGER.h"
#include "suite/fentu/RELATIONMANAGER.h"
#include "suite/fentu/TOOLBARCLASS.h"
#include "suite/fentu/TRANSLATORCLASS.h"
#include "suite/fentu/WINDOWRESIZECLASS.h"

namespace FENTU {
namespace {

using window::Kind;
namespace ev = window::ev;
namespace prop = window::prop;

// The record each window (by procedure name and table) saved last on this thread, for the
// history key of its next run.
std::vector<sql::Value>* SavedRecord(const std::string& procedure, std::string_view table,
                                     bool create) {
    // Each thread keeps its own map, so no lock is needed. The key joins both names: procedure P
    // and table T give "P|T". Entries are never erased, and a std::map keeps its elements in
    // place, so a returned pointer stays good while the thread runs.
    thread_local std::map<std::string, std::vector<sql::Value>> saved;
    const std::string key = procedure + "|" + std::string(table);
    auto it = saved.find(key);
    if (it != saved.end()) return &it->second;
    // A mere lookup answers null when nothing was saved, instead of leaving an empty record behind
    // that would look like a saved one.
    return create ? &saved[key] : nullptr;
}

// The kinds whose text TranslateWindow may replace. Lists fall under the default because their
// column headers are translated separately.
bool HasText(Kind k) {
    switch (k) {
        case Kind::Prompt:
        case Kind::Button:
        case Kind::Check:
        case Kind::Radio:
        case Kind::Tab:
        case Kind::Group:
        case Kind::String:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The static is built on first use, so the order in which other globals start does not matter.
// Init reads it only for a window that was given no translator of its own.
std::atomic<TRANSLATORCLASS*>& WindowTranslatorRef() {
    static std::atomic<TRANSLATORCLASS*> translator{nullptr};
    return translator;
}

// --- QueueList --------------------------------------------------------------------------------

QueueList::QueueList(int control, Fill fill, Restore restore)
    : control_(control), fill_(std::move(fill)), restore_(std::move(restore)) {
    assert(fill_ && "a queue list needs something to fill it");
}

// The control is looked up by number in the manager's window on each call. AddItem sets that
// manager, so it has to come first.
window::Control& QueueList::Ctl() const {
    assert(Manager() && "a list is added to its window manager before it is used");
    return Manager()->Win().Ctl(control_);
}

// Unlike Ctl, this may be asked before the list has a manager and then answers 0, the value for no
// current row.
int QueueList::CurrentRow() const { return Manager() ? Ctl().CurrentRow() : 0; }

void QueueList::Load(int row) {
    window::Control& c = Ctl();
    c.SetRows(fill_());
    filled_ = true;
    ++fills_;
    // The row is kept within what was just filled: of 5 rows, a wanted row 7 becomes 5 and a
    // wanted row 0 becomes 1. The empty list is handled apart, since std::clamp is undefined when
    // its upper bound is below its lower one.
    c.SetCurrentRow(c.RowCount() == 0 ? 0 : std::clamp(row, 1, c.RowCount()));
}

// Without force the list is filled once and later calls leave it and its current row alone. With
// force it is filled again and goes back to row 1.
void QueueList::Reset(bool force) {
    if (filled_ && !force) return;
    Load(1);
}

// The place is kept by row number, not by content: if a row was added above, the same number now
// holds its neighbour.
void QueueList::RefillKeepingPosition() { Load(CurrentRow()); }

// Hands the current row to the restore function, which is optional. With no current row nothing is
// restored and the buffers keep what they had.
void QueueList::Update() {
    const int row = CurrentRow();
    if (row > 0 && restore_) restore_(Ctl().Row(row));
}

int QueueList::TakeFieldEvent(int field, int event) {
    if (field == control_ && event == ev::NewSelection) Update();
    return GoOn;
}

// The button shows only when the window was called to select a record. The request is read from
// the manager, so the list must have been added and the manager's Init must have taken the
// request.
void QueueList::InitSelect(int button) {
    selectButton_ = button;
    window::Control& b = Manager()->Win().Ctl(button);
    b.Hide(Manager()->Request() != SelectRecord);
}

// The order matters: TakeAccepted takes a button's action to be its index plus one, so index 0 is
// insert, 1 change and 2 delete.
void QueueList::InitUpdate(int insertButton, int changeButton, int deleteButton) {
    updateButtons_[0] = insertButton;
    updateButtons_[1] = changeButton;
    updateButtons_[2] = deleteButton;
}

// The base runs no form and reports a cancel, so TakeAccepted does not refill the list after it.
std::uint8_t QueueList::CallUpdate(std::uint8_t action) {
    (void)action;
    return RequestCancelled;
}

int QueueList::TakeAccepted(int field, int event) {
    // Field 0 is turned away here because a button that was not set may also be stored as 0 and
    // would otherwise match.
    if (event != ev::Accepted || field == 0) return GoOn;
    WINDOWMANAGER& wm = *Manager();
    const bool selecting = wm.Request() == SelectRecord && selectButton_ != 0;
    // Accepting the list itself chooses a row just as the select button does, but only in a window
    // called to select that has such a button.
    if (selecting && (field == selectButton_ || field == control_)) {
        if (CurrentRow() == 0) return GoOn;  // nothing to choose: the window stays
        Update();
        // The response is set before the close is posted: CloseRequested sees it as completed and
        // neither asks for confirmation nor turns it back into a cancel.
        wm.SetResponse(RequestCompleted);
        wm.Win().Post(ev::CloseWindow);
        return GoOn;
    }
    for (std::uint8_t action = 1; action <= 3; ++action) {
        if (field != updateButtons_[action - 1]) continue;
        if (action != InsertRecord) {
            if (CurrentRow() == 0) return GoOn;
            // Change and delete need the chosen row in the buffers before the form runs, because
            // PrimeUpdate finds the record by the key it finds there. An insert starts from a
            // fresh record and needs no current row.
            Update();
        }
        const std::uint8_t response = CallUpdate(action);
        if (action != ChangeRecord && response == RequestCompleted) Reset(true);
        return GoOn;
    }
    return GoOn;
}

// --- WINDOWMANAGER: items ---------------------------------------------------------------------

WINDOWMANAGER::WINDOWMANAGER(window::Window& w)
    : window_(w), procedureName_(w.ProcedureName()), bindings_(&expr::ThreadBindings()) {}

// Lists, drop lists and the guard are members of the derived window (or of its procedure) and
// are gone or going by now: nothing of theirs is touched here.
// A window that goes away with its new row still primed (a session that ended, a run that
// unwound) leaves what Cancel would: nothing of that row nor of its dependents.
WINDOWMANAGER::~WINDOWMANAGER() {
    if (!primed_ || !updateFile_) return;
    // A destructor is noexcept by default, so an exception leaving it would end the program.
    try {
        updateFile_->CancelAutoInc();
    } catch (...) {
        // Nothing can be shown while the window goes away; a start-up sweep finds the draft.
    }
}

// Until Init has stored the error handler in errors_, the current one is looked up at each call.
ERRORCLASS& WINDOWMANAGER::Errors() const { return errors_ ? *errors_ : CurrentErrors(); }

void WINDOWMANAGER::AddItem(TOOLBARCLASS& toolbar) { toolbar_ = &toolbar; }
void WINDOWMANAGER::AddItem(TRANSLATORCLASS& translator) { translator_ = &translator; }
void WINDOWMANAGER::AddItem(WINDOWRESIZECLASS& resizer) { resizer_ = &resizer; }
void WINDOWMANAGER::AddItem(WindowGuard& guard) { guard_ = &guard; }

void WINDOWMANAGER::AddItem(ListObject& list) {
    // A list belongs to one manager for good. Adding it again changes nothing, and the first one
    // added becomes the main list, which Open marks for a refresh when the window stamp has moved.
    assert(!list.manager_ || list.manager_ == this);
    list.manager_ = this;
    if (std::find(lists_.begin(), lists_.end(), &list) == lists_.end()) lists_.push_back(&list);
    if (!mainList_) mainList_ = &list;
}

// Tables are opened and closed in the order they are registered. With closeOnDelete false, Kill
// leaves the table open when the request was a delete.
void WINDOWMANAGER::UseTable(RELATIONMANAGER& table, bool closeOnDelete) {
    tables_.push_back({&table, closeOnDelete});
}

void WINDOWMANAGER::AddUpdateFile(FILEMANAGER& file) { updateFile_ = &file; }

void WINDOWMANAGER::SetActions(bool insert, bool change, bool remove) {
    insertAction_ = insert;
    changeAction_ = change;
    deleteAction_ = remove;
}

void WINDOWMANAGER::SetOkControl(int control) {
    okControl_ = control;
    if (control) window_.Ctl(control).SetProp(prop::AcceptAll, 1);
}

void WINDOWMANAGER::AddHistoryFile(data::RecordRef record, int historyKey) {
    history_ = History{record, historyKey};
}

// The name is turned into a column index once, so RecallHistory can go straight to the value. A
// name that is not a column adds no entry in builds without asserts.
void WINDOWMANAGER::AddHistoryField(int control, std::string_view field) {
    assert(history_ && "the history record is registered before its fields");
    auto index = history_->record.Desc().FieldIndex(field);
    assert(index && "a history field is a column of the history record");
    if (index) historyFields_[control] = *index;
}

std::string WINDOWMANAGER::Translate(std::string_view text) const {
    return translator_ ? translator_->Translate(text) : std::string(text);
}

void WINDOWMANAGER::SetCaption(std::string_view caption) { window_.SetCaption(Translate(caption)); }

void WINDOWMANAGER::TranslateWindow() {
    if (!translator_) return;
    window_.SetCaption(Translate(window_.Caption()));
    for (const auto& c : window_.Controls()) {
        if (HasText(c->GetKind()) && !c->Text().empty()) c->SetText(Translate(c->Text()));
        if (c->GetKind() != Kind::List || c->Columns().empty()) continue;
        // The columns are copied before the format is emptied, because the list is then built up
        // again from the copy, column by column, with translated headers and groups.
        std::vector<window::ListColumn> columns = c->Columns();
        c->SetFormat("");
        for (auto& col : columns) {
            col.header = Translate(col.header);
            if (!col.group.empty()) col.group = Translate(col.group);
            c->AddColumn(std::move(col));
        }
    }
}

// --- Opening and closing ----------------------------------------------------------------------

// The steps every window shares, with the window's own steps in the hooks and the guard's at
// their moments: the name and the request first, so a refusal can be reported; the hand-over
// globals cleared before anything can call another window; tables open before the record is
// primed; the window opened before its lists and drop lists are set up.
int WINDOWMANAGER::Init() {
    assert(!initialised_ && "a window manager runs once");
    initialised_ = true;
    CurrentErrors().SetProcedureName(procedureName_);
    request_ = GLOBALREQUEST;
    response_ = RequestCancelled;
    // A refusal comes before any table is opened or record primed. Run still calls Kill, which
    // closes no tables because tablesOpened_ is still false.
    if (guard_)
        if (int rc = guard_->Opening(*this)) {
            GLOBALREQUEST = 0;  // taken all the same: a refused call leaves no request behind
            return rc;
        }

    vcrRequest_ = VCRREQUEST;
    errors_ = &CurrentErrors();
    GLOBALREQUEST = 0;
    GLOBALRESPONSE = 0;
    if (!translator_) translator_ = WindowTranslatorRef().load();

    // A window that refuses here has opened none of its registered tables, so Kill has none to
    // close.
    if (int rc = InitFiles()) return rc;
    for (const Table& t : tables_) t.table->Open();
    tablesOpened_ = true;

    if (updateFile_) {
        if (request_ == ViewRecord) {
            // A view saves nothing: no actions, no OK button, and closing never asks.
            SetActions(false, false, false);
            cancelAction_ = CancelAction::Plain;
            if (okControl_) window_.Ctl(okControl_).Hide();
        } else if (PrimeUpdate() != GoOn) {
            return Refused;
        }
    }

    TranslateWindow();
    window_.Open();
    // The stamp is noted as the window opens. Open compares it again when the open event arrives,
    // to notice a change made in between.
    stamp_ = window_.Prop(prop::WindowStamp);
    stampSaved_ = true;
    if (int rc = InitWindow()) return rc;
    SetAlerts();
    if (guard_) {
        guard_->Opened(*this);
        guard_->InitDone(*this);
    }
    return GoOn;
}

// Works after a failed Init too, as Run relies on: it closes tables only if they were opened. A
// second call is refused, so nothing is closed twice.
int WINDOWMANAGER::Kill() {
    if (killed_) return Refused;
    killed_ = true;
    window_.Close();
    if (tablesOpened_) {
        for (const Table& t : tables_)
            if (t.closeOnDelete || request_ != DeleteRecord) t.table->Close();
        tablesOpened_ = false;
    }
    CurrentErrors().SetProcedureName("");
    return GoOn;
}

// The result of TakeEvent is not used: a refusal ends the handling of that one event, not the
// loop.
int WINDOWMANAGER::Ask() {
    while (window_.Accept().number != ev::None) TakeEvent();
    return GoOn;
}

// Kill follows whether or not Init succeeded. Init starts the response as cancelled, so a refused
// opening is reported to the caller as a cancel.
int WINDOWMANAGER::Run() {
    if (Init() == GoOn) Ask();
    Kill();
    return response_ == RequestCompleted ? RequestCompleted : RequestCancelled;
}

int WINDOWMANAGER::Run(int number, int request) {
    (void)number, (void)request;
    return GoOn;
}

// The unforced reset reads lists that were not read yet and spares the others. If the stamp
// differs from the one Init noted, say 4 then and 5 now, the main list is marked and read again
// through a posted event, after this one is done.
void WINDOWMANAGER::Open() {
    Reset(false);
    for (ListObject* l : lists_) l->UpdateHeaders();
    if (stampSaved_ && window_.Prop(prop::WindowStamp) != stamp_) {
        stamp_ = window_.Prop(prop::WindowStamp);
        marked_ = mainList_;
        window_.Post(ev::RefreshMarked);
    }
}

// The history key is alerted on each history control, so pressing it there arrives as an AlertKey
// event, which TakeFieldEvent answers.
void WINDOWMANAGER::SetAlerts() {
    if (history_)
        for (const auto& [control, field] : historyFields_)
            window_.Ctl(control).Alert(history_->key);
    if (guard_) guard_->SetAlerts(*this);
}

// --- Update forms -----------------------------------------------------------------------------

void WINDOWMANAGER::PrimeFields() {}

int WINDOWMANAGER::PrimeUpdate() {
    if (!updateFile_) return GoOn;
    FILEMANAGER& file = *updateFile_;
    switch (request_) {
        case InsertRecord:
            if (!insertAction_) return Refused;
            if (file.PrimeRecord() != Level_Benign) return Refused;
            // Set before PrimeFields runs, so that if a window's own priming throws, the
            // destructor still cancels the new row.
            primed_ = true;
            PrimeFields();
            return GoOn;
        case ChangeRecord:
        case DeleteRecord: {
            if (request_ == ChangeRecord ? !changeAction_ : !deleteAction_) return Refused;
            // The caller left the row in the buffer; read it again so the form shows, and later
            // writes over, what the table holds now.
            const data::KeyDesc* key = file.Desc().PrimaryKey();
            // Without a primary key the row cannot be read again, and the form works on the buffer
            // as the caller left it.
            if (!key) return GoOn;
            const int rc = file.Fetch(key->name);
            if (rc == RecordNotFound)
                window_.Message("This record is no longer available.", "Warning",
                                window::Icon::Exclamation);
            return rc == Level_Benign ? GoOn : Refused;
        }
        default:
            return GoOn;
    }
}

// Needs an update file; TakeCompleted checks for one first. Anything but GoOn means nothing was
// saved and the window should stay.
int WINDOWMANAGER::SaveRecord() {
    FILEMANAGER& file = *updateFile_;
    switch (request_) {
        case InsertRecord:
            if (!insertAction_ || file.Insert() != Level_Benign) return Refused;
            // Cleared only after the insert succeeded. After a failed one the row still counts as
            // primed, so a later cancel removes it.
            primed_ = false;
            return GoOn;
        case ChangeRecord:
            if (!changeAction_) return Refused;
            return file.Update() == Level_Benign ? GoOn : Refused;
        case DeleteRecord:
            if (!deleteAction_) return Refused;
            if (window_.Message("Are you sure you want to delete this record?", "Confirm Delete",
                                window::Icon::Question, window::BUTTON_YES | window::BUTTON_NO,
                                window::BUTTON_NO) != window::BUTTON_YES)
                return Refused;
            return file.Delete() == Level_Benign ? GoOn : Refused;
        default:
            return Refused;  // a view or a select request saves nothing
    }
}

int WINDOWMANAGER::TakeCompleted() {
    if (updateFile_) {
        // A failed save returns before the response is set or the close is posted, so the user can
        // correct the form and try again.
        if (int rc = SaveRecord()) return rc;
        // A deleted record is not offered as history to the next run of the form.
        if (request_ != DeleteRecord) SaveHistory();
    }
    response_ = RequestCompleted;
    window_.Post(ev::CloseWindow);
    return GoOn;
}

int WINDOWMANAGER::CloseRequested() {
    // A finished form closes without a question and keeps its response.
    if (response_ == RequestCompleted) return GoOn;
    if (cancelAction_ == CancelAction::Confirm &&
        window_.Message("Are you sure you want to cancel?", "Confirm", window::Icon::Question,
                        window::BUTTON_YES | window::BUTTON_NO,
                        window::BUTTON_NO) != window::BUTTON_YES) {
        // When the user decides to stay, the response and the primed row are left as they were.
        window_.Cycle();
        return Refused;
    }
    // A cancelled insert leaves no trace of the row primed for it.
    if (primed_ && updateFile_) {
        updateFile_->CancelAutoInc();
        primed_ = false;
    }
    response_ = RequestCancelled;
    return GoOn;
}

// The whole record is kept, replacing the one saved before for this procedure and table.
// RecallHistory later takes single fields from it.
void WINDOWMANAGER::SaveHistory() {
    if (!history_) return;
    *SavedRecord(procedureName_, history_->record.Desc().name, true) = history_->record.Values();
}

bool WINDOWMANAGER::RecallHistory(int control) {
    auto field = historyFields_.find(control);
    if (!history_ || field == historyFields_.end()) return false;
    const auto* saved = SavedRecord(procedureName_, history_->record.Desc().name, false);
    // A saved record shorter than the field's index counts as having no history, which keeps the
    // access below in range.
    if (!saved || field->second >= static_cast<int>(saved->size())) return false;
    history_->record.Set(field->second, (*saved)[static_cast<std::size_t>(field->second)]);
    window_.Redisplay(control);
    return true;
}

// --- Events -----------------------------------------------------------------------------------

int WINDOWMANAGER::TakeEvent() {
    // The guard sees each event before the window does. A nonzero answer from PreviewEvent or
    // CheckEvent drops the event, and AfterEvent is then not called; it is called after
    // DispatchEvent whatever that answered.
    if (guard_) guard_->BeforeEvent(*this);
    if (int rc = PreviewEvent()) return rc;
    if (guard_)
        if (int rc = guard_->CheckEvent(*this)) return rc;
    const int rc = DispatchEvent();
    if (guard_) guard_->AfterEvent(*this);
    return rc;
}

int WINDOWMANAGER::DispatchEvent() {
    const window::Event& e = window_.Current();
    // Tested before the control number, since TakeWindowEvent has no case for it and a completed
    // form would go unsaved.
    if (e.number == ev::Completed) return TakeCompleted();
    if (e.control == 0) return TakeWindowEvent();
    int rc = GoOn;
    switch (e.number) {
        case ev::Accepted:
            rc = TakeAccepted();
            break;
        case ev::NewSelection:
            rc = TakeNewSelection();
            break;
        case ev::Selected:
            rc = TakeSelected();
            break;
        default:
            break;
    }
    // A refusal from the specific handler keeps the event from the lists and the history key.
    if (rc) return rc;
    return TakeFieldEvent();
}

int WINDOWMANAGER::TakeAccepted() {
    const int field = Field();
    // During the accept-all pass fields are accepted by the program, not pressed by the user, so
    // the lists must not take them for a choice or an update button. Otherwise the first list to
    // answer nonzero ends the search.
    if (!InAcceptAllPass())
        for (ListObject* l : lists_)
            if (int rc = l->TakeAccepted(field, Event())) return rc;
    if (field != 0 && field == cancelControl_) window_.Post(ev::CloseWindow);
    return GoOn;
}

int WINDOWMANAGER::TakeFieldEvent() {
    const int field = Field();
    for (ListObject* l : lists_) {
        if (l->Control() != field) continue;
        const int rc = l->TakeFieldEvent(field, Event());
        // The header mark is renewed before the result is looked at, so it is right even when the
        // list refused the event.
        l->SetSortColor();
        if (rc) return rc;
    }
    // The key code is cleared only when a value was recalled. With no saved record, or on a field
    // without history, the key stays as it was.
    if (history_ && Event() == ev::AlertKey && window_.KeyCode() == history_->key &&
        RecallHistory(field))
        window_.SetKeyCode(0);
    return GoOn;
}

int WINDOWMANAGER::TakeNewSelection() { return GoOn; }

int WINDOWMANAGER::TakeSelected() { return GoOn; }

int WINDOWMANAGER::TakeWindowEvent() {
    switch (Event()) {
        case ev::OpenWindow:
            Open();
            return GoOn;
        case ev::CloseWindow:
            return CloseRequested();
        case ev::GainFocus:
            if (guard_) guard_->GainedFocus(*this);
            return GoOn;
        case ev::RefreshMarked:
            if (marked_) {
                ListObject* list = marked_;
                // The mark is taken off before the list is read, so a mark set during the reading
                // is not lost.
                marked_ = nullptr;
                list->Reset(true);
            }
            return GoOn;
        case ev::RefreshLists:
            Reset(true);
            return GoOn;
        default:
            return GoOn;
    }
}

void WINDOWMANAGER::Reset(bool force) {
    // Forced resets are counted even when the accept-all pass keeps them from reading anything.
    forcedResets_ += force ? 1 : 0;
    // The accept-all pass reads the fields as they stand; refilling a list under it would move
    // the buffers it is checking.
    if (InAcceptAllPass()) return;
    for (ListObject* l : lists_) l->Reset(force);
    // The screen is redrawn after the lists, because their resets may have put other values into
    // the buffers that the fields show.
    window_.Redisplay();
}

// Lists are taken in the order they were added, so where two restore the same buffer the later
// one's row stays.
void WINDOWMANAGER::Update() {
    for (ListObject* l : lists_) l->Update();
}

}  // namespace FENTU
