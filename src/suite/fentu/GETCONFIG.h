// FENTU's configuration readers: suite-wide keys (GETCONFIG, table ZQCONFIG), per-login
// remembered choices (GETPRESERVED, table ZQPRESERVED), and the two choices that come from the
// local preference file or per login as "EOP_UserLimited" decides. Nothing here writes anything.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/sql/Connection.h"

namespace FENTU {

// The key's value as text, with trailing blanks dropped; `defaultValue` when the key has no row
// for the two scopes or its value is null. Every caller passes "G", "G" as the scopes. A default
// given as a number (GETCONFIG(0, "G", "G", key)) is that number's text. Database failures are
// not a missing key: they surface as sql::SqlError. The overloads without a connection use the
// calling thread's.
std::string GETCONFIG(sql::Connection& db, std::string_view defaultValue, std::string_view scope1,
                      std::string_view scope2, std::string_view key);
std::string GETCONFIG(sql::Connection& db, std::int64_t defaultValue, std::string_view scope1,
                      std::string_view scope2, std::string_view key);
std::string GETCONFIG(std::string_view defaultValue, std::string_view scope1,
                      std::string_view scope2, std::string_view key);
std::string GETCONFIG(std::int64_t defaultValue, std::string_view scope1, std::string_view scope2,
                      std::string_view key);
// Keeps GETCONFIG(0, ...) from reading the 0 as a null text pointer.
inline std::string GETCONFIG(int defaultValue, std::string_view scope1, std::string_view scope2,
                             std::string_view key) {
    return GETCONFIG(static_cast<std::int64_t>(defaultValue), scope1, scope2, key);
}
inline std::string GETCONFIG(sql::Connection& db, int defaultValue, std::string_view scope1,
                             std::string_view scope2, std::string_view key) {
    return GETCONFIG(db, static_cast<std::int64_t>(defaultValue), scope1, scope2, key);
}

// The login's remembered value of an entry of a section for an application, as text with
// trailing blanks dropped; `defaultValue` when none is kept or it is null. Arguments in the
// callers' order: section ("Preserved"), default, entry, login (trailing blanks ignored), app.
std::string GETPRESERVED(sql::Connection& db, std::string_view section,
                         std::string_view defaultValue, std::string_view entry,
                         std::string_view login, std::string_view app);
std::string GETPRESERVED(sql::Connection& db, std::string_view section, std::int64_t defaultValue,
                         std::string_view entry, std::string_view login, std::string_view app);
std::string GETPRESERVED(std::string_view section, std::string_view defaultValue,
                         std::string_view entry, std::string_view login, std::string_view app);
std::string GETPRESERVED(std::string_view section, std::int64_t defaultValue,
                         std::string_view entry, std::string_view login, std::string_view app);
inline std::string GETPRESERVED(std::string_view section, int defaultValue, std::string_view entry,
                                std::string_view login, std::string_view app) {
    return GETPRESERVED(section, static_cast<std::int64_t>(defaultValue), entry, login, app);
}
inline std::string GETPRESERVED(sql::Connection& db, std::string_view section, int defaultValue,
                                std::string_view entry, std::string_view login,
                                std::string_view app) {
    return GETPRESERVED(db, section, static_cast<std::int64_t>(defaultValue), entry, login, app);
}

// A configuration text read as a whole number, where a reader wants one: its leading whole
// number ("2", " 4 ", "1.9" read 2, 4, 1), 0 for empty or other text.
std::int64_t ConfigNumber(std::string_view text);

// Where a remembered choice comes from, by the value of "EOP_UserLimited". The two readers
// differ on purpose for values other than 0 and 1 (2: the form reads the local file, the browses
// the login's value).
bool MethodProductionIsPerLogin(std::int64_t eopUserLimited);  // when it is 1
bool UseFormSetIsPerLogin(std::int64_t eopUserLimited);        // when it is not 0

// The calculation method preselected by the item-conversion header form: "IN:MethodProduction"
// per login, or from section "Preserved" of the local file ".\IN.INI" in `folder` (default "0").
std::string ReadMethodProductionChoice(sql::Connection& db, std::string_view login,
                                       const std::filesystem::path& folder);
std::string ReadMethodProductionChoice(std::string_view login, const std::filesystem::path& folder);

// The form set of the two document browses: "Glo:UseFormSet" per login (the present form set
// as its default), or from section "Preserved" of the local file ".\in.ini" in `folder`
// (default "0").
std::string ReadUseFormSetChoice(sql::Connection& db, std::int64_t currentUseFormSet,
                                 std::string_view login, const std::filesystem::path& folder);
std::string ReadUseFormSetChoice(std::int64_t currentUseFormSet, std::string_view login,
                                 const std::filesystem::path& folder);

}  // namespace FENTU
