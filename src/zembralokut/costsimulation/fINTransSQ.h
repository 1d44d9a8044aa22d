// The form that links a cost-simulation receipt line to a sales-quotation line, and the rules of
// one link that a test can call without a window: the tolerance quantity and the quantity cap.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/values/Decimal.h"

namespace ZEMBRALOKUT {

// Request in GLOBALREQUEST (1 insert, 2 change, 3 delete, 6 view); the header in the INTRANSHDR
// buffer, the receipt line in INTRANSDTL and, but for an insert, the link in INTRANSSQ.
// GLOBALRESPONSE: 1 stored, 2 not.
void fINTransSQ();

// The extra quantity the item's quotation tolerance allows above a quoted quantity: the
// percentage of it, 0 for no (or a negative) tolerance. Four decimals.
values::Decimal QuotationToleranceQty(const values::Decimal& tolerancePct,
                                      const values::Decimal& quotedQty);

// The most a link may take, in inventory units: nullopt when `qty` is within `outstanding` plus
// `tolerance` (equal passes), else that sum.
std::optional<values::Decimal> QuotationQtyCap(const values::Decimal& qty,
                                               const values::Decimal& outstanding,
                                               const values::Decimal& tolerance);

// "Item's quantity for this product receipt is not enough.|Maximum available quantity = 12.5 PCS"
std::string QuotationShortMessage(const values::Decimal& maximum, std::string_view inventoryUnit);

}  // namespace ZEMBRALOKUT
