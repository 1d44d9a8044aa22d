// Runs the DDL of the data model: tables from their descriptions, then the views, which read
// the tables. The statements themselves come from platform/data (tables) and Views.cpp (views).
#include "suite/database/Schema.h"

#include <stdexcept>
#include <string>

#include "platform/data/Ddl.h"
#include "platform/sql/Literal.h"
#include "suite/database/ServerFunctions.h"
#include "suite/database/Views.h"
#include "suite/tables/Registry.h"

namespace database {
namespace {

bool IsTable(const data::TableDesc& t) { return !t.isView && t.aliasOf.empty(); }

// PostgreSQL: texts are citext (the extension ships with the server and may be created by the
// database's owner); views are dropped together first, since one view may read another; the
// functions that statements call inside their conditions are the server's own.
void CreatePostgresSchema(sql::Connection& conn) {
    sql::InTransaction(conn, [&] {
        if (sql::IsNull(conn.Scalar("select 1 from pg_extension where extname = 'citext'")))
            conn.Execute("CREATE EXTENSION IF NOT EXISTS citext");
        for (const data::TableDesc* t : tables::AllTables())
            if (IsTable(*t))
                for (const std::string& statement : data::PostgresDdl(*t)) conn.Execute(statement);
        for (const std::string& statement : IntegrityDdl()) conn.Execute(statement);
        // Every posting rewrites the quantity of the layers it takes from, most of them carried
        // into the period by the same posting: room left on their pages lets the server write
        // the new version beside the old one, without new index entries.
        conn.Execute("ALTER TABLE INFIFOBalance SET (fillfactor = 80)");
        for (const data::TableDesc* t : tables::AllTables())
            if (t->isView)
                conn.Execute("DROP VIEW IF EXISTS " + sql::QuotedName(t->sqlName) + " CASCADE");
        for (const data::TableDesc* t : tables::AllTables())
            if (t->isView) conn.Execute(ViewSql(t->name));
        CreateServerFunctions(conn);
    });
}

}  // namespace

// What the tables' own keys cannot say. A document number is one document's: a numbered
// document of a site and type is unique even when two users store the same typed number at
// once; drafts without a number yet are many.
std::vector<std::string> IntegrityDdl() {
    return {
        "CREATE UNIQUE INDEX IF NOT EXISTS INTransHdr_SiteTypeNo ON INTransHdr (SiteID, TRType, "
        "TrNo) WHERE TrNo IS NOT NULL AND TrNo <> ''",
    };
}

void CreateSchema(sql::Connection& conn) {
    if (conn.Backend() == "postgresql") return CreatePostgresSchema(conn);
    if (conn.Backend() != "sqlite")
        throw std::runtime_error("No schema for database backend " + std::string(conn.Backend()));
    sql::InTransaction(conn, [&] {
        for (const data::TableDesc* t : tables::AllTables())
            if (IsTable(*t))
                for (const std::string& statement : data::SqliteDdl(*t)) conn.Execute(statement);
        for (const std::string& statement : IntegrityDdl()) conn.Execute(statement);
        for (const data::TableDesc* t : tables::AllTables()) {
            if (!t->isView) continue;
            conn.Execute("DROP VIEW IF EXISTS " + sql::QuotedName(t->sqlName));
            conn.Execute(ViewSql(t->name));
        }
    });
}

std::vector<std::string> MissingTables(sql::Connection& conn) {
    std::vector<std::string> out;
    for (const data::TableDesc* t : tables::AllTables()) {
        if (!IsTable(*t)) continue;
        try {
            conn.Execute("SELECT 1 FROM " + sql::QuotedName(t->sqlName) + " WHERE 0 = 1");
        } catch (const sql::SqlError& e) {
            if (e.Busy()) throw;
            out.emplace_back(t->sqlName);
        }
    }
    return out;
}

std::vector<std::pair<std::string, std::int64_t>> RowCounts(sql::Connection& conn) {
    std::vector<std::pair<std::string, std::int64_t>> out;
    for (const data::TableDesc* t : tables::AllTables())
        if (IsTable(*t))
            out.emplace_back(
                std::string(t->name),
                sql::AsInt(conn.Scalar("SELECT count(*) FROM " + sql::QuotedName(t->sqlName))));
    return out;
}

}  // namespace database
