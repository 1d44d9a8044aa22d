// The demo data set of the host's "init --demo": master data, periods around today, a few
// documents, orders and counts, and the login values of the two demo logins. Passwords and
// users are not this file's; the schema is Schema.h's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sql/Connection.h"
#include "platform/values/Date.h"

namespace database {

// Periods are numbered year * 100 + month ("202603"); the demo's periods are the month before
// `today` (closed), the month of `today` (the open current period) and the month after.
std::int32_t PeriodOf(values::Date day);

// The values of FENTU's login globals for a demo login, named as the globals are (GLO:LOGIN
// takes the login too).
struct DemoLogin {
    std::string CURRENTLOGIN;
    std::string CURRENTSITEID;
    std::string CURRENTENTITYID;
    std::int32_t CURRENTPERIOD = 0;
    std::string CURRENTUSERGROUP;
    std::string SITEID1, SITEID2;
    std::string ENTITY1, ENTITY2;
    std::int32_t RANGE1 = 0, RANGE2 = 0;
    std::string CCY1, CCY2;
    std::int16_t CALCULATENETSTOCK = 0;
    std::int16_t LOCATIONID_IS_PROJECTID = 0;
    std::int16_t CALCITEMCONVERTION = 0;
    std::int16_t CALCCOSTSIMULATION = 0;
    std::int16_t IMMEDIATEAPPROVE = 0;
    std::uint8_t PRODUCTIONBC = 0;
    std::uint8_t PRODBUDGETBC = 0;
    std::string INTRTYPE;
};

// "ADMIN" (both sites and entities, every transaction type) or "CLERK" (site S1, entity E1,
// a few types), any case. Throws std::invalid_argument for any other login.
DemoLogin DemoLoginFor(std::string_view login, values::Date today = values::Date::Today());

// Loads the demo data into a database whose schema exists and that holds no items yet, in one
// transaction. Throws std::runtime_error (and changes nothing) when the database already holds
// data, sql::SqlError when a statement fails.
void LoadDemoData(sql::Connection& conn, values::Date today = values::Date::Today());

}  // namespace database
