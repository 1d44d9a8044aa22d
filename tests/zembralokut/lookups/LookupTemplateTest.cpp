// The lookup template on a small location spec: controls numbered by generation or by the
// member's own numbering, Select and Exit with the record buffers, the sort button and its
// entries, the locator, and the filter built once per window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "harness/ScriptRun.h"
#include "platform/window/Display.h"
#include "platform/window/Window.h"
#include "suite/database/Fixture.h"
#include "suite/database/SuiteDatabase.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/tables/MasterTables.h"
#include "zembralokut/lookups/DocumentLookups.h"
#include "zembralokut/lookups/ItemLookups.h"
#include "zembralokut/lookups/LookupTemplate.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::BrowseCondition;

// Runs the lookup window over a four-location database and checks its control numbers, its result
// codes and what it leaves in the global record buffers. Most tests build a spec with Spec and
// play a script against it through Run; the numbering tests install a ControlsDisplay instead,
// which notes the controls and closes the window at once. Connection, buffers and request code are
// globals, so SetUp sets them afresh and TearDown closes the connection. The spec's filter reads
// this object's site and counts its own calls, so a spec must not outlive the test that made it.
class LookupTemplateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        database::Fixture fx;
        fx.Site("S1").Site("S2");
        fx.Location("L1", "S1", {{"Description", "Main store"}});
        // L2 is the one location given a type here, so sorting by type has a row whose place can
        // be checked.
        fx.Location("L2", "S1", {{"Description", "Bulk store"}, {"LocationType", 1}});
        fx.Location("L3", "S1", {{"Description", "Cold room"}});
        // L4 belongs to the other site. It must stay out of the list while the filter asks for S1,
        // which leaves three rows.
        fx.Location("L4", "S2", {{"Description", "Other site"}});
        // The fixture object ends with SetUp, so its connection is handed to the global one that
        // the lookup reads through.
        FENTU::UseConnection(fx.Release());
        // The buffers are globals that outlive a test; clearing them keeps one test's selected
        // record from showing up in the next.
        INL = {};
        INW = {};
        FENTU::GLOBALREQUEST = 0;
    }
    void TearDown() override { FENTU::CloseConnection(); }

    // The locations of one site with their warehouse, sortable by id, description and a hidden
    // field, with an entry that sorts by nothing.
    LookupSpec Spec(int generation) {
        LookupSpec s;
        s.procName = "SelectLocation_TemplateTest";
        s.caption = "Select Location";
        s.generation = generation;
        s.view = FENTU::BrowseView(INLOCATION_Record::Desc())
                     .Join(INWAREHOUSE_Record::Desc(), "INW:KEY1", "INL:WarehouseID");
        s.format = "44L(2)|M~Location ID~@s10@110L(2)|M~Description~@s50@";
        s.selectFields = {{"INL:LocationID", "INL:KEY1"},
                          {"INL:Description", ""},
                          {"INL:LocationType", ""},
                          {"INW:ID", "INW:KEY1"},
                          {"INW:SiteID", "INW:ZQSITE_"}};
        // The number is the list column a field is shown in, and 0 means it is not shown. The
        // format has two columns, so a row reads "L1|Main store" while site and type travel with
        // it unseen.
        s.queueFields = {{"INL:LocationID", 1},
                         {"INL:Description", 2},
                         {"INW:SiteID", 0},
                         {"INL:LocationType", 0}};
        s.sortEntries = {{"Location ID", "INL:LocationID"},
                         {"Description", "INL:Description"},
                         {"Type", "INL:LocationType"},
                         {"Nothing", ""}};
        // Captures the test object, not the value of site: the value bound to the condition is the
        // one site holds when the filter is called, not when the spec was built.
        s.filter = [this] {
            ++filterBuilds;
            return BrowseCondition{R"(INW."SiteID" = ?)", {site}};
        };
        s.firstTables = {"INLOCATION"};
        s.secondTables = {"INWAREHOUSE"};
        return s;
    }

    // Plays the script against one window opened for selection and returns the lookup's own
    // result, so callers can compare it with GLOBALRESPONSE.
    int Run(const LookupSpec& spec, const std::string& script) {
        int response = 0;
        transcript = harness::Play(script, [&] {
            // Set inside the played procedure, right before the lookup, so every run asks for a
            // selection whatever an earlier one left in the global.
            FENTU::GLOBALREQUEST = FENTU::SelectRecord;
            response = RunLookup(spec);
        });
        return response;
    }

    std::string site = "S1";
    int filterBuilds = 0;
    std::vector<std::string> transcript;
};

TEST_F(LookupTemplateTest, SelectPutsShownAndHiddenFieldsIntoTheBuffersExitLeavesThem) {
    for (int generation : {1, 2}) {
        const LookupSpec spec = Spec(generation);
        // Values that no seeded row holds, so any write to the buffers shows. They are set again
        // for each generation because the selection at the end of the loop leaves L2 in them.
        INL.LocationID = "KEEP";
        INL.LocationType = 9;
        INW.SiteID = "XX";
        // Both ways of leaving come after row 2 was highlighted: moving through the list alone
        // must not touch the buffers.
        for (const char* leave : {"press EXIT", "close"}) {
            EXPECT_EQ(Run(spec, std::string("window \"Select Location\"\nselect LIST 2\n") + leave +
                                    "\n"),
                      FENTU::RequestCancelled);
            EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCancelled);
            EXPECT_EQ(INL.LocationID.View(), "KEEP") << leave;
            EXPECT_EQ(INL.LocationType, 9);
        }
        // Here the script finds the window by its procedure name, above by its caption; either one
        // identifies it.
        EXPECT_EQ(Run(spec, R"(window "SelectLocation_TemplateTest"
expect rows LIST 3
expect visible SELECT
select LIST 2
press SELECT
)"),
                  FENTU::RequestCompleted);
        EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCompleted);
        EXPECT_EQ(INL.LocationID.View(), "L2") << generation;
        EXPECT_EQ(INL.Description.View(), "Bulk store");
        EXPECT_EQ(INL.LocationType, 1);  // hidden fields come back too
        // The site comes from the joined warehouse record, so a selection has to fill the second
        // table's buffer as well, replacing the XX set above.
        EXPECT_EQ(INW.SiteID.View(), "S1");
    }
}

// Records the window's controls the first time it asks for an action, then closes it.
class ControlsDisplay : public window::Display {
  public:
    std::map<std::string, int> ids;
    std::vector<int> order;  // the ids in the window's order
    std::map<std::string, bool> hidden;
    // Sorts a copy, so order keeps the window's sequence and a test can compare the two: they are
    // equal when the controls stand in ascending number.
    std::vector<int> sortedOrder() const {
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }
    std::string caption, icon, font;
    void Opened(window::Window&) override {}
    void Closed(window::Window&) override {}
    window::Action NextAction(window::Window& w) override {
        caption = w.Caption();
        icon = w.Prop(window::prop::Icon);
        font = w.Prop(window::prop::FontName);
        // The two maps overwrite their entries by name, but this list would grow if the window
        // asked for an action more than once.
        order.clear();
        for (const auto& c : w.Controls()) {
            ids[c->UseName()] = c->Id();
            order.push_back(c->Id());
            hidden[c->UseName()] = c->Hidden();
        }
        return window::Action{};  // close
    }
    int Message(const window::MessageBox&, window::Window*) override { return window::BUTTON_OK; }
    // A stop is recorded as a test failure; otherwise a window that broke off could pass for one
    // that was closed.
    void Stop(std::string_view text, window::Window*) override {
        ADD_FAILURE() << "stop: " << text;
    }
};

TEST_F(LookupTemplateTest, ControlsAreNumberedByGenerationAndSelectShowsOnlyForTheSelectRequest) {
    // The generations differ only in how they share out the numbers 4 to 6: the first puts the
    // button before prompt and list, the second after them. LIST is therefore 7 in both.
    struct Case {
        int generation;
        int sortButton, sortPrompt, sortList;
    } cases[] = {{1, 4, 5, 6}, {2, 6, 4, 5}};
    for (const Case& c : cases) {
        ControlsDisplay d;
        window::ScopedDisplay scope(d);
        FENTU::GLOBALREQUEST = FENTU::SelectRecord;
        EXPECT_EQ(RunLookup(Spec(c.generation)), FENTU::RequestCancelled);
        // The whole map is compared, so a missing or an additional control fails the test just as
        // a wrong number does.
        const std::map<std::string, int> expected = {{"SEARCHPROMPT", 1},
                                                     {"BUTTONLOCATORCLEAR", 2},
                                                     {"LOCATOR", 3},
                                                     {"SORTBUTTON", c.sortButton},
                                                     {"VLBSORTPROMPT", c.sortPrompt},
                                                     {"SORTLIST", c.sortList},
                                                     {"LIST", 7},
                                                     {"SELECT", 8},
                                                     {"EXIT", 9}};
        EXPECT_EQ(d.ids, expected) << c.generation;
        // The numbers handed out to other code must agree with those of the window that was really
        // opened.
        const LookupControls n = LookupControlsFor(c.generation);
        EXPECT_EQ(n.SORTBUTTON, c.sortButton);
        EXPECT_EQ(n.SORTLIST, c.sortList);
        EXPECT_FALSE(d.hidden["SELECT"]);
        EXPECT_EQ(d.caption, "Select Location");
        EXPECT_EQ(d.icon, "quz-gear.ico");
        EXPECT_EQ(d.font, "MS Sans Serif");
    }
    // Another request: Select stays hidden. Without sort entries there are no sort controls.
    ControlsDisplay d;
    window::ScopedDisplay scope(d);
    LookupSpec plain = Spec(2);
    plain.sortEntries.clear();
    FENTU::GLOBALREQUEST = 0;
    RunLookup(plain);
    EXPECT_TRUE(d.hidden["SELECT"]);
    // Uses count because the index operator would add the missing name to the map.
    EXPECT_EQ(d.ids.count("SORTLIST"), 0u);
    EXPECT_EQ(d.ids.count("SORTBUTTON"), 0u);
    // The list keeps 7 although 4 to 6 are now vacant: leaving out the sort controls does not move
    // the later numbers up.
    EXPECT_EQ(d.ids["LIST"], 7);
}

// Members that number their controls otherwise than their generation get that numbering, and the
// window holds its controls in the order of their numbers.
TEST_F(LookupTemplateTest, MembersWithTheirOwnNumberingOpenWithIt) {
    // The members below run against the suite's database routines, which SetUp does not register;
    // the other tests of this class do without them.
    database::RegisterSuiteRoutines(FENTU::Connection());
    using Ids = std::map<std::string, int>;
    // Second-generation numbers up to LIST at 7, then the three update buttons at 8 to 10, which
    // push SELECT to 11 and EXIT to 12. Two of the members below share it.
    const Ids updateButtonsFirst = {{"SEARCHPROMPT", 1}, {"BUTTONLOCATORCLEAR", 2},
                                    {"LOCATOR", 3},      {"VLBSORTPROMPT", 4},
                                    {"SORTLIST", 5},     {"SORTBUTTON", 6},
                                    {"LIST", 7},         {"INSERT", 8},
                                    {"CHANGE", 9},       {"DELETE", 10},
                                    {"SELECT", 11},      {"EXIT", 12}};
    const Ids secondGeneration = {
        {"SEARCHPROMPT", 1}, {"BUTTONLOCATORCLEAR", 2}, {"LOCATOR", 3}, {"VLBSORTPROMPT", 4},
        {"SORTLIST", 5},     {"SORTBUTTON", 6},         {"LIST", 7},    {"SELECT", 8},
        {"EXIT", 9}};
    // The members take different arguments, so each case wraps its call in a function without any.
    struct Case {
        const char* member;
        std::function<void()> run;
        Ids ids;
    } cases[] = {
        {"Select_BudgetItem",
         [] { Select_BudgetItem(0); },
         {{"VLBSORTPROMPT", 1},
          {"SEARCHPROMPT", 2},
          {"BUTTONLOCATORCLEAR", 3},
          {"SORTLIST", 4},
          {"SORTBUTTON", 5},
          {"LOCATOR", 6},
          {"LIST", 7},
          {"INSERT", 8},
          {"CHANGE", 9},
          {"DELETE", 10},
          {"SELECT", 11},
          {"EXIT", 12}}},
        {"SelectItem2", [] { SelectItem2(); }, updateButtonsFirst},
        {"SelectItem_Barcode_STD", [] { SelectItem_Barcode_STD(); }, secondGeneration},
        {"SelectZQProjects_Prod",
         [] { SelectZQProjects_Prod(); },
         {{"SEARCHPROMPT", 1},
          {"BUTTONLOCATORCLEAR", 2},
          {"VLBSORTPROMPT", 3},
          {"LOCATOR", 4},
          {"SORTLIST", 5},
          {"SORTBUTTON", 6},
          {"LIST", 7},
          {"SELECT", 8},
          {"EXIT", 9}}},
        {"SelectZQPeriodFrom",
         [] { SelectZQPeriodFrom(0); },
         {{"SEARCHPROMPT", 1},
          {"BUTTONLOCATORCLEAR", 2},
          {"LOCATOR", 3},
          {"LIST", 4},
          {"INSERT", 5},
          {"CHANGE", 6},
          {"DELETE", 7},
          {"SELECT", 8},
          {"EXIT", 9}}},
        {"SelectCostSimulation",
         [] { SelectCostSimulation(); },
         {{"SEARCHPROMPT", 1},
          {"LOCATOR", 2},
          {"VLBSORTPROMPT", 3},
          {"SORTLIST", 4},
          {"SORTBUTTON", 5},
          {"BUTTONLOCATORCLEAR", 6},
          {"LIST", 7},
          {"INSERT", 8},
          {"CHANGE", 9},
          {"DELETE", 10},
          {"SELECT", 11},
          {"EXIT", 12}}},
        {"SelectSalesQuotation",
         [] { SelectSalesQuotation("E1", values::Date::FromYmd(2026, 3, 15), "IT1"); },
         {{"SEARCHPROMPT", 1},
          {"BUTTONLOCATORCLEAR", 2},
          {"LOCATOR", 3},
          {"LIST", 4},
          {"SELECT", 5},
          {"EXIT", 6}}},
        {"SelectGLCOACodeEnt", [] { SelectGLCOACodeEnt(); }, updateButtonsFirst},
    };
    for (const Case& c : cases) {
        ControlsDisplay d;
        window::ScopedDisplay scope(d);
        // Set anew for each member, since the visible SELECT checked below depends on this
        // request.
        FENTU::GLOBALREQUEST = FENTU::SelectRecord;
        c.run();
        EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCancelled) << c.member;
        EXPECT_EQ(d.ids, c.ids) << c.member;
        // The map of ids cannot show the sequence in the window, so that is checked apart. For
        // Select_BudgetItem, for example, VLBSORTPROMPT has number 1 and must come before
        // SEARCHPROMPT.
        EXPECT_EQ(d.order, d.sortedOrder()) << c.member;
        EXPECT_FALSE(d.hidden["SELECT"]) << c.member;
    }
}

// By description the rows run Bulk store (L2), Cold room (L3), Main store (L1), and a second press
// turns that round. "Nothing" then leaves L1 on top, and "Type" moves L2, the row with type 1, to
// the end. The first press, before any entry is chosen, must leave L1 on top too.
TEST_F(LookupTemplateTest, SortButtonSortsByTheChosenEntryAndReversesAnEntryWithoutFieldKeepsIt) {
    for (int generation : {1, 2}) {
        // The counter belongs to the test object and would otherwise reach 2 in the second
        // generation.
        filterBuilds = 0;
        EXPECT_EQ(Run(Spec(generation), R"(window "Select Location"
expect row LIST 1 "L1|Main store"
press SORTBUTTON
expect row LIST 1 "L1|Main store"
choose SORTLIST "Description"
press SORTBUTTON
expect row LIST 1 "L2|Bulk store"
expect row LIST 3 "L1|Main store"
press SORTBUTTON
expect row LIST 1 "L1|Main store"
expect row LIST 3 "L2|Bulk store"
choose SORTLIST "Nothing"
press SORTBUTTON
expect row LIST 1 "L1|Main store"
choose SORTLIST "Type"
press SORTBUTTON
expect row LIST 3 "L2|Bulk store"
press EXIT
)"),
                  FENTU::RequestCancelled)
            << generation;
        // Every sort reads the list again, with the filter built when the window opened.
        EXPECT_EQ(filterBuilds, 1);
    }
}

// Every location ID starts with L, so "Co" can only find Cold room if the locator searches the
// description the list is sorted by. Clearing it goes back to the first row in that order, Bulk
// store, and "M" then leads to Main store, which is L1.
TEST_F(LookupTemplateTest, LocatorSearchesTheSortColumnAndFilterValuesAreTakenOnceAtOpen) {
    EXPECT_EQ(Run(Spec(1), R"(window "Select Location"
choose SORTLIST "Description"
press SORTBUTTON
type LOCATOR "Co"
expect LIST "L3|Cold room"
press BUTTONLOCATORCLEAR
expect LOCATOR ""
expect LIST "L2|Bulk store"
type LOCATOR "M"
press SELECT
)"),
              FENTU::RequestCompleted);
    EXPECT_EQ(INL.LocationID.View(), "L1");

    site = "S2";  // the next window reads the value of its own opening
    // No row is selected in the script: SELECT takes the row the window opens on, here the only
    // one of S2.
    EXPECT_EQ(Run(Spec(2), R"(window "Select Location"
expect rows LIST 1
press SELECT
)"),
              FENTU::RequestCompleted);
    EXPECT_EQ(INL.LocationID.View(), "L4");
}

// Only the exact key "4" gives four decimals. "4 x" and "44" show that a leading 4 is not enough,
// and an empty key falls back to two decimals like any other.
TEST(LookupTemplate, QuantityPictureFollowsTheFormatKey) {
    EXPECT_STREQ(QtyPicture("4"), "@n-25.4");
    for (const char* other : {"", "2", "0", "4 x", "44"})
        EXPECT_STREQ(QtyPicture(other), "@n-21.2");
}

}  // namespace
}  // namespace ZEMBRALOKUT
