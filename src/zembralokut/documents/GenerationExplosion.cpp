// The shared line generation: the reads, the header write, the line insert and the budget
// explosion of a cost simulation. The inserting itself is the database routines'.
#include "zembralokut/documents/GenerationExplosion.h"

#include "platform/sql/Connection.h"
#include "platform/values/Text.h"
#include "platform/window/Window.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/korvelanti/Conversion.h"
#include "suite/korvelanti/LotForms.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "suite/tables/Views.h"
#include "suite/tables/WorkTables.h"
#include "zembralokut/frame/ModuleValues.h"

namespace ZEMBRALOKUT {
namespace generation {

using values::Decimal;
using window::Icon;

// Reads and writes around one bill-of-materials run, all tied to the document in the thread's INT4
// buffer. The readers set a record buffer's key, fetch the row and hand back plain values, so a
// missing row becomes a default instead of an error. ExplodeBOMToBudgetLines stores the header
// first, starts the run, inserts its lines and then deletes the BOMLIST rows. Each reader leaves
// its record buffer on the key it asked for, so a caller must copy what it still needs from there.
void Warn(window::Window* owner, const std::string& text, Icon icon) {
    if (owner)
        owner->Message(text, "Warning", icon);
    else
        window::CurrentPrompter().Message(text, "Warning", icon, window::BUTTON_OK, 0);
}

ItemFacts ReadItem(const std::string& itemId) {
    INI26.ItemID = itemId;
    ItemFacts f;
    // An unknown item keeps its empty units and type 0, so it does not pass for a service.
    if (FENTU::Access(INI26).TryFetch("KEY1") != FENTU::Level_Benign) return f;
    f.found = true;
    f.inventoryUnit = values::Clip(INI26.Inventory_Unit.View());
    f.unitSet = values::Clip(INI26.UnitSetID.View());
    f.itemType = INI26.ItemType;
    f.lot = INI26.Lot_;
    return f;
}

std::optional<std::int16_t> LocationUseLot(const std::string& locationId) {
    INL.LocationID = locationId;
    // nullopt lets a caller tell an absent location from a stored flag of 0.
    if (FENTU::Access(INL).TryFetch("KEY1") != FENTU::Level_Benign) return std::nullopt;
    return INL.UseLot_;
}

Decimal Available(const std::string& itemId, const std::string& locationId) {
    vIN.ItemID = itemId;
    vIN.LocationID = locationId;
    // The balance is kept per period: the answer belongs to the document's period, so INT4 must be
    // filled first.
    vIN.PeriodID = INT4.PeriodID;
    if (FENTU::Access(vIN).TryFetch("PK") != FENTU::Level_Benign) return Decimal(10, 4);
    return vIN.EndQty;
}

// Kept as a line's inventory quantity: four decimals.
Decimal ToInventoryUnit(const ItemFacts& item, const std::string& unit, const Decimal& qty) {
    Decimal out(10, 4);
    // Units are compared clipped and without regard to case; only a different unit is converted.
    // An item that was not found has an empty inventory unit, so a named unit goes through the
    // conversion.
    out.Assign(values::SameNoCase(values::Clip(unit), item.inventoryUnit)
                   ? qty
                   : KORVELANTI::INGETCONVUNIT(item.inventoryUnit, unit, item.unitSet, qty));
    return out;
}

std::string StockMessage(const std::string& item, const std::string& location,
                         const Decimal& available, const std::string& unit) {
    return "Item's quantity for " + item + " in location " + location +
           " is not enough.|Maximum available quantity = " + KORVELANTI::PlainNumber(available) +
           " " + unit;
}

bool LotNumberingIncomplete() {
    INLAN.ID = 1;
    if (FENTU::Access(INLAN).TryFetch("KEY1") != FENTU::Level_Benign) return false;
    if (INLAN.LotAutoNumber_ != 1) return false;
    return Long(StopChecks, "select DBA.IN_CheckAutonumberLotID()") != 1;
}

bool WriteHeader() {
    FENTU::FILEMANAGER& file = FENTU::Access(INT4);
    int rc = file.Update();
    // Only a missing row leads to the insert; another failure of the update is returned as false.
    if (rc == FENTU::RecordNotFound) rc = file.Insert();
    return rc == FENTU::Level_Benign;
}

std::string Login() { return values::Clip(FENTU::GLO.CURRENTLOGIN.Get().View()); }

std::int32_t LastLineNo() {
    return Long(StopChecks, "select max(LineNo) from DBA.INTransDtl where SiteID = ? and Sys = ?",
                {values::Clip(INT4.SiteID.View()), std::int64_t{INT4.Sys}});
}

void InsertLine(std::int32_t lineNo, std::int16_t code, const std::string& item,
                const std::string& unit, const Decimal& qt, const Decimal& qty,
                const std::string& location, std::int16_t pct, bool budget) {
    // Bound by position: both routines take these ten in this order, and the login follows as the
    // eleventh.
    std::vector<sql::Value> args{values::Clip(INT4.SiteID.View()),
                                 std::int64_t{INT4.Sys},
                                 std::int64_t{lineNo},
                                 std::int64_t{code},
                                 item,
                                 unit,
                                 qt,
                                 qty,
                                 location,
                                 std::int64_t{pct}};
    if (budget) {
        Execute(NumberCarrier(), FileErrorChecks,
                "NoResultCall DBA.INProd_InsertDtl_Bgt(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", args);
        return;
    }
    args.push_back(Login());
    Execute(NumberCarrier(), FileErrorChecks,
            "NoResultCall DBA.INProd_InsertDtl(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", args);
}

std::int32_t Count(std::string_view statement, std::initializer_list<sql::Value> params,
                   const Checks& checks) {
    return Long(checks, statement, params);
}

}  // namespace generation

bool ExplodeBOMToBudgetLines(const LineGenerationInputs& in) {
    if (!generation::WriteHeader()) return false;
    // The run keeps a reference to the inputs, not a copy.
    generation::BomExplosion run(in);
    if (!run.Start()) return false;
    run.InsertLines(in.createItem == 1, true);
    run.DeleteRows();
    return true;
}

}  // namespace ZEMBRALOKUT
