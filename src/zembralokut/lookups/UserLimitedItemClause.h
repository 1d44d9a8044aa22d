// The item-access rule of the item lookups ("EOP_Item_UserLimited"): one condition of a list's
// filter that admits an item by the entities of its G/L group and the login. Which lookups use
// it, and the rest of their filters, are the lookups' own.
#pragma once

#include <optional>
#include <string_view>

#include "platform/sql/Value.h"
#include "suite/fentu/BrowseQuery.h"

namespace ZEMBRALOKUT {

// The configuration text as the database compares it with 0 and 1: a number ("1", " 0 ",
// "1.0", "-2", "0.5"), or nothing for any other text, which then matches neither.
std::optional<sql::Value> UserLimitedValue(std::string_view configText);

// The condition over the item's joined G/L group, addressed by its prefix ING: with the value 0
// every item passes; with 1 an item passes when its group belongs (DBA.INGLGroupDtl) to an
// entity that the login holds (DBA.LoginEntities); with any other value, or a text that is no
// number, none does. The value and the login (its trailing blanks dropped) are bound.
FENTU::BrowseCondition UserLimitedItemClause(std::string_view configText, std::string_view login);

// The same with "EOP_Item_UserLimited" read now (GETCONFIG with the number 0 as its default) and
// the login of GLO.CURRENTLOGIN: a lookup calls it once, while its list is set up.
FENTU::BrowseCondition UserLimitedItemClause();

}  // namespace ZEMBRALOKUT
