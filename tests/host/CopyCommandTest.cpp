// `zembralokut copy` as a user runs it: the demo file copied to an empty PostgreSQL database
// (the test run's server, ZK_TEST_DB; skipped without one) comes out equal table by table and
// value by value, and a target that already holds the tables is refused and left as it was.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/ProgramRun.h"
#include "platform/sql/Connection.h"
#include "platform/sql/ScratchDatabase.h"

namespace host::testing {
namespace {

using Table = std::vector<std::vector<std::string>>;

// A value as its text; a fraction as the decimal it stands for (a REAL of the file reads at the
// 4 places the database keeps, as row binding reads it).
std::string Text(const sql::Value& v) {
    if (sql::IsNull(v)) return "<null>";
    if (std::holds_alternative<double>(v) || std::holds_alternative<values::Decimal>(v))
        return sql::AsDecimal(v, 16, 4).ToString();
    return sql::AsText(v);
}

// Every row as texts, in one order, so both backends' rows compare whatever their sort rules.
Table Rows(sql::Connection& c, const std::string& table) {
    Table out;
    for (const sql::Row& r : c.Execute("SELECT * FROM " + table).rows) {
        std::vector<std::string> row;
        for (const sql::Value& v : r) row.push_back(Text(v));
        out.push_back(std::move(row));
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(CopyCommand, CopiesEveryRowExactlyAndRefusesATargetThatIsNotEmpty) {
    if (sql::TestServer().empty()) GTEST_SKIP() << "ZK_TEST_DB names no PostgreSQL server";
    TempFolder dir;
    const std::string file = (dir / "demo.db").string();
    ASSERT_EQ(RunProgram(dir.Path(), {"init", "--demo", file}).code, 0);
    sql::ScratchDatabase target("");

    const Outcome copied =
        RunProgram(dir.Path(), {"copy", "--from", file, "--to", target.Address()});
    ASSERT_EQ(copied.code, 0) << copied.err;

    auto from = sql::OpenSqlite(file);
    auto to = target.Open();
    std::int64_t total = 0;
    for (const sql::Row& t :
         from->Execute("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                       "'sqlite%'")
             .rows) {
        const std::string table = sql::AsText(t[0]);
        const Table expected = Rows(*from, table);
        EXPECT_EQ(Rows(*to, table), expected) << table;
        total += static_cast<std::int64_t>(expected.size());
    }
    EXPECT_GT(total, 1000);

    const Outcome again =
        RunProgram(dir.Path(), {"copy", "--from", file, "--to", target.Address()});
    EXPECT_EQ(again.code, 1);
    EXPECT_NE(again.err.find("copy only into an empty database"), std::string::npos) << again.err;
    EXPECT_EQ(Rows(*to, "INItem"), Rows(*from, "INItem"));

    const Outcome withPassword = RunProgram(
        dir.Path(), {"copy", "--from", file, "--to", "postgresql://someone:secret@localhost/db"});
    EXPECT_EQ(withPassword.code, 1);
    EXPECT_NE(withPassword.err.find("must not hold a password"), std::string::npos)
        << withPassword.err;
}

}  // namespace
}  // namespace host::testing
