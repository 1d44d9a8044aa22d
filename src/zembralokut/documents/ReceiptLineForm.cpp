// The steps of the product-receipt line form that both document kinds take alike: priming, the
// quick-form road, delete and drop, lookups, barcode, unit, extra texts and the user-defined
// description. What a kind does on its own fields is its form's.
#include "zembralokut/documents/ReceiptLineForm.h"

#include <functional>
#include <string>

#include "platform/expr/Expression.h"
#include "platform/sql/Connection.h"
#include "platform/values/Text.h"
#include "platform/window/Window.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/GETCONFIG.h"
#include "suite/fentu/GETDETAILAPPROVED.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/TZQDETAILP.h"
#include "suite/korvelanti/ExtraFields.h"
#include "suite/korvelanti/Lookups.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "zembralokut/documents/LineQuantities.h"
#include "zembralokut/documents/ReceiptLineRules.h"
#include "zembralokut/frame/ModuleValues.h"
#include "zembralokut/lookups/LocationLookups.h"

namespace ZEMBRALOKUT {

using FENTU::GLO;
using FENTU::GoOn;
using FENTU::Refused;
namespace ev = window::ev;

namespace {

// The text of an extra field and the code list it is chosen from, by the line's column.
values::CString<81>& ExtraText(std::string_view column) {
    // A column other than the first three falls through to String4, so "Numeric1" must not come
    // here. LookupButton keeps it out, since the numeric extra field has 0 as its lookup and
    // matches no button.
    if (column == "String1") return INT2.String1;
    if (column == "String2") return INT2.String2;
    if (column == "String3") return INT2.String3;
    return INT2.String4;
}

}  // namespace

// The unit set is kept by reference, not copied: the list follows the form's current LineUnitSetID
// at each reset. The referenced string must therefore outlive the list, which holds in the form
// because LineUnitSetID is declared ahead of units_.
LineUnitDropList::LineUnitDropList(const values::CString<6>& unitSet)
    : view(data::Ref(INU3)), unitSet_(unitSet) {
    view.AddJoin(data::Ref(INU2), "INU2.\"UnitSetID\" = INU3.\"UnitSetID\"");
    view.SetOrder("KEY1");
}

// The range is rebuilt on each reset because the unit set changes with the item. Clearing first
// keeps the range of an earlier set from narrowing the new one.
void LineUnitDropList::ResetQueue(bool force) {
    view.ClearRanges();
    view.AddRange("INU3:UnitSetID", std::string(unitSet_.View()));
    FILEDROPCLASS::ResetQueue(force);
}

// The link gets functions rather than values, so the remarks list asks for the rights, the unit
// and the unit set as they stand when needed. They capture this form, so the link must not be used
// after it. LineUnitSetID, lineFile_ and link_ are declared before the members built from them,
// and that order has to stay.
ReceiptLineFormBase::ReceiptLineFormBase(window::Window& w, const ReceiptLineKind& kind,
                                         std::vector<RightControl> governed, int remarksList,
                                         LineRemarksList::Rights remarkRights,
                                         const std::array<ReceiptExtraField, 5>& extraFields)
    : GuardedWindow(w, kind.procName, kind.rightList, std::move(governed),
                    /*closeUnseenOnInsert=*/true),
      kind_(kind),
      lookupButtons_{
          {{kind.ids.itemLookup, 1, LineLookupField::Item, kind.ids.itemId},
           {kind.ids.barcodeLookup, kind.barcodeLookupNumber, LineLookupField::Barcode,
            kind.barcodeLookupPostsItem ? kind.ids.itemId : kind.ids.barcode},
           {kind.ids.locationLookup, 3, LineLookupField::Location, kind.ids.locationId}}},
      lineFile_(data::Ref(INT2)),
      link_{*this, std::string(kind.procName), [this] { return rights.Mask(); },
            [this] { return std::string(QTY_UNIT.SqlText()); },
            [this] { return std::string(LineUnitSetID.View()); },
            [this] { return int{SecondaryUnitMode}; },
            // The form's own file manager: it holds this line's key, whatever else the thread's
            // INTRANSDTL manager read meanwhile.
            [this] { lineFile_.Update(); }},
      units_(LineUnitSetID),
      remarks_(link_, "SQL15", remarksList, remarkRights),
      extra_(extraFields) {
    // A new line is numbered within its document when it is primed, so that what belongs to it
    // can refer to it before the first save.
    lineFile_.SetAutoNumber("LineNo");
    // The location and the extra texts are chosen alike; the kind numbers its item lookups.
    lookups_.Add(3, [] { IN_CHOOSE_LOCATIONPRDRESULT(); });
    // Numbers 4 to 7 must agree with the lookupNumber values in ReceiptExtraFieldsOf: 4 belongs to
    // String1, 5 to String2, 6 to String3 and 7 to String4.
    lookups_.Add(4, [] { KORVELANTI::TZQDETAIL1(); });
    lookups_.Add(5, [] { FENTU::TZQDETAIL2P(); });
    lookups_.Add(6, [] { FENTU::TZQDETAIL3P(); });
    lookups_.Add(7, [] { FENTU::TZQDETAIL4P(); });
}

int ReceiptLineFormBase::OpenLineFiles() {
    // The fetch is skipped when the kind does not insist on it and the buffer already has a
    // transaction code; INT4 is then used just as the caller left it.
    if ((kind_.rereadHeader || INT4.TransCode == 0) &&
        FENTU::Access(INT4).TryFetch("KEY1") != FENTU::Level_Benign) {
        Win().Message("The document of this line is no longer available.", "Warning",
                      window::Icon::Exclamation);
        return FENTU::RefuseOpen;
    }
    // The class library's history key (Ctrl+H): recalls a field from the line saved last.
    AddHistoryFile(data::Ref(INT2), 734);
    for (auto [control, field] : kind_.historyFields) AddHistoryField(control, field);
    for (auto [control, field] : kind_.ownHistoryFields) AddHistoryField(control, field);
    AddUpdateFile(lineFile_);
    SetCancelControl(kind_.ids.cancel);
    return GoOn;
}

ReceiptLineFormBase::~ReceiptLineFormBase() {
    try {
        // An exception leaving a destructor would end the program, so a failure to remove the
        // numbered row stops here.
        lineFile_.CancelAutoInc();
    } catch (...) {
        // Nothing can be shown while the window goes away.
    }
}

// The document part of the line's key and its period come from the header, so INT4 must hold the
// line's document before this runs. LineNo is left to the automatic numbering.
void ReceiptLineFormBase::PrimeFields() {
    INT2.SiteID = INT4.SiteID.View();
    INT2.Sys = INT4.Sys;
    INT2.TransCode = tables::kProductReceipt;
    INT2.PeriodID = INT4.PeriodID;
    if (kind_.primeProject) INT2.ProjectID = INT4.ProjectID.View();
}

int ReceiptLineFormBase::Run(int number, int request) {
    return lookups_.Run(*this, number, request);
}

// KORVELANTI's remark form and extra-field editor take the line's key from here.
void ReceiptLineFormBase::ShowLineExtraFields() {
    window::Window& w = Win();
    const ReceiptLineControls& ids = kind_.ids;
    std::vector<KORVELANTI::LineExtraField> fields;
    // When the configuration cannot be read the list stays empty: the message is shown, then the
    // extra tab and its fields are hidden and the form goes on.
    try {
        fields = KORVELANTI::ReadLineExtraFields(kind_.extraFieldsTransaction);
    } catch (const sql::SqlError& e) {
        w.Message(e.what(), "File Error", window::Icon::Error);
    }
    // The tab depends on labels alone: one field with a label is enough to show it, even if that
    // field itself is not shown.
    bool any = false;
    for (const auto& f : fields) any = any || !f.label.empty();
    w.Ctl(ids.extraTab).Hide(!any);
    editExtraShown_ = any && INT4.Approved == 1 && (kind_.editExtraWhenVoid || INT4.Void_ == 0);
    w.Ctl(ids.editExtra).Hide(!editExtraShown_);
    ZQS.ID = 1;
    FENTU::Access(ZQS).TryFetch("KEY1");

    // Stays false for kinds that do not ask and when the query fails, so in both cases a code with
    // a list remains required.
    bool begun = false;
    if (kind_.requiredUntilApprovalBegins) {
        try {
            begun = FENTU::GETDETAILAPPROVED("IN", INT2.Sys, INT2.SiteID.View()) == 1;
        } catch (const sql::SqlError& e) {
            w.Message(e.what(), "File Error", window::Icon::Error);
        }
    }
    for (ReceiptExtraField& x : extra_) {
        const KORVELANTI::LineExtraField* f = nullptr;
        for (const auto& candidate : fields)
            if (candidate.column == x.column) f = &candidate;
        // Both flags are set afresh here. lookupFlag can hold only for a shown field, and it later
        // decides whether ExtraFieldAccepted checks the code and whether LookupButton posts the
        // entry's event.
        x.shown = f && f->shown;
        x.lookupFlag = x.shown && f->lookup;
        w.Ctl(x.label).Hide(!x.shown);
        if (f) w.Ctl(x.label).SetText(f->label);
        w.Ctl(x.entry).Hide(!x.shown);
        // A shown field with a code list is required while begun is false; once approval has begun
        // the property goes back to 0, and a field without a list has 0 throughout.
        w.Ctl(x.entry).SetProp(window::prop::Required, x.lookupFlag && !begun ? 1 : 0);
        // A control id of 0 means the field has no such control, as with the lookup and
        // description of Numeric1.
        if (x.lookup) w.Ctl(x.lookup).Hide(!x.lookupFlag);
        if (x.description) w.Ctl(x.description).Hide(!x.lookupFlag);
    }
    RefreshCodeDescriptions();

    // Mode 2 shows the barcode entry and modes 0 and 1 the item entry. With mode 3, a kind that
    // keeps its entries skips this block, while another kind gets the item entry.
    if (!kind_.keepEntriesForOtherBarcodeModes || (barcodeMode_ >= 0 && barcodeMode_ <= 2)) {
        const bool barcode = barcodeMode_ == 2;
        for (int c : {ids.itemPrompt, ids.itemId, ids.itemLookup}) w.Ctl(c).Hide(barcode);
        for (int c : {ids.barcodePrompt, ids.barcode, ids.barcodeLookup, ids.barcodeItem})
            w.Ctl(c).Hide(!barcode);
    }
    HandOverLineKey();
    w.Redisplay();
}

bool ReceiptLineFormBase::StorePrimedLine() {
    // The clear is suppressed because the fields were primed beforehand and have to go into the
    // stored row.
    if (lineFile_.PrimeRecord(/*suppressClear=*/true) != FENTU::Level_Benign) return false;
    // Set only once the row exists. From here until the insert completes, closing the window has
    // to take the row away again through DropPrimedLine.
    linePrimed_ = true;
    return true;
}

bool ReceiptLineFormBase::PrimeNextLineRow() {
    // Clearing comes before priming, so nothing of the line just stored carries over except what
    // PrimeFields takes from the header.
    INT2.Clear();
    PrimeFields();
    if (StorePrimedLine()) return true;
    // With keepOpen_ off, the pending CloseWindow is no longer swallowed by TakeWindowEvent and
    // the window can close.
    keepOpen_ = false;
    return false;
}

void ReceiptLineFormBase::ShowNextLine() {
    UserDefinedDesc.Clear();
    // The list is filled for LineUnitSetID as it is now, so PrimeLineState has to have cleared
    // that before the next line is shown.
    units_.Reset(true);
    Win().Redisplay();
}

void ReceiptLineFormBase::ReadStoredLocation() {
    PreviousLocationID = INT2.LocationID.View();
    // INL is emptied first, so a location that cannot be found leaves just its ID there and no
    // details of the one read before.
    INL.Clear();
    INL.LocationID = INT2.LocationID.View();
    FENTU::Access(INL).TryFetch("KEY1");
}

void ReceiptLineFormBase::TakeStoredItem() {
    PreviousItemID = INT2.ItemID.View();
    // Nothing is read here: INI26 must already hold this line's item, or the mode and unit set
    // would be those of another item.
    SecondaryUnitMode = SecondaryUnitModeOf(INI26.Unit2.View(), INI26.Inventory_Unit.View());
    LineUnitSetID = INI26.UnitSetID.View();
}

void ReceiptLineFormBase::OfferStoredSecondaryQty() {
    // With second unit KG, line unit PCS and inventory unit PCS the entry is open. If the
    // inventory unit is KG too, it is open only for an item without lots (Lot_ 0). With KG as the
    // line's unit it is closed in either case.
    const bool second =
        !INI26.Unit2.SqlText().empty() && !SameUnit(INI26.Unit2.View(), INT2.UnitID.View()) &&
        (!SameUnit(INI26.Unit2.View(), INI26.Inventory_Unit.View()) || INI26.Lot_ == 0);
    Win().Ctl(kind_.ids.qty2).Disable(!second);
}

void ReceiptLineFormBase::PrimeLineState() {
    PrimeFields();
    SecondaryQtyTyped = 0;
    QTY_UNIT.Clear();
    PreviousItemID.Clear();
    // Emptying the unit set also makes the next item's set count as a change in
    // TakeItemUnitsAndLocation, which then refills the unit list.
    LineUnitSetID.Clear();
    SecondaryUnitMode = 0;
}

void ReceiptLineFormBase::PrimeLineLocation() {
    window::Window& w = Win();
    const PrimedLocation at = PrimeLocation(
        GLO.LOCATIONID_IS_PROJECTID.Get() == 1, INT4.ProjectID.View(),
        FENTU::GETCONFIG(0, "G", "G", "IN_Default_LocID_7"), LastLocationID.Get().View());
    INT2.LocationID = at.location;
    // The primed location is recorded as the previous one too, so it does not look like a change.
    // TakeItemUnitsAndLocation clears this field when it wants the opposite.
    PreviousLocationID = at.location;
    w.Ctl(kind_.ids.locationId).Disable(at.locked);
    w.Ctl(kind_.ids.locationLookup).Disable(at.locked);
    INL.Clear();
    INL.LocationID = INT2.LocationID.View();
    FENTU::Access(INL).TryFetch("KEY1");
}

void ReceiptLineFormBase::AnnounceNewItemBalance(const std::string& location) {
    // Without an item there is no balance to look for. The key is built from INT2 alone; the
    // location argument serves only the message text. This step stores nothing itself.
    if (INT2.ItemID.SqlText().empty()) return;
    INI27.ItemID = INT2.ItemID.View();
    INI27.LocationID = INT2.LocationID.View();
    INI27.PeriodID = INT2.PeriodID;
    if (FENTU::Access(INI27).TryFetch("KEY1") != FENTU::Level_Benign)
        Win().Message("Item Balance for ItemID=" + values::Clip(INT2.ItemID.View()) +
                          " LocationID=" + location + " PeriodID=" + std::to_string(INT2.PeriodID) +
                          " does not exist|It will be created now.",
                      "Information", window::Icon::Information);
}

void ReceiptLineFormBase::TakeItemUnitsAndLocation() {
    window::Window& w = Win();
    const ReceiptLineControls& ids = kind_.ids;
    SecondaryUnitMode = SecondaryUnitModeOf(INI26.Unit2.View(), INI26.Inventory_Unit.View());
    INT2.Description = INI26.Description.View();
    // Enabled first because a volume item accepted earlier may have left the entry disabled; the
    // volume branch below disables it again if needed.
    w.Ctl(ids.unitId).Enable();
    // The list is refilled only when the set differs, and LineUnitSetID must change first because
    // the refill reads it.
    if (INI26.UnitSetID.View() != LineUnitSetID.View()) {
        LineUnitSetID = INI26.UnitSetID.View();
        units_.Reset(true);
    }
    if (INI26.VolumeItem == 1) {
        // A volume item is entered in its volume unit only, hence the locked unit entry. Other
        // items start in their inventory unit, which the user may change. QTY_UNIT follows the
        // same choice.
        INT2.UnitID = INI26.VolumeUnit.View();
        QTY_UNIT = INI26.VolumeUnit.View();
        w.Ctl(ids.unitId).Disable();
        w.Ctl(ids.volumeTab).Unhide();
    } else {
        INT2.UnitID = INI26.Inventory_Unit.View();
        QTY_UNIT = INI26.Inventory_Unit.View();
        w.Ctl(ids.volumeTab).Hide();
    }
    // An empty result means there is no proposal, and the line keeps the location it has.
    if (auto at = LocationForItem(GLO.LOCATIONID_IS_PROJECTID.Get() == 1, INT4.ProjectID.View(),
                                  FENTU::GETCONFIG(0, "G", "G", "IN_Default_LocID_7"),
                                  INI26.DefaultLocationID.View(), LastLocationID.Get().View()))
        INT2.LocationID = *at;
    // The location is tested again for the new item (for item conversion this also resets the
    // quantity).
    PreviousLocationID.Clear();
    // Posted even when the location did not change, since the item did and the location rule
    // depends on both.
    PostRule(ids.locationId);
}

void ReceiptLineFormBase::HandOverLineKey() {
    GLO.SITEID = INT2.SiteID;
    GLO.SYS = INT2.Sys;
    GLO.LINENO = INT2.LineNo;
    GLO.APP = values::CString<3>("IN");
}

int ReceiptLineFormBase::PreviewEvent() {
    // The line key lies in globals that other windows may have overwritten, so it is put back
    // ahead of the event and whatever the event calls finds this line.
    HandOverLineKey();
    return GoOn;
}

int ReceiptLineFormBase::TakeCompleted() {
    if (Request() == FENTU::DeleteRecord) return DeleteLine();
    if (Request() != FENTU::InsertRecord && Request() != FENTU::ChangeRecord) return Refused;
    // Remembered before the save and before PrepareNextLine, while INT2 still holds this line;
    // PrimeLineLocation may offer it for the next one.
    LastLocationID = INT2.LocationID;
    // On an early return linePrimed_ stays set, so a new line whose save did not go through is
    // still dropped if the user then closes the window.
    if (int rc = WINDOWMANAGER::TakeCompleted()) return rc;
    linePrimed_ = false;
    if (Request() == FENTU::InsertRecord && quickForm_) {
        // Must precede PrepareNextLine: PrimeNextLineRow turns it off again when the next row
        // cannot be stored, and setting it afterwards would undo that.
        keepOpen_ = true;
        PrepareNextLine();
    }
    return GoOn;
}

// The line goes with what belongs to it, all or nothing.
int ReceiptLineFormBase::DeleteLine() { return DeleteStoredLine(*this, kind_.eraseChildren); }

// A cancelled new line leaves nothing behind: its stored row and what was entered for it.
void ReceiptLineFormBase::DropPrimedLine() {
    // A line that was stored before, or whose insert has completed, is not primed and is left
    // alone. The flag falls before the work, so a second call does nothing.
    if (!linePrimed_) return;
    linePrimed_ = false;
    // What hangs on the line goes first, while its row and key are still there; the row itself
    // follows.
    DropPrimedLineChildren(*this, kind_.eraseChildren);
    lineFile_.CancelAutoInc();
}

int ReceiptLineFormBase::TakeWindowEvent() {
    // After a quick-form insert one CloseWindow is swallowed and the window goes on with the next
    // line. The flag is spent at once, so the user's own close later gets through.
    if (Event() == ev::CloseWindow && keepOpen_) {
        keepOpen_ = false;
        Win().Cycle();
        return GoOn;
    }
    const int rc = WINDOWMANAGER::TakeWindowEvent();
    // Only a close that was let through drops the primed line; after a refused close the user is
    // still working on it.
    if (Event() == ev::CloseWindow && rc == GoOn) DropPrimedLine();
    return rc;
}

// An empty result is different from GoOn: it tells the caller that the field is not a shared one
// and still needs handling.
std::optional<int> ReceiptLineFormBase::TakeSharedField(int field) {
    const ReceiptLineControls& c = kind_.ids;
    if (field == c.itemId) return ItemAccepted();
    if (field == c.barcode) return BarcodeAccepted();
    if (field == c.locationId) return LocationAccepted();
    if (field == c.qt) return QuantityAccepted();
    if (field == c.unitId) return UnitAccepted();
    if (field == c.qty2) {
        // The typed secondary quantity survives the recalculation it starts.
        SecondaryQtyTyped = 1;
        PostRule(c.qt);
        return GoOn;
    }
    // The dimensions feed the quantity calculation, so a change in one of them runs the quantity
    // rule as if QT itself had been entered.
    if (field == c.length || field == c.width || field == c.height) {
        PostRule(c.qt);
        return GoOn;
    }
    if (field == c.editExtra) return EditExtraPressed();
    for (const LineLookupButton& b : lookupButtons_)
        if (b.button == field) return LookupButton(field);
    for (const ReceiptExtraField& x : extra_) {
        // The test against 0 leaves the numeric field out: it has no code to check, so its entry
        // gets no shared handling.
        if (x.lookup != 0 && x.lookup == field) return LookupButton(field);
        if (x.lookup != 0 && x.entry == field) return ExtraFieldAccepted(field);
    }
    return std::nullopt;
}

ReceiptExtraField* ReceiptLineFormBase::ExtraFieldOf(int control) {
    for (ReceiptExtraField& f : extra_)
        if (f.entry == control) return &f;
    return nullptr;
}

void ReceiptLineFormBase::RefreshCodeDescriptions() {
    auto refresh = [](auto& code, const values::CString<81>& text) {
        code.ID = text.View();
        // A failed fetch would leave the description of the code read before, so it is cleared.
        if (FENTU::Access(code).TryFetch("KEY1") != FENTU::Level_Benign) code.Description.Clear();
    };
    // The texts and code tables do not share numbers: String2 goes with ZQD3, String3 with ZQD4
    // and String4 with ZQD5. ExtraFieldAccepted and LookupButton repeat this pairing, and all
    // three must agree.
    refresh(ZQD1, INT2.String1);
    refresh(ZQD3, INT2.String2);
    refresh(ZQD4, INT2.String3);
    refresh(ZQD5, INT2.String4);
}

void ReceiptLineFormBase::EvaluateUserDefinedDesc() {
    UserDefinedDesc.Clear();
    // The item is fetched again so that an expression using item fields sees this line's item and
    // not one left by a lookup. INI26 is replaced as a side effect. An empty or unknown item, or a
    // blank setting, leaves the description empty.
    INI26.ItemID = INT2.ItemID.View();
    if (INT2.ItemID.Empty() || FENTU::Access(INI26).TryFetch("KEY1") != FENTU::Level_Benign) return;
    const std::string text = FENTU::GETCONFIG("", "G", "G", "IN_UserDefinedDesc");
    if (values::TrimBlanks(text).empty()) return;
    try {
        UserDefinedDesc = expr::Evaluate(text, Bindings()).AsText();
    } catch (const expr::Error&) {
        UserDefinedDesc.Clear();  // a faulty expression shows nothing
    }
}

int ReceiptLineFormBase::BarcodeAccepted() {
    INI26.Clear();
    INI26.Barcode = INT2.Barcode.View();
    if (!INT2.Barcode.SqlText().empty() &&
        FENTU::Access(INI26).TryFetch("KEY3") == FENTU::Level_Benign)
        INT2.ItemID = INI26.ItemID.View();
    // The item rule follows in every case. An empty or unknown barcode leaves INT2.ItemID as it
    // was, and only a match replaces it.
    PostRule(kind_.ids.itemId);
    return GoOn;
}

// QTY and QTY2 from QT in the line's unit, with no stock limit; a typed secondary quantity
// survives once.
void ReceiptLineFormBase::ComputeLineQuantities() {
    // Lookups and the barcode share INI26, so it may hold another item; units and lot flag taken
    // from that one would give wrong quantities.
    if (INI26.ItemID.View() != INT2.ItemID.View()) ReadItem();
    const ReceiptUnits units{INI26.VolumeItem == 1,
                             values::Clip(INT2.UnitID.View()),
                             values::Clip(INI26.Inventory_Unit.View()),
                             values::Clip(INI26.Unit2.View()),
                             INI26.Lot_ != 0,
                             SecondaryUnitMode};
    const std::string unitSet = values::Clip(LineUnitSetID.View());
    const ReceiptQuantities q = ComputeReceiptQuantities(
        units, INT2.QT, INT2.QTY2, SecondaryQtyTyped == 1, INT2.Length_, INT2.Width_, INT2.Height,
        [&](std::string_view target, std::string_view source, const values::Decimal& qty) {
            // Conversions run within the line's unit set, which the calculation itself does not
            // know.
            return ConvertQty(target, source, unitSet, qty);
        });
    INT2.QTY = q.qty;
    INT2.QTY2 = q.qty2;
    // The calculation may give no verdict on the secondary entry, and then its state stays. Under
    // the read-only rule it is never touched, so a recalculation cannot open it.
    if (q.secondaryEnabled && !locked_) Win().Ctl(kind_.ids.qty2).Disable(!*q.secondaryEnabled);
    SecondaryQtyTyped = 0;
    Win().Redisplay();
}

int ReceiptLineFormBase::UnitAccepted() {
    // What hangs on the line holds the inventory quantity: a new entry unit only rewrites what it
    // is shown as.
    if (QuantityFixedByChildren())
        INT2.QT = ConvertQty(INT2.UnitID.View(), INI26.Inventory_Unit.View(), LineUnitSetID.View(),
                             INT2.QTY);
    PostRule(kind_.ids.qt);
    Win().Redisplay(kind_.ids.qty);
    Win().Redisplay(kind_.ids.qty2);
    return GoOn;
}

int ReceiptLineFormBase::ExtraFieldAccepted(int entry) {
    ReceiptExtraField* x = ExtraFieldOf(entry);
    if (!x || !x->lookupFlag) return GoOn;
    bool refused = false;
    auto check = [&](auto& text, auto& code) {
        // Cleared before the test for an empty text, so emptying the entry also removes the old
        // code's description. An empty text is accepted here.
        code.Clear();
        code.ID = text.View();
        if (text.SqlText().empty()) return;
        if (FENTU::Access(code).TryFetch("KEY1") != FENTU::Level_Benign || code.Blocked == 1) {
            text.Clear();
            code.Clear();
            refused = true;
        }
    };
    if (x->column == "String1")
        check(INT2.String1, ZQD1);
    else if (x->column == "String2")
        check(INT2.String2, ZQD3);
    else if (x->column == "String3")
        check(INT2.String3, ZQD4);
    else
        check(INT2.String4, ZQD5);
    // Redisplayed ahead of the refusal, so the cleared entry is visible whether the kind refuses
    // or goes on.
    Win().Redisplay();
    if (refused && kind_.refuseUnknownCode) {
        Win().Select(entry);
        return Refused;
    }
    return GoOn;
}

int ReceiptLineFormBase::EditExtraPressed() {
    Update();
    FENTU::GLOBALREQUEST = FENTU::ChangeRecord;
    KORVELANTI::FIN_EDITEXTRAFIELDS(kind_.extraFieldsTransaction);
    Reset(false);
    if (FENTU::GLOBALRESPONSE == FENTU::RequestCompleted)
        RefreshCodeDescriptions();
    else
        lineFile_.TryFetch("KEY1");
    Win().Redisplay();
    return GoOn;
}

// The lookup buttons: the item's, the barcode's and the location's from the kind's table, the
// extra texts' by their code lists. The field's accepted event follows, so its checks run on
// what it holds now.
int ReceiptLineFormBase::LookupButton(int button) {
    std::function<void()> toLookup, fromLookup;
    int number = 0;
    int posted = 0;
    // Both branches below settle the same things: the lookup's number, the entry to post, and how
    // the value travels to the lookup and back. The common end then runs them in one order for
    // each button.
    const LineLookupButton* row = nullptr;
    for (const LineLookupButton& b : lookupButtons_)
        if (b.button == button) row = &b;
    if (row) {
        number = row->number;
        posted = row->posted;
        switch (row->field) {
            case LineLookupField::Item:
            case LineLookupField::Barcode:
                if (row->field == LineLookupField::Item)
                    toLookup = [] { INI26.ItemID = INT2.ItemID.View(); };
                else
                    toLookup = [] { INI26.Barcode = INT2.Barcode.View(); };
                // Item and barcode are both taken from the chosen record, whichever button was
                // pressed, so the two entries stay in step.
                fromLookup = [] {
                    INT2.ItemID = INI26.ItemID.View();
                    INT2.Barcode = INI26.Barcode.View();
                };
                break;
            case LineLookupField::Location:
                toLookup = [] { INL.LocationID = INT2.LocationID.View(); };
                fromLookup = [] { INT2.LocationID = INL.LocationID.View(); };
                break;
        }
    } else {
        ReceiptExtraField* x = nullptr;
        for (ReceiptExtraField& e : extra_)
            if (e.lookup == button) x = &e;
        if (!x) return GoOn;
        number = x->lookupNumber;
        // 0 stands for no event: a field without an active code list has nothing to check
        // afterwards.
        posted = x->lookupFlag ? x->entry : 0;
        auto& text = ExtraText(x->column);
        auto& code = x->column == "String1"   ? ZQD1.ID
                     : x->column == "String2" ? ZQD3.ID
                     : x->column == "String3" ? ZQD4.ID
                                              : ZQD5.ID;
        // text and code refer to the table buffers, not to locals, so these functions write
        // straight into the line and the code record.
        toLookup = [&text, &code] { code = text.View(); };
        fromLookup = [&text, &code] { text = code.View(); };
    }
    if (kind_.postBeforeLookup && posted) PostRule(posted);
    Update();
    toLookup();
    // Only a completed selection is copied back; if the user leaves the lookup without choosing,
    // the line keeps its value.
    if (Run(number, FENTU::SelectRecord) == FENTU::RequestCompleted) fromLookup();
    Reset(true);
    if (!kind_.postBeforeLookup && posted) PostRule(posted);
    return GoOn;
}

}  // namespace ZEMBRALOKUT
