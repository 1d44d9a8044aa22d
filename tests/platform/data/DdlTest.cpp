// SQLite DDL from descriptions: the text of the statements, and that SQLite accepts them and
// enforces the keys.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "SampleRecord.h"
#include "platform/data/Ddl.h"

namespace {

// Checks the SQLite schema text built from table descriptions in two ways: by comparing the
// statements literally, and by running them on in-memory databases to see which inserts and
// comparisons then succeed. The sample records are declared through SampleRecord.h, while the view
// is described by hand. The two tests that run SQL open and close a database of their own, so no
// row passes from one to the other.
const data::FieldDesc kViewFields[] = {{"A", data::Kind::LONG, 0, 0}};
// One integer column and no keys, the same shape as NoKey, which does get a table; the flag `true`
// has to make the difference.
const data::TableDesc kView{"AVIEW", "AView", "AV", true, "", kViewFields, {}};

// Returns SQLite's result code instead of asserting, since some inserts here must fail with
// SQLITE_CONSTRAINT. SQLite allocates the message, so it is freed here; a caller that wants the
// text asks sqlite3_errmsg.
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
    // The bounds follow from the digits before the point: NUMERIC(19,4) leaves 15, hence 1e15, and
    // NUMERIC(7,4) leaves 3, hence 1e3. The constraint's name is the sentence a user should read,
    // because SQLite puts that name in its error message.
    EXPECT_EQ(ddl[0],
              "CREATE TABLE IF NOT EXISTS \"Sample\" (\"Code\" TEXT COLLATE NOCASE NOT NULL, "
              "\"Flag\" TEXT COLLATE NOCASE, "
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
    // A unique key gets no primary key at its end: on (Flag, Code) two rows with the same Flag
    // would pass as long as their codes differ.
    EXPECT_EQ(ddl[3],
              "CREATE UNIQUE INDEX IF NOT EXISTS \"Sample_FLAG_\" ON \"Sample\" (\"Flag\")");
}

TEST(SqliteDdl, ViewsAliasesAndKeylessTables) {
    EXPECT_TRUE(data::SqliteDdl(kView).empty());
    // An alias is a second buffer on the table Sample, whose statements already come from SAMPLE.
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
    // SQLite ignores letter case in table names, so the three spellings used below reach one
    // table. Group is an SQL keyword and has to be quoted.
    EXPECT_EQ(Exec(db, "INSERT INTO sample (Code, Flag, \"Group\") VALUES ('a', 'x', 1)"),
              SQLITE_OK);
    EXPECT_EQ(Exec(db, "INSERT INTO SAMPLE (Code, Flag) VALUES ('a', 'y')"), SQLITE_CONSTRAINT);
    EXPECT_EQ(Exec(db, "INSERT INTO Sample (Code, Flag) VALUES ('b', 'x')"), SQLITE_CONSTRAINT);
    // SQLite lets NULL into a primary key that is not INTEGER, so this refusal rests on the
    // explicit NOT NULL.
    EXPECT_EQ(Exec(db, "INSERT INTO Sample (Code) VALUES (NULL)"), SQLITE_CONSTRAINT);
    // Keys are texts without letter case, as the suite's server keeps them.
    EXPECT_EQ(Exec(db, "INSERT INTO Sample (Code, Flag) VALUES ('A', 'z')"), SQLITE_CONSTRAINT);
    sqlite3_close(db);
}

TEST(SqliteDdl, TextsCompareAndSortWithoutLetterCase) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    for (const auto& s : data::SqliteDdl(SAMPLE_Record::Desc())) ASSERT_EQ(Exec(db, s), SQLITE_OK);
    ASSERT_EQ(Exec(db,
                   "INSERT INTO Sample (Code, Flag, Day) VALUES ('SCREW', 'a', '2026-01-02'), "
                   "('bolt', 'b', '2026-01-01'), ('Washer', 'c', '2026-01-03')"),
              SQLITE_OK);
    // Joins the first column of the rows with blanks, so one string shows both which rows matched
    // and their order. A statement that does not prepare gives "?", which no expectation equals.
    auto text = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return std::string("?");
        while (sqlite3_step(st) == SQLITE_ROW)
            out += (out.empty() ? "" : " ") +
                   std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return out;
    };
    EXPECT_EQ(text("SELECT Code FROM Sample WHERE Code = 'screw'"), "SCREW");
    // A bare literal has no collation, so the column's NOCASE applies on whichever side it stands.
    EXPECT_EQ(text("SELECT Code FROM Sample WHERE 'screw' = Code"), "SCREW");
    // Byte order would find nothing here, as capitals sort before small letters and 'bolt' before
    // 'screw'.
    EXPECT_EQ(text("SELECT Code FROM Sample WHERE Code >= 'screw' ORDER BY Code"), "SCREW Washer")
        << "a locator's value lands where the typed text sorts";
    EXPECT_EQ(text("SELECT Code FROM Sample ORDER BY Code"), "bolt SCREW Washer");
    EXPECT_EQ(text("SELECT Code FROM Sample WHERE Flag = 'A'"), "SCREW");
    sqlite3_close(db);
}

}  // namespace
