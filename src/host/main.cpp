// The zembralokut program: parses the command line and hands each command to its own file.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "host/Commands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (!args.empty() && args[0] == "init") return host::InitCommand({args.begin() + 1, args.end()});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zembralokut: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr,
                 "usage:\n"
                 "  zembralokut init [--demo] [DB]     create the schema (and demo data) in DB\n"
                 "                                     (default zembralokut.db)\n");
    return 2;
}
