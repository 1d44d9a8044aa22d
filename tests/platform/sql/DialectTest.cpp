// Translation of the module's statement forms into SQLite's SQL, checked on the text alone; that
// the results run and mean the same is SqliteConnectionTest's.
#include <gtest/gtest.h>

#include "platform/sql/Connection.h"
#include "platform/sql/Dialect.h"

namespace sql {
namespace {

// Passes statement texts to Translate with a dialect and compares the SQL, procedure names,
// parameter counts and batch mark that come back; no connection is opened. This helper serves
// texts that must give a single statement and no batch. It returns an empty text when there is no
// statement, so a failed count does not read past the end. Tests that need more than the SQL call
// Translate themselves.
std::string One(std::string_view text) {
    TranslatedText t = Translate(text, SqliteDialect());
    EXPECT_FALSE(t.batch);
    EXPECT_EQ(t.statements.size(), 1u);
    return t.statements.empty() ? std::string() : t.statements.front().sql;
}

// The same word can be a form or a plain name, and what stands next to it decides: isnull before a
// bracket becomes coalesce but stays after a column, and first directly before from is a column. A
// removed word leaves the blanks around it, and a comment becomes one blank, so expected texts
// hold runs of blanks. START AT counts rows from 1 but OFFSET counts rows to skip, so 3 becomes 2.
// A subquery gets its LIMIT before its own closing bracket.
TEST(Dialect, RewritesFormsOutsideStringsAndQuotedNames) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"select DBA.GetPK_Approval(1)", "select GetPK_Approval(1)"},
        {"Select \"DBA\".fn(a) from \"DBA\".\"T\"", "Select fn(a) from \"T\""},
        {"select x from dba.t where t.y = 1", "select x from t where t.y = 1"},
        // Owner words and keywords inside a text or a quoted name stay as typed.
        {"select 'DBA.x isnull( if endif' from t", "select 'DBA.x isnull( if endif' from t"},
        {"select \"first\", 'it''s DBA.x' from t", "select \"first\", 'it''s DBA.x' from t"},
        {"select isnull(a, b, 0) from t", "select coalesce(a, b, 0) from t"},
        {"select a from t where a isnull", "select a from t where a isnull"},
        {"select if a > 0 then 'p' else 'n' endif from t",
         "select CASE WHEN a > 0 then 'p' else 'n' END from t"},
        {"select IF a=1 THEN 'x' ELSEIF a=2 THEN 'y' ENDIF",
         "select CASE WHEN a=1 THEN 'x' WHEN a=2 THEN 'y' END"},
        {"select if a then if b then 1 else 2 endif else 3 endif",
         "select CASE WHEN a then CASE WHEN b then 1 else 2 END else 3 END"},
        {"create table if not exists t (a)", "create table if not exists t (a)"},
        {"select first a from t order by b", "select  a from t order by b LIMIT 1"},
        {"select x from t where y = (select first z from u order by w) and v = 1",
         "select x from t where y = (select  z from u order by w LIMIT 1 ) and v = 1"},
        {"select first from t", "select first from t"},
        {"select top 5 start at 3 a from t", "select      a from t LIMIT 5 OFFSET 2"},
        {"select current date", "select (date('now','localtime'))"},
        {"select today(*), now()",
         "select (date('now','localtime')), (datetime('now','localtime'))"},
        {"select CURRENT TIMESTAMP", "select (datetime('now','localtime'))"},
        {"select a || b -- tail comment\nfrom t /* c ; d */ where x = ?",
         "select a || b  \nfrom t   where x = ?"},
        {"update DBA.X set a = 1;", "update X set a = 1"},
        {"delete DBA.X where a = 1", "delete FROM X where a = 1"},
        {"delete from DBA.X", "delete from X"},
    };
    for (const Case& c : cases) EXPECT_EQ(One(c.in), c.out) << c.in;
}

// A call comes back as the procedure's name without its owner, plus a SELECT that computes the
// arguments. The arguments are translated like other SQL, so isnull and the owner prefix are
// rewritten there too. A call without arguments has an empty SQL text, with or without brackets.
TEST(Dialect, ProcedureCallsKeepTheirArgumentsAsOneSelect) {
    struct Case {
        const char* in;
        const char* name;
        const char* sql;
        std::size_t params;
    } cases[] = {
        {"NoResultCall DBA.ZQ_Log(?, 'a;b', DBA.fn(?))", "ZQ_Log", "SELECT ?, 'a;b', fn(?)", 2},
        {"NORESULTCALL \"DBA\".\"ZQ_Log\"(1)", "ZQ_Log", "SELECT 1", 0},
        {"call DBA.P()", "P", "", 0},
        {"call P", "P", "", 0},
        {"call P(isnull(?, 0));", "P", "SELECT coalesce(?, 0)", 1},
    };
    for (const Case& c : cases) {
        TranslatedText t = Translate(c.in, SqliteDialect());
        // ASSERT leaves the test here, because the checks below index the first statement.
        ASSERT_EQ(t.statements.size(), 1u) << c.in;
        EXPECT_EQ(t.statements[0].procedure, c.name) << c.in;
        EXPECT_EQ(t.statements[0].sql, c.sql) << c.in;
        EXPECT_EQ(t.statements[0].paramCount, c.params) << c.in;
    }
    // Text after the closing bracket and a call without a name are both refused rather than
    // ignored.
    EXPECT_THROW(Translate("call DBA.P(1) extra", SqliteDialect()), SqlError);
    EXPECT_THROW(Translate("call (1)", SqliteDialect()), SqlError);
}

TEST(Dialect, SplitsBatchesOnSemicolonsOutsideStrings) {
    TranslatedText t =
        Translate("update T set a = 'x; y' where b = ?; delete DBA.U; commit;", SqliteDialect());
    // The closing commit is not returned as a statement. It shows only in the batch mark, so three
    // parts give two statements.
    EXPECT_TRUE(t.batch);
    ASSERT_EQ(t.statements.size(), 2u);
    EXPECT_EQ(t.statements[0].sql, "update T set a = 'x; y' where b = ?");
    EXPECT_EQ(t.statements[0].paramCount, 1u);
    EXPECT_EQ(t.statements[1].sql, "delete FROM U");

    // A single statement followed by a commit is already a batch, but a trailing semicolon alone
    // does not make one.
    EXPECT_TRUE(Translate("delete from t; commit;", SqliteDialect()).batch);
    EXPECT_FALSE(Translate("delete from t;", SqliteDialect()).batch);

    // A trigger body's semicolons belong to the trigger.
    t = Translate(
        "create trigger tr after insert on t begin update u set n = case when 1 then 2 end; "
        "delete from v; end; select 1",
        SqliteDialect());
    // The end that closes the case expression must not be taken for the end of the trigger, or the
    // trigger would be split at its first semicolon.
    ASSERT_EQ(t.statements.size(), 2u);
    EXPECT_EQ(t.statements[1].sql, "select 1");
}

// Unclosed quotes and comments leave no certain end of the statement. A commit is accepted only as
// the last part of a batch, so one with more work after it is refused, as are begin and rollback.
TEST(Dialect, RefusesWhatItCannotCarrySafely) {
    for (const char* bad :
         {"select 'open", "select \"open", "select 1 /* open", "select ?1", "begin transaction",
          "insert into t values (1); commit; insert into t values (2)", "rollback"}) {
        EXPECT_THROW(Translate(bad, SqliteDialect()), SqlError) << bad;
    }
}

// What PostgreSQL reads differently: numbered parameters, quoted names folded as unquoted ones
// are, a name for every subquery in FROM, and the text aggregate; strings stay as typed.
TEST(Dialect, PostgresFormsOfTheSameStatements) {
    // Only question marks outside strings get a number. A subquery in FROM that has a name keeps
    // it and uses up no generated one, so the unnamed one after x is still zk_from1, and a
    // subquery after IN needs no name. The aggregate's separator is found at the outer bracket
    // level: the comma in f(b, c) belongs to f, so the default ',' is added.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"select \"TrNo\" from DBA.INTransHdr where SiteID = ? and Sys = ?",
         "select \"trno\" from INTransHdr where SiteID = $1 and Sys = $2"},
        {"select 'It''s \"Q\" ?' from t where a = ?", "select 'It''s \"Q\" ?' from t where a = $1"},
        {"select count(*) from (select a from t) where 1 = 1",
         "select count(*) from (select a from t) AS zk_from1 where 1 = 1"},
        {"select * from (select a from t) x join (select b from u) on 1 = 1",
         "select * from (select a from t) x join (select b from u) AS zk_from1 on 1 = 1"},
        {"select a from t where b in (select c from u)",
         "select a from t where b in (select c from u)"},
        {"select list(a, ' ') from t", "select string_agg((a)::text, ' ') from t"},
        {"select group_concat(a || ':' || f(b, c)) from t",
         "select string_agg((a || ':' || f(b, c))::text, ',') from t"},
        {"select current date", "select (CURRENT_DATE)"},
    };
    for (const auto& c : cases) {
        TranslatedText t = Translate(c.in, PostgresDialect());
        ASSERT_EQ(t.statements.size(), 1u) << c.in;
        EXPECT_EQ(t.statements.front().sql, c.out) << c.in;
    }
    // Arguments of a call are numbered in the same way, and the literal between them takes no
    // number.
    TranslatedText call = Translate("NoResultCall DBA.P(?, 'x', ?)", PostgresDialect());
    EXPECT_EQ(call.statements.front().sql, "SELECT $1, 'x', $2");
}

}  // namespace
}  // namespace sql
