// The lookups that pick a row a document refers to: projects, periods, cost simulations and
// their products, conversion-order and sales-quotation lines, price lists and contra accounts.
// Each is a LookupSpec on the one lookup template; the window itself is LookupTemplate's.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/values/Date.h"

namespace ZEMBRALOKUT {

// Each runs its window with GLOBALREQUEST as the caller set it (4, select) and leaves
// GLOBALRESPONSE 1 with the chosen row's queue fields in their record buffers, or 2 with the
// buffers untouched. Filters read the buffers, globals and parameters once, when the window opens.

// Open projects (ZQP2); with GLO:LOCATIONID_IS_PROJECTID 1 only those whose location belongs to
// the entity of the INTRANSHDR buffer, with any value but 0 and 1 none.
void SelectZQProjects_Prod();
// Open projects that keep a budget, with their cost centre (GLC8, GLC5).
void SelectZQProjects3();
// The periods (ZQP) numbered `firstPeriod` or later.
void SelectZQPeriodFrom(std::int32_t firstPeriod);

// Approved, open cost simulations (COS) of the INTRANSHDR buffer's project; the title names
// INGlo:ItemID.
void SelectCostSimulation();
// The products (INI26) that the cost simulation numbered `trNo` receives, under the login's
// item-group range and the item-access rule.
void SelectCostSimulationItem(std::string_view trNo);

// Sales-order lines still to convert (vSOC) of the INTRANSHDR buffer's project, up to its period.
void Select_ConversionOrder();
// Outstanding quotation lines (vSQ) of `item` and `entity`, dated up to `latest`, in the login's
// site range.
void SelectSalesQuotation(std::string_view entity, values::Date latest, std::string_view item);
// Price lists (INP3) not on hold and valid on the INTRANSHDR buffer's date.
void Select_PriceListID();

// Usable accounts (GLC7) of `entity` that the contra-account list marks for `module` (no module
// test when it is blank).
void SelectGLCOACode(std::string_view module, std::string_view entity);
// Usable accounts of the entity in LookupEntityID, under the login's entities when
// "EOP_Item_UserLimited" says so.
void SelectGLCOACodeEnt();

}  // namespace ZEMBRALOKUT
