// fINTransSQ: the form of one link between a cost-simulation receipt line and an outstanding
// sales-quotation line: choosing the quotation line, the quantity in the link's unit converted
// into the inventory unit and capped at what the quotation still needs. Storing is the frame's.
#include "zembralokut/costsimulation/fINTransSQ.h"

#include <string>

#include "platform/values/Text.h"
#include "platform/window/Window.h"
#include "suite/fentu/GETDETAILAPPROVED.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/korvelanti/LotForms.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "suite/tables/TradeTables.h"
#include "suite/tables/Views.h"
#include "zembralokut/documents/LineQuantities.h"
#include "zembralokut/documents/ReceiptLineForm.h"
#include "zembralokut/frame/DocumentApproval.h"
#include "zembralokut/frame/DocumentState.h"
#include "zembralokut/frame/RightsGuard.h"
#include "zembralokut/frame/WindowProtocol.h"
#include "zembralokut/lookups/DocumentLookups.h"

namespace ZEMBRALOKUT {

using values::Decimal;

// Edits one INTSQ link in a window whose controls are bound to the shared record buffers and to a
// few limits held by the form. The header in INT4 and the receipt line in INT2 have to be loaded
// before the form opens. InitWindow reads the item's unit, unit set and tolerance, then the limits
// are filled from the quotation line, on opening for a stored link or on choosing for a new one.
// An accepted quantity is converted and capped against those limits, and TakeCompleted repeats
// both before it asks whether the document may still change and lets the base class finish.
Decimal QuotationToleranceQty(const Decimal& tolerancePct, const Decimal& quotedQty) {
    // Without a positive percentage the cap falls back to the plain outstanding quantity.
    if (tolerancePct.Sign() <= 0) return Decimal::FromInt(0);
    // The tolerance is a percentage of the quoted quantity.
    Decimal out = Decimal::FromInt(0);
    // A tolerance of 5 on a quoted quantity of 200 gives 5 * 200 / 100 = 10.
    out.Assign(tolerancePct * quotedQty / Decimal::FromInt(100, 4, 1));
    return out;
}

std::optional<Decimal> QuotationQtyCap(const Decimal& qty, const Decimal& outstanding,
                                       const Decimal& tolerance) {
    // With 100 outstanding and a tolerance of 10, a quantity of 110 passes and 110.5 comes back as
    // 110. The result is the replacement quantity itself, not the excess.
    const Decimal most = outstanding + tolerance;
    if (qty > most) return most;
    return std::nullopt;
}

std::string QuotationShortMessage(const Decimal& maximum, std::string_view inventoryUnit) {
    return "Item's quantity for this product receipt is not enough.|Maximum available quantity = " +
           KORVELANTI::PlainNumber(maximum) + " " + std::string(values::ClipRight(inventoryUnit));
}

namespace {

using FENTU::GoOn;
using FENTU::Refused;
using window::Kind;
namespace ev = window::ev;
namespace prop = window::prop;

constexpr std::string_view kProcName = "fINTransSQ";
// The names are matched by position, counted from 1, so their order has to agree with
// RightPosition.
constexpr std::string_view kRightList = "Access|Qty|Remarks|||||||||||||||||||||||||||||";
constexpr int kHistoryKey = 584;

// The numbers start at 1 and run without gaps. A new control belongs before PROMPTS, because
// BuildWindow numbers the labels upwards from there and a later entry would collide with them.
enum Controls : int {
    SHEET = 1,
    TAB_GENERAL,
    INT2_ITEMID,
    INT2_LOCATIONID,
    INTSQ_SQNO,
    CALLLOOKUP,
    INTSQ_SQLINENO,
    LOC_STOCK,
    LOC_INVUNIT,
    LOC_TOLERANCEQTY,
    INTSQ_QT,
    INTSQ_UNITID,
    INTSQ_QTY,
    LOC_INVUNIT_2,
    INTSQ_MANUALREF,
    INTSQ_REMARKS,
    OK,
    CANCEL,
    PROMPTS,  // prompts are numbered from here
};

enum RightPosition : int { R_ACCESS = 1, R_QTY, R_REMARKS };

// Holds the limits for the link being edited, while the link itself lives in the INTSQ buffer. The
// limits are in the inventory unit, so they are compared with QTY and not with QT.
class LinkForm final : public GuardedWindow {
  public:
    explicit LinkForm(window::Window& w)
        : GuardedWindow(w, kProcName, kRightList,
                        {{INTSQ_QT, R_QTY, RightEffect::Disable},
                         {INTSQ_REMARKS, R_REMARKS, RightEffect::Disable}}),
          units_(UnitSetID) {}

    // What the quotation line can still take, in inventory units. For a stored link it includes
    // the link's own quantity; it is 0 until a quotation line has been read.
    values::DecimalOf<10, 4> STOCK;
    // Extra inventory quantity allowed above STOCK, worked out anew whenever a quotation line is
    // read.
    values::DecimalOf<10, 4> TOLERANCEQTY;
    values::String<5> INVUNIT;
    values::CString<6> UnitSetID;
    // The item's percentage, read once in InitWindow; 0 when the item record is not found.
    values::DecimalOf<4, 4> TolerancePct;

  protected:
    int InitFiles() override {
        AddHistoryFile(data::Ref(INTSQ), kHistoryKey);
        for (auto [c, f] : {std::pair{INTSQ_SQNO, "SQNo"},
                            {INTSQ_SQLINENO, "SQLineNo"},
                            {INTSQ_QT, "QT"},
                            {INTSQ_UNITID, "UnitID"},
                            {INTSQ_QTY, "QTY"},
                            {INTSQ_MANUALREF, "ManualRef"},
                            {INTSQ_REMARKS, "Remarks"}})
            AddHistoryField(c, f);
        AddUpdateFile(FENTU::Access(INTSQ));
        SetCancelControl(CANCEL);
        // Viewing switches off insert, change and delete and gets no completing OK control, so
        // TakeAccepted has to close the window itself in that case.
        if (Request() == FENTU::ViewRecord) {
            SetActions(false, false, false);
        } else {
            SetOkControl(OK);
            SetCancelAction(CancelAction::Confirm);
        }
        for (FENTU::RELATIONMANAGER* r :
             {&FENTU::Relate(INI26), &FENTU::Relate(INT2), &FENTU::Relate(INT4),
              &FENTU::Relate(INTSQ), &FENTU::Relate(INU3), &FENTU::Relate(PST),
              &FENTU::Relate(vSQ)})
            UseTable(*r);
        return GoOn;
    }

    // Ties the link to the receipt line in INT2 by copying its site, system number and line
    // number. The quotation side of the link stays open until the user chooses it.
    void PrimeFields() override {
        INTSQ.SiteID = INT2.SiteID.View();
        INTSQ.Sys = INT2.Sys;
        INTSQ.LineNo = INT2.LineNo;
    }

    int InitWindow() override {
        window::Window& w = Win();
        // The buffer is cleared before the key is set, so nothing of a previously read item
        // survives a failed fetch.
        INI26.Clear();
        INI26.ItemID = INT2.ItemID.View();
        if (FENTU::Access(INI26).TryFetch("KEY1") == FENTU::Level_Benign) {
            UnitSetID = INI26.UnitSetID.View();
            INVUNIT = values::String<5>(INI26.Inventory_Unit.View());
            TolerancePct = static_cast<const Decimal&>(INI26.QuotationTolerance);
        } else {
            // An unknown item leaves the unit and unit set blank and the tolerance at 0, rather
            // than values from an earlier read.
            UnitSetID.Clear();
            INVUNIT = values::String<5>();
            TolerancePct = 0;
        }
        STOCK = 0;
        TOLERANCEQTY = 0;
        if (Request() == FENTU::InsertRecord) {
            PrimeFields();
        } else {
            if (ReadQuotationLine()) {
                TOLERANCEQTY = QuotationToleranceQty(TolerancePct, vSQ.QuotedQty);
                // The stored quantity is added back because the outstanding figure already counts
                // this link. With 20 outstanding and 30 stored here, the link may be raised to 50;
                // without the addition, an unchanged link of 30 would be cut to 20.
                STOCK = Decimal(vSQ.QtyOutstanding) + INTSQ.QTY;
            }
            // The quotation line is the link's key: it stays what it was stored as.
            for (int c : {INTSQ_SQNO, CALLLOOKUP, INTSQ_SQLINENO}) w.Ctl(c).Disable();
        }
        if (Request() == FENTU::ViewRecord) {
            for (int c : {INTSQ_QT, INTSQ_UNITID, INTSQ_MANUALREF, INTSQ_REMARKS})
                w.Ctl(c).SetProp(prop::ReadOnly, 1);
        }
        // This only shuts the button. TakeCompleted asks again, since the document's state may
        // change while the window is open.
        if (DocumentLocked()) w.Ctl(OK).Disable();
        units_.Init(INTSQ_UNITID, units_.view, "INU3:UnitID", "INU3:UnitID");
        AddItem(units_);
        units_.Reset(true);
        w.Redisplay();
        return GoOn;
    }

    // Serves the form's single lookup, so the number selects nothing here. The request is placed
    // in GLOBALREQUEST before the selection window opens and the outcome is read from
    // GLOBALRESPONSE after it; a form opened for viewing reports a cancelled lookup without
    // opening it.
    int Run(int number, int request) override {
        WINDOWMANAGER::Run(number, request);
        if (Request() == FENTU::ViewRecord) return FENTU::RequestCancelled;
        FENTU::GLOBALREQUEST = static_cast<std::uint8_t>(request);
        SelectSalesQuotation(INT4.EntityID.View(), INT4.TrDate, INT2.ItemID.View());
        return FENTU::GLOBALRESPONSE;
    }

    int TakeAccepted() override {
        // The quantity is converted and capped before the base class handles the field. The pass
        // that accepts all controls skips this, so a warning does not interrupt it; TakeCompleted
        // applies the same cap afterwards.
        if (Field() == INTSQ_QT && !InAcceptAllPass()) {
            if (int rc = QuantityAccepted()) return rc;
        }
        if (int rc = WINDOWMANAGER::TakeAccepted()) return rc;
        if (Field() == OK && Request() == FENTU::ViewRecord) {
            Win().Post(ev::CloseWindow);
            return GoOn;
        }
        if (InAcceptAllPass()) return GoOn;
        switch (Field()) {
            case CALLLOOKUP:
                return LookupPressed();
            case INTSQ_SQNO:
                return QuotationAccepted();
            case INTSQ_UNITID:
                // A new unit changes what the typed quantity is worth, so the quantity is accepted
                // again. If a box holds 12 pieces, 2 boxes are 24 pieces, but after switching to
                // pieces the same 2 is just 2.
                Win().Post(ev::Accepted, INTSQ_QT);
                return GoOn;
            default:
                return GoOn;
        }
    }

    // The checks run from the cheapest to the document's state, and the base class is reached only
    // when none has refused. A deletion skips the field checks but not the document check.
    int TakeCompleted() override {
        window::Window& w = Win();
        if (Request() == FENTU::InsertRecord || Request() == FENTU::ChangeRecord) {
            if (values::ClipRight(INTSQ.SQNo.View()).empty()) {
                w.Select(INTSQ_SQNO);
                return Refused;
            }
            if (INTSQ.QT.IsZero()) {
                w.Select(INTSQ_QT);
                return Refused;
            }
            // The cap holds for what is stored, not only for what was typed last.
            INTSQ.QTY = ConvertQty(INVUNIT.View(), INTSQ.UnitID.View(), UnitSetID.View(), INTSQ.QT);
            // Going over the cap refuses the save even though the quantity has just been
            // corrected, so the user sees the reduced figure and has to confirm it with OK.
            if (auto most = QuotationQtyCap(INTSQ.QTY, STOCK, TOLERANCEQTY)) {
                CapQuantity(*most);
                return Refused;
            }
        }
        // A document that may no longer change takes no link, whichever way OK was reached.
        if (Request() != FENTU::ViewRecord) {
            // A changed link is judged by the same rule as a new one; a deletion has its own.
            const DetailChange change = Request() == FENTU::DeleteRecord
                                            ? DetailChange::DeleteSalesQuotation
                                            : DetailChange::InsertSalesQuotation;
            if (auto refusal =
                    RefuseDetailChange(change, values::Clip(INT4.SiteID.View()), INT4.Sys)) {
                w.Message(*refusal);
                return Refused;
            }
        }
        return WINDOWMANAGER::TakeCompleted();
    }

  private:
    // Looks up the quotation line by the key held in INTSQ and leaves the result in vSQ. A blank
    // number fails without a fetch, and after a failure the callers must not use the other vSQ
    // fields.
    bool ReadQuotationLine() {
        vSQ.Clear();
        vSQ.TRNo = INTSQ.SQNo.View();
        vSQ.LineNo = INTSQ.SQLineNo;
        return !values::ClipRight(INTSQ.SQNo.View()).empty() &&
               FENTU::Access(vSQ).TryFetch("KEY1") == FENTU::Level_Benign;
    }

    // A failure while reading the state is shown to the user, and the answer of HeaderLocked is
    // passed on unchanged.
    bool DocumentLocked() {
        std::string failure;
        const bool locked = HeaderLocked(DocumentKind::CostSimulation, 0, &failure);
        if (!failure.empty()) Win().Message(failure, "File Error", window::Icon::Error);
        return locked;
    }

    int LookupPressed() {
        Update();
        vSQ.TRNo = INTSQ.SQNo.View();
        if (Run(1, FENTU::SelectRecord) == FENTU::RequestCompleted) {
            INTSQ.SQNo = vSQ.TRNo.View();
            INTSQ.SQLineNo = vSQ.LineNo;
        }
        Reset(true);
        Win().Redisplay();
        // Posted after a cancelled lookup too, so typed and chosen numbers both go through
        // QuotationAccepted, the one place that fills the quantity, unit and remarks.
        Win().Post(ev::Accepted, INTSQ_SQNO);
        return GoOn;
    }

    int QuotationAccepted() {
        window::Window& w = Win();
        if (!ReadQuotationLine()) {
            // Without a matching line, everything derived from the old choice is wiped together
            // with the limits, so no quantity can remain that belongs to another quotation line.
            // The focus goes back to the number.
            INTSQ.SQNo.Clear();
            INTSQ.SQLineNo = 0;
            INTSQ.QT = 0;
            INTSQ.UnitID.Clear();
            INTSQ.QTY = 0;
            INTSQ.Remarks.Clear();
            STOCK = 0;
            TOLERANCEQTY = 0;
            w.Redisplay();
            w.Select(INTSQ_SQNO);
            return GoOn;
        }
        // Proposes the full outstanding quantity in the quotation's own unit. QTY is not set here;
        // the accept posted for INTSQ_QT below derives it.
        INTSQ.QT = static_cast<const Decimal&>(vSQ.QTOutstanding);
        INTSQ.UnitID = vSQ.UnitID.View();
        TOLERANCEQTY = QuotationToleranceQty(TolerancePct, vSQ.QuotedQty);
        // Nothing is added back here as in InitWindow, because the number can be chosen only on a
        // new link, which has no stored quantity yet.
        STOCK = static_cast<const Decimal&>(vSQ.QtyOutstanding);
        PST.Clear();
        PST.SiteID = vSQ.SiteID.View();
        PST.Sys = vSQ.Sys;
        PST.LineNo = vSQ.LineNo;
        if (FENTU::Access(PST).TryFetch("KEY1") == FENTU::Level_Benign)
            INTSQ.Remarks = PST.Remarks.View();
        else
            INTSQ.Remarks.Clear();
        w.Post(ev::Accepted, INTSQ_QT);
        w.Redisplay();
        return GoOn;
    }

    int QuantityAccepted() {
        if (INTSQ.QT.IsZero()) return GoOn;
        // ConvertQty takes the target unit first and the source unit second. With 12 pieces to a
        // box, 3 boxes become 36 pieces.
        INTSQ.QTY = ConvertQty(INVUNIT.View(), INTSQ.UnitID.View(), UnitSetID.View(), INTSQ.QT);
        Win().Redisplay();
        if (auto most = QuotationQtyCap(INTSQ.QTY, STOCK, TOLERANCEQTY)) CapQuantity(*most);
        return GoOn;
    }

    void CapQuantity(const Decimal& most) {
        window::Window& w = Win();
        w.Message(QuotationShortMessage(most, INVUNIT.View()), "Warning",
                  window::Icon::Exclamation);
        INTSQ.QTY = most;
        // The units are swapped to convert back, so QT and QTY describe the same amount. With 12
        // pieces to a box, a cap of 30 pieces gives 2.5 boxes.
        INTSQ.QT = ConvertQty(INTSQ.UnitID.View(), INVUNIT.View(), UnitSetID.View(), most);
        w.Redisplay();
        w.Select(INTSQ_QT);
    }

    // Declared after UnitSetID, which its constructor receives, because members are initialised in
    // the order of declaration.
    LineUnitDropList units_;
};

// Binds controls to the form's own fields as well as to the buffers, so the form must exist before
// this runs and outlive the use of the window.
void BuildWindow(window::Window& w, LinkForm& f) {
    int prompt = PROMPTS;
    auto label = [&](const char* text) {
        w.Add(Kind::Prompt, prompt++, {}, TAB_GENERAL).SetText(text);
    };
    w.Add(Kind::Sheet, SHEET, "?SHEET");
    w.Add(Kind::Tab, TAB_GENERAL, "?TAB:GENERAL", SHEET).SetText("General");
    label("Item ID:");
    w.Add(Kind::String, INT2_ITEMID, "?INT2:ITEMID", TAB_GENERAL)
        .SetPicture("@s30")
        .Bind(INT2.ItemID);
    label("Location ID:");
    w.Add(Kind::String, INT2_LOCATIONID, "?INT2:LOCATIONID", TAB_GENERAL)
        .SetPicture("@s10")
        .Bind(INT2.LocationID);
    label("SQ No:");
    w.Add(Kind::Entry, INTSQ_SQNO, "?INTSQ:SQNO", TAB_GENERAL).SetPicture("@s15").Bind(INTSQ.SQNo);
    w.Add(Kind::Button, CALLLOOKUP, "?CALLLOOKUP", TAB_GENERAL).SetText("...");
    label("SQ Line No:");
    w.Add(Kind::Entry, INTSQ_SQLINENO, "?INTSQ:SQLINENO", TAB_GENERAL)
        .SetPicture("@n-14")
        .Bind(INTSQ.SQLineNo);
    label("Outstanding Qty:");
    w.Add(Kind::String, LOC_STOCK, "?LOC:STOCK", TAB_GENERAL).SetPicture("@n-25.4").Bind(f.STOCK);
    w.Add(Kind::String, LOC_INVUNIT, "?LOC:INVUNIT", TAB_GENERAL).SetPicture("@s5").Bind(f.INVUNIT);
    label("Tolerance:");
    w.Add(Kind::String, LOC_TOLERANCEQTY, "?LOC:TOLERANCEQTY", TAB_GENERAL)
        .SetPicture("@n-25.4")
        .Bind(f.TOLERANCEQTY);
    label("Qty:");
    w.Add(Kind::Entry, INTSQ_QT, "?INTSQ:QT", TAB_GENERAL).SetPicture("@n-25.4").Bind(INTSQ.QT);
    w.Add(Kind::DropList, INTSQ_UNITID, "?INTSQ:UNITID", TAB_GENERAL)
        .SetFormat("20L(2)|M~Unit ID~@s5@")
        .Bind(INTSQ.UnitID);
    label("Inventory Qty:");
    // Derived from Qty and its unit: typing it would bypass the cap.
    w.Add(Kind::Entry, INTSQ_QTY, "?INTSQ:QTY", TAB_GENERAL)
        .SetPicture("@n-25.4")
        .SetProp(prop::ReadOnly, 1)
        .SetProp(prop::Skip, 1)
        .Bind(INTSQ.QTY);
    w.Add(Kind::String, LOC_INVUNIT_2, "?LOC:INVUNIT:2", TAB_GENERAL)
        .SetPicture("@s5")
        .Bind(f.INVUNIT);
    label("Manual Ref:");
    w.Add(Kind::Entry, INTSQ_MANUALREF, "?INTSQ:MANUALREF", TAB_GENERAL)
        .SetPicture("@s25")
        .Bind(INTSQ.ManualRef);
    label("Remarks:");
    w.Add(Kind::Entry, INTSQ_REMARKS, "?INTSQ:REMARKS", TAB_GENERAL)
        .SetPicture("@s80")
        .Bind(INTSQ.Remarks);
    w.Add(Kind::Button, OK, "?OK").SetText("OK");
    w.Ctl(OK).SetProp(prop::Default, 1);
    w.Add(Kind::Button, CANCEL, "?CANCEL").SetText("Cancel");
}

}  // namespace

void fINTransSQ() {
    window::Window w("Update Records...", "fINTransSQ");
    // The title given to the window stays when there is no caption for this request.
    if (auto caption = FormCaption(kProcName, FENTU::GLOBALREQUEST)) w.SetCaption(*caption);
    LinkForm form(w);
    BuildWindow(w, form);
    RunWindow(kProcName, form);
}

}  // namespace ZEMBRALOKUT
