// TRevalueStdCost: the entry browse "Revalue with Standard Cost" of the current period's
// revaluation orders, its buttons (form, preparation, lines, print) and their enabling. The order
// form, the preparation and the lines are their own files.
#include <memory>
#include <string>

#include "platform/values/Picture.h"
#include "platform/window/Window.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/VLBLOCMANAGER.h"
#include "suite/fentu/VLBSQL1.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/tables/CountTables.h"
#include "zembralokut/frame/Library.h"
#include "zembralokut/frame/Printing.h"
#include "zembralokut/frame/WindowProtocol.h"
#include "zembralokut/stockcount/Revaluation.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GoOn;
using window::Kind;

enum Controls {
    LIST = 1,
    SORTLIST,
    SORTBUTTON,
    INSERT,
    CHANGE,
    DELETE,
    PREPARE,
    VIEWRESULT,
    PRINT,
    EXIT,
    SEARCHPROMPT,
    LOCATOR,
    BUTTONLOCATORCLEAR,
};

// Must keep the order of the entries added to the sort list in InitWindow, because the chosen
// entry's number is used as the index here.
const char* const kSortFields[] = {"INC3:OrderNo", "INC3:OrderDate", "INC3:Supervisor"};

// The orders on the browse kit: paged, with its locator and header sort like every other list.
class OrderList final : public FENTU::VLBSQL1 {
  public:
    FENTU::BrowseQueue queue;
    // Tells whether the last load found orders. SetButtons relies on it before it reads the INC3
    // buffer.
    bool Empty() const { return empty_; }

    void BrowseRecordsFound() override { empty_ = false; }
    void BrowseNoRecordsFound() override { empty_ = true; }
    // Opens the order form for an insert, change or delete and brings the list up to date
    // afterwards.
    std::uint8_t CallUpdate(std::uint8_t action) override {
        const std::uint8_t response =
            CallForm(action, fRevalueStdCost, [this] { RefillKeepingPosition(); });
        // A completed change is the one case without a reset, which leaves the position to the
        // refill passed to the form. An insert, a delete or a cancelled form reloads the list.
        if (!(action == FENTU::ChangeRecord && response == FENTU::RequestCompleted)) ResetQueue();
        // Posted after each form, so that the window takes up the row that is now selected.
        Win().Post(window::ev::NewSelection, Control());
        return response;
    }

  private:
    // Starts as true, so the buttons that need an order stay disabled until a load has found one.
    bool empty_ = true;
};

class RevalueBrowse final : public FENTU::WINDOWMANAGER {
  public:
    explicit RevalueBrowse(window::Window& w) : WINDOWMANAGER(w) {}

  protected:
    int InitFiles() override {
        UseTable(FENTU::Relate(INC3));
        UseTable(FENTU::Relate(INC2));
        return GoOn;
    }
    int InitWindow() override {
        // The list must have its view, fields and filter before the buttons, the locator and the
        // first order are attached to it.
        SetupList();
        list_.SetUpdateProcedure(fRevalueStdCost);
        list_.InitUpdate(INSERT, CHANGE, DELETE);
        list_.InitClose(EXIT);
        list_.InitLocator(locatorText_, LOCATOR, BUTTONLOCATORCLEAR, SEARCHPROMPT, 6, "@D6-", 0,
                          locator_);
        list_.ApplyOrder(0);
        list_.SelectBrowse(1);
        window::Control& sort = Win().Ctl(SORTLIST);
        // Same order as kSortFields; only the shown text is translated, so the choice is
        // recognised by its position and not by its words.
        for (const char* e : {"Order No", "Order Date", "Supervisor"}) sort.AddEntry(Translate(e));
        return GoOn;
    }
    int TakeWindowEvent() override {
        ReportEntryWindowEvent(Event());
        // Lets other code have the list reloaded by sending this event to the window.
        if (Event() == window::ev::RefreshLists) list_.ResetQueue();
        return WINDOWMANAGER::TakeWindowEvent();
    }
    int TakeEvent() override {
        const int rc = WINDOWMANAGER::TakeEvent();
        // Runs after the base class has handled the event, so the buttons reflect the selection as
        // it now stands. This happens for each event, so whatever SetButtons does must stay quick.
        SetButtons();
        return rc;
    }
    int TakeAccepted() override {
        const int field = Field();
        // The list sees the event first, and a result other than 0 ends the handling here. The
        // switch below therefore gets only what the list left alone.
        if (!InAcceptAllPass())
            if (int rc = list_.TakeAccepted(field, Event())) return rc;
        switch (field) {
            case PREPARE:
                // Update comes before the order number and date are read from the INC3 buffer to
                // be passed on.
                Update();
                TPrepareRevalue(INC3.OrderNo.View(), INC3.OrderDate.Day());
                list_.ResetQueue();
                break;
            case VIEWRESULT:
                Update();
                // Takes no arguments, unlike the preparation above, so the order is not handed
                // over in the call.
                TCountResultValue();
                list_.ResetQueue();
                break;
            case PRINT:
                PrintRevalueStdCost(INC3.OrderNo.View());
                break;
            case SORTBUTTON: {
                Update();
                const int entry = Win().Ctl(SORTLIST).CurrentEntry();
                // Entries count from 1 and the array from 0: "Order Date" is entry 2 and gives
                // kSortFields[1]. The range test covers a list without a choice. Going through the
                // header click makes a second press reverse the order, as the button's tip says.
                if (entry >= 1 && entry <= 3) list_.ForceHeaderClick(kSortFields[entry - 1]);
                Reset(true);
                break;
            }
            default:
                break;
        }
        return GoOn;
    }

  private:
    void SetupList() {
        list_.Init(*this, "TRevalueStdCost", "SQL1");
        list_.SetActiveInvisible(true);
        list_.SetSettings(CurrentSettings());
        list_.SaveBrowseFormat(false);
        list_.SetView(FENTU::BrowseView(INCOUNTORDER_Record::Desc()));
        list_.SetQueue(list_.queue);
        list_.SetList(LIST);
        list_.SetAlert(true);
        list_.ResetRows();
        // Five fields are read although three are shown. Only the order number is tied to a key,
        // INC3:KEY1; the others pass an empty key name.
        for (const char* f : {"INC3:OrderNo", "INC3:OrderDate", "INC3:Supervisor", "INC3:PeriodID",
                              "INC3:Revalue_"})
            list_.AddSelectField(f, std::string_view(f) == "INC3:OrderNo" ? "INC3:KEY1" : "");
        int column = 1;
        // The shown fields take columns 1 to 3, in the order of the columns in the list's format
        // string. Change both together.
        for (const char* f : {"INC3:OrderNo", "INC3:OrderDate", "INC3:Supervisor"})
            list_.AddQueueField(f, column++);
        // Column 0 puts these two in the queue without showing them.
        for (const char* f : {"INC3:PeriodID", "INC3:Revalue_"}) list_.AddQueueField(f, 0);
        // The period as it was when the browse opened; a null Revalue_ is no revaluation.
        list_.SetGlobalFilter(R"(INC3."Revalue_" = 1 AND INC3."PeriodID" = ?)",
                              {std::int64_t{FENTU::GLO.CURRENTPERIOD.Get()}});
        list_.AllowSwapping(1);
    }

    // Preparation needs a selected order; viewing the result also needs at least one line for it.
    // Lines made by the preparation enable the second button at the next event.
    void SetButtons() {
        const bool empty = list_.Empty();
        Win().Ctl(PREPARE).Disable(empty);
        // Stays false for an empty list, which spares the query and avoids using an order number
        // left in the INC3 buffer.
        bool hasLines = false;
        if (!empty)
            hasLines = sql::AsInt(FENTU::Connection().Scalar(
                           "select count(*) from DBA.INCountResult where OrderNo = ?",
                           {std::string(INC3.OrderNo.View())})) > 0;
        Win().Ctl(VIEWRESULT).Disable(!hasLines);
    }

    OrderList list_;
    FENTU::VLBLOCMANAGER locator_;
    values::String<200> locatorText_;
};

}  // namespace

// The window is declared first because the browse keeps a reference to it and must be destroyed
// before it.
void TRevalueStdCost() {
    window::Window w("Revalue with Standard Cost", "TRevalueStdCost");
    RevalueBrowse wm(w);
    w.Add(Kind::Prompt, SEARCHPROMPT, "?SEARCHPROMPT").SetText("&Search:");
    w.Add(Kind::Entry, LOCATOR, "?LOCATOR")
        .SetPicture("@s25")
        .SetProp(window::prop::Tip, "Enter search data and press tab...");
    w.Add(Kind::Button, BUTTONLOCATORCLEAR, "?BUTTONLOCATORCLEAR")
        .SetProp(window::prop::Tip, "Clear Locator");
    // The fixed number 100 lies clear of the ids in Controls, and no handler refers to this
    // prompt.
    w.Add(Kind::Prompt, 100).SetText("Sort By:");
    w.Add(Kind::DropList, SORTLIST, "?SORTLIST");
    w.Add(Kind::Button, SORTBUTTON, "?SORTBUTTON")
        .SetProp(window::prop::Tip,
                 "Click again for reverse sorting,\nwithout changing the sort by.");
    // The three columns are order number, date and supervisor, filled from the queue columns
    // numbered in SetupList.
    w.Add(Kind::List, LIST, "?LIST")
        .SetFormat(
            "44L(2)|M~Revalue No~@s10@44L(2)|M~Revalue Date~@d6-@100L(2)|M~Supervisor~@s25@");
    w.Add(Kind::Button, INSERT, "?INSERT").SetText("&Insert");
    w.Add(Kind::Button, CHANGE, "?CHANGE").SetText("&Change");
    w.Add(Kind::Button, DELETE, "?DELETE").SetText("&Delete");
    w.Add(Kind::Button, PREPARE, "?PREPARE").SetText("&Prepare Revalue List");
    w.Add(Kind::Button, VIEWRESULT, "?VIEWRESULT").SetText("&View / Edit RevalueResult");
    w.Add(Kind::Button, PRINT, "?PRINT").SetText("&Print Revalue &Form");
    w.Add(Kind::Button, EXIT, "?EXIT").SetText("E&xit");
    RunWindow("TRevalueStdCost", wm);
}

}  // namespace ZEMBRALOKUT
