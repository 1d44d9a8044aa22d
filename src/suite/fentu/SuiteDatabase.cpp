// The one place that knows which routines a suite connection carries.
#include "suite/fentu/SuiteDatabase.h"

#include "suite/database/Routines.h"
#include "suite/fentu/IN_CheckSiteEntity.h"
#include "suite/fentu/ReportFunctions.h"

namespace FENTU {

void RegisterSuiteRoutines(sql::Connection& conn) {
    RegisterReportFunctions(conn);
    RegisterCheckSiteEntity(conn);
    database::RegisterRoutines(conn);
}

std::unique_ptr<sql::Connection> OpenSuiteDatabase(const std::string& path) {
    auto conn = sql::Open(path);
    RegisterSuiteRoutines(*conn);
    return conn;
}

}  // namespace FENTU
