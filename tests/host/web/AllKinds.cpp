// The structure of the all-kinds test window.
#include "AllKinds.h"

namespace host::web::testing {

using namespace window;

// Gives the bound members their starting values and then adds the controls, in the order of the
// Controls enumeration, each with its id, its name and, where it has one, the member it shows.
// Controls that belong inside another name that one's id as the last argument of Add, so the
// option, the sheet, the tab and the group are added before what they contain.
AllKinds::AllKinds() {
    qty = values::Decimal::Parse("1234.5", 10, 4);
    trDate = values::Date::FromYmd(2026, 3, 9);
    itemID = "C1";
    total = values::Decimal::Parse("99.5", 10, 2);
    unitID = "BOX";

    w.Add(Kind::Prompt, QTY_PROMPT, "?INT2:QTY:Prompt").SetText("&Quantity:");
    w.Add(Kind::Entry, INT2_QTY, "?INT2:QTY").SetPicture("@n-21.2").Bind(qty);
    w.Add(Kind::Entry, INT2_TRDATE, "?INT2:TRDATE").SetPicture("@d6-").Bind(trDate);
    w.Add(Kind::Entry, INT2_ITEMID, "?INT2:ITEMID")
        .SetPicture("@s30")
        .Bind(itemID)
        .SetProp(prop::Required, 1);
    w.Add(Kind::Entry, INT2_REMARK, "?INT2:REMARK").Bind(remark).SetProp(prop::ReadOnly, 1);
    w.Add(Kind::Text, INT2_NOTE, "?INT2:NOTE").Bind(note).Disable();
    w.Add(Kind::String, TOTAL, "?TOTAL").SetPicture("@n10.2").Bind(total);
    w.Add(Kind::Check, USELOT, "?USELOT").SetText("Use &Lot").Bind(useLot);
    w.Add(Kind::Option, METHOD, "?METHOD").SetText("Method:").Bind(method);
    w.Add(Kind::Radio, METHOD_MANUAL, "?METHOD:Manual", METHOD)
        .SetText("Manual")
        .SetRadioValue("1");
    // `method` starts as 2, which matches the radio value given here, so this is the button
    // selected at the start.
    w.Add(Kind::Radio, METHOD_BOM, "?METHOD:BOM", METHOD).SetText("Use BOM").SetRadioValue("2");
    Control& unit =
        w.Add(Kind::DropList, INT2_UNITID, "?INT2:UNITID").SetPicture("@s5").Bind(unitID);
    unit.AddEntry("PCS");
    // Text and value differ in this entry: the user reads "Box of 12" while the value is "BOX",
    // the one that unitID starts with.
    unit.AddEntry("Box of 12", "BOX");
    Control& list = w.Add(Kind::List, LIST, "?LIST");
    list.SetFormat(
        "20L(2)|MI~~@n3@[63L(2)|M~Lot ID~@s30@75R(2)|M~Qty~L@n-25.4@]|~Lot~45L(2)|M~Expired~@d6-@");
    // The four cells of a row belong to the four columns of the format, in order. They hold plain
    // values such as "1234.5", and the pictures in the format say how to show them. The third row
    // has an empty date, which covers a blank cell.
    list.SetRows({{{"1", "L1", "10", "2026-01-04"}, {"h1"}},
                  {{"2", "L2", "2.5", "2026-02-01"}, {"h2"}},
                  {{"0", "L3", "1234.5", ""}, {"h3"}}});
    list.SetSortMark(2, SortMark::Descending);
    w.Add(Kind::Sheet, SHEET, "?SHEET");
    w.Add(Kind::Tab, TAB_MAIN, {}, SHEET).SetText("&General");
    w.Add(Kind::Tab, TAB_VOLUME, {}, SHEET).SetText("Volume");
    w.Add(Kind::Entry, INT2_VOLUME, "?INT2:VOLUME", TAB_VOLUME).SetPicture("@n-25.4").Bind(volume);
    w.Add(Kind::Group, EXTRA, "?EXTRA").SetText("Extra Fields").Hide();
    // The entry is not hidden itself; only the group around it is.
    w.Add(Kind::Entry, EXTRA_CODE, "?EXTRA:CODE", EXTRA).SetPicture("@s10").Bind(extraCode);
    w.Add(Kind::Image, LOGO, "?LOGO").SetProp(prop::Icon, "CLEAR.GIF");
    w.Add(Kind::Entry, LOCATOR, "?LOCATOR")
        .SetPicture("@s25")
        .Bind(locator)
        .SetProp(prop::Tip, "Enter search data and press tab...");
    w.Add(Kind::Button, OK, "?OK").SetText("&OK").SetProp(prop::Default, 1);
    w.Add(Kind::Button, CANCEL, "?CANCEL").SetText("Cancel");
}

}  // namespace host::web::testing
