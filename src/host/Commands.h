// The host's commands; each returns the process exit code.
#pragma once

#include <string>
#include <vector>

namespace host {

int InitCommand(const std::vector<std::string>& args);

}  // namespace host
