// `zembralokut copy --from FILE.db --to postgresql://...`: moves an SQLite database to a server.
// The target must be empty of the data model; the schema is made there and every row of every
// table of the file is written, in one transaction that also checks the row counts, so the target
// ends either a complete copy or as empty as it was. Counters are rows and travel with them.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "host/Commands.h"
#include "host/Setup.h"
#include "platform/sql/Connection.h"
#include "platform/sql/Literal.h"
#include "suite/database/Schema.h"
#include "suite/rights/Rights.h"

namespace host {
namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

struct TargetColumn {
    std::string name;  // lower case, as the server keeps it
    std::string type;  // the server's type name: date, numeric, citext, ...
};

std::vector<std::string> SourceTables(sql::Connection& from) {
    std::vector<std::string> out;
    for (const sql::Row& r :
         from.Execute("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                      "'sqlite%' ORDER BY name")
             .rows)
        out.push_back(sql::AsText(r[0]));
    return out;
}

std::vector<TargetColumn> TargetColumns(sql::Connection& to, const std::string& table) {
    std::vector<TargetColumn> out;
    for (const sql::Row& r :
         to.Execute("SELECT a.attname, format_type(a.atttypid, NULL) FROM pg_attribute a WHERE "
                    "a.attrelid = to_regclass(?) AND a.attnum > 0 AND NOT a.attisdropped ORDER BY "
                    "a.attnum",
                    {Lower(table)})
             .rows)
        out.push_back({sql::AsText(r[0]), sql::AsText(r[1])});
    return out;
}

// SQLite keeps a decimal of up to 15 digits as a REAL and a date as its text; each value is
// handed over as text and cast by the server to its column's type, which reads it exactly.
sql::Value Carried(const sql::Value& v, const TargetColumn& column) {
    if (sql::IsNull(v)) return v;
    std::string text = sql::AsText(v);
    bool dated = column.type == "date" || column.type.starts_with("time");
    if (dated && text.empty()) return sql::Null{};
    return text;
}

void CopyTable(sql::Connection& from, sql::Connection& to, const std::string& table) {
    const std::vector<TargetColumn> target = TargetColumns(to, table);
    if (target.empty())
        throw std::runtime_error("The server's schema has no table " + table +
                                 "; nothing was copied");
    std::unique_ptr<sql::Cursor> rows = from.Query("SELECT * FROM " + sql::QuotedName(table));
    // Source columns by position in the target; a column the target lacks would lose data.
    std::vector<const TargetColumn*> placed;
    for (const std::string& c : rows->Columns()) {
        auto it = std::find_if(target.begin(), target.end(),
                               [&](const TargetColumn& t) { return t.name == Lower(c); });
        if (it == target.end())
            throw std::runtime_error("The server's table " + table + " has no column " + c +
                                     "; nothing was copied");
        placed.push_back(&*it);
    }
    std::string insert = "INSERT INTO " + sql::QuotedName(Lower(table)) + " (";
    std::string values;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        insert += (i ? ", " : "") + sql::QuotedName(placed[i]->name);
        values += std::string(i ? ", " : "") + "cast(cast(? as text) as " + placed[i]->type + ")";
    }
    insert += ") VALUES (" + values + ")";
    sql::Row row;
    std::vector<sql::Value> params(placed.size());
    while (rows->Next(row)) {
        for (std::size_t i = 0; i < placed.size(); ++i) params[i] = Carried(row[i], *placed[i]);
        to.Execute(insert, params);
    }
}

}  // namespace

int CopyCommand(const std::vector<std::string>& args) {
    std::string fromPath, toAddress;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a != "--from" && a != "--to") throw std::invalid_argument("unknown option " + a);
        if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
        (a == "--from" ? fromPath : toAddress) = args[++i];
    }
    if (fromPath.empty() || toAddress.empty())
        throw std::invalid_argument("copy needs --from FILE.db and --to postgresql://...");
    if (sql::IsServerAddress(fromPath) || !std::filesystem::is_regular_file(fromPath))
        throw std::invalid_argument("no database file " + fromPath);
    if (!sql::IsServerAddress(toAddress))
        throw std::invalid_argument("--to takes a server address (postgresql://user@host/db)");
    if (HasDatabase(toAddress))
        throw std::runtime_error(
            "The target database already holds the tables; copy only into "
            "an empty database");

    auto from = sql::OpenSqlite(fromPath);
    auto to = sql::Open(toAddress);
    const auto counts = database::RowCounts(*from);
    std::int64_t total = 0;
    sql::InTransaction(*to, [&] {
        database::CreateSchema(*to);
        rights::CreateSchema(*to);
        for (const std::string& table : SourceTables(*from)) CopyTable(*from, *to, table);
        if (database::RowCounts(*to) != counts)
            throw std::runtime_error(
                "The row counts of the copy differ from the file's; nothing "
                "was copied");
    });
    for (const auto& [table, rows] : counts) total += rows;
    std::printf("copied %s to %s: %lld rows\n", fromPath.c_str(), to->DatabaseName().c_str(),
                static_cast<long long>(total));
    return 0;
}

}  // namespace host
