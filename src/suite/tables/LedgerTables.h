// Record layouts of the general ledger as the module reads it: accounts, contra-account list,
// journal types and batches with their users, cost centres, journal headers, cash-flow lists.
#pragma once

#include "platform/data/Record.h"

// `CashAccountID` carries the account's link to the cash accounts (key
// FK_GLCOA_REFERENCE_CACASHACCOUNTS); the module does not read it.
#define GLCOA_FIELDS(F)       \
    F(COAID, LONG)            \
    F(Code, CSTRING, 101)     \
    F(EntityID, CSTRING, 11)  \
    F(Blocked, SHORT)         \
    F(ShortDesc, CSTRING, 11) \
    F(LongDesc, CSTRING, 101) \
    F(SystemAcc_, SHORT)      \
    F(CashAccountID, LONG)
#define GLCOA_KEYS(K)       \
    K(KEY1, true, "COAID")  \
    K(CODE_, false, "Code") \
    K(FK_GLCOA_REFERENCE_CACASHACCOUNTS, false, "CashAccountID")
ZK_RECORD(GLCOA, GLCOA_FIELDS)

// `Module_`: the modules for which the account may serve as a contra account.
#define INRP_CONTRAACCLIST_FIELDS(F) F(COAID, LONG) F(Module_, CSTRING, 31)
#define INRP_CONTRAACCLIST_KEYS(K) K(FK_TO_GLCOA, false, "COAID")
ZK_RECORD(INRP_CONTRAACCLIST, INRP_CONTRAACCLIST_FIELDS)

#define GLJOURNALTYPE_FIELDS(F) \
    F(JournalType, CSTRING, 6)  \
    F(Description, CSTRING, 41) \
    F(Budget_, SHORT)           \
    F(Numbering, STRING, 1)
#define GLJOURNALTYPE_KEYS(K) K(KEY1, true, "JournalType")
ZK_RECORD(GLJOURNALTYPE, GLJOURNALTYPE_FIELDS)

#define GLJOURNALTYPEUSERS_FIELDS(F) F(JournalType, CSTRING, 6) F(LoginID, CSTRING, 13)
#define GLJOURNALTYPEUSERS_KEYS(K) \
    K(KEY1, true, "JournalType,LoginID") K(JOURNALTYPE_, false, "JournalType")
ZK_RECORD(GLJOURNALTYPEUSERS, GLJOURNALTYPEUSERS_FIELDS)

#define GLBATCH_FIELDS(F) F(BatchID, CSTRING, 11) F(Description, CSTRING, 51)
#define GLBATCH_KEYS(K) K(KEY1, true, "BatchID")
ZK_RECORD(GLBATCH, GLBATCH_FIELDS)

#define GLBATCHUSERS_FIELDS(F) F(BatchID, CSTRING, 11) F(LoginID, CSTRING, 13)
#define GLBATCHUSERS_KEYS(K) K(KEY1, true, "BatchID,LoginID") K(BATCHID_, false, "BatchID")
ZK_RECORD(GLBATCHUSERS, GLBATCHUSERS_FIELDS)

#define GLCOSTCENTER_FIELDS(F) F(CC_No, LONG) F(CC_ID, CSTRING, 11) F(Description, CSTRING, 51)
#define GLCOSTCENTER_KEYS(K) K(KEY1, true, "CC_No,CC_ID")
ZK_RECORD(GLCOSTCENTER, GLCOSTCENTER_FIELDS)

#define GLCOSTCENTERNAMES_FIELDS(F) F(No_, LONG) F(Description, CSTRING, 51)
#define GLCOSTCENTERNAMES_KEYS(K) K(KEY1, true, "No_")
ZK_RECORD(GLCOSTCENTERNAMES, GLCOSTCENTERNAMES_FIELDS)

// The ledger journal of a document, by the document's number; `Posted` 1 once posted.
#define GLTRHDR_FIELDS(F)    \
    F(TrNo, STRING, 15)      \
    F(TrDate, DATE)          \
    F(Posted, SHORT)         \
    F(SiteID, CSTRING, 11)   \
    F(Sys, LONG)             \
    F(EntityID, CSTRING, 11) \
    F(PeriodID, LONG)
#define GLTRHDR_KEYS(K) K(INDEX_1, true, "TrNo")
ZK_RECORD(GLTRHDR, GLTRHDR_FIELDS)

// A journal's lines: one account's debit or credit in the base currency.
#define GLTRDTL_FIELDS(F)       \
    F(TrNo, STRING, 15)         \
    F(LineNo, LONG)             \
    F(COAID, LONG)              \
    F(Description, CSTRING, 51) \
    F(Debit, DECIMAL, 15, 4)    \
    F(Credit, DECIMAL, 15, 4)
#define GLTRDTL_KEYS(K) K(KEY1, true, "TrNo,LineNo")
ZK_RECORD(GLTRDTL, GLTRDTL_FIELDS)

#define GLCASHFLOW_FIELDS(F) F(CashFlowID, CSTRING, 11) F(Description, CSTRING, 51)
#define GLCASHFLOW_KEYS(K) K(KEY1, true, "CashFlowID")
ZK_RECORD(GLCASHFLOW, GLCASHFLOW_FIELDS)

#define GLCFGROUP2_FIELDS(F) F(GroupID, CSTRING, 11) F(Description, CSTRING, 51)
#define GLCFGROUP2_KEYS(K) K(KEY1, true, "GroupID")
ZK_RECORD(GLCFGROUP2, GLCFGROUP2_FIELDS)

// One budget journal line that a posted cost simulation wrote: a document line's amount (in the
// document's currency, `BaseAmount` in the base currency at `XRPeriod`) for one period.
#define GLBUDGETJOURNAL_FIELDS(F) \
    F(JournalID, LONG)            \
    F(JournalType, CSTRING, 6)    \
    F(BatchID, CSTRING, 11)       \
    F(PeriodID, LONG)             \
    F(SiteID, CSTRING, 11)        \
    F(Sys, LONG)                  \
    F(LineNo, LONG)               \
    F(TrNo, CSTRING, 16)          \
    F(TransCode, SHORT)           \
    F(ItemID, CSTRING, 31)        \
    F(ProjectID, CSTRING, 11)     \
    F(CurrencyID, STRING, 3)      \
    F(Amount, DECIMAL, 15, 4)     \
    F(XRPeriod, LONG)             \
    F(BaseAmount, DECIMAL, 15, 4) \
    F(Created_by, CSTRING, 13)
#define GLBUDGETJOURNAL_KEYS(K) K(KEY1, true, "JournalID") K(KEY_DOCUMENT, false, "SiteID,Sys")
ZK_RECORD(GLBUDGETJOURNAL, GLBUDGETJOURNAL_FIELDS)

extern thread_local GLCOA_Record GLC7;
extern thread_local INRP_CONTRAACCLIST_Record INRP;
extern thread_local GLJOURNALTYPE_Record GLJ;
extern thread_local GLJOURNALTYPEUSERS_Record GLJU;
extern thread_local GLBATCH_Record GLB2;
extern thread_local GLBATCHUSERS_Record GLBU;
extern thread_local GLCOSTCENTER_Record GLC8;
extern thread_local GLCOSTCENTERNAMES_Record GLC5;
extern thread_local GLTRHDR_Record GLT6;
extern thread_local GLTRDTL_Record GLTD;
extern thread_local GLCASHFLOW_Record GLCF;
extern thread_local GLCFGROUP2_Record GLCG2;
extern thread_local GLBUDGETJOURNAL_Record GLBJ;
