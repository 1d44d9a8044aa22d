// The window call protocol with a test browse, form and lookup over real tables, driven by
// window scripts: numbered lookups of a view-only form, the two roads of a form calling a lookup,
// a browse keeping its position after a change, the entry-window glue and form captions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "harness/ScriptRun.h"
#include "suite/database/Fixture.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/ERRORCLASS.h"
#include "suite/fentu/FENTU.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/tables/MasterTables.h"
#include "zembralokut/frame/WindowProtocol.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::QueueList;
using FENTU::WINDOWMANAGER;
using window::Kind;

using harness::Play;

// What the test windows saw, in order.
std::vector<std::string> seen;

// --- The lookup: item groups --------------------------------------------------------------------

enum LookupControls { L_LIST = 1, L_SELECT, L_EXIT };

// Reads the groups in key order: with the buffer cleared, Set starts at the front of KEY1. Each
// Next fills INI24, and the row takes its cells from there as text. A status other than
// Level_Benign ends the loop.
std::vector<window::ListRow> FillGroups() {
    std::vector<window::ListRow> rows;
    FENTU::FILEMANAGER& f = FENTU::Access(INI24);
    INI24.Clear();
    f.Set("KEY1");
    while (f.Next() == FENTU::Level_Benign)
        rows.push_back(
            {{std::to_string(INI24.ItemGroupID), std::string(INI24.Description.View())}, {}});
    return rows;
}

// The lookup gives its result back through the shared INI24 buffer: the callback turns the chosen
// row's cells back into the group number and description. The caller reads them there after the
// window has closed.
class GroupLookup : public WINDOWMANAGER {
  public:
    explicit GroupLookup(window::Window& w)
        : WINDOWMANAGER(w), list_(L_LIST, FillGroups, [](const window::ListRow& r) {
              INI24.ItemGroupID = std::stoi(r.cells[0]);
              INI24.Description = r.cells[1];
          }) {}

  protected:
    int InitWindow() override {
        // Recorded at opening, so a test can tell a lookup that ran from one that was answered
        // without a window, and can see the request it received.
        seen.push_back("lookup opened with request " + std::to_string(Request()));
        AddItem(list_);
        list_.InitSelect(L_SELECT);
        SetCancelControl(L_EXIT);
        return FENTU::GoOn;
    }

  private:
    QueueList list_;
};

// Scripts may address the window by its title "Select Item Group" or by its name
// "SelectTestGroup"; both are used below. The window is declared before its manager because the
// manager works on it and must be destroyed first.
void SelectTestGroup() {
    window::Window w("Select Item Group", "SelectTestGroup");
    w.Add(Kind::List, L_LIST, "?LIST").SetFormat("30L(2)|M~ID~@s5@80L(2)|M~Description~@s40@");
    w.Add(Kind::Button, L_SELECT, "?SELECT").SetText("&Select");
    w.Add(Kind::Button, L_EXIT, "?EXIT").SetText("E&xit");
    GroupLookup wm(w);
    RunWindow("SelectTestGroup", wm);
}

// --- The form: one item ------------------------------------------------------------------------

enum FormControls { ITEMID = 1, DESCRIPTION, ITEMGROUPID, CALLLOOKUP, FORM_OK, FORM_CANCEL };

// Read once when the form sets up its files, so a test must set it before opening the form. SetUp
// puts it back to false.
bool groupRequired = false;

// The group field can reach the lookup in two ways: from the button through LookupFromButton, or
// from a typed value through LookupOnAccepted. Both end in Run(number, request), which starts the
// lookup registered as number 1 and records its answer.
class ItemForm : public WINDOWMANAGER {
  public:
    explicit ItemForm(window::Window& w)
        : WINDOWMANAGER(w),
          group_(KeyField(ITEMGROUPID, data::Ref(INI26), "ItemGroupID", FENTU::Access(INI24),
                          "ItemGroupID")) {
        lookups_.Add(1, SelectTestGroup);
    }

    using WINDOWMANAGER::Run;
    // This overload would hide the Run without arguments, which is why that one is brought back in
    // above. GLOBALREQUEST is recorded after the call to show that no request is left over for the
    // next window.
    int Run(int number, int request) override {
        const int response = lookups_.Run(*this, number, request);
        seen.push_back("lookup " + std::to_string(number) + " answered " +
                       std::to_string(response) + ", GLOBALREQUEST " +
                       std::to_string(FENTU::GLOBALREQUEST));
        return response;
    }

  protected:
    int InitFiles() override {
        AddUpdateFile(FENTU::Access(INI26));
        SetOkControl(FORM_OK);
        SetCancelControl(FORM_CANCEL);
        if (groupRequired) Win().Ctl(ITEMGROUPID).SetProp(window::prop::Required, 1);
        return FENTU::GoOn;
    }
    int TakeAccepted() override {
        // The base class goes first, and an answer other than zero ends the handling before any
        // lookup can start.
        if (int rc = WINDOWMANAGER::TakeAccepted()) return rc;
        switch (Field()) {
            case CALLLOOKUP:
                // The answer of the lookup is not looked at here. The field is accepted afterwards
                // in its own right, which the tests see as an "accepted group" entry following the
                // lookup's.
                LookupFromButton(*this, 1, group_);
                return FENTU::GoOn;
            case ITEMGROUPID:
                // Written before the check, so the entry shows the value as it was typed and not
                // one that the lookup put in its place. The suffix tells the pass made on OK from
                // an entry by the user.
                seen.push_back("accepted group " + std::to_string(INI26.ItemGroupID) +
                               (InAcceptAllPass() ? " in the pass" : ""));
                return LookupOnAccepted(*this, 1, group_);
            default:
                return FENTU::GoOn;
        }
    }

  private:
    NumberedLookups lookups_;
    LookupField group_;
};

// The entries are bound straight to the INI26 buffer, so what is typed changes the record that the
// form will save. The caller must have the wanted record in that buffer beforehand.
void TestItemForm() {
    window::Window w("Update Item", "fTestItem");
    w.Add(Kind::Entry, ITEMID, "?INI26:ITEMID").SetPicture("@s30").Bind(INI26.ItemID);
    w.Add(Kind::Entry, DESCRIPTION, "?INI26:DESCRIPTION")
        .SetPicture("@s40")
        .Bind(INI26.Description);
    w.Add(Kind::Entry, ITEMGROUPID, "?INI26:ITEMGROUPID").SetPicture("@n5").Bind(INI26.ItemGroupID);
    w.Add(Kind::Button, CALLLOOKUP, "?CALLLOOKUP").SetText("...");
    w.Add(Kind::Button, FORM_OK, "?OK").SetText("&OK");
    w.Add(Kind::Button, FORM_CANCEL, "?CANCEL").SetText("Cancel");
    ItemForm wm(w);
    RunWindow("fTestItem", wm);
}

// --- The browse: items -------------------------------------------------------------------------

enum BrowseControls { B_LIST = 1, B_INSERT, B_CHANGE, B_DELETE, B_EXIT };

std::vector<window::ListRow> FillItems() {
    std::vector<window::ListRow> rows;
    FENTU::FILEMANAGER& f = FENTU::Access(INI26);
    INI26.Clear();
    f.Set("KEY1");
    while (f.Next() == FENTU::Level_Benign)
        rows.push_back(
            {{std::string(INI26.ItemID.View()), std::string(INI26.Description.View())}, {}});
    return rows;
}

class ItemList : public QueueList {
  public:
    ItemList()
        : QueueList(B_LIST, FillItems, [](const window::ListRow& r) {
              // Just the key is taken from the row, and clearing first removes what the last read
              // left in the other fields.
              INI26.Clear();
              INI26.ItemID = r.cells[0];
          }) {}
    std::uint8_t CallUpdate(std::uint8_t action) override {
        // Taken while the browse is open and before the form opens, so the counts include the
        // browse but not the form.
        seen.push_back("entry windows " + std::to_string(FENTU::OpenEntryWindows()) + ", secured " +
                       std::to_string(FENTU::OpenSecuredWindows().size()));
        // The refill is passed along as a callback, because the list must be read again after the
        // form has saved, not before.
        return CallForm(action, TestItemForm, [this] { RefillKeepingPosition(); });
    }
};

class ItemBrowse : public WINDOWMANAGER {
  public:
    using WINDOWMANAGER::WINDOWMANAGER;

  protected:
    int InitWindow() override {
        AddItem(list_);
        list_.InitUpdate(B_INSERT, B_CHANGE, B_DELETE);
        SetCancelControl(B_EXIT);
        return FENTU::GoOn;
    }
    // Window events are reported before the base class handles them, so opening and closing both
    // reach the counters. The name reported is TItemConversion, not the name of this test window.
    int TakeWindowEvent() override {
        ReportEntryWindowEvent(Event(), "TItemConversion");
        SetProductionTransCode();
        return WINDOWMANAGER::TakeWindowEvent();
    }

  private:
    ItemList list_;
};

void TTestItems() {
    window::Window w("Browse Items", "TTestItems");
    w.Add(Kind::List, B_LIST, "?LIST").SetFormat("40L(2)|M~Item~@s30@80L(2)|M~Description~@s40@");
    w.Add(Kind::Button, B_INSERT, "?INSERT").SetText("&Insert");
    w.Add(Kind::Button, B_CHANGE, "?CHANGE").SetText("&Change");
    w.Add(Kind::Button, B_DELETE, "?DELETE").SetText("&Delete");
    w.Add(Kind::Button, B_EXIT, "?EXIT").SetText("E&xit");
    ItemBrowse wm(w);
    RunWindow("TTestItems", wm);
}

class ProtocolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The buffers, the record of events and the flag are globals, so they are emptied for each
        // test together with the fresh database.
        database::Fixture f;
        f.Insert("INITEMGROUP", {{"ItemGroupID", std::int64_t{1}}, {"Description", "Bolts"}})
            .Insert("INITEMGROUP", {{"ItemGroupID", std::int64_t{2}}, {"Description", "Nuts"}})
            .Insert("INITEMGROUP", {{"ItemGroupID", std::int64_t{3}}, {"Description", "Pins"}})
            .Item("I1", {{"Description", "First"}})
            .Item("I2", {{"Description", "Second"}})
            .Item("I3", {{"Description", "Third"}});
        FENTU::UseConnection(f.Release());
        INI26.Clear();
        INI24.Clear();
        seen.clear();
        groupRequired = false;
    }
    void TearDown() override { FENTU::CloseConnection(); }

    // Opens the form with a request over item I1, as its browse would leave it.
    std::vector<std::string> Form(std::uint8_t request, const std::string& script) {
        // Sets the key alone and then fetches, so the form starts with the full record of I1. The
        // request is set inside the played function, directly before the form that takes it.
        INI26.Clear();
        INI26.ItemID = "I1";
        FENTU::Access(INI26).TryFetch("KEY1");
        return Play(script, [&] {
            FENTU::GLOBALREQUEST = request;
            TestItemForm();
        });
    }
    std::string Column(const std::string& sql) {
        return sql::AsText(FENTU::Connection().Scalar(sql));
    }
};

TEST_F(ProtocolTest, AViewOnlyFormAnswersCancelledToEveryLookupWithoutOpeningIt) {
    // Item I1 starts with group 1, which exists, so accepting it after the button needs no lookup.
    // The typed 9 is unknown and does ask for one, which is answered with 2 at once.
    const auto t = Form(FENTU::ViewRecord, R"(press CALLLOOKUP
type INI26:ITEMGROUPID "9"
close
)");
    // The button's road and the typed road: neither opens the lookup, and GLOBALREQUEST is not
    // left at 4 (a lookup that runs takes it and leaves 0, as below).
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "lookup 1 answered 2, GLOBALREQUEST 0",
                        "accepted group 1",
                        "accepted group 9",
                        "lookup 1 answered 2, GLOBALREQUEST 0",
                    }));
    // The transcript of the run must not mention the lookup window at all.
    for (const auto& line : t) EXPECT_EQ(line.find("SelectTestGroup"), std::string::npos) << line;
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCancelled);
}

TEST_F(ProtocolTest, ALookupCancelledFromItsButtonLeavesTheFieldAndStillChecksIt) {
    // Row 2 is highlighted but not selected before the lookup is closed, so the field must keep
    // group 1. That group exists, and its check opens no second lookup.
    Form(FENTU::ChangeRecord, R"(press CALLLOOKUP
window "Select Item Group"
select LIST 2
close
window "fTestItem"
expect INI26:ITEMGROUPID 1
close
)");
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "lookup opened with request 4",
                        "lookup 1 answered 2, GLOBALREQUEST 0",
                        "accepted group 1",
                    }));
}

TEST_F(ProtocolTest, ALookupChosenFromItsButtonFillsTheFieldAndChecksIt) {
    // The chosen group 3 is accepted twice: once right after the lookup and once more in the pass
    // over all fields that OK starts. Since it exists, neither opens the lookup again.
    Form(FENTU::ChangeRecord, R"(press CALLLOOKUP
window "SelectTestGroup"
expect visible SELECT
select LIST 3
press SELECT
window "fTestItem"
expect INI26:ITEMGROUPID 3
press OK
)");
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "lookup opened with request 4",
                        "lookup 1 answered 1, GLOBALREQUEST 0",
                        "accepted group 3",
                        "accepted group 3 in the pass",
                    }));
    EXPECT_EQ(Column("select ItemGroupID from INItem where ItemID = 'I1'"), "3");
}

TEST_F(ProtocolTest, ATypedKeyIsFetchedAndOnlyAnUnknownOneOpensTheLookup) {
    // Group 2 exists and is just fetched. Group 9 opens the lookup, where row 1 puts 1 in the
    // field without a second acceptance. Group 8 opens it too, but closing it leaves the unknown 8
    // in the field, and the form lets the user go on to type 0.
    Form(FENTU::ChangeRecord, R"(type INI26:ITEMGROUPID "2"
type INI26:ITEMGROUPID "9"
window "Select Item Group"
select LIST 1
press SELECT
window "fTestItem"
expect INI26:ITEMGROUPID 1
type INI26:ITEMGROUPID "8"
window "Select Item Group"
close
window "fTestItem"
expect INI26:ITEMGROUPID 8
type INI26:ITEMGROUPID "0"
close
)");
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "accepted group 2", "accepted group 9", "lookup opened with request 4",
                        "lookup 1 answered 1, GLOBALREQUEST 0", "accepted group 8",
                        "lookup opened with request 4", "lookup 1 answered 2, GLOBALREQUEST 0",
                        "accepted group 0",  // empty and not required: no fetch, no lookup
                    }));

    // A required field is looked up even when empty.
    seen.clear();
    groupRequired = true;
    Form(FENTU::ChangeRecord, R"(type INI26:ITEMGROUPID "0"
window "Select Item Group"
close
window "fTestItem"
close
)");
    // The three entries are the acceptance of 0, the opening of the lookup and its cancelled
    // answer.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], "lookup opened with request 4");
}

TEST_F(ProtocolTest, ACompletedChangeKeepsThePositionAndAnInsertDoesNot) {
    // These counters belong to the whole process, so the test compares with the values at its
    // start instead of with fixed numbers.
    const int entryWindows = FENTU::OpenEntryWindows();
    const std::size_t secured = FENTU::OpenSecuredWindows().size();
    // Set to 0 first, so that the 7 expected at the end can be credited to the browse.
    FENTU::GLO.TRANSCODE = std::int16_t{0};
    Play(window::WindowScript::Load(harness::ScriptPath("protocol", "browse-change-insert.script")),
         TTestItems);
    EXPECT_EQ(Column("select Description from INItem where ItemID = 'I2'"), "Second, changed");
    EXPECT_EQ(Column("select Description from INItem where ItemID = 'I4'"), "Fourth");
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCancelled) << "the browse was closed";
    // The browse reported itself open while it ran, and closed at the end.
    ASSERT_FALSE(seen.empty());
    // The first entry comes from the first update called in the browse: exactly one more entry
    // window and one more secured window than before.
    EXPECT_EQ(seen.front(), "entry windows " + std::to_string(entryWindows + 1) + ", secured " +
                                std::to_string(secured + 1));
    EXPECT_EQ(FENTU::OpenEntryWindows(), entryWindows);
    EXPECT_EQ(FENTU::OpenSecuredWindows().size(), secured);
    EXPECT_EQ(FENTU::GLO.TRANSCODE.Get(), 7);
}

TEST_F(ProtocolTest, RunWindowReportsTheProcedureNameAndStoresTheResponse) {
    std::string during;
    Play("window \"SelectTestGroup\"\nselect LIST 2\npress SELECT\n", [&] {
        FENTU::GLOBALREQUEST = FENTU::SelectRecord;
        window::Window w("Select", "SelectTestGroup");
        w.Add(Kind::List, L_LIST, "?LIST");
        w.Add(Kind::Button, L_SELECT, "?SELECT");
        w.Add(Kind::Button, L_EXIT, "?EXIT");
        // The procedure name is read from inside the running window, at the moment a row is
        // selected, because RunWindow sets it for the time of the call.
        struct Probe : GroupLookup {
            using GroupLookup::GroupLookup;
            std::string* during = nullptr;
            int TakeSelected() override {
                *during = FENTU::CurrentErrors().ProcedureName();
                return GroupLookup::TakeSelected();
            }
        } wm(w);
        // Must be set before the window runs, since TakeSelected writes through this pointer
        // without testing it.
        wm.during = &during;
        // The same answer must come back as the return value and be left in GLOBALRESPONSE, where
        // callers of a plain window procedure find it.
        EXPECT_EQ(RunWindow("SelectTestGroup", wm), FENTU::RequestCompleted);
    });
    EXPECT_EQ(during, "SelectTestGroup");
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCompleted);
    EXPECT_EQ(INI24.Description.View(), "Nuts") << "the chosen row is left in the buffer";
}

TEST(FormCaptions, ByFormAndRequest) {
    struct Case {
        const char* form;
        std::uint8_t request;
        const char* caption;  // null: the window keeps its own
    };
    // The captions are compared letter by letter, including their uneven spacing and capitals,
    // such as "Conversion -Record" and "will be Added". The last two rows are a form and a browse
    // that get no caption.
    for (const Case& c : std::vector<Case>{
             {"fProduction", 6, "View Record"},
             {"fProduction", 1, "Item Conversion - Record Will Be Added"},
             {"fProduction", 2, "Item Conversion -Record Will Be Changed"},
             {"fProduction_Budgeting", 1, "Cost Simulation - Record Will Be Added"},
             {"fINProdComponentBudget", 2, "Update Product Components"},
             {"fINProdResult", 1, "Update Products Receipt"},
             {"fRevalueStdCost", 2, "Record Will Be Changed"},
             {"fINTransSQ", 1, "Record will be Added"},
             {"FStockTake", 3, nullptr},
             {"TProduction", 1, nullptr},
         }) {
        const auto caption = FormCaption(c.form, c.request);
        if (c.caption)
            EXPECT_EQ(caption.value_or("<none>"), c.caption) << c.form << " " << int(c.request);
        else
            EXPECT_FALSE(caption) << c.form << " " << int(c.request);
        if (caption) {
            // The longest caption of these cases, "Item Conversion -Record Will Be Changed", has
            // 39 characters, one below the limit.
            EXPECT_LE(caption->size(), 40u);
        }
    }
}

}  // namespace
}  // namespace ZEMBRALOKUT
