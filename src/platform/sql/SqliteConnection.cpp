// The SQLite backend of Connection: binding and reading values, the prepared-statement cache,
// nested transactions, and the C++ routines registered as functions and procedures. Statement
// forms are translated by the Dialect before they reach here; sqlite3 types stay in this file.
#include <sqlite3.h>

#include <cassert>
#include <cctype>
#include <list>
#include <string>
#include <unordered_map>

#include "platform/sql/Connection.h"
#include "platform/sql/Dialect.h"

namespace sql {
namespace {

constexpr std::size_t kCacheSize = 200;
constexpr const char* kRolledBack =
    "The transaction has been rolled back; it must end before further statements run";

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Up to 15 significant digits a REAL holds exactly enough; longer values travel as their text.
bool FitsReal(const values::Decimal& d) {
    values::Decimal::Int u = d.Units() < 0 ? -d.Units() : d.Units();
    while (u != 0 && u % 10 == 0) u /= 10;
    int digits = 0;
    for (; u != 0; u /= 10) ++digits;
    return digits <= 15;
}

Value ReadValue(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return static_cast<std::int64_t>(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return sqlite3_value_double(v);
        case SQLITE_NULL:
            return Null{};
        default: {
            auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            return std::string(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(v)));
        }
    }
}

Value ReadColumn(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER:
            return static_cast<std::int64_t>(sqlite3_column_int64(st, i));
        case SQLITE_FLOAT:
            return sqlite3_column_double(st, i);
        case SQLITE_NULL:
            return Null{};
        default: {
            auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            return std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
        }
    }
}

// One place decides how each value type is stored: parameters and function results alike.
template <class Sink>
void Store(const Value& v, Sink&& sink) {
    struct Visitor {
        Sink& s;
        void operator()(Null) { s.Null(); }
        void operator()(std::int64_t i) { s.Int(i); }
        void operator()(double d) { s.Real(d); }
        void operator()(const std::string& t) { s.Text(t); }
        void operator()(const values::Decimal& d) {
            if (FitsReal(d))
                s.Real(d.ToDouble());
            else
                s.Text(d.ToString());
        }
        void operator()(const values::Date& d) { d.IsNull() ? s.Null() : s.Text(d.ToIso()); }
        void operator()(const values::Time& t) { t.IsNull() ? s.Null() : s.Text(t.ToIso()); }
    };
    std::visit(Visitor{sink}, v);
}

struct ParamSink {
    sqlite3_stmt* st;
    int index;
    int rc = SQLITE_OK;
    void Null() { rc = sqlite3_bind_null(st, index); }
    void Int(std::int64_t i) { rc = sqlite3_bind_int64(st, index, i); }
    void Real(double d) { rc = sqlite3_bind_double(st, index, d); }
    void Text(const std::string& t) {
        rc = sqlite3_bind_text64(st, index, t.data(), t.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
};

struct ResultSink {
    sqlite3_context* ctx;
    void Null() { sqlite3_result_null(ctx); }
    void Int(std::int64_t i) { sqlite3_result_int64(ctx, i); }
    void Real(double d) { sqlite3_result_double(ctx, d); }
    void Text(const std::string& t) {
        sqlite3_result_text64(ctx, t.data(), t.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
};

class SqliteConnection;

struct FunctionSlot {
    SqliteConnection* connection;
    ScalarFunction body;
};

class SqliteConnection final : public Connection {
  public:
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection() override;

    Result Execute(std::string_view statement, std::span<const Value> params) override;
    std::unique_ptr<Cursor> Query(std::string_view statement,
                                  std::span<const Value> params) override;
    std::int64_t Changes() const override { return changes_; }

    void Begin() override;
    void Commit() override;
    void Rollback() override;
    bool InTransaction() const override { return depth_ > 0; }

    void RegisterProcedure(std::string name, Procedure body) override;
    void RegisterFunction(std::string name, int argCount, ScalarFunction body) override;
    std::string_view Backend() const override { return "sqlite"; }

  private:
    friend class SqliteCursor;
    sqlite3_stmt* Checkout(const std::string& sql);
    void Return(const std::string& sql, sqlite3_stmt* st);
    [[noreturn]] void Fail(sqlite3_stmt* st = nullptr);
    void Finished(sqlite3_stmt* st);
    const TranslatedText& Translated(std::string_view statement);
    void Exec(const char* sql);
    void CheckUsable() const;
    sqlite3_stmt* Prepare(const TranslatedStatement& st, std::span<const Value> params);
    Result Run(const TranslatedStatement& st, std::span<const Value> params);
    void CallProcedure(const TranslatedStatement& st, std::span<const Value> params);

    sqlite3* db_ = nullptr;
    int depth_ = 0;
    bool doomed_ = false;  // an inner level rolled back: the outer levels can only end
    std::int64_t changes_ = 0;
    std::list<std::pair<std::string, sqlite3_stmt*>> cache_;  // most recently used first
    std::unordered_map<std::string, decltype(cache_)::iterator> cacheIndex_;
    std::unordered_map<std::string, Procedure> procedures_;         // by upper-case name
    std::unordered_map<std::string, TranslatedText> translations_;  // by the caller's text
    int openCursors_ = 0;
};

class SqliteCursor final : public Cursor {
  public:
    SqliteCursor(SqliteConnection& c, std::string sql, sqlite3_stmt* st)
        : connection_(c), sql_(std::move(sql)), st_(st) {
        ++connection_.openCursors_;
        int n = sqlite3_column_count(st_);
        for (int i = 0; i < n; ++i) columns_.emplace_back(sqlite3_column_name(st_, i));
    }
    ~SqliteCursor() override {
        Release();
        --connection_.openCursors_;
    }
    bool Next(Row& row) override {
        if (!st_) return false;
        int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) {
            row.clear();
            for (int i = 0; i < static_cast<int>(columns_.size()); ++i)
                row.push_back(ReadColumn(st_, i));
            return true;
        }
        if (rc != SQLITE_DONE) {
            sqlite3_stmt* st = st_;
            st_ = nullptr;
            connection_.Fail(st);
        }
        connection_.Finished(st_);
        Release();
        return false;
    }
    const std::vector<std::string>& Columns() const override { return columns_; }

  private:
    void Release() {
        if (st_) connection_.Return(sql_, st_);
        st_ = nullptr;
    }
    SqliteConnection& connection_;
    std::string sql_;
    sqlite3_stmt* st_;
    std::vector<std::string> columns_;
};

// A result already in memory: calls and batches read through a cursor too.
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

SqliteConnection::SqliteConnection(const std::string& path) {
    int rc =
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw SqlError(message);
    }
    try {
        sqlite3_extended_result_codes(db_, 1);
        Exec("PRAGMA foreign_keys = OFF");
        Exec("PRAGMA busy_timeout = 5000");
        if (path != ":memory:" && !path.empty()) Exec("PRAGMA journal_mode = WAL");
    } catch (...) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw;
    }
}

SqliteConnection::~SqliteConnection() {
    assert(openCursors_ == 0 && "a cursor outlived its connection");
    for (auto& [sql, st] : cache_) sqlite3_finalize(st);
    if (depth_ > 0 && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
}

void SqliteConnection::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw SqlError(message);
    }
}

[[noreturn]] void SqliteConnection::Fail(sqlite3_stmt* st) {
    std::string message = sqlite3_errmsg(db_);
    // Some failures (disk full, interrupts) end the transaction inside the driver.
    if (depth_ > 0 && sqlite3_get_autocommit(db_)) doomed_ = true;
    if (st) Return(sqlite3_sql(st), st);
    throw SqlError(message);
}

void SqliteConnection::CheckUsable() const {
    if (doomed_) throw SqlError(kRolledBack);
}

sqlite3_stmt* SqliteConnection::Checkout(const std::string& sql) {
    // A statement in use (a cursor still reading it) is out of the cache, so a second use of the
    // same text gets its own.
    if (auto it = cacheIndex_.find(sql); it != cacheIndex_.end()) {
        sqlite3_stmt* st = it->second->second;
        cache_.erase(it->second);
        cacheIndex_.erase(it);
        return st;
    }
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size() + 1),
                                SQLITE_PREPARE_PERSISTENT, &st, &tail);
    if (rc != SQLITE_OK) Fail();
    if (!st) throw SqlError("Empty statement");
    for (; tail && *tail; ++tail) {
        if (!std::isspace(static_cast<unsigned char>(*tail))) {
            sqlite3_finalize(st);
            throw SqlError("One statement at a time: text after the end of the statement");
        }
    }
    return st;
}

void SqliteConnection::Return(const std::string& sql, sqlite3_stmt* st) {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (cacheIndex_.count(sql)) {
        sqlite3_finalize(st);
        return;
    }
    cache_.emplace_front(sql, st);
    cacheIndex_[sql] = cache_.begin();
    if (cache_.size() > kCacheSize) {
        cacheIndex_.erase(cache_.back().first);
        sqlite3_finalize(cache_.back().second);
        cache_.pop_back();
    }
}

// Lists and routines send the same few texts over and over; translating each once keeps the
// dialect out of the per-row cost.
const TranslatedText& SqliteConnection::Translated(std::string_view statement) {
    std::string key(statement);
    if (auto it = translations_.find(key); it != translations_.end()) return it->second;
    TranslatedText text = Translate(statement, SqliteDialect());
    if (translations_.size() >= 4 * kCacheSize) translations_.clear();
    return translations_.emplace(std::move(key), std::move(text)).first->second;
}

void SqliteConnection::Finished(sqlite3_stmt* st) {
    if (!sqlite3_stmt_readonly(st)) changes_ = sqlite3_changes64(db_);
}

sqlite3_stmt* SqliteConnection::Prepare(const TranslatedStatement& t,
                                        std::span<const Value> params) {
    sqlite3_stmt* st = Checkout(t.sql);
    int expected = sqlite3_bind_parameter_count(st);
    if (expected != static_cast<int>(params.size())) {
        Return(t.sql, st);
        throw SqlError("The statement takes " + std::to_string(expected) + " parameters, " +
                       std::to_string(params.size()) + " given");
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        ParamSink sink{st, static_cast<int>(i + 1)};
        Store(params[i], sink);
        if (sink.rc != SQLITE_OK) Fail(st);
    }
    return st;
}

Result SqliteConnection::Run(const TranslatedStatement& t, std::span<const Value> params) {
    CheckUsable();
    if (!t.procedure.empty()) {
        CallProcedure(t, params);
        return {};
    }
    sqlite3_stmt* st = Prepare(t, params);
    Result r;
    int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i) r.columns.emplace_back(sqlite3_column_name(st, i));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Row& row = r.rows.emplace_back();
        row.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) row.push_back(ReadColumn(st, i));
    }
    if (rc != SQLITE_DONE) Fail(st);
    Finished(st);
    Return(t.sql, st);
    return r;
}

// A procedure runs as one transaction level, so a failing one leaves the database as it was.
void SqliteConnection::CallProcedure(const TranslatedStatement& t, std::span<const Value> params) {
    auto it = procedures_.find(Upper(t.procedure));
    if (it == procedures_.end()) throw SqlError("Procedure '" + t.procedure + "' not found");
    Row args;
    if (!t.sql.empty()) {
        Result r = Run({t.sql, {}, t.paramCount}, params);
        assert(r.rows.size() == 1);
        args = std::move(r.rows.front());
    }
    Procedure body = it->second;  // the body may register routines and so rehash the map
    Begin();
    try {
        body(*this, args);
    } catch (const SqlError&) {
        Rollback();
        throw;
    } catch (const std::exception& e) {
        Rollback();
        throw SqlError(e.what());
    }
    Commit();
}

Result SqliteConnection::Execute(std::string_view statement, std::span<const Value> params) {
    const TranslatedText text = Translated(statement);  // a copy: routines may translate too
    std::size_t total = 0;
    for (const auto& s : text.statements) total += s.paramCount;
    if (total != params.size())
        throw SqlError("The statement takes " + std::to_string(total) + " parameters, " +
                       std::to_string(params.size()) + " given");
    if (!text.batch)
        return text.statements.empty() ? Result{} : Run(text.statements.front(), params);

    CheckUsable();
    Result last;
    Begin();
    try {
        std::size_t next = 0;
        for (const auto& s : text.statements) {
            last = Run(s, params.subspan(next, s.paramCount));
            next += s.paramCount;
        }
    } catch (const SqlError&) {
        Rollback();
        throw;
    } catch (const std::exception& e) {
        Rollback();
        throw SqlError(e.what());
    }
    Commit();
    return last;
}

std::unique_ptr<Cursor> SqliteConnection::Query(std::string_view statement,
                                                std::span<const Value> params) {
    const TranslatedText text = Translated(statement);  // a copy: routines may translate too
    if (text.batch || text.statements.size() != 1 || !text.statements.front().procedure.empty())
        return std::make_unique<ResultCursor>(Execute(statement, params));
    const TranslatedStatement& t = text.statements.front();
    if (t.paramCount != params.size())
        throw SqlError("The statement takes " + std::to_string(t.paramCount) + " parameters, " +
                       std::to_string(params.size()) + " given");
    CheckUsable();
    sqlite3_stmt* st = Prepare(t, params);
    return std::make_unique<SqliteCursor>(*this, t.sql, st);
}

// Only the outermost level talks to the driver. A rollback at any level undoes the whole
// transaction; the outer levels then only end, and their Commit reports that nothing was written.
void SqliteConnection::Begin() {
    if (depth_ == 0) Exec("BEGIN IMMEDIATE");
    ++depth_;
}

void SqliteConnection::Commit() {
    assert(depth_ > 0 && "Commit without Begin");
    if (depth_ == 0) return;
    --depth_;
    if (depth_ > 0) {
        if (doomed_) throw SqlError(kRolledBack);
        return;
    }
    bool doomed = doomed_ || sqlite3_get_autocommit(db_);
    doomed_ = false;
    if (doomed) throw SqlError(kRolledBack);
    char* error = nullptr;
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw SqlError(message);
    }
}

void SqliteConnection::Rollback() {
    assert(depth_ > 0 && "Rollback without Begin");
    if (depth_ == 0) return;
    if (!doomed_ && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    --depth_;
    doomed_ = depth_ > 0;
}

void SqliteConnection::RegisterProcedure(std::string name, Procedure body) {
    assert(body);
    procedures_[Upper(name)] = std::move(body);
}

void CallFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto* slot = static_cast<FunctionSlot*>(sqlite3_user_data(ctx));
    try {
        Row args;
        args.reserve(static_cast<std::size_t>(argc));
        for (int i = 0; i < argc; ++i) args.push_back(ReadValue(argv[i]));
        Value result = slot->body(*slot->connection, args);
        Store(result, ResultSink{ctx});
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void SqliteConnection::RegisterFunction(std::string name, int argCount, ScalarFunction body) {
    assert(body && argCount >= -1);
    auto* slot = new FunctionSlot{this, std::move(body)};
    int rc = sqlite3_create_function_v2(db_, name.c_str(), argCount, SQLITE_UTF8, slot,
                                        &CallFunction, nullptr, nullptr,
                                        [](void* p) { delete static_cast<FunctionSlot*>(p); });
    // On failure the driver has already destroyed the slot.
    if (rc != SQLITE_OK) throw SqlError(sqlite3_errmsg(db_));
}

}  // namespace

std::unique_ptr<Connection> OpenSqlite(const std::string& path) {
    return std::make_unique<SqliteConnection>(path);
}

}  // namespace sql
