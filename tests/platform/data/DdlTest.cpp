// SQLite DDL from descriptions: the text of the statements, and that SQLite accepts them and
// enforces the keys.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "SampleRecord.h"
#include "platform/data/Ddl.h"

namespace {

const data::FieldDesc kViewFields[] = {{"A", data::Kind::LONG, 0, 0}};
const data::TableDesc kView{"AVIEW", "AView", "AV", true, "", kViewFields, {}};

int Exec(sqlite3* db, const std::string& sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    if (err) sqlite3_free(err);
    return rc;
}

TEST(SqliteDdl, TableWithPrimaryKeyAndIndexes) {
    auto ddl = data::SqliteDdl(SAMPLE_Record::Desc());
    // CODE_ only repeats the primary key and gets no index; CODE_COUNT starts like it but is wider.
    ASSERT_EQ(ddl.size(), 4u);
    EXPECT_EQ(ddl[0],
              "CREATE TABLE IF NOT EXISTS \"Sample\" (\"Code\" TEXT NOT NULL, \"Flag\" TEXT, "
              "\"Count\" INTEGER, \"Small\" INTEGER, \"Tiny\" INTEGER, \"Ratio\" REAL, \"Day\" "
              "TEXT, \"At\" TEXT, \"Amount\" NUMERIC(19,4) CONSTRAINT \"Sample.Amount cannot hold "
              "a number above 999999999999999.9999 or below -999999999999999.9999\" CHECK "
              "(abs(\"Amount\") < 1e15), \"Pct\" NUMERIC(7,4) CONSTRAINT \"Sample.Pct cannot "
              "hold a number above 999.9999 or below -999.9999\" CHECK (abs(\"Pct\") < 1e3), "
              "\"Group\" INTEGER, PRIMARY KEY (\"Code\"))");
    EXPECT_EQ(
        ddl[1],
        "CREATE INDEX IF NOT EXISTS \"Sample_CODE_COUNT\" ON \"Sample\" (\"Code\", \"Count\")");
    // A non-unique key's index ends with the primary key, the order lists walk it in.
    EXPECT_EQ(ddl[2],
              "CREATE INDEX IF NOT EXISTS \"Sample_BY_DAY\" ON \"Sample\" (\"Day\", \"Count\", "
              "\"Code\")");
    EXPECT_EQ(ddl[3],
              "CREATE UNIQUE INDEX IF NOT EXISTS \"Sample_FLAG_\" ON \"Sample\" (\"Flag\")");
}

TEST(SqliteDdl, ViewsAliasesAndKeylessTables) {
    EXPECT_TRUE(data::SqliteDdl(kView).empty());
    EXPECT_TRUE(data::SqliteDdl(SAMPLE2_Record::Desc()).empty());
    auto ddl = data::SqliteDdl(NOKEY_Record::Desc());
    ASSERT_EQ(ddl.size(), 1u);
    EXPECT_EQ(ddl[0], "CREATE TABLE IF NOT EXISTS \"NoKey\" (\"Value\" INTEGER)");
}

TEST(SqliteDdl, SqliteAcceptsItAndEnforcesTheKeys) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    for (int pass = 0; pass < 2; ++pass)  // IF NOT EXISTS: schema creation may run again
        for (const auto& s : data::SqliteDdl(SAMPLE_Record::Desc()))
            ASSERT_EQ(Exec(db, s), SQLITE_OK) << s << ": " << sqlite3_errmsg(db);
    EXPECT_EQ(Exec(db, "INSERT INTO sample (Code, Flag, \"Group\") VALUES ('a', 'x', 1)"),
              SQLITE_OK);
    EXPECT_EQ(Exec(db, "INSERT INTO SAMPLE (Code, Flag) VALUES ('a', 'y')"), SQLITE_CONSTRAINT);
    EXPECT_EQ(Exec(db, "INSERT INTO Sample (Code, Flag) VALUES ('b', 'x')"), SQLITE_CONSTRAINT);
    EXPECT_EQ(Exec(db, "INSERT INTO Sample (Code) VALUES (NULL)"), SQLITE_CONSTRAINT);
    sqlite3_close(db);
}

}  // namespace
