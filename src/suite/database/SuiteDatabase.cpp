// The one place that knows which routines a suite connection carries.
#include "suite/database/SuiteDatabase.h"

#include "suite/database/IN_CheckSiteEntity.h"
#include "suite/database/ReportFunctions.h"
#include "suite/database/Routines.h"

namespace database {

void RegisterSuiteRoutines(sql::Connection& conn) {
    RegisterReportFunctions(conn);
    RegisterCheckSiteEntity(conn);
    RegisterRoutines(conn);
}

std::unique_ptr<sql::Connection> OpenSuiteDatabase(const std::string& path) {
    auto conn = sql::Open(path);
    RegisterSuiteRoutines(*conn);
    return conn;
}

}  // namespace database
