// fINCountResultLot: the form of one lot row (INCOUNTRESULTLOT) of the count result in the INC2
// buffer: the lot ID with its attributes from the lot master, the counted quantity with the
// serial-number rule, and the count result's totals that follow the lots once it is saved.
#include <string>
#include <vector>

#include "platform/sql/Connection.h"
#include "platform/values/Text.h"
#include "platform/window/Prompts.h"
#include "platform/window/Window.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/GETCONFIG.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/CountTables.h"
#include "suite/tables/MasterTables.h"
#include "suite/tables/Views.h"
#include "suite/tables/WorkTables.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/DocumentState.h"
#include "zembralokut/frame/WindowProtocol.h"
#include "zembralokut/stockcount/CountResult.h"
#include "zembralokut/stockcount/CountResultRules.h"

namespace ZEMBRALOKUT {
namespace {

using values::Decimal;
using window::Kind;
namespace ev = window::ev;
namespace prop = window::prop;

// Maintains one lot row in INC4 below the count result in INC2 and has the database renew that
// result's totals after each save. InitWindow reads item, order and period to decide what is shown
// and what is locked. Entering a lot ID fills its attributes from the lot master, and entering a
// count derives the discrepancy and the count in the second unit. TakeCompleted repeats the
// important checks before the base class writes the row. For an insert INC2 must hold the parent
// count result; otherwise the row in INC4 gives the keys.
constexpr const char* kProcName = "fINCountResultLot";

// PROMPTS has to stay last: BuildWindow numbers the text labels upward from it, so a control added
// behind it would share an id with a label.
enum Controls : int {
    INC4_ORDERNO = 1,  // ?INC4:ORDERNO
    INC4_ITEMID,       // ?INC4:ITEMID
    INC4_LOCATIONID,   // ?INC4:LOCATIONID
    INC4_LOTID,        // ?INC4:LOTID
    INC4_BALANCEQTY,   // ?INC4:BALANCEQTY
    INC4_COUNTQTY,     // ?INC4:COUNTQTY
    INC4_DISCREQTY,    // ?INC4:DISCREQTY
    INC4_MANUALREF,    // ?INC4:MANUALREF
    INC4_EXPIRED,      // ?INC4:EXPIRED
    ZQS_UNIQUE1NAME,   // ?ZQS:UNIQUE1NAME
    INC4_UNIQUEID1,    // ?INC4:UNIQUEID1
    ZQS_UNIQUE2NAME,   // ?ZQS:UNIQUE2NAME
    INC4_UNIQUEID2,    // ?INC4:UNIQUEID2
    PROMPT_COUNTQTY2,  // ?PROMPT:COUNTQTY2
    INC4_COUNTQTY2,    // ?INC4:COUNTQTY2
    UNIT2_SHOWN,       // ?LOC:UNIT2
    UNIT_SHOWN1,
    UNIT_SHOWN2,
    UNIT_SHOWN3,
    OK,      // ?OK
    CANCEL,  // ?CANCEL
    PROMPTS,
};

// The form's state lies mostly in the shared table buffers; the members add the unit texts on
// display and the last accepted lot ID.
class LotForm final : public FENTU::WINDOWMANAGER {
  public:
    explicit LotForm(window::Window& w) : WINDOWMANAGER(w) {}

    // Each holds ten characters and the terminator, matching the ten-character pictures. ReadItem
    // fills them from the item, and three controls show the same unitShown.
    values::CString<11> unitShown, unit2Shown;

  protected:
    int InitFiles() override {
        AddHistoryFile(data::Ref(INC4), 734);
        for (auto [control, field] : {std::pair{INC4_LOTID, "LotID"},
                                      {INC4_BALANCEQTY, "BalanceQty"},
                                      {INC4_COUNTQTY, "CountQty"},
                                      {INC4_DISCREQTY, "DiscreQty"},
                                      {INC4_MANUALREF, "ManualRef"},
                                      {INC4_EXPIRED, "Expired"},
                                      {INC4_UNIQUEID1, "UniqueID1"},
                                      {INC4_UNIQUEID2, "UniqueID2"},
                                      {INC4_COUNTQTY2, "CountQty2"}})
            AddHistoryField(control, field);
        AddUpdateFile(FENTU::Access(INC4));
        SetOkControl(OK);
        SetCancelControl(CANCEL);
        for (FENTU::RELATIONMANAGER* r :
             {&FENTU::Relate(DUM), &FENTU::Relate(INC3), &FENTU::Relate(INC2), &FENTU::Relate(INC4),
              &FENTU::Relate(INI26), &FENTU::Relate(INL), &FENTU::Relate(INL2), &FENTU::Relate(ZQP),
              &FENTU::Relate(ZQS), &FENTU::Relate(vINL)})
            UseTable(*r);
        return FENTU::GoOn;
    }

    // The keys come from the count result, so the new row belongs to it. ManualLot_ 1 marks the
    // row as entered by hand, which is what PrimeUpdate demands before it allows a delete.
    void PrimeFields() override {
        INC4.OrderNo = INC2.OrderNo;
        INC4.ItemID = INC2.ItemID;
        INC4.LocationID = INC2.LocationID;
        INC4.ManualLot_ = 1;
    }

    // Stops a change or delete before the form is used. An insert into a processed order is not
    // refused here; InitWindow disables OK for it instead.
    int PrimeUpdate() override {
        if (int rc = WINDOWMANAGER::PrimeUpdate()) return rc;
        if (Request() != FENTU::InsertRecord && Request() != FENTU::ViewRecord) {
            INC3.OrderNo = INC4.OrderNo;
            // The order is read from the row's own number, not from whatever INC3 held before.
            // Only an order that is found with Process 1 refuses.
            if (FENTU::Access(INC3).TryFetch("KEY1") == FENTU::Level_Benign && INC3.Process == 1) {
                Win().Message("Cannot change the lots of a processed stock take.", "Warning",
                              window::Icon::Exclamation);
                return FENTU::Refused;
            }
        }
        // Rows the database made belong to the count list and stay.
        if (Request() == FENTU::DeleteRecord && INC4.ManualLot_ != 1) {
            Win().Message("Cannot delete existing Lot ID/Serial Number.", "Warning",
                          window::Icon::Exclamation);
            return FENTU::Refused;
        }
        return FENTU::GoOn;
    }

    // ReadItem has to run first, because the second unit and the serial-number rule below both
    // depend on INI26.
    int InitWindow() override {
        window::Window& w = Win();
        ReadItem();
        // An item without a second unit hides its prompt, its count and its unit text together.
        const bool second = !INI26.Unit2.SqlText().empty();
        for (int c : {PROMPT_COUNTQTY2, INC4_COUNTQTY2, UNIT2_SHOWN}) w.Ctl(c).Hide(!second);
        // A new row takes the number from its parent, an existing one from itself. The order read
        // here also supplies the period for the lot search in LotAccepted.
        INC3.OrderNo = Request() == FENTU::InsertRecord ? INC2.OrderNo.View() : INC4.OrderNo.View();
        FENTU::Access(INC3).TryFetch("KEY1");
        if (Request() == FENTU::InsertRecord) {
            PrimeLotRow();
            if (INC3.Process == 1) w.Ctl(OK).Disable();
        } else if (Request() == FENTU::ChangeRecord) {
            ZQP.Clear();
            ZQP.PeriodID = FENTU::GLO.CURRENTPERIOD.Get();
            const bool found = FENTU::Access(ZQP).TryFetch("KEY1") == FENTU::Level_Benign;
            LockFacts facts;
            facts.processed = INC3.Process != 0;
            // If the current period has no row, its status counts as 0 in the lock check.
            facts.periodStatus = found ? ZQP.INStatus : std::int16_t{0};
            // A locked order can still be opened and looked at, but OK is disabled and cancelling
            // becomes plain.
            if (DocumentLocked(DocumentKind::CountOrder, facts)) {
                w.Ctl(OK).Disable();
                SetCancelAction(CancelAction::Plain);
            }
            // With the stored ID remembered, LotAccepted sees an unchanged lot and leaves the
            // row's attributes alone.
            lastLot_ = values::Clip(INC4.LotID.View());
            // The lot ID is part of the row's key and is fixed once the row exists, as are the
            // unique IDs that go with it.
            for (int c : {INC4_LOTID, INC4_UNIQUEID1, INC4_UNIQUEID2})
                w.Ctl(c).SetProp(prop::ReadOnly, 1);
        }
        ZQS.Clear();
        // The names of the two unique IDs are read from the row with ID 1; TakeCompleted reads the
        // same row again before saving.
        ZQS.ID = 1;
        FENTU::Access(ZQS).TryFetch("KEY1");
        const bool serial = INI26.Lot_ == 2;
        // A unique ID appears only if it has a name and the item is kept by serial number (Lot_
        // 2). With only the first name set, a serial item shows the first pair and hides the
        // second; an item with another Lot_ value shows neither.
        w.Ctl(ZQS_UNIQUE1NAME).Hide(ZQS.Unique1Name.SqlText().empty() || !serial);
        w.Ctl(INC4_UNIQUEID1).Hide(ZQS.Unique1Name.SqlText().empty() || !serial);
        w.Ctl(ZQS_UNIQUE2NAME).Hide(ZQS.Unique2Name.SqlText().empty() || !serial);
        w.Ctl(INC4_UNIQUEID2).Hide(ZQS.Unique2Name.SqlText().empty() || !serial);
        // The setting "4" gives four decimals; any other value, including the default "G", gives
        // two.
        const char* picture =
            FENTU::GETCONFIG("4", "G", "G", "IN_QtyFormat") == "4" ? "@n-25.4" : "@n-21.2";
        for (int c : {INC4_BALANCEQTY, INC4_COUNTQTY, INC4_DISCREQTY, INC4_COUNTQTY2})
            w.Ctl(c).SetPicture(picture);
        return FENTU::GoOn;
    }

    int TakeAccepted() override;
    int TakeCompleted() override;

  private:
    bool Serial() const { return INI26.Lot_ == 2; }
    // Clearing first means an item that is not found leaves blank units and no serial rule, not
    // those of the item read before.
    void ReadItem() {
        INI26.Clear();
        INI26.ItemID = Request() == FENTU::InsertRecord ? INC2.ItemID.View() : INC4.ItemID.View();
        FENTU::Access(INI26).TryFetch("KEY1");
        unitShown = INI26.Inventory_Unit;
        unit2Shown = INI26.Unit2;
    }
    void PrimeLotRow() {
        INC4.OrderNo = INC2.OrderNo;
        INC4.ItemID = INC2.ItemID;
        INC4.LocationID = INC2.LocationID;
        ReadItem();
        // With no lot accepted yet, the first ID typed counts as a change and is looked up, while
        // leaving the field blank does nothing.
        lastLot_.clear();
    }

    int LotAccepted();

    // The lot ID last accepted, clipped. It tells a real change from a mere pass through the field
    // and is what a refused entry falls back to.
    std::string lastLot_;
};

// Looks the lot up and either copies its attributes or opens them for entry.
int LotForm::LotAccepted() {
    window::Window& w = Win();
    const std::string lot = values::Clip(INC4.LotID.View());
    // Without this early return, tabbing through the field would overwrite expiry date, reference
    // and unique IDs typed for a new lot.
    if (lot == lastLot_) return FENTU::GoOn;
    // The lot is looked for under item, the order's period, location and lot ID, so one known only
    // at another location counts as new here.
    INL2.Clear();
    INL2.ItemID = INC4.ItemID.View();
    INL2.PeriodID = INC3.PeriodID;
    INL2.LocationID = INC4.LocationID.View();
    INL2.LotID = lot;
    const bool known = FENTU::Access(INL2).TryFetch("KEY1") == FENTU::Level_Benign;
    if (known) {
        // A lot may stand only once in the count list of an order, item and location. If "A1" was
        // accepted and "A2" is typed but already listed, the message appears and the field goes
        // back to "A1".
        if (Exists(StopChecks,
                   "select 1 where exists (select 1 from DBA.INCountResultLot where OrderNo = ? "
                   "and ItemID = ? and LocationID = ? and LotID = ?)",
                   {values::Clip(INC4.OrderNo.View()), values::Clip(INC4.ItemID.View()),
                    values::Clip(INC4.LocationID.View()), lot})) {
            w.Message("Lot ID = " + lot + " for this item is already exist.", "Warning",
                      window::Icon::Exclamation);
            INC4.LotID = lastLot_;
            w.Select(INC4_LOTID);
            w.Redisplay();
            return FENTU::Refused;
        }
        INC4.Expired = INL2.Expired;
        INC4.UniqueID1 = INL2.UniqueID1;
        INC4.UniqueID2 = INL2.UniqueID2;
        INC4.ManualRef = INL2.ManualRef;
    } else {
        // The attributes are emptied so that those of a lot entered before do not stay with the
        // new one.
        INC4.Expired = values::Date();
        INC4.UniqueID1.Clear();
        INC4.UniqueID2.Clear();
        INC4.ManualRef.Clear();
    }
    // A known lot keeps the attributes of the master and they cannot be edited; a new lot has
    // none, so the fields are opened for typing.
    for (int c : {INC4_EXPIRED, INC4_UNIQUEID1, INC4_UNIQUEID2, INC4_MANUALREF})
        w.Ctl(c).SetProp(prop::ReadOnly, known ? 1 : 0);
    // Set only after the lot has passed, so a refused ID never becomes the value to fall back to.
    lastLot_ = lot;
    w.Redisplay();
    return FENTU::GoOn;
}

// The base class goes first, and a non-zero result from it ends the handling.
int LotForm::TakeAccepted() {
    const int field = Field();
    if (int rc = WINDOWMANAGER::TakeAccepted()) return rc;
    // When all controls are accepted together on saving, the lookup and the calculations are
    // skipped; TakeCompleted does its own checks and computes the discrepancy again.
    if (InAcceptAllPass()) return FENTU::GoOn;
    switch (field) {
        case INC4_LOTID:
            return LotAccepted();
        case INC4_COUNTQTY:
            // One serial number stands for one piece: a count of 1 passes, a count of 2 is set
            // back to 0 and refused.
            if (Serial() && INC4.CountQty > Decimal::FromInt(1)) {
                Win().Message("Cannot have more than one quantity for each serial number.",
                              "Warning", window::Icon::Exclamation);
                INC4.CountQty = 0;
                Win().Select(INC4_COUNTQTY);
                Win().Redisplay();
                return FENTU::Refused;
            }
            INC4.DiscreQty = Discrepancy(INC4.CountQty, INC4.BalanceQty);
            // Each accepted count replaces the second one, converted through the item's unit set.
            // A second count typed afterwards stays until the first is accepted again, since
            // saving does not recompute it.
            INC4.CountQty2 = LotSecondCount(
                {values::Clip(INI26.UnitSetID.View()), values::Clip(INI26.Inventory_Unit.View()),
                 values::Clip(INI26.Unit2.View())},
                INC4.CountQty);
            Win().Redisplay();
            break;
        default:
            break;
    }
    return FENTU::GoOn;
}

// A view closes without writing. A delete skips the input checks but still renews the totals,
// because the count result has lost one of its lots.
int LotForm::TakeCompleted() {
    window::Window& w = Win();
    // Holds pointers to the column literals named below, which live as long as the program, so
    // they are still valid after the save.
    std::vector<const char*> unusedUniqueIDs;
    if (Request() == FENTU::ViewRecord) {
        w.Post(ev::CloseWindow);
        return FENTU::GoOn;
    }
    if (Request() != FENTU::DeleteRecord) {
        // The ID is part of the key, so a blank one is refused; the form shows no message and only
        // moves the focus there.
        if (INC4.LotID.SqlText().empty()) {
            w.Select(INC4_LOTID);
            return FENTU::Refused;
        }
        // A serial count above 1 also stops here, however the value got in.
        if (Serial() && INC4.CountQty > Decimal::FromInt(1)) {
            w.Message("Cannot have more than one quantity for each serial number.", "Warning",
                      window::Icon::Exclamation);
            w.Select(INC4_COUNTQTY);
            return FENTU::Refused;
        }
        ZQS.Clear();
        ZQS.ID = 1;
        FENTU::Access(ZQS).TryFetch("KEY1");
        const bool serial = Serial();
        // The value is a reference into INC4, so clearing it in the loop changes the row about to
        // be saved.
        struct Unique {
            bool named;
            values::CString<31>& value;
            int control;
            const char* column;
        };
        for (Unique u : {Unique{!ZQS.Unique1Name.SqlText().empty(), INC4.UniqueID1, INC4_UNIQUEID1,
                                "UniqueID1"},
                         Unique{!ZQS.Unique2Name.SqlText().empty(), INC4.UniqueID2, INC4_UNIQUEID2,
                                "UniqueID2"}}) {
            // Example: a serial item with only the first name set must have UniqueID1 filled,
            // while UniqueID2 is emptied here and becomes NULL after the save.
            if (u.named && serial) {
                if (u.value.SqlText().empty()) {
                    w.Select(u.control);
                    return FENTU::Refused;
                }
            } else {
                u.value.Clear();
                unusedUniqueIDs.push_back(u.column);
            }
        }
        // Computed again because the balance and the count must agree with the saved discrepancy
        // even if the count field was never accepted by itself.
        INC4.DiscreQty = Discrepancy(INC4.CountQty, INC4.BalanceQty);
    }
    // The parent's keys are copied before the base class runs, so the total call names the right
    // count result even after a delete, whatever the buffer then holds.
    const std::string order = values::Clip(INC4.OrderNo.View()),
                      item = values::Clip(INC4.ItemID.View()),
                      location = values::Clip(INC4.LocationID.View());
    // A non-zero result ends here, so neither the NULL correction nor the new totals run on a save
    // that did not go through.
    if (int rc = WINDOWMANAGER::TakeCompleted()) return rc;
    // A unique ID the lot does not use is no value at all: NULL, not an empty text (the buffer
    // holds no NULL, so the saved row is corrected here).
    for (const char* column : unusedUniqueIDs)
        Execute(NumberCarrier(), FileErrorChecks,
                std::string("update DBA.INCountResultLot set ") + column +
                    " = NULL where OrderNo = ? and ItemID = ? and LocationID = ? and LotID = ?",
                {order, item, location, values::Clip(INC4.LotID.View())});
    // The count result follows its lots.
    Execute(NumberCarrier(), FileErrorChecks, "NoResultCall DBA.IN_CountResult_LotTotal(?, ?, ?)",
            {order, item, location});
    return FENTU::GoOn;
}

// Binds the controls to the INC4 and ZQS buffers and to the form's unit texts, so code that writes
// to those only needs a redisplay.
void BuildWindow(window::Window& w, LotForm& f) {
    int prompt = PROMPTS;
    // Takes the next free id for each label, so labels can be added without touching the enum.
    auto label = [&](const char* text) { w.Add(Kind::Prompt, prompt++).SetText(text); };
    label("Order No:");
    w.Add(Kind::String, INC4_ORDERNO, "?INC4:ORDERNO").SetPicture("@s10").Bind(INC4.OrderNo);
    label("Item ID:");
    w.Add(Kind::String, INC4_ITEMID, "?INC4:ITEMID").SetPicture("@s30").Bind(INC4.ItemID);
    label("Location ID:");
    w.Add(Kind::String, INC4_LOCATIONID, "?INC4:LOCATIONID")
        .SetPicture("@s10")
        .Bind(INC4.LocationID);
    label("Lot ID:");
    w.Add(Kind::Entry, INC4_LOTID, "?INC4:LOTID").SetPicture("@s30").Bind(INC4.LotID);
    label("Balance Qty:");
    // Read-only and left out of the tab order, as the balance is what the count is compared with.
    w.Add(Kind::Entry, INC4_BALANCEQTY, "?INC4:BALANCEQTY")
        .SetProp(prop::ReadOnly, 1)
        .SetProp(prop::Skip, 1)
        .Bind(INC4.BalanceQty);
    w.Add(Kind::String, UNIT_SHOWN1).SetPicture("@s10").Bind(f.unitShown);
    label("Count Qty:");
    // Gets no picture here; InitWindow sets it for all four quantities from the configured number
    // of decimals.
    w.Add(Kind::Entry, INC4_COUNTQTY, "?INC4:COUNTQTY").Bind(INC4.CountQty);
    w.Add(Kind::String, UNIT_SHOWN2).SetPicture("@s10").Bind(f.unitShown);
    label("Discrepancy Qty:");
    w.Add(Kind::Entry, INC4_DISCREQTY, "?INC4:DISCREQTY")
        .SetProp(prop::ReadOnly, 1)
        .SetProp(prop::Skip, 1)
        .Bind(INC4.DiscreQty);
    w.Add(Kind::String, UNIT_SHOWN3).SetPicture("@s10").Bind(f.unitShown);
    label("Manual Ref:");
    w.Add(Kind::Entry, INC4_MANUALREF, "?INC4:MANUALREF").SetPicture("@s25").Bind(INC4.ManualRef);
    label("Expired Date:");
    w.Add(Kind::Entry, INC4_EXPIRED, "?INC4:EXPIRED").SetPicture("@d6-").Bind(INC4.Expired);
    // The caption of a unique ID is data from ZQS, not fixed text, which is why it is a bound
    // string and not a label.
    w.Add(Kind::String, ZQS_UNIQUE1NAME, "?ZQS:UNIQUE1NAME")
        .SetPicture("@s25")
        .Bind(ZQS.Unique1Name);
    w.Add(Kind::Entry, INC4_UNIQUEID1, "?INC4:UNIQUEID1").SetPicture("@s30").Bind(INC4.UniqueID1);
    w.Add(Kind::String, ZQS_UNIQUE2NAME, "?ZQS:UNIQUE2NAME")
        .SetPicture("@s25")
        .Bind(ZQS.Unique2Name);
    w.Add(Kind::Entry, INC4_UNIQUEID2, "?INC4:UNIQUEID2").SetPicture("@s30").Bind(INC4.UniqueID2);
    w.Add(Kind::Prompt, PROMPT_COUNTQTY2, "?PROMPT:COUNTQTY2").SetText("Count Qty 2:");
    w.Add(Kind::Entry, INC4_COUNTQTY2, "?INC4:COUNTQTY2").Bind(INC4.CountQty2);
    w.Add(Kind::String, UNIT2_SHOWN, "?LOC:UNIT2").SetPicture("@s10").Bind(f.unit2Shown);
    w.Add(Kind::Button, OK, "?OK").SetText("OK");
    w.Add(Kind::Button, CANCEL, "?CANCEL").SetText("Cancel");
}

}  // namespace

void fINCountResultLot() {
    // The window is declared before the form that refers to it and so outlives it.
    window::Window w("Lot/Serialization", kProcName);
    LotForm form(w);
    BuildWindow(w, form);
    // The caption depends on whether a row is added, changed, viewed or deleted; without one the
    // window keeps "Lot/Serialization".
    if (auto caption = FormCaption(kProcName, FENTU::GLOBALREQUEST)) w.SetCaption(*caption);
    RunWindow(kProcName, form);
}

}  // namespace ZEMBRALOKUT
