// DUVEK's master-data browses that the module runs as lookups: items, the four item
// classifications, ABC classes, G/L groups and locations. Each leaves the chosen row in the
// calling thread's buffer of its table (INI26, INI24, INI25, INI17, INI23, INA, ING, INL) and the
// outcome in GLOBALRESPONSE; the window is FENTU's suite browse.
#pragma once

namespace DUVEK {

void TINITEM();          // "Select Item": unblocked items by code, description or group
void TINITEMGROUP();     // "Select Item Group"
void TINITEMCATEGORY();  // "Select Item Category"
void TINITEMBRAND();     // "Select Item Brand"
void TINITEMMODEL();     // "Select Item Model"
void TINABCCLASS();      // "Select ABC Class"
void TINGLGROUP();       // "Select G/L Group"
void TINLOCATION();      // "Select Location": unblocked locations with their warehouse

}  // namespace DUVEK
