// The program's folder, the demo users' file, and making a new database.
#include "host/Setup.h"

#include <unistd.h>

#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/sql/Connection.h"
#include "suite/database/Demo.h"
#include "suite/database/Schema.h"
#include "suite/rights/Rights.h"

namespace host {

std::filesystem::path ProgramFolder() {
    std::vector<char> buffer(4096);
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) throw std::runtime_error("The program cannot find its own folder");
    return std::filesystem::path(std::string(buffer.data(), static_cast<std::size_t>(n)))
        .parent_path();
}

std::filesystem::path DemoUsersFile() {
    const std::filesystem::path folder = ProgramFolder();
    const std::filesystem::path tried[] = {folder / "config" / "demo-users.ini",
                                           folder.parent_path() / "config" / "demo-users.ini"};
    for (const auto& p : tried)
        if (std::filesystem::is_regular_file(p)) return p;
    throw std::runtime_error("The demo users file was not found (looked for " + tried[0].string() +
                             " and " + tried[1].string() + ")");
}

namespace {

bool HasDataModel(sql::Connection& conn) {
    return !sql::IsNull(conn.Scalar("select to_regclass('intranshdr')"));
}

void CreateServerDatabase(const std::string& address, bool demo) {
    const std::filesystem::path users = demo ? DemoUsersFile() : std::filesystem::path();
    auto conn = sql::Open(address);
    if (HasDataModel(*conn))
        throw std::runtime_error("The database " + conn->DatabaseName() +
                                 " already holds the tables; name an empty database");
    sql::InTransaction(*conn, [&] {
        database::CreateSchema(*conn);
        rights::CreateSchema(*conn);
        if (demo) {
            database::LoadDemoData(*conn);
            rights::CreateUsersFromSettings(*conn, users);
        }
    });
}

}  // namespace

bool HasDatabase(const std::string& db) {
    if (!sql::IsServerAddress(db)) return std::filesystem::exists(db);
    auto conn = sql::Open(db);
    return HasDataModel(*conn);
}

void CreateDatabase(const std::string& path, bool demo) {
    if (sql::IsServerAddress(path)) return CreateServerDatabase(path, demo);
    if (std::filesystem::exists(path))
        throw std::runtime_error(path + " already exists; remove it or name another file");
    // Found before the file is made, so a missing users file leaves nothing behind.
    const std::filesystem::path users = demo ? DemoUsersFile() : std::filesystem::path();
    try {
        auto conn = sql::OpenSqlite(path);
        database::CreateSchema(*conn);
        rights::CreateSchema(*conn);
        if (demo) {
            database::LoadDemoData(*conn);
            rights::CreateUsersFromSettings(*conn, users);
        }
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        throw;
    }
}

std::string DemoLoginsText() {
    std::string file;
    try {
        file = DemoUsersFile().string();
    } catch (const std::exception&) {
        file = "config/demo-users.ini";
    }
    return "demo logins: ADMIN (supervisor, level 3) and CLERK (level 1); their passwords are in " +
           file;
}

}  // namespace host
