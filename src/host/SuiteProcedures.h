// Procedures of the suite's libraries that the host runs like the module's: the rights library's
// editor, which a supervisor opens to grant a window's rights, and the sibling libraries' browses.
// The module's own procedures are the module's registry's.
#pragma once

#include <string_view>
#include <vector>

#include "zembralokut/frame/Exports.h"

namespace host {

const std::vector<ZEMBRALOKUT::ExportedProcedure>& SuiteProcedures();
const ZEMBRALOKUT::ExportedProcedure* FindSuiteProcedure(std::string_view name);

}  // namespace host
