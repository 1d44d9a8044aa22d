// Record layouts of stocktakes and standard-cost revaluations: count orders, result rows per item
// and location, lot rows of a result. The view over results and lots is in Views.h.
#pragma once

#include "platform/data/Record.h"

// --- INCOUNTORDER: count order (INC3); `Revalue_` 1 makes it a revaluation order --------------
#define INCOUNTORDER_FIELDS(F) \
    F(OrderNo, CSTRING, 11)    \
    F(OrderDate, DATE)         \
    F(Supervisor, CSTRING, 26) \
    F(PeriodID, LONG)          \
    F(Process, BYTE)           \
    F(AdjTrNo1, STRING, 15)    \
    F(AdjTrNo2, STRING, 15)    \
    F(Revalue_, SHORT)         \
    F(EntityID, CSTRING, 11)   \
    F(SiteID, CSTRING, 11)     \
    F(OneLotOneRow_, SHORT)
#define INCOUNTORDER_KEYS(K) K(KEY1, true, "OrderNo")
ZK_RECORD(INCOUNTORDER, INCOUNTORDER_FIELDS)

// --- INCOUNTRESULT: result row per order, item and location (INC2) ----------------------------
#define INCOUNTRESULT_FIELDS(F)    \
    F(OrderNo, CSTRING, 11)        \
    F(ItemID, CSTRING, 31)         \
    F(LocationID, CSTRING, 11)     \
    F(CountQty, DECIMAL, 10, 4)    \
    F(BalanceQty, DECIMAL, 10, 4)  \
    F(TagNo, CSTRING, 11)          \
    F(Reserved_, SHORT)            \
    F(oldStdCost, DECIMAL, 10, 4)  \
    F(newStdCost, DECIMAL, 10, 4)  \
    F(CountQty2, DECIMAL, 10, 4)   \
    F(BalanceQty2, DECIMAL, 10, 4) \
    F(DiscreQty, DECIMAL, 10, 4)   \
    F(DiscreQty2, DECIMAL, 10, 4)
#define INCOUNTRESULT_KEYS(K)                  \
    K(KEY1, true, "OrderNo,ItemID,LocationID") \
    K(FK_INCOUNTRESULT_REF_INCOUNTORDER, false, "OrderNo")
ZK_RECORD(INCOUNTRESULT, INCOUNTRESULT_FIELDS)

// --- INCOUNTRESULTLOT: lot row of a result (INC4) ---------------------------------------------
#define INCOUNTRESULTLOT_FIELDS(F) \
    F(OrderNo, CSTRING, 11)        \
    F(ItemID, CSTRING, 31)         \
    F(LocationID, CSTRING, 11)     \
    F(LotID, CSTRING, 31)          \
    F(Expired, DATE)               \
    F(UniqueID1, CSTRING, 31)      \
    F(UniqueID2, CSTRING, 31)      \
    F(ManualRef, CSTRING, 26)      \
    F(BalanceQty, DECIMAL, 10, 4)  \
    F(CountQty, DECIMAL, 10, 4)    \
    F(DiscreQty, DECIMAL, 10, 4)   \
    F(ManualLot_, SHORT)           \
    F(CountQty2, DECIMAL, 10, 4)
#define INCOUNTRESULTLOT_KEYS(K) K(KEY1, true, "OrderNo,ItemID,LocationID,LotID")
ZK_RECORD(INCOUNTRESULTLOT, INCOUNTRESULTLOT_FIELDS)

extern thread_local INCOUNTORDER_Record INC3;
extern thread_local INCOUNTRESULT_Record INC2;
extern thread_local INCOUNTRESULTLOT_Record INC4;
