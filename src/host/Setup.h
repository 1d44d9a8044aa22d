// Where the program finds its own files (the module library, the demo users' settings) and how
// it makes a new database. Signing in and running procedures are Login.h's and RunCommand.cpp's.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace host {

// The folder of the running executable (symbolic links resolved).
std::filesystem::path ProgramFolder();

// config/demo-users.ini, looked for beside the program and one folder up (the build tree lies
// inside the source tree). Throws std::runtime_error naming the places tried.
std::filesystem::path DemoUsersFile();

// The first supervisor of a new database. Its login and password come from a file or the
// environment, never from the command line.
struct Supervisor {
    std::string login;
    std::string password;
};

inline constexpr const char* kSupervisorVariable = "ZEMBRALOKUT_SUPERVISOR";
inline constexpr const char* kSupervisorPasswordVariable = "ZEMBRALOKUT_SUPERVISOR_PASSWORD";

// From `file` (the login on its first line, the password on its second) when one is named, else
// from ZEMBRALOKUT_SUPERVISOR and ZEMBRALOKUT_SUPERVISOR_PASSWORD; none when neither is set.
// Throws std::runtime_error for a file that cannot be read or gives only half of the pair.
std::optional<Supervisor> ReadSupervisor(const std::optional<std::string>& file);

// Makes the database file `path`, which must not exist: the schema, the rights tables, with
// `demo` the demo data and demo users, and the supervisor when one is given. The database is
// built beside `path` under another name and takes its name only when complete, so an
// interrupted or failed run leaves no half-made database behind. On a server (a postgresql://
// address) the database must be empty of the data model's tables; everything is made in one
// transaction, so a failure leaves it empty.
void CreateDatabase(const std::string& path, bool demo,
                    const std::optional<Supervisor>& supervisor = {});

// A database the program may open for its users: the file exists, holds the module's tables and
// has at least one active user. Throws std::runtime_error saying which of these is missing and
// how to make one; reads only.
void CheckDatabase(const std::string& path);

// Whether the database at `db` exists: the file, or on a server (a postgresql:// address) the
// data model's tables.
bool HasDatabase(const std::string& db);

// The demo users' line for the user: which logins there are and where their passwords live.
std::string DemoLoginsText();

}  // namespace host
