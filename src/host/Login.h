// Signing a user in for a run: the password from the environment or a file (never from the
// command line), the check against the rights library, and FENTU's login globals filled from the
// database. Which procedure runs afterwards is RunCommand.cpp's.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/sql/Connection.h"

namespace host {

// The one answer to a failed sign-in, whether the login is unknown, inactive or its password
// wrong, so the message tells nobody which logins exist.
class LoginRefused : public std::runtime_error {
  public:
    LoginRefused() : std::runtime_error("Login refused: unknown login or wrong password.") {}
};

inline constexpr const char* kPasswordVariable = "ZEMBRALOKUT_PASSWORD";

// The first line of `passwordFile` when one is named, else the environment variable. Throws
// std::runtime_error when neither gives a password.
std::string ReadPassword(const std::optional<std::string>& passwordFile);

// Checks the password, makes the login the rights library's current user and its language the
// windows' language; throws LoginRefused.
void SignInUser(sql::Connection& conn, std::string_view login, std::string_view password);

// What the user may pick at sign-in; unset choices take the login's defaults.
struct LoginChoice {
    std::string login;
    std::optional<std::string> site;
    std::optional<std::string> entity;
    std::optional<std::int32_t> period;
};

// Fills FENTU's login globals for a signed-in user: sites and entities from the login's rows
// (the first one current, the range from the first to the last), the open period that holds
// today (or the latest open one), the user group from the rights library, and for the demo
// logins the demo data's ranges, currencies and switches. A choice the login may not make throws
// std::invalid_argument and leaves the globals as they were. `dsn` names the database for the
// report engine; no database password is kept.
void FillLoginGlobals(sql::Connection& conn, const LoginChoice& choice, std::string_view dsn);

// "login ADMIN: site S1 (S1..S2), entity E1 (E1..E2), period 202603, group ADMIN"
std::string DescribeLogin();

}  // namespace host
