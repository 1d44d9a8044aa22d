// The calling thread's database connection. Transactions belong to a connection, so each thread
// has its own, opened on first use through a factory that the host (or a test) sets once for the
// process. Which backend the factory opens is not this file's concern.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/sql/Connection.h"

namespace FENTU {

using ConnectionFactory = std::function<std::unique_ptr<sql::Connection>()>;

// Setting a new factory makes every thread open a fresh connection at its next use, so a test
// that points the process at another database never reaches the previous one.
void SetConnectionFactory(ConnectionFactory factory);

// The calling thread's connection, opened lazily. Throws sql::SqlError (code 90) when no factory
// is set or the open fails.
sql::Connection& Connection();

// Gives the calling thread a connection of the caller's (an in-memory database in a test); it
// lives until the thread closes it, ends, or the factory changes.
void UseConnection(std::unique_ptr<sql::Connection> connection);

// A test of what the database holds (a table and the columns it is read by) that answered on
// the calling thread's connection already: a table's columns do not change while a connection
// lives, so such a test runs once per connection. Remembered until the connection is replaced.
bool Probed(const std::string& probe);
void RememberProbe(std::string probe);

bool HasConnection();    // the calling thread holds an open connection
void CloseConnection();  // closes the calling thread's connection; the next use reopens

}  // namespace FENTU
