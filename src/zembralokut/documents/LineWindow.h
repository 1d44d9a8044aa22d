// The production line forms' windows as tables: one row per control, in the window's order, and
// the one loop that adds them. What a control does is its form's; which controls a form shows is
// its table.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/values/Strings.h"
#include "platform/window/Binding.h"
#include "platform/window/Window.h"

namespace ZEMBRALOKUT {

// How a control reaches its use variable, made when the window is built (the buffers are the
// calling thread's).
using LineBinding = std::function<std::unique_ptr<window::Binding>()>;
template <class T>
LineBinding Bound(T& field) {
    return [&field] { return window::Bind(field); };
}

// What a control starts as, beyond its text and picture.
enum LineControlFlag : unsigned {
    kShown = 0,
    kHidden = 1,    // hidden until the line or the mode asks for it
    kDefault = 2,   // the window's default button
    kReadOnly = 4,  // shown only, and skipped by the cursor
    kDisabled = 8,
};

struct LineControl {
    window::Kind kind;
    int id;
    std::string_view use;  // "?INT2:ITEMID"; empty for a prompt without one
    int parent = 0;
    std::string_view text = {};
    std::string_view picture = {};  // a list's or drop list's format
    LineBinding bind = {};
    unsigned flags = kShown;
    std::string_view icon = {};
    std::string_view tip = {};
};

using LineControls = std::vector<LineControl>;

// The row of a control, for a form that changes a row a block added.
LineControl& RowOf(LineControls& rows, int id);

// The controls every line form has, in its own numbering (0: the form has none). The blocks
// below add them in the windows' order; a form puts its own rows between them.
struct LineWindowIds {
    int sheet, general;
    // Item and barcode; the item is shown beside the barcode in barcode mode.
    int itemParent, itemPrompt, itemId, itemLookup, barcodePrompt, barcode, barcodeLookup,
        item2Prompt, item2;
    int locationPrompt, locationId, locationLookup, locationDesc, allowMinus;
    int descGroup, descPrompt, description;
    int qtPrompt, qt, unitGroup, unitPrompt, unitId;
    int qtyPrompt, qty, qtyUnit, qty2Prompt, qty2, unit2;
    int priceGroup, pricePrompt, currency, unitPrice, grossPrompt, currency2, grossAmt;
    int remarksPrompt, remarks;
    int volumeTab, volumePrompts[4], volumeEntries[4];
    int remarksTab, remarksList, remarksInsert, remarksChange, remarksDelete;
    int editExtra, ok, cancel;
};

// The additional-remarks tab's controls.
struct LineRemarksTabIds {
    int tab, list, insert, change, remove;
};

// The ids of a form whose controls enum `C` names the shared controls by their use names
// (INT2_ITEMID, PROMPT_ITEMID, ...); what the forms name apart is given.
template <class C>
constexpr LineWindowIds SharedLineIds(int general, int itemParent, int item2Prompt, int allowMinus,
                                      LineRemarksTabIds remarksTab) {
    return {
        .sheet = C::CURRENTTAB,
        .general = general,
        .itemParent = itemParent,
        .itemPrompt = C::PROMPT_ITEMID,
        .itemId = C::INT2_ITEMID,
        .itemLookup = C::CALLLOOKUP,
        .barcodePrompt = C::PROMPT_BARCODE,
        .barcode = C::INT2_BARCODE,
        .barcodeLookup = C::CALLLOOKUP_BARCODE,
        .item2Prompt = item2Prompt,
        .item2 = C::INT2_ITEMID_2,
        .locationPrompt = C::PROMPT_LOCATIONID,
        .locationId = C::INT2_LOCATIONID,
        .locationLookup = C::CALLLOOKUP_2,
        .locationDesc = C::INL_DESCRIPTION,
        .allowMinus = allowMinus,
        .descGroup = C::GROUPDESC,
        .descPrompt = C::PROMPT_DESCRIPTION,
        .description = C::INT2_DESCRIPTION,
        .qtPrompt = C::PROMPT_QT,
        .qt = C::INT2_QT,
        .unitGroup = C::GROUPUNIT,
        .unitPrompt = C::PROMPT_UNITID,
        .unitId = C::INT2_UNITID,
        .qtyPrompt = C::PROMPT_QTY,
        .qty = C::INT2_QTY,
        .qtyUnit = C::QTY_UNIT,
        .qty2Prompt = C::PROMPT_QTY2,
        .qty2 = C::INT2_QTY2,
        .unit2 = C::INI26_UNIT2,
        .priceGroup = C::GROUP1,
        .pricePrompt = C::PROMPT_UNITPRICE,
        .currency = C::INT4_CURRENCYID,
        .unitPrice = C::INT2_UNITPRICE,
        .grossPrompt = C::PROMPT_GROSSAMT,
        .currency2 = C::INT4_CURRENCYID_2,
        .grossAmt = C::INT2_GROSSAMT,
        .remarksPrompt = C::PROMPT_REMARKS,
        .remarks = C::INT2_REMARKS,
        .volumeTab = C::TAB_2,
        .volumePrompts = {C::PROMPT_LENGTH, C::PROMPT_WIDTH, C::PROMPT_HEIGHT, C::PROMPT_DIAMETER},
        .volumeEntries = {C::INT2_LENGTH_, C::INT2_WIDTH_, C::INT2_HEIGHT, C::INT2_DIAMETER},
        .remarksTab = remarksTab.tab,
        .remarksList = remarksTab.list,
        .remarksInsert = remarksTab.insert,
        .remarksChange = remarksTab.change,
        .remarksDelete = remarksTab.remove,
        .editExtra = C::EDITEXTRA,
        .ok = C::OK,
        .cancel = C::CANCEL,
    };
}

// The history fields every line form ends with (control, INTRANSDTL column), after its own.
template <class C>
constexpr std::array<std::pair<int, const char*>, 10> LineHistoryTail() {
    return {{{C::INT2_REMARKS, "Remarks"},
             {C::INT2_LENGTH_, "Length_"},
             {C::INT2_WIDTH_, "Width_"},
             {C::INT2_HEIGHT, "Height"},
             {C::INT2_DIAMETER, "Diameter"},
             {C::INT2_STRING1, "String1"},
             {C::INT2_STRING2, "String2"},
             {C::INT2_STRING3, "String3"},
             {C::INT2_STRING4, "String4"},
             {C::INT2_NUMERIC1, "Numeric1"}}};
}

// Item, barcode and location rows of the general tab.
void AddItemRows(LineControls& rows, const LineWindowIds& ids);
void AddLocationRows(LineControls& rows, const LineWindowIds& ids);
// The description group (an entry of 250, or a text box of the field's width).
void AddDescriptionRows(LineControls& rows, const LineWindowIds& ids, bool textBox);
// Quantity and unit, then the inventory and secondary quantities; `qtyPrompt` names the
// inventory quantity.
void AddQuantityRows(LineControls& rows, const LineWindowIds& ids);
void AddInventoryQtyRows(LineControls& rows, const LineWindowIds& ids, std::string_view qtyPrompt,
                         values::String<10>& qtyUnit);
void AddSecondaryQtyRows(LineControls& rows, const LineWindowIds& ids);
// The price group's unit price and gross amount; `pricePrompt` names the unit price.
void AddPriceRows(LineControls& rows, const LineWindowIds& ids, std::string_view pricePrompt);
void AddRemarksRow(LineControls& rows, const LineWindowIds& ids);
// The location's user-defined label and description (LOC:USERDEFINEDLABEL, ...DESC).
void AddUserDefinedRows(LineControls& rows, int parent, int label, int description,
                        values::CString<51>& labelText, values::CString<501>& descriptionText,
                        std::string_view labelPicture = {});
// A receipt line's share of the document (INT2:DISCPCT), shown only until the form opens it.
void AddPercentageRows(LineControls& rows, int parent, int prompt, int entry,
                       std::string_view picture);
// The volume tab; `prompts` are the four dimensions' labels, `picture` their entries'.
void AddVolumeTab(LineControls& rows, const LineWindowIds& ids,
                  const std::string_view (&prompts)[4], std::string_view picture = "@n-25.4");
inline constexpr std::string_view kVolumePrompts[4] = {"Length:", "Width:", "Height:", "Diameter:"};
inline constexpr std::string_view kReceiptVolumePrompts[4] = {
    "Length :", "Width :", "Height:", "Diameter:"};
// The additional-remarks tab: its list and insert, change and delete buttons, shown by their
// `buttonTexts`, or by icon when there are none.
void AddRemarksTab(LineControls& rows, const LineWindowIds& ids, std::string_view tabUse,
                   std::string_view listUse, const std::string_view (&buttonUses)[3],
                   std::span<const std::string_view> buttonTexts = {});

// The receipt forms' extra fields in `group`: the first text, the number, the other three texts,
// each text with its label, code lookup and the code's description.
struct ExtraTextIds {
    int label, entry, lookup, description;
};
void AddReceiptExtraFields(LineControls& rows, int group, const ExtraTextIds (&texts)[4],
                           int numberLabel, int number);
// The same of a receipt form whose controls enum `C` names them by their use names.
template <class C>
inline constexpr ExtraTextIds kReceiptExtraTexts[4] = {
    {C::ZQS_DTL1NAME, C::INT2_STRING1, C::CALLLOOKUP_3, C::ZQD1_DESCRIPTION},
    {C::ZQS_DTL3NAME, C::INT2_STRING2, C::CALLLOOKUP_4, C::ZQD3_DESCRIPTION},
    {C::ZQS_DTL4NAME, C::INT2_STRING3, C::CALLLOOKUP_5, C::ZQD4_DESCRIPTION},
    {C::ZQS_DTL5NAME, C::INT2_STRING4, C::CALLLOOKUP_6, C::ZQD5_DESCRIPTION},
};
// The receipt forms' "Extra Fields" tab, its group (shown as `groupText`) and the fields in it.
template <class C>
void AddReceiptExtraFieldsTab(LineControls& rows, std::string_view groupText) {
    rows.push_back({window::Kind::Tab, C::TAB5, "?TAB5", C::CURRENTTAB, "Extra Fields"});
    rows.push_back({window::Kind::Group, C::GROUP4, "?GROUP4", C::TAB5, groupText});
    AddReceiptExtraFields(rows, C::GROUP4, kReceiptExtraTexts<C>, C::ZQS_DTL2NAME,
                          C::INT2_NUMERIC1);
}
// The receipt forms' additional-remarks tab.
inline void AddReceiptRemarksTab(LineControls& rows, const LineWindowIds& ids,
                                 std::span<const std::string_view> buttonTexts) {
    AddRemarksTab(rows, ids, "?TAB7", "?LIST:6", {"?INSERT:5", "?CHANGE:5", "?DELETE:5"},
                  buttonTexts);
}
// The receipt forms' quantities in `picture`, the inventory quantity shown only, and the units
// beside them.
template <class C>
void SetReceiptQuantityRows(LineControls& rows, std::string_view picture) {
    for (int c : {C::INT2_QT, C::INT2_QTY, C::INT2_QTY2}) RowOf(rows, c).picture = picture;
    RowOf(rows, C::INT2_QTY).kind = window::Kind::Entry;
    RowOf(rows, C::INT2_QTY).flags |= kReadOnly;
    for (int c : {C::QTY_UNIT, C::INI26_UNIT2}) RowOf(rows, c).picture = "@s10";
}

// The extra-field editor (hidden) and OK and Cancel.
void AddClosingButtons(LineControls& rows, const LineWindowIds& ids);

// Adds the rows in order, each with its text, picture or format, icon, tip, flags and binding.
void BuildLineWindow(window::Window& w, std::span<const LineControl> rows);

// The window properties every line form has: its icon and font.
void SetLineWindowLook(window::Window& w);

}  // namespace ZEMBRALOKUT
