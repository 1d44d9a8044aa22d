// Builds the INSERT statements of Rows.h from the descriptions: the column list is always the
// table's full list, so no row depends on DDL defaults.
#include "suite/database/Rows.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/sql/Literal.h"
#include "suite/tables/Registry.h"

namespace database::detail {
namespace {

// The empty value follows the column's kind alone. Kinds not listed count as numbers, so a new
// kind of text or date needs its own case here and in EmptyExpression.
sql::Value EmptyValue(const data::FieldDesc& f) {
    switch (f.kind) {
        case data::Kind::CSTRING:
        case data::Kind::STRING:
            return std::string();
        case data::Kind::DATE:
        case data::Kind::TIME:
            return sql::Null{};
        default:
            return std::int64_t{0};
    }
}

// The same choice as EmptyValue, written as SQL text for InsertSelect. The two switches must
// agree, or a column left out would get different contents depending on which way its row is
// written.
std::string EmptyExpression(const data::FieldDesc& f) {
    switch (f.kind) {
        case data::Kind::CSTRING:
        case data::Kind::STRING:
            return "''";
        case data::Kind::DATE:
        case data::Kind::TIME:
            return "NULL";
        default:
            return "0";
    }
}

// Position of the column in t.fields, which is also its place in ColumnList and in the value lists
// built below.
std::size_t ColumnIndex(const data::TableDesc& t, std::string_view column) {
    auto index = t.FieldIndex(column);
    if (!index)
        throw std::invalid_argument(std::string(t.name) + " has no column " + std::string(column));
    return static_cast<std::size_t>(*index);
}

std::string ColumnList(const data::TableDesc& t) {
    std::string out;
    for (const auto& f : t.fields) out += (out.empty() ? "" : ", ") + sql::QuotedName(f.name);
    return out;
}

// The size test comes first because std::equal reads b for the full length of a. The casts are
// needed since tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// Works on its own copy of the defaults. The search covers entries already appended, so a name
// repeated in `more` keeps its last value: Qty 1 then qty 2 leaves one entry, Qty with 2. Names
// stay views, so their text must outlive the result.
Columns Merge(Columns defaults, const Columns& more) {
    for (const auto& [name, value] : more) {
        auto it = std::find_if(defaults.begin(), defaults.end(),
                               [&](const auto& d) { return SameName(d.first, name); });
        if (it != defaults.end())
            it->second = value;
        else
            defaults.emplace_back(name, value);
    }
    return defaults;
}

const data::TableDesc& WritableTable(std::string_view table) {
    const data::TableDesc* desc = tables::FindTable(table);
    if (!desc) throw std::invalid_argument("No table " + std::string(table));
    if (desc->isView) throw std::invalid_argument(std::string(desc->name) + " is a view");
    if (!desc->aliasOf.empty())
        throw std::invalid_argument(std::string(desc->name) + " is a second buffer of " +
                                    std::string(desc->aliasOf));
    return *desc;
}

void InsertRow(sql::Connection& conn, std::string_view table, const Columns& values) {
    const data::TableDesc& t = WritableTable(table);
    std::vector<sql::Value> row;
    row.reserve(t.fields.size());
    for (const auto& f : t.fields) row.push_back(EmptyValue(f));
    // Overwrites the empty values by position; a column named twice keeps the later value.
    for (const auto& [name, value] : values) row[ColumnIndex(t, name)] = value;

    std::string marks;
    // One mark per field, in the order of ColumnList and row: three fields give "?, ?, ?".
    for (std::size_t i = 0; i < t.fields.size(); ++i) marks += i ? ", ?" : "?";
    conn.Execute("INSERT INTO " + sql::QuotedName(t.sqlName) + " (" + ColumnList(t) + ") VALUES (" +
                     marks + ")",
                 std::span<const sql::Value>(row));
}

void InsertRows(sql::Connection& conn, std::string_view table,
                const std::vector<std::string_view>& columns,
                const std::vector<std::vector<sql::Value>>& rows) {
    for (const auto& row : rows) {
        // Checked row by row, so the rows before a mismatched one have already been inserted when
        // this throws.
        if (row.size() != columns.size())
            throw std::invalid_argument("A row of " + std::string(table) + " has " +
                                        std::to_string(row.size()) + " values for " +
                                        std::to_string(columns.size()) + " columns");
        Columns values;
        for (std::size_t i = 0; i < row.size(); ++i) values.emplace_back(columns[i], row[i]);
        InsertRow(conn, table, values);
    }
}

// Expressions, `from` and `with` go into the statement verbatim, so the latter two bring their own
// keywords.
std::string InsertSelect(std::string_view table,
                         const std::vector<std::pair<std::string_view, std::string>>& expressions,
                         std::string_view from, std::string_view with) {
    const data::TableDesc& t = WritableTable(table);
    std::vector<std::string> select;
    for (const auto& f : t.fields) select.push_back(EmptyExpression(f));
    // Expressions end up in table order, not the caller's: for number fields A, B, C, giving C as
    // x.q and then A as x.id selects "x.id, 0, x.q". Parameter marks inside expressions must be
    // bound in that order.
    for (const auto& [name, expression] : expressions) select[ColumnIndex(t, name)] = expression;

    std::string out = "INSERT INTO " + sql::QuotedName(t.sqlName) + " (" + ColumnList(t) + ") ";
    if (!with.empty()) out += std::string(with) + " ";
    out += "SELECT ";
    for (std::size_t i = 0; i < select.size(); ++i) out += (i ? ", " : "") + select[i];
    return out + " " + std::string(from);
}

}  // namespace database::detail
