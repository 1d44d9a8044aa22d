// What the browse kit keeps from one opening to the next: the SELECT texts shared by lists of
// the same shape, the list rows a closed list leaves for the next one, and parsed list formats.
// A kept thing must never stand in for one that differs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sql/ScratchDatabase.h"
#include "platform/window/Window.h"
#include "suite/database/Fixture.h"
#include "suite/fentu/BrowseQuery.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/VLBSQL1.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/tables/MasterTables.h"

namespace FENTU {
namespace {

// Items with their group, unblocked ones, by description: the item lookup's shape.
BrowseQuery ItemQuery(std::string_view filter = R"(INI26."Blocked" = ?)") {
    // The joined item group is an outer join unless a test calls SetOuterJoins(false), so items
    // without a group would stay in the list.
    BrowseQuery q(BrowseView(INITEM_Record::Desc())
                      .Join(INITEMGROUP_Record::Desc(), "INI24:KEY1", "INI26:ItemGroupID"));
    for (const char* label : {"INI26:ItemID", "INI26:Description", "INI24:Description"})
        q.Select(ResolveField(label));
    q.SetFilter({std::string(filter), {std::int64_t{0}}});
    q.SetOrder({ResolveField("INI26:Description")}, false);
    return q;
}

// Asks for the page at the start, which needs no seek values, and drops the bound parameters.
// Comparing two results therefore compares only the SELECT texts.
std::string FirstPage(const BrowseQuery& q, int rows = 20) {
    return q.Page(Seek::Start, {}, rows).text;
}

TEST(BrowseTextCache, EveryChangeOfShapeGetsItsOwnTextAndTheSameShapeTheSameText) {
    // Building the base text first means every case below runs when a text for the unchanged shape
    // has already been asked for, which is the situation where a wrong reuse could show.
    const std::string base = FirstPage(ItemQuery());
    struct Case {
        const char* what;
        std::function<void(BrowseQuery&)> change;
        std::string expected;  // in the new text
    } cases[] = {
        {"filter",
         [](BrowseQuery& q) {
             q.SetFilter({R"(INI26."ItemGroupID" = ?)", {std::int64_t{1}}});
         },
         R"(where (INI26."ItemGroupID" = ?))"},
        {"where clause",
         [](BrowseQuery& q) {
             // The where clause is added to the filter, not put in its place, so the expected text
             // begins with "and" after the filter's own condition.
             q.SetWhere({R"(INI26."ItemID" >= ?)", {std::string("I1")}});
         },
         R"(and (INI26."ItemID" >= ?))"},
        {"sort", [](BrowseQuery& q) { q.SetOrder({ResolveField("INI26:ItemID")}, false); },
         R"(order by INI26."ItemID" asc)"},
        {"direction", [](BrowseQuery& q) { q.SetOrder({ResolveField("INI26:Description")}, true); },
         R"(order by INI26."Description" desc)"},
        {"join type", [](BrowseQuery& q) { q.SetOuterJoins(false); },
         "from DBA.INItem INI26 join DBA.INItemGroup INI24"},
        {"field", [](BrowseQuery& q) { q.Select(ResolveField("INI26:Blocked")); },
         R"(INI24."Description", INI26."Blocked")"},
    };
    for (const Case& c : cases) {
        // Changed after the query read a page, and built afresh with the change: both must be
        // the new text, never the one kept for the shape before.
        BrowseQuery reading = ItemQuery();
        // This read matters: it makes the query produce its text before the change. Without it the
        // case would only test a query that had never answered a page.
        ASSERT_EQ(FirstPage(reading), base);
        c.change(reading);
        const std::string changed = FirstPage(reading);
        EXPECT_NE(changed, base) << c.what;
        EXPECT_NE(changed.find(c.expected), std::string::npos) << c.what << ": " << changed;
        BrowseQuery fresh = ItemQuery();
        // The same change on a new query must give the same text, so the result depends on the
        // shape and not on whether a page was read before the change.
        c.change(fresh);
        EXPECT_EQ(FirstPage(fresh), changed) << c.what;
    }
    EXPECT_EQ(FirstPage(ItemQuery()), base);  // the shape as before: its text as before
}

TEST(BrowseTextCache, SeekRowsAndDirectionOfAPageChooseTheirOwnText) {
    const BrowseQuery q = ItemQuery();
    // One value for each order column, in order. ItemQuery sorts by Description alone; ItemID
    // follows as the tie-breaker the query adds, so rows with equal descriptions still have a
    // definite place.
    const sql::Value at[] = {std::string("Item 1"), std::string("I0000001")};
    // The row count is written into the text ("top 20", "top 5") and not bound, so two page sizes
    // need two texts.
    const std::string start = FirstPage(q), five = FirstPage(q, 5);
    const std::string after = q.Page(Seek::After, at, 20).text;
    // The last argument turns the page round: the comparison on ItemID becomes < where the forward
    // page has >.
    const std::string before = q.Page(Seek::After, at, 20, true).text;
    // Locate gets only the first value, so it looks for the first Description at or past it and
    // must not compare ItemID, for which no value was given.
    const std::string locate = q.Page(Seek::Locate, std::span(at, 1), 20).text;
    EXPECT_NE(start.find("top 20 "), std::string::npos);
    EXPECT_NE(five.find("top 5 "), std::string::npos);
    EXPECT_NE(after.find(R"(INI26."ItemID" > ?)"), std::string::npos) << after;
    EXPECT_NE(before.find(R"(INI26."ItemID" < ?)"), std::string::npos) << before;
    EXPECT_NE(locate.find(R"(INI26."Description" >= ?)"), std::string::npos) << locate;
    EXPECT_EQ(locate.find(R"(INI26."ItemID" >)"), std::string::npos) << locate;
    // Asked again, in another order: each its own.
    EXPECT_EQ(q.Page(Seek::Locate, std::span(at, 1), 20).text, locate);
    EXPECT_EQ(q.Page(Seek::After, at, 20).text, after);
    EXPECT_EQ(FirstPage(q, 5), five);
}

TEST(BrowseTextCache, ValuesStayBoundAndAJoinAddedThroughAHeldViewIsRead) {
    BrowseQuery a = ItemQuery(), b = ItemQuery();
    a.SetFilter({R"(INI26."Blocked" = ?)", {std::int64_t{0}}});
    b.SetFilter({R"(INI26."Blocked" = ?)", {std::int64_t{1}}});
    // The two filters read the same and differ only in the bound value. The text may be shared,
    // but the parameters have to come from each query: 0 for the first, 1 for the second.
    const BrowseStatement sa = a.Page(Seek::Start, {}, 20), sb = b.Page(Seek::Start, {}, 20);
    EXPECT_EQ(sa.text, sb.text);
    EXPECT_EQ(sa.params, std::vector<sql::Value>{std::int64_t{0}});
    EXPECT_EQ(sb.params, std::vector<sql::Value>{std::int64_t{1}});

    BrowseQuery q(BrowseView(INITEM_Record::Desc()));
    q.Select(ResolveField("INI26:ItemID"));
    q.SetOrder({ResolveField("INI26:ItemID")}, false);
    // The reference is taken before the first page is read, and the join is later added through it
    // without any call on q. A text remembered by q alone would miss that change.
    BrowseView& view = q.View();
    const std::string alone = FirstPage(q);
    view.Join(INITEMGROUP_Record::Desc(), "INI24:KEY1", "INI26:ItemGroupID");
    const std::string joined = FirstPage(q);
    EXPECT_EQ(alone.find("INItemGroup"), std::string::npos) << alone;
    EXPECT_NE(joined.find("left outer join DBA.INItemGroup INI24"), std::string::npos) << joined;
}

// A page after a row compares the order columns the filter holds to one value for equality and
// the others in order; only a plain conjunction of the filter and the where clause holds one.
TEST(BrowseTextCache, APageComparesTheColumnsAFilterHoldsForEquality) {
    const sql::Value at[] = {std::string("Item 1"), std::string("I0000001")};
    const sql::Value d = at[0], i = at[1];
    // The first two cases and the fifth fix Description by a plain "and" chain, so the seek uses
    // equality. An "or", enclosing parentheses, or an "AND" that is only part of a quoted literal
    // must fall back to the general form, since there the filter does not plainly hold the column.
    struct Case {
        const char* filter;
        std::vector<sql::Value> params;
        const char* seek;  // the page's condition after the filter
        // The filter's parameters come first, then the seek's. The equality form binds two values
        // (d, i) and the general form three (d, d, i), so the first case gives d, d, i and the
        // fourth d, d, d, i.
        std::vector<sql::Value> bound;
    } cases[] = {
        {R"(INI26."Description" = ?)",
         {std::string("Item 1")},
         R"((INI26."Description" = ? and INI26."ItemID" > ?))",
         {d, d, i}},
        {R"(INI26."Blocked" = ? AND INI26."Description" = ?)",
         {std::int64_t{0}, d},
         R"((INI26."Description" = ? and INI26."ItemID" > ?))",
         {std::int64_t{0}, d, d, i}},
        {R"(INI26."Description" = ? OR INI26."Blocked" = ?)",
         {d, std::int64_t{0}},
         R"((INI26."Description" >= ? and (INI26."Description" > ? or INI26."ItemID" > ?)))",
         {d, std::int64_t{0}, d, d, i}},
        {R"((INI26."Description" = ?))",
         {d},
         R"((INI26."Description" >= ? and (INI26."Description" > ? or INI26."ItemID" > ?)))",
         {d, d, d, i}},
        {R"(INI26."Description" = ? and INI26."ItemID" = ?)",
         {d, i},
         R"((INI26."Description" = ? and INI26."ItemID" > ?))",
         {d, i, d, i}},
        {R"(INI26."Blocked" = 'a AND INI26."Description" = ?')",
         {},
         R"((INI26."Description" >= ? and (INI26."Description" > ? or INI26."ItemID" > ?)))",
         {d, d, i}},
    };
    for (const Case& c : cases) {
        BrowseQuery q = ItemQuery();
        q.SetFilter({c.filter, c.params});
        const BrowseStatement st = q.Page(Seek::After, at, 20);
        // Matching from " and " up to " order by" proves that the seek is the whole condition
        // after the filter; an extra comparison on either side would fail the search.
        EXPECT_NE(st.text.find(std::string(" and ") + c.seek + " order by"), std::string::npos)
            << c.filter << ": " << st.text;
        EXPECT_EQ(st.params, c.bound) << c.filter;
    }
}

// --- Rows left by a closed list ----------------------------------------------------------------

enum { LIST = 1 };

// A list window over the locations; `setup` chooses the fields it shows and carries.
class Lookup : public WINDOWMANAGER {
  public:
    Lookup(window::Window& w, std::function<void(VLBSQL1&)> setup)
        : WINDOWMANAGER(w), setup_(std::move(setup)) {}
    // Kill runs here, while browse and setup_ still exist. Members are destroyed before the base
    // class destructor starts, so closing there would come too late for them.
    ~Lookup() override { Kill(); }
    VLBSQL1 browse;

  protected:
    int InitWindow() override {
        browse.Init(*this, "CacheTest", "SQL1");
        browse.SetActiveInvisible(true);
        browse.SetView(BrowseView(INLOCATION_Record::Desc()));
        browse.SetList(LIST);
        // The fields and filter must be in place before the order is applied and the browse
        // selected, so the test's setup runs between naming the list and those two calls.
        setup_(browse);
        browse.ApplyOrder(0);
        browse.SelectBrowse(1);
        return GoOn;
    }

  private:
    std::function<void(VLBSQL1&)> setup_;
};

class BrowseRowsReuse : public ::testing::Test {
  protected:
    void SetUp() override {
        database::Fixture fx;
        fx.Site("S1");
        fx.Location("L01", "S1", {{"Description", "Bay A"}});
        fx.Location("L02", "S1", {{"Description", "Dock"}});
        // The only blocked location: it is the row the filtered list must leave out, which makes
        // that list shorter than the one before it.
        fx.Location("L03", "S1", {{"Description", "Yard"}, {"Blocked", 1}});
        UseConnection(fx.Release());
    }
    void TearDown() override { CloseConnection(); }

    // Opens and closes a list window of `columns` columns, answering its rows as shown.
    std::vector<window::ListRow> Shown(const char* format, std::function<void(VLBSQL1&)> setup) {
        // The window is declared before the manager, so it is destroyed after it and is still
        // there when the manager's destructor calls Kill.
        window::Window w("Locations", "CacheTest");
        w.Add(window::Kind::List, LIST, "?LIST").SetFormat(format);
        Lookup wm(w, std::move(setup));
        // ADD_FAILURE is used because the ASSERT macros return without a value and cannot stand in
        // a function that returns rows.
        if (wm.Init() != GoOn) ADD_FAILURE() << "the list did not open";
        std::vector<window::ListRow> rows;
        for (int r = 1; r <= w.Ctl(LIST).RowCount(); ++r) rows.push_back(w.Ctl(LIST).Row(r));
        return rows;
    }
};

TEST_F(BrowseRowsReuse, ANarrowerListAfterAWideOneShowsNothingOfTheWideOnesCells) {
    // The number places the field: 1 and 2 are the list's columns, while 0 carries the value with
    // the row unseen. Hidden values keep the order in which they were added, here WarehouseID and
    // then Blocked.
    const auto wide = Shown("40L~ID~@s10@80L~Description~@s30@", [](VLBSQL1& b) {
        b.AddQueueField("INL:LocationID", 1);
        b.AddQueueField("INL:Description", 2);
        b.AddQueueField("INL:WarehouseID", 0);
        b.AddQueueField("INL:Blocked", 0);
    });
    ASSERT_EQ(wide.size(), 3u);
    EXPECT_EQ(wide[2].cells, (std::vector<std::string>{"L03", "Yard"}));
    EXPECT_EQ(wide[2].hidden, (std::vector<std::string>{"S1", "1"}));

    // Two columns, only the second filled, one hidden field, and a filter: fewer rows too.
    const auto narrow = Shown("40L~ID~@s10@80L~Description~@s30@", [](VLBSQL1& b) {
        b.AddQueueField("INL:Description", 2);
        b.AddQueueField("INL:LocationID", 0);
        b.SetGlobalFilter(R"(INL."Blocked" = ?)", {std::int64_t{0}});
    });
    ASSERT_EQ(narrow.size(), 2u);
    for (const window::ListRow& r : narrow) {
        EXPECT_EQ(r.cells.size(), 2u);
        // The wide list had the location ID in this column. A row reused without clearing its
        // cells would still show "L01" or "L02" here.
        EXPECT_EQ(r.cells[0], "") << "a column no field of this list shows";
        EXPECT_EQ(r.hidden.size(), 1u);
    }
    EXPECT_EQ(narrow[1].cells[1], "Dock");
    EXPECT_EQ(narrow[1].hidden[0], "L02");
}

// Nothing a list keeps stands in for rows: opened again, it shows what another user changed.
TEST(BrowseAfterAnotherUser, AListOpenedAgainShowsWhatAnotherConnectionChanged) {
    // Two connections must see the same data, so the database is a file. The process id in its
    // name keeps test runs at the same time apart.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("zk_browse_cache_" + std::to_string(::getpid()) + ".db"))
                                 .string();
    // Declared before the database so that its destructor runs after the database's. It also
    // removes SQLite's "-wal" and "-shm" side files; removing one that does not exist is no error.
    struct Files {
        std::string path;
        ~Files() {
            for (auto suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
        }
    } files{path};
    sql::ScratchDatabase db(path);
    {
        database::Fixture fx(db.Address());
        fx.Site("S1");
        fx.Location("L01", "S1", {{"Description", "Bay A"}});
        fx.Location("L02", "S1", {{"Description", "Dock"}});
    }
    UseConnection(db.Open());
    auto shown = [] {
        window::Window w("Locations", "CacheTest");
        w.Add(window::Kind::List, LIST, "?LIST").SetFormat("40L~ID~@s10@80L~Description~@s30@");
        Lookup wm(w, [](VLBSQL1& b) {
            b.AddQueueField("INL:LocationID", 1);
            b.AddQueueField("INL:Description", 2);
        });
        if (wm.Init() != GoOn) ADD_FAILURE() << "the list did not open";
        std::vector<std::vector<std::string>> rows;
        for (int r = 1; r <= w.Ctl(LIST).RowCount(); ++r) rows.push_back(w.Ctl(LIST).Row(r).cells);
        return rows;
    };
    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(shown(), (Rows{{"L01", "Bay A"}, {"L02", "Dock"}}));
    {
        auto other = db.Open();
        other->Execute(R"(update DBA.INLocation set "Description" = ? where "LocationID" = ?)",
                       {std::string("Bay B"), std::string("L01")});
        other->Execute(R"(delete from DBA.INLocation where "LocationID" = ?)",
                       {std::string("L02")});
    }
    // One reopening checks both kinds of change: L01 must show its new description and L02 must be
    // gone.
    EXPECT_EQ(shown(), (Rows{{"L01", "Bay B"}}));
    // Closed before db and files leave scope, so the database files are not removed while this
    // thread still has them open.
    CloseConnection();
}

TEST(ListFormatCache, AControlChangingItsColumnsLeavesTheFormatAsWritten) {
    const char* format = "40L~ID~@s10@80R~Qty~@n10.2@";
    window::Window w("Formats", "CacheTest");
    window::Control& first = w.Add(window::Kind::List, 1).SetFormat(format);
    // Columns are numbered from 1 here but indexed from 0 in Columns(), so column 2 is the
    // Columns()[1] checked below.
    first.SetColumnPicture(2, "@n5");
    window::Control& second = w.Add(window::Kind::List, 2).SetFormat(format);
    ASSERT_EQ(second.Columns().size(), 2u);
    EXPECT_EQ(second.Columns()[1].picture->Text(), "@n10.2");
    EXPECT_EQ(second.Columns()[0].header, "ID");
    EXPECT_THROW(w.Add(window::Kind::List, 3).SetFormat("40L~ID"), std::invalid_argument);
    // Control 3 exists because Add finished before SetFormat threw. The same bad text must throw
    // again on the second try.
    EXPECT_THROW(w.Ctl(3).SetFormat("40L~ID"), std::invalid_argument);  // never kept
}

}  // namespace
}  // namespace FENTU
