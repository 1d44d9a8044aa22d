// The one door to the database: statements with bound parameters, typed rows, transactions and
// the routines the module calls by name. Backends (SQLite now) live behind it; nothing above this
// folder may know which backend runs.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sql/Value.h"

namespace sql {

// Every driver failure: open, prepare, execute, fetch. Code 90 is the driver's error number that
// callers test for; the message is the driver's own text.
class SqlError : public std::runtime_error {
public:
    explicit SqlError(const std::string& message, int code = 90)
        : std::runtime_error(message), code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};

using Row = std::vector<Value>;

struct Result {
    std::vector<std::string> columns;
    std::vector<Row> rows;
    bool Empty() const { return rows.empty(); }
};

class Connection;

// A database routine written in C++ over the connection: a stored procedure (no result) or a
// scalar function (one value) that statements call by name.
using Procedure = std::function<void(Connection&, std::span<const Value>)>;
using ScalarFunction = std::function<Value(Connection&, std::span<const Value>)>;

// Row-by-row reading for large results (lists page through it without loading everything).
class Cursor {
public:
    virtual ~Cursor() = default;
    virtual bool Next(Row& row) = 0;  // false at the end
    virtual const std::vector<std::string>& Columns() const = 0;
};

class Connection {
public:
    virtual ~Connection() = default;

    // Statements are written in the module's dialect (owner DBA., if/then/else/endif, select
    // first, isnull, current date, NoResultCall); '?' marks a parameter. A text of several
    // statements separated by "; " and ended by "commit;" runs as one transaction.
    virtual Result Execute(std::string_view statement, std::span<const Value> params = {}) = 0;
    virtual std::unique_ptr<Cursor> Query(std::string_view statement,
                                          std::span<const Value> params = {}) = 0;
    // Number of rows changed by the last insert, update or delete.
    virtual std::int64_t Changes() const = 0;

    // Transactions nest: only the outermost Commit writes; a Rollback anywhere undoes all.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual bool InTransaction() const = 0;

    // Routines callable from statements: "NoResultCall DBA.Name(...)" / "call DBA.Name(...)" for
    // procedures, "DBA.Name(...)" inside any expression for functions.
    virtual void RegisterProcedure(std::string name, Procedure body) = 0;
    virtual void RegisterFunction(std::string name, int argCount, ScalarFunction body) = 0;

    // The backend's name, for the few places that emit DDL ("sqlite").
    virtual std::string_view Backend() const = 0;

    // Convenience: first column of the first row, or a null when there is no row.
    Value Scalar(std::string_view statement, std::span<const Value> params = {});
    Value Scalar(std::string_view statement, std::initializer_list<Value> params) {
        return Scalar(statement, std::span<const Value>(params.begin(), params.size()));
    }
    Result Execute(std::string_view statement, std::initializer_list<Value> params) {
        return Execute(statement, std::span<const Value>(params.begin(), params.size()));
    }
};

// Runs a body in a transaction: commits when it returns, rolls back when it throws.
template <class F>
auto InTransaction(Connection& c, F&& body) -> decltype(body()) {
    c.Begin();
    try {
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            c.Commit();
        } else {
            auto r = body();
            c.Commit();
            return r;
        }
    } catch (...) {
        c.Rollback();
        throw;
    }
}

// Opens an SQLite database file (":memory:" for tests). Throws SqlError.
std::unique_ptr<Connection> OpenSqlite(const std::string& path);

}  // namespace sql
