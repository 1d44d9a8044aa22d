// `zembralokut init [--demo] [DB]`: creates the schema and the rights tables, and with --demo the
// demo data and demo users, in a new database file and prints what it made. It refuses to touch
// a file that already exists, so a user's data is never overwritten by demo rows.
#include <cstdio>
#include <stdexcept>

#include "host/Commands.h"
#include "host/Setup.h"
#include "platform/sql/Connection.h"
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
    CreateDatabase(path, demo);

    auto conn = sql::Open(path);
    std::printf("created %s%s\n", path.c_str(), demo ? " with demo data" : "");
    for (const auto& [table, rows] : database::RowCounts(*conn))
        if (rows > 0 || !demo) std::printf("  %-28s %8lld rows\n", table.c_str(), (long long)rows);
    if (demo) std::printf("%s\n", DemoLoginsText().c_str());
    return 0;
}

}  // namespace host
