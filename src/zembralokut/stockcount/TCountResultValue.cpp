// TCountResultValue: the browse "Count Result" of one revaluation order's lines, with its line
// form, processing and the cancel of a processing. The line form and the processing dialog are
// their own files; taking the documents back is CancelRevaluation's.
#include <iterator>
#include <string>

#include "platform/values/Picture.h"
#include "platform/window/Window.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/VLBLOCMANAGER.h"
#include "suite/fentu/VLBSQL1.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/tables/CountTables.h"
#include "zembralokut/frame/Library.h"
#include "zembralokut/frame/WindowProtocol.h"
#include "zembralokut/stockcount/Revaluation.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GoOn;
using window::Kind;

// Shows the lines of one revaluation order in a browse window and drives their processing and its
// cancel. TCountResultValue copies the order number out of the shared INC3 buffer, builds the
// controls and runs LinesBrowse, which owns a LineList filtered to that order. ReadOrder reloads
// INC3 and sets the processed flag; that flag and the list's empty flag decide whether Process and
// Cancel Process can be used. The flag is only as fresh as the last ReadOrder, so it is read again
// after a processing and after a successful cancel.
enum Controls {
    LIST = 1,
    INSERT,
    CHANGE,
    DELETE,
    PROCESS,
    EXIT,
    CANCELPROCESS,
    ORDERNO,
    SUPERVISOR,
    ORDERDATE,
    SEARCHPROMPT,
    LOCATOR,
    BUTTONLOCATORCLEAR,
    SORTLIST,
    SORTBUTTON,
    SELECT,
};

struct SortEntry {
    const char* text;
    const char* field;
};
// The drop list is filled from this array and the chosen entry is mapped back by position, so one
// table serves both. The fields are the five that SetupList puts in the visible columns.
constexpr SortEntry kSortEntries[] = {
    {"Tag No", "INC2:TagNo"},
    {"Revalue No", "INC2:OrderNo"},
    {"Item ID", "INC2:ItemID"},
    {"Old Standard Cost", "INC2:oldStdCost"},
    {"New Standard Cost", "INC2:newStdCost"},
};

// The order's lines on the browse kit: paged, with its locator and header sort.
class LineList final : public FENTU::VLBSQL1 {
  public:
    explicit LineList(std::string orderNo) : orderNo_(std::move(orderNo)) {}
    FENTU::BrowseQueue queue;
    bool Empty() const { return empty_; }

    void BrowseRecordsFound() override { empty_ = false; }
    void BrowseNoRecordsFound() override { empty_ = true; }
    std::uint8_t CallUpdate(std::uint8_t action) override {
        // A new line starts from a cleared buffer holding just the order number, so that it
        // belongs to this order and passes the list's filter.
        if (action == FENTU::InsertRecord) {
            INC2.Clear();
            INC2.OrderNo = orderNo_;
        }
        // The form is handed a callback with which the list behind it can be refilled at its
        // current position.
        const std::uint8_t response =
            CallForm(action, fCountResultValue, [this] { RefillKeepingPosition(); });
        // A completed change leaves the queue alone; an insert, a delete or a change that was not
        // completed resets it.
        if (!(action == FENTU::ChangeRecord && response == FENTU::RequestCompleted)) ResetQueue();
        return response;
    }

  private:
    std::string orderNo_;
    // Starts as true, so the order counts as having nothing to process until the browse reports
    // rows.
    bool empty_ = true;
};

class LinesBrowse final : public FENTU::WINDOWMANAGER {
  public:
    // The number is copied, not moved, into orderNo_, because list_ is built from the same
    // parameter afterwards.
    LinesBrowse(window::Window& w, std::string orderNo)
        : WINDOWMANAGER(w), orderNo_(orderNo), list_(orderNo) {}

  protected:
    int InitFiles() override {
        UseTable(FENTU::Relate(INC3));
        UseTable(FENTU::Relate(INC2));
        return GoOn;
    }
    int InitWindow() override {
        // Has to come first: it sets processed_, on which the button states below depend.
        ReadOrder();
        SetupList();
        list_.SetUpdateProcedure(fCountResultValue);
        list_.InitUpdate(INSERT, CHANGE, DELETE);
        list_.InitSelect(SELECT);
        list_.InitClose(EXIT);
        list_.InitLocator(locatorText_, LOCATOR, BUTTONLOCATORCLEAR, SEARCHPROMPT, 6, "@D6-", 0,
                          locator_);
        list_.ApplyOrder(0);
        list_.SelectBrowse(1);
        // The two buttons exclude each other: an unprocessed order offers Process, a processed one
        // Cancel Process. Whether the list is empty is considered in TakeEvent, not here.
        Win().Ctl(PROCESS).Disable(processed_);
        Win().Ctl(CANCELPROCESS).Disable(!processed_);
        return GoOn;
    }
    int TakeWindowEvent() override {
        const int rc = WINDOWMANAGER::TakeWindowEvent();
        if (Event() == window::ev::OpenWindow) {
            window::Control& sort = Win().Ctl(SORTLIST);
            // Clearing first keeps the entries from doubling if the window opens again.
            sort.ClearEntries();
            for (const SortEntry& e : kSortEntries) sort.AddEntry(Translate(e.text));
        }
        return rc;
    }
    int TakeEvent() override {
        const int rc = WINDOWMANAGER::TakeEvent();
        // Set again after each event, because an insert or delete may have changed whether the
        // list has lines.
        Win().Ctl(PROCESS).Disable(list_.Empty() || processed_);
        return rc;
    }
    int TakeAccepted() override {
        const int field = Field();
        // The list gets the first look at its own controls; a nonzero result from it ends the
        // handling here. It is passed over while the window accepts all fields in one pass.
        if (!InAcceptAllPass())
            if (int rc = list_.TakeAccepted(field, Event())) return rc;
        switch (field) {
            case PROCESS:
                TProcessAdj_Revalue(orderNo_, orderDate_.Day());
                list_.ResetQueue();
                // The dialog hands back no result here, so the order row itself tells whether the
                // processing went through. If it did not, the buttons stay as they were.
                ReadOrder();
                if (processed_) {
                    Win().Ctl(PROCESS).Disable();
                    Win().Ctl(CANCELPROCESS).Disable(false);
                }
                break;
            case CANCELPROCESS:
                CancelProcess();
                break;
            case SORTBUTTON: {
                Update();
                const int entry = Win().Ctl(SORTLIST).CurrentEntry();
                // Entries count from 1 and the array from 0: entry 4, "Old Standard Cost", takes
                // kSortEntries[3] and so INC2:oldStdCost. With no entry chosen the sort stays
                // unchanged.
                if (entry >= 1 && entry <= static_cast<int>(std::size(kSortEntries)))
                    list_.ForceHeaderClick(kSortEntries[entry - 1].field);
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
        list_.Init(*this, "TCountResultValue", "SQL1");
        list_.SetActiveInvisible(true);
        list_.SetSettings(CurrentSettings());
        list_.SaveBrowseFormat(false);
        list_.SetView(FENTU::BrowseView(INCOUNTRESULT_Record::Desc()));
        list_.SetQueue(list_.queue);
        list_.SetList(LIST);
        list_.SetAlert(true);
        list_.ResetRows();
        list_.AddSelectField("INC2:OrderNo", "INC2:KEY1");
        for (const char* f :
             {"INC2:ItemID", "INC2:LocationID", "INC2:TagNo", "INC2:oldStdCost", "INC2:newStdCost"})
            list_.AddSelectField(f);
        int column = 1;
        // Columns are numbered 1 to 5 in this order, which must match the column order in the LIST
        // format string of TCountResultValue.
        for (const char* f :
             {"INC2:TagNo", "INC2:OrderNo", "INC2:ItemID", "INC2:oldStdCost", "INC2:newStdCost"})
            list_.AddQueueField(f, column++);
        // Column 0 carries the location in the queue without a visible column for it.
        list_.AddQueueField("INC2:LocationID", 0);
        // The order number is bound as a parameter rather than joined into the SQL text.
        list_.SetGlobalFilter(R"(INC2."OrderNo" = ?)", {orderNo_});
        list_.AllowSwapping(1);
    }

  private:
    // Overwrites the shared INC3 buffer, to which the window's order number, supervisor and date
    // are bound, so a reload also renews what they show.
    void ReadOrder() {
        INC3.Clear();
        INC3.OrderNo = orderNo_;
        FENTU::Access(INC3).TryFetch("KEY1");
        orderDate_ = INC3.OrderDate;
        processed_ = INC3.Process == 1;
    }
    void CancelProcess() {
        // An exception is reported as a file error and a returned text as a warning. Both leave
        // early, so the flag and the buttons keep their state; an empty optional means the cancel
        // was done.
        std::optional<std::string> refusal;
        try {
            refusal = CancelRevaluation(orderNo_);
        } catch (const std::exception& e) {
            Win().Message(e.what(), "File Error", window::Icon::Error);
            return;
        }
        if (refusal) {
            Win().Message(*refusal, "Warning", window::Icon::Exclamation);
            return;
        }
        ReadOrder();
        Win().Ctl(PROCESS).Disable(false);
        Win().Ctl(CANCELPROCESS).Disable();
    }

    std::string orderNo_;
    values::Date orderDate_;
    bool processed_ = false;
    LineList list_;
    FENTU::VLBLOCMANAGER locator_;
    values::String<200> locatorText_;
};

}  // namespace

void TCountResultValue() {
    // Copied before the window is built, since ReadOrder clears INC3 and then needs the number to
    // fetch the row again.
    const std::string orderNo(INC3.OrderNo.View());
    window::Window w("Count Result", "TCountResultValue");
    LinesBrowse wm(w, orderNo);
    w.Add(Kind::Prompt, 90).SetText("Revalue No:");
    w.Add(Kind::String, ORDERNO, "?INC3:ORDERNO").SetPicture("@s10").Bind(INC3.OrderNo);
    w.Add(Kind::Prompt, 91).SetText("Supervisor:");
    w.Add(Kind::String, SUPERVISOR, "?INC3:SUPERVISOR").SetPicture("@s25").Bind(INC3.Supervisor);
    w.Add(Kind::Prompt, 92).SetText("Revalue Date:");
    w.Add(Kind::String, ORDERDATE, "?INC3:ORDERDATE").SetPicture("@d6-").Bind(INC3.OrderDate);
    w.Add(Kind::Prompt, SEARCHPROMPT, "?SEARCHPROMPT").SetText("&Search:");
    w.Add(Kind::Entry, LOCATOR, "?LOCATOR")
        .SetPicture("@s25")
        .SetProp(window::prop::Tip, "Enter search data and press tab...");
    w.Add(Kind::Button, BUTTONLOCATORCLEAR, "?BUTTONLOCATORCLEAR")
        .SetProp(window::prop::Tip, "Clear Locator");
    w.Add(Kind::Prompt, 93).SetText("Sort By:");
    w.Add(Kind::DropList, SORTLIST, "?SORTLIST").SetFormat("160L(2)|~Sort Text~@s40@");
    w.Add(Kind::Button, SORTBUTTON, "?SORTBUTTON")
        .SetProp(window::prop::Tip,
                 "Click again for reverse sorting,\nwithout changing the sort by.");
    w.Add(Kind::List, LIST, "?LIST")
        .SetFormat(
            "44L(2)|M~Tag No~@s10@44L(2)|M~Revalue No~@s10@80L(2)|M~Item ID~@s30@"
            "80R(2)|M~Old Standard Cost~@n-21.2@80R(2)|M~New Standard Cost~@n-21.2@");
    w.Add(Kind::Button, INSERT, "?INSERT")
        .SetProp(window::prop::Icon, "Insert.gif")
        .SetProp(window::prop::Tip, "Insert new record.");
    w.Add(Kind::Button, CHANGE, "?CHANGE")
        .SetProp(window::prop::Icon, "edit.gif")
        .SetProp(window::prop::Tip, "Change current record.");
    w.Add(Kind::Button, DELETE, "?DELETE")
        .SetProp(window::prop::Icon, "delete.gif")
        .SetProp(window::prop::Tip, "Delete current record.");
    w.Add(Kind::Button, PROCESS, "?PROCESS").SetText("&Process");
    w.Add(Kind::Button, SELECT, "?SELECT").SetText("&Select").Hide();
    w.Add(Kind::Button, EXIT, "?EXIT").SetText("E&xit");
    w.Add(Kind::Button, CANCELPROCESS, "?CANCELPROCESS").SetText("&Cancel Process").Disable();
    RunWindow("TCountResultValue", wm);
}

}  // namespace ZEMBRALOKUT
