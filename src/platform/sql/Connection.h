// The one door to the database: statements with bound parameters, typed rows, transactions and
// the routines the module calls by name. Backends (SQLite now) live behind it; nothing above this
// folder may know which backend runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/sql/Value.h"

namespace sql {

// Every driver failure: open, prepare, execute, fetch. Code 90 is the driver's error number that
// callers test for; the message is written for the user (the backend puts the engine's texts
// into words). Busy: another connection held the database past the wait, so the same operation
// may succeed when tried again.
class SqlError : public std::runtime_error {
  public:
    explicit SqlError(const std::string& message, int code = 90, bool busy = false)
        : std::runtime_error(message), code_(code), busy_(busy) {}
    int Code() const { return code_; }
    bool Busy() const { return busy_; }

  private:
    int code_;
    bool busy_;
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

// A cursor over a result already in memory: what a backend answers when a statement's rows come
// at once (calls, batches, a server that sends the whole result).
std::unique_ptr<Cursor> CursorOver(Result result);

class Connection {
  public:
    virtual ~Connection() = default;

    // Statements are written in the module's dialect (owner DBA., if/then/else/endif, select
    // first, isnull, current date, NoResultCall); '?' marks a parameter. A text of several
    // statements separated by "; " and ended by "commit;" runs as one transaction: a failure
    // anywhere undoes all of it and throws SqlError. Transaction control as a statement ("begin",
    // a lone "commit") is refused: it belongs to Begin/Commit/Rollback. Returns the last
    // statement's rows.
    virtual Result Execute(std::string_view statement, std::span<const Value> params = {}) = 0;
    // A batch or a call is run at once and its rows are read from memory. A cursor must not
    // outlive its connection.
    virtual std::unique_ptr<Cursor> Query(std::string_view statement,
                                          std::span<const Value> params = {}) = 0;
    // A read that locks nothing, writes nothing and calls no routine that writes. Where the
    // transaction it is made in has sent nothing yet, a server may run it just before the
    // transaction begins, where it reads what it would read as the transaction's first statement
    // (each statement reading the latest committed rows), so that a transaction that only reads
    // ends without a round trip. Otherwise, and elsewhere, it is Execute.
    virtual Result ReadFirst(std::string_view statement, std::span<const Value> params) {
        return Execute(statement, params);
    }
    // The last statement of a routine run as a procedure, whose levels all commit right after it
    // with nothing run between (the caller's promise). Where the call is the outermost level and a
    // failure undoes all (AllOrNothing), a server may send the commit with the statement, so that
    // the commit costs no round trip: a failure of either then rolls all of it back and throws.
    // Otherwise, and elsewhere, it is Execute.
    virtual Result ExecuteLast(std::string_view statement, std::span<const Value> params) {
        return Execute(statement, params);
    }
    // After ExecuteLast, where the caller finds that its levels must go on after all: what
    // follows runs in a transaction that they end, the commit sent with the last statement
    // standing. Elsewhere the transaction simply goes on.
    virtual void ResumeAfterLast() {}
    // Number of rows changed by the last insert, update or delete.
    virtual std::int64_t Changes() const = 0;

    // Transactions nest: only the outermost Commit writes; a Rollback anywhere undoes all. After an
    // inner Rollback the outer levels can only end: statements throw, and each outer Commit closes
    // its level and throws SqlError saying the transaction was rolled back.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual bool InTransaction() const = 0;

    // Routines callable from statements: "NoResultCall DBA.Name(...)" / "call DBA.Name(...)" for
    // procedures, "DBA.Name(...)" inside any expression for functions. Names are matched without
    // regard to case; argCount -1 takes any number of arguments. Arguments of a call are evaluated
    // by the database (literals, '?' parameters, functions); a procedure runs as one transaction
    // level. An exception thrown by a body surfaces from the statement as SqlError with its
    // message.
    virtual void RegisterProcedure(std::string name, Procedure body) = 0;
    virtual void RegisterFunction(std::string name, int argCount, ScalarFunction body) = 0;

    // The backend's name, for the few places that emit DDL ("sqlite", "postgresql").
    virtual std::string_view Backend() const = 0;
    // Inside a transaction: waits until no other session's transaction holds the lock `name`,
    // and holds it until this transaction ends, so that two users' postings of the same kind run
    // one after the other. SQLite needs nothing: a writing transaction holds the whole file.
    virtual void Serialize(std::string_view name) { (void)name; }
    // The names the connection logged on with (database and user), for the report engine's logon;
    // empty where the backend has none (a file).
    virtual std::string DatabaseName() const { return {}; }
    virtual std::string UserName() const { return {}; }
    // Inside a transaction a failing statement leaves the transaction as it was. A routine that
    // rolls its whole transaction back on any failure does not need that: with `on` a failing
    // statement may leave the transaction only to be rolled back, so that the backend need not
    // mark each statement (PostgreSQL's savepoint pair, two round trips). Answers the setting
    // before; see AllOrNothing.
    virtual bool SetFailureUndoesAll(bool on) {
        (void)on;
        return false;
    }

    // Convenience: first column of the first row, or a null when there is no row.
    Value Scalar(std::string_view statement, std::span<const Value> params = {});
    Value Scalar(std::string_view statement, std::initializer_list<Value> params) {
        return Scalar(statement, std::span<const Value>(params.begin(), params.size()));
    }
    Result Execute(std::string_view statement, std::initializer_list<Value> params) {
        return Execute(statement, std::span<const Value>(params.begin(), params.size()));
    }
    std::unique_ptr<Cursor> Query(std::string_view statement, std::initializer_list<Value> params) {
        return Query(statement, std::span<const Value>(params.begin(), params.size()));
    }
};

// Runs a body in a transaction: commits when it returns, rolls back when it throws. A Commit that
// fails (an inner level rolled back) has already closed the level, so it is not rolled back again.
template <class F>
auto InTransaction(Connection& c, F&& body) -> decltype(body()) {
    c.Begin();
    if constexpr (std::is_void_v<decltype(body())>) {
        try {
            body();
        } catch (...) {
            c.Rollback();
            throw;
        }
        c.Commit();
    } else {
        auto r = [&] {
            try {
                return body();
            } catch (...) {
                c.Rollback();
                throw;
            }
        }();
        c.Commit();
        return r;
    }
}

// For its scope, the statements of a transaction that is rolled back whole on any failure (a
// routine run as one level) run without a mark each: a failure ends the transaction.
class AllOrNothing {
  public:
    explicit AllOrNothing(Connection& c) : c_(c), was_(c.SetFailureUndoesAll(true)) {}
    ~AllOrNothing() { c_.SetFailureUndoesAll(was_); }
    AllOrNothing(const AllOrNothing&) = delete;
    AllOrNothing& operator=(const AllOrNothing&) = delete;

  private:
    Connection& c_;
    bool was_;
};

// Opens an SQLite database file (":memory:" for tests). Throws SqlError.
std::unique_ptr<Connection> OpenSqlite(const std::string& path);
// Opens a PostgreSQL database from a libpq connection string or URI ("postgresql://user@host/db").
// The password is libpq's: PGPASSWORD or the password file, never part of the program's command
// line. Throws SqlError with the server's message.
std::unique_ptr<Connection> OpenPostgres(const std::string& conninfo);

// A database address names a server ("postgresql://..." or "postgres://...") or else a file.
bool IsServerAddress(std::string_view address);
std::unique_ptr<Connection> Open(const std::string& address);

}  // namespace sql
