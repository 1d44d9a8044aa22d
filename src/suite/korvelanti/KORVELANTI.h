// KORVELANTI's library entry points: INIT with the host's error reporter and settings file, and
// KILL. Its transaction services and windows come in their own files.
#pragma once

#include "suite/fentu/FENTU.h"

namespace KORVELANTI {

// Either argument may be null: the library's windows then keep FENTU's reporter and no settings
// file of the host.
void INIT(FENTU::ERRORCLASS* errors, FENTU::INICLASS* settings);
void KILL();
// What INIT and KILL left: the adopted objects and how often each ran.
const FENTU::LibraryBinding& Binding();

}  // namespace KORVELANTI
