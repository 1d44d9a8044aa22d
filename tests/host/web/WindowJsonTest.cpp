// The JSON the page renders: every control kind with its state, value through its picture and
// texts through the translator; message boxes; and the page's actions read back.
#include <gtest/gtest.h>

#include <functional>

#include "AllKinds.h"
#include "WebTestSupport.h"
#include "host/web/WindowJson.h"

namespace host::web {
namespace {

using nlohmann::json;
using namespace testing;

// A text without a pair comes back unchanged. "C1" and "Box of 12" are values the form holds as
// data, paired here so that a value sent through the translator by mistake would show up as a
// TRANSLATED text.
std::string Indonesian(std::string_view english) {
    // The transparent std::less<> lets find() take the string_view without making a string first.
    static const std::map<std::string, std::string, std::less<>> pairs = {
        {"&Quantity:", "&Jumlah:"},
        {"Update Component", "Ubah Komponen"},
        {"Lot ID", "ID Lot"},
        {"Cancel", "Batal"},
        {"Lot", "Lot"},
        {"Extra Fields", "Kolom Tambahan"},
        {"C1", "TRANSLATED VALUE"},
        {"Box of 12", "TRANSLATED ENTRY"},
        {"Enter search data and press tab...", "Ketik data pencarian lalu tekan tab..."}};
    const auto it = pairs.find(english);
    return it == pairs.end() ? std::string(english) : it->second;
}

// Gives the writer an empty string to append to and parses the result. Text that is not valid JSON
// makes parse throw, which fails the test.
template <class Write>
json Parsed(Write&& write) {
    std::string text;
    write(text);
    return json::parse(text);
}

// Returns a copy of the first control with the id. A missing one fails the test here and gives an
// empty object.
json ById(const json& window, int id) {
    for (const auto& c : window["controls"])
        if (c["id"] == id) return c;
    ADD_FAILURE() << "no control " << id;
    return json::object();
}

// GoogleTest builds a new fixture for each test, so what one test changes in the form does not
// reach the next.
class WindowJsonTest : public ::testing::Test {
  protected:
    void SetUp() override { form.w.Open(); }
    // Writes the form afresh at each call, as the active window and translated. The result is a
    // copy: JSON taken before a change still shows the form as it was, and several tests compare
    // the two.
    json Shown() {
        return Parsed([&](std::string& out) { AppendWindow(out, form.w, true, Indonesian); });
    }
    AllKinds form;
};

TEST_F(WindowJsonTest, WindowCarriesCaptionProcedureFocusAndEveryControlInOrder) {
    const json w = Shown();
    EXPECT_EQ(w["caption"], "Ubah Komponen");
    EXPECT_EQ(w["procedure"], "fAllKinds");
    EXPECT_EQ(w["active"], true);
    EXPECT_EQ(w["focus"], INT2_QTY);  // the first focusable control
    // This must stop the test when the sizes differ, because the loop below indexes both lists by
    // the same number.
    ASSERT_EQ(w["controls"].size(), form.w.Controls().size());
    for (std::size_t i = 0; i < form.w.Controls().size(); ++i)
        EXPECT_EQ(w["controls"][i]["id"], form.w.Controls()[i]->Id());
}

TEST_F(WindowJsonTest, EachKindShowsItsValueThroughItsPictureAndItsTextTranslated) {
    const json w = Shown();
    struct Case {
        int id;
        const char* kind;
        const char* use;
        const char* text;
        const char* value;  // nullptr: the kind has no shown value
    };
    // The ids and expected values follow the form as AllKinds builds it, so a change there has to
    // be repeated here.
    const Case cases[] = {
        {QTY_PROMPT, "prompt", "INT2:QTY:Prompt", "&Jumlah:", nullptr},
        {INT2_QTY, "entry", "INT2:QTY", "", "1,234.50"},
        {INT2_TRDATE, "entry", "INT2:TRDATE", "", "09-03-2026"},
        // Values are data: never translated, even when a pair matches them.
        {INT2_ITEMID, "entry", "INT2:ITEMID", "", "C1"},
        {INT2_NOTE, "text", "INT2:NOTE", "", ""},
        {TOTAL, "string", "TOTAL", "", "99.50"},
        {METHOD, "option", "METHOD", "Method:", "Use BOM"},
        {INT2_UNITID, "droplist", "INT2:UNITID", "", "Box of 12"},
        {TAB_MAIN, "tab", "", "&General", nullptr},
        {EXTRA, "group", "EXTRA", "Kolom Tambahan", nullptr},
        {CANCEL, "button", "CANCEL", "Batal", nullptr},
        {LOGO, "image", "LOGO", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.use);
        const json j = ById(w, c.id);
        EXPECT_EQ(j["kind"], c.kind);
        EXPECT_EQ(j["use"], c.use);
        EXPECT_EQ(j["text"], c.text);
        // For a kind without a shown value the key must be absent altogether; an empty string, as
        // for the note, counts as a value.
        if (c.value)
            EXPECT_EQ(j["value"], c.value);
        else
            EXPECT_FALSE(j.contains("value"));
    }
    EXPECT_EQ(ById(w, LOGO)["icon"], "CLEAR.GIF");
    EXPECT_EQ(ById(w, LOCATOR)["tip"], "Ketik data pencarian lalu tekan tab...");
    EXPECT_EQ(ById(w, INT2_QTY)["picture"], "@n-21.2");
}

// Checks a control's own flags against what the window makes of them, first for a hidden group and
// then for a tab that is not current.
TEST_F(WindowJsonTest, StatesAreTheControlsOwnAndWhatTheirContainersMakeOfThem) {
    const json w = Shown();
    EXPECT_TRUE(ById(w, INT2_ITEMID)["required"]);
    EXPECT_TRUE(ById(w, INT2_REMARK)["readonly"]);
    EXPECT_TRUE(ById(w, INT2_NOTE)["disabled"]);
    EXPECT_FALSE(ById(w, INT2_NOTE)["enabled"]);
    // A hidden group hides what it holds; its child is not hidden itself.
    EXPECT_TRUE(ById(w, EXTRA)["hidden"]);
    EXPECT_FALSE(ById(w, EXTRA_CODE)["hidden"]);
    EXPECT_FALSE(ById(w, EXTRA_CODE)["visible"]);
    // A control on the tab behind is not visible until its tab is current.
    EXPECT_FALSE(ById(w, INT2_VOLUME)["visible"]);
    EXPECT_EQ(ById(w, SHEET)["current"], TAB_MAIN);
    // The JSON in w was taken before this switch, so the second look needs a new one.
    form.w.Ctl(SHEET).SetCurrentTab(TAB_VOLUME);
    const json after = Shown();
    EXPECT_TRUE(ById(after, INT2_VOLUME)["visible"]);
    EXPECT_EQ(ById(after, SHEET)["current"], TAB_VOLUME);
    EXPECT_TRUE(ById(w, OK)["default"]);
    EXPECT_FALSE(ById(w, CANCEL)["default"]);
}

TEST_F(WindowJsonTest, ChecksRadiosAndDropListsTellWhichIsChosen) {
    json w = Shown();
    EXPECT_TRUE(ById(w, USELOT)["checked"]);
    // The option's value is 2, so of its two radios only the one whose own value is "2" is
    // checked.
    EXPECT_FALSE(ById(w, METHOD_MANUAL)["checked"]);
    EXPECT_TRUE(ById(w, METHOD_BOM)["checked"]);
    EXPECT_EQ(ById(w, METHOD_BOM)["value"], "2");
    EXPECT_EQ(ById(w, INT2_UNITID)["entries"], json::array({"PCS", "Box of 12"}));
    // Entries count from 1, so "Box of 12", the second one, is 2.
    EXPECT_EQ(ById(w, INT2_UNITID)["current"], 2);

    // The controls are bound to these members, so setting them is enough: the next Shown() reads
    // the new values.
    form.useLot = false;
    form.method = 1;
    form.unitID = "KG";  // no entry holds it
    w = Shown();
    EXPECT_FALSE(ById(w, USELOT)["checked"]);
    EXPECT_TRUE(ById(w, METHOD_MANUAL)["checked"]);
    EXPECT_FALSE(ById(w, METHOD_BOM)["checked"]);
    // With no matching entry the current one is 0, yet the value itself is still shown, so the
    // user does not lose sight of it.
    EXPECT_EQ(ById(w, INT2_UNITID)["current"], 0);
    EXPECT_EQ(ById(w, INT2_UNITID)["value"], "KG");
}

TEST_F(WindowJsonTest, ListsCarryColumnsRowsThroughPicturesAndTheCurrentRow) {
    // Rows count from 1 here, so 2 is the row the JSON holds at index 1.
    form.w.Ctl(LIST).SetCurrentRow(2);
    const json list = ById(Shown(), LIST);
    // The column count is asserted because the lines below index up to column 3.
    ASSERT_EQ(list["columns"].size(), 4u);
    const json& icon = list["columns"][0];
    EXPECT_TRUE(icon["icon"]);
    EXPECT_EQ(icon["width"], 20);
    const json& lot = list["columns"][1];
    EXPECT_EQ(lot["header"], "ID Lot");
    EXPECT_EQ(lot["group"], "Lot");
    EXPECT_EQ(lot["sort"], "desc");
    EXPECT_TRUE(lot["resizable"]);
    const json& qty = list["columns"][2];
    EXPECT_EQ(qty["align"], "right");
    EXPECT_EQ(qty["headerAlign"], "left");
    EXPECT_EQ(qty["picture"], "@n-25.4");
    // A column that is not sorted still has the key, with an empty string.
    EXPECT_EQ(qty["sort"], "");
    EXPECT_EQ(list["columns"][3]["group"], "");

    ASSERT_EQ(list["rows"].size(), 3u);
    EXPECT_EQ(list["rows"][0], json::array({"1", "L1", "10.0000", "04-01-2026"}));
    EXPECT_EQ(list["rows"][2], json::array({"0", "L3", "1,234.5000", ""}));
    EXPECT_EQ(list["current"], 2);
}

TEST_F(WindowJsonTest, StackMarksOnlyTheTopWindowActive) {
    // Opened after the fixture's form, so it lies above it and comes last in the stack.
    window::Window lookup("Select Item", "SelectItem");
    lookup.Open();
    // The empty braces are an empty translator, so texts stay as they are; only the order and the
    // active mark matter here.
    const json stack = Parsed([](std::string& out) { AppendStack(out, {}); });
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0]["procedure"], "fAllKinds");
    EXPECT_FALSE(stack[0]["active"]);
    EXPECT_EQ(stack[1]["procedure"], "SelectItem");
    EXPECT_TRUE(stack[1]["active"]);
}

// A key press sends what changed: applied to the stack the page holds, it gives the new one
// exactly, whatever changed between them, and it is a small part of the whole.
TEST_F(WindowJsonTest, ChangesToTheStackThePageHoldsGiveTheNewStackExactly) {
    // Declared outside the cases because one case opens this window and a later one closes it.
    std::unique_ptr<window::Window> lookup;
    // The cases run in order, each on the form as the one before left it, so moving one changes
    // what the later ones start from.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"nothing", [] {}},
        {"the row moved and a value changed",
         [&] {
             form.w.Ctl(LIST).SetCurrentRow(3);
             form.remark = "changed";
         }},
        {"other rows",
         [&] {
             form.w.Ctl(LIST).SetRows({{{"9", "L9", "1", ""}, {}}});
         }},
        {"a control hidden", [&] { form.w.Ctl(INT2_QTY).Hide(); }},
        {"a window opened above",
         [&] {
             lookup = std::make_unique<window::Window>("Select Item", "SelectItem");
             lookup->Open();
         }},
        {"that window closed", [&] { lookup.reset(); }},
    };
    // A layout describes positions in the text it was written with, so text and layout are kept
    // and moved on as a pair.
    std::string beforeText;
    StackLayout before;
    AppendStack(beforeText, Indonesian, &before);
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        change();
        std::string nowText;
        StackLayout now;
        AppendStack(nowText, Indonesian, &now);
        // Written over the one before, the controls that still hold are copied and then not
        // compared again: the changes are the same.
        std::string overText;
        StackLayout over;
        AppendStack(overText, Indonesian, &over, Earlier{beforeText, &before});
        ASSERT_EQ(overText, nowText);
        std::string changes, overChanges;
        AppendStackChanges(changes, beforeText, before, nowText, now);
        AppendStackChanges(overChanges, beforeText, before, overText, over);
        EXPECT_EQ(overChanges, changes);
        // The reply's base has to equal the held seq, or Whole() records a failure; which number
        // they share does not matter.
        const json held = {{"seq", 7}, {"windows", json::parse(beforeText)}};
        const json reply = {{"base", 7}, {"windows", json::parse(changes)}};
        EXPECT_EQ(host::web::testing::Whole(reply, held)["windows"], json::parse(nowText));
        // The limit holds for the opened window too, which goes out whole but has no controls.
        EXPECT_LT(changes.size(), nowText.size() / 2);
        // The new stack becomes the one the page holds, so the next case's changes start from it.
        beforeText = std::move(nowText);
        before = std::move(now);
    }
}

// A stack written over the one before it copies the controls that still hold from it: whatever
// changed, and however (a bound value, another control, the translator, a control made where a
// gone one was), it is the text and the layout of the stack written afresh.
TEST_F(WindowJsonTest, StackWrittenOverTheOneBeforeIsTheStackWrittenAfresh) {
    // The translator below captures this by reference, so one case can change every translated
    // text without touching a control.
    bool translated = true;
    const Translator translate = [&](std::string_view english) {
        return translated ? Indonesian(english) : std::string(english);
    };
    std::unique_ptr<AllKinds> other;
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"nothing", [] {}},
        {"bound values",
         [&] {
             form.qty = values::Decimal::Parse("7.5", 10, 4);
             form.remark = "changed";
             form.total = values::Decimal::Parse("3", 10, 2);
         }},
        {"an option's value", [&] { form.method = 1; }},
        {"a check's and a drop list's values",
         [&] {
             form.useLot = false;
             form.unitID = "BOX";
         }},
        {"a radio's own value", [&] { form.w.Ctl(METHOD_BOM).SetRadioValue("1"); }},
        {"a group shown", [&] { form.w.Ctl(EXTRA).Unhide(); }},
        {"a group disabled", [&] { form.w.Ctl(EXTRA).Disable(); }},
        {"the other tab", [&] { form.w.Ctl(SHEET).SetCurrentTab(TAB_VOLUME); }},
        {"the current tab hidden", [&] { form.w.Ctl(TAB_VOLUME).Hide(); }},
        {"rows taken and given back",
         [&] {
             // The rows are taken out, altered and handed back, so the change happens while the
             // list does not hold them. The cell index counts from 0: cells[1] is the second
             // column.
             auto rows = form.w.Ctl(LIST).TakeRows();
             rows.front().cells[1] = "L7";
             form.w.Ctl(LIST).SetRows(std::move(rows));
         }},
        {"the translator's texts", [&] { translated = false; }},
        {"a text of its own", [&] { form.w.Ctl(OK).SetText("&Save"); }},
        {"a window opened above",
         [&] {
             other = std::make_unique<AllKinds>();
             other->w.Open();
         }},
        {"a window made where the gone one was",
         [&] {
             // The gone window is freed before the new one is made, so the new one may get the
             // same address. Its remark and its hidden quantity differ, so a control copied only
             // because the address matched would give the wrong text.
             other.reset();
             other = std::make_unique<AllKinds>();
             other->remark = "another";
             other->w.Ctl(INT2_QTY).Hide();
             other->w.Open();
         }},
    };
    std::string beforeText;
    StackLayout before;
    AppendStack(beforeText, translate, &before);
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        change();
        std::string fresh;
        StackLayout freshLayout;
        AppendStack(fresh, translate, &freshLayout);
        // This start is 11 characters long, which is where the 11 in the checks below comes from.
        std::string over = "{\"windows\":";  // the stack need not start the text
        StackLayout overLayout;
        AppendStack(over, translate, &overLayout, Earlier{beforeText, &before});
        ASSERT_EQ(over.substr(11), fresh);
        ASSERT_EQ(overLayout.fields.size(), freshLayout.fields.size());
        for (std::size_t i = 0; i < overLayout.fields.size(); ++i) {
            // Field positions must agree without any shift, while the control ends further down
            // lie 11 later: only the latter count from the start of the text.
            EXPECT_EQ(overLayout.fields[i].key, freshLayout.fields[i].key);
            EXPECT_EQ(overLayout.fields[i].begin, freshLayout.fields[i].begin);
            EXPECT_EQ(overLayout.fields[i].end, freshLayout.fields[i].end);
        }
        ASSERT_EQ(overLayout.controls.size(), freshLayout.controls.size());
        for (std::size_t i = 0; i < overLayout.controls.size(); ++i)
            EXPECT_EQ(overLayout.controls[i].end, freshLayout.controls[i].end + 11);
        // The text kept here has the 11 characters in front, so from the second case on the
        // earlier stack does not start at 0 either. The first case copies from one that does.
        beforeText = std::move(over);
        before = std::move(overLayout);
    }
}

TEST(MessageJson, SplitsLinesAndListsTheSetsButtonsWithTheDefault) {
    // The members are the text, the caption, the icon, the set of buttons and the default, in that
    // order.
    const window::MessageBox box{
        "Item's quantity is not enough.|Maximum = 10 PCS", "Warning", window::Icon::Exclamation,
        window::BUTTON_YES | window::BUTTON_NO | window::BUTTON_CANCEL, window::BUTTON_NO};
    const json j = Parsed([&](std::string& out) { AppendMessage(out, box, Indonesian); });
    EXPECT_EQ(j["caption"], "Warning");
    EXPECT_EQ(j["lines"], json::array({"Item's quantity is not enough.", "Maximum = 10 PCS"}));
    EXPECT_EQ(j["icon"], "exclamation");
    // Asserted before the buttons are indexed; the last of the three is Cancel, whose label comes
    // back translated.
    ASSERT_EQ(j["buttons"].size(), 3u);
    EXPECT_EQ(j["buttons"][0]["button"], window::BUTTON_YES);
    EXPECT_EQ(j["buttons"][2]["text"], "Batal");
    EXPECT_EQ(j["default"], window::BUTTON_NO);

    // A default outside the set falls back to the set's first button.
    const json k = Parsed([](std::string& out) {
        AppendMessage(out, {"x", "", window::Icon::None, window::BUTTON_OK, 64}, {});
    });
    EXPECT_EQ(k["default"], window::BUTTON_OK);
}

// An indent of -1 writes everything on one line, false leaves non-ASCII characters unescaped, and
// the replace handler puts U+FFFD for bytes that are not UTF-8, where the default would throw.
std::string Dumped(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// The text is written without a tree; it must be the library's own dump of the object it
// parses to (keys in order, strings escaped alike, numbers alike), whatever the texts hold.
TEST_F(WindowJsonTest, TextIsWhatTheLibraryWouldWriteForTheSameObject) {
    // The library keeps object keys sorted, so the text survives parsing and dumping unchanged
    // only if it was written with sorted keys, no blanks and the same escapes.
    auto same = [](const std::string& text) { EXPECT_EQ(text, Dumped(json::parse(text))); };
    auto compare = [&](const char* what) {
        SCOPED_TRACE(what);
        // The active pass uses the translator and the other an empty one, so two calls cover both
        // flags and both kinds of translator.
        for (const bool active : {true, false}) {
            std::string text;
            AppendWindow(text, form.w, active, active ? Translator(Indonesian) : Translator());
            same(text);
        }
        std::string stack;
        AppendStack(stack, Indonesian);
        same(stack);
    };
    compare("as built");
    form.useLot = false;
    form.method = 1;
    form.unitID = "KG";
    form.w.Ctl(SHEET).SetCurrentTab(TAB_VOLUME);
    form.w.Ctl(LIST).SetCurrentRow(3);
    form.remark = "quote \" back\\slash \x01\b\f\n\r\t\x1f\x7f end";
    form.w.Ctl(QTY_PROMPT).SetText("Jumlah \xc3\xa9 \xe2\x82\xac");
    // These bytes are not valid UTF-8: a stray 0xff, a sequence cut short, a surrogate and an
    // overlong form. The parse would throw if any of them reached the text unreplaced.
    form.w.Ctl(CANCEL).SetText("bad \xff\xc3 utf8 \xed\xa0\x80 \xc0\xaf");
    // Brings the same trouble into the cells: a quote and a line break, a cut sequence, and a
    // letter in the column with a numeric picture.
    form.w.Ctl(LIST).SetRows(
        {{{"1", "L\"1\n", "10", "2026-01-04"}, {}}, {{"2", "\xe2\x82", "x", ""}, {}}});
    compare("changed");
    form.w.Ctl(LIST).ClearRows();
    compare("no rows");
    // The first box has an empty line between two bars and quotes in its text; the second is empty
    // throughout, with no buttons and no default.
    for (const window::MessageBox& box :
         {window::MessageBox{"a|b||c \"q\"", "Cap\xc3\xa9", window::Icon::Question,
                             window::BUTTON_YES | window::BUTTON_NO | window::BUTTON_CANCEL,
                             window::BUTTON_NO},
          window::MessageBox{"", "", window::Icon::None, 0, 0}}) {
        for (const bool stop : {false, true}) {
            std::string text;
            AppendMessage(text, box, Indonesian, stop);
            same(text);
            // The key is there only when stop is asked for; otherwise it is left out, not sent as
            // false.
            EXPECT_EQ(json::parse(text).contains("stop"), stop);
        }
    }
}

TEST(AppendJsonString, EscapesAsTheLibraryAndReplacesWhatIsNotUtf8) {
    // The text with a NUL needs its length of 8 given, as the plain constructor would end at the
    // NUL.
    for (const std::string& text : std::vector<std::string>{
             "", "plain", "\"\\/", std::string("nul \0 in", 8), "\x01\x08\x09\x0a\x0c\x0d\x1f\x7f",
             "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82", "\xff", "cut \xe2\x82",
             "\xc0\xaf overlong", "\xed\xa0\x80 surrogate", "\xc3\xa9\xff\xc3\xa9"}) {
        SCOPED_TRACE(text);
        // The leading "x" shows that the function appends and leaves what the string already
        // holds.
        std::string out = "x";
        AppendJsonString(out, text);
        EXPECT_EQ(out, "x" + Dumped(json(text)));
    }
}

TEST(ReadAction, ReadsEveryActionTheWindowKnows) {
    using window::Act;
    // The number stands for whatever the action counts: an entry, a row, a column or a key code.
    // It stays 0 for actions without one, as the control does for keys and close.
    struct Case {
        const char* json;
        Act act;
        int control;
        int number;
        const char* text;
    };
    // A key may come by name or by code: "ShiftTab" gives 0x100 + 9, which is 265, and code 45
    // comes through as 45.
    const Case cases[] = {
        {R"({"type":"type","control":3,"text":"C2"})", Act::Type, 3, 0, "C2"},
        {R"({"type":"press","control":22})", Act::Press, 22, 0, ""},
        {R"({"type":"choose","control":12,"entry":2})", Act::Choose, 12, 2, ""},
        {R"({"type":"select","control":13,"row":3})", Act::SelectRow, 13, 3, ""},
        {R"({"type":"tab","control":16})", Act::ChangeTab, 16, 0, ""},
        {R"({"type":"key","key":"CtrlF8"})", Act::Key, 0, 631, ""},
        {R"({"type":"key","key":"ShiftTab"})", Act::Key, 0, 0x100 + 9, ""},
        {R"({"type":"key","code":45})", Act::Key, 0, 45, ""},
        {R"({"type":"header","control":13,"column":2})", Act::Header, 13, 2, ""},
        {R"({"type":"close"})", Act::Close, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new action for each case, so no field can be left over from the one before.
        window::Action a;
        ASSERT_EQ(ReadAction(json::parse(c.json), a), std::nullopt);
        EXPECT_EQ(a.act, c.act);
        EXPECT_EQ(a.control, c.control);
        EXPECT_EQ(a.number, c.number);
        EXPECT_EQ(a.text, c.text);
    }
}

TEST(ReadAction, RefusesMalformedActionsAndLeavesTheOutputAlone) {
    // In order: not an object, no type, an unknown type, no text, no control, a control that is a
    // string, a negative control, no entry, an unknown key name, and neither key nor code.
    for (const char* bad :
         {R"([1])", R"({"control":3})", R"({"type":"fly"})", R"({"type":"type","control":3})",
          R"({"type":"press"})", R"({"type":"press","control":"3"})",
          R"({"type":"press","control":-1})", R"({"type":"choose","control":3})",
          R"({"type":"key","key":"Hyper"})", R"({"type":"key"})"}) {
        SCOPED_TRACE(bad);
        // Starts with values none of the inputs carry, so a partial write shows. The choose
        // without an entry has a usable control 3, for example, and 77 must still be there
        // afterwards.
        window::Action a{window::Act::Press, 77, "kept", 5};
        EXPECT_NE(ReadAction(json::parse(bad), a), std::nullopt);
        EXPECT_EQ(a.control, 77);
        EXPECT_EQ(a.text, "kept");
    }
}

}  // namespace
}  // namespace host::web
