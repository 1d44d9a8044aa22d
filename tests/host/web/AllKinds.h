// A window with a control of every kind, for the web display's tests: pictures on entries and
// list columns, a hidden group, a disabled entry, a read-only entry, an option group, a drop list,
// a list with icons and a sort mark, a sheet with two tabs, and OK as the default button.
#pragma once

#include <string>

#include "platform/values/Date.h"
#include "platform/values/Decimal.h"
#include "platform/values/Strings.h"
#include "platform/window/Window.h"

namespace host::web::testing {

enum Controls {
    QTY_PROMPT = 1,
    INT2_QTY,
    INT2_TRDATE,
    INT2_ITEMID,
    INT2_REMARK,
    INT2_NOTE,
    TOTAL,
    USELOT,
    METHOD,
    METHOD_MANUAL,
    METHOD_BOM,
    INT2_UNITID,
    LIST,
    SHEET,
    TAB_MAIN,
    TAB_VOLUME,
    INT2_VOLUME,
    EXTRA,
    EXTRA_CODE,
    LOGO,
    LOCATOR,
    OK,
    CANCEL,
};

struct AllKinds {
    AllKinds();

    values::DecimalOf<10, 4> qty;
    values::Date trDate;
    values::CString<31> itemID;
    std::string remark = "fixed";
    std::string note;
    values::DecimalOf<10, 2> total;
    bool useLot = true;
    std::int16_t method = 2;
    values::CString<6> unitID;
    values::DecimalOf<10, 4> volume;
    values::CString<11> extraCode;
    values::CString<26> locator;
    window::Window w{"Update Component", "fAllKinds"};
};

}  // namespace host::web::testing
