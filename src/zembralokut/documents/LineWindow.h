// The production line forms' windows as tables: one row per control, in the window's order, and
// the one loop that adds them. What a control does is its form's; which controls a form shows is
// its table.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string_view>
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
// The extra-field editor (hidden) and OK and Cancel.
void AddClosingButtons(LineControls& rows, const LineWindowIds& ids);

// The row of a control, for a form that changes a row a block added.
LineControl& RowOf(LineControls& rows, int id);

// Adds the rows in order, each with its text, picture or format, icon, tip, flags and binding.
void BuildLineWindow(window::Window& w, std::span<const LineControl> rows);

// The window properties every line form has: its icon and font.
void SetLineWindowLook(window::Window& w);

}  // namespace ZEMBRALOKUT
