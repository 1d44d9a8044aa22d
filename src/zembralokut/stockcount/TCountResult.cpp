// TCountResult: the count-result window of a stocktake order, in both variants (per item and
// location, and per lot through VINCOUNTRESULT_LOT): its lists, rights, processed lock, quick
// update of counts, the order commands and the calls of the two forms and the processing dialog.
// The forms and the rules they share are their own files'.
#include <memory>
#include <string>

#include "platform/sql/Connection.h"
#include "platform/values/Strings.h"
#include "platform/values/Text.h"
#include "platform/window/Prompts.h"
#include "platform/window/Window.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/GETCONFIG.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/VLBLOCMANAGER.h"
#include "suite/fentu/VLBSQL1.h"
#include "suite/tables/CountTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "suite/tables/Views.h"
#include "suite/tables/WorkTables.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/Library.h"
#include "zembralokut/frame/ModuleValues.h"
#include "zembralokut/frame/RightsGuard.h"
#include "zembralokut/frame/WindowProtocol.h"
#include "zembralokut/stockcount/CountResult.h"
#include "zembralokut/stockcount/CountResultRules.h"
#include "zembralokut/stockcount/CountResultWindow.h"
#include "zembralokut/stockcount/TProcessAdjustment.h"

namespace ZEMBRALOKUT {
namespace {
using tables::kCredit;
using tables::kDebit;
using tables::KindLiteral;

using namespace CountResultControls;
using values::Decimal;
using window::Kind;
namespace ev = window::ev;
namespace prop = window::prop;

// Both window variants read their rights under this one name, so a right granted for the item
// window holds in the lot window too. The procedure name, which each variant has for itself, is
// set in the constructor.
constexpr const char* kRightsName = "TCountResult";
constexpr const char* kRightList =
    "Access|NoDifference|Process/Cancel|RefreshBalQty|Insert|Change|Delete|InsertLot|ChangeLot|"
    "DeleteLot||||||||||||||||||||||";
// Each value is the position of its right in kRightList, counted from one: NoDifference stands
// second, so R_NODIFFERENCE is 2, and DeleteLot stands tenth, so R_DELETELOT is 10. A name put
// into the middle of the list shifts the rights behind it, and these numbers have to move with it.
enum Right {
    R_NODIFFERENCE = 2,
    R_PROCESS = 3,
    R_REFRESH = 4,
    R_INSERT = 5,
    R_CHANGE = 6,
    R_DELETE = 7,
    R_INSERTLOT = 8,
    R_CHANGELOT = 9,
    R_DELETELOT = 10,
};

// Replacements for the two forms and the processing dialog, kept per thread, so one set on one
// thread does not show on another. An empty member means the real procedure runs; the three Call
// functions below decide that at each call.
thread_local CountResultCallees callees;

void CallResultForm() { callees.resultForm ? callees.resultForm() : FCountResult(); }
void CallLotForm() { callees.lotForm ? callees.lotForm() : fINCountResultLot(); }
// The real dialog gets its order number and date from the INC3 buffer, so INC3 must hold the
// window's order when this runs. A replacement gets no arguments.
void CallProcess() {
    if (callees.process)
        callees.process();
    else
        TProcessAdjustment(std::string(INC3.OrderNo.SqlText()), INC3.OrderDate.Day());
}

// Ties controls to rights. The quick-update buttons SAVE and SAVELOT hang on the same rights as
// CHANGE and CHANGELOT, because saving a typed count changes a record just as the form does.
// PROCESS and CANCELPROCESS have no rows of their own: they sit inside GROUPPROCESS and follow the
// right of the group.
std::vector<RightControl> GovernedControls() {
    using E = RightEffect;
    return {
        {NODIFFERENCE, R_NODIFFERENCE, E::Hide},
        {GROUPPROCESS, R_PROCESS, E::Hide},
        {GROUPPROCESS, R_PROCESS, E::Disable},
        {REFRESHBAL, R_REFRESH, E::Hide},
        {INSERT, R_INSERT, E::Disable},
        {CHANGE, R_CHANGE, E::Disable},
        {SAVE, R_CHANGE, E::Disable},
        {DELETE, R_DELETE, E::Disable},
        {INSERTLOT, R_INSERTLOT, E::Disable},
        {CHANGELOT, R_CHANGELOT, E::Disable},
        {SAVELOT, R_CHANGELOT, E::Disable},
        {DELETELOT, R_DELETELOT, E::Disable},
    };
}

// The key of the row whose values the quick update holds.
struct RowKey {
    // The lot stays empty in the item window, where order, item and location name the row. In the
    // lot window two rows can agree in those three and differ in the lot alone, so the comparison
    // has to cover all four parts.
    std::string order, item, location, lot;
    bool operator==(const RowKey&) const = default;
};

class CountResultWindow;

// A list whose update form is one of the window's callees.
class CountList final : public FENTU::VLBSQL1 {
  public:
    // The flag tells the two lists of the window apart: false for the count results, true for the
    // lots. CallUpdate and Delete use it to pick the matching window method.
    CountList(CountResultWindow& w, bool lots) : window_(w), lots_(lots) {}
    FENTU::BrowseQueue queue;
    // Starts out true and follows what the last browse query reported, so before the first query
    // the window treats the list as empty and keeps the commands that need rows disabled.
    bool NoRows() const { return noRows_; }
    void BrowseRecordsFound() override { noRows_ = false; }
    void BrowseNoRecordsFound() override { noRows_ = true; }
    std::uint8_t CallUpdate(std::uint8_t action) override;
    int Delete() override;
    void RefillSamePosition() { RefillKeepingPosition(); }

  private:
    CountResultWindow& window_;
    bool lots_;
    bool noRows_ = true;
};

// Manages one count-result window. A selection in the main list ends in MainRowEvent, which copies
// the row into the quick-update values and filters the lot list to it. Accepted entries recompute
// the discrepancies in memory; Save and SaveLot write them to the tables. After a write the lists
// are refilled and a new-selection event is posted, so the reload goes through the same path as a
// click by the user. INC3 holds the order throughout and must be filled before the window opens.
class CountResultWindow final : public GuardedWindow {
  public:
    CountResultWindow(window::Window& w, bool lotWindow)
        : GuardedWindow(w, kRightsName, kRightList, GovernedControls()),
          lotWindow_(lotWindow),
          main_(*this, false),
          lots_(*this, true) {
        // The processed lock is handed to the rights guard as a test of its own, so lock and
        // rights are worked out together and one does not undo the other.
        rights.AddTest([this](RightsGuard&, window::Window& win) { ApplyLock(win); });
        // Each variant has its own procedure name, which both lists pass on to Init. The rights,
        // by contrast, are shared through kRightsName.
        SetProcedureName(lotWindow ? "TCountResult_Lot" : "TCountResult");
    }

    // The window's state, bound to the quick-update entries.
    values::DecimalOf<10, 4> balance, count, discre, balance2, count2, discre2;
    values::DecimalOf<10, 4> lotBalance, lotCount, lotDiscre, lotCount2;
    values::CString<31> lotID;
    values::String<200> locatorText;

    std::uint8_t MainUpdate(std::uint8_t action);
    std::uint8_t LotUpdate(std::uint8_t action);
    // The total is taken again after a lot is gone, so that the count result no longer includes
    // it. The posted selection then fills the lot entries from the row that is now current.
    void AfterLotDelete() {
        lots_.Reset(true);
        TotalLots();
        Win().Post(ev::NewSelection, LOTLIST);
    }
    void BeforeMainDelete() {
        main_.Reset(true);
        Win().Post(ev::NewSelection, LIST);
    }

  protected:
    // VIN7, the view with one row per lot, is the main list's source in the lot window and is
    // opened for that variant alone. The other tables serve both.
    int InitFiles() override {
        for (FENTU::RELATIONMANAGER* r :
             {&FENTU::Relate(INC3), &FENTU::Relate(INC2), &FENTU::Relate(INC4),
              &FENTU::Relate(INI26), &FENTU::Relate(INL), &FENTU::Relate(DUM)})
            UseTable(*r);
        if (lotWindow_) UseTable(FENTU::Relate(VIN7));
        return FENTU::GoOn;
    }

    int InitWindow() override {
        FENTU::GLOBALREQUEST = 0;
        FENTU::GLOBALRESPONSE = 0;
        ReadOrder();
        // The picture has to be chosen before the lists are set up, because Qty builds it into
        // their column formats. A setting of "4" shows four decimals, anything else two. The
        // values themselves keep four decimals either way, so a count of 1.2345 is displayed
        // shortened but not changed.
        qtyPicture_ =
            FENTU::GETCONFIG("4", "G", "G", "IN_QtyFormat") == "4" ? "@n-25.4" : "@n-21.2";
        for (int c : {LOC_BALANCE, LOC_COUNT, LOC_DISCRE, LOC_BALANCE2, LOC_COUNT2, LOC_DISCRE2,
                      LOC_LOTBALANCE, LOC_LOTCOUNT, LOC_LOTDISCRE, LOC_LOTCOUNT2})
            Win().Ctl(c).SetPicture(qtyPicture_);
        rights.ApplyRights();
        SetupLotList();
        SetupMainList();
        main_.SetUpdateProcedure(CallResultForm);
        main_.InitUpdate(INSERT, CHANGE, DELETE);
        main_.InitClose(EXIT);
        lots_.SetUpdateProcedure(CallLotForm);
        lots_.InitUpdate(INSERTLOT, CHANGELOT, DELETELOT);
        main_.InitLocator(locatorText, LOCATOR, BUTTONLOCATORCLEAR, SEARCHPROMPT, 6, "@D6-", 0,
                          locator_);
        main_.ApplyOrder(1);  // by tag: the order the counters walk
        lots_.ApplyOrder(0);
        main_.SelectBrowse(1);
        return FENTU::GoOn;
    }

    int TakeWindowEvent() override {
        const int rc = WINDOWMANAGER::TakeWindowEvent();
        // The entries are added in the order of SortChoices, and Sort turns the chosen entry
        // number back into a field by that same order. Clearing first keeps a repeated open event
        // from doubling the entries.
        if (Event() == ev::OpenWindow) {
            window::Control& sort = Win().Ctl(SORTLIST);
            sort.ClearEntries();
            for (const SortChoice& s : SortChoices()) sort.AddEntry(Translate(s.text));
        }
        if (Event() == ev::GainFocus) ReadOrder();  // the lock follows the order as stored now
        return rc;
    }

    int TakeFieldEvent() override {
        if (int rc = WINDOWMANAGER::TakeFieldEvent()) return rc;
        // The main list's handler also runs during an accept-all pass and guards its own reload;
        // the lot handler is left out of the pass altogether, since it would overwrite a lot count
        // that was typed but not yet saved.
        if (Field() == LIST) MainRowEvent();
        if (Field() == LOTLIST && !InAcceptAllPass()) LotRowEvent();
        return FENTU::GoOn;
    }

    int TakeAccepted() override;

  private:
    struct SortChoice {
        const char* text;
        const char* field;
    };
    std::vector<SortChoice> SortChoices() const {
        if (lotWindow_)
            return {{"Tag No", "VIN7:TagNo"},
                    {"Item ID", "VIN7:ItemID"},
                    {"Description", "INI26:Description"},
                    {"Lot ID", "VIN7:LotID"},
                    {"Location ID", "VIN7:LocationID"},
                    {"Balance Qty", "VIN7:BalanceQty"},
                    {"Count Qty", "VIN7:CountQty"},
                    {"Discrepancy Qty", "VIN7:DiscreQty"},
                    {"Count Qty 2", "VIN7:CountQty2"}};
        // The second-unit balance and discrepancy can be sorted on here but not in the lot window,
        // whose view is not asked for those columns.
        return {{"Tag No", "INC2:TagNo"},
                {"Item ID", "INC2:ItemID"},
                {"Description", "INI26:Description"},
                {"Location ID", "INC2:LocationID"},
                {"Balance Qty", "INC2:BalanceQty"},
                {"Count Qty", "INC2:CountQty"},
                {"Discrepancy Qty", "INC2:DiscreQty"},
                {"Balance Qty2", "INC2:BalanceQty2"},
                {"Count Qty2", "INC2:CountQty2"},
                {"Discrepancy Qty2", "INC2:DiscreQty2"}};
    }

    // Builds one quantity column with the configured picture. With "@n-21.2" and the header Count
    // Qty the result is "60R(2)|M~Count Qty~R(4)@n-21.2@", ready to be appended to a list format.
    std::string Qty(const char* header) const {
        return std::string("60R(2)|M~") + header + "~R(4)" + qtyPicture_ + "@";
    }

    void SetupMainList() {
        main_.Init(*this, ProcedureName(), "SQL1");
        main_.SetActiveInvisible(true);
        main_.SetSettings(CurrentSettings());
        main_.SaveBrowseFormat(false);
        const std::string order = values::Clip(INC3.OrderNo.View());
        if (lotWindow_) {
            main_.SetView(FENTU::BrowseView(VINCOUNTRESULT_LOT_Record::Desc())
                              .Join(INCOUNTRESULT_Record::Desc(), "INC2:KEY1",
                                    "VIN7:OrderNo,VIN7:ItemID,VIN7:LocationID")
                              .Join(INLOCATION_Record::Desc(), "INL:KEY1", "VIN7:LocationID")
                              .Join(INITEM_Record::Desc(), "INI26:KEY1", "VIN7:ItemID"));
        } else {
            main_.SetView(FENTU::BrowseView(INCOUNTRESULT_Record::Desc())
                              .Join(INLOCATION_Record::Desc(), "INL:KEY1", "INC2:LocationID")
                              .Join(INITEM_Record::Desc(), "INI26:KEY1", "INC2:ItemID"));
        }
        main_.SetQueue(main_.queue);
        main_.SetList(LIST);
        main_.SetAlert(true);
        main_.ResetRows();
        // The alias of the main source is put before the shared field names: TagNo becomes
        // VIN7:TagNo in the lot window and INC2:TagNo otherwise. This lets one list of names serve
        // both variants.
        const char* p = lotWindow_ ? "VIN7" : "INC2";
        auto f = [&](const char* name) { return std::string(p) + ":" + name; };
        main_.AddSelectField(f("OrderNo"), lotWindow_ ? "VIN7:PK2" : "INC2:KEY1");
        std::vector<std::string> fields = {f("ItemID"),     f("LocationID"),    f("TagNo"),
                                           f("BalanceQty"), f("CountQty"),      f("DiscreQty"),
                                           f("CountQty2"),  "INI26:Description"};
        if (lotWindow_)
            fields.push_back(f("LotID"));
        else
            for (const char* x : {"INC2:BalanceQty2", "INC2:DiscreQty2"}) fields.push_back(x);
        for (const char* h : {"INI26:Inventory_Unit", "INI26:Unit2", "INI26:UnitSetID",
                              "INI26:Lot_", "INL:UseLot_"})
            fields.push_back(h);
        // In the lot window the count result is a joined table, so its key fields are fetched as
        // well; this gives INC2 the key of the result that the selected lot belongs to.
        if (lotWindow_)
            for (const char* h : {"INC2:OrderNo", "INC2:ItemID", "INC2:LocationID"})
                fields.push_back(h);
        for (const std::string& x : fields) main_.AddSelectField(x);
        std::string format;
        int column = 0;
        // Numbers the queue field and appends its format in one step, so the columns of the list
        // and the fields of the queue stay in the same order. A new visible column belongs in a
        // call of this function, not in a separate AddQueueField.
        auto column_of = [&](const std::string& label, const std::string& fmt) {
            main_.AddQueueField(label, ++column);
            format += fmt;
        };
        column_of(f("TagNo"), "45L(2)|M~Tag No~@s10@");
        column_of(f("ItemID"), "80L(2)|M~Item ID~@s30@");
        column_of("INI26:Description", "120L(2)|M~Description~@s250@");
        if (lotWindow_) column_of(f("LotID"), "80L(2)|M~Lot ID~@s30@");
        column_of(f("LocationID"), "45L(2)|M~Location ID~@s10@");
        column_of(f("BalanceQty"), Qty("Balance Qty"));
        column_of(f("CountQty"), Qty("Count Qty"));
        column_of(f("DiscreQty"), Qty("Discrepancy Qty"));
        if (lotWindow_) {
            column_of(f("CountQty2"), Qty("Count Qty 2"));
        } else {
            column_of(f("BalanceQty2"), Qty("Balance Qty2"));
            column_of(f("CountQty2"), Qty("Count Qty2"));
            column_of(f("DiscreQty2"), Qty("Discrepancy Qty2"));
        }
        Win().Ctl(LIST).SetFormat(format);
        // Fields with column number 0 get no format entry and are not displayed. They travel with
        // the row because the window reads them on selection: the units for the second quantity,
        // and the two lot settings that decide whether the row is counted by lot.
        main_.AddQueueField(f("OrderNo"), 0);
        for (const char* h : {"INI26:Inventory_Unit", "INI26:Unit2", "INI26:UnitSetID",
                              "INI26:Lot_", "INL:UseLot_"})
            main_.AddQueueField(h, 0);
        if (lotWindow_)
            for (const char* h : {"INC2:OrderNo", "INC2:ItemID", "INC2:LocationID"})
                main_.AddQueueField(h, 0);
        // The order number is bound when the window is set up and is not looked up again, so the
        // list keeps to the order that INC3 held at that moment.
        main_.SetGlobalFilter(std::string(p) + R"(."OrderNo" = ?)", {order});
        main_.AllowSwapping(1);
        main_.SetJoinType(3);
    }

    void SetupLotList() {
        lots_.Init(*this, ProcedureName(), "SQL3");
        lots_.SetActiveInvisible(true);
        lots_.SetSettings(CurrentSettings());
        lots_.SaveBrowseFormat(false);
        lots_.SetView(FENTU::BrowseView(INCOUNTRESULTLOT_Record::Desc()));
        lots_.SetQueue(lots_.queue);
        lots_.SetList(LOTLIST);
        lots_.SetAlert(true);
        lots_.ResetRows();
        lots_.AddSelectField("INC4:OrderNo", "INC4:KEY1");
        for (const char* s :
             {"INC4:ItemID", "INC4:LocationID", "INC4:LotID", "INC4:ManualRef", "INC4:BalanceQty",
              "INC4:CountQty", "INC4:DiscreQty", "INC4:CountQty2"})
            lots_.AddSelectField(s);
        int column = 0;
        for (const char* q :
             {"INC4:LotID", "INC4:ManualRef", "INC4:BalanceQty", "INC4:CountQty", "INC4:DiscreQty"})
            lots_.AddQueueField(q, ++column);
        for (const char* q : {"INC4:OrderNo", "INC4:ItemID", "INC4:LocationID", "INC4:CountQty2"})
            lots_.AddQueueField(q, 0);
        Win().Ctl(LOTLIST).SetFormat("80L(2)|M~Lot ID~@s30@60L(2)|M~Manual Ref~@s25@" +
                                     Qty("Balance Qty") + Qty("Count Qty") +
                                     Qty("Discrepancy Qty"));
        // An empty key makes the lot list start without rows. The first selection in the main list
        // puts the real filter in place through LoadRow.
        FilterLots({});
    }

    // The lot sub-list shows the lots of one count result (none without one). In the lot window
    // a row is one lot, so the hidden sub-list holds just that lot: its Change and Delete act on
    // the row the user selected, not on the first lot of the item and location.
    void FilterLots(const RowKey& key) {
        // A condition that is false for every row stands for "no count result selected". Leaving
        // the filter out instead would list the lots of other orders.
        if (key.order.empty())
            lots_.ForceGlobalFilter("1 = 0");
        else if (lotWindow_ && !key.lot.empty())
            lots_.ForceGlobalFilter(
                R"(INC4."OrderNo" = ? AND INC4."ItemID" = ? AND INC4."LocationID" = ?)"
                R"( AND INC4."LotID" = ?)",
                {key.order, key.item, key.location, key.lot});
        else
            lots_.ForceGlobalFilter(
                R"(INC4."OrderNo" = ? AND INC4."ItemID" = ? AND INC4."LocationID" = ?)",
                {key.order, key.item, key.location});
    }

    void ReadOrder() { processed_ = ProcessedLockNow(processed_); }

    // The processed lock and the commands that need rows; the rights apply on top of it.
    void ApplyLock(window::Window& w) {
        // Without rows there is nothing to process, equalize or refresh, so those three commands
        // are closed even when the order is open. PROCESS and CANCELPROCESS exclude each other: a
        // processed order can only be cancelled, an unprocessed one only processed.
        const bool empty = main_.NoRows();
        for (int c : {PROCESS, NODIFFERENCE, REFRESHBAL}) w.Ctl(c).Disable(processed_ || empty);
        w.Ctl(CANCELPROCESS).Disable(!processed_);
        // The editing controls are switched off here but not on again. CancelProcess therefore
        // enables them itself once the lock is gone.
        if (processed_)
            for (int c : {INSERT, CHANGE, DELETE, INSERTLOT, CHANGELOT, DELETELOT, SAVE, SAVELOT})
                w.Ctl(c).Disable();
        if (lotWindow_) {
            w.Ctl(LOTLIST).Hide();
            w.Ctl(GROUPLOT).Hide();
        }
    }

    // Takes the key from the record buffers of the current row, with trailing blanks clipped so
    // that keys compare by their text. It means nothing when the list is empty, which is why
    // MainRowEvent tests for that first.
    RowKey SelectedKey() const {
        if (lotWindow_)
            return {values::Clip(VIN7.OrderNo.View()), values::Clip(VIN7.ItemID.View()),
                    values::Clip(VIN7.LocationID.View()), values::Clip(VIN7.LotID.View())};
        return {values::Clip(INC2.OrderNo.View()), values::Clip(INC2.ItemID.View()),
                values::Clip(INC2.LocationID.View()), ""};
    }

    void MainRowEvent();
    void LoadRow(const RowKey& key);
    void SetRowLayout(const RowKey& key);
    void LotRowEvent();
    void CountAccepted();
    void LotCountAccepted();
    bool AskReplace(int replaceCase, bool lot);
    void Save();
    void SaveLot();
    void AdvanceAfterSave();
    void AdvanceAfterLotSave();
    void TotalLots();
    void NoDifference();
    void RefreshBalance();
    void Process();
    void CancelProcess();
    void Sort();

    friend class CountList;
    bool lotWindow_;
    CountList main_;
    CountList lots_;
    FENTU::VLBLOCMANAGER locator_;
    std::string qtyPicture_ = "@n-21.2";
    bool processed_ = false;

    // The key of the row on display. Both are set together in MainRowEvent; loaded_ decides
    // whether a selection event needs a reload and which lots are shown, saveKey_ names the record
    // that a save writes to.
    RowKey loaded_, saveKey_;
    ItemUnits units_;
    bool serial_ = false;
    // Makes the next MainRowEvent load the row even though its key is unchanged. It is needed
    // after the stored values of the same row were changed by a form, a lot or a procedure.
    bool forceReload_ = false;
    // Set when lot counts may have altered the count result above them. AdvanceAfterLotSave turns
    // it into a reload of the main row and clears it.
    bool lotChanged_ = false;
    // The counts as last read from the tables, held next to the typed ones. The replace question
    // compares the two, and a No puts these back.
    Decimal lastCount_, lastCount2_, lastLotCount_, lastLotCount2_;
};

// --- Lists ------------------------------------------------------------------------------------

std::uint8_t CountList::CallUpdate(std::uint8_t action) {
    return lots_ ? window_.LotUpdate(action) : window_.MainUpdate(action);
}

int CountList::Delete() {
    // A deleted lot needs its work afterwards, because the total has to be taken from the lots
    // that are left. It is done whatever the delete returned, and the caller still gets that
    // result.
    if (!lots_) window_.BeforeMainDelete();
    const int rc = VLBSQL1::Delete();
    if (lots_) window_.AfterLotDelete();
    return rc;
}

std::uint8_t CountResultWindow::MainUpdate(std::uint8_t action) {
    // Cleared before each insert, so that a 1 left from an earlier insert cannot make a cancelled
    // one delete a row it did not store.
    if (action == FENTU::InsertRecord) INGlo.CountResultStored = std::int16_t{0};
    const std::uint8_t response =
        CallForm(action, CallResultForm, [this] { main_.RefillSamePosition(); });
    if (action == FENTU::InsertRecord && response == FENTU::RequestCancelled &&
        INGlo.CountResultStored == 1) {
        // The form stored the new row early for its lots; a cancelled insert takes it back,
        // with the lot rows made for it, so that no half-entered count stays behind.
        const std::string order = values::Clip(INC2.OrderNo.View()),
                          item = values::Clip(INC2.ItemID.View()),
                          location = values::Clip(INC2.LocationID.View());
        // The lot rows go first, then the count result they belong to, in one transaction, so a
        // failure on the second statement brings the lots back. A database error is shown to the
        // user and the list is reset all the same, so that it shows what is really stored.
        try {
            sql::Connection& db = FENTU::Connection();
            sql::InTransaction(db, [&] {
                for (const char* table : {"INCountResultLot", "INCountResult"})
                    db.Execute(std::string("delete from DBA.") + table +
                                   " where OrderNo = ? and ItemID = ? and LocationID = ?",
                               {order, item, location});
            });
        } catch (const sql::SqlError& e) {
            Win().Message(e.what(), "File Error", window::Icon::Error);
        }
        INGlo.CountResultStored = std::int16_t{0};
        main_.Reset(true);
    }
    // After a change the selected row usually has the same key as before, and MainRowEvent would
    // skip it as already loaded. The flag makes it read the new counts.
    if (response == FENTU::RequestCompleted) {
        forceReload_ = true;
        lots_.Reset(true);
        Win().Post(ev::NewSelection, LIST);
    }
    return response;
}

std::uint8_t CountResultWindow::LotUpdate(std::uint8_t action) {
    // The lot form works on the count result that the lots belong to.
    INC2.OrderNo = loaded_.order;
    INC2.ItemID = loaded_.item;
    INC2.LocationID = loaded_.location;
    FENTU::Access(INC2).TryFetch("KEY1");
    const std::uint8_t response =
        CallForm(action, CallLotForm, [this] { lots_.RefillSamePosition(); });
    // Set before AdvanceAfterLotSave, which looks at it to decide whether the main row is loaded
    // again. A cancelled form leaves the flag as it was.
    if (response == FENTU::RequestCompleted) lotChanged_ = true;
    AdvanceAfterLotSave();
    Win().Post(ev::NewSelection, LOTLIST);
    return response;
}

// --- Selection --------------------------------------------------------------------------------

void CountResultWindow::MainRowEvent() {
    // The row is loaded when the key differs or a reload is forced, so a repeated selection of the
    // same row does not wipe typed values. With 5 stored and 8 typed, such an event leaves count
    // at 8 while the last count below is again set to 5, and the difference is still seen on
    // saving.
    if (!InAcceptAllPass()) {
        const RowKey key = main_.NoRows() ? RowKey{} : SelectedKey();
        if (!(key == loaded_) || forceReload_) {
            loaded_ = saveKey_ = key;
            LoadRow(key);
            if (!forceReload_) SetRowLayout(key);
            Win().Redisplay();
            forceReload_ = false;
        }
    }
    if (lotWindow_) {
        lastCount_ = VIN7.CountQty;
        lastCount2_ = VIN7.CountQty2;
    } else {
        lastCount_ = INC2.CountQty;
        lastCount2_ = INC2.CountQty2;
    }
    if (main_.NoRows()) lastCount_ = lastCount2_ = Decimal();
}

// Moves the selected row from the record buffers into the quick-update values. The second
// quantities are taken over only when the item has a second unit and are zero otherwise, so that
// leftovers of the previous row cannot be saved with this one. An empty key clears everything, the
// units included.
void CountResultWindow::LoadRow(const RowKey& key) {
    units_ = {values::Clip(INI26.UnitSetID.View()), values::Clip(INI26.Inventory_Unit.View()),
              values::Clip(INI26.Unit2.View())};
    if (key.order.empty()) units_ = {};
    const bool second = !units_.unit2.empty();
    if (key.order.empty()) {
        balance = count = discre = balance2 = count2 = discre2 = 0;
    } else if (lotWindow_) {
        // The per-lot row brings no second balance or discrepancy, so both start at zero here, and
        // Save does not store a second discrepancy from this window.
        balance = VIN7.BalanceQty;
        count = VIN7.CountQty;
        discre = VIN7.DiscreQty;
        balance2 = 0;
        count2 = second ? Decimal(VIN7.CountQty2) : Decimal();
        discre2 = 0;
    } else {
        balance = INC2.BalanceQty;
        count = INC2.CountQty;
        discre = INC2.DiscreQty;
        balance2 = second ? Decimal(INC2.BalanceQty2) : Decimal();
        count2 = second ? Decimal(INC2.CountQty2) : Decimal();
        discre2 = second ? Decimal(INC2.DiscreQty2) : Decimal();
    }
    // The lots shown are those of the loaded count result.
    FilterLots(key);
    // The filter must be in place before the lot list is read again. LotRowEvent is then called
    // directly, so the lot entries match the new list without waiting for an event.
    lots_.Reset(true);
    lots_.SelectBrowse(1);
    LotRowEvent();
}

// Fits the controls to the row that LoadRow has just read, and has to run after it because it uses
// units_.
void CountResultWindow::SetRowLayout(const RowKey& key) {
    window::Window& w = Win();
    w.Ctl(GROUPQTY).SetText(" Qty (" + units_.inventoryUnit + ") ");
    serial_ = false;
    const bool second = !units_.unit2.empty();
    // True for a row of the item window whose item and location are both part of the decision on
    // lot tracking. Such a row is counted through its lots, so its own count entries are closed
    // and the lot controls appear; any other row is counted directly.
    const bool lotRow = !lotWindow_ && !key.order.empty() && LotTracked(INL.UseLot_, INI26.Lot_);
    if (lotRow) {
        serial_ = SerialTracked(INL.UseLot_, INI26.Lot_);
        w.Ctl(LOC_COUNT).Disable();
        w.Ctl(LOC_COUNT2).Disable();
        w.Post(ev::NewSelection, LOTLIST);
    } else {
        w.Ctl(LOC_COUNT).Disable(false);
        // When both units are the same, the second count is not for typing. With KG and KG the
        // entry is closed; with KG and PCS it is open.
        w.Ctl(LOC_COUNT2).Disable(units_.inventoryUnit == units_.unit2);
    }
    if (!lotWindow_)
        for (int c : {LOTLIST, GROUPLOT, SAVELOT, INSERTLOT, CHANGELOT, DELETELOT})
            w.Ctl(c).Hide(!lotRow);
    w.Ctl(GROUPQTY2).Hide(!second);
    w.Ctl(GROUPQTY2).SetText(second ? " Qty2 (" + units_.unit2 + ") " : " Qty2 ");
    w.Ctl(GROUPLOTQTY2).Hide(!second);
    if (!second) lotCount2 = 0;
}

// Fills the lot entries from the selected lot, or empties them when there is none. The cleared
// lotID also makes SaveLot return at once, so an empty list cannot lead to a write.
void CountResultWindow::LotRowEvent() {
    if (lots_.NoRows() || loaded_.order.empty()) {
        lotID.Clear();
        lotBalance = lotCount = lotDiscre = lotCount2 = 0;
        lastLotCount_ = lastLotCount2_ = Decimal();
        Win().Redisplay();
        return;
    }
    FENTU::Access(INC4).TryFetch("KEY1");
    lotID = INC4.LotID;
    lotBalance = INC4.BalanceQty;
    lotCount = INC4.CountQty;
    lotDiscre = INC4.DiscreQty;
    lotCount2 = INC4.CountQty2;
    // Kept from the stored record, not from the entries, so that a count typed later can be told
    // from the one in the table.
    lastLotCount_ = INC4.CountQty;
    lastLotCount2_ = INC4.CountQty2;
    Win().Redisplay();
}

// --- Quick update -----------------------------------------------------------------------------

void CountResultWindow::CountAccepted() {
    // The second count comes first because discre2 is computed from it. Where the units give no
    // derived value, SecondCount is empty and a typed second count stays as it is.
    if (auto c2 = SecondCount(units_, count)) count2 = *c2;
    discre = Discrepancy(count, balance);
    discre2 = Discrepancy(count2, balance2);
    Win().Redisplay();
}

void CountResultWindow::LotCountAccepted() {
    // A serial number stands for a single piece. Typing 2 brings the warning, sets the count back
    // to 0 and returns to the entry; the lines below then work with that 0, so the discrepancy
    // does not keep the refused value.
    if (serial_ && lotCount > Decimal::FromInt(1)) {
        Win().Message("Cannot have more than one quantity for each serial number.", "Warning",
                      window::Icon::Exclamation);
        lotCount = 0;
        Win().Select(LOC_LOTCOUNT);
    }
    lotDiscre = Discrepancy(lotCount, lotBalance);
    if (!units_.unit2.empty()) lotCount2 = LotSecondCount(units_, lotCount);
    lotChanged_ = !(Decimal(lotCount) == lastLotCount_);
    Win().Redisplay();
}

// Answers true when the save goes on.
bool CountResultWindow::AskReplace(int replaceCase, bool lot) {
    const int first = lot ? LOC_LOTCOUNT : LOC_COUNT;
    const int second = lot ? LOC_LOTCOUNT2 : LOC_COUNT2;
    // With both entries disabled the user cannot have typed a new count, so nothing is asked and
    // the save goes on. Case 0 passes in the same way.
    const bool entryOpen = !Win().Ctl(first).Disabled() || !Win().Ctl(second).Disabled();
    if (replaceCase == 0 || !entryOpen) return true;
    if (Win().Message("Do you want to replace the last count | qty with this qty?", "Admin",
                      window::Icon::Question, window::BUTTON_YES | window::BUTTON_NO,
                      window::BUTTON_YES) == window::BUTTON_YES)
        return true;
    // On No, case 1 restores the first count, case 2 the second and case 3 both. With 5 stored, 8
    // typed and case 1, count returns to 5, and the posted accepted event recomputes the
    // discrepancy for 5 as if the user had entered it. The cursor goes back to the entry, and the
    // false result stops the save.
    if (replaceCase == 1 || replaceCase == 3) {
        (lot ? lotCount : count) = lot ? lastLotCount_ : lastCount_;
        Win().Post(ev::Accepted, first);
    }
    if (replaceCase == 2 || replaceCase == 3) {
        (lot ? lotCount2 : count2) = lot ? lastLotCount2_ : lastCount2_;
        Win().Post(ev::Accepted, second);
    }
    Win().Select(replaceCase == 2 ? second : first);
    Win().Redisplay();
    return false;
}

void CountResultWindow::Save() {
    if (saveKey_.order.empty()) return;
    if (OrderProcessed(saveKey_.order)) return;  // the lock: nothing of a processed order changes
    // The question is put before any buffer is touched, so a No leaves the record as it is stored.
    const int replaceCase = MainReplaceCase(
        {lastCount_, count, balance, discre, lastCount2_, count2, balance2, discre2});
    if (!AskReplace(replaceCase, false)) return;
    // In the lot window a row is one lot, so the typed count belongs to the lot record, and the
    // count result above it is brought up to date by TotalLots.
    if (lotWindow_ && !saveKey_.lot.empty()) {
        INC4.OrderNo = saveKey_.order;
        INC4.ItemID = saveKey_.item;
        INC4.LocationID = saveKey_.location;
        INC4.LotID = saveKey_.lot;
        // The fetch fills the whole buffer from the table, so the counts are assigned after it;
        // assigned earlier they would be overwritten. If the row is gone, the save ends here
        // without writing.
        if (FENTU::Access(INC4).TryFetch("KEY1") != FENTU::Level_Benign) return;
        INC4.CountQty = count;
        INC4.DiscreQty = discre;
        INC4.CountQty2 = count2;
        FENTU::Access(INC4).Update();
        TotalLots();
    } else {
        INC2.OrderNo = saveKey_.order;
        INC2.ItemID = saveKey_.item;
        INC2.LocationID = saveKey_.location;
        if (FENTU::Access(INC2).TryFetch("KEY1") != FENTU::Level_Benign) return;
        INC2.CountQty = count;
        INC2.DiscreQty = discre;
        INC2.CountQty2 = count2;
        // In the lot window discre2 is measured against a second balance of zero, so it must not
        // reach the stored discrepancy.
        if (!lotWindow_) INC2.DiscreQty2 = discre2;
        FENTU::Access(INC2).Update();
    }
    // The list is refilled at the saved row before the selection moves down, so the step starts
    // from that row. With the cursor back in the count entry, the user can type the counts of a
    // list one after another.
    AdvanceAfterSave();
    main_.RowDown();
    Win().Post(ev::NewSelection, LIST);
    Win().Select(LOC_COUNT);
}

// Writes the typed count of the selected lot in the same order as Save: check the lock, ask,
// fetch, assign, update. An empty lotID means that no lot is selected.
void CountResultWindow::SaveLot() {
    if (loaded_.order.empty() || lotID.SqlText().empty()) return;
    if (OrderProcessed(loaded_.order)) return;
    const int replaceCase = LotReplaceCase({lastLotCount_, lotCount, lotBalance, lotDiscre,
                                            lastLotCount2_, lotCount2, Decimal(), Decimal()});
    if (!AskReplace(replaceCase, true)) return;
    INC4.OrderNo = saveKey_.order;
    INC4.ItemID = saveKey_.item;
    INC4.LocationID = saveKey_.location;
    INC4.LotID = lotID;
    if (FENTU::Access(INC4).TryFetch("KEY1") != FENTU::Level_Benign) return;
    INC4.CountQty = lotCount;
    INC4.DiscreQty = lotDiscre;
    INC4.CountQty2 = lotCount2;
    FENTU::Access(INC4).Update();
    // Must follow the update, since the total is taken in the database from the stored lots. It
    // also sets lotChanged_, so the next call reloads the main row with the new total.
    TotalLots();
    AdvanceAfterLotSave();
    lots_.RowDown();
    Win().Post(ev::NewSelection, LOTLIST);
    Win().Select(LOC_LOTCOUNT);
}

// The count result follows its lots' counts.
void CountResultWindow::TotalLots() {
    if (loaded_.order.empty()) return;
    Execute(NumberCarrier(), FileErrorChecks, "NoResultCall DBA.IN_CountResult_LotTotal(?, ?, ?)",
            {loaded_.order, loaded_.item, loaded_.location});
    lotChanged_ = true;
}

void CountResultWindow::AdvanceAfterSave() {
    main_.RefillSamePosition();
    lots_.SelectBrowse(1);
}

void CountResultWindow::AdvanceAfterLotSave() {
    // The main row is read again first, so that the forced reload copies the new totals and not
    // the old ones. The lot list keeps its position, which RowDown in SaveLot relies on.
    main_.RefreshRowFromTable();
    if (lotChanged_) {
        forceReload_ = true;
        Win().Post(ev::NewSelection, LIST);
        lotChanged_ = false;
    }
    lots_.RefillSamePosition();
}

// --- Commands ---------------------------------------------------------------------------------

void CountResultWindow::NoDifference() {
    // The default answer is No, so pressing Enter by habit does not overwrite the counts of the
    // whole order.
    if (Win().Message("Are you sure you want to equalize count qty with balance qty ?",
                      "No Difference", window::Icon::Question,
                      window::BUTTON_YES | window::BUTTON_NO,
                      window::BUTTON_NO) != window::BUTTON_YES)
        return;
    Execute(NumberCarrier(), FileErrorChecks, "NoResultCall DBA.IN_StockTake_NoDiffer(?)",
            {values::Clip(INC3.OrderNo.View())});
    Reset(true);
    main_.Reset(true);
    Win().Post(ev::NewSelection, LOTLIST);
    Win().Post(ev::NewSelection, LIST);
}

void CountResultWindow::RefreshBalance() {
    if (Win().Message("Are you sure you want to refresh balance qty ?", "Refresh Balance Qty",
                      window::Icon::Question, window::BUTTON_YES | window::BUTTON_NO,
                      window::BUTTON_YES) != window::BUTTON_YES)
        return;
    Execute(NumberCarrier(), FileErrorChecks, "NoResultCall DBA.IN_StockTake_Refresh(?)",
            {values::Clip(INC3.OrderNo.View())});
    Reset(true);
    main_.Reset(true);
    Win().Post(ev::NewSelection, LOTLIST);
    // The procedure changes balances behind the window while the selected key stays the same.
    // Without the flag the quick-update entries would go on showing the old balance and
    // discrepancy.
    forceReload_ = true;
    Win().Post(ev::NewSelection, LIST);
}

void CountResultWindow::Process() {
    Update();
    CallProcess();
    Reset(false);
    Reset(true);
    // The dialog may have processed the order or been left without doing so. The lock is therefore
    // read again instead of being assumed.
    ReadOrder();
}

void CountResultWindow::CancelProcess() {
    const std::string order = values::Clip(INC3.OrderNo.View());
    // Posted transactions of this order are recognised by the text in TrManualRef2: for order
    // ST001 it is "*StockTake - ST001". The number found arrives in DUM.LongResult. If the query
    // itself fails, the method returns, since it cannot then be known whether anything is posted.
    if (Execute(NumberCarrier(), FileErrorChecks,
                "select count(*) from DBA.INTransHdr where TransCode in (" +
                    KindLiteral({kDebit, kCredit}) +
                    ") and "
                    "TrManualRef2 = ? and Posted = 1",
                {"*StockTake - " + order}) != 0)
        return;
    if (DUM.LongResult != 0) {
        Win().Message("Cannot cancel stock take process because there are posted transactions",
                      "Warning", window::Icon::Error);
        return;
    }
    Update();
    FENTU::Access(INC3).TryFetch("KEY1");
    try {
        // A failure arrives as an exception and is shown to the user. The lock is lifted further
        // down, so after a failure the window still treats the order as processed.
        CancelStockTakeProcess(order);
    } catch (const std::exception& e) {
        Win().Message(e.what(), "File Error", window::Icon::Error);
        return;
    }
    FENTU::Access(INC3).TryFetch("KEY1");
    processed_ = false;
    for (int c : {PROCESS, NODIFFERENCE, REFRESHBAL, INSERT, CHANGE, DELETE, INSERTLOT, CHANGELOT,
                  DELETELOT, SAVE, SAVELOT})
        Win().Ctl(c).Disable(false);
    Win().Ctl(CANCELPROCESS).Disable();
}

void CountResultWindow::Sort() {
    Update();
    const int entry = Win().Ctl(SORTLIST).CurrentEntry();
    const std::vector<SortChoice> choices = SortChoices();
    // Entries count from one and the vector from zero: entry 3 picks choices[2], the description.
    // With no entry chosen the number is below 1 and the order of the list stays as it is.
    // Choosing the same entry again acts like a second click on the header and reverses the sort.
    if (entry >= 1 && entry <= static_cast<int>(choices.size()))
        main_.ForceHeaderClick(choices[static_cast<std::size_t>(entry - 1)].field);
    Update();
    Reset(true);
    Win().Redisplay();
}

int CountResultWindow::TakeAccepted() {
    const int field = Field();
    // A disabled control takes no accepted event (a posted one included).
    if (field != 0 && Win().Ctl(field).Disabled()) return FENTU::GoOn;
    if (int rc = WINDOWMANAGER::TakeAccepted()) return rc;
    switch (field) {
        case NODIFFERENCE:
            NoDifference();
            return FENTU::GoOn;
        case REFRESHBAL:
            RefreshBalance();
            return FENTU::GoOn;
        case PROCESS:
            Process();
            return FENTU::GoOn;
        case CANCELPROCESS:
            CancelProcess();
            return FENTU::GoOn;
        default:
            break;
    }
    // During an accept-all pass the entries are accepted without the user having typed anything.
    // Recomputing then could replace a second count entered by hand with the derived one, so the
    // pass ends here.
    if (InAcceptAllPass()) return FENTU::GoOn;
    switch (field) {
        case LOC_COUNT:
            CountAccepted();
            break;
        case LOC_COUNT2:
            // A typed second count changes its own discrepancy and is not converted back into the
            // first count.
            discre2 = Discrepancy(count2, balance2);
            Win().Redisplay();
            break;
        case LOC_LOTCOUNT:
            LotCountAccepted();
            break;
        case LOC_LOTCOUNT2:
            lotChanged_ = !(Decimal(lotCount2) == lastLotCount2_);
            break;
        case SAVE:
            Save();
            break;
        case SAVELOT:
            SaveLot();
            break;
        case SORTBUTTON:
            Sort();
            break;
        default:
            break;
    }
    return FENTU::GoOn;
}

// --- The window -------------------------------------------------------------------------------

std::unique_ptr<window::Window> BuildWindow(bool lotWindow, CountResultWindow*& manager,
                                            std::unique_ptr<CountResultWindow>& owner) {
    // Builds the window and its manager together. The manager has to exist before the entries are
    // added, because they are bound to its values; it also holds a reference to the window, so
    // neither can be used without the other.
    auto w = std::make_unique<window::Window>("Count Result",
                                              lotWindow ? "TCountResult_Lot" : "TCountResult");
    owner = std::make_unique<CountResultWindow>(*w, lotWindow);
    manager = owner.get();
    CountResultWindow& m = *manager;
    // Labels have no ids of their own and take the next number from PROMPTS upwards. Twelve are
    // added here, so the ids that follow PROMPTS must stay free for at least that many.
    int prompt = PROMPTS;
    auto label = [&](const char* text, int parent = 0) {
        w->Add(Kind::Prompt, prompt++, {}, parent).SetText(text);
    };
    auto shown = [&](int id, const char* use, const char* picture, auto& value) {
        w->Add(Kind::String, id, use).SetPicture(picture).Bind(value);
    };
    label("Order No:");
    shown(INC3_ORDERNO, "?INC3:ORDERNO", "@s10", INC3.OrderNo);
    label("Order Date:");
    shown(INC3_ORDERDATE, "?INC3:ORDERDATE", "@d6-", INC3.OrderDate);
    label("Supervisor:");
    shown(INC3_SUPERVISOR, "?INC3:SUPERVISOR", "@s25", INC3.Supervisor);
    label("Entity ID:");
    shown(INC3_ENTITYID, "?INC3:ENTITYID", "@s10", INC3.EntityID);
    label("Site ID:");
    shown(INC3_SITEID, "?INC3:SITEID", "@s10", INC3.SiteID);
    w->Add(Kind::Prompt, SEARCHPROMPT, "?SEARCHPROMPT").SetText("&Search:");
    w->Add(Kind::Button, BUTTONLOCATORCLEAR, "?BUTTONLOCATORCLEAR")
        .SetProp(prop::Tip, "Clear Locator");
    w->Add(Kind::Entry, LOCATOR, "?LOCATOR")
        .SetPicture("@s25")
        .SetProp(prop::Tip, "Enter search data and press tab...");
    w->Add(Kind::Prompt, SORTPROMPT, "?SORTPROMPT").SetText("Sort By:");
    w->Add(Kind::DropList, SORTLIST, "?SORTLIST").SetFormat("160L(2)|~Sort Text~@s40@");
    w->Add(Kind::Button, SORTBUTTON, "?SORTBUTTON")
        .SetProp(prop::Tip, "Click again for reverse sorting,\nwithout changing the sort by.");
    w->Add(Kind::List, LIST, "?LIST");
    w->Add(Kind::Group, GROUPQUICK, "?GROUPQUICK").SetText(" Quick Update ");
    label("Balance:", GROUPQUICK);
    label("Count:", GROUPQUICK);
    label("Discrepancy:", GROUPQUICK);
    w->Add(Kind::Group, GROUPQTY, "?GROUPQTY", GROUPQUICK).SetText(" Qty ");
    auto entry = [&](int id, const char* use, int parent, auto& value, bool typed) {
        window::Control& c = w->Add(Kind::Entry, id, use, parent).Bind(value);
        // Balances and discrepancies are shown but not typed: they are read-only and the Tab key
        // passes over them, which leads the user from count to count.
        if (!typed) c.SetProp(prop::ReadOnly, 1).SetProp(prop::Skip, 1);
    };
    entry(LOC_BALANCE, "?LOC:BALANCE", GROUPQTY, m.balance, false);
    entry(LOC_COUNT, "?LOC:COUNT", GROUPQTY, m.count, true);
    entry(LOC_DISCRE, "?LOC:DISCRE", GROUPQTY, m.discre, false);
    w->Add(Kind::Group, GROUPQTY2, "?GROUPQTY2", GROUPQUICK).SetText(" Qty2").Hide();
    entry(LOC_BALANCE2, "?LOC:BALANCE2", GROUPQTY2, m.balance2, false);
    entry(LOC_COUNT2, "?LOC:COUNT2", GROUPQTY2, m.count2, true);
    entry(LOC_DISCRE2, "?LOC:DISCRE2", GROUPQTY2, m.discre2, false);
    w->Add(Kind::List, LOTLIST, "?LOTLIST");
    w->Add(Kind::Group, GROUPLOT, "?GROUPLOT");
    label("Balance Qty:", GROUPLOT);
    entry(LOC_LOTBALANCE, "?LOC:LOTBALANCE", GROUPLOT, m.lotBalance, false);
    label("Count Qty:", GROUPLOT);
    entry(LOC_LOTCOUNT, "?LOC:LOTCOUNT", GROUPLOT, m.lotCount, true);
    label("Discrepancy Qty:", GROUPLOT);
    entry(LOC_LOTDISCRE, "?LOC:LOTDISCRE", GROUPLOT, m.lotDiscre, false);
    w->Add(Kind::Group, GROUPLOTQTY2, "?GROUPLOTQTY2", GROUPLOT).Hide();
    label("Count Qty2:", GROUPLOTQTY2);
    entry(LOC_LOTCOUNT2, "?LOC:LOTCOUNT2", GROUPLOTQTY2, m.lotCount2, true);
    w->Add(Kind::Button, SAVELOT, "?SAVELOT", GROUPLOT).SetText("&Save");
    auto icon = [&](int id, const char* use, const char* file, const char* tip) {
        w->Add(Kind::Button, id, use).SetProp(prop::Icon, file).SetProp(prop::Tip, tip);
    };
    icon(INSERTLOT, "?INSERTLOT", "Add.ico", "Insert");
    icon(CHANGELOT, "?CHANGELOT", "Edit.ico", "Change");
    icon(DELETELOT, "?DELETELOT", "Delete.ico", "Delete");
    w->Add(Kind::Button, SAVE, "?SAVE").SetText("&Save");
    icon(INSERT, "?INSERT", "Add.ico", "Insert");
    icon(CHANGE, "?CHANGE", "Edit.ico", "Change");
    icon(DELETE, "?DELETE", "Delete.ico", "Delete");
    w->Add(Kind::Button, NODIFFERENCE, "?NODIFFERENCE").SetText("&No Difference");
    w->Add(Kind::Button, REFRESHBAL, "?REFRESHBAL").SetText("&Refresh Balance Qty");
    w->Add(Kind::Group, GROUPPROCESS, "?GROUPPROCESS");
    w->Add(Kind::Button, PROCESS, "?PROCESS", GROUPPROCESS).SetText("&Process");
    w->Add(Kind::Button, CANCELPROCESS, "?CANCELPROCESS", GROUPPROCESS)
        .SetText("&Cancel Process")
        .Disable();
    w->Add(Kind::Button, EXIT, "?EXIT").SetText("E&xit");
    // In the item window the lot controls stay hidden until SetRowLayout meets a row counted by
    // lot. In the lot window the list and its group are hidden, while the insert, change and
    // delete buttons for lots stay visible and work on the hidden list.
    for (int c : {LOTLIST, GROUPLOT, SAVELOT, INSERTLOT, CHANGELOT, DELETELOT})
        if (lotWindow ? (c == LOTLIST || c == GROUPLOT) : true) w->Ctl(c).Hide();
    return w;
}

}  // namespace

// Replaces the whole set for the calling thread, so members left empty go back to the real
// procedures. Passing an empty set restores all three.
void SetCountResultCallees(CountResultCallees c) { callees = std::move(c); }

void RunCountResultWindow(bool lotWindow) {
    CountResultWindow* manager = nullptr;
    std::unique_ptr<CountResultWindow> owner;
    auto w = BuildWindow(lotWindow, manager, owner);
    RunWindow(lotWindow ? "TCountResult_Lot" : "TCountResult", *manager);
    // The manager refers to the window and must go first. Left to the end of the function, the
    // window would be destroyed before it, because locals are destroyed in reverse order of their
    // declaration.
    owner.reset();
}

void TCountResult() { RunCountResultWindow(false); }

}  // namespace ZEMBRALOKUT
