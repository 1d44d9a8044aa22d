// A paging SQL list: it holds one page of rows (the visible height) and reads the next or the
// previous page by keyset from the row at its edge, so opening, paging and locating cost about
// one page of SQL however long the list is. Rows reach the buffers only as queue fields.
#include "suite/fentu/VLBSQL1.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <charconv>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>

#include "platform/sql/Connection.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/ERRORCLASS.h"
#include "suite/tables/Registry.h"

namespace FENTU {
namespace {

namespace ev = window::ev;
namespace key = window::key;

// Two fields are the same when table and index agree. The label is left out of the test, so one
// column asked for under two spellings still counts as one.
bool SameField(const BrowseField& a, const BrowseField& b) {
    return a.table == b.table && a.index == b.index;
}

// A result column as its buffer field would hold it, so the queue, the cells and the buffers
// agree (a DECIMAL read back as a REAL is rounded to its scale here). Most columns come as
// their field holds them and stay as they are.
inline void Normalize(const data::FieldDesc& f, sql::Value& v) {
    // The first switch is a way out for values already held as their field holds them. A break
    // here means "not yet in that form" and leads on to the conversions below, so a new kind needs
    // a case in the second switch even if it has none in this one.
    switch (f.kind) {  // texts and whole numbers, nearly every column, are read as they are held
        case data::Kind::CSTRING:
        case data::Kind::STRING:
            if (std::holds_alternative<std::string>(v)) return;
            break;
        case data::Kind::LONG:
        case data::Kind::SHORT:
        case data::Kind::BYTE:
            if (std::holds_alternative<std::int64_t>(v)) return;
            break;
        default:
            break;
    }
    // A null stays null instead of turning into 0 or an empty text, which lets the cell of a
    // missing joined row come out blank.
    if (sql::IsNull(v)) return;
    switch (f.kind) {
        case data::Kind::CSTRING:
        case data::Kind::STRING:
            v = sql::AsText(v);
            return;
        case data::Kind::LONG:
        case data::Kind::SHORT:
        case data::Kind::BYTE:
            v = sql::AsInt(v);
            return;
        case data::Kind::REAL:
            if (!std::holds_alternative<double>(v)) v = sql::AsDouble(v);
            return;
        case data::Kind::DECIMAL:
            // Wide, so a stored value beyond the column is listed as it is, not a failure.
            v = sql::AsDecimal(v, 16, f.scale);
            return;
        case data::Kind::DATE:
            v = sql::AsDate(v);
            return;
        case data::Kind::TIME:
            v = sql::AsTime(v);
            return;
    }
}

// The place of alternative T among a variant's.
template <class T, class V>
struct IndexOf;
// The fold steps i past the alternatives that are not T and stops at the first match, as &&
// short-circuits. For T = B in variant<A, B, C> it counts A, stops at B and gives 1; a T that is
// not among them would give the number of alternatives.
template <class T, class... Ts>
struct IndexOf<T, std::variant<Ts...>> {
    static constexpr std::size_t value = [] {
        std::size_t i = 0;
        (void)((std::is_same_v<T, Ts> ? false : (++i, true)) && ...);
        return i;
    }();
};
constexpr std::size_t kNullIndex = IndexOf<sql::Null, sql::Value>::value;

// The alternative a column of that kind comes as and is kept as it came; other kinds are always
// normalized.
std::size_t HeldAs(data::Kind kind) {
    // variant_npos equals no index of a variant that holds a value, so the comparison in Fetch
    // sends the kinds under default to Normalize unless the value is null.
    switch (kind) {
        case data::Kind::CSTRING:
        case data::Kind::STRING:
            return IndexOf<std::string, sql::Value>::value;
        case data::Kind::LONG:
        case data::Kind::SHORT:
        case data::Kind::BYTE:
            return IndexOf<std::int64_t, sql::Value>::value;
        default:
            return std::variant_npos;
    }
}

// A text written over a cell's old one. Codes and fixed-width fields keep their length from
// page to page, and then only the characters are copied, in the cell's own room.
inline void PutCellText(std::string_view text, std::string& out) {
    // A text of another length is assigned as usual. From here on both lengths are equal, so the
    // copies below write exactly the characters the cell already has and never have to move its
    // end.
    const std::size_t n = text.size();
    if (n != out.size()) {
        out.assign(text.data(), n);
        return;
    }
    char* to = out.data();
    const char* from = text.data();
    // Short codes and descriptions, most cells, as two words that may overlap: no call.
    if (n >= 8 && n <= 16) {
        // The two words together cover the text for 8 to 16 characters. With n = 11 the head
        // writes characters 0 to 7 and the tail 3 to 10; 3 to 7 are written twice with the same
        // content. The range test above is what keeps both reads inside the text.
        std::uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + n - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + n - 8, &tail, 8);
    } else if (n >= 4 && n < 8) {
        // The same with words of four for 4 to 7 characters: with n = 5 the head writes 0 to 3 and
        // the tail 1 to 4.
        std::uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + n - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + n - 4, &tail, 4);
    } else {
        // Lengths under 4, zero included, and over 16 come here.
        std::char_traits<char>::copy(to, from, n);
    }
}

// A whole number's digits, written over the cell's old text in its own room.
inline void PutCellText(std::int64_t i, std::string& out) {
    // The longest 64-bit number, the most negative one, takes 20 characters with its sign, so
    // to_chars cannot run out of room and its error code needs no test.
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, i).ptr;
    PutCellText(std::string_view(text, static_cast<std::size_t>(end - text)), out);
}

// A cell's raw text, written over the cell's old one so a list showing page after page keeps
// its cells' storage; the column's picture formats it for the user. A missing joined row shows
// an empty cell, not a zero.
void PutCellText(const sql::Value& v, std::string& out) {
    // One overload for each alternative of sql::Value: std::visit will not compile if an
    // alternative has no match, so a type added to the variant has to be given its cell text here.
    struct Visitor {
        std::string& out;
        void operator()(sql::Null) const { out.clear(); }
        void operator()(std::int64_t i) const { PutCellText(i, out); }
        void operator()(double d) const {
            out.clear();
            fmt::format_to(std::back_inserter(out), "{}", d);
        }
        void operator()(const std::string& s) const { out.assign(s); }
        void operator()(const values::Decimal& d) const { out = d.ToString(); }
        void operator()(values::Date d) const { out = d.ToIso(); }
        void operator()(values::Time t) const { out = t.ToIso(); }
    };
    std::visit(Visitor{out}, v);
}

// The calling thread's buffer of a table; each thread keeps those its lists carried fields of.
data::RecordRef ThreadBufferOf(const data::TableDesc& table) {
    // Elements of an unordered_map keep their address when it grows, which is what allows the
    // pointer kept in last to outlive later emplaces. Another container here could leave that
    // pointer dangling.
    thread_local std::unordered_map<const data::TableDesc*, data::RecordRef> known;
    // A list's queue fields are mostly of one table, asked for one after the other.
    thread_local std::pair<const data::TableDesc*, const data::RecordRef*> last{};
    if (last.first == &table) return *last.second;
    auto it = known.find(&table);
    if (it == known.end()) it = known.emplace(&table, tables::ThreadBuffer(table)).first;
    last = {&table, &it->second};
    return it->second;
}

}  // namespace

// --- BrowseQueue ------------------------------------------------------------------------------

const BrowseQueue::Entry& BrowseQueue::Get(int n) const {
    assert(n >= 1 && n <= Records());
    return entries_[static_cast<std::size_t>(n - 1)];
}

// Rows are numbered from 1, as in the list control, so row 0, "no current row", must be ruled out
// by the caller. The range is checked by the assert alone, hence in debug builds only.
BrowseQueue::Entry& BrowseQueue::Get(int n) {
    assert(n >= 1 && n <= Records());
    return entries_[static_cast<std::size_t>(n - 1)];
}

// The rows come first and the entries after them, since an entry is made from rows_ at its own
// index. Whenever rows_ is replaced the entries have to be made again; resize lets them reuse the
// room they had.
void BrowseQueue::Take(Rows rows) {
    rows_ = std::move(rows);
    entries_.resize(rows_.Size());
    for (std::size_t i = 0; i < entries_.size(); ++i)
        entries_[i] = {rows_.Fields(i), rows_.Position(i)};
}

// The entries go before the rows they were made from. After this Get has nothing to give until the
// next Take, so the paging methods read the edge row and the current position first and release
// the queue last.
BrowseQueue::Rows BrowseQueue::Release() {
    entries_.clear();
    return std::move(rows_);
}

// Joins two pages that follow each other in list order. A receiver without rows takes the other
// whole, with its field and position counts, so a default-made Rows can be the start of a page.
// Otherwise both must have the same layout, because positions_ is one flat vector cut into runs of
// position_ values.
void BrowseQueue::Rows::Append(Rows&& more) {
    if (rows_.empty()) {
        *this = std::move(more);
        return;
    }
    assert(more.rows_.empty() || (more.position_ == position_ && more.fields_ == fields_));
    rows_.insert(rows_.end(), std::make_move_iterator(more.rows_.begin()),
                 std::make_move_iterator(more.rows_.end()));
    positions_.insert(positions_.end(), std::make_move_iterator(more.positions_.begin()),
                      std::make_move_iterator(more.positions_.end()));
}

// Leaves count rows from index first on. The tail is erased before the head, as erasing the head
// would shift the tail's offset. With 5 rows, position_ = 2 and Keep(1, 3), row 4 goes and then
// row 0; in positions_ values 8 and 9 go and then 0 and 1.
void BrowseQueue::Rows::Keep(std::size_t first, std::size_t count) {
    assert(first + count <= Size());
    const auto at = [](auto& v, std::size_t n) {
        return v.begin() + static_cast<std::ptrdiff_t>(n);
    };
    rows_.erase(at(rows_, first + count), rows_.end());
    rows_.erase(rows_.begin(), at(rows_, first));
    positions_.erase(at(positions_, (first + count) * position_), positions_.end());
    positions_.erase(positions_.begin(), at(positions_, first * position_));
}

// The rows are turned round singly but the positions in runs of position_ values, so the key
// values within one row's position keep their order. With 3 rows and position_ = 2, values 0 and 1
// change places with 4 and 5, and the middle run stays.
void BrowseQueue::Rows::Reverse() {
    std::reverse(rows_.begin(), rows_.end());
    const std::size_t n = Size();
    for (std::size_t i = 0; i < n / 2; ++i)
        std::swap_ranges(positions_.begin() + static_cast<std::ptrdiff_t>(i * position_),
                         positions_.begin() + static_cast<std::ptrdiff_t>((i + 1) * position_),
                         positions_.begin() + static_cast<std::ptrdiff_t>((n - 1 - i) * position_));
}

// Gives the 0-based place of the label, whatever its case, or -1; of two equal labels the first
// wins. tolower is undefined for negative values, hence the casts to unsigned char.
int BrowseQueue::Field(std::string_view label) const {
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const std::string_view l = labels_[i];
        if (l.size() == label.size() &&
            std::equal(l.begin(), l.end(), label.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            return static_cast<int>(i);
    }
    return -1;
}

// An unknown label throws in release builds too, while a row out of range is caught by the assert
// in Get alone.
const sql::Value& BrowseQueue::Value(int n, std::string_view label) const {
    const int f = Field(label);
    if (f < 0) throw std::invalid_argument(std::string(label) + " is not a field of the queue");
    return Get(n).fields[static_cast<std::size_t>(f)];
}

// --- Set-up -----------------------------------------------------------------------------------

namespace {
thread_local bool roomGone = false;  // plain, so a list going after the thread's room sees it
}  // namespace

// Vector storage handed from a list that ends to the next one set up on the same thread: the
// destructor of VLBSQL1 puts it in and SetView takes it out. Fetch also passes the spare positions
// to the rows it adopts.
struct VLBSQL1::Room {
    ~Room() { roomGone = true; }
    std::vector<SelectField> selectFields;
    std::vector<QueueField> queueFields;
    std::vector<std::string_view> labels;
    std::vector<BrowseQueue::Entry> entries;
    std::vector<BrowseField> sortFields;
    std::vector<sql::Value> params;
    std::vector<sql::Value> positions;
};

// Made on a thread's first call and destroyed when the thread ends. Callers test roomGone first,
// since after that the object must not be touched.
VLBSQL1::Room& VLBSQL1::SpareRoom() {
    thread_local Room room;
    return room;
}

namespace {
// Into the room when it holds none, emptied: what is kept is the capacity, never a value.
template <class T>
void Keep(std::vector<T>& from, std::vector<T>& room) {
    // The larger storage wins: a room with space for 8 is left alone by a vector of 8 and replaced
    // by one of 20. What is not kept stays with the vector and goes with it.
    if (room.capacity() >= from.capacity()) return;
    from.clear();
    room = std::move(from);
}
template <class T>
void TakeInto(std::vector<T>& to, std::vector<T>& room) {
    // The target's own content is lost when the room is larger, so this belongs after the target
    // has been emptied or where its values are about to be written anew.
    if (to.capacity() >= room.capacity()) return;
    to = std::move(room);
    to.clear();
    room = {};
}
}  // namespace

VLBSQL1::VLBSQL1() = default;

// The storage is taken from ownQueue_ and not through queue_, which may point to a queue given to
// SetQueue. That queue belongs to the caller and may already have ended.
VLBSQL1::~VLBSQL1() {
    if (roomGone) return;
    Room& room = SpareRoom();
    Keep(selectFields_, room.selectFields);
    Keep(queueFields_, room.queueFields);
    Keep(ownQueue_.labels_, room.labels);
    Keep(ownQueue_.entries_, room.entries);
    Keep(sortFields_, room.sortFields);
    Keep(params_, room.params);
    std::vector<sql::Value> positions = ownQueue_.rows_.ReleasePositions();
    Keep(positions, room.positions);
}

// Setting the view starts the set-up afresh, so a form that stays open for its next line and
// sets its lists up again gets the new line's filters, not a second copy of every field.
void VLBSQL1::SetView(BrowseView view) {
    // The filters and joins live in the query and go with the old one. The join type, the locator,
    // the list control and the queue in use are members of their own and stay; queryStale_ below
    // makes PrepareQuery hand the join type to the new query.
    query_ = BrowseQuery(std::move(view));
    selectFields_.clear();
    queueFields_.clear();
    queueInOrder_ = true;
    // Labels and rows go together with the queue fields, because all three are matched by index:
    // rows read for the old fields would be taken for the new ones.
    queue_->labels_.clear();
    queue_->Take({});
    sortFields_.clear();
    if (!roomGone) {
        Room& room = SpareRoom();
        TakeInto(selectFields_, room.selectFields);
        TakeInto(queueFields_, room.queueFields);
        TakeInto(queue_->labels_, room.labels);
        TakeInto(queue_->entries_, room.entries);
        TakeInto(sortFields_, room.sortFields);
        TakeInto(params_, room.params);
    }
    queueFields_.reserve(8);  // a list carries a handful
    selectFields_.reserve(8);
    queue_->labels_.reserve(8);
    sortColumn_ = 0;
    keyOrder_ = false;
    descending_ = false;
    orderApplied_ = false;
    queryStale_ = true;
    // With filled_ off, CurrentRow gives 0 and the moving methods return at once until a read has
    // filled the list again.
    filled_ = false;
    stale_ = true;
    positioned_ = false;
}

// The labels are copied before the pointer changes, as they come from the queue used so far; its
// rows are not carried over. The queue is held by address, so it has to live for as long as the
// list uses it.
void VLBSQL1::SetQueue(BrowseQueue& queue) {
    queue.labels_ = queue_->labels_;
    queue_ = &queue;
}

// An alerted key reaches TakeFieldEvent as an AlertKey event, which is how the keys get to
// RowDown, PageUp and the others. Insert and Delete are added here if SetAlert came first; if it
// comes later, it adds them itself.
void VLBSQL1::SetList(int control) {
    VLBSIZES::SetList(control);
    window::Control& c = List();
    for (int k : {key::Up, key::Down, key::PgUp, key::PgDn, key::Home, key::End}) c.Alert(k);
    if (alert_)
        for (int k : {key::Insert, key::Delete}) c.Alert(k);
}

void VLBSQL1::SetAlert(bool on) {
    alert_ = on;
    if (Control() == 0) return;
    for (int k : {key::Insert, key::Delete}) {
        if (on)
            List().Alert(k);
        else
            List().Unalert(k);
    }
}

// Reads nothing. Without a position the next Refill starts at the top, and stale_ makes the next
// Reset read even when it is not forced.
void VLBSQL1::ResetRows() {
    positioned_ = false;
    stale_ = true;
}

// The key named here is looked up in the field's own table, and the first select field that has
// one decides the order KeyOrder sets. An unknown key throws before the query or the list of
// fields is changed.
void VLBSQL1::AddSelectField(std::string_view label, std::string_view keyLabel) {
    const BrowseField& field = ResolveField(label);
    SelectField s;
    s.table = field.table;
    if (!keyLabel.empty()) {
        // Drops a prefix up to the colon. Without a colon find gives npos, and npos + 1 wraps to
        // 0, so the whole label is the key name: both "AB:KEY" and "KEY" give "KEY".
        std::string_view name = keyLabel.substr(keyLabel.find(':') + 1);
        s.key = KeyOf(*s.table, name);
        if (!s.key)
            throw std::invalid_argument(std::string(keyLabel) + " is not a key of " +
                                        std::string(s.table->name));
    }
    query_.Select(field);
    selectFields_.push_back(s);
}

void VLBSQL1::AddQueueField(std::string_view label, int column) {
    AddQueueField(ResolveField(label), column, std::nullopt);
}

void VLBSQL1::AddQueueField(std::string_view label, int column, data::RecordRef buffer) {
    AddQueueField(ResolveField(label), column, buffer);
}

// Column 0 marks a field that is carried but not shown: Display puts its text among the row's
// hidden cells. Without a buffer given, the calling thread's buffer of the table receives the
// field when a row is selected.
void VLBSQL1::AddQueueField(const BrowseField& field, int column,
                            std::optional<data::RecordRef> buffer) {
    assert(column >= 0);
    if (!buffer) buffer = ThreadBufferOf(*field.table);
    assert(&buffer->Desc() == field.table || buffer->Desc().sqlName == field.table->sqlName);
    const int result = query_.Select(field);  // every queue field is read, selected or not
    QueueField& q = queueFields_.emplace_back();
    q.desc = &field.Desc();
    q.held = HeldAs(q.desc->kind);
    q.column = column;
    q.result = result;
    // Looks for an earlier field reading the same result column. The first one found does not
    // share itself, so in Fetch it has already taken the value out of the row when this field
    // comes to copy it.
    for (std::size_t i = 0; i + 1 < queueFields_.size(); ++i)
        if (queueFields_[i].result == q.result) {
            q.shares = static_cast<int>(i);
            break;
        }
    q.buffer = buffer;
    // True while queue field i reads result column i and none shares, which lets Fetch use the
    // result rows as they are. A first queue field that reads result column 1 ends it, and then it
    // stays off until the next SetView.
    queueInOrder_ =
        queueInOrder_ && q.shares < 0 && q.result == static_cast<int>(queueFields_.size() - 1);
    queue_->labels_.emplace_back(field.label);
}

void VLBSQL1::AddRelation(const data::TableDesc& table, std::string_view key,
                          std::string_view parentFields) {
    query_.View().Join(table, key, parentFields);
    queryStale_ = true;
}

// Type 3 gives outer joins and any other number does not. The query learns of it in PrepareQuery,
// before the next read.
void VLBSQL1::SetJoinType(int type) {
    outerJoins_ = type == 3;
    queryStale_ = true;
}

// The position is dropped with the filter, since the row it names may not pass the new one; the
// list then starts again at the top. Nothing is read here.
void VLBSQL1::SetGlobalFilter(std::string_view text, std::vector<sql::Value> params) {
    query_.SetFilter(text, std::move(params));
    positioned_ = false;
    stale_ = true;
}

void VLBSQL1::SetWhereClause(std::string_view text, std::vector<sql::Value> params) {
    query_.SetWhere({std::string(text), std::move(params)});
    positioned_ = false;
    stale_ = true;
}

// Without force the new filter waits: the rows on the list stay, and an unforced Reset leaves
// them, until something else causes a read. That read starts at the top, as the position is gone
// either way.
void VLBSQL1::ForceGlobalFilter(std::string_view text, std::vector<sql::Value> params, bool force) {
    query_.SetFilter(text, std::move(params));
    positioned_ = false;
    if (force) stale_ = true;
}

void VLBSQL1::InitLocatorWith(std::unique_ptr<window::Binding> control,
                              std::unique_ptr<window::Binding> text, int entry, int clearButton,
                              int prompt, int mode, std::string_view datePicture, int option,
                              VLBLOCMANAGER& manager) {
    (void)prompt, (void)mode, (void)option;
    // The entry shows and takes the locator text itself, whatever it was bound to before.
    Win().Ctl(entry).SetBinding(std::move(control));
    // Built whole and then moved in, so a second call leaves nothing of an earlier locator behind.
    // The manager is kept by address and must outlive the list's use of it. Without a date picture
    // the member stays empty, and Locate then passes null.
    Locator l;
    l.text = std::move(text);
    l.entry = entry;
    l.clear = clearButton;
    l.manager = &manager;
    if (!datePicture.empty()) l.datePicture.emplace(datePicture);
    locator_ = std::move(l);
}

std::string VLBSQL1::GetFieldSQLName(std::string_view label) const {
    return std::string(query_.SqlOf(ResolveField(label)));
}

// --- Order ------------------------------------------------------------------------------------

const VLBSQL1::QueueField* VLBSQL1::QueueFieldOf(const BrowseField& f) const {
    for (const QueueField& q : queueFields_)
        if (SameField(Field(q), f)) return &q;
    return nullptr;
}

// The manager's last text is cleared even if the entry is already empty, so the two cannot
// disagree. The redisplay needs a window and is left out before Init has given the list its
// manager.
void VLBSQL1::ClearLocator() {
    if (!locator_) return;
    locator_->manager->SetLastText("");
    if (locator_->text->IsEmpty()) return;  // a list sorted as it opens has nothing to clear
    locator_->text->Set("", nullptr);
    if (Manager()) Win().Redisplay(locator_->entry);
}

// The way every order goes. The old position is dropped because its values belong to the columns
// of the old order and would mean nothing in the new one. Nothing is read: callers refill if the
// list was filled. The fields must not point into sortFields_, which assign overwrites.
void VLBSQL1::SortBy(std::span<const BrowseField> fields, int column, bool descending) {
    sortFields_.assign(fields.begin(), fields.end());  // in the list's own room
    sortColumn_ = column;
    descending_ = descending;
    keyOrder_ = false;
    queryStale_ = true;
    stale_ = true;
    positioned_ = false;
    ClearLocator();
}

void VLBSQL1::KeyOrder() {
    const BrowseView& view = std::as_const(query_).View();
    assert(!view.Empty());
    const data::TableDesc* table = &view.Primary();
    const data::KeyDesc* key = table->PrimaryKey();
    // The first select field with a key decides, along with its table; without one the primary key
    // of the view's first table is used. A table without a primary key gives an empty order.
    for (const SelectField& s : selectFields_)
        if (s.key) {
            table = s.table;
            key = s.key;
            break;
        }
    std::vector<BrowseField> fields;
    if (key)
        for (std::string_view c : key->Columns()) fields.push_back(FieldOf(*table, c));
    // Read before SortBy, which turns keyOrder_ off. A descending key order stays descending when
    // it is set again, but the direction of a column sort is not carried over into the key order.
    const bool descending = descending_ && keyOrder_;
    SortBy(fields, 0, descending);
    keyOrder_ = true;
}

// Clicks on one header go ascending, descending, ascending; a click on another header starts
// ascending. The key order does not count as the same sort even if its one field is this one, so
// the first click after it gives ascending.
void VLBSQL1::SortByField(const BrowseField& f, int column, bool toggle) {
    const bool same = !keyOrder_ && sortFields_.size() == 1 && SameField(sortFields_[0], f);
    SortBy({&f, 1}, column, toggle && same ? !descending_ : false);
}

// For n = 0 the key order is set and the saved sort is not looked at. Otherwise the saved sort
// comes first, then column n, then the key order. Widths are restored by comparing with the list's
// columns, so the list control and its format must be set before this.
void VLBSQL1::ApplyOrder(int n) {
    RestoreWidths();
    orderApplied_ = true;
    auto columnField = [&](int column) -> const QueueField* {
        if (column < 1) return nullptr;
        for (const QueueField& q : queueFields_)
            if (q.column == column) return &q;
        return nullptr;
    };
    if (n == 0) return KeyOrder();
    if (auto saved = SavedSort()) {
        // A saved column of 0 stands for the key order. The direction is set after KeyOrder, which
        // would otherwise decide it; SortBy has left queryStale_ on, so the query still receives
        // it.
        if (saved->column == 0) {
            KeyOrder();
            descending_ = saved->descending;
            return;
        }
        // A saved column that no queue field fills any more falls through to column n.
        if (const QueueField* q = columnField(saved->column))
            return SortBy({&Field(*q), 1}, saved->column, saved->descending);
    }
    if (const QueueField* q = columnField(n)) return SortBy({&Field(*q), 1}, n, false);
    KeyOrder();
}

// A sort by a hidden field has no column number to save, and 0 would be read back as the key
// order, so nothing is given and UpdateFormat leaves the saved sort as it was.
std::optional<VLBSIZES::SortSetting> VLBSQL1::CurrentSort() const {
    if (!keyOrder_ && sortColumn_ == 0) return std::nullopt;
    return SortSetting{keyOrder_ ? 0 : sortColumn_, descending_};
}

// The sort is saved at once and not first when the window closes. SortBy has dropped the position,
// so Refill(1) reads the first page of the new order; a list not yet filled takes the order with
// its first read.
void VLBSQL1::HeaderClick(int column) {
    const QueueField* q = nullptr;
    for (const QueueField& f : queueFields_)
        if (f.column == column) {
            q = &f;
            break;
        }
    if (!q) return;
    SortByField(Field(*q), column, true);
    orderApplied_ = true;
    if (auto sort = CurrentSort()) SaveSort(*sort);
    if (filled_) Refill(1);
    SetSortColor();
}

// A label that is unknown or not among the queue fields changes nothing. A field with a column
// goes the way of a click on its header.
void VLBSQL1::ForceHeaderClick(std::string_view label) {
    BrowseField f;
    try {
        f = ResolveField(label);
    } catch (const std::invalid_argument&) {
        return;
    }
    const QueueField* q = QueueFieldOf(f);
    if (!q) return;
    if (q->column > 0) return HeaderClick(q->column);
    // A hidden field is sorted without saving, because settings name a sort by its column and 0
    // there means the key order.
    SortByField(f, 0, true);
    orderApplied_ = true;
    if (filled_) Refill(1);
    SetSortColor();
}

// Like a header click, but the direction is given and not toggled: the same call twice leaves the
// same order. A column without a queue field changes nothing.
void VLBSQL1::SetSortColumn(int column, bool descending) {
    for (const QueueField& q : queueFields_) {
        if (q.column != column) continue;
        SortBy({&Field(q), 1}, column, descending);
        orderApplied_ = true;
        SaveSort({column, descending});
        if (filled_) Refill(1);
        SetSortColor();
        return;
    }
}

void VLBSQL1::SetSortColor() {
    if (Control() == 0) return;
    window::Control& c = List();
    const int columns = static_cast<int>(c.Columns().size());
    if (columns == 0) return;
    int column = sortColumn_;
    // Under the key order sortColumn_ is 0, so the mark goes to the column that shows the first
    // key field. If that field is in column 2, column 2 is marked; if it is hidden or not in the
    // queue, none is.
    if (column == 0 && !sortFields_.empty())
        if (const QueueField* q = QueueFieldOf(sortFields_[0])) column = q->column;
    const auto mark = column < 1 || column > columns ? window::SortMark::None
                                                     : (descending_ ? window::SortMark::Descending
                                                                    : window::SortMark::Ascending);
    // The control is left alone when its marks are already as wanted.
    bool already = true;
    for (int i = 1; i <= columns; ++i) {
        const auto want = i == column ? mark : window::SortMark::None;
        if (c.Columns()[static_cast<std::size_t>(i - 1)].sort != want) already = false;
    }
    if (already) return;
    // With no column to mark, mark is None and column 1 is passed, so the control still gets a
    // number within its columns.
    c.SetSortMark(column >= 1 && column <= columns ? column : 1, mark);
}

void VLBSQL1::UpdateHeaders() { SetSortColor(); }

// --- Reading ----------------------------------------------------------------------------------

void VLBSQL1::PrepareQuery() {
    // Before the test of queryStale_, since KeyOrder turns that on: the other way round, a query
    // thought ready would go out without the order just chosen.
    if (sortFields_.empty()) KeyOrder();
    if (!queryStale_) return;
#ifndef NDEBUG
    for (const BrowseField& f : query_.Selected())
        assert(std::as_const(query_).View().Holds(f) &&
               "every selected field is of a table of the view");
#endif
    query_.SetOuterJoins(outerJoins_);
    query_.SetOrder(sortFields_, descending_);
    queryStale_ = false;
}

const BrowseQuery& VLBSQL1::Query() {
    PrepareQuery();
    return query_;
}

int VLBSQL1::PageRows() const { return VisibleRows(); }

// Every read of rows goes through here. It gives the page in list order, each row with its queue
// fields as their buffers hold them and with its position, and leaves the queue in use untouched,
// so `at` may point into it. A failed statement gives no rows, which callers cannot tell from the
// end of the list.
VLBSQL1::Entries VLBSQL1::Fetch(Seek seek, std::span<const sql::Value> at, int rows,
                                bool backwards) {
    PrepareQuery();
    const std::string& text = query_.PageText(seek, at, rows, backwards, params_);
    ++reads_;
    sql::Result result;
    try {
        result = Connection().Execute(text, params_);
    } catch (const sql::SqlError& e) {
        // The list shows what it could read: nothing. The user has seen why on the stop prompt.
        ERRORCLASS& errors = Manager() ? Manager()->Errors() : CurrentErrors();
        errors.StopOnError(e.Code(), e.what(), std::as_const(query_).View().Primary().name);
        return {};
    }
    const std::vector<int>& position = query_.PositionColumns();
    Entries out(queueFields_.size(), position.size());
    if (roomGone)
        out.Adopt(std::move(result.rows));
    else
        out.Adopt(std::move(result.rows), SpareRoom().positions);
    for (std::size_t r = 0; r < out.Size(); ++r) {
        sql::Row& row = out.RowAt(r);
        // The position keeps the values as read (they are bound again as they came).
        for (int c : position) out.AddPosition(row[static_cast<std::size_t>(c)]);
        if (queueInOrder_) {
            for (std::size_t i = 0; i < queueFields_.size(); ++i) {
                const QueueField& q = queueFields_[i];
                // The index test spares most values the call. The loop ends at the last queue
                // field; result columns after it stay in the row as they were read.
                const std::size_t held = row[i].index();
                if (held != q.held && held != kNullIndex) Normalize(*q.desc, row[i]);
            }
        } else {
            // The queue fields in their own order, each result column taken once.
            sql::Row fields;
            fields.reserve(queueFields_.size());
            for (const QueueField& q : queueFields_) {
                // The result column was moved away by the earlier field, so the value is copied
                // from that field's place, where it is already normalized.
                if (q.shares >= 0) {
                    fields.push_back(fields[static_cast<std::size_t>(q.shares)]);
                } else {
                    Normalize(*q.desc, fields.emplace_back(
                                           std::move(row[static_cast<std::size_t>(q.result)])));
                }
            }
            row = std::move(fields);
        }
        // UpdateQueue sees a row after its fields are final and before the page is turned round,
        // so a page read backwards reaches it last row first.
        BrowseQueue::Entry e{out.Fields(r), out.Position(r)};
        UpdateQueue(e);
    }
    // A backward read starts with the row nearest to the edge; turned round, it can be joined in
    // front of the rows that follow it.
    if (backwards) out.Reverse();
    return out;
}

// Writes the queue into the control as text. The layout, where each field goes and which cells
// stay blank, is worked out once, and the loop over the rows just follows it.
void VLBSQL1::Display() {
    window::Control& c = List();
    const std::size_t nFields = queueFields_.size();
    std::size_t cells = c.Columns().size();
    std::size_t hidden = 0;
    std::uint64_t shown = 0;  // the columns a queue field fills (the first 64)
    for (const QueueField& q : queueFields_) {
        // A queue field may name a column beyond those the control has; the rows are made wide
        // enough for it.
        cells = std::max(cells, static_cast<std::size_t>(q.column));
        if (q.column == 0)
            ++hidden;
        else if (q.column <= 64)
            shown |= std::uint64_t{1} << (q.column - 1);
    }
    // Where each queue field's text goes: its cell, or (from `cells` on) its hidden place.
    std::size_t local[16];
    std::vector<std::size_t> many;
    std::size_t* to = local;
    if (nFields > std::size(local)) {
        many.resize(nFields);
        to = many.data();
    }
    // With 3 cells and fields in columns 2, 0, 1, 0 the places are 1, 3, 0, 4: values below 3 are
    // shown cells, and 3 and 4 are hidden cells 0 and 1.
    for (std::size_t i = 0, h = 0; i < nFields; ++i) {
        const int column = queueFields_[i].column;
        to[i] = column > 0 ? static_cast<std::size_t>(column - 1) : cells + h++;
    }
    // A column no queue field shows is blank; most lists show a field in every column.
    std::size_t blank[64];
    std::size_t blanks = 0;
    bool blankBeyond = false;  // columns past the 64th, blank unless a field fills them
    for (std::size_t i = 0; i < cells; ++i) {
        if (i >= 64)
            blankBeyond = true;
        else if (!(shown >> i & 1))
            blank[blanks++] = i;
    }
    // The old rows are taken back to reuse their strings. They still hold the last page's text, so
    // every cell must be either cleared or written below.
    std::vector<window::ListRow> rows = c.TakeRows();
    const std::size_t n = static_cast<std::size_t>(queue_->Records());
    rows.resize(n);
    const BrowseQueue::Entry* entries = queue_->entries_.data();
    for (std::size_t r = 0; r < n; ++r) {
        window::ListRow& row = rows[r];
        if (row.cells.size() != cells) row.cells.resize(cells);
        if (row.hidden.size() != hidden) row.hidden.resize(hidden);
        std::string* const shownCells = row.cells.data();
        std::string* const hiddenCells = row.hidden.data();
        // Clearing comes before the fields are written: past the 64th column it also clears cells
        // that a field fills right afterwards.
        for (std::size_t b = 0; b < blanks; ++b) shownCells[blank[b]].clear();
        if (blankBeyond)
            for (std::size_t i = 64; i < cells; ++i) shownCells[i].clear();
        const sql::Value* fields = entries[r].fields.data();
        for (std::size_t i = 0; i < nFields; ++i) {
            std::string& out = to[i] < cells ? shownCells[to[i]] : hiddenCells[to[i] - cells];
            const sql::Value& v = fields[i];
            if (const auto* text = std::get_if<std::string>(&v))
                PutCellText(std::string_view(*text), out);  // nearly every cell
            else if (const auto* whole = std::get_if<std::int64_t>(&v))
                PutCellText(*whole, out);
            else
                PutCellText(v, out);
        }
    }
    c.SetRows(std::move(rows));
}

// Puts a freshly read page on the list. Display sets new rows, so the current row is chosen after
// it, held within the page: 9 on a page of 4 becomes 4. An empty page gets 0, as clamp is
// undefined when its upper limit is below 1. The flags are set before the hooks run, which then
// find the list in its new state.
void VLBSQL1::Show(Entries rows, int current, bool fill) {
    queue_->Take(std::move(rows));
    Display();
    const int n = queue_->Records();
    List().SetCurrentRow(n == 0 ? 0 : std::clamp(current, 1, n));
    filled_ = true;
    stale_ = false;
    positioned_ = n > 0;
    if (fill) {
        if (n > 0)
            BrowseRecordsFound();
        else
            BrowseNoRecordsFound();
    }
}

void VLBSQL1::FillTop(int rows, int current) {
    Show(Fetch(Seek::Start, {}, rows), current, true);
    top_ = true;
    Moved();
}

// A page from a position, or from a located value; near the end it is topped up with the rows
// before it, so the list stays full and the row sought is still on it.
void VLBSQL1::FillFrom(Seek seek, std::span<const sql::Value> at, int rows, int current) {
    assert(seek == Seek::From || seek == Seek::Locate);
    Entries forward = Fetch(seek, at, rows);
    const int found = static_cast<int>(forward.Size());
    Entries before;
    // With 10 rows wanted and 4 found, the 6 before the first of them are read. If none was found
    // there is no row to read back from: a page from a position reads back from that position, a
    // located value takes the last page.
    if (found < rows) {
        const int more = rows - found;
        if (found > 0)
            before = Fetch(Seek::After, forward.Position(0), more, true);
        else if (seek == Seek::From)
            before = Fetch(Seek::After, at, more, true);
        else
            before = Fetch(Seek::Start, {}, more, true);  // past the end: the last page
    }
    const int back = static_cast<int>(before.Size());
    // The row sought follows those put before it: 6 before it make it row 7. Past the end, the
    // last row of the list becomes current.
    if (seek == Seek::Locate) current = found > 0 ? back + 1 : back;
    before.Append(std::move(forward));
    Show(std::move(before), current, true);
    // Fewer rows before than asked for means the list's first row is on the page: 4 found and 3 of
    // 6 before give a page of 7 that is the whole list. A page filled by the forward read leaves
    // top_ off, as nothing before it was looked for.
    top_ = found < rows && back < rows - found;  // the rows before ran out
    Moved();
}

void VLBSQL1::Refill(int current) {
    // A larger number of rows asked for in nextRows_ holds for this one read and is then
    // forgotten.
    const int rows = std::max(PageRows(), nextRows_);
    nextRows_ = 0;
    const bool fromFirst = positioned_ && queue_->Records() > 0;
    // A negative current means "stay on the row number the list has now", or row 1 when there is
    // no position to go on from.
    if (current < 0) current = fromFirst ? std::max(1, List().CurrentRow()) : 1;
    if (fromFirst) {
        const std::span<const sql::Value> at = queue_->Get(1).position;
        const std::vector<sql::Value> first(at.begin(), at.end());
        // A page that began at the list's first row reads from the top: while that row is still
        // first, or the list is shorter than a page, the first rows are what reading on from it
        // and topping up with the rows before would give, in one statement instead of two.
        if (top_) {
            Entries head = Fetch(Seek::Start, {}, rows);
            // The size is tested first, so Position(0) is asked for only when there is a row. If
            // another row has come to be first, these rows are dropped and the page is read from
            // the old position below.
            if (static_cast<int>(head.Size()) < rows ||
                std::ranges::equal(head.Position(0), first)) {
                Show(std::move(head), current, true);
                top_ = true;
                Moved();
                return;
            }
        }
        FillFrom(Seek::From, first, rows, current);
    } else {
        FillTop(rows, current);
    }
}

void VLBSQL1::ResetQueue() { Refill(); }

// Without force a filled list that is not stale is left as it is. Even a forced call does not read
// a hidden list unless activeInvisible_ is on; it marks it stale, so that a later unforced call
// reads it.
void VLBSQL1::Reset(bool force) {
    if (!force && filled_ && !stale_) return;
    // A list behind a tab is read once it shows, unless it is to be read while unseen.
    if (!activeInvisible_ && !Win().IsVisible(Control())) {
        stale_ = true;
        return;
    }
    Refill();
}

void VLBSQL1::RefillKeepingPosition() {
    SetRows(queue_->Records());
    ResetQueue();
}

// Dropping the position is what sends Refill to the first page; Refill(1) alone would read on from
// the present first row.
void VLBSQL1::RefillFromTop() {
    ResetRows();
    Refill(1);
}

// A list that is unfilled or stale is read first. Otherwise the row number is held within the page
// and Moved is called directly, so the buffers have the row's fields when this returns and not
// after an event.
void VLBSQL1::SelectBrowse(int row) {
    if (!filled_ || stale_) {
        Refill(row);
        return;
    }
    const int n = queue_->Records();
    if (n == 0) return;
    List().SetCurrentRow(std::clamp(row, 1, n));
    Moved();
}

// Reads one row again by its position and writes it over the old one in place, so the rest of the
// page needs no SQL.
void VLBSQL1::RefreshRowFromTable() {
    const int row = CurrentRow();
    if (row == 0) return;
    const std::span<const sql::Value> was = queue_->Get(row).position;
    const std::vector<sql::Value> at(was.begin(), was.end());
    Entries fresh = Fetch(Seek::Exactly, at, 1);
    if (fresh.Size() == 0) return RefillKeepingPosition();  // the row moved or went
    // Both parts are replaced: later paging starts from the position, so it has to be as fresh as
    // the fields. Display gives the control new rows, after which the current row has to be set
    // again.
    BrowseQueue::Entry& e = queue_->Get(row);
    std::ranges::move(fresh.Fields(0), e.fields.begin());
    std::ranges::move(fresh.Position(0), e.position.begin());
    Display();
    List().SetCurrentRow(row);
    Moved();
}

int VLBSQL1::CurrentRow() const {
    // These tests come first because List() asserts both a control and a manager. The 0 means "no
    // row" to all callers.
    if (Control() == 0 || !Manager() || !filled_) return 0;
    return List().CurrentRow();
}

// The fields of an entry stand in the order of queueFields_, so one index serves both. A table's
// buffer gets just the fields the list carries; its others keep what they had.
void VLBSQL1::PutRow(int row) {
    const BrowseQueue::Entry& e = queue_->Get(row);
    for (std::size_t i = 0; i < queueFields_.size(); ++i)
        queueFields_[i].buffer->Set(Field(queueFields_[i]).index, e.fields[i]);
}

// Follows a change of the current row: the buffers first, then FetchQueue, which therefore finds
// them filled. While Selecting() holds the buffers stay as they are, but FetchQueue is still
// called, also with row 0.
void VLBSQL1::Moved() {
    const int row = CurrentRow();
    if (row > 0 && !Selecting()) PutRow(row);
    FetchQueue(row);
}

int VLBSQL1::FetchQueue(int row) { return row > 0 && row <= queue_->Records() ? 1 : 0; }

void VLBSQL1::Update() {
    const int row = CurrentRow();
    if (row > 0 && !Selecting()) PutRow(row);
}

// --- Moving -----------------------------------------------------------------------------------

std::vector<sql::Value> VLBSQL1::CurrentPosition() const {
    // Given as a copy, because the moving methods compare it after the queue's rows have been
    // released and replaced.
    const int row = CurrentRow();
    if (row == 0) return {};
    const std::span<const sql::Value> at = queue_->Get(row).position;
    return {at.begin(), at.end()};
}

// The rows a move leaves on the list, with its current row. When that is another row than
// before, the list gets a new-selection event, as a move within the page gives.
bool VLBSQL1::MovedTo(Entries rows, int current, std::span<const sql::Value> was) {
    // `was` has to be taken before the queue is released. Positions are compared and not row
    // numbers, since after paging the same number is mostly another row. The buffers are not
    // filled here: the posted event brings TakeFieldEvent to Moved.
    const int before = CurrentRow();
    queue_->Take(std::move(rows));
    Display();
    const int n = queue_->Records();
    List().SetCurrentRow(n == 0 ? 0 : std::clamp(current, 1, n));
    positioned_ = n > 0;
    const int now = List().CurrentRow();
    const bool changed =
        now == 0 ? before != 0 : !std::ranges::equal(was, queue_->Get(now).position);
    if (changed) Win().Post(ev::NewSelection, Control());
    return changed;
}

// Reads a page after the last row, joins it to the present one and keeps the last page of the two.
// The read and the copy of the position come before Release, which takes the rows they use.
void VLBSQL1::PageDown() {
    const int k = queue_->Records();
    if (!filled_ || k == 0) return;
    const int page = PageRows();
    const int current = std::max(1, CurrentRow());
    const auto was = CurrentPosition();
    Entries more = Fetch(Seek::After, queue_->Get(k).position, page);
    Entries all = queue_->Release();
    all.Append(std::move(more));
    const int total = static_cast<int>(all.Size());
    const int start = std::max(0, total - page);
    // With a page of 10 and row 4 current: 10 more rows give total 20, start 10, target 13, so row
    // 4 again. With 3 more, total is 13, start 3 and target is held at 12, which is row 10, the
    // last.
    const int target = std::min(current - 1 + page, total - 1);
    all.Keep(static_cast<std::size_t>(start), static_cast<std::size_t>(total - start));
    top_ = top_ && start == 0;
    MovedTo(std::move(all), target - start + 1, was);
}

// The mirror of PageDown: the rows before are put in front and the first page of the two is kept.
void VLBSQL1::PageUp() {
    const int k = queue_->Records();
    if (!filled_ || k == 0) return;
    const int page = PageRows();
    const int current = std::max(1, CurrentRow());
    const auto was = CurrentPosition();
    Entries all = Fetch(Seek::After, queue_->Get(1).position, page, true);
    const int before = static_cast<int>(all.Size());
    all.Append(queue_->Release());
    const int end = std::min(static_cast<int>(all.Size()), page);
    // With a page of 10 and row 4 current: 10 rows before give target 3, so row 4 again; just 3
    // before give a negative number, held at 0, so row 1. Fewer rows than a page also show that
    // the list's first row has been reached.
    const int target = std::max(before + current - 1 - page, 0);
    all.Keep(0, static_cast<std::size_t>(end));
    top_ = before < page;
    MovedTo(std::move(all), target + 1, was);
}

void VLBSQL1::RowDown() {
    const int k = queue_->Records();
    if (!filled_ || k == 0) return;
    const int current = CurrentRow();
    // Inside the page no SQL is needed: the selection moves and the event follows. With no current
    // row the 0 counts up to row 1.
    if (current < k) {
        List().SetCurrentRow(current + 1);
        Win().Post(ev::NewSelection, Control());
        return;
    }
    Entries more = Fetch(Seek::After, queue_->Get(k).position, 1);
    if (more.Size() == 0) return;
    const auto was = CurrentPosition();
    Entries all = queue_->Release();
    all.Append(std::move(more));
    const int total = static_cast<int>(all.Size());
    // A full page drops its first row: 11 rows with a page of 10 give start 1, and the new row is
    // row 10. A shorter list just grows and keeps top_.
    const int start = std::max(0, total - PageRows());
    all.Keep(static_cast<std::size_t>(start), static_cast<std::size_t>(total - start));
    top_ = top_ && start == 0;
    MovedTo(std::move(all), total - start, was);
}

void VLBSQL1::RowUp() {
    const int k = queue_->Records();
    if (!filled_ || k == 0) return;
    const int current = CurrentRow();
    if (current > 1) {
        List().SetCurrentRow(current - 1);
        Win().Post(ev::NewSelection, Control());
        return;
    }
    // On the first row, one row is read from before the page. If it exists it becomes row 1 and a
    // full page loses its last row; whether more come before it is not known, so top_ goes off.
    Entries all = Fetch(Seek::After, queue_->Get(1).position, 1, true);
    if (all.Size() == 0) {
        top_ = true;  // nothing before it
        return;
    }
    const auto was = CurrentPosition();
    all.Append(queue_->Release());
    all.Keep(0, std::min(all.Size(), static_cast<std::size_t>(PageRows())));
    top_ = false;
    MovedTo(std::move(all), 1, was);
}

void VLBSQL1::Home() {
    if (!filled_) return;
    top_ = true;
    // The two reads among the arguments may run in either order: neither changes the queue, which
    // MovedTo replaces once both are done. An empty list is not turned away, so Home can bring in
    // rows added since.
    MovedTo(Fetch(Seek::Start, {}, PageRows()), 1, CurrentPosition());
}

void VLBSQL1::End() {
    if (!filled_) return;
    // Reading backwards from the start of the reversed order gives the last page. Fewer rows than
    // a page mean that it is the whole list, so its first row is the list's first.
    Entries last = Fetch(Seek::Start, {}, PageRows(), true);
    const int n = static_cast<int>(last.Size());
    top_ = n < PageRows();
    MovedTo(std::move(last), n, CurrentPosition());
}

bool VLBSQL1::Locate(std::string_view text) {
    // A list without an order gets its key order here, before the query is asked which field the
    // locator searches. Without such a field nothing is read and the answer is false.
    PrepareQuery();
    const BrowseField* field = query_.LocatorField();
    if (!field) return false;
    VLBLOCMANAGER plain;
    VLBLOCMANAGER& manager = locator_ ? *locator_->manager : plain;
    std::string typed(text);
    while (!typed.empty() && typed.back() == ' ') typed.pop_back();
    // Trailing spaces are gone by now, so an entry of nothing but spaces also goes to the first
    // page and counts as a success.
    if (typed.empty()) {
        FillTop(PageRows(), 1);
        manager.SetLastText("");
        return true;
    }
    std::string why;
    const values::Picture* datePicture =
        locator_ && locator_->datePicture ? &*locator_->datePicture : nullptr;
    auto value = manager.Value(typed, field->Desc(), datePicture, why);
    // A text that cannot be made into a value of the field is explained to the user; the list and
    // the last text stay as they were.
    if (!value) {
        Win().Message(why, "Locator", window::Icon::Exclamation);
        return false;
    }
    const sql::Value at[] = {*value};
    FillFrom(Seek::Locate, at, PageRows(), 1);
    // The text is kept without its trailing spaces, and only once it has been turned into a value
    // and the page read.
    manager.SetLastText(typed);
    return true;
}

// --- Events -----------------------------------------------------------------------------------

int VLBSQL1::TakeAccepted(int field, int event) {
    // Field 0 is ruled out here, so a locator without a clear button, whose clear is 0, cannot
    // match below. What is neither the entry nor the clear button goes to TakeButton.
    if (event != ev::Accepted || field == 0) return GoOn;
    if (locator_ && field == locator_->entry) {
        Locate(locator_->text->Text(nullptr));
        return GoOn;
    }
    if (locator_ && field == locator_->clear) {
        // The entry is emptied before the list goes back to its first page, so the two agree when
        // the rows appear.
        ClearLocator();
        RefillFromTop();
        return GoOn;
    }
    TakeButton(field);
    return GoOn;
}

int VLBSQL1::TakeFieldEvent(int field, int event) {
    if (field != Control() || field == 0) return GoOn;
    // The second half of a move: RowDown, RowUp and MovedTo post this event, and here the new row
    // reaches the buffers.
    if (event == ev::NewSelection) {
        Moved();
        return GoOn;
    }
    if (event == ev::Header) {
        // For a header event the key code carries the number of the column clicked.
        HeaderClick(Win().KeyCode());
        return GoOn;
    }
    if (event != ev::AlertKey) return GoOn;
    switch (Win().KeyCode()) {
        case key::Down:
            RowDown();
            break;
        case key::Up:
            RowUp();
            break;
        case key::PgDn:
            PageDown();
            break;
        case key::PgUp:
            PageUp();
            break;
        case key::Home:
            Home();
            break;
        case key::End:
            End();
            break;
        case key::Insert:
            // A key already alerted is not enough: alert_ and the state of the matching button are
            // tested again at the time of the key press, so the key can do no more than the button
            // could.
            if (alert_ && IsUpdateButtonUsable(InsertRecord)) Insert();
            break;
        case key::Delete:
            if (alert_ && IsUpdateButtonUsable(DeleteRecord)) Delete();
            break;
        default:
            break;
    }
    return GoOn;
}

}  // namespace FENTU
