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
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/tables/CountTables.h"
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
};

const char* const kSortColumns[] = {"OrderNo", "OrderDate", "Supervisor"};

class OrderList final : public FENTU::QueueList {
  public:
    explicit OrderList(std::int32_t period)
        : QueueList(
              LIST, [this] { return Fill(); }, [](const window::ListRow& r) { Load(r); }),
          period_(period) {}

    std::string order = "OrderNo";
    bool Empty() const { return empty_; }

    std::uint8_t CallUpdate(std::uint8_t action) override {
        const std::uint8_t response =
            CallForm(action, fRevalueStdCost, [this] { RefillKeepingPosition(); });
        return response;
    }

  private:
    std::vector<window::ListRow> Fill() {
        std::vector<window::ListRow> rows;
        const sql::Result r = FENTU::Connection().Execute(
            "select OrderNo, OrderDate, Supervisor from DBA.INCountOrder where "
            "coalesce(Revalue_, 0) = 1 and PeriodID = ? order by " +
                order + ", OrderNo",
            {std::int64_t{period_}});
        const values::Picture d6("@d6-");
        for (const sql::Row& row : r.rows)
            rows.push_back(
                {{sql::AsText(row[0]), d6.Format(sql::AsDate(row[1])), sql::AsText(row[2])},
                 {sql::AsText(row[0])}});
        empty_ = rows.empty();
        return rows;
    }
    static void Load(const window::ListRow& r) {
        INC3.Clear();
        INC3.OrderNo = r.hidden.at(0);
        FENTU::Access(INC3).TryFetch("KEY1");
    }

    std::int32_t period_;
    bool empty_ = true;
};

class RevalueBrowse final : public FENTU::WINDOWMANAGER {
  public:
    explicit RevalueBrowse(window::Window& w)
        : WINDOWMANAGER(w), list_(FENTU::GLO.CURRENTPERIOD.Get()) {
        AddItem(list_);
    }

  protected:
    int InitFiles() override {
        UseTable(FENTU::Relate(INC3));
        UseTable(FENTU::Relate(INC2));
        return GoOn;
    }
    int InitWindow() override {
        list_.InitUpdate(INSERT, CHANGE, DELETE);
        window::Control& sort = Win().Ctl(SORTLIST);
        for (const char* e : {"Order No", "Order Date", "Supervisor"}) sort.AddEntry(Translate(e));
        return GoOn;
    }
    int TakeWindowEvent() override {
        ReportEntryWindowEvent(Event());
        if (Event() == window::ev::RefreshLists) list_.RefillKeepingPosition();
        return WINDOWMANAGER::TakeWindowEvent();
    }
    int TakeEvent() override {
        const int rc = WINDOWMANAGER::TakeEvent();
        SetButtons();
        return rc;
    }
    int TakeAccepted() override {
        switch (Field()) {
            case PREPARE:
                Update();
                TPrepareRevalue(INC3.OrderNo.View(), INC3.OrderDate.Day());
                list_.RefillKeepingPosition();
                break;
            case VIEWRESULT:
                Update();
                TCountResultValue();
                list_.RefillKeepingPosition();
                break;
            case PRINT:
                PrintRevalueStdCost(INC3.OrderNo.View());
                break;
            case SORTBUTTON: {
                const int entry = Win().Ctl(SORTLIST).CurrentEntry();
                if (entry >= 1 && entry <= 3) list_.order = kSortColumns[entry - 1];
                list_.Reset(true);
                break;
            }
            case EXIT:
                Win().Post(window::ev::CloseWindow);
                break;
            default:
                break;
        }
        return WINDOWMANAGER::TakeAccepted();
    }

  private:
    void SetButtons() {
        const bool empty = list_.Empty();
        Win().Ctl(PREPARE).Disable(empty);
        bool hasLines = false;
        if (!empty)
            hasLines = sql::AsInt(FENTU::Connection().Scalar(
                           "select count(*) from DBA.INCountResult where OrderNo = ?",
                           {std::string(INC3.OrderNo.View())})) > 0;
        Win().Ctl(VIEWRESULT).Disable(!hasLines);
    }

    OrderList list_;
};

}  // namespace

void TRevalueStdCost() {
    window::Window w("Revalue with Standard Cost", "TRevalueStdCost");
    RevalueBrowse wm(w);
    w.Add(Kind::Prompt, 100).SetText("Sort By:");
    w.Add(Kind::DropList, SORTLIST, "?SORTLIST");
    w.Add(Kind::Button, SORTBUTTON, "?SORTBUTTON")
        .SetProp(window::prop::Tip,
                 "Click again for reverse sorting,\nwithout changing the sort by.");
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
