// PL/pgSQL forms of the scalar functions used inside statements. Each keeps the arguments and
// result of the C++ routine of the same name; a top-level "select DBA.F(...)" of a function not
// listed here runs the C++ routine in the program.
#include "suite/database/ServerFunctions.h"

#include <string>
#include <vector>

namespace database {
namespace {

// Bodies are quoted strings, so the statement translator leaves them as written; the server
// resolves their table names by the search path at each call, as the program's statements do.
// Arguments are texts: citext and other values reach them by the server's implicit casts.
const std::vector<std::string>& Definitions() {
    static const std::vector<std::string> defs = {
        // round() of a REAL, as the other backend has it: the routines' arithmetic is written
        // once for both, and a division by a REAL column is a REAL there.
        "CREATE OR REPLACE FUNCTION round(value double precision, places integer) RETURNS "
        "numeric LANGUAGE sql IMMUTABLE AS 'SELECT round(value::numeric, places)'",
        // Whether the login may work at the site and entity: 1 or 0, and 0 for an empty or null
        // argument (trailing blanks of a padded buffer do not count).
        "CREATE OR REPLACE FUNCTION in_checksiteentity(site text, entity text, login text) "
        "RETURNS integer LANGUAGE sql STABLE AS '"
        "SELECT CASE WHEN coalesce(rtrim(site), '''') = '''' OR coalesce(rtrim(entity), '''') = "
        "'''' OR coalesce(rtrim(login), '''') = '''' THEN 0 "
        "WHEN EXISTS (SELECT 1 FROM loginsites WHERE loginid = rtrim(login)::citext AND siteid = "
        "rtrim(site)::citext) AND EXISTS (SELECT 1 FROM loginentities WHERE loginid = "
        "rtrim(login)::citext AND entityid = rtrim(entity)::citext) THEN 1 ELSE 0 END'",
    };
    return defs;
}

}  // namespace

void CreateServerFunctions(sql::Connection& conn) {
    for (const std::string& def : Definitions()) conn.Execute(def);
}

}  // namespace database
