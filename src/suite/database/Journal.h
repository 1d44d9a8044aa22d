// The G/L journal of an inventory posting: one header (GLTRHDR, numbered as the document, not
// posted) and its lines (GLTRDTL), one per account and side, debits equal to credits.
//
// The accounts come from the items' G/L groups in the document's entity (INGLGROUPDTL):
// - item conversion: components credit the inventory account with what they took out of stock
//   (their layers' exact value), services their contra account; receipts debit the inventory
//   account with their values;
// - debit adjustment: inventory debited, credit adjustment: inventory credited, the other side
//   the header's contra account (`CounterCOAID`, a write-off's) or else the group's adjustment
//   account.
// An amount whose account is missing or no account of GLCOA, and whatever keeps debits from
// equalling credits (a conversion's receipts that cannot take the issued value), go to the
// entity's System Error Account.
#pragma once

#include <cstdint>
#include <string>

#include "platform/sql/Connection.h"

namespace database {

// Writes the journal of the valued document (site, sys), inside the caller's transaction.
// Throws sql::SqlError when the System Error Account is needed and not set, or a journal of the
// document's number exists already.
void WritePostingJournal(sql::Connection& c, const std::string& site, std::int64_t sys);

// Removes the unposted journal of the document; refused when it is posted.
void RemovePostingJournal(sql::Connection& c, const std::string& site, std::int64_t sys);

}  // namespace database
