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
        // The report functions over ZQ_ReportID: the file and the label of a report identifier
        // ('' when it is unknown), and whether it may be printed (use 2) or previewed (use 3);
        // a void document of the inventory application is not printed any more.
        "CREATE OR REPLACE FUNCTION zq_callreportid(id anyelement) RETURNS text LANGUAGE sql "
        "STABLE AS 'SELECT coalesce((SELECT reportfile::text FROM zq_reportid WHERE reportid = "
        "rtrim(id::text)::citext), '''')'",
        "CREATE OR REPLACE FUNCTION zq_labelreportid(id anyelement) RETURNS text LANGUAGE sql "
        "STABLE AS 'SELECT coalesce((SELECT label::text FROM zq_reportid WHERE reportid = "
        "rtrim(id::text)::citext), '''')'",
        "CREATE OR REPLACE FUNCTION zq_permissionreportid(id anyelement, trno text, app text, "
        "use integer) RETURNS integer LANGUAGE sql STABLE AS '"
        "SELECT CASE WHEN use NOT IN (2, 3) OR coalesce((SELECT permission FROM zq_reportid "
        "WHERE reportid = rtrim(id::text)::citext), 0) <> 1 THEN 0 "
        "WHEN use = 2 AND rtrim(app) = ''IN'' AND EXISTS (SELECT 1 FROM intranshdr WHERE trno "
        "= rtrim(zq_permissionreportid.trno)::citext AND void_ = 1) THEN 0 ELSE 1 END'",
    };
    return defs;
}

}  // namespace

void CreateServerFunctions(sql::Connection& conn) {
    for (const std::string& def : Definitions()) conn.Execute(def);
}

}  // namespace database
