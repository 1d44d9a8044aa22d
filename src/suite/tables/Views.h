// Record layouts of the database views the module reads: stock figures, orders and quotations
// outstanding, project and budget items, sums per document and line, counts with their lots.
// The views' SELECTs belong to the database layer; the module never writes a view.
#pragma once

#include "platform/data/Record.h"

// --- Stock figures per item, location and period ----------------------------------------------
#define VINITEMBALANCE_FIELDS(F) \
    F(ItemID, CSTRING, 31) F(LocationID, CSTRING, 11) F(PeriodID, LONG) F(EndQty, DECIMAL, 10, 4)
// The item leads and the period comes last here, whereas ZK_STOCK_VIEW_KEYS starts with the
// period, so this view cannot share that macro. Key fields are named in a string: renaming a field
// in the list above means renaming it here as well.
#define VINITEMBALANCE_KEYS(K) K(PK, true, "ItemID,LocationID,PeriodID")
// Produces the type VINITEMBALANCE_Record, which the buffer declaration at the end of the file
// uses. Only the field list is passed; the key list is for the table's description, as ZK_TABLE
// takes it in WorkTables.cpp.
ZK_RECORD(VINITEMBALANCE, VINITEMBALANCE_FIELDS)

#define ZK_STOCK_VIEW_KEYS(K) \
    K(KEY1, true, "PeriodID,ItemID,LocationID") K(FK_LOC, false, "LocationID")

#define VSTOCKNET_FIELDS(F) \
    F(PeriodID, LONG) F(ItemID, CSTRING, 31) F(LocationID, CSTRING, 11) F(NetStock, DECIMAL, 10, 4)
#define VSTOCKNET_KEYS(K) ZK_STOCK_VIEW_KEYS(K)
ZK_RECORD(VSTOCKNET, VSTOCKNET_FIELDS)

// Per location, as their keys (`FK_LOC`) say, so they carry `LocationID` after the item.
#define VSO_AVAILABLE_FIELDS(F)     \
    F(PeriodID, LONG)               \
    F(ItemID, CSTRING, 31)          \
    F(LocationID, CSTRING, 11)      \
    F(QtyOnHand, DECIMAL, 10, 4)    \
    F(QtyInOrder, DECIMAL, 10, 4)   \
    F(QtyAvailable, DECIMAL, 10, 4) \
    F(QtyUnit, CSTRING, 11)
#define VSO_AVAILABLE_KEYS(K) ZK_STOCK_VIEW_KEYS(K)
ZK_RECORD(VSO_AVAILABLE, VSO_AVAILABLE_FIELDS)

#define VPO_AVAILABLE_FIELDS(F) \
    F(PeriodID, LONG)           \
    F(ItemID, CSTRING, 31) F(LocationID, CSTRING, 11) F(QtyInOrder, DECIMAL, 10, 4)
#define VPO_AVAILABLE_KEYS(K) ZK_STOCK_VIEW_KEYS(K)
ZK_RECORD(VPO_AVAILABLE, VPO_AVAILABLE_FIELDS)

// --- Orders, quotations, projects and budgets -------------------------------------------------
// Sales-order lines still to be produced (conversion orders).
#define VSOCONVERSION_FIELDS(F)      \
    F(PeriodID, LONG)                \
    F(TRNo, CSTRING, 16)             \
    F(TRDate, DATE)                  \
    F(TRManualRef, CSTRING, 26)      \
    F(ProjectID, CSTRING, 11)        \
    F(CustID, CSTRING, 11)           \
    F(SiteID, CSTRING, 11)           \
    F(Sys, LONG)                     \
    F(LineNo, LONG)                  \
    F(ItemID, CSTRING, 31)           \
    F(LocationID, CSTRING, 11)       \
    F(UnitID, CSTRING, 6)            \
    F(QTOutstanding, DECIMAL, 10, 4) \
    F(Inventory_Unit, CSTRING, 11)   \
    F(QtyOutstanding, DECIMAL, 10, 4)
#define VSOCONVERSION_KEYS(K)            \
    K(PK, true, "SiteID,Sys,LineNo")     \
    K(FK_ORDERDTL, false, "TRNo,LineNo") \
    K(FK_ITEMID, false, "ItemID")        \
    K(FK_LOCATIONID, false, "LocationID")
ZK_RECORD(VSOCONVERSION, VSOCONVERSION_FIELDS)

// Sales-quotation lines not yet fully covered by cost-simulation links.
#define VSQ_OUTSTANDING_FIELDS(F)     \
    F(SiteID, CSTRING, 11)            \
    F(Sys, LONG)                      \
    F(LineNo, LONG)                   \
    F(TRNo, CSTRING, 16)              \
    F(ItemID, CSTRING, 31)            \
    F(QT, DECIMAL, 10, 4)             \
    F(UnitID, CSTRING, 6)             \
    F(QuotedQty, DECIMAL, 10, 4)      \
    F(QtyOutstanding, DECIMAL, 10, 4) \
    F(QTOutstanding, DECIMAL, 10, 4)  \
    F(EntityID, CSTRING, 11)          \
    F(TRDate, DATE)
#define VSQ_OUTSTANDING_KEYS(K) \
    K(KEY1, true, "TRNo,LineNo") K(FK_PSTRANSDTL, false, "SiteID,Sys,LineNo")
ZK_RECORD(VSQ_OUTSTANDING, VSQ_OUTSTANDING_FIELDS)

#define VPROJECTITEMS_FIELDS(F)    \
    F(ProjectID, CSTRING, 11)      \
    F(ItemID, CSTRING, 31)         \
    F(Description, CSTRING, 51)    \
    F(Qty, DECIMAL, 14, 4)         \
    F(Inventory_Unit, CSTRING, 11) \
    F(SOQty, DECIMAL, 10, 4)       \
    F(IncomingSOQty, DECIMAL, 10, 4)
#define VPROJECTITEMS_KEYS(K) K(KEY1, false, "ProjectID") K(FK_ITEM, false, "ItemID")
ZK_RECORD(VPROJECTITEMS, VPROJECTITEMS_FIELDS)

#define VBUDGET_ITEM_FIELDS(F) F(ItemID, CSTRING, 31) F(ProjectID, CSTRING, 11)
#define VBUDGET_ITEM_KEYS(K) K(KEY1, true, "ProjectID,ItemID") K(KEY_ITEMID, false, "ItemID")
ZK_RECORD(VBUDGET_ITEM, VBUDGET_ITEM_FIELDS)

#define VBUDGETPROD_OUTSTANDING_FIELDS(F) \
    F(ProjectID, CSTRING, 11) F(ItemID, CSTRING, 31) F(BudgetOutstanding, DECIMAL, 15, 4)
#define VBUDGETPROD_OUTSTANDING_KEYS(K) K(KEY1, true, "ProjectID,ItemID")
ZK_RECORD(VBUDGETPROD_OUTSTANDING, VBUDGETPROD_OUTSTANDING_FIELDS)

// --- Sums per document and line ---------------------------------------------------------------
// The line's key leads each view, as its key `PK` needs.
#define VINTRANSDTLQTYCALC_FIELDS(F) \
    F(SiteID, CSTRING, 11)           \
    F(Sys, LONG) F(LineNo, LONG) F(QtyCalc, DECIMAL, 10, 4) F(UnitCalc, CSTRING, 11)
#define VINTRANSDTLQTYCALC_KEYS(K) K(PK, true, "SiteID,Sys,LineNo")
ZK_RECORD(VINTRANSDTLQTYCALC, VINTRANSDTLQTYCALC_FIELDS)

#define VSUMINTRANSDTL2_FIELDS(F) F(SiteID, CSTRING, 11) F(Sys, LONG) F(TotalValue, DECIMAL, 14, 4)
#define VSUMINTRANSDTL2_KEYS(K) K(KEY1, true, "SiteID,Sys")
ZK_RECORD(VSUMINTRANSDTL2, VSUMINTRANSDTL2_FIELDS)

#define VSUMINTRANSLOT_FIELDS(F) \
    F(SiteID, CSTRING, 11) F(Sys, LONG) F(LineNo, LONG) F(LotQty, DECIMAL, 10, 4)
#define VSUMINTRANSLOT_KEYS(K) K(PK, true, "SiteID,Sys,LineNo")
ZK_RECORD(VSUMINTRANSLOT, VSUMINTRANSLOT_FIELDS)

// --- Counts with their lots -------------------------------------------------------------------
// One row per lot row of a result, and one per result without lots (`LotID` empty).
#define VINCOUNTRESULT_LOT_FIELDS(F) \
    F(OrderNo, CSTRING, 11)          \
    F(ItemID, CSTRING, 31)           \
    F(LocationID, CSTRING, 11)       \
    F(TagNo, CSTRING, 11)            \
    F(LotID, CSTRING, 31)            \
    F(CountQty, DECIMAL, 10, 4)      \
    F(BalanceQty, DECIMAL, 10, 4)    \
    F(DiscreQty, DECIMAL, 10, 4)     \
    F(CountQty2, DECIMAL, 10, 4)
#define VINCOUNTRESULT_LOT_KEYS(K) K(PK2, true, "OrderNo,ItemID,LocationID,LotID")
ZK_RECORD(VINCOUNTRESULT_LOT, VINCOUNTRESULT_LOT_FIELDS)

// --- Declared and bound, not read by the module -----------------------------------------------
#define VINLOT_FIELDS(F)   \
    F(ItemID, CSTRING, 31) \
    F(PeriodID, LONG)      \
    F(LocationID, CSTRING, 11) F(LotID, CSTRING, 31) F(Expired, DATE) F(Qty, DECIMAL, 10, 4)
#define VINLOT_KEYS(K) K(KEY1, true, "ItemID,PeriodID,LocationID,LotID")
ZK_RECORD(VINLOT, VINLOT_FIELDS)

#define ZK_SO_OUTSTANDING_FIELDS(F) \
    F(SiteID, CSTRING, 11)          \
    F(Sys, LONG)                    \
    F(LineNo, LONG) F(TRNo, CSTRING, 16) F(ItemID, CSTRING, 31) F(QtyOutstanding, DECIMAL, 10, 4)
#define VSO_OUTSTANDING_FIELDS(F) ZK_SO_OUTSTANDING_FIELDS(F)
#define VSO_OUTSTANDING_KEYS(K) K(KEY1, true, "SiteID,Sys,LineNo")
ZK_RECORD(VSO_OUTSTANDING, VSO_OUTSTANDING_FIELDS)
#define VSO_OUTSTANDING2_FIELDS(F) ZK_SO_OUTSTANDING_FIELDS(F)
#define VSO_OUTSTANDING2_KEYS(K) K(KEY1, true, "SiteID,Sys,LineNo")
ZK_RECORD(VSO_OUTSTANDING2, VSO_OUTSTANDING2_FIELDS)

extern thread_local VINITEMBALANCE_Record vIN;
// Like the other buffers here this is only a declaration: it needs one definition elsewhere with
// the same type and thread_local. Each thread has its own row, so a row read on one thread is not
// seen on another.
extern thread_local VSTOCKNET_Record vST;
// Keyed like vST by period, item and location, so the same three values find the matching row in
// both. `QtyAvailable` is a column of its own; nothing here derives it from the other two
// quantities.
extern thread_local VSO_AVAILABLE_Record vSOA;
// Has a `QtyInOrder` just as vSOA does, with the same type and key, so only the prefix tells the
// two figures apart.
extern thread_local VPO_AVAILABLE_Record vPO;
// Its PK has the same fields as KEY1 of PSTRANSDTL, so a row leads straight back to its order
// line. The row carries two outstanding quantities and two unit fields; keep them apart when
// copying.
extern thread_local VSOCONVERSION_Record vSOC;
// KEY1 finds a line by document number and line, while the line's own key in PSTRANSDTL is reached
// through FK_PSTRANSDTL. Code that holds `SiteID`, `Sys` and `LineNo` needs the second key.
extern thread_local VSQ_OUTSTANDING_Record vSQ;
// The one view here with no key marked true: its keys are the project alone and the item alone. To
// reach one item of a project, read by one key and compare the other field. `Qty` is declared
// wider (14, 4) than the two order quantities (10, 4).
extern thread_local VPROJECTITEMS_Record vPrItem;
// Carries only the two IDs and no quantity, so a row can tell that a project and item belong
// together but not how much is budgeted.
extern thread_local VBUDGET_ITEM_Record vBudget;
// Same key as vBudget, project then item, so one pair of values serves both. `BudgetOutstanding`
// at 15, 4 is the widest decimal in this file; copying it to a 10, 4 field can lose leading
// digits.
extern thread_local VBUDGETPROD_OUTSTANDING_Record VBU;
// `QtyCalc` goes with the `UnitCalc` of the same row, so the two should be read together. The key
// has the same fields as that of VSML.
extern thread_local VINTRANSDTLQTYCALC_Record vINDQC;
extern thread_local VSUMINTRANSDTL2_Record VSUMDTL2;
// Keyed by line, so `LotQty` belongs to one line of a document; a figure for the whole document
// means going through its lines.
extern thread_local VSUMINTRANSLOT_Record VSML;
// PK2 ends in `LotID` and leaves out `TagNo`, so rows of one order, item and location are told
// apart by lot, not by tag.
extern thread_local VINCOUNTRESULT_LOT_Record VIN7;
// KEY1 puts the period before the location, while PK of vIN puts it after; fields set for one key
// do not form the same leading part of the other.
extern thread_local VINLOT_Record vINL;
// Shares its field list with vSOO2 through ZK_SO_OUTSTANDING_FIELDS, so a field added there
// appears in both records and both views must supply it.
extern thread_local VSO_OUTSTANDING_Record vSOO;
// The layout equals that of vSOO but the record type is separate, and the two views are bound
// separately, 16th and 75th in BoundTables(). Filling one buffer leaves the other as it was.
extern thread_local VSO_OUTSTANDING2_Record vSOO2;
