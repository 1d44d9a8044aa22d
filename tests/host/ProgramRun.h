// Running the built zembralokut program from a host test: the shared harness's runner under the
// names the host tests use, with the scripts of tests/scripts/host.
#pragma once

#include <string>

#include "harness/ScriptRun.h"

namespace host::testing {

using Outcome = harness::ProgramOutcome;
using harness::DemoPassword;
using harness::MakeDemoDatabase;
using harness::RunProgram;
using harness::TempFolder;

// A script of tests/scripts/host.
inline std::string ScriptPath(const std::string& name) { return harness::ScriptPath("host", name); }

}  // namespace host::testing
