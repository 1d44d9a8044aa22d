// The component line form of a production document (a line of transaction code 8).
#pragma once

#include <cstdint>

namespace ZEMBRALOKUT {

// Reads the line request from GLOBALREQUEST; the document is in the INTRANSHDR buffer.
void fINProdComponent(std::int32_t headerRequest);

// The form's controls, in the window's order (use names as scripts name them). In a namespace
// of their own: the receipt form's controls share many names.
namespace ComponentLine {
enum Controls : int {
    CURRENTTAB = 1,        // ?CURRENTTAB, the sheet
    TAB_1,                 // "General"
    INT2_ITEMID,           // ?INT2:ITEMID
    CALLLOOKUP,            // ?CALLLOOKUP
    INT2_BARCODE,          // ?INT2:BARCODE
    CALLLOOKUP_BARCODE,    // ?CALLLOOKUP:BARCODE
    INT2_ITEMID_2,         // ?INT2:ITEMID:2, the item shown in barcode mode
    INT2_LOCATIONID,       // ?INT2:LOCATIONID
    CALLLOOKUP_2,          // ?CALLLOOKUP:2
    INL_DESCRIPTION,       // ?INL:DESCRIPTION
    ALLOWMINUS,            // ?ALLOWMINUS, "( Allow Minus )"
    STOCK_,                // ?STOCK_
    BUDGETOS_PROMPT,       // ?BUDGETOS:PROMPT, "Outstanding Budget Qty:"
    BUDGETOS,              // ?BUDGETOS
    GROUPDESC,             // ?GROUPDESC
    INT2_DESCRIPTION,      // ?INT2:DESCRIPTION
    LOC_USERDEFINEDLABEL,  // ?LOC:USERDEFINEDLABEL
    LOC_USERDEFINEDDESC,   // ?LOC:USERDEFINEDDESC
    INT2_QT,               // ?INT2:QT
    GROUPUNIT,             // ?GROUPUNIT
    INT2_UNITID,           // ?INT2:UNITID
    INT2_QTY,              // ?INT2:QTY
    QTY_UNIT,              // ?QTY_UNIT
    CHGQT,                 // ?CHGQT
    INT2_QTY2,             // ?INT2:QTY2
    INI26_UNIT2,           // ?INI26:UNIT2
    GROUP1,                // ?GROUP1, unit cost and gross amount
    INT4_CURRENCYID,       // ?INT4:CURRENCYID
    INT2_UNITPRICE,        // ?INT2:UNITPRICE
    INT4_CURRENCYID_2,     // ?INT4:CURRENCYID:2
    INT2_GROSSAMT,         // ?INT2:GROSSAMT
    INT2_REMARKS,          // ?INT2:REMARKS
    TAB_2,                 // "Volume"
    INT2_LENGTH_,          // ?INT2:LENGTH_
    INT2_WIDTH_,           // ?INT2:WIDTH_
    INT2_HEIGHT,           // ?INT2:HEIGHT
    INT2_DIAMETER,         // ?INT2:DIAMETER
    TAB_3,                 // "Lot/Serialization"
    LIST,                  // ?LIST, the lots
    GROUPINSLOT,           // ?GROUPINSLOT
    INSERT,                // ?INSERT
    GROUPCHGLOT,           // ?GROUPCHGLOT
    CHANGE,                // ?CHANGE
    GROUPDELLOT,           // ?GROUPDELLOT
    DELETE,                // ?DELETE
    GROUPLOTDTL,           // ?GROUPLOTDTL
    LIST_3,                // ?LIST:3, the selected lot's details
    INSERT_2,              // ?INSERT:2
    CHANGE_2,              // ?CHANGE:2
    DELETE_2,              // ?DELETE:2
    TAB4,                  // "Extra Fields"
    GROUP3,                // ?GROUP3
    INT2_STRING1,          // ?INT2:STRING1
    CALLLOOKUP_3,          // ?CALLLOOKUP:3
    ZQS_DTL1NAME,          // ?ZQS:DTL1NAME
    ZQD1_DESCRIPTION,      // ?ZQD1:DESCRIPTION
    INT2_STRING2,          // ?INT2:STRING2
    CALLLOOKUP_4,          // ?CALLLOOKUP:4
    ZQS_DTL3NAME,          // ?ZQS:DTL3NAME
    ZQD3_DESCRIPTION,      // ?ZQD3:DESCRIPTION
    INT2_STRING3,          // ?INT2:STRING3
    CALLLOOKUP_5,          // ?CALLLOOKUP:5
    ZQS_DTL4NAME,          // ?ZQS:DTL4NAME
    ZQD4_DESCRIPTION,      // ?ZQD4:DESCRIPTION
    INT2_STRING4,          // ?INT2:STRING4
    CALLLOOKUP_6,          // ?CALLLOOKUP:6
    ZQS_DTL5NAME,          // ?ZQS:DTL5NAME
    ZQD5_DESCRIPTION,      // ?ZQD5:DESCRIPTION
    INT2_NUMERIC1,         // ?INT2:NUMERIC1
    ZQS_DTL2NAME,          // ?ZQS:DTL2NAME
    TAB5,                  // "FIFO/LIFO Details"
    LIST_2,                // ?LIST:2, the FIFO/LIFO layers
    TAB6,                  // "Additional Remarks"
    LIST_4,                // ?LIST:4
    INSERT_3,              // ?INSERT:3
    CHANGE_3,              // ?CHANGE:3
    DELETE_3,              // ?DELETE:3
    EDITEXTRA,             // ?EDITEXTRA
    OK,                    // ?OK
    CANCEL,                // ?CANCEL
    PROMPT_ITEMID,         // prompts, without use names
    PROMPT_BARCODE,
    PROMPT_ITEMID_2,
    PROMPT_LOCATIONID,
    PROMPT_STOCK,
    PROMPT_DESCRIPTION,
    PROMPT_QT,
    PROMPT_UNITID,
    PROMPT_QTY,
    PROMPT_QTY2,
    PROMPT_UNITPRICE,
    PROMPT_GROSSAMT,
    PROMPT_REMARKS,
    PROMPT_LENGTH,
    PROMPT_WIDTH,
    PROMPT_HEIGHT,
    PROMPT_DIAMETER,
};
}  // namespace ComponentLine

}  // namespace ZEMBRALOKUT
