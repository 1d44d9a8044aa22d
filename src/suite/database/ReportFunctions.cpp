// Bodies of the report-identifier functions over ZQ_ReportID; statements reach them through the
// connection's function registry, so they also work inside WHERE clauses.
#include "suite/database/ReportFunctions.h"

#include <string>

namespace database {
namespace {

std::string Identifier(const sql::Value& v) {
    std::string id = sql::AsText(v);
    while (!id.empty() && id.back() == ' ') id.pop_back();
    return id;
}

sql::Value Column(sql::Connection& c, const char* column, const sql::Value& id) {
    return c.Scalar(std::string("select ") + column + " from DBA.ZQ_ReportID where ReportID = ?",
                    {sql::Value(Identifier(id))});
}

}  // namespace

void RegisterReportFunctions(sql::Connection& connection) {
    connection.RegisterFunction(
        "ZQ_CallReportID", 1, [](sql::Connection& c, std::span<const sql::Value> args) {
            return sql::Value(sql::AsText(Column(c, "ReportFile", args[0])));
        });
    connection.RegisterFunction("ZQ_LabelReportID", 1,
                                [](sql::Connection& c, std::span<const sql::Value> args) {
                                    return sql::Value(sql::AsText(Column(c, "Label", args[0])));
                                });
    connection.RegisterFunction(
        "ZQ_PermissionReportID", 4, [](sql::Connection& c, std::span<const sql::Value> args) {
            const std::int64_t use = sql::AsInt(args[3]);
            if (use != 2 && use != 3) return sql::Value(std::int64_t{0});
            const std::int64_t permission = sql::AsInt(Column(c, "Permission", args[0])) == 1;
            if (permission && use == 2 && Identifier(args[2]) == "IN") {
                // A void document is not printed any more; it may still be previewed.
                sql::Value isVoid = c.Scalar(
                    "select 1 where exists (select 1 from DBA.INTransHdr where TrNo = ? and "
                    "Void_ = 1)",
                    {sql::Value(Identifier(args[1]))});
                if (sql::AsInt(isVoid) == 1) return sql::Value(std::int64_t{0});
            }
            return sql::Value(permission);
        });
}

}  // namespace database
