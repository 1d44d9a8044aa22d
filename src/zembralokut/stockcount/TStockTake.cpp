// TStockTake: the window "Stocktake" with its count-order list, its rights, the button states of
// the selected order, and the calls of the order form, the preparation, the count results and
// the two stocktake reports. The form is FStockTake.cpp's, the preparation TPrepareResult.cpp's.
#include <memory>
#include <string>

#include "platform/values/Text.h"
#include "platform/window/Window.h"
#include "suite/fentu/CRYSTALRPT.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/TOOLBARCLASS.h"
#include "suite/fentu/VLBLOCMANAGER.h"
#include "suite/fentu/VLBSQL1.h"
#include "suite/fentu/WINDOWRESIZECLASS.h"
#include "suite/rights/Rights.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/CountTables.h"
#include "suite/tables/WorkTables.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/Library.h"
#include "zembralokut/frame/Printing.h"
#include "zembralokut/frame/RightsGuard.h"
#include "zembralokut/frame/WindowProtocol.h"
#include "zembralokut/stockcount/CountResult.h"
#include "zembralokut/stockcount/StockTake.h"

namespace ZEMBRALOKUT {

// Lists the count orders a login may see and lets the user maintain, prepare, view and print them.
// TStockTake builds the controls and runs StockTakeWindow, whose InitWindow ties the order list to
// INC3 with VisibleOrdersFilter as its global filter. The INC3 buffer is the shared state: the
// button states, the preparation, the result view and the reports take the order from it. Changes
// of the list post a NewSelection event instead of setting the buttons directly, and the field
// event then recomputes them. The two override functions, when set, replace the real preparation
// and result calls.
OrderFilter VisibleOrdersFilter(std::int32_t period, const std::string& site1,
                                const std::string& site2, const std::string& entity1,
                                const std::string& entity2, const std::string& login,
                                bool supervisor) {
    OrderFilter f;
    // The coalesce makes a NULL flag count as 0, so such orders stay in the list; a bare
    // comparison with NULL would drop them. Both ranges include their ends, so equal bounds such
    // as "A" and "A" select just that one site.
    f.text =
        R"(coalesce(INC3."Revalue_", 0) = 0 AND INC3."PeriodID" = ? AND INC3."SiteID" >= ? AND )"
        R"(INC3."SiteID" <= ? AND INC3."EntityID" >= ? AND INC3."EntityID" <= ?)";
    // The values are bound by position: these five follow the order of the five question marks
    // above.
    f.params = {std::int64_t{period}, site1, site2, entity1, entity2};
    // Anyone but a supervisor needs a row for the site and another for the entity. A login with
    // site "A" but only entity "E2" does not see an order of site "A" and entity "E1".
    if (!supervisor) {
        f.text +=
            R"( AND EXISTS (SELECT 1 FROM LoginSites s WHERE s."LoginID" = ? AND s."SiteID" = )"
            R"(INC3."SiteID") AND EXISTS (SELECT 1 FROM LoginEntities e WHERE e."LoginID" = ? )"
            R"(AND e."EntityID" = INC3."EntityID"))";
        // The login goes in twice because each EXISTS has its own question mark, which brings the
        // total to seven marks and seven values.
        f.params.push_back(login);
        f.params.push_back(login);
    }
    return f;
}

namespace {

using FENTU::GLO;
using window::Kind;
namespace ev = window::ev;

// Control ids count up from 1, which makes ST_LIST 7. The enum is unscoped so that the ids pass as
// plain ints to the window calls and the switch in TakeAccepted.
enum Controls {
    ST_SEARCHPROMPT = 1,
    ST_LOCATOR,
    ST_BUTTONLOCATORCLEAR,
    ST_VLBSORTPROMPT,
    ST_SORTLIST,
    ST_SORTBUTTON,
    ST_LIST,
    ST_INSERT,
    ST_CHANGE,
    ST_DELETE,
    ST_SELECT,
    ST_PREPARE,
    ST_VIEWRESULT,
    ST_PRINTFORM,
    ST_PRINTRESULT,
    ST_EXIT,
};

constexpr const char* kRightsName = "TStockTake";
// The position of a name is its right number, counted from 1: Access is 1, Prepare 2, P. Stocktake
// Result 8. A name put in the middle would shift those after it away from the Right values below.
constexpr const char* kRightList =
    "Access|Prepare|ViewResult|Insert|Change|Delete|Print Stocktake Form|P. Stocktake "
    "Result||||||||||||||||||||||||";

// These values must match the positions in kRightList. Access, position 1, has no value here
// because no control in GovernedControls depends on it.
enum Right {
    R_PREPARE = 2,
    R_VIEWRESULT = 3,
    R_INSERT = 4,
    R_CHANGE = 5,
    R_DELETE = 6,
    R_PRINTFORM = 7,
    R_PRINTRESULT = 8,
};

// Six columns, in the same order as the queue columns that SetupList numbers 1 to 6. Moving a
// column here means moving it there too.
const char* const kFormat =
    "28C(2)|MI~Process~@n-7@45L(2)|M~Order No~@s10@45L(2)|M~Order Date~@d6-@"
    "45L(2)|M~Site ID~@s10@45L(2)|M~Entity ID~@s10@100L(2)|M~Supervisor~@s25@";

// Pairs the untranslated caption of a sort choice with the list field whose header it stands for.
struct SortEntry {
    const char* text;
    const char* field;
};
// The position in this table is the link between the drop list and Sort. Choosing "Site ID", the
// third entry, leads to index 2 and so to INC3:SiteID, whatever language the caption is shown in.
constexpr SortEntry kSortEntries[] = {
    {"Order No", "INC3:OrderNo"},   {"Order Date", "INC3:OrderDate"},  {"Site ID", "INC3:SiteID"},
    {"Entity ID", "INC3:EntityID"}, {"Supervisor", "INC3:Supervisor"},
};

// Empty by default, and then the real procedures run. Both are kept per thread, so they must be
// set on the thread that runs the window.
thread_local std::function<void(std::int16_t)> chooseOverride;
thread_local std::function<void(const std::string&, std::int32_t)> prepareOverride;

std::unique_ptr<window::Window> BuildWindow() {
    auto w = std::make_unique<window::Window>("Stocktake", "TStockTake");
    w->Add(Kind::Prompt, ST_SEARCHPROMPT, "?SEARCHPROMPT").SetText("&Search:");
    w->Add(Kind::Entry, ST_LOCATOR, "?LOCATOR")
        .SetPicture("@s25")
        .SetProp(window::prop::Tip, "Enter search data and press tab...");
    w->Add(Kind::Button, ST_BUTTONLOCATORCLEAR, "?BUTTONLOCATORCLEAR")
        .SetProp(window::prop::Tip, "Clear Locator");
    w->Add(Kind::Prompt, ST_VLBSORTPROMPT, "?VLBSORTPROMPT").SetText("Sort By:");
    // Stays without entries here; TakeWindowEvent fills it when the window opens.
    w->Add(Kind::DropList, ST_SORTLIST, "?SORTLIST").SetFormat("160L(2)|~Sort Text~@s40@");
    w->Add(Kind::Button, ST_SORTBUTTON, "?SORTBUTTON")
        .SetProp(window::prop::Tip,
                 "Click again for reverse sorting,\nwithout changing the sort by.");
    w->Add(Kind::List, ST_LIST, "?LIST")
        .SetFormat(kFormat)
        .SetProp(window::prop::Tip, "Browsing Records");
    w->Add(Kind::Button, ST_INSERT, "?INSERT")
        .SetText("&Insert")
        .SetProp(window::prop::Tip, "Insert new record.");
    w->Add(Kind::Button, ST_CHANGE, "?CHANGE")
        .SetText("&Change")
        .SetProp(window::prop::Tip, "Change current record.");
    w->Add(Kind::Button, ST_DELETE, "?DELETE")
        .SetText("&Delete")
        .SetProp(window::prop::Tip, "Delete current record.");
    w->Add(Kind::Button, ST_SELECT, "?SELECT").SetText("&Select").Hide();
    w->Add(Kind::Button, ST_PREPARE, "?PREPARE").SetText("&Prepare Stocktake List");
    // Starts disabled until SetButtonStates has found count results for the selected order.
    w->Add(Kind::Button, ST_VIEWRESULT, "?VIEWRESULT")
        .SetText("&View / Edit Count Result")
        .Disable();
    w->Add(Kind::Button, ST_PRINTFORM, "?PRINTFORM").SetText("&Print Stocktake &Form");
    w->Add(Kind::Button, ST_PRINTRESULT, "?PRINTRESULT").SetText("Print Stocktake &Result");
    w->Add(Kind::Button, ST_EXIT, "?EXIT").SetText("E&xit");
    return w;
}

// The buttons whose enabled state SetButtonStates changes are governed by Hide, not Disable, so
// the rights and the order's state do not compete for the same property.
std::vector<RightControl> GovernedControls() {
    using E = RightEffect;
    return {{ST_PREPARE, R_PREPARE, E::Hide},        {ST_VIEWRESULT, R_VIEWRESULT, E::Hide},
            {ST_INSERT, R_INSERT, E::Disable},       {ST_CHANGE, R_CHANGE, E::Disable},
            {ST_DELETE, R_DELETE, E::Disable},       {ST_PRINTFORM, R_PRINTFORM, E::Hide},
            {ST_PRINTRESULT, R_PRINTRESULT, E::Hide}};
}

class StockTakeWindow;

// The order list itself. It remembers whether the last load found rows and opens the order form
// for insert, change and delete.
class OrderList final : public FENTU::VLBSQL1 {
  public:
    bool NoRows() const { return noRows_; }
    FENTU::BrowseQueue queue;
    INCOUNTORDER_Record icons;

    // The first queue field is INC3:Process. A value other than 0 becomes 1 and 0 becomes an empty
    // text, so an unprocessed order shows no zero in its first column.
    void UpdateQueue(FENTU::BrowseQueue::Entry& e) override {
        e.fields[0] =
            sql::AsInt(e.fields[0]) != 0 ? sql::Value(std::int64_t{1}) : sql::Value(std::string());
    }
    void BrowseRecordsFound() override { noRows_ = false; }
    void BrowseNoRecordsFound() override { noRows_ = true; }
    // Opens the order form and brings the list up to date afterwards. A completed change is the
    // one case without ResetQueue; an insert, a delete or an abandoned change goes through it.
    std::uint8_t CallUpdate(std::uint8_t action) override {
        const std::uint8_t response =
            CallForm(action, FStockTake, [this] { RefillKeepingPosition(); });
        if (!(action == FENTU::ChangeRecord && response == FENTU::RequestCompleted)) ResetQueue();
        // The order may have changed or gone, so the event makes the window work out its button
        // states again.
        Win().Post(ev::NewSelection, Control());
        return response;
    }

  private:
    // True until a load reports rows, so the order buttons stay disabled if the states are set
    // before that.
    bool noRows_ = true;
};

class StockTakeWindow final : public GuardedWindow {
  public:
    explicit StockTakeWindow(window::Window& w)
        : GuardedWindow(w, kRightsName, kRightList, GovernedControls()) {
        AddItem(toolbar_);
        AddItem(resizer_);
    }

    // A non-zero result of the base class is handed back at once, and the report engine is then
    // not reset.
    int Kill() override {
        if (int rc = WINDOWMANAGER::Kill()) return rc;
        FENTU::CRYSTALREPORT.Reset();
        return FENTU::GoOn;
    }

  protected:
    int InitFiles() override {
        for (FENTU::RELATIONMANAGER* r :
             {&FENTU::Relate(DUM), &FENTU::Relate(INC3), &FENTU::Relate(INC2), &FENTU::Relate(ZQP),
              &FENTU::Relate(ZQS), &FENTU::Relate(ZQPBP)})
            UseTable(*r);
        return FENTU::GoOn;
    }

    // SetupList has to come before the other list calls, since it is what initialises list_. The
    // update, select and close buttons, the toolbar and the locator are then attached to the ready
    // list, and the first order is applied last.
    int InitWindow() override {
        // The button states follow the first selection once the window runs.
        Win().Post(ev::NewSelection, ST_LIST);
        // The same bindings are handed to both reports in TakeAccepted, so a field taken out here
        // is also gone for them.
        Bindings().BindField("INC3:OrderNo", INC3.OrderNo);
        Bindings().BindField("INC3:Revalue_", INC3.Revalue_);
        Bindings().BindField("INC3:Process", INC3.Process);
        resizer_.Init(2, 1, 0);
        SetupList();
        list_.SetUpdateProcedure(FStockTake);
        list_.InitUpdate(ST_INSERT, ST_CHANGE, ST_DELETE);
        list_.InitSelect(ST_SELECT);
        list_.InitClose(ST_EXIT);
        toolbar_.AddTarget(list_);
        list_.InitLocator(locatorText_, ST_LOCATOR, ST_BUTTONLOCATORCLEAR, ST_SEARCHPROMPT, 6,
                          "@D6-", 0, locator_);
        list_.ApplyOrder(0);
        list_.SelectBrowse(1);
        return FENTU::GoOn;
    }

    // The sort captions are filled after the base class has handled the opening. The list is
    // cleared first, so a second OpenWindow event would not double the entries.
    int TakeWindowEvent() override {
        ReportEntryWindowEvent(Event());
        const int rc = WINDOWMANAGER::TakeWindowEvent();
        if (Event() == ev::OpenWindow) {
            window::Control& sort = Win().Ctl(ST_SORTLIST);
            sort.ClearEntries();
            for (const SortEntry& e : kSortEntries) sort.AddEntry(Translate(e.text));
        }
        return rc;
    }

    // The states are set after the base class has handled the event, and only if it let the event
    // pass with 0.
    int TakeFieldEvent() override {
        if (int rc = WINDOWMANAGER::TakeFieldEvent()) return rc;
        if (Field() == ST_LIST) SetButtonStates();
        return FENTU::GoOn;
    }

    int TakeAccepted() override {
        // Held in a local, so the calls below, which may open other windows, cannot change which
        // control the switch and the last test look at.
        const int field = Field();
        // In the pass that accepts all controls at once the list does not get the event, only the
        // switch below does.
        if (!InAcceptAllPass())
            if (int rc = list_.TakeAccepted(field, Event())) return rc;
        switch (field) {
            case ST_PREPARE:
                // A refusal for a missing site or entity ends the handling here.
                if (int rc = Prepare()) return rc;
                break;
            case ST_VIEWRESULT:
                ViewResults();
                break;
            case ST_PRINTFORM:
                PrintReport(
                    {"4510007", "STOCKTAKE FORM", PrintUse::Form, {}, 0, {}, &Bindings(), {}});
                break;
            case ST_PRINTRESULT:
                PrintReport(
                    {"4510008", "STOCKTAKE RESULT", PrintUse::Form, {}, 0, {}, &Bindings(), {}});
                break;
            case ST_SORTBUTTON:
                Sort();
                break;
            default:
                break;
        }
        if (field == ST_LIST) SetButtonStates();
        return FENTU::GoOn;
    }

  private:
    // Defines what is read from INC3, which of it is shown, and which orders pass the filter.
    void SetupList() {
        FENTU::BrowseView view(INCOUNTORDER_Record::Desc());
        list_.Init(*this, "TStockTake", "SQL1");
        list_.SetActiveInvisible(true);
        list_.SetSettings(CurrentSettings());
        list_.SaveBrowseFormat(false);
        list_.SetView(view);
        list_.SetQueue(list_.queue);
        list_.SetList(ST_LIST);
        list_.SetAlert(true);
        list_.ResetRows();
        // All nine fields are selected, but only the order number is tied to a key.
        for (const char* f :
             {"INC3:OrderNo", "INC3:OrderDate", "INC3:SiteID", "INC3:EntityID", "INC3:Supervisor",
              "INC3:Process", "INC3:Revalue_", "INC3:OneLotOneRow_", "INC3:PeriodID"})
            list_.AddSelectField(f, std::string_view(f) == "INC3:OrderNo" ? "INC3:KEY1" : "");
        // Column 1 is the copy that UpdateQueue rewrites for display and that carries the icons.
        list_.AddQueueField("INC3:Process", 1, data::Ref(list_.icons));
        int column = 2;
        for (const char* f :
             {"INC3:OrderNo", "INC3:OrderDate", "INC3:SiteID", "INC3:EntityID", "INC3:Supervisor"})
            list_.AddQueueField(f, column++);
        // Column 0 keeps a field in the queue without showing it. Process is added a second time
        // here, so its stored value remains available beside the rewritten one.
        for (const char* f :
             {"INC3:Process", "INC3:Revalue_", "INC3:OneLotOneRow_", "INC3:PeriodID"})
            list_.AddQueueField(f, 0);
        // Taken once: a change of level or ranges while the browse is open does not change it.
        const bool supervisor = rights.IsSupervisor();
        OrderFilter f = VisibleOrdersFilter(
            GLO.CURRENTPERIOD.Get(), values::Clip(GLO.SITEID1.Get().View()),
            values::Clip(GLO.SITEID2.Get().View()), values::Clip(GLO.ENTITY1.Get().View()),
            values::Clip(GLO.ENTITY2.Get().View()), values::Clip(GLO.CURRENTLOGIN.Get().View()),
            supervisor);
        list_.SetGlobalFilter(f.text, std::move(f.params));
        list_.AllowSwapping(1);
    }

    // Asks the database each time instead of keeping a flag, because the preparation and the
    // result window can add or remove rows. The query yields at most one row, however many results
    // the order has.
    bool HasResults() {
        return Exists(FileErrorChecks,
                      "select 1 where exists (select 1 from DBA.INCountResult where OrderNo = ?)",
                      {values::Clip(INC3.OrderNo.View())});
    }

    // Example: an order just entered, without count rows and with Process 0, gets Prepare and the
    // form print but no result view. Once it has results and Process is 1, the view is open and
    // Prepare is disabled.
    void SetButtonStates() {
        window::Window& w = Win();
        // Without rows there is no order to ask about, so the database query is skipped as well.
        if (list_.NoRows()) {
            for (int c : {ST_VIEWRESULT, ST_PREPARE, ST_PRINTFORM}) w.Ctl(c).Disable();
        } else {
            w.Ctl(ST_VIEWRESULT).Disable(!HasResults());
            w.Ctl(ST_PREPARE).Disable(INC3.Process == 1);
            w.Ctl(ST_PRINTFORM).Enable();
        }
        w.Redisplay();
    }

    // Site and entity must both be filled before the count list can be made; a blank one gives a
    // message and Refused, and nothing is started.
    int Prepare() {
        window::Window& w = Win();
        if (values::Clip(INC3.SiteID.View()).empty()) {
            w.Message("Site ID of this Order No has not been set", "Warning", window::Icon::Error);
            return FENTU::Refused;
        }
        if (values::Clip(INC3.EntityID.View()).empty()) {
            w.Message("Entity ID of this Order No has not been set", "Warning",
                      window::Icon::Error);
            return FENTU::Refused;
        }
        Update();
        // Number and date are copied out before the call, so the preparation keeps its values even
        // if the INC3 buffer is refilled meanwhile.
        const std::string orderNo = values::Clip(INC3.OrderNo.View());
        const std::int32_t date = values::Date(INC3.OrderDate).Day();
        if (prepareOverride)
            prepareOverride(orderNo, date);
        else
            TPrepareResult(orderNo, date);
        // The preparation works on the table, so the row is read again before the window is reset.
        list_.RefreshRowFromTable();
        Reset(false);
        // The preparation may have created the first results, which opens the result view without
        // waiting for a new selection.
        if (!InAcceptAllPass()) w.Ctl(ST_VIEWRESULT).Disable(!HasResults());
        return FENTU::GoOn;
    }

    void ViewResults() {
        Update();
        // The preparation may have changed the flag since the row was read.
        FENTU::Access(INC3).TryFetch("KEY1");
        const std::int16_t oneLot = INC3.OneLotOneRow_;
        if (chooseOverride)
            chooseOverride(oneLot);
        else
            CHOOSE_COUNTRESULT(oneLot);
        list_.RefreshRowFromTable();
        Reset(false);
        // Results may have been removed in the other window, so the button states are worked out
        // again.
        Win().Post(ev::NewSelection, ST_LIST);
    }

    // Sorting is done as a click on the column header, so pressing the button twice with the same
    // choice reverses the order.
    void Sort() {
        Update();
        const int entry = Win().Ctl(ST_SORTLIST).CurrentEntry();
        // The entry counts from 1 and the table from 0. With nothing chosen no header is clicked,
        // but the list is still reset.
        if (entry >= 1 && entry <= static_cast<int>(std::size(kSortEntries)))
            list_.ForceHeaderClick(kSortEntries[entry - 1].field);
        Reset(true);
        Win().Redisplay();
    }

    // Members are destroyed in reverse order, so the toolbar, which has this list as its target,
    // goes before it.
    OrderList list_;
    FENTU::TOOLBARCLASS toolbar_;
    FENTU::WINDOWRESIZECLASS resizer_;
    FENTU::VLBLOCMANAGER locator_;
    values::String<200> locatorText_;
};

}  // namespace

// Passing empty functions brings the real procedures back.
void SetStockTakeCalls(std::function<void(std::int16_t)> chooseCountResult,
                       std::function<void(const std::string&, std::int32_t)> prepare) {
    chooseOverride = std::move(chooseCountResult);
    prepareOverride = std::move(prepare);
}

void TStockTake() {
    // Declared before the window manager, which refers to it, and therefore destroyed after it.
    auto w = BuildWindow();
    StockTakeWindow wm(*w);
    RunWindow("TStockTake", wm);
}

}  // namespace ZEMBRALOKUT
