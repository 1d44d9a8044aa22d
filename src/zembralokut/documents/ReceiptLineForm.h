// The product-receipt line form that item conversions and cost simulations share (a line of
// transaction code 7): the primed line and the quick-form road to the next one, the delete and
// the drop of a line never saved, the item, location and extra-text lookups, the barcode, the
// unit, the extra texts and their editor, and the user-defined description. What a kind adds
// (lots and result percentages, or list prices and quotation links) is its own form's, reached
// through the hooks below; its controls are named by the ids it hands over.
#pragma once

#include <array>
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
#include "suite/fentu/VIEWMANAGER.h"
#include "suite/rights/Rights.h"
#include "zembralokut/documents/LineForm.h"
#include "zembralokut/documents/LineLists.h"
#include "zembralokut/documents/LineWindow.h"
#include "zembralokut/frame/RightsGuard.h"
#include "zembralokut/frame/WindowProtocol.h"

namespace ZEMBRALOKUT {

// The receipt line's units drop list: the units of the item's unit set in key order. Also the
// unit list of the sales-quotation link form.
class LineUnitDropList final : public FENTU::FILEDROPCLASS {
  public:
    explicit LineUnitDropList(const values::CString<6>& unitSet);
    void ResetQueue(bool force) override;
    FENTU::VIEWMANAGER view;

  private:
    const values::CString<6>& unitSet_;
};

// One line extra field as the window shows it (String1..4, Numeric1).
struct ReceiptExtraField {
    int entry, lookup, label, description;
    std::string_view column;  // INTRANSDTL column
    int lookupNumber;         // 4..7, 0 for the number
    bool shown = false;
    bool lookupFlag = false;
};

// A lookup button of the item or the location: its numbered lookup, the field it fills and the
// entry whose accepted event follows.
enum class LineLookupField { Item, Barcode, Location };
struct LineLookupButton {
    int button, number;
    LineLookupField field;
    int posted;
};

// The kind's controls the shared steps act on.
struct ReceiptLineControls {
    int itemId, barcode, locationId, qt, unitId, qty, qty2, length, width, height, editExtra;
    int extraTab, itemPrompt, itemLookup, barcodePrompt, barcodeLookup, barcodeItem, volumeTab;
    int cancel, locationLookup;
};
// The same of a controls enum `C` that names them by their use names.
template <class C>
constexpr ReceiptLineControls ReceiptControlsOf() {
    return {C::INT2_ITEMID,   C::INT2_BARCODE, C::INT2_LOCATIONID, C::INT2_QT,
            C::INT2_UNITID,   C::INT2_QTY,     C::INT2_QTY2,       C::INT2_LENGTH_,
            C::INT2_WIDTH_,   C::INT2_HEIGHT,  C::EDITEXTRA,       C::TAB5,
            C::PROMPT_ITEMID, C::CALLLOOKUP,   C::PROMPT_BARCODE,  C::CALLLOOKUP_BARCODE,
            C::INT2_ITEMID_2, C::TAB_2,        C::CANCEL,          C::CALLLOOKUP_2};
}

// The extra fields of a controls enum `C`: both kinds lay them out alike.
template <class C>
std::array<ReceiptExtraField, 5> ReceiptExtraFieldsOf() {
    return {
        {{C::INT2_STRING1, C::CALLLOOKUP_3, C::ZQS_DTL1NAME, C::ZQD1_DESCRIPTION, "String1", 4},
         {C::INT2_NUMERIC1, 0, C::ZQS_DTL2NAME, 0, "Numeric1", 0},
         {C::INT2_STRING2, C::CALLLOOKUP_4, C::ZQS_DTL3NAME, C::ZQD3_DESCRIPTION, "String2", 5},
         {C::INT2_STRING3, C::CALLLOOKUP_5, C::ZQS_DTL4NAME, C::ZQD4_DESCRIPTION, "String3", 6},
         {C::INT2_STRING4, C::CALLLOOKUP_6, C::ZQS_DTL5NAME, C::ZQD5_DESCRIPTION, "String4", 7}}};
}

// The controls both kinds' rights govern alike, of a controls enum `C` and a right-position enum
// `R`, followed by the kind's own.
template <class C, class R>
std::vector<RightControl> ReceiptRightControls(std::initializer_list<RightControl> own) {
    std::vector<RightControl> c = {
        {C::GROUP1, R::R_PRICE, RightEffect::Hide},
        {C::GROUP4, R::R_EXTRAFIELD, RightEffect::Disable},
        {C::EDITEXTRA, R::R_EXTRAFIELD, RightEffect::Disable},
        {C::GROUPUNIT, R::R_UNITID, RightEffect::Disable},
        {C::GROUPDESC, R::R_DESCRIPTION, RightEffect::Disable},
        {C::INSERT_5, R::R_INSERTREMARKS, RightEffect::Hide},
        {C::CHANGE_5, R::R_CHANGEREMARKS, RightEffect::Hide},
        {C::DELETE_5, R::R_DELETEREMARKS, RightEffect::Hide},
        {C::TAB7, R::R_ADDITIONALREMARKS, RightEffect::Hide},
    };
    c.insert(c.end(), own);
    return c;
}
// The remark buttons' rights of a right-position enum `R`.
template <class R>
LineRemarksList::Rights ReceiptRemarkRights() {
    return {rights::Bit(R::R_INSERTREMARKS), rights::Bit(R::R_CHANGEREMARKS),
            rights::Bit(R::R_DELETEREMARKS)};
}

// The history fields (Ctrl+H) both kinds' lines have, of a controls enum `C`: control and
// INTRANSDTL column.
template <class C>
constexpr std::array<std::pair<int, const char*>, 21> ReceiptHistoryFields() {
    const auto tail = LineHistoryTail<C>();
    std::array<std::pair<int, const char*>, 21> fields = {{
        {C::INT2_ITEMID, "ItemID"},
        {C::INT2_BARCODE, "Barcode"},
        {C::INT2_LOCATIONID, "LocationID"},
        {C::INT2_DESCRIPTION, "Description"},
        {C::INT2_QT, "QT"},
        {C::INT2_UNITID, "UnitID"},
        {C::INT2_QTY, "QTY"},
        {C::INT2_QTY2, "QTY2"},
        {C::INT2_DISCPCT, "DiscPct"},
        {C::INT2_UNITPRICE, "UnitPrice"},
        {C::INT2_GROSSAMT, "GrossAmt"},
    }};
    for (std::size_t i = 0; i < tail.size(); ++i) fields[11 + i] = tail[i];
    return fields;
}

// What tells the two kinds apart, as data.
struct ReceiptLineKind {
    std::string_view procName;
    std::string_view rightList;
    ReceiptLineControls ids;
    // The numbered lookup of the barcode button (the item's is 1, the location's 3), and the
    // accepted event it posts: the item's (else the barcode's).
    int barcodeLookupNumber;
    bool barcodeLookupPostsItem;
    // The stored header is read at opening whatever the buffer holds (else only when the
    // caller handed over no more than the document's key).
    bool rereadHeader;
    // The history fields of the line (Ctrl+H): ReceiptHistoryFields and the kind's own beyond
    // them (control and INTRANSDTL column).
    std::span<const std::pair<int, const char*>> historyFields, ownHistoryFields;
    // The accepted event of a lookup button follows before the lookup runs, or after it.
    bool postBeforeLookup;
    std::string_view extraFieldsTransaction;  // "Item Conversion", "Cost Simulation"
    // An extra text whose code is unknown or blocked is refused and selected again (else only
    // cleared).
    bool refuseUnknownCode;
    // "&Edit Extra Fields" is offered on an approved document that is void too.
    bool editExtraWhenVoid;
    // A code with a list is required only until the document's approval begins (else always).
    bool requiredUntilApprovalBegins;
    // A barcode mode other than 0..2 leaves the item and barcode entries as the window has them
    // (else the item entry shows).
    bool keepEntriesForOtherBarcodeModes;
    bool primeProject;                 // a primed line takes the header's project at once
    LineChildrenEraser eraseChildren;  // what the line's delete takes along
};

class ReceiptLineFormBase : public GuardedWindow {
  public:
    ReceiptLineFormBase(window::Window& w, const ReceiptLineKind& kind,
                        std::vector<RightControl> governed, int remarksList,
                        LineRemarksList::Rights remarkRights,
                        const std::array<ReceiptExtraField, 5>& extraFields);
    // A form that goes away with its new line primed (a session that ended, a run that unwound)
    // leaves no empty line in the document.
    ~ReceiptLineFormBase() override;

    values::CString<31> PreviousItemID;
    values::CString<11> PreviousLocationID;
    values::CString<6> LineUnitSetID;
    values::String<10> QTY_UNIT;
    std::int16_t SecondaryUnitMode = 0;
    std::int16_t SecondaryQtyTyped = 0;
    values::CString<51> UserDefinedLabel;
    values::CString<501> UserDefinedDesc;

  protected:
    void PrimeFields() override;
    int Run(int number, int request) override;
    int TakeCompleted() override;
    int TakeWindowEvent() override;
    int PreviewEvent() override;

    // --- Hooks of the kinds ---
    // The quick form has stored a line: the window starts on the next one.
    virtual void PrepareNextLine() = 0;
    // The item, the location and the quantity as the kind accepts them.
    virtual int ItemAccepted() = 0;
    virtual int LocationAccepted() = 0;
    virtual int QuantityAccepted() = 0;
    // Reads the line's item into INI26 (cleared when there is none).
    virtual void ReadItem() = 0;
    // The line's quantity is fixed by what hangs on it (its lots, its quotation links).
    virtual bool QuantityFixedByChildren() const = 0;

    // --- Shared steps ---
    // The files of the opening: the header (refused when it is gone), the line's history
    // fields, its update file and Cancel. The kind adds the tables it uses.
    int OpenLineFiles();
    // The accepted event of a field both kinds treat alike (outside the accept-all pass); nothing
    // for another field.
    std::optional<int> TakeSharedField(int field);
    void HandOverLineKey();
    int DeleteLine();
    void DropPrimedLine();
    ReceiptExtraField* ExtraFieldOf(int control);
    // The extra fields the configuration names, the editor, the item or barcode entry and the
    // line's key for what the window calls.
    void ShowLineExtraFields();
    void RefreshCodeDescriptions();
    void EvaluateUserDefinedDesc();
    // A new line's row stored, numbered within its document (false when it cannot be).
    bool StorePrimedLine();
    // The quick form's next line: its fields primed and its row stored; false (the window then
    // closes with the line just stored) when the row cannot be.
    bool PrimeNextLineRow();
    // The next line shown without the last one's item, description and units.
    void ShowNextLine();
    // A stored line's location read into INL and taken as the one it had.
    void ReadStoredLocation();
    // A stored line's item read into INI26: the form's item, secondary-unit mode and unit set.
    void TakeStoredItem();
    // A stored line's secondary quantity is typed only when its item has a second unit other
    // than the line's unit, and, for a lot item, other than the inventory unit.
    void OfferStoredSecondaryQty();
    // A new line's fields primed and the form's item and unit state cleared.
    void PrimeLineState();
    // The location a new line starts with (the document's project when locations are projects,
    // which locks the entry and its lookup; else the last one used when "IN_Default_LocID_7"
    // asks for it), read into INL.
    void PrimeLineLocation();
    // An accepted location that has no balance row of the line's item and period yet: the user
    // is told it will be created.
    void AnnounceNewItemBalance(const std::string& location);
    // The accepted item's secondary-unit mode, description, units and volume tab, and the
    // location it proposes, whose rule follows.
    void TakeItemUnitsAndLocation();
    int BarcodeAccepted();
    int UnitAccepted();
    void ComputeLineQuantities();
    int ExtraFieldAccepted(int entry);
    int EditExtraPressed();
    int LookupButton(int button);

    void PostRule(int control) { Win().Post(window::ev::Accepted, control); }
    bool Viewing() const { return Request() == FENTU::ViewRecord; }

    const ReceiptLineKind& kind_;
    std::array<LineLookupButton, 3> lookupButtons_;  // item, barcode, location
    FENTU::FILEMANAGER lineFile_;  // INTRANSDTL, numbering a new line within its document
    NumberedLookups lookups_;
    LineFormLink link_;
    LineUnitDropList units_;
    LineRemarksList remarks_;
    std::array<ReceiptExtraField, 5> extra_;

    std::int16_t barcodeMode_ = 0;  // the kind's barcode mode at opening
    bool quickForm_ = false;
    bool locked_ = false;          // the read-only rule holds
    bool editExtraShown_ = false;  // "&Edit Extra Fields" offered (approved, not void)
    bool linePrimed_ = false;      // a new line's row is stored, not yet completed
    bool keepOpen_ = false;        // the completed insert continues with the next line
};

}  // namespace ZEMBRALOKUT
