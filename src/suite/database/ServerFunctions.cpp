// PL/pgSQL forms of the scalar functions that only read: statements may call them anywhere
// (inside a condition, once per row). Each keeps the arguments, result and messages of the C++
// routine of the same name, which the other backend runs. A top-level "select DBA.F(...)" of a
// function not listed here (those that write, and the costing checks, which statements call only
// alone) runs the C++ routine in the program.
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
        // The book balance of an item at a location on a date: the EndQty of its latest balance
        // row whose period starts on or before the date, to 4 places; 0 without one.
        "CREATE OR REPLACE FUNCTION get_balanceqty(item text, loc text, at date) RETURNS numeric "
        "LANGUAGE plpgsql STABLE AS '"
        "BEGIN IF at IS NULL THEN RAISE EXCEPTION ''Get_BalanceQty: the balance date is "
        "missing''; END IF; "
        "RETURN round(coalesce((SELECT b.endqty FROM initembalance b WHERE b.itemid = "
        "rtrim(item)::citext AND b.locationid = rtrim(loc)::citext AND b.periodid = (SELECT "
        "max(b2.periodid) FROM initembalance b2 JOIN zqperiod p ON p.periodid = b2.periodid "
        "WHERE b2.itemid = rtrim(item)::citext AND b2.locationid = rtrim(loc)::citext AND "
        "p.startdate <= at)), 0), 4); END'",
        // That balance in the item's second unit: q x factor(inventory unit) / factor(Unit2) to
        // 4 places, the balance itself when both units are one, 0 without a second unit.
        "CREATE OR REPLACE FUNCTION get_balanceqty2(item text, loc text, at date) RETURNS "
        "numeric LANGUAGE plpgsql STABLE AS '"
        "DECLARE q numeric; BEGIN IF at IS NULL THEN RAISE EXCEPTION ''Get_BalanceQty2: the "
        "balance date is missing''; END IF; q := get_balanceqty(item, loc, at); "
        "RETURN coalesce((SELECT CASE WHEN coalesce(i.unit2, '''') = '''' THEN 0 WHEN i.unit2 = "
        "i.inventory_unit THEN q WHEN fi.factor IS NULL OR coalesce(f2.factor, 0) = 0 THEN 0 "
        "ELSE round(1.0 * q * fi.factor / f2.factor, 4) END FROM initem i LEFT JOIN "
        "inunitsetdtl fi ON fi.unitsetid = i.unitsetid AND fi.unitid = i.inventory_unit LEFT "
        "JOIN inunitsetdtl f2 ON f2.unitsetid = i.unitsetid AND f2.unitid = i.unit2 WHERE "
        "i.itemid = rtrim(item)::citext), 0); END'",
        // The quantity of one unit of a unit set in another; a unit outside the set is an error.
        "CREATE OR REPLACE FUNCTION unit_conv(unitset text, fromunit text, tounit text, qty "
        "numeric) RETURNS numeric LANGUAGE plpgsql STABLE AS '"
        "DECLARE f numeric; t numeric; BEGIN "
        "IF rtrim(fromunit) = rtrim(tounit) THEN RETURN qty; END IF; "
        "SELECT factor INTO f FROM inunitsetdtl WHERE unitsetid = rtrim(unitset)::citext AND "
        "unitid = rtrim(fromunit)::citext; "
        "IF coalesce(f, 0) = 0 THEN RAISE EXCEPTION ''Unit % is not in unit set %.'', "
        "rtrim(fromunit), rtrim(unitset); END IF; "
        "SELECT factor INTO t FROM inunitsetdtl WHERE unitsetid = rtrim(unitset)::citext AND "
        "unitid = rtrim(tounit)::citext; "
        "IF coalesce(t, 0) = 0 THEN RAISE EXCEPTION ''Unit % is not in unit set %.'', "
        "rtrim(tounit), rtrim(unitset); END IF; "
        "RETURN round(1.0 * qty * f / t, 4); END'",
        // The standard cost of an item on a date: the latest cost valid from then, else the
        // item's own, to 4 places.
        "CREATE OR REPLACE FUNCTION getstdcost(item text, at date) RETURNS numeric LANGUAGE sql "
        "STABLE AS 'SELECT round(coalesce((SELECT s.stdcost FROM initemstdcost s WHERE "
        "s.itemid = rtrim(item)::citext AND s.validfrom <= at ORDER BY s.validfrom DESC LIMIT "
        "1), (SELECT sc.stdcost FROM initem sc WHERE sc.itemid = rtrim(item)::citext), 0), 4)'",
        // 1 when taking away what the line receives would leave one of its lots below zero,
        // counting the lot movements of every other line of a non-void, non-budget document.
        "CREATE OR REPLACE FUNCTION in_checknegativelot(site text, sys integer, line integer) "
        "RETURNS integer LANGUAGE sql STABLE AS 'SELECT CASE WHEN EXISTS (SELECT 1 FROM "
        "intranslot l JOIN intransdtl d ON d.siteid = l.siteid AND d.sys = l.sys AND d.lineno "
        "= l.lineno WHERE l.siteid = rtrim(site)::citext AND l.sys = in_checknegativelot.sys "
        "AND l.lineno = line AND d.transcode IN (5, 7) AND coalesce((SELECT sum(CASE WHEN "
        "od.transcode IN (5, 7) THEN ol.qty WHEN od.transcode IN (6, 8) THEN -ol.qty ELSE 0 "
        "END) FROM intranslot ol JOIN intransdtl od ON od.siteid = ol.siteid AND od.sys = "
        "ol.sys AND od.lineno = ol.lineno JOIN intranshdr oh ON oh.siteid = od.siteid AND "
        "oh.sys = od.sys LEFT JOIN zqtrtype t ON t.trtype = oh.trtype WHERE ol.lotid = l.lotid "
        "AND od.itemid = d.itemid AND od.locationid = d.locationid AND coalesce(oh.void_, 0) = "
        "0 AND coalesce(t.budget_, 0) <> 1 AND NOT (ol.siteid = l.siteid AND ol.sys = l.sys AND "
        "ol.lineno = l.lineno)), 0) < 0) THEN 1 ELSE 0 END'",
        // 1 when the lot numbering setup can form a lot number (at most 12 digits, the next
        // number within them, prefix and digits within a lot ID's 30 characters), else 0.
        "CREATE OR REPLACE FUNCTION in_checkautonumberlotid() RETURNS integer LANGUAGE sql STABLE "
        "AS 'SELECT coalesce((SELECT CASE WHEN n.digits BETWEEN 1 AND 12 AND n.nextno >= 1 AND "
        "n.nextno <= 10 ^ n.digits - 1 AND length(coalesce(rtrim(n.prefix), '''')) + n.digits "
        "<= 30 THEN 1 ELSE 0 END FROM inlotautonumber n WHERE n.id = 1), 0)'",
        // 1 when a period of [fromp, top] has no budget rate: none on its rate date (the
        // document's date when it falls after the period's start, else the start); a range
        // without periods counts as one without a rate.
        "CREATE OR REPLACE FUNCTION in_checkxrrategl(at date, journaltype text, fromp integer, "
        "top integer) RETURNS integer LANGUAGE sql STABLE AS '"
        "SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM zqperiod p WHERE p.periodid BETWEEN fromp AND "
        "top) THEN CASE WHEN coalesce(fromp, 0) <> 0 THEN 1 ELSE 0 END "
        "WHEN EXISTS (SELECT 1 FROM zqperiod p CROSS JOIN LATERAL (SELECT CASE WHEN at IS NOT "
        "NULL AND p.startdate < at THEN at ELSE p.startdate END AS d) r WHERE p.periodid BETWEEN "
        "fromp AND top AND NOT EXISTS (SELECT 1 FROM zqxrperiod x WHERE x.date1 <= r.d AND "
        "x.date2 >= r.d AND EXISTS (SELECT 1 FROM zqxrate q WHERE q.xrperiod = x.xrperiod AND "
        "q.rate > 0))) THEN 1 ELSE 0 END'",
        // The approval set row of a document of the inventory application (0 for another): the
        // row its lines were built from, else the row of its type's set whose band holds the
        // document's value.
        "CREATE OR REPLACE FUNCTION getpk_approval(site text, sys integer, app text) RETURNS "
        "integer LANGUAGE plpgsql STABLE AS '"
        "DECLARE k integer; BEGIN "
        "IF coalesce(upper(rtrim(app)), '''') <> ''IN'' THEN RETURN 0; END IF; "
        "SELECT coalesce(d.pk_, 0) INTO k FROM intransapprovalset s LEFT JOIN zqapprovalsetdtl "
        "d ON d.pk_ = s.pk_ WHERE s.siteid = rtrim(site)::citext AND s.sys = getpk_approval.sys; "
        "IF FOUND THEN RETURN k; END IF; "
        "RETURN coalesce((SELECT d.pk_ FROM intranshdr h JOIN zqtrtype t ON t.trtype = h.trtype "
        "JOIN zqapprovalsetdtl d ON d.id = t.approvalsetid CROSS JOIN (SELECT coalesce((SELECT "
        "w.totalvalue FROM vsumintransdtl2 w WHERE w.siteid = rtrim(site)::citext AND w.sys = "
        "getpk_approval.sys), 0) AS totalvalue) v WHERE h.siteid = rtrim(site)::citext AND h.sys "
        "= getpk_approval.sys AND v.totalvalue >= d.fromamount AND v.totalvalue <= d.toamount "
        "ORDER BY d.pk_ LIMIT 1), 0); END'",
        // Whether an approver of a group may approve: 1 once every line of the groups before it
        // is approved; 0 for another application.
        "CREATE OR REPLACE FUNCTION zq_allowedtoapprove(site text, sys integer, app text, "
        "approver integer, grp integer) RETURNS integer LANGUAGE sql STABLE AS '"
        "SELECT CASE WHEN coalesce(upper(rtrim(app)), '''') = ''IN'' AND EXISTS (SELECT 1 FROM "
        "intranshdrapproval a WHERE a.siteid = rtrim(site)::citext AND a.sys = "
        "zq_allowedtoapprove.sys AND a.approverno = approver AND a.groupno = grp) AND NOT EXISTS "
        "(SELECT 1 FROM intranshdrapproval b WHERE b.siteid = rtrim(site)::citext AND b.sys = "
        "zq_allowedtoapprove.sys AND b.groupno < grp AND coalesce(b.approved, 0) = 0) THEN 1 "
        "ELSE 0 END'",
        // Whether a group may unapprove: 1 while no line of the groups after it is approved; 0
        // for another application.
        "CREATE OR REPLACE FUNCTION zq_allowedtounapprove(site text, sys integer, app text, grp "
        "integer) RETURNS integer LANGUAGE sql STABLE AS '"
        "SELECT CASE WHEN coalesce(upper(rtrim(app)), '''') = ''IN'' AND NOT EXISTS (SELECT 1 "
        "FROM intranshdrapproval b WHERE b.siteid = rtrim(site)::citext AND b.sys = "
        "zq_allowedtounapprove.sys AND b.groupno > grp AND coalesce(b.approved, 0) = 1) THEN 1 "
        "ELSE 0 END'",
    };
    return defs;
}

}  // namespace

void CreateServerFunctions(sql::Connection& conn) {
    for (const std::string& def : Definitions()) conn.Execute(def);
}

}  // namespace database
