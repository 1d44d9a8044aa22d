// Every record layout of the shared data model and the registry, for code that needs many of
// them (schema creation, the class library). A window includes only the group headers it uses.
#pragma once

#include "suite/tables/CoreTables.h"
#include "suite/tables/CountTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/LedgerTables.h"
#include "suite/tables/MasterTables.h"
#include "suite/tables/Registry.h"
#include "suite/tables/TradeTables.h"
#include "suite/tables/Views.h"
#include "suite/tables/WorkTables.h"
