// SQLite DDL of a table description: column types, primary key and indexes. Which statements run
// when (schema creation, demo data) is the database layer's.
#include "platform/data/Ddl.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <string_view>

#include "platform/sql/Literal.h"

namespace data {
namespace {

// Names are quoted because the documents' columns include SQL words (`Group`, `Number`).

// Texts are TEXT without trailing blanks (a STRING field is padded only in its buffer), compared
// without letter case as the suite's server compares them: keys, lookups, locators, filters and
// sort orders take "screw" for "SCREW" (NOCASE folds ASCII letters only). Whole
// numbers are INTEGER. DECIMAL(b,s) is NUMERIC(2b-1,s): NUMERIC affinity stores an exact whole
// value as an integer and a fraction as a number, so sums and comparisons work as numbers, and
// every read into a buffer rounds back to the column's scale. SQLite does not enforce the
// precision, so each DECIMAL column checks its range: a routine's result beyond it is refused with
// the check's name as the message, instead of being stored as a number no window can hold. Dates
// are 'YYYY-MM-DD' and times 'HH:MM:SS' texts, which sort and compare in calendar order.
std::string SqliteType(const FieldDesc& f) {
    switch (f.kind) {
        case Kind::CSTRING:
        case Kind::STRING:
            return "TEXT COLLATE NOCASE";
        case Kind::DATE:
        case Kind::TIME:
            return "TEXT";
        case Kind::LONG:
        case Kind::SHORT:
        case Kind::BYTE:
            return "INTEGER";
        case Kind::REAL:
            return "REAL";
        case Kind::DECIMAL:
            return "NUMERIC(" + std::to_string(f.size * 2 - 1) + "," + std::to_string(f.scale) +
                   ")";
    }
    assert(false && "unknown field kind");
    return "TEXT";
}

// "CONSTRAINT "T.C cannot hold ..." CHECK (abs("C") < 1e15)": integer and REAL compare exactly.
std::string RangeCheck(std::string_view table, const FieldDesc& f) {
    const int whole = f.size * 2 - 1 - f.scale;
    std::string largest(static_cast<std::size_t>(whole), '9');
    if (largest.empty()) largest = "0";
    if (f.scale > 0) largest += "." + std::string(static_cast<std::size_t>(f.scale), '9');
    const std::string name = std::string(table) + "." + std::string(f.name) +
                             " cannot hold a number above " + largest + " or below -" + largest;
    return " CONSTRAINT " + sql::QuotedName(name) + " CHECK (abs(" + sql::QuotedName(f.name) +
           ") < 1e" + std::to_string(whole) + ")";
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool Contains(const std::vector<std::string_view>& cols, std::string_view name) {
    return std::any_of(cols.begin(), cols.end(), [&](auto c) { return SameName(c, name); });
}

// A non-unique key whose columns lead the primary key adds nothing: SQLite ranges over the
// primary key's index by any of its leading columns, and each index slows every insert.
bool LeadsPrimaryKey(const std::vector<std::string_view>& cols,
                     const std::vector<std::string_view>& pk) {
    if (cols.size() > pk.size()) return false;
    for (std::size_t i = 0; i < cols.size(); ++i)
        if (!SameName(cols[i], pk[i])) return false;
    return true;
}

// Key columns are written as the table declares them, whatever the key's spelling.
std::string ColumnList(const TableDesc& t, const std::vector<std::string_view>& cols) {
    std::string out;
    for (auto c : cols) {
        auto i = t.FieldIndex(c);
        assert(i && "key column missing from its table");
        if (!out.empty()) out += ", ";
        out += sql::QuotedName(i ? t.fields[*i].name : c);
    }
    return out;
}

// Texts are citext, so that they compare without regard to case as on the suite's server (and
// LIKE does too, which a case-insensitive collation would refuse); DECIMAL(b,s) is an exact
// NUMERIC(2b-1,s) that reads back every digit; dates and times are typed, so that they sort,
// compare and take the server's own date directly.
std::string PostgresType(const FieldDesc& f) {
    switch (f.kind) {
        case Kind::CSTRING:
        case Kind::STRING:
            return "citext";
        case Kind::DATE:
            return "date";
        case Kind::TIME:
            return "time(0)";
        case Kind::LONG:
            return "integer";
        case Kind::SHORT:
        case Kind::BYTE:
            return "smallint";
        case Kind::REAL:
            return "double precision";
        case Kind::DECIMAL:
            return "numeric(" + std::to_string(f.size * 2 - 1) + "," + std::to_string(f.scale) +
                   ")";
    }
    assert(false && "unknown field kind");
    return "citext";
}

// PostgreSQL keeps quoted names as written and folds unquoted ones to lower case; the statements
// write names unquoted, so the schema's names are lower case.
std::string PgName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return sql::QuotedName(lower);
}

std::string PgColumnList(const std::vector<std::string_view>& cols) {
    std::string out;
    for (auto c : cols) {
        if (!out.empty()) out += ", ";
        out += PgName(c);
    }
    return out;
}

}  // namespace

std::vector<std::string> PostgresDdl(const TableDesc& t) {
    if (t.isView || !t.aliasOf.empty()) return {};
    std::vector<std::string> out;
    const KeyDesc* primary = t.PrimaryKey();
    std::vector<std::string_view> pk =
        primary ? primary->Columns() : std::vector<std::string_view>{};

    std::string create = "CREATE TABLE IF NOT EXISTS " + PgName(t.sqlName) + " (";
    for (std::size_t i = 0; i < t.fields.size(); ++i) {
        const auto& f = t.fields[i];
        create += (i ? ", " : "") + PgName(f.name) + " " + PostgresType(f);
        if (Contains(pk, f.name)) create += " NOT NULL";
    }
    if (primary) create += ", PRIMARY KEY (" + PgColumnList(pk) + ")";
    create += ")";
    out.push_back(std::move(create));

    for (const auto& k : t.keys) {
        if (&k == primary) continue;
        auto cols = k.Columns();
        if (!k.unique && LeadsPrimaryKey(cols, pk)) continue;
        if (!k.unique)
            for (auto c : pk)
                if (std::find(cols.begin(), cols.end(), c) == cols.end()) cols.push_back(c);
        std::string index = std::string(t.sqlName) + "_" + std::string(k.name);
        out.push_back(std::string("CREATE ") + (k.unique ? "UNIQUE " : "") +
                      "INDEX IF NOT EXISTS " + PgName(index) + " ON " + PgName(t.sqlName) + " (" +
                      PgColumnList(cols) + ")");
    }
    return out;
}

std::vector<std::string> SqliteDdl(const TableDesc& t) {
    if (t.isView || !t.aliasOf.empty()) return {};
    std::vector<std::string> out;

    const KeyDesc* primary = t.PrimaryKey();
    std::vector<std::string_view> pk =
        primary ? primary->Columns() : std::vector<std::string_view>{};

    std::string create = "CREATE TABLE IF NOT EXISTS " + sql::QuotedName(t.sqlName) + " (";
    for (std::size_t i = 0; i < t.fields.size(); ++i) {
        const auto& f = t.fields[i];
        create += (i ? ", " : "") + sql::QuotedName(f.name) + " " + SqliteType(f);
        if (Contains(pk, f.name)) create += " NOT NULL";
        if (f.kind == Kind::DECIMAL) create += RangeCheck(t.sqlName, f);
    }
    if (primary) create += ", PRIMARY KEY (" + ColumnList(t, pk) + ")";
    create += ")";
    out.push_back(std::move(create));

    for (const auto& k : t.keys) {
        if (&k == primary) continue;
        auto cols = k.Columns();
        if (!k.unique && LeadsPrimaryKey(cols, pk)) continue;
        // Lists walk a key in a total order (its columns, then the primary key); an index that
        // ends with the primary key serves that order without sorting the table.
        if (!k.unique)
            for (auto c : pk)
                if (std::find(cols.begin(), cols.end(), c) == cols.end()) cols.push_back(c);
        // Index names are global in SQLite, so they carry the table's name.
        std::string index = std::string(t.sqlName) + "_" + std::string(k.name);
        out.push_back(std::string("CREATE ") + (k.unique ? "UNIQUE " : "") +
                      "INDEX IF NOT EXISTS " + sql::QuotedName(index) + " ON " +
                      sql::QuotedName(t.sqlName) + " (" + ColumnList(t, cols) + ")");
    }
    return out;
}

std::vector<std::string> Ddl(const TableDesc& table, std::string_view backend) {
    return backend == "postgresql" ? PostgresDdl(table) : SqliteDdl(table);
}

}  // namespace data
