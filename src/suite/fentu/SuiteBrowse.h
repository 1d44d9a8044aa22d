// The browse window of the suite's own lookups (DUVEK's master-data browses, KORVELANTI's and
// FENTU's code lookups): one table described as data, shown over VLBSQL1 with a locator, a sort
// list, Select and Exit. Which table, columns and sort entries each lookup has is its own file's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Description.h"
#include "suite/fentu/BrowseQuery.h"

namespace FENTU {

class INICLASS;

// The controls of a suite browse window, in the order of the lookup template's first generation.
enum SuiteBrowseControl : int {
    SB_SEARCHPROMPT = 1,    // ?SEARCHPROMPT
    SB_BUTTONLOCATORCLEAR,  // ?BUTTONLOCATORCLEAR
    SB_LOCATOR,             // ?LOCATOR
    SB_SORTBUTTON,          // ?SORTBUTTON
    SB_VLBSORTPROMPT,       // ?VLBSORTPROMPT
    SB_SORTLIST,            // ?SORTLIST
    SB_LIST,                // ?LIST
    SB_SELECT,              // ?SELECT
    SB_EXIT,                // ?EXIT
};

// A column of the list: a field of the browse's table by its label, with its header, picture
// and width.
struct SuiteBrowseColumn {
    std::string label;    // "INI26:ItemID"
    std::string header;   // "Item ID"
    std::string picture;  // "@s20"
    int width = 60;
    bool right = false;  // numbers
};

// An entry of the sort list and the field it sorts by.
struct SuiteBrowseSort {
    std::string text;   // "Description"
    std::string label;  // "INI26:Description"
};

struct SuiteBrowseSpec {
    std::string procedure;  // the window's procedure name, "TINITEM"
    std::string caption;    // "Select Item"
    const data::TableDesc* table = nullptr;
    // Shown, in column order; the first is the code the list starts ordered by (the first
    // column of one of the table's keys).
    std::vector<SuiteBrowseColumn> columns;
    std::vector<std::string> hidden;  // carried into the buffer, not shown
    std::vector<SuiteBrowseSort> sorts;
    // Rows besides the blocked ones that the list leaves out, in VLBSQL1's filter form.
    BrowseCondition filter;
    INICLASS* settings = nullptr;  // where the list keeps its sort; null keeps nothing
};

// The spec of a code list: the code column (numbers right-aligned) and the `Description`
// column, sorted by either. Throws std::invalid_argument for a table without those fields.
SuiteBrowseSpec CodeListSpec(std::string_view procedure, std::string_view caption,
                             const data::TableDesc& table, std::string_view codeField,
                             std::string_view codeHeader, INICLASS* settings);

// Runs the browse on the calling thread with GLOBALREQUEST as its request and leaves the outcome
// in GLOBALRESPONSE. A table with a `Blocked` column lists only its unblocked rows. With the
// select request (4) Select puts the chosen row, read whole by its key, into the calling
// thread's buffer of the table (response 1); any other request opens the list to view, without
// Select. Exit (response 2) leaves the buffer as it was. `start`, when not empty, is the code the
// list opens at (the first row at or past it in code order).
void RunSuiteBrowse(const SuiteBrowseSpec& spec, std::string_view start = {});

}  // namespace FENTU
