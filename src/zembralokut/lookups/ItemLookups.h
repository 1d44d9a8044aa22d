// The item lookups (INITEM with its G/L group, item group, budget or project rows), the
// project-item lookup and the stocktake location lookup, with the rule that shows or hides the
// supplier and customer item columns. The window is LookupTemplate's; the item-access rule is
// UserLimitedItemClause's; the forms that call these lookups are elsewhere.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZEMBRALOKUT {

// --- Item lookups -----------------------------------------------------------------------------
// Budget items of the document's project (INT4.ProjectID); the barcode mode is taken and unused.
void Select_BudgetItem(std::int16_t BarcodeMode);
// Unblocked items of type 2 in the login's item-group range (GLO.RANGE1..RANGE2).
void SelectItem2();
// As SelectItem2, without items valued at standard cost.
void SelectItem2_STD();
// Unblocked items of the range not valued at standard cost, barcode first; the supplier and
// customer columns follow the document's transaction code.
void SelectItem_Barcode_STD();
// Every item whose Blocked is 0 (no range, type or access rule).
void SelectItem();
// Items valued at standard cost, blocked or not.
void SelectItemStd();
// The items of one project (VPROJECTITEMS) with its budget and sales-order quantities; barcode
// mode 2 shows the barcode column.
void SelectZQProjectItem_Ship_STD(std::string ProjectID, std::int16_t BarcodeMode);

// --- Stocktake location lookup ----------------------------------------------------------------
// The unblocked locations of a count order's site and entity that the login may use.
void SelectLocation_StockTake(std::string SiteID, std::string EntityID);

// --- Supplier and customer columns ------------------------------------------------------------
// Which transaction codes show the supplier columns and which the customer columns: codes of the
// document (INTRANSHDR) and of the sales-side line (PSTRANSDTL).
struct CustSuppCodes {
    std::vector<int> supplierDocument, supplierSalesLine;
    std::vector<int> customerDocument, customerSalesLine;
};
const CustSuppCodes& BarcodeItemCodes();  // SelectItem_Barcode_STD
const CustSuppCodes& ProjectItemCodes();  // SelectZQProjectItem_Ship_STD

// Widths of the four columns Supplier Item ID, Supplier Desc, Customer Item ID, Customer Desc
// for a value of "IN_ShowCustSuppItemID": anything but "1" hides all four; otherwise the
// supplier pair (80, 100) or the customer pair shows, the customer side winning when both
// apply; nullopt when neither applies (the window's own widths stay).
std::optional<std::array<int, 4>> CustSuppWidths(std::string_view showCustSupp,
                                                 int documentTransCode, int salesLineTransCode,
                                                 const CustSuppCodes& codes);

}  // namespace ZEMBRALOKUT
