// KORVELANTI's extra-field editor of a document line: the line's texts 1-4 and its number, each
// shown when the setup names it and switches it on for the document kind, texts with a code list
// checked against that list. Storing the rest of the line is the caller's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace KORVELANTI {

// One extra field of a line as the setup defines it for a document kind.
struct LineExtraField {
    int control;                 // its entry (ExtraFieldControls)
    std::string_view column;     // INTRANSDTL column: String1..String4, Numeric1
    std::string label;           // ZQSETUP Dtl<n>Name; empty: not set up
    bool shown = false;          // labelled and switched on by ZQDETAILTRANSACTION for the kind
    bool lookup = false;         // the text is a code of `codeTable` (ZQSETUP DtlLookup<n> 1)
    std::string_view codeTable;  // ZQDetail1..4; empty for the number
};

// The five fields in the order the forms show them (String1, Numeric1, String2, String3,
// String4), read from ZQSETUP row 1 and ZQDETAILTRANSACTION rows of `kind` ("Item Conversion",
// "Cost Simulation"). Reads the calling thread's connection.
std::vector<LineExtraField> ReadLineExtraFields(std::string_view kind);

// The editor of the line named by GLO:SITEID, GLO:SYS and GLO:LINENO, over the INT2 buffer (read
// from the table when the buffer holds another line), run with GLOBALREQUEST 2 (6 shows only).
// OK stores the shown fields of the line (and its Changed_by) with one statement and leaves them
// in the buffer; GLOBALRESPONSE 1 stored, 2 not.
void FIN_EDITEXTRAFIELDS(std::string_view kind);

// Use names: INT2:STRING1, INT2:NUMERIC1, INT2:STRING2, INT2:STRING3, INT2:STRING4, their labels
// STRING1:PROMPT ... STRING4:PROMPT and NUMERIC1:PROMPT, OK, CANCEL.
enum ExtraFieldControls {
    XF_INT2_STRING1 = 1,
    XF_INT2_NUMERIC1,
    XF_INT2_STRING2,
    XF_INT2_STRING3,
    XF_INT2_STRING4,
    XF_OK,
    XF_CANCEL,
    XF_PROMPTS,  // the five labels follow, in the fields' order
};

}  // namespace KORVELANTI
