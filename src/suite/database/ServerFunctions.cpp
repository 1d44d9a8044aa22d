// PL/pgSQL forms of the scalar functions used inside statements. Each keeps the arguments and
// result of the C++ routine of the same name; a top-level "select DBA.F(...)" of a function not
// listed here runs the C++ routine in the program.
#include "suite/database/ServerFunctions.h"

#include <string>
#include <vector>

namespace database {
namespace {

const std::vector<std::string>& Definitions() {
    static const std::vector<std::string> defs = {};
    return defs;
}

}  // namespace

void CreateServerFunctions(sql::Connection& conn) {
    for (const std::string& def : Definitions()) conn.Execute(def);
}

}  // namespace database
