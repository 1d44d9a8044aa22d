// KORVELANTI's lot forms: one lot of a line (issue, new lot, existing lot) and one detail id of a
// lot, each an update form that the line forms' lists call with the action in GLOBALREQUEST.
// Also the approval guard they share. The lists and the line quantities that follow the lots
// are the callers'.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/values/Decimal.h"

namespace KORVELANTI {

// --- The approval guard -------------------------------------------------------------------------

// Whether a document still takes changes of its lots and lot details.
enum class DocumentState {
    Open,
    Approved,  // the header is approved, or its approval has begun (GETDETAILAPPROVED)
    Voided,
};

// Reads the header (`site`, `sys`) and its approver lines with bound values. An approved
// document that is also void reads Approved: that test comes first. A document that does not
// exist reads Open. Driver failures surface as sql::SqlError.
DocumentState ReadDocumentState(std::string_view site, std::int32_t sys);

enum class LotChange { InsertLot, DeleteLot, InsertLotDetail, DeleteLotDetail };

// The fixed refusal text ("Cannot insert lot to approved transaction detail"); `state` is not
// Open.
std::string LotRefusal(LotChange change, DocumentState state);

// --- The rules the forms apply on OK --------------------------------------------------------

// A quantity as a message writes it: no fixed decimals ("10", "2.5").
std::string PlainNumber(const values::Decimal& v);

// The largest total the lots of a line may reach, and how a refusal words it.
struct LotLimit {
    values::Decimal maxTotal;
    std::string reason;  // first line of the refusal
    std::string label;   // start of its second line, before " = <max> <unit>"
};

// The refusal of one lot's inventory quantity `qty` beside `otherLots` (the total of the line's
// other lots), or nullopt when it may be stored: the quantity must be above 0; a serial number
// (`serial`) holds at most 1 inventory unit; with a limit, the line's total may not pass it.
std::optional<std::string> RefuseLotQuantity(const values::Decimal& qty,
                                             const values::Decimal& otherLots, bool serial,
                                             const std::optional<LotLimit>& limit,
                                             std::string_view inventoryUnit);

// The refusal of one detail id's quantity beside the lot's other details, or nullopt: above 0,
// and the details' total not above the lot's quantity.
std::optional<std::string> RefuseDetailQuantity(const values::Decimal& qty,
                                                const values::Decimal& otherDetails,
                                                const values::Decimal& lotQty,
                                                std::string_view unit);

// --- The forms ----------------------------------------------------------------------------------

// Lot-issue form of the component line in the INT2 buffer: the lot is chosen among the item's
// lots at the line's location in its period (INLOT); the line's lots may total at most
// `availableQty` in the inventory unit. Request 1 inserts the lot the INTL buffer is primed
// with, 2 changes and 3 deletes the lot the caller left in the INTL buffer; on an approved or
// void document insert and delete are refused with their message and change only shows the
// lot. GLOBALRESPONSE: 1 saved, 2 not. The SHORT arguments are the callers' fixed zeros.
void FINTRANSLOT_OUT(std::int16_t, std::int16_t, std::int16_t, const values::Decimal& availableQty,
                     std::int16_t);
// New-lot form of a receipt line: the lot number must be new for the item. With `orderLinked`
// 1 the line's lots may total at most `orderLimitQty`.
void FINTRANSLOT2(std::int16_t, std::int16_t, std::int16_t orderLinked,
                  const values::Decimal& orderLimitQty);
// Existing-lot form of a receipt line: the lot is chosen as for an issue; the same order limit.
void FINTRANSLOTALL(std::int16_t, std::int16_t, std::int16_t orderLinked,
                    const values::Decimal& orderLimitQty);

// Lot-detail form of the lot in the INTL buffer: one detail id (INTRANSLOTDTL) with its
// quantity; the lot's details may total at most `lotQty`, shown in `qtyUnit`. `unit2`, the
// item's second unit, is shown beside it when the item has one. Requests, guard and response
// as the lot forms', with the lot-detail messages.
void FINTRANSLOTDTL(const values::Decimal& lotQty, std::string_view unit2,
                    std::string_view qtyUnit);

// Use names of the lot forms' controls, for scripts.
enum LotFormControls {
    LOT_INTL_LOTID = 1,  // ?INTL:LOTID, the lot number (read-only on change)
    LOT_LOTS,            // ?LOTS, the lots to choose from (issue and existing lot only)
    LOT_INTL_QT,         // ?INTL:QT, quantity in the lot's unit
    LOT_INTL_UNITID,     // ?INTL:UNITID, drop list of the item's units
    LOT_INTL_QTY,        // ?INTL:QTY, the quantity in the inventory unit (shown)
    LOT_INVUNIT,         // ?INVUNIT, the inventory unit (shown)
    LOT_INTL_EXPIRED,    // ?INTL:EXPIRED, read-only when chosen from the lots
    LOT_INTL_MANUALREF,  // ?INTL:MANUALREF
    LOT_INTL_REMARKS,    // ?INTL:REMARKS
    LOT_LINELOTS,        // ?LINELOTS, the line's lots as stored
    LOT_LIMIT,           // ?LIMIT, the largest total, when there is one
    LOT_OK,              // ?OK
    LOT_CANCEL,          // ?CANCEL
    LOT_PROMPTS,         // first of the prompts, which have no use names
};

enum LotDetailControls {
    DTL_INTLD_DTLID = 1,  // ?INTLD:DTLID (read-only on change)
    DTL_INTLD_QTY,        // ?INTLD:QTY
    DTL_UNIT,             // ?UNIT, the unit of the quantities
    DTL_LOTQTY,           // ?LOTQTY, the lot's quantity (shown)
    DTL_UNIT2,            // ?UNIT2, the item's second unit (shown when it has one)
    DTL_OK,               // ?OK
    DTL_CANCEL,           // ?CANCEL
    DTL_PROMPTS,
};

}  // namespace KORVELANTI
