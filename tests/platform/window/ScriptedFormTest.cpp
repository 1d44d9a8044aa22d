// The test form driven by window scripts: typing through pictures, the accept-all pass, refused
// steps with their line numbers, alert keys, message boxes and the order of posted events.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestForm.h"

namespace window::testing {
namespace {

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The events logged from the first one equal to `from`, up to `count` of them.
std::vector<std::string> From(const std::vector<std::string>& log, const std::string& from,
                              std::size_t count) {
    auto it = std::find(log.begin(), log.end(), from);
    std::vector<std::string> out;
    for (; it != log.end() && out.size() < count; ++it) out.push_back(*it);
    return out;
}

TEST(ScriptedForm, TypingParsesThroughThePictureIntoTheBoundFields) {
    TestForm f;
    f.Run(R"(window "Update Component"      # the caption
type INT2:QTY "1,234.567"
type int2:trdate "04-01-2026"
type INT2:QTY "abc"                  # refused: the field keeps its value
expect INT2:QTY 1234.57
expect INT2:QTY "1,234.57"
expect INT2:TRDATE "04-01-2026"
expect int2:qty:prompt "Quantity:"
close)");
    EXPECT_EQ(f.line.QTY.ToString(), "1234.5700");
    EXPECT_EQ(f.line.TrDate, values::Date::FromYmd(2026, 1, 4));
    EXPECT_TRUE(Has(f.transcript, "refused INT2:QTY: \"abc\" is not a number for @n-21.2"));
    // The refused text gives no Accepted: one per accepted typing.
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "Accepted INT2:QTY"), 1);
    EXPECT_EQ(f.transcript.front(), "open \"Update Component\" (fTestComponent)");
    EXPECT_EQ(f.transcript.back(), "close \"Update Component\" (fTestComponent)");
}

// A text longer than its field keeps what fits, never half a character, and the user is told.
TEST(ScriptedForm, ATypedTextLongerThanItsFieldIsCutBetweenCharactersWithAWord) {
    TestForm f;
    const std::string fits(29, 'K');  // the field holds 30 bytes: "é" would take the 30th and 31st
    f.Run("type INT2:ITEMID \"" + fits +
          "\xC3\xA9\"\n"
          "expect message \"The text is longer than the field holds; only \\\"" +
          fits +
          "\\\" was kept.\"\n"
          "answer OK\n"
          "type INT2:ITEMID \"SHORT\"\n"
          "close\n");
    EXPECT_EQ(f.line.ItemID.View(), "SHORT");
    EXPECT_TRUE(Has(f.transcript,
                    "message \"Text cut\": The text is longer than the field holds; "
                    "only \"" +
                        fits + "\" was kept. -> OK"))
        << ::testing::PrintToString(f.transcript);
}

TEST(ScriptedForm, FocusMovesBeforeTheTypedValueArrives) {
    // A form keeps the value it had when the field was entered (to restore it on a refusal), so
    // ev::Selected must come while the field still holds its old value.
    TestForm f;
    f.line.ItemID = "OLD";
    f.Run("type INT2:ITEMID \"C1\"\nclose\n");
    EXPECT_EQ(From(f.log, "Selected INT2:ITEMID (OLD)", 2),
              (std::vector<std::string>{"Selected INT2:ITEMID (OLD)", "Accepted INT2:ITEMID"}));
    EXPECT_EQ(f.line.ItemID.View(), "C1");
}

TEST(ScriptedForm, AcceptAllPassStopsAtAnEmptyRequiredFieldThenCompletes) {
    TestForm f;
    f.Run(R"(type INT2:QTY "5"
press OK
expect INT2:ITEMID ""
type INT2:ITEMID "C1"
press OK
)");
    // First pass: the fields before the empty required one are accepted with 0x7C9A set, then the
    // pass ends on the required field: selected, property cleared, refusal reported.
    EXPECT_EQ(From(f.log, "Selected OK (OK)", 4),
              (std::vector<std::string>{"Selected OK (OK)", "Accepted INT2:QTY pass",
                                        "Accepted INT2:TRDATE pass", "Selected INT2:ITEMID ()"}));
    EXPECT_TRUE(Has(f.transcript, "refused INT2:ITEMID: a value is required"));
    // Second pass: every enabled, non-skipped field in tab order, the one on the tab behind
    // included; the disabled price and the skipped remark are left out. Completed comes after.
    auto second = From(f.log, "Accepted INT2:ITEMID", 8);
    second.erase(second.begin(), second.begin() + 2);  // the typing and the press
    EXPECT_EQ(second,
              (std::vector<std::string>{"Accepted INT2:QTY pass", "Accepted INT2:TRDATE pass",
                                        "Accepted INT2:ITEMID pass", "Accepted INT2:UNITID pass",
                                        "Accepted INT2:VOLUME pass", "Completed OK"}));
    EXPECT_TRUE(f.saved);
    EXPECT_EQ(f.w.PropInt(prop::AcceptAllPass), 0);
}

TEST(ScriptedForm, RequiredFieldOnATabBehindIsBroughtForward) {
    TestForm f;
    f.w.Ctl(INT2_ITEMID).SetProp(prop::Required, 0);
    f.w.Ctl(INT2_VOLUME).SetProp(prop::Required, 1);
    f.Run(R"(type INT2:ITEMID "C1"
press OK
expect visible INT2:VOLUME
expect SHEET "Volume"
type INT2:VOLUME "0.25"
press OK
)");
    EXPECT_TRUE(Has(f.log, "Selected INT2:VOLUME (0.0000)"));
    EXPECT_TRUE(f.saved);
    EXPECT_EQ(f.line.Volume.ToString(), "0.2500");
}

TEST(ScriptedForm, AFieldRefusingDuringThePassEndsIt) {
    TestForm f;
    f.line.QTY = 6000;
    f.Run(R"(type INT2:ITEMID "C1"
press OK
expect message "Item's quantity in this location is not enough.|Maximum available quantity = 5,000 PCS"
answer OK
expect INT2:QTY 0
close
)");
    EXPECT_EQ(From(f.log, "Accepted INT2:QTY pass", 2),
              (std::vector<std::string>{"Accepted INT2:QTY pass", "Selected INT2:QTY (0.00)"}));
    EXPECT_FALSE(Has(f.log, "Accepted INT2:TRDATE pass"));
    EXPECT_FALSE(f.saved);
    EXPECT_TRUE(Has(f.transcript,
                    "message \"Warning\": Item's quantity in this location is not enough.|Maximum "
                    "available quantity = 5,000 PCS -> OK"));
}

TEST(ScriptedForm, StepsThatCannotBeCarriedOutStopWithTheirLine) {
    struct Case {
        const char* script;
        int line;
        const char* why;
    };
    const Case cases[] = {
        {"type INT2:QTY \"1\"\n\n# a comment\npress CHGQT\nclose\n", 4, "CHGQT is disabled"},
        {"type INT2:PRICE \"1\"\n", 1, "INT2:PRICE is disabled"},
        {"type INT2:VOLUME \"1\"\n", 1, "INT2:VOLUME is hidden"},  // its tab is behind
        {"press INT2:NOSUCH\n", 1, "has no control INT2:NOSUCH"},
        {"press INT2:QTY\n", 1, "INT2:QTY is an entry, not a button"},
        {"type INT2:REMARK \"x\"\n", 1, "INT2:REMARK is read-only"},
        {"select LIST 4\n", 1, "LIST has 3 rows, not row 4"},
        {"choose INT2:UNITID \"Crate\"\n", 1,
         "INT2:UNITID has no entry \"Crate\" (it has \"PCS\", \"Box of 12\", \"KG\")"},
        {"tab \"Prices\"\n", 1, "has no tab \"Prices\""},
        {"window \"Select Item\"\n", 1,
         "window \"Select Item\" expected, but window \"Update Component\" (fTestComponent) "
         "waits for input"},
        {"expect INT2:QTY 1\n", 1, "INT2:QTY shows \"0.00\", expected 1"},
        {"expect enabled CHGQT\n", 1, "CHGQT is not enabled"},
        {"expect rows LIST 2\n", 1, "LIST has 3 rows, expected 2"},
        {"answer OK\n", 1, "no message box is showing"},
        {"type INT2:QTY \"6000\"\npress CANCEL\n", 2,
         "unexpected message box \"Warning\": Item's quantity in this location is not "
         "enough.|Maximum available quantity = 5,000 PCS"},
        {"press ASK\nexpect message \"Delete it?\"\n", 2,
         "the message box shows \"Delete this line?\", expected \"Delete it?\""},
        {"press ASK\nanswer Cancel\n", 2, "the message box has no button Cancel"},
    };
    for (const Case& c : cases) {
        TestForm f;
        try {
            f.Run(c.script);
            ADD_FAILURE() << "ran through: " << c.script;
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.Line(), c.line) << c.script << e.what();
            const std::string what = e.what();
            EXPECT_EQ(what.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.why), std::string::npos) << what;
            EXPECT_EQ(f.transcript.back(), "script stopped: " + what);
        }
        EXPECT_FALSE(f.w.IsOpen());
        EXPECT_TRUE(OpenWindows().empty());
    }
}

TEST(ScriptedForm, ScriptEndingWhileTheWindowWaitsStopsTheRun) {
    TestForm f;
    try {
        f.Run("type INT2:QTY \"1\"\n# nothing more\n");
        FAIL();
    } catch (const ScriptError& e) {
        EXPECT_STREQ(e.what(),
                     "script ended while window \"Update Component\" (fTestComponent) waits for "
                     "input (after line 2)");
    }
}

TEST(ScriptedForm, AlertedCtrlF8ArrivesAsEvent15WithKeyCode631) {
    TestForm f;
    f.w.Alert(key::CtrlF8);
    f.Run("key CtrlF8\nkey CtrlF9\nclose\n");
    EXPECT_TRUE(Has(f.log, "AlertKey 631"));
    EXPECT_EQ(ev::AlertKey, 15);
    // An unalerted key without a meaning on the window gives no event at all.
    EXPECT_EQ(std::count_if(f.log.begin(), f.log.end(),
                            [](const std::string& e) { return e.rfind("AlertKey", 0) == 0; }),
              1);
}

TEST(ScriptedForm, KeysOnTheWindow) {
    TestForm f;
    f.w.Ctl(INT2_ITEMID).SetProp(prop::Required, 0);
    f.w.Ctl(LIST).Alert(key::Insert);
    f.Run(R"(select LIST 1
key Down
key Down
key Down
key Insert
key Enter
expect LIST "L3|1,234.5000|"
type INT2:QTY "3"
key Tab
key Enter
)");
    // Down moves the row and stops at the last; Insert is the list's alert; Enter on the list
    // accepts it; Tab moves the focus; Enter elsewhere presses the default button (the pass).
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "NewSelection LIST"), 3);
    EXPECT_EQ(From(f.log, "AlertKey 45", 2),
              (std::vector<std::string>{"AlertKey 45", "Accepted LIST"}));
    EXPECT_EQ(From(f.log, "Accepted INT2:QTY", 3),
              (std::vector<std::string>{"Accepted INT2:QTY", "Selected INT2:TRDATE ()",
                                        "Selected OK (OK)"}));
    EXPECT_TRUE(f.saved);
}

TEST(ScriptedForm, MessageBoxAnswersComeBackAndAreRecorded) {
    TestForm f;
    f.Run(R"(press ASK
expect message "Delete this line?"
answer Yes
press ASK
expect message "Delete this line?"   # no answer: the default button
close
)");
    EXPECT_EQ(From(f.log, "answer Yes", 3),
              (std::vector<std::string>{"answer Yes", "Accepted ASK", "answer No"}));
    EXPECT_TRUE(Has(f.transcript, "message \"Confirm\": Delete this line? -> Yes"));
    EXPECT_TRUE(Has(f.transcript, "message \"Confirm\": Delete this line? -> No"));
}

TEST(ScriptedForm, PostedEventsComeBeforeTheUsersActions) {
    TestForm f;
    f.w.Post(ev::RefreshLists);
    f.w.Post(ev::RefreshMarked, LIST);
    f.Run("type INT2:TRDATE \"01-01-2026\"\nclose\n");
    EXPECT_EQ(std::vector<std::string>(f.log.begin(), f.log.begin() + 5),
              (std::vector<std::string>{"Event 515 window", "Event 1023 window", "Event 561 LIST",
                                        "Selected INT2:TRDATE ()", "Accepted INT2:TRDATE"}));
    EXPECT_EQ(f.log.back(), "Event 513 window");
}

TEST(ScriptedForm, ChoosingSelectingAndChangingTabs) {
    TestForm f;
    f.Run(R"(choose INT2:UNITID "box of 12"
expect INT2:UNITID "Box of 12"
select LIST 2
expect LIST "L2|2.5000|01-02-2026"
expect row LIST 3 "L3|1,234.5000|"
expect rows LIST 3
tab "Volume"
expect hidden INT2:QTY
type INT2:VOLUME "1.5"
tab "General"
expect visible INT2:QTY
expect readonly INT2:REMARK
close
)");
    EXPECT_EQ(f.line.UnitID.View(), "BOX");
    EXPECT_EQ(From(f.log, "Selected INT2:UNITID ()", 3),
              (std::vector<std::string>{"Selected INT2:UNITID ()", "NewSelection INT2:UNITID",
                                        "Accepted INT2:UNITID"}));
    EXPECT_TRUE(Has(f.log, "NewSelection LIST"));
    EXPECT_EQ(f.w.Ctl(LIST).CurrentRow(), 2);
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "NewSelection SHEET"), 2);
    EXPECT_EQ(f.line.Volume.ToString(), "1.5000");
}

TEST(ScriptedForm, CloseRequestTheFormTurnsDownKeepsItOpen) {
    TestForm f;
    f.closeRefusals = 1;
    f.Run("close\nexpect INT2:QTY 0\nkey Esc\n");
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "Event 513 window"), 2);
    EXPECT_FALSE(f.w.IsOpen());
}

TEST(ScriptedForm, ATabStepPicksTheVisibleOfTwoTabsWithOneText) {
    TestForm f;
    constexpr int kSecondVolume = 900;
    f.w.Find(TAB_VOLUME)->SetProp(prop::Hide, 1);
    f.w.Add(Kind::Tab, kSecondVolume, {}, SHEET).SetText("Volume");
    f.Run("tab \"Volume\"\nclose\n");
    EXPECT_EQ(f.w.Find(SHEET)->CurrentTab(), kSecondVolume);
}

}  // namespace
}  // namespace window::testing
