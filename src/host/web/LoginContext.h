// What a signed-in user picks before the menu: the site, entity and period the suite's login
// globals need, offered from the login's own rows (LoginSites, LoginEntities) and the periods
// (ZQPeriod), and the default filling of FENTU's login globals from the choice. Sign-in itself is
// the rights library's; the window menu is Menu.h's.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/sql/Connection.h"

namespace host::web {

struct Choice {
    std::string id;
    std::string description;
};

struct PeriodChoice {
    std::int32_t id = 0;
    std::string description;
    int status = 0;  // INStatus: 1 and 2 are closed
};

struct LoginChoices {
    std::vector<Choice> sites;     // the login's, by id
    std::vector<Choice> entities;  // the login's, by id, with the entity's description
    std::vector<PeriodChoice> periods;
    std::int32_t defaultPeriod = 0;  // the period holding today, else the last open one
};

// Throws sql::SqlError when the tables cannot be read.
LoginChoices ChoicesFor(sql::Connection& conn, const std::string& login);
nlohmann::json ChoicesJson(const LoginChoices& choices);

// The login context a session runs in.
struct LoginContext {
    std::string login;  // as the rights library keeps it (upper case)
    std::string site;
    std::string entity;
    std::int32_t period = 0;
    std::string group;  // the user's group in the rights library
    // The ranges the login may see: its lowest to its highest site and entity.
    std::string site1, site2, entity1, entity2;
};

// Reads {"site", "entity", "period"} and checks each against the login's choices; the user's
// message when something is missing or not the login's.
std::optional<std::string> ReadContext(const nlohmann::json& in, const LoginChoices& choices,
                                       LoginContext& out);

// Sets FENTU's login globals of this process from the context (current login, site, entity,
// period, user group, site and entity ranges). What else a host fills at login is the host's.
void ApplyLoginGlobals(const LoginContext& context);

}  // namespace host::web
