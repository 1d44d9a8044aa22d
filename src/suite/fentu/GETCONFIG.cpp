// Reading configuration keys and remembered choices from the suite's tables, each one select
// with bound values; and the rule that picks per-login or local-file choices. No caching: a
// window reads afresh each time it opens, so a changed key takes effect at the next opening.
#include "suite/fentu/GETCONFIG.h"

#include <charconv>
#include <limits>
#include <string>

#include "platform/sql/Value.h"
#include "platform/values/Text.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/INICLASS.h"

namespace FENTU {
namespace {

// Settings are read as text from one of two tables, and a null answer is replaced by the caller's
// default. The overloads narrow down to one GETCONFIG and one GETPRESERVED that hold the
// statements: numeric defaults become text, and a missing connection becomes the calling thread's.
// The two choice readers first fetch EOP_UserLimited through the same path, turn it into a number,
// and then go either to the login's row or to the local file.
std::string_view Clipped(std::string_view s) { return values::ClipRight(s); }

// Only a null takes the default, which is returned as given; trailing blanks are cut from stored
// values alone.
std::string ValueOr(const sql::Value& v, std::string_view defaultValue) {
    if (sql::IsNull(v)) return std::string(defaultValue);
    return std::string(Clipped(sql::AsText(v)));
}

constexpr std::string_view kPreserved = "Preserved";
constexpr std::string_view kApp = "IN";

// Without a stored value this is 0, which sends both choices to the local file.
std::int64_t EopUserLimited(sql::Connection& db) {
    return ConfigNumber(GETCONFIG(db, 0, "G", "G", "EOP_UserLimited"));
}

}  // namespace

std::string GETCONFIG(sql::Connection& db, std::string_view defaultValue, std::string_view scope1,
                      std::string_view scope2, std::string_view key) {
    const sql::Value v = db.Scalar(
        "select ConfigValue from DBA.ZQConfig where Scope1 = ? and Scope2 = ? and ConfigKey = ?",
        {std::string(Clipped(scope1)), std::string(Clipped(scope2)), std::string(Clipped(key))});
    return ValueOr(v, defaultValue);
}

// The number's text selects the string_view overload, so this does not call itself. The temporary
// string lives until that call has returned.
std::string GETCONFIG(sql::Connection& db, std::int64_t defaultValue, std::string_view scope1,
                      std::string_view scope2, std::string_view key) {
    return GETCONFIG(db, std::to_string(defaultValue), scope1, scope2, key);
}

std::string GETCONFIG(std::string_view defaultValue, std::string_view scope1,
                      std::string_view scope2, std::string_view key) {
    return GETCONFIG(Connection(), defaultValue, scope1, scope2, key);
}

std::string GETCONFIG(std::int64_t defaultValue, std::string_view scope1, std::string_view scope2,
                      std::string_view key) {
    return GETCONFIG(Connection(), defaultValue, scope1, scope2, key);
}

// The values are bound in the order of the statement's placeholders (login, app, section, entry),
// which is not the order of the parameters. All of them are text, so a mix-up would compile and
// simply find no row or the wrong one.
std::string GETPRESERVED(sql::Connection& db, std::string_view section,
                         std::string_view defaultValue, std::string_view entry,
                         std::string_view login, std::string_view app) {
    const sql::Value v = db.Scalar(
        "select PreservedValue from DBA.ZQPreserved where LoginID = ? and App = ? and "
        "Section = ? and Entry = ?",
        {std::string(Clipped(login)), std::string(Clipped(app)), std::string(Clipped(section)),
         std::string(Clipped(entry))});
    return ValueOr(v, defaultValue);
}

std::string GETPRESERVED(sql::Connection& db, std::string_view section, std::int64_t defaultValue,
                         std::string_view entry, std::string_view login, std::string_view app) {
    return GETPRESERVED(db, section, std::to_string(defaultValue), entry, login, app);
}

std::string GETPRESERVED(std::string_view section, std::string_view defaultValue,
                         std::string_view entry, std::string_view login, std::string_view app) {
    return GETPRESERVED(Connection(), section, defaultValue, entry, login, app);
}

std::string GETPRESERVED(std::string_view section, std::int64_t defaultValue,
                         std::string_view entry, std::string_view login, std::string_view app) {
    return GETPRESERVED(Connection(), section, defaultValue, entry, login, app);
}

// Reads blanks, one optional sign and then digits, and ignores whatever follows the digits. A
// second sign is not a digit, so "+-5" gives 0.
std::int64_t ConfigNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // The magnitude is parsed unsigned and the sign applied at the end. from_chars skips no blanks
    // and takes no plus sign, which is why both are removed beforehand.
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // No digit was read. A number too large for the type does move the end past its digits, so it
    // gets beyond this test to the limits below.
    if (end == text.data()) return 0;
    // A number beyond any setting's range is as large as a setting can be.
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // Both conditions are needed: on overflow from_chars leaves v at 0, while a value just above
    // the signed maximum parses without error. "-9223372036854775808" is caught here too and gives
    // exactly the minimum, so the negation below cannot overflow.
    if (ec == std::errc::result_out_of_range || v > kMax)
        return negative ? std::numeric_limits<std::int64_t>::min()
                        : std::numeric_limits<std::int64_t>::max();
    return negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
}

bool MethodProductionIsPerLogin(std::int64_t eopUserLimited) { return eopUserLimited == 1; }

bool UseFormSetIsPerLogin(std::int64_t eopUserLimited) { return eopUserLimited != 0; }

// With EOP_UserLimited at 2 this reads the file, while ReadUseFormSetChoice reads the login's row.
// Either way a choice that was never stored comes back as "0".
std::string ReadMethodProductionChoice(sql::Connection& db, std::string_view login,
                                       const std::filesystem::path& folder) {
    constexpr std::string_view entry = "IN:MethodProduction";
    if (MethodProductionIsPerLogin(EopUserLimited(db)))
        return GETPRESERVED(db, kPreserved, 0, entry, login, kApp);
    return GetIni(kPreserved, entry, "0", ".\\IN.INI", folder);
}

std::string ReadMethodProductionChoice(std::string_view login,
                                       const std::filesystem::path& folder) {
    return ReadMethodProductionChoice(Connection(), login, folder);
}

// The default depends on the source: a login without a stored row keeps the form set passed in,
// but a file without the entry gives "0" whatever the present form set is.
std::string ReadUseFormSetChoice(sql::Connection& db, std::int64_t currentUseFormSet,
                                 std::string_view login, const std::filesystem::path& folder) {
    constexpr std::string_view entry = "Glo:UseFormSet";
    if (UseFormSetIsPerLogin(EopUserLimited(db)))
        return GETPRESERVED(db, kPreserved, currentUseFormSet, entry, login, kApp);
    return GetIni(kPreserved, entry, "0", ".\\in.ini", folder);
}

std::string ReadUseFormSetChoice(std::int64_t currentUseFormSet, std::string_view login,
                                 const std::filesystem::path& folder) {
    return ReadUseFormSetChoice(Connection(), currentUseFormSet, login, folder);
}

}  // namespace FENTU
