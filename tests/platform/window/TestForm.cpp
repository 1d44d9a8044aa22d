// The test form's structure and window code.
#include "TestForm.h"

#include "harness/ScriptRun.h"

namespace window::testing {

// A form with two tabs, a list and buttons is built here, played against a script and made to log
// the events it receives. Run opens the window and passes the events from Accept to Take, which
// logs first and reacts afterwards. Entries are bound to fields of line, so a typed value is
// already there when Accepted arrives. The order of the Add calls is the tab order, which the
// accept-all pass follows. Tests may change controls before Run, as the window opens only there.
TestForm::TestForm() {
    w.Add(Kind::Sheet, SHEET, "?SHEET");
    w.Add(Kind::Tab, TAB_MAIN, {}, SHEET).SetText("&General");
    w.Add(Kind::Tab, TAB_VOLUME, {}, SHEET).SetText("Volume");
    w.Add(Kind::Prompt, QTY_PROMPT, "?INT2:QTY:Prompt", TAB_MAIN).SetText("&Quantity:");
    w.Add(Kind::Entry, INT2_QTY, "?INT2:QTY", TAB_MAIN).SetPicture("@n-21.2").Bind(line.QTY);
    w.Add(Kind::Entry, INT2_TRDATE, "?INT2:TRDATE", TAB_MAIN).SetPicture("@d6-").Bind(line.TrDate);
    w.Add(Kind::Entry, INT2_ITEMID, "?INT2:ITEMID", TAB_MAIN)
        .SetPicture("@s30")
        .Bind(line.ItemID)
        .SetProp(prop::Required, 1);
    Control& unit = w.Add(Kind::DropList, INT2_UNITID, "?INT2:UNITID", TAB_MAIN)
                        .SetPicture("@s5")
                        .Bind(line.UnitID);
    unit.AddEntry("PCS");
    // The second argument is the value stored: choosing "Box of 12" puts "BOX" into UnitID, while
    // the control goes on showing the text.
    unit.AddEntry("Box of 12", "BOX");
    unit.AddEntry("KG");
    w.Add(Kind::Entry, INT2_PRICE, "?INT2:PRICE", TAB_MAIN)
        .SetPicture("@n10.2")
        .Bind(line.Price)
        .Disable();
    // Skip keeps the remark out of the accept-all pass, and ReadOnly makes typing into it fail.
    w.Add(Kind::Entry, INT2_REMARK, "?INT2:REMARK", TAB_MAIN)
        .SetPicture("@s40")
        .Bind(line.Remark)
        .SetProp(prop::Skip, 1)
        .SetProp(prop::ReadOnly, 1);
    w.Add(Kind::Entry, INT2_VOLUME, "?INT2:VOLUME", TAB_VOLUME)
        .SetPicture("@n-25.4")
        .Bind(line.Volume);
    Control& list = w.Add(Kind::List, LIST, "?LIST");
    list.SetFormat("63L(2)|M~Lot ID~@s30@75R(2)|M~Qty~L@n-25.4@45L(2)|M~Expired~@d6-@");
    // Cells hold raw values that the column pictures format: "2.5" shows as 2.5000 and
    // "2026-02-01" as 01-02-2026. The empty date stays empty.
    list.SetRows({{{"L1", "10", "2026-01-04"}, {"h1"}},
                  {{"L2", "2.5", "2026-02-01"}, {"h2"}},
                  {{"L3", "1234.5", ""}, {"h3"}}});
    w.Add(Kind::Button, CHGQT, "?CHGQT").SetText("Change &QT").Disable();
    w.Add(Kind::Button, ASK, "?ASK").SetText("Ask");
    // AcceptAll makes a press run the pass before Completed is sent. Default lets Enter press this
    // button from an entry.
    w.Add(Kind::Button, OK, "?OK")
        .SetText("&OK")
        .SetProp(prop::AcceptAll, 1)
        .SetProp(prop::Default, 1);
    w.Add(Kind::Button, CANCEL, "?CANCEL").SetText("Cancel");
}

std::string TestForm::Name(int control) const {
    if (control == 0) return "window";
    const Control& c = w.Ctl(control);
    // The tabs are added without a use name and appear in the log by number.
    return c.UseName().empty() ? std::to_string(control) : c.UseName();
}

void TestForm::Run(const std::string& script) {
    harness::ScriptPlay play(script);
    // This points into the local play, so it is reset before Run returns.
    display = &play.Display();
    play.Run([&] {
        try {
            w.Open();
            for (Event e = w.Accept(); e.number != ev::None; e = w.Accept()) Take(e);
        } catch (...) {
            // The window is a member and outlives the failed run, so it is closed here to leave no
            // open window behind. The error goes on to the test, which can still read the copied
            // transcript.
            transcript = play.Transcript();
            display = nullptr;
            w.Close();
            throw;
        }
    });
    transcript = play.Transcript();
    display = nullptr;
}

void TestForm::Take(const Event& e) {
    std::string entry;
    switch (e.number) {
        case ev::Accepted:
            entry = "Accepted " + Name(e.control);
            break;
        case ev::NewSelection:
            entry = "NewSelection " + Name(e.control);
            break;
        case ev::Selected:
            // The text is taken as the event arrives, so the log shows what the field held before
            // any typing.
            entry = "Selected " + Name(e.control) + " (" + w.Ctl(e.control).DisplayText() + ")";
            break;
        case ev::Completed:
            entry = "Completed " + Name(e.control);
            break;
        case ev::AlertKey:
            entry = "AlertKey " + std::to_string(e.keyCode);
            break;
        default:
            entry = "Event " + std::to_string(e.number) + " " + Name(e.control);
    }
    // The property is already cleared when Completed comes, so that entry carries no suffix.
    if (w.PropInt(prop::AcceptAllPass) == 1) entry += " pass";
    log.push_back(entry);

    if (e.number == ev::AlertKey) w.SetKeyCode(0);
    if (e.number == ev::CloseWindow && closeRefusals > 0) {
        --closeRefusals;
        // Cycle turns the close request down. With closeRefusals at 1, the first request leaves
        // the window open and the second closes it.
        w.Cycle();
    }
    if (e.number == ev::Completed) {
        saved = true;
        w.Close();
    }
    if (e.number != ev::Accepted) return;
    switch (e.control) {
        case INT2_QTY:
            // The stock check of a line form: too much is refused and the field selected again.
            if (line.QTY > values::Decimal::FromInt(5000)) {
                w.Message(
                    "Item's quantity in this location is not enough.|Maximum available quantity "
                    "= 5,000 PCS",
                    "Warning", Icon::Exclamation);
                line.QTY = 0;
                // Selecting a field during the pass ends it: the next entry is the selection
                // showing 0.00, and the date field is not accepted. Exactly 5000 is still allowed.
                w.Select(INT2_QTY);
            }
            break;
        case ASK: {
            const int b = w.Message("Delete this line?", "Confirm", Icon::Question,
                                    BUTTON_YES | BUTTON_NO, BUTTON_NO);
            log.push_back(b == BUTTON_YES ? "answer Yes" : "answer No");
            break;
        }
        case CANCEL:
            // Posting the request instead of closing directly sends it through Take, where
            // closeRefusals can still turn it down.
            w.Post(ev::CloseWindow);
            break;
    }
}

}  // namespace window::testing
