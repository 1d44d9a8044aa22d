// The window manager of one window: the operations every window overrides, the request and
// response of the call, forms' update handling and field history, and the items a window adds
// (toolbar, translator, lists, guard). What one window does in them is that window's own code.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/RowBinding.h"
#include "platform/expr/Bindings.h"
#include "platform/window/Window.h"
#include "suite/fentu/Globals.h"

namespace FENTU {

class ERRORCLASS;
class FILEMANAGER;
class RELATIONMANAGER;
class TOOLBARCLASS;
class TRANSLATORCLASS;
class WINDOWMANAGER;
class WINDOWRESIZECLASS;

// What window operations answer.
enum WindowAnswer : int {
    GoOn = 0,        // carry on
    RefuseOpen = 4,  // Init: the window does not open
    Refused = 5,     // the operation was refused (after its message); the window stays as it was
};

// The translator every window adds at initialisation unless it was handed one: the module's life
// cycle points it at the module's translator. Null: texts are shown as written.
std::atomic<TRANSLATORCLASS*>& WindowTranslatorRef();

// What the window manager asks of a list object (the SQL browse kit's lists, drop lists, the
// plain queue list below). The manager hands it the events of its control and of every accepted
// control (a list serves its own buttons), resets it and updates it.
class ListObject {
  public:
    virtual ~ListObject() = default;

    virtual int Control() const = 0;  // the list (or drop list) control it fills
    // Reads its rows again when forced, or when it was never filled.
    virtual void Reset(bool force) = 0;
    // An accepted event of any control; a non-zero answer ends the window's handling.
    virtual int TakeAccepted(int field, int event) {
        (void)field, (void)event;
        return GoOn;
    }
    // Any event of its own control; a non-zero answer ends the window's handling.
    virtual int TakeFieldEvent(int field, int event) {
        (void)field, (void)event;
        return GoOn;
    }
    virtual void SetSortColor() {}
    // Puts what its control shows back where it belongs (the current row into the buffers).
    virtual void Update() {}
    virtual void UpdateHeaders() {}

    WINDOWMANAGER* Manager() const { return manager_; }

  private:
    friend class WINDOWMANAGER;
    WINDOWMANAGER* manager_ = nullptr;
};

// A list fed from a queue that a function fills: the simple list of dialogs and tests. Selecting
// a row puts it back into the buffers (the restore function); its Select button completes the
// window with that row, its Insert, Change and Delete buttons call CallUpdate.
class QueueList : public ListObject {
  public:
    using Fill = std::function<std::vector<window::ListRow>()>;
    using Restore = std::function<void(const window::ListRow&)>;

    QueueList(int control, Fill fill, Restore restore = {});

    int Control() const override { return control_; }
    // Refills with the first row current.
    void Reset(bool force) override;
    // Refills and selects the row at the same position again (the last one if the list got
    // shorter): a completed change keeps the user where he was.
    void RefillKeepingPosition();
    int TakeAccepted(int field, int event) override;
    int TakeFieldEvent(int field, int event) override;  // a new row: into the buffers
    void Update() override;                             // the current row into the buffers

    // Select (and Enter on the list): the current row into the buffers, the window completes.
    // The button is shown only for the select request.
    void InitSelect(int button);
    // Buttons for CallUpdate's actions 1, 2, 3; 0 for none.
    void InitUpdate(int insertButton, int changeButton, int deleteButton);
    // Calls the update form with an action (1 insert, 2 change, 3 delete) and answers its
    // response; the window's list type overrides it. A completed insert or delete refills the
    // list from its first row afterwards.
    virtual std::uint8_t CallUpdate(std::uint8_t action);

    int Fills() const { return fills_; }  // how often the queue was read
    int CurrentRow() const;

  private:
    window::Control& Ctl() const;
    void Load(int row);

    int control_;
    Fill fill_;
    Restore restore_;
    bool filled_ = false;
    int fills_ = 0;
    int selectButton_ = 0;
    int updateButtons_[3] = {0, 0, 0};
};

// Steps that a guard (the module's user rights) adds to a window at fixed moments of its life,
// whatever the window overrides. Every hook does nothing by default.
class WindowGuard {
  public:
    virtual ~WindowGuard() = default;
    // Init, after the request is copied: RefuseOpen keeps the window shut.
    virtual int Opening(WINDOWMANAGER& wm) {
        (void)wm;
        return GoOn;
    }
    virtual void Opened(WINDOWMANAGER& wm) { (void)wm; }    // after the window's own opening steps
    virtual void InitDone(WINDOWMANAGER& wm) { (void)wm; }  // the very end of Init
    virtual void SetAlerts(WINDOWMANAGER& wm) { (void)wm; }
    // TakeEvent: before the window's own steps, between them and the dispatch (non-zero: the
    // event is answered so and dropped), and after the dispatch.
    virtual void BeforeEvent(WINDOWMANAGER& wm) { (void)wm; }
    virtual int CheckEvent(WINDOWMANAGER& wm) {
        (void)wm;
        return GoOn;
    }
    virtual void AfterEvent(WINDOWMANAGER& wm) { (void)wm; }
    virtual void GainedFocus(WINDOWMANAGER& wm) { (void)wm; }  // window event 518
};

class WINDOWMANAGER {
  public:
    enum class CancelAction {
        Plain,    // closing cancels at once (views, dialogs)
        Confirm,  // closing an update form asks first
    };

    explicit WINDOWMANAGER(window::Window& w);
    virtual ~WINDOWMANAGER();
    WINDOWMANAGER(const WINDOWMANAGER&) = delete;
    WINDOWMANAGER& operator=(const WINDOWMANAGER&) = delete;

    window::Window& Win() const { return window_; }
    // The name the window reports to the error reporter; the window's procedure name unless set.
    const std::string& ProcedureName() const { return procedureName_; }
    void SetProcedureName(std::string_view name) { procedureName_ = name; }

    // --- The window call -----------------------------------------------------------------------
    std::uint8_t Request() const { return request_; }
    void SetRequest(std::uint8_t request) { request_ = request; }
    // 1 completed, 2 cancelled; cancelled until the window completes.
    std::uint8_t Response() const { return response_; }
    void SetResponse(std::uint8_t response) { response_ = response; }
    std::int32_t VCRRequest() const { return vcrRequest_; }
    ERRORCLASS& Errors() const;

    // --- Items ---------------------------------------------------------------------------------
    void AddItem(TOOLBARCLASS& toolbar);
    void AddItem(TRANSLATORCLASS& translator);
    void AddItem(ListObject& list);  // lists and drop lists, reset and updated in order added
    void AddItem(WINDOWRESIZECLASS& resizer);
    void AddItem(WindowGuard& guard);
    TOOLBARCLASS* Toolbar() const { return toolbar_; }
    TRANSLATORCLASS* Translator() const { return translator_; }
    WINDOWRESIZECLASS* Resizer() const { return resizer_; }
    const std::vector<ListObject*>& Lists() const { return lists_; }
    // The list that Open marks for refreshing when the window's stamp changed (the first list
    // added unless set).
    void SetMainList(ListObject& list) { mainList_ = &list; }
    // Marks a list for the refresh of window event 561.
    void MarkForRefresh(ListObject* list) { marked_ = list; }

    // Tables the window opens at Init (in this order) and closes at Kill; a table whose
    // closeOnDelete is false stays open when the window served a delete request.
    void UseTable(RELATIONMANAGER& table, bool closeOnDelete = true);
    bool TablesOpened() const { return tablesOpened_; }

    // --- Update forms --------------------------------------------------------------------------
    // The table the form saves: insert primes a new row, change and delete read the row the
    // caller left in the buffer, completion writes it.
    void AddUpdateFile(FILEMANAGER& file);
    FILEMANAGER* UpdateFile() const { return updateFile_; }
    bool Primed() const { return primed_; }
    void SetActions(bool insert, bool change, bool remove);
    bool InsertAllowed() const { return insertAction_; }
    bool ChangeAllowed() const { return changeAction_; }
    bool DeleteAllowed() const { return deleteAction_; }
    void SetCancelAction(CancelAction action) { cancelAction_ = action; }
    CancelAction GetCancelAction() const { return cancelAction_; }
    // The OK button runs the accept-all pass; Cancel asks the window to close.
    void SetOkControl(int control);
    void SetCancelControl(int control) { cancelControl_ = control; }
    int OkControl() const { return okControl_; }
    int CancelControl() const { return cancelControl_; }

    // Field history: the key that, in a history field, recalls the field's value from the record
    // that this window saved last on this thread.
    void AddHistoryFile(data::RecordRef record, int historyKey);
    void AddHistoryField(int control, std::string_view field);

    // Names the window's filter expressions read; the thread's names are its parent.
    expr::Bindings& Bindings() { return bindings_; }

    // --- State ---------------------------------------------------------------------------------
    int Event() const { return window_.Current().number; }
    int Field() const { return window_.Current().control; }
    bool InAcceptAllPass() const { return window_.PropInt(window::prop::AcceptAllPass) != 0; }
    int ForcedResets() const { return forcedResets_; }

    // The window's texts as the translator gives them.
    std::string Translate(std::string_view text) const;
    void SetCaption(std::string_view caption);  // through the translator

    // --- Operations ----------------------------------------------------------------------------
    // Takes events until the window closes.
    virtual int Ask();
    // The opening steps (see the .cpp); 0, RefuseOpen, or Refused when PrimeUpdate refused.
    virtual int Init();
    // Closes the window and the tables it opened, clears the reported procedure name. Answers
    // non-zero when the window was killed already.
    virtual int Kill();
    // Window event 515: fills the lists, refreshes their headers, compares the window's stamp.
    virtual void Open();
    // A new record's own defaults (after the row is primed).
    virtual void PrimeFields();
    // Insert: primes the new row, then PrimeFields; change, delete: reads the caller's row again.
    virtual int PrimeUpdate();
    // Counts a forced reset; does nothing more during the accept-all pass; else resets the lists.
    virtual void Reset(bool force = false);
    // Init, Ask while Init answered 0, Kill; answers the response.
    virtual int Run();
    // A numbered procedure (a form's lookup); the window's own table of numbers overrides it.
    virtual int Run(int number, int request);
    virtual void SetAlerts();
    virtual int TakeAccepted();
    // The accept-all pass went through: saves the form's record, or completes a dialog.
    virtual int TakeCompleted();
    // Guard steps around PreviewEvent and the dispatch by event kind.
    virtual int TakeEvent();
    virtual int TakeFieldEvent();
    virtual int TakeNewSelection();
    virtual int TakeSelected();
    virtual int TakeWindowEvent();
    virtual void Update();

  protected:
    // Hooks of Init for a window's own steps: InitFiles before the tables open (history fields,
    // update file, tables, actions), InitWindow once the window is open (configuration, lists,
    // drop lists, resizer). A non-zero answer ends Init with it.
    virtual int InitFiles() { return GoOn; }
    virtual int InitWindow() { return GoOn; }
    // The window's own steps of every event, before the dispatch; non-zero ends the handling.
    virtual int PreviewEvent() { return GoOn; }

    // The class's dispatch by event kind, without the guard.
    int DispatchEvent();
    // Window event 513: the cancel handling of a window that did not complete.
    int CloseRequested();

  private:
    struct History {
        data::RecordRef record;
        int key;
    };
    void TranslateWindow();
    void SaveHistory();
    bool RecallHistory(int control);
    int SaveRecord();

    window::Window& window_;
    std::string procedureName_;
    std::uint8_t request_ = 0;
    std::uint8_t response_ = RequestCancelled;
    std::int32_t vcrRequest_ = 0;
    ERRORCLASS* errors_ = nullptr;

    TOOLBARCLASS* toolbar_ = nullptr;
    TRANSLATORCLASS* translator_ = nullptr;
    WINDOWRESIZECLASS* resizer_ = nullptr;
    WindowGuard* guard_ = nullptr;
    std::vector<ListObject*> lists_;
    ListObject* mainList_ = nullptr;
    ListObject* marked_ = nullptr;

    struct Table {
        RELATIONMANAGER* table;
        bool closeOnDelete;
    };
    std::vector<Table> tables_;
    bool tablesOpened_ = false;

    FILEMANAGER* updateFile_ = nullptr;
    bool primed_ = false;
    bool insertAction_ = true;
    bool changeAction_ = true;
    bool deleteAction_ = true;
    CancelAction cancelAction_ = CancelAction::Plain;
    int okControl_ = 0;
    int cancelControl_ = 0;

    std::optional<History> history_;
    std::map<int, int> historyFields_;  // control -> field of the history record

    expr::Bindings bindings_;
    std::string stamp_;  // property 0x7C05 as saved when the window opened
    bool stampSaved_ = false;
    int forcedResets_ = 0;
    bool initialised_ = false;
    bool killed_ = false;
};

}  // namespace FENTU
