// The SELECT of a paging list: its tables and joins, the selected fields, the filters with their
// bound values, the order with the columns that break its ties, and the keyset conditions that
// fetch one page after, before or from a row. Running it and showing the rows are VLBSQL1's.
#pragma once

#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/data/Description.h"
#include "platform/sql/Value.h"

namespace FENTU {

// A field named by its label, "INL:LocationID": the table with that record prefix and its column.
// Its texts are those ResolveField and FieldOf keep, so that a list copies its fields cheaply.
struct BrowseField {
    std::string_view label;
    const data::TableDesc* table = nullptr;
    int index = -1;
    std::string_view sqlName;  // INL."LocationID": the prefix is the table's correlation name

    const data::FieldDesc& Desc() const { return table->fields[static_cast<std::size_t>(index)]; }
};

// Throws std::invalid_argument naming the label when no table has its prefix or the table has
// no such field. The field is the calling thread's own, kept for as long as the thread runs, and
// so are the texts every copy of it views.
const BrowseField& ResolveField(std::string_view label);
// A field of a known table by column name; kept as ResolveField keeps its fields.
const BrowseField& FieldOf(const data::TableDesc& table, std::string_view column);
// A key of a table by name, without regard to case, as TableDesc::Key; null when it has none.
const data::KeyDesc* KeyOf(const data::TableDesc& table, std::string_view name);

// An SQL condition over the list's tables, with '?' for each value, bound in order. Values never
// enter the text: a condition is written once, when the list is set up.
struct BrowseCondition {
    std::string text;
    std::vector<sql::Value> params;
    bool Empty() const { return text.empty(); }
};

// The '?' markers of a statement outside its quoted texts and names.
std::size_t CountParams(std::string_view text);

// A table joined to the list's rows: matched on the columns of one of its keys, component by
// component, to fields of the primary table or of a table joined before it.
struct BrowseJoin {
    const data::TableDesc* table = nullptr;
    const data::KeyDesc* key = nullptr;
    std::vector<BrowseField> parentFields;  // one per key column matched
    bool inner = false;                     // a row without its joined row is not listed
};

// The tables a list reads: the primary table and the joins its view declares.
class BrowseView {
  public:
    BrowseView() = default;
    explicit BrowseView(const data::TableDesc& primary) : primary_(&primary) {}

    // `key` is the joined table's key ("INW:KEY1" or "KEY1"); `parentFields` the labels it is
    // matched on, in key order ("INI27:PeriodID,INI27:ItemID,INI27:LocationID"). Throws
    // std::invalid_argument for an unknown key or field, a parent not yet in the view, or more
    // fields than the key has columns.
    BrowseView& Join(const data::TableDesc& table, std::string_view key,
                     std::string_view parentFields, bool inner = false) &;
    // A view built in one expression (BrowseView(t).Join(...)) moves on to its list.
    BrowseView&& Join(const data::TableDesc& table, std::string_view key,
                      std::string_view parentFields, bool inner = false) && {
        return std::move(this->Join(table, key, parentFields, inner));
    }

    // A field computed in the select list instead of read from a joined table: mostly a
    // view's column written over the list's own tables, which reads a page without the view.
    // `expression` is fixed code text over fields of the view's tables, never outside input; the
    // field is selected, sorted and paged on like a column. Throws std::invalid_argument for
    // a field of a table in the view or a field computed already.
    BrowseView& Compute(std::string_view label, std::string expression) &;
    BrowseView&& Compute(std::string_view label, std::string expression) && {
        return std::move(this->Compute(label, std::move(expression)));
    }

    bool Empty() const { return primary_ == nullptr; }
    const data::TableDesc& Primary() const { return *primary_; }
    const std::vector<BrowseJoin>& Joins() const { return joins_; }
    bool Has(const data::TableDesc& table) const;
    // Whether the list can read the field: a field of its tables or one it computes.
    bool Holds(const BrowseField& field) const { return Has(*field.table) || ComputedAs(field); }
    // The expression a computed field is read as; null for a column.
    const std::string* ComputedAs(const BrowseField& field) const;

    struct Computed {
        BrowseField field;
        std::string expression;  // in parentheses
    };
    const std::vector<Computed>& ComputedFields() const { return computed_; }

  private:
    friend class BrowseQuery;  // keeps the room of its view's joins when it goes
    const data::TableDesc* primary_ = nullptr;
    std::vector<BrowseJoin> joins_;
    std::vector<Computed> computed_;
};

// One statement with its values.
struct BrowseStatement {
    std::string text;
    std::vector<sql::Value> params;
};

// Where a page starts, in the direction it is read.
enum class Seek {
    Start,    // the first rows
    After,    // the rows after a position
    From,     // the rows from a position, that row included
    Locate,   // the rows whose first order value is at or past a value
    Exactly,  // the one row at a position
};

class BrowseQuery {
  public:
    BrowseQuery() = default;
    // Takes the room of the thread's last query that went: lists are set up each time their
    // window opens.
    explicit BrowseQuery(BrowseView view);
    ~BrowseQuery();
    BrowseQuery(const BrowseQuery&) = default;
    BrowseQuery(BrowseQuery&&) = default;
    BrowseQuery& operator=(const BrowseQuery&) = default;
    BrowseQuery& operator=(BrowseQuery&&) = default;

    BrowseView& View() {
        Reshaped();
        return view_;
    }
    const BrowseView& View() const { return view_; }
    // What a field is in the statement: its column (INL."LocationID") or its expression.
    std::string_view SqlOf(const BrowseField& f) const;
    // Joins the view declares without the inner attribute are left outer joins (the default) or
    // inner joins.
    void SetOuterJoins(bool outer) {
        if (outer != outer_) Reshaped();
        outer_ = outer;
    }

    // A selected field; answers its column in the result (a field selected twice keeps its first
    // column). Throws std::invalid_argument for a field of a table outside the view.
    int Select(const BrowseField& field);
    const std::vector<BrowseField>& Selected() const { return selected_; }

    void SetFilter(BrowseCondition c);  // the global filter
    void SetFilter(std::string_view text, std::vector<sql::Value> params);
    void SetWhere(BrowseCondition c);  // the where clause
    const BrowseCondition& Filter() const { return filter_; }
    const BrowseCondition& Where() const { return where_; }

    // The order: the fields given, then the columns that make it total (the primary table's
    // primary key, then the keys of joined tables that can match several rows). Every order
    // column is selected after the fields; a row's values of them are its position.
    void SetOrder(const std::vector<BrowseField>& fields, bool descending);
    bool Descending() const { return descending_; }
    const std::vector<std::string>& OrderColumns() const { return Prepare().order; }
    // The first order column's field: what the locator searches.
    const BrowseField* LocatorField() const {
        return orderFields_.empty() ? nullptr : &orderFields_[0];
    }
    // The result column of each order column: a selected field's own, or one read after the
    // selected fields.
    const std::vector<int>& PositionColumns() const { return Prepare().positionColumns; }

    // One page of at most `rows` rows. `backwards` reads against the list's order (the rows
    // before a position, or the last rows); the rows then come nearest first. `at` holds a
    // position (After, From, Exactly) or one value (Locate).
    BrowseStatement Page(Seek seek, std::span<const sql::Value> at, int rows,
                         bool backwards = false) const;
    // The same page without copying its text, which stays valid until the query changes; the
    // values are put into `params`.
    const std::string& PageText(Seek seek, std::span<const sql::Value> at, int rows, bool backwards,
                                std::vector<sql::Value>& params) const;

  private:
    // What the shape of a query (tables, joins, fields, filter and where texts, order fields)
    // makes of it: its order columns and the statement texts read so far. Every query of one
    // shape on a thread shares one, so a window opening again neither works out its order nor
    // writes its SELECT again. It holds no values and no rows.
    struct Prepared {
        std::vector<std::string> order;
        std::vector<int> positionColumns;
        std::vector<std::string> extraColumns;  // order columns that are no selected field
        // Order columns the filter or the where clause holds to one value (column = ?): a
        // page compares them for equality only, so the columns after them bound an index range.
        std::vector<bool> fixed;
        // Statement texts by seek, direction, row count and position values: a list pages
        // with a handful of them. A deque, so that a text handed out stays where it is.
        using TextKey = std::tuple<int, bool, int, std::size_t>;
        std::deque<std::pair<TextKey, std::string>> texts;
    };
    // A change of shape lets go of the prepared part; the next use finds the new shape's.
    void Reshaped() { prepared_.reset(); }
    Prepared& Prepare() const;
    void Build(Prepared& p) const;
    std::string OrderExpression(const BrowseField& f) const;
    bool Nullable(const BrowseField& f) const;
    bool MayBeMissing(const data::TableDesc& table) const;
    std::string FromClause() const;
    std::string Text(const Prepared& p, Seek seek, std::size_t positionValues, int rows,
                     bool down) const;

    BrowseView view_;
    bool outer_ = true;
    std::vector<BrowseField> selected_;
    BrowseCondition filter_;
    BrowseCondition where_;
    std::vector<BrowseField> orderFields_;
    bool ordered_ = false;  // SetOrder was called
    bool descending_ = false;
    mutable std::shared_ptr<Prepared> prepared_;
    mutable std::size_t preparedJoins_ = 0;     // the view's joins when prepared_ was found
    mutable std::size_t preparedComputed_ = 0;  // and its computed fields
};

}  // namespace FENTU
