// The zembralokut program: command line of the host. Each command lives in its own file.
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::fprintf(stderr, "usage: zembralokut init [--demo] [DB]\n");
    return args.empty() ? 2 : 2;
}
