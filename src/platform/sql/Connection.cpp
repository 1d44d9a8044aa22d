// Backend-neutral helpers of Connection; everything that talks to a driver is in its backend.
#include "platform/sql/Connection.h"

namespace sql {

namespace {

// Reads a result held in memory row by row, fetches single values through Query, and picks the
// backend from the form of an address.
class ResultCursor final : public Cursor {
  public:
    explicit ResultCursor(Result r) : result_(std::move(r)) {}
    bool Next(Row& row) override {
        if (next_ >= result_.rows.size()) return false;
        row = result_.rows[next_++];
        return true;
    }
    const std::vector<std::string>& Columns() const override { return result_.columns; }

  private:
    Result result_;
    std::size_t next_ = 0;
};

}  // namespace

std::unique_ptr<Cursor> CursorOver(Result result) {
    return std::make_unique<ResultCursor>(std::move(result));
}

Value Connection::Scalar(std::string_view statement, std::span<const Value> params) {
    std::unique_ptr<Cursor> cursor = Query(statement, params);
    Row row;
    // Next has to run first, as it fills the row; a row without columns also gives a null.
    if (!cursor->Next(row) || row.empty()) return Null{};
    return row.front();
}

bool IsServerAddress(std::string_view address) {
    return address.starts_with("postgresql://") || address.starts_with("postgres://");
}

std::unique_ptr<Connection> Open(const std::string& address) {
    // Whatever lacks a server prefix is taken as a file path, so a libpq "host=..." string must go
    // to OpenPostgres directly.
    return IsServerAddress(address) ? OpenPostgres(address) : OpenSqlite(address);
}

}  // namespace sql
