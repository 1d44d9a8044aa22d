// The site-and-entity check as one indexed existence query over the login's rows; the SQL
// function form reads its arguments as texts and answers 0 for a null.
#include "suite/database/IN_CheckSiteEntity.h"

#include <string>

#include "platform/values/Text.h"

namespace database {
namespace {

std::string_view TrimRight(std::string_view s) { return values::ClipRight(s); }

}  // namespace

int IN_CheckSiteEntity(sql::Connection& conn, std::string_view site, std::string_view entity,
                       std::string_view login) {
    site = TrimRight(site);
    entity = TrimRight(entity);
    login = TrimRight(login);
    if (site.empty() || entity.empty() || login.empty()) return 0;
    const sql::Value found = conn.Scalar(
        "select 1 where exists (select 1 from DBA.LoginSites where LoginID = ? and SiteID = ?) "
        "and exists (select 1 from DBA.LoginEntities where LoginID = ? and EntityID = ?)",
        {std::string(login), std::string(site), std::string(login), std::string(entity)});
    return sql::IsNull(found) ? 0 : 1;
}

void RegisterCheckSiteEntity(sql::Connection& conn) {
    conn.RegisterFunction(
        "IN_CheckSiteEntity", 3, [](sql::Connection& c, std::span<const sql::Value> args) {
            for (const sql::Value& a : args)
                if (sql::IsNull(a)) return sql::Value(std::int64_t{0});
            return sql::Value(std::int64_t{IN_CheckSiteEntity(
                c, sql::AsText(args[0]), sql::AsText(args[1]), sql::AsText(args[2]))});
        });
}

}  // namespace database
