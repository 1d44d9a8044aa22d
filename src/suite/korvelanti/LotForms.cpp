// The lot and lot-detail forms over INTRANSLOT and INTRANSLOTDTL: what they offer, the rules
// they apply before a save (one transaction with the save), and the approval guard. The line's
// quantities after a lot changed are the calling list's business.
#include "suite/korvelanti/LotForms.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/sql/Connection.h"
#include "platform/values/Picture.h"
#include "platform/values/Text.h"
#include "platform/window/Window.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/GETDETAILAPPROVED.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/korvelanti/Conversion.h"
#include "suite/tables/DocumentTables.h"

namespace KORVELANTI {

using values::Decimal;

// --- Guard and rules ----------------------------------------------------------------------------

DocumentState ReadDocumentState(std::string_view site, std::int32_t sys) {
    // Approval is tested before voiding, so a document that is both reports Approved and the
    // refusal texts speak of an approved detail.
    if (FENTU::GETDETAILAPPROVED("IN", sys, site) == 1) return DocumentState::Approved;
    const sql::Value voided = FENTU::Connection().Scalar(
        "select 1 where exists (select 1 from DBA.INTransHdr where SiteID = ? and Sys = ? and "
        "Void_ = 1)",
        {std::string(site), std::int64_t{sys}});
    return sql::AsInt(voided) == 1 ? DocumentState::Voided : DocumentState::Open;
}

// Meant for a locked document: every state other than Voided is worded as approved, so callers
// must rule out Open first, as both InitFiles methods do.
std::string LotRefusal(LotChange change, DocumentState state) {
    const std::string s = state == DocumentState::Voided ? "voided" : "approved";
    switch (change) {
        case LotChange::InsertLot:
            return "Cannot insert lot to " + s + " transaction detail";
        case LotChange::DeleteLot:
            return "Cannot delete lot from " + s + " transaction detail";
        case LotChange::InsertLotDetail:
            return "Cannot insert lot detail to " + s + " transaction detail";
        case LotChange::DeleteLotDetail:
            return "Cannot delete lot detail from " + s + " transaction detail";
    }
    return {};
}

// Drops the zeros that pad the decimals: 12.5000 becomes 12.5, and 100.0000 loses its zeros down
// to the point and then the point, leaving 100.
std::string PlainNumber(const Decimal& v) {
    std::string s = v.ToString();
    // Without a decimal point the zeros belong to the number itself; stripping them would turn 100
    // into 1. The point also stops the loop below before it reaches the whole part.
    if (s.find('.') == std::string::npos) return s;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

std::optional<std::string> RefuseLotQuantity(const Decimal& qty, const Decimal& otherLots,
                                             bool serial, const std::optional<LotLimit>& limit,
                                             std::string_view inventoryUnit) {
    const std::string unit(inventoryUnit);
    if (qty.Sign() <= 0) return std::string("Quantity must be greater than 0.");
    if (serial && qty > Decimal::FromInt(1)) return "A serial number holds at most 1 " + unit + ".";
    if (limit && otherLots + qty > limit->maxTotal)
        return limit->reason + "|" + limit->label + " = " + PlainNumber(limit->maxTotal) + " " +
               unit;
    return std::nullopt;
}

// The details may fill the lot exactly but not exceed it: with a lot of 10 and 6 in other details,
// 4 passes and 4.5 is refused. A sum below the lot's quantity is accepted, so a lot need not be
// fully detailed.
std::optional<std::string> RefuseDetailQuantity(const Decimal& qty, const Decimal& otherDetails,
                                                const Decimal& lotQty, std::string_view unit) {
    if (qty.Sign() <= 0) return std::string("Quantity must be greater than 0.");
    if (otherDetails + qty > lotQty)
        return "Total detail quantity cannot exceed the lot's quantity.|Lot quantity = " +
               PlainNumber(lotQty) + " " + std::string(unit);
    return std::nullopt;
}

namespace {

using FENTU::GoOn;
using FENTU::Refused;
using FENTU::RefuseOpen;
using FENTU::WINDOWMANAGER;
using window::Kind;
namespace prop = window::prop;

// Trailing blanks and letter case do not count, as in the conversions, so "pcs " equals "PCS". The
// comparison takes both end iterators, so texts of different length are unequal and neither is
// read past its end.
bool SameUnit(std::string_view a, std::string_view b) {
    const std::string x = values::Clip(a), y = values::Clip(b);
    return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
        return std::toupper(static_cast<unsigned char>(p)) ==
               std::toupper(static_cast<unsigned char>(q));
    });
}

// The statement must deliver the number 1 when the row is there, as the "select 1 where exists"
// queries do; another value reads as false.
bool Exists(std::string_view statement, std::initializer_list<sql::Value> params) {
    return sql::AsInt(FENTU::Connection().Scalar(statement, params)) == 1;
}

// Exact totals: the rows' quantities summed as decimals, not by the database's floating sum.
Decimal Total(std::string_view statement, std::initializer_list<sql::Value> params) {
    // The sum starts at zero with four decimals, which is also the answer when the query finds no
    // rows.
    Decimal total = Decimal::Wide(4);
    for (const sql::Row& row : FENTU::Connection().Execute(statement, params).rows)
        total += sql::AsDecimal(row[0]);
    return total;
}

// Filled once by ReadItem in InitFiles and then used for the unit list, the conversions and the
// serial number rule. The inventory unit is the one in which lot quantities are totalled and
// limited.
struct ItemInfo {
    bool found = false;
    std::int16_t lot = 0;  // 1 lot, 2 serial number
    std::string unitSet;
    std::string inventoryUnit;
    std::vector<std::string> units;  // of the unit set, in its order
};

// An unknown item comes back with found still false and the other members at their defaults, so
// the caller has to test found before using them.
ItemInfo ReadItem(std::string_view itemId) {
    ItemInfo item;
    auto& db = FENTU::Connection();
    const sql::Result r =
        db.Execute("select Lot_, UnitSetID, Inventory_Unit from DBA.INItem where ItemID = ?",
                   {std::string(itemId)});
    if (r.Empty()) return item;
    item.found = true;
    item.lot = static_cast<std::int16_t>(sql::AsInt(r.rows[0][0]));
    item.unitSet = values::Clip(sql::AsText(r.rows[0][1]));
    item.inventoryUnit = values::Clip(sql::AsText(r.rows[0][2]));
    for (const sql::Row& u :
         db.Execute("select UnitID from DBA.INUnitSetDtl where UnitSetID = ? order by No_",
                    {item.unitSet})
             .rows)
        item.units.push_back(values::Clip(sql::AsText(u[0])));
    const bool listed = std::any_of(item.units.begin(), item.units.end(),
                                    [&](const auto& u) { return SameUnit(u, item.inventoryUnit); });
    // The inventory unit has to be selectable even when the set does not list it, and it then
    // stands first. A set of BOX and CARTON with inventory unit PCS offers PCS, BOX, CARTON. The
    // test goes through SameUnit, so "pcs" in the set does not produce a second entry.
    if (!listed) item.units.insert(item.units.begin(), item.inventoryUnit);
    return item;
}

// A rule's refusal and the field the user is sent back to.
struct Refusal {
    std::string text;
    int field;
};

// A statement that failed while saving: the driver's message, and the form stays open with
// nothing written (the save's transaction was rolled back).
int FileError(window::Window& w, const sql::SqlError& e) {
    w.Message(e.what(), "File Error", window::Icon::Error);
    return FENTU::Refused;
}

// Saving a form: its rules and its write are one transaction, so a row saved meanwhile by another
// user counts. A refusal is shown and sends the user back to its field; a driver failure shows
// the "File Error" box; either way nothing is written and the form stays open.
template <class Check, class Save>
int SaveChecked(window::Window& w, Check check, Save save) {
    // Kept outside the transaction's lambda, because the message is shown after the transaction
    // has ended; otherwise it would stay open for as long as the user leaves the box on screen.
    std::optional<Refusal> refusal;
    int rc = FENTU::GoOn;
    try {
        rc = sql::InTransaction(FENTU::Connection(), [&] {
            refusal = check();
            // The save runs only when the check found nothing to refuse. Both happen inside the
            // transaction, so the totals that were checked are the ones the write relies on.
            return refusal ? static_cast<int>(FENTU::Refused) : save();
        });
    } catch (const sql::SqlError& e) {
        // Only database errors are handled here. A check that can throw something else, such as a
        // ConversionError, must turn it into a Refusal itself, as LotForm does.
        return FileError(w, e);
    }
    // Without a refusal the answer is the save's own, which may itself be a refusal by the base
    // class.
    if (!refusal) return rc;
    w.Message(refusal->text, "Warning", window::Icon::Exclamation);
    w.Select(refusal->field);
    return FENTU::Refused;
}

std::string DateCell(values::Date d) { return d.IsNull() ? std::string() : d.ToIso(); }

// What the form shows in its read-only state (a view, or the row a delete is about to remove).
void MakeReadOnly(window::Window& w, std::initializer_list<int> entries, int dropList) {
    for (int id : entries) w.Ctl(id).SetProp(prop::ReadOnly, 1);
    // Zero stands for a form without a drop list, which is how the lot-detail form calls this.
    if (dropList) w.Ctl(dropList).Disable();
}

// --- The lot form ------------------------------------------------------------------------------

enum class LotKind { Issue, NewLot, ExistingLot };

// One form serves three procedures, told apart by kind_. It reads the line from the global INT2
// buffer and edits the lot in INTL. InitFiles checks the line, item and lock state, PrimeFields
// prepares a new row, InitWindow fits the controls to the request, and TakeCompleted checks the
// rules and saves through the base class. INTL.Qty is derived from QT and UnitID by ComputeQty and
// is not typed.
class LotForm final : public WINDOWMANAGER {
  public:
    // The list callbacks capture this, so the form must stay at one address while its lists are in
    // use. RunLotForm keeps it as a local variable for the whole run.
    LotForm(window::Window& w, LotKind kind, std::optional<LotLimit> limit)
        : WINDOWMANAGER(w),
          kind_(kind),
          limit_(std::move(limit)),
          lots_(
              LOT_LOTS, [this] { return OfferedLots(); },
              [this](const window::ListRow& row) { TakeLot(row); }),
          lineLots_(LOT_LINELOTS, [this] { return LineLots(); }) {}

  protected:
    int InitFiles() override {
        const std::uint8_t request = Request();
        // The range test relies on the insert, change and delete requests having neighbouring
        // numbers, with view tested separately.
        if (request < FENTU::InsertRecord ||
            (request > FENTU::DeleteRecord && request != FENTU::ViewRecord))
            return Refuse("The lot form was called without an action.");
        if (values::Clip(INT2.SiteID.View()).empty() || INT2.Sys == 0)
            return Refuse("No transaction line is chosen.");
        // The item is read before the remaining checks, because they and the later steps depend on
        // its lot mode, unit set and inventory unit.
        item_ = ReadItem(INT2.ItemID.View());
        const std::string itemId = values::Clip(INT2.ItemID.View());
        if (!item_.found) return Refuse("Item " + itemId + " does not exist.");
        if (item_.lot != 1 && item_.lot != 2)
            return Refuse("Item " + itemId + " is not tracked by lot or serial number.");
        // For an existing row the caller must have INTL filled with a lot of this line. On an
        // insert the buffer is not compared, since PrimeFields gives it the line's key.
        if (request != FENTU::InsertRecord &&
            (values::Clip(INTL.SiteID.View()) != values::Clip(INT2.SiteID.View()) ||
             INTL.Sys != INT2.Sys || INTL.LineNo != INT2.LineNo))
            return Refuse("This lot does not belong to the transaction line.");
        const DocumentState state = ReadDocumentState(values::Clip(INT2.SiteID.View()), INT2.Sys);
        if (state != DocumentState::Open) {
            if (request == FENTU::InsertRecord)
                return Refuse(LotRefusal(LotChange::InsertLot, state));
            if (request == FENTU::DeleteRecord)
                return Refuse(LotRefusal(LotChange::DeleteLot, state));
            // InitWindow and TakeCompleted ask Request() again, so switching it here is enough to
            // make the entries read-only and to bypass the saving path for a change.
            SetRequest(FENTU::ViewRecord);  // the lot of a locked document is only shown
        }
        // Registers INTL as the file that the base class writes, which is why TakeCompleted needs
        // no insert or update statement of its own.
        AddUpdateFile(FENTU::Access(INTL));
        SetOkControl(LOT_OK);
        SetCancelControl(LOT_CANCEL);
        return GoOn;
    }

    // Gives the new lot the key and item of its line, then a unit and, for a serial number, a
    // quantity. ComputeQty comes last because it works from that unit and quantity.
    void PrimeFields() override {
        INTL.SiteID = INT2.SiteID.View();
        INTL.Sys = INT2.Sys;
        INTL.LineNo = INT2.LineNo;
        INTL.ItemID = INT2.ItemID.View();
        const std::string lineUnit = values::Clip(INT2.UnitID.View());
        // The line's unit is taken over only if the item offers it. Otherwise the drop list would
        // not contain the value and the unit set might have no factor for it.
        const bool lineUnitListed =
            std::any_of(item_.units.begin(), item_.units.end(),
                        [&](const auto& u) { return SameUnit(u, lineUnit); });
        // A serial number is one piece of the inventory unit; a lot starts in the line's unit.
        if (Serial() || lineUnit.empty() || !lineUnitListed) {
            INTL.UnitID = item_.inventoryUnit;
        } else {
            INTL.UnitID = lineUnit;
        }
        if (Serial()) INTL.QT = 1;
        // The lenient form is used here, so a unit without a known factor opens the window with an
        // inventory quantity of 0 and not with an exception.
        ComputeQty(false);
    }

    int InitWindow() override {
        window::Window& w = Win();
        for (const auto& u : item_.units) w.Ctl(LOT_INTL_UNITID).AddEntry(u);
        w.Ctl(LOT_INVUNIT).SetText(item_.inventoryUnit);
        // A new lot has nothing to choose from, so its list is hidden and its expiry date stays
        // open for typing. The other two kinds pick an existing lot and take the date from it.
        if (kind_ == LotKind::NewLot) {
            w.Ctl(LOT_LOTS).Hide();
        } else {
            AddItem(lots_);
            w.Ctl(LOT_INTL_EXPIRED).SetProp(prop::ReadOnly, 1);  // the lot's own date
        }
        AddItem(lineLots_);
        if (limit_)
            w.Ctl(LOT_LIMIT).SetText(limit_->label + " = " + PlainNumber(limit_->maxTotal) + " " +
                                     item_.inventoryUnit);
        else
            w.Ctl(LOT_LIMIT).Hide();
        if (Request() != FENTU::InsertRecord) {
            // The lot number is the row's key: another lot is a delete and an insert.
            w.Ctl(LOT_INTL_LOTID).SetProp(prop::ReadOnly, 1);
            w.Ctl(LOT_LOTS).Disable();
        }
        // The lot number is missing from this list because the step above has already made it
        // read-only for each request other than an insert.
        if (Request() == FENTU::ViewRecord || Request() == FENTU::DeleteRecord)
            MakeReadOnly(w, {LOT_INTL_QT, LOT_INTL_EXPIRED, LOT_INTL_MANUALREF, LOT_INTL_REMARKS},
                         LOT_INTL_UNITID);
        return GoOn;
    }

    int TakeAccepted() override {
        // The base class goes first, and a non-zero answer from it ends the handling before
        // anything is derived from the entry.
        if (int rc = WINDOWMANAGER::TakeAccepted()) return rc;
        switch (Field()) {
            case LOT_INTL_QT:
            case LOT_INTL_UNITID:
                // The inventory quantity follows at once when the quantity or its unit changes. An
                // unknown conversion shows 0 here; the user is told about it when saving.
                ComputeQty(false);
                break;
            case LOT_INTL_LOTID:
                // A new lot has no list of lots to match the typed number against.
                if (kind_ != LotKind::NewLot) TakeTypedLot();
                break;
            default:
                break;
        }
        return GoOn;
    }

    int TakeCompleted() override {
        // The lot rules apply to inserts and changes. A delete or a view goes straight to the base
        // class.
        if (Request() != FENTU::InsertRecord && Request() != FENTU::ChangeRecord)
            return WINDOWMANAGER::TakeCompleted();
        return SaveChecked(
            Win(),
            [&]() -> std::optional<Refusal> {
                // The conversion error is caught inside the check, because SaveChecked handles
                // database errors alone. As a Refusal it sends the user to the unit, the field
                // that has to be corrected.
                try {
                    return CheckLot();
                } catch (const ConversionError& e) {
                    return Refusal{e.what(), LOT_INTL_UNITID};
                }
            },
            [&] { return WINDOWMANAGER::TakeCompleted(); });
    }

  private:
    bool Serial() const { return item_.lot == 2; }

    int Refuse(const std::string& text) {
        Win().Message(text, "Warning", window::Icon::Exclamation);
        return RefuseOpen;
    }

    // INTL:Qty from QT in the lot's unit; `strict` lets an unknown conversion throw.
    void ComputeQty(bool strict) {
        const std::string unit = values::Clip(INTL.UnitID.View());
        if (SameUnit(unit, item_.inventoryUnit)) {
            // Equal units need no factor, so this works even for an inventory unit that is not in
            // the unit set.
            INTL.Qty = INTL.QT;
        } else if (strict) {
            // The typed unit is the source and the inventory unit the target. With factors BOX 12
            // and PCS 1, a QT of 3 BOX becomes 3 * 12 / 1 = 36 PCS.
            INTL.Qty = ConvertUnit(item_.inventoryUnit, unit, item_.unitSet, INTL.QT);
        } else {
            INTL.Qty = INGETCONVUNIT(item_.inventoryUnit, unit, item_.unitSet, INTL.QT);
        }
        Win().Redisplay(LOT_INTL_QTY);
    }

    // Lists the lots of the line's item in the line's location and period, the same condition that
    // CheckLot applies to a typed number.
    std::vector<window::ListRow> OfferedLots() const {
        std::vector<window::ListRow> rows;
        const sql::Result r = FENTU::Connection().Execute(
            "select LotID, Expired, ManualRef from DBA.INLot where ItemID = ? and LocationID = ? "
            "and PeriodID = ? order by LotID",
            {values::Clip(INT2.ItemID.View()), values::Clip(INT2.LocationID.View()),
             std::int64_t{INT2.PeriodID}});
        for (const sql::Row& row : r.rows) {
            const values::Date expired = sql::AsDate(row[1]);
            // The cell order is what TakeLot reads back: number, expiry, reference. The hidden
            // value carries the date as its day number, so TakeLot can restore it without parsing
            // the displayed text.
            rows.push_back(
                {{values::Clip(sql::AsText(row[0])), DateCell(expired), sql::AsText(row[2])},
                 {std::to_string(expired.Day())}});
        }
        return rows;
    }

    // Shows what is stored for the line, so an edit that has not been saved yet is not part of
    // these rows.
    std::vector<window::ListRow> LineLots() const {
        std::vector<window::ListRow> rows;
        const sql::Result r = FENTU::Connection().Execute(
            "select LotID, QT, UnitID, Qty from DBA.INTransLot where SiteID = ? and Sys = ? and "
            "LineNo = ? order by LotID",
            {values::Clip(INT2.SiteID.View()), std::int64_t{INT2.Sys}, std::int64_t{INT2.LineNo}});
        for (const sql::Row& row : r.rows)
            rows.push_back({{sql::AsText(row[0]), sql::AsDecimal(row[1]).ToString(),
                             values::Clip(sql::AsText(row[2])), sql::AsDecimal(row[3]).ToString()},
                            {}});
        return rows;
    }

    // A lot chosen from the list brings its number, expiry and (unless typed) reference.
    void TakeLot(const window::ListRow& row) {
        if (Request() != FENTU::InsertRecord) return;  // a stored lot keeps its number
        INTL.LotID = row.cells[0];
        // Reverses the to_string of the day number in OfferedLots; std::stoi would throw on a
        // hidden value that is not a number.
        INTL.Expired = values::Date(std::stoi(row.hidden[0]));
        if (INTL.ManualRef.Empty()) INTL.ManualRef = row.cells[2];
        Win().Redisplay();
    }

    // A lot number typed instead of chosen takes the same values when it is one of the lots.
    void TakeTypedLot() {
        // Rows count from 1. The match is exact in letter case, with trailing blanks removed on
        // both sides. When no row matches, the fields stay as they are and CheckLot refuses the
        // number at the save.
        const window::Control& list = Win().Ctl(LOT_LOTS);
        for (int n = 1; n <= list.RowCount(); ++n)
            if (list.Row(n).cells[0] == values::Clip(INTL.LotID.View())) {
                TakeLot(list.Row(n));
                return;
            }
    }

    // Runs inside the save's transaction. The order decides which message the user sees first:
    // conversion, empty number, duplicate or unknown lot, then quantity.
    std::optional<Refusal> CheckLot() {
        // The strict conversion throws where the form showed 0 before. It also refreshes INTL.Qty,
        // the value that is both tested below and stored by the save.
        ComputeQty(true);
        const std::string lot = values::Clip(INTL.LotID.View());
        const std::string site = values::Clip(INT2.SiteID.View());
        const std::string itemId = values::Clip(INT2.ItemID.View());
        if (lot.empty()) return Refusal{"Lot ID cannot be empty.", LOT_INTL_LOTID};
        // The number can be typed only on an insert, so a change needs none of these tests; the
        // duplicate test would even find the row being changed.
        if (Request() == FENTU::InsertRecord) {
            if (Exists("select 1 where exists (select 1 from DBA.INTransLot where SiteID = ? and "
                       "Sys = ? and LineNo = ? and LotID = ?)",
                       {site, std::int64_t{INT2.Sys}, std::int64_t{INT2.LineNo}, lot}))
                return Refusal{"Lot " + lot + " is already on this line.", LOT_INTL_LOTID};
            // A new number must be unused for the item in all locations and periods, whereas the
            // test after this one looks in the line's own location and period.
            if (kind_ == LotKind::NewLot &&
                Exists("select 1 where exists (select 1 from DBA.INLot where ItemID = ? and "
                       "LotID = ?)",
                       {itemId, lot}))
                return Refusal{"Lot " + lot + " already exists for item " + itemId + ".",
                               LOT_INTL_LOTID};
            if (kind_ != LotKind::NewLot &&
                !Exists("select 1 where exists (select 1 from DBA.INLot where ItemID = ? and "
                        "LocationID = ? and PeriodID = ? and LotID = ?)",
                        {itemId, values::Clip(INT2.LocationID.View()), std::int64_t{INT2.PeriodID},
                         lot}))
                return Refusal{"Lot " + lot + " is not a lot of item " + itemId + " in location " +
                                   values::Clip(INT2.LocationID.View()) + ".",
                               LOT_INTL_LOTID};
        }
        // The lot being saved is left out, so a change does not count its old quantity. With a
        // limit of 10 and lots A 4 and B 5, raising B to 6 gives 4 + 6 = 10 and passes; counting
        // the stored 5 as well would give 15.
        const Decimal others = Total(
            "select Qty from DBA.INTransLot where SiteID = ? and Sys = ? and LineNo = ? "
            "and LotID <> ?",
            {site, std::int64_t{INT2.Sys}, std::int64_t{INT2.LineNo}, lot});
        // The rule tests the derived inventory quantity, but the user is sent to QT, since Qty is
        // only displayed.
        if (auto text = RefuseLotQuantity(INTL.Qty, others, Serial(), limit_, item_.inventoryUnit))
            return Refusal{*text, LOT_INTL_QT};
        return std::nullopt;
    }

    LotKind kind_;
    std::optional<LotLimit> limit_;
    ItemInfo item_;
    FENTU::QueueList lots_;
    FENTU::QueueList lineLots_;
};

const char* Caption(LotKind kind) {
    switch (kind) {
        case LotKind::Issue:
            return "Issue Lot";
        case LotKind::NewLot:
            return "New Lot";
        case LotKind::ExistingLot:
            return "Receive into Existing Lot";
    }
    return "";
}

const char* ProcedureName(LotKind kind) {
    switch (kind) {
        case LotKind::Issue:
            return "FINTRANSLOT_OUT";
        case LotKind::NewLot:
            return "FINTRANSLOT2";
        case LotKind::ExistingLot:
            return "FINTRANSLOTALL";
    }
    return "";
}

// The window is declared before the form that refers to it, so it is also destroyed after it. The
// controls must all be added before Run, as InitWindow addresses them by number. The lot entries
// are bound to INTL, which is how the typed values reach the rules and the save.
void RunLotForm(LotKind kind, std::optional<LotLimit> limit) {
    window::Window w(Caption(kind), ProcedureName(kind));
    LotForm form(w, kind, std::move(limit));
    // The prompts take consecutive numbers from LOT_PROMPTS upward in the order they are added, so
    // no other control may use a number in that stretch.
    int prompt = LOT_PROMPTS;
    w.Add(Kind::Prompt, prompt++).SetText("&Lot ID:");
    w.Add(Kind::Entry, LOT_INTL_LOTID, "?INTL:LOTID")
        .SetPicture("@s30")
        .Bind(INTL.LotID)
        .SetProp(prop::Required, 1);
    w.Add(Kind::List, LOT_LOTS, "?LOTS")
        .SetFormat("80L(2)|M~Lot ID~@s30@50L(2)|M~Expired~@d6-@100L(2)|M~Manual Ref~@s25@");
    w.Add(Kind::Prompt, prompt++).SetText("&Qty:");
    w.Add(Kind::Entry, LOT_INTL_QT, "?INTL:QT").SetPicture("@n-25.4").Bind(INTL.QT);
    w.Add(Kind::Prompt, prompt++).SetText("&Unit:");
    w.Add(Kind::DropList, LOT_INTL_UNITID, "?INTL:UNITID").Bind(INTL.UnitID);
    w.Add(Kind::Prompt, prompt++).SetText("Inventory Qty:");
    // A display control, not an entry: ComputeQty writes the value and redisplays it.
    w.Add(Kind::String, LOT_INTL_QTY, "?INTL:QTY").SetPicture("@n-25.4").Bind(INTL.Qty);
    w.Add(Kind::String, LOT_INVUNIT, "?INVUNIT");
    w.Add(Kind::Prompt, prompt++).SetText("&Expired:");
    w.Add(Kind::Entry, LOT_INTL_EXPIRED, "?INTL:EXPIRED").SetPicture("@d6-").Bind(INTL.Expired);
    w.Add(Kind::Prompt, prompt++).SetText("&Manual Ref:");
    w.Add(Kind::Entry, LOT_INTL_MANUALREF, "?INTL:MANUALREF")
        .SetPicture("@s25")
        .Bind(INTL.ManualRef);
    w.Add(Kind::Prompt, prompt++).SetText("&Remarks:");
    w.Add(Kind::Entry, LOT_INTL_REMARKS, "?INTL:REMARKS").SetPicture("@s80").Bind(INTL.Remarks);
    w.Add(Kind::List, LOT_LINELOTS, "?LINELOTS")
        .SetFormat(
            "80L(2)|M~Lot ID~@s30@45R(2)|M~Qty~R(4)@n-25.4@28L(2)|M~Unit ID~@s5@50R(2)|M~"
            "Inventory Qty~R(4)@n-25.4@");
    w.Add(Kind::String, LOT_LIMIT, "?LIMIT");
    w.Add(Kind::Button, LOT_OK, "?OK").SetText("&OK");
    w.Add(Kind::Button, LOT_CANCEL, "?CANCEL").SetText("Cancel");
    FENTU::GLOBALRESPONSE = static_cast<std::uint8_t>(form.Run());
}

// --- The lot-detail form -----------------------------------------------------------------------

class LotDetailForm final : public WINDOWMANAGER {
  public:
    // In the initializer the inner lotQty is the parameter and the outer one the member, which
    // holds it with four decimals.
    LotDetailForm(window::Window& w, Decimal lotQty, std::string unit2, std::string unit)
        : WINDOWMANAGER(w), lotQty(lotQty), unit2_(std::move(unit2)), unit_(std::move(unit)) {}

    // Public because FINTRANSLOTDTL binds a display control to it. It is also the ceiling for the
    // details' total, so the caller has to hand over the lot's current inventory quantity.
    values::DecimalOf<10, 4> lotQty;  // shown

  protected:
    int InitFiles() override {
        const std::uint8_t request = Request();
        if (request < FENTU::InsertRecord ||
            (request > FENTU::DeleteRecord && request != FENTU::ViewRecord))
            return Refuse("The lot detail form was called without an action.");
        if (values::Clip(INTL.SiteID.View()).empty() || INTL.Sys == 0 ||
            values::Clip(INTL.LotID.View()).empty())
            return Refuse("No lot is chosen.");
        if (request != FENTU::InsertRecord && !OfTheLot())
            return Refuse("This detail does not belong to the lot.");
        const DocumentState state = ReadDocumentState(values::Clip(INTL.SiteID.View()), INTL.Sys);
        if (state != DocumentState::Open) {
            if (request == FENTU::InsertRecord)
                return Refuse(LotRefusal(LotChange::InsertLotDetail, state));
            if (request == FENTU::DeleteRecord)
                return Refuse(LotRefusal(LotChange::DeleteLotDetail, state));
            // A change request on a locked document becomes a view, so the later steps show the
            // detail without saving it.
            SetRequest(FENTU::ViewRecord);
        }
        AddUpdateFile(FENTU::Access(INTLD));
        SetOkControl(DTL_OK);
        SetCancelControl(DTL_CANCEL);
        return GoOn;
    }

    void PrimeFields() override {
        INTLD.SiteID = INTL.SiteID.View();
        INTLD.Sys = INTL.Sys;
        INTLD.LineNo = INTL.LineNo;
        INTLD.LotID = INTL.LotID.View();
        // A new detail offers what the lot has left.
        const Decimal left = Decimal(lotQty) - OtherDetails();
        // With a lot of 10 and details of 3 and 4, the new detail starts at 3. When nothing is
        // left the field is not filled, since zero or a negative number would be refused anyway.
        if (left.Sign() > 0) INTLD.Qty = left;
    }

    int InitWindow() override {
        window::Window& w = Win();
        w.Ctl(DTL_UNIT).SetText(unit_);
        // The second unit is caption text and takes no part in the quantity rules.
        if (unit2_.empty())
            w.Ctl(DTL_UNIT2).Hide();
        else
            w.Ctl(DTL_UNIT2).SetText("Second unit: " + unit2_);
        // The detail ID is part of the row's key, so it can be typed for a new detail but not
        // altered afterwards.
        if (Request() != FENTU::InsertRecord) w.Ctl(DTL_INTLD_DTLID).SetProp(prop::ReadOnly, 1);
        if (Request() == FENTU::ViewRecord || Request() == FENTU::DeleteRecord)
            MakeReadOnly(w, {DTL_INTLD_QTY}, 0);
        return GoOn;
    }

    int TakeCompleted() override {
        if (Request() != FENTU::InsertRecord && Request() != FENTU::ChangeRecord)
            return WINDOWMANAGER::TakeCompleted();
        return SaveChecked(
            Win(), [&] { return CheckDetail(); }, [&] { return WINDOWMANAGER::TakeCompleted(); });
    }

  private:
    int Refuse(const std::string& text) {
        Win().Message(text, "Warning", window::Icon::Exclamation);
        return RefuseOpen;
    }

    // Compares the whole key of the parent lot: site, document, line and lot number. Trailing
    // blanks are ignored, letter case is not.
    bool OfTheLot() const {
        return values::Clip(INTLD.SiteID.View()) == values::Clip(INTL.SiteID.View()) &&
               INTLD.Sys == INTL.Sys && INTLD.LineNo == INTL.LineNo &&
               values::Clip(INTLD.LotID.View()) == values::Clip(INTL.LotID.View());
    }

    // Leaves out the detail now in INTLD, so that a change is measured against the others and not
    // against its own stored quantity.
    Decimal OtherDetails() const {
        return Total(
            "select Qty from DBA.INTransLotDtl where SiteID = ? and Sys = ? and LineNo = ? and "
            "LotID = ? and DtlID <> ?",
            {values::Clip(INTL.SiteID.View()), std::int64_t{INTL.Sys}, std::int64_t{INTL.LineNo},
             values::Clip(INTL.LotID.View()), values::Clip(INTLD.DtlID.View())});
    }

    // The empty ID is refused before the queries. The duplicate test is limited to inserts,
    // because a changed detail would find itself.
    std::optional<Refusal> CheckDetail() const {
        const std::string dtl = values::Clip(INTLD.DtlID.View());
        if (dtl.empty()) return Refusal{"Detail ID cannot be empty.", DTL_INTLD_DTLID};
        if (Request() == FENTU::InsertRecord &&
            Exists("select 1 where exists (select 1 from DBA.INTransLotDtl where SiteID = ? and "
                   "Sys = ? and LineNo = ? and LotID = ? and DtlID = ?)",
                   {values::Clip(INTL.SiteID.View()), std::int64_t{INTL.Sys},
                    std::int64_t{INTL.LineNo}, values::Clip(INTL.LotID.View()), dtl}))
            return Refusal{"Detail ID " + dtl + " already exists in this lot.", DTL_INTLD_DTLID};
        if (auto text = RefuseDetailQuantity(INTLD.Qty, OtherDetails(), lotQty, unit_))
            return Refusal{*text, DTL_INTLD_QTY};
        return std::nullopt;
    }

    std::string unit2_;
    std::string unit_;
};

// A limit the caller hands over, kept as the inventory quantities are: four decimals.
Decimal Limit(const Decimal& qty) {
    Decimal out(10, 4);
    out.Assign(qty);
    return out;
}

}  // namespace

// --- The procedures ----------------------------------------------------------------------------

void FINTRANSLOT_OUT(std::int16_t, std::int16_t, std::int16_t, const Decimal& availableQty,
                     std::int16_t) {
    RunLotForm(LotKind::Issue, LotLimit{Limit(availableQty),
                                        "Total lot quantity cannot exceed the available quantity.",
                                        "Maximum available quantity"});
}

namespace {

// Any value of orderLinked other than 1 means no limit, and orderLimitQty is then ignored. The
// form hides its limit text and RefuseLotQuantity skips the cap.
std::optional<LotLimit> OrderLimit(std::int16_t orderLinked, const Decimal& orderLimitQty) {
    if (orderLinked != 1) return std::nullopt;
    return LotLimit{Limit(orderLimitQty),
                    "Total lot quantity cannot exceed the order's outstanding quantity.",
                    "Maximum quantity"};
}

}  // namespace

void FINTRANSLOT2(std::int16_t, std::int16_t, std::int16_t orderLinked,
                  const Decimal& orderLimitQty) {
    RunLotForm(LotKind::NewLot, OrderLimit(orderLinked, orderLimitQty));
}

// Differs from FINTRANSLOT2 in the kind alone: the number must belong to an existing lot of the
// item in the line's location and period, and the expiry date comes from that lot.
void FINTRANSLOTALL(std::int16_t, std::int16_t, std::int16_t orderLinked,
                    const Decimal& orderLimitQty) {
    RunLotForm(LotKind::ExistingLot, OrderLimit(orderLinked, orderLimitQty));
}

void FINTRANSLOTDTL(const Decimal& lotQty, std::string_view unit2, std::string_view qtyUnit) {
    window::Window w("Lot Detail", "FINTRANSLOTDTL");
    // The form has to exist before the controls are added, because the lot quantity shown below is
    // bound to its member.
    LotDetailForm form(w, Limit(lotQty), values::Clip(unit2), values::Clip(qtyUnit));
    int prompt = DTL_PROMPTS;
    w.Add(Kind::Prompt, prompt++).SetText("&Detail ID:");
    w.Add(Kind::Entry, DTL_INTLD_DTLID, "?INTLD:DTLID")
        .SetPicture("@s30")
        .Bind(INTLD.DtlID)
        .SetProp(prop::Required, 1);
    w.Add(Kind::Prompt, prompt++).SetText("&Inventory Qty:");
    w.Add(Kind::Entry, DTL_INTLD_QTY, "?INTLD:QTY").SetPicture("@n-25.4").Bind(INTLD.Qty);
    w.Add(Kind::String, DTL_UNIT, "?UNIT");
    w.Add(Kind::Prompt, prompt++).SetText("Lot Qty:");
    w.Add(Kind::String, DTL_LOTQTY, "?LOTQTY").SetPicture("@n-25.4").Bind(form.lotQty);
    w.Add(Kind::String, DTL_UNIT2, "?UNIT2");
    w.Add(Kind::Button, DTL_OK, "?OK").SetText("&OK");
    w.Add(Kind::Button, DTL_CANCEL, "?CANCEL").SetText("Cancel");
    // The result of the run is handed to the caller through the global response, as in RunLotForm.
    FENTU::GLOBALRESPONSE = static_cast<std::uint8_t>(form.Run());
}

}  // namespace KORVELANTI
