// A small form for the window tests: entries with pictures, a required field, OK (accept-all) and
// Cancel, a list of three rows, a drop list, a sheet with two tabs, and window code that reacts the
// way the class library's windows do. Each event it takes is logged as text.
#pragma once

#include <string>
#include <vector>

#include "platform/values/Date.h"
#include "platform/values/Decimal.h"
#include "platform/values/Strings.h"
#include "platform/window/ScriptedDisplay.h"
#include "platform/window/Window.h"

namespace window::testing {

enum Controls {
    SHEET = 1,
    TAB_MAIN,
    TAB_VOLUME,
    QTY_PROMPT,
    INT2_QTY,
    INT2_TRDATE,
    INT2_ITEMID,
    INT2_UNITID,
    INT2_PRICE,
    INT2_REMARK,
    INT2_VOLUME,
    LIST,
    CHGQT,
    ASK,
    OK,
    CANCEL,
};

struct Line {
    values::CString<31> ItemID;
    values::DecimalOf<10, 4> QTY;
    values::Date TrDate;
    values::CString<6> UnitID;
    values::DecimalOf<10, 2> Price;
    std::string Remark;
    values::DecimalOf<10, 4> Volume;
};

class TestForm {
  public:
    TestForm();

    // Runs the form under `script` on this thread; the ScriptError of the script propagates.
    void Run(const std::string& script);

    Window w{"Update Component", "fTestComponent"};
    Line line;
    std::vector<std::string> log;  // "Accepted INT2:QTY", "Accepted INT2:QTY pass", ...
    bool saved = false;
    int closeRefusals = 0;  // how many close requests the form turns down first
    ScriptedDisplay* display = nullptr;
    std::vector<std::string> transcript;

  private:
    std::string Name(int control) const;
    void Take(const Event& e);
};

}  // namespace window::testing
