// `zembralokut init [--demo] [DB]`: creates the schema, and with --demo the demo data, in a new
// database file and prints what it made. It refuses to touch a file that already exists, so a
// user's data is never overwritten by demo rows.
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "host/Commands.h"
#include "platform/sql/Connection.h"
#include "suite/database/Demo.h"
#include "suite/database/Schema.h"

namespace host {

int InitCommand(const std::vector<std::string>& args) {
    bool demo = false;
    std::string path = "zembralokut.db";
    for (const auto& a : args) {
        if (a == "--demo")
            demo = true;
        else if (!a.empty() && a[0] == '-')
            throw std::invalid_argument("unknown option " + a);
        else
            path = a;
    }
    if (std::filesystem::exists(path))
        throw std::runtime_error(path + " already exists; remove it or name another file");

    auto conn = sql::OpenSqlite(path);
    database::CreateSchema(*conn);
    if (demo) database::LoadDemoData(*conn);

    std::printf("created %s%s\n", path.c_str(), demo ? " with demo data" : "");
    for (const auto& [table, rows] : database::RowCounts(*conn))
        if (rows > 0 || !demo) std::printf("  %-28s %8lld rows\n", table.c_str(), (long long)rows);
    return 0;
}

}  // namespace host
