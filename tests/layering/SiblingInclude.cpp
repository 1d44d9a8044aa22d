// The probe of the test layering_refuses_sibling_include: compiled with the cost-simulation
// folder's headers, it includes an item-conversion header. The two document kinds share only the
// document layer below them, so this must not compile.
#include "zembralokut/itemconversion/fProductionForm.h"
