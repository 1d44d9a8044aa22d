// The registry of the shared data model: every table, view and alias description, lookup by
// declared name or record prefix, the calling thread's buffer of each, and the ordered list of
// the tables whose file managers the module binds at initialisation.
#pragma once

#include <string_view>
#include <vector>

#include "platform/data/Description.h"
#include "platform/data/RowBinding.h"

namespace tables {

// Tables, views (isView) and aliases (aliasOf set), grouped by role.
const std::vector<const data::TableDesc*>& AllTables();
// Case-insensitive, so the name in SQL ("INTransHdr") finds the table too; nullptr when unknown.
const data::TableDesc* FindTable(std::string_view declaredName);
// By record prefix, as a record or filter expression names a field ("INT4:TrNo"); prefixes
// differ case-insensitively, so the lookup is case-insensitive.
const data::TableDesc* FindPrefix(std::string_view prefix);
// The 105 tables and views that ZEMBRALOKUT:INIT binds, in binding order.
const std::vector<std::string_view>& BoundTables();
// The calling thread's buffer of a registered table (INT4 for INTRANSHDR).
data::RecordRef ThreadBuffer(const data::TableDesc& table);

}  // namespace tables
