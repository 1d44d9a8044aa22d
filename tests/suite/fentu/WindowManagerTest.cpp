// The window manager driven by window scripts: the opening protocol (request and response
// globals, procedure name, translation), resets during the accept-all pass, the update handling
// of forms (insert, refused insert, change, vanished row, delete confirmation, view, cancelled
// insert of a numbered table, field history), the window stamp and list refresh events, drop
// lists fed from a view, and the fuzzy matcher.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "harness/ScriptRun.h"
#include "suite/fentu/ERRORCLASS.h"
#include "suite/fentu/FILEDROPCLASS.h"
#include "suite/fentu/FUZZYCLASS.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/TRANSLATORCLASS.h"
#include "suite/fentu/TestDatabase.h"
#include "suite/fentu/VIEWMANAGER.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/fentu/WINDOWRESIZECLASS.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"

namespace FENTU {
namespace {

using window::Kind;
namespace ev = window::ev;
namespace prop = window::prop;

using harness::Play;

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// --- A dialog with an entry, a list and OK -----------------------------------------------------

enum DialogControls { QTY_PROMPT = 1, QTY, LIST, OK, CANCEL };

struct DialogRun {
    std::uint8_t requestSeen = 0;
    int globalRequestSeen = -1;
    int globalResponseSeen = -1;
    std::string procedureSeen;
    int fills = 0;
    int forcedResets = 0;
    std::string caption;
};

class Dialog : public WINDOWMANAGER {
  public:
    Dialog(window::Window& w, DialogRun& run)
        : WINDOWMANAGER(w), run_(run), list_(LIST, [this] {
              ++run_.fills;
              return std::vector<window::ListRow>{{{"L1", "10"}, {}}, {{"L2", "20"}, {}}};
          }) {}

    std::string qty;
    std::string stamp;  // set into 0x7C05 once the window is open

  protected:
    int InitWindow() override {
        run_.requestSeen = Request();
        run_.globalRequestSeen = GLOBALREQUEST;
        run_.globalResponseSeen = GLOBALRESPONSE;
        run_.procedureSeen = CurrentErrors().ProcedureName();
        AddItem(list_);
        SetOkControl(OK);
        SetCancelControl(CANCEL);
        if (!stamp.empty()) Win().SetProp(prop::WindowStamp, stamp);
        return GoOn;
    }
    int TakeAccepted() override {
        if (int rc = WINDOWMANAGER::TakeAccepted()) return rc;
        // A field whose handler refreshes the window, as many forms' fields do.
        if (Field() == QTY) Reset(true);
        return GoOn;
    }
    int Kill() override {
        run_.forcedResets = ForcedResets();
        run_.caption = Win().Caption();
        return WINDOWMANAGER::Kill();
    }

  private:
    DialogRun& run_;
    QueueList list_;
};

DialogRun RunDialog(const std::string& script, std::uint8_t request, int* result = nullptr,
                    TRANSLATORCLASS* translator = nullptr, std::string stamp = {}) {
    DialogRun run;
    Play(script, [&] {
        window::Window w("Quantities", "fTestDialog");
        w.Add(Kind::Prompt, QTY_PROMPT, "?QTY:PROMPT").SetText("&Quantity:");
        Dialog d(w, run);
        w.Add(Kind::Entry, QTY, "?QTY").SetPicture("@s10").Bind(d.qty);
        w.Add(Kind::List, LIST, "?LIST").SetFormat("40L(2)|M~Lot ID~@s10@40R(2)|M~Qty~@s10@");
        w.Add(Kind::Button, OK, "?OK").SetText("&OK");
        w.Add(Kind::Button, CANCEL, "?CANCEL").SetText("Cancel");
        if (translator) d.AddItem(*translator);
        d.stamp = stamp;
        GLOBALREQUEST = request;
        GLOBALRESPONSE = 9;
        const int r = d.Run();
        if (result) *result = r;
    });
    return run;
}

TEST(WindowManager, InitTakesTheRequestClearsTheHandOverAndReportsItsName) {
    CurrentErrors().SetProcedureName("caller");
    int result = 0;
    const DialogRun run =
        RunDialog("window \"fTestDialog\"\npress CANCEL\n", ChangeRecord, &result);
    EXPECT_EQ(run.requestSeen, ChangeRecord);
    EXPECT_EQ(run.globalRequestSeen, 0) << "taken and zeroed before anything can call a window";
    EXPECT_EQ(run.globalResponseSeen, 0);
    EXPECT_EQ(run.procedureSeen, "fTestDialog");
    EXPECT_EQ(CurrentErrors().ProcedureName(), "") << "Kill reports an empty name";
    EXPECT_EQ(result, RequestCancelled);

    RunDialog("press OK\n", ChangeRecord, &result);
    EXPECT_EQ(result, RequestCompleted)
        << "a dialog completes when its accept-all pass goes through";
}

TEST(WindowManager, WindowTextsPassThroughTheTranslatorWhenTheWindowOpens) {
    TRANSLATORCLASS t;
    t.Init();
    t.SetLanguage(Language::Indonesian);
    t.AddPair("Quantities", "Jumlah-jumlah");
    t.AddPair("&Quantity:", "&Jumlah:");
    t.AddPair("Cancel", "Batal");
    t.AddPair("Lot ID", "Kode Lot");
    t.AddPair("&OK", "");  // no translation: the English text stays
    RunDialog(R"(window "Jumlah-jumlah"
expect QTY:PROMPT "Jumlah:"
expect CANCEL "Batal"
expect OK "OK"
press CANCEL
)",
              ChangeRecord, nullptr, &t);

    // The module's translator is taken when the window was handed none.
    WindowTranslatorRef().store(&t);
    const DialogRun run = RunDialog("window \"Jumlah-jumlah\"\nclose\n", ChangeRecord);
    WindowTranslatorRef().store(nullptr);
    EXPECT_EQ(run.caption, "Jumlah-jumlah");
}

TEST(WindowManager, AResetDuringTheAcceptAllPassLeavesTheListsAlone) {
    // Typing refills the list (the field's handler resets with force); the same handler run by
    // the OK pass must not, or the pass would check fields against a list it just moved.
    int result = 0;
    const DialogRun run = RunDialog(R"(type QTY "5"
expect rows LIST 2
press OK
)",
                                    ChangeRecord, &result);
    EXPECT_EQ(run.fills, 2) << "opened once, reset by the typed field once, not by the pass";
    EXPECT_EQ(run.forcedResets, 2) << "the pass's reset is still counted";
    EXPECT_EQ(result, RequestCompleted);
}

TEST(WindowManager, AChangedWindowStampRefreshesTheMainListAndEvent1023EveryList) {
    const DialogRun stamped = RunDialog("close\n", ChangeRecord, nullptr, nullptr, "resized");
    EXPECT_EQ(stamped.fills, 2) << "filled at opening, then refreshed by event 561";

    DialogRun run;
    Play("press CANCEL\n", [&] {
        window::Window w("Quantities", "fTestDialog");
        Dialog d(w, run);
        w.Add(Kind::Entry, QTY, "?QTY").Bind(d.qty);
        w.Add(Kind::List, LIST, "?LIST");
        w.Add(Kind::Button, OK, "?OK");
        w.Add(Kind::Button, CANCEL, "?CANCEL");
        w.Post(ev::RefreshLists);  // from outside the library, queued behind the opening
        d.Run();
    });
    EXPECT_EQ(run.fills, 2);
}

// --- A form over INITEM and one over INTRANSHDR ------------------------------------------------

enum FormControls { ITEMID = 1, DESCRIPTION, FORM_OK, FORM_CANCEL };
constexpr int kHistoryKey = window::key::Ctrl + 'H';

class ItemForm : public WINDOWMANAGER {
  public:
    using WINDOWMANAGER::WINDOWMANAGER;
    bool confirmCancel = false;

  protected:
    int InitFiles() override {
        AddHistoryFile(data::Ref(INI26), kHistoryKey);
        AddHistoryField(DESCRIPTION, "Description");
        AddUpdateFile(Access(INI26));
        UseTable(Relate(INI26));
        SetOkControl(FORM_OK);
        SetCancelControl(FORM_CANCEL);
        if (confirmCancel) SetCancelAction(CancelAction::Confirm);
        return GoOn;
    }
};

void ItemFormProc(bool confirmCancel = false) {
    window::Window w("Update Item", "fTestItem");
    w.Add(Kind::Entry, ITEMID, "?INI26:ITEMID").SetPicture("@s30").Bind(INI26.ItemID);
    w.Add(Kind::Entry, DESCRIPTION, "?INI26:DESCRIPTION")
        .SetPicture("@s40")
        .Bind(INI26.Description);
    w.Add(Kind::Button, FORM_OK, "?OK").SetText("&OK");
    w.Add(Kind::Button, FORM_CANCEL, "?CANCEL").SetText("Cancel");
    ItemForm f(w);
    f.confirmCancel = confirmCancel;
    GLOBALRESPONSE = static_cast<std::uint8_t>(f.Run());
}

class FormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        INI26.Clear();
        INT4.Clear();
    }
    // Opens the item form with `request` over the item `itemID` left in the buffer.
    std::vector<std::string> Form(std::uint8_t request, std::string_view itemID,
                                  const std::string& script, bool confirmCancel = false) {
        INI26.Clear();
        INI26.ItemID = itemID;
        // A browse leaves the whole row in the buffer, and a view shows it as it was left; change
        // and delete read it again, so here they get the key alone.
        if (request == ViewRecord) Access(INI26).TryFetch("KEY1");
        return Play(script, [&] {
            GLOBALREQUEST = request;
            ItemFormProc(confirmCancel);
        });
    }
    std::string Description(std::string_view itemID) {
        const sql::Value v = db_.Conn().Scalar("SELECT Description FROM INItem WHERE ItemID = ?",
                                               {sql::Value(std::string(itemID))});
        return sql::IsNull(v) ? "<none>" : sql::AsText(v);
    }

    testing_db::TestDatabase db_{{"INITEM", "INITEMGROUP", "INTRANSHDR"}};
};

TEST_F(FormTest, InsertSavesThroughTheFileManagerAndARefusedSaveStaysOpen) {
    Form(InsertRecord, "", R"(type INI26:ITEMID "A1"
type INI26:DESCRIPTION "Apple"
press OK
)");
    EXPECT_EQ(GLOBALRESPONSE, RequestCompleted);
    EXPECT_EQ(Description("A1"), "Apple");

    // The same key again: the driver refuses, the form stays open with what was typed.
    const auto t = Form(InsertRecord, "", R"(type INI26:ITEMID "A1"
type INI26:DESCRIPTION "Second apple"
press OK
answer OK
expect INI26:DESCRIPTION "Second apple"
close
)");
    EXPECT_TRUE(std::any_of(t.begin(), t.end(),
                            [](const std::string& l) { return l.rfind("stop: ", 0) == 0; }));
    EXPECT_EQ(GLOBALRESPONSE, RequestCancelled);
    EXPECT_EQ(Description("A1"), "Apple");
}

TEST_F(FormTest, ChangeReadsTheRowAgainAndAVanishedRowKeepsTheFormShut) {
    db_.Conn().Execute("INSERT INTO INItem (ItemID, Description) VALUES ('B1', 'Bolt')");
    Form(ChangeRecord, "B1", R"(expect INI26:DESCRIPTION "Bolt"
type INI26:DESCRIPTION "Hex bolt"
press OK
)");
    EXPECT_EQ(GLOBALRESPONSE, RequestCompleted);
    EXPECT_EQ(Description("B1"), "Hex bolt");

    const auto t =
        Form(ChangeRecord, "GONE", R"(expect message "This record is no longer available."
answer OK
)");
    EXPECT_EQ(GLOBALRESPONSE, RequestCancelled);
    EXPECT_FALSE(Has(t, "open \"Update Item\" (fTestItem)")) << "Init answered 5: never opened";
}

TEST_F(FormTest, DeleteAsksAndOnlyYesDeletes) {
    db_.Conn().Execute("INSERT INTO INItem (ItemID, Description) VALUES ('C1', 'Clamp')");
    Form(DeleteRecord, "C1", R"(press OK
expect message "Are you sure you want to delete this record?"
answer No
expect INI26:DESCRIPTION "Clamp"
press OK
answer Yes
)");
    EXPECT_EQ(GLOBALRESPONSE, RequestCompleted);
    EXPECT_EQ(Description("C1"), "<none>");
}

TEST_F(FormTest, AViewHasNoOkButtonAndClosesWithoutAQuestion) {
    db_.Conn().Execute("INSERT INTO INItem (ItemID, Description) VALUES ('D1', 'Dowel')");
    Form(ViewRecord, "D1", R"(expect INI26:DESCRIPTION "Dowel"
expect hidden OK
type INI26:DESCRIPTION "changed"
close
)",
         /*confirmCancel=*/true);
    EXPECT_EQ(GLOBALRESPONSE, RequestCancelled);
    EXPECT_EQ(Description("D1"), "Dowel");
}

TEST_F(FormTest, TheHistoryKeyRecallsTheFieldOfTheRecordSavedLast) {
    Form(InsertRecord, "", R"(type INI26:ITEMID "E1"
type INI26:DESCRIPTION "Eyelet"
press OK
)");
    Form(InsertRecord, "", R"(type INI26:ITEMID "E2"
key Tab
key CtrlH
expect INI26:DESCRIPTION "Eyelet"
press OK
)");
    EXPECT_EQ(Description("E2"), "Eyelet");
}

class HeaderForm : public WINDOWMANAGER {
  public:
    using WINDOWMANAGER::WINDOWMANAGER;
    std::int32_t primedSys = 0;
    std::int64_t rowsWhenPrimed = -1;

  protected:
    int InitFiles() override {
        AddUpdateFile(Access(INT4));
        SetOkControl(FORM_OK);
        SetCancelControl(FORM_CANCEL);
        SetCancelAction(CancelAction::Confirm);
        return GoOn;
    }
    void PrimeFields() override {
        primedSys = INT4.Sys;
        rowsWhenPrimed = sql::AsInt(Connection().Scalar("SELECT count(*) FROM INTransHdr"));
        INT4.TrNo = "NEW";
        WINDOWMANAGER::PrimeFields();
    }
};

TEST_F(FormTest, ACancelledInsertAbandonsThePrimedRowOfANumberedTable) {
    GLO.CURRENTSITEID = values::CString<11>("S1");
    auto rows = [&] { return sql::AsInt(db_.Conn().Scalar("SELECT count(*) FROM INTransHdr")); };
    std::int64_t rowsWhenPrimed = -1;
    auto run = [&](const std::string& script) {
        std::int32_t primed = 0;
        Play(script, [&] {
            window::Window w("Update Header", "fTestHeader");
            w.Add(Kind::Entry, ITEMID, "?INT4:TRNO").SetPicture("@s15").Bind(INT4.TrNo);
            w.Add(Kind::Button, FORM_OK, "?OK");
            w.Add(Kind::Button, FORM_CANCEL, "?CANCEL");
            HeaderForm f(w);
            GLOBALREQUEST = InsertRecord;
            f.Run();
            primed = f.primedSys;
            rowsWhenPrimed = f.rowsWhenPrimed;
        });
        return primed;
    };
    const std::int32_t sys = run(R"(expect INT4:TRNO "NEW"
close
expect message "Are you sure you want to cancel?"
answer No
close
answer Yes
)");
    EXPECT_EQ(sys, 1) << "the new document was numbered when primed";
    EXPECT_EQ(rowsWhenPrimed, 1) << "and stored at once, so its children can follow";
    EXPECT_EQ(rows(), 0) << "the cancelled insert left no row behind";

    run("type INT4:TRNO \"PRD-1\"\npress OK\n");
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(sql::AsText(db_.Conn().Scalar("SELECT TrNo FROM INTransHdr")), "PRD-1");
}

// --- Drop lists over a view --------------------------------------------------------------------

enum DropControls { GROUP = 1, D_CLOSE };

class GroupDrop : public FILEDROPCLASS {
  public:
    void ResetQueue(bool force) override {
        FILEDROPCLASS::ResetQueue(force);
        AddEntry("(none)", "0");
    }
};

class DropWindow : public WINDOWMANAGER {
  public:
    DropWindow(window::Window& w, VIEWMANAGER& view) : WINDOWMANAGER(w), view_(view) {}
    std::string skip = "Screws";
    GroupDrop drop;

  protected:
    int InitWindow() override {
        Bindings().BindField("LOC:Skip", skip);
        view_.AddRange("INI24:ItemGroupID", std::int64_t{2}, std::int64_t{5});
        view_.SetCondition("INI24.\"Description\" <> ?", {std::string("Rivets")});
        view_.SetFilter("INI24:Description <> LOC:Skip", &Bindings());
        view_.SetOrder("INI24:Description");
        drop.Init(GROUP, view_, "INI24:Description", "INI24:ItemGroupID");
        drop.AddTarget("INI24:ItemGroupID", data::Ref(INI26), "ItemGroupID");
        AddItem(drop);
        return GoOn;
    }

  private:
    VIEWMANAGER& view_;
};

TEST_F(FormTest, ADropListShowsTheViewsRowsInRangeThatPassItsFilters) {
    for (auto [id, text] : std::vector<std::pair<int, const char*>>{
             {1, "Bolts"}, {2, "Nuts"}, {3, "Screws"}, {4, "Washers"}, {5, "Rivets"}, {6, "Pins"}})
        db_.Conn().Execute("INSERT INTO INItemGroup (ItemGroupID, Description) VALUES (?, ?)",
                           {sql::Value(std::int64_t{id}), sql::Value(std::string(text))});
    INI26.Clear();
    INI24.Clear();
    INI24.Description = "kept";
    std::vector<std::string> entries;
    std::int32_t groupInBuffer = -1;
    Play(R"(choose GROUP "Washers"
close
)",
         [&] {
             window::Window w("Groups", "fTestDrop");
             w.Add(Kind::DropList, GROUP, "?GROUP").Bind(INI26.ItemGroupID);
             VIEWMANAGER view(data::Ref(INI24));
             DropWindow d(w, view);
             d.Run();
             for (const auto& e : w.Ctl(GROUP).Entries()) entries.push_back(e.text);
             groupInBuffer = INI24.ItemGroupID;
         });
    // Range 2..5, the condition drops Rivets, the filter the window's bound name; by description.
    EXPECT_EQ(entries, (std::vector<std::string>{"Nuts", "Washers", "(none)"}));
    EXPECT_EQ(INI26.ItemGroupID, 4) << "the chosen entry's field reached the target";
    EXPECT_EQ(groupInBuffer, 4) << "the chosen row is in the view's buffer";
}

TEST_F(FormTest, ReadingAViewLeavesItsBuffersAsTheyWere) {
    db_.Conn().Execute("INSERT INTO INItemGroup (ItemGroupID, Description) VALUES (7, 'Gears')");
    INI24.ItemGroupID = 42;
    INI24.Description = "mine";
    VIEWMANAGER view(data::Ref(INI24));
    view.SetFilter("INI24:ItemGroupID = 7");
    ASSERT_EQ(view.Reset(), 0);
    ASSERT_EQ(view.Rows().size(), 1u);
    EXPECT_EQ(INI24.ItemGroupID, 42);
    EXPECT_EQ(INI24.Description.View(), "mine");
    view.Load(0);
    EXPECT_EQ(INI24.Description.View(), "Gears");

    view.SetCondition("no such column = 1");
    EXPECT_EQ(view.Reset(), 90) << "a driver failure is answered, not shown";
    EXPECT_FALSE(view.ErrorText().empty());
}

TEST(Resizer, KeepsTheStoredGeometryAsTheDefaults) {
    window::Window w("Lookup", "SelectSomething");
    w.SetProp(prop::Width, 300);
    w.SetProp(prop::Height, 200);
    w.Add(Kind::List, 1, "?LIST").SetProp(prop::Width, 280).SetProp(prop::Height, 150);
    WINDOWRESIZECLASS r;
    r.Init(2, 0, 0);
    r.SetParentDefaults(w);
    EXPECT_EQ(r.Strategy(), 2);
    EXPECT_EQ(r.WindowDefault().width, 300);
    EXPECT_EQ(r.Default(1).height, 150);
    w.Ctl(1).SetProp(prop::Width, 500);  // a display stretched the list
    r.RestoreDefaults(w);
    EXPECT_EQ(w.Ctl(1).PropInt(prop::Width), 280);
}

// --- Fuzzy matching ----------------------------------------------------------------------------

TEST(Fuzzy, ScoresByTheBestWordForEachPatternWord) {
    FUZZYCLASS f;
    f.Init();
    f.SetOption(FUZZYCLASS::IgnoreCase, 1);
    f.SetOption(FUZZYCLASS::WordOrder, 0);
    struct Case {
        const char* text;
        const char* pattern;
        int score;
    };
    for (const Case& c : std::vector<Case>{
             {"Hex Bolt M8", "bolt", 100},
             {"Hex Bolt M8", "bol", 90},
             {"Hex Bolt M8", "ol", 80},
             {"Hex Bolt M8", "bilt", 52},  // one letter off in four
             {"Hex Bolt M8", "washer", 0},
             {"Hex Bolt M8", "m8 hex", 100},
             {"Hex Bolt M8", "hex washer", 50},
             {"anything", "", 0},
         })
        EXPECT_EQ(f.Match(c.text, c.pattern), c.score) << c.text << " / " << c.pattern;

    f.SetOption(FUZZYCLASS::IgnoreCase, 0);
    EXPECT_EQ(f.Match("Hex Bolt", "bolt"), 52);
    f.SetOption(FUZZYCLASS::IgnoreCase, 1);
    f.SetOption(FUZZYCLASS::WordOrder, 1);
    EXPECT_EQ(f.Match("Hex Bolt M8", "m8 hex"), 50) << "hex comes before m8 in the text";
    f.Kill();
    EXPECT_EQ(f.GetOption(FUZZYCLASS::WordOrder), 0);
}

}  // namespace
}  // namespace FENTU
