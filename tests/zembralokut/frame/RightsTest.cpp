// The user-rights protocol of guarded windows over the access-rights library: refusal without
// "Access", the insert exception of the header and line forms, governed controls, gaps in a
// right list, the rights editor on Ctrl+F8, accepted events of disabled controls, and rights read
// again when the window regains focus.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "harness/ScriptRun.h"
#include "suite/database/Fixture.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/rights/Rights.h"
#include "suite/tables/DocumentTables.h"
#include "zembralokut/frame/RightsGuard.h"
#include "zembralokut/frame/WindowProtocol.h"

namespace ZEMBRALOKUT {
namespace {

using window::Kind;

// The item-conversion browse's list: positions 6 and 11 are gaps.
constexpr std::string_view kList =
    "Access|Insert|Change|Delete|Post/Unpost||Print|Restrict ChangeNo|Void|Price||Approve|Print2|"
    "Print3|Print4|Print5|Reprint|Preview||||||||||||||";
constexpr std::string_view kName = "TItemConversion";
constexpr const char* kNoAccess = "You have no access to this window.";

using harness::Play;

// Passes everything to the script's display and notes the check-box texts of each rights editor
// that opens (a script reads a check box as 1 or 0).
class EditorWatch final : public harness::PassThrough {
  public:
    using PassThrough::PassThrough;
    std::vector<std::string> names;  // of the last editor, RIGHT1 to RIGHT32
    std::string caption;

    void Opened(window::Window& w) override {
        if (w.ProcedureName() == "RightsEditor") {
            caption = w.Caption();
            names.clear();
            for (int n = 1; n <= rights::kPositions; ++n)
                names.push_back(w.FindUse("RIGHT" + std::to_string(n))->Text());
        }
        inner_.Opened(w);
    }
};

std::vector<std::string> seen;
bool letDisabledThrough = false;
bool insertHiddenByWindow = false;  // the window structure hides INSERT (rights only disable it)

// --- A guarded browse ----------------------------------------------------------------------------

enum Controls { INSERT = 1, DELETE, PRINT, FORCE, CHILD, EXIT };

void ChildWindow() {
    window::Window w("A window above", "fChild");
    FENTU::WINDOWMANAGER wm(w);
    RunWindow("fChild", wm);
}

class GuardedBrowse : public GuardedWindow {
  public:
    explicit GuardedBrowse(window::Window& w)
        : GuardedWindow(w, kName, kList,
                        {{INSERT, 2, RightEffect::Disable},
                         {DELETE, 4, RightEffect::Hide},
                         {PRINT, 7, RightEffect::Disable, /*orSupervisor=*/true}}) {}

  protected:
    int InitWindow() override {
        seen.push_back("opened");
        SetCancelControl(EXIT);
        if (letDisabledThrough) Win().Ctl(INSERT).SetProp(window::prop::AcceptDisabled, 1);
        if (insertHiddenByWindow) Win().Ctl(INSERT).Hide();
        return FENTU::GoOn;
    }
    int PreviewEvent() override {
        if (Event() == window::ev::AlertKey)
            seen.push_back("alert key " + std::to_string(Win().KeyCode()));
        return FENTU::GoOn;
    }
    int TakeAccepted() override {
        if (int rc = WINDOWMANAGER::TakeAccepted()) return rc;
        switch (Field()) {
            case INSERT:
                seen.push_back("insert ran");
                break;
            case FORCE:
                // An accepted event for a control that the user cannot press.
                Win().Post(window::ev::Accepted, INSERT);
                break;
            case CHILD:
                // The rights change while another window is on top.
                rights::Grant(FENTU::Connection(), rights::CurrentUser(), kName, rights::Bit(2));
                ChildWindow();
                break;
        }
        return FENTU::GoOn;
    }
};

void TGuarded() {
    window::Window w("Guarded Browse", "TGuarded");
    w.Add(Kind::Button, INSERT, "?INSERT").SetText("&Insert");
    w.Add(Kind::Button, DELETE, "?DELETE").SetText("&Delete");
    w.Add(Kind::Button, PRINT, "?PRINT").SetText("&Print");
    w.Add(Kind::Button, FORCE, "?FORCE").SetText("Force");
    w.Add(Kind::Button, CHILD, "?CHILD").SetText("Child");
    w.Add(Kind::Button, EXIT, "?EXIT").SetText("E&xit");
    GuardedBrowse wm(w);
    RunWindow("TGuarded", wm);
}

// --- A guarded header form with the insert exception ---------------------------------------------

enum FormControls { TRNO = 1, FORM_OK, FORM_CANCEL };

class GuardedHeaderForm : public GuardedWindow {
  public:
    explicit GuardedHeaderForm(window::Window& w)
        : GuardedWindow(w, "fTestHeader", "Access|||||||||||||||||||||||||||||||", {},
                        /*closeUnseenOnInsert=*/true) {}

  protected:
    int InitFiles() override {
        AddUpdateFile(FENTU::Access(INT4));
        SetOkControl(FORM_OK);
        SetCancelControl(FORM_CANCEL);
        SetCancelAction(CancelAction::Confirm);  // a form's own cancel asks; a closing unseen not
        return FENTU::GoOn;
    }
    void PrimeFields() override {
        seen.push_back("primed " + std::to_string(INT4.Sys) + ", rows " +
                       sql::AsText(FENTU::Connection().Scalar("select count(*) from INTransHdr")));
        WINDOWMANAGER::PrimeFields();
    }
    int TakeWindowEvent() override {
        if (Event() == window::ev::CloseWindow)
            seen.push_back("closing, hidden " + Win().Prop(window::prop::Hide));
        return WINDOWMANAGER::TakeWindowEvent();
    }
};

void fTestHeader() {
    window::Window w("Update Header", "fTestHeader");
    w.Add(Kind::Entry, TRNO, "?INT4:TRNO").SetPicture("@s15").Bind(INT4.TrNo);
    w.Add(Kind::Button, FORM_OK, "?OK").SetText("&OK");
    w.Add(Kind::Button, FORM_CANCEL, "?CANCEL").SetText("Cancel");
    GuardedHeaderForm wm(w);
    RunWindow("fTestHeader", wm);
}

class RightsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        database::Fixture f;
        rights::CreateSchema(f.Conn());
        rights::SetHashStrength(rights::HashStrength::Minimum);
        rights::CreateUser(f.Conn(), "CLERK", "clerk-pw", 1, "STORE");
        rights::CreateUser(f.Conn(), "BOSS", "boss-pw", 3, "STORE");
        FENTU::UseConnection(f.Release());
        FENTU::GLO.CURRENTSITEID = values::CString<11>("S1");
        INT4.Clear();
        seen.clear();
        letDisabledThrough = false;
        insertHiddenByWindow = false;
    }
    void TearDown() override {
        rights::SetCurrentUser("");
        FENTU::CloseConnection();
    }
    void As(std::string_view login, std::string_view rightsName, std::uint32_t mask) {
        rights::SetCurrentUser(login);
        rights::SetMask(FENTU::Connection(), login, rightsName, mask);
    }
};

TEST_F(RightsTest, WithoutAccessTheWindowSaysSoAndAnswersCancelled) {
    struct Case {
        std::function<void()> window;
        std::uint8_t request;
        const char* rightsName;
    };
    for (const Case& c : std::vector<Case>{{TGuarded, 0, "TItemConversion"},
                                           {TGuarded, FENTU::ViewRecord, "TItemConversion"},
                                           {fTestHeader, FENTU::ChangeRecord, "fTestHeader"},
                                           {fTestHeader, FENTU::ViewRecord, "fTestHeader"}}) {
        seen.clear();
        As("CLERK", c.rightsName, 0);
        const auto t = Play(std::string("expect message \"") + kNoAccess + "\"\n", [&] {
            FENTU::GLOBALREQUEST = c.request;
            c.window();
        });
        EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCancelled) << c.rightsName;
        EXPECT_EQ(FENTU::GLOBALREQUEST, 0) << c.rightsName << ": the request was taken";
        EXPECT_TRUE(seen.empty()) << c.rightsName << ": the window never opened";
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0], std::string("message \"Access Restricted\": ") + kNoAccess + " -> OK");
    }
}

TEST_F(RightsTest, AnInsertWithoutAccessPrimesThenClosesUnseenAndAbandonsTheRow) {
    As("CLERK", "fTestHeader", 0);
    Play(std::string("expect message \"") + kNoAccess + "\"\n", [] {
        FENTU::GLOBALREQUEST = FENTU::InsertRecord;
        fTestHeader();
    });
    // Primed (and stored, as a new document is), closed hidden without a question, cancelled.
    EXPECT_EQ(seen, (std::vector<std::string>{"primed 1, rows 1", "closing, hidden 1"}));
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCancelled);
    EXPECT_EQ(sql::AsInt(FENTU::Connection().Scalar("select count(*) from INTransHdr")), 0);

    // With "Access" the same insert opens and can be saved.
    seen.clear();
    As("CLERK", "fTestHeader", 1);
    Play("type INT4:TRNO \"PRD-1\"\npress OK\n", [] {
        FENTU::GLOBALREQUEST = FENTU::InsertRecord;
        fTestHeader();
    });
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCompleted);
    EXPECT_EQ(sql::AsInt(FENTU::Connection().Scalar("select count(*) from INTransHdr")), 1);
}

TEST_F(RightsTest, MissingRightsDisableOrHideTheirControls) {
    struct Case {
        const char* login;
        std::uint32_t mask;
        const char* expectations;
    };
    const std::uint32_t access = rights::Bit(1), change = rights::Bit(3);
    for (const Case& c : std::vector<Case>{
             {"CLERK", access | change,
              "expect disabled INSERT\nexpect hidden DELETE\nexpect disabled PRINT\n"},
             // The supervisor passes the print test without the right, not the others.
             {"BOSS", access | change,
              "expect disabled INSERT\nexpect hidden DELETE\nexpect enabled PRINT\n"},
             {"CLERK", 0xFFFFFFFFu,
              "expect enabled INSERT\nexpect visible DELETE\nexpect enabled PRINT\n"},
         }) {
        As(c.login, kName, c.mask);
        Play(std::string("window \"TGuarded\"\n") + c.expectations + "close\n", TGuarded);
    }
}

TEST(RightsGuard, GapsInTheListKeepTheBitValuesOfTheirPositions) {
    RightsGuard g(kName, kList);
    EXPECT_EQ(g.Position("Print"), 7);
    EXPECT_EQ(g.Position("Price"), 10);
    EXPECT_EQ(g.Position("Preview"), 18);
    EXPECT_EQ(g.Position(""), 0);
    g.SetMask(rights::Bit(1) | 64);
    EXPECT_TRUE(g.HasRight("Print")) << "position 7 is the bit of value 64";
    EXPECT_FALSE(g.HasRight(6));
    EXPECT_FALSE(g.HasRight("Post/Unpost"));
    g.SetMask(512);
    EXPECT_TRUE(g.HasRight("Price"));
}

TEST_F(RightsTest, CtrlF8OpensTheEditorWithTheWindowsFullList) {
    As("BOSS", kName, 0xFFFFFFFFu);
    auto play = harness::ScriptPlay::File(harness::ScriptPath("protocol", "rights-editor.script"));
    EditorWatch watch(play.Display());
    play.Run(TGuarded, &watch);
    const rights::RightNames expected = rights::SplitRightList(kList);
    EXPECT_EQ(watch.names, std::vector<std::string>(expected.begin(), expected.end()));
    ASSERT_EQ(watch.names.size(), 32u);
    EXPECT_EQ(watch.names[6], "Print");
    EXPECT_EQ(watch.names[5], "") << "a gap stays a position of its own";
    EXPECT_NE(watch.caption.find(std::string(kName)), std::string::npos) << watch.caption;
    EXPECT_EQ(seen, (std::vector<std::string>{"opened", "alert key 0"}))
        << "the key code is cleared before the window's own steps see it";
    EXPECT_EQ(rights::RightList(FENTU::Connection(), kName), kList);
}

TEST_F(RightsTest, AnAcceptedEventOfADisabledControlIsIgnored) {
    As("CLERK", kName, rights::Bit(1));
    const std::string script = "expect disabled INSERT\npress FORCE\nclose\n";
    Play(script, TGuarded);
    EXPECT_EQ(seen, (std::vector<std::string>{"opened"}));

    // Property 0x7A19 lets the window take such an event after all.
    seen.clear();
    letDisabledThrough = true;
    Play(script, TGuarded);
    EXPECT_EQ(seen, (std::vector<std::string>{"opened", "insert ran"}));
}

TEST_F(RightsTest, RightsAreReadAgainWhenTheWindowRegainsFocus) {
    As("CLERK", kName, rights::Bit(1));
    Play(R"(expect disabled INSERT
press CHILD
window "fChild"
close
window "TGuarded"
expect enabled INSERT
press INSERT
close
)",
         TGuarded);
    EXPECT_EQ(seen, (std::vector<std::string>{"opened", "insert ran"}));
}

TEST_F(RightsTest, RegainingFocusPutsBackOnlyWhatTheRightsTookAway) {
    // INSERT is hidden by the window and only disabled by the rights: granted while the child
    // window is on top, it is enabled again but stays hidden. DELETE, hidden by the rights,
    // shows once its right is there.
    insertHiddenByWindow = true;
    As("CLERK", kName, rights::Bit(1));
    Play(R"(expect hidden INSERT
expect disabled INSERT
expect hidden DELETE
press CHILD
window "fChild"
close
window "TGuarded"
expect hidden INSERT
expect enabled INSERT
expect hidden DELETE
close
)",
         TGuarded);
    As("CLERK", kName, 0xFFFFFFFFu);
    Play("window \"TGuarded\"\nexpect hidden INSERT\nexpect visible DELETE\nclose\n", TGuarded);
}

}  // namespace
}  // namespace ZEMBRALOKUT
