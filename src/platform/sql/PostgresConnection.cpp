// The PostgreSQL backend of Connection on libpq: binding and reading values, the server-side
// prepared-statement cache, nested transactions with a savepoint around every statement, the
// mapping of the server's errors, and the C++ routines called by name. libpq types stay in this
// file; what the SQL looks like on PostgreSQL is PostgresDialect's and the schema's.
#include <libpq-fe.h>

#include <cassert>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/sql/Connection.h"
#include "platform/sql/Dialect.h"
#include "platform/sql/NestedTransactions.h"

namespace sql {
namespace {

constexpr std::size_t kCacheSize = 200;
constexpr int kConflictRetries = 3;
constexpr const char* kConflict =
    "Another user's work on the same rows conflicted with this one, so the database undid it; "
    "nothing of it was written. Please try again.";

constexpr const char* kBusy =
    "Another user is saving to the database right now, so it could not be used. Try again in "
    "a moment.";

// A number too large for a NUMERIC(p,s) column, in the words the other backend's range checks
// use. The server names the column's precision and scale ("A field with precision 19, scale 4
// must round to an absolute value less than 10^15."), not the column.
std::string BeyondColumn(const PGresult* r) {
    const char* detail = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL) : nullptr;
    int precision = 0, scale = 0;
    if (!detail ||
        std::sscanf(detail, "A field with precision %d, scale %d", &precision, &scale) != 2 ||
        precision <= scale || precision > 38 || scale < 0)
        return {};
    std::string largest(static_cast<std::size_t>(precision - scale), '9');
    if (scale > 0) largest += '.' + std::string(static_cast<std::size_t>(scale), '9');
    return "A column cannot hold a number above " + largest + " or below -" + largest +
           "; it was not stored.";
}

// Type numbers of the server's built-in types (pg_type.oid), fixed since long ago.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700,
              kFloat8 = 701, kNumeric = 1700;

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool StartsWithCi(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(s[i])) !=
            std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// A failure the whole transaction must be run again for: the server chose this session as the
// victim of a deadlock or a serialization conflict.
class Conflict : public SqlError {
  public:
    explicit Conflict(const std::string& detail)
        : SqlError(std::string(kConflict) + " (" + detail + ")") {}
};

// A numeric reads back exactly, in the form the other backend gives: a whole value as a whole
// number (10.0000 reads 10), any other as a decimal without trailing zeros (2.5000 reads 2.5).
Value ReadNumeric(const char* text) {
    std::string_view s(text);
    std::size_t point = s.find('.');
    if (point != std::string_view::npos) {
        while (s.back() == '0') s.remove_suffix(1);
        if (s.back() == '.') s.remove_suffix(1);
        point = s.find('.');
    }
    if (point == std::string_view::npos) {
        if (s.size() < 19) return static_cast<std::int64_t>(std::strtoll(text, nullptr, 10));
        return values::Decimal::Parse(s, 16, 0);
    }
    std::size_t digits = s.size() - (s[0] == '-' ? 1 : 0) - 1;
    int fraction = static_cast<int>(s.size() - point - 1);
    // A quotient can carry more places than 31 digits hold; keep the leading ones.
    int scale = std::min(fraction, std::max(0, 31 - static_cast<int>(digits - fraction)));
    return values::Decimal::Parse(s, 16, scale);
}

Value ReadField(const PGresult* r, int row, int col) {
    if (PQgetisnull(r, row, col)) return Null{};
    const char* text = PQgetvalue(r, row, col);
    switch (PQftype(r, col)) {
        case kBool:
            return static_cast<std::int64_t>(text[0] == 't' ? 1 : 0);
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            return static_cast<std::int64_t>(std::strtoll(text, nullptr, 10));
        case kFloat4:
        case kFloat8:
            return std::strtod(text, nullptr);
        case kNumeric:
            if (std::strcmp(text, "NaN") == 0) return Null{};
            return ReadNumeric(text);
        default:
            // Texts, and dates and times in ISO form ('YYYY-MM-DD', 'HH:MM:SS'), as the other
            // backend gives them.
            return std::string(text, static_cast<std::size_t>(PQgetlength(r, row, col)));
    }
}

// Parameters travel as text with the type of their value, so that a parameter in a select list
// (a WITH row of arguments) is what it was in the program: texts are citext and so compare
// without case, whole numbers integer (bigint beyond 32 bits), decimals numeric, dates date.
struct BoundParams {
    std::vector<std::string> texts;
    std::vector<const char*> values;
    std::vector<Oid> types;
    std::string signature;  // part of the cache key: one prepared statement per type list
};

constexpr Oid kDate = 1082, kTime = 1083;

// 'YYYY-MM-DD' and 'HH:MM[:SS]': a date or time written as text, as the module's forms bind them.
bool LooksDated(std::string_view s) {
    auto digits = [&](std::size_t from, std::size_t n) {
        for (std::size_t i = from; i < from + n; ++i)
            if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        return true;
    };
    if (s.size() == 10 && s[4] == '-' && s[7] == '-')
        return digits(0, 4) && digits(5, 2) && digits(8, 2);
    if ((s.size() == 5 || s.size() == 8) && s[2] == ':')
        return digits(0, 2) && digits(3, 2) && (s.size() == 5 || (s[5] == ':' && digits(6, 2)));
    return false;
}

bool LooksNumeric(std::string_view s) {
    if (!s.empty() && s.front() == '-') s.remove_prefix(1);
    if (s.empty() || !std::isdigit(static_cast<unsigned char>(s.front()))) return false;
    bool point = false;
    for (char c : s) {
        if (c == '.' && !point) {
            point = true;
        } else if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return std::isdigit(static_cast<unsigned char>(s.back()));
}

BoundParams Bind(std::span<const Value> params, Oid textType) {
    BoundParams b;
    b.texts.resize(params.size());
    b.values.resize(params.size(), nullptr);
    b.types.resize(params.size(), 0);
    for (std::size_t i = 0; i < params.size(); ++i) {
        const Value& v = params[i];
        std::string& t = b.texts[i];
        if (IsNull(v)) {
            // sent as SQL NULL below
        } else if (auto* n = std::get_if<std::int64_t>(&v)) {
            t = std::to_string(*n);
            b.types[i] = *n >= INT32_MIN && *n <= INT32_MAX ? kInt4 : kInt8;
        } else if (auto* d = std::get_if<double>(&v)) {
            t = AsText(*d);
            b.types[i] = kFloat8;
        } else if (auto* s = std::get_if<std::string>(&v)) {
            t = *s;
            // A number or date written as text ("12", "2.5", "2026-12-01") takes the type of
            // what it meets, as a literal would; any other text is citext.
            b.types[i] = LooksNumeric(t) || LooksDated(t) ? 0 : textType;
        } else if (auto* dec = std::get_if<values::Decimal>(&v)) {
            t = dec->ToString();
            b.types[i] = kNumeric;
        } else if (auto* date = std::get_if<values::Date>(&v)) {
            t = date->ToIso();
            b.types[i] = kDate;
        } else if (auto* time = std::get_if<values::Time>(&v)) {
            t = time->ToIso();
            b.types[i] = kTime;
        }
        b.signature += std::to_string(b.types[i]) + ',';
    }
    for (std::size_t i = 0; i < params.size(); ++i)
        if (!(IsNull(params[i]) ||
              (std::holds_alternative<values::Date>(params[i]) &&
               std::get<values::Date>(params[i]).IsNull()) ||
              (std::holds_alternative<values::Time>(params[i]) &&
               std::get<values::Time>(params[i]).IsNull())))
            b.values[i] = b.texts[i].c_str();
    return b;
}

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using ResultPtr = std::unique_ptr<PGresult, ResultDeleter>;

// The caller's text of the statement running, while it runs.
struct CurrentText {
    std::string& slot;
    std::string saved;
    CurrentText(std::string& s, std::string_view now) : slot(s), saved(std::move(s)) { slot = now; }
    ~CurrentText() { slot = std::move(saved); }
};

struct ClientFunction {
    int argCount;
    ScalarFunction body;
};

class PostgresConnection;

// The rows of one query as the server sends them, one at a time (libpq's single-row mode), so a
// result of a million rows is never held whole. The connection can run one query at a time: when
// another statement must go to the server first, the cursor takes the rest of its rows into
// memory (Settle) and the statement runs.
class PostgresCursor final : public Cursor {
  public:
    PostgresCursor(PostgresConnection& c, std::string sql, std::string written, bool savepoint)
        : connection_(c),
          sql_(std::move(sql)),
          written_(std::move(written)),
          savepoint_(savepoint) {}
    ~PostgresCursor() override;
    bool Next(Row& row) override;
    const std::vector<std::string>& Columns() const override { return columns_; }

  private:
    friend class PostgresConnection;
    // The next row from the server into `row`; false at the end, which closes the stream.
    bool Pull(Row& row);
    void Settle();  // the remaining rows into memory
    void Drain();   // the remaining rows thrown away
    void Close();   // the stream ended: the statement's savepoint is released

    PostgresConnection& connection_;
    std::string sql_;
    std::string written_;  // as the caller wrote it, for messages
    bool savepoint_;
    bool streaming_ = true;
    std::vector<std::string> columns_;
    std::deque<Row> buffered_;
};

class PostgresConnection final : public NestedTransactions {
  public:
    explicit PostgresConnection(const std::string& conninfo);
    ~PostgresConnection() override;

    Result Execute(std::string_view statement, std::span<const Value> params) override;
    Result ReadFirst(std::string_view statement, std::span<const Value> params) override;
    Result ExecuteLast(std::string_view statement, std::span<const Value> params) override;
    void ResumeAfterLast() override {
        if (!committedAhead_) return;
        committedAhead_ = false;
        beginPending_ = true;
    }
    std::unique_ptr<Cursor> Query(std::string_view statement,
                                  std::span<const Value> params) override;
    std::int64_t Changes() const override { return changes_; }

    void RegisterProcedure(std::string name, Procedure body) override;
    void RegisterFunction(std::string name, int argCount, ScalarFunction body) override;
    std::string_view Backend() const override { return "postgresql"; }
    void Serialize(std::string_view name) override {
        assert(InTransaction() && "Serialize outside a transaction");
        RunOnServer("SELECT pg_advisory_xact_lock(hashtext($1))",
                    std::vector<Value>{std::string(name)});
    }
    std::string DatabaseName() const override { return PQdb(conn_); }
    std::string UserName() const override { return PQuser(conn_); }
    bool SetFailureUndoesAll(bool on) override {
        const bool was = failureUndoesAll_;
        failureUndoesAll_ = on;
        return was;
    }

  protected:
    // BEGIN travels with the transaction's first statement (see Exec and Send), so that it
    // costs no round trip of its own; a transaction that sent nothing ends without one.
    void DriverBegin() override { beginPending_ = true; }
    void DriverCommit() override;
    void DriverRollback() override {
        // Committed with the last statement (see ExecuteLast): its levels promised to commit.
        assert(!committedAhead_ && "a routine rolled back after its last statement");
        committedAhead_ = false;
        if (beginPending_) {
            beginPending_ = false;
            return;
        }
        PQclear(Exec("ROLLBACK"));
    }
    bool DriverOpen() const override {
        return beginPending_ || committedAhead_ || PQtransactionStatus(conn_) != PQTRANS_IDLE;
    }
    bool DriverCommittable() const override {
        return beginPending_ || committedAhead_ || PQtransactionStatus(conn_) == PQTRANS_INTRANS;
    }

  private:
    friend class PostgresCursor;
    // Every round trip goes through here, so that a streaming cursor first steps aside; a
    // pending BEGIN goes in the same message.
    PGresult* Exec(const char* sql) {
        SettleStream();
        if (beginPending_) {
            beginPending_ = false;
            return PQexec(conn_, ("BEGIN; " + std::string(sql)).c_str());
        }
        return PQexec(conn_, sql);
    }
    PGresult* ExecPrepared(const std::string& name, const BoundParams& b, int count,
                           PGresult** commit = nullptr);
    Result Answer(PGresult* r, const std::string& sql);
    template <class Sender>
    Result OnOnePlainStatement(std::string_view statement, std::span<const Value> params,
                               Sender sender);
    void SettleStream() {
        if (stream_) stream_->Settle();
    }
    std::string Prepared(const std::string& sql, const BoundParams& b, std::size_t count);
    Result Read(const PGresult* r);
    const TranslatedText& Translated(std::string_view statement);
    Result Run(const TranslatedStatement& st, std::span<const Value> params);
    Result RunOnServer(const std::string& sql, std::span<const Value> params);
    Result Send(const std::string& sql, std::span<const Value> params);
    bool CallsClientFunction(const std::string& sql, Result& out, std::span<const Value> params);
    void CallProcedure(const TranslatedStatement& st, std::span<const Value> params);
    template <class F>
    void AsOneTransaction(F&& body);
    void Simple(const char* sql);
    [[noreturn]] void Fail(const PGresult* r, std::string_view sql = {});
    void UndoStatement();
    bool ServerHasFunction(const std::string& lowerName);
    Oid TextType();

    PGconn* conn_ = nullptr;
    PostgresCursor* stream_ = nullptr;  // the cursor whose rows the server is sending
    std::int64_t changes_ = 0;
    bool failureUndoesAll_ = false;  // see SetFailureUndoesAll
    bool beginPending_ = false;      // see DriverBegin
    bool readCommitted_ = false;     // the server's isolation: each statement its own snapshot
    bool callOutermost_ = false;     // a procedure's body runs as the outermost level
    bool committedAhead_ = false;    // committed with the last statement; the levels still end
    std::size_t nextName_ = 0;
    std::string statement_;      // the caller's text of the statement running, for messages
    std::optional<Oid> citext_;  // unknown until asked; 0 while the extension is missing
    std::list<std::pair<std::string, std::string>> cache_;  // key, statement name; MRU first
    std::unordered_map<std::string, decltype(cache_)::iterator> cacheIndex_;
    std::unordered_map<std::string, Procedure> procedures_;         // by upper-case name
    std::unordered_map<std::string, ClientFunction> functions_;     // by upper-case name
    std::unordered_map<std::string, bool> serverFunctions_;         // by lower-case name
    std::unordered_map<std::string, TranslatedText> translations_;  // by the caller's text
};

// A statement after a transaction's last one, before its levels ended.
constexpr const char* kCommittedAhead =
    "The transaction has been committed with its last statement; it must end first";

// A password written into the address would show in process lists, shell histories and logs.
void RefusePassword(const std::string& conninfo) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &error);
    if (!options) {
        std::string message = error ? error : "malformed database address";
        PQfreemem(error);
        while (!message.empty() && message.back() == '\n') message.pop_back();
        throw SqlError(message);
    }
    bool hasPassword = false;
    for (PQconninfoOption* o = options; o->keyword; ++o)
        if (std::strcmp(o->keyword, "password") == 0 && o->val && *o->val) hasPassword = true;
    PQconninfoFree(options);
    if (hasPassword)
        throw SqlError(
            "The database address must not hold a password; set PGPASSWORD or put it "
            "in the password file (~/.pgpass or PGPASSFILE)");
}

PostgresConnection::PostgresConnection(const std::string& conninfo) {
    RefusePassword(conninfo);
    conn_ = PQconnectdb(conninfo.c_str());
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        std::string message = conn_ ? PQerrorMessage(conn_) : "out of memory";
        while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
            message.pop_back();
        PQfinish(conn_);
        conn_ = nullptr;
        throw SqlError(message);
    }
    // Notices (an index that exists already) are not the user's business.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
    try {
        Simple("SET client_encoding = 'UTF8'");
        Simple("SET DateStyle = 'ISO, YMD'");
        Simple("SET IntervalStyle = 'iso_8601'");
        Simple("SET extra_float_digits = 1");
        // A save waits this long for rows another user's transaction holds, then is busy, as a
        // file database waits for its writer.
        Simple("SET lock_timeout = '20s'");
        // Whether a read may run before its transaction begins (see ReadFirst).
        ResultPtr isolation(PQexec(conn_, "SHOW default_transaction_isolation"));
        readCommitted_ = isolation && PQresultStatus(isolation.get()) == PGRES_TUPLES_OK &&
                         PQntuples(isolation.get()) == 1 &&
                         std::string_view(PQgetvalue(isolation.get(), 0, 0)) == "read committed";
    } catch (...) {
        PQfinish(conn_);
        conn_ = nullptr;
        throw;
    }
}

PostgresConnection::~PostgresConnection() {
    assert(!stream_ && "a cursor outlived its connection");
    if (PQtransactionStatus(conn_) != PQTRANS_IDLE) PQclear(PQexec(conn_, "ROLLBACK"));
    PQfinish(conn_);
}

// The server names a table or column in the lower case it folded it to; the user wrote
// "NoSuchTable", so the message names it as the statement spells it.
std::string AsWritten(std::string message, std::string_view sql) {
    std::size_t open = 0;
    while ((open = message.find('"', open)) != std::string::npos) {
        std::size_t close = message.find('"', open + 1);
        if (close == std::string::npos) break;
        std::string name = message.substr(open + 1, close - open - 1);
        for (std::size_t at = 0; !name.empty() && at + name.size() <= sql.size(); ++at) {
            bool boundary = (at == 0 || !(std::isalnum(static_cast<unsigned char>(sql[at - 1])) ||
                                          sql[at - 1] == '_')) &&
                            (at + name.size() == sql.size() ||
                             !(std::isalnum(static_cast<unsigned char>(sql[at + name.size()])) ||
                               sql[at + name.size()] == '_'));
            if (boundary && StartsWithCi(sql.substr(at), name)) {
                message.replace(open + 1, name.size(), sql.substr(at, name.size()));
                break;
            }
        }
        open = close + 1;
    }
    return message;
}

[[noreturn]] void PostgresConnection::Fail(const PGresult* r, std::string_view sql) {
    std::string message;
    const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    message = primary ? primary : PQerrorMessage(conn_);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    if (!sql.empty())
        message = AsWritten(std::move(message), statement_.empty() ? sql : statement_);
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    if (PQstatus(conn_) != CONNECTION_OK) {
        // The server went away: whatever the transaction did is gone with it.
        Doom();
        PQreset(conn_);
        throw SqlError(
            "The connection to the database server was lost; the work in progress "
            "was not written (" +
            message + ")");
    }
    if (state && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0)) {
        Doom();
        throw Conflict(message);
    }
    if (state && std::strcmp(state, "55P03") == 0)
        throw SqlError(kBusy, 90, true);  // lock_timeout: the other user still holds the rows
    if (state && std::strcmp(state, "22003") == 0)
        if (std::string beyond = BeyondColumn(r); !beyond.empty()) throw SqlError(beyond);
    throw SqlError(message);
}

void PostgresConnection::Simple(const char* sql) {
    ResultPtr r(Exec(sql));
    ExecStatusType s = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) Fail(r.get());
}

const TranslatedText& PostgresConnection::Translated(std::string_view statement) {
    std::string key(statement);
    if (auto it = translations_.find(key); it != translations_.end()) return it->second;
    TranslatedText text = Translate(statement, PostgresDialect());
    if (translations_.size() >= 4 * kCacheSize) translations_.clear();
    return translations_.emplace(std::move(key), std::move(text)).first->second;
}

// The name of the server's prepared statement for a text and its parameter types; a new text is
// prepared once and kept.
std::string PostgresConnection::Prepared(const std::string& sql, const BoundParams& b,
                                         std::size_t count) {
    SettleStream();
    std::string key = b.signature + '\x1f' + sql;
    if (auto it = cacheIndex_.find(key); it != cacheIndex_.end()) {
        cache_.splice(cache_.begin(), cache_, it->second);
        return it->second->second;
    }
    std::string name = "zk" + std::to_string(++nextName_);
    ResultPtr p(
        PQprepare(conn_, name.c_str(), sql.c_str(), static_cast<int>(count), b.types.data()));
    if (!p || PQresultStatus(p.get()) != PGRES_COMMAND_OK) Fail(p.get(), sql);
    cache_.emplace_front(key, name);
    cacheIndex_[key] = cache_.begin();
    if (cache_.size() > kCacheSize) {
        std::string old = cache_.back().second;
        cacheIndex_.erase(cache_.back().first);
        cache_.pop_back();
        PQclear(PQexec(conn_, ("DEALLOCATE " + old).c_str()));
    }
    return name;
}

Result PostgresConnection::Read(const PGresult* r) {
    Result out;
    int cols = PQnfields(r);
    int rows = PQntuples(r);
    for (int c = 0; c < cols; ++c) out.columns.emplace_back(PQfname(r, c));
    out.rows.reserve(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        Row& row = out.rows.emplace_back();
        row.reserve(static_cast<std::size_t>(cols));
        for (int c = 0; c < cols; ++c) row.push_back(ReadField(r, i, c));
    }
    return out;
}

// A prepared statement run; a pending BEGIN goes before it in the same round trip (a pipeline),
// its result read and dropped, and with `commit` a COMMIT after it, its result put there. A failed
// BEGIN fails the statement after it; a failed statement leaves the COMMIT unrun (no result).
PGresult* PostgresConnection::ExecPrepared(const std::string& name, const BoundParams& b, int count,
                                           PGresult** commit) {
    if (!beginPending_ && !commit)
        return PQexecPrepared(conn_, name.c_str(), count, b.values.data(), nullptr, nullptr, 0);
    const bool begin = beginPending_;
    beginPending_ = false;
    if (PQenterPipelineMode(conn_) != 1 ||
        (begin && !PQsendQueryParams(conn_, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0)) ||
        !PQsendQueryPrepared(conn_, name.c_str(), count, b.values.data(), nullptr, nullptr, 0) ||
        (commit && !PQsendQueryParams(conn_, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0)) ||
        !PQpipelineSync(conn_)) {
        // Nothing was sent, or the connection broke: the next call reports it.
        while (PGresult* rest = PQgetResult(conn_)) PQclear(rest);
        PQexitPipelineMode(conn_);
        return nullptr;
    }
    PGresult* result = nullptr;
    // Each query's result, each ended by a null, then the pipeline's end.
    const int queries = (begin ? 1 : 0) + 1 + (commit ? 1 : 0);
    for (int part = 0; part <= queries; ++part) {
        PGresult* r = PQgetResult(conn_);
        const int statement = begin ? 1 : 0;
        if (part == statement) {
            result = r;
        } else if (commit && part == statement + 1 && r &&
                   PQresultStatus(r) != PGRES_PIPELINE_ABORTED) {
            *commit = r;
        } else {
            PQclear(r);
        }
        if (part < queries)
            while (PGresult* extra = PQgetResult(conn_)) PQclear(extra);
    }
    PQexitPipelineMode(conn_);
    return result;
}

// One round trip for a statement already prepared.
Result PostgresConnection::Send(const std::string& sql, std::span<const Value> params) {
    BoundParams b = Bind(params, TextType());
    const std::string name = Prepared(sql, b, params.size());
    ResultPtr r(ExecPrepared(name, b, static_cast<int>(params.size())));
    return Answer(r.get(), sql);
}

// A statement's answer: its failure thrown, its changes counted, its rows read.
Result PostgresConnection::Answer(PGresult* r, const std::string& sql) {
    ExecStatusType s = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) Fail(r, sql);
    const char* status = PQcmdStatus(r);
    if (StartsWithCi(status, "CREATE EXTENSION")) citext_.reset();
    if (StartsWithCi(status, "CREATE FUNCTION") || StartsWithCi(status, "DROP"))
        serverFunctions_.clear();
    if (StartsWithCi(status, "INSERT") || StartsWithCi(status, "UPDATE") ||
        StartsWithCi(status, "DELETE") || StartsWithCi(status, "MERGE"))
        changes_ = std::strtoll(PQcmdTuples(r), nullptr, 10);
    return Read(r);
}

// A failed statement aborts a PostgreSQL transaction; on the other backend it only fails. The
// savepoint keeps the rule of the interface: a failing statement leaves the transaction as it was.
Result PostgresConnection::RunOnServer(const std::string& sql, std::span<const Value> params) {
    if (!InTransaction()) {
        // A single statement runs on its own; a conflict undid only it, so it is tried again.
        for (int attempt = 1;; ++attempt) {
            try {
                return Send(sql, params);
            } catch (const Conflict&) {
                if (attempt >= kConflictRetries) throw;
            }
        }
    }
    if (failureUndoesAll_) {
        // No savepoint: a failure leaves the server's transaction aborted, and so the
        // transaction is doomed here too, to be rolled back by the level that runs it.
        try {
            return Send(sql, params);
        } catch (const SqlError&) {
            Doom();
            throw;
        }
    }
    Simple("SAVEPOINT zk_statement");
    try {
        Result r = Send(sql, params);
        Simple("RELEASE SAVEPOINT zk_statement");
        return r;
    } catch (const Conflict&) {
        throw;  // the transaction is doomed and is rolled back whole
    } catch (const SqlError&) {
        UndoStatement();
        throw;
    }
}

// After a failed statement inside a transaction: back to the savepoint before it, unless the
// transaction is lost anyway.
void PostgresConnection::UndoStatement() {
    try {
        CheckUsable();
    } catch (const SqlError&) {
        return;
    }
    if (PQtransactionStatus(conn_) == PQTRANS_INERROR) {
        ResultPtr r(Exec("ROLLBACK TO SAVEPOINT zk_statement"));
        if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK) Doom();
    }
}

// citext is an extension, so its type number differs between databases; before the schema has
// created it, texts go untyped.
Oid PostgresConnection::TextType() {
    if (!citext_) {
        ResultPtr r(Exec("SELECT coalesce(to_regtype('citext')::oid, 0)"));
        if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK) Fail(r.get());
        citext_ = static_cast<Oid>(std::strtoul(PQgetvalue(r.get(), 0, 0), nullptr, 10));
    }
    return *citext_;
}

bool PostgresConnection::ServerHasFunction(const std::string& lowerName) {
    if (auto it = serverFunctions_.find(lowerName); it != serverFunctions_.end()) return it->second;
    Value v = Send(
                  "SELECT count(*) FROM pg_proc p WHERE p.proname = $1 AND "
                  "p.pronamespace = ANY (current_schemas(false)::regnamespace[])",
                  std::vector<Value>{lowerName})
                  .rows.front()
                  .front();
    bool has = AsInt(v) > 0;
    serverFunctions_[lowerName] = has;
    return has;
}

// "SELECT F(args)" of a function the program registered and the server lacks: the server
// evaluates the arguments, the program the body. A function inside a larger statement must be a
// server function (the schema creates those the statements use so).
bool PostgresConnection::CallsClientFunction(const std::string& sql, Result& out,
                                             std::span<const Value> params) {
    if (functions_.empty() || !StartsWithCi(sql, "SELECT ")) return false;
    std::size_t i = 7;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    std::size_t nameStart = i;
    while (i < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_'))
        ++i;
    if (i == nameStart) return false;
    std::string name = sql.substr(nameStart, i - nameStart);
    auto fn = functions_.find(Upper(name));
    if (fn == functions_.end()) return false;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    if (i >= sql.size() || sql[i] != '(') return false;
    // The call must be the whole statement: its closing parenthesis is the last character.
    std::size_t open = i;
    int depth = 0;
    char quote = 0;
    std::size_t close = std::string::npos;
    for (std::size_t j = open; j < sql.size(); ++j) {
        char c = sql[j];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            close = j;
            break;
        }
    }
    if (close == std::string::npos) return false;
    for (std::size_t j = close + 1; j < sql.size(); ++j)
        if (!std::isspace(static_cast<unsigned char>(sql[j]))) return false;
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ServerHasFunction(lower)) return false;

    std::string inner = sql.substr(open + 1, close - open - 1);
    Row args;
    if (inner.find_first_not_of(" \t\r\n") != std::string::npos) {
        Result r = RunOnServer("SELECT " + inner, params);
        assert(r.rows.size() == 1);
        args = std::move(r.rows.front());
    }
    if (fn->second.argCount >= 0 && static_cast<int>(args.size()) != fn->second.argCount)
        throw SqlError("Function '" + name + "' takes " + std::to_string(fn->second.argCount) +
                       " arguments, " + std::to_string(args.size()) + " given");
    ScalarFunction body = fn->second.body;
    Value v;
    try {
        v = body(*this, args);
    } catch (const SqlError&) {
        throw;
    } catch (const std::exception& e) {
        throw SqlError(e.what());
    }
    // A decimal reads back as a server function's numeric would (20.0000 reads 20).
    if (auto* d = std::get_if<values::Decimal>(&v)) v = ReadNumeric(d->ToString().c_str());
    out.columns = {lower};
    out.rows = {Row{std::move(v)}};
    return true;
}

Result PostgresConnection::Run(const TranslatedStatement& t, std::span<const Value> params) {
    CheckUsable();
    if (committedAhead_) throw SqlError(kCommittedAhead);
    if (!t.procedure.empty()) {
        CallProcedure(t, params);
        return {};
    }
    Result r;
    if (CallsClientFunction(t.sql, r, params)) return r;
    return RunOnServer(t.sql, params);
}

// Runs a body as one transaction level. Begun at the outermost level, a body the server undid
// for a conflict with another session is run again from the start: nothing of it was kept.
template <class F>
void PostgresConnection::AsOneTransaction(F&& body) {
    bool outermost = !InTransaction();
    for (int attempt = 1;; ++attempt) {
        Begin();
        try {
            body();
        } catch (const Conflict&) {
            Rollback();
            if (!outermost || attempt >= kConflictRetries) throw;
            continue;
        } catch (const SqlError&) {
            Rollback();
            throw;
        } catch (const std::exception& e) {
            Rollback();
            throw SqlError(e.what());
        }
        Commit();
        return;
    }
}

void PostgresConnection::CallProcedure(const TranslatedStatement& t,
                                       std::span<const Value> params) {
    auto it = procedures_.find(Upper(t.procedure));
    if (it == procedures_.end()) throw SqlError("Procedure '" + t.procedure + "' not found");
    Row args;
    if (!t.sql.empty()) {
        // Arguments that are only the caller's values, in order, need no round trip.
        std::string plain = "SELECT";
        for (std::size_t i = 1; i <= params.size(); ++i)
            plain += (i > 1 ? ", $" : " $") + std::to_string(i);
        if (t.paramCount == params.size() && t.sql == plain) {
            args.assign(params.begin(), params.end());
        } else {
            Result r = Run({t.sql, {}, t.paramCount}, params);
            assert(r.rows.size() == 1);
            args = std::move(r.rows.front());
        }
    }
    Procedure body = it->second;  // the body may register routines and so rehash the map
    struct Outermost {
        bool& flag;
        bool was;
        ~Outermost() { flag = was; }
    } outermost{callOutermost_, callOutermost_};
    callOutermost_ = !InTransaction();
    AsOneTransaction([&] { body(*this, args); });
}

Result PostgresConnection::Execute(std::string_view statement, std::span<const Value> params) {
    const TranslatedText text = Translated(statement);  // a copy: routines may translate too
    // A routine's own statements run inside this one; each names its own tables in messages.
    const CurrentText current(statement_, statement);
    std::size_t total = 0;
    for (const auto& s : text.statements) total += s.paramCount;
    if (total != params.size())
        throw SqlError("The statement takes " + std::to_string(total) + " parameters, " +
                       std::to_string(params.size()) + " given");
    if (!text.batch)
        return text.statements.empty() ? Result{} : Run(text.statements.front(), params);

    CheckUsable();
    Result last;
    AsOneTransaction([&] {
        std::size_t next = 0;
        for (const auto& s : text.statements) {
            last = Run(s, params.subspan(next, s.paramCount));
            next += s.paramCount;
        }
    });
    return last;
}

// The text's one statement binding `params` values, or null for a batch, a call or another count
// of values, which take Execute's way.
const TranslatedStatement* OnePlainStatement(const TranslatedText& text, std::size_t params) {
    if (text.batch || text.statements.size() != 1 || !text.statements.front().procedure.empty() ||
        text.statements.front().paramCount != params)
        return nullptr;
    return &text.statements.front();
}

// `sender` given the text's one plain statement, once the connection is usable and the stream
// settled; a batch, a call or another count of values takes Execute's way, and a function the
// program runs itself answers as in Execute.
template <class Sender>
Result PostgresConnection::OnOnePlainStatement(std::string_view statement,
                                               std::span<const Value> params, Sender sender) {
    const TranslatedText text = Translated(statement);  // a copy: routines may translate too
    const TranslatedStatement* one = OnePlainStatement(text, params.size());
    if (!one) return Execute(statement, params);
    CheckUsable();
    const CurrentText current(statement_, statement);
    Result r;
    if (CallsClientFunction(one->sql, r, params)) return r;
    SettleStream();
    return sender(*one);
}

// A read before a pending BEGIN runs on its own, which stays pending: under read committed it
// reads the same rows there as inside the transaction. Under a stricter isolation the
// transaction's first statement fixes what all of it reads, so there the read runs inside.
Result PostgresConnection::ReadFirst(std::string_view statement, std::span<const Value> params) {
    if (!beginPending_ || !readCommitted_) return Execute(statement, params);
    return OnOnePlainStatement(statement, params, [&](const TranslatedStatement& t) {
        beginPending_ = false;
        Result r;
        try {
            r = Send(t.sql, params);
        } catch (...) {
            beginPending_ = true;
            throw;
        }
        beginPending_ = true;
        return r;
    });
}

// The statement, then COMMIT, in one round trip. Only the procedure's levels are open, and they
// promised to commit right after (see Connection::ExecuteLast); a failure undoes all, so the
// statement needs no savepoint, and its failure or the commit's leaves nothing written.
Result PostgresConnection::ExecuteLast(std::string_view statement, std::span<const Value> params) {
    if (!callOutermost_ || !failureUndoesAll_ || !InTransaction())
        return Execute(statement, params);
    return OnOnePlainStatement(statement, params, [&](const TranslatedStatement& t) {
        BoundParams b = Bind(params, TextType());
        PGresult* commit = nullptr;
        ResultPtr answer;
        try {
            const std::string name = Prepared(t.sql, b, params.size());
            answer.reset(ExecPrepared(name, b, static_cast<int>(params.size()), &commit));
        } catch (const SqlError&) {
            Doom();
            throw;
        }
        ResultPtr committed(commit);
        Result r;
        try {
            r = Answer(answer.get(), t.sql);
            if (!committed || PQresultStatus(committed.get()) != PGRES_COMMAND_OK)
                Fail(committed.get());
        } catch (const SqlError&) {
            Doom();
            throw;
        }
        // A transaction the server had aborted answers COMMIT with ROLLBACK.
        if (StartsWithCi(PQcmdStatus(committed.get()), "ROLLBACK")) {
            Doom();
            throw SqlError(kRolledBack);
        }
        committedAhead_ = true;
        return r;
    });
}

void PostgresConnection::DriverCommit() {
    if (beginPending_) {  // nothing was sent: nothing to end
        beginPending_ = false;
        return;
    }
    if (committedAhead_) {  // ended with its last statement
        committedAhead_ = false;
        return;
    }
    ResultPtr r(Exec("COMMIT"));
    if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
        if (DriverOpen()) PQclear(PQexec(conn_, "ROLLBACK"));
        Fail(r.get());
    }
    // A transaction the server had aborted answers COMMIT with ROLLBACK.
    if (StartsWithCi(PQcmdStatus(r.get()), "ROLLBACK")) throw SqlError(kRolledBack);
}

// A query's rows stream from the server. Calls, batches and other statements, and a function the
// program runs itself, answer from memory as Execute does.
std::unique_ptr<Cursor> PostgresConnection::Query(std::string_view statement,
                                                  std::span<const Value> params) {
    const TranslatedText text = Translated(statement);  // a copy: routines may translate too
    // A routine's reads (all or nothing) come whole too, without the savepoint of a stream.
    if (text.batch || text.statements.size() != 1 || !text.statements.front().procedure.empty() ||
        (failureUndoesAll_ && InTransaction()))
        return CursorOver(Execute(statement, params));
    const TranslatedStatement& t = text.statements.front();
    if (!(StartsWithCi(t.sql, "SELECT") || StartsWithCi(t.sql, "WITH")))
        return CursorOver(Execute(statement, params));
    if (t.paramCount != params.size())
        throw SqlError("The statement takes " + std::to_string(t.paramCount) + " parameters, " +
                       std::to_string(params.size()) + " given");
    CheckUsable();
    if (committedAhead_) throw SqlError(kCommittedAhead);
    const CurrentText current(statement_, statement);
    {
        Result r;
        if (CallsClientFunction(t.sql, r, params)) return CursorOver(std::move(r));
    }
    SettleStream();
    BoundParams b = Bind(params, TextType());
    const bool savepoint = InTransaction();
    if (savepoint) Simple("SAVEPOINT zk_statement");  // a pending BEGIN goes with it
    std::string name;
    try {
        name = Prepared(t.sql, b, params.size());
    } catch (const SqlError&) {
        if (savepoint) UndoStatement();
        throw;
    }
    if (!PQsendQueryPrepared(conn_, name.c_str(), static_cast<int>(params.size()), b.values.data(),
                             nullptr, nullptr, 0)) {
        if (savepoint) UndoStatement();
        Fail(nullptr, t.sql);
    }
    PQsetSingleRowMode(conn_);
    auto cursor = std::make_unique<PostgresCursor>(*this, t.sql, std::string(statement), savepoint);
    stream_ = cursor.get();
    // The first row (or the error) comes now, so a statement the server refuses fails here.
    Row first;
    if (cursor->Pull(first)) cursor->buffered_.push_back(std::move(first));
    return cursor;
}

bool PostgresCursor::Pull(Row& row) {
    PostgresConnection& c = connection_;
    ResultPtr r(PQgetResult(c.conn_));
    ExecStatusType s = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (columns_.empty() && r && (s == PGRES_SINGLE_TUPLE || s == PGRES_TUPLES_OK))
        for (int i = 0; i < PQnfields(r.get()); ++i) columns_.emplace_back(PQfname(r.get(), i));
    if (s == PGRES_SINGLE_TUPLE) {
        row.clear();
        const int n = PQnfields(r.get());
        row.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) row.push_back(ReadField(r.get(), 0, i));
        return true;
    }
    // The end, or an error: the rest of the results (at least the closing null) are read before
    // the connection takes another statement.
    while (PGresult* more = PQgetResult(c.conn_)) PQclear(more);
    streaming_ = false;
    c.stream_ = nullptr;
    if (s == PGRES_TUPLES_OK) {
        Close();
        return false;
    }
    if (savepoint_) c.UndoStatement();
    const CurrentText current(c.statement_, written_);
    c.Fail(r.get(), sql_);
}

void PostgresCursor::Close() {
    if (savepoint_) connection_.Simple("RELEASE SAVEPOINT zk_statement");
    savepoint_ = false;
}

bool PostgresCursor::Next(Row& row) {
    if (!buffered_.empty()) {
        row = std::move(buffered_.front());
        buffered_.pop_front();
        return true;
    }
    return streaming_ && Pull(row);
}

void PostgresCursor::Settle() {
    Row row;
    while (streaming_ && Pull(row)) buffered_.push_back(std::move(row));
}

void PostgresCursor::Drain() {
    PostgresConnection& c = connection_;
    if (!streaming_) return;
    // Rows that have arrived are dropped; a query still sending is cancelled rather than read to
    // its end, so that leaving a long list costs no more than its last page.
    bool cancelled = false;
    ExecStatusType last = PGRES_TUPLES_OK;
    for (;;) {
        if (!cancelled && PQisBusy(c.conn_) && (!PQconsumeInput(c.conn_) || PQisBusy(c.conn_))) {
            if (PGcancel* cancel = PQgetCancel(c.conn_)) {
                char error[256];
                PQcancel(cancel, error, sizeof error);
                PQfreeCancel(cancel);
            }
            cancelled = true;
        }
        PGresult* r = PQgetResult(c.conn_);
        if (!r) break;
        if (PQresultStatus(r) != PGRES_SINGLE_TUPLE) last = PQresultStatus(r);
        PQclear(r);
    }
    streaming_ = false;
    c.stream_ = nullptr;
    if (last == PGRES_TUPLES_OK) {
        Close();
    } else if (savepoint_) {
        c.UndoStatement();  // a cancelled query in a transaction: back to before it
    }
}

PostgresCursor::~PostgresCursor() {
    // Rows nobody reads are read and dropped: the connection takes no other statement before.
    try {
        Drain();
    } catch (...) {
        // the server went away: the connection reports it at its next statement
    }
}

void PostgresConnection::RegisterProcedure(std::string name, Procedure body) {
    assert(body);
    procedures_[Upper(name)] = std::move(body);
}

void PostgresConnection::RegisterFunction(std::string name, int argCount, ScalarFunction body) {
    assert(body && argCount >= -1);
    functions_[Upper(name)] = {argCount, std::move(body)};
}

}  // namespace

std::unique_ptr<Connection> OpenPostgres(const std::string& conninfo) {
    return std::make_unique<PostgresConnection>(conninfo);
}

}  // namespace sql
