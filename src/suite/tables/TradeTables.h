// Record layouts of the sales, receivables, payables and receipts side of the suite that the
// module touches: sales documents (quotations, sales orders), customers and the AR/AP/RP lists
// that it binds without reading.
#pragma once

#include "platform/data/Record.h"

// Sales documents: `TransCode` tells quotations from sales orders; the outstanding-quotation and
// conversion-order views are built over these two tables.
#define PSTRANSHDR_FIELDS(F)  \
    F(SiteID, CSTRING, 11)    \
    F(Sys, LONG)              \
    F(TRNo, CSTRING, 16)      \
    F(TRDate, DATE)           \
    F(TransCode, SHORT)       \
    F(PeriodID, LONG)         \
    F(EntityID, CSTRING, 11)  \
    F(ProjectID, CSTRING, 11) \
    F(CustID, CSTRING, 11)    \
    F(TRManualRef, CSTRING, 26)
#define PSTRANSHDR_KEYS(K) K(KEY1, true, "SiteID,Sys") K(TRNO_, false, "TRNo")
ZK_RECORD(PSTRANSHDR, PSTRANSHDR_FIELDS)

#define PSTRANSDTL_FIELDS(F)   \
    F(SiteID, CSTRING, 11)     \
    F(Sys, LONG)               \
    F(LineNo, LONG)            \
    F(ItemID, CSTRING, 31)     \
    F(LocationID, CSTRING, 11) \
    F(QT, DECIMAL, 10, 4)      \
    F(UnitID, CSTRING, 6)      \
    F(QTY, DECIMAL, 10, 4)     \
    F(Remarks, CSTRING, 101)   \
    F(TransCode, SHORT)
#define PSTRANSDTL_KEYS(K) K(KEY1, true, "SiteID,Sys,LineNo")
ZK_RECORD(PSTRANSDTL, PSTRANSDTL_FIELDS)

// `PriceID`: the customer's price list, which cost simulations of the customer's projects may
// take for their receipts.
#define ARCUSTOMER_FIELDS(F) F(CustID, CSTRING, 11) F(Name, CSTRING, 51) F(PriceID, CSTRING, 11)
#define ARCUSTOMER_KEYS(K) K(KEY1, true, "CustID")
ZK_RECORD(ARCUSTOMER, ARCUSTOMER_FIELDS)

#define ARAREAE_FIELDS(F) F(AreaID, CSTRING, 11) F(Description, CSTRING, 51)
#define ARAREAE_KEYS(K) K(KEY1, true, "AreaID")
ZK_RECORD(ARAREAE, ARAREAE_FIELDS)

#define ARGLGROUP_FIELDS(F) F(ID, CSTRING, 11) F(Description, CSTRING, 41)
#define ARGLGROUP_KEYS(K) K(KEY1, true, "ID")
ZK_RECORD(ARGLGROUP, ARGLGROUP_FIELDS)

#define ARSALESMGR_FIELDS(F) F(SalesMgrID, CSTRING, 11) F(Name, CSTRING, 51)
#define ARSALESMGR_KEYS(K) K(KEY1, true, "SalesMgrID")
ZK_RECORD(ARSALESMGR, ARSALESMGR_FIELDS)

#define ARSALESREP_FIELDS(F) F(SalesRepID, CSTRING, 11) F(Name, CSTRING, 51)
#define ARSALESREP_KEYS(K) K(KEY1, true, "SalesRepID")
ZK_RECORD(ARSALESREP, ARSALESREP_FIELDS)

#define ARSALESSPV_FIELDS(F) F(SalesSpvID, CSTRING, 11) F(Name, CSTRING, 51)
#define ARSALESSPV_KEYS(K) K(KEY1, true, "SalesSpvID")
ZK_RECORD(ARSALESSPV, ARSALESSPV_FIELDS)

#define APGROUPA3_FIELDS(F) F(GroupID, CSTRING, 11) F(Description, CSTRING, 51)
#define APGROUPA3_KEYS(K) K(KEY1, true, "GroupID")
ZK_RECORD(APGROUPA3, APGROUPA3_FIELDS)

#define RPTRANSHDR_FIELDS(F) \
    F(SiteID, CSTRING, 11) F(Sys, LONG) F(TrNo, CSTRING, 16) F(TrDate, DATE)
#define RPTRANSHDR_KEYS(K) K(KEY1, true, "SiteID,Sys")
ZK_RECORD(RPTRANSHDR, RPTRANSHDR_FIELDS)

extern thread_local PSTRANSHDR_Record PSH;
extern thread_local PSTRANSDTL_Record PST;
extern thread_local ARCUSTOMER_Record ARC7;
extern thread_local ARAREAE_Record ARA;
extern thread_local ARGLGROUP_Record ARG;
extern thread_local ARSALESMGR_Record ARSM;
extern thread_local ARSALESREP_Record ARSR;
extern thread_local ARSALESSPV_Record ARSS;
extern thread_local APGROUPA3_Record APG3;
extern thread_local RPTRANSHDR_Record RPT;
