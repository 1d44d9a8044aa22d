// One control of a window: its kind, id, use name, binding, picture and numbered properties, and
// the data of lists (columns, rows), drop lists (entries), sheets (current tab) and radios (value).
// What the user may do to a control, and the events that follow, are the Window's.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/values/Picture.h"
#include "platform/window/Binding.h"
#include "platform/window/Events.h"

namespace window {

class Window;

enum class Kind {
    Prompt,  // a label for another control
    Entry,   // one-line typed value
    Text,    // multi-line typed value
    String,  // shown text, not editable
    Button,
    Check,     // bound to bool or a whole number (1 checked, 0 not)
    Option,    // group of radios; bound to the value of the chosen radio
    Radio,     // child of an option; carries its value
    DropList,  // entries with display text and value; bound to the value
    List,      // rows from a queue, columns from a format
    Sheet,     // holds tabs; one is current
    Tab,       // child of a sheet; its controls show only while it is current
    Group,     // hiding or disabling it does the same to its children
    Image,
};
std::string_view KindName(Kind kind);
std::string KindWithArticle(Kind kind);  // "an entry", "a list"
// A control text as shown: "&Select" is "Select", "&&" a literal '&'.
std::string WithoutHotKey(std::string_view text);

enum class Align { Left, Right, Center, Decimal };
enum class SortMark { None, Ascending, Descending };

struct ListColumn {
    std::string header;
    int width = 0;
    Align align = Align::Left;
    Align headerAlign = Align::Left;
    std::optional<values::Picture> picture;
    bool icon = false;  // the cell holds an icon number, not text
    bool resizable = false;
    std::string group;  // header of the column group the column belongs to
    SortMark sort = SortMark::None;
};

// Columns of a list format such as "44L(2)|M~Location ID~@s10@100R(2)|M~Qty~L@n-25.4@", groups
// "[...]|M~Group header~" included. Throws std::invalid_argument on a malformed format.
std::vector<ListColumn> ParseListFormat(std::string_view format);
// The same columns, shared with every list given that format on the thread: read-only.
std::shared_ptr<const std::vector<ListColumn>> SharedListFormat(std::string_view format);

// One row of a list: raw values per column (shown through the column's picture) and the fields the
// queue carries without showing them.
struct ListRow {
    std::vector<std::string> cells;
    std::vector<std::string> hidden;
};

struct DropEntry {
    std::string text;   // what the user sees and a script chooses
    std::string value;  // what the bound field receives
};

class Control {
  public:
    Control(Window& owner, Kind kind, int id, std::string_view use, int parent);
    ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    // Windows are built each time they open: each thread keeps the room of controls gone.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    Window& Owner() const { return owner_; }
    // Moves on with every change of the control's own state: its properties, picture, binding,
    // radio value, columns, rows, entries, current row and tab. Not with its bound value, nor
    // with what other controls make of it (a hidden parent). No two controls of the process
    // share a number, so that a control made where a gone one was is never taken for it.
    std::uint64_t Version() const { return version_; }
    Kind GetKind() const { return kind_; }
    int Id() const { return id_; }
    int Parent() const { return parent_; }
    // The use name as the documents write it, without '?': "INT2:ITEMID".
    const std::string& UseName() const { return use_; }

    // Building; each returns *this so a window can describe a control in one statement.
    Control& SetText(std::string_view text) { return SetProp(prop::Text, text); }
    Control& SetPicture(std::string_view picture);  // throws std::invalid_argument
    Control& SetBinding(std::unique_ptr<Binding> binding);
    template <class T>
    Control& Bind(T& value) {
        return SetBinding(window::Bind(value));
    }
    Control& SetRadioValue(std::string_view value);

    // Numbered properties. Absent ones read as "" and 0.
    std::string Prop(int number) const;
    std::int64_t PropInt(int number) const;
    Control& SetProp(int number, std::string_view value);
    Control& SetProp(int number, std::int64_t value);
    Control& SetProp(int number, int value) { return SetProp(number, std::int64_t{value}); }
    Control& SetProp(int number, const char* value) {
        return SetProp(number, std::string_view(value));
    }

    std::string Text() const { return Prop(prop::Text); }
    bool Hidden() const { return PropInt(prop::Hide) != 0; }
    bool Disabled() const { return PropInt(prop::Disable) != 0; }
    bool ReadOnly() const { return PropInt(prop::ReadOnly) != 0; }
    bool Skip() const { return PropInt(prop::Skip) != 0; }
    bool Required() const { return PropInt(prop::Required) != 0; }
    Control& Hide(bool on = true) { return SetProp(prop::Hide, on ? 1 : 0); }
    Control& Unhide() { return Hide(false); }
    Control& Disable(bool on = true) { return SetProp(prop::Disable, on ? 1 : 0); }
    Control& Enable() { return Disable(false); }

    // Value.
    const values::Picture* Picture() const { return picture_ ? &*picture_ : nullptr; }
    Binding* GetBinding() const { return Bound(); }
    const std::string& RadioValue() const { return radioValue_; }
    // What the user sees in the control (see the window's script documentation for each kind).
    std::string DisplayText() const;
    // Bound value empty (zero, no date, blank); unbound controls are empty when their text is.
    bool IsEmpty() const;
    // Stores typed text through the picture; the reason when it is refused.
    std::optional<std::string> TypeText(std::string_view typed);
    // Set when the last typed text was longer than the field and only its start was kept.
    std::optional<std::string> TakeCutNotice();

    // Alerted keys of this control arrive as ev::AlertKey for it while it has the focus.
    void Alert(int keyCode) { alerts_.insert(keyCode); }
    void Unalert(int keyCode) { alerts_.erase(keyCode); }
    bool Alerted(int keyCode) const { return alerts_.count(keyCode) != 0; }

    // List.
    Control& SetFormat(std::string_view format);
    const std::vector<ListColumn>& Columns() const;
    Control& AddColumn(ListColumn column);
    Control& SetColumnPicture(int column, std::string_view picture);  // 1-based
    Control& SetSortMark(int column, SortMark mark);  // 1-based; other columns lose theirs
    void ClearRows();
    void AddRow(ListRow row);
    void SetRows(std::vector<ListRow> rows);
    // The rows leave the control with their old cells (for a control without rows: the rows of
    // a list gone before, if any), for the caller to overwrite every cell and hand them back
    // through SetRows: a list shown page after page, or opened again, keeps its cells' storage.
    // Until then the control holds no rows.
    std::vector<ListRow> TakeRows();
    int RowCount() const { return static_cast<int>(rows_.size()); }
    const ListRow& Row(int n) const;                  // 1-based
    std::string CellText(int row, int column) const;  // 1-based, through the column's picture
    std::string RowText(int row) const;               // cells joined with "|"
    int CurrentRow() const { return currentRow_; }    // 0: none
    void SetCurrentRow(int n);                        // by code: no event
    // A cell as CellText gives it, held in `scratch` only when the picture does more than cut
    // the text to its width: a page of rows is written without a copy of each cell.
    std::string_view CellView(int row, int column, std::string& scratch) const;

    // Drop list.
    void ClearEntries();
    void AddEntry(std::string_view text, std::string_view value);
    void AddEntry(std::string_view text) { AddEntry(text, text); }
    const std::vector<DropEntry>& Entries() const { return entries_; }
    // 1-based; a bound drop list's current entry is the one whose value the field holds.
    int CurrentEntry() const;
    // By code: stores the entry's value in the bound field; no event. The refusal reason, if any.
    std::optional<std::string> SetCurrentEntry(int n);

    // Sheet: the current tab's id (the first shown tab when none was set or it is hidden).
    int CurrentTab() const;
    void SetCurrentTab(int tabId);

  private:
    void Changed();

    Window& owner_;
    std::uint64_t version_;
    Kind kind_;
    int id_;
    std::string use_;
    int parent_;
    const std::string* FindProp(int number) const;

    std::vector<std::pair<int, std::string>> props_;  // a few, each number once
    std::optional<values::Picture> picture_;
    // A value control without a field of its own keeps its value in ownValue_, bound when first
    // used: most get a field's binding as their window is built.
    Binding* Bound() const;
    mutable std::string ownValue_;
    mutable std::unique_ptr<Binding> binding_;
    bool ownBinding_ = false;  // binding_, when null, is the one of ownValue_
    KeySet alerts_;
    std::string radioValue_;
    // Shared with the other lists of the same format until this one changes its own (a list's
    // window gives it the same format each time it opens).
    std::shared_ptr<const std::vector<ListColumn>> columns_;
    std::vector<ListColumn>& OwnColumns();
    std::vector<ListRow> rows_;
    int currentRow_ = 0;
    std::vector<DropEntry> entries_;
    int currentEntry_ = 0;
    int currentTab_ = 0;
};

}  // namespace window
