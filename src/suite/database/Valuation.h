// Stock valuation on the database side: the cost of every stored line (`COGSUnit`, `COGSUnit2`),
// the header's net amount, the FIFO/LIFO layers that posting writes and consumes, and the G/L
// journal of a posting. Windows read these values; they never compute costs of their own.
//
// Every function runs inside the caller's transaction and writes with set-based statements.
//
// How a line is valued (per inventory unit, base currency; the second currency through the
// document's exchange-rate period between the entity's two currencies):
// - An issue (TransCode 6, 8) of a "FIFO" or "LIFO" item (any method other than "STD") takes
//   the layers at its location in the document's period, oldest first ("FIFO") or newest first
//   ("LIFO"); lines of one item and place take them in line order. A quantity the layers do not
//   cover is priced at the place's latest layer cost, else the item's purchase price.
// - A line of an "STD" item is valued at the standard cost valid at the document's date; a line
//   of a stock-count, revaluation or write-off document (TransCode 5, 6) that carries a cost of
//   an "STD" item keeps it (its maker chose the old or the new standard cost).
// - A product receipt (7) of an item conversion gets its share of the issued value: by result
//   percentage (`DiscPct`) when the receipts have any, else by quantity. The last receipt line
//   carries in `Rounding` what rounding left over, so the receipts add up to the issued value
//   to the last decimal.
// - A debit (5) that carries a cost keeps it; one without takes the standard cost of an "STD"
//   item, else the place's latest layer cost, else the purchase price.
// - A cost-simulation line counts at its net amount per inventory unit.
// - A service (ItemType 3) is valued at `Taxable` + `Rounding` and holds no stock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sql/Connection.h"
#include "platform/values/Date.h"
#include "platform/values/Decimal.h"

namespace database {

// Takes the lock on which valuations and postings of one document take turns, before any of its
// lines: a routine that changes lines of a document and then values it takes it first, so that it
// cannot hold a line that a valuation of the same document waits for.
void LockDocumentValues(sql::Connection& c, const std::string& site, std::int64_t sys);

// Provisional values of an unposted document's lines and its header's `NetAmt`; a posted or
// missing document is left alone.
void ValueDocumentLines(sql::Connection& c, const std::string& site, std::int64_t sys);

// The same for every document of a site whose Sys lies from `first` to `last`, with the values
// that valuing each of them alone gives; most are valued together in a few set-based statements.
void ValueDocumentRange(sql::Connection& c, const std::string& site, std::int64_t first,
                        std::int64_t last);

// New lines of stock-count documents, written with their values by one INSERT ... SELECT of the
// caller so that no line is written twice: debits and credits (TransCode 5, 6) of the new,
// unposted documents of a site's range of Sys, carrying no cost, taxable amount or rounding.
// LoadCountLines loads the range (its headers written) and answers, for the caller's statement,
// `join` (to add after its FROM, with `joinArgs` bound at its marks: the document `v` of the
// line) and the SQL of the line's `COGSUnit` and `COGSUnit2` where it takes no layer. They read
// the line's row `line` (its ItemID, LocationID and QTY), its item `i` (INItem) and its
// TransCode `code`. The documents of one side (debits, credits) share site, period, date, type
// and currency, so that the first one of each (`firstDebit`, `firstCredit`) stands for all.
// After the insert, ValueCountLines values the lines that take layers and the headers' amounts:
// every line and header then holds what ValueDocumentRange gives it.
struct CountLineSql {
    std::string join, cogsUnit, cogsUnit2;
    std::vector<sql::Value> joinArgs;
};
CountLineSql LoadCountLines(sql::Connection& c, const std::string& site, std::int64_t first,
                            std::int64_t last, const std::string& line, const std::string& code,
                            std::int64_t firstDebit, std::int64_t firstCredit);
void ValueCountLines(sql::Connection& c, const std::string& site, std::int64_t first,
                     std::int64_t last);

// The same after one line changed (stored, changed or deleted): only the lines of that line's item
// are valued again, then the header's `NetAmt` and the receipts' shares, with the same results
// as ValueDocumentLines. A line no longer stored values the whole document.
// Both leave the document's sums for the caller on the same connection, in the one row of the
// work table ValuationSum (none when the document is posted or missing): Amount (the `NetAmt`
// now stored), Lines (its number of lines), TotalValue (the value of all lines, as
// VSumINTransDtl2 gives it), IssuedValue and IssuedQty, ReceiptValue and ReceiptQty (value and
// `QT` of the components and of the receipts, null without such lines), and Shared: 1 when the
// receipts' shares were written after that pass, so that TotalValue and the receipts' sums are
// not those stored.
// With `ends`, the caller's levels all commit right after it (see Connection::ExecuteLast).
void ValueDocumentLine(sql::Connection& c, const std::string& site, std::int64_t sys,
                       std::int64_t lineNo, bool ends = false);

// Only the header's `NetAmt` from the values its lines carry (for documents loaded with their
// values, as the demo's are).
void FollowDocumentAmount(sql::Connection& c, const std::string& site, std::int64_t sys);

// Posting's part after the caller's refusals: final line values, layers created and consumed
// (INFIFOBALANCE, INTRANSFIFODTL), balances and lots of the period and later ones, and the G/L
// journal (GLTRHDR and its lines, debits equal to credits). Throws sql::SqlError, with the
// user's message, when the journal cannot be written; the caller's transaction then undoes all.
void PostDocumentValues(sql::Connection& c, const std::string& site, std::int64_t sys);

// The reverse of PostDocumentValues, leaving layers, balances, lots and journals as they were
// before the posting. Refused (sql::SqlError) when the journal is posted or when stock the
// document received has been issued by another document since.
void UnpostDocumentValues(sql::Connection& c, const std::string& site, std::int64_t sys);

// The standard cost of an item valid at a date: the latest INITEMSTDCOST row not after it, else
// the item's `StdCost`; 0 for an unknown item.
values::Decimal StdCostAt(sql::Connection& c, const std::string& item, values::Date date);

}  // namespace database
