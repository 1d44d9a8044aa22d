// Building and reading a view's SELECT. Column and table names come from the descriptions; every
// value is bound. The filter expression runs over each row as the buffers would hold it.
#include "suite/fentu/VIEWMANAGER.h"

#include <cassert>
#include <cctype>
#include <memory>
#include <stdexcept>
#include <variant>

#include "platform/sql/Connection.h"
#include "platform/sql/Literal.h"
#include "platform/values/Text.h"
#include "suite/fentu/Database.h"

namespace FENTU {
namespace {

using values::SameNoCase;

// Builds one SELECT over a primary table and its joins, runs it, and keeps the rows that pass the
// filter. Labels are resolved to table and field positions as soon as an order or range is set, so
// joins must be added before anything that names their fields. Statement and Params walk the same
// ranges and condition, which keeps placeholders and values in step. Reset fills the rows by way
// of the record buffers; Load and Value then read them by index until the next Reset replaces
// them.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    // Still a view into the caller's characters, so it must not outlive them; a text of blanks
    // only comes back empty.
    return s;
}

// The visitor needs an overload for every alternative of sql::Value, or the visit does not
// compile. A time reaches filter expressions as its whole number, the other kinds as themselves.
expr::Value ToExpr(const sql::Value& v) {
    struct Visit {
        expr::Value operator()(sql::Null) const { return expr::Value(); }
        expr::Value operator()(std::int64_t i) const { return expr::Value(i); }
        expr::Value operator()(double d) const { return expr::Value(d); }
        expr::Value operator()(const std::string& s) const { return expr::Value(s); }
        expr::Value operator()(const values::Decimal& d) const { return expr::Value(d); }
        expr::Value operator()(values::Date d) const { return expr::Value(d); }
        expr::Value operator()(values::Time t) const {
            return expr::Value(static_cast<std::int64_t>(t.Value()));
        }
    };
    return std::visit(Visit{}, v);
}

}  // namespace

// The primary table stays at index 0; the order, the error text and the FROM clause rely on that.
VIEWMANAGER::VIEWMANAGER(data::RecordRef primary) : tables_{primary} {}

// Both lists grow together, so the table at index t is joined by the condition at t - 1. Params
// adds nothing for a join, so its text cannot carry a '?'.
void VIEWMANAGER::AddJoin(data::RecordRef joined, std::string_view on) {
    tables_.push_back(joined);
    joins_.emplace_back(on);
}

// Without a prefix the tables are searched in the order they were added and the first with the
// field wins. With one, only the first table of that prefix is asked, and a missing field there
// ends in the exception.
VIEWMANAGER::Field VIEWMANAGER::Resolve(std::string_view label) const {
    label = Trimmed(label);
    const auto colon = label.find(':');
    const std::string_view prefix = colon == std::string_view::npos ? "" : label.substr(0, colon);
    const std::string_view name = colon == std::string_view::npos ? label : label.substr(colon + 1);
    for (std::size_t t = 0; t < tables_.size(); ++t) {
        const data::TableDesc& d = tables_[t].Desc();
        if (!prefix.empty() && !SameNoCase(prefix, d.prefix)) continue;
        if (auto i = d.FieldIndex(name)) return {t, *i};
        if (prefix.empty()) continue;
        break;
    }
    throw std::invalid_argument("The view over " + std::string(tables_[0].Desc().name) +
                                " has no field " + std::string(label));
}

// The record prefix is the alias Statement gives the table, so the same field name in two tables
// stays distinct.
std::string VIEWMANAGER::Column(const Field& f) const {
    const data::TableDesc& d = tables_[f.table].Desc();
    return std::string(d.prefix) + "." +
           sql::QuotedName(d.fields[static_cast<std::size_t>(f.index)].name);
}

void VIEWMANAGER::SetOrder(std::string_view order) {
    order_.clear();
    order = Trimmed(order);
    const data::TableDesc& primary = tables_[0].Desc();
    // An empty order takes the primary key; otherwise the text is tried as a key name first and
    // split into labels only when no key matches.
    if (const data::KeyDesc* key = order.empty() ? primary.PrimaryKey() : primary.Key(order)) {
        for (auto c : key->Columns()) order_.push_back(Resolve(c));
    } else {
        while (!order.empty()) {
            const auto comma = order.find(',');
            order_.push_back(Resolve(order.substr(0, comma)));
            // "ZQE:EntityID,ZQE:Description" yields ZQE:EntityID, then leaves ZQE:Description;
            // with no comma left the rest becomes empty and the loop ends.
            order = comma == std::string_view::npos ? "" : order.substr(comma + 1);
        }
    }
    if (const data::KeyDesc* pk = primary.PrimaryKey())
        for (auto c : pk->Columns()) order_.push_back(Resolve(c));
}

void VIEWMANAGER::AddRange(std::string_view field, sql::Value low, std::optional<sql::Value> high) {
    ranges_.push_back({Resolve(field), std::move(low), std::move(high)});
}

void VIEWMANAGER::SetCondition(std::string_view condition, std::vector<sql::Value> params) {
    condition_ = condition;
    conditionParams_ = std::move(params);
}

// The bindings are kept by pointer, not copied, so they must live as long as Reset may still run
// with this filter.
void VIEWMANAGER::SetFilter(std::string_view expression, const expr::Bindings* names) {
    filterNames_ = names;
    if (Trimmed(expression).empty())
        filter_.reset();
    else
        filter_ = expr::Expression::Parse(expression);
}

std::string VIEWMANAGER::Statement() const {
    std::string select, from;
    for (std::size_t t = 0; t < tables_.size(); ++t) {
        const data::TableDesc& d = tables_[t].Desc();
        // Columns go out table by table in field order; Reset cuts each result row by the same
        // layout.
        for (int i = 0; i < static_cast<int>(d.fields.size()); ++i)
            select += (select.empty() ? "" : ", ") + Column({t, i});
        const std::string table = sql::QuotedName(d.sqlName) + " " + std::string(d.prefix);
        from += t == 0 ? table : " JOIN " + table + " ON " + joins_[t - 1];
    }
    std::string where;
    auto add = [&](const std::string& term) {
        where += (where.empty() ? " WHERE " : " AND ") + term;
    };
    for (const Range& r : ranges_)
        add(r.high ? Column(r.field) + " BETWEEN ? AND ?" : Column(r.field) + " = ?");
    // The parentheses keep an OR inside the condition from reaching past the ranges joined to it
    // by AND.
    if (!Trimmed(condition_).empty()) add("(" + condition_ + ")");
    std::string orderBy;
    std::vector<Field> order = order_;
    // Covers a view whose SetOrder was never called.
    if (order.empty())
        if (const data::KeyDesc* pk = tables_[0].Desc().PrimaryKey())
            for (auto c : pk->Columns()) order.push_back(Resolve(c));
    for (const Field& f : order) orderBy += (orderBy.empty() ? " ORDER BY " : ", ") + Column(f);
    return "SELECT " + select + " FROM " + from + where + orderBy;
}

// Values follow the '?' order of Statement: ranges first, then the condition. An equality, a
// low-to-high range and a condition with one '?' give 1 + 2 + 1 = 4 values.
std::vector<sql::Value> VIEWMANAGER::Params() const {
    std::vector<sql::Value> params;
    for (const Range& r : ranges_) {
        params.push_back(r.low);
        if (r.high) params.push_back(*r.high);
    }
    params.insert(params.end(), conditionParams_.begin(), conditionParams_.end());
    return params;
}

int VIEWMANAGER::Reset() {
    rows_.clear();
    errorText_.clear();
    // A cursor, so that the rows the filter drops are never held all at once.
    std::unique_ptr<sql::Cursor> cursor;
    // A failure here returns before any buffer has been touched, so nothing needs restoring.
    try {
        cursor = Connection().Query(Statement(), Params());
    } catch (const std::exception& e) {
        errorText_ = e.what();
        return 90;
    }
    // Each row passes through the buffers, so that it reads as the fields will hold it (texts cut
    // to width, decimals to scale); the buffers get their own values back afterwards.
    std::vector<std::vector<sql::Value>> saved;
    for (const auto& t : tables_) saved.push_back(t.Values());
    // The view's own labels are layered over the caller's names, or over the thread's when none
    // were given.
    expr::Bindings names(filterNames_ ? filterNames_ : &expr::ThreadBindings());
    if (filter_)
        for (std::size_t t = 0; t < tables_.size(); ++t) {
            const data::TableDesc& d = tables_[t].Desc();
            for (int i = 0; i < static_cast<int>(d.fields.size()); ++i) {
                const data::RecordRef buffer = tables_[t];
                // Each name reads its buffer when the filter is evaluated, so binding once before
                // the loop serves every row.
                names.Bind(std::string(d.prefix) + ":" + std::string(d.fields[i].name),
                           [buffer, i] { return ToExpr(buffer.Get(i)); });
            }
        }
    auto restore = [&] {
        for (std::size_t t = 0; t < tables_.size(); ++t) tables_[t].SetValues(saved[t]);
    };
    // A read that fails part way leaves the view empty, as one that fails at once.
    sql::Row r;
    // A failed read ends the loop like the last row does; the error text is what tells them apart
    // afterwards.
    auto next = [&] {
        try {
            return cursor->Next(r);
        } catch (const std::exception& e) {
            errorText_ = e.what();
            return false;
        }
    };
    try {
        while (next()) {
            std::size_t at = 0;
            Row row;
            for (auto& t : tables_) {
                const auto n = static_cast<std::size_t>(t.FieldCount());
                // With 3 fields in the primary table and 2 in the joined one, columns 0 to 2 fill
                // the first buffer and 3 to 4 the second.
                t.SetValues(std::span<const sql::Value>(r.data() + at, n));
                at += n;
                row.push_back(t.Values());
            }
            // Must come after all buffers are filled, since the filter reads the row from them.
            if (filter_ && !filter_->Evaluate(names).AsBool()) continue;
            rows_.push_back(std::move(row));
        }
    } catch (...) {
        restore();
        rows_.clear();
        throw;
    }
    restore();
    if (!errorText_.empty()) {
        rows_.clear();
        return 90;
    }
    return 0;
}

void VIEWMANAGER::Load(std::size_t row) {
    assert(row < rows_.size());
    for (std::size_t t = 0; t < tables_.size(); ++t) tables_[t].SetValues(rows_[row][t]);
}

// Reads the stored row directly, so the buffers stay untouched, unlike Load.
sql::Value VIEWMANAGER::Value(std::size_t row, std::string_view label) const {
    assert(row < rows_.size());
    const Field f = Resolve(label);
    return rows_[row][f.table][static_cast<std::size_t>(f.index)];
}

}  // namespace FENTU
