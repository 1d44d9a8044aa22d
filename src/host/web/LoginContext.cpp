// The login's sites, entities and periods, the check of a picked context, and the login globals
// it sets. Every value reaches SQL as a bound parameter.
#include "host/web/LoginContext.h"

#include <algorithm>

#include "platform/values/Date.h"
#include "suite/fentu/Globals.h"

namespace host::web {
namespace {

using nlohmann::json;

// Works on its own copy and strips spaces only, not tabs; a text of nothing but spaces becomes
// empty. The ids need this because Has compares them exactly with what the page sends back.
std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    return s;
}

// Any status other than 1 and 2 counts as open. The default period and the page's "closed" flag
// both use this test, so they cannot disagree.
bool Closed(int status) { return status == 1 || status == 2; }

// Works for any element type with an id that compares with a string. The comparison is exact,
// including letter case.
template <class T>
bool Has(const std::vector<T>& list, const std::string& id) {
    return std::any_of(list.begin(), list.end(), [&](const T& c) { return c.id == id; });
}

}  // namespace

// Reads the three lists with one query each. A login without sites or entities is no error here:
// the list stays empty and ReadContext turns that into a message. Keep the ORDER BY clauses, since
// ReadContext takes the ends of the site and entity lists as ranges.
LoginChoices ChoicesFor(sql::Connection& conn, const std::string& login) {
    LoginChoices out;
    const sql::Value who[] = {login};
    for (const auto& row :
         conn.Execute("SELECT SiteID FROM LoginSites WHERE LoginID = ? ORDER BY SiteID", who).rows)
        out.sites.push_back({Trimmed(sql::AsText(row[0])), {}});
    // The left join keeps an assigned entity that has no ZQEntity row; an inner join would drop it
    // from the login's choices.
    for (const auto& row : conn.Execute("SELECT l.EntityID, e.Description FROM LoginEntities l "
                                        "LEFT JOIN ZQEntity e ON e.EntityID = l.EntityID "
                                        "WHERE l.LoginID = ? ORDER BY l.EntityID",
                                        who)
                               .rows)
        out.entities.push_back({Trimmed(sql::AsText(row[0])), Trimmed(sql::AsText(row[1]))});

    // Read once, so that all periods are measured against the same day even if midnight passes
    // during the loop.
    const values::Date today = values::Date::Today();
    std::int32_t holdingToday = 0, lastOpen = 0;
    for (const auto& row : conn.Execute("SELECT PeriodID, Description, StartDate, EndDate, "
                                        "INStatus FROM ZQPeriod ORDER BY PeriodID")
                               .rows) {
        PeriodChoice p{static_cast<std::int32_t>(sql::AsInt(row[0])), Trimmed(sql::AsText(row[1])),
                       static_cast<int>(sql::AsInt(row[4]))};
        const values::Date start = sql::AsDate(row[2]), end = sql::AsDate(row[3]);
        // Both end dates belong to the period, and a period lacking either date is passed over.
        // Rows come in id order, so where periods overlap the highest id wins.
        if (!start.IsNull() && !end.IsNull() && start <= today && today <= end) holdingToday = p.id;
        if (!Closed(p.status)) lastOpen = p.id;
        // The move comes last because the tests above still read p.
        out.periods.push_back(std::move(p));
    }
    // Zero stands for none found. With period 1 closed and 2 and 3 open, the result is 3 when none
    // holds today, but 1 when period 1 does: the date goes before the status.
    out.defaultPeriod = holdingToday ? holdingToday : lastOpen;
    return out;
}

json ChoicesJson(const LoginChoices& c) {
    json sites = json::array(), entities = json::array(), periods = json::array();
    for (const auto& s : c.sites) sites.push_back({{"id", s.id}});
    for (const auto& e : c.entities)
        entities.push_back({{"id", e.id}, {"description", e.description}});
    for (const auto& p : c.periods)
        periods.push_back(
            {{"id", p.id}, {"description", p.description}, {"closed", Closed(p.status)}});
    return {{"sites", std::move(sites)},
            {"entities", std::move(entities)},
            {"periods", std::move(periods)},
            {"defaultPeriod", c.defaultPeriod}};
}

// Returns the message for the first check that fails, or nullopt on success. The caller must have
// set out.login, which two messages quote. The other fields of out are written only after all
// checks pass, so a refused choice leaves the context as it was; login and group are never changed
// here.
std::optional<std::string> ReadContext(const json& in, const LoginChoices& choices,
                                       LoginContext& out) {
    if (!in.is_object()) return "Choose a site, an entity and a period.";
    // A missing field or one that is not a string reads as empty, which leads to a "Choose"
    // message instead of a JSON exception.
    auto text = [&](const char* name) {
        const auto it = in.find(name);
        return it != in.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    const std::string site = text("site"), entity = text("entity");
    // The empty lists are tested before the picks, so a login with nothing assigned is told so and
    // not asked to choose.
    if (choices.sites.empty()) return "No site is assigned to login " + out.login + ".";
    if (choices.entities.empty()) return "No entity is assigned to login " + out.login + ".";
    if (site.empty()) return "Choose a site.";
    if (!Has(choices.sites, site)) return "Site " + site + " is not assigned to this login.";
    if (entity.empty()) return "Choose an entity.";
    if (!Has(choices.entities, entity))
        return "Entity " + entity + " is not assigned to this login.";
    const auto period = in.find("period");
    if (period == in.end() || !period->is_number_integer()) return "Choose a period.";
    // Compared in 64 bits and narrowed only after a match. Narrowed first, 4294967297 would become
    // 1 and could pass as period 1.
    const auto p = period->get<std::int64_t>();
    if (std::none_of(choices.periods.begin(), choices.periods.end(),
                     [&](const PeriodChoice& c) { return c.id == p; }))
        return "Period " + std::to_string(p) + " does not exist.";

    out.site = site;
    out.entity = entity;
    out.period = static_cast<std::int32_t>(p);
    // Lists come sorted by id, so the ends of each list are the range.
    out.site1 = choices.sites.front().id;
    out.site2 = choices.sites.back().id;
    out.entity1 = choices.entities.front().id;
    out.entity2 = choices.entities.back().id;
    return std::nullopt;
}

// Only copies, without checks, so pass a context that ReadContext has accepted and whose login and
// group the caller has filled.
void ApplyLoginGlobals(const LoginContext& c) {
    using FENTU::GLO;
    GLO.CURRENTLOGIN = values::String<12>(c.login);
    GLO.LOGIN = values::String<12>(c.login);
    GLO.CURRENTSITEID = values::CString<11>(c.site);
    GLO.CURRENTENTITYID = values::CString<11>(c.entity);
    GLO.CURRENTPERIOD = c.period;
    GLO.CURRENTUSERGROUP = values::CString<21>(c.group);
    GLO.SITEID1 = values::CString<11>(c.site1);
    GLO.SITEID2 = values::CString<11>(c.site2);
    GLO.ENTITY1 = values::CString<11>(c.entity1);
    GLO.ENTITY2 = values::CString<11>(c.entity2);
}

}  // namespace host::web
