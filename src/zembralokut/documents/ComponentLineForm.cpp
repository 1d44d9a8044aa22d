// The steps of the component line form that both document kinds take alike: files, priming and
// the quick-form road, the drop of an unsaved line, lookups, units, barcode and the opening of OK.
// What a kind does on its own fields is its form's.
#include "zembralokut/documents/ComponentLineForm.h"

#include <string>

#include "platform/values/Text.h"
#include "platform/window/Window.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/GETCONFIG.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "zembralokut/frame/ModuleValues.h"

namespace ZEMBRALOKUT {

using FENTU::GoOn;
using FENTU::Refused;
namespace ev = window::ev;

// Drives the entry of one component line, held in INT2, under the document header in INT4. An
// insert stores its row already when it is primed, and primedLine_ marks that row as unsaved until
// a completed save; closing, Kill and the destructor remove a row still marked. Accepted fields
// arrive in TakeAccepted, which serves the shared ones here and passes the rest to the form of the
// kind. Steps that depend on each other are chained by posting Accepted for the next field, as the
// barcode does for the item. INT2, INT4, INI26 and INL are shared buffers, so a method works on
// whatever record was read last.
ComponentLineFormBase::ComponentLineFormBase(window::Window& w, const ComponentLineKind& kind,
                                             std::vector<RightControl> governed)
    : GuardedWindow(w, kind.procName, kind.rightList, std::move(governed), true),
      kind_(kind),
      ids_(kind.controls),
      lineFile_(data::Ref(INT2)),
      unitView_(data::Ref(INU3)),
      link_{*this,
            std::string(kind.procName),
            [this] { return rights.Mask(); },
            [this] { return values::Clip(QTY_UNIT.View()); },
            [this] { return values::Clip(v.LineUnitSet.View()); },
            [this] { return int{v.SecondaryUnitMode}; },
            [this] { lineFile_.Update(); }},
      remarksList_(link_, "SQL15", ids_.remarksList, kind.remarkRights) {
    // PrimeFields sets the rest of the line's key but not LineNo, which comes from this numbering.
    lineFile_.SetAutoNumber("LineNo");
    AddItem(toolbar_);
    unitView_.AddJoin(data::Ref(INU2), R"(INU2."UnitSetID" = INU3."UnitSetID")");
    unitView_.SetOrder("KEY1");
}

// Last resort for a line that neither the closing nor Kill has dropped. The catch is needed
// because an exception leaving a destructor ends the program.
ComponentLineFormBase::~ComponentLineFormBase() {
    if (!primedLine_) return;
    primedLine_ = false;
    try {
        lineFile_.CancelAutoInc();
    } catch (...) {
        // Nothing can be reported any more; the row stays as an empty line of the document.
    }
}

// --- Opening -------------------------------------------------------------------------------------

int ComponentLineFormBase::InitFiles() {
    // Called with only the document's key in the buffer (a run from outside the header form):
    // work on the stored header, so that its period, project and state are the real ones.
    if (INT4.TransCode == 0 && INT4.Sys != 0) FENTU::Access(INT4).TryFetch("KEY1");
    // A line shown only is read as the table holds it, as change and delete read theirs.
    if (Request() == FENTU::ViewRecord && INT2.Sys != 0) lineFile_.TryFetch("KEY1");
    AddHistoryFile(data::Ref(INT2), 734);
    for (auto [control, field] : kind_.historyFields) AddHistoryField(control, field);
    for (auto [control, field] : kind_.historyTail) AddHistoryField(control, field);
    AddUpdateFile(lineFile_);
    SetCancelControl(ids_.cancel);
    for (const char* table : kind_.tables) UseTable(FENTU::RelationManager(table));
    for (const char* table : kind_.unsavedTables) UseTable(FENTU::RelationManager(table), false);
    return GoOn;
}

// A new line is numbered and stored when it is primed, as the document's next line: what
// belongs to it can then refer to it before the line itself is saved. Cancelling removes the row.
int ComponentLineFormBase::PrimeUpdate() {
    if (Request() != FENTU::InsertRecord) {
        const int rc = WINDOWMANAGER::PrimeUpdate();
        // The stamp follows the base's priming and is set only when that succeeded, so the buffer
        // of the line to be deleted names the current login.
        if (kind_.deleteStampsChanger && rc == GoOn && Request() == FENTU::DeleteRecord)
            INT2.Changed_by = values::Clip(FENTU::GLO.CURRENTLOGIN.Get().View());
        return rc;
    }
    // Asked before anything is stored: a refusal here leaves no row behind and primedLine_ false.
    if (!InsertAllowed()) return Refused;
    return PrimeNewLineRow();
}

// Also primes the following line in the quick form. The header's key has to be in INT2 before
// PrimeRecord stores the row, and the flag is set only after success, so that a row never stored
// is not cancelled later.
int ComponentLineFormBase::PrimeNewLineRow() {
    INT2.Clear();
    PrimeFields();
    if (lineFile_.PrimeRecord(true) != FENTU::Level_Benign) return Refused;
    primedLine_ = true;
    return GoOn;
}

// The period is the header's own, which is why InitFiles first completes a header that came with
// its key alone.
void ComponentLineFormBase::PrimeFields() {
    INT2.SiteID = INT4.SiteID.View();
    INT2.Sys = INT4.Sys;
    INT2.TransCode = tables::kIssuedComponent;
    INT2.PeriodID = INT4.PeriodID;
    if (kind_.primeProject) INT2.ProjectID = INT4.ProjectID.View();
    WINDOWMANAGER::PrimeFields();
}

// Chooses the location in order: the document's project, the last location used (mode "2"), or
// none. With the project setting at 1 and project "P7" the line starts at location "P7" and the
// answer is true. Mode "1" leaves it empty here, since the default belongs to an item and
// ProposeItemLocation fills it in.
bool ComponentLineFormBase::PrimeLineLocation() {
    const bool project = FENTU::GLO.LOCATIONID_IS_PROJECTID.Get() == 1 && !INT4.ProjectID.Empty();
    if (project)
        INT2.LocationID = INT4.ProjectID.View();
    else if (FENTU::GETCONFIG(0, "G", "G", "IN_Default_LocID_7") == "2")
        INT2.LocationID = LastLocationID.Get().View();
    else
        INT2.LocationID.Clear();
    // RefuseLocation goes back to this value, so it has to follow the primed location.
    PreviousLocationID = INT2.LocationID.View();
    FetchLocation();
    RefillUnitList();
    return project;
}

// Needs the line's item in INI26. The first test is the one PrimeLineLocation makes, so a location
// taken from the project is not overwritten; in a mode other than "1" or "2" the location stays as
// it is.
void ComponentLineFormBase::ProposeItemLocation() {
    if (FENTU::GLO.LOCATIONID_IS_PROJECTID.Get() == 1 && !INT4.ProjectID.Empty()) return;
    const std::string mode = FENTU::GETCONFIG(0, "G", "G", "IN_Default_LocID_7");
    if (mode == "1")
        INT2.LocationID = INI26.DefaultLocationID.View();
    else if (mode == "2")
        INT2.LocationID = LastLocationID.Get().View();
}

void ComponentLineFormBase::OpenUnitDropList() {
    unitDropList_.Init(ids_.unitId, unitView_, "INU3:UnitID", "INU3:UnitID");
    unitDropList_.AddTarget("INU3:UnitID", data::Ref(INT2), "UnitID");
    AddItem(unitDropList_);
}

// For an empty item ID nothing is read and the other fields of INI26 keep what they held, so
// callers must go by the answer before using them.
bool ComponentLineFormBase::FetchItem() {
    INI26.ItemID = INT2.ItemID.View();
    if (INT2.ItemID.Empty()) return false;
    return FENTU::Access(INI26).TryFetch("KEY1") == FENTU::Level_Benign;
}

void ComponentLineFormBase::FetchLocation() {
    INL.LocationID = INT2.LocationID.View();
    // An unknown location must not show the details of the one read before it, so the buffer is
    // emptied and only the ID put back.
    if (FENTU::Access(INL).TryFetch("KEY1") != FENTU::Level_Benign) {
        INL.Clear();
        INL.LocationID = INT2.LocationID.View();
    }
}

// The old range goes first, because AddRange adds to what is there: when the item changes from
// unit set A to B, the list must be limited by B alone. v.LineUnitSet has to be set before the
// call.
void ComponentLineFormBase::RefillUnitList() {
    unitView_.ClearRanges();
    unitView_.AddRange("INU3:UnitSetID", std::string(v.LineUnitSet.View()));
    unitDropList_.ResetQueue(true);
}

void ComponentLineFormBase::HandOverLineKey() {
    FENTU::GLO.SITEID = INT2.SiteID.View();
    FENTU::GLO.SYS = INT2.Sys;
    FENTU::GLO.LINENO = INT2.LineNo;
    FENTU::GLO.APP = "IN";
}

void ComponentLineFormBase::SetupRemarks() {
    SetupRemarksBrowse(remarksList_);
    remarksList_.InitUpdate(ids_.remarksInsert, ids_.remarksChange, ids_.remarksDelete);
    remarksList_.ApplyOrder(1);
}

void ComponentLineFormBase::SelectItemEntry() {
    Win().Select(BarcodeMode() == 2 ? ids_.barcode : ids_.itemId);
}

// --- Running ------------------------------------------------------------------------------------

int ComponentLineFormBase::Run(int number, int request) {
    return lookups_.Run(*this, number, request);
}

// Renewed with the events rather than once at opening, because the quick form moves on to a line
// with another LineNo while the window stays open.
int ComponentLineFormBase::PreviewEvent() {
    HandOverLineKey();
    return GoOn;
}

int ComponentLineFormBase::TakeWindowEvent() {
    const int event = Event();
    const int rc = GuardedWindow::TakeWindowEvent();
    if (event == ev::GainFocus) {
        // Rights come after the form state, so that a control the state enables is still disabled
        // where the right is missing.
        ApplyFormState();
        rights.ApplyRights();
    }
    // Only a close that was let through drops the line; after a refused one the user goes on
    // working on it.
    if (event == ev::CloseWindow && rc == GoOn && primedLine_) DropPrimedLine();
    return rc;
}

// Covers an end without a CloseWindow event. The drop comes before the base's Kill, and the flag
// keeps it from running twice.
int ComponentLineFormBase::Kill() {
    if (primedLine_) DropPrimedLine();
    return GuardedWindow::Kill();
}

// The new line that was not saved goes, with what was entered for it.
void ComponentLineFormBase::DropPrimedLine() {
    // Cleared first, so that a failure below does not lead Kill or the destructor to try again.
    // The children go before the row they belong to.
    primedLine_ = false;
    DropPrimedLineChildren(*this, kind_.eraseChildren);
    lineFile_.CancelAutoInc();
}

int ComponentLineFormBase::TakeCompleted() {
    // Kept for the next new line, which starts with this location in mode "2".
    LastLocationID = INT2.LocationID.View();
    if (Request() == FENTU::InsertRecord && quickForm_) {
        // The window stays open for the next line of the document.
        if (lineFile_.Insert() != FENTU::Level_Benign) return Refused;
        // The line is now saved, so the mark must go before the next one is primed: if that
        // priming fails, the close posted below would otherwise remove the saved line.
        primedLine_ = false;
        SetResponse(FENTU::RequestCompleted);
        if (PrimeNewLineRow() != GoOn) {
            Win().Post(ev::CloseWindow);
            return GoOn;
        }
        PrepareNextLine();
        return GoOn;
    }
    const int rc = GuardedWindow::TakeCompleted();
    // A refused save keeps the mark, so that a later cancel still removes the row.
    if (rc == GoOn && Request() == FENTU::InsertRecord) primedLine_ = false;
    return rc;
}

// --- Shared fields ----------------------------------------------------------------------------

std::optional<int> ComponentLineFormBase::TakeSharedField(int field) {
    if (field == ids_.itemId) {
        AcceptItem();
        return GoOn;
    }
    if (field == ids_.barcode) {
        AcceptBarcode();
        return GoOn;
    }
    if (field == ids_.locationId) return AcceptLocation();
    if (field == ids_.secondaryQuantity) {
        AcceptSecondaryQty();
        return GoOn;
    }
    if (TakeLookupButton(field)) return GoOn;
    return std::nullopt;
}

bool ComponentLineFormBase::TakeLookupButton(int field) {
    // Both buttons search the item table, one starting from the item ID and the other from the
    // barcode. Either choice fills both fields and goes on as an entry of the item ID.
    if (field == ids_.itemLookup || field == ids_.barcodeLookup) {
        const bool byCode = field == ids_.itemLookup;
        LookupFromButton(*this, byCode ? kind_.itemLookupNumber : kind_.barcodeLookupNumber,
                         {ids_.itemId,
                          [byCode] {
                              if (byCode)
                                  INI26.ItemID = INT2.ItemID.View();
                              else
                                  INI26.Barcode = INT2.Barcode.View();
                          },
                          [] {
                              INT2.ItemID = INI26.ItemID.View();
                              INT2.Barcode = INI26.Barcode.View();
                          },
                          {}});
        return true;
    }
    if (field == ids_.locationLookup) {
        LookupFromButton(*this, 3,
                         {ids_.locationId,
                          [] { INL.LocationID = INT2.LocationID.View(); },
                          [] { INT2.LocationID = INL.LocationID.View(); },
                          {}});
        return true;
    }
    return false;
}

// A barcode that is found replaces the item ID; an empty or unknown one leaves it alone. The
// item's own step runs in both cases.
void ComponentLineFormBase::AcceptBarcode() {
    INI26.Barcode = INT2.Barcode.View();
    if (!INT2.Barcode.Empty() && FENTU::Access(INI26).TryFetch("KEY3") == FENTU::Level_Benign)
        INT2.ItemID = INI26.ItemID.View();
    Win().Post(ev::Accepted, ids_.itemId);
}

// Answers whether the unit differs from the one last accepted, and remembers it: going from "BOX"
// to "EA" gives true, accepting "EA" again gives false.
bool ComponentLineFormBase::AcceptUnit() {
    if (INT2.UnitID == PreviousUnitID.View()) return false;
    PreviousUnitID = values::Clip(INT2.UnitID.View());
    return true;
}

void ComponentLineFormBase::AcceptSecondaryQty() {
    // Set before the quantity is accepted, so that its step already finds the mark.
    v.SecondaryQtyTyped = 1;
    Win().Post(ev::Accepted, ids_.quantity);
}

void ComponentLineFormBase::RefuseLocation() {
    // The message quotes the refused ID, so it has to come before the old one is put back.
    Win().Message("Location ID \"" + values::Clip(INT2.LocationID.View()) + "\" unqualified",
                  "Warning", window::Icon::Exclamation);
    INT2.LocationID = PreviousLocationID.View();
}

// Expects INI26 to hold the item just read. RefillUnitList depends on the unit set taken here and
// has to come after it.
void ComponentLineFormBase::TakeStoredItem() {
    v.ServiceItem = INI26.ItemType == 3 ? 1 : 0;
    PreviousItemID = INT2.ItemID.View();
    v.SecondaryUnitMode = SecondaryUnitModeOf(INI26.Unit2.View(), INI26.Inventory_Unit.View());
    v.LineUnitSet = INI26.UnitSetID.View();
}

void ComponentLineFormBase::OfferStoredSecondaryQty(bool itemRead) {
    // The second quantity opens only if the item's second unit is not the line's. With second unit
    // "KG" and both line and inventory unit "EA" it is open; with the line in "KG" it is closed.
    // Where second and inventory unit are both "EA" and the line is in "BOX", it opens only for
    // Lot_ 0.
    const bool second =
        itemRead && !INI26.Unit2.Empty() && !SameUnit(INI26.Unit2.View(), INT2.UnitID.View()) &&
        (!SameUnit(INI26.Unit2.View(), INI26.Inventory_Unit.View()) || INI26.Lot_ == 0);
    Win().Ctl(ids_.secondaryQuantity).Disable(!second);
}

int ComponentLineFormBase::TakeAccepted() {
    // Field and pass are read before the base handles the event, so that the decisions below rest
    // on the event as it came in.
    const int field = Field();
    const bool pass = InAcceptAllPass();
    // The lists serve their own buttons first; Cancel closes.
    if (int rc = GuardedWindow::TakeAccepted()) return rc;
    if (field == ids_.quantity) return pass ? GoOn : AcceptQuantity();
    if (field == ids_.ok) return AcceptOk([this] { BeforeOkChecks(); });
    // Stands before the exit for the pass, so that a kind can still check its fields while OK
    // accepts them all.
    if (auto rc = TakeFieldInPass(field)) return *rc;
    // The steps below post further events or open lookups, which belong to an entry by the user
    // and not to OK's run through the fields.
    if (pass) return GoOn;
    // A measure of a volume item sets the quantity again.
    if (field == ids_.length || field == ids_.width || field == ids_.height) {
        Win().Post(ev::Accepted, ids_.quantity);
        return GoOn;
    }
    if (auto rc = TakeSharedField(field)) return *rc;
    return TakeOwnField(field);
}

// Stops at the first missing value and puts the cursor there: with location and unit both empty,
// the location is selected. A delete has to pass these three checks too.
int ComponentLineFormBase::AcceptOk(const std::function<void()>& beforeChecks) {
    if (auto rc = BeginLineOk(*this)) return *rc;
    window::Window& w = Win();
    if (beforeChecks) beforeChecks();
    if (INT2.ItemID.Empty()) {
        SelectItemEntry();
        return Refused;
    }
    if (INT2.LocationID.Empty()) {
        w.Select(ids_.locationId);
        return Refused;
    }
    if (INT2.UnitID.Empty()) {
        w.Select(ids_.unitId);
        return Refused;
    }
    if (Request() == FENTU::DeleteRecord)
        w.Post(ev::Completed, ids_.ok);  // a line being deleted is not checked field by field
    else
        w.AcceptAll(ids_.ok);
    return GoOn;
}

}  // namespace ZEMBRALOKUT
