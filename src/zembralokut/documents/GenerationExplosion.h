// Line generation both document kinds share: the header form's inputs, one bill-of-materials
// explosion (run key, BOMLIST rows, stock and lot-numbering guards, line numbers, insertion order)
// and the reads and writes around it. Which method runs when, and what the form does after, is
// each kind's.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sql/Connection.h"
#include "platform/sql/Value.h"
#include "platform/values/Decimal.h"
#include "platform/values/Text.h"
#include "platform/window/Prompts.h"
#include "suite/fentu/Managers.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/WorkTables.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/ModuleValues.h"

namespace window {
class Window;
}

namespace ZEMBRALOKUT {

// The header form's window values that the routines read. The header itself is read from the
// calling thread's INT4 buffer, which must hold the document as on the window (SiteID, Sys,
// PeriodID, XRPeriod, TrDate, ProjectID, Void_, ManualCalc_, InvoiceNo, OrderNo, CounterCOAID);
// the routines that call the database first write it to INTRANSHDR (update, or insert when the
// row is not stored yet).
struct LineGenerationInputs {
    std::string bom;                                    // LOC:BOM, the item (or the order's item)
    std::string locationId;                             // LOC:LOCATIONID, that item's location
    values::Decimal quantity = values::Decimal(10, 4);  // LOC:QUANTITY, in `unitId`
    std::string unitId;                                 // LOC:UNITID
    std::int16_t compLocFlag = 0;                       // COMPLOCFLAG_: 1 = use `locationId2`
    std::string locationId2;                            // LOC:LOCATIONID2
    std::uint8_t createItem = 1;                        // CREATEITEM_: 1 assemble, 2 disassemble
    // Method of the tab that runs: ?AUTOPOPULATE (0 Manual, 1 Use BOM, 2 Copy From Cost
    // Simulation) for the explosion and the copy, ?AUTOPOPULATE2 (0 Manual, 1 Use BOM) for
    // the conversion order.
    std::int16_t method = 0;
    std::int16_t useOtherLoc4Comp = 0;     // USEOTHERLOC4COMP: 1 = copied components use `compLoc`
    std::string compLoc;                   // COMPLOC
    double stdRateCom = 0;                 // LOC:STDRATECOM; 0 = no rate chosen yet
    std::uint8_t projectRequired = 0;      // LOC:ProjectRequired
    std::int16_t conversionOrderMode = 0;  // LOC:ConversionOrderMode
    std::string unitSetId;                 // LOC:UnitSetID, unit set of the order's item
    std::string orderInventoryUnit;        // vSOC:Inventory_Unit of the chosen order line
};

// A cost simulation's explosion: the same run as ExplodeBOMToLines without its preconditions,
// stock and lot-numbering guards and notes (a budget moves no stock): every row becomes a line
// through INProd_InsertDtl_Bgt. False when nothing ran (the header could not be written or no
// run key drawn); a failing line insert has shown "File Error" and the run went on.
bool ExplodeBOMToBudgetLines(const LineGenerationInputs& in);

namespace generation {

// A "Warning" box over `owner`, or over the thread's prompter without one.
void Warn(window::Window* owner, const std::string& text, window::Icon icon);

struct ItemFacts {
    bool found = false;
    std::string inventoryUnit, unitSet;
    std::int16_t itemType = 0, lot = 0;
    bool Service() const { return itemType == 3; }
};

ItemFacts ReadItem(const std::string& itemId);
std::optional<std::int16_t> LocationUseLot(const std::string& locationId);
// On hand at the end of the document's period; no balance row counts 0.
values::Decimal Available(const std::string& itemId, const std::string& locationId);
values::Decimal ToInventoryUnit(const ItemFacts& item, const std::string& unit,
                                const values::Decimal& qty);
std::string StockMessage(const std::string& item, const std::string& location,
                         const values::Decimal& available, const std::string& unit);
// Automatic lot numbering is on but its setup cannot number a lot.
bool LotNumberingIncomplete();
// The routines call the database on the stored header, so the form's changes are written first;
// a header primed but never stored is inserted.
bool WriteHeader();
std::string Login();
std::int32_t LastLineNo();
// A cost simulation's lines go through the budget routine, which takes no login.
void InsertLine(std::int32_t lineNo, std::int16_t code, const std::string& item,
                const std::string& unit, const values::Decimal& qt, const values::Decimal& qty,
                const std::string& location, std::int16_t pct, bool budget = false);
std::int32_t Count(std::string_view statement, std::initializer_list<sql::Value> params,
                   const Checks& checks = FileErrorChecks);

struct RunRow {
    std::string item, location, unit;
    values::Decimal qty;
    values::Decimal invQty;
    ItemFacts facts;
};

// One explosion of the inputs' item into BOMLIST rows under a fresh run key.
class BomExplosion {
  public:
    explicit BomExplosion(const LineGenerationInputs& in) : in_(in) {}

    // Common steps 2 to 4: a fresh run key, the item's quantity in its inventory unit and the
    // BOMLIST rows of the key. False when no key could be drawn.
    bool Start() {
        try {
            key_ = DrawBOMRunKey();
        } catch (const sql::SqlError& e) {
            window::CurrentPrompter().Stop(e.what());
            return false;
        }
        item_ = ReadItem(values::Clip(in_.bom));
        invQty_ = ToInventoryUnit(item_, in_.unitId, in_.quantity);
        DeleteRows();
        Execute(NumberCarrier(), FileErrorChecks, "NoResultCall DBA.ListBOM(?, ?, ?, ?, ?, ?)",
                {values::Clip(in_.bom), invQty_, std::int64_t{0}, std::int64_t{key_},
                 std::int64_t{in_.compLocFlag}, values::Clip(in_.locationId2)});
        ReadRows();
        return true;
    }

    void DeleteRows() const {
        Execute(NumberCarrier(), FileErrorChecks, "delete from DBA.BOMList where SessionID = ?",
                {std::int64_t{key_}});
    }

    // Whether a row's item is short at its location (services never are): the stock message of
    // every short row, or of the first only when `firstOnly`.
    bool ShortRows(window::Window* owner, bool firstOnly) const {
        bool shortFound = false;
        for (const RunRow& r : rows_) {
            if (r.facts.Service()) continue;
            const values::Decimal available = Available(r.item, r.location);
            if (r.invQty <= available) continue;
            Warn(owner, StockMessage(r.item, r.location, available, r.facts.inventoryUnit),
                 window::Icon::Information);
            shortFound = true;
            if (firstOnly) break;
        }
        return shortFound;
    }

    // Whether a row receives a lot item into a lot location (disassembling: the rows are the
    // products, at the other location when flagged).
    bool RowsReceiveLots() const {
        return Exists(
            StopChecks,
            "select 1 where exists (select 1 from DBA.BOMList b join DBA.INItem i on "
            "i.ItemID = b.ItemID join DBA.INLocation l on l.LocationID = (case when "
            "? = 1 then ? else b.LocationID end) where b.SessionID = ? and i.Lot_ = 1 "
            "and l.UseLot_ = 1)",
            {std::int64_t{in_.compLocFlag}, values::Clip(in_.locationId2), std::int64_t{key_}});
    }

    // Common steps 9 to 11: the lines after the document's last one, the item's line last when
    // assembling and first when disassembling.
    void InsertLines(bool assembling, bool budget = false) const {
        std::int32_t line = LastLineNo();
        const std::int16_t pct = assembling && INT4.ManualCalc_ == 1 ? 100 : 0;
        auto itemLine = [&] {
            InsertLine(++line, assembling ? tables::kProductReceipt : tables::kIssuedComponent,
                       values::Clip(in_.bom), values::Clip(in_.unitId), in_.quantity, invQty_,
                       values::Clip(in_.locationId), pct, budget);
        };
        if (!assembling) itemLine();
        for (const RunRow& r : rows_)
            InsertLine(++line, assembling ? tables::kIssuedComponent : tables::kProductReceipt,
                       r.item, r.unit, r.qty, r.invQty, r.location, 0, budget);
        if (assembling) itemLine();
    }

    const ItemFacts& Item() const { return item_; }
    const values::Decimal& InventoryQuantity() const { return invQty_; }

  private:
    void ReadRows() {
        BOMLIST.SessionID = key_;
        FENTU::FILEMANAGER& file = FENTU::Access(BOMLIST);
        BOMLIST.LineNo = 0;
        file.SetRange("KEY2", 1);
        while (file.Next() == FENTU::Level_Benign)
            rows_.push_back({values::Clip(BOMLIST.ItemID.View()),
                             values::Clip(BOMLIST.LocationID.View()),
                             values::Clip(BOMLIST.UnitID.View()),
                             BOMLIST.Qty,
                             values::Decimal(10, 4),
                             {}});
        for (RunRow& r : rows_) {
            r.facts = ReadItem(r.item);
            r.invQty = ToInventoryUnit(r.facts, r.unit, r.qty);
        }
    }

    const LineGenerationInputs& in_;
    std::int32_t key_ = 0;
    ItemFacts item_;
    values::Decimal invQty_;
    std::vector<RunRow> rows_;
};

}  // namespace generation
}  // namespace ZEMBRALOKUT
