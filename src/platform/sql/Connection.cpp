// Backend-neutral helpers of Connection; everything that talks to a driver is in its backend.
#include "platform/sql/Connection.h"

namespace sql {

Value Connection::Scalar(std::string_view statement, std::span<const Value> params) {
    std::unique_ptr<Cursor> cursor = Query(statement, params);
    Row row;
    if (!cursor->Next(row) || row.empty()) return Null{};
    return row.front();
}

}  // namespace sql
