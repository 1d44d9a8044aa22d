// The SQL browse kit on a location lookup window under a window script: the SELECT it builds,
// bound filter values, header sorting, the locator, paging across pages, Select and Exit, the
// update-form protocol and the settings kept per window and list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "harness/ScriptRun.h"
#include "platform/window/ScriptedDisplay.h"
#include "platform/window/Window.h"
#include "suite/database/Fixture.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/INICLASS.h"
#include "suite/fentu/VLBSQL1.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/tables/MasterTables.h"

namespace FENTU {
namespace {

using window::Kind;

// The numbers start at 1, so none of them is 0, which the update-form test passes to InitUpdate
// for the buttons this window does not have.
enum {
    SEARCHPROMPT = 1,
    BUTTONLOCATORCLEAR,
    LOCATOR,
    SORTBUTTON,
    VLBSORTPROMPT,
    SORTLIST,
    LIST,
    SELECT,
    EXIT,
    CHANGE,
};

// Locations of two sites; site S1 lists the unblocked ones. Descriptions repeat so that ties
// fall across page boundaries, and some hold the characters a pasted filter would get wrong.
void Locations(database::Fixture& fx) {
    // The second argument of Location is the warehouse. With the filter on site S1 and unblocked
    // rows, nine locations remain: L04 is blocked, L05 belongs to S2 and L12 has no warehouse to
    // take a site from.
    fx.Site("S1").Site("S2");
    fx.Location("L01", "S1", {{"Description", "Bay A"}});
    fx.Location("L02", "S1", {{"Description", "O'Brien's shelf"}, {"LocationType", 2}});
    fx.Location("L03", "S1", {{"Description", "Bay A"}});
    fx.Location("L04", "S1", {{"Description", "Cold room"}, {"Blocked", 1}});
    fx.Location("L05", "S2", {{"Description", "Bay B"}});
    fx.Location("L06", "S1", {{"Description", "Bay A"}});
    fx.Location("L07", "S1", {{"Description", "O''Brien's shelf"}});
    fx.Location("L08", "S1", {{"Description", "50% off"}});
    fx.Location("L09", "S1", {{"Description", "50_ off"}});
    fx.Location("L10", "S1", {{"Description", "50X off"}});
    fx.Location("L11", "S1", {{"Description", "Dock"}});
    // As a LIKE pattern, "50% off" would also match L09 and L10, and "50_ off" would match L08 and
    // L10. The three rows show whether a filter or locator text is taken literally.
    fx.Location("L12", "NOWH", {{"Description", "Yard"}});  // its warehouse is missing
}

// Counts the two notifications, so a test can tell a fill that found rows from an empty one, and
// can see that opening the lookup filled the list once.
class Browse : public VLBSQL1 {
  public:
    int found = 0, none = 0;
    void BrowseRecordsFound() override { ++found; }
    void BrowseNoRecordsFound() override { ++none; }
};

// A lookup window over the browse: the template's controls, the set-up of a location lookup,
// and the sort button that clicks the header of the chosen sort entry's field.
class Lookup : public WINDOWMANAGER {
  public:
    // The set-up is stored and not run here: InitWindow calls it, so it works on a complete object
    // and can change the public members before StandardSetup reads them. The window and the browse
    // are held by reference and must outlive the lookup.
    Lookup(window::Window& w, Browse& b, std::function<void(Lookup&)> setup)
        : WINDOWMANAGER(w), browse(b), setup_(std::move(setup)) {}

    Browse& browse;
    values::String<200> LocatorText;
    VLBLOCMANAGER locator;
    INICLASS* settings = nullptr;
    // Runs parallel to the entries that LookupWindow adds to SORTLIST: entry 3, "Type", is index 2
    // here. A change to one list needs the same change to the other.
    std::vector<std::string> sortLabels{"INL:LocationID", "INL:Description", "INL:LocationType"};
    // The procedure name and the list id together are the key under which a sort and column widths
    // are kept; the settings tests vary them to get separate entries.
    std::string procName = "SelectLocation_Test";
    std::string listId = "SQL1";
    // More than the nine rows of the standard list, so paging starts when a test lowers it or adds
    // rows.
    int visibleRows = 20;
    bool saveFormat = true;
    std::function<void(BrowseView&)> moreView;  // computed fields, say

    // The worked example's shape: locations with their warehouse, the site's unblocked ones.
    void StandardSetup() {
        // Stops short of the filter and the order. A test can therefore put its own filter, join
        // type or save flag between this call and Finish, and the later value replaces the one set
        // here.
        browse.Init(*this, procName, listId);
        browse.SetActiveInvisible(true);
        browse.SetSettings(settings);
        browse.SaveBrowseFormat(saveFormat);
        browse.SetVisibleRows(visibleRows);
        BrowseView view(INLOCATION_Record::Desc());
        view.Join(INWAREHOUSE_Record::Desc(), "INW:KEY1", "INL:WarehouseID");
        // Computed fields have to be in the view before it is moved into the browse on the next
        // line; afterwards this local view is spent.
        if (moreView) moreView(view);
        browse.SetView(std::move(view));
        browse.SetList(LIST);
        browse.SetAlert(true);
        browse.ResetRows();
        browse.SetFillForward();
        browse.AddSelectField("INL:LocationID", "INL:KEY1");
        browse.AddSelectField("INL:Description");
        browse.AddSelectField("INL:LocationType");
        browse.AddSelectField("INL:Blocked");
        browse.AddSelectField("INW:ID", "INW:KEY1");
        browse.AddSelectField("INW:SiteID", "INW:ZQSITE_");
        // The number is the list column, and 0 keeps the field in the row without showing it.
        // Hidden values stand in the order they are added, so a row's hidden part reads site,
        // blocked, type: "S1", "0", "0" for L01.
        browse.AddQueueField("INL:LocationID", 1);
        browse.AddQueueField("INL:Description", 2);
        browse.AddQueueField("INW:SiteID", 0);
        browse.AddQueueField("INL:Blocked", 0);
        browse.AddQueueField("INL:LocationType", 0);
        browse.SetFilterScope(2);
        // Type 3 is the outer join that keeps a location whose warehouse is missing; the join test
        // sets 1 instead and loses that row.
        browse.SetJoinType(3);
        browse.SetOrder(7);
    }
    void Finish() {
        browse.InitSelect(SELECT);
        browse.InitClose(EXIT);
        browse.InitLocator(LocatorText, LOCATOR, BUTTONLOCATORCLEAR, SEARCHPROMPT, 6, "@D10-", 0,
                           locator);
        // Column 1 is the order to begin with when the settings hold no sort for this procedure
        // and list; a kept sort takes its place, provided the list saves its format.
        browse.ApplyOrder(1);
        browse.SelectBrowse(1);
    }

  protected:
    int InitWindow() override {
        setup_(*this);
        return GoOn;
    }
    int TakeAccepted() override {
        // The base class goes first because the browse's Select, Exit and locator controls are
        // registered with this window. A result other than zero is passed on at once, and the sort
        // button is then not looked at.
        if (int rc = WINDOWMANAGER::TakeAccepted()) return rc;
        if (Field() == SORTBUTTON) {
            Update();
            const int entry = Win().Ctl(SORTLIST).CurrentEntry();
            // Entries count from 1 and the labels from 0. An entry outside 1 to 3 leaves the sort
            // as it is, though the window is still reset below.
            if (entry >= 1 && entry <= static_cast<int>(sortLabels.size()))
                browse.ForceHeaderClick(sortLabels[static_cast<std::size_t>(entry - 1)]);
            Reset(true);
        }
        return GoOn;
    }

  private:
    std::function<void(Lookup&)> setup_;
};

// Builds the controls afresh for each lookup, so widths, sort marks and rows of one window cannot
// reach the next. Scripts name a control by its text name without the question mark.
std::unique_ptr<window::Window> LookupWindow() {
    auto w = std::make_unique<window::Window>("Select Location", "SelectLocation_Test");
    w->Add(Kind::Prompt, SEARCHPROMPT, "?SEARCHPROMPT").SetText("&Search:");
    w->Add(Kind::Button, BUTTONLOCATORCLEAR, "?BUTTONLOCATORCLEAR");
    w->Add(Kind::Entry, LOCATOR, "?LOCATOR").SetPicture("@s25");
    w->Add(Kind::Button, SORTBUTTON, "?SORTBUTTON");
    w->Add(Kind::Prompt, VLBSORTPROMPT, "?VLBSORTPROMPT").SetText("Sort By:");
    auto& sort = w->Add(Kind::DropList, SORTLIST, "?SORTLIST");
    for (const char* e : {"Location ID", "Description", "Type"}) sort.AddEntry(e);
    // Two columns, 44 and 110 wide, which the queue fields numbered 1 and 2 fill. The column-width
    // test counts on these starting widths.
    w->Add(Kind::List, LIST, "?LIST")
        .SetFormat("44L(2)|M~Location ID~@s10@110L(2)|M~Description~@s50@");
    w->Add(Kind::Button, SELECT, "?SELECT").SetText("&Select");
    w->Add(Kind::Button, EXIT, "?EXIT").SetText("E&xit");
    w->Add(Kind::Button, CHANGE, "?CHANGE").SetText("&Change");
    return w;
}

class VLBSQL1Test : public ::testing::Test {
  protected:
    void SetUp() override {
        database::Fixture fx;
        // The shared locations come first, then the rows a derived fixture adds. Both go in before
        // Release hands the connection over to the browse under test.
        Locations(fx);
        more(fx);
        UseConnection(fx.Release());
        // The record buffers are globals that outlast a test, so they are emptied here; a value
        // left by an earlier test could otherwise pass for one the browse had put there.
        INL = {};
        INW = {};
        settingsPath_ = (std::filesystem::temp_directory_path() /
                         ("zk_vlb_" + std::to_string(::getpid()) + ".ini"))
                            .string();
        // The process id in the name keeps test programs that run side by side apart, and the
        // removal here keeps a file left by an aborted run from bringing back an old sort.
        std::filesystem::remove(settingsPath_);
        settings.Init(settingsPath_);
    }
    void TearDown() override {
        CloseConnection();
        std::filesystem::remove(settingsPath_);
    }

    // Runs the lookup with the select request under a script; answers the response.
    int Run(const std::string& script, std::function<void(Lookup&)> setup = {}) {
        // The window, browse and lookup live for one Play call, while the settings object belongs
        // to the fixture and carries over to the next lookup. The lookup is declared last and so
        // is destroyed before the two objects it refers to.
        transcript = harness::Play(script, [&] {
            auto w = LookupWindow();
            Browse b;
            Lookup wm(*w, b, [&](Lookup& l) {
                l.settings = &settings;
                if (setup)
                    setup(l);
                else
                    Standard(l);
            });
            // Set just before the run, because the lookup takes its request from this global, and
            // the response travels back the same way.
            GLOBALREQUEST = SelectRecord;
            GLOBALRESPONSE = static_cast<std::uint8_t>(wm.Run());
        });
        return GLOBALRESPONSE;
    }

    static void Standard(Lookup& l) {
        l.StandardSetup();
        // The site comes from the joined warehouse. For L12 it is NULL and the comparison fails,
        // so the filter drops that row even under the outer join. The values fill the question
        // marks in order.
        l.browse.SetGlobalFilter(R"(INW."SiteID" = ? and INL."Blocked" = ?)",
                                 {std::string("S1"), std::int64_t{0}});
        l.Finish();
    }

    // A lookup opened without its event loop, for steps a script cannot take (a header click).
    struct Open {
        // Members are destroyed from the last to the first: the lookup goes before the browse and
        // window it refers to, and the display scope before the display it points at.
        std::unique_ptr<window::ScriptedDisplay> display;
        std::unique_ptr<window::ScopedDisplay> scope;
        std::unique_ptr<window::Window> w;
        Browse browse;
        std::unique_ptr<Lookup> wm;
        // With no event loop to end the lookup, it is shut down here, while the window, browse and
        // display still exist.
        ~Open() {
            if (wm) wm->Kill();
        }
    };
    std::unique_ptr<Open> OpenLookup(std::function<void(Lookup&)> setup = {}) {
        auto o = std::make_unique<Open>();
        // The script is empty: a display has to be in place for the window, but the steps come
        // from the test's direct calls on the browse.
        o->display = std::make_unique<window::ScriptedDisplay>(window::WindowScript::Parse(""));
        o->scope = std::make_unique<window::ScopedDisplay>(*o->display);
        o->w = LookupWindow();
        o->wm = std::make_unique<Lookup>(*o->w, o->browse, [&](Lookup& l) {
            l.settings = &settings;
            if (setup)
                setup(l);
            else
                Standard(l);
        });
        GLOBALREQUEST = SelectRecord;
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed Init is
        // recorded and the opening still goes on.
        EXPECT_EQ(o->wm->Init(), GoOn);
        o->wm->Open();  // what the window's opening event does
        return o;
    }

    // Rows and columns both count from 1, and the result holds the loaded page, not the whole
    // result of the query.
    static std::vector<std::string> Column(const window::Control& list, int column) {
        std::vector<std::string> out;
        for (int r = 1; r <= list.RowCount(); ++r) out.push_back(list.CellText(r, column));
        return out;
    }
    // Answers the first column of the current row. Row 0 means that no row is current and gives an
    // empty text, so an empty list can be compared like a filled one.
    static std::string Current(const window::Control& list) {
        return list.CurrentRow() ? list.CellText(list.CurrentRow(), 1) : std::string();
    }

    // A derived fixture assigns this in its constructor, which runs before SetUp calls it. By
    // default it adds nothing.
    std::function<void(database::Fixture&)> more = [](database::Fixture&) {};
    INICLASS settings;
    std::vector<std::string> transcript;

  private:
    std::string settingsPath_;
};

// --- The SELECT -------------------------------------------------------------------------------

TEST_F(VLBSQL1Test, SelectComesFromTheFieldsTheJoinAndTheBoundFilter) {
    auto o = OpenLookup();
    // This asks for the first page's text and parameters; the rows checked further down are those
    // the list got when the lookup opened.
    const BrowseStatement st = o->browse.Query().Page(Seek::Start, {}, 20);
    EXPECT_NE(st.text.find("from DBA.INLocation INL left outer join DBA.INWarehouse INW on "
                           "INW.\"ID\" = INL.\"WarehouseID\""),
              std::string::npos)
        << st.text;
    EXPECT_NE(st.text.find("INL.\"LocationID\", INL.\"Description\""), std::string::npos);
    // The filter's values are bound, never written into the text; no count, no offset.
    EXPECT_EQ(st.text.find("S1"), std::string::npos);
    // A first page has no row to continue from, so the two filter values are the whole parameter
    // list.
    EXPECT_EQ(st.params, (std::vector<sql::Value>{std::string("S1"), std::int64_t{0}}));
    EXPECT_EQ(st.text.find("count("), std::string::npos);
    EXPECT_EQ(st.text.find("offset"), std::string::npos);

    const window::Control& list = o->w->Ctl(LIST);
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"L01", "L02", "L03", "L06", "L07", "L08",
                                                         "L09", "L10", "L11"}));
    // Site, blocked and type: the fields with column 0, in the order StandardSetup adds them.
    EXPECT_EQ(list.Row(1).hidden, (std::vector<std::string>{"S1", "0", "0"}));
    EXPECT_EQ(o->browse.found, 1);
    EXPECT_EQ(o->browse.GetFieldSQLName("INL:LocationID"), "INL.\"LocationID\"");
}

TEST_F(VLBSQL1Test, OuterJoinKeepsARowWithoutItsJoinedRowAndInnerJoinDropsIt) {
    for (int joinType : {3, 1}) {
        auto o = OpenLookup([&](Lookup& l) {
            l.StandardSetup();
            l.browse.SetJoinType(joinType);
            // The filter names a location field alone. One on the warehouse's site would drop L12
            // under both join types and hide the difference.
            l.browse.SetGlobalFilter(R"(INL."Description" = ?)", {std::string("Yard")});
            l.Finish();
        });
        const window::Control& list = o->w->Ctl(LIST);
        if (joinType == 3) {
            ASSERT_EQ(list.RowCount(), 1);
            EXPECT_EQ(list.RowText(1), "L12|Yard");
            EXPECT_EQ(list.Row(1).hidden[0], "");  // the missing warehouse's site
        } else {
            EXPECT_EQ(list.RowCount(), 0);
            EXPECT_EQ(o->browse.none, 1);
        }
    }
}

// The same filter text runs with five values. Pasted between quotes, "O'Brien's shelf" would break
// the statement and the last value would match every row; bound, the last one finds none.
TEST_F(VLBSQL1Test, BoundTextsMatchExactlyWhateverTheyContain) {
    struct Case {
        std::string description;
        std::vector<std::string> rows;
    } cases[] = {
        {"O'Brien's shelf", {"L02"}}, {"O''Brien's shelf", {"L07"}}, {"50% off", {"L08"}},
        {"50_ off", {"L09"}},         {"x' or '1'='1", {}},
    };
    for (const Case& c : cases) {
        auto o = OpenLookup([&](Lookup& l) {
            l.StandardSetup();
            l.browse.SetGlobalFilter(R"(INL."Description" = ?)", {c.description});
            l.Finish();
        });
        EXPECT_EQ(Column(o->w->Ctl(LIST), 1), c.rows) << c.description;
    }
}

// --- Order ------------------------------------------------------------------------------------

TEST_F(VLBSQL1Test, SortButtonSortsByTheEntrysFieldAndReversesOnTheSecondPress) {
    // The reverse order turns the ties round as well: Bay A runs L01, L03, L06 going up and L06,
    // L03, L01 going down, because the location id that breaks ties is reversed with the
    // description.
    EXPECT_EQ(Run(R"(window "Select Location"
expect row LIST 1 "L01|Bay A"
choose SORTLIST "Description"
press SORTBUTTON
expect row LIST 1 "L08|50% off"
expect row LIST 2 "L09|50_ off"
expect row LIST 3 "L10|50X off"
expect row LIST 4 "L01|Bay A"
expect row LIST 5 "L03|Bay A"
press SORTBUTTON
expect row LIST 1 "L02|O'Brien's shelf"
expect row LIST 3 "L11|Dock"
expect row LIST 4 "L06|Bay A"
expect row LIST 5 "L03|Bay A"
close
)"),
              RequestCancelled);
}

TEST_F(VLBSQL1Test, HeaderClickSortsAndMarksTheHeaderASecondClickReverses) {
    auto o = OpenLookup();
    const window::Control& list = o->w->Ctl(LIST);
    EXPECT_EQ(list.Columns()[0].sort, window::SortMark::Ascending);
    // The character codes explain the place of L10: "X" is 88 and would come before "_" at 95, but
    // as a lower-case "x" it is 120 and comes after.
    o->browse.HeaderClick(2);
    // Without letter case "50x" sorts after "50_".
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"L08", "L09", "L10", "L01", "L03", "L06",
                                                         "L11", "L07", "L02"}));
    EXPECT_EQ(list.Columns()[1].sort, window::SortMark::Ascending);
    EXPECT_EQ(list.Columns()[0].sort, window::SortMark::None);
    o->browse.HeaderClick(2);
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"L02", "L07", "L11", "L06", "L03", "L01",
                                                         "L10", "L09", "L08"}));
    EXPECT_EQ(list.Columns()[1].sort, window::SortMark::Descending);
    // Clicking another column starts it ascending, whatever direction the previous column had, and
    // makes the first row current.
    o->browse.HeaderClick(1);
    EXPECT_EQ(Current(list), "L01");
    EXPECT_FALSE(o->browse.SortDescending());
    // A field without a column sorts too; the reverse order of its ties stays total.
    o->browse.ForceHeaderClick("INL:LocationType");
    // L02 has type 2 where the other listed rows have 0, so it stands last going up and first
    // going down; the remaining eight rows are one long tie.
    EXPECT_EQ(Column(list, 1).back(), "L02");
    o->browse.ForceHeaderClick("INL:LocationType");
    EXPECT_EQ(Column(list, 1).front(), "L02");
}

// --- Locator ----------------------------------------------------------------------------------

TEST_F(VLBSQL1Test, LocatorPositionsOnTheCurrentSortColumn) {
    // Four of nine rows fit, so many of these searches lead outside the loaded page and have to
    // read another one.
    auto o = OpenLookup([](Lookup& l) {
        l.visibleRows = 4;
        Standard(l);
    });
    const window::Control& list = o->w->Ctl(LIST);
    // In the cases by description, "C" finds Dock because Cold room is the blocked L04, and "O'B"
    // passes over L07, whose second quote sorts before the "B".
    struct Case {
        int sortColumn;
        bool descending;
        std::string typed;
        std::string current;
    } cases[] = {
        {1, false, "L06", "L06"},  {1, false, "L04", "L06"},    // not listed: the next one
        {1, false, "l06", "L06"},  {2, false, "bay a", "L01"},  // letter case does not count
        {2, false, "d", "L11"},    {2, false, "C", "L11"},
        {2, false, "O'B", "L02"},  {2, false, "50_", "L09"},  // '_' and '%' are plain characters
        {2, false, "50%", "L08"},  {2, false, "Bay A", "L01"},
        {2, true, "Bay A", "L06"},  // reversed: the first at or below
        {2, false, "zzz", "L02"},   // past the end: the last row
    };
    for (const Case& c : cases) {
        // Sort and direction are set for each case, so a case does not depend on where the one
        // before it left the list.
        o->browse.SetSortColumn(c.sortColumn, c.descending);
        EXPECT_TRUE(o->browse.Locate(c.typed));
        EXPECT_EQ(Current(list), c.current) << c.typed;
        // "zzz" ends on L02, the last row in the order. A page starting there would hold one row,
        // so the three rows before it are shown too.
        EXPECT_EQ(list.RowCount(), 4) << c.typed;  // a located page is kept full
    }
}

TEST_F(VLBSQL1Test, LocatorEntryIsTypedInTheWindowAndItsClearButtonEmptiesIt) {
    // The clear button empties the entry and also takes the list back to its first row, L08. The
    // search that follows shows that the entry still works after that.
    EXPECT_EQ(Run(R"(window "Select Location"
choose SORTLIST "Description"
press SORTBUTTON
type LOCATOR "D"
expect LIST "L11|Dock"
press BUTTONLOCATORCLEAR
expect LOCATOR ""
expect LIST "L08|50% off"
type LOCATOR "O'B"
press SELECT
)"),
              RequestCompleted);
    EXPECT_EQ(INL.LocationID.View(), "L02");
}

// --- Paging -----------------------------------------------------------------------------------

class VLBSQL1PagingTest : public VLBSQL1Test {
  protected:
    // Adds 40 locations, M20 to M59. The remainder of 7 spreads them over seven descriptions, so
    // Row 0, 1, 2, 3 and 6 have six rows and Row 4 and 5 have five. Each group is longer than a
    // page of four, so a page boundary always falls inside a tie.
    VLBSQL1PagingTest() {
        more = [](database::Fixture& fx) {
            for (int i = 20; i < 60; ++i)
                fx.Location("M" + std::to_string(i), "S1",
                            {{"Description", "Row " + std::to_string(i % 7)}});
        };
    }
};

TEST_F(VLBSQL1PagingTest, PagingAcrossPageBoundariesKeepsTheOrderAndReadsAPageAtATime) {
    auto o = OpenLookup([](Lookup& l) {
        l.visibleRows = 4;
        Standard(l);
    });
    o->browse.HeaderClick(2);  // by description: ties of six and seven across every page
    const window::Control& list = o->w->Ctl(LIST);
    EXPECT_EQ(list.RowCount(), 4);

    std::vector<std::string> expected;
    // The expected order is asked for in plain SQL, apart from the browse's own query. An inner
    // join is enough, since the site condition drops a location without a warehouse anyway.
    auto r = Connection().Execute(
        "select INL.LocationID from DBA.INLocation INL join DBA.INWarehouse INW on INW.ID = "
        "INL.WarehouseID where INW.SiteID = 'S1' and INL.Blocked = 0 order by INL.Description, "
        "INL.LocationID");
    for (const auto& row : r.rows) expected.push_back(sql::AsText(row[0]));
    // Nine of the shared locations and the forty added ones.
    ASSERT_EQ(expected.size(), 49u);

    // Row by row to the end: one read for each row past a page, none within it.
    std::vector<std::string> seen{Current(list)};
    // Reads made so far by opening and sorting are set aside, so that the difference below counts
    // the row moves alone.
    const int reads = o->browse.Reads();
    for (std::size_t i = 1; i < expected.size(); ++i) {
        o->browse.RowDown();
        seen.push_back(Current(list));
    }
    EXPECT_EQ(seen, expected);
    // Walking 49 rows takes 48 moves. The first three stay within the page of four and the other
    // 45 each bring in one row: 49 - 4 = 45.
    EXPECT_EQ(o->browse.Reads() - reads, static_cast<int>(expected.size()) - 4);
    o->browse.RowDown();  // at the end it stays
    EXPECT_EQ(Current(list), expected.back());

    // Page by page forward, then back.
    o->browse.Home();
    std::vector<std::string> paged;
    // Thirteen pages hold 49 rows, so 20 is ample; the limit ends the loop if paging gets stuck,
    // and the comparison then fails instead of the test hanging.
    for (int page = 0; page < 20; ++page) {
        // The last page is kept at four rows and so repeats rows from the page before; a row
        // already collected is skipped, and what remains is the order in which rows first
        // appeared.
        for (const std::string& id : Column(list, 1))
            if (std::find(paged.begin(), paged.end(), id) == paged.end()) paged.push_back(id);
        if (Current(list) == expected.back()) break;
        o->browse.PageDown();
    }
    EXPECT_EQ(paged, expected);
    EXPECT_EQ(list.RowCount(), 4);

    std::vector<std::string> back;
    for (int page = 0; page < 20; ++page) {
        const auto ids = Column(list, 1);
        // Pages are read from the bottom up while moving back, so the collected ids come out in
        // exactly the reverse of the expected order.
        for (auto it = ids.rbegin(); it != ids.rend(); ++it)
            if (std::find(back.begin(), back.end(), *it) == back.end()) back.push_back(*it);
        if (Current(list) == expected.front()) break;
        o->browse.PageUp();
    }
    EXPECT_EQ(back, std::vector<std::string>(expected.rbegin(), expected.rend()));

    o->browse.End();
    EXPECT_EQ(Column(list, 1), std::vector<std::string>(expected.end() - 4, expected.end()));
    EXPECT_EQ(Current(list), expected.back());
    o->browse.RowUp();
    o->browse.RowUp();
    o->browse.RowUp();
    o->browse.RowUp();  // past the page's top
    // End leaves the last row current, at index 48. Three steps up reach the top of the page at
    // 45, and the fourth brings in index 44, which is 49 - 5, as the new first row.
    EXPECT_EQ(Current(list), expected[expected.size() - 5]);
    EXPECT_EQ(list.CurrentRow(), 1);
}

// A computed field sorts and pages like a column: its missing values (NULL) sort as empty, and
// its ties of six and seven rows cross every page.
TEST_F(VLBSQL1PagingTest, AComputedFieldSortsAndPagesLikeAColumn) {
    // The six locations with "Row 3" become NULL, more than one page of them. In ascending order
    // they come first, ahead of texts such as "50% offs1".
    static constexpr const char* kLowered =
        R"(CASE WHEN INL."Description" = 'Row 3' THEN NULL ELSE lower(INL."Description") || )"
        R"(INW."SiteID" END)";
    auto o = OpenLookup([](Lookup& l) {
        l.visibleRows = 4;
        // The field has to join the view before StandardSetup hands the view over, which is what
        // this hook is for.
        l.moreView = [](BrowseView& v) { v.Compute("vINDQC:UnitCalc", kLowered); };
        l.StandardSetup();
        // Column 0 puts the computed value in the row without a header to click, so the test sorts
        // it by label through ForceHeaderClick.
        l.browse.AddQueueField("vINDQC:UnitCalc", 0);
        l.browse.SetGlobalFilter(R"(INW."SiteID" = ? and INL."Blocked" = ?)",
                                 {std::string("S1"), std::int64_t{0}});
        l.Finish();
    });
    const window::Control& list = o->w->Ctl(LIST);
    std::vector<std::string> expected;
    // The coalesce turns NULL into an empty text, which states outright where the browse is
    // expected to put those rows.
    auto r = Connection().Execute(
        std::string("select INL.LocationID from DBA.INLocation INL join DBA.INWarehouse INW on "
                    "INW.ID = INL.WarehouseID where INW.SiteID = 'S1' and INL.Blocked = 0 order "
                    "by coalesce(") +
        kLowered + ", ''), INL.LocationID");
    for (const auto& row : r.rows) expected.push_back(sql::AsText(row[0]));
    ASSERT_EQ(expected.size(), 49u);

    // The first click on the label sorts ascending and the second reverses it, so the two rounds
    // must run in this order on one lookup.
    for (bool descending : {false, true}) {
        o->browse.ForceHeaderClick("vINDQC:UnitCalc");
        ASSERT_EQ(o->browse.SortDescending(), descending);
        // The previous round ended at the bottom of the list; without this the second would miss
        // the rows above it.
        o->browse.Home();
        std::vector<std::string> paged;
        for (int page = 0; page < 20; ++page) {
            for (const std::string& id : Column(list, 1))
                if (std::find(paged.begin(), paged.end(), id) == paged.end()) paged.push_back(id);
            o->browse.PageDown();
        }
        EXPECT_EQ(paged, descending ? std::vector<std::string>(expected.rbegin(), expected.rend())
                                    : expected);
    }
}

// A filter that holds order columns to one value: pages compare those for equality and the
// rest in order, so a page past a row still follows the list's order, forward and back, and a
// list whose whole order is held reads its one row once.
TEST_F(VLBSQL1PagingTest, PagingUnderAFilterThatHoldsOrderColumnsKeepsTheOrder) {
    struct Case {
        const char* filter;
        std::vector<sql::Value> params;
        int sortColumn;  // 1: by location, 2: by description
        const char* where;
    } cases[] = {
        {R"(INL."Description" = ? AND INL."Blocked" = ?)",
         {std::string("Row 3"), std::int64_t{0}},
         2,
         "INL.Description = 'Row 3' and INL.Blocked = 0"},
        {R"(INL."LocationID" = ?)", {std::string("M24")}, 1, "INL.LocationID = 'M24'"},
        {R"(INW."SiteID" = ? AND (INL."Description" = ? OR INL."Description" = ?))",
         {std::string("S1"), std::string("Row 1"), std::string("Row 2")},
         2,
         "INW.SiteID = 'S1' and (INL.Description = 'Row 1' or INL.Description = 'Row 2')"},
    };
    // In the first case the description is fixed and its six rows follow the location id alone. In
    // the second a single row is left. In the third the "or" allows two descriptions, twelve rows,
    // so the description still has to take part in the order.
    for (const Case& c : cases) {
        auto o = OpenLookup([&](Lookup& l) {
            l.visibleRows = 2;
            l.saveFormat = false;  // each case sorts afresh
            l.StandardSetup();
            l.browse.SetGlobalFilter(c.filter, c.params);
            l.Finish();
        });
        if (c.sortColumn == 2) o->browse.HeaderClick(2);
        std::vector<std::string> expected;
        for (const auto& row :
             Connection()
                 .Execute(std::string("select INL.LocationID from DBA.INLocation INL join "
                                      "DBA.INWarehouse INW on INW.ID = INL.WarehouseID where ") +
                          c.where +
                          (c.sortColumn == 2 ? " order by INL.Description, INL.LocationID"
                                             : " order by INL.LocationID"))
                 .rows)
            expected.push_back(sql::AsText(row[0]));
        ASSERT_FALSE(expected.empty()) << c.filter;
        const window::Control& list = o->w->Ctl(LIST);
        std::vector<std::string> seen{Current(list)}, back;
        for (std::size_t i = 1; i <= expected.size(); ++i) {  // one more: at the end it stays
            o->browse.RowDown();
            // The extra move at the end repeats the current row, and a repeated row is not added;
            // one that wrapped round or went past the end would show up here.
            if (Current(list) != seen.back()) seen.push_back(Current(list));
        }
        EXPECT_EQ(seen, expected) << c.filter;
        // The walk ended on the last page, so its rows open the backward list before the first
        // PageUp. With one row in all, the paging loop below does not run.
        const auto last = Column(list, 1);
        back.assign(last.rbegin(), last.rend());
        for (int page = 0; page < 20 && Current(list) != expected.front(); ++page) {
            o->browse.PageUp();
            const auto ids = Column(list, 1);
            for (auto it = ids.rbegin(); it != ids.rend(); ++it)
                if (std::find(back.begin(), back.end(), *it) == back.end()) back.push_back(*it);
        }
        EXPECT_EQ(back, std::vector<std::string>(expected.rbegin(), expected.rend())) << c.filter;
    }
}

// A list refilled where it stood reads its first rows again in one statement when its page began
// at the top, and still shows a row added before its first row; a longer list whose
// first row is no longer first keeps its page where it was.
TEST_F(VLBSQL1PagingTest, ARefillAtTheTopReadsOnceAndShowsARowPutBeforeTheFirst) {
    // Empty before and after lists mark the case in which the whole list fits on the page; there
    // the new first row and the row count are checked instead.
    struct Case {
        const char* what;
        int visibleRows;
        std::vector<std::string> before, after;  // the page before and after the refill
        int reads;
    } cases[] = {
        {"shorter than a page", 60, {}, {}, 1},
        {"longer than a page", 3, {"L01", "L02", "L03"}, {"L01", "L02", "L03"}, 2},
    };
    for (const Case& c : cases) {
        auto o = OpenLookup([&](Lookup& l) {
            l.visibleRows = c.visibleRows;
            Standard(l);
        });
        const window::Control& list = o->w->Ctl(LIST);
        if (!c.before.empty()) {
            EXPECT_EQ(Column(list, 1), c.before) << c.what;
        }
        const int rows = list.RowCount();
        int reads = o->browse.Reads();
        o->browse.ResetQueue();
        // With nothing added, the page that began at the top is confirmed and refilled by the same
        // read, for the short list and the long one alike.
        EXPECT_EQ(o->browse.Reads() - reads, 1) << c.what << ": unchanged";
        EXPECT_EQ(list.RowCount(), rows) << c.what;

        // A location is added that sorts before the first.
        Connection().Execute(
            "insert into DBA.INLocation (LocationID, WarehouseID, Description, LocationType, QA_, "
            "AllowMinus_, Blocked, UseLot_) select 'A00', WarehouseID, 'First', LocationType, QA_, "
            "AllowMinus_, 0, UseLot_ from DBA.INLocation where LocationID = 'L01'");
        reads = o->browse.Reads();
        o->browse.ResetQueue();
        // With A00 in front, the short list takes the 50 rows from its single read. The long list
        // finds another row first and needs a second read to bring L01 to L03 back.
        EXPECT_EQ(o->browse.Reads() - reads, c.reads) << c.what;
        if (c.after.empty()) {
            EXPECT_EQ(Column(list, 1).front(), "A00") << c.what;
            EXPECT_EQ(list.RowCount(), rows + 1) << c.what;
        } else {
            EXPECT_EQ(Column(list, 1), c.after) << c.what;
        }
        // Both cases use the same database, so the added row has to go before the next lookup
        // opens and expects L01 at the top.
        Connection().Execute("delete from DBA.INLocation where LocationID = 'A00'");
    }
}

TEST_F(VLBSQL1Test, KeysOnTheListPageThroughTheRowsPastItsPage) {
    // Down past the foot of the page moves the page by one row: from L01, L02, L03 the third Down
    // makes L06 current and leaves L02 at the top. PgDn moves by a whole page instead, and Up on
    // the first row stays there.
    EXPECT_EQ(Run(R"(window "Select Location"
select LIST 1
key PgDn
expect rows LIST 3
expect LIST "L06|Bay A"
key Down
expect LIST "L07|O''Brien's shelf"
key End
expect LIST "L11|Dock"
key Home
expect LIST "L01|Bay A"
key Up
expect LIST "L01|Bay A"
key Down
key Down
key Down
expect LIST "L06|Bay A"
expect row LIST 1 "L02|O'Brien's shelf"
press SELECT
)",
                  [](Lookup& l) {
                      // Set before Standard runs, because StandardSetup passes the number on to
                      // the browse.
                      l.visibleRows = 3;
                      Standard(l);
                  }),
              RequestCompleted);
    EXPECT_EQ(INL.LocationID.View(), "L06");
}

// --- Select and Exit --------------------------------------------------------------------------

TEST_F(VLBSQL1Test, SelectPutsTheRowsShownAndHiddenFieldsIntoTheBuffers) {
    EXPECT_EQ(Run(R"(window "Select Location"
expect visible SELECT
expect rows LIST 9
select LIST 2
press SELECT
)"),
              RequestCompleted);
    // The buffers were emptied in SetUp, so what they hold now came from the selected row.
    EXPECT_EQ(INL.LocationID.View(), "L02");
    EXPECT_EQ(INL.Description.View(), "O'Brien's shelf");
    EXPECT_EQ(INW.SiteID.View(), "S1");     // hidden
    EXPECT_EQ(INL.LocationType, 2);         // hidden
    EXPECT_EQ(INL.WarehouseID.View(), "");  // selected, but not a queue field
}

TEST_F(VLBSQL1Test, ExitLeavesTheBuffersAsTheyWere) {
    // None of these values occurs in the test data, so a write by the browse while the script
    // moves through the rows would show.
    INL.LocationID = "KEEP";
    INL.Description = "mine";
    INW.SiteID = "S9";
    EXPECT_EQ(Run(R"(window "Select Location"
select LIST 3
key PgDn
press EXIT
)"),
              RequestCancelled);
    EXPECT_EQ(INL.LocationID.View(), "KEEP");
    EXPECT_EQ(INL.Description.View(), "mine");
    EXPECT_EQ(INW.SiteID.View(), "S9");
}

TEST_F(VLBSQL1Test, SelectButtonIsShownOnlyForTheSelectRequest) {
    // Run sets the select request itself, so this test plays its own script. The lookup's settings
    // pointer stays null here, and the browse is expected to work without one.
    harness::Play("expect hidden SELECT\nclose\n", [] {
        auto w = LookupWindow();
        Browse b;
        Lookup wm(*w, b, [](Lookup& l) { Standard(l); });
        GLOBALREQUEST = ViewRecord;
        EXPECT_EQ(wm.Run(), RequestCancelled);
    });
}

// --- The update form --------------------------------------------------------------------------

TEST_F(VLBSQL1Test, CompletedChangeRefillsAndKeepsThePosition) {
    auto o = OpenLookup([](Lookup& l) {
        l.visibleRows = 3;
        Standard(l);
        l.browse.InitUpdate(0, CHANGE, 0);
    });
    const window::Control& list = o->w->Ctl(LIST);
    // The page moves to L06, L07, L08 and the row to L07, away from the top and from the first
    // row, so that a refill which lost its place would be noticed.
    o->browse.PageDown();
    o->browse.RowDown();
    ASSERT_EQ(Column(list, 1), (std::vector<std::string>{"L06", "L07", "L08"}));
    ASSERT_EQ(list.CurrentRow(), 2);

    std::string requested, inBuffer;
    // Stands in for the update form: it notes the request and the buffered key, changes that row
    // in the database and reports completion through the global response.
    o->browse.SetUpdateProcedure([&] {
        requested = std::to_string(GLOBALREQUEST);
        inBuffer = std::string(INL.LocationID.View());
        GLOBALREQUEST = 0;
        Connection().Execute("update DBA.INLocation set Description = ? where LocationID = ?",
                             {std::string("Changed"), std::string(INL.LocationID.View())});
        GLOBALRESPONSE = RequestCompleted;
    });
    EXPECT_EQ(o->browse.Change(), GoOn);
    EXPECT_EQ(requested, "2");
    EXPECT_EQ(inBuffer, "L07");  // the row to change was left in the buffer
    // The list is sorted by location id, so a new description does not move the row, and the same
    // three ids must come back with the second one current.
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"L06", "L07", "L08"}));
    EXPECT_EQ(list.CurrentRow(), 2);
    EXPECT_EQ(list.RowText(2), "L07|Changed");

    // A cancelled form changes nothing; a completed insert reads from the first row.
    o->browse.SetUpdateProcedure([] { GLOBALRESPONSE = RequestCancelled; });
    // CallUpdate answers the form's response; being cancelled, it leaves the current row where it
    // was.
    EXPECT_EQ(o->browse.CallUpdate(ChangeRecord), RequestCancelled);
    EXPECT_EQ(list.CurrentRow(), 2);
    o->browse.SetUpdateProcedure([] { GLOBALRESPONSE = RequestCompleted; });
    // The form reports completion without adding a row, so the move to L01 comes from the way the
    // browse handles an insert.
    o->browse.Insert();
    EXPECT_EQ(Current(list), "L01");
}

TEST_F(VLBSQL1Test, SettingTheListUpAgainTakesTheNewFilterWithoutDoublingItsFields) {
    auto o = OpenLookup();
    Lookup& l = *o->wm;
    // Sets up a browse that is already open. Finish is not called again, since the buttons and the
    // locator are already attached, so the order is applied and the reset that reads the new
    // filter is asked for directly.
    l.StandardSetup();
    l.browse.SetGlobalFilter(R"(INL."Description" = ?)", {std::string("Bay A")});
    l.browse.ApplyOrder(1);
    l.browse.Reset(true);
    const window::Control& list = o->w->Ctl(LIST);
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"L01", "L03", "L06"}));
    EXPECT_EQ(list.Row(1).cells.size(), 2u);
    EXPECT_EQ(list.Row(1).hidden.size(), 3u);
    // Two shown fields and three hidden ones; had the second set-up added to the first, there
    // would be ten.
    EXPECT_EQ(o->browse.Queue().Labels().size(), 5u);
}

// --- Settings ---------------------------------------------------------------------------------

TEST_F(VLBSQL1Test, SortIsKeptPerProcedureAndListId) {
    {
        auto o = OpenLookup();
        o->browse.HeaderClick(2);
        o->browse.HeaderClick(2);  // descending
    }
    // The procedure is the section, and the list id is put in front of the entry name. The order
    // is kept as a letter, "D" for descending.
    EXPECT_EQ(settings.Fetch("SelectLocation_Test", "SQL1_SortColumn"), "2");
    EXPECT_EQ(settings.Fetch("SelectLocation_Test", "SQL1_SortOrder"), "D");

    struct Case {
        std::string proc, id;
        int column;
        bool descending;
        std::string first;
    } cases[] = {
        {"SelectLocation_Test", "SQL1", 2, true, "L02"},
        {"SelectLocation_Test", "SQL2", 1, false, "L01"},
        {"SelectLocation_Other", "SQL1", 1, false, "L01"},
    };
    // The kept sort comes back when both names match. Changing either the list id or the procedure
    // gives the default, column 1 ascending, which starts at L01.
    for (const Case& c : cases) {
        auto o = OpenLookup([&](Lookup& l) {
            l.procName = c.proc;
            l.listId = c.id;
            Standard(l);
        });
        EXPECT_EQ(o->browse.SortColumn(), c.column) << c.proc << " " << c.id;
        EXPECT_EQ(o->browse.SortDescending(), c.descending) << c.proc << " " << c.id;
        EXPECT_EQ(Current(o->w->Ctl(LIST)), c.first) << c.proc << " " << c.id;
    }
}

TEST_F(VLBSQL1Test, AListThatDoesNotSaveItsFormatNeitherKeepsNorTakesASort) {
    // A sort is planted first, so that the test covers both directions: the list must not take it
    // over and must not overwrite it.
    settings.Update("SelectLocation_Test", "SQL1_SortColumn", "2");
    settings.Update("SelectLocation_Test", "SQL1_SortOrder", "D");
    auto unsaved = [&](Lookup& l) {
        l.saveFormat = false;
        Standard(l);
    };
    {
        auto o = OpenLookup(unsaved);
        EXPECT_EQ(o->browse.SortColumn(), 1) << "a saved sort is not taken";
        EXPECT_EQ(Current(o->w->Ctl(LIST)), "L01");
        // Column 1 is already in use, so this click reverses it. Had it been kept, the settings
        // would now say column 1, and that is why the "2" checked below is telling.
        o->browse.HeaderClick(1);
        o->browse.UpdateFormat();
    }
    EXPECT_EQ(settings.Fetch("SelectLocation_Test", "SQL1_SortColumn"), "2") << "nothing written";
    EXPECT_EQ(settings.Fetch("SelectLocation_Test", "SQL1_SortOrder"), "D");
}

TEST_F(VLBSQL1Test, ColumnWidthsAreKeptWhenTheListSavesItsFormat) {
    // The two rounds use different procedure names, so the width stored by one cannot be found by
    // the other.
    for (bool save : {false, true}) {
        {
            auto o = OpenLookup([&](Lookup& l) {
                l.procName = save ? "WithFormat" : "WithoutFormat";
                l.StandardSetup();
                // Comes after StandardSetup, which has just passed on the lookup's own flag, and
                // before Finish.
                l.browse.SaveBrowseFormat(save);
                l.Finish();
            });
            o->browse.SetColumnWidth(2, 77);
            // Hands the new width to the settings before the block ends and the lookup closes; the
            // second lookup then opens under the same name.
            o->browse.UpdateFormat();
        }
        auto o = OpenLookup([&](Lookup& l) {
            l.procName = save ? "WithFormat" : "WithoutFormat";
            l.StandardSetup();
            l.browse.SaveBrowseFormat(save);
            l.Finish();
        });
        EXPECT_EQ(o->browse.ColumnWidths(), (std::vector<int>{44, save ? 77 : 110}));
    }
}

// --- Lists that follow one another -----------------------------------------------------------

// A warehouse list whose current row chooses what a location list shows, as a lot list drives
// its lot-detail list: neither selects, so each current row is put into its buffers.
class WarehouseList : public VLBSQL1 {
  public:
    // Not owned, and used below without a check, so it must be set before the warehouse list has a
    // row to report.
    VLBSQL1* details = nullptr;
    int FetchQueue(int row) override {
        // Row 0 stands for no current warehouse. The condition "1 = 2" matches nothing, so the
        // location list is emptied instead of keeping the rows of the last warehouse.
        if (row == 0)
            details->ForceGlobalFilter("1 = 2");
        else
            details->ForceGlobalFilter(details->GetFieldSQLName("INL:WarehouseID") + " = ?",
                                       {Queue().Value(row, "INW:ID")});
        // The filter has been replaced by now, so the read made by ResetQueue is for the new
        // warehouse, starting from its first row.
        details->ResetRows();
        details->ResetQueue();
        return 1;
    }
};

class TwoLists : public WINDOWMANAGER {
  public:
    // HIDDEN is placed on the second tab, while the other two lists stand directly in the window.
    enum { WAREHOUSES = 1, LOCATIONS, SHEET, FIRST, SECOND, HIDDEN };
    explicit TwoLists(window::Window& w) : WINDOWMANAGER(w) {}
    WarehouseList warehouses;
    VLBSQL1 locations;
    VLBSQL1 behindTab;

    static std::unique_ptr<window::Window> Make() {
        auto w = std::make_unique<window::Window>("Warehouses", "TwoLists_Test");
        w->Add(Kind::List, WAREHOUSES, "?LIST").SetFormat("40L(2)|M~ID~@s10@40L(2)|M~Site~@s10@");
        w->Add(Kind::List, LOCATIONS, "?LIST:2").SetFormat("40L(2)|M~Location~@s10@");
        w->Add(Kind::Sheet, SHEET, "?SHEET");
        w->Add(Kind::Tab, FIRST, "?TAB1", SHEET).SetText("First");
        w->Add(Kind::Tab, SECOND, "?TAB2", SHEET).SetText("Second");
        w->Add(Kind::List, HIDDEN, "?LIST:3", SECOND).SetFormat("40L(2)|M~Location~@s10@");
        return w;
    }

  protected:
    // Choosing a tab arrives here with the list behind it still unread. The reset then fills it,
    // now that its tab is in front.
    int TakeNewSelection() override {
        if (Field() == SHEET) {
            EXPECT_EQ(behindTab.Reads(), 0);  // a list on a tab behind waits until it shows
            Reset(false);
        }
        return GoOn;
    }
    int InitWindow() override {
        // The two location lists share this set-up and get no filter of their own. Left alone,
        // such a list shows all twelve locations, the blocked one and the one without a warehouse
        // included.
        auto locationList = [&](VLBSQL1& l, std::string_view id, int control) {
            l.Init(*this, "TwoLists_Test", id);
            l.SetView(BrowseView(INLOCATION_Record::Desc()));
            l.SetList(control);
            l.AddSelectField("INL:LocationID", "INL:KEY1");
            l.AddQueueField("INL:LocationID", 1);
            l.AddQueueField("INL:WarehouseID", 0);
            l.ApplyOrder(0);
        };
        locationList(locations, "SQL2", LOCATIONS);
        locations.SetActiveInvisible(true);
        // This list is not given SetActiveInvisible(true) as the other two are, so it makes no
        // read while its tab is behind.
        locationList(behindTab, "SQL3", HIDDEN);
        // The location list is ready and linked before the warehouse list is set up, because a
        // current warehouse row leads straight into FetchQueue and from there into this pointer.
        warehouses.details = &locations;
        warehouses.Init(*this, "TwoLists_Test", "SQL1");
        warehouses.SetActiveInvisible(true);
        warehouses.SetView(BrowseView(INWAREHOUSE_Record::Desc()));
        warehouses.SetList(WAREHOUSES);
        warehouses.AddSelectField("INW:ID", "INW:KEY1");
        warehouses.AddQueueField("INW:ID", 1);
        warehouses.AddQueueField("INW:SiteID", 2);
        warehouses.ApplyOrder(1);
        return GoOn;
    }
};

class VLBSQL1TwoListsTest : public VLBSQL1Test {
  protected:
    VLBSQL1TwoListsTest() {
        // W3 has no locations, which gives the script a warehouse whose detail list is empty. S1
        // shows ten, as L04 counts here without a filter on blocked rows, and S2 shows L05.
        more = [](database::Fixture& fx) { fx.Warehouse("W3", "S1", "E1"); };
    }
};

TEST_F(VLBSQL1TwoListsTest, AListThatDoesNotSelectDrivesAnotherThroughItsCurrentRow) {
    // Copied out of the lambda because the window manager is gone when the checks run; -1 would
    // remain if the procedure had not been played.
    int reads = -1;
    harness::Play(R"(window "Warehouses"
expect LIST "S1|S1"
expect rows LIST:2 10
expect row LIST:2 10 "L11"
select LIST 2
expect rows LIST:2 1
expect LIST:2 "L05"
select LIST 3
expect rows LIST:2 0
tab "Second"
expect rows LIST:3 12
close
)",
                  [&] {
                      auto w = TwoLists::Make();
                      TwoLists wm(*w);
                      // Without a select request, moving through the list is enough to fill the
                      // buffers, and the checks after the run rely on that.
                      GLOBALREQUEST = 0;
                      wm.Run();
                      reads = wm.behindTab.Reads();
                  });
    // The script closes the window with the third warehouse current and without selecting it, and
    // its values stay in the buffer.
    EXPECT_EQ(INW.ID.View(), "W3");  // the row last current, in its buffer
    EXPECT_EQ(INW.SiteID.View(), "S1");
    EXPECT_EQ(reads, 1);  // once its tab showed, not before
}

}  // namespace
}  // namespace FENTU
