// DUVEK's master-data browses under window scripts against a small master-data database: every
// browse hands the chosen row over with Select and leaves the buffer alone with Exit, blocked
// rows stay out, the chosen item arrives whole, the locator and the sort list find rows, and a
// browse opened without the select request only shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "harness/ScriptRun.h"
#include "platform/data/Ddl.h"
#include "platform/sql/ScratchDatabase.h"
#include "suite/duvek/Browses.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/tables/MasterTables.h"

namespace DUVEK {
namespace {

// Runs window procedures under text scripts and checks the three things they leave behind: a
// response code, a transcript and the record in a global buffer. MasterData builds a scratch
// database, SetUp hands it to FENTU, and RunUnder sets the request, plays the script and collects
// the result. The buffers, such as INI26 and INL, are global and outlive a run, so a test puts a
// known value in before it judges what a browse did to them. The Members table lets one test body
// cover the browses that share the same behaviour.
void Rows(sql::Connection& c, const std::string& insert,
          const std::vector<std::vector<sql::Value>>& rows) {
    for (const auto& row : rows) c.Execute(insert, row);
}

// The master tables the browses read, made from their descriptions, with a few rows each. The
// blocked item and location, and an item whose flag is null, show what the browses leave out.
std::unique_ptr<sql::Connection> MasterData() {
    auto c = sql::OpenScratch();
    // The tables come from the same descriptions that the records use, so their columns cannot
    // drift apart from what the browses read. One table may need several statements.
    for (const data::TableDesc* t :
         {&INITEM_Record::Desc(), &INITEMGROUP_Record::Desc(), &INITEMCATEGORY_Record::Desc(),
          &INITEMBRAND_Record::Desc(), &INITEMMODEL_Record::Desc(), &INABCCLASS_Record::Desc(),
          &INGLGROUP_Record::Desc(), &INLOCATION_Record::Desc()})
        for (const std::string& ddl : data::Ddl(*t, c->Backend())) c->Execute(ddl);
    // Four of the five items are offered, in the order CHAIR, GLUE, SCREW, WOOD. In SQL a
    // comparison with null is not true, so a plain test for Blocked = 0 would lose SCREW along
    // with HINGE.
    Rows(*c,
         "insert into INItem (ItemID, Description, Inventory_Unit, ItemGroupID, ItemType, "
         "Barcode, UnitSetID, Purchase_Price, Blocked) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
         {{"CHAIR", "Oak chair", "PCS", 4, 2, "8991", "PCS", std::string("450000"), 0},
          {"GLUE", "Wood glue", "KG", 3, 1, "8992", "KG", std::string("80000"), 0},
          {"HINGE", "Old hinge", "PCS", 2, 1, "8993", "PCS", std::string("5000"), 1},
          {"SCREW", "Wood screw", "PCS", 2, 1, "8994", "PBC", std::string("150"), sql::Null{}},
          {"WOOD", "Oak plank", "M3", 1, 1, "8995", "M3", std::string("9500000"), 0}});
    // The key 10 tells number order from text order: as numbers the second row is 2, as text it
    // would be 10. The member table expects 2.
    Rows(*c, "insert into INItemGroup (ItemGroupID, Description) values (?, ?)",
         {{1, "Raw materials"}, {2, "Hardware"}, {10, "Services"}});
    Rows(*c, "insert into INItemCategory (ItemCategoryID, Description) values (?, ?)",
         {{1, "Standard"}, {2, "Premium"}});
    Rows(*c, "insert into INItemBrand (ItemBrandID, Description) values (?, ?)",
         {{1, "House brand"}, {2, "Imported"}});
    Rows(*c, "insert into INItemModel (ItemModelID, Description) values (?, ?)",
         {{1, "Classic"}, {2, "Modern"}});
    Rows(*c, "insert into INABCClass (ClassID, Description) values (?, ?)",
         {{"A", "Fast moving"}, {"B", "Regular"}, {"C", "Slow moving"}});
    Rows(*c, "insert into INGLGroup (ID, Description) values (?, ?)",
         {{"GL1", "Stock items"}, {"GL2", "Consumables"}});
    // With L2 blocked, the second row offered is L3, so a browse that forgot the flag would show
    // three rows and hand over the wrong key.
    Rows(*c,
         "insert into INLocation (LocationID, WarehouseID, Description, Blocked) values (?, ?, "
         "?, ?)",
         {{"L1", "WH1", "Main store", 0},
          {"L2", "WH1", "Closed store", 1},
          {"L3", "WH2", "Bulk store", 0}});
    return c;
}

// What a run leaves behind apart from the record buffers, copied so that a later run cannot change
// it.
struct Outcome {
    int response = 0;
    std::vector<std::string> transcript;
};

// Plays one script against one procedure. The request travels through a global, so it must be set
// before the script starts.
Outcome RunUnder(const std::function<void()>& procedure, const std::string& script,
                 std::uint8_t request = FENTU::SelectRecord) {
    FENTU::GLOBALREQUEST = request;
    // Cleared so that the response of an earlier run cannot pass for the result of this one.
    FENTU::GLOBALRESPONSE = 0;
    const std::vector<std::string> transcript = harness::Play(script, procedure);
    // The browse has to reset the request to 0 itself; a value left standing would be seen by the
    // next procedure that reads the global.
    EXPECT_EQ(FENTU::GLOBALREQUEST, 0) << "the browse takes the request";
    return {FENTU::GLOBALRESPONSE, transcript};
}

class BrowsesTest : public ::testing::Test {
  protected:
    // The connection is handed over as a unique_ptr, so FENTU owns it from here on. Each test gets
    // newly built tables.
    void SetUp() override { FENTU::UseConnection(MasterData()); }
    void TearDown() override { FENTU::CloseConnection(); }
};

// Each browse: its caption, how many rows it offers, and the key of its second row, read back
// from the buffer of its table; the key is what the callers copy out.
struct Member {
    // The procedure name labels failures and is also expected in brackets in the first line of the
    // transcript.
    const char* name;
    void (*procedure)();
    const char* caption;
    // Counts the rows after blocked ones are left out: 4 of the 5 items and 2 of the 3 locations.
    int rows;
    // Kept as text so that numeric and character keys can be compared in the same way.
    std::string second;
    std::function<std::string()> key;
    std::function<void()> plant;  // a key that no row has, to see Exit leave it
};

// Makes an owned copy, because a view would keep pointing into a global buffer that the next run
// may overwrite.
std::string Text(std::string_view s) { return std::string(s); }

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. Its lambdas capture nothing and read the global buffers at the moment they are called.
const std::vector<Member>& Members() {
    static const std::vector<Member> members{
        {"TINITEM", &TINITEM, "Select Item", 4, "GLUE", [] { return Text(INI26.ItemID.View()); },
         [] { INI26.ItemID = "MINE"; }},
        {"TINITEMGROUP", &TINITEMGROUP, "Select Item Group", 3, "2",
         [] { return std::to_string(INI24.ItemGroupID); }, [] { INI24.ItemGroupID = 99; }},
        {"TINITEMCATEGORY", &TINITEMCATEGORY, "Select Item Category", 2, "2",
         [] { return std::to_string(INI25.ItemCategoryID); }, [] { INI25.ItemCategoryID = 99; }},
        {"TINITEMBRAND", &TINITEMBRAND, "Select Item Brand", 2, "2",
         [] { return std::to_string(INI17.ItemBrandID); }, [] { INI17.ItemBrandID = 99; }},
        {"TINITEMMODEL", &TINITEMMODEL, "Select Item Model", 2, "2",
         [] { return std::to_string(INI23.ItemModelID); }, [] { INI23.ItemModelID = 99; }},
        {"TINABCCLASS", &TINABCCLASS, "Select ABC Class", 3, "B",
         [] { return Text(INA.ClassID.View()); }, [] { INA.ClassID = "Z"; }},
        {"TINGLGROUP", &TINGLGROUP, "Select G/L Group", 2, "GL2",
         [] { return Text(ING.ID.View()); }, [] { ING.ID = "GLX"; }},
        {"TINLOCATION", &TINLOCATION, "Select Location", 2, "L3",
         [] { return Text(INL.LocationID.View()); }, [] { INL.LocationID = "LX"; }},
    };
    return members;
}

TEST_F(BrowsesTest, EveryBrowseHandsOverTheChosenRowAndExitLeavesTheBuffer) {
    for (const Member& m : Members()) {
        SCOPED_TRACE(m.name);
        const std::string window = std::string("window \"") + m.caption + "\"\n";
        // With a key that no row has in the buffer, the expected key can only come from this run.
        m.plant();
        Outcome chosen =
            RunUnder(m.procedure, window + "expect visible SELECT\nexpect rows LIST " +
                                      std::to_string(m.rows) + "\nselect LIST 2\npress SELECT\n");
        EXPECT_EQ(chosen.response, FENTU::RequestCompleted);
        EXPECT_EQ(m.key(), m.second);
        EXPECT_EQ(chosen.transcript.front(),
                  std::string("open \"") + m.caption + "\" (" + m.name + ")");

        // After the first run the buffer holds the key of row 2, the very row that the next
        // scripts highlight. Without planting again, an Exit that wrongly copied the row would go
        // unnoticed.
        m.plant();
        const std::string planted = m.key();
        // Leaving by the button and closing the window must both count as cancelled, even with a
        // row highlighted.
        for (const char* leave : {"press EXIT\n", "close\n"}) {
            Outcome left = RunUnder(m.procedure, window + "select LIST 2\n" + leave);
            EXPECT_EQ(left.response, FENTU::RequestCancelled) << leave;
            EXPECT_EQ(m.key(), planted) << leave;
        }
    }
}

// The list shows item, description, unit, group and type. Barcode, unit set and price are not
// among them, so the browse has to fill the buffer from the whole record and not from the list
// columns.
TEST_F(BrowsesTest, TheChosenItemArrivesWholeWithItsBarcode) {
    // Old values that must be overwritten, one in a field the list shows and one in a field it
    // does not.
    INI26.Purchase_Price = values::Decimal::Parse("1");
    INI26.Description = "left over";
    Outcome r = RunUnder(&TINITEM, R"(window "Select Item"
expect row LIST 1 "CHAIR|Oak chair|PCS|4|2"
expect row LIST 3 "SCREW|Wood screw|PCS|2|1"  # a flag that is not set blocks nothing
select LIST 4
press SELECT
)");
    EXPECT_EQ(r.response, FENTU::RequestCompleted);
    EXPECT_EQ(INI26.ItemID.View(), "WOOD");
    EXPECT_EQ(INI26.Barcode.View(), "8995");
    EXPECT_EQ(INI26.Description.View(), "Oak plank");
    EXPECT_EQ(INI26.UnitSetID.View(), "M3");
    EXPECT_EQ(INI26.Purchase_Price, values::Decimal::Parse("9500000"));  // not a list column
}

// The locator searches the column that the list is sorted by. Pressing the button again on the
// same order reverses it, which brings SCREW to the top of the descriptions, while a newly chosen
// order starts ascending. By group the rows run WOOD 1, SCREW 2, GLUE 3, CHAIR 4, so typing 3
// lands on GLUE, and SELECT takes that row without a separate click on the list.
TEST_F(BrowsesTest, LocatorAndSortListFindRowsByTheChosenOrder) {
    Outcome r = RunUnder(&TINITEM, R"(window "Select Item"
type LOCATOR "S"
expect LIST "SCREW|Wood screw|PCS|2|1"
choose SORTLIST "Description"
press SORTBUTTON
expect row LIST 1 "CHAIR|Oak chair|PCS|4|2"
type LOCATOR "Wood g"
expect LIST "GLUE|Wood glue|KG|3|1"
press SORTBUTTON
expect row LIST 1 "SCREW|Wood screw|PCS|2|1"
choose SORTLIST "Group"
press SORTBUTTON
expect row LIST 1 "WOOD|Oak plank|M3|1|1"
type LOCATOR "3"
press SELECT
)");
    EXPECT_EQ(r.response, FENTU::RequestCompleted);
    EXPECT_EQ(INI26.ItemID.View(), "GLUE");
}

// Enter is pressed on a highlighted row to show that the keyboard is no way round the hidden
// button. If it chose the row, the response would be completed and L3 would replace the planted
// key.
TEST_F(BrowsesTest, WithoutTheSelectRequestABrowseOnlyShows) {
    INL.LocationID = "MINE";
    Outcome r = RunUnder(&TINLOCATION, R"(window "Select Location"
expect hidden SELECT
select LIST 2
expect LIST "L3|Bulk store|WH2"
key Enter
close
)",
                         FENTU::ViewRecord);
    EXPECT_EQ(r.response, FENTU::RequestCancelled);
    EXPECT_EQ(INL.LocationID.View(), "MINE");
}

}  // namespace
}  // namespace DUVEK
