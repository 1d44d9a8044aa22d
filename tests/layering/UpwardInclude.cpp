// The probe of the test layering_refuses_upward_include: compiled with the database library's
// headers, it includes the class library's, which sits beside it and not below, so it must not
// compile. When it does, the folders' layering is no longer enforced by the build.
#include "suite/fentu/Globals.h"
