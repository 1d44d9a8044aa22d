// FCountResult: the form of one count result (INCOUNTRESULT row) of the order in the INC3
// buffer: item and location with their checks, the book balance, the counts in both units, and
// for a lot-tracked pair the lot rows the database makes, edited in fINCountResultLot.
#include <string>

#include "platform/sql/Connection.h"
#include "platform/values/Text.h"
#include "platform/window/Prompts.h"
#include "platform/window/Window.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/GETCONFIG.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/VLBSQL1.h"
#include "suite/tables/CountTables.h"
#include "suite/tables/MasterTables.h"
#include "suite/tables/WorkTables.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/Library.h"
#include "zembralokut/frame/ModuleValues.h"
#include "zembralokut/frame/RightsGuard.h"
#include "zembralokut/frame/WindowProtocol.h"
#include "zembralokut/lookups/ItemLookups.h"
#include "zembralokut/stockcount/CountResult.h"
#include "zembralokut/stockcount/CountResultRules.h"

namespace ZEMBRALOKUT {
namespace {

using values::Decimal;
using window::Kind;
namespace ev = window::ev;
namespace prop = window::prop;

constexpr const char* kProcName = "FCountResult";
// The numbers in Governed are positions in this list counted from 1: Insert is 2, Change 3 and
// Delete 4. Moving a name here means changing those numbers too.
constexpr const char* kRightList = "Access|Insert|Change|Delete||||||||||||||||||||||||||||";

// BuildWindow computes some of these ids: UNIT1 + i and UNIT4 + i for i from 0 to 2, and prompts
// counting up from PROMPTS. Each unit triple must therefore stay consecutive, and PROMPTS must
// stay last so that no prompt takes a named control's id.
enum Controls : int {
    INC2_TAGNO = 1,     // ?INC2:TAGNO
    INC2_ORDERNO,       // ?INC2:ORDERNO
    INC2_ITEMID,        // ?INC2:ITEMID
    CALLLOOKUP,         // ?CALLLOOKUP
    INI26_DESCRIPTION,  // ?INI26:DESCRIPTION
    INC2_LOCATIONID,    // ?INC2:LOCATIONID
    CALLLOOKUP_2,       // ?CALLLOOKUP:2
    INC2_BALANCEQTY,    // ?INC2:BALANCEQTY
    INC2_COUNTQTY,      // ?INC2:COUNTQTY
    INC2_DISCREQTY,     // ?INC2:DISCREQTY
    UNIT1,
    UNIT2,
    UNIT3,             // the inventory unit beside the three quantities
    GROUPUNIT2,        // ?GROUPUNIT2, the second-unit group
    INC2_BALANCEQTY2,  // ?INC2:BALANCEQTY2
    INC2_COUNTQTY2,    // ?INC2:COUNTQTY2
    INC2_DISCREQTY2,   // ?INC2:DISCREQTY2
    UNIT4,
    UNIT5,
    UNIT6,
    GROUPLOT,     // ?GROUPLOT, " Lot/Serialization "
    LIST,         // ?LIST, the lot rows
    GROUPINSERT,  // ?GROUPINSERT
    INSERT,       // ?INSERT
    GROUPCHANGE,  // ?GROUPCHANGE
    CHANGE,       // ?CHANGE
    GROUPDELETE,  // ?GROUPDELETE
    DELETE,       // ?DELETE
    OK,           // ?OK
    CANCEL,       // ?CANCEL
    PROMPTS,
};

std::vector<RightControl> Governed() {
    return {{INSERT, 2, RightEffect::Disable}, {GROUPINSERT, 2, RightEffect::Disable},
            {CHANGE, 3, RightEffect::Disable}, {GROUPCHANGE, 3, RightEffect::Disable},
            {DELETE, 4, RightEffect::Disable}, {GROUPDELETE, 4, RightEffect::Disable}};
}

class ResultForm;

// The lot list inside the form. It hands its update requests to the form, because the result row
// has to be stored before a lot row is inserted or changed.
class LotRows final : public FENTU::VLBSQL1 {
  public:
    explicit LotRows(ResultForm& f) : form_(f) {}
    FENTU::BrowseQueue queue;
    std::uint8_t CallUpdate(std::uint8_t action) override;
    void RefillSamePosition() { RefillKeepingPosition(); }

  private:
    ResultForm& form_;
};

// The form edits the INC2 buffer directly. Two pieces of state steer it: INGlo.CountResultStored
// tells whether the row is already in the database, possibly before OK is pressed, and item_ with
// location_ hold the last accepted pair, which is needed to restore a refused entry and to delete
// the row stored for a previous pair.
class ResultForm final : public GuardedWindow {
  public:
    explicit ResultForm(window::Window& w)
        : GuardedWindow(w, kProcName, kRightList, Governed()), lots_(*this) {
        // The test reads processed_ when it runs, not when it is added, so the value InitFiles
        // sets later takes effect. On a processed order it disables OK and the three lot buttons.
        rights.AddTest([this](RightsGuard&, window::Window& win) {
            if (!processed_) return;
            for (int c : {OK, INSERT, CHANGE, DELETE}) win.Ctl(c).Disable();
        });
    }

    values::CString<11> unitShown, unit2Shown;
    std::uint8_t LotUpdate(std::uint8_t action);

  protected:
    // The tables are put in use before INC3 is read, and the processed test needs that read. An
    // insert on a processed order is refused here, before InitWindow asks for a tag number.
    int InitFiles() override {
        AddHistoryFile(data::Ref(INC2), 734);
        for (auto [control, field] : {std::pair{INC2_TAGNO, "TagNo"},
                                      {INC2_ORDERNO, "OrderNo"},
                                      {INC2_ITEMID, "ItemID"},
                                      {INC2_LOCATIONID, "LocationID"},
                                      {INC2_BALANCEQTY, "BalanceQty"},
                                      {INC2_COUNTQTY, "CountQty"},
                                      {INC2_DISCREQTY, "DiscreQty"},
                                      {INC2_BALANCEQTY2, "BalanceQty2"},
                                      {INC2_COUNTQTY2, "CountQty2"},
                                      {INC2_DISCREQTY2, "DiscreQty2"}})
            AddHistoryField(control, field);
        AddUpdateFile(FENTU::Access(INC2));
        SetOkControl(OK);
        SetCancelControl(CANCEL);
        for (FENTU::RELATIONMANAGER* r :
             {&FENTU::Relate(DUM), &FENTU::Relate(INC3), &FENTU::Relate(INC2), &FENTU::Relate(INC4),
              &FENTU::Relate(INI26), &FENTU::Relate(INL), &FENTU::Relate(INW)})
            UseTable(*r);
        // The order as stored: its date, site, entity and whether it is processed.
        if (FENTU::Access(INC3).TryFetch("KEY1") == FENTU::Level_Benign)
            processed_ = INC3.Process == 1;
        if (processed_ && Request() == FENTU::InsertRecord) {
            Win().Message("Cannot add count results to a processed stock take.", "Warning",
                          window::Icon::Exclamation);
            return FENTU::RefuseOpen;
        }
        return FENTU::GoOn;
    }

    void PrimeFields() override { INC2.OrderNo = INC3.OrderNo; }

    // Prepares the buffers for the request first, since the lot list set up near the end takes its
    // filter from the INC2 keys and the starting field depends on the request.
    int InitWindow() override {
        window::Window& w = Win();
        switch (Request()) {
            case FENTU::InsertRecord:
                // Nothing is stored for a new row yet. StoreRow inserts while this is 0 and
                // updates afterwards.
                INGlo.CountResultStored = std::int16_t{0};
                item_.clear();
                location_.clear();
                INC2.ItemID.Clear();
                INC2.LocationID.Clear();
                INI26.Clear();
                for (auto* q : {&INC2.BalanceQty, &INC2.CountQty, &INC2.DiscreQty,
                                &INC2.BalanceQty2, &INC2.CountQty2, &INC2.DiscreQty2})
                    *q = 0;
                // A failed read of the tag number does not close the form: the error is shown and
                // the tag becomes "0000000000".
                try {
                    INC2.TagNo = TagText(NextTagNumber(INC2.OrderNo.View()));
                } catch (const sql::SqlError& e) {
                    w.Message(e.what(), "File Error", window::Icon::Error);
                    INC2.TagNo = TagText(0);
                }
                PlainLayout();
                break;
            case FENTU::ChangeRecord:
            case FENTU::DeleteRecord:
                // The item and location identify the stored row, so they stay fixed for a change
                // or delete; another pair needs a new row.
                for (int c : {INC2_ITEMID, CALLLOOKUP, INC2_LOCATIONID, CALLLOOKUP_2})
                    w.Ctl(c).Disable();
                INGlo.CountResultStored = std::int16_t{1};
                item_ = values::Clip(INC2.ItemID.View());
                location_ = values::Clip(INC2.LocationID.View());
                // Both reads must come before the LotTracked test, which takes the item's lot
                // setting from INI26 and the location's from INL.
                ReadItem();
                ReadLocation();
                if (LotTracked(INL.UseLot_, INI26.Lot_))
                    LotLayout();
                else
                    PlainLayout();
                if (Request() == FENTU::DeleteRecord)
                    for (int c : {INC2_COUNTQTY, INC2_COUNTQTY2}) w.Ctl(c).Disable();
                break;
            // The remaining requests, viewing among them, need the item's description and units.
            // No layout method runs here, so the lot group stays hidden as BuildWindow made it.
            default:
                ReadItem();
                break;
        }
        // A setting of "4", also the default, shows four decimals; every other text shows two. The
        // same picture goes to the six quantity fields and to the lot list, so they agree.
        const char* picture =
            FENTU::GETCONFIG("4", "G", "G", "IN_QtyFormat") == "4" ? "@n-25.4" : "@n-21.2";
        for (int c : {INC2_BALANCEQTY, INC2_COUNTQTY, INC2_DISCREQTY, INC2_BALANCEQTY2,
                      INC2_COUNTQTY2, INC2_DISCREQTY2})
            w.Ctl(c).SetPicture(picture);
        SetupLots(picture);
        w.Select(Request() == FENTU::InsertRecord ? INC2_ITEMID : INC2_COUNTQTY);
        return FENTU::GoOn;
    }

    // The numbers are those TakeAccepted passes for the two lookup buttons: 1 selects an item, the
    // other a location within the order's site and entity.
    int Run(int number, int request) override {
        return RunNumberedLookup(*this, request, [number] {
            if (number == 1)
                SelectItem();
            else
                SelectLocation_StockTake(values::Clip(INC3.SiteID.View()),
                                         values::Clip(INC3.EntityID.View()));
        });
    }

    int TakeAccepted() override;
    int TakeCompleted() override;

  private:
    friend class LotRows;

    bool Viewing() const { return Request() == FENTU::ViewRecord; }

    ItemUnits Units() const {
        return {values::Clip(INI26.UnitSetID.View()), values::Clip(INI26.Inventory_Unit.View()),
                values::Clip(INI26.Unit2.View())};
    }

    // Clearing first keeps a previous item's values from surviving a failed fetch. The units shown
    // beside the quantities are refreshed either way, and the second-unit group is hidden when the
    // item has no second unit. Returns whether the item was found.
    bool ReadItem() {
        INI26.Clear();
        INI26.ItemID = INC2.ItemID.View();
        const bool found = FENTU::Access(INI26).TryFetch("KEY1") == FENTU::Level_Benign;
        unitShown = INI26.Inventory_Unit;
        unit2Shown = INI26.Unit2;
        Win().Ctl(GROUPUNIT2).Hide(INI26.Unit2.SqlText().empty());
        return found;
    }
    void ReadLocation() {
        INL.Clear();
        INL.LocationID = INC2.LocationID.View();
        FENTU::Access(INL).TryFetch("KEY1");
    }

    // The count is typed by hand. When both units are the same the second count is closed to
    // typing, because CountAccepted copies the first into it: 12 in the first gives 12 in the
    // second.
    void PlainLayout() {
        window::Window& w = Win();
        w.Ctl(GROUPLOT).Hide();
        w.Ctl(INC2_COUNTQTY).Disable(false);
        w.Ctl(INC2_COUNTQTY2)
            .Disable(values::Clip(INI26.Inventory_Unit.View()) == values::Clip(INI26.Unit2.View()));
        lotLayout_ = false;
    }
    // With lots the quantities come from the lot rows, so neither count can be typed on the form
    // itself.
    void LotLayout() {
        window::Window& w = Win();
        w.Ctl(GROUPLOT).Hide(false);
        w.Ctl(INC2_COUNTQTY).Disable();
        w.Ctl(INC2_COUNTQTY2).Disable();
        lotLayout_ = true;
    }

    // INC2 must already hold the order, item and location, because FilterLots binds them before
    // the order is applied.
    void SetupLots(const char* picture) {
        lots_.Init(*this, kProcName, "SQL1");
        lots_.SetActiveInvisible(true);
        lots_.SetSettings(CurrentSettings());
        lots_.SaveBrowseFormat(false);
        lots_.SetView(FENTU::BrowseView(INCOUNTRESULTLOT_Record::Desc()));
        lots_.SetQueue(lots_.queue);
        lots_.SetList(LIST);
        lots_.ResetRows();
        lots_.AddSelectField("INC4:OrderNo", "INC4:KEY1");
        for (const char* s : {"INC4:ItemID", "INC4:LocationID", "INC4:LotID", "INC4:ManualRef",
                              "INC4:BalanceQty", "INC4:CountQty", "INC4:DiscreQty"})
            lots_.AddSelectField(s);
        // Columns 1 to 5 must follow the order of the columns in the list format below. The key
        // fields after them are given column 0 and have no column in that format.
        int column = 0;
        for (const char* q :
             {"INC4:LotID", "INC4:ManualRef", "INC4:BalanceQty", "INC4:CountQty", "INC4:DiscreQty"})
            lots_.AddQueueField(q, ++column);
        for (const char* q : {"INC4:OrderNo", "INC4:ItemID", "INC4:LocationID"})
            lots_.AddQueueField(q, 0);
        const std::string qty = std::string("R(4)") + picture + "@";
        Win().Ctl(LIST).SetFormat(
            "80L(2)|M~Lot ID~@s30@60L(2)|M~Manual Ref~@s25@60R(2)|M~Balance "
            "Qty~" +
            qty + "60R(2)|M~Count Qty~" + qty + "60R(2)|M~Discrepancy Qty~" + qty);
        lots_.InitUpdate(INSERT, CHANGE, DELETE);
        lots_.SetUpdateProcedure([] { fINCountResultLot(); });
        FilterLots();
        lots_.ApplyOrder(0);
        // The list joins the window's items once, even if this setup runs again.
        if (!lotsAdded_) {
            AddItem(lots_);
            lotsAdded_ = true;
        }
    }
    // The keys are taken from INC2 at the time of the call. After the pair changes this has to be
    // called again before the list is reset, or the list keeps showing the previous pair's lots.
    void FilterLots() {
        lots_.ForceGlobalFilter(
            R"(INC4."OrderNo" = ? AND INC4."ItemID" = ? AND INC4."LocationID" = ?)",
            {values::Clip(INC2.OrderNo.View()), values::Clip(INC2.ItemID.View()),
             values::Clip(INC2.LocationID.View())});
    }

    void Refused(int control) { Win().Select(control); }
    // The count arrives in DUM.LongResult. A row this form stored early for its lots is not
    // mistaken for a duplicate: the callers return at once for an unchanged entry, so the pair
    // asked about here differs from the stored one.
    bool Duplicate() {
        Execute(NumberCarrier(), FileErrorChecks,
                "select count(*) from DBA.INCountResult where OrderNo = ? and ItemID = ? and "
                "LocationID = ?",
                {values::Clip(INC3.OrderNo.View()), values::Clip(INC2.ItemID.View()),
                 values::Clip(INC2.LocationID.View())});
        return DUM.LongResult != 0;
    }
    void DuplicateMessage(const char* what) {
        Win().Message("Count Result for OrderNo = " + values::Clip(INC3.OrderNo.View()) +
                          ", ItemID = " + values::Clip(INC2.ItemID.View()) +
                          ", and LocationID = " + values::Clip(INC2.LocationID.View()) +
                          " already exist.|Please choose another " + what + " to change.",
                      "Warning", window::Icon::Exclamation);
    }

    int ItemAccepted();
    int LocationAccepted();
    void LoadResultBalance();
    void CreateResultLots();
    bool StoreRow();
    void CountAccepted();

    LotRows lots_;
    bool lotsAdded_ = false;
    bool processed_ = false;
    bool lotLayout_ = false;
    std::string item_, location_;  // the pair last accepted: the stored row's, while stored
};

// Accepts a new item in steps: check it, look for an existing result of the pair, then load the
// balance. An unchanged item leaves at once, which keeps counts already entered from being zeroed.
// An unknown or blocked item is cleared from the form.
int ResultForm::ItemAccepted() {
    if (values::Clip(INC2.ItemID.View()) == item_) return FENTU::GoOn;
    if (!ReadItem() || INI26.Blocked != 0) {
        INC2.ItemID.Clear();
        INI26.Clear();
        Win().Ctl(GROUPUNIT2).Hide();
        Win().Redisplay();
        Refused(INC2_ITEMID);
        return FENTU::Refused;
    }
    // A pair exists once both halves are filled. With the location still empty the item is
    // accepted alone, and LocationAccepted does the duplicate check and the balance later.
    if (!INC2.LocationID.SqlText().empty()) {
        if (Duplicate()) {
            DuplicateMessage("item");
            // The entry goes back to the last accepted item, and ReadItem brings INI26 and the
            // units back in line with it.
            INC2.ItemID = item_;
            ReadItem();
            Win().Redisplay();
            Refused(INC2_ITEMID);
            return FENTU::Refused;
        }
        // The counts belonged to the previous pair. They are zeroed before the balance is loaded
        // because the discrepancy is computed from them: a balance of 12 then starts with -12.
        INC2.CountQty = 0;
        INC2.CountQty2 = 0;
        LoadResultBalance();
    }
    // Set after LoadResultBalance, which still needs the old item to delete the row stored for the
    // previous pair.
    item_ = values::Clip(INC2.ItemID.View());
    Win().Ctl(GROUPUNIT2).Hide(INI26.Unit2.SqlText().empty());
    Win().Redisplay();
    return FENTU::GoOn;
}

// The counterpart of ItemAccepted, except that a refused location is always put back to the last
// accepted one instead of being cleared.
int ResultForm::LocationAccepted() {
    if (values::Clip(INC2.LocationID.View()) == location_) return FENTU::GoOn;
    ReadLocation();
    bool ok = values::Clip(INL.LocationID.View()) == values::Clip(INC2.LocationID.View()) &&
              !INC2.LocationID.SqlText().empty();
    // The location's warehouse must belong to both the entity and the site of the count order; a
    // warehouse matching just one of them is refused.
    if (ok) {
        INW.Clear();
        INW.ID = INL.WarehouseID.View();
        ok = FENTU::Access(INW).TryFetch("KEY1") == FENTU::Level_Benign &&
             values::Clip(INW.EntityID.View()) == values::Clip(INC3.EntityID.View()) &&
             values::Clip(INW.SiteID.View()) == values::Clip(INC3.SiteID.View());
    }
    if (!ok) {
        INC2.LocationID = location_;
        ReadLocation();
        Win().Redisplay();
        Refused(INC2_LOCATIONID);
        return FENTU::Refused;
    }
    if (!INC2.ItemID.SqlText().empty()) {
        if (Duplicate()) {
            DuplicateMessage("location");
            INC2.LocationID = location_;
            ReadLocation();
            Win().Redisplay();
            Refused(INC2_LOCATIONID);
            return FENTU::Refused;
        }
        INC2.CountQty = 0;
        INC2.CountQty2 = 0;
        // LoadResultBalance relies on INI26 for the lot setting and the second unit, so the item
        // is read again before it.
        ReadItem();
        LoadResultBalance();
    }
    location_ = values::Clip(INC2.LocationID.View());
    return FENTU::GoOn;
}

// Starts the current pair afresh: removes what was stored for the previous pair, reads the
// balances as of the order date, and picks the layout. The callers set the counts to 0 beforehand
// and, in item_ and location_, leave the previous pair in place until this is done.
void ResultForm::LoadResultBalance() {
    if (INGlo.CountResultStored == 1) {
        // The row stored for the previous pair's lots goes, with those lots.
        try {
            sql::Connection& db = FENTU::Connection();
            // One transaction covers both deletes, so lot rows and result row go together or not
            // at all. The keys are item_ and location_, since INC2 already holds the new pair.
            sql::InTransaction(db, [&] {
                for (const char* table : {"INCountResultLot", "INCountResult"})
                    db.Execute(std::string("delete from DBA.") + table +
                                   " where OrderNo = ? and ItemID = ? and LocationID = ?",
                               {values::Clip(INC3.OrderNo.View()), item_, location_});
            });
        } catch (const sql::SqlError& e) {
            Win().Message(e.what(), "File Error", window::Icon::Error);
        }
        // With the flag at 0 the next StoreRow inserts a row for the new pair instead of updating
        // the old one.
        INGlo.CountResultStored = std::int16_t{0};
    }
    const std::string item = values::Clip(INC2.ItemID.View()),
                      location = values::Clip(INC2.LocationID.View());
    ReadLocation();
    // The balance and discrepancy are set before the layout is chosen, because a lot-tracked pair
    // is stored right there by CreateResultLots and the row should carry them.
    INC2.BalanceQty = Sum(FileErrorChecks, "select DBA.Get_BalanceQty(?, ?, ?)",
                          {item, location, sql::Value(INC3.OrderDate)});
    INC2.DiscreQty = Discrepancy(INC2.CountQty, INC2.BalanceQty);
    if (LotTracked(INL.UseLot_, INI26.Lot_)) {
        LotLayout();
        CreateResultLots();
    } else {
        PlainLayout();
    }
    // Without a second unit all three second quantities are 0, so no value from an earlier item
    // remains in the row.
    if (INI26.Unit2.SqlText().empty()) {
        INC2.BalanceQty2 = 0;
        INC2.CountQty2 = 0;
        INC2.DiscreQty2 = 0;
    } else {
        INC2.BalanceQty2 = Sum(FileErrorChecks, "select DBA.Get_BalanceQty2(?, ?, ?)",
                               {item, location, sql::Value(INC3.OrderDate)});
        INC2.DiscreQty2 = Discrepancy(INC2.CountQty2, INC2.BalanceQty2);
    }
    Win().Redisplay();
}

// Stores the row (insert while it is not stored yet, else update). False when the store failed.
bool ResultForm::StoreRow() {
    FENTU::FILEMANAGER& file = FENTU::Access(INC2);
    if (INGlo.CountResultStored == 0) {
        if (file.Insert() != FENTU::Level_Benign) return false;
        // Set after a successful insert, so a failed one is tried again as an insert and not as an
        // update of a row that does not exist.
        INGlo.CountResultStored = std::int16_t{1};
        return true;
    }
    return file.Update() == FENTU::Level_Benign;
}

// Stores the result row, has the database make its lot rows, and points the list at them. If the
// row cannot be stored, no lots are requested and the accepted pair is left as it was.
void ResultForm::CreateResultLots() {
    if (!StoreRow()) return;
    const std::string location = values::Clip(INC2.LocationID.View());
    if (Execute(
            NumberCarrier(), FileErrorChecks, "NoResultCall DBA.Insert_INCountResultLot(?, ?, ?)",
            {values::Clip(INC2.OrderNo.View()), values::Clip(INC2.ItemID.View()), location}) == 0)
        FENTU::Access(INC2).TryFetch("KEY1");  // the counts now follow the lots
    // The pair is recorded as soon as its row is stored, since these two values are what
    // LoadResultBalance deletes by if the user then picks another item or location.
    location_ = location;
    item_ = values::Clip(INC2.ItemID.View());
    FilterLots();
    lots_.Reset(true);
    Win().Redisplay();
    Win().Select(LIST);
}

// The second count is settled before its discrepancy. With equal units, a count of 12 and both
// balances at 10, the second count becomes 12 and both discrepancies 2. When SecondCount gives
// nothing, the second count stays and its discrepancy is computed from that.
void ResultForm::CountAccepted() {
    if (auto c2 = SecondCount(Units(), INC2.CountQty)) INC2.CountQty2 = *c2;
    INC2.DiscreQty = Discrepancy(INC2.CountQty, INC2.BalanceQty);
    INC2.DiscreQty2 = Discrepancy(INC2.CountQty2, INC2.BalanceQty2);
    Win().Redisplay();
}

std::uint8_t LotRows::CallUpdate(std::uint8_t action) { return form_.LotUpdate(action); }

// Runs the lot form for the list. Nothing is changed on a processed order. For an insert or change
// the result row is stored first, and if that fails the lot form does not open; a delete does not
// store the row.
std::uint8_t ResultForm::LotUpdate(std::uint8_t action) {
    if (processed_) return FENTU::RequestCancelled;
    if (action == FENTU::InsertRecord || action == FENTU::ChangeRecord) {
        if (!StoreRow()) return FENTU::RequestCancelled;
    }
    const std::uint8_t response = CallForm(
        action, [] { fINCountResultLot(); }, [this] { lots_.RefillSamePosition(); });
    if (INGlo.CountResultStored == 0) {
        FilterLots();
        lots_.Reset(true);
        INGlo.CountResultStored = std::int16_t{1};
    } else {
        FENTU::Access(INC2).TryFetch("KEY1");  // what the database keeps in the row now
        lots_.Reset(true);
    }
    Win().Redisplay();
    return response;
}

int ResultForm::TakeAccepted() {
    const int field = Field();
    // The base class goes first, and a nonzero result from it ends the handling. The field number
    // is taken before that call.
    if (int rc = WINDOWMANAGER::TakeAccepted()) return rc;
    if (field == INC2_ITEMID && INC2.ItemID.SqlText().empty()) {
        Refused(INC2_ITEMID);
        return FENTU::Refused;
    }
    // In the pass that accepts all fields the handlers below are skipped. Otherwise CountAccepted
    // would run again and overwrite a second count typed by hand with the converted first count.
    if (InAcceptAllPass()) return FENTU::GoOn;
    switch (field) {
        case INC2_ITEMID:
            return ItemAccepted();
        case INC2_LOCATIONID:
            return LocationAccepted();
        case INC2_COUNTQTY:
            CountAccepted();
            break;
        // A typed second count changes its own discrepancy; the first count is not converted back
        // from it.
        case INC2_COUNTQTY2:
            INC2.DiscreQty2 = Discrepancy(INC2.CountQty2, INC2.BalanceQty2);
            Win().Redisplay();
            break;
        // The two lambdas carry the item between INC2 and INI26, one in each direction. The 1 is
        // the number by which Run recognises the item lookup.
        case CALLLOOKUP:
            LookupFromButton(*this, 1,
                             {INC2_ITEMID,
                              [] { INI26.ItemID = INC2.ItemID.View(); },
                              [] { INC2.ItemID = INI26.ItemID.View(); },
                              {}});
            break;
        case CALLLOOKUP_2:
            LookupFromButton(*this, 2,
                             {INC2_LOCATIONID,
                              [] { INL.LocationID = INC2.LocationID.View(); },
                              [] { INC2.LocationID = INL.LocationID.View(); },
                              {}});
            break;
        default:
            break;
    }
    return FENTU::GoOn;
}

// Viewing closes without storing, a processed order is refused, and a delete is done here in full.
// An insert or change goes on to the base class once a location is present.
int ResultForm::TakeCompleted() {
    if (Viewing()) {
        Win().Post(ev::CloseWindow);
        return FENTU::GoOn;
    }
    if (processed_) return FENTU::Refused;
    if (Request() == FENTU::DeleteRecord) {
        // The row goes with its lot rows.
        try {
            sql::Connection& db = FENTU::Connection();
            // Lot rows are deleted before their result row, and a failure in either undoes both
            // and keeps the form open.
            sql::InTransaction(db, [&] {
                for (const char* table : {"INCountResultLot", "INCountResult"})
                    db.Execute(std::string("delete from DBA.") + table +
                                   " where OrderNo = ? and ItemID = ? and LocationID = ?",
                               {values::Clip(INC2.OrderNo.View()), values::Clip(INC2.ItemID.View()),
                                values::Clip(INC2.LocationID.View())});
            });
        } catch (const sql::SqlError& e) {
            Win().Message(e.what(), "File Error", window::Icon::Error);
            return FENTU::Refused;
        }
        // The delete does not reach the base class's completion, so the response and the closing
        // of the window are set here.
        SetResponse(FENTU::RequestCompleted);
        Win().Post(ev::CloseWindow);
        return FENTU::GoOn;
    }
    if (INC2.LocationID.SqlText().empty()) {
        Refused(INC2_LOCATIONID);
        return FENTU::Refused;
    }
    // A row stored early for its lots is updated, not inserted a second time.
    if (Request() == FENTU::InsertRecord && INGlo.CountResultStored == 1)
        SetRequest(FENTU::ChangeRecord);
    return WINDOWMANAGER::TakeCompleted();
}

// The quantity fields are built from parallel arrays: text, id, use name and field at the same
// index belong together, so a change to one array must be matched in the others.
void BuildWindow(window::Window& w, ResultForm& f) {
    int prompt = PROMPTS;
    auto label = [&](const char* text, int parent = 0) {
        w.Add(Kind::Prompt, prompt++, {}, parent).SetText(text);
    };
    label("Tag No:");
    w.Add(Kind::String, INC2_TAGNO, "?INC2:TAGNO").SetPicture("@s10").Bind(INC2.TagNo);
    label("Order No:");
    w.Add(Kind::String, INC2_ORDERNO, "?INC2:ORDERNO").SetPicture("@s10").Bind(INC2.OrderNo);
    label("Item ID:");
    w.Add(Kind::Entry, INC2_ITEMID, "?INC2:ITEMID").SetPicture("@s30").Bind(INC2.ItemID);
    w.Add(Kind::Button, CALLLOOKUP, "?CALLLOOKUP").SetText("...");
    label("Description");
    w.Add(Kind::String, INI26_DESCRIPTION, "?INI26:DESCRIPTION")
        .SetPicture("@s250")
        .Bind(INI26.Description);
    label("Location ID:");
    w.Add(Kind::Entry, INC2_LOCATIONID, "?INC2:LOCATIONID")
        .SetPicture("@s10")
        .Bind(INC2.LocationID);
    w.Add(Kind::Button, CALLLOOKUP_2, "?CALLLOOKUP:2").SetText("...");
    // Fields that are not typed are read-only and skipped by the Tab key. The loops pass i == 1 as
    // typed, which opens the count and leaves the balance and discrepancy for display.
    auto qty = [&](int id, const char* use, auto& value, bool typed, int parent) {
        window::Control& c = w.Add(Kind::Entry, id, use, parent).Bind(value);
        if (!typed) c.SetProp(prop::ReadOnly, 1).SetProp(prop::Skip, 1);
    };
    const char* texts[] = {"Balance Qty:", "Count Qty:", "Discrepancy Qty:"};
    const int ids[] = {INC2_BALANCEQTY, INC2_COUNTQTY, INC2_DISCREQTY};
    const char* uses[] = {"?INC2:BALANCEQTY", "?INC2:COUNTQTY", "?INC2:DISCREQTY"};
    decltype(INC2.BalanceQty)* fields[] = {&INC2.BalanceQty, &INC2.CountQty, &INC2.DiscreQty};
    for (int i = 0; i < 3; ++i) {
        label(texts[i]);
        qty(ids[i], uses[i], *fields[i], i == 1, 0);
        w.Add(Kind::String, UNIT1 + i).SetPicture("@s10").Bind(f.unitShown);
    }
    w.Add(Kind::Group, GROUPUNIT2, "?GROUPUNIT2");
    const char* texts2[] = {"Balance Qty 2:", "Count Qty 2:", "Discrepancy Qty 2:"};
    const int ids2[] = {INC2_BALANCEQTY2, INC2_COUNTQTY2, INC2_DISCREQTY2};
    const char* uses2[] = {"?INC2:BALANCEQTY2", "?INC2:COUNTQTY2", "?INC2:DISCREQTY2"};
    decltype(INC2.BalanceQty)* fields2[] = {&INC2.BalanceQty2, &INC2.CountQty2, &INC2.DiscreQty2};
    for (int i = 0; i < 3; ++i) {
        label(texts2[i], GROUPUNIT2);
        qty(ids2[i], uses2[i], *fields2[i], i == 1, GROUPUNIT2);
        w.Add(Kind::String, UNIT4 + i, {}, GROUPUNIT2).SetPicture("@s10").Bind(f.unit2Shown);
    }
    // Created hidden; LotLayout shows it once the pair turns out to be lot-tracked.
    w.Add(Kind::Group, GROUPLOT, "?GROUPLOT").SetText(" Lot/Serialization ").Hide();
    w.Add(Kind::List, LIST, "?LIST", GROUPLOT);
    w.Add(Kind::Group, GROUPINSERT, "?GROUPINSERT", GROUPLOT);
    w.Add(Kind::Button, INSERT, "?INSERT", GROUPINSERT).SetText("&Insert");
    w.Add(Kind::Group, GROUPCHANGE, "?GROUPCHANGE", GROUPLOT);
    w.Add(Kind::Button, CHANGE, "?CHANGE", GROUPCHANGE).SetText("&Change");
    w.Add(Kind::Group, GROUPDELETE, "?GROUPDELETE", GROUPLOT);
    w.Add(Kind::Button, DELETE, "?DELETE", GROUPDELETE).SetText("&Delete");
    w.Add(Kind::Button, OK, "?OK").SetText("OK");
    w.Add(Kind::Button, CANCEL, "?CANCEL").SetText("Cancel");
}

}  // namespace

void FCountResult() {
    window::Window w("Update the INCountResult File", kProcName);
    // The form exists before the controls are built because BuildWindow binds the unit texts to
    // its members. The window is declared first, so it outlives the form that refers to it.
    ResultForm form(w);
    BuildWindow(w, form);
    if (auto caption = FormCaption(kProcName, FENTU::GLOBALREQUEST)) w.SetCaption(*caption);
    RunWindow(kProcName, form);
}

}  // namespace ZEMBRALOKUT
