// Record layouts of the two work tables: DUMMYTOTALS, the carrier of direct SQL whose one fetched
// row lands in its result columns, and BOMLIST, the rows of one bill-of-materials explosion.
#pragma once

#include "platform/data/Record.h"

// Result columns by role, in the order a carrier projects them: a whole number (counts,
// existence tests, keys), a decimal (sums, prices), a date (the server's date), a short text and
// a text (report file names, labels), a second decimal (converted quantities and amounts). The
// buffer is cleared before each statement, so no row reads as 0, "" or no date.
#define DUMMYTOTALS_FIELDS(F)        \
    F(LongResult, LONG)              \
    F(DecimalResult, DECIMAL, 10, 4) \
    F(DateResult, DATE)              \
    F(ShortTextResult, CSTRING, 21)  \
    F(TextResult, CSTRING, 256)      \
    F(DecimalResult2, DECIMAL, 10, 4)
#define DUMMYTOTALS_KEYS(K)
ZK_RECORD(DUMMYTOTALS, DUMMYTOTALS_FIELDS)

// One explosion's rows share `SessionID`, a random run key; they are deleted when the run ends.
// `LineNo` (the bill's line) keeps a run's rows in bill order under KEY2. `Qty` is the bill's
// quantity times the explosion's, exact to the four decimals of a document line's quantity.
#define BOMLIST_FIELDS(F)      \
    F(ItemID, CSTRING, 31)     \
    F(LocationID, CSTRING, 11) \
    F(Qty, DECIMAL, 10, 4)     \
    F(UnitID, CSTRING, 6)      \
    F(SessionID, LONG)         \
    F(LineNo, LONG)
#define BOMLIST_KEYS(K) K(KEY2, false, "SessionID,LineNo")
ZK_RECORD(BOMLIST, BOMLIST_FIELDS)

extern thread_local DUMMYTOTALS_Record DUM;
extern thread_local BOMLIST_Record BOMLIST;
