// The program's folder, the demo users' file, and making a new database.
#include "host/Setup.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/sql/Connection.h"
#include "suite/database/Demo.h"
#include "suite/database/Schema.h"
#include "suite/rights/Rights.h"

namespace host {

// Locates the program's own files, reads the first supervisor's credentials, and creates and
// checks databases. CreateDatabase takes one of two routes: a server database is filled inside one
// transaction, while an SQLite file is built under a working name and gets its real name only when
// complete. Either way a failed creation should not leave a half-made database under the requested
// name. CheckDatabase is the test to pass before a database is used for a run.
std::filesystem::path ProgramFolder() {
    std::vector<char> buffer(4096);
    // readlink does not add a terminating null, so the string below is built from the returned
    // length.
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) throw std::runtime_error("The program cannot find its own folder");
    return std::filesystem::path(std::string(buffer.data(), static_cast<std::size_t>(n)))
        .parent_path();
}

std::filesystem::path DemoUsersFile() {
    const std::filesystem::path folder = ProgramFolder();
    // For a program in /opt/z/bin this tries /opt/z/bin/config first and then /opt/z/config; the
    // first regular file found wins.
    const std::filesystem::path tried[] = {folder / "config" / "demo-users.ini",
                                           folder.parent_path() / "config" / "demo-users.ini"};
    for (const auto& p : tried)
        if (std::filesystem::is_regular_file(p)) return p;
    throw std::runtime_error("The demo users file was not found (looked for " + tried[0].string() +
                             " and " + tried[1].string() + ")");
}

// A named file is the only source when given; the environment is read only without one. Null means
// that no supervisor was asked for, while incomplete details throw.
std::optional<Supervisor> ReadSupervisor(const std::optional<std::string>& file) {
    Supervisor s;
    if (file) {
        std::ifstream in(*file);
        if (!in) throw std::runtime_error("The supervisor file " + *file + " cannot be read.");
        std::getline(in, s.login);
        std::getline(in, s.password);
        // getline leaves the carriage return of a Windows line end, which would otherwise become
        // part of the login or password.
        for (std::string* line : {&s.login, &s.password})
            while (!line->empty() && (line->back() == '\r' || line->back() == '\n'))
                line->pop_back();
        if (s.login.empty() || s.password.empty())
            throw std::runtime_error("The supervisor file " + *file +
                                     " must hold the login on its first line and the password "
                                     "on its second.");
        return s;
    }
    const char* login = std::getenv(kSupervisorVariable);
    const char* password = std::getenv(kSupervisorPasswordVariable);
    // A variable set to an empty text counts as not set, so an empty login beside a filled
    // password is reported as a half-set pair.
    const bool haveLogin = login && *login, havePassword = password && *password;
    if (!haveLogin && !havePassword) return std::nullopt;
    if (!haveLogin || !havePassword)
        throw std::runtime_error(std::string("Set both ") + kSupervisorVariable + " and " +
                                 kSupervisorPasswordVariable + " for the first supervisor.");
    return Supervisor{login, password};
}

namespace {

// Removes the database together with the side files SQLite keeps next to it, since a leftover
// journal could be applied to a new file of the same name. Errors are ignored because usually some
// of these files do not exist.
void RemoveDatabaseFiles(const std::string& path) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(path + suffix, ignored);
}

// Gives the finished file its name without replacing a file that appeared meanwhile.
void MoveIntoPlace(const std::string& from, const std::string& to) {
    std::error_code error;
    // Creating a hard link fails if the target exists, so the check and the naming are one step; a
    // plain rename would replace the other file silently.
    std::filesystem::create_hard_link(from, to, error);
    if (!error) {
        // The data stays reachable under the new name. A failure to remove the working name is not
        // reported, as the database is already in place.
        std::filesystem::remove(from, error);
        return;
    }
    if (std::filesystem::exists(to))
        throw std::runtime_error(to + " already exists; remove it or name another file");
    // A file system without hard links: rename, checked just before.
    std::filesystem::rename(from, to);
}

bool HasDataModel(sql::Connection& conn) {
    // to_regclass gives NULL for an unknown table where a direct query would raise an error. This
    // one table stands for the whole data model.
    return !sql::IsNull(conn.Scalar("select to_regclass('intranshdr')"));
}

void CreateServerDatabase(const std::string& address, bool demo,
                          const std::optional<Supervisor>& supervisor) {
    // Looked up before connecting, so a missing users file stops the work before the database is
    // touched.
    const std::filesystem::path users = demo ? DemoUsersFile() : std::filesystem::path();
    auto conn = sql::Open(address);
    if (HasDataModel(*conn))
        throw std::runtime_error("The database " + conn->DatabaseName() +
                                 " already holds the tables; name an empty database");
    // Schema, demo data and users go in together, so a failure part way does not leave tables that
    // would make HasDataModel refuse the next attempt.
    sql::InTransaction(*conn, [&] {
        database::CreateSchema(*conn);
        rights::CreateSchema(*conn);
        if (demo) {
            database::LoadDemoData(*conn);
            rights::CreateUsersFromSettings(*conn, users);
        }
        // Independent of demo: a database can get the demo users, a supervisor of its own, or
        // both.
        if (supervisor)
            rights::CreateUser(*conn, supervisor->login, supervisor->password,
                               rights::kSupervisorLevel, "ADMIN");
    });
}

}  // namespace

// For a file, existence is enough and its content is not looked at. For a server address the
// tables must be there, so an empty server database counts as absent and ServeCommand goes on to
// fill it.
bool HasDatabase(const std::string& db) {
    if (!sql::IsServerAddress(db)) return std::filesystem::exists(db);
    auto conn = sql::Open(db);
    return HasDataModel(*conn);
}

void CreateDatabase(const std::string& path, bool demo,
                    const std::optional<Supervisor>& supervisor) {
    if (sql::IsServerAddress(path)) return CreateServerDatabase(path, demo, supervisor);
    // An early answer that spares the work of building; MoveIntoPlace guards against a file that
    // appears later.
    if (std::filesystem::exists(path))
        throw std::runtime_error(path + " already exists; remove it or name another file");
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare name such as "zembralokut.db" has an empty parent path and means the current folder,
    // so there is nothing to test.
    if (!folder.empty() && !std::filesystem::is_directory(folder))
        throw std::runtime_error("The folder " + folder.string() + " of " + path +
                                 " does not exist");
    // Found before the file is made, so a missing users file leaves nothing behind.
    const std::filesystem::path users = demo ? DemoUsersFile() : std::filesystem::path();
    // What an interrupted run left under the working name is never a database of anyone's.
    const std::string building = path + ".incomplete";
    RemoveDatabaseFiles(building);
    try {
        {
            auto conn = sql::OpenSqlite(building);
            database::CreateSchema(*conn);
            rights::CreateSchema(*conn);
            if (demo) {
                database::LoadDemoData(*conn);
                rights::CreateUsersFromSettings(*conn, users);
            }
            if (supervisor)
                rights::CreateUser(*conn, supervisor->login, supervisor->password,
                                   rights::kSupervisorLevel, "ADMIN");
        }  // closed, so the write-ahead log is folded into the file
        // Still inside the try block, so a target that appeared meanwhile also leads to the
        // working files being removed, while that target stays as it is.
        MoveIntoPlace(building, path);
    } catch (...) {
        RemoveDatabaseFiles(building);
        throw;
    }
}

// Tests run from the cheapest to the most specific, so that the message names the real cause. The
// file tests are skipped for a server address, which is no path.
void CheckDatabase(const std::string& path) {
    const std::string make = "; create one with: zembralokut init --demo " + path +
                             " (demo data), or zembralokut init " + path +
                             " with the first supervisor";
    const bool server = sql::IsServerAddress(path);
    std::error_code error;
    if (!server && !std::filesystem::exists(path, error))
        throw std::runtime_error("There is no database " + path + make);
    // SQLite accepts a zero-length file as an empty database, so without this test the user would
    // only hear of a missing table.
    if (!server && std::filesystem::is_regular_file(path, error) &&
        std::filesystem::file_size(path, error) == 0)
        throw std::runtime_error(path + " is an empty file, not a database" + make);
    auto conn = server ? sql::Open(path) : sql::OpenSqlite(path);
    if (const auto missing = database::MissingTables(*conn); !missing.empty())
        throw std::runtime_error(path + " is not a database of this module: it has no table " +
                                 missing.front() + make);
    // HasSchema comes first so that the users are only queried once their tables are known to
    // exist.
    if (!rights::HasSchema(*conn) || rights::ActiveUsers(*conn).empty())
        throw std::runtime_error(path + " has no active users, so nobody can sign in to it");
}

std::string DemoLoginsText() {
    std::string file;
    try {
        file = DemoUsersFile().string();
    } catch (const std::exception&) {
        // This text is only a hint for the user, so a missing file yields the usual relative name
        // instead of an error.
        file = "config/demo-users.ini";
    }
    return "demo logins: ADMIN (supervisor, level 3) and CLERK (level 1); their passwords are in " +
           file;
}

}  // namespace host
