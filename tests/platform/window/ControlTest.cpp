// Controls and windows without a display: list formats, list and drop-list contents, tabs and
// groups hiding their children, keys by name.
#include <gtest/gtest.h>

#include "platform/window/Window.h"

namespace window {
namespace {

TEST(ListFormat, ReadsColumnsGroupsAndPictures) {
    // A location list: plain columns, a group of number columns under "Quantity", an icon column.
    const auto cols = ParseListFormat(
        "44L(2)|M~Location ID~@s10@[45R(2)|M~On Hand~C(4)@n-25.4@45R(2)|M~In SO~C(4)@n-25.4@]|M~"
        "Quantity~40L(2)|M~Unit~@s10@10L(2)|FI~A~@n-7@75D(12)|M~COGS~R(4)@n-21.2@");
    ASSERT_EQ(cols.size(), 6u);
    EXPECT_EQ(cols[0].header, "Location ID");
    EXPECT_EQ(cols[0].width, 44);
    EXPECT_EQ(cols[0].picture->Text(), "@s10");
    EXPECT_TRUE(cols[0].resizable);
    EXPECT_EQ(cols[1].header, "On Hand");
    EXPECT_EQ(cols[1].align, Align::Right);
    EXPECT_EQ(cols[1].headerAlign, Align::Center);
    EXPECT_EQ(cols[1].group, "Quantity");
    EXPECT_EQ(cols[2].group, "Quantity");
    EXPECT_EQ(cols[3].group, "");
    EXPECT_EQ(cols[3].header, "Unit");
    EXPECT_TRUE(cols[4].icon);
    EXPECT_FALSE(cols[3].icon);
    EXPECT_EQ(cols[5].align, Align::Decimal);
    EXPECT_EQ(cols[5].picture->Text(), "@n-21.2");

    for (const char* bad :
         {"L(2)~X~@s5@", "20X~X~@s5@", "20L~X@s5@", "20L~X~@s5", "[20L~X~@s5@", "20L~X~@q5@"})
        EXPECT_THROW(ParseListFormat(bad), std::invalid_argument) << bad;
}

TEST(ListControl, ShowsRowsThroughColumnPicturesAndKeepsPosition) {
    Window w("Lots", "TLots");
    Control& list = w.Add(Kind::List, 1, "?LIST");
    list.SetFormat("63L(2)|M~Lot ID~@s30@75R(2)|M~Qty~L@n-25.4@45L(2)|M~Expired~@d6-@");
    list.SetRows({{{"L1", "10", "2026-01-04"}, {}}, {{"L2", "1234.5", ""}, {}}});
    EXPECT_EQ(list.RowText(1), "L1|10.0000|04-01-2026");
    EXPECT_EQ(list.RowText(2), "L2|1,234.5000|");
    // A quantity format switch changes what is shown, not the rows.
    list.SetColumnPicture(2, "@n-21.2");
    EXPECT_EQ(list.CellText(2, 2), "1,234.50");
    list.SetSortMark(2, SortMark::Descending);
    list.SetSortMark(1, SortMark::Ascending);
    EXPECT_EQ(list.Columns()[0].sort, SortMark::Ascending);
    EXPECT_EQ(list.Columns()[1].sort, SortMark::None);

    // A cell read without its copy is the cell shown, whatever its picture does.
    list.SetFormat("20L(2)|M~Lot ID~@s4@20L(2)|M~Qty~L@n-21.2@20L(2)|M~Note~20L(2)|I~Icon~");
    list.SetRows({{{"L1234567", "1234.5", "free text", "2"}, {}},
                  {{"\xc3\xa9t\xc3\xa9", "", "", ""}, {}},
                  {{"L2"}, {}}});
    std::string scratch;
    for (int r = 1; r <= list.RowCount(); ++r)
        for (int c = 1; c <= 5; ++c)
            EXPECT_EQ(list.CellView(r, c, scratch), list.CellText(r, c)) << r << "," << c;
    EXPECT_EQ(list.CellView(1, 1, scratch), "L123");
    EXPECT_EQ(list.CellView(2, 1, scratch), "\xc3\xa9t");
    list.SetFormat("63L(2)|M~Lot ID~@s30@75R(2)|M~Qty~L@n-25.4@45L(2)|M~Expired~@d6-@");
    list.SetRows({{{"L1", "10", "2026-01-04"}, {}}, {{"L2", "1234.5", ""}, {}}});
    list.SetColumnPicture(2, "@n-21.2");

    list.SetCurrentRow(2);
    EXPECT_EQ(list.DisplayText(), "L2|1,234.50|");
    list.SetRows({{{"L9", "1", ""}, {}}});  // refilled with fewer rows
    EXPECT_EQ(list.CurrentRow(), 1);
    list.ClearRows();
    EXPECT_EQ(list.CurrentRow(), 0);
    EXPECT_EQ(list.DisplayText(), "");
}

TEST(Window, TabsAndGroupsHideAndDisableTheirChildren) {
    Window w("Form", "fForm");
    w.Add(Kind::Sheet, 1);
    w.Add(Kind::Tab, 2, {}, 1).SetText("&General");
    w.Add(Kind::Tab, 3, {}, 1).SetText("Extra Fields");
    w.Add(Kind::Group, 4, {}, 2).SetText("Qty");
    w.Add(Kind::Entry, 5, "INT2:QTY", 4);
    w.Add(Kind::Entry, 6, "INT2:STRING1", 3);

    EXPECT_EQ(w.Ctl(1).CurrentTab(), 2);  // the first tab until another is chosen
    EXPECT_TRUE(w.IsVisible(5));
    EXPECT_FALSE(w.IsVisible(6));
    EXPECT_TRUE(w.IsVisible(3));  // the tab's header shows, its contents do not
    w.Ctl(1).SetCurrentTab(3);
    EXPECT_FALSE(w.IsVisible(5));
    EXPECT_TRUE(w.IsVisible(6));
    w.Ctl(3).Hide();  // hiding the current tab brings the first shown one forward
    EXPECT_EQ(w.Ctl(1).CurrentTab(), 2);
    EXPECT_TRUE(w.IsVisible(5));

    w.Ctl(4).Hide();
    EXPECT_FALSE(w.IsVisible(5));
    w.Ctl(4).Unhide().Disable();
    EXPECT_TRUE(w.IsVisible(5));
    EXPECT_FALSE(w.IsEnabled(5));
    EXPECT_FALSE(w.Ctl(5).Disabled());  // the control's own property is untouched
    // Disable is the runtime's property 0x7C5F, read and written either way.
    w.Ctl(5).SetProp(0x7C5F, 1);
    EXPECT_TRUE(w.Ctl(5).Disabled());
    EXPECT_EQ(w.Ctl(4).PropInt(prop::Disable), 1);

    EXPECT_EQ(w.FindUse("?int2:qty"), &w.Ctl(5));
    EXPECT_EQ(w.FindUse("INT2:NOTHERE"), nullptr);
    w.Ctl(5).SetProp(0x7777, "anything");
    EXPECT_EQ(w.Ctl(5).Prop(0x7777), "anything");
    EXPECT_EQ(w.Ctl(5).PropInt(0x7778), 0);
}

TEST(Window, DropListShowsTheEntryOfItsValue) {
    Window w("Form", "fForm");
    values::CString<6> unit;
    Control& d = w.Add(Kind::DropList, 1, "INT2:UNITID").SetPicture("@s5").Bind(unit);
    d.AddEntry("PCS");
    d.AddEntry("Box of 12", "BOX");
    EXPECT_EQ(d.CurrentEntry(), 0);
    unit = "BOX";  // the field changed by code: the list follows
    EXPECT_EQ(d.CurrentEntry(), 2);
    EXPECT_EQ(d.DisplayText(), "Box of 12");
    unit = "box";  // a key in other letters is the same key
    EXPECT_EQ(d.CurrentEntry(), 2);
    EXPECT_FALSE(d.SetCurrentEntry(1));
    EXPECT_EQ(unit.View(), "PCS");
}

TEST(Keys, NamesAndCodes) {
    struct Case {
        const char* name;
        int code;
    };
    for (const Case& c :
         {Case{"CtrlF8", 631}, Case{"ctrlf8", 631}, Case{"Enter", key::Enter}, Case{"Esc", 27},
          Case{"ShiftTab", key::Shift + key::Tab}, Case{"F2", 113}, Case{"Tab", 9},
          Case{"PgDn", 34}, Case{"CtrlShiftA", key::Ctrl + key::Shift + 'A'}, Case{"Delete", 46}}) {
        EXPECT_EQ(KeyFromName(c.name), c.code) << c.name;
    }
    EXPECT_EQ(KeyName(631), "CtrlF8");
    EXPECT_EQ(KeyName(key::ShiftTab), "ShiftTab");
    for (const char* bad : {"", "F13", "F0", "Ctrl", "CtrlCtrlA", "Enterr"})
        EXPECT_FALSE(KeyFromName(bad)) << bad;
}

}  // namespace
}  // namespace window
