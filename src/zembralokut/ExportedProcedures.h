// The table of the module's exported procedures and the lookup by name. It stands above the
// subsystems because it lists them all; the row type is frame/Exports.h's.
#pragma once

#include <string_view>
#include <vector>

#include "zembralokut/frame/Exports.h"

namespace ZEMBRALOKUT {

// Every exported procedure, in the table's order.
const std::vector<ExportedProcedure>& ExportedProcedures();
// By name, letter case ignored; null when the module exports no such procedure.
const ExportedProcedure* FindExportedProcedure(std::string_view name);

}  // namespace ZEMBRALOKUT
