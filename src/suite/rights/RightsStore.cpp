// The rights tables: their descriptions and DDL, users and their password hashes, the masks per
// user and rights name, and the right-name lists. Which user is current and what the windows are
// shown is SecurityCalls' and RightsEditor's.
#include <cctype>
#include <mutex>
#include <stdexcept>

#include "platform/data/Ddl.h"
#include "platform/data/Description.h"
#include "platform/sql/Literal.h"
#include "platform/values/Text.h"
#include "suite/rights/Rights.h"
#include "suite/rights/RightsTables.h"

namespace rights {
namespace {

using data::FieldDesc;
using data::KeyDesc;
using K = data::Kind;

// ds_CloseTables in SecurityCalls.cpp resets the prefix with its own literal "SEC", so the two
// values have to stay the same.
constexpr std::string_view kDefaultPrefix = "SEC";
constexpr std::size_t kMaxPassword = 256;

// Guards prefix, which the whole process shares. Tables, SetPrefix and TablePrefix take it only
// for the moment of the copy, not while a statement runs.
std::mutex prefixMutex;
std::string prefix{kDefaultPrefix};

// The mask is DECIMAL(6,0) rather than LONG: every position up to 32 must fit, and a 32-bit signed
// column of another backend would not hold bit 31.
constexpr FieldDesc kUserFields[] = {
    {"Login", K::CSTRING, kMaxLogin + 1, 0},
    {"PasswordHash", K::CSTRING, 129, 0},
    {"Level", K::SHORT, 0, 0},
    {"UserGroup", K::CSTRING, kMaxGroup + 1, 0},
    {"Language", K::CSTRING, 11, 0},
    {"Active", K::BYTE, 0, 0},
};
// A login names one user: the statements below that filter on Login expect one row or none.
const KeyDesc kUserKeys[] = {{"KEY1", true, "Login"}};

// One row per login and rights name. ChangeMask deletes a row whose mask becomes 0, so a missing
// row means that no position is granted. With all 32 positions granted the mask is 4294967295,
// above the signed 32-bit limit of 2147483647.
constexpr FieldDesc kRightFields[] = {
    {"Login", K::CSTRING, kMaxLogin + 1, 0},
    {"RightsName", K::CSTRING, kMaxRightsName + 1, 0},
    {"Mask", K::DECIMAL, 6, 0},
};
// KEY2 is not unique because many users can hold a mask under the same rights name.
const KeyDesc kRightKeys[] = {{"KEY1", true, "Login,RightsName"}, {"KEY2", false, "RightsName"}};

constexpr FieldDesc kListFields[] = {
    {"RightsName", K::CSTRING, kMaxRightsName + 1, 0},
    {"RightList", K::CSTRING, 4096, 0},
};
// One list per rights name, which is why SaveRightList deletes the old row before it inserts the
// new one.
const KeyDesc kListKeys[] = {{"KEY1", true, "RightsName"}};

sql::Value Text(std::string_view s) { return std::string(s); }
// The 64-bit parameter lets an unsigned mask with bit 31 set, such as 2147483648, pass as a
// positive number.
sql::Value Whole(std::int64_t v) { return v; }

std::string_view TrimmedRight(std::string_view s) { return values::ClipRight(s); }

// The cast matters: a char above 127 may be negative, and std::iscntrl is undefined for negative
// values other than EOF.
bool HasControlCharacter(std::string_view s) {
    for (char c : s)
        if (std::iscntrl(static_cast<unsigned char>(c))) return true;
    return false;
}

// The normalised login, or the user's message for one that cannot be a login.
std::string CheckedLogin(std::string_view login) {
    // Normalising comes first, so the length is measured on the text that is stored and compared,
    // not on what was typed.
    std::string n = NormalLogin(login);
    if (n.empty()) throw std::invalid_argument("A user needs a login.");
    if (n.size() > kMaxLogin || HasControlCharacter(n))
        throw std::invalid_argument("\"" + n + "\" cannot be a login: at most " +
                                    std::to_string(kMaxLogin) + " printable characters.");
    return n;
}

// Returns the form in which a rights name is stored. StoredMask and RightList trim the same way
// but without the checks, so a name saved through here is found again by them.
std::string CheckedRightsName(std::string_view rightsName) {
    const std::string_view n = TrimmedRight(rightsName);
    if (n.empty()) throw std::invalid_argument("Rights need a rights name.");
    if (n.size() > kMaxRightsName || HasControlCharacter(n))
        throw std::invalid_argument("\"" + std::string(n) + "\" cannot be a rights name: at most " +
                                    std::to_string(kMaxRightsName) + " printable characters.");
    return std::string(n);
}

// Nothing is trimmed, so trailing spaces belong to the password. The limit counts bytes: 256 pass,
// 257 are refused. Callers run this before the slow hashing.
void CheckPassword(std::string_view password) {
    if (password.empty()) throw std::invalid_argument("A password cannot be empty.");
    if (password.size() > kMaxPassword)
        throw std::invalid_argument("A password may have at most " + std::to_string(kMaxPassword) +
                                    " characters.");
}

std::string_view LanguageText(Language l) {
    return l == Language::Indonesian ? "Indonesian" : "English";
}

// The inverse of LanguageText. Text other than "Indonesian", empty text included, reads as
// English, so a further language has to be added to both functions.
Language LanguageFrom(std::string_view text) {
    return text == "Indonesian" ? Language::Indonesian : Language::English;
}

// The login is compared as given, so callers pass it normalised. Inactive users count as existing,
// which keeps their logins from being used again.
bool UserExists(sql::Connection& conn, const std::string& login) {
    return !sql::IsNull(
        conn.Scalar("SELECT 1 FROM " + detail::Tables().users + " WHERE Login = ?", {Text(login)}));
}

// An UPDATE for an unknown login would change no row and report nothing, so the writers call this
// first, inside their transaction, and use the normalised login it returns.
std::string ExistingUser(sql::Connection& conn, std::string_view login) {
    std::string n = CheckedLogin(login);
    if (!UserExists(conn, n)) throw std::invalid_argument("There is no user \"" + n + "\".");
    return n;
}

// Expects both names in their stored form: ChangeMask passes checked ones, StoredMask normalised
// and trimmed ones.
std::uint32_t ReadMask(sql::Connection& conn, const std::string& login, const std::string& name) {
    const sql::Value v = conn.Scalar(
        "SELECT Mask FROM " + detail::Tables().rights + " WHERE Login = ? AND RightsName = ?",
        {Text(login), Text(name)});
    return static_cast<std::uint32_t>(sql::AsInt(v));
}

// Reads and writes the mask in one transaction, so concurrent grants of other bits survive.
template <class F>
void ChangeMask(sql::Connection& conn, std::string_view login, std::string_view rightsName,
                F&& change) {
    // Needs no database, so a bad rights name is refused before a transaction starts.
    const std::string name = CheckedRightsName(rightsName);
    sql::InTransaction(conn, [&] {
        const std::string user = ExistingUser(conn, login);
        const std::string table = detail::Tables().rights;
        // The mask's number alone does not tell whether a row is there, and that decides between
        // UPDATE and INSERT below.
        const bool hadRow = !sql::IsNull(
            conn.Scalar("SELECT 1 FROM " + table + " WHERE Login = ? AND RightsName = ?",
                        {Text(user), Text(name)}));
        // With a stored mask of 5, granting 2 gives 7 and revoking 4 gives 1; revoking 5 gives 0
        // and removes the row.
        const std::uint32_t mask = change(ReadMask(conn, user, name));
        // Also right when there was no row: the DELETE then matches nothing.
        if (mask == 0)
            conn.Execute("DELETE FROM " + table + " WHERE Login = ? AND RightsName = ?",
                         {Text(user), Text(name)});
        else if (hadRow)
            conn.Execute("UPDATE " + table + " SET Mask = ? WHERE Login = ? AND RightsName = ?",
                         {Whole(mask), Text(user), Text(name)});
        else
            conn.Execute("INSERT INTO " + table + " (Login, RightsName, Mask) VALUES (?, ?, ?)",
                         {Text(user), Text(name), Whole(mask)});
    });
}

// Reads by position, so the SELECT lists in FindUser and ActiveUsers must keep the order Login,
// Level, UserGroup, Language, Active.
User UserFrom(const sql::Row& r) {
    return User{sql::AsText(r[0]), static_cast<int>(sql::AsInt(r[1])), sql::AsText(r[2]),
                LanguageFrom(sql::AsText(r[3])), sql::AsInt(r[4]) != 0};
}

}  // namespace

namespace detail {

// The three names are built under one lock and returned as copies, so they share one prefix even
// if SetPrefix runs meanwhile. The prefix "SEC" gives SEC_Users, SEC_Rights and SEC_RightLists.
TableNames Tables() {
    std::lock_guard lock(prefixMutex);
    return TableNames{prefix + "_Users", prefix + "_Rights", prefix + "_RightLists"};
}

void SetPrefix(std::string_view p) {
    // The prefix becomes part of table names in statements, so only a plain identifier passes.
    bool ok = !p.empty() && p.size() <= 20 && std::isalpha(static_cast<unsigned char>(p.front()));
    // Once ok is false it stays false. "SEC_2" passes; "2SEC" already failed on its first
    // character, and "SEC-2" fails here on the hyphen.
    for (char c : p) ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    if (!ok)
        throw std::invalid_argument("\"" + std::string(p) +
                                    "\" cannot name the rights tables: a letter, then up to 19 "
                                    "letters, digits or '_'.");
    // Locked only after the checks, so a refused prefix leaves the current one in force.
    std::lock_guard lock(prefixMutex);
    prefix = std::string(p);
}

}  // namespace detail

std::string TablePrefix() {
    std::lock_guard lock(prefixMutex);
    return prefix;
}

// True only when all three tables answer. In PostgreSQL a failed statement spoils the transaction
// around it, so probe outside one, as CreateSchema does.
bool HasSchema(sql::Connection& conn) {
    const detail::TableNames names = detail::Tables();
    for (const std::string& table : {names.users, names.rights, names.lists}) {
        try {
            // The condition is false for every row, so the statement reads no data and fails only
            // if the table cannot be used.
            conn.Execute("SELECT 1 FROM " + sql::QuotedName(table) + " WHERE 0 = 1");
        } catch (const sql::SqlError& e) {
            // A busy database says nothing about whether the table exists. Answering false here
            // would send CreateSchema on to create tables that may be there.
            if (e.Busy()) throw;
            return false;
        }
    }
    return true;
}

void CreateSchema(sql::Connection& conn) {
    // Makes repeated calls harmless. It also comes before the backend test, so tables that exist
    // already are accepted on a backend without a definition here.
    if (HasSchema(conn)) return;
    if (conn.Backend() != "sqlite" && conn.Backend() != "postgresql")
        throw std::runtime_error("The rights tables have no definition for the " +
                                 std::string(conn.Backend()) + " database");
    const detail::TableNames names = detail::Tables();
    const data::TableDesc tables[] = {
        {"SECUSERS", names.users, "SEC1", false, {}, kUserFields, kUserKeys},
        {"SECRIGHTS", names.rights, "SEC2", false, {}, kRightFields, kRightKeys},
        {"SECRIGHTLISTS", names.lists, "SEC3", false, {}, kListFields, kListKeys},
    };
    // All tables and keys are created together, so a failing statement does not leave half a
    // schema.
    sql::InTransaction(conn, [&] {
        for (const auto& t : tables)
            for (const auto& statement : data::Ddl(t, conn.Backend())) conn.Execute(statement);
    });
}

// The checks that need no database come first, then the hashing, then a short transaction for the
// existence test and the insert. A new user starts active.
void CreateUser(sql::Connection& conn, std::string_view login, std::string_view password, int level,
                std::string_view group, Language language) {
    const std::string user = CheckedLogin(login);
    if (level < 1 || level > kSupervisorLevel)
        throw std::invalid_argument("The level of user \"" + user + "\" must be 1, 2 or 3.");
    // An empty group is allowed; only its length and characters are checked.
    const std::string_view g = TrimmedRight(group);
    if (g.size() > kMaxGroup || HasControlCharacter(g))
        throw std::invalid_argument("The user group \"" + std::string(g) + "\" of user \"" + user +
                                    "\" may have at most " + std::to_string(kMaxGroup) +
                                    " printable characters.");
    CheckPassword(password);
    const std::string hash = detail::HashPassword(password);  // slow: outside the transaction
    sql::InTransaction(conn, [&] {
        // Tested in the same transaction as the insert, so a duplicate gets this readable message
        // rather than a key error.
        if (UserExists(conn, user))
            throw std::invalid_argument("User \"" + user + "\" already exists.");
        conn.Execute("INSERT INTO " + detail::Tables().users +
                         " (Login, PasswordHash, Level, UserGroup, Language, Active)"
                         " VALUES (?, ?, ?, ?, ?, 1)",
                     {Text(user), Text(hash), Whole(level), Text(g), Text(LanguageText(language))});
    });
}

void SetPassword(sql::Connection& conn, std::string_view login, std::string_view password) {
    CheckPassword(password);
    // Hashed before the transaction opens, as in CreateUser, so the slow step holds up no other
    // work on the database.
    const std::string hash = detail::HashPassword(password);
    sql::InTransaction(conn, [&] {
        const std::string user = ExistingUser(conn, login);
        conn.Execute("UPDATE " + detail::Tables().users + " SET PasswordHash = ? WHERE Login = ?",
                     {Text(hash), Text(user)});
    });
}

// Only the flag changes. The user's masks stay stored and count again once the user is
// reactivated; until then ds_Allowed and CurrentAccess give nothing.
void SetActive(sql::Connection& conn, std::string_view login, bool active) {
    sql::InTransaction(conn, [&] {
        const std::string user = ExistingUser(conn, login);
        conn.Execute("UPDATE " + detail::Tables().users + " SET Active = ? WHERE Login = ?",
                     {Whole(active ? 1 : 0), Text(user)});
    });
}

// Returns inactive users too, so callers test active themselves, as ds_CurrentLevel does.
std::optional<User> FindUser(sql::Connection& conn, std::string_view login) {
    const sql::Result r = conn.Execute("SELECT Login, Level, UserGroup, Language, Active FROM " +
                                           detail::Tables().users + " WHERE Login = ?",
                                       {Text(NormalLogin(login))});
    if (r.Empty()) return std::nullopt;
    return UserFrom(r.rows.front());
}

std::vector<User> ActiveUsers(sql::Connection& conn) {
    const sql::Result r = conn.Execute("SELECT Login, Level, UserGroup, Language, Active FROM " +
                                       detail::Tables().users + " WHERE Active = 1 ORDER BY Login");
    std::vector<User> out;
    for (const auto& row : r.rows) out.push_back(UserFrom(row));
    return out;
}

bool SignIn(sql::Connection& conn, std::string_view login, std::string_view password) {
    const std::string user = NormalLogin(login);
    const sql::Result r = conn.Execute(
        "SELECT PasswordHash, Active FROM " + detail::Tables().users + " WHERE Login = ?",
        {Text(user)});
    if (r.Empty()) {
        // The same work as for a real user, so the answer's timing does not tell logins apart.
        detail::VerifyPassword(detail::StandInHash(), password);
        return false;
    }
    // The password is verified before Active is looked at, so an inactive user costs the same
    // work. A wrong password and an inactive user both give a plain false.
    const bool matches = detail::VerifyPassword(sql::AsText(r.rows[0][0]), password);
    return matches && sql::AsInt(r.rows[0][1]) != 0;
}

void Grant(sql::Connection& conn, std::string_view login, std::string_view rightsName,
           std::uint32_t mask) {
    ChangeMask(conn, login, rightsName, [mask](std::uint32_t m) { return m | mask; });
}

void Revoke(sql::Connection& conn, std::string_view login, std::string_view rightsName,
            std::uint32_t mask) {
    ChangeMask(conn, login, rightsName, [mask](std::uint32_t m) { return m & ~mask; });
}

// Replaces the whole mask, including bits set elsewhere meanwhile. RightsEditor uses Grant and
// Revoke instead to keep those bits.
void SetMask(sql::Connection& conn, std::string_view login, std::string_view rightsName,
             std::uint32_t mask) {
    ChangeMask(conn, login, rightsName, [mask](std::uint32_t) { return mask; });
}

// Reads the mask whether or not the user is active, unlike ds_Allowed, and throws no complaint
// about an unknown login.
std::uint32_t StoredMask(sql::Connection& conn, std::string_view login,
                         std::string_view rightsName) {
    return ReadMask(conn, NormalLogin(login), std::string(TrimmedRight(rightsName)));
}

std::string RightList(sql::Connection& conn, std::string_view rightsName) {
    return sql::AsText(
        conn.Scalar("SELECT RightList FROM " + detail::Tables().lists + " WHERE RightsName = ?",
                    {Text(TrimmedRight(rightsName))}));
}

void SaveRightList(sql::Connection& conn, std::string_view rightsName, std::string_view rightList) {
    const std::string name = CheckedRightsName(rightsName);
    // Splitting and joining again stores the list in one uniform form. It happens before the
    // transaction, so a list that cannot be split leaves the stored one untouched.
    const std::string list = JoinRightList(SplitRightList(rightList));
    sql::InTransaction(conn, [&] {
        const std::string table = detail::Tables().lists;
        // Delete and insert serve new and known names alike; the transaction keeps the old list if
        // the insert fails.
        conn.Execute("DELETE FROM " + table + " WHERE RightsName = ?", {Text(name)});
        conn.Execute("INSERT INTO " + table + " (RightsName, RightList) VALUES (?, ?)",
                     {Text(name), Text(list)});
    });
}

}  // namespace rights
