// Backend-neutral helpers of Connection; everything that talks to a driver is in its backend.
#include "platform/sql/Connection.h"

namespace sql {

Value Connection::Scalar(std::string_view statement, std::span<const Value> params) {
    std::unique_ptr<Cursor> cursor = Query(statement, params);
    Row row;
    if (!cursor->Next(row) || row.empty()) return Null{};
    return row.front();
}

bool IsServerAddress(std::string_view address) {
    return address.starts_with("postgresql://") || address.starts_with("postgres://");
}

std::unique_ptr<Connection> Open(const std::string& address) {
    return IsServerAddress(address) ? OpenPostgres(address) : OpenSqlite(address);
}

}  // namespace sql
