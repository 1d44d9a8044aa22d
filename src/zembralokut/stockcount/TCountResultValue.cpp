// TCountResultValue: the browse "Count Result" of one revaluation order's lines, with its line
// form, processing and the cancel of a processing. The line form and the processing dialog are
// their own files; taking the documents back is CancelRevaluation's.
#include <string>

#include "platform/values/Picture.h"
#include "platform/window/Window.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/tables/CountTables.h"
#include "zembralokut/frame/WindowProtocol.h"
#include "zembralokut/stockcount/Revaluation.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GoOn;
using window::Kind;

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
    ORDERDATE
};

class LineList final : public FENTU::QueueList {
  public:
    explicit LineList(std::string orderNo)
        : QueueList(
              LIST, [this] { return Fill(); }, [](const window::ListRow& r) { Load(r); }),
          orderNo_(std::move(orderNo)) {}
    bool Empty() const { return empty_; }
    std::uint8_t CallUpdate(std::uint8_t action) override {
        if (action == FENTU::InsertRecord) {
            INC2.Clear();
            INC2.OrderNo = orderNo_;
        }
        return CallForm(action, fCountResultValue, [this] { RefillKeepingPosition(); });
    }

  private:
    std::vector<window::ListRow> Fill() {
        std::vector<window::ListRow> rows;
        const sql::Result r = FENTU::Connection().Execute(
            "select TagNo, OrderNo, ItemID, coalesce(oldStdCost, 0), coalesce(newStdCost, 0), "
            "LocationID from DBA.INCountResult where OrderNo = ? order by TagNo, ItemID",
            {orderNo_});
        const values::Picture cost("@n-21.2");
        for (const sql::Row& row : r.rows)
            rows.push_back(
                {{sql::AsText(row[0]), sql::AsText(row[1]), sql::AsText(row[2]),
                  cost.Format(sql::AsDecimal(row[3])), cost.Format(sql::AsDecimal(row[4]))},
                 {sql::AsText(row[1]), sql::AsText(row[2]), sql::AsText(row[5])}});
        empty_ = rows.empty();
        return rows;
    }
    static void Load(const window::ListRow& r) {
        INC2.Clear();
        INC2.OrderNo = r.hidden.at(0);
        INC2.ItemID = r.hidden.at(1);
        INC2.LocationID = r.hidden.at(2);
        FENTU::Access(INC2).TryFetch("KEY1");
    }
    std::string orderNo_;
    bool empty_ = true;
};

class LinesBrowse final : public FENTU::WINDOWMANAGER {
  public:
    LinesBrowse(window::Window& w, std::string orderNo)
        : WINDOWMANAGER(w), orderNo_(orderNo), list_(orderNo) {
        AddItem(list_);
    }

  protected:
    int InitFiles() override {
        UseTable(FENTU::Relate(INC3));
        UseTable(FENTU::Relate(INC2));
        return GoOn;
    }
    int InitWindow() override {
        ReadOrder();
        list_.InitUpdate(INSERT, CHANGE, DELETE);
        Win().Ctl(PROCESS).Disable(processed_);
        Win().Ctl(CANCELPROCESS).Disable(!processed_);
        return GoOn;
    }
    int TakeEvent() override {
        const int rc = WINDOWMANAGER::TakeEvent();
        Win().Ctl(PROCESS).Disable(list_.Empty() || processed_);
        return rc;
    }
    int TakeAccepted() override {
        switch (Field()) {
            case PROCESS:
                TProcessAdj_Revalue(orderNo_, orderDate_.Day());
                list_.RefillKeepingPosition();
                ReadOrder();
                if (processed_) {
                    Win().Ctl(PROCESS).Disable();
                    Win().Ctl(CANCELPROCESS).Disable(false);
                }
                break;
            case CANCELPROCESS:
                CancelProcess();
                break;
            case EXIT:
                Win().Post(window::ev::CloseWindow);
                break;
            default:
                break;
        }
        return WINDOWMANAGER::TakeAccepted();
    }

  private:
    void ReadOrder() {
        INC3.Clear();
        INC3.OrderNo = orderNo_;
        FENTU::Access(INC3).TryFetch("KEY1");
        orderDate_ = INC3.OrderDate;
        processed_ = INC3.Process == 1;
    }
    void CancelProcess() {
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
};

}  // namespace

void TCountResultValue() {
    const std::string orderNo(INC3.OrderNo.View());
    window::Window w("Count Result", "TCountResultValue");
    LinesBrowse wm(w, orderNo);
    w.Add(Kind::Prompt, 90).SetText("Revalue No:");
    w.Add(Kind::String, ORDERNO, "?INC3:ORDERNO").SetPicture("@s10").Bind(INC3.OrderNo);
    w.Add(Kind::Prompt, 91).SetText("Supervisor:");
    w.Add(Kind::String, SUPERVISOR, "?INC3:SUPERVISOR").SetPicture("@s25").Bind(INC3.Supervisor);
    w.Add(Kind::Prompt, 92).SetText("Revalue Date:");
    w.Add(Kind::String, ORDERDATE, "?INC3:ORDERDATE").SetPicture("@d6-").Bind(INC3.OrderDate);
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
    w.Add(Kind::Button, EXIT, "?EXIT").SetText("E&xit");
    w.Add(Kind::Button, CANCELPROCESS, "?CANCELPROCESS").SetText("&Cancel Process").Disable();
    RunWindow("TCountResultValue", wm);
}

}  // namespace ZEMBRALOKUT
