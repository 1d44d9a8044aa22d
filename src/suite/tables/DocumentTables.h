// Record layouts of the inventory documents: header, lines, lots, lot details, approver lines,
// FIFO layers, sales-quotation links, remark lines, and the cost-simulation buffers over header
// and lines. Counts, master data and views have their own files.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/data/Record.h"
#include "platform/sql/Literal.h"

namespace tables {
// `TransCode` of a header: the document kind. Item conversions and cost simulations share 7 and
// are told apart by their type's `Budget_`; stock-take and revaluation processing make 5 and 6.
constexpr int kDebit = 5;              // debit adjustment, stock in
constexpr int kCredit = 6;             // credit adjustment, stock out
constexpr int kProduction = 7;         // item conversion or cost simulation
constexpr int kLocationTransfer = 20;  // only read here

// `TransCode` of a line of a production document.
constexpr int kProductReceipt = 7;   // stock in
constexpr int kIssuedComponent = 8;  // stock out

// Kinds as a statement's text writes them, through the one literal writer: "7", or "5, 6" for
// an IN list.
inline std::string KindLiteral(std::initializer_list<int> kinds) {
    std::string out;
    for (const int kind : kinds)
        out += (out.empty() ? "" : ", ") + sql::Literal(std::int64_t{kind});
    return out;
}
inline std::string KindLiteral(int kind) { return KindLiteral({kind}); }
}  // namespace tables

// --- INTRANSHDR: document header (INT4) -------------------------------------------------------
// `DiscPct_` ... `DiscAmt` is the header's default discount block that the cost-simulation
// component line hands to its price dialog.
#define INTRANSHDR_FIELDS(F)       \
    F(SiteID, CSTRING, 11)         \
    F(Sys, LONG)                   \
    F(PeriodID, LONG)              \
    F(EntityID, CSTRING, 11)       \
    F(XRPeriod, LONG)              \
    F(TrNo, CSTRING, 16)           \
    F(TrManualRef, CSTRING, 26)    \
    F(TrManualRef2, CSTRING, 26)   \
    F(TrDate, DATE)                \
    F(TrTime, TIME)                \
    F(TRType, STRING, 5)           \
    F(TransCode, SHORT)            \
    F(ProjectID, CSTRING, 11)      \
    F(TrDate2, DATE)               \
    F(TrDate3, DATE)               \
    F(TOP_ID, CSTRING, 11)         \
    F(EntryStatus, STRING, 1)      \
    F(HeaderNote, CSTRING, 501)    \
    F(FooterNote, CSTRING, 501)    \
    F(Created_by, CSTRING, 13)     \
    F(Changed_by, CSTRING, 13)     \
    F(Approved, SHORT)             \
    F(CurrencyID, STRING, 3)       \
    F(Posted, SHORT)               \
    F(PriceID, CSTRING, 11)        \
    F(CounterCOAID, LONG)          \
    F(DiscPct_, SHORT)             \
    F(DiscPct, DECIMAL, 4, 4)      \
    F(DiscPct2, DECIMAL, 4, 4)     \
    F(DiscPct3, DECIMAL, 4, 4)     \
    F(DiscPct4, DECIMAL, 4, 4)     \
    F(DiscPct5, DECIMAL, 4, 4)     \
    F(DiscAmt, DECIMAL, 10, 4)     \
    F(ManualCalc_, SHORT)          \
    F(InvoiceNo, CSTRING, 16)      \
    F(OrderNo, CSTRING, 16)        \
    F(Printed, BYTE)               \
    F(Void_, BYTE)                 \
    F(String1, CSTRING, 81)        \
    F(String2, CSTRING, 81)        \
    F(String3, CSTRING, 81)        \
    F(String4, CSTRING, 81)        \
    F(Numeric1, DECIMAL, 10, 4)    \
    F(NetAmt, DECIMAL, 10, 4)      \
    F(ConvertType, SHORT)          \
    F(UsePLComp, SHORT)            \
    F(UsePLReceipt, SHORT)         \
    F(PriceIDReceipt, CSTRING, 11) \
    F(TOP_ID2, CSTRING, 11)        \
    F(RO_, SHORT)                  \
    F(Saved_, SHORT)               \
    F(Date1, DATE)
#define INTRANSHDR_KEYS(K)      \
    K(KEY1, true, "SiteID,Sys") \
    K(TRNO_, false, "TrNo")     \
    K(TRDATE_, false, "TrDate") \
    K(KEY_PROJECTID, false, "ProjectID")
ZK_RECORD(INTRANSHDR, INTRANSHDR_FIELDS)

// --- INTRANSDTL: document line (INT2) ---------------------------------------------------------
// `COGSUnit` (cost per inventory unit) and `COGSUnit2` (the same in the second currency) are
// kept by the database: provisional while the line is stored, fixed by posting. `AfterDiscAmt`
// (gross less discount) and `OtherAmt` are set by the cost-simulation line pricing.
#define INTRANSDTL_FIELDS(F)        \
    F(SiteID, CSTRING, 11)          \
    F(Sys, LONG)                    \
    F(LineNo, LONG)                 \
    F(TransCode, SHORT)             \
    F(ItemID, CSTRING, 31)          \
    F(Barcode, CSTRING, 31)         \
    F(PeriodID, LONG)               \
    F(LocationID, CSTRING, 11)      \
    F(ProjectID, CSTRING, 11)       \
    F(QT, DECIMAL, 10, 4)           \
    F(UnitID, STRING, 5)            \
    F(QTY, DECIMAL, 10, 4)          \
    F(QTY2, DECIMAL, 10, 4)         \
    F(Description, CSTRING, 1001)   \
    F(Remarks, CSTRING, 101)        \
    F(Length_, DECIMAL, 10, 4)      \
    F(Width_, DECIMAL, 10, 4)       \
    F(Height, DECIMAL, 10, 4)       \
    F(Diameter, DECIMAL, 10, 4)     \
    F(UnitPrice, DECIMAL, 10, 4)    \
    F(DiscPct_, SHORT)              \
    F(DiscPct, DECIMAL, 4, 4)       \
    F(DiscPct2, DECIMAL, 4, 4)      \
    F(DiscPct3, DECIMAL, 4, 4)      \
    F(DiscPct4, DECIMAL, 4, 4)      \
    F(DiscPct5, DECIMAL, 4, 4)      \
    F(GrossAmt, DECIMAL, 10, 4)     \
    F(DiscAmt, DECIMAL, 10, 4)      \
    F(Taxable, DECIMAL, 10, 4)      \
    F(TaxAmt, DECIMAL, 10, 4)       \
    F(Rounding, DECIMAL, 10, 4)     \
    F(NetAmt, DECIMAL, 10, 4)       \
    F(OrderNo, CSTRING, 16)         \
    F(OrderLineNo, LONG)            \
    F(NewLot_, BYTE)                \
    F(Minus_, SHORT)                \
    F(String1, CSTRING, 81)         \
    F(Numeric1, DECIMAL, 10, 4)     \
    F(String2, CSTRING, 81)         \
    F(String3, CSTRING, 81)         \
    F(String4, CSTRING, 81)         \
    F(Changed_by, CSTRING, 13)      \
    F(COGSUnit, DECIMAL, 10, 4)     \
    F(AfterDiscAmt, DECIMAL, 10, 4) \
    F(OtherAmt, DECIMAL, 10, 4)     \
    F(COGSUnit2, DECIMAL, 10, 4)
#define INTRANSDTL_KEYS(K)                               \
    K(KEY1, true, "SiteID,Sys,LineNo")                   \
    K(FK_INTRANSDTL_REF_INTRANSHDR, false, "SiteID,Sys") \
    K(KEY_ITEMID, false, "ItemID")
ZK_RECORD(INTRANSDTL, INTRANSDTL_FIELDS)

// --- INTRANSLOT: lots and serial numbers of a line (INTL) -------------------------------------
// `ItemID` (the line's item) lets SQL group lots by item without a join.
#define INTRANSLOT_FIELDS(F)  \
    F(SiteID, CSTRING, 11)    \
    F(Sys, LONG)              \
    F(LineNo, LONG)           \
    F(LotID, CSTRING, 31)     \
    F(QT, DECIMAL, 10, 4)     \
    F(Expired, DATE)          \
    F(UnitID, STRING, 5)      \
    F(Qty, DECIMAL, 10, 4)    \
    F(ManualRef, CSTRING, 26) \
    F(Remarks, CSTRING, 81)   \
    F(ItemID, CSTRING, 31)
#define INTRANSLOT_KEYS(K)                         \
    K(INTransLot, true, "SiteID,Sys,LineNo,LotID") \
    K(FK1, false, "SiteID,Sys,LineNo")
ZK_RECORD(INTRANSLOT, INTRANSLOT_FIELDS)

// --- INTRANSLOTDTL: detail ids under a lot (INTLD) --------------------------------------------
#define INTRANSLOTDTL_FIELDS(F) \
    F(SiteID, CSTRING, 11)      \
    F(Sys, LONG)                \
    F(LineNo, LONG)             \
    F(LotID, CSTRING, 31)       \
    F(DtlID, CSTRING, 31)       \
    F(Qty, DECIMAL, 10, 4)
#define INTRANSLOTDTL_KEYS(K) K(INTransLotDtl, true, "SiteID,Sys,LineNo,LotID,DtlID")
ZK_RECORD(INTRANSLOTDTL, INTRANSLOTDTL_FIELDS)

// --- INTRANSHDRAPPROVAL: approver lines of a document (INT6) ----------------------------------
#define INTRANSHDRAPPROVAL_FIELDS(F) \
    F(SiteID, CSTRING, 11)           \
    F(Sys, LONG)                     \
    F(ApproverNo, SHORT)             \
    F(ApproverID, CSTRING, 13)       \
    F(Approved, SHORT)               \
    F(GroupNo, BYTE)                 \
    F(ApprovedDate, DATE)
#define INTRANSHDRAPPROVAL_KEYS(K)         \
    K(KEY1, true, "SiteID,Sys,ApproverNo") \
    K(KEY2, false, "SiteID,Sys,ApproverID")
ZK_RECORD(INTRANSHDRAPPROVAL, INTRANSHDRAPPROVAL_FIELDS)

// The approval-set detail row (`PK_`) a document's approver lines were last built from; the
// database's approval routines read the set's flags through it.
#define INTRANSAPPROVALSET_FIELDS(F) F(SiteID, CSTRING, 11) F(Sys, LONG) F(PK_, LONG)
#define INTRANSAPPROVALSET_KEYS(K) K(KEY1, true, "SiteID,Sys")
ZK_RECORD(INTRANSAPPROVALSET, INTRANSAPPROVALSET_FIELDS)

// --- INTRANSFIFODTL: FIFO layers consumed by a line (INT8) ------------------------------------
// `LocationID`, `PeriodID`, `ItemID` join the layer in INFIFOBALANCE.
#define INTRANSFIFODTL_FIELDS(F) \
    F(SiteID, CSTRING, 11)       \
    F(Sys, LONG)                 \
    F(LineNo, LONG)              \
    F(FIFO_ID, LONG)             \
    F(QT, DECIMAL, 10, 4)        \
    F(LocationID, CSTRING, 11)   \
    F(PeriodID, LONG)            \
    F(ItemID, CSTRING, 31)       \
    F(COGSUnit, DECIMAL, 10, 4)  \
    F(COGSUnit2, DECIMAL, 10, 4)
#define INTRANSFIFODTL_KEYS(K)                           \
    K(INTRANSFIFODTL, true, "SiteID,Sys,LineNo,FIFO_ID") \
    K(KEY_LAYER, false, "ItemID,LocationID,FIFO_ID")
ZK_RECORD(INTRANSFIFODTL, INTRANSFIFODTL_FIELDS)

// --- INPOSTEDROW: rows that a posting created (balances, lots, carried layers) ----------------
// Kind "B" a balance, "L" a lot master, "F" one row per place whose layers were carried into the
// period, with the highest carried `FIFO_ID` (the carried layers are those up to it); unposting
// removes them again, so that posting and unposting leave the tables as they were.
#define INPOSTEDROW_FIELDS(F)  \
    F(SiteID, CSTRING, 11)     \
    F(Sys, LONG)               \
    F(Kind, STRING, 1)         \
    F(ItemID, CSTRING, 31)     \
    F(LocationID, CSTRING, 11) \
    F(PeriodID, LONG)          \
    F(LotID, CSTRING, 31)      \
    F(FIFO_ID, LONG)
#define INPOSTEDROW_KEYS(K) \
    K(KEY1, true, "SiteID,Sys,Kind,ItemID,LocationID,PeriodID,LotID,FIFO_ID")
ZK_RECORD(INPOSTEDROW, INPOSTEDROW_FIELDS)

// --- INTRANSSQ: sales-quotation links of a cost-simulation receipt line (INTSQ) ---------------
#define INTRANSSQ_FIELDS(F)   \
    F(SiteID, CSTRING, 11)    \
    F(Sys, LONG)              \
    F(LineNo, LONG)           \
    F(SQNo, CSTRING, 16)      \
    F(SQLineNo, LONG)         \
    F(QT, DECIMAL, 10, 4)     \
    F(UnitID, CSTRING, 6)     \
    F(QTY, DECIMAL, 10, 4)    \
    F(ManualRef, CSTRING, 26) \
    F(Remarks, CSTRING, 81)
#define INTRANSSQ_KEYS(K) K(KEY1, true, "SiteID,Sys,LineNo,SQNo,SQLineNo")
ZK_RECORD(INTRANSSQ, INTRANSSQ_FIELDS)

// --- ZQADDITIONALREMARKS / ZQADDITIONALREMARKSDETAIL: numbered remark lines (ZQAR, ZQAD) ------
#define ZQADDITIONALREMARKS_FIELDS(F) \
    F(SiteID, CSTRING, 11)            \
    F(Sys, LONG)                      \
    F(App, CSTRING, 3)                \
    F(Number, LONG)                   \
    F(Remarks, CSTRING, 1001)
#define ZQADDITIONALREMARKS_KEYS(K) K(ZQ_AdditionalRemarks, true, "SiteID,Sys,App,Number")
ZK_RECORD(ZQADDITIONALREMARKS, ZQADDITIONALREMARKS_FIELDS)

#define ZQADDITIONALREMARKSDETAIL_FIELDS(F) \
    F(SiteID, CSTRING, 11)                  \
    F(Sys, LONG)                            \
    F(LineNo, LONG)                         \
    F(App, CSTRING, 3)                      \
    F(Number, LONG)                         \
    F(Remarks, CSTRING, 1001)
#define ZQADDITIONALREMARKSDETAIL_KEYS(K) \
    K(ZQ_AdditionalRemarksDetail, true, "SiteID,Sys,LineNo,App,Number")
ZK_RECORD(ZQADDITIONALREMARKSDETAIL, ZQADDITIONALREMARKSDETAIL_FIELDS)

// --- COSTSIMULATION / COSTSIMULATIONDTL: second buffers over header and lines (COS, COS1) -----
// The cost-simulation lookup reads other documents through them without disturbing INT4 / INT2.
#define COSTSIMULATION_KEYS(K)           \
    K(KEY1, true, "SiteID,Sys")          \
    K(KEY_PROJECTID, false, "ProjectID") \
    K(TRNO_, false, "TrNo")              \
    K(TRDATE_, false, "TrDate")          \
    K(ZQXRPERIOD_, false, "XRPeriod")
ZK_ALIAS_RECORD(COSTSIMULATION, INTRANSHDR)

#define COSTSIMULATIONDTL_KEYS(K) INTRANSDTL_KEYS(K)
ZK_ALIAS_RECORD(COSTSIMULATIONDTL, INTRANSDTL)

// The calling thread's buffers, named by record prefix.
extern thread_local INTRANSHDR_Record INT4;
extern thread_local INTRANSDTL_Record INT2;
extern thread_local INTRANSLOT_Record INTL;
extern thread_local INTRANSLOTDTL_Record INTLD;
extern thread_local INTRANSHDRAPPROVAL_Record INT6;
extern thread_local INTRANSAPPROVALSET_Record INTAS;
extern thread_local INTRANSFIFODTL_Record INT8;
extern thread_local INPOSTEDROW_Record INPR;
extern thread_local INTRANSSQ_Record INTSQ;
extern thread_local ZQADDITIONALREMARKS_Record ZQAR;
extern thread_local ZQADDITIONALREMARKSDETAIL_Record ZQAD;
extern thread_local COSTSIMULATION_Record COS;
extern thread_local COSTSIMULATIONDTL_Record COS1;
