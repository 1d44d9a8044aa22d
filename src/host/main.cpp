// The zembralokut program: parses the command line and hands each command to its own file.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "host/Commands.h"

// Takes the first argument as the command and passes the remaining ones to the matching function
// in host, whose return value becomes the exit status. The match is exact, so "Init" is not a
// command. An exception derived from std::exception ends here as one line on stderr and status 1.
// A missing or unknown command falls through to the usage text and status 2.
int main(int argc, char** argv) {
    // The program name is left out, so args[0] is the command. For "zembralokut run X --db a.db"
    // the list holds run, X, --db and a.db, and RunCommand receives the last three.
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        // The test for an empty list has to come before args[0], here and in the branches below,
        // because indexing an empty vector is undefined.
        if (!args.empty() && args[0] == "init")
            return host::InitCommand({args.begin() + 1, args.end()});
        if (!args.empty() && args[0] == "run")
            return host::RunCommand({args.begin() + 1, args.end()});
        if (!args.empty() && args[0] == "serve")
            return host::ServeCommand({args.begin() + 1, args.end()});
        if (!args.empty() && args[0] == "copy")
            return host::CopyCommand({args.begin() + 1, args.end()});
    } catch (const std::exception& e) {
        // stdout may be buffered while stderr is not, so the command's own output is pushed out
        // first and the error line follows it.
        std::fflush(stdout);
        std::fprintf(stderr, "zembralokut: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr,
                 "usage:\n"
                 "  zembralokut init [--demo] [--supervisor-file FILE] [DB]\n"
                 "                                     create the schema (and demo data) in DB\n"
                 "                                     (default zembralokut.db) with the first\n"
                 "                                     supervisor from FILE or from\n"
                 "                                     ZEMBRALOKUT_SUPERVISOR and\n"
                 "                                     ZEMBRALOKUT_SUPERVISOR_PASSWORD\n"
                 "  zembralokut run PROCEDURE [ARGS...] --login NAME --script FILE [--db DB]\n"
                 "                  [--password-file FILE] [--site S] [--entity E] [--period P]\n"
                 "                  [--request N] [--set PRE:Field=value ...]\n"
                 "                                     run an exported procedure under a window\n"
                 "                                     script; the password comes from\n"
                 "                                     ZEMBRALOKUT_PASSWORD or --password-file\n"
                 "  zembralokut serve [--db DB] [--listen ADDR:PORT]\n"
                 "                                     serve the module to browsers (default\n"
                 "                                     127.0.0.1:8765)\n"
                 "  zembralokut copy --from FILE.db --to postgresql://USER@HOST/DB\n"
                 "                                     copy an SQLite database to an empty\n"
                 "                                     PostgreSQL database\n"
                 "DB is a file or a PostgreSQL address (postgresql://USER@HOST/DB); the server's\n"
                 "password comes from PGPASSWORD or the password file, never the address.\n");
    // Differs from the 1 of a failed command, so a script can tell a wrong call from an error
    // during the work.
    return 2;
}
