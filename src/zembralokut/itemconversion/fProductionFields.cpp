// The header form's accepted events: the order in which lists and handlers see them, the
// header-complete gate, the rate-period choice, the handlers of the header fields (date, type,
// number, project, calculation, rate period, entity, coded extra fields) and the Approve and OK
// buttons. Detail entries and conversion orders are fProductionEntries.cpp's.
#include <array>

#include "platform/values/Text.h"
#include "platform/window/Display.h"
#include "platform/window/Window.h"
#include "suite/fentu/GETCONFIG.h"
#include "suite/fentu/GETDETAILAPPROVED.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "suite/tables/Views.h"
#include "zembralokut/documents/DocumentLineTest.h"
#include "zembralokut/documents/HeaderFormRules.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/ModuleValues.h"
#include "zembralokut/frame/WindowProtocol.h"
#include "zembralokut/itemconversion/fProductionForm.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GLO;
using FENTU::GoOn;
using FENTU::Refused;
namespace ev = window::ev;
namespace pr = production_rights;

sql::Value Site() { return values::Clip(INT4.SiteID.View()); }
// Site and Sys form the key of the current document. The statements below bind values by position,
// so the two must be passed in the order in which SiteID and Sys appear in the text.
sql::Value Sys() { return std::int64_t{INT4.Sys}; }

void Warn(window::Window& w, std::string_view text) {
    w.Message(text, "Warning", window::Icon::Error);
}

// The extra fields 1-4: entry, lookup button, the setup's code-list switch and code table.
struct ExtraField {
    int entry, button, lookup;
    // A reference to the header field itself: assigning through an ExtraField, even a const one,
    // changes INT4 directly.
    values::CString<81>& value;
};
// Cases 1 to 3 are named and every other number falls to field 4, so callers must keep n within 1
// to 4. The same holds for the other switches over n.
ExtraField Extra(int n) {
    switch (n) {
        case 1:
            return {INT4_STRING1, CALLLOOKUP_2, production_lookups::ExtraField1, INT4.String1};
        case 2:
            return {INT4_STRING2, CALLLOOKUP_3, production_lookups::ExtraField2, INT4.String2};
        case 3:
            return {INT4_STRING3, CALLLOOKUP_4, production_lookups::ExtraField3, INT4.String3};
        default:
            return {INT4_STRING4, CALLLOOKUP_5, production_lookups::ExtraField4, INT4.String4};
    }
}
// A value of 1 means the field takes codes from its table; with any other value the handlers below
// accept whatever was typed.
std::int16_t CodedSwitch(int n) {
    switch (n) {
        case 1:
            return ZQS.lookup1;
        case 2:
            return ZQS.lookup2;
        case 3:
            return ZQS.lookup3;
        default:
            return ZQS.lookup4;
    }
}
// The code of extra field n in its code table: found and (when `blocked` is asked for) not
// blocked. The description shown beside the field comes along.
bool CodeUsable(int n, bool testBlocked) {
    const std::string code = values::Clip(Extra(n).value.View());
    // The lambda is generic so that one rule serves all four code-table records. Reading fills the
    // shared record, which is how the description changes along with the test.
    auto usable = [&](auto& rec) {
        // A code that is not found is unusable whether or not blocking is tested.
        if (!Read(rec, [&](auto& r) { r.ID = code; })) return false;
        return !(testBlocked && rec.Blocked == 1);
    };
    switch (n) {
        case 1:
            return usable(ZQH);
        case 2:
            return usable(ZQH2);
        case 3:
            return usable(ZQH3);
        default:
            return usable(ZQH4);
    }
}
// Blanks the text only in the record buffer. It goes with emptying the code, since a failed check
// would otherwise leave a description beside an empty field.
void ClearDescription(int n) {
    switch (n) {
        case 1:
            ZQH.Description = "";
            break;
        case 2:
            ZQH2.Description = "";
            break;
        case 3:
            ZQH3.Description = "";
            break;
        default:
            ZQH4.Description = "";
    }
}

// True only for an answer of 1 or a failed read. Callers then treat the approval as begun:
// OkBefore skips the empty-code check, OkAfter leaves the approver lines alone and ApproveAccepted
// locks the header.
bool DetailApproved() {
    try {
        return FENTU::GETDETAILAPPROVED("IN", INT4.Sys, INT4.SiteID.View()) == 1;
    } catch (const std::exception&) {
        return true;  // a state that cannot be read allows no change
    }
}

// Shown as far as hiding goes: neither the control nor a group around it is hidden (tabs
// behind do not count).
bool NotHidden(const window::Window& w, int id) {
    // Climbs from the control through its parents until a parent id of 0. One hidden group on the
    // way is enough to answer false.
    for (const window::Control* c = w.Find(id); c; c = c->Parent() ? w.Find(c->Parent()) : nullptr)
        if (c->Hidden()) return false;
    // A control that Find does not return also ends here and counts as not hidden.
    return true;
}

}  // namespace

// Routes an accepted event in three stages: the shared fields first, then the fields named here,
// then EntriesAfter for the rest. The result tells the caller whether to go on or refuse.
int ProductionForm::TakeAcceptedAfter(int field) {
    // An empty optional means the shared code did not handle the field. Any value it holds,
    // including GoOn, is final and stops the routing.
    if (std::optional<int> rc = SharedFieldAccepted(field)) return *rc;
    // While all fields are being accepted in one pass, the calculation switch and the typed extra
    // fields are let through without running their handlers; the lookup buttons and Approve still
    // run theirs.
    const bool pass = InAcceptAllPass();
    switch (field) {
        case INT4_MANUALCALC_:
            return pass ? GoOn : ManualCalcAccepted();
        case INT4_STRING1:
            return pass ? GoOn : ExtraFieldAccepted(1);
        case INT4_STRING2:
            return pass ? GoOn : ExtraFieldAccepted(2);
        case INT4_STRING3:
            return pass ? GoOn : ExtraFieldAccepted(3);
        case INT4_STRING4:
            return pass ? GoOn : ExtraFieldAccepted(4);
        case CALLLOOKUP_2:
            return ExtraFieldLookup(1);
        case CALLLOOKUP_3:
            return ExtraFieldLookup(2);
        case CALLLOOKUP_4:
            return ExtraFieldLookup(3);
        case CALLLOOKUP_5:
            return ExtraFieldLookup(4);
        case APPROVE:
            return ApproveAccepted();
        default:
            return EntriesAfter(field);
    }
}

// --- The gate and the rate period -------------------------------------------------------------

void ProductionForm::CheckHeaderComplete() {
    // Each early return leaves the controls as they are; this method only opens the next step and
    // never closes it again.
    if (!HeaderComplete(LOC.STDRATECOM, LOC.ProjectRequired, !INT4.ProjectID.Empty())) return;
    // Any method other than 0 must pass the bill-of-materials test, and only method 1 can. The
    // second location counts only when COMPLOCFLAG_ is 1: with 0 an empty LOCATIONID2 is fine,
    // with 1 it keeps the gate shut.
    if (LOC.Method != 0) {
        const bool bomComplete =
            LOC.Method == 1 && !LOC.BOM.Empty() && !LOC.LOCATIONID.Empty() && !LOC.UNITID.Empty() &&
            !LOC.QUANTITY.IsZero() &&
            (LOC.COMPLOCFLAG_ == 0 || (LOC.COMPLOCFLAG_ == 1 && !LOC.LOCATIONID2.Empty()));
        if (!bomComplete) return;
    }
    // A conversion order continues through EnableProcess and returns before the OK button is
    // enabled below.
    if (LOC.ConversionOrderMode != 0) {
        EnableProcess();
        return;
    }
    // With method 1 the work continues in the handler of the location field, started by a posted
    // event; otherwise the line controls are opened directly. OK is enabled either way.
    if (LOC.Method == 1)
        Win().Post(ev::Accepted, LOC_LOCATIONID);
    else
        SetLineControls(true);
    Win().Ctl(OK).Enable();
}

// The first rate period of the type's exchange-rate type that holds the document date.
// --- Header fields ----------------------------------------------------------------------------

void ProductionForm::PeriodRead() { LOC.PeriodStatus = ZQP.INStatus; }

// While the server's date is enforced, a new document is dated within the days around it.
std::optional<std::string> ProductionForm::DateRefusal() {
    // All three conditions must hold for a date to be refused here. An empty result means the date
    // is accepted, not that it was compared with the limits.
    if (LOC.EnforceServerDate != 1 || LOC.DateRestricted != 1 || !Inserting()) return std::nullopt;
    LOC.Backdated = FENTU::ConfigNumber(FENTU::GETCONFIG(0, "G", "G", "ItemBackdated"));
    LOC.Postdated = FENTU::ConfigNumber(FENTU::GETCONFIG(0, "G", "G", "ItemPostdated"));
    return DateWindowRefusal(INT4.TrDate, LOC.ServerDate, LOC.Backdated, LOC.Postdated);
}

void ProductionForm::TypeTaken(bool lines) {
    window::Window& w = Win();
    // When `lines` is true the line controls keep their state, even for a type that works through
    // conversion orders.
    if (!lines && ZQT.OrderMode_ == 1) SetLineControls(false);
    if (ZQT.OrderMode_ == 1) {
        LOC.CREATEITEM_ = 1;
        INGlo.ConvertType = std::int16_t{1};
        LOC.ConversionOrderMode = 1;
        // The two detail tabs exclude each other: each branch shows one and hides the other, in
        // step with ConversionOrderMode.
        w.Ctl(DETAILENTRIES2_TAB).Unhide();
        w.Ctl(DETAILENTRIES_TAB).Hide();
        w.Ctl(AUTOPOPULATE2).Disable();
    } else {
        LOC.ConversionOrderMode = 0;
        w.Ctl(DETAILENTRIES_TAB).Unhide();
        w.Ctl(DETAILENTRIES2_TAB).Hide();
        // The order number and its counter are emptied outside order mode, so a type change leaves
        // no link to an order chosen earlier.
        INT4.OrderNo = "";
        INT4.CounterCOAID = 0;
    }
    if (LOC.ProjectRequired == 1) {
        // A project document takes no bill of materials; it may copy a cost simulation.
        LOC.BOM = "";
        LOC.LOCATIONID = "";
        LOC.LOCATIONID2 = "";
        LOC.UNITID = "";
        LOC.QUANTITY = 0;
        w.Ctl(COPYFROMSIMULATION_GROUP).Enable();
    } else {
        w.Ctl(COPYFROMSIMULATION_GROUP).Disable();
    }
}

// A number typed for a type numbered by hand must be free across sites and document kinds.
int ProductionForm::TrNoAccepted() {
    // An empty number passes here; OkBefore refuses it later for a new document.
    if (ZQT.Numbering.SqlText() != "1" || INT4.TrNo.Empty()) return GoOn;
    // The document's own key is excluded, so accepting its stored number again is no clash. The
    // same number under another Sys, or at another site, is one.
    const bool taken = Exists(FileErrorChecks,
                              "select 1 where exists (select 1 from DBA.INTransHdr where "
                              "rtrim(TrNo) = ? and not (SiteID = ? and Sys = ?))",
                              {values::Clip(INT4.TrNo.View()), Site(), Sys()});
    if (!taken) return GoOn;
    window::Window& w = Win();
    Warn(w, "Transaction No already exists");
    // The duplicate is emptied instead of the event being refused. OkBefore then finds the number
    // empty and holds back a new document until another is typed.
    INT4.TrNo = "";
    w.Redisplay(INT4_TRNO);
    w.Select(INT4_TRNO);
    return GoOn;
}

int ProductionForm::ManualCalcAccepted() {
    // Without lines there are no stored totals to bring into line with the new mode, so the switch
    // is simply accepted.
    if (!HasLines()) return GoOn;
    if (INT4.Void_ == 1) return Refused;
    // The line forms read the calculation mode from the stored header.
    WriteHeader();
    // The header is fetched again after the write, and before the totals are computed, so that
    // these work from the stored row.
    FENTU::Access(INT4).TryFetch("KEY1");
    ComputeLineTotals();
    Reset(true);
    return GoOn;
}

// The header's own rule for the rate period: it names one that exists.
int ProductionForm::RatePeriodRule() {
    // The test is for existence only; whether the period suits the document date is not looked at
    // here.
    const bool exists = Exists(NoChecks,
                               "select 1 where exists (select 1 from DBA.ZQXRPeriod where "
                               "XRPeriod = ?)",
                               {std::int64_t{INT4.XRPeriod}});
    if (!exists) {
        Win().Select(INT4_XRPERIOD);
        return Refused;
    }
    return GoOn;
}

int ProductionForm::EntityAccepted() {
    window::Window& w = Win();
    // PrevEntityID holds the last accepted entity. An unchanged value skips the search for lines
    // and only reads the description again.
    if (!values::SameKey(INT4.EntityID.View(), LOC.PrevEntityID.View())) {
        const bool lines = Exists(StopChecks,
                                  "select 1 where exists (select 1 from DBA.INTransDtl where "
                                  "SiteID = ? and Sys = ?)",
                                  {Site(), Sys()});
        if (lines) {
            // The old entity is put back before its record is read again, so code and description
            // match on screen. Example: A changed to B without lines makes B the accepted one;
            // once a line exists, a change to C returns to B.
            INT4.EntityID = LOC.PrevEntityID.View();
            Warn(w, "Cannot change entity. This transaction has detail(s)");
            Reset(false);
            Read(ZQE, [](auto& r) { r.EntityID = INT4.EntityID.View(); });
            w.Redisplay();
            return Refused;
        }
        LOC.PrevEntityID = INT4.EntityID.View();
    }
    Read(ZQE, [](auto& r) { r.EntityID = INT4.EntityID.View(); });
    w.Redisplay(ZQE_DESCRIPTION);
    return GoOn;
}

int ProductionForm::ExtraFieldAccepted(int n) {
    if (CodedSwitch(n) != 1) return GoOn;
    // Typed codes are tested for blocking as well, so an existing but blocked code is emptied like
    // an unknown one.
    if (CodeUsable(n, true)) {
        Win().Redisplay();
        return GoOn;
    }
    Extra(n).value = "";
    ClearDescription(n);
    Win().Redisplay();
    return Refused;
}

int ProductionForm::ExtraFieldLookup(int n) {
    Update();
    const ExtraField f = Extra(n);
    // The code in the field is set as the record's key before the lookup runs, and copied back
    // only after a completed choice. Leaving the list without choosing keeps the old code.
    auto keyOf = [&](auto& rec) { rec.ID = f.value.View(); };
    auto backFrom = [&](auto& rec) { f.value = rec.ID.View(); };
    switch (n) {
        case 1:
            keyOf(ZQH);
            break;
        case 2:
            keyOf(ZQH2);
            break;
        case 3:
            keyOf(ZQH3);
            break;
        default:
            keyOf(ZQH4);
    }
    if (Run(f.lookup, FENTU::SelectRecord) == FENTU::RequestCompleted) {
        switch (n) {
            case 1:
                backFrom(ZQH);
                break;
            case 2:
                backFrom(ZQH2);
                break;
            case 3:
                backFrom(ZQH3);
                break;
            default:
                backFrom(ZQH4);
        }
    }
    Reset(true);
    // Outside coded mode the value taken from the list stands without a further test.
    if (InAcceptAllPass() || CodedSwitch(n) != 1) return GoOn;
    // Only existence is tested here, not blocking. The test also covers a code kept after an
    // abandoned lookup.
    if (!CodeUsable(n, false)) {
        f.value = "";
        ClearDescription(n);
        Win().Redisplay();
        return Refused;
    }
    Win().Redisplay();
    return GoOn;
}

// --- OK ---------------------------------------------------------------------------------------

int ProductionForm::OkBefore() {
    // The checks run in a fixed order: manual number, empty coded fields, date, result total,
    // lots. The first failure refuses OK, so the user meets one problem at a time.
    window::Window& w = Win();
    // ReadType must come before the numbering test, because it is what brings ZQT up to date; the
    // order of the operands ensures this.
    if (Inserting() && ReadType() && ZQT.Numbering.SqlText() == "1") {
        switch (CheckManualNumber(INT4.TrNo.View())) {
            case ManualNumberProblem::Empty:
                w.Select(INT4_TRNO);
                return Refused;
            case ManualNumberProblem::Malformed:
                INT4.TrNo = "";
                w.Redisplay(INT4_TRNO);
                w.Select(INT4_TRNO);
                return Refused;
            case ManualNumberProblem::None:
                break;
        }
    }
    if (!DetailApproved() && INT4.Void_ == 0) {
        for (int n = 1; n <= 4; ++n) {
            const ExtraField f = Extra(n);
            // A coded field is required only while its lookup button can be seen, so a field
            // hidden with its group never blocks OK.
            if (f.value.Empty() && CodedSwitch(n) == 1 && NotHidden(w, f.button)) {
                window::Note(EmptyExtraFieldText(n));
                w.Select(f.entry);
                return Refused;
            }
        }
    }
    if (Inserting()) {
        // Worked out afresh at OK and kept in LOC, where DateRefusal reads it too.
        LOC.DateRestricted =
            DateRestricted(true, Has(pr::ChangeTrDate), Supervisor(), LOC.EnforceServerDate) ? 1
                                                                                             : 0;
        if (LOC.EnforceServerDate == 1 && LOC.DateRestricted == 1) {
            LOC.Backdated = FENTU::ConfigNumber(FENTU::GETCONFIG(0, "G", "G", "ItemBackdated"));
            LOC.Postdated = FENTU::ConfigNumber(FENTU::GETCONFIG(0, "G", "G", "ItemPostdated"));
            if (auto why =
                    DateWindowRefusal(INT4.TrDate, LOC.ServerDate, LOC.Backdated, LOC.Postdated)) {
                Warn(w, *why);
                // The previous date is restored rather than the field emptied, leaving the form
                // with a date to correct.
                INT4.TrDate = LOC.PrevTrDate;
                w.Redisplay(INT4_TRDATE);
                w.Select(INT4_TRDATE);
                return Refused;
            }
        }
    }
    // Manual shares on the lines with TransCode 7 must add up to exactly 100 after rounding to
    // four places. Three lines of 33.3333 give 99.9999 and are refused; raising one to 33.3334
    // passes.
    if (INT4.ManualCalc_ == 1 && LOC.BOM.Empty()) {
        const values::Decimal total =
            Sum(StopChecks,
                "select round(sum(DiscPct), 4) from DBA.INTransDtl where SiteID = ? and Sys = ? "
                "and TransCode = 7",
                {Site(), Sys()});
        if (total != values::Decimal::FromInt(100)) {
            Warn(w, "Total result value is not 100 % yet");
            return Refused;
        }
    }
    // Counts lines whose item and location both use lots but which have no lot row or one with
    // zero quantity. The left join keeps lines without any lot row. A line with lots of 5 and 0
    // counts once, which is enough to refuse.
    const values::Decimal missingLots =
        Sum(StopChecks,
            "select count(*) from DBA.INTransDtl d join DBA.INItem i on i.ItemID = d.ItemID "
            "join DBA.INLocation l on l.LocationID = d.LocationID "
            "left join DBA.INTransLot t on t.SiteID = d.SiteID and t.Sys = d.Sys and "
            "t.LineNo = d.LineNo "
            "where d.SiteID = ? and d.Sys = ? and i.Lot_ in (1, 2) and l.UseLot_ = 1 and "
            "(t.LineNo is null or coalesce(t.QT, 0) = 0)",
            {Site(), Sys()});
    if (!missingLots.IsZero()) {
        Warn(w, "There are some details using lots have empty value.|It must be filled.");
        return Refused;
    }
    return GoOn;
}

int ProductionForm::OkAfter() {
    Update();
    const std::string login = values::Clip(GLO.CURRENTLOGIN.Get().View());
    // Only a change stamps the login, on all lines of the document by a direct update and on the
    // header in memory.
    if (Request() == FENTU::ChangeRecord) {
        Execute(NumberCarrier(), FileErrorChecks,
                "update DBA.INTransDtl set Changed_by = ? where SiteID = ? and Sys = ?",
                {login, Site(), Sys()});
        INT4.Changed_by = login;
    }
    if (Request() == FENTU::ViewRecord) Win().Post(ev::CloseWindow);
    // The approver lines are rebuilt from the total only while nothing is approved and the period
    // status is 0, so approvals already given are not overwritten.
    if (INT4.Approved != 1 && LOC.PeriodStatus == 0 && !DetailApproved())
        RebuildApproverLines(VSUMDTL2.TotalValue);
    Reset(true);
    return GoOn;
}

// --- Approve ----------------------------------------------------------------------------------

void ProductionForm::LockHeaderControls(bool locked) {
    window::Window& w = Win();
    for (int c : {INT4_TRDATE, INT4_TRTIME, INT4_MANUALCALC_, INT4_TRMANUALREF, INT4_TRMANUALREF2,
                  INT4_XRPERIOD, CALLLOOKUP_7, INT4_HEADERNOTE, INT4_FOOTERNOTE, INT4_STRING1,
                  INT4_STRING2, INT4_STRING3, INT4_STRING4, CALLLOOKUP_2, CALLLOOKUP_3,
                  CALLLOOKUP_4, CALLLOOKUP_5, INT4_NUMERIC1, INT4_DATE1})
        w.Ctl(c).Disable(locked);
    // Unlocking does not always free the entity: it stays disabled unless ClearEntity is 1.
    w.Ctl(INT4_ENTITYID).Disable(locked || LOC.ClearEntity != 1);
}

int ProductionForm::ApproveAccepted() {
    window::Window& w = Win();
    Update();
    if (INT4.Void_ == 1) return Refused;
    const ApproverContext context = Approver();
    ApprovalVerdict verdict = ApprovalVerdict::Pass;
    // The button's own text decides the direction, so whatever sets that text also controls what a
    // click does.
    if (w.Ctl(APPROVE).Text() != "Unapprove") {
        FormApprovalInput input;
        for (int n = 1; n <= 4; ++n)
            input.codedExtraField[static_cast<std::size_t>(n - 1)] =
                CodedSwitch(n) == 1 && NotHidden(w, Extra(n).button);
        input.bomEmpty = LOC.BOM.Empty();
        bool resetWindow = false;
        verdict = ApproveFromForm(context, input, resetWindow);
        if (resetWindow) Reset(true);
        // The verdict does not say which field was empty, so the form looks for the first one
        // itself. If none is found, the refusal had another cause and no note is shown here.
        if (verdict == ApprovalVerdict::RefusedNotify && !DetailApproved()) {
            // An empty coded extra field: the user is taken to it.
            for (int n = 1; n <= 4; ++n)
                if (input.codedExtraField[static_cast<std::size_t>(n - 1)] &&
                    Extra(n).value.Empty()) {
                    window::Note(EmptyExtraFieldText(n));
                    w.Select(Extra(n).entry);
                    break;
                }
        }
    } else {
        verdict = UnapproveFromForm(context);
    }
    // RefusedNotify refuses the event, while Refused ends it quietly with GoOn. Neither reaches
    // the reading and locking below.
    if (verdict == ApprovalVerdict::RefusedNotify) return Refused;
    if (verdict == ApprovalVerdict::Refused) return GoOn;

    // The approval works on stored data, so the header is fetched before its Approved flag decides
    // the locks.
    if (FENTU::Access(INT4).TryFetch("KEY1") == FENTU::Level_Benign) {
        const bool begun = DetailApproved();
        // One approved detail is enough to lock the header, but the tab reads "Approved" only once
        // the header itself is approved.
        if (INT4.Approved == 1 || begun) {
            LockHeaderControls(true);
            for (int c : {INSERT, DELETE, DELETE_2}) w.Ctl(c).Disable();
            if (INT4.Approved == 1) w.Ctl(TAB9).SetText("Approved");
        } else {
            LockHeaderControls(false);
            w.Ctl(TAB9).SetText("Approval");
            // Must follow the unlocking, which enables the fields without regard to the user's
            // rights.
            ApplyRights();
        }
    }
    Reset(true);
    w.Post(ev::Accepted, LIST_2);
    return GoOn;
}

}  // namespace ZEMBRALOKUT
