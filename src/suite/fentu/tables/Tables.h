// Every record layout of the shared data model and the registry, for code that needs many of
// them (schema creation, the class library). A window includes only the group headers it uses.
#pragma once

#include "suite/fentu/tables/CoreTables.h"
#include "suite/fentu/tables/CountTables.h"
#include "suite/fentu/tables/DocumentTables.h"
#include "suite/fentu/tables/LedgerTables.h"
#include "suite/fentu/tables/MasterTables.h"
#include "suite/fentu/tables/Registry.h"
#include "suite/fentu/tables/TradeTables.h"
#include "suite/fentu/tables/Views.h"
#include "suite/fentu/tables/WorkTables.h"
