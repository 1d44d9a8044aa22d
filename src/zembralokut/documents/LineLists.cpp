// The lists on the tabs of the production line forms: their views, fields and where clauses, the
// remark rights, the approval guard of lots and lot details, and the line quantities that follow
// the lots after each lot form. The forms' own field rules are not here.
#include "zembralokut/documents/LineLists.h"

#include <cassert>
#include <utility>

#include "platform/sql/Connection.h"
#include "platform/values/Text.h"
#include "platform/window/Window.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/GETCONFIG.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/korvelanti/Conversion.h"
#include "suite/korvelanti/LotForms.h"
#include "suite/korvelanti/RemarkForms.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "suite/tables/Views.h"
#include "zembralokut/frame/DocumentState.h"
#include "zembralokut/frame/Library.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GoOn;
using FENTU::Refused;
namespace ev = window::ev;

// The line's key as the where clauses bind it, taken from the buffer at set-up.
std::vector<sql::Value> LineKey() {
    // The values are copies, so a list keeps the line it was set up for even when INT2 later moves
    // to another row; a new line needs the set-up run again. The order SiteID, Sys, LineNo must
    // match the order of the placeholders in each where clause that binds it.
    return {values::Clip(INT2.SiteID.View()), std::int64_t{INT2.Sys}, std::int64_t{INT2.LineNo}};
}

// LotList::Insert and LotList::FollowLots both write the line through here, so a form that sets
// its own writer replaces the plain Update in both places.
void StoreLine(const LineFormLink& link) {
    if (link.storeLine)
        link.storeLine();
    else
        FENTU::Access(INT2).Update();
}

// The common steps of every set-up, in the kit's order.
void BeginSetup(FENTU::VLBSQL1& list, const LineFormLink& link, std::string_view settingsName,
                int listControl, FENTU::BrowseView view) {
    list.Init(link.form, link.procName, settingsName);
    list.SetActiveInvisible(true);
    list.SetSettings(CurrentSettings());
    list.SaveBrowseFormat(false);
    // The view is moved into the list, so the caller's view is spent after this call.
    list.SetView(std::move(view));
    list.SetList(listControl);
    list.SetAlert(true);
    list.ResetRows();
    list.SetFillForward();
}

void EndSetup(FENTU::VLBSQL1& list) {
    list.SetColumnMessage(0);
    list.AllowSwapping(1);
    list.SetJoinType(3);
}

// A lot or lot-detail change refused: the message, and nothing opens.
int Refuse(FENTU::WINDOWMANAGER& form, const std::string& text) {
    // The callers return this result at once, before the base class's Insert or Delete is reached.
    form.Win().Message(text);
    return Refused;
}

// Only the exact text "0" hides the lot details; an empty or other setting shows them. The setting
// is read at each call, not kept.
bool LotDetailsShown() { return FENTU::GETCONFIG("0", "G", "G", "IN_INTransLotDtl") != "0"; }

}  // namespace

// The select fields, queue fields and filter scope go between this call and EndLineListSetup, and
// the where clause and order after it, as the set-ups below do.
void BeginLineListSetup(FENTU::VLBSQL1& list, const LineFormLink& link,
                        std::string_view settingsName, int listControl, FENTU::BrowseView view) {
    BeginSetup(list, link, settingsName, listControl, std::move(view));
}
void EndLineListSetup(FENTU::VLBSQL1& list) { EndSetup(list); }
std::vector<sql::Value> LineListKey() { return LineKey(); }

// --- Formats and guard --------------------------------------------------------------------------

const char* RemarksListFormat() { return "20R(2)|M~No~L@n-14@1020L(2)|M~Remarks~@s255@"; }

// The seven columns stand in the order in which SetupLotBrowse numbers its queue fields, so a
// column moved here must be moved there too. "Qty" shows INTL:QT, and "Inventory Qty" shows
// INTL:Qty.
const char* LotListFormat() {
    return "80L(2)|M~Lot ID~@s30@50L(2)|M~Manual Ref~@s25@45R(2)|M~Qty~R(4)@n-25.4@28L(2)|M~"
           "Unit ID~@s5@50R(2)|M~Inventory Qty~R(4)@n-25.4@45L(2)|M~Expired~@d6-@320L(2)|M~"
           "Remarks~@s80@";
}

// The two texts differ only in the header of the third column, "R" against "R(2)". The width 75 of
// the last two columns is repeated in FifoLayerList::ShowCosts, which has to restore the same
// value.
const char* FifoListFormat(bool receiptForm) {
    return receiptForm
               ? "36R(2)|M~FIFO ID~R(4)@n-14@45R(2)|M~FIFO Date~L(4)@d6-@75R|M~Inv Quantity~R(4)"
                 "@n-25.4@75D(12)|M~COGS Unit~R(4)@n-21.2@75D(12)|M~COGS Unit2~R(4)@n-21.2@"
               : "36R(2)|M~FIFO ID~R(4)@n-14@45R(2)|M~FIFO Date~L(4)@d6-@75R(2)|M~Inv Quantity~"
                 "R(4)@n-25.4@75D(12)|M~COGS Unit~R(4)@n-21.2@75D(12)|M~COGS Unit2~R(4)@n-21.2@";
}

// The three formats show the same two columns and differ only in how the quantity column is
// aligned.
const char* LotDetailListFormat(LotDetailFormat which) {
    switch (which) {
        case LotDetailFormat::Component:
            return "130L(2)|M~Detail ID~@s30@100R(2)|M~Inventory Qty~R(4)@n-25.4@";
        case LotDetailFormat::ExistingLots:
            return "130L(2)|M~Detail ID~@s30@100R|M~Inventory Qty~R(4)@n-25.4@";
        case LotDetailFormat::NewLots:
            return "130L(2)|M~Detail ID~@s30@100R|M~Inventory Qty~L(2)@n-25.4@";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "";
}

// The document is the one in the INT4 header buffer, not the one named by INT2, so INT4 must hold
// the header of the line before a guard runs.
std::optional<std::string> RefuseLineChange(DetailChange change) {
    const std::string site = values::Clip(INT4.SiteID.View());
    const std::int64_t sys = INT4.Sys;
    // The approved header is the first test, and a begun approval refuses as an approved one;
    // then a voided header. One statement answers which.
    sql::Value state;
    // Each of the three exists tests binds its own SiteID and Sys, hence the key three times. The
    // first matching branch wins: a header both approved and void answers 1, and the user reads
    // the approval text. A key that matches no row in these tests answers 0.
    try {
        state = FENTU::Connection().Scalar(
            "select case when exists (select 1 from DBA.INTransHdrApproval where SiteID = ? and "
            "Sys = ? and Approved = 1) or exists (select 1 from DBA.INTransHdr where SiteID = ? "
            "and Sys = ? and Approved = 1) then 1 when exists (select 1 from DBA.INTransHdr "
            "where SiteID = ? and Sys = ? and Void_ = 1) then 2 else 0 end",
            {site, sys, site, sys, site, sys});
    } catch (const sql::SqlError& e) {
        // With no window open there is nowhere to show the driver's text, but the change is still
        // refused by the text returned below.
        if (window::Window* w = window::TopWindow())
            w->Message(e.what(), "File Error", window::Icon::Error);
        return std::string(
            "The approval of the transaction could not be checked; nothing was changed.");
    }
    // The second argument of ApprovalRefusal selects the text: false for an approved or begun
    // approval, true for a void header.
    switch (sql::AsInt(state)) {
        case 1:
            return ApprovalRefusal(change, false);
        case 2:
            return ApprovalRefusal(change, true);
        default:
            return std::nullopt;
    }
}

// --- Remarks ------------------------------------------------------------------------------------

LineRemarksList::LineRemarksList(const LineFormLink& link, std::string settingsName,
                                 int listControl, Rights rights)
    : link_(link),
      settingsName_(std::move(settingsName)),
      listControl_(listControl),
      rights_(rights) {}

// A missing right refuses however the operation was started (button, key or list).
bool LineRemarksList::Refused(std::uint32_t bit) {
    // With rights 512 and 2048 granted the mask is 2560; 2560 & 1024 is 0, so a change is refused
    // while insert and delete pass. The mask is asked of the form at each call, so a right changed
    // while the form is open counts at once.
    if ((link_.rights() & bit) != 0) return false;
    FENTU::GLOBALRESPONSE = FENTU::RequestCancelled;
    return true;
}

int LineRemarksList::Insert() {
    // Inside this class the name Refused means the member function, so the return code has to be
    // written FENTU::Refused.
    return Refused(rights_.insert) ? FENTU::Refused : VLBSQL1::Insert();
}
int LineRemarksList::Change() {
    return Refused(rights_.change) ? FENTU::Refused : VLBSQL1::Change();
}
int LineRemarksList::Delete() {
    return Refused(rights_.remove) ? FENTU::Refused : VLBSQL1::Delete();
}

// The request goes to the remark form and its answer comes back through globals, so GLOBALREQUEST
// must be set directly before the call. Only a completed change refills here; an insert, a delete
// or a cancelled form leaves the rows as they are at this point.
std::uint8_t LineRemarksList::CallUpdate(std::uint8_t action) {
    FENTU::GLOBALREQUEST = action;
    KORVELANTI::FINADDREMARKSDTL();
    if (action == FENTU::ChangeRecord && FENTU::GLOBALRESPONSE == FENTU::RequestCompleted)
        RefillKeepingPosition();
    return FENTU::GLOBALRESPONSE;
}

void SetupRemarksBrowse(LineRemarksList& list) {
    BeginSetup(list, list.Link(), list.SettingsName(), list.ListControl(),
               FENTU::BrowseView(ZQADDITIONALREMARKSDETAIL_Record::Desc()));
    list.AddSelectField("ZQAD:SiteID", "ZQAD:ZQ_AdditionalRemarksDetail");
    for (const char* f : {"ZQAD:Sys", "ZQAD:LineNo", "ZQAD:App", "ZQAD:Number", "ZQAD:Remarks"})
        list.AddSelectField(f);
    // A positive number is the column of RemarksListFormat that shows the field.
    list.AddQueueField("ZQAD:Number", 1);
    list.AddQueueField("ZQAD:Remarks", 2);
    list.SetFilterScope(1);
    // CallUpdate hands the remark form no key as an argument. These globals are filled here, at
    // set-up, and so name the line that INT2 held then, the same one the where clause below binds.
    FENTU::GLO.SITEID = INT2.SiteID.View();
    FENTU::GLO.SYS = INT2.Sys;
    FENTU::GLO.LINENO = INT2.LineNo;
    FENTU::GLO.APP = "IN";
    EndSetup(list);
    std::vector<sql::Value> params = LineKey();
    // The fourth placeholder takes the App value, so it has to be added after the three key
    // values.
    params.emplace_back(std::string("IN"));
    list.SetWhereClause(R"(ZQAD."SiteID" = ? AND ZQAD."Sys" = ? AND ZQAD."LineNo" = ? AND )"
                        R"(ZQAD."App" = ?)",
                        std::move(params));
    list.SetOrder(7);
}

// --- Lot details --------------------------------------------------------------------------------

LotDetailList::LotDetailList(const LineFormLink& link, std::string settingsName, int listControl,
                             bool skipGuardInAcceptAll)
    : link_(link),
      settingsName_(std::move(settingsName)),
      listControl_(listControl),
      skipGuardInAcceptAll_(skipGuardInAcceptAll) {}

// The guard is skipped only when the list was built with the flag and the form is in its
// accept-all pass; outside that pass a list with the flag is guarded like the others.
// RefuseLineChange runs a query, so it is not called when the skip applies.
int LotDetailList::Insert() {
    if (!(skipGuardInAcceptAll_ && link_.form.InAcceptAllPass()))
        if (auto refusal = RefuseLineChange(DetailChange::InsertLotDetail))
            return Refuse(link_.form, *refusal);
    return VLBSQL1::Insert();
}

// Same skip rule as Insert, with the delete text. The guard comes before the base class's Delete,
// so a refused detail is never offered for deletion.
int LotDetailList::Delete() {
    if (!(skipGuardInAcceptAll_ && link_.form.InAcceptAllPass()))
        if (auto refusal = RefuseLineChange(DetailChange::DeleteLotDetail))
            return Refuse(link_.form, *refusal);
    return VLBSQL1::Delete();
}

std::uint8_t LotDetailList::CallUpdate(std::uint8_t action) {
    FENTU::GLOBALREQUEST = action;
    // The lot's quantity comes from the INTL buffer, not from this list's own row, so INTL must
    // still hold the selected lot when a detail form opens.
    KORVELANTI::FINTRANSLOTDTL(INTL.Qty, values::Clip(INI26.Unit2.View()),
                               values::Clip(link_.qtyUnit()));
    if (action == FENTU::ChangeRecord && FENTU::GLOBALRESPONSE == FENTU::RequestCompleted)
        RefillKeepingPosition();
    return FENTU::GLOBALRESPONSE;
}

void SetupLotDetailBrowse(LotDetailList& list) {
    BeginSetup(list, list.Link(), list.SettingsName(), list.ListControl(),
               FENTU::BrowseView(INTRANSLOTDTL_Record::Desc()));
    list.AddSelectField("INTLD:SiteID", "INTLD:INTransLotDtl");
    for (const char* f : {"INTLD:Sys", "INTLD:LineNo", "INTLD:LotID", "INTLD:DtlID", "INTLD:Qty"})
        list.AddSelectField(f);
    list.AddQueueField("INTLD:DtlID", 1);
    list.AddQueueField("INTLD:Qty", 2);
    // Position 0 keeps a field in the queue without a column in the list.
    for (const char* f : {"INTLD:SiteID", "INTLD:Sys", "INTLD:LineNo", "INTLD:LotID"})
        list.AddQueueField(f, 0);
    list.SetFilterScope(1);
    EndSetup(list);
    // No rows until the lot list names its lot.
    list.ForceGlobalFilter("1 = 2");
    list.SetOrder(7);
}

// --- FIFO layers --------------------------------------------------------------------------------

FifoLayerList::FifoLayerList(const LineFormLink& link, int listControl)
    : link_(link), listControl_(listControl) {}

void FifoLayerList::ShowCosts(bool shown) {
    // Before the list is initialised there is no manager and no window to reach, so the call does
    // nothing and has to be made again after Init.
    if (!Manager()) return;
    window::Control& list = Win().Ctl(listControl_);
    // Columns 4 and 5 are addressed by number, so a format with fewer than five columns is left
    // alone.
    if (list.Columns().size() < 5) return;
    SetColumnWidth(4, shown ? 75 : 0);
    SetColumnWidth(5, shown ? 75 : 0);
}

void SetupFifoBrowse(FifoLayerList& list) {
    // The layer's date is not in INTRANSFIFODTL. The join finds it through the four parts that
    // identify a layer: item, period, location and FIFO_ID.
    BeginSetup(list, list.Link(), "SQL6", list.ListControl(),
               FENTU::BrowseView(INTRANSFIFODTL_Record::Desc())
                   .Join(INFIFOBALANCE_Record::Desc(), "INF:KEY1",
                         "INT8:ItemID,INT8:PeriodID,INT8:LocationID,INT8:FIFO_ID"));
    list.AddSelectField("INT8:SiteID", "INT8:INTransFIFODtl");
    for (const char* f :
         {"INT8:Sys", "INT8:LineNo", "INT8:FIFO_ID", "INT8:QT", "INT8:COGSUnit", "INT8:COGSUnit2"})
        list.AddSelectField(f);
    list.AddSelectField("INF:ItemID", "INF:KEY1");
    for (const char* f : {"INF:PeriodID", "INF:LocationID", "INF:FIFO_ID", "INF:FIFO_Date"})
        list.AddSelectField(f);
    // The column numbers follow FifoListFormat; 4 and 5 are the costs that ShowCosts hides.
    list.AddQueueField("INT8:FIFO_ID", 1);
    list.AddQueueField("INF:FIFO_Date", 2);
    list.AddQueueField("INT8:QT", 3);
    list.AddQueueField("INT8:COGSUnit", 4);
    list.AddQueueField("INT8:COGSUnit2", 5);
    list.SetFilterScope(1);
    EndSetup(list);
    // Only the INT8 side is filtered by the line.
    list.SetWhereClause(R"(INT8."SiteID" = ? AND INT8."Sys" = ? AND INT8."LineNo" = ?)", LineKey());
    list.SetOrder(7);
}

// --- Lots ---------------------------------------------------------------------------------------

void FollowLotTotal(const values::Decimal& lotQty, std::string_view qtyUnit,
                    std::string_view unitSet, int secondaryUnitMode) {
    // The target unit comes first, then the source. With a lots' total of 24 PCS and a line in BOX
    // of 12, QT becomes 2 and QTY 24; in secondary-unit mode 2 QTY2 is 24 as well. QTY must be set
    // before QTY2 copies it.
    INT2.QT = KORVELANTI::INGETCONVUNIT(values::Clip(INT2.UnitID.View()), values::Clip(qtyUnit),
                                        values::Clip(unitSet), lotQty);
    INT2.QTY = lotQty;
    if (secondaryUnitMode == 2) INT2.QTY2 = INT2.QTY;
}

// The detail list is kept by reference and must outlive this list, so a form declares it before
// its lot list.
LotList::LotList(const LineFormLink& link, LotListKind kind, std::string settingsName,
                 LotListControls controls, LotDetailList& details)
    : link_(link),
      kind_(kind),
      settingsName_(std::move(settingsName)),
      controls_(controls),
      details_(details) {}

int LotList::Insert() {
    // In the accept-all pass neither the guard nor the write of the line runs, for each kind of
    // lot list; Delete below is narrower and drops its guard only for existing lots.
    if (link_.form.InAcceptAllPass()) return VLBSQL1::Insert();
    if (auto refusal = RefuseLineChange(DetailChange::InsertLot))
        return Refuse(link_.form, *refusal);
    // The lot refers to the line's row: it must hold what the form shows.
    StoreLine(link_);
    return VLBSQL1::Insert();
}

// These steps run whatever the base class's Delete answers, so the form and the rows are brought
// up to date after a cancelled delete too. Only a refusal by the guard returns before them.
int LotList::Delete() {
    const bool skipGuard = kind_ == LotListKind::ExistingLot && link_.form.InAcceptAllPass();
    if (!skipGuard)
        if (auto refusal = RefuseLineChange(DetailChange::DeleteLot))
            return Refuse(link_.form, *refusal);
    const int rc = VLBSQL1::Delete();
    link_.form.Reset(true);
    ResetQueue();
    // The event is queued and handled after this method has returned; it makes the list take its
    // current row anew, so the details follow the lot now selected.
    Win().Post(ev::NewSelection, Control());
    return rc;
}

int LotList::FetchQueue(int row) {
    // Rows count from 1: with three lots, rows 1 to 3 pass, while 0 and 4 empty the detail list
    // through a filter that is never true.
    if (row <= 0 || row > Queue().Records()) {
        details_.ForceGlobalFilter("1 = 2");
        return 1;
    }
    const FENTU::BrowseQueue& q = Queue();
    // The values come from the queue row, not from the INTL buffer, so the filter fits the row
    // even if the buffer holds another lot. SetupLotBrowse keeps SiteID, Sys and LineNo in the
    // queue without columns for this. The filter only selects; RefreshDetails loads the rows.
    const std::string text = details_.GetFieldSQLName("INTLD:SiteID") + " = ? AND " +
                             details_.GetFieldSQLName("INTLD:Sys") + " = ? AND " +
                             details_.GetFieldSQLName("INTLD:LineNo") + " = ? AND " +
                             details_.GetFieldSQLName("INTLD:LotID") + " = ?";
    details_.ForceGlobalFilter(text, {q.Value(row, "INTL:SiteID"), q.Value(row, "INTL:Sys"),
                                      q.Value(row, "INTL:LineNo"), q.Value(row, "INTL:LotID")});
    return 1;
}

void LotList::BrowseNoRecordsFound() {
    VLBSQL1::BrowseNoRecordsFound();
    // A control number of 0 means that the form has no such control, here and in the tests below.
    if (controls_.detailGroup) Win().Ctl(controls_.detailGroup).Disable();
}

// Each kind opens its own lot form. A limit callback the form has not set is passed as 0 or an
// empty Decimal instead of being called, because calling an unset std::function throws.
std::uint8_t LotList::CallUpdate(std::uint8_t action) {
    FENTU::GLOBALREQUEST = action;
    switch (kind_) {
        case LotListKind::Issue:
            KORVELANTI::FINTRANSLOT_OUT(0, 0, 0, availableQty ? availableQty() : values::Decimal(),
                                        0);
            break;
        case LotListKind::NewLot:
            KORVELANTI::FINTRANSLOT2(0, 0, orderLinked ? orderLinked() : 0,
                                     orderLimitQty ? orderLimitQty() : values::Decimal());
            break;
        case LotListKind::ExistingLot:
            KORVELANTI::FINTRANSLOTALL(0, 0, orderLinked ? orderLinked() : 0,
                                       orderLimitQty ? orderLimitQty() : values::Decimal());
            break;
    }
    // The answer is kept here because the steps below may run code that sets the global; it is put
    // back before the return, so both the caller and the global give the lot form's own answer.
    const std::uint8_t response = FENTU::GLOBALRESPONSE;
    if (action == FENTU::ChangeRecord && response == FENTU::RequestCompleted)
        RefillKeepingPosition();
    // Inside the accept-all pass the line is being saved as it stands.
    if (link_.form.InAcceptAllPass()) return response;
    // The quantities come first, so that the form's reset already shows them.
    FollowLots();
    SetCancelByDocument();
    link_.form.Reset(true);
    FENTU::GLOBALRESPONSE = response;
    return response;
}

// The line's quantities become the lots' total, whatever the lot form answered: a cancelled form
// on a line whose stored lots differ still brings the line to them.
void LotList::FollowLots() {
    FENTU::FILEMANAGER& line = FENTU::Access(INT2);
    const bool receipt = kind_ != LotListKind::Issue;
    // A receipt list rereads the stored line at once. A component list does so only on the paths
    // that change its quantities or find no lots, so with an unchanged total the values in its
    // buffer stay as they are.
    if (receipt) line.TryFetch("KEY1");
    VSML.SiteID = INT2.SiteID.View();
    VSML.Sys = INT2.Sys;
    VSML.LineNo = INT2.LineNo;
    // The total comes from a view with one row for each line that has lots, so a missing row means
    // no lots.
    const bool hasLots = FENTU::Access(VSML).TryFetch("PK") == FENTU::Level_Benign;
    // A receipt always posts the quantity's event at the end; a component line posts it only when
    // it has no lots or its total changed.
    bool post = receipt;
    window::Window& w = Win();
    if (!hasLots) {
        if (!receipt) line.TryFetch("KEY1");
        if (controls_.detailGroup) w.Ctl(controls_.detailGroup).Disable();
        // The stored line keeps no quantity of lots that are gone.
        if (!INT2.QTY.IsZero() || !INT2.QT.IsZero()) {
            INT2.QT = 0;
            INT2.QTY = 0;
            // Only mode 2 ties QTY2 to QTY, so in the other modes the secondary quantity is left
            // alone.
            if (link_.secondaryUnitMode() == 2) INT2.QTY2 = 0;
            StoreLine(link_);
        }
        INT2.QT = 0;
        if (controls_.quantity) w.Redisplay(controls_.quantity);
        // Without lots nothing depends on the check any more, so it can be changed again.
        if (controls_.newLotCheck) w.Ctl(controls_.newLotCheck).Enable();
        post = true;
    } else {
        if (controls_.detailGroup && LotDetailsShown()) w.Ctl(controls_.detailGroup).Enable();
        const values::Decimal lotQty = VSML.LotQty;
        // When the total already fits, nothing is written. With QTY 24, lots of 36 and a BOX of
        // 12, the line becomes QTY 36 and QT 3 and is stored.
        if (INT2.QTY != lotQty) {
            // The reread has to come before FollowLotTotal; after it, the stored quantities would
            // overwrite the new ones.
            if (!receipt) line.TryFetch("KEY1");
            FollowLotTotal(lotQty, link_.qtyUnit(), link_.unitSet(), link_.secondaryUnitMode());
            w.Redisplay();
            StoreLine(link_);
            if (controls_.newLotCheck) w.Ctl(controls_.newLotCheck).Disable();
            post = true;
        }
        assert(INT2.QTY == lotQty && "a lot-tracked line's QTY equals its lots' total");
    }
    if (post && controls_.quantity) w.Post(ev::Accepted, controls_.quantity);
}

// A stored line whose lots changed can no longer be cancelled back: its row was written. Only a
// locked document, where nothing was written, keeps Cancel.
void LotList::SetCancelByDocument() {
    if (link_.form.Request() == FENTU::InsertRecord || controls_.cancel == 0) return;
    // Unknown counts as locked: Cancel stays, nothing is lost by it.
    Win().Ctl(controls_.cancel).Disable(!HeaderLocked(DocumentKind::ItemConversion, 0));
}

bool LotList::RefreshDetails(values::CString<31>& lastLotID) {
    // Several events can arrive for one lot; the comparison keeps the details from being loaded
    // again for each of them. The form owns lastLotID, so it has to pass the same variable each
    // time.
    if (INTL.LotID == lastLotID) return false;
    lastLotID = INTL.LotID.View();
    details_.ResetRows();
    details_.ResetQueue();
    return true;
}

void SetupLotBrowse(LotList& list) {
    BeginSetup(list, list.Link(), list.SettingsName(), list.Controls().list,
               FENTU::BrowseView(INTRANSLOT_Record::Desc()));
    list.AddSelectField("INTL:SiteID", "INTL:INTransLot");
    for (const char* f : {"INTL:Sys", "INTL:LineNo", "INTL:LotID", "INTL:QT", "INTL:Expired",
                          "INTL:UnitID", "INTL:Qty", "INTL:ManualRef", "INTL:Remarks"})
        list.AddSelectField(f);
    int column = 0;
    // The counter gives LotID column 1 and Remarks column 7, the order of LotListFormat.
    for (const char* f : {"INTL:LotID", "INTL:ManualRef", "INTL:QT", "INTL:UnitID", "INTL:Qty",
                          "INTL:Expired", "INTL:Remarks"})
        list.AddQueueField(f, ++column);
    // FetchQueue reads these three from the queue to build the detail filter; without them a row
    // could not name its lot in full.
    for (const char* f : {"INTL:SiteID", "INTL:Sys", "INTL:LineNo"}) list.AddQueueField(f, 0);
    list.SetFilterScope(1);
    EndSetup(list);
    list.SetWhereClause(R"(INTL."SiteID" = ? AND INTL."Sys" = ? AND INTL."LineNo" = ?)", LineKey());
    list.SetOrder(7);
}

}  // namespace ZEMBRALOKUT
