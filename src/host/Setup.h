// Where the program finds its own files (the module library, the demo users' settings) and how
// it makes a new database. Signing in and running procedures are Login.h's and RunCommand.cpp's.
#pragma once

#include <filesystem>
#include <string>

namespace host {

// The folder of the running executable (symbolic links resolved).
std::filesystem::path ProgramFolder();

// config/demo-users.ini, looked for beside the program and one folder up (the build tree lies
// inside the source tree). Throws std::runtime_error naming the places tried.
std::filesystem::path DemoUsersFile();

// Makes the database file `path`, which must not exist: the schema, the rights tables, and with
// `demo` the demo data and demo users. When any step fails the file is removed again, so a
// second try starts clean.
// On a server (a postgresql:// address) the database must be empty of the data model's tables;
// everything is made in one transaction, so a failure leaves it empty.
void CreateDatabase(const std::string& path, bool demo);

// Whether the database at `db` exists: the file, or on a server (a postgresql:// address) the
// data model's tables.
bool HasDatabase(const std::string& db);

// The demo users' line for the user: which logins there are and where their passwords live.
std::string DemoLoginsText();

}  // namespace host
