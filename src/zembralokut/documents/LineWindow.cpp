// The one loop that builds a production line form's window from its control table.
#include "zembralokut/documents/LineWindow.h"

#include <cassert>
#include <cstddef>

#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "zembralokut/documents/LineLists.h"

namespace ZEMBRALOKUT {

namespace prop = window::prop;
using window::Kind;

// The rows hang under `itemParent`, which a form sets apart from `general`. The entry and the
// `item2` string both bind INT2.ItemID, so the two controls show one value and differ only in id
// and use name.
void AddItemRows(LineControls& rows, const LineWindowIds& ids) {
    const int p = ids.itemParent;
    rows.push_back({Kind::Prompt, ids.itemPrompt, {}, p, "Item ID:"});
    rows.push_back({Kind::Entry, ids.itemId, "?INT2:ITEMID", p, {}, "@s30", Bound(INT2.ItemID)});
    rows.push_back({Kind::Button, ids.itemLookup, "?CALLLOOKUP", p, "..."});
    rows.push_back({Kind::Prompt, ids.barcodePrompt, {}, p, "Barcode:"});
    rows.push_back({Kind::Entry, ids.barcode, "?INT2:BARCODE", p, {}, "@s30", Bound(INT2.Barcode)});
    rows.push_back({Kind::Button, ids.barcodeLookup, "?CALLLOOKUP:BARCODE", p, "..."});
    // An `item2Prompt` of 0 leaves only this prompt out; the string below it is added either way,
    // so a form must always give `item2` an id.
    if (ids.item2Prompt) rows.push_back({Kind::Prompt, ids.item2Prompt, {}, p, "Item ID:"});
    rows.push_back({Kind::String, ids.item2, "?INT2:ITEMID:2", p, {}, "@s30", Bound(INT2.ItemID)});
}

void AddLocationRows(LineControls& rows, const LineWindowIds& ids) {
    const int p = ids.general;
    rows.push_back({Kind::Prompt, ids.locationPrompt, {}, p, "Location ID:"});
    rows.push_back(
        {Kind::Entry, ids.locationId, "?INT2:LOCATIONID", p, {}, "@s10", Bound(INT2.LocationID)});
    rows.push_back({Kind::Button, ids.locationLookup, "?CALLLOOKUP:2", p, "..."});
    rows.push_back({Kind::String,
                    ids.locationDesc,
                    "?INL:DESCRIPTION",
                    p,
                    {},
                    "@s50",
                    Bound(INL.Description)});
    // The text is fixed and nothing is bound, so the row can't follow the location by itself; an
    // id of 0 omits it.
    if (ids.allowMinus)
        rows.push_back({Kind::String, ids.allowMinus, "?ALLOWMINUS", p, "( Allow Minus )"});
}

// `textBox` decides both the control kind and the picture. Its empty picture makes BuildLineWindow
// skip SetPicture altogether.
void AddDescriptionRows(LineControls& rows, const LineWindowIds& ids, bool textBox) {
    rows.push_back({Kind::Group, ids.descGroup, "?GROUPDESC", ids.general});
    rows.push_back({Kind::Prompt, ids.descPrompt, {}, ids.descGroup, "Description:"});
    // Unpictured, a text box takes the field's whole width.
    rows.push_back({textBox ? Kind::Text : Kind::Entry,
                    ids.description,
                    "?INT2:DESCRIPTION",
                    ids.descGroup,
                    {},
                    textBox ? "" : "@s250",
                    Bound(INT2.Description)});
}

void AddQuantityRows(LineControls& rows, const LineWindowIds& ids) {
    const int p = ids.general;
    rows.push_back({Kind::Prompt, ids.qtPrompt, {}, p, "Quantity:"});
    // No picture is given here, and none is set at build time unless the form fills it in through
    // RowOf, as SetReceiptQuantityRows does for QT, QTY and QTY2.
    rows.push_back({Kind::Entry, ids.qt, "?INT2:QT", p, {}, {}, Bound(INT2.QT)});
    rows.push_back({Kind::Group, ids.unitGroup, "?GROUPUNIT", p});
    rows.push_back({Kind::Prompt, ids.unitPrompt, {}, ids.unitGroup, "Unit ID:"});
    // For a drop list the picture slot carries the column format, which BuildLineWindow hands to
    // SetFormat instead of SetPicture.
    rows.push_back({Kind::DropList,
                    ids.unitId,
                    "?INT2:UNITID",
                    ids.unitGroup,
                    {},
                    "20L(2)|M~Unit ID~@s5@",
                    Bound(INT2.UnitID)});
}

// `qtyUnit` is kept by reference and `qtyPrompt` as a view, so the caller's variable and text must
// both outlive this call and still exist when BuildLineWindow reads the rows.
void AddInventoryQtyRows(LineControls& rows, const LineWindowIds& ids, std::string_view qtyPrompt,
                         values::String<10>& qtyUnit) {
    const int p = ids.general;
    rows.push_back({Kind::Prompt, ids.qtyPrompt, {}, p, qtyPrompt});
    // A string can't be typed in: QTY is the result of converting QT. SetReceiptQuantityRows turns
    // this row into a read-only entry, finding it by its id.
    rows.push_back({Kind::String, ids.qty, "?INT2:QTY", p, {}, {}, Bound(INT2.QTY)});
    rows.push_back({Kind::String, ids.qtyUnit, "?QTY_UNIT", p, {}, {}, Bound(qtyUnit)});
}

void AddSecondaryQtyRows(LineControls& rows, const LineWindowIds& ids) {
    const int p = ids.general;
    rows.push_back({Kind::Prompt, ids.qty2Prompt, {}, p, "Secondary Qty:"});
    rows.push_back({Kind::Entry, ids.qty2, "?INT2:QTY2", p, {}, {}, Bound(INT2.QTY2)});
    rows.push_back({Kind::String, ids.unit2, "?INI26:UNIT2", p, {}, {}, Bound(INI26.Unit2)});
}

// The group's row comes first and its id is the parent of the rest. Only the unit price is an
// entry; the gross amount is a string because ComputeLineAmount derives it from the price.
void AddPriceRows(LineControls& rows, const LineWindowIds& ids, std::string_view pricePrompt) {
    const int g = ids.priceGroup;
    rows.push_back({Kind::Group, g, "?GROUP1", ids.general, "Group 1"});
    rows.push_back({Kind::Prompt, ids.pricePrompt, {}, g, pricePrompt});
    rows.push_back(
        {Kind::String, ids.currency, "?INT4:CURRENCYID", g, {}, {}, Bound(INT4.CurrencyID)});
    rows.push_back(
        {Kind::Entry, ids.unitPrice, "?INT2:UNITPRICE", g, {}, {}, Bound(INT2.UnitPrice)});
    rows.push_back({Kind::Prompt, ids.grossPrompt, {}, g, "Gross Amount:"});
    // The currency appears a second time beside the gross amount. Both strings bind the same
    // field, so each needs its own id and use name.
    rows.push_back(
        {Kind::String, ids.currency2, "?INT4:CURRENCYID:2", g, {}, {}, Bound(INT4.CurrencyID)});
    rows.push_back(
        {Kind::String, ids.grossAmt, "?INT2:GROSSAMT", g, {}, "@n-25.2", Bound(INT2.GrossAmt)});
}

void AddRemarksRow(LineControls& rows, const LineWindowIds& ids) {
    rows.push_back({Kind::Prompt, ids.remarksPrompt, {}, ids.general, "Remarks:"});
    rows.push_back(
        {Kind::Entry, ids.remarks, "?INT2:REMARKS", ids.general, {}, "@s100", Bound(INT2.Remarks)});
}

// Both texts are the form's own variables, not buffer fields. The rows keep references to them, so
// they must live at least until the window is built.
void AddUserDefinedRows(LineControls& rows, int parent, int label, int description,
                        values::CString<51>& labelText, values::CString<501>& descriptionText,
                        std::string_view labelPicture) {
    rows.push_back(
        {Kind::String, label, "?LOC:USERDEFINEDLABEL", parent, {}, labelPicture, Bound(labelText)});
    rows.push_back({Kind::String,
                    description,
                    "?LOC:USERDEFINEDDESC",
                    parent,
                    {},
                    {},
                    Bound(descriptionText)});
}

void AddPercentageRows(LineControls& rows, int parent, int prompt, int entry,
                       std::string_view picture) {
    rows.push_back({Kind::Prompt, prompt, {}, parent, "Percentage:"});
    rows.push_back(
        {Kind::Entry, entry, "?INT2:DISCPCT", parent, {}, picture, Bound(INT2.DiscPct), kDisabled});
}

// Prompts, ids, use names and fields are matched by position: length, width, height, diameter. At
// i = 2 the row pairs `prompts[2]` and `volumeEntries[2]` with INT2.Height. Reordering one array
// alone would bind an entry to the wrong dimension.
void AddVolumeTab(LineControls& rows, const LineWindowIds& ids,
                  const std::string_view (&prompts)[4], std::string_view picture) {
    const int t = ids.volumeTab;
    rows.push_back({Kind::Tab, t, "?TAB:2", ids.sheet, "Volume"});
    const char* uses[] = {"?INT2:LENGTH_", "?INT2:WIDTH_", "?INT2:HEIGHT", "?INT2:DIAMETER"};
    values::DecimalOf<10, 4>* fields[] = {&INT2.Length_, &INT2.Width_, &INT2.Height,
                                          &INT2.Diameter};
    for (int i = 0; i < 4; ++i) {
        rows.push_back({Kind::Prompt, ids.volumePrompts[i], {}, t, prompts[i]});
        rows.push_back(
            {Kind::Entry, ids.volumeEntries[i], uses[i], t, {}, picture, Bound(*fields[i])});
    }
}

void AddRemarksTab(LineControls& rows, const LineWindowIds& ids, std::string_view tabUse,
                   std::string_view listUse, const std::string_view (&buttonUses)[3],
                   std::span<const std::string_view> buttonTexts) {
    const int t = ids.remarksTab;
    rows.push_back({Kind::Tab, t, tabUse, ids.sheet, "Additional Remarks"});
    rows.push_back({Kind::List, ids.remarksList, listUse, t, {}, RemarksListFormat()});
    const int buttons[] = {ids.remarksInsert, ids.remarksChange, ids.remarksDelete};
    const char* icons[] = {"Insert.gif", "Edit.gif", "Delete.gif"};
    for (std::size_t i = 0; i < 3; ++i) {
        // One test covers all three buttons: either every button gets an icon and no text, or
        // every button gets a text. A non-empty `buttonTexts` therefore needs at least three
        // elements, in the order insert, change, delete.
        if (buttonTexts.empty())
            rows.push_back(
                {Kind::Button, buttons[i], buttonUses[i], t, {}, {}, {}, kShown, icons[i]});
        else
            rows.push_back({Kind::Button, buttons[i], buttonUses[i], t, buttonTexts[i]});
    }
}

// The name numbers and the field numbers part after the first text, because DTL2NAME labels the
// number. At index 1 the label is DTL3NAME and the description ZQD3, yet the entry is
// INT2.String2.
void AddReceiptExtraFields(LineControls& rows, int group, const ExtraTextIds (&texts)[4],
                           int numberLabel, int number) {
    static constexpr const char* uses[4][4] = {
        {"?ZQS:DTL1NAME", "?INT2:STRING1", "?CALLLOOKUP:3", "?ZQD1:DESCRIPTION"},
        {"?ZQS:DTL3NAME", "?INT2:STRING2", "?CALLLOOKUP:4", "?ZQD3:DESCRIPTION"},
        {"?ZQS:DTL4NAME", "?INT2:STRING3", "?CALLLOOKUP:5", "?ZQD4:DESCRIPTION"},
        {"?ZQS:DTL5NAME", "?INT2:STRING4", "?CALLLOOKUP:6", "?ZQD5:DESCRIPTION"}};
    // Unlike `uses`, these pointers are not static: the buffers belong to the calling thread, and
    // a table filled once would keep the first caller's addresses.
    values::CString<81>* fields[] = {&INT2.String1, &INT2.String2, &INT2.String3, &INT2.String4};
    values::CString<256>* descriptions[] = {&ZQD1.Description, &ZQD3.Description, &ZQD4.Description,
                                            &ZQD5.Description};
    // Bound receives the field itself, not the array slot, so the bindings stay valid after the
    // local arrays are gone.
    const auto text = [&](std::size_t i) {
        const ExtraTextIds& x = texts[i];
        rows.push_back({Kind::Prompt, x.label, uses[i][0], group});
        rows.push_back({Kind::Entry, x.entry, uses[i][1], group, {}, "@s80", Bound(*fields[i])});
        rows.push_back({Kind::Button, x.lookup, uses[i][2], group, "..."});
        rows.push_back(
            {Kind::String, x.description, uses[i][3], group, {}, "@s50", Bound(*descriptions[i])});
    };
    // The number goes between the first and second text, which puts the labels in the order DTL1
    // to DTL5.
    text(0);
    rows.push_back({Kind::Prompt, numberLabel, "?ZQS:DTL2NAME", group});
    rows.push_back(
        {Kind::Entry, number, "?INT2:NUMERIC1", group, {}, "@n-25.4", Bound(INT2.Numeric1)});
    for (std::size_t i = 1; i < 4; ++i) text(i);
}

// These rows name parent 0 instead of the sheet or a tab.
void AddClosingButtons(LineControls& rows, const LineWindowIds& ids) {
    rows.push_back(
        {Kind::Button, ids.editExtra, "?EDITEXTRA", 0, "&Edit Extra Fields", {}, {}, kHidden});
    rows.push_back({Kind::Button, ids.ok, "?OK", 0, "OK", {}, {}, kDefault});
    rows.push_back({Kind::Button, ids.cancel, "?CANCEL", 0, "Cancel"});
}

// Searches from the front and returns the first match. The reference points into the vector, so
// use it before the next push_back, which may move the rows.
LineControl& RowOf(LineControls& rows, int id) {
    for (LineControl& row : rows)
        if (row.id == id) return row;
    // The negated literal is false, so the assert fires whenever it is reached. With NDEBUG
    // defined the first row is returned instead; callers must pass an id that is already in the
    // table.
    assert(!"a line form names a control its table lacks");
    return rows.front();
}

void SetLineWindowLook(window::Window& w) {
    w.SetProp(prop::Icon, "quz-gear.ico");
    w.SetProp(prop::FontName, "MS Sans Serif");
}

// Runs after the form has finished changing its rows, since each row is read once and later edits
// to the table don't reach the window. Empty members are skipped, leaving the control as Add made
// it.
void BuildLineWindow(window::Window& w, std::span<const LineControl> rows) {
    for (const LineControl& row : rows) {
        window::Control& c = w.Add(row.kind, row.id, row.use, row.parent);
        if (!row.text.empty()) c.SetText(row.text);
        if (!row.picture.empty()) {
            if (row.kind == window::Kind::List || row.kind == window::Kind::DropList)
                c.SetFormat(row.picture);
            else
                c.SetPicture(row.picture);
        }
        if (!row.icon.empty()) c.SetProp(prop::Icon, row.icon);
        if (!row.tip.empty()) c.SetProp(prop::Tip, row.tip);
        // Flags are tested bit by bit and may be combined: kReadOnly | kDisabled is 12 and passes
        // both of its tests, while kShown is 0 and passes none.
        if (row.flags & kDefault) c.SetProp(prop::Default, 1);
        if (row.flags & kReadOnly) c.SetProp(prop::ReadOnly, 1).SetProp(prop::Skip, 1);
        // Prompts, buttons and tabs carry no binding, and calling an empty std::function would
        // throw, hence the test.
        if (row.bind) c.SetBinding(row.bind());
        if (row.flags & kHidden) c.Hide();
        if (row.flags & kDisabled) c.Disable();
    }
}

}  // namespace ZEMBRALOKUT
