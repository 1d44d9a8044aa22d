// The SQLite backend of Connection: binding and reading values, the prepared-statement cache,
// nested transactions, and the C++ routines registered as functions and procedures. Statement
// forms are translated by the Dialect before they reach here; sqlite3 types stay in this file.
#include <sqlite3.h>

#include <cassert>
#include <cctype>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "platform/sql/Connection.h"
#include "platform/sql/Dialect.h"
#include "platform/sql/NestedTransactions.h"

namespace sql {
namespace {

// Runs SQL on one sqlite3 handle and carries values and errors between the engine and the
// Connection interface. A text is translated once, then its statement is taken from the cache or
// compiled, bound, stepped and given back. Execute collects the rows at once, while Query hands
// out a cursor that keeps the statement until it is read to the end or destroyed. Procedures are
// C++ bodies run inside a transaction level; functions are called back by the engine in the middle
// of a statement. The caches and counters have no lock, and cursors must be gone before their
// connection is.
constexpr std::size_t kCacheSize = 200;

std::string Upper(std::string_view s) {
    std::string out(s);
    // toupper is undefined for negative values, which a plain char above 127 can be; hence the
    // cast to unsigned char first.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The columns keep 4 decimals; a value of more (a quotient on its way into a column) is held to
// those 4.
constexpr int kStoredScale = 4;

values::Decimal::Int Pow10(int n) {
    values::Decimal::Int p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// NUMERIC affinity keeps an INTEGER exactly but turns every numeric text into a REAL, so a
// decimal goes in as the REAL nearest to it when that REAL reads back as the same decimal, else
// as an INTEGER when it is a whole number. A REAL keeps the arithmetic of a parameter a number
// with decimals (5 / 2 is 2.5); a column stores a whole REAL as an INTEGER anyway. Any other value
// (more than about 15 significant digits with decimals) is refused: storing it would change it.
void StoreDecimal(const values::Decimal& d, auto& sink) {
    // Units count the smallest decimal place: 12.50 at scale 2 is 1250 units with a unit of 100,
    // remainder 50, so not whole. 5.00 is 500 units, remainder 0, and goes in as the REAL 5.0.
    const values::Decimal::Int unit = Pow10(d.Scale());
    // Up to 2^53 a double holds each whole number exactly; beyond it neighbours start to share one
    // double.
    constexpr values::Decimal::Int kExactReal = values::Decimal::Int{1} << 53;
    if (d.Units() % unit == 0) {
        const values::Decimal::Int whole = d.Units() / unit;
        if (whole > -kExactReal && whole < kExactReal)
            return sink.Real(static_cast<double>(static_cast<std::int64_t>(whole)));
        // Whole numbers too large for an exact REAL still fit an INTEGER here. Larger ones than
        // that fall through to the read-back test below.
        if (whole >= INT64_MIN && whole <= INT64_MAX)
            return sink.Int(static_cast<std::int64_t>(whole));
    }
    // Rounding serves the comparison and the message only: 0.3333333 is compared as 0.3333, but
    // the REAL handed on is the one nearest to the unrounded value.
    const values::Decimal target = d.Scale() > kStoredScale ? d.Rounded(kStoredScale) : d;
    const double real = d.ToDouble();
    if (values::Decimal::FromDoubleAt(real, target.Scale()) == target) return sink.Real(real);
    throw SqlError("The number " + target.ToString() +
                   " has more digits than the database can hold exactly (15 significant digits "
                   "when it has decimals); it was not stored.");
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
            // The text is fetched before its length, because fetching may convert the value and
            // the length must be that of the converted form. Blobs come this way too and are read
            // as text.
            auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            return std::string(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(v)));
        }
    }
}

Value ReadColumn(sqlite3_stmt* st, int i) {
    // The type is asked before any value is fetched, since a fetch may convert the column and make
    // the type meaningless. Values are copied out, so a row outlives the next step.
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
    // std::visit needs an overload for each alternative of Value, so a type added there does not
    // compile until its storage is decided here.
    struct Visitor {
        Sink& s;
        void operator()(Null) { s.Null(); }
        void operator()(std::int64_t i) { s.Int(i); }
        void operator()(double d) { s.Real(d); }
        void operator()(const std::string& t) { s.Text(t); }
        void operator()(const values::Decimal& d) { StoreDecimal(d, s); }
        // An empty date or time becomes NULL and not a text, so IS NULL finds it.
        void operator()(const values::Date& d) { d.IsNull() ? s.Null() : s.Text(d.ToIso()); }
        void operator()(const values::Time& t) { t.IsNull() ? s.Null() : s.Text(t.ToIso()); }
    };
    std::visit(Visitor{sink}, v);
}

// Binds one value and keeps the engine's code in rc instead of throwing; Prepare looks at it after
// each value.
struct ParamSink {
    sqlite3_stmt* st;
    int index;
    int rc = SQLITE_OK;
    void Null() { rc = sqlite3_bind_null(st, index); }
    void Int(std::int64_t i) { rc = sqlite3_bind_int64(st, index, i); }
    void Real(double d) { rc = sqlite3_bind_double(st, index, d); }
    void Text(const std::string& t) {
        // SQLITE_TRANSIENT makes the engine copy the text. A cursor is stepped after Query has
        // returned, when the caller's parameters may be gone.
        rc = sqlite3_bind_text64(st, index, t.data(), t.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
};

// Sets the result of a registered function. These calls return no code, so unlike ParamSink there
// is nothing to check afterwards.
struct ResultSink {
    sqlite3_context* ctx;
    void Null() { sqlite3_result_null(ctx); }
    void Int(std::int64_t i) { sqlite3_result_int64(ctx, i); }
    void Real(double d) { sqlite3_result_double(ctx, d); }
    void Text(const std::string& t) {
        sqlite3_result_text64(ctx, t.data(), t.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
};

// The engine's texts put into words for the person who sees them. The constraint texts name the
// table and columns ("UNIQUE constraint failed: INCountOrder.OrderNo"); range checks are named by
// the sentence they should show (see the DDL).
std::string After(std::string_view text, std::string_view prefix) {
    // A missing prefix gives an empty string, which the callers take as the sign to fall back to
    // the engine's own text.
    const auto at = text.find(prefix);
    return at == std::string_view::npos ? std::string()
                                        : std::string(text.substr(at + prefix.size()));
}

// Expects the extended result code: the primary code alone would not tell a unique, check or
// not-null failure apart, and those would show the raw engine text.
SqlError HumanError(int rc, const std::string& engine, const std::string& path) {
    const std::string file = path.empty() || path == ":memory:" ? "the database" : path;
    // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and
    // 2067 & 0xFF is 19, SQLITE_CONSTRAINT.
    switch (rc & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return SqlError(
                "Another user is saving to the database right now, so it could not "
                "be used. Try again in a moment.",
                90, true);
        case SQLITE_FULL:
            return SqlError("The disk that holds " + file +
                            " is full: nothing more can be written to it until space is freed.");
        case SQLITE_IOERR:
            return SqlError("The disk that holds " + file +
                            " could not be read or written (a disk input/output error).");
        case SQLITE_CANTOPEN:
            return SqlError("The database file " + file +
                            " cannot be opened: its folder does not exist or may not be written "
                            "to.");
        case SQLITE_READONLY:
            return SqlError("The database file " + file + " may only be read, not written to.");
        case SQLITE_NOTADB:
            return SqlError(file + " is not a database file.");
        case SQLITE_CORRUPT:
            return SqlError("The database file " + file + " is damaged.");
        case SQLITE_CONSTRAINT:
            break;
        default:
            return SqlError(engine);
    }
    if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) {
        // "T.A, T.B": the table once, then the columns.
        const std::string columns = After(engine, "constraint failed: ");
        // Without a dot the engine has named something other than table columns, such as an index
        // on an expression, and its text is shown unchanged.
        const auto dot = columns.find('.');
        if (dot != std::string::npos) {
            const std::string table = columns.substr(0, dot);
            std::string names;
            // Each round takes one "table.column" and strips the table: "T.A, T.B" gives table T
            // and names "A, B". The last one has no comma after it, so end becomes the length and
            // at moves past it, ending the loop.
            for (std::size_t at = 0; at < columns.size();) {
                std::size_t end = columns.find(", ", at);
                if (end == std::string::npos) end = columns.size();
                std::string one = columns.substr(at, end - at);
                if (const auto d = one.find('.'); d != std::string::npos) one.erase(0, d + 1);
                names += (names.empty() ? "" : ", ") + one;
                at = end + 2;
            }
            return SqlError("A record of " + table + " with this " + names +
                            " already exists; it cannot be stored twice.");
        }
    }
    if (rc == SQLITE_CONSTRAINT_CHECK) {
        // What follows the prefix is the constraint's name, so a check named "Quantity must be
        // positive" is shown as that sentence with a full stop.
        const std::string name = After(engine, "constraint failed: ");
        if (!name.empty()) return SqlError(name + ".");
    }
    if (rc == SQLITE_CONSTRAINT_NOTNULL) {
        const std::string column = After(engine, "constraint failed: ");
        if (!column.empty()) return SqlError(column + " must have a value.");
    }
    return SqlError(engine);
}

class SqliteConnection;

// What the engine hands back to CallFunction for one registered function. It lives on the heap and
// belongs to the driver once registered.
struct FunctionSlot {
    SqliteConnection* connection;
    ScalarFunction body;
};

class SqliteConnection final : public NestedTransactions {
  public:
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection() override;

    Result Execute(std::string_view statement, std::span<const Value> params) override;
    std::unique_ptr<Cursor> Query(std::string_view statement,
                                  std::span<const Value> params) override;
    std::int64_t Changes() const override { return changes_; }

    void RegisterProcedure(std::string name, Procedure body) override;
    void RegisterFunction(std::string name, int argCount, ScalarFunction body) override;
    std::string_view Backend() const override { return "sqlite"; }

  protected:
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here. A
    // plain BEGIN would take it at the first write, where a transaction that has already read can
    // be refused without waiting.
    void DriverBegin() override { Exec("BEGIN IMMEDIATE"); }
    void DriverCommit() override;
    // The result is ignored because the engine may have ended the transaction by itself, and
    // ROLLBACK then reports an error.
    void DriverRollback() override { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }
    // Asks the engine and not a counter, so a transaction the engine ended by itself is noticed.
    bool DriverOpen() const override { return !sqlite3_get_autocommit(db_); }

  private:
    friend class SqliteCursor;
    // Takes a statement out of the cache or compiles it. The caller owns it until it goes to
    // Return, directly or through Fail.
    sqlite3_stmt* Checkout(const std::string& sql);
    void Return(const std::string& sql, sqlite3_stmt* st);
    [[noreturn]] void Fail(sqlite3_stmt* st = nullptr);
    [[noreturn]] void Throw(int rc, const std::string& engine) const {
        throw HumanError(rc, engine, path_);
    }
    void Finished(sqlite3_stmt* st);
    const TranslatedText& Translated(std::string_view statement);
    void Exec(const char* sql);
    sqlite3_stmt* Prepare(const TranslatedStatement& st, std::span<const Value> params);
    Result Run(const TranslatedStatement& st, std::span<const Value> params);
    void CallProcedure(const TranslatedStatement& st, std::span<const Value> params);

    sqlite3* db_ = nullptr;
    std::string path_;
    std::int64_t changes_ = 0;
    std::list<std::pair<std::string, sqlite3_stmt*>> cache_;  // most recently used first
    // List iterators stay valid while other entries come and go, so the index can point straight
    // into cache_.
    std::unordered_map<std::string, decltype(cache_)::iterator> cacheIndex_;
    std::unordered_map<std::string, Procedure> procedures_;         // by upper-case name
    std::unordered_map<std::string, TranslatedText> translations_;  // by the caller's text
    int openCursors_ = 0;
};

// Reads one checked-out statement row by row. A null st_ means the statement has been given back,
// after the last row or an error.
class SqliteCursor final : public Cursor {
  public:
    SqliteCursor(SqliteConnection& c, std::string sql, sqlite3_stmt* st)
        : connection_(c), sql_(std::move(sql)), st_(st) {
        ++connection_.openCursors_;
        int n = sqlite3_column_count(st_);
        // The names are copied because the engine's pointers last only as long as the statement.
        for (int i = 0; i < n; ++i) columns_.emplace_back(sqlite3_column_name(st_, i));
    }
    ~SqliteCursor() override {
        Release();
        --connection_.openCursors_;
    }
    bool Next(Row& row) override {
        // Stepping a finished statement again would start it over, so a call after the end answers
        // false here.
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
            // Fail gives the statement back and throws. Were st_ still set, the destructor would
            // give it back a second time.
            st_ = nullptr;
            connection_.Fail(st);
        }
        // Must come before Release, which may finalize the statement that Finished still asks
        // about.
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

SqliteConnection::SqliteConnection(const std::string& path) : path_(path) {
    int rc =
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle. It holds the message and code, so both are
        // read before it is closed.
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        if (db_) rc = sqlite3_extended_errcode(db_);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        Throw(rc, message);
    }
    try {
        sqlite3_extended_result_codes(db_, 1);
        // Foreign keys declared in the schema are therefore not enforced by the engine on this
        // connection.
        Exec("PRAGMA foreign_keys = OFF");
        // A save of many rows can hold the database for seconds; a user's save waits for it.
        Exec("PRAGMA busy_timeout = 20000");
        // With a write-ahead log readers go on reading while another connection writes. An
        // in-memory database cannot use one.
        if (path != ":memory:" && !path.empty()) Exec("PRAGMA journal_mode = WAL");
    } catch (...) {
        // No destructor runs when the constructor throws, so the handle is closed by hand.
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw;
    }
}

SqliteConnection::~SqliteConnection() {
    assert(openCursors_ == 0 && "a cursor outlived its connection");
    // Statements are finalized first; with any left, sqlite3_close_v2 would put off the real
    // closing until they are gone.
    for (auto& [sql, st] : cache_) sqlite3_finalize(st);
    // Work left uncommitted is undone, not saved.
    if (InTransaction() && DriverOpen()) DriverRollback();
    sqlite3_close_v2(db_);
}

void SqliteConnection::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The engine allocated the error text, so it is copied into message before being freed.
        std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        Throw(sqlite3_extended_errcode(db_), message);
    }
}

[[noreturn]] void SqliteConnection::Fail(sqlite3_stmt* st) {
    // Message and code are read before anything else, because later calls on the handle, such as
    // the reset in Return, can overwrite them.
    std::string message = sqlite3_errmsg(db_);
    const int rc = sqlite3_extended_errcode(db_);
    // Some failures (disk full, interrupts) end the transaction inside the driver.
    if (!DriverOpen()) Doom();
    // The text is copied into a string for the call, so it stays valid even if Return finalizes
    // the statement.
    if (st) Return(sqlite3_sql(st), st);
    Throw(rc, message);
}

sqlite3_stmt* SqliteConnection::Checkout(const std::string& sql) {
    // A statement in use (a cursor still reading it) is out of the cache, so a second use of the
    // same text gets its own.
    if (auto it = cacheIndex_.find(sql); it != cacheIndex_.end()) {
        // Read before the erase, which destroys the list entry holding the pointer.
        sqlite3_stmt* st = it->second->second;
        cache_.erase(it->second);
        cacheIndex_.erase(it);
        return st;
    }
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    // The length counts the closing zero, which spares the engine a copy of the text. PERSISTENT
    // tells it the statement will be kept for long.
    int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size() + 1),
                                SQLITE_PREPARE_PERSISTENT, &st, &tail);
    if (rc != SQLITE_OK) Fail();
    // A text of only blanks or comments compiles without error but yields no statement.
    if (!st) throw SqlError("Empty statement");
    // The engine compiles just the first statement. For "SELECT 1; SELECT 2" the tail is " SELECT
    // 2", which would otherwise be dropped in silence, so anything but white space is refused.
    for (; tail && *tail; ++tail) {
        if (!std::isspace(static_cast<unsigned char>(*tail))) {
            sqlite3_finalize(st);
            throw SqlError("One statement at a time: text after the end of the statement");
        }
    }
    return st;
}

void SqliteConnection::Return(const std::string& sql, sqlite3_stmt* st) {
    // The reset ends a read still in progress and its lock; clearing the bindings frees the copied
    // parameter values.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    // Two uses of one text at the same time had a statement each. The first one back is kept, the
    // second is finalized.
    if (cacheIndex_.count(sql)) {
        sqlite3_finalize(st);
        return;
    }
    cache_.emplace_front(sql, st);
    cacheIndex_[sql] = cache_.begin();
    if (cache_.size() > kCacheSize) {
        // The index entry goes first, since its key is read from the list entry that pop_back
        // destroys. A 201st statement pushes out the one unused for longest.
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
    // At 800 texts the whole map is emptied, which ends references handed out earlier. Callers
    // that run other statements in between must hold a copy.
    if (translations_.size() >= 4 * kCacheSize) translations_.clear();
    return translations_.emplace(std::move(key), std::move(text)).first->second;
}

void SqliteConnection::Finished(sqlite3_stmt* st) {
    // A reading statement leaves the count alone, so Changes still tells of the last write after a
    // SELECT.
    if (!sqlite3_stmt_readonly(st)) changes_ = sqlite3_changes64(db_);
}

sqlite3_stmt* SqliteConnection::Prepare(const TranslatedStatement& t,
                                        std::span<const Value> params) {
    sqlite3_stmt* st = Checkout(t.sql);
    int expected = sqlite3_bind_parameter_count(st);
    if (expected != static_cast<int>(params.size())) {
        // Each way out between Checkout and the end gives the statement back, otherwise it would
        // be lost to the cache and never finalized.
        Return(t.sql, st);
        throw SqlError("The statement takes " + std::to_string(expected) + " parameters, " +
                       std::to_string(params.size()) + " given");
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        // The engine numbers parameters from 1, the span from 0.
        ParamSink sink{st, static_cast<int>(i + 1)};
        try {
            // Store throws for a decimal that cannot be held exactly; engine failures show up in
            // sink.rc instead.
            Store(params[i], sink);
        } catch (...) {
            Return(t.sql, st);
            throw;
        }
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
    // Filled before the first step, so a result without rows still has its column names.
    for (int i = 0; i < n; ++i) r.columns.emplace_back(sqlite3_column_name(st, i));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Row& row = r.rows.emplace_back();
        row.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) row.push_back(ReadColumn(st, i));
    }
    if (rc != SQLITE_DONE) Fail(st);
    // Before Return, because that may finalize st.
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
        // The call's argument expressions form a statement of their own whose single row becomes
        // the arguments. The empty procedure name sends this Run down the plain path instead of
        // back here.
        Result r = Run({t.sql, {}, t.paramCount}, params);
        assert(r.rows.size() == 1);
        args = std::move(r.rows.front());
    }
    Procedure body = it->second;  // the body may register routines and so rehash the map
    // The arguments are already computed, so a failure among them needs no rollback of this level.
    Begin();
    try {
        body(*this, args);
    } catch (const SqlError&) {
        Rollback();
        throw;
    } catch (const std::exception& e) {
        Rollback();
        // Other exceptions are turned into SqlError, so callers have one type to catch.
        throw SqlError(e.what());
    }
    Commit();
}

Result SqliteConnection::Execute(std::string_view statement, std::span<const Value> params) {
    const TranslatedText text = Translated(statement);  // a copy: routines may translate too
    // Parameters are counted over the whole batch before anything runs, so a wrong number changes
    // nothing.
    std::size_t total = 0;
    for (const auto& s : text.statements) total += s.paramCount;
    if (total != params.size())
        throw SqlError("The statement takes " + std::to_string(total) + " parameters, " +
                       std::to_string(params.size()) + " given");
    if (!text.batch)
        return text.statements.empty() ? Result{} : Run(text.statements.front(), params);

    CheckUsable();
    Result last;
    // A batch is one transaction level: when its third statement fails, the first two are undone
    // as well.
    Begin();
    try {
        std::size_t next = 0;
        for (const auto& s : text.statements) {
            // Each statement takes the next slice: with counts 2 and 1, the first gets parameters
            // 0 and 1, the second parameter 2. Results before the last are discarded.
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
    // Batches and procedures cannot be read step by step, so they run to the end now and the
    // cursor goes over the finished result.
    if (text.batch || text.statements.size() != 1 || !text.statements.front().procedure.empty())
        return CursorOver(Execute(statement, params));
    const TranslatedStatement& t = text.statements.front();
    if (t.paramCount != params.size())
        throw SqlError("The statement takes " + std::to_string(t.paramCount) + " parameters, " +
                       std::to_string(params.size()) + " given");
    CheckUsable();
    sqlite3_stmt* st = Prepare(t, params);
    // Nothing has been stepped yet, so an error while running appears at the first Next and not
    // here.
    return std::make_unique<SqliteCursor>(*this, t.sql, st);
}

void SqliteConnection::DriverCommit() {
    char* error = nullptr;
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db_);
        const int rc = sqlite3_extended_errcode(db_);
        sqlite3_free(error);
        // A COMMIT refused as busy leaves the transaction open. It is rolled back so the
        // connection can begin again; message and code were saved before that could replace them.
        if (DriverOpen()) DriverRollback();
        Throw(rc, message);
    }
}

void SqliteConnection::RegisterProcedure(std::string name, Procedure body) {
    assert(body);
    // A second registration under the same name, in whatever case, replaces the first.
    procedures_[Upper(name)] = std::move(body);
}

// The engine calls this from C code, which an exception must not cross. The text of a caught one
// becomes the statement's error, and HumanError passes a general error's text on unchanged.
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
    // An argCount of -1 accepts any number of arguments.
    assert(body && argCount >= -1);
    auto* slot = new FunctionSlot{this, std::move(body)};
    // The driver runs the deleter when the function is replaced, by the same name and argument
    // count, or when the handle closes.
    int rc = sqlite3_create_function_v2(db_, name.c_str(), argCount, SQLITE_UTF8, slot,
                                        &CallFunction, nullptr, nullptr,
                                        [](void* p) { delete static_cast<FunctionSlot*>(p); });
    // On failure the driver has already destroyed the slot.
    if (rc != SQLITE_OK) throw SqlError(sqlite3_errmsg(db_));
}

}  // namespace

std::unique_ptr<Connection> OpenSqlite(const std::string& path) {
    // Each call with ":memory:" opens a separate, empty database that vanishes with its
    // connection.
    return std::make_unique<SqliteConnection>(path);
}

}  // namespace sql
