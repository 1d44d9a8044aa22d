// The component line form of a cost simulation (a line of transaction code 8).
#pragma once

#include <cstdint>
#include <string_view>

namespace ZEMBRALOKUT {

// Reads the line request from GLOBALREQUEST; the document is in the INTRANSHDR buffer. The
// parameter (the header form's request) is not read.
void fINProdComponentBudget(std::int32_t headerRequest);

// The form's controls (use names as scripts name them).
namespace ComponentBudgetLine {
enum Controls : int {
    CURRENTTAB = 1,      // ?CURRENTTAB
    TAB_1,               // "General"
    GROUPITEM,           // ?GROUPITEM: item and barcode with their lookups
    INT2_ITEMID,         // ?INT2:ITEMID
    CALLLOOKUP,          // ?CALLLOOKUP
    INT2_BARCODE,        // ?INT2:BARCODE
    CALLLOOKUP_BARCODE,  // ?CALLLOOKUP:BARCODE
    INT2_ITEMID_2,       // ?INT2:ITEMID:2, the item shown in barcode mode
    INT2_LOCATIONID,     // ?INT2:LOCATIONID
    CALLLOOKUP_2,        // ?CALLLOOKUP:2
    INL_DESCRIPTION,     // ?INL:DESCRIPTION
    ALLOWMINUS,          // ?ALLOWMINUS, "( Allow Minus )"
    GROUPDESC,           // ?GROUPDESC
    INT2_DESCRIPTION,    // ?INT2:DESCRIPTION
    INT2_QT,             // ?INT2:QT
    GROUPUNIT,           // ?GROUPUNIT
    INT2_UNITID,         // ?INT2:UNITID
    INT2_QTY,            // ?INT2:QTY
    QTY_UNIT,            // ?QTY_UNIT
    INT2_QTY2,           // ?INT2:QTY2
    INI26_UNIT2,         // ?INI26:UNIT2
    GROUP1,              // ?GROUP1, "Group 1": price, discounts, amounts
    INT4_CURRENCYID,     // ?INT4:CURRENCYID
    INT2_UNITPRICE,      // ?INT2:UNITPRICE
    INT4_CURRENCYID_2,   // ?INT4:CURRENCYID:2
    INT2_GROSSAMT,       // ?INT2:GROSSAMT
    CHANGEPRICE,         // ?CHANGEPRICE, "Change Price"
    INT2_DISCPCT_,       // ?INT2:DISCPCT_, "Use Percentage"
    GROUPPCT,            // ?GROUPPCT, the five percentages
    INT2_DISCPCT,        // ?INT2:DISCPCT
    INT2_DISCPCT2,       // ?INT2:DISCPCT2
    INT2_DISCPCT3,       // ?INT2:DISCPCT3
    INT2_DISCPCT4,       // ?INT2:DISCPCT4
    INT2_DISCPCT5,       // ?INT2:DISCPCT5
    GROUPAMT,            // ?GROUPAMT, the discount amount
    INT2_DISCAMT,        // ?INT2:DISCAMT
    INT2_NETAMT,         // ?INT2:NETAMT
    INT2_REMARKS,        // ?INT2:REMARKS
    TAB_2,               // "Volume"
    INT2_LENGTH_,        // ?INT2:LENGTH_
    INT2_WIDTH_,         // ?INT2:WIDTH_
    INT2_HEIGHT,         // ?INT2:HEIGHT
    INT2_DIAMETER,       // ?INT2:DIAMETER
    TAB4,                // "Extra Fields"
    GROUP3,              // ?GROUP3
    INT2_STRING1,        // ?INT2:STRING1
    INT2_STRING2,        // ?INT2:STRING2
    INT2_STRING3,        // ?INT2:STRING3
    INT2_STRING4,        // ?INT2:STRING4
    INT2_NUMERIC1,       // ?INT2:NUMERIC1
    TAB6,                // "Additional Remarks"
    LIST_4,              // ?LIST:4
    INSERT_3,            // ?INSERT:3
    CHANGE_3,            // ?CHANGE:3
    DELETE_3,            // ?DELETE:3
    EDITEXTRA,           // ?EDITEXTRA
    OK,                  // ?OK
    CANCEL,              // ?CANCEL
    PROMPT_FIRST,        // prompts, without use names, from here on
    PROMPT_ITEMID = PROMPT_FIRST,
    PROMPT_BARCODE,
    PROMPT_LOCATIONID,
    PROMPT_DESCRIPTION,
    PROMPT_QT,
    PROMPT_UNITID,
    PROMPT_QTY,
    PROMPT_QTY2,
    PROMPT_UNITPRICE,
    PROMPT_GROSSAMT,
    PROMPT_DISCPCT,
    PROMPT_DISCAMT,
    PROMPT_NETAMT,
    PROMPT_REMARKS,
    PROMPT_LENGTH,
    PROMPT_WIDTH,
    PROMPT_HEIGHT,
    PROMPT_DIAMETER,
};
}  // namespace ComponentBudgetLine

}  // namespace ZEMBRALOKUT
