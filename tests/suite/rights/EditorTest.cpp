// The rights editor as a guarded window opens it (Ctrl+F8 -> ds_SetAccess) under window scripts:
// who may open it, what it shows for the 32 positions, and what OK, Cancel and closing store.
#include "RightsFixture.h"
#include "platform/window/Window.h"
#include "suite/fentu/Globals.h"
#include "suite/rights/RightsEditor.h"

namespace rights::testing {
namespace {

// Positions 1 to 18 with 6 and 11 empty.
const std::string kBrowseList =
    "Access|Insert|Change|Delete|View||Print|Reprint|Void|Approve||Renumber|Export|Import|Filter|"
    "Sort|Restrict ChangeNo|Post||||||||||||||";

// Scripts play against three users: ANA, whose mask is 33 (1 + 32), BOSS without a mask, and the
// inactive GONE. The tests count on ANA being row 1 of the user list and BOSS row 2.
class EditorTest : public RightsTest {
  protected:
    void SetUp() override {
        RightsTest::SetUp();
        CreateUser(Conn(), "ANA", "pw", 1, "CLERKS");
        // BOSS is granted nothing, so being let into the editor cannot come from a mask.
        CreateUser(Conn(), "BOSS", "pw", 3, "SUPERVISORS");
        CreateUser(Conn(), "GONE", "pw", 2, "");
        SetActive(Conn(), "GONE", false);
        // Position 6 is empty now; its bit comes from an earlier list and must survive editing.
        Grant(Conn(), "ANA", "TItemConversion", Bit(1) | Bit(6));
    }

    // A guarded browse as the module writes it: Ctrl+F8 hands its list to ds_SetAccess.
    void RunGuardedWindow() {
        window::Window w("Item Conversion", "TProduction");
        w.Add(window::Kind::Button, 1, "?CLOSE").SetText("Close");
        // The key has to be alerted for the loop below to receive it as an AlertKey event.
        w.Alert(window::key::CtrlF8);
        w.Open();
        for (window::Event e = w.Accept(); e.number != window::ev::None; e = w.Accept()) {
            if (e.number == window::ev::AlertKey && e.keyCode == window::key::CtrlF8) {
                // The call returns once the editor, or the refusal message, has been closed. Until
                // then this loop stands still, and the browse regains the focus afterwards.
                ds_SetAccess(kBrowseList, "TItemConversion", FENTU::AppNumQueue.Get());
                // Clears the key code so that the handled Ctrl+F8 is not taken for a new key
                // press.
                w.SetKeyCode(0);
            }
            if (e.number == window::ev::GainFocus) ++gainedFocus;
        }
    }
    // Counts the returns of the focus. Opening the browse must not add to it, as one visit to the
    // editor is expected to give exactly 1.
    int gainedFocus = 0;
};

TEST_F(EditorTest, ASupervisorGrantsAPositionWithCtrlF8AndOK) {
    // The login was created as BOSS, so this also shows that letter case does not matter when
    // signing in.
    SetCurrentUser("boss");
    // The stored mask 97 is 1 + 32 + 64: positions 1 and 6 as before and the newly granted 7.
    // Position 6 stays although its check box is disabled.
    const auto transcript = RunScript(R"(window "TProduction"
key CtrlF8
window "RightsEditor"
expect rows USERS 2                 # the inactive user is not offered
expect row USERS 1 "ANA|1|CLERKS"
expect row USERS 2 "BOSS|3|SUPERVISORS"
expect USERS "ANA|1|CLERKS"         # the first user is chosen
expect RIGHT1 1
expect RIGHT7 0
expect disabled RIGHT6              # empty positions cannot be granted
expect disabled RIGHT11
expect disabled RIGHT32
expect enabled RIGHT7
press RIGHT7
expect RIGHT7 1
press OK
window "TProduction"
close
check sql "select Mask from SEC_Rights where Login = 'ANA' and RightsName = 'TItemConversion'" 97
)",
                                      [&] { RunGuardedWindow(); });
    EXPECT_TRUE(Has(transcript, "open \"Access Rights: TItemConversion\" (RightsEditor)"));
    EXPECT_TRUE(Has(transcript, "close \"Access Rights: TItemConversion\" (RightsEditor)"));
    EXPECT_EQ(gainedFocus, 1) << "the browse re-reads its rights when the editor closes";
    SetCurrentUser("ANA");
    // Reads the result the way a window does, as the signed-in ANA, rather than from the table.
    EXPECT_EQ(ds_Allowed("TItemConversion", 0, 0), Bit(1) | Bit(6) | Bit(7));
    // The list handed to ds_SetAccess is now stored under the rights name, so a later call may
    // leave it empty.
    EXPECT_EQ(RightList(Conn(), "TItemConversion"), kBrowseList);
}

TEST_F(EditorTest, OKStoresTheChangesOfEveryUserChosen) {
    SetCurrentUser("BOSS");
    // The editor opens on ANA, so the script first moves to BOSS. Choices are held per user while
    // the selection moves back and forth, and a single OK writes them for both.
    RunScript(R"(select USERS 2
expect RIGHT1 0
press RIGHT2
press RIGHT17
select USERS 1
expect RIGHT2 0                     # ANA's own positions again
expect RIGHT1 1
press RIGHT1                        # revoke ANA's Access
select USERS 2
expect RIGHT2 1                     # BOSS's unsaved choice is still there
press OK
)",
              [] { ds_SetAccess(kBrowseList, "TItemConversion", 0); });
    EXPECT_EQ(StoredMask(Conn(), "BOSS", "TItemConversion"), Bit(2) | Bit(17));
    // ANA had 33; revoking position 1 takes away 1 and leaves 32, the bit of the unnamed position
    // 6.
    EXPECT_EQ(StoredMask(Conn(), "ANA", "TItemConversion"), Bit(6));
}

TEST_F(EditorTest, CancelAndClosingStoreNothing) {
    SetCurrentUser("BOSS");
    // Before leaving, each pass has a grant and a revoke pending for ANA and a grant for BOSS. As
    // nothing is stored, the next pass starts from the same masks.
    for (const char* leave : {"press CANCEL", "close", "key Esc"}) {
        RunScript(std::string("press RIGHT7\npress RIGHT1\nselect USERS 2\npress RIGHT3\n") +
                      leave + "\n",
                  [] { ds_SetAccess(kBrowseList, "TItemConversion", 0); });
        EXPECT_EQ(StoredMask(Conn(), "ANA", "TItemConversion"), Bit(1) | Bit(6)) << leave;
        EXPECT_EQ(StoredMask(Conn(), "BOSS", "TItemConversion"), 0u) << leave;
    }
}

TEST_F(EditorTest, OthersGetTheAccessRestrictedMessageInsteadOfTheEditor) {
    // In order: an active user of level 1, nobody signed in, an inactive user, and a login that
    // does not exist.
    for (const char* login : {"ANA", "", "GONE", "NOBODY"}) {
        SetCurrentUser(login);
        const auto transcript = RunScript(R"(window "TProduction"
key CtrlF8
expect message "You have no access to this window."
answer OK
close
)",
                                          [&] { RunGuardedWindow(); });
        EXPECT_TRUE(Has(transcript,
                        "message \"Access Restricted\": You have no access to this window. -> OK"))
            << login;
        // The message alone would not prove that the editor stayed shut, so the whole transcript
        // is searched for its name.
        for (const auto& line : transcript)
            EXPECT_EQ(line.find("RightsEditor"), std::string::npos) << login << ": " << line;
    }
    EXPECT_EQ(StoredMask(Conn(), "ANA", "TItemConversion"), Bit(1) | Bit(6));
    EXPECT_EQ(RightList(Conn(), "TItemConversion"), "") << "a refused call stores nothing";
}

TEST_F(EditorTest, ThePositionsAreNamedByTheWindowsList) {
    // The font is set before the editor is built, as the window's properties are read here without
    // running it.
    ds_SetDefaultFont("Tahoma", 10, 700, 0, 0, 0, 0, 0);
    RightsEditor editor(Conn(), "Access|Print & Mail||Count", "TStockTake");
    window::Window& w = editor.Win();
    EXPECT_EQ(w.Caption(), "Access Rights: TStockTake");
    EXPECT_EQ(w.Prop(window::prop::FontName), "Tahoma");
    EXPECT_EQ(w.PropInt(window::prop::FontSize), 10);
    EXPECT_EQ(w.PropInt(window::prop::FontStyle), 700);
    // An ampersand in a control's text marks the hot key, so the text is compared through
    // WithoutHotKey, which has to give back the ampersand that belongs to the name.
    EXPECT_EQ(window::WithoutHotKey(w.Ctl(RightsEditor::RIGHT1 + 1).Text()), "Print & Mail");
    EXPECT_EQ(w.Ctl(RightsEditor::RIGHT1 + 2).Text(), "");
    EXPECT_FALSE(w.IsEnabled(RightsEditor::RIGHT1 + 2));

    RightsEditor browse(Conn(), kBrowseList, "TItemConversion");
    // Positions count from 1 while list indexes and control offsets count from 0: position 7 is
    // index 6 and control RIGHT1 + 6.
    for (int n = 1; n <= kPositions; ++n) {
        const std::string name = SplitRightList(kBrowseList)[static_cast<std::size_t>(n - 1)];
        const window::Control& check = browse.Win().Ctl(RightsEditor::RIGHT1 + n - 1);
        EXPECT_EQ(check.Text(), name) << n;
        EXPECT_EQ(check.UseName(), "RIGHT" + std::to_string(n));
        EXPECT_EQ(browse.Win().IsEnabled(check.Id()), !name.empty()) << n;
    }
    // The loop takes its expected names from SplitRightList and would not notice a shift made
    // there; this literal would.
    EXPECT_EQ(browse.Win().Ctl(RightsEditor::RIGHT1 + 6).Text(), "Print");
}

TEST_F(EditorTest, AnEmptyListShowsTheListHandedInLast) {
    // The list must be stored beforehand, since the call below passes an empty one and the editor
    // falls back on it.
    SaveRightList(Conn(), "TItemConversion", kBrowseList);
    SetCurrentUser("BOSS");
    RunScript("expect disabled RIGHT6\nexpect enabled RIGHT7\nexpect disabled RIGHT19\nclose\n",
              [] { ds_SetAccess("", "TItemConversion", 0); });
    // The empty argument must not replace the stored list.
    EXPECT_EQ(RightList(Conn(), "TItemConversion"), kBrowseList);
}

TEST_F(EditorTest, BitsChangedElsewhereWhileTheEditorIsOpenAreKept) {
    RightsEditor editor(Conn(), kBrowseList, "TItemConversion");
    Grant(Conn(), "ANA", "TItemConversion", Bit(3));  // another supervisor, meanwhile
    // Expected is 1 + 4 + 32 + 64 = 101. Saving a mask read before the other grant, plus position
    // 7, would write 97 and lose position 3.
    RunScript("press RIGHT7\npress OK\n", [&] { EXPECT_TRUE(editor.Run()); });
    EXPECT_EQ(StoredMask(Conn(), "ANA", "TItemConversion"), Bit(1) | Bit(3) | Bit(6) | Bit(7));
}

TEST_F(EditorTest, SecwinMessageShowsTheMessageOfTheKey) {
    const auto transcript = RunScript(R"(expect message "You have no access to this window."
expect message "NoSuchKey"
)",
                                      [] {
                                          // A known key brings its own title and text. An unknown
                                          // key is shown as the text itself under a general title,
                                          // so a mistyped key still gives a visible message.
                                          ds_SecwinMessage("AccessRestricted");
                                          ds_SecwinMessage("NoSuchKey");
                                      });
    EXPECT_EQ(transcript, (std::vector<std::string>{
                              "message \"Access Restricted\": You have no access to this window. "
                              "-> OK",
                              "message \"Access Rights\": NoSuchKey -> OK"}));
}

}  // namespace
}  // namespace rights::testing
