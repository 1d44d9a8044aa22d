// The component line form that item conversions and cost simulations share (a line of
// transaction code 8): its files, the priming of a new line (stored at once, so that what belongs
// to it can refer to it), the quick-form road to the next line, the drop of a line never saved,
// the item, barcode and location lookups, the unit list and the opening of OK. What a kind adds
// (stock and budget limits and lots, or list prices and discounts) is its own form's, reached
// through the hooks below; its controls are named by the ids it hands over.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/values/Decimal.h"
#include "platform/values/Strings.h"
#include "suite/fentu/FILEDROPCLASS.h"
#include "suite/fentu/FILEMANAGER.h"
#include "suite/fentu/TOOLBARCLASS.h"
#include "suite/fentu/VIEWMANAGER.h"
#include "suite/rights/Rights.h"
#include "zembralokut/documents/LineForm.h"
#include "zembralokut/documents/LineLists.h"
#include "zembralokut/documents/LineQuantities.h"
#include "zembralokut/frame/RightsGuard.h"
#include "zembralokut/frame/WindowProtocol.h"

namespace ZEMBRALOKUT {

// The controls the shared steps act on, in the kind's own numbering.
struct ComponentLineControls {
    int itemId, itemLookup, barcode, barcodeLookup, locationId, locationLookup;
    int quantity, secondaryQuantity, unitId, ok, cancel;
    int remarksList, remarksInsert, remarksChange, remarksDelete;
    int length, width, height;
};

// The same of a controls enum `C` that names them by their use names.
template <class C>
constexpr ComponentLineControls ComponentControlsOf() {
    return {C::INT2_ITEMID,     C::CALLLOOKUP,   C::INT2_BARCODE, C::CALLLOOKUP_BARCODE,
            C::INT2_LOCATIONID, C::CALLLOOKUP_2, C::INT2_QT,      C::INT2_QTY2,
            C::INT2_UNITID,     C::OK,           C::CANCEL,       C::LIST_4,
            C::INSERT_3,        C::CHANGE_3,     C::DELETE_3,     C::INT2_LENGTH_,
            C::INT2_WIDTH_,     C::INT2_HEIGHT};
}

// The controls both kinds' rights govern alike, of a controls enum `C` and a right enum `R`,
// followed by the kind's own.
template <class C, class R>
std::vector<RightControl> ComponentRightControls(std::initializer_list<RightControl> own) {
    std::vector<RightControl> c = {
        {C::GROUP1, R::RightPrice, RightEffect::Hide},
        {C::GROUP3, R::RightExtraField, RightEffect::Disable},
        {C::GROUPUNIT, R::RightUnitID, RightEffect::Disable},
        {C::GROUPDESC, R::RightDescription, RightEffect::Disable},
        {C::INSERT_3, R::RightInsertRemarks, RightEffect::Hide},
        {C::CHANGE_3, R::RightChangeRemarks, RightEffect::Hide},
        {C::DELETE_3, R::RightDeleteRemarks, RightEffect::Hide},
        {C::TAB6, R::RightAdditionalRemarks, RightEffect::Hide},
    };
    c.insert(c.end(), own);
    return c;
}
// The remark buttons' rights of a right enum `R`.
template <class R>
constexpr LineRemarksList::Rights ComponentRemarkRights() {
    return {rights::Bit(R::RightInsertRemarks), rights::Bit(R::RightChangeRemarks),
            rights::Bit(R::RightDeleteRemarks)};
}

// What tells the two kinds apart, as data.
struct ComponentLineKind {
    std::string_view procName;  // the rights and window name
    std::string_view rightList;
    ComponentLineControls controls;
    LineRemarksList::Rights remarkRights;
    // The numbered lookups of the item and barcode buttons (the location's is 3 in both).
    int itemLookupNumber, barcodeLookupNumber;
    // The history fields of the line: control and INTRANSDTL column.
    std::span<const std::pair<int, const char*>> historyFields;
    std::span<const std::pair<int, const char*>> historyTail;  // LineHistoryTail
    // The tables the form uses; `unsavedTables` are used without being saved with the form.
    std::span<const char* const> tables;
    std::span<const char* const> unsavedTables;
    bool primeProject;                 // a primed line takes the header's project at once
    bool deleteStampsChanger;          // a line opened for delete records who deletes it
    LineChildrenEraser eraseChildren;  // what a cancelled new line leaves behind
};

class ComponentLineFormBase : public GuardedWindow {
  public:
    ComponentLineFormBase(window::Window& w, const ComponentLineKind& kind,
                          std::vector<RightControl> governed);
    // A run that ended without closing the window (a stopped script) leaves no primed line.
    ~ComponentLineFormBase() override;

    ComponentLineValues v;
    values::String<10> QTY_UNIT;
    values::CString<31> PreviousItemID;
    values::CString<11> PreviousLocationID;
    values::CString<11> PreviousUnitID;

    int Kill() override;
    int PrimeUpdate() override;
    void PrimeFields() override;
    int Run(int number, int request) override;
    // The accepted event: the lists' buttons and Cancel first, then the quantity and OK, then
    // what the kind takes in the accept-all pass too, then (outside the pass) the volume
    // measures, the fields both kinds treat alike and the kind's own.
    int TakeAccepted() override;
    int TakeCompleted() override;
    int TakeWindowEvent() override;

  protected:
    int InitFiles() override;
    int PreviewEvent() override;

    // --- Hooks of the kinds ---
    // What the form itself decided about controls that rights govern too; given back after the
    // rights are read again, which would otherwise undo it.
    virtual void ApplyFormState() = 0;
    // The quick form has stored a line and primed the next row: the window starts on it.
    virtual void PrepareNextLine() = 0;
    // The barcode mode of the kind's lines (2: by barcode).
    virtual int BarcodeMode() const = 0;
    // The item and the location as the kind accepts them.
    virtual void AcceptItem() = 0;
    virtual int AcceptLocation() = 0;
    // The typed quantity: the line's quantities and amounts follow.
    virtual int AcceptQuantity() = 0;
    // OK: what the kind notes before an item, location and unit are asked for.
    virtual void BeforeOkChecks() {}
    // A field the kind takes also in the accept-all pass; nothing for another.
    virtual std::optional<int> TakeFieldInPass(int /*field*/) { return std::nullopt; }
    // A field of the kind's own (outside the accept-all pass).
    virtual int TakeOwnField(int field) = 0;

    // --- Shared steps ---
    int PrimeNewLineRow();
    // The location a new line starts with: the document's project when locations are projects
    // (true then), else the last one used when "IN_Default_LocID_7" is 2, else none; the unit
    // list follows the line's unit set.
    bool PrimeLineLocation();
    // The location an accepted item proposes, unless the project is the location.
    void ProposeItemLocation();
    void OpenUnitDropList();
    // A stored line's item read into INI26: the form's item, whether it is a service, its
    // secondary-unit mode and unit set.
    void TakeStoredItem();
    // A stored line's secondary quantity is typed only when its item has a second unit other
    // than the line's unit, and, for a lot item, other than the inventory unit.
    void OfferStoredSecondaryQty(bool itemRead);
    bool FetchItem();
    void FetchLocation();
    void RefillUnitList();
    void HandOverLineKey();
    void SetupRemarks();
    void SelectItemEntry();
    // The accepted event of a field both kinds treat alike (outside the accept-all pass): item,
    // barcode, location, their lookups and the typed secondary quantity; nothing for another.
    std::optional<int> TakeSharedField(int field);
    // The item, barcode and location lookup buttons; false for another field.
    bool TakeLookupButton(int field);
    void AcceptBarcode();
    // A changed unit: true when it changed, and the quantities follow.
    bool AcceptUnit();
    // The typed secondary quantity, then the quantities follow.
    void AcceptSecondaryQty();
    // The location the line had when the entered one does not qualify: refused in a "Warning".
    void RefuseLocation();
    // OK: the opening steps, then an item, location and unit are asked for; a line being
    // deleted is not checked field by field. `beforeChecks` runs between the two.
    int AcceptOk(const std::function<void()>& beforeChecks = {});

    const ComponentLineKind& kind_;
    const ComponentLineControls& ids_;
    bool primedLine_ = false;  // a new line's row stored at priming, not yet saved
    bool quickForm_ = false;
    bool unitLocked_ = false;      // the unit list is fixed (a volume item, a lot line)
    bool remarksLocked_ = false;   // posted or void: no remark added or deleted
    FENTU::FILEMANAGER lineFile_;  // INTRANSDTL, numbering new lines per document
    NumberedLookups lookups_;
    FENTU::TOOLBARCLASS toolbar_;
    FENTU::VIEWMANAGER unitView_;
    FENTU::FILEDROPCLASS unitDropList_;
    LineFormLink link_;
    LineRemarksList remarksList_;

  private:
    void DropPrimedLine();
};

}  // namespace ZEMBRALOKUT
