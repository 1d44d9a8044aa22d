// KORVELANTI's lookups that the module runs with the select request: items by barcode (the
// chosen item in the INITEM buffer, INI26) and the code lists of the header extra fields 1-4
// and of line extra field 1 (the chosen code in the ZQHEADER1-4 / ZQDETAIL1 buffer). The
// outcome is in GLOBALRESPONSE; the window is FENTU's suite browse.
#pragma once

namespace KORVELANTI {

void SELECTITEM_BARCODE();  // "Select Item by Barcode": unblocked items that carry a barcode
void TZQHEADER1();          // "Select Header Field 1" over ZQHEADER1 (ZQH)
void TZQHEADER2();          // ZQHEADER2 (ZQH2)
void TZQHEADER3();          // ZQHEADER3 (ZQH3)
void TZQHEADER4();          // ZQHEADER4 (ZQH4)
void TZQDETAIL1();          // "Select Line Field 1" over ZQDETAIL1 (ZQD1)

}  // namespace KORVELANTI
