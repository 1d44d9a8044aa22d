// Password reading, sign-in and the login globals.
#include "host/Login.h"

#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/values/Date.h"
#include "suite/database/Demo.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/TRANSLATORCLASS.h"
#include "suite/rights/Rights.h"

namespace host {
namespace {

// Takes a user from a typed login to a filled set of FENTU login globals. ReadPassword finds the
// password, SignInUser checks it and sets the current user and language, and FillLoginGlobals
// reads the login's sites, entities and period and writes them to GLO, which DescribeLogin reads
// back as one line. The steps belong in that order: FillLoginGlobals checks that the login exists
// but not its password, so its caller must have signed the user in already.
std::vector<std::string> Texts(sql::Connection& conn, std::string_view statement,
                               const std::string& login) {
    std::vector<std::string> out;
    for (const sql::Row& row : conn.Execute(statement, {sql::Value(login)}).rows)
        out.push_back(sql::AsText(row.at(0)));
    return out;
}

// The comparison is exact, so a choice typed as "s1" does not match an allowed "S1".
bool Contains(const std::vector<std::string>& list, std::string_view value) {
    for (const auto& v : list)
        if (v == value) return true;
    return false;
}

std::string Joined(const std::vector<std::string>& list) {
    std::string out;
    for (const auto& v : list) out += (out.empty() ? "" : ", ") + v;
    return out;
}

// Settles one choice against the login's list. The empty test comes first because front() needs an
// element; FillLoginGlobals also relies on it later, when it takes front() and back() of the same
// lists.
std::string Pick(const std::vector<std::string>& allowed, const std::optional<std::string>& chosen,
                 const std::string& login, const char* what) {
    if (allowed.empty())
        throw std::invalid_argument("Login " + login + " has no " + what +
                                    "; a supervisor must assign one first.");
    // The queries sort by ID, so the default is the lowest ID: S1 out of S1, S2 and S4.
    if (!chosen) return allowed.front();
    if (!Contains(allowed, *chosen))
        throw std::invalid_argument(std::string(what) + " " + *chosen + " is not open to login " +
                                    login + " (" + Joined(allowed) + ").");
    return *chosen;
}

std::int32_t PickPeriod(sql::Connection& conn, const std::optional<std::int32_t>& chosen) {
    // A period named by the caller only has to exist; INStatus and the dates matter only when the
    // period is picked here.
    if (chosen) {
        if (sql::IsNull(conn.Scalar("SELECT PeriodID FROM ZQPERIOD WHERE PeriodID = ?",
                                    {sql::Value(std::int64_t{*chosen})})))
            throw std::invalid_argument("Period " + std::to_string(*chosen) + " does not exist.");
        return *chosen;
    }
    // The date is read once and bound twice, so both comparisons use the same day even when the
    // call runs across midnight.
    const sql::Value today{values::Date::Today()};
    // Both end dates count as inside the period, and min settles an overlap in favour of the
    // lowest PeriodID. An aggregate over no rows yields NULL, hence the IsNull tests instead of a
    // test for rows.
    sql::Value p = conn.Scalar(
        "SELECT min(PeriodID) FROM ZQPERIOD WHERE INStatus = 0 AND StartDate <= ? AND EndDate >= ?",
        {today, today});
    if (sql::IsNull(p)) p = conn.Scalar("SELECT max(PeriodID) FROM ZQPERIOD WHERE INStatus = 0");
    if (sql::IsNull(p))
        throw std::invalid_argument("No accounting period is open; name one with --period.");
    return static_cast<std::int32_t>(sql::AsInt(p));
}

}  // namespace

// A named file takes precedence over the variable. If its first line is empty the call fails and
// does not fall back to the variable.
std::string ReadPassword(const std::optional<std::string>& passwordFile) {
    std::string password;
    if (passwordFile) {
        std::ifstream in(*passwordFile);
        if (!in)
            throw std::runtime_error("The password file " + *passwordFile + " cannot be read.");
        std::getline(in, password);
        // getline drops the line feed but keeps the carriage return of a file with Windows line
        // ends, so "abc\r" becomes "abc". Spaces stay, as they may belong to the password.
        while (!password.empty() && (password.back() == '\r' || password.back() == '\n'))
            password.pop_back();
    } else if (const char* env = std::getenv(kPasswordVariable)) {
        password = env;
    }
    if (password.empty())
        throw std::runtime_error(std::string("No password given: set ") + kPasswordVariable +
                                 " or name a file with --password-file FILE (passwords are never "
                                 "taken from the command line).");
    return password;
}

void SignInUser(sql::Connection& conn, std::string_view login, std::string_view password) {
    // Throwing here, before anything is set, leaves the previous current user and language in
    // place after a refused sign-in.
    if (!rights::SignIn(conn, login, password)) throw LoginRefused();
    rights::SetCurrentUser(login);
    // The windows speak the user's language, as they do in the browser.
    const auto user = rights::FindUser(conn, rights::NormalLogin(login));
    // English is the fallback, both for any other language and when no user record is found.
    FENTU::SetUserLanguage(user && user->language == rights::Language::Indonesian
                               ? FENTU::Language::Indonesian
                               : FENTU::Language::English);
}

void FillLoginGlobals(sql::Connection& conn, const LoginChoice& choice, std::string_view dsn) {
    using FENTU::GLO;
    const std::string login = rights::NormalLogin(choice.login);
    const std::optional<rights::User> user = rights::FindUser(conn, login);
    if (!user) throw LoginRefused();

    // Everything is read and checked before the first global changes.
    const auto sites =
        Texts(conn, "SELECT SiteID FROM LOGINSITES WHERE LoginID = ? ORDER BY SiteID", login);
    const auto entities = Texts(
        conn, "SELECT EntityID FROM LOGINENTITIES WHERE LoginID = ? ORDER BY EntityID", login);
    const std::string site = Pick(sites, choice.site, login, "site");
    const std::string entity = Pick(entities, choice.entity, login, "entity");
    const std::int32_t period = PickPeriod(conn, choice.period);

    std::optional<database::DemoLogin> demo;
    // Only these two logins have demo settings to look up; the others leave demo empty, which also
    // decides the branches below.
    if (login == "ADMIN" || login == "CLERK") demo = database::DemoLoginFor(login);
    std::int32_t range1 = 0, range2 = 0;
    if (demo) {
        range1 = demo->RANGE1, range2 = demo->RANGE2;
    } else {
        // Other logins get the full span of item groups: with groups 3, 5 and 9 the range is 3 to
        // 9.
        const sql::Result r =
            conn.Execute("SELECT min(ItemGroupID), max(ItemGroupID) FROM INITEMGROUP");
        if (!r.rows.empty()) {
            range1 = static_cast<std::int32_t>(sql::AsInt(r.rows[0].at(0)));
            range2 = static_cast<std::int32_t>(sql::AsInt(r.rows[0].at(1)));
        }
    }

    GLO.CURRENTLOGIN = values::String<12>(login);
    GLO.LOGIN = values::String<12>(login);
    GLO.CURRENTUSERGROUP = values::CString<21>(user->group);
    GLO.CURRENTSITEID = values::CString<11>(site);
    // The range comes from the whole sorted list, not from the choice: with S1, S2 and S4 allowed
    // and S2 chosen, the current site is S2 and the range stays S1 to S4.
    GLO.SITEID1 = values::CString<11>(sites.front());
    GLO.SITEID2 = values::CString<11>(sites.back());
    GLO.CURRENTENTITYID = values::CString<11>(entity);
    GLO.ENTITY1 = values::CString<11>(entities.front());
    GLO.ENTITY2 = values::CString<11>(entities.back());
    GLO.CURRENTPERIOD = period;
    GLO.RANGE1 = range1;
    GLO.RANGE2 = range2;
    // For a login without demo settings this function leaves these globals at the values they
    // already hold.
    if (demo) {
        GLO.CCY1 = values::String<3>(demo->CCY1);
        GLO.CCY2 = values::String<3>(demo->CCY2);
        GLO.CALCULATENETSTOCK = demo->CALCULATENETSTOCK;
        GLO.LOCATIONID_IS_PROJECTID = demo->LOCATIONID_IS_PROJECTID;
        GLO.CALCITEMCONVERTION = demo->CALCITEMCONVERTION;
        GLO.CALCCOSTSIMULATION = demo->CALCCOSTSIMULATION;
        GLO.IMMEDIATEAPPROVE = demo->IMMEDIATEAPPROVE;
        GLO.PRODUCTIONBC = demo->PRODUCTIONBC;
        GLO.PRODBUDGETBC = demo->PRODBUDGETBC;
        GLO.INTRTYPE = values::String<5>(demo->INTRTYPE);
    }
    // On a server the report engine logs on with the connection's own database and user; its
    // password stays with libpq (environment or password file) and never enters a global.
    const std::string database = conn.DatabaseName(), dbUser = conn.UserName();
    // The connection's own names win; dsn and the login stand in only where the connection reports
    // an empty name.
    GLO.DSN = values::String<40>(database.empty() ? std::string(dsn) : database);
    GLO.UID = values::String<20>(dbUser.empty() ? std::string(login) : dbUser);
    // An SQLite file has no logon password; the sign-in password is never kept.
    GLO.PWD = FENTU::Secret<20>();
}

std::string DescribeLogin() {
    using FENTU::GLO;
    // Built from the globals and not from the choices, so it shows what was really applied,
    // defaults included. Call it after FillLoginGlobals.
    return "login " + std::string(GLO.CURRENTLOGIN.Get().SqlText()) + ": site " +
           GLO.CURRENTSITEID.Get().Str() + " (" + GLO.SITEID1.Get().Str() + ".." +
           GLO.SITEID2.Get().Str() + "), entity " + GLO.CURRENTENTITYID.Get().Str() + " (" +
           GLO.ENTITY1.Get().Str() + ".." + GLO.ENTITY2.Get().Str() + "), period " +
           std::to_string(GLO.CURRENTPERIOD.Get()) + ", group " + GLO.CURRENTUSERGROUP.Get().Str();
}

}  // namespace host
