// Controls: properties, what each kind shows, typed values through pictures, list rows and
// drop-list entries. Every change tells the owning window, which tells its display.
#include "platform/window/Control.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cctype>
#include <charconv>

#include "platform/values/Room.h"
#include "platform/values/Text.h"
#include "platform/window/Window.h"

namespace window {
namespace {

// Strips blanks only, not tabs or line ends, and returns a view into the caller's storage, so the
// text passed in must outlive the result.
std::string_view TrimmedRight(std::string_view t) {
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
}
std::string_view Trimmed(std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    return TrimmedRight(t);
}

// The rows of the last list of the thread that went, kept for the next list to fill: windows
// with lists open and close all day, and their rows are the bulk of what they allocate.
constexpr std::size_t kSpareRows = 256;

// Relaxed order is enough because callers need only distinct numbers; the counter orders no other
// memory between threads. The first number given out is 1.
std::uint64_t NextVersion() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}
// The destructor fills this and TakeRows empties it. The rows keep the old list's cell texts, so
// whoever takes them must overwrite them.
thread_local std::vector<ListRow> spareRows;

// String is listed here although it may also show plain text; the constructor therefore leaves it
// out when it decides who gets a value of its own.
bool HoldsValue(Kind k) {
    return k == Kind::Entry || k == Kind::Text || k == Kind::Check || k == Kind::Option ||
           k == Kind::DropList || k == Kind::String;
}

}  // namespace

std::string_view KindName(Kind kind) {
    switch (kind) {
        case Kind::Prompt:
            return "prompt";
        case Kind::Entry:
            return "entry";
        case Kind::Text:
            return "text";
        case Kind::String:
            return "string";
        case Kind::Button:
            return "button";
        case Kind::Check:
            return "check box";
        case Kind::Option:
            return "option group";
        case Kind::Radio:
            return "radio button";
        case Kind::DropList:
            return "drop list";
        case Kind::List:
            return "list";
        case Kind::Sheet:
            return "sheet";
        case Kind::Tab:
            return "tab";
        case Kind::Group:
            return "group";
        case Kind::Image:
            return "image";
    }
    return "control";
}

std::string KindWithArticle(Kind kind) {
    const std::string_view name = KindName(kind);
    const bool vowel = std::string_view("aeiou").find(name.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(name);
}

// "&Select" shows as "Select"; "&&" is a literal '&'.
std::string WithoutHotKey(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            // The second '&' is skipped together with the first, so "Save && E&xit" becomes "Save
            // & Exit". A single '&' at the very end is dropped.
            if (i + 1 < text.size() && text[i + 1] == '&') out += '&', ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

namespace {
// The room of gone controls' use names too long to be kept in place ("BUTTONLOCATORCLEAR"),
// for the next window's controls. Only capacity is kept, never a value.
struct SpareNames {
    static constexpr std::size_t kKept = 32;
    std::array<std::string, kKept> room;
    std::size_t n = 0;
};
SpareNames* NamesRoom() { return values::ThreadRoom<SpareNames>(); }
}  // namespace

Control::Control(Window& owner, Kind kind, int id, std::string_view use, int parent)
    : owner_(owner), version_(NextVersion()), kind_(kind), id_(id), parent_(parent) {
    // A name that fits in place needs no allocation, so a spare string is taken only for a longer
    // one. The assign below then reuses that string's capacity.
    if (use.size() > use_.capacity())
        if (SpareNames* spare = NamesRoom(); spare && spare->n > 0)
            use_ = std::move(spare->room[--spare->n]);
    use_.assign(use);
    // An unbound String must keep a null binding, because DisplayText takes that as the sign to
    // show its text instead.
    ownBinding_ = HoldsValue(kind_) && kind_ != Kind::String;
}

Binding* Control::Bound() const {
    // Made on first use, which is why a const method may fill the mutable binding_. The qualifier
    // is needed: a plain Bind would find the member template. The result stays null for a button,
    // or for a String without a field.
    if (!binding_ && ownBinding_) binding_ = window::Bind(ownValue_);
    return binding_.get();
}

namespace {
// The room of gone controls' property lists, for the next window's controls: most controls
// that have properties have one or two. Only capacity is kept, never a value.
struct SpareProps {
    static constexpr std::size_t kKept = 32;
    std::array<std::vector<std::pair<int, std::string>>, kKept> room;
    std::size_t n = 0;
};
SpareProps* PropsRoom() { return values::ThreadRoom<SpareProps>(); }
}  // namespace

Control::~Control() {
    // The larger list wins, up to the limit. With 40 rows in store, a list of 100 replaces them,
    // while one of 20 or of 300 is simply freed.
    if (rows_.size() > spareRows.size() && rows_.size() <= kSpareRows) spareRows = std::move(rows_);
    if (use_.capacity() > std::string().capacity())
        if (SpareNames* spare = NamesRoom(); spare && spare->n < SpareNames::kKept) {
            // Clearing drops the characters but keeps the allocation, which is the part worth
            // handing on.
            use_.clear();
            spare->room[spare->n++] = std::move(use_);
        }
    // This leaves the destructor early for controls that never had properties, so cleanup meant
    // for every control has to go above it.
    if (props_.capacity() == 0) return;
    if (SpareProps* spare = PropsRoom(); spare && spare->n < SpareProps::kKept) {
        props_.clear();
        spare->room[spare->n++] = std::move(props_);
    }
}

namespace {
// Windows are built each time they open: the memory of the thread's gone controls is kept for
// the next window's.
using ControlRoom = values::BlockRoom<Control, sizeof(Control)>;
}  // namespace

void* Control::operator new(std::size_t size) { return ControlRoom::New(size); }

void Control::operator delete(void* p, std::size_t size) { ControlRoom::Delete(p, size); }

// An empty picture removes the current one, after which Picture() gives null and values are
// formatted without a picture.
Control& Control::SetPicture(std::string_view picture) {
    if (picture.empty())
        picture_.reset();
    else
        picture_.emplace(picture);
    Changed();
    return *this;
}

Control& Control::SetBinding(std::unique_ptr<Binding> binding) {
    binding_ = std::move(binding);
    // From here on Bound() no longer falls back to ownValue_, whatever that string held before.
    ownBinding_ = false;
    Changed();
    return *this;
}

Control& Control::SetRadioValue(std::string_view value) {
    radioValue_ = std::string(value);
    // Only the version moves on; unlike the setters that end in Changed(), this one asks the
    // window for no redisplay.
    version_ = NextVersion();
    return *this;
}

// Null means the property was never set, which differs from one set to "". The pointer holds only
// until props_ next changes.
const std::string* Control::FindProp(int number) const {
    for (const auto& [n, v] : props_)
        if (n == number) return &v;
    return nullptr;
}

std::string Control::Prop(int number) const {
    const std::string* v = FindProp(number);
    return v ? *v : std::string();
}

std::int64_t Control::PropInt(int number) const {
    const std::string* text = FindProp(number);
    if (!text) return 0;
    std::int64_t v = 0;
    // from_chars skips no leading blanks, so they are trimmed first. Its error result is not
    // needed: text that is no number, or is out of range, leaves v at 0, while " 12ab" reads as
    // 12.
    const std::string_view s = Trimmed(*text);
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

Control& Control::SetProp(int number, std::string_view value) {
    for (auto& [n, v] : props_)
        if (n == number) {
            // Overwriting in place keeps each number in the list once, which FindProp relies on
            // since it stops at the first match. Setting an equal value still counts as a change.
            v.assign(value);
            Changed();
            return *this;
        }
    // True only before the first property gets storage. A spare list brings its old capacity with
    // it; otherwise room for four saves regrowing while the control is being described.
    if (props_.capacity() == 0) {
        if (SpareProps* spare = PropsRoom(); spare && spare->n > 0)
            props_ = std::move(spare->room[--spare->n]);
        else
            props_.reserve(4);
    }
    props_.emplace_back(number, std::string(value));
    Changed();
    return *this;
}

Control& Control::SetProp(int number, std::int64_t value) {
    // The longest 64-bit value, the lowest negative one, takes 20 characters, so the conversion
    // cannot run out of room. to_chars writes no terminator, hence the length taken from its end
    // pointer.
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return SetProp(number, std::string_view(text, static_cast<std::size_t>(end - text)));
}

std::string Control::DisplayText() const {
    switch (kind_) {
        case Kind::Prompt:
        case Kind::Button:
        case Kind::Group:
        case Kind::Tab:
        case Kind::Radio:
            return WithoutHotKey(Text());
        case Kind::Entry:
        case Kind::Text:
            // Used without a null check: the constructor gives these kinds a value of their own,
            // so a binding passed to SetBinding for them must not be null.
            return Bound()->Text(Picture());
        case Kind::String:
            return Bound() ? Bound()->Text(Picture()) : WithoutHotKey(Text());
        case Kind::Check:
            return Bound()->IsEmpty() ? "0" : "1";
        case Kind::Option: {
            // Both sides are trimmed but case counts, unlike in CurrentEntry. With "A " in the
            // field, a radio of value "A" and text "&Active" makes the group show "Active"; if no
            // radio matches, the trimmed value itself is shown.
            const std::string value(Trimmed(Bound()->Text(Picture())));
            for (int child : owner_.Children(id_)) {
                const Control& radio = owner_.Ctl(child);
                if (radio.kind_ == Kind::Radio && Trimmed(radio.radioValue_) == value)
                    return radio.DisplayText();
            }
            return value;
        }
        case Kind::DropList: {
            // Entries count from 1 and 0 means no match, so a value outside the list still shows,
            // as the field's own text.
            const int n = CurrentEntry();
            return n > 0 ? entries_[static_cast<std::size_t>(n - 1)].text
                         : Bound()->Text(Picture());
        }
        case Kind::List:
            return currentRow_ > 0 ? RowText(currentRow_) : std::string();
        case Kind::Sheet: {
            const int tab = CurrentTab();
            return tab ? owner_.Ctl(tab).DisplayText() : std::string();
        }
        case Kind::Image:
            return Prop(prop::Icon);
    }
    return {};
}

// Blanks alone count as empty for an unbound control; for a bound one the binding decides.
bool Control::IsEmpty() const {
    if (Binding* b = Bound()) return b->IsEmpty();
    return Trimmed(Text()).empty();
}

std::optional<std::string> Control::TypeText(std::string_view typed) {
    assert(Bound());
    auto why = Bound()->Set(typed, Picture());
    // Refused text leaves the version alone and causes no redisplay; the reason goes back to the
    // caller. An empty result means the value was stored.
    if (!why) Changed();
    return why;
}

std::optional<std::string> Control::TakeCutNotice() {
    return Bound() ? Bound()->TakeCutNotice() : std::nullopt;
}

Control& Control::SetFormat(std::string_view format) {
    // A drop list's pop-up is a list too, with its own columns.
    assert(kind_ == Kind::List || kind_ == Kind::DropList);
    columns_ = SharedListFormat(format);
    Changed();
    return *this;
}

const std::vector<ListColumn>& Control::Columns() const {
    // Gives callers a lasting empty vector to refer to when no format was set, so they need no
    // null case.
    static const std::vector<ListColumn> none;
    return columns_ ? *columns_ : none;
}

std::vector<ListColumn>& Control::OwnColumns() {
    // Copies on first write: when anyone else holds these columns, this control gets its own set,
    // so a sort mark put on one list does not appear on another of the same format. Columns() is
    // read before the old pointer is released. Later changes reuse the private copy.
    if (!columns_ || columns_.use_count() > 1)
        columns_ = std::make_shared<const std::vector<ListColumn>>(Columns());
    // Held by this control alone: it may change them.
    return const_cast<std::vector<ListColumn>&>(*columns_);
}

Control& Control::AddColumn(ListColumn column) {
    OwnColumns().push_back(std::move(column));
    Changed();
    return *this;
}

Control& Control::SetColumnPicture(int column, std::string_view picture) {
    // Taken before any indexing, because OwnColumns may replace the vector and a reference from an
    // earlier Columns() call would still point at the shared one.
    std::vector<ListColumn>& columns = OwnColumns();
    assert(column >= 1 && column <= static_cast<int>(columns.size()));
    columns[static_cast<std::size_t>(column - 1)].picture.emplace(picture);
    Changed();
    return *this;
}

Control& Control::SetSortMark(int column, SortMark mark) {
    std::vector<ListColumn>& columns = OwnColumns();
    assert(column >= 1 && column <= static_cast<int>(columns.size()));
    // Clearing every mark first keeps at most one column marked; passing None leaves the list with
    // no mark.
    for (auto& c : columns) c.sort = SortMark::None;
    columns[static_cast<std::size_t>(column - 1)].sort = mark;
    Changed();
    return *this;
}

void Control::ClearRows() {
    rows_.clear();
    currentRow_ = 0;
    Changed();
}

// Each call asks for a redisplay, whereas SetRows does so once for the whole set. The current row
// stays where it was.
void Control::AddRow(ListRow row) {
    rows_.push_back(std::move(row));
    Changed();
}

void Control::SetRows(std::vector<ListRow> rows) {
    rows_ = std::move(rows);
    // A refilled list keeps its position where the new rows still reach it.
    if (currentRow_ > RowCount()) currentRow_ = RowCount();
    Changed();
}

std::vector<ListRow> Control::TakeRows() {
    // A control with rows gives up its own; otherwise the thread's spare rows are used, which may
    // be none. currentRow_ is left alone for SetRows to clamp, so until then it can lie past the
    // end and the current row must not be read.
    std::vector<ListRow>& from = rows_.empty() ? spareRows : rows_;
    std::vector<ListRow> rows = std::move(from);
    // A moved-from vector is only promised to be valid, not empty, so it is emptied explicitly.
    from.clear();
    version_ = NextVersion();
    return rows;
}

const ListRow& Control::Row(int n) const {
    assert(n >= 1 && n <= RowCount());
    return rows_[static_cast<std::size_t>(n - 1)];
}

std::string Control::CellText(int row, int column) const {
    const ListRow& r = Row(row);
    // A row may have fewer cells than the format has columns, and the missing ones read as "".
    // Cells beyond the last column have no picture and come back raw, as icon numbers do.
    const std::size_t c = static_cast<std::size_t>(column - 1);
    const std::string raw = c < r.cells.size() ? r.cells[c] : std::string();
    const std::vector<ListColumn>& columns = Columns();
    if (c >= columns.size()) return raw;
    const ListColumn& col = columns[c];
    if (col.icon || !col.picture) return raw;
    return binding::FormatText(raw, &*col.picture);
}

// Must give the same text as CellText. The view points into the row's cell or into scratch, so it
// ends when the rows change or scratch is used for another cell.
std::string_view Control::CellView(int row, int column, std::string& scratch) const {
    const ListRow& r = Row(row);
    const std::size_t c = static_cast<std::size_t>(column - 1);
    const std::string_view raw = c < r.cells.size() ? std::string_view(r.cells[c]) : "";
    const std::vector<ListColumn>& columns = Columns();
    if (c >= columns.size()) return raw;
    const ListColumn& col = columns[c];
    if (col.icon || !col.picture) return raw;
    // A text picture only limits the width, so a prefix of the stored cell will do and scratch
    // stays untouched.
    if (col.picture->GetKind() == values::Picture::Kind::Text)
        return values::Utf8Prefix(raw, static_cast<std::size_t>(col.picture->Width()));
    scratch = binding::FormatText(raw, &*col.picture);
    return scratch;
}

std::string Control::RowText(int row) const {
    // Takes the larger count so that neither extra cells nor empty columns are lost: three columns
    // with the cells "A " and "B" give "A|B|".
    const int n =
        std::max(static_cast<int>(Columns().size()), static_cast<int>(Row(row).cells.size()));
    std::string out;
    for (int c = 1; c <= n; ++c) {
        if (c > 1) out += '|';
        // The trimmed view refers to a temporary string that lives until the end of this
        // statement, so it has to be appended here and not kept.
        out += TrimmedRight(CellText(row, c));
    }
    return out;
}

void Control::SetCurrentRow(int n) {
    assert(n >= 0 && n <= RowCount());
    currentRow_ = n;
    Changed();
}

void Control::ClearEntries() {
    entries_.clear();
    Changed();
}

void Control::AddEntry(std::string_view text, std::string_view value) {
    entries_.push_back({std::string(text), std::string(value)});
    Changed();
}

int Control::CurrentEntry() const {
    // A value matches its entry as the database matches keys: "box" is the entry of "BOX".
    const std::string held(Trimmed(Bound()->Text(Picture())));
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (values::SameNoCase(Trimmed(binding::FormatText(entries_[i].value, Picture())), held))
            return static_cast<int>(i) + 1;
    return 0;
}

std::optional<std::string> Control::SetCurrentEntry(int n) {
    assert(kind_ == Kind::DropList && n >= 1 && n <= static_cast<int>(entries_.size()));
    // Going through TypeText means the picture can refuse an entry's value like typed text, in
    // which case the previous value stays current.
    return TypeText(entries_[static_cast<std::size_t>(n - 1)].value);
}

int Control::CurrentTab() const {
    int first = 0;
    for (int child : owner_.Children(id_)) {
        const Control& tab = owner_.Ctl(child);
        if (tab.kind_ != Kind::Tab || tab.Hidden()) continue;
        // The chosen tab wins only while shown. With tabs 11 (hidden), 12 and 13 and 13 chosen,
        // the answer is 13; hide 13 and it is 12. currentTab_ is not altered, so showing 13 again
        // brings it back. With every tab hidden the answer is 0.
        if (child == currentTab_) return child;
        if (!first) first = child;
    }
    return first;
}

void Control::SetCurrentTab(int tabId) {
    assert(kind_ == Kind::Sheet && owner_.Ctl(tabId).Parent() == id_);
    currentTab_ = tabId;
    Changed();
}

void Control::Changed() {
    // The version moves before the window is told, so anything comparing versions during the
    // redisplay sees the new one. Callers update their fields first for the same reason.
    version_ = NextVersion();
    owner_.Redisplay(id_);
}

}  // namespace window
