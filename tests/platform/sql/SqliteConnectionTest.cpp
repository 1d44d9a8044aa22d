// The SQLite connection run end to end on ":memory:": every statement form the module sends,
// values through literals and parameters, batches, routines, transactions and cursors.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/sql/Connection.h"
#include "platform/sql/Literal.h"

namespace sql {
namespace {

using values::Date;
using values::Decimal;

// Three lines of two documents; sites S1 (entity E1) and S2 (entity E2).
std::unique_ptr<Connection> Fixture() {
    // Each open of ":memory:" makes a database of its own, so what one caller changes cannot reach
    // the next fixture.
    auto db = OpenSqlite(":memory:");
    // The tables are created without an owner, while the test statements name them both bare and
    // as DBA.INTransDtl or "DBA".INTransDtl; every spelling has to find the same table.
    db->Execute(
        "create table INTransDtl (TrNo integer, SiteID text, ItemID text, QTY numeric, Amt "
        "numeric)");
    db->Execute("create table SiteEntity (SiteID text, EntityID text)");
    db->Execute("create table ZQLog (Msg text, N integer)");
    // The expected values below are worked out from these rows: document 1 has QTY 2.5 + 3 = 5.5
    // and Amt 10 + 20 = 30, the largest QTY (4) is on an item A, the largest Amt (20) on item B. A
    // changed row means recalculating them.
    db->Execute(
        "insert into INTransDtl values (1, 'S1', 'A', 2.5, 10), (1, 'S1', 'B', 3, 20), "
        "(2, 'S2', 'A', 4, 5)");
    db->Execute("insert into SiteEntity values ('S1', 'E1'), ('S2', 'E2')");
    // Registered by bare name; the cases call it with the owner, with the quoted owner, and in
    // lower case without any owner.
    db->RegisterFunction("GetPK_Approval", 1, [](Connection&, std::span<const Value> a) -> Value {
        return AsInt(a[0]) * 10;
    });
    // Reads a table of its own, as the database's functions do.
    db->RegisterFunction(
        "IN_CheckSiteEntity", 2, [](Connection& c, std::span<const Value> a) -> Value {
            // The query runs on the same connection that is in the middle of the outer select
            // calling this function. The count is 1 for a matching pair and 0 otherwise, which is
            // why the caller compares with = 1: for E1 both S1 rows pass and the S2 row does not,
            // giving 2.
            return c.Scalar("select count(*) from SiteEntity where SiteID = ? and EntityID = ?",
                            {a[0], a[1]});
        });
    db->RegisterProcedure("ZQInsert_Log", [](Connection& c, std::span<const Value> a) {
        // Written with the owner on purpose of coverage: statements sent from inside a routine
        // take the DBA prefix just like those sent from outside.
        c.Execute("insert into DBA.ZQLog values (?, ?)", {a[0], a[1]});
    });
    return db;
}

// The local date rather than the UTC one, since "current date" and "today(*)" are expected to give
// the day on the user's clock. The text is 10 characters, so it fits the buffer with its
// terminator.
std::string LocalToday() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

// Compares in the expected value's role, as row binding would read the column.
bool Same(const Value& got, const Value& expected) {
    // An expected null is met by null alone; a zero or an empty text does not pass for it.
    if (IsNull(expected)) return IsNull(got);
    // The null check comes first so that a missing value cannot count as an expected 0.
    if (std::holds_alternative<std::int64_t>(expected))
        return !IsNull(got) && AsInt(got) == std::get<std::int64_t>(expected);
    // Unlike the integer branch this has no null check, so a null is judged by what AsDecimal
    // makes of it. The sum over no rows (TrNo 99, expected 0) comes through here, while the max
    // over no rows expects null and is settled above.
    if (std::holds_alternative<Decimal>(expected))
        return AsDecimal(got) == std::get<Decimal>(expected);
    // Both sides are turned to text, so a date result matches whether it arrives as a date or as
    // its text.
    return AsText(got) == AsText(expected);
}

TEST(SqliteConnection, RunsEveryStatementFormOfTheModule) {
    // Short builders for the table below; none serves both as a null parameter and as an expected
    // null.
    const Value none = Null{};
    auto i = [](std::int64_t v) { return Value(v); };
    auto s = [](const char* v) { return Value(std::string(v)); };
    auto d = [](const char* v) { return Value(Decimal::Parse(v)); };
    // One statement and how to judge it. With verify null the statement's own first value is
    // compared; otherwise the statement must return no rows and the verify query shows its effect.
    // For example, adding 1 to QTY of the A items gives 3.5 + 3 + 5 = 11.5. An if without an else
    // that matches no branch, as with 3 in the elseif case, gives null.
    struct Case {
        std::string statement;
        std::vector<Value> params;
        const char* verify;  // a query that shows the effect, or null to read the statement
        Value expected;
        int rows;  // rows of the result read; -1 not checked
    } cases[] = {
        // Existence tests in the three spellings, hit and miss.
        {"select 1 where exists (select * from DBA.INTransDtl where SiteID = ?)",
         {s("S1")},
         nullptr,
         i(1),
         1},
        {"select 1 where exists (select * from DBA.INTransDtl where SiteID = ?)",
         {s("S9")},
         nullptr,
         none,
         0},
        {"select 1 where exists(select 1 from \"DBA\".INTransDtl where TrNo = 2)",
         {},
         nullptr,
         i(1),
         1},
        {"select 1 where exists(select 1 from \"DBA\".INTransDtl where TrNo = 3)",
         {},
         nullptr,
         none,
         0},
        {"Select 1 where exists (select 1 from DBA.INTransDtl where ItemID = 'B')",
         {},
         nullptr,
         i(1),
         1},
        {"Select 1 where exists (select 1 from DBA.INTransDtl where ItemID = 'C')",
         {},
         nullptr,
         none,
         0},
        // Aggregates over rows and over no rows.
        {"select sum(QTY) from DBA.INTransDtl where TrNo = ?", {i(1)}, nullptr, d("5.5"), 1},
        {"select sum(QTY) from DBA.INTransDtl where TrNo = ?", {i(99)}, nullptr, d("0"), 1},
        {"select count(*) from DBA.INTransDtl where TrNo = ?", {i(1)}, nullptr, i(2), 1},
        {"select count(*) from DBA.INTransDtl where TrNo = ?", {i(99)}, nullptr, i(0), 1},
        {"select isnull(sum(Amt), 0) from DBA.INTransDtl where TrNo = ?",
         {i(1)},
         nullptr,
         i(30),
         1},
        {"select isnull(sum(Amt), 0) from DBA.INTransDtl where TrNo = ?",
         {i(99)},
         nullptr,
         i(0),
         1},
        {"select max(QTY) from DBA.INTransDtl where SiteID = ?", {s("S1")}, nullptr, d("3"), 1},
        {"select max(QTY) from DBA.INTransDtl where SiteID = ?", {s("S9")}, nullptr, none, 1},
        // Scalar functions with and without the owner, in a select list and in a WHERE.
        {"select DBA.GetPK_Approval(?)", {i(4)}, nullptr, i(40), 1},
        {"Select DBA.GetPK_Approval(2)", {}, nullptr, i(20), 1},
        {"select \"DBA\".GetPK_Approval(3)", {}, nullptr, i(30), 1},
        {"select getpk_approval(5)", {}, nullptr, i(50), 1},
        {"select count(*) from DBA.INTransDtl where DBA.IN_CheckSiteEntity(SiteID, ?) = 1",
         {s("E1")},
         nullptr,
         i(2),
         1},
        {"select current date", {}, nullptr, s(LocalToday().c_str()), 1},
        {"select today(*)", {}, nullptr, s(LocalToday().c_str()), 1},
        // Procedures: bound, literal and computed arguments.
        {"NoResultCall DBA.ZQInsert_Log(?, 7)",
         {s("it's")},
         "select Msg || ':' || N from ZQLog",
         s("it's:7"),
         1},
        {"NORESULTCALL DBA.ZQInsert_Log('x', DBA.GetPK_Approval(?))",
         {i(2)},
         "select Msg || ':' || N from ZQLog",
         s("x:20"),
         1},
        {"NoResultCall \"DBA\".ZQInsert_Log(isnull(?, 'none'), ?)",
         {none, i(1)},
         "select Msg || ':' || N from ZQLog",
         s("none:1"),
         1},
        {"call DBA.ZQInsert_Log('c', 3)", {}, "select Msg || ':' || N from ZQLog", s("c:3"), 1},
        // Updates and deletes in place.
        {"update DBA.INTransDtl set QTY = QTY + ? where ItemID = 'A'",
         {d("1")},
         "select sum(QTY) from INTransDtl",
         d("11.5"),
         1},
        {"update \"DBA\".INTransDtl set SiteID = 'S3' where TrNo = 2",
         {},
         "select count(*) from INTransDtl where SiteID = 'S3'",
         i(1),
         1},
        {"delete DBA.INTransDtl where TrNo = 1", {}, "select count(*) from INTransDtl", i(1), 1},
        {"delete from DBA.INTransDtl where TrNo = ?",
         {i(2)},
         "select count(*) from INTransDtl",
         i(2),
         1},
        // Conditional expressions, row limits, isnull, concatenation.
        {"select if sum(QTY) > 5 then 'big' else 'small' endif from DBA.INTransDtl where TrNo = ?",
         {i(1)},
         nullptr,
         s("big"),
         1},
        {"select if ? = 1 then 'one' else if ? = 2 then 'two' else 'many' endif endif",
         {i(2), i(2)},
         nullptr,
         s("two"),
         1},
        {"select if ? = 1 then 'one' elseif ? = 2 then 'two' endif",
         {i(3), i(3)},
         nullptr,
         none,
         1},
        {"select first ItemID from DBA.INTransDtl order by QTY desc", {}, nullptr, s("A"), 1},
        {"select count(*) from DBA.INTransDtl where ItemID = (select first ItemID from "
         "DBA.INTransDtl "
         "order by Amt desc)",
         {},
         nullptr,
         i(1),
         1},
        {"select isnull(null, null, 'z')", {}, nullptr, s("z"), 1},
        {"select ItemID || '-' || SiteID from DBA.INTransDtl where TrNo = 2",
         {},
         nullptr,
         s("A-S2"),
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        // A new fixture for every case, because several delete or update the rows; the cases can
        // therefore be reordered or added to without affecting each other.
        auto db = Fixture();
        Result r;
        // ASSERT leaves the whole test at the first statement that throws, since r would hold
        // nothing worth checking.
        ASSERT_NO_THROW(r = db->Execute(c.statement, c.params));
        if (c.verify) {
            // Calls, updates and deletes give back no rows themselves; r is then replaced, so the
            // row count and value checked below are those of the verify query.
            EXPECT_TRUE(r.rows.empty());
            r = db->Execute(c.verify);
        }
        if (c.rows >= 0) {
            EXPECT_EQ(r.rows.size(), static_cast<std::size_t>(c.rows));
        }
        // No row and a row holding null both become null here. The row count tells them apart: a
        // failed existence test has 0 rows, a max over no rows has 1.
        Value got = r.rows.empty() || r.rows[0].empty() ? Value(Null{}) : r.rows[0][0];
        EXPECT_TRUE(Same(got, c.expected)) << "got " << AsText(got);
    }
}

TEST(SqliteConnection, TextsAndDatesReachTheDatabaseUnchanged) {
    auto db = OpenSqlite(":memory:");
    db->Execute("create table T (v text, d date)");
    // Texts that quoting could double, escape, cut short or take for a wildcard. The one with
    // "delete from T" matters because Execute accepts several statements in one text: a quote let
    // through would end the insert and run the rest.
    for (std::string text : {"O'Brien", "a\\b", "50% off", "''", "'", "\\'", "%_[x]",
                             "x'); delete from T; --", "tab\there", "\xc3\xa9t\xc3\xa9"}) {
        SCOPED_TRACE(text);
        // Emptied on each pass, so the counts of 2 below can come from this text's two inserts
        // alone.
        db->Execute("delete from T");
        // The same text goes in once as a literal and once as a parameter, then is searched for
        // both ways. Each search must find both rows, so the two routes have to store and compare
        // identical text.
        db->Execute("insert into T (v) values (" + Literal(text) + ")");
        db->Execute("insert into T (v) values (?)", {text});
        EXPECT_EQ(AsInt(db->Scalar("select count(*) from T where v = ?", {text})), 2);
        EXPECT_EQ(AsInt(db->Scalar("select count(*) from T where v = " + TextLiteral(text))), 2);
        // Equality inside the database could hide a change made alike on the way in and in the
        // search; reading the rows back compares them with the C++ text itself.
        for (const Row& row : db->Execute("select v from T").rows) EXPECT_EQ(AsText(row[0]), text);
    }

    db->Execute("delete from T");
    Date day = Date::FromYmd(2026, 1, 31);
    db->Execute("insert into T (v, d) values ('param', ?)", {day});
    db->Execute("insert into T (v, d) values ('literal', " + Literal(day) + ")");
    // A default-constructed Date is the empty date and is stored as null.
    db->Execute("insert into T (v, d) values ('none', ?)", {Date()});
    // Ordering by v fixes the positions used below: 'literal' is row 0, 'none' row 1, 'param' row
    // 2.
    Result r = db->Execute("select d, typeof(d) from T order by v");
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(AsText(r.rows[0][0]), "2026-01-31");
    EXPECT_EQ(AsDate(r.rows[0][0]), day);
    EXPECT_TRUE(IsNull(r.rows[1][0]));
    EXPECT_EQ(AsText(r.rows[2][0]), "2026-01-31");
    // A column declared "date" has numeric affinity in SQLite; the text stays text because it does
    // not read as a number.
    EXPECT_EQ(AsText(r.rows[2][1]), "text");
}

TEST(SqliteConnection, BindsDecimalsAsRealsUnlessTooLongForOne) {
    auto db = OpenSqlite(":memory:");
    // No declared type, so the column converts nothing and typeof shows the storage class that was
    // bound.
    db->Execute("create table T (v)");
    db->Execute("insert into T values (?), (?), (?)",
                {Decimal::Parse("12.34"), Decimal::Parse("12345678901234567", 16, 4),
                 values::Time::FromHms(9, 8, 7)});
    Result r = db->Execute("select v, typeof(v) from T order by rowid");
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(AsText(r.rows[0][1]), "real");
    EXPECT_EQ(AsDecimal(r.rows[0][0]), Decimal::Parse("12.34"));
    EXPECT_EQ(AsText(r.rows[1][1]), "integer");  // beyond what a REAL holds exactly
    // 12345678901234567 lies above 2^53 = 9007199254740992, past which a REAL skips whole numbers.
    // A whole 5 is still bound so that 5 / 2 gives 2.5; as an INTEGER it would be cut to 2.
    EXPECT_EQ(AsDecimal(r.rows[1][0], 16, 4).ToString(), "12345678901234567.0000");
    // A whole decimal stays a number with decimals to SQL's arithmetic.
    EXPECT_EQ(AsDecimal(db->Scalar("select ? / 2", {Decimal::Parse("5")})), Decimal::Parse("2.5"));
    // A time is stored as text with each part padded to two digits.
    EXPECT_EQ(AsText(r.rows[2][0]), "09:08:07");
    EXPECT_EQ(db->Execute("select ?", {Value(1.5)}).columns.size(), 1u);
    // One value for two markers is refused; SQLite alone would take the unbound marker as null and
    // run the statement.
    EXPECT_THROW(db->Execute("select ?, ?", {Value(1.5)}), SqlError);
}

// What is stored reads back as it was written, or is refused with a sentence; it is never
// changed. A fraction goes in as the REAL that reads back the same, a whole number as an INTEGER.
TEST(SqliteConnection, DecimalsReadBackExactlyOrAreRefused) {
    auto db = OpenSqlite(":memory:");
    // SQLite does not enforce the 19 and 4 of this declaration; it only gives the column numeric
    // affinity. The limits tested here therefore have to come from the binding.
    db->Execute("create table T (v NUMERIC(19,4))");
    // The value as text, and whether it must be stored exactly or refused.
    struct Case {
        const char* value;
        bool stored;
    };
    const Case cases[] = {
        {"12345678901.2345", true},        // 15 significant digits
        {"-12345678901.2345", true},       // negative
        {"123456789012.3456", true},       // 16, held by a REAL
        {"999999999999999", true},         // the column's largest whole number
        {"-999999999999999", true},        //
        {"0.0001", true},                  //
        {"1234567890123.4567", false},     // 17: no REAL reads back as it
        {"12345678901234.5678", false},    // 18
        {"999999999999999.9999", false},   // 19: the column's maximum
        {"-123456789012345.6789", false},  //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const Decimal d = Decimal::Parse(c.value);
        // Leaves the table empty, so that a refused value can be shown to leave 0 rows and a
        // stored one is the single row read back.
        db->Execute("delete from T");
        if (!c.stored) {
            try {
                db->Execute("insert into T values (?)", {d});
                // FAIL records the failure and returns from the test rather than throwing, so the
                // catch below cannot swallow it.
                FAIL() << "stored";
            } catch (const SqlError& e) {
                // The number in the message is the decimal's own text, so the expected sentence is
                // built from d and not from the characters of the case.
                EXPECT_EQ(std::string(e.what()), "The number " + d.ToString() +
                                                     " has more digits than the database can "
                                                     "hold exactly (15 significant digits when "
                                                     "it has decimals); it was not stored.");
            }
            EXPECT_EQ(AsInt(db->Scalar("select count(*) from T")), 0);
            continue;
        }
        db->Execute("insert into T values (?)", {d});
        EXPECT_EQ(AsDecimal(db->Scalar("select v from T")), d);
        // It stays a number to SQL: compared, summed and ordered as one.
        EXPECT_EQ(AsInt(db->Scalar("select count(*) from T where v > 0")), d.Sign() > 0 ? 1 : 0);
        // With one row in the table the sum must equal the value itself, so a digit lost in SQL's
        // arithmetic or in reading the result would show.
        EXPECT_EQ(AsDecimal(db->Scalar("select sum(v) from T")), d);
    }
    // A quotient of many decimals on its way into a column is held to the column's 4.
    const Decimal third = Decimal::Parse("1") / Decimal::Parse("3");
    db->Execute("delete from T");
    db->Execute("insert into T values (?)", {third});
    // Compared as text so that the number of decimals is checked along with the value.
    EXPECT_EQ(AsDecimal(db->Scalar("select v from T")).ToString(), "0.3333");
}

TEST(SqliteConnection, FailedBatchLeavesNothingAndReportsTheDriversMessage) {
    auto db = OpenSqlite(":memory:");
    db->Execute("create table T (id integer primary key, n integer)");
    try {
        // The second insert repeats key 1, so the commit is never reached and the first insert
        // must be undone too. A commit is accepted here as the end of a batch, although one sent
        // alone is refused.
        db->Execute("insert into T values (1, 0); insert into T values (1, 0); commit;");
        FAIL() << "the batch should fail";
    } catch (const SqlError& e) {
        EXPECT_EQ(e.Code(), 90);
        // The sentence names the table and the key column, in place of the engine's constraint
        // text.
        EXPECT_EQ(std::string(e.what()),
                  "A record of T with this id already exists; it cannot be stored twice.");
    }
    EXPECT_EQ(AsInt(db->Scalar("select count(*) from T")), 0);
    // The failed batch must also close its transaction; otherwise later statements would join it.
    EXPECT_FALSE(db->InTransaction());

    // Parameters are taken in order across the statements of a batch.
    db->Execute("insert into T values (?, 0); update T set n = ? where id = ?; commit;",
                {std::int64_t{5}, std::int64_t{7}, std::int64_t{5}});
    // The values 5, 7, 5 go one to the insert and two to the update. Were each statement to start
    // again from the first, the update would set 5 where id is 7 and n would remain 0.
    EXPECT_EQ(AsInt(db->Scalar("select n from T where id = 5")), 7);

    // A failing procedure in the middle of a batch undoes the statements before it.
    db->RegisterProcedure("Fail", [](Connection&, std::span<const Value>) {
        // A routine may throw an ordinary exception; the caller of Execute still sees an SqlError.
        throw std::runtime_error("stock count is closed");
    });
    EXPECT_THROW(db->Execute("delete from T; NoResultCall DBA.Fail(); commit;"), SqlError);
    // The row with id 5 is back, although the delete had already run when the procedure failed.
    EXPECT_EQ(AsInt(db->Scalar("select count(*) from T")), 1);
}

TEST(SqliteConnection, RoutinesReportFailuresAsSqlErrorsAndLeaveNothingBehind) {
    auto db = Fixture();
    // Fails while the engine is scanning rows, so the exception's text has to be carried through
    // the engine and come out without additions.
    db->RegisterFunction("Refuse", 1, [](Connection&, std::span<const Value>) -> Value {
        throw std::runtime_error("Site not found");
    });
    // An argument count of -1 accepts any number; it is called below with four and with none. A
    // null adds nothing to the text, so 'a', 1, null, 2.5 gives "a12.5".
    db->RegisterFunction("Joined", -1, [](Connection&, std::span<const Value> a) -> Value {
        std::string out;
        for (const Value& v : a) out += AsText(v);
        return out;
    });
    db->RegisterFunction("Half", 1, [](Connection&, std::span<const Value> a) -> Value {
        return AsDecimal(a[0]) / Decimal::FromInt(2);
    });
    // Writes before it fails, to show that the work of a procedure is undone with it.
    db->RegisterProcedure("InsertThenFail", [](Connection& c, std::span<const Value> a) {
        c.Execute("insert into ZQLog values (?, 1)", {a[0]});
        throw std::runtime_error("Quantity is not enough");
    });

    try {
        db->Execute("select count(*) from INTransDtl where DBA.Refuse(SiteID) = 1");
        FAIL();
    } catch (const SqlError& e) {
        EXPECT_STREQ(e.what(), "Site not found");
        EXPECT_EQ(e.Code(), 90);
    }
    EXPECT_EQ(AsText(db->Scalar("select DBA.Joined('a', 1, null, 2.5)")), "a12.5");
    EXPECT_EQ(AsText(db->Scalar("select Joined()")), "");
    EXPECT_EQ(AsDecimal(db->Scalar("select Half(5)")), Decimal::Parse("2.5"));

    try {
        db->Execute("NoResultCall DBA.InsertThenFail('x')");
        FAIL();
    } catch (const SqlError& e) {
        EXPECT_STREQ(e.what(), "Quantity is not enough");
    }
    // Nobody opened a transaction around the call, yet the row inserted before the throw is gone.
    EXPECT_EQ(AsInt(db->Scalar("select count(*) from ZQLog")), 0);

    try {
        db->Execute("NoResultCall DBA.Nope(1)");
        FAIL();
    } catch (const SqlError& e) {
        // The message gives the name without its owner, though the call was written DBA.Nope.
        EXPECT_STREQ(e.what(), "Procedure 'Nope' not found");
        EXPECT_EQ(e.Code(), 90);
    }
    // Found in lower case and without an owner. The count of 1 is this call's row alone, as the
    // failed procedure left none.
    db->Execute("call zqinsert_log('lower', 1)");
    EXPECT_EQ(AsInt(db->Scalar("select count(*) from ZQLog")), 1);

    // Routines belong to their connection.
    auto other = OpenSqlite(":memory:");
    EXPECT_THROW(other->Execute("select GetPK_Approval(1)"), SqlError);
}

TEST(SqliteConnection, NestedTransactionsCommitOnceAndRollBackWhole) {
    auto db = OpenSqlite(":memory:");
    db->Execute("create table T (n integer)");
    // Reads through the same connection, which would also see uncommitted rows; it is therefore
    // called once the transaction has ended.
    auto count = [&] { return AsInt(db->Scalar("select count(*) from T")); };

    db->Begin();
    db->Execute("insert into T values (1)");
    db->Begin();
    db->Execute("insert into T values (2)");
    // The inner commit closes its own level and leaves the transaction open; the outer commit
    // makes both rows permanent.
    db->Commit();
    EXPECT_TRUE(db->InTransaction());
    db->Commit();
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(count(), 2);

    // An inner rollback undoes the outer level's work too; the outer level can only end.
    db->Begin();
    db->Execute("insert into T values (3)");
    db->Begin();
    db->Execute("insert into T values (4)");
    db->Rollback();
    EXPECT_TRUE(db->InTransaction());
    // Refused because the earlier work is already gone: storing this row would keep half of what
    // the outer level meant to do.
    EXPECT_THROW(db->Execute("insert into T values (5)"), SqlError);
    // The commit reports that nothing was saved, and still ends the level, so no further Rollback
    // is needed before the next Begin.
    EXPECT_THROW(db->Commit(), SqlError);
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(count(), 2);

    // The same through the helper: the outer body swallows the inner failure and carries on.
    EXPECT_THROW(InTransaction(*db,
                               [&] {
                                   db->Execute("insert into T values (6)");
                                   try {
                                       // The helper rolls back and lets the runtime_error pass, so
                                       // the catch below receives it. The outer body then ends
                                       // normally, and it is the helper's commit that throws the
                                       // SqlError expected here.
                                       InTransaction(*db, [&] {
                                           db->Execute("insert into T values (7)");
                                           throw std::runtime_error("inner failure");
                                       });
                                   } catch (const std::runtime_error&) {
                                   }
                               }),
                 SqlError);
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(count(), 2);

    // The helper hands back the body's result after committing; an insert returns no rows, hence
    // 0. With rows 1 and 2 from the first part, the count becomes 3.
    EXPECT_EQ(
        InTransaction(*db, [&] { return db->Execute("insert into T values (8)").rows.size(); }),
        0u);
    EXPECT_EQ(count(), 3);

    // Transaction control belongs to the connection.
    EXPECT_THROW(db->Execute("begin"), SqlError);
    EXPECT_THROW(db->Execute("commit"), SqlError);
}

TEST(SqliteConnection, CursorsStepRowByRowAndShareNoStatement) {
    auto db = OpenSqlite(":memory:");
    db->Execute("create table T (n integer, t text)");
    db->Execute("insert into T values (1, 'a'), (2, null), (3, 'c')");
    // One text shared by the cursor and the Execute below, so that both ask for the same prepared
    // statement.
    const char* q = "select n, t from T where n >= ? order by n";

    auto cursor = db->Query(q, {std::int64_t{1}});
    // The column names are available before the first row is fetched.
    EXPECT_EQ(cursor->Columns(), (std::vector<std::string>{"n", "t"}));
    Row row;
    ASSERT_TRUE(cursor->Next(row));
    EXPECT_EQ(row[0], Value(std::int64_t{1}));
    // The same text again while the cursor is open gets its own statement.
    EXPECT_EQ(db->Execute(q, {std::int64_t{2}}).rows.size(), 2u);
    // The cursor goes on with row 2; if the Execute had used its statement, the position and the
    // bound 1 would have been lost.
    ASSERT_TRUE(cursor->Next(row));
    EXPECT_EQ(row[0], Value(std::int64_t{2}));
    EXPECT_TRUE(IsNull(row[1]));
    ASSERT_TRUE(cursor->Next(row));
    EXPECT_EQ(row[1], Value(std::string("c")));
    EXPECT_FALSE(cursor->Next(row));
    // Asked again after the end, it must stay at the end. SQLite itself starts a finished
    // statement over when it is stepped once more.
    EXPECT_FALSE(cursor->Next(row));
    cursor.reset();

    // Scalar gives null when there is no row at all.
    EXPECT_TRUE(IsNull(db->Scalar("select n from T where n > 9")));

    db->Execute("update T set t = 'x' where n < 3");
    EXPECT_EQ(db->Changes(), 2);
    db->Execute("select * from T");
    // A select does not touch the count, so it still tells of the update's rows 1 and 2.
    EXPECT_EQ(db->Changes(), 2);
    db->Execute("delete from DBA.T where n = ?", {std::int64_t{3}});
    EXPECT_EQ(db->Changes(), 1);

    // More distinct texts than the cache holds still run, and the first is prepared again.
    for (int i = 0; i < 250; ++i) db->Execute("select " + std::to_string(i));
    EXPECT_EQ(AsInt(db->Scalar("select 0")), 0);
}

TEST(SqliteConnection, OpensFilesWithTheirPragmasAndReportsOpenFailures) {
    auto path = std::filesystem::path(ZK_BINARY_DIR) / "sql-test.db";
    // Clears what an interrupted run may have left; remove does not fail when the file is absent.
    std::filesystem::remove(path);
    {
        auto db = OpenSqlite(path.string());
        // Needs a real file: an in-memory database cannot use write-ahead logging.
        EXPECT_EQ(AsText(db->Scalar("pragma journal_mode")), "wal");
        EXPECT_EQ(AsInt(db->Scalar("pragma foreign_keys")), 0);
        // In milliseconds: a statement waits up to 20 seconds for another writer before it fails.
        EXPECT_EQ(AsInt(db->Scalar("pragma busy_timeout")), 20000);
        EXPECT_EQ(db->Backend(), "sqlite");
    }
    // The connection was closed at the end of the block above, before its files are removed.
    std::filesystem::remove(path);
    std::filesystem::remove(path.string() + "-wal");
    std::filesystem::remove(path.string() + "-shm");
    try {
        OpenSqlite("/nonexistent-folder/x.db");
        FAIL();
    } catch (const SqlError& e) {
        EXPECT_EQ(e.Code(), 90);
        EXPECT_EQ(std::string(e.what()),
                  "The database file /nonexistent-folder/x.db cannot be opened: its folder does "
                  "not exist or may not be written to.");
    }
}

// The engine's texts reach the user as sentences; a database held by another writer past the
// wait says so and is marked busy, so a window can offer to try again.
TEST(SqliteConnection, FailuresReadAsSentences) {
    // A file, because two connections to ":memory:" would each have a separate database and could
    // never block one another.
    auto path = std::filesystem::path(ZK_BINARY_DIR) / "sql-busy-test.db";
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
    {
        auto writer = OpenSqlite(path.string());
        // The constraint's name is the wording the user sees: the expected message "T.v is too
        // large." is this name with a full stop.
        writer->Execute(
            "create table T (id integer primary key, n integer not null, v NUMERIC(19,4) "
            "CONSTRAINT \"T.v is too large\" CHECK (abs(v) < 1e15))");
        auto other = OpenSqlite(path.string());
        // Shortens the 20 second wait so that the busy error comes almost at once.
        other->Execute("pragma busy_timeout = 50");
        writer->Begin();
        writer->Execute("insert into T values (1, 1, 0)");
        try {
            other->Execute("insert into T values (2, 2, 0)");
            FAIL() << "the second writer got in";
        } catch (const SqlError& e) {
            EXPECT_TRUE(e.Busy());
            EXPECT_EQ(std::string(e.what()),
                      "Another user is saving to the database right now, so it could not be "
                      "used. Try again in a moment.");
        }
        // Releases the write lock and also takes back the row with id 1. The cases below insert id
        // 1 again and would otherwise run into the key instead of the rule they test.
        writer->Rollback();
        const struct {
            const char* statement;
            const char* message;
        } cases[] = {
            {"insert into T values (1, null, 0)", "T.n must have a value."},
            {"insert into T values (1, 1, 1e15)", "T.v is too large."},
        };
        for (const auto& c : cases) {
            try {
                other->Execute(c.statement);
                FAIL() << c.statement;
            } catch (const SqlError& e) {
                // A broken rule is not marked busy, since trying again would not help.
                EXPECT_FALSE(e.Busy());
                EXPECT_EQ(std::string(e.what()), c.message);
            }
        }
        // A full disk: the file may not grow.
        other->Execute("pragma max_page_count = " +
                       std::to_string(AsInt(other->Scalar("pragma page_count"))));
        // The limit was set to the present page count, so 100000 rows cannot fit. The table is
        // empty at this point, so ids from 1 upward meet no existing key.
        try {
            other->Execute(
                "insert into T with recursive n(i) as (select 1 union all select i + 1 from n "
                "where i < 100000) select i, 1, 0 from n");
            FAIL() << "the file grew";
        } catch (const SqlError& e) {
            EXPECT_EQ(std::string(e.what()), "The disk that holds " + path.string() +
                                                 " is full: nothing more can be written to it "
                                                 "until space is freed.");
        }
    }
    // The log files go as well, so that none is left beside the text file written under the same
    // name next.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
    { std::ofstream(path) << "this is no database, only text that is long enough to be read\n"; }
    try {
        // Opening and reading share one try, so the test holds whichever of the two first notices
        // the bad content.
        OpenSqlite(path.string())->Execute("select 1 from T");
        FAIL();
    } catch (const SqlError& e) {
        EXPECT_EQ(std::string(e.what()), path.string() + " is not a database file.");
    }
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace sql
