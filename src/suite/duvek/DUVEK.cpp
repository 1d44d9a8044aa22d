// DUVEK's INIT and KILL.
#include "suite/duvek/DUVEK.h"

namespace DUVEK {
namespace {

// Built on the first call, whichever function makes it; INIT, KILL and Binding all reach this one
// object.
FENTU::LibraryBinding& TheBinding() {
    static FENTU::LibraryBinding binding;
    return binding;
}

}  // namespace

void INIT(FENTU::ERRORCLASS* errors, FENTU::INICLASS* settings) {
    TheBinding().Init(errors, settings);
}
void KILL() { TheBinding().Kill(); }
// Const, so callers can read the binding but not change it.
const FENTU::LibraryBinding& Binding() { return TheBinding(); }

}  // namespace DUVEK
