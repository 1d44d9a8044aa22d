// Databases of their own for tests, on the backend the test run names: the SQLite default, or
// with ZK_TEST_DB set to a PostgreSQL address a fresh schema on that server per database, so one
// suite runs on either backend. Production code never opens one.
#pragma once

#include <memory>
#include <string>

#include "platform/sql/Connection.h"

namespace sql {

// The server address of the test run (ZK_TEST_DB), or empty for SQLite.
std::string TestServer();

// A fresh, empty database that lives as long as the connection: ":memory:" on SQLite, a schema
// of its own that is dropped when the connection closes on the server.
std::unique_ptr<Connection> OpenScratch();

// A database several connections open by address, as the host's workers do: the SQLite file at
// `path`, or a schema of its own on the server, dropped with this object.
class ScratchDatabase {
  public:
    explicit ScratchDatabase(std::string path);
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    const std::string& Address() const { return address_; }
    std::unique_ptr<Connection> Open() const { return sql::Open(address_); }
    bool OnServer() const { return !schema_.empty(); }

  private:
    std::string address_;
    std::string schema_;
};

}  // namespace sql
