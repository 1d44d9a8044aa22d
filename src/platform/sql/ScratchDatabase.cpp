// Test databases on either backend. A schema per database keeps parallel tests apart on one
// server; the connection string sets its search path, so every connection to it sees only it.
#include "platform/sql/ScratchDatabase.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <random>

namespace sql {
namespace {

// Gives a test a SQLite database or, when the environment names a server, a new PostgreSQL schema
// created over a short connection of its own. The schema's name is then worked into the connection
// address, which is how later connections end up in it. Whoever holds the schema name drops it on
// destruction: the wrapping connection for OpenScratch, the ScratchDatabase object for databases
// opened by address. Connections into the schema should be closed before that drop.
std::string FreshSchemaName() {
    static std::atomic<int> counter{0};
    static const unsigned salt = std::random_device{}();
    // Process id and counter tell apart names made at the same time; the salt, fixed once per
    // process, covers a process id used again. The third call in process 4121 with salt 7350042
    // gives zkt_4121_50042_3.
    return "zkt_" + std::to_string(getpid()) + "_" + std::to_string(salt % 100000) + "_" +
           std::to_string(++counter);
}

std::string AddressOfSchema(const std::string& server, const std::string& schema) {
    std::string sep = server.find('?') == std::string::npos ? "?" : "&";
    // %3D and %2C are the encoded equals sign and comma, so the setting arrives as
    // -csearch_path=zkt_4121_50042_3,public. New tables go to the first schema; public stays
    // second for names found there.
    return server + sep + "options=-csearch_path%3D" + schema + "%2Cpublic";
}

std::string CreateSchemaOnServer(const std::string& server) {
    std::string schema = FreshSchemaName();
    OpenPostgres(server)->Execute("CREATE SCHEMA " + schema);
    return schema;
}

void DropSchemaOnServer(const std::string& server, const std::string& schema) {
    try {
        OpenPostgres(server)->Execute("DROP SCHEMA IF EXISTS " + schema + " CASCADE");
    } catch (const SqlError&) {
        // A test database left behind goes with the throwaway cluster.
    }
}

// Drops its schema after the connection it wraps has closed.
class ScratchConnection final : public Connection {
  public:
    ScratchConnection(std::string server, std::string schema)
        : server_(std::move(server)),
          schema_(std::move(schema)),
          inner_(OpenPostgres(AddressOfSchema(server_, schema_))) {}
    ~ScratchConnection() override {
        // Closing first ends any open transaction, whose table locks would otherwise make the drop
        // wait.
        inner_.reset();
        DropSchemaOnServer(server_, schema_);
    }
    Result Execute(std::string_view s, std::span<const Value> p) override {
        return inner_->Execute(s, p);
    }
    std::unique_ptr<Cursor> Query(std::string_view s, std::span<const Value> p) override {
        return inner_->Query(s, p);
    }
    Result ReadFirst(std::string_view s, std::span<const Value> p) override {
        return inner_->ReadFirst(s, p);
    }
    Result ExecuteLast(std::string_view s, std::span<const Value> p) override {
        return inner_->ExecuteLast(s, p);
    }
    void ResumeAfterLast() override { inner_->ResumeAfterLast(); }
    std::int64_t Changes() const override { return inner_->Changes(); }
    void Begin() override { inner_->Begin(); }
    void Commit() override { inner_->Commit(); }
    void Rollback() override { inner_->Rollback(); }
    bool InTransaction() const override { return inner_->InTransaction(); }
    void RegisterProcedure(std::string name, Procedure body) override {
        // Routines are called back with this connection, not the inner one.
        inner_->RegisterProcedure(
            std::move(name), [this, body = std::move(body)](Connection&, std::span<const Value> a) {
                body(*this, a);
            });
    }
    void RegisterFunction(std::string name, int argCount, ScalarFunction body) override {
        inner_->RegisterFunction(
            std::move(name), argCount,
            [this, body = std::move(body)](Connection&, std::span<const Value> a) {
                return body(*this, a);
            });
    }
    std::string_view Backend() const override { return inner_->Backend(); }
    void Serialize(std::string_view name) override { inner_->Serialize(name); }
    std::string DatabaseName() const override { return inner_->DatabaseName(); }
    std::string UserName() const override { return inner_->UserName(); }

  private:
    std::string server_;
    std::string schema_;
    // Declared last because its initializer reads the two strings above.
    std::unique_ptr<Connection> inner_;
};

}  // namespace

std::string TestServer() {
    const char* v = std::getenv("ZK_TEST_DB");
    return v && *v ? std::string(v) : std::string();
}

std::unique_ptr<Connection> OpenScratch() {
    std::string server = TestServer();
    if (server.empty()) return OpenSqlite(":memory:");
    std::string schema = CreateSchemaOnServer(server);
    try {
        // A constructor that throws runs no destructor, so the schema made above is dropped in the
        // handler below.
        return std::make_unique<ScratchConnection>(server, schema);
    } catch (...) {
        DropSchemaOnServer(server, schema);
        throw;
    }
}

ScratchDatabase::ScratchDatabase(std::string path) {
    std::string server = TestServer();
    if (server.empty()) {
        address_ = std::move(path);
        return;
    }
    schema_ = CreateSchemaOnServer(server);
    address_ = AddressOfSchema(server, schema_);
}

ScratchDatabase::~ScratchDatabase() {
    // The server is read from the environment again, so the variable must still hold the value it
    // had at construction.
    if (!schema_.empty()) DropSchemaOnServer(TestServer(), schema_);
}

}  // namespace sql
