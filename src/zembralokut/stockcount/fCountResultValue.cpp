// fCountResultValue: the revaluation line form "Update the INCountResult File": the item (valued
// at standard cost) with its old cost from GetStdCost, the new cost, and the guards of saving.
#include <string>

#include "platform/values/Text.h"
#include "platform/window/Window.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/tables/CountTables.h"
#include "suite/tables/MasterTables.h"
#include "suite/tables/WorkTables.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/WindowProtocol.h"
#include "zembralokut/lookups/ItemLookups.h"
#include "zembralokut/stockcount/Revaluation.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GoOn;
using FENTU::Refused;
using window::Kind;

// Edits one revaluation line in the INC2 buffer for the order that INC3 holds. The controls are
// bound straight to INC2 and INI26, so what LineForm writes there appears at the next redisplay.
// The caller must have INC3 on the right order, because InitFiles takes its date and processed
// state once at the start. A typed item and a looked-up item both go through TakeItem, which
// fetches the old cost. TakeCompleted checks item, cost and order again before the base class
// saves.
enum Controls {
    TAGNO = 1,
    ORDERNO,
    ITEMID,
    CALLLOOKUP,
    DESCRIPTION,
    OLDCOST,
    NEWCOST,
    OK,
    CANCEL,
    HELP
};

// Also loads the item into INI26, which feeds the description on the form. The result is false
// both for an unknown item and for one with another valuation method. The method is clipped first,
// so "STD" padded with blanks still matches.
bool IsStandardCostItem() {
    INI26.Clear();
    INI26.ItemID = INC2.ItemID.View();
    return FENTU::Access(INI26).TryFetch("KEY1") == FENTU::Level_Benign &&
           values::ClipRight(INI26.ValueMtd.View()) == "STD";
}

class LineForm final : public FENTU::WINDOWMANAGER {
  public:
    using WINDOWMANAGER::WINDOWMANAGER;

  protected:
    int InitFiles() override {
        AddHistoryFile(data::Ref(INC2), 734);
        for (auto [c, f] :
             {std::pair{TAGNO, "TagNo"}, std::pair{ORDERNO, "OrderNo"}, std::pair{ITEMID, "ItemID"},
              std::pair{OLDCOST, "oldStdCost"}, std::pair{NEWCOST, "newStdCost"}})
            AddHistoryField(c, f);
        AddUpdateFile(FENTU::Access(INC2));
        SetOkControl(OK);
        SetCancelControl(CANCEL);
        for (FENTU::RELATIONMANAGER* r : {&FENTU::Relate(DUM), &FENTU::Relate(INC3),
                                          &FENTU::Relate(INC2), &FENTU::Relate(INI26)})
            UseTable(*r);
        orderNo_ = INC3.OrderNo.View();
        // Kept for TakeItem, which asks for the old cost as of the order date, not of today.
        orderDate_ = INC3.OrderDate;
        processed_ = INC3.Process == 1;
        return GoOn;
    }
    int InitWindow() override {
        SetFormCaption(*this, "fCountResultValue");
        // The lookup button is not covered here; TakeAccepted ignores it when viewing.
        if (Request() == FENTU::ViewRecord)
            for (int c : {TAGNO, ITEMID, OLDCOST, NEWCOST})
                Win().Ctl(c).SetProp(window::prop::ReadOnly, 1);
        if (Request() == FENTU::InsertRecord) {
            // Without this the description of an item read earlier would show on the empty new
            // line.
            INI26.Clear();
        } else {
            // Called for loading INI26 only; the answer does not matter until saving.
            IsStandardCostItem();
        }
        Win().Redisplay();
        return GoOn;
    }
    // The order number comes from the order and cannot be typed. The location is left blank, and
    // the form has no control for it.
    void PrimeFields() override {
        INC2.OrderNo = INC3.OrderNo.View();
        INC2.LocationID = "";
    }
    int TakeAccepted() override {
        if (Field() == ITEMID && !InAcceptAllPass()) TakeItem();
        if (Field() == CALLLOOKUP && Request() != FENTU::ViewRecord) {
            Update();
            INI26.ItemID = INC2.ItemID.View();
            // The lookup learns from this global that a record is to be picked and answers through
            // GLOBALRESPONSE. If the user picks nothing, the item of the line stays as it was.
            FENTU::GLOBALREQUEST = FENTU::SelectRecord;
            SelectItemStd();
            if (FENTU::GLOBALRESPONSE == FENTU::RequestCompleted) {
                INC2.ItemID = INI26.ItemID.View();
                TakeItem();
            }
            Win().Redisplay();
        }
        return WINDOWMANAGER::TakeAccepted();
    }
    // Viewing passes straight through. Deleting is stopped only by a processed order, since the
    // item and cost rules matter just for a line that is kept.
    int TakeCompleted() override {
        if (Request() != FENTU::ViewRecord) {
            // The processed order's documents were made from these lines: they stay as they were.
            if (processed_) {
                Win().Message("Cannot change the lines of a processed revalue order.", "Warning",
                              window::Icon::Exclamation);
                return Refused;
            }
            if (Request() != FENTU::DeleteRecord) {
                if (!IsStandardCostItem()) {
                    Win().Message("Item ID must be an item valued at standard cost.", "Warning",
                                  window::Icon::Exclamation);
                    Win().Select(ITEMID);
                    return Refused;
                }
                // Zero is allowed: 0 passes, -0.01 is refused and the focus returns to the field.
                if (INC2.newStdCost.Sign() < 0) {
                    Win().Message("New Standard Cost cannot be negative.", "Warning",
                                  window::Icon::Exclamation);
                    Win().Select(NEWCOST);
                    return Refused;
                }
            }
        }
        return WINDOWMANAGER::TakeCompleted();
    }

  private:
    // An item that is unknown or not at standard cost is wiped from the line and the focus goes
    // back to it, leaving both costs untouched.
    void TakeItem() {
        if (!IsStandardCostItem()) {
            INC2.ItemID = "";
            INI26.Clear();
            Win().Redisplay();
            Win().Select(ITEMID);
            return;
        }
        INC2.oldStdCost = Sum(StopChecks, "select DBA.GetStdCost(?, ?)",
                              {std::string(values::ClipRight(INC2.ItemID.View())), orderDate_});
        // An empty new cost is proposed as the old one: with an old cost of 12.5 a 0 becomes 12.5,
        // while a 13 already entered stays. The cast picks the plain decimal value of the field
        // for the assignment.
        if (INC2.newStdCost.IsZero())
            INC2.newStdCost = static_cast<const values::Decimal&>(INC2.oldStdCost);
        Win().Redisplay();
    }

    std::string orderNo_;
    values::Date orderDate_;
    bool processed_ = false;
};

}  // namespace

void fCountResultValue() {
    window::Window w("Update the INCountResult File", "fCountResultValue");
    LineForm wm(w);
    // Sheet, tab and prompts use ids from 50 up, clear of the Controls values 1 to 10.
    w.Add(Kind::Sheet, 50, "?SHEET");
    w.Add(Kind::Tab, 51, "?TAB:GENERAL", 50).SetText("General");
    w.Add(Kind::Prompt, 60, "", 51).SetText("Tag No:");
    w.Add(Kind::Entry, TAGNO, "?INC2:TAGNO", 51).SetPicture("@s10").Bind(INC2.TagNo);
    w.Add(Kind::Prompt, 61, "", 51).SetText("Order No:");
    // Shown but neither editable nor reached by tabbing; PrimeFields supplies the number.
    w.Add(Kind::Entry, ORDERNO, "?INC2:ORDERNO", 51)
        .SetPicture("@s10")
        .Bind(INC2.OrderNo)
        .SetProp(window::prop::ReadOnly, 1)
        .SetProp(window::prop::Skip, 1);
    w.Add(Kind::Prompt, 62, "", 51).SetText("Item ID:");
    w.Add(Kind::Entry, ITEMID, "?INC2:ITEMID", 51).SetPicture("@s30").Bind(INC2.ItemID);
    w.Add(Kind::Button, CALLLOOKUP, "?CALLLOOKUP", 51).SetText("...");
    w.Add(Kind::Prompt, 63, "", 51).SetText("Description:");
    w.Add(Kind::String, DESCRIPTION, "?INI26:DESCRIPTION", 51)
        .SetPicture("@s250")
        .Bind(INI26.Description);
    w.Add(Kind::Prompt, 64, "", 51).SetText("Old Standard Cost:");
    w.Add(Kind::Entry, OLDCOST, "?INC2:OLDSTDCOST", 51).SetPicture("@n-25.4").Bind(INC2.oldStdCost);
    w.Add(Kind::Prompt, 65, "", 51).SetText("New Standard Cost:");
    w.Add(Kind::Entry, NEWCOST, "?INC2:NEWSTDCOST", 51).SetPicture("@n-25.4").Bind(INC2.newStdCost);
    w.Add(Kind::Button, OK, "?OK").SetText("OK");
    w.Add(Kind::Button, CANCEL, "?CANCEL").SetText("Cancel");
    w.Add(Kind::Button, HELP, "?HELP").SetText("Help").Hide();
    RunWindow("fCountResultValue", wm);
}

}  // namespace ZEMBRALOKUT
