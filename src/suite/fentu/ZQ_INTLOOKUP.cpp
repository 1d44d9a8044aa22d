// The whole-number lookup: checks the table against the registry and the expression against the
// few forms it may take, writes the one select from the checked names, and binds the
// condition's values.
#include "suite/fentu/ZQ_INTLOOKUP.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <optional>

#include "suite/fentu/Database.h"
#include "suite/tables/Registry.h"

namespace FENTU {
namespace {

// Returns a view into the caller's characters, not a copy, so the result lives only as long as the
// text passed in. The casts keep isspace defined for characters above 127.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Only s is lowered, so the prefix must be passed in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && Lower(s.substr(0, prefix.size())) == prefix;
}

// The table's description by a name as callers write it: owner and blanks dropped.
const data::TableDesc& CheckedTable(std::string_view table) {
    std::string_view name = Trimmed(table);
    // The owner goes first and the quotes second, because the table may carry its own pair:
    // "DBA"."INPriceList" becomes "INPriceList" in quotes, and then the bare name the registry is
    // asked for.
    if (StartsWithNoCase(name, "\"dba\"."))
        name.remove_prefix(6);
    else if (StartsWithNoCase(name, "dba."))
        name.remove_prefix(4);
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    const data::TableDesc* desc = tables::FindTable(name);
    if (!desc) throw LookupRefused("Unknown table \"" + std::string(Trimmed(table)) + "\".");
    // An alias is replaced by its base table, so both the column check and the from clause use the
    // base. This follows one step only, and an alias whose base is not registered keeps its own
    // description.
    if (!desc->aliasOf.empty()) {
        const data::TableDesc* base = tables::FindTable(desc->aliasOf);
        if (base) return *base;
    }
    return *desc;
}

// Hands back the column name as the table's description holds it, not as the caller typed it. The
// expression is passed along only to be quoted in the refusal.
std::string_view CheckedColumn(const data::TableDesc& desc, std::string_view column,
                               std::string_view expression) {
    const auto index = desc.FieldIndex(Trimmed(column));
    if (!index)
        throw LookupRefused("\"" + std::string(expression) + "\" is not a column of " +
                            std::string(desc.sqlName) + ".");
    return desc.fields[static_cast<std::size_t>(*index)].name;
}

// The select list of the lookup, written from the table's own column names.
std::string CheckedExpression(const data::TableDesc& desc, std::string_view expression) {
    const std::string_view e = Trimmed(expression);
    if (e.empty()) return "count(*)";
    const std::string lower = Lower(e);
    // Both prefixes are six characters long, and since e is already trimmed, something other than
    // a blank must follow. A bare "first" falls through and is checked as a column name.
    if (lower.starts_with("first ") || lower.starts_with("first\t"))
        return "first " + std::string(CheckedColumn(desc, e.substr(6), e));
    const auto open = e.find('(');
    if (open != std::string_view::npos && e.back() == ')') {
        const std::string function = Lower(Trimmed(e.substr(0, open)));
        // The length leaves out the function name and both brackets. For "sum( Qty )", size 10 and
        // open 3 give five characters from position 4, which trim to "Qty".
        const std::string_view argument = Trimmed(e.substr(open + 1, e.size() - open - 2));
        // Tested before the loop because "*" is not a column, and CheckedColumn would refuse it.
        if (function == "count" && argument == "*") return "count(*)";
        for (const char* allowed : {"count", "sum", "max", "min", "avg"})
            if (function == allowed)
                return function + "(" + std::string(CheckedColumn(desc, argument, e)) + ")";
        throw LookupRefused("\"" + std::string(e) +
                            "\" is not a lookup expression: use a column, first column, "
                            "count(*), or count, sum, max, min or avg of a column.");
    }
    return std::string(CheckedColumn(desc, e, e));
}

// One condition, not a second statement behind it: a ';' outside quotes is refused.
void CheckOneCondition(std::string_view condition) {
    // Holds the quote character that opened the current literal, or 0 outside one, so the other
    // kind of quote inside it does not end it. A doubled quote closes and reopens at once, so the
    // ';' in 'it''s;x' still counts as quoted.
    char quote = 0;
    for (char c : condition) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            throw LookupRefused("A lookup condition is one condition; \";\" is not allowed.");
        }
    }
}

// Expects a value that is not null; ZQ_INTLOOKUP answers nulls itself. A floating value is cut
// toward zero, so 2.9 gives 2 and -2.9 gives -2.
std::int32_t WholePart(const sql::Value& v) {
    double value = 0;
    if (const auto* i = std::get_if<std::int64_t>(&v))
        value = static_cast<double>(*i);
    else if (const auto* d = std::get_if<values::Decimal>(&v))
        value = static_cast<double>(d->ToInt());
    else
        value = std::trunc(sql::AsDouble(v));
    // The range is tested on the double because converting an out-of-range double to int32 is
    // undefined. 2147483648 is refused, one past the largest value. Unlike the other refusals,
    // this one comes after the statement has run.
    if (value > std::numeric_limits<std::int32_t>::max() ||
        value < std::numeric_limits<std::int32_t>::min())
        throw LookupRefused("The looked-up value does not fit a whole number.");
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::int32_t ZQ_INTLOOKUP(const LookupCondition& condition, std::string_view table,
                          std::string_view expression) {
    const std::string_view text = Trimmed(condition.sqlCondition);
    // Checked before the two forms part, since the text ends up in the statement either as the
    // where clause or as the whole select list.
    CheckOneCondition(text);
    std::string statement;
    if (Trimmed(table).empty()) {
        if (!Trimmed(expression).empty())
            throw LookupRefused("A lookup expression needs the table it is taken over.");
        if (text.empty()) throw LookupRefused("A lookup without a table needs its select list.");
        statement = "select " + std::string(text);
    } else {
        const data::TableDesc& desc = CheckedTable(table);
        // With table "DBA.INPriceList ", no expression and the condition "PriceID = ?", this
        // builds "select count(*) from DBA.INPriceList where PriceID = ?".
        statement = "select " + CheckedExpression(desc, expression) + " from DBA." +
                    std::string(desc.sqlName);
        if (!text.empty()) statement += " where " + std::string(text);
    }
    const sql::Value answer = Connection().Scalar(statement, condition.params);
    // A max or sum over no rows is null and so answers 0, which the caller cannot tell from a
    // stored 0.
    return sql::IsNull(answer) ? 0 : WholePart(answer);
}

}  // namespace FENTU
