// The PostgreSQL connection end to end on the test run's server (ZK_TEST_DB; skipped without
// one): exact decimals, texts compared without case, the module's statement forms, transactions
// that a failing statement does not spoil, routines, two sessions at once, and a server that
// goes away in the middle of a transaction.
#include <gtest/gtest.h>

#include <thread>

#include "platform/sql/Connection.h"
#include "platform/sql/ScratchDatabase.h"

namespace sql {
namespace {

using values::Decimal;

class PostgresConnectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (TestServer().empty()) GTEST_SKIP() << "ZK_TEST_DB names no PostgreSQL server";
        db_ = std::make_unique<ScratchDatabase>("");
        c_ = db_->Open();
        c_->Execute(
            "create table INTransDtl (TrNo integer, SiteID citext, ItemID citext, "
            "QTY numeric(19,4), Amt numeric(31,6), TrDate date)");
        c_->Execute("create table ZQLog (Msg citext, N integer)");
        c_->Execute(
            "insert into INTransDtl values (1, 'S1', 'A', 2.5, 10, '2026-12-01'), "
            "(1, 'S1', 'B', 3, 20, null), (2, 'S2', 'A', 4, 5, null)");
        c_->RegisterProcedure("ZQInsert_Log", [](Connection& c, std::span<const Value> a) {
            c.Execute("insert into DBA.ZQLog values (?, ?)", {a[0], a[1]});
            if (AsInt(a[1]) < 0) throw std::runtime_error("negative count");
        });
        c_->RegisterFunction("GetPK_Approval", 1, [](Connection&, std::span<const Value> a) {
            return Value(AsInt(a[0]) * 10);
        });
    }
    std::int64_t Count(std::string_view table) {
        return AsInt(c_->Scalar("select count(*) from " + std::string(table)));
    }
    std::unique_ptr<ScratchDatabase> db_;
    std::unique_ptr<Connection> c_;
};

TEST_F(PostgresConnectionTest, RunsTheModulesStatementFormsWithExactValues) {
    EXPECT_EQ(AsInt(c_->Scalar("select 1 where exists (select * from DBA.INTransDtl where "
                               "SiteID = ?)",
                               {std::string("s1")})),
              1);
    EXPECT_TRUE(
        IsNull(c_->Scalar("select 1 where exists(select * from \"DBA\".INTransDtl "
                          "where SiteID = 'S9')")));
    EXPECT_EQ(AsDecimal(c_->Scalar("select sum(QTY) from DBA.INTransDtl where \"TrNo\" = ?",
                                   {std::int64_t{1}})),
              Decimal::Parse("5.5"));
    EXPECT_EQ(AsInt(c_->Scalar("select isnull(sum(QTY), 0) from DBA.INTransDtl where TrNo = 9")),
              0);
    EXPECT_EQ(AsText(c_->Scalar("select first ItemID from DBA.INTransDtl order by ItemID desc")),
              "B");
    EXPECT_EQ(AsText(c_->Scalar("select if QTY > 3 then 'big' else 'small' endif from "
                                "DBA.INTransDtl where TrNo = 2")),
              "big");
    EXPECT_EQ(AsText(c_->Scalar("select current date")).size(), 10u);
    EXPECT_EQ(AsInt(c_->Scalar("select DBA.GetPK_Approval(?)", {std::int64_t{4}})), 40);
    // Thirty digits do not pass through a double on the way in or out.
    Decimal wide = Decimal::Parse("1234567890123456789012345.123456", 16, 6);
    c_->Execute("update DBA.INTransDtl set Amt = ? where TrNo = 2", {wide});
    EXPECT_EQ(AsText(c_->Scalar("select Amt from INTransDtl where TrNo = 2")),
              "1234567890123456789012345.123456");
    EXPECT_EQ(AsDecimal(c_->Scalar("select QTY * ? from INTransDtl where TrNo = 2",
                                   {Decimal::Parse("0.5")})),
              Decimal::Parse("2"));
    EXPECT_EQ(AsText(c_->Scalar("select TrDate from INTransDtl where TrDate = ?",
                                {values::Date::FromYmd(2026, 12, 1)})),
              "2026-12-01");
    std::string quoted = "O'Brien";
    c_->Execute("insert into ZQLog values (?, 1)", {quoted});
    EXPECT_EQ(Count("ZQLog where Msg = 'o''brien'"), 1);
    c_->Execute("delete DBA.ZQLog where Msg like 'O%'");
    EXPECT_EQ(c_->Changes(), 1);
}

TEST_F(PostgresConnectionTest, AFailedStatementLeavesTheTransactionAsItWas) {
    c_->Begin();
    c_->Execute("insert into ZQLog values ('kept', 1)");
    EXPECT_THROW(c_->Execute("insert into ZQLog values ('bad', 'x')"), SqlError);
    c_->Execute("insert into ZQLog values ('also kept', 2)");
    c_->Commit();
    EXPECT_EQ(Count("ZQLog"), 2);
}

// A transaction's first read runs before it begins: the session holds nothing open (that another
// session would wait on, or that would keep old rows from being cleaned) until the first write,
// after which a read is the transaction's own and sees its rows. A failing read leaves the
// transaction as it was, and one of reads only leaves nothing open.
TEST_F(PostgresConnectionTest, AReadFirstRunsBeforeItsTransactionWhichStaysWhole) {
    auto other = db_->Open();
    const Value pid = c_->Scalar("select pg_backend_pid()");
    auto state = [&] {
        return AsText(other->Scalar("select state from pg_stat_activity where pid = ?", {pid}));
    };
    auto count = [&] {
        return AsInt(c_->ReadFirst("select count(*) from ZQLog", {}).rows.at(0).at(0));
    };
    c_->Begin();
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(state(), "idle");
    EXPECT_THROW(c_->ReadFirst("select 1 / (N - N) from ZQLog union all select 1 / 0", {}),
                 SqlError);
    c_->Execute("insert into ZQLog values ('a', 1)");
    EXPECT_EQ(state(), "idle in transaction");
    EXPECT_EQ(count(), 1);
    c_->Rollback();
    EXPECT_EQ(Count("ZQLog"), 0);

    InTransaction(*c_, [&] {
        EXPECT_EQ(count(), 0);
        c_->Execute("insert into ZQLog values ('b', 2)");
    });
    EXPECT_EQ(Count("ZQLog"), 1);
    InTransaction(*c_, [&] { EXPECT_EQ(count(), 1); });
    EXPECT_EQ(state(), "idle");
    EXPECT_FALSE(c_->InTransaction());
}

// A routine's last statement may carry its commit: what another session sees when the call
// returns is all of it or, after a failure of that statement, nothing; inside a caller's
// transaction it commits nothing early, and that transaction still rolls back whole.
TEST_F(PostgresConnectionTest, ARoutinesLastStatementCommitsAllOrNothing) {
    auto other = db_->Open();
    const Value pid = c_->Scalar("select pg_backend_pid()");
    c_->RegisterProcedure("ZQLog_Pair", [](Connection& c, std::span<const Value> a) {
        InTransaction(c, [&] {
            const AllOrNothing whole(c);
            c.Execute("insert into ZQLog values (?, 1)", {a[0]});
            c.ExecuteLast("insert into ZQLog values (?, 10 / ?)", std::vector<Value>{a[0], a[1]});
        });
    });
    struct Case {
        const char* msg;
        std::int64_t divisor;  // 0 fails the last statement
        bool outer;            // called inside the caller's transaction, then rolled back
        std::int64_t seen;     // rows of `msg` another session sees after the call
    };
    for (const Case& k : {Case{"alone", 5, false, 2}, Case{"fails", 0, false, 0},
                          Case{"inside", 5, true, 0}, Case{"again", 2, false, 2}}) {
        SCOPED_TRACE(k.msg);
        auto seen = [&] {
            return AsInt(
                other->Scalar("select count(*) from ZQLog where Msg = ?", {std::string(k.msg)}));
        };
        if (k.outer) c_->Begin();
        const std::vector<Value> args{std::string(k.msg), k.divisor};
        if (k.divisor == 0)
            EXPECT_THROW(c_->Execute("NoResultCall DBA.ZQLog_Pair(?, ?)", args), SqlError);
        else
            c_->Execute("NoResultCall DBA.ZQLog_Pair(?, ?)", args);
        EXPECT_EQ(seen(), k.seen);
        if (k.outer) {
            EXPECT_EQ(
                AsInt(c_->Scalar("select count(*) from ZQLog where Msg = ?", {std::string(k.msg)})),
                2);
            c_->Rollback();
            EXPECT_EQ(seen(), 0);
        }
        EXPECT_FALSE(c_->InTransaction());
        EXPECT_EQ(AsText(other->Scalar("select state from pg_stat_activity where pid = ?", {pid})),
                  "idle");
    }
}

TEST_F(PostgresConnectionTest, NestedTransactionsCommitOnceAndRollBackWhole) {
    c_->Begin();
    c_->Execute("insert into ZQLog values ('outer', 1)");
    c_->Begin();
    c_->Execute("insert into ZQLog values ('inner', 2)");
    c_->Rollback();
    EXPECT_THROW(c_->Execute("select 1"), SqlError);
    EXPECT_THROW(c_->Commit(), SqlError);
    EXPECT_FALSE(c_->InTransaction());
    EXPECT_EQ(Count("ZQLog"), 0);

    InTransaction(*c_, [&] {
        c_->Execute("insert into ZQLog values ('a', 1)");
        InTransaction(*c_, [&] { c_->Execute("insert into ZQLog values ('b', 2)"); });
    });
    EXPECT_EQ(Count("ZQLog"), 2);
}

TEST_F(PostgresConnectionTest, ProceduresAndBatchesRunWholeOrNotAtAll) {
    c_->Execute("NoResultCall DBA.ZQInsert_Log('x', ?)", {std::int64_t{1}});
    EXPECT_EQ(Count("ZQLog"), 1);
    try {
        c_->Execute("NoResultCall \"DBA\".ZQInsert_Log('y', -1)");
        FAIL() << "the procedure's failure was not reported";
    } catch (const SqlError& e) {
        EXPECT_EQ(e.Code(), 90);
        EXPECT_STREQ(e.what(), "negative count");
    }
    EXPECT_EQ(Count("ZQLog"), 1);
    EXPECT_THROW(c_->Execute("delete DBA.ZQLog; insert into ZQLog values (1, 'no'); commit;"),
                 SqlError);
    EXPECT_EQ(Count("ZQLog"), 1);
    try {
        c_->Execute("select nosuchcolumn from ZQLog");
        FAIL();
    } catch (const SqlError& e) {
        EXPECT_NE(std::string(e.what()).find("nosuchcolumn"), std::string::npos) << e.what();
    }
}

// A routine whose statements run without a savepoint each: a failure midway still undoes its
// earlier statements, says what failed, and leaves the connection as it was, inside an outer
// transaction too (which can then only end).
TEST_F(PostgresConnectionTest, AnAllOrNothingRoutineFailingMidwayLeavesNothing) {
    c_->RegisterProcedure("TwoLogs", [](Connection& c, std::span<const Value>) {
        const AllOrNothing whole(c);
        c.Execute("insert into ZQLog values ('first', 1)");
        c.Execute("insert into ZQLog values ('second', 'not a number')");
    });
    try {
        c_->Execute("NoResultCall DBA.TwoLogs()");
        FAIL() << "the failure was not reported";
    } catch (const SqlError& e) {
        EXPECT_EQ(e.Code(), 90);
    }
    EXPECT_EQ(Count("ZQLog"), 0);
    c_->Begin();
    c_->Execute("insert into ZQLog values ('outer', 1)");
    EXPECT_THROW(c_->Execute("NoResultCall DBA.TwoLogs()"), SqlError);
    EXPECT_THROW(c_->Commit(), SqlError);
    EXPECT_EQ(Count("ZQLog"), 0);
    c_->Execute("insert into ZQLog values ('after', 1)");
    EXPECT_EQ(Count("ZQLog"), 1);
}

// Two sessions that lock each other's rows in opposite order: the server picks one as the
// deadlock's victim, and the procedure of that one runs again, so both end written once.
TEST_F(PostgresConnectionTest, ADeadlockVictimIsRunAgainAndNothingIsLost) {
    c_->Execute("create table Counter (K integer primary key, N integer)");
    c_->Execute("insert into Counter values (1, 0), (2, 0)");
    auto body = [](int first, int second) {
        return [first, second](Connection& c, std::span<const Value>) {
            c.Execute("update Counter set N = N + 1 where K = ?", {std::int64_t{first}});
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            c.Execute("update Counter set N = N + 1 where K = ?", {std::int64_t{second}});
        };
    };
    auto other = db_->Open();
    c_->RegisterProcedure("Bump", body(1, 2));
    other->RegisterProcedure("Bump", body(2, 1));
    std::thread t([&] { other->Execute("call Bump()"); });
    c_->Execute("call Bump()");
    t.join();
    EXPECT_EQ(AsInt(c_->Scalar("select sum(N) from Counter")), 4);
}

// Two sessions posting at once: the second waits for the first to end, so it reads what the first
// wrote and both increments are kept.
TEST_F(PostgresConnectionTest, SerializedWorkTakesTurnsAcrossSessions) {
    c_->Execute("create table Balance (K integer primary key, N integer)");
    c_->Execute("insert into Balance values (1, 0)");
    auto post = [](Connection& c) {
        InTransaction(c, [&] {
            c.Serialize("stock movement");
            std::int64_t n = AsInt(c.Scalar("select N from Balance where K = 1"));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            c.Execute("update Balance set N = ? where K = 1", {n + 1});
        });
    };
    auto other = db_->Open();
    std::thread t([&] { post(*other); });
    post(*c_);
    t.join();
    EXPECT_EQ(AsInt(c_->Scalar("select N from Balance")), 2);
}

// A query's rows come from the server as they are read: other statements may run between two
// rows, a cursor left half-read does not hold the connection, and a failure while reading leaves
// the transaction as it was.
TEST_F(PostgresConnectionTest, AQueryStreamsItsRowsAndOtherStatementsRunBetweenThem) {
    c_->Execute("insert into ZQLog select 'n', g from generate_series(1, 5000) g");
    {
        std::unique_ptr<Cursor> rows = c_->Query("select N from DBA.ZQLog order by N");
        EXPECT_EQ(rows->Columns(), std::vector<std::string>{"n"});
        Row row;
        std::int64_t read = 0, last = 0;
        while (rows->Next(row)) {
            ++read;
            EXPECT_EQ(AsInt(row[0]), last + 1);
            last = AsInt(row[0]);
            if (read == 10) {
                c_->Execute("insert into ZQLog values ('between', 0)");
                EXPECT_EQ(Count("ZQLog"), 5001);
            }
        }
        EXPECT_EQ(read, 5000);  // what the query saw when it began
        EXPECT_FALSE(rows->Next(row));
    }
    for (bool inTransaction : {false, true}) {
        if (inTransaction) c_->Begin();
        {
            std::unique_ptr<Cursor> half =
                c_->Query("select a.N from DBA.ZQLog a cross join DBA.ZQLog b");
            Row row;
            ASSERT_TRUE(half->Next(row));
        }
        EXPECT_EQ(Count("ZQLog"), 5001);
        if (inTransaction) c_->Commit();
    }

    InTransaction(*c_, [&] {
        c_->Execute("insert into ZQLog values ('kept', -1)");
        // A failure on the 3000th row (in the order they were written), after rows have come.
        std::unique_ptr<Cursor> rows =
            c_->Query("select 10 / (N - 3000) from DBA.ZQLog where N > 0");
        Row row;
        std::int64_t read = 0;
        EXPECT_THROW(
            {
                while (rows->Next(row)) ++read;
            },
            SqlError);
        EXPECT_GT(read, 0);
        EXPECT_THROW(c_->Query("select N from DBA.NoSuchTable"), SqlError);
        EXPECT_EQ(AsText(c_->Scalar("select Msg from DBA.ZQLog where N = -1")), "kept");
    });
    EXPECT_EQ(Count("ZQLog"), 5002);
}

TEST_F(PostgresConnectionTest, AServerThatGoesAwayLeavesNothingHalfWritten) {
    std::int64_t pid = AsInt(c_->Scalar("select pg_backend_pid()"));
    c_->Begin();
    c_->Execute("insert into ZQLog values ('half', 1)");
    db_->Open()->Execute("select pg_terminate_backend(?)", {pid});
    try {
        c_->Execute("insert into ZQLog values ('other half', 2)");
        FAIL() << "a lost server was not reported";
    } catch (const SqlError& e) {
        EXPECT_NE(std::string(e.what()).find("connection to the database server was lost"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_THROW(c_->Commit(), SqlError);
    EXPECT_EQ(Count("ZQLog"), 0);  // the connection is open again
}

}  // namespace
}  // namespace sql
