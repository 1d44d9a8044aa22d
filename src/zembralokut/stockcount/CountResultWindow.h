// The count-result window shared by its two variants (per item and location, per lot): the
// window's controls by use name and the call that runs one variant. The procedures themselves
// are TCountResult.cpp's and TCountResult_Lot.cpp's; the forms they open are their own files'.
#pragma once

#include <cstdint>
#include <functional>

namespace ZEMBRALOKUT {

// Runs the item window (false) or the lot window (true) on the order in the INCOUNTORDER buffer.
void RunCountResultWindow(bool lotWindow);

// The two forms the window calls and the processing dialog; a test may put its own in place on
// its thread (empty restores the real one).
struct CountResultCallees {
    std::function<void()> resultForm;  // FCountResult
    std::function<void()> lotForm;     // fINCountResultLot
    std::function<void()> process;     // TProcessAdjustment on INC3's order
};
void SetCountResultCallees(CountResultCallees callees);

namespace CountResultControls {
enum : int {
    INC3_ORDERNO = 1,  // ?INC3:ORDERNO
    INC3_ORDERDATE,    // ?INC3:ORDERDATE
    INC3_SUPERVISOR,   // ?INC3:SUPERVISOR
    INC3_ENTITYID,     // ?INC3:ENTITYID
    INC3_SITEID,       // ?INC3:SITEID
    SEARCHPROMPT,      // ?SEARCHPROMPT
    BUTTONLOCATORCLEAR,
    LOCATOR,       // ?LOCATOR
    SORTPROMPT,    // "Sort By:"
    SORTLIST,      // ?SORTLIST
    SORTBUTTON,    // ?SORTBUTTON
    LIST,          // ?LIST, the count results (or their lot rows)
    GROUPQUICK,    // ?GROUPQUICK, " Quick Update "
    GROUPQTY,      // ?GROUPQTY, " Qty "
    LOC_BALANCE,   // ?LOC:BALANCE
    LOC_COUNT,     // ?LOC:COUNT
    LOC_DISCRE,    // ?LOC:DISCRE
    GROUPQTY2,     // ?GROUPQTY2, " Qty2"
    LOC_BALANCE2,  // ?LOC:BALANCE2
    LOC_COUNT2,    // ?LOC:COUNT2
    LOC_DISCRE2,   // ?LOC:DISCRE2
    LOTLIST,       // ?LOTLIST, the selected result's lots
    GROUPLOT,      // ?GROUPLOT
    LOC_LOTBALANCE,
    LOC_LOTCOUNT,
    LOC_LOTDISCRE,
    GROUPLOTQTY2,  // ?GROUPLOTQTY2, "Count Qty2:"
    LOC_LOTCOUNT2,
    SAVELOT,    // ?SAVELOT, the lot group's "&Save"
    INSERTLOT,  // ?INSERTLOT
    CHANGELOT,
    DELETELOT,
    SAVE,  // ?SAVE, the quick update's "&Save"
    INSERT,
    CHANGE,
    DELETE,
    NODIFFERENCE,   // ?NODIFFERENCE
    REFRESHBAL,     // ?REFRESHBAL
    GROUPPROCESS,   // ?GROUPPROCESS
    PROCESS,        // ?PROCESS
    CANCELPROCESS,  // ?CANCELPROCESS
    EXIT,           // ?EXIT
    PROMPTS,        // prompts, without use names, from here on
};
}  // namespace CountResultControls

}  // namespace ZEMBRALOKUT
