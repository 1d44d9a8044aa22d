// Component line quantities: limits from the balance and budget views, unit conversion by
// secondary-unit mode, the refuse / clamp / flag rule, and the line amount.
#include "zembralokut/documents/LineQuantities.h"

#include <algorithm>
#include <cctype>

#include "platform/values/Text.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/korvelanti/Conversion.h"
#include "suite/korvelanti/LotForms.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "suite/tables/Views.h"

namespace ZEMBRALOKUT {

using values::Decimal;

namespace {}  // namespace

// Trailing blanks and case do not count: "KG " equals "kg", but "KG" does not equal "KGS", since
// the lengths must match too. Two blank units are equal. The cast is needed because toupper is
// undefined for a negative char.
bool SameUnit(std::string_view a, std::string_view b) {
    const std::string_view x = values::ClipRight(a), y = values::ClipRight(b);
    return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
        return std::toupper(static_cast<unsigned char>(p)) ==
               std::toupper(static_cast<unsigned char>(q));
    });
}

// A blank secondary unit gives 0, "BOX" against "KG" gives 1, and "kg" against "KG" gives 2. The
// blank test comes first, because two blank units would otherwise count as equal and give 2.
std::int16_t SecondaryUnitModeOf(std::string_view unit2, std::string_view inventoryUnit) {
    if (values::ClipRight(unit2).empty()) return 0;
    return SameUnit(unit2, inventoryUnit) ? 2 : 1;
}

// Equal units return the quantity as it is, without the rounding to 4 decimals that a converted
// one gets.
Decimal ConvertQty(std::string_view target, std::string_view source, std::string_view unitSet,
                   const Decimal& qty) {
    if (SameUnit(target, source)) return qty;
    return KORVELANTI::INGETCONVUNIT(values::Clip(target), values::Clip(source),
                                     values::Clip(unitSet), qty)
        .Rounded(4);
}

// Needs INT2 for item, location and period and INT4 for the project. With an end balance of 40 and
// an own QTY of 10 to add back, the stock is 50; an outstanding budget of 25 plus a stored 5 gives
// 30, so AvailableQty ends at 30 while STOCK_ stays 50.
void LoadStockFigures(ComponentLineValues& v, bool addOwnQty) {
    vIN.ItemID = INT2.ItemID.View();
    vIN.LocationID = INT2.LocationID.View();
    vIN.PeriodID = INT2.PeriodID;
    if (FENTU::Access(vIN).TryFetch("PK") == FENTU::Level_Benign) {
        v.AvailableQty = addOwnQty ? Decimal(vIN.EndQty) + INT2.QTY : Decimal(vIN.EndQty);
    } else {
        v.AvailableQty = 0;
    }
    // Taken before the budget lowers AvailableQty, so the later checks can tell a lack of stock
    // from a lack of budget.
    v.STOCK_ = v.AvailableQty;
    if (v.BudgetProject != 1) {
        v.BUDGETOS = 0;
        return;
    }
    VBU.ProjectID = INT4.ProjectID.View();
    VBU.ItemID = INT2.ItemID.View();
    if (FENTU::Access(VBU).TryFetch("KEY1") != FENTU::Level_Benign) {
        // An item without a budget row in a budget project may not be issued at all.
        v.AvailableQty = 0;
        v.BUDGETOS = 0;
        return;
    }
    v.BUDGETOS = Decimal(VBU.BudgetOutstanding) + v.StoredQty;
    if (v.AvailableQty > v.BUDGETOS) v.AvailableQty = v.BUDGETOS;
}

std::string BudgetExceededMessage() {
    return "Use \"Change QT\" button to change quantity exceed budget quantity";
}

std::string StockShortMessage(const Decimal& available, std::string_view inventoryUnit) {
    return "Item's quantity in this location is not enough.|Maximum available quantity = " +
           KORVELANTI::PlainNumber(available) + " " + values::Clip(inventoryUnit);
}

Decimal VolumeQty(const Decimal& qt, const Decimal& length, const Decimal& width,
                  const Decimal& height) {
    // Exact up to the last factor, which the arithmetic keeps at 12 decimals; one rounding into
    // the column.
    values::DecimalOf<10, 4> qty;
    qty = qt * length * width * height;
    return qty;
}

// Lets a last, partly filled unit take the rest of the stock. With 4.8 inventory units to one line
// unit and a stock of 100, 21 units convert to 100.8 and 20 to 96, so the result is 100. At 22
// units, 105.6 and 100.8 both exceed the stock, and 105.6 goes on to the limit test.
Decimal RoundToStock(const Decimal& converted, const Decimal& oneLess, const Decimal& stock) {
    return converted > stock && oneLess < stock ? stock : converted;
}

// Works on the INT2 and INI26 buffers. LoadStockFigures must have filled the limits in v before,
// and the amount has to be computed afterwards, since only a refusal touches it here.
QuantityOutcome ComputeLineQuantities(ComponentLineValues& v) {
    QuantityOutcome out;
    const std::string unit = values::Clip(INT2.UnitID.View());
    const std::string inventory = values::Clip(INI26.Inventory_Unit.View());
    const std::string unit2 = values::Clip(INI26.Unit2.View());
    const std::string set = values::Clip(v.LineUnitSet.View());
    const int mode = v.SecondaryUnitMode;
    const Decimal qt = INT2.QT;

    if (INI26.VolumeItem == 1) {
        INT2.QTY = VolumeQty(qt, INT2.Length_, INT2.Width_, INT2.Height);
    } else if (mode == 0) {
        INT2.QTY = ConvertQty(inventory, unit, set, qt);
        INT2.QTY2 = 0;
        out.secondary = QuantityOutcome::Field::Disabled;
    } else if (mode == 1) {
        // In mode 1 QTY and QTY2 are separate: QTY is converted from QT for the stock, and QTY2 is
        // QT itself when the line already uses the secondary unit.
        if (!SameUnit(unit2, unit)) {
            out.secondary = QuantityOutcome::Field::Enabled;
            const Decimal second = ConvertQty(unit2, unit, set, qt);
            // No known conversion, or a typed secondary quantity, leaves QTY2 as it was.
            if (!second.IsZero() && v.SecondaryQtyTyped == 0) INT2.QTY2 = second;
        } else {
            out.secondary = QuantityOutcome::Field::Disabled;
            INT2.QTY2 = qt;
        }
        INT2.QTY = ConvertQty(inventory, unit, set, qt);
    } else {
        if (SameUnit(unit2, unit)) {
            out.secondary = QuantityOutcome::Field::Disabled;
            INT2.QTY2 = qt;
        } else {
            out.secondary = INI26.Lot_ != 0 ? QuantityOutcome::Field::Disabled
                                            : QuantityOutcome::Field::Enabled;
        }
        if (!SameUnit(unit, inventory)) {
            // A typed secondary quantity is kept as it stands and becomes QTY below, in place of
            // the conversion from QT.
            if (v.SecondaryQtyTyped != 1) {
                const Decimal converted = ConvertQty(inventory, unit, set, qt);
                const Decimal oneLess = ConvertQty(inventory, unit, set, qt - Decimal::FromInt(1));
                INT2.QTY2 =
                    v.NoStockLimits == 1 ? converted : RoundToStock(converted, oneLess, v.STOCK_);
            }
            INT2.QTY = INT2.QTY2;
        } else {
            INT2.QTY = qt;
            INT2.QTY2 = qt;
        }
    }

    // Cleared before the tests, so a flag from an earlier quantity does not outlast a smaller one.
    INT2.Minus_ = 0;
    const Decimal qty = INT2.QTY;
    // Each of the four conditions can let the quantity through: it fits, it was set in the
    // quantity dialog, the item is a service, or the limits are off.
    if (qty > v.AvailableQty && v.QtyDialogUsed == 0 && v.ServiceItem == 0 &&
        v.NoStockLimits == 0) {
        bool refuse = false;
        // The budget is tested before the stock, so a quantity above both gets the budget message.
        if (v.BudgetProject == 1 && qty > v.BUDGETOS) {
            out.warning = BudgetExceededMessage();
            if (v.SecondaryQtyTyped == 1) {
                // Cut to the budget, but never past the stock where the location keeps none
                // below zero.
                Decimal cut = v.BUDGETOS;
                // With a budget of 30 and a stock of 20, a typed 60 is cut to 20; where the
                // location allows a negative balance it is cut to 30.
                if (v.LocationAllowsMinus != 1 && cut > v.STOCK_) cut = v.STOCK_;
                INT2.QTY = cut;
                INT2.QTY2 = INT2.QTY;
                out.limit = QuantityOutcome::Limit::Clamped;
                out.focus = QuantityOutcome::Focus::SecondaryQuantity;
                v.SecondaryQtyTyped = 0;
                return out;
            }
            INT2.QTY = 0;
            INT2.QTY2 = 0;
            refuse = true;
        } else if (v.LocationAllowsMinus == 1) {
            // The quantity stands in full, and the line is only marked as going below zero.
            INT2.Minus_ = 1;
            out.limit = QuantityOutcome::Limit::Flagged;
            v.SecondaryQtyTyped = 0;
            return out;
        } else {
            out.warning = StockShortMessage(v.AvailableQty, inventory);
            if (v.SecondaryQtyTyped == 1) {
                INT2.QTY2 = v.AvailableQty;
                INT2.QTY = INT2.QTY2;
                out.limit = QuantityOutcome::Limit::Clamped;
                out.focus = QuantityOutcome::Focus::SecondaryQuantity;
                v.SecondaryQtyTyped = 0;
                return out;
            }
            INT2.QTY = 0;
            if (mode == 1 || mode == 2) INT2.QTY2 = 0;
            refuse = true;
        }
        if (refuse) {
            // A refused line keeps no amount, because its quantity is now 0.
            INT2.GrossAmt = 0;
            INT2.NetAmt = 0;
            INT2.QT = 0;
            out.limit = QuantityOutcome::Limit::Refused;
            out.focus = QuantityOutcome::Focus::Quantity;
        }
    }
    // The mark counts for one calculation only, so each way out clears it.
    v.SecondaryQtyTyped = 0;
    return out;
}

// The line issues from a location of its own site and the login's entities that is open for
// normal stock: not blocked, not a QA location, not of type 2.
bool LineLocationQualifies() {
    // The checks leave the location and its warehouse in the INL and INW buffers.
    INL.LocationID = INT2.LocationID.View();
    if (INT2.LocationID.Empty() || FENTU::Access(INL).TryFetch("KEY1") != FENTU::Level_Benign)
        return false;
    if (INL.Blocked != 0 || INL.QA_ != 0 || INL.LocationType == 2) return false;
    INW.ID = INL.WarehouseID.View();
    if (FENTU::Access(INW).TryFetch("KEY1") != FENTU::Level_Benign) return false;
    if (INW.SiteID != INT2.SiteID) return false;
    const std::string entity = values::Clip(INW.EntityID.View());
    // Both ends belong to the range, and the comparison is by text, so "10" comes before "9".
    return entity >= values::Clip(FENTU::GLO.ENTITY1.Get().View()) &&
           entity <= values::Clip(FENTU::GLO.ENTITY2.Get().View());
}

Decimal PricingQty() {
    // The secondary unit decides before the volume does. At a price of 4 with QT 3 and QTY2 36,
    // the line amounts to 144 by the secondary unit and 12 by QT.
    if (INI26.PriceByUnit2 == 1) return INT2.QTY2;
    return INI26.VolumeItem == 1 ? Decimal(INT2.QTY) : Decimal(INT2.QT);
}

void ComputeLineAmount() {
    INT2.GrossAmt = Decimal(INT2.UnitPrice) * PricingQty();
    INT2.NetAmt = INT2.GrossAmt;
}

}  // namespace ZEMBRALOKUT
