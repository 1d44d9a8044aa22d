// A list's pages must read only their own rows, whatever the table holds: the planner's plan of
// the first page, the page after a row, the page before it and a locator jump finds the rows
// through an index in the list's order, and never reads the whole table or sorts it. On
// PostgreSQL the plan is asked with sequential scans made costly, so a scan that remains is one
// no index can spare.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/sql/Connection.h"
#include "suite/database/Fixture.h"
#include "suite/database/Rows.h"
#include "suite/fentu/BrowseQuery.h"
#include "suite/tables/MasterTables.h"

namespace FENTU {
namespace {

class ListPlans : public ::testing::Test {
  protected:
    ListPlans() {
        sql::Connection& c = fx.Conn();
        c.Execute(database::detail::InsertSelect(
            "INITEMGROUP", {{"ItemGroupID", "n"}, {"Description", "'Group ' || n"}}, "FROM seq",
            "WITH RECURSIVE seq(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM seq WHERE n < 9)"));
        c.Execute(database::detail::InsertSelect(
            "INITEM",
            {{"ItemID", "'I' || (100000 + n)"},
             {"Description", "'Item ' || (100000 + (n * 7) % 3000)"},
             {"Blocked", "CASE WHEN n % 10 = 0 THEN 1 ELSE 0 END"},
             {"ItemGroupID", "n % 10"}},
            "FROM seq",
            "WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < 3000)"));
        onServer = c.Backend() == "postgresql";
        if (onServer) {
            for (const char* table : {"INItem", "INItemGroup"})
                c.Execute(std::string("ANALYZE ") + table);
            c.Execute("SET enable_seqscan = off");
        }
    }

    // What is wrong with the plan of a page: a whole-table read or a sort; empty when none.
    std::vector<std::string> Faults(const BrowseStatement& s) {
        std::vector<std::string> faults;
        sql::Connection& c = fx.Conn();
        static const std::regex sqliteFault(R"(^SCAN \w+$|TEMP B-TREE|AUTOMATIC)"),
            serverFault(R"(Seq Scan on (initem|initemgroup)\b|Sort\b)", std::regex::icase);
        const std::string explain = onServer ? "EXPLAIN " : "EXPLAIN QUERY PLAN ";
        for (const sql::Row& row : c.Execute(explain + s.text, s.params).rows) {
            const std::string line = sql::AsText(row.back());
            if (std::regex_search(line, onServer ? serverFault : sqliteFault))
                faults.push_back(line);
        }
        return faults;
    }
    std::string Plan(const BrowseStatement& s) {
        std::string out = s.text + "\n";
        const std::string explain = onServer ? "EXPLAIN " : "EXPLAIN QUERY PLAN ";
        for (const sql::Row& row : fx.Conn().Execute(explain + s.text, s.params).rows)
            out += "  " + sql::AsText(row.back()) + "\n";
        return out;
    }

    database::Fixture fx;
    bool onServer = false;
};

TEST_F(ListPlans, EveryPageOfAnItemListReadsOnlyItsRowsInEitherOrder) {
    for (const char* sort : {"INI26:ItemID", "INI26:Description"}) {
        SCOPED_TRACE(sort);
        BrowseQuery q(BrowseView(INITEM_Record::Desc())
                          .Join(INITEMGROUP_Record::Desc(), "INI24:KEY1", "INI26:ItemGroupID"));
        for (const char* label : {"INI26:ItemID", "INI26:Description", "INI24:Description"})
            q.Select(ResolveField(label));
        q.SetFilter({R"(INI26."Blocked" = ?)", {std::int64_t{0}}});
        q.SetOrder({ResolveField(sort)}, false);
        const bool byId = std::string(sort) == "INI26:ItemID";
        const std::vector<sql::Value> after =
            byId ? std::vector<sql::Value>{std::string("I101500")}
                 : std::vector<sql::Value>{std::string("Item 101500"), std::string("I101500")};
        const sql::Value locate[] = {std::string(byId ? "I1015" : "Item 1015")};
        for (const BrowseStatement& s :
             {q.Page(Seek::Start, {}, 20), q.Page(Seek::After, after, 20),
              q.Page(Seek::After, after, 20, true), q.Page(Seek::Locate, locate, 20),
              q.Page(Seek::Start, {}, 20, true)})
            EXPECT_TRUE(Faults(s).empty()) << Plan(s);
    }
}

// The check itself: a list ordered by a column no index leads with must be caught.
TEST_F(ListPlans, AnOrderNoIndexServesIsCaught) {
    BrowseQuery q(BrowseView(INITEM_Record::Desc()));
    q.Select(ResolveField("INI26:ItemID"));
    q.SetOrder({ResolveField("INI26:Purchase_Price")}, false);
    const BrowseStatement s = q.Page(Seek::Start, {}, 20);
    EXPECT_FALSE(Faults(s).empty()) << Plan(s);
}

}  // namespace
}  // namespace FENTU
