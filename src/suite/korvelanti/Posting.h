// KORVELANTI's posting of an inventory document into stock: item balances, lot masters, the
// lines' unit costs and the header's Posted flag. Journals, FIFO layers and unposting are the
// database routines' (IN_UnPosting); the caller's own tests (approval, minus lines, the entity's
// error account) come before the call.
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
//   location in the document's period, 6 (credit) and 8 (issue) take it away; service items
//   (ItemType 3) and other codes hold no stock. A balance row that the period lacks starts from
//   the item's latest earlier balance at that place; balances of later periods move too, since
//   each is a period's closing quantity.
// - Every lot of a moving line gets its lot master row (INLOT) for the period, so that VINLOT,
//   which counts the lots of posted documents, shows it there.
// - A moving line without a unit cost (COGSUnit 0) gets one: a standard-cost item its StdCost;
//   an issue or credit the item's average cost over posted debits and receipts, else its
//   purchase price; a product receipt of a document with issued components its share of their
//   value (by the receipts' percentages when they have any, else by quantity); any other line
//   the purchase price. Costs a line already has are kept: approval balanced them.
// - The header's Posted becomes 1.
void IN_POST(std::string_view site, std::int32_t sys);

}  // namespace KORVELANTI
