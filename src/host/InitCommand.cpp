// `zembralokut init [--demo] [--supervisor-file FILE] [DB]`: creates the schema and the rights
// tables, with --demo the demo data and demo users, and the first supervisor, in a new database
// file, and prints what it made. It refuses to touch a file that already exists, so a user's data
// is never overwritten by demo rows.
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "host/Commands.h"
#include "host/Setup.h"
#include "platform/sql/Connection.h"
#include "suite/database/Schema.h"
#include "suite/rights/Rights.h"

namespace host {

int InitCommand(const std::vector<std::string>& args) {
    bool demo = false;
    std::string path = "zembralokut.db";
    std::optional<std::string> supervisorFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--demo") {
            demo = true;
        } else if (a == "--supervisor-file") {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            supervisorFile = args[++i];
        } else if (a == "--password" || a.compare(0, 11, "--password=") == 0 ||
                   a == "--supervisor" || a.compare(0, 13, "--supervisor=") == 0) {
            throw std::invalid_argument(
                std::string("the supervisor's login and password are not taken from the command "
                            "line: set ") +
                kSupervisorVariable + " and " + kSupervisorPasswordVariable +
                " or use --supervisor-file FILE");
        } else if (!a.empty() && a[0] == '-') {
            throw std::invalid_argument("unknown option " + a);
        } else {
            path = a;
        }
    }
    const std::optional<Supervisor> supervisor = ReadSupervisor(supervisorFile);
    // Without demo users a database nobody can sign in to would be of no use.
    if (!demo && !supervisor)
        throw std::invalid_argument(
            std::string("init needs the first supervisor of the new database: set ") +
            kSupervisorVariable + " (the login) and " + kSupervisorPasswordVariable +
            ", or name a file with --supervisor-file FILE (the login on its first line, the "
            "password on its second); or use --demo for the demo users");
    CreateDatabase(path, demo, supervisor);

    auto conn = sql::Open(path);
    std::printf("created %s%s\n", path.c_str(), demo ? " with demo data" : "");
    for (const auto& [table, rows] : database::RowCounts(*conn))
        if (rows > 0 || !demo) std::printf("  %-28s %8lld rows\n", table.c_str(), (long long)rows);
    if (demo) std::printf("%s\n", DemoLoginsText().c_str());
    if (supervisor)
        std::printf("supervisor: %s (level 3)\n", rights::NormalLogin(supervisor->login).c_str());
    return 0;
}

}  // namespace host
