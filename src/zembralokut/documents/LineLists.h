// The small lists on the tabs of the two production line forms (component and product receipt):
// the line's additional remarks, the lot details of the selected lot, the FIFO/LIFO layers and
// the lots, with their rights tests, approval guard and the line quantities that follow the lots.
// The forms' windows, controls and their own field rules are the forms'.
//
// A form owns its lists as members and describes itself to them once in a LineFormLink:
//
//   LineFormLink link{*this, "fINProdComponent",
//                     [this] { return rights.Mask(); },
//                     [this] { return QTY_UNIT.SqlText(); }, ...};
//   FifoLayerList fifo{link, FIFOLIST};
//   LineRemarksList remarks{link, "SQL15", REMARKSLIST, {512, 1024, 2048}};
//   LotDetailList details{link, "SQL13", DETAILLIST};
//   LotList lots{link, LotListKind::Issue, "SQL10", {LOTLIST, GROUPLOTDTL, 0, INT2_QT, CANCEL},
//                details};
//
// and, in Init once its window is open (again after each quick-form save, so that the lists take
// the next line's key): SetupFifoBrowse(fifo); SetupRemarksBrowse(remarks);
// SetupLotDetailBrowse(details); SetupLotBrowse(lots); then InitUpdate on each list with its
// buttons, ApplyOrder(1) for the remarks, FIFO and lot lists and ApplyOrder(0) for the lot
// details, and lots.SelectBrowse(1). After the class's TakeFieldEvent for an event of a lot list:
// lots.RefreshDetails(LastLotID).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/values/Decimal.h"
#include "platform/values/Strings.h"
#include "suite/fentu/VLBSQL1.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "zembralokut/frame/DocumentApproval.h"

namespace ZEMBRALOKUT {

// What a line list reads of its owning form, at the moment it acts.
struct LineFormLink {
    FENTU::WINDOWMANAGER& form;
    std::string procName;                    // "fINProdComponent" or "fINProdResult"
    std::function<std::uint32_t()> rights;   // the form's rights mask (ds_Allowed)
    std::function<std::string()> qtyUnit;    // QTY_UNIT: inventory unit, or VolumeUnit
    std::function<std::string()> unitSet;    // LineUnitSet
    std::function<int()> secondaryUnitMode;  // 0, 1, 2
    // Writes the INT2 buffer to its row of INTRANSDTL (before a lot is inserted, and when the
    // lots' total changed the quantities). Unset: the thread's INTRANSDTL file manager updates
    // the row with the buffer's key. A form whose new line is not stored yet sets its own.
    std::function<void()> storeLine = {};
};

// The approval guard of a change to the line's lots or lot details (and to the line itself):
// empty when the document takes the change; otherwise the refusal text, after an approved header
// or a begun approval (GETDETAILAPPROVED) and before a void one. A guard whose test fails has
// shown the driver's message in a "File Error" box and refuses too.
std::optional<std::string> RefuseLineChange(DetailChange change);

// The set-up steps every line list shares, for lists of the line forms kept elsewhere: the kit's
// opening steps (Init, settings, view, list control, alerts, forward fill), then the closing ones.
// The key is the line's in INT2 now (SiteID, Sys, LineNo), as a where clause binds it.
void BeginLineListSetup(FENTU::VLBSQL1& list, const LineFormLink& link,
                        std::string_view settingsName, int listControl, FENTU::BrowseView view);
void EndLineListSetup(FENTU::VLBSQL1& list);
std::vector<sql::Value> LineListKey();

// List formats, as the windows store them.
const char* RemarksListFormat();               // both forms
const char* LotListFormat();                   // all three lot lists
const char* FifoListFormat(bool receiptForm);  // the third column differs
enum class LotDetailFormat { Component, ExistingLots, NewLots };
const char* LotDetailListFormat(LotDetailFormat which);

// --- Additional remarks of the line ----------------------------------------------------------

// Rows of ZQADDITIONALREMARKSDETAIL of the line with App "IN"; insert, change and delete open
// KORVELANTI's FINADDREMARKSDTL. Each operation first tests its right: without it the operation
// answers Refused with GLOBALRESPONSE 2 and opens nothing, however it was started.
class LineRemarksList : public FENTU::VLBSQL1 {
  public:
    struct Rights {  // bit values in the form's mask
        std::uint32_t insert, change, remove;
    };
    LineRemarksList(const LineFormLink& link, std::string settingsName, int listControl,
                    Rights rights);

    int Insert() override;
    int Change() override;
    int Delete() override;
    // GLOBALREQUEST := action, FINADDREMARKSDTL; a completed change keeps the position.
    std::uint8_t CallUpdate(std::uint8_t action) override;

    const LineFormLink& Link() const { return link_; }
    const std::string& SettingsName() const { return settingsName_; }
    int ListControl() const { return listControl_; }

  private:
    bool Refused(std::uint32_t bit);

    LineFormLink link_;
    std::string settingsName_;
    int listControl_;
    Rights rights_;
};

// The list's view, fields and where clause (the line's key, bound, taken now from INT2), and the
// hand-over globals GLO:SITEID, GLO:SYS, GLO:LINENO, GLO:APP := the line's key and "IN".
void SetupRemarksBrowse(LineRemarksList& list);

// --- Lot details of the selected lot -------------------------------------------------------

// Rows of INTRANSLOTDTL of the lot that the owning lot list forces as its filter (none until it
// does). Insert and delete run the approval guard first; the form is KORVELANTI's
// FINTRANSLOTDTL with the selected lot's INTL:Qty, INI26:Unit2 and QTY_UNIT.
class LotDetailList : public FENTU::VLBSQL1 {
  public:
    // `skipGuardInAcceptAll`: the receipt form's existing-lot details, whose insert and delete
    // run without the guard during the accept-all pass.
    LotDetailList(const LineFormLink& link, std::string settingsName, int listControl,
                  bool skipGuardInAcceptAll = false);

    int Insert() override;
    int Delete() override;
    std::uint8_t CallUpdate(std::uint8_t action) override;

    const LineFormLink& Link() const { return link_; }
    const std::string& SettingsName() const { return settingsName_; }
    int ListControl() const { return listControl_; }

  private:
    LineFormLink link_;
    std::string settingsName_;
    int listControl_;
    bool skipGuardInAcceptAll_;
};

// The view and fields; no where clause: the lot list's filter chooses the rows.
void SetupLotDetailBrowse(LotDetailList& list);

// --- FIFO/LIFO layers -------------------------------------------------------------------------

// Rows of INTRANSFIFODTL of the line with the date of each layer from INFIFOBALANCE; read-only.
class FifoLayerList : public FENTU::VLBSQL1 {
  public:
    FifoLayerList(const LineFormLink& link, int listControl);  // settings name "SQL6"

    // The "Price" right of the form: without it the cost columns 4 and 5 get width 0, with it
    // their width of the list format (75 each).
    void ShowCosts(bool shown);

    const LineFormLink& Link() const { return link_; }
    int ListControl() const { return listControl_; }

  private:
    LineFormLink link_;
    int listControl_;
};

void SetupFifoBrowse(FifoLayerList& list);

// --- Lots of the line -------------------------------------------------------------------------

enum class LotListKind {
    Issue,        // component line: FINTRANSLOT_OUT with the form's AvailableQty
    NewLot,       // receipt line, new lot numbers: FINTRANSLOT2
    ExistingLot,  // receipt line, existing lot numbers: FINTRANSLOTALL
};

struct LotListControls {
    int list = 0;         // ?LIST / ?LIST:2
    int detailGroup = 0;  // ?GROUPLOTDTL / ?GROUPLOTDTL2, enabled while the line has lots
    int newLotCheck = 0;  // ?INT2:NEWLOT_ of the receipt form; 0 for the component form
    int quantity = 0;     // ?INT2:QT, whose accepted event is posted after a lot form
    int cancel = 0;       // ?CANCEL
};

// Rows of INTRANSLOT of the line. After every lot form (outside the accept-all pass) the line's
// QTY becomes the lots' total (VSUMINTRANSLOT), QT that total in the line's unit, QTY2 = QTY in
// secondary-unit mode 2, and the line row is written; the quantity's accepted event is posted so
// that the form's own handling runs. Insert and delete run the approval guard with the lot
// messages; an insert writes the line row first so that its lots can refer to it. Whenever its
// current row changes it forces the lot-detail list's filter to that lot ("1 = 2" for none).
class LotList : public FENTU::VLBSQL1 {
  public:
    LotList(const LineFormLink& link, LotListKind kind, std::string settingsName,
            LotListControls controls, LotDetailList& details);

    // Issue: the largest quantity the line may issue (the form's AvailableQty).
    std::function<values::Decimal()> availableQty;
    // NewLot, ExistingLot: the conversion-order limit (OrderLinked, OrderLimitQty).
    std::function<std::int16_t()> orderLinked;
    std::function<values::Decimal()> orderLimitQty;

    int Insert() override;
    int Delete() override;
    int FetchQueue(int row) override;
    void BrowseNoRecordsFound() override;
    std::uint8_t CallUpdate(std::uint8_t action) override;

    // After the class's TakeFieldEvent for an event of this list: when INTL:LotID differs from
    // `lastLotID`, keeps it there and refills the lot-detail list. True when it refilled.
    bool RefreshDetails(values::CString<31>& lastLotID);

    LotListKind Kind() const { return kind_; }
    LotDetailList& Details() const { return details_; }
    const LineFormLink& Link() const { return link_; }
    const std::string& SettingsName() const { return settingsName_; }
    const LotListControls& Controls() const { return controls_; }

  private:
    void FollowLots();
    void SetCancelByDocument();

    LineFormLink link_;
    LotListKind kind_;
    std::string settingsName_;
    LotListControls controls_;
    LotDetailList& details_;
};

// The view, fields and where clause (the line's key, bound, taken now from INT2).
void SetupLotBrowse(LotList& list);

// The line's quantities for a lots' total `lotQty` in `qtyUnit`: INT2:QTY := lotQty, INT2:QT :=
// lotQty converted into INT2:UnitID within `unitSet`, INT2:QTY2 := INT2:QTY in secondary-unit
// mode 2. Works on the calling thread's INT2 buffer; writes nothing to the database.
void FollowLotTotal(const values::Decimal& lotQty, std::string_view qtyUnit,
                    std::string_view unitSet, int secondaryUnitMode);

}  // namespace ZEMBRALOKUT
