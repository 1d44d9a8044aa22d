// The database function DBA.IN_CheckSiteEntity(site, entity, login): whether a login may work
// with a site and an entity, read from the logins' own rows (LoginSites, LoginEntities).
// Registered on every suite connection so that list filters call it inside their WHERE clause.
#pragma once

#include <string_view>

#include "platform/sql/Connection.h"

namespace database {

// 1 when the login (trailing blanks ignored: callers pass the whole 12-character login) has a
// LoginSites row for the site and a LoginEntities row for the entity; 0 otherwise, also for an
// empty or null argument. Driver failures surface as sql::SqlError.
int IN_CheckSiteEntity(sql::Connection& conn, std::string_view site, std::string_view entity,
                       std::string_view login);

// Registers IN_CheckSiteEntity(site, entity, login) on the connection.
void RegisterCheckSiteEntity(sql::Connection& conn);

}  // namespace database
