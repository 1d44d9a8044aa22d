// The host's commands; each returns the process exit code and throws, with the user's message,
// for bad input and failures that end the command.
#pragma once

#include <string>
#include <vector>

namespace host {

// zembralokut init [--demo] [DB]
int InitCommand(const std::vector<std::string>& args);
// zembralokut run PROCEDURE [ARGS...] --login NAME --script FILE [--db DB] [--password-file FILE]
//                 [--site S] [--entity E] [--period P] [--request N]
int ServeCommand(const std::vector<std::string>& args);
int RunCommand(const std::vector<std::string>& args);
// zembralokut copy --from FILE.db --to postgresql://...
int CopyCommand(const std::vector<std::string>& args);

}  // namespace host
