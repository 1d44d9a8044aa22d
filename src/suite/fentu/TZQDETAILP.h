// FENTU's lookups of the code lists of line extra fields 2 to 4: the chosen code in the
// ZQDETAIL2, ZQDETAIL3 or ZQDETAIL4 buffer (ZQD3, ZQD4, ZQD5) and the outcome in GLOBALRESPONSE.
// The window is the suite browse; blocked codes are not offered.
#pragma once

namespace FENTU {

void TZQDETAIL2P();  // "Select Line Field 2"
void TZQDETAIL3P();  // "Select Line Field 3"
void TZQDETAIL4P();  // "Select Line Field 4"

}  // namespace FENTU
