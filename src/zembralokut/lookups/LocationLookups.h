// The production location lookups and their dispatchers: seven lookups of a document line (site,
// item and period from INTRANSDTL), eight of the document header (site and period from
// INTRANSHDR, item from INGlo.ItemID), and the six procedures that choose among them. The window
// itself is LookupTemplate's; the forms that call them are elsewhere.
#pragma once

namespace ZEMBRALOKUT {

// --- Line lookups (INT2) ----------------------------------------------------------------------
void SelectLocation_ItemBalPrdComp();
void SelectLocation_ItemBalPrdComp_NC();
void SelectLocation_ServicesPrdComp();
void SelectLocation_PrdComp();
void SelectLocation_PrdComp_NC();
void SelectLocation_PrdResult();
void SelectLocation_PrdResult_NC();

// Component line: the line's item into INI26 and fetched; a service item (ItemType 3) gets the
// services lookup, otherwise GLO.CALCULATENETSTOCK 1 the net-stock lookup, else the on-hand one.
// An item code that is not in INITEM leaves INI26 cleared but for its ItemID, so such a line
// gets a stock lookup (which then lists nothing).
void IN_CHOOSE_LOCATIONPRDCOMP();
void IN_CHOOSE_LOCATIONPRDCOMP_BGT();
// Product-receipt line: by the net-stock switch only.
void IN_CHOOSE_LOCATIONPRDRESULT();

// --- Header lookups (INT4, INGlo.ItemID) ------------------------------------------------------
void SelectLocation_HdrComp();
void SelectLocation_HdrResult();
void SelectLocation_ItemBalPrdComp2();
void SelectLocation_ItemBalPrdComp2_NC();
void SelectLocation_PrdComp2();
void SelectLocation_PrdComp2_NC();
void SelectLocation_PrdResult2();
void SelectLocation_PrdResult2_NC();

// The header's other location: INGlo.ConvertType 2 receives (HdrResult), anything else issues.
void IN_CHOOSE_LOCATIONPRD2();
// The header item's location: INGlo.ConvertType 1 receives (PrdResult2), anything else issues
// from a balance of the item; with or without net-stock figures by GLO.CALCULATENETSTOCK.
void IN_CHOOSE_LOCATIONPRD();   // item conversion: issuing from ItemBalPrdComp2
void IN_CHOOSE_LOCATIONPRD1();  // cost simulation: issuing from PrdComp2

}  // namespace ZEMBRALOKUT
