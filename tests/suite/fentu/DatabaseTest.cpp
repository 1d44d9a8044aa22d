// The thread's connection: opened lazily from the factory, retired when the factory changes.
#include <gtest/gtest.h>

#include "platform/sql/Connection.h"
#include "suite/fentu/Database.h"

namespace FENTU {
namespace {

TEST(Database, ConnectionsFollowTheFactoryAndFailClearlyWithoutOne) {
    // Starts from no factory and no connection, whatever an earlier test on this thread left
    // behind.
    SetConnectionFactory(nullptr);
    CloseConnection();
    try {
        Connection();
        FAIL() << "no factory, no connection";
    } catch (const sql::SqlError& e) {
        EXPECT_EQ(e.Code(), 90);
    }

    int opened = 0;
    SetConnectionFactory([&] {
        ++opened;
        return sql::OpenSqlite(":memory:");
    });
    Connection().Execute("create table t (x integer)");
    Connection().Execute("insert into t values (1)");
    EXPECT_EQ(opened, 1) << "one connection per thread, reused";

    SetConnectionFactory([&] {
        ++opened;
        return sql::OpenSqlite(":memory:");
    });
    EXPECT_FALSE(HasConnection());
    // Each open of ":memory:" makes a separate, empty database, so table t exists only on the
    // retired connection. The failing select also opens the second one.
    EXPECT_THROW(Connection().Execute("select x from t"), sql::SqlError)
        << "a new factory means a new database";
    EXPECT_EQ(opened, 2);

    CloseConnection();
    EXPECT_FALSE(HasConnection());
    // The factory captures the local counter by reference, so it must not stay set after this test
    // returns.
    SetConnectionFactory(nullptr);
}

}  // namespace
}  // namespace FENTU
