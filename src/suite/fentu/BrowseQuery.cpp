// Building a paging list's SELECT. Pages are found by keyset: the row after the last one shown
// is the first whose order values compare past that row's, so a page costs the same at the
// millionth row as at the first (no OFFSET, no count of the whole result).
#include "suite/fentu/BrowseQuery.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>

#include "platform/sql/Literal.h"
#include "platform/values/Room.h"
#include "suite/tables/Registry.h"

namespace FENTU {
namespace {

// Names and labels are ASCII: compared and trimmed without the C library's locale calls per
// character, which every opening of a window made dozens of times.
constexpr char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
constexpr bool SpaceAscii(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && SpaceAscii(s.front())) s.remove_prefix(1);
    while (!s.empty() && SpaceAscii(s.back())) s.remove_suffix(1);
    return s;
}

// Calls `each` with every non-empty item of a comma-separated list, trimmed.
template <class F>
void ForEachItem(std::string_view list, F&& each) {
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        std::string_view part = Trim(list.substr(0, comma));
        if (!part.empty()) each(part);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
}

// A key's columns as KeyDesc::Columns() lists them, without building the list.
template <class F>
void ForEachColumn(const data::KeyDesc& key, F&& each) {
    std::string_view rest = key.columns;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        each(Trim(rest.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
}

std::size_t ColumnCount(const data::KeyDesc& key) {
    std::size_t n = 0;
    ForEachColumn(key, [&](std::string_view) { ++n; });
    return n;
}

// What a missing value sorts as: the empty value of its kind, so that rows whose joined row is
// missing (or whose date is not set) keep a place in the order and paging passes them.
std::string_view EmptyLiteral(data::Kind kind) {
    switch (kind) {
        case data::Kind::CSTRING:
        case data::Kind::STRING:
            return "''";
        case data::Kind::DATE:
            return "'1800-12-28'";  // the first date there is: before every set date
        case data::Kind::TIME:
            return "'00:00:00'";
        default:
            return "0";
    }
}

}  // namespace

const BrowseField& FieldOf(const data::TableDesc& table, std::string_view column) {
    auto index = table.FieldIndex(column);
    if (!index)
        throw std::invalid_argument("table " + std::string(table.name) + " has no field " +
                                    std::string(column));
    // Orders, joins and keys name the same few columns each time a list is set up.
    struct Known {
        std::string label, sqlName;
        BrowseField field;
    };
    thread_local std::map<std::pair<const data::TableDesc*, int>, Known> known;
    auto [it, added] = known.try_emplace({&table, *index});
    if (added) {
        Known& k = it->second;
        k.label = std::string(table.prefix) + ":" + std::string(table.fields[*index].name);
        k.sqlName = std::string(table.prefix) + "." + sql::QuotedName(table.fields[*index].name);
        k.field.table = &table;
        k.field.index = *index;
        k.field.label = k.label;
        k.field.sqlName = k.sqlName;
    }
    return it->second.field;
}

namespace {

struct LessIgnoringCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) {
                                                return std::tolower(static_cast<unsigned char>(x)) <
                                                       std::tolower(static_cast<unsigned char>(y));
                                            });
    }
};

// Tables by record prefix: a window resolves a dozen labels each time it opens.
const data::TableDesc* TableOfPrefix(std::string_view prefix) {
    static const std::map<std::string_view, const data::TableDesc*, LessIgnoringCase> byPrefix =
        [] {
            std::map<std::string_view, const data::TableDesc*, LessIgnoringCase> m;
            for (const data::TableDesc* t : tables::AllTables()) m.emplace(t->prefix, t);
            return m;
        }();
    auto it = byPrefix.find(prefix);
    return it == byPrefix.end() ? nullptr : it->second;
}

}  // namespace

const BrowseField& ResolveField(std::string_view label) {
    // Windows open often and name the same few labels each time: each thread keeps what it
    // resolved (descriptions never change while the program runs).
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    struct Known {
        std::string sqlName;
        BrowseField field;
    };
    thread_local std::unordered_map<std::string, Known, Hash, std::equal_to<>> resolved;
    // The labels a window names are mostly its own literals, met again at the same address:
    // a slot by address answers them before the map is hashed. The text is compared, so a
    // label reusing an address finds its own field.
    struct Recent {
        const char* data = nullptr;
        const BrowseField* field = nullptr;
    };
    thread_local std::array<Recent, 64> recent;
    const auto slotOf = [](std::string_view l) -> Recent& {
        return recent[(reinterpret_cast<std::uintptr_t>(l.data()) >> 3) % recent.size()];
    };
    // A label as it was resolved before, without spaces around it, needs no trimming.
    if (Recent& slot = slotOf(label);
        slot.field && slot.data == label.data() && slot.field->label == label)
        return *slot.field;
    label = Trim(label);
    Recent& slot = slotOf(label);
    if (slot.field && slot.data == label.data() && slot.field->label == label) return *slot.field;
    if (auto it = resolved.find(label); it != resolved.end()) {
        slot = {label.data(), &it->second.field};
        return it->second.field;
    }

    const std::size_t colon = label.find(':');
    if (colon == std::string_view::npos)
        throw std::invalid_argument("a field label is PREFIX:Name, not " + std::string(label));
    const data::TableDesc* table = TableOfPrefix(Trim(label.substr(0, colon)));
    if (!table)
        throw std::invalid_argument("no table has the record prefix of " + std::string(label));
    const std::string_view column = Trim(label.substr(colon + 1));
    auto index = table->FieldIndex(column);
    if (!index)
        throw std::invalid_argument("table " + std::string(table->name) + " has no field " +
                                    std::string(column));
    // The entry stays where it is made (a map's elements never move), so the field's texts
    // can be views of its own.
    auto& [name, k] = *resolved.try_emplace(std::string(label)).first;
    k.sqlName = std::string(table->prefix) + "." + sql::QuotedName(table->fields[*index].name);
    k.field.table = table;
    k.field.index = *index;
    k.field.label = name;
    k.field.sqlName = k.sqlName;
    slot = {label.data(), &k.field};
    return k.field;
}

const data::KeyDesc* KeyOf(const data::TableDesc& table, std::string_view name) {
    // As with labels: a slot by address answers a key named again, its text compared.
    struct Recent {
        const data::TableDesc* table = nullptr;
        const char* data = nullptr;
        std::string name;
        const data::KeyDesc* key = nullptr;
    };
    thread_local std::array<Recent, 32> recent;
    Recent& slot = recent[(reinterpret_cast<std::uintptr_t>(name.data()) >> 3) % recent.size()];
    if (slot.table == &table && slot.data == name.data() && slot.name == name) return slot.key;
    const data::KeyDesc* key = table.Key(name);
    if (key) {
        slot.table = &table;
        slot.data = name.data();
        slot.name.assign(name);
        slot.key = key;
    }
    return key;
}

std::size_t CountParams(std::string_view text) {
    std::size_t n = 0;
    char quote = 0;
    for (char c : text) {
        if (quote) {
            if (c == quote) quote = 0;  // a doubled quote closes and reopens: same count
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '?') {
            ++n;
        }
    }
    return n;
}

namespace {

// Whether `word` stands at `at` in `text` as a word of its own, in any case.
bool WordAt(std::string_view text, std::size_t at, std::string_view word) {
    auto part = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    if (at + word.size() > text.size() || !SameName(text.substr(at, word.size()), word))
        return false;
    if (at > 0 && part(text[at - 1])) return false;
    return at + word.size() == text.size() || !part(text[at + word.size()]);
}

// The expressions a condition holds to one bound value: those of its terms `expression = ?`
// when it is a plain conjunction (no OR, BETWEEN or CASE outside parentheses and quotes).
void FixedBy(std::string_view text, std::vector<std::string_view>& out) {
    std::vector<std::string_view> terms;
    int depth = 0;
    char quote = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (depth == 0) {
            if (WordAt(text, i, "or") || WordAt(text, i, "between") || WordAt(text, i, "case"))
                return;
            if (WordAt(text, i, "and")) {
                terms.push_back(text.substr(start, i - start));
                start = i + 3;
                i += 2;
            }
        }
    }
    if (depth != 0 || quote) return;
    terms.push_back(text.substr(start));
    for (std::string_view t : terms) {
        t = Trim(t);
        if (!t.ends_with('?')) continue;
        t = Trim(t.substr(0, t.size() - 1));
        if (!t.ends_with('=')) continue;
        t = Trim(t.substr(0, t.size() - 1));
        if (!t.empty() && t.find_first_of("<>!=") == std::string_view::npos) out.push_back(t);
    }
}

}  // namespace

// --- BrowseView -------------------------------------------------------------------------------

namespace {
// The room of the thread's last query that went, and of its view's joins, taken by the next
// ones built.
struct SpareQuery {
    std::vector<BrowseField> selected;
    std::vector<BrowseField> orderFields;
    std::string filter;
    std::vector<BrowseJoin> joins;
    static constexpr std::size_t kParentFields = 8;
    std::vector<std::vector<BrowseField>> parentFields;  // at most kParentFields
};
SpareQuery* SpareOfQueries() { return values::ThreadRoom<SpareQuery>(); }
using values::KeepRoom;
using values::TakeRoom;
}  // namespace

bool BrowseView::Has(const data::TableDesc& table) const {
    if (primary_ == &table) return true;
    return std::any_of(joins_.begin(), joins_.end(),
                       [&](const BrowseJoin& j) { return j.table == &table; });
}

BrowseView& BrowseView::Join(const data::TableDesc& table, std::string_view key,
                             std::string_view parentFields, bool inner) & {
    assert(primary_ && "a view has its primary table before its joins");
    if (Has(table))
        throw std::invalid_argument("table " + std::string(table.name) + " is in the view already");
    std::string_view keyName = key;
    if (auto colon = key.find(':'); colon != std::string_view::npos) {
        if (!SameName(Trim(key.substr(0, colon)), table.prefix))
            throw std::invalid_argument(std::string(key) + " is not a key of " +
                                        std::string(table.name));
        keyName = key.substr(colon + 1);
    }
    BrowseJoin j;
    if (SpareQuery* spare = SpareOfQueries()) {
        if (joins_.capacity() == 0) TakeRoom(joins_, spare->joins);
        if (!spare->parentFields.empty()) {
            j.parentFields = std::move(spare->parentFields.back());
            spare->parentFields.pop_back();
        }
    }
    j.table = &table;
    j.key = KeyOf(table, Trim(keyName));
    j.inner = inner;
    if (!j.key)
        throw std::invalid_argument(std::string(table.name) + " has no key " + std::string(key));
    ForEachItem(parentFields, [&](std::string_view label) {
        const BrowseField& f = ResolveField(label);
        if (!Has(*f.table))
            throw std::invalid_argument("the join of " + std::string(table.name) + " names " +
                                        std::string(f.label) + " of a table not joined before it");
        j.parentFields.push_back(f);
    });
    if (j.parentFields.empty() || j.parentFields.size() > ColumnCount(*j.key))
        throw std::invalid_argument("the join of " + std::string(table.name) + " by " +
                                    std::string(key) + " matches " +
                                    std::to_string(j.parentFields.size()) + " fields");
    joins_.push_back(std::move(j));
    return *this;
}

BrowseView& BrowseView::Compute(std::string_view label, std::string expression) & {
    assert(primary_ && "a view has its primary table before its computed fields");
    const BrowseField& f = ResolveField(label);
    if (Has(*f.table))
        throw std::invalid_argument(std::string(f.label) +
                                    " is a column of the list's tables, not computed");
    if (ComputedAs(f)) throw std::invalid_argument(std::string(f.label) + " is computed already");
    computed_.push_back({f, "(" + std::move(expression) + ")"});
    return *this;
}

const std::string* BrowseView::ComputedAs(const BrowseField& field) const {
    for (const Computed& c : computed_)
        if (c.field.table == field.table && c.field.index == field.index) return &c.expression;
    return nullptr;
}

// --- BrowseQuery ------------------------------------------------------------------------------

bool BrowseQuery::MayBeMissing(const data::TableDesc& table) const {
    for (const BrowseJoin& j : view_.Joins()) {
        if (j.table != &table) continue;
        if (!j.inner && outer_) return true;
        return std::any_of(j.parentFields.begin(), j.parentFields.end(),
                           [&](const BrowseField& p) { return MayBeMissing(*p.table); });
    }
    return false;  // the primary table
}

std::string_view BrowseQuery::SqlOf(const BrowseField& f) const {
    if (const std::string* e = view_.ComputedAs(f)) return *e;
    return f.sqlName;
}

// A computed field is taken as nullable: what it is computed from may be missing.
bool BrowseQuery::Nullable(const BrowseField& f) const {
    if (view_.ComputedAs(f)) return true;
    const data::Kind k = f.Desc().kind;
    return k == data::Kind::DATE || k == data::Kind::TIME || MayBeMissing(*f.table);
}

std::string BrowseQuery::OrderExpression(const BrowseField& f) const {
    if (!Nullable(f)) return std::string(SqlOf(f));
    return "coalesce(" + std::string(SqlOf(f)) + ", " + std::string(EmptyLiteral(f.Desc().kind)) +
           ")";
}

BrowseQuery::BrowseQuery(BrowseView view) : view_(std::move(view)) {
    if (SpareQuery* spare = SpareOfQueries()) {
        TakeRoom(selected_, spare->selected);
        TakeRoom(orderFields_, spare->orderFields);
        TakeRoom(filter_.text, spare->filter);
    }
    if (selected_.capacity() < 8) selected_.reserve(8);
}

BrowseQuery::~BrowseQuery() {
    SpareQuery* spare = SpareOfQueries();
    if (!spare) return;
    KeepRoom(selected_, spare->selected);
    KeepRoom(orderFields_, spare->orderFields);
    KeepRoom(filter_.text, spare->filter);
    for (BrowseJoin& j : view_.joins_) {
        if (spare->parentFields.size() >= SpareQuery::kParentFields) break;
        if (j.parentFields.capacity() == 0) continue;
        j.parentFields.clear();
        spare->parentFields.push_back(std::move(j.parentFields));
    }
    KeepRoom(view_.joins_, spare->joins);
}

int BrowseQuery::Select(const BrowseField& field) {
    assert(!view_.Empty() && "the view is set before fields are selected");
    if (!view_.Holds(field))
        throw std::invalid_argument(std::string(field.label) +
                                    " is not a field of the list's tables");
    for (std::size_t i = 0; i < selected_.size(); ++i)
        if (selected_[i].table == field.table && selected_[i].index == field.index)
            return static_cast<int>(i);
    selected_.push_back(field);
    Reshaped();
    return static_cast<int>(selected_.size() - 1);
}

void BrowseQuery::SetFilter(BrowseCondition c) {
    assert(CountParams(c.text) == c.params.size() && "one bound value for each '?'");
    filter_ = std::move(c);
    Reshaped();
}

void BrowseQuery::SetFilter(std::string_view text, std::vector<sql::Value> params) {
    assert(CountParams(text) == params.size() && "one bound value for each '?'");
    filter_.text.assign(text);  // in the query's own room
    filter_.params = std::move(params);
    Reshaped();
}

void BrowseQuery::SetWhere(BrowseCondition c) {
    assert(CountParams(c.text) == c.params.size() && "one bound value for each '?'");
    where_ = std::move(c);
    Reshaped();
}

void BrowseQuery::SetOrder(const std::vector<BrowseField>& fields, bool descending) {
    assert(!view_.Empty());
    descending_ = descending;  // the texts of both directions are prepared alike
    const bool same = ordered_ && std::equal(fields.begin(), fields.end(), orderFields_.begin(),
                                             orderFields_.end(), [](const auto& a, const auto& b) {
                                                 return a.table == b.table && a.index == b.index;
                                             });
    if (same) return;
    orderFields_ = fields;
    ordered_ = true;
    Reshaped();
}

// The order columns: the fields given, then what identifies a row to break their ties (the
// primary table's key, and the key of every joined table that may match several rows of its
// parent); each is found among the selected fields or read after them.
void BrowseQuery::Build(Prepared& p) const {
    auto add = [&](const BrowseField& f) {
        std::string e = OrderExpression(f);
        if (std::find(p.order.begin(), p.order.end(), e) == p.order.end())
            p.order.push_back(std::move(e));
    };
    for (const BrowseField& f : orderFields_) add(f);
    auto addKey = [&](const data::TableDesc& t) {
        if (const data::KeyDesc* pk = t.PrimaryKey()) {
            ForEachColumn(*pk, [&](std::string_view c) { add(FieldOf(t, c)); });
        } else {
            for (const auto& fd : t.fields) add(FieldOf(t, fd.name));
        }
    };
    addKey(view_.Primary());
    for (const BrowseJoin& j : view_.Joins())
        if (!j.key->unique || j.parentFields.size() < ColumnCount(*j.key)) addKey(*j.table);
    std::vector<std::string_view> fixed;
    FixedBy(filter_.text, fixed);
    FixedBy(where_.text, fixed);
    for (const std::string& e : p.order)
        p.fixed.push_back(std::find(fixed.begin(), fixed.end(), e) != fixed.end());
    // A page after a row compares at least one column.
    if (std::all_of(p.fixed.begin(), p.fixed.end(), [](bool f) { return f; }))
        p.fixed.back() = false;
    for (const std::string& e : p.order) {
        auto same = std::find_if(selected_.begin(), selected_.end(),
                                 [&](const BrowseField& f) { return SqlOf(f) == e; });
        if (same != selected_.end()) {
            p.positionColumns.push_back(static_cast<int>(same - selected_.begin()));
        } else {
            p.positionColumns.push_back(static_cast<int>(selected_.size() + p.extraColumns.size()));
            p.extraColumns.push_back(e);
        }
    }
}

std::string BrowseQuery::FromClause() const {
    const data::TableDesc& p = view_.Primary();
    std::string from = "DBA." + std::string(p.sqlName) + " " + std::string(p.prefix);
    for (const BrowseJoin& j : view_.Joins()) {
        const bool outer = !j.inner && outer_;
        from += outer ? " left outer join DBA." : " join DBA.";
        from += std::string(j.table->sqlName) + " " + std::string(j.table->prefix) + " on ";
        const auto cols = j.key->Columns();
        for (std::size_t i = 0; i < j.parentFields.size(); ++i) {
            if (i) from += " and ";
            from += FieldOf(*j.table, cols[i]).sqlName;
            from += " = ";
            from += j.parentFields[i].sqlName;
        }
    }
    return from;
}

// The keyset condition compares (e1, e2, ...) with the position lexicographically, written as
// e1 >= ? and (e1 > ? or (...)) so that the first column bounds an index range.
std::string BrowseQuery::Text(const Prepared& p, Seek seek, std::size_t positionValues, int rows,
                              bool down) const {
    const std::vector<std::string>& order = p.order;
    std::string cols;
    for (const BrowseField& f : selected_) {
        if (!cols.empty()) cols += ", ";
        cols += SqlOf(f);
    }
    for (const std::string& e : p.extraColumns) cols += (cols.empty() ? "" : ", ") + e;

    std::string where;
    auto add = [&](std::string_view text) {
        if (text.empty()) return;
        where += where.empty() ? " where (" : " and (";
        where += text;
        where += ")";
    };
    add(filter_.text);
    add(where_.text);

    const std::string gt = down ? " < ?" : " > ?";
    const std::string ge = down ? " <= ?" : " >= ?";
    std::string seekText;
    switch (seek) {
        case Seek::Start:
            break;
        case Seek::Locate:
            seekText = order[0] + ge;
            break;
        case Seek::Exactly:
            for (std::size_t i = 0; i < positionValues; ++i)
                seekText += (i ? " and " : "") + order[i] + " = ?";
            break;
        case Seek::After:
        case Seek::From: {
            // The columns held to one value first, then the others compared in order.
            std::vector<std::size_t> compared;
            for (std::size_t i = 0; i < positionValues; ++i) {
                if (p.fixed[i])
                    seekText += order[i] + " = ? and ";
                else
                    compared.push_back(i);
            }
            std::string close;
            for (std::size_t k = 0; k < compared.size(); ++k) {
                const std::string& e = order[compared[k]];
                if (k + 1 == compared.size()) {
                    seekText += e + (seek == Seek::After ? gt : ge);
                } else {
                    seekText += e + ge + " and (" + e + gt + " or ";
                    close += ")";
                }
            }
            seekText += close;
            break;
        }
    }
    add(seekText);

    std::string orderBy;
    for (const std::string& e : order)
        orderBy += (orderBy.empty() ? " order by " : ", ") + e + (down ? " desc" : " asc");
    return "select top " + std::to_string(rows) + " " + cols + " from " + FromClause() + where +
           orderBy;
}

namespace {

// A shape packed into words: pointers and counts as they are, texts by their length and bytes.
using Words = std::vector<std::uintptr_t>;

template <class T>
void Pack(Words& out, T v) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(std::uintptr_t));
    std::uintptr_t w = 0;
    std::memcpy(&w, &v, sizeof v);
    out.push_back(w);
}

void Pack(Words& out, std::string_view text) {
    out.push_back(text.size());
    const std::size_t at = out.size();
    out.resize(at + (text.size() + sizeof(std::uintptr_t) - 1) / sizeof(std::uintptr_t));
    if (!text.empty()) std::memcpy(out.data() + at, text.data(), text.size());
}

void Pack(Words& out, const BrowseField& f) {
    Pack(out, f.table);
    Pack(out, f.index);
}

// Shapes a thread's lists had. Descriptions live as long as the program, so their addresses
// name them.
constexpr std::size_t kPreparedShapes = 256;

}  // namespace

// Found by everything the order and the texts are made of: the tables and joins, the selected
// fields, the filter and where texts (their values are bound, never part of a text) and the
// order fields. The joins are counted again on each use: a view reached through View() may
// have gained one since.
BrowseQuery::Prepared& BrowseQuery::Prepare() const {
    assert(ordered_ && "the order is set before a page is read");
    if (prepared_ && preparedJoins_ == view_.Joins().size() &&
        preparedComputed_ == view_.ComputedFields().size())
        return *prepared_;
    thread_local Words shape;  // one buffer, kept for the next use
    shape.clear();
    Pack(shape, view_.Empty() ? nullptr : &view_.Primary());
    Pack(shape, outer_);
    Pack(shape, view_.Joins().size());
    for (const BrowseJoin& j : view_.Joins()) {
        Pack(shape, j.table);
        Pack(shape, j.key);
        Pack(shape, j.inner);
        Pack(shape, j.parentFields.size());
        for (const BrowseField& f : j.parentFields) Pack(shape, f);
    }
    Pack(shape, view_.ComputedFields().size());
    for (const BrowseView::Computed& c : view_.ComputedFields()) {
        Pack(shape, c.field);
        Pack(shape, std::string_view(c.expression));
    }
    Pack(shape, selected_.size());
    for (const BrowseField& f : selected_) Pack(shape, f);
    Pack(shape, std::string_view(filter_.text));
    Pack(shape, std::string_view(where_.text));
    Pack(shape, orderFields_.size());
    for (const BrowseField& f : orderFields_) Pack(shape, f);

    // Word by word: a shape is a few dozen words, and equal shapes are compared in full anyway.
    struct Hash {
        std::size_t operator()(const Words& w) const {
            std::uint64_t h = 0x9E3779B97F4A7C15u ^ w.size();
            for (std::uintptr_t x : w) h = (h ^ x) * 0x100000001B3u + (h >> 29);
            return static_cast<std::size_t>(h);
        }
    };
    thread_local std::unordered_map<Words, std::shared_ptr<Prepared>, Hash> shapes;
    // A window opening again finds the shape it had last, compared in full before the map is
    // hashed.
    thread_local const std::pair<const Words, std::shared_ptr<Prepared>>* last = nullptr;
    if (!last || last->first.size() != shape.size() ||
        std::memcmp(last->first.data(), shape.data(), shape.size() * sizeof(std::uintptr_t)) != 0) {
        auto it = shapes.find(shape);
        if (it == shapes.end()) {
            if (shapes.size() >= kPreparedShapes) shapes.clear();  // queries hold theirs
            auto p = std::make_shared<Prepared>();
            Build(*p);
            it = shapes.emplace(shape, std::move(p)).first;
        }
        last = &*it;  // a map's elements stay where they are until the map is cleared
    }
    prepared_ = last->second;
    preparedJoins_ = view_.Joins().size();
    preparedComputed_ = view_.ComputedFields().size();
    return *prepared_;
}

const std::string& BrowseQuery::PageText(Seek seek, std::span<const sql::Value> at, int rows,
                                         bool backwards, std::vector<sql::Value>& params) const {
    assert(rows > 0);
    Prepared& p = Prepare();
    assert(seek == Seek::Start || at.size() == (seek == Seek::Locate ? 1 : p.order.size()));
    const bool down = descending_ != backwards;  // read with descending values
    if (seek == Seek::Exactly) rows = 1;

    params.clear();
    params.reserve(filter_.params.size() + where_.params.size() + 2 * at.size());
    params.insert(params.end(), filter_.params.begin(), filter_.params.end());
    params.insert(params.end(), where_.params.begin(), where_.params.end());
    if (seek == Seek::After || seek == Seek::From) {
        // As Text writes them: the held columns' values, then each compared one twice but the
        // last.
        std::size_t last = at.size();
        for (std::size_t i = 0; i < at.size(); ++i) {
            if (p.fixed[i])
                params.push_back(at[i]);
            else
                last = i;
        }
        for (std::size_t i = 0; i < at.size(); ++i) {
            if (p.fixed[i]) continue;
            params.push_back(at[i]);
            if (i != last) params.push_back(at[i]);
        }
    } else {
        params.insert(params.end(), at.begin(), at.end());
    }

    const Prepared::TextKey key{static_cast<int>(seek), down, rows, at.size()};
    for (const auto& [k, text] : p.texts)
        if (k == key) return text;
    p.texts.emplace_back(key, Text(p, seek, at.size(), rows, down));
    return p.texts.back().second;
}

BrowseStatement BrowseQuery::Page(Seek seek, std::span<const sql::Value> at, int rows,
                                  bool backwards) const {
    BrowseStatement st;
    st.text = PageText(seek, at, rows, backwards, st.params);
    return st;
}

}  // namespace FENTU
