// KORVELANTI's posting of an inventory document into stock and the ledger: line values, FIFO and
// LIFO layers, item balances, lot masters, the G/L journal and the header's Posted flag. The
// valuation itself is the database's (suite/database/Valuation.h); unposting is the database
// routine IN_UnPosting. The caller's own tests (approval, minus lines, the entity's error
// account) come before the call.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace KORVELANTI {

// A document that cannot be posted; the message is the user's.
class PostingRefused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Posts the document (`site`, `sys`) in one transaction of the calling thread's connection:
// either all of it is done or nothing is.
// - Refused (PostingRefused) when the document does not exist, is void, is already posted, is a
//   cost simulation (its type has Budget_ 1: budgets go to journals, not to stock), or its period
//   is closed for inventory (ZQPERIOD INStatus 1 or 2), or it has stock lines of another code
//   than the four below (a location transfer's 20).
// - Lines of TransCode 5 (debit) and 7 (receipt) add their QTY to the item's balance at their
//   location in the document's period and every later one, 6 (credit) and 8 (issue) take it
//   away; service items (ItemType 3) and other codes hold no stock. Every lot of a moving line
//   gets its lot master row (INLOT) for the period.
// - Every line gets its final value (database::PostDocumentValues): issues take FIFO or LIFO
//   layers (recorded in INTRANSFIFODTL), receipts open layers, product receipts share the
//   issued value, and the journal (GLTRHDR, GLTRDTL) balances debits with credits.
// - The header's Posted becomes 1.
void IN_POST(std::string_view site, std::int32_t sys);

}  // namespace KORVELANTI
