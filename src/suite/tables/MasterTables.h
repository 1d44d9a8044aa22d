// Record layouts of the suite's master data as the module reads it: items and their
// classification, units, lots, FIFO layers, locations, warehouses, balances, price lists, bills
// of materials and tax groups. The module never maintains these tables; demo data does.
#pragma once

#include "platform/data/Record.h"

// --- INITEM: item master (INI26) --------------------------------------------------------------
// After `DefaultLocationID`: the classification codes that SQL joins and the count-list and
// revaluation preparations filter by, and the standard cost of "STD" items. `PurchaseUnit` and
// `PurchaseCurrency`: what `Purchase_Price` is quoted in (empty: inventory unit, base currency).
#define INITEM_FIELDS(F)                 \
    F(ItemID, CSTRING, 31)               \
    F(Description, CSTRING, 251)         \
    F(Cust_ItemID, CSTRING, 31)          \
    F(Cust_Desc, CSTRING, 51)            \
    F(Supp_ItemID, CSTRING, 31)          \
    F(Supp_Desc, CSTRING, 51)            \
    F(UnitSetID, CSTRING, 6)             \
    F(Inventory_Unit, CSTRING, 11)       \
    F(Unit2, CSTRING, 11)                \
    F(Purchase_Price, DECIMAL, 10, 4)    \
    F(ItemType, SHORT)                   \
    F(Lot_, SHORT)                       \
    F(ItemGroupID, LONG)                 \
    F(VolumeItem, SHORT)                 \
    F(VolumeUnit, CSTRING, 11)           \
    F(ValueMtd, STRING, 4)               \
    F(WeightingFactor, REAL)             \
    F(Barcode, CSTRING, 31)              \
    F(Blocked, BYTE)                     \
    F(QuotationTolerance, DECIMAL, 4, 4) \
    F(PriceByUnit2, SHORT)               \
    F(DefaultLocationID, CSTRING, 11)    \
    F(GL_GroupID, CSTRING, 11)           \
    F(ItemCategoryID, LONG)              \
    F(ItemBrandID, LONG)                 \
    F(ItemModelID, LONG)                 \
    F(ClassID, CSTRING, 11)              \
    F(StdCost, DECIMAL, 10, 4)           \
    F(PurchaseUnit, CSTRING, 11)         \
    F(PurchaseCurrency, STRING, 3)
#define INITEM_KEYS(K)                                 \
    K(KEY1, true, "ItemID")                            \
    K(KEY2, false, "Description")                      \
    K(KEY3, false, "Barcode")                          \
    K(FK_INITEM_REF_INITEMGROUP, false, "ItemGroupID") \
    K(FK_INITEM_REF_INUNITSET, false, "UnitSetID")
ZK_RECORD(INITEM, INITEM_FIELDS)

// --- Classification: groups, categories, brands, models, ABC classes, G/L groups --------------
#define INITEMGROUP_FIELDS(F) F(ItemGroupID, LONG) F(Description, CSTRING, 101)
#define INITEMGROUP_KEYS(K) K(KEY1, true, "ItemGroupID") K(KEY2, false, "Description")
ZK_RECORD(INITEMGROUP, INITEMGROUP_FIELDS)

#define INITEMCATEGORY_FIELDS(F) F(ItemCategoryID, LONG) F(Description, CSTRING, 101)
#define INITEMCATEGORY_KEYS(K) K(KEY1, true, "ItemCategoryID")
ZK_RECORD(INITEMCATEGORY, INITEMCATEGORY_FIELDS)

// A second category level of the suite; bound, not read.
#define INITEMCATEGORY1_FIELDS(F) F(ItemCategory1ID, LONG) F(Description, CSTRING, 101)
#define INITEMCATEGORY1_KEYS(K) K(KEY1, true, "ItemCategory1ID")
ZK_RECORD(INITEMCATEGORY1, INITEMCATEGORY1_FIELDS)

#define INITEMBRAND_FIELDS(F) F(ItemBrandID, LONG) F(Description, CSTRING, 101)
#define INITEMBRAND_KEYS(K) K(KEY1, true, "ItemBrandID")
ZK_RECORD(INITEMBRAND, INITEMBRAND_FIELDS)

#define INITEMMODEL_FIELDS(F) F(ItemModelID, LONG) F(Description, CSTRING, 101)
#define INITEMMODEL_KEYS(K) K(KEY1, true, "ItemModelID")
ZK_RECORD(INITEMMODEL, INITEMMODEL_FIELDS)

#define INABCCLASS_FIELDS(F) F(ClassID, CSTRING, 11) F(Description, CSTRING, 26)
#define INABCCLASS_KEYS(K) K(KEY1, true, "ClassID")
ZK_RECORD(INABCCLASS, INABCCLASS_FIELDS)

#define INGLGROUP_FIELDS(F) F(ID, CSTRING, 11) F(Description, CSTRING, 41)
#define INGLGROUP_KEYS(K) K(KEY1, true, "ID")
ZK_RECORD(INGLGROUP, INGLGROUP_FIELDS)

// The entities a G/L group belongs to (the item-access rule of the item lookups), with the
// group's accounts in that entity: inventory, contra (what a service issued into a conversion
// is absorbed from) and adjustment (the other side of debit and credit adjustments).
#define INGLGROUPDTL_FIELDS(F) \
    F(ID, CSTRING, 11)         \
    F(EntityID, CSTRING, 11) F(InvCOAID, LONG) F(ContraCOAID, LONG) F(AdjCOAID, LONG)
#define INGLGROUPDTL_KEYS(K) K(KEY1, true, "ID,EntityID")
ZK_RECORD(INGLGROUPDTL, INGLGROUPDTL_FIELDS)

// Row `ID` 1 holds the display names of the four item classifications.
#define INTABLENAMES_FIELDS(F)   \
    F(ID, LONG)                  \
    F(GroupName, CSTRING, 26)    \
    F(CategoryName, CSTRING, 26) \
    F(BrandName, CSTRING, 26)    \
    F(ModelName, CSTRING, 26)
#define INTABLENAMES_KEYS(K) K(KEY1, true, "ID")
ZK_RECORD(INTABLENAMES, INTABLENAMES_FIELDS)

// --- Units -----------------------------------------------------------------------------------
#define INUNIT_FIELDS(F) F(UnitID, CSTRING, 6) F(Description, CSTRING, 26)
#define INUNIT_KEYS(K) K(KEY1, true, "UnitID")
ZK_RECORD(INUNIT, INUNIT_FIELDS)

#define INUNITSET_FIELDS(F) F(UnitSetID, CSTRING, 6) F(Description, CSTRING, 51)
#define INUNITSET_KEYS(K) K(KEY1, true, "UnitSetID")
ZK_RECORD(INUNITSET, INUNITSET_FIELDS)

// `Factor`: how many of the set's first unit (`No_` 1) one of this unit holds; the unit
// conversions within a set divide and multiply by it.
#define INUNITSETDTL_FIELDS(F) \
    F(UnitSetID, CSTRING, 6)   \
    F(No_, SHORT)              \
    F(UnitID, CSTRING, 6)      \
    F(Factor, DECIMAL, 10, 4)
#define INUNITSETDTL_KEYS(K) K(KEY1, true, "UnitSetID,No_") K(FK3, false, "UnitSetID,UnitID")
ZK_RECORD(INUNITSETDTL, INUNITSETDTL_FIELDS)

// --- Lots and FIFO layers ---------------------------------------------------------------------
#define INLOT_FIELDS(F)        \
    F(ItemID, CSTRING, 31)     \
    F(PeriodID, LONG)          \
    F(LocationID, CSTRING, 11) \
    F(LotID, CSTRING, 31)      \
    F(Expired, DATE)           \
    F(UniqueID1, CSTRING, 31)  \
    F(UniqueID2, CSTRING, 31)  \
    F(ManualRef, CSTRING, 26)
#define INLOT_KEYS(K) K(KEY1, true, "ItemID,PeriodID,LocationID,LotID")
ZK_RECORD(INLOT, INLOT_FIELDS)

// The setup row (`ID` 1) of lot and serial auto-numbering. A drawn lot number is `Prefix`
// followed by `NextNo` written with `Digits` digits; the setup is complete when they can form one.
#define INLOTAUTONUMBER_FIELDS(F) \
    F(ID, LONG) F(LotAutoNumber_, SHORT) F(Prefix, CSTRING, 11) F(Digits, SHORT) F(NextNo, LONG)
#define INLOTAUTONUMBER_KEYS(K) K(KEY1, true, "ID")
ZK_RECORD(INLOTAUTONUMBER, INLOTAUTONUMBER_FIELDS)

#define INFIFOBALANCE_FIELDS(F)  \
    F(ItemID, CSTRING, 31)       \
    F(PeriodID, LONG)            \
    F(LocationID, CSTRING, 11)   \
    F(FIFO_ID, LONG)             \
    F(FIFO_Date, DATE)           \
    F(Qty, DECIMAL, 10, 4)       \
    F(COGSUnit, DECIMAL, 10, 4)  \
    F(COGSUnit2, DECIMAL, 10, 4) \
    F(SiteID, CSTRING, 11)       \
    F(Sys, LONG)                 \
    F(LineNo, LONG)
// `SiteID`, `Sys`, `LineNo`: the receipt line that opened the layer (empty for opening layers).
#define INFIFOBALANCE_KEYS(K)                           \
    K(KEY1, true, "ItemID,PeriodID,LocationID,FIFO_ID") \
    K(KEY_RECEIPT, false, "SiteID,Sys")
ZK_RECORD(INFIFOBALANCE, INFIFOBALANCE_FIELDS)

// The standard cost of an "STD" item from a date on; the latest row not after a date is the
// cost at that date (GetStdCost), and without one the item's `StdCost` holds.
#define INITEMSTDCOST_FIELDS(F) F(ItemID, CSTRING, 31) F(ValidFrom, DATE) F(StdCost, DECIMAL, 10, 4)
#define INITEMSTDCOST_KEYS(K) K(KEY1, true, "ItemID,ValidFrom")
ZK_RECORD(INITEMSTDCOST, INITEMSTDCOST_FIELDS)

// --- Stock places and balances ----------------------------------------------------------------
#define INLOCATION_FIELDS(F)    \
    F(LocationID, CSTRING, 11)  \
    F(WarehouseID, CSTRING, 11) \
    F(Description, CSTRING, 51) \
    F(LocationType, SHORT)      \
    F(QA_, SHORT)               \
    F(AllowMinus_, SHORT)       \
    F(Blocked, SHORT)           \
    F(UseLot_, SHORT)
#define INLOCATION_KEYS(K) \
    K(KEY1, true, "LocationID") K(FK_INLOCATION_REF_INWAREHOUSE, false, "WarehouseID")
ZK_RECORD(INLOCATION, INLOCATION_FIELDS)

#define INWAREHOUSE_FIELDS(F)   \
    F(ID, CSTRING, 11)          \
    F(Description, CSTRING, 26) \
    F(SiteID, CSTRING, 11)      \
    F(EntityID, CSTRING, 11)
#define INWAREHOUSE_KEYS(K) \
    K(KEY1, true, "ID") K(ZQSITE_, false, "SiteID") K(ZQENTITY_, false, "EntityID")
ZK_RECORD(INWAREHOUSE, INWAREHOUSE_FIELDS)

#define INWAREHOUSEGROUP_FIELDS(F) F(GroupID, CSTRING, 11) F(Description, CSTRING, 51)
#define INWAREHOUSEGROUP_KEYS(K) K(KEY1, true, "GroupID")
ZK_RECORD(INWAREHOUSEGROUP, INWAREHOUSEGROUP_FIELDS)

// `EndQty`: quantity on hand at the end of the period, kept by posting (the balance views read it).
#define INITEMBALANCE_FIELDS(F) \
    F(ItemID, CSTRING, 31)      \
    F(LocationID, CSTRING, 11)  \
    F(PeriodID, LONG)           \
    F(EndQty, DECIMAL, 10, 4)
#define INITEMBALANCE_KEYS(K)                   \
    K(KEY1, true, "ItemID,LocationID,PeriodID") \
    K(FK_INITEMBALANCE_REF_INLOCATION, false, "LocationID")
ZK_RECORD(INITEMBALANCE, INITEMBALANCE_FIELDS)

// --- Price lists ------------------------------------------------------------------------------
// One row per version of a price list: the version completes the key.
#define INPRICEMASTER_FIELDS(F) \
    F(PriceID, CSTRING, 11)     \
    F(Description, CSTRING, 26) \
    F(FromDate, DATE)           \
    F(ToDate, DATE)             \
    F(Hold_, SHORT)             \
    F(SP, STRING, 1)            \
    F(VersionNo, LONG)
#define INPRICEMASTER_KEYS(K) K(KEY1, true, "PriceID,VersionNo")
ZK_RECORD(INPRICEMASTER, INPRICEMASTER_FIELDS)

// `DiscPct_` (1 = the discount is percentages) and `DiscAmt` (per pricing unit) carry the row's
// discount mode into a priced line.
#define INPRICELIST_FIELDS(F)  \
    F(PriceID, CSTRING, 11)    \
    F(TOP_ID, CSTRING, 11)     \
    F(ItemID, CSTRING, 31)     \
    F(UnitID, STRING, 5)       \
    F(Qty, DECIMAL, 10, 4)     \
    F(Price, DECIMAL, 10, 4)   \
    F(DiscPct1, DECIMAL, 4, 4) \
    F(DiscPct2, DECIMAL, 4, 4) \
    F(DiscPct3, DECIMAL, 4, 4) \
    F(DiscPct4, DECIMAL, 4, 4) \
    F(DiscPct5, DECIMAL, 4, 4) \
    F(CurrencyID, STRING, 3)   \
    F(DiscPct_, SHORT)         \
    F(DiscAmt, DECIMAL, 10, 4) \
    F(VersionNo, LONG)
#define INPRICELIST_KEYS(K) K(KEY1, true, "PriceID,TOP_ID,ItemID,UnitID,Qty,VersionNo")
ZK_RECORD(INPRICELIST, INPRICELIST_FIELDS)

// --- Bills of materials and taxes -------------------------------------------------------------
// One component per row: `Qty` of `ComponentID` in `UnitID` per inventory unit of `ItemID`; the
// database's explosion reads it.
#define INBOM_FIELDS(F)         \
    F(ItemID, CSTRING, 31)      \
    F(LineNo, LONG)             \
    F(ComponentID, CSTRING, 31) \
    F(Qty, DECIMAL, 10, 4)      \
    F(UnitID, CSTRING, 6)       \
    F(LocationID, CSTRING, 11)
#define INBOM_KEYS(K) K(KEY1, true, "ItemID,LineNo")
ZK_RECORD(INBOM, INBOM_FIELDS)

#define INTAXGROUP_FIELDS(F) F(TaxGroupID, CSTRING, 11) F(Description, CSTRING, 51)
#define INTAXGROUP_KEYS(K) K(KEY1, true, "TaxGroupID")
ZK_RECORD(INTAXGROUP, INTAXGROUP_FIELDS)

#define INTAXDETAIL_FIELDS(F) \
    F(TaxGroupID, CSTRING, 11) F(TaxTypeID, CSTRING, 11) F(TaxPct, DECIMAL, 4, 4)
#define INTAXDETAIL_KEYS(K) K(KEY1, true, "TaxGroupID,TaxTypeID")
ZK_RECORD(INTAXDETAIL, INTAXDETAIL_FIELDS)

extern thread_local INITEM_Record INI26;
extern thread_local INITEMGROUP_Record INI24;
extern thread_local INITEMCATEGORY_Record INI25;
extern thread_local INITEMCATEGORY1_Record INIC1;
extern thread_local INITEMBRAND_Record INI17;
extern thread_local INITEMMODEL_Record INI23;
extern thread_local INABCCLASS_Record INA;
extern thread_local INGLGROUP_Record ING;
extern thread_local INGLGROUPDTL_Record INGD;
extern thread_local INTABLENAMES_Record INT5;
extern thread_local INUNIT_Record INU;
extern thread_local INUNITSET_Record INU2;
extern thread_local INUNITSETDTL_Record INU3;
extern thread_local INLOT_Record INL2;
extern thread_local INLOTAUTONUMBER_Record INLAN;
extern thread_local INFIFOBALANCE_Record INF;
extern thread_local INITEMSTDCOST_Record INSC;
extern thread_local INLOCATION_Record INL;
extern thread_local INWAREHOUSE_Record INW;
extern thread_local INWAREHOUSEGROUP_Record INWG;
extern thread_local INITEMBALANCE_Record INI27;
extern thread_local INPRICEMASTER_Record INP3;
extern thread_local INPRICELIST_Record INP2;
extern thread_local INBOM_Record INB;
extern thread_local INTAXGROUP_Record INTXG;
extern thread_local INTAXDETAIL_Record INTXD;
