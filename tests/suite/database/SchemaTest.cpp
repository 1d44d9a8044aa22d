// Schema creation and the views' column lists: every bound name is a table or view, every view
// shows its description's columns in order, and creating the schema twice changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "suite/database/Fixture.h"
#include "suite/database/Schema.h"
#include "suite/database/Views.h"
#include "suite/tables/Registry.h"

namespace {

// Returns a copy in lower case. The cast to unsigned char matters because std::tolower is
// undefined for negative values, which a plain char can hold.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

TEST(Schema, EveryBoundNameIsATableOrView) {
    database::Fixture fx;
    for (std::string_view name : tables::BoundTables()) {
        const data::TableDesc* desc = tables::FindTable(name);
        ASSERT_NE(desc, nullptr) << name;
        // An alias is followed one step to the table it stands for, and the catalogue is then
        // asked for that table's sqlName and compared with its isView flag. The name from the list
        // is kept only for the failure messages.
        const data::TableDesc* base =
            desc->aliasOf.empty() ? desc : tables::FindTable(desc->aliasOf);
        ASSERT_NE(base, nullptr) << name;
        // Each backend's catalogue answers in its own words.
        auto type = fx.Conn().Scalar(
            fx.Conn().Backend() == "postgresql"
                ? "SELECT CASE c.relkind WHEN 'v' THEN 'view' WHEN 'r' THEN 'table' END FROM "
                  "pg_class c WHERE c.relname = ? AND c.relnamespace = "
                  "current_schema()::regnamespace "
                  "AND c.relkind IN ('r', 'v')"
                : "SELECT type FROM sqlite_master WHERE lower(name) = ? AND type IN ('table', "
                  "'view')",
            {Lower(base->sqlName)});
        EXPECT_EQ(sql::AsText(type), base->isView ? "view" : "table") << name;
    }
}

TEST(Schema, EveryViewShowsItsDescribedColumnsInOrder) {
    database::Fixture fx;
    for (const data::TableDesc* t : tables::AllTables()) {
        if (!t->isView) continue;
        sql::Result r = fx.Conn().Execute("SELECT * FROM \"" + std::string(t->sqlName) + "\"");
        // This has to be an assertion that stops the test: the loop below indexes t->fields by the
        // number of result columns, so a longer result would read past the end.
        ASSERT_EQ(r.columns.size(), t->fields.size()) << t->name;
        for (std::size_t i = 0; i < r.columns.size(); ++i)
            // Names compare without case: a server may answer them folded.
            EXPECT_EQ(Lower(r.columns[i]), Lower(t->fields[i].name)) << t->name << " column " << i;
    }
}

TEST(Schema, CreatingTwiceKeepsRowsAndChangesNothing) {
    database::Fixture fx;
    // The row goes in before the second CreateSchema. A call that dropped and rebuilt the table
    // would leave a count of 0 instead of 1.
    fx.Item("A1");
    database::CreateSchema(fx.Conn());
    EXPECT_EQ(sql::AsInt(fx.Conn().Scalar("SELECT count(*) FROM INItem")), 1);
    auto counts = database::RowCounts(fx.Conn());
    auto item =
        std::find_if(counts.begin(), counts.end(), [](auto& p) { return p.first == "INITEM"; });
    // Stops the test before item is dereferenced, which would be undefined at end().
    ASSERT_NE(item, counts.end());
    EXPECT_EQ(item->second, 1);
    for (const auto& [table, rows] : counts)
        EXPECT_FALSE(tables::FindTable(table)->isView) << table;
}

TEST(Schema, UnknownViewNamesAreRefused) {
    // INITEM is a known name but a table, NOSUCHVIEW is not known at all; both must end in the
    // same exception.
    EXPECT_THROW(database::ViewSql("INITEM"), std::invalid_argument);
    EXPECT_THROW(database::ViewSql("NOSUCHVIEW"), std::invalid_argument);
}

}  // namespace
