// The cost-simulation header form's accepted events: the order in which lists and handlers see
// them, the header-complete gate, the currency rate, the rate-period choice, the customer price
// list, the field handlers, the bill-of-materials explosion, the lists and drop lists, and the
// Approve, Copy and OK buttons. The window, requests and save are fProduction_Budgeting.cpp's.
#include <array>

#include "platform/values/Text.h"
#include "platform/window/Display.h"
#include "platform/window/Window.h"
#include "suite/fentu/BrowseQuery.h"
#include "suite/fentu/GETCONFIG.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "suite/tables/TradeTables.h"
#include "suite/tables/Views.h"
#include "zembralokut/costsimulation/CostSimulationApproval.h"
#include "zembralokut/costsimulation/FDPRODBUDGET.h"
#include "zembralokut/costsimulation/fProduction_BudgetingForm.h"
#include "zembralokut/costsimulation/fProduction_BudgetingRules.h"
#include "zembralokut/documents/GenerationExplosion.h"
#include "zembralokut/documents/HeaderFormRules.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/DocumentApproval.h"
#include "zembralokut/frame/DocumentValue.h"
#include "zembralokut/frame/Library.h"
#include "zembralokut/frame/ModuleValues.h"

namespace ZEMBRALOKUT {
namespace budgeting {
namespace {

using FENTU::GLO;
using FENTU::GoOn;
using FENTU::Refused;
namespace ev = window::ev;
namespace prop = window::prop;
namespace pr = rights;

// Site and Sys together key the open document. The direct SQL below binds the two as a pair
// wherever it means this document's header or lines.
sql::Value Site() { return values::Clip(INT4.SiteID.View()); }
sql::Value Sys() { return std::int64_t{INT4.Sys}; }

void Warn(window::Window& w, std::string_view text) {
    w.Message(text, "Warning", window::Icon::Exclamation);
}

// The document has a line in INTRANSDTL (asked of the table, not of the cached test).
bool LineInTable() {
    // Lines of any TransCode count here, whereas ComputeTotal and FilterLines narrow to the code
    // of the current tab. A document can therefore have a line by this test while the list on show
    // is empty.
    return Exists(FileErrorChecks,
                  "select 1 where exists (select 1 from DBA.INTransDtl where SiteID = ? and "
                  "Sys = ?)",
                  {Site(), Sys()});
}

// Keys ZQX4 by period and currency pair and tells whether a row was found. The rate itself stays
// behind in ZQX4.Rate, so a caller must take it before ZQX4 is read again.
bool ReadRate(std::int32_t period, std::string_view from, std::string_view to) {
    return Read(ZQX4, [&](auto& r) {
        r.XRPeriod = period;
        r.Ccy1 = std::string(from);
        r.Ccy2 = std::string(to);
    });
}

}  // namespace

// Sends one accepted event to its handler and returns GoOn or Refused. Fields shared with the
// other header forms are answered first, and a result from there ends the matter. During the
// accept-all pass handlers with checks or side effects are mostly skipped; those that still run
// set visibility or refresh the window and test the pass themselves.
int Form::TakeAcceptedAfter(int field) {
    if (std::optional<int> rc = SharedFieldAccepted(field)) return *rc;
    const bool pass = InAcceptAllPass();
    switch (field) {
        case INT4_MANUALCALC_:
            return pass ? GoOn : ManualCalcAccepted();
        case INT4_USEPLCOMP:
            return UsePLCompAccepted();
        case INT4_USEPLRECEIPT:
            return UsePLReceiptAccepted();
        case INT4_PRICEID:
            return pass ? GoOn : PriceListAccepted(false);
        case INT4_PRICEIDRECEIPT:
            return pass ? GoOn : PriceListAccepted(true);
        // The payment terms have no handler of their own, but the gate counts a price list as set
        // only together with its terms, so a change here must run the gate again.
        case INT4_TOP_ID:
        case INT4_TOP_ID2:
            if (!pass) CheckHeaderComplete();
            return GoOn;
        case INT4_CURRENCYID:
            return pass ? GoOn : CurrencyAccepted();
        case AUTOPOPULATE:
            return UseBomAccepted();
        case CREATEITEM_:
            return pass ? GoOn : DirectionAccepted();
        case COMPLOCFLAG_:
            return OtherLocationFlagAccepted();
        case LOC_LOCATIONID2:
            return pass ? GoOn : LocationAccepted(true);
        case LOC_BOM:
            return BomAccepted();
        case LOC_LOCATIONID:
            return pass ? GoOn : LocationAccepted(false);
        case LOC_QUANTITY:
            if (!pass && LOC.QUANTITY.Sign() > 0) CheckHeaderComplete();
            return GoOn;
        case LOC_UNITID:
            if (!pass && !LOC.UNITID.Empty()) CheckHeaderComplete();
            return GoOn;
        case INT4_STRING1:
        case INT4_STRING2:
        case INT4_STRING3:
        case INT4_STRING4:
            // The four entries are numbered three apart, which turns a control number into a field
            // number from 1 to 4: INT4_STRING1 + 6 gives 6 / 3 + 1 = 3. The sums CALLLOOKUP_2 + 3
            // * n and GROUPEXTRA1 + 3 * i further down rest on the same spacing, so renumbering
            // the controls breaks all of them.
            return pass ? GoOn : ExtraFieldAccepted((field - INT4_STRING1) / 3 + 1);
        case APPROVE:
            return pass ? GoOn : ApproveAccepted();
        case COPYCOMP:
            return pass ? GoOn : CopyCompAccepted();
        default:
            return GoOn;
    }
}

// The lookup buttons: each field's own handler checks what was chosen.
void Form::BuildLookupRoads() {
    namespace lk = lookups;
    // Ties a header field in INT4 to the key field of its lookup table. The LOC fields below are
    // no table fields, so their roads spell out by hand how the key goes into the lookup's record
    // and how the chosen one comes back.
    const auto key = [](int entry, const char* field, auto& table, const char* tableField) {
        return KeyField(entry, data::Ref(INT4), field, FENTU::Access(table), tableField);
    };
    // The LOC roads capture this form, so they must not be used after it is gone. The two location
    // roads share the one INL record; each fills INL.LocationID from its own field before the
    // lookup, which keeps one location from turning up in the other's search.
    roads_ = {
        HeaderProjectRoad(INT4_PROJECTID, CALLLOOKUP, lk::Project),
        HeaderRatePeriodRoad(INT4_XRPERIOD, CALLLOOKUP_7, lk::RatePeriod),
        {INT4_PRICEID, CALLLOOKUP_10, lk::ComponentPriceList,
         key(INT4_PRICEID, "PriceID", INP3, "PriceID")},
        {INT4_PRICEIDRECEIPT, CALLLOOKUP_11, lk::ReceiptPriceList,
         key(INT4_PRICEIDRECEIPT, "PriceIDReceipt", INP3, "PriceID")},
        {INT4_STRING1, CALLLOOKUP_2, lk::ExtraField1, key(INT4_STRING1, "String1", ZQH, "ID")},
        {INT4_STRING2, CALLLOOKUP_3, lk::ExtraField2, key(INT4_STRING2, "String2", ZQH2, "ID")},
        {INT4_STRING3, CALLLOOKUP_4, lk::ExtraField3, key(INT4_STRING3, "String3", ZQH3, "ID")},
        {INT4_STRING4, CALLLOOKUP_5, lk::ExtraField4, key(INT4_STRING4, "String4", ZQH4, "ID")},
        {LOC_BOM,
         CALLLOOKUP_8,
         lk::ItemToAssemble,
         {LOC_BOM, [this] { INI26.ItemID = values::Clip(LOC.BOM.View()); },
          [this] { LOC.BOM = INI26.ItemID.View(); }, [] { return 0; }}},
        {LOC_LOCATIONID,
         CALLLOOKUP_9,
         lk::MainLocation,
         {LOC_LOCATIONID, [this] { INL.LocationID = values::Clip(LOC.LOCATIONID.View()); },
          [this] { LOC.LOCATIONID = INL.LocationID.View(); }, [] { return 0; }}},
        {LOC_LOCATIONID2,
         CALLLOOKUP_6,
         lk::OtherLocation,
         {LOC_LOCATIONID2, [this] { INL.LocationID = LOC.LOCATIONID2.View(); },
          [this] { LOC.LOCATIONID2 = INL.LocationID.View(); }, [] { return 0; }}},
    };
}

// --- The gate, the currency and the rate period -----------------------------------------------

void Form::CheckHeaderComplete() {
    // Gathers the header's state, lets BudgetHeaderComplete judge it, and opens or shuts the line
    // controls and OK to match. It also starts the bill-of-materials explosion, so any handler
    // that calls it can end up creating lines.
    window::Window& w = Win();
    BudgetHeaderState s;
    s.stdRateCom = LOC.STDRATECOM;
    s.hasCurrency = !INT4.CurrencyID.Empty();
    s.projectRequired = LOC.ProjectRequired;
    s.hasProject = !INT4.ProjectID.Empty();
    s.useBom = LOC.AUTOPOPULATE;
    s.bomInputsSet = !LOC.BOM.Empty() && !LOC.LOCATIONID.Empty() && !LOC.UNITID.Empty() &&
                     !LOC.QUANTITY.IsZero();
    s.compLocFlag = LOC.COMPLOCFLAG_;
    s.hasOtherLocation = !LOC.LOCATIONID2.Empty();
    s.usePLComp = INT4.UsePLComp;
    // A price list counts as set only when its terms are chosen too; the same holds for the
    // receipt price list below.
    s.compPriceListSet = !INT4.PriceID.Empty() && !INT4.TOP_ID.Empty();
    s.usePLReceipt = INT4.UsePLReceipt;
    s.receiptPriceListSet = !INT4.PriceIDReceipt.Empty() && !INT4.TOP_ID2.Empty();
    if (BudgetHeaderComplete(s)) {
        // A complete header with the flag on explodes at once. The flag is cleared afterwards so
        // that the next run of the gate does not add the same lines again, and because copying
        // components is shut while it is on.
        if (LOC.AUTOPOPULATE == 1) {
            ExplodeBOMToLines();
            LOC.AUTOPOPULATE = 0;
        } else if (!AnyLine() ||
                   values::SameKey(INT4.CurrencyID.SqlText(), LOC.PrevCurrencyID.SqlText())) {
            // Lines may be edited when there are none yet or when the currency is the one seen by
            // the previous run of the gate.
            SetLineControls(true);
        } else {
            // Lines exist and the currency has just changed, so the stored lines and the header no
            // longer agree on it. Line editing shuts while OK stays open, and the user can still
            // save.
            SetLineControls(false);
            w.Message("Changes will be refreshed after window is reopened", "Information",
                      window::Icon::Information);
        }
        w.Ctl(OK).Enable();
    } else {
        SetLineControls(false);
        w.Ctl(OK).Disable();
    }
    // Remembers the currency of this run. CheckCurrencyRate falls back on it when a rate is
    // missing, and CurrencyAccepted compares with it, so a handler must check the rate before the
    // gate. In the other order the new currency would already be the remembered one and there
    // would be nothing to fall back on.
    LOC.PrevCurrencyID = INT4.CurrencyID.SqlText();
}

// Settles which currency may be used and whether it can be edited, then looks up its rate. Three
// cases apply: manual calculation leaves the currency free, no price list forces the CCY1
// currency, and a price list leaves it free until the first line.
void Form::CheckCurrencyRate() {
    window::Window& w = Win();
    if (LockedDocument()) return;
    if (INT4.ManualCalc_ == 1) {
        w.Ctl(INT4_CURRENCYID).Enable();
        w.Ctl(INT4_MANUALCALC_).Enable();
    } else if (INT4.UsePLComp == 0 && INT4.UsePLReceipt == 0) {
        // Without a price list or manual calculation the document is kept in CCY1 at rate 1, and
        // the entry is shut so that it stays there.
        INT4.CurrencyID = GLO.CCY1.Get().SqlText();
        LOC.CURRRATECOM = 1;
        w.Redisplay();
        w.Ctl(INT4_CURRENCYID).Disable();
        w.Ctl(INT4_MANUALCALC_).Enable();
    } else {
        w.Ctl(INT4_MANUALCALC_).Disable();
        // Amounts already in the lines were worked out in this currency, so it locks as soon as
        // there are lines and opens again when they are gone.
        w.Ctl(INT4_CURRENCYID).Disable(HasLines());
    }
    // No rate can be looked up before a period is chosen; the currency and rate stay as the branch
    // above left them.
    if (INT4.XRPeriod == 0) return;
    // The pair runs from CCY1 to the document's currency. The lookup also follows the branch that
    // forced CCY1, so a row found for that pair replaces the 1 set there.
    if (ReadRate(INT4.XRPeriod, GLO.CCY1.Get().SqlText(), INT4.CurrencyID.SqlText())) {
        LOC.CURRRATECOM = ZQX4.Rate;
        w.Redisplay();
        return;
    }
    // The text names the rejected currency and so must be built before the currency is put back.
    // LOC.CURRRATECOM is not touched on this road.
    Warn(w, MissingCurrencyRateText(INT4.XRPeriod, values::Clip(INT4.CurrencyID.SqlText())));
    INT4.CurrencyID = LOC.PrevCurrencyID.SqlText();
    Reset(true);
}

// A project with a budget takes the receipt price list of its customer and locks it.
void Form::CustomerPriceList(bool clearWithoutBudget) {
    if (FENTU::GETCONFIG("0", "G", "G", "IN_UseCustomerInMasterProject") != "1") return;
    window::Window& w = Win();
    // ZQP2 is not read here, so it must already hold the header's project when this is called. The
    // test for an empty project keeps a record left over from an earlier one from counting.
    const bool budget = !INT4.ProjectID.Empty() && ZQP2.Use_Budget != 0;
    if (budget) {
        Read(ARC7, [](auto& r) { r.CustID = ZQP2.CustID.View(); });
        INT4.PriceIDReceipt = ARC7.PriceID.View();
        w.Ctl(INT4_PRICEIDRECEIPT).Disable();
        w.Ctl(CALLLOOKUP_11).Disable();
    } else {
        w.Ctl(INT4_PRICEIDRECEIPT).Enable();
        w.Ctl(CALLLOOKUP_11).Enable();
        // The project and receipt-list handlers pass true, so a price list taken from a former
        // customer does not linger. The component-list handler passes false, which keeps a receipt
        // price list the user has already chosen.
        if (clearWithoutBudget) INT4.PriceIDReceipt = values::CString<11>();
    }
    w.Redisplay(INT4_PRICEIDRECEIPT);
}

// --- Header fields ----------------------------------------------------------------------------

int Form::TrNoAccepted() {
    // Uniqueness matters only for types numbered by hand, marked by Numbering "1"; for the others
    // the typed number is not checked here.
    if (!ReadType() || values::Clip(ZQT.Numbering.View()) != "1" || INT4.TrNo.Empty()) return GoOn;
    // The document's own row is left out by SiteID and Sys, or accepting an unchanged number on a
    // stored document would report the document as its own duplicate.
    if (Exists(FileErrorChecks,
               "select 1 where exists (select 1 from DBA.INTransHdr where TrNo = ? and not "
               "(SiteID = ? and Sys = ?))",
               {values::Clip(INT4.TrNo.View()), Site(), Sys()})) {
        Warn(Win(), "Transaction No already exists");
        // The duplicate is emptied and the cursor sent back, but the event is not refused. On an
        // insert OkBefore then stops the save while the number is empty.
        INT4.TrNo = values::CString<16>();
        Win().Redisplay(INT4_TRNO);
        Win().Select(INT4_TRNO);
    }
    return GoOn;
}

int Form::EntityAccepted() {
    window::Window& w = Win();
    // The entity is fixed once the document has a line in the table. A differing value is put back
    // from LOC.PrevEntityID, which is why that field is updated only after this test has passed;
    // accepting the same entity again goes through.
    if (!values::SameKey(INT4.EntityID.View(), LOC.PrevEntityID.View()) && AnyLine()) {
        INT4.EntityID = LOC.PrevEntityID.View();
        Warn(w, "Cannot change entity. This transaction has detail(s)");
        Reset(false);
        return Refused;
    }
    LOC.PrevEntityID = INT4.EntityID.View();
    Read(ZQE, [](auto& r) { r.EntityID = INT4.EntityID.View(); });
    w.Redisplay(ZQE_DESCRIPTION);
    return GoOn;
}

// A cost simulation priced from sales quotations is dated no earlier than they are.
std::optional<std::string> Form::DateRefusal() {
    // No value means no objection. The rule holds only for types with OrderMode_ 1.
    if (!ReadType() || ZQT.OrderMode_ != 1) return std::nullopt;
    const values::Date latest =
        DateOf(FileErrorChecks,
               "select max(h.TrDate) from DBA.PSTransHdr h where h.TrNo in (select s.SQNo from "
               "DBA.INTransSQ s where s.SiteID = ? and s.Sys = ?)",
               {Site(), Sys()});
    // The maximum is null when no quotation is linked, and then there is no limit. The comparison
    // is strict: a simulation dated the same day as the latest quotation passes, and one dated the
    // day before is refused.
    if (!latest.IsNull() && INT4.TrDate < latest)
        return "Cost Simulation date must be later than or equal with sales quotation date (" +
               FormDate(latest) + ")";
    return std::nullopt;
}

void Form::DateTaken() {
    window::Window& w = Win();
    // The two price list boxes open once a date is there, provided both are still shut. With a
    // line present they stay shut, because the lines were priced under the present choice, and
    // manual calculation excludes price lists altogether.
    if (w.Ctl(INT4_USEPLCOMP).Disabled() && w.Ctl(INT4_USEPLRECEIPT).Disabled() && !AnyLine() &&
        INT4.ManualCalc_ == 0) {
        w.Ctl(INT4_USEPLCOMP).Enable();
        w.Ctl(INT4_USEPLRECEIPT).Enable();
    }
}

// The rate period is chosen again also when the period field no longer names the one read.
bool Form::RatePeriodToChoose() {
    // ZQX3 holds the period last read. If INT4.XRPeriod has moved away from it, the record's data
    // belongs to another period and the choice has to be made again even when the shared rule sees
    // no need.
    if (!HeaderForm::RatePeriodToChoose() && ZQX3.XRPeriod == INT4.XRPeriod) return false;
    ReadType();
    return true;
}

bool Form::AnyLine() const { return LineInTable(); }

void Form::TypeTaken(bool) {
    window::Window& w = Win();
    // A simulation built from sales quotations does not take its lines from a bill of materials,
    // so the flag is cleared along with hiding its inputs. Left on, it would make the gate demand
    // inputs the user cannot see.
    if (ZQT.OrderMode_ == 1) {
        LOC.AUTOPOPULATE = 0;
        w.Ctl(GROUP4).Hide().Disable();
        w.Ctl(CREATEITEM_).Hide();
        w.Ctl(AUTOPOPULATE).Disable();
    } else {
        w.Ctl(AUTOPOPULATE).Enable();
    }
    // Counterpart of DateTaken for when the date came first: whichever of date and type is entered
    // last finds the boxes shut and opens them.
    if (!INT4.TrDate.IsNull() && w.Ctl(INT4_USEPLCOMP).Disabled() &&
        w.Ctl(INT4_USEPLRECEIPT).Disabled() && INT4.ManualCalc_ == 0) {
        w.Ctl(INT4_USEPLCOMP).Enable();
        w.Ctl(INT4_USEPLRECEIPT).Enable();
    }
}

void Form::ProjectTaken() {
    // The project decides the customer and so the receipt price list, which matters only while a
    // receipt price list is in use.
    if (INT4.UsePLReceipt == 1) CustomerPriceList(true);
}

int Form::ManualCalcAccepted() {
    window::Window& w = Win();
    if (HasLines()) {
        // With lines present the switch concerns stored amounts, so the header is written first,
        // read back by its key, and the total summed from the table afterwards.
        WriteHeader();
        FENTU::Access(INT4).TryFetch("KEY1");
        ComputeTotal();
    } else if (INT4.ManualCalc_ == 1) {
        // Manual calculation and price lists exclude each other. Flags, price lists and terms are
        // all cleared, not just hidden, because the gate and the rate check go by the values and
        // not by what is visible.
        INT4.PriceID = values::CString<11>();
        INT4.PriceIDReceipt = values::CString<11>();
        INT4.TOP_ID = "0";
        INT4.TOP_ID2 = "0";
        INT4.UsePLComp = 0;
        INT4.UsePLReceipt = 0;
        w.Ctl(GROUPPLCOMP).Hide();
        w.Ctl(GROUPPLRECEIPT).Hide();
        w.Ctl(INT4_USEPLCOMP).Disable();
        w.Ctl(INT4_USEPLRECEIPT).Disable();
    } else {
        w.Ctl(INT4_USEPLCOMP).Enable();
        w.Ctl(INT4_USEPLRECEIPT).Enable();
    }
    // The rate check may change the currency, so it comes before the gate, which judges and
    // remembers the currency.
    CheckCurrencyRate();
    CheckHeaderComplete();
    Reset(true);
    return GoOn;
}

int Form::UsePLCompAccepted() {
    window::Window& w = Win();
    // Visibility follows the flag during the accept-all pass too. The return below then keeps that
    // pass from changing the receipt flag, the price lists or the currency.
    w.Ctl(GROUPPLCOMP).Hide(INT4.UsePLComp != 1);
    Reset(false);
    if (InAcceptAllPass()) return GoOn;
    if (INT4.UsePLComp == 1) {
        // A component price list forces a receipt price list.
        INT4.UsePLReceipt = 1;
        w.Ctl(GROUPPLRECEIPT).Unhide();
        w.Ctl(INT4_USEPLRECEIPT).Disable();
        CustomerPriceList(false);
    } else {
        // Unticking gives the receipt box back to the user but leaves it ticked. Only the
        // component price list is emptied, so that no unused list stays in the header.
        w.Ctl(INT4_USEPLRECEIPT).Enable();
        INT4.PriceID = values::CString<11>();
    }
    CheckCurrencyRate();
    CheckHeaderComplete();
    w.Redisplay();
    return GoOn;
}

// Shows or hides the receipt price list group and fills or empties the list.
// RuleLineDependentControls also posts this event after the last line of a new document is
// deleted, so it has to stay repeatable without the user touching the box.
int Form::UsePLReceiptAccepted() {
    window::Window& w = Win();
    w.Ctl(GROUPPLRECEIPT).Hide(INT4.UsePLReceipt != 1);
    Reset(false);
    if (InAcceptAllPass()) return GoOn;
    if (INT4.UsePLReceipt == 1)
        CustomerPriceList(true);
    else
        INT4.PriceIDReceipt = values::CString<11>();
    w.Redisplay(INT4_PRICEIDRECEIPT);
    CheckCurrencyRate();
    CheckHeaderComplete();
    return GoOn;
}

int Form::PriceListAccepted(bool receipt) {
    // A completed request means INP3 holds the row that was picked, so its key is copied.
    // Otherwise the typed value stays as it is, and the gate only tests that it is not empty.
    if (FENTU::GLOBALRESPONSE == FENTU::RequestCompleted) {
        (receipt ? INT4.PriceIDReceipt : INT4.PriceID) = INP3.PriceID.View();
        Win().Redisplay();
    }
    CheckHeaderComplete();
    return GoOn;
}

int Form::CurrencyAccepted() {
    // Accepting an empty or unchanged currency does nothing, which spares the rate lookup and a
    // possible repeat of its warning. The comparison needs LOC.PrevCurrencyID as the last run of
    // the gate left it.
    if (!INT4.CurrencyID.Empty() &&
        !values::SameKey(INT4.CurrencyID.SqlText(), LOC.PrevCurrencyID.SqlText())) {
        CheckCurrencyRate();
        CheckHeaderComplete();
    }
    return GoOn;
}

void Form::RatePeriodTaken() { CheckCurrencyRate(); }

// A coded extra field holds a code of its table that is not blocked.
int Form::ExtraFieldAccepted(int n) {
    // Row 1 of ZQS holds the settings for the extra fields. n runs from 1 to 4 and indexes the
    // arrays as n - 1, so another value would read past their ends.
    Read(ZQS, [](auto& r) { r.ID = 1; });
    const std::int16_t coded[4] = {ZQS.lookup1, ZQS.lookup2, ZQS.lookup3, ZQS.lookup4};
    // A field that is not coded is free text and is accepted as typed.
    if (coded[n - 1] != 1) return GoOn;
    values::CString<81>* values[4] = {&INT4.String1, &INT4.String2, &INT4.String3, &INT4.String4};
    // The table name comes from this fixed list, never from input.
    static const char* const kTables[4] = {"DBA.ZQHeader1", "DBA.ZQHeader2", "DBA.ZQHeader3",
                                           "DBA.ZQHeader4"};
    const std::string code = values::Clip(values[n - 1]->View());
    // An empty code fails this test as well and ends below as refused. A null Blocked counts as
    // not blocked through the coalesce.
    if (!code.empty() && Exists(FileErrorChecks,
                                std::string("select 1 where exists (select 1 from ") +
                                    kTables[n - 1] + " where ID = ? and coalesce(Blocked, 0) = 0)",
                                {code}))
        return GoOn;
    *values[n - 1] = values::CString<81>();
    Win().Redisplay();
    return Refused;
}

// --- Bill-of-materials inputs -----------------------------------------------------------------

int Form::UseBomAccepted() {
    window::Window& w = Win();
    const bool on = LOC.AUTOPOPULATE == 1;
    // The bill-of-materials group follows the flag in the accept-all pass too, but the gate is
    // left out there, since with all inputs set it would start the explosion in the middle of a
    // save.
    w.Ctl(GROUP4).Hide(!on).Disable(!on);
    w.Ctl(CREATEITEM_).Hide(!on);
    Reset(false);
    if (!InAcceptAllPass()) CheckHeaderComplete();
    return GoOn;
}

int Form::DirectionAccepted() {
    window::Window& w = Win();
    // Any value but 2 is worded as assembling. Only the captions change here; what the two
    // locations are used for is decided in LocationAccepted and BomAccepted.
    const bool assemble = LOC.CREATEITEM_ != 2;
    w.Ctl(STRING13).SetText(assemble ? "Item to Assemble" : "Item to Disassemble");
    w.Ctl(COMPLOCFLAG_)
        .SetText(assemble ? "Use other location for component" : "Use other location for result");
    w.Redisplay();
    INGlo.ConvertType = LOC.CREATEITEM_;
    // Changing direction swaps which location issues, so an earlier choice may no longer fit. The
    // posted event makes BomAccepted test both again: after a switch from 1 to 2 a QA location in
    // the main field becomes the issuing one and is emptied.
    if (!LOC.BOM.Empty()) w.Post(ev::Accepted, LOC_BOM);
    return GoOn;
}

int Form::OtherLocationFlagAccepted() {
    window::Window& w = Win();
    // The other location's entry and lookup button go together. Ticking the box adds a required
    // input, so the gate runs again and may shut the lines until a location is given.
    const bool on = LOC.COMPLOCFLAG_ == 1;
    w.Ctl(LOC_LOCATIONID2).Hide(!on);
    w.Ctl(CALLLOOKUP_6).Hide(!on);
    Reset(false);
    if (!InAcceptAllPass()) CheckHeaderComplete();
    return GoOn;
}

namespace {

// A location of the document's site and entity range fit for its role: `issuing` locations
// must not be QA locations; none may be blocked or of type 2.
bool LocationFits(std::string_view locationId, bool issuing) {
    // The test goes through the shared records and leaves INL on the tested location and INW on
    // its warehouse. Site and entity belong to the warehouse, so a location whose warehouse cannot
    // be read does not fit.
    if (!Read(INL, [&](auto& r) { r.LocationID = std::string(locationId); })) return false;
    if (!Read(INW, [](auto& r) { r.ID = INL.WarehouseID.View(); })) return false;
    // The entity range is compared as text with both ends included. With a range from A to C,
    // entity B and C pass, while C1 sorts after C and fails.
    const std::string entity = values::Clip(INW.EntityID.View());
    if (values::Clip(INW.SiteID.View()) != values::Clip(INT4.SiteID.View()) ||
        entity < values::Clip(GLO.ENTITY1.Get().View()) ||
        entity > values::Clip(GLO.ENTITY2.Get().View()))
        return false;
    if (INL.Blocked != 0 || INL.LocationType == 2) return false;
    // The QA test applies to issuing locations only; a receiving location may be a QA location.
    return !issuing || INL.QA_ == 0;
}

}  // namespace

int Form::LocationAccepted(bool other) {
    // The item's location issues when disassembling; the other location issues the components
    // when assembling.
    const bool issuing = other ? LOC.CREATEITEM_ == 1 : LOC.CREATEITEM_ == 2;
    const std::string id =
        other ? values::Clip(LOC.LOCATIONID2.View()) : values::Clip(LOC.LOCATIONID.View());
    // An empty location is turned away like an unfit one: the field is cleared and keeps the
    // cursor, and the event is refused. The gate runs only for a location that fits.
    if (!id.empty() && LocationFits(id, issuing)) {
        CheckHeaderComplete();
        return GoOn;
    }
    if (other)
        LOC.LOCATIONID2 = values::CString<11>();
    else
        LOC.LOCATIONID = values::String<20>();
    Win().Redisplay();
    Win().Select(other ? LOC_LOCATIONID2 : LOC_LOCATIONID);
    return Refused;
}

int Form::BomAccepted() {
    window::Window& w = Win();
    if (!InAcceptAllPass()) {
        // The item must exist, be of ItemType 2 and not be blocked. Otherwise both the field and
        // the copy in INGlo are emptied, so the two do not drift apart.
        if (!Read(INI26, [this](auto& r) { r.ItemID = values::Clip(LOC.BOM.View()); }) ||
            INI26.ItemType != 2 || INI26.Blocked != 0) {
            LOC.BOM = values::String<50>();
            INGlo.ItemID = values::CString<31>();
            w.Redisplay();
            w.Select(LOC_BOM);
            return GoOn;
        }
        INGlo.ItemID = values::Clip(LOC.BOM.View());
        // A unit is valid only within its unit set. When the new item uses another set, a unit of
        // the same name in that set is kept and one that is missing there is cleared. With PCS
        // chosen, a new set that also has PCS keeps it, and one with only KG empties the field.
        if (values::Clip(INI26.UnitSetID.View()) != values::Clip(LOC.UnitSetID.View())) {
            LOC.UnitSetID = INI26.UnitSetID.View();
            if (!LOC.UNITID.Empty() && !Read(
                                           INU3,
                                           [this](auto& r) {
                                               r.UnitSetID = LOC.UnitSetID.View();
                                               r.UnitID = values::Clip(LOC.UNITID.View());
                                           },
                                           "FK3")) {
                LOC.UNITID = values::String<5>();
                w.Redisplay();
            }
            Reset(true);  // the unit drop lists the new set
        }
        // The main location issues when disassembling and the other one when assembling, hence the
        // opposite arguments in the two tests. A location that no longer fits is emptied without a
        // message, and the gate that follows sees it as not set.
        const bool assemble = LOC.CREATEITEM_ == 1;
        if (!LOC.LOCATIONID.Empty() &&
            !LocationFits(values::Clip(LOC.LOCATIONID.View()), !assemble))
            LOC.LOCATIONID = values::String<20>();
        if (LOC.COMPLOCFLAG_ == 1 && !LOC.LOCATIONID2.Empty() &&
            !LocationFits(values::Clip(LOC.LOCATIONID2.View()), assemble))
            LOC.LOCATIONID2 = values::CString<11>();
        w.Redisplay();
        CheckHeaderComplete();
    }
    Reset(false);
    return GoOn;
}

void Form::ExplodeBOMToLines() {
    window::Window& w = Win();
    // The inputs are taken from LOC before anything is locked. The total comes after the explosion
    // because it is summed from the lines in the table.
    LineGenerationInputs in = HeaderBomInputs(LOC);
    in.method = 1;
    ExplodeBOMToBudgetLines(in);
    ComputeTotal();
    SetLineControls(true);
    // The lines now rest on these inputs and price lists, so whatever could change the basis is
    // shut: the flag, the direction, both price list boxes, and the lists with their terms. Only
    // the lists in use need locking, as the groups of the others are hidden.
    w.Ctl(AUTOPOPULATE).Disable();
    w.Ctl(GROUP4).Hide().Disable();
    w.Ctl(CREATEITEM_).Hide();
    w.Ctl(INT4_USEPLCOMP).Disable();
    w.Ctl(INT4_USEPLRECEIPT).Disable();
    if (INT4.UsePLComp == 1) {
        w.Ctl(INT4_PRICEID).SetProp(prop::ReadOnly, 1);
        w.Ctl(CALLLOOKUP_10).Disable();
        w.Ctl(INT4_TOP_ID).Disable();
    }
    if (INT4.UsePLReceipt == 1) {
        w.Ctl(INT4_PRICEIDRECEIPT).SetProp(prop::ReadOnly, 1);
        w.Ctl(CALLLOOKUP_11).Disable();
        w.Ctl(INT4_TOP_ID2).Disable();
    }
    Reset(true);
    w.Ctl(OK).Enable();
}

// --- Buttons ----------------------------------------------------------------------------------

int Form::OkBefore() {
    window::Window& w = Win();
    // A hand-typed number is checked only for a new document. An empty number just gets the
    // cursor, while a malformed one is wiped first so that it has to be typed afresh.
    if (Inserting() && ReadType() && values::Clip(ZQT.Numbering.View()) == "1") {
        switch (CheckManualNumber(values::Clip(INT4.TrNo.View()))) {
            case ManualNumberProblem::Empty:
                w.Select(INT4_TRNO);
                return Refused;
            case ManualNumberProblem::Malformed:
                INT4.TrNo = values::CString<16>();
                w.Redisplay(INT4_TRNO);
                w.Select(INT4_TRNO);
                return Refused;
            case ManualNumberProblem::None:
                break;
        }
    }
    // A void document, or one whose approval has begun, skips the check on coded extra fields, so
    // an empty field there does not block its save.
    if (!ApprovalBegun() && INT4.Void_ == 0) {
        Read(ZQS, [](auto& r) { r.ID = 1; });
        const std::array<std::pair<std::int16_t, int>, 4> coded{{{ZQS.lookup1, INT4_STRING1},
                                                                 {ZQS.lookup2, INT4_STRING2},
                                                                 {ZQS.lookup3, INT4_STRING3},
                                                                 {ZQS.lookup4, INT4_STRING4}}};
        const values::CString<81>* values[4] = {&INT4.String1, &INT4.String2, &INT4.String3,
                                                &INT4.String4};
        const int buttons[4] = {CALLLOOKUP_2, CALLLOOKUP_3, CALLLOOKUP_4, CALLLOOKUP_5};
        // A coded field must be filled only if the user can reach it, so both its lookup button
        // and its group have to be visible. ShowHeaderExtraFields hides them when the field is not
        // coded, not named or not switched on; requiring a hidden field would leave OK impossible
        // to pass.
        for (int i = 0; i < 4; ++i)
            if (values[i]->Empty() && coded[i].first == 1 && !w.Ctl(buttons[i]).Hidden() &&
                !w.Ctl(GROUPEXTRA1 + 3 * i).Hidden()) {
                window::Note(EmptyExtraFieldText(i + 1));
                w.Select(coded[i].second);
                return Refused;
            }
    }
    return GoOn;
}

// Runs inside the save's accept-all pass, before the save completes.
int Form::OkAfter() {
    Update();
    // A changed document stamps the current login on all its lines, whatever their tab, and on the
    // header in memory, which the save then carries.
    if (Request() == FENTU::ChangeRecord) {
        Execute(NumberCarrier(), FileErrorChecks,
                "update DBA.INTransDtl set Changed_by = ? where SiteID = ? and Sys = ?",
                {values::Clip(GLO.CURRENTLOGIN.Get().View()), Site(), Sys()});
        INT4.Changed_by = values::Clip(GLO.CURRENTLOGIN.Get().View());
    }
    if (Request() == FENTU::ViewRecord) Win().Post(ev::CloseWindow);
    // Approver lines depend on the document's value, so they are rebuilt from the current sum of
    // the lines. Once an approval has begun they stay as they are, since a rebuild would replace
    // lines that already carry approvals.
    if (INT4.Approved != 1 && !ApprovalBegun())
        RebuildCostSimulationApproverLines(
            DocumentLineSum(values::Clip(INT4.SiteID.View()), INT4.Sys));
    Reset(true);
    return GoOn;
}

int Form::ApproveAccepted() {
    window::Window& w = Win();
    Update();
    ApproverContext context;
    context.MyApproverNo = LOC.MyApproverNo;
    context.MyGroupNo = LOC.MyGroupNo;
    context.Sequential = LOC.Sequential;
    context.Group = static_cast<std::uint8_t>(LOC.Group);
    // The button's caption decides the direction: exactly "Approve" approves and any other text
    // unapproves. Rewording or translating the caption would therefore change what the button
    // does.
    const bool approving = w.Ctl(APPROVE).Text() == "Approve";
    ApprovalVerdict verdict = ApprovalVerdict::Pass;
    if (approving) {
        FormApprovalInput form;
        Read(ZQS, [](auto& r) { r.ID = 1; });
        const std::int16_t coded[4] = {ZQS.lookup1, ZQS.lookup2, ZQS.lookup3, ZQS.lookup4};
        // An extra field is passed on as coded only if its lookup button is visible, much as
        // OkBefore treats it.
        for (int n = 0; n < 4; ++n)
            form.codedExtraField[static_cast<std::size_t>(n)] =
                coded[n] == 1 && !w.Ctl(CALLLOOKUP_2 + 3 * n).Hidden();
        form.bomEmpty = LOC.BOM.Empty();
        bool resetWindow = false;
        int select = 0;
        verdict = ApproveCostSimulationFromForm(context, form, resetWindow, &select);
        // select is 0 when nothing is missing, otherwise the number of the empty extra field
        // counted from 1. For 3 the cursor goes to INT4_STRING1 + 6, the third entry.
        if (select) {
            window::Note(EmptyExtraFieldText(select));
            w.Select(INT4_STRING1 + 3 * (select - 1));
        }
        if (resetWindow) Reset(true);
    } else {
        // Passes in an extra check that can refuse the unapproval: a transaction of TransCode 20
        // that is not void and carries this document's number as its InvoiceNo blocks it. If there
        // are several, the message names the lowest number, and the period is read only to tell
        // the user where to look.
        verdict = UnapproveCostSimulationFromForm(context, [&] {
            const std::string transfer =
                Text(FileErrorChecks,
                     "select min(TrNo) from DBA.INTransHdr where TransCode = 20 and "
                     "coalesce(Void_, 0) = 0 and InvoiceNo = ?",
                     {values::Clip(INT4.TrNo.View())});
            if (transfer.empty()) return ApprovalVerdict::Pass;
            const std::int32_t period =
                Long(FileErrorChecks,
                     "select first PeriodID from DBA.INTransHdr where TransCode = 20 and TrNo = ?",
                     {transfer});
            Warn(w, "Cannot unapprove transfered cost simulation!|See Location Transfer no. " +
                        values::Clip(transfer) + "(period " + std::to_string(period) + ")");
            return ApprovalVerdict::RefusedNotify;
        });
    }
    // Of the outcomes other than Pass only RefusedNotify refuses the event; the others let it go
    // on. Neither touches the controls below, as the approval state has not changed.
    if (verdict != ApprovalVerdict::Pass)
        return verdict == ApprovalVerdict::RefusedNotify ? Refused : GoOn;
    // The header is read back first, so that the lock and the tab caption are judged by the stored
    // approval and not by the values the form held before the button was pressed.
    FENTU::Access(INT4).TryFetch("KEY1");
    const bool locked = LockedDocument();
    LockHeader(locked);
    w.Ctl(TAB9).SetText(INT4.Approved == 1 ? "Approved" : "Approval");
    if (!locked) {
        w.Ctl(INT4_ENTITYID).Disable(LOC.ClearEntity != 1);
        // An unlocked header gets back the entries that a user edits. The order after this loop
        // matters: the rate check shuts the currency again where a rule demands it, and the rights
        // come last so that they can shut what this user may not change.
        for (int c : {INSERT,          DELETE,           INT4_TRDATE,
                      INT4_TRTIME,     INT4_TRMANUALREF, INT4_TRMANUALREF2,
                      INT4_XRPERIOD,   CALLLOOKUP_7,     INT4_HEADERNOTE,
                      INT4_FOOTERNOTE, COPYCOMP,         INT4_STRING1,
                      INT4_STRING2,    INT4_STRING3,     INT4_STRING4,
                      CALLLOOKUP_2,    CALLLOOKUP_3,     CALLLOOKUP_4,
                      CALLLOOKUP_5,    INT4_NUMERIC1,    INT4_DATE1})
            w.Ctl(c).Enable();
        CheckCurrencyRate();
        rights.ApplyRights();
    }
    Reset(true);
    w.Post(ev::Accepted, LIST_2);
    return GoOn;
}

int Form::CopyCompAccepted() {
    window::Window& w = Win();
    Update();
    // The stored header is asked instead of INT4, so an approval saved from another window since
    // this form was opened is noticed as well.
    const bool approved =
        Exists(FileErrorChecks,
               "select 1 where exists (select 1 from DBA.INTransHdr where SiteID = ? and Sys = ? "
               "and Approved = 1)",
               {Site(), Sys()});
    if (approved || ApprovalBegun()) {
        w.Message("Cannot process to approved transaction");
        return Refused;
    }
    if (w.Message("This process will copy all non-service components into product results.|Do "
                  "you want to continue?",
                  "Question", window::Icon::Question, window::BUTTON_YES | window::BUTTON_NO,
                  window::BUTTON_YES) != window::BUTTON_YES)
        return Refused;
    // The copying is done by the database procedure, so the form's own records do not show its
    // result by themselves.
    Execute(NumberCarrier(), FileErrorChecks, "NoResultCall DBA.IN_CopyComp2Result(?, ?)",
            {Site(), Sys()});
    return GoOn;
}

// --- Totals, extra fields, lists --------------------------------------------------------------

void Form::ComputeTotal() {
    // Sums the lines of the current tab's code, the same code FilterLines uses, so the total
    // belongs to the lines on show. A null amount counts as 0.
    LOC.NETAMT_ = Sum(StopChecks,
                      "select sum(coalesce(NetAmt, 0)) from DBA.INTransDtl where SiteID = ? and "
                      "Sys = ? and TransCode = ?",
                      {Site(), Sys(), std::int64_t{LineCodeOfTab(LOC.ComponentTab)}});
    Win().Redisplay(NETAMT_);
}

void Form::ShowHeaderExtraFields() {
    window::Window& w = Win();
    Read(ZQS, [](auto& r) { r.ID = 1; });
    // Tells whether a header field is switched on for cost simulations, which takes a row with its
    // ID in DBA.ZQHeaderTransaction.
    auto switched = [](const char* id) {
        return Exists(FileErrorChecks,
                      "select 1 where exists (select 1 from DBA.ZQHeaderTransaction where ID = ? "
                      "and Transcode = 'Cost Simulation')",
                      {std::string(id)});
    };
    // The tab appears as soon as one field has a name, while a group below also has to be switched
    // on. With Hdr2Name filled but no HT2 row, the tab is shown and GROUPEXTRA2 stays hidden.
    const bool any = !ZQS.Hdr1Name.Empty() || !ZQS.Hdr2Name.Empty() || !ZQS.Hdr3Name.Empty() ||
                     !ZQS.Hdr4Name.Empty() || !ZQS.Hdr5Name.Empty() || !ZQS.HdrDate1.Empty();
    w.Ctl(TAB8).Hide(!any);
    const struct {
        bool named;
        const char* id;
        int group;
    } groups[] = {{!ZQS.Hdr1Name.Empty(), "HT1", GROUPEXTRA1},
                  {!ZQS.Hdr2Name.Empty(), "HT2", GROUPEXTRA2},
                  {!ZQS.Hdr3Name.Empty(), "HT3", GROUPEXTRA3},
                  {!ZQS.Hdr4Name.Empty(), "HT4", GROUPEXTRA4},
                  {!ZQS.Hdr5Name.Empty(), "NHT", GROUPEXTRA5},
                  {!ZQS.HdrDate1.Empty(), "DHT", EXTFIELDGROUP6}};
    for (const auto& g : groups) w.Ctl(g.group).Hide(!(g.named && switched(g.id)));
    // Only a coded field has a lookup button.
    const std::int16_t coded[4] = {ZQS.lookup1, ZQS.lookup2, ZQS.lookup3, ZQS.lookup4};
    for (int n = 0; n < 4; ++n) w.Ctl(CALLLOOKUP_2 + 3 * n).Hide(coded[n] != 1);
}

void Form::FilterLines() {
    lineList_.ForceGlobalFilter(R"(INT2."SiteID" = ? AND INT2."Sys" = ? AND INT2."TransCode" = ?)",
                                {Site(), Sys(), std::int64_t{LineCodeOfTab(LOC.ComponentTab)}});
}

void Form::SetupLists() {
    SetupLineList(lineList_);
    SetupApproverList();
    SetupRemarkList();
}

void Form::SetupDropLists() {
    SetupTypeAndEntityDrops();

    unitView_ = std::make_unique<FENTU::VIEWMANAGER>(data::Ref(INU3));
    unitView_->AddJoin(data::Ref(INU2), R"(INU2."UnitSetID" = INU3."UnitSetID")");
    unitView_->SetOrder("KEY1");
    // The range is set when the list is filled and not once at setup, because the unit set changes
    // with the chosen item. Clearing first keeps the previous set's range from narrowing the new
    // one.
    unitDrop_.before = [this] {
        unitView_->ClearRanges();
        unitView_->AddRange("INU3:UnitSetID", values::Clip(LOC.UnitSetID.View()));
    };
    unitDrop_.Init(LOC_UNITID, *unitView_, "INU3:UnitID", "INU3:UnitID");
    AddItem(unitDrop_);

    currencyView_ = std::make_unique<FENTU::VIEWMANAGER>(data::Ref(ZQC));
    currencyView_->SetOrder("KEY1");
    currencyDrop_.Init(INT4_CURRENCYID, *currencyView_, "ZQC:CurrencyID", "ZQC:CurrencyID");
    AddItem(currencyDrop_);

    topView_ = std::make_unique<FENTU::VIEWMANAGER>(data::Ref(ZQTP));
    topView_->SetOrder("ZQTOPID");
    topDrop_.Init(INT4_TOP_ID, *topView_, "ZQTP:TOP_ID", "ZQTP:TOP_ID");
    AddItem(topDrop_);
    // The receipt terms get a view of their own on the same table, so filling or positioning one
    // drop list does not disturb the other.
    topView2_ = std::make_unique<FENTU::VIEWMANAGER>(data::Ref(ZQTP));
    topView2_->SetOrder("ZQTOPID");
    topDrop2_.Init(INT4_TOP_ID2, *topView2_, "ZQTP:TOP_ID", "ZQTP:TOP_ID");
    AddItem(topDrop2_);
}

// The approver may approve, and the supervisor unapprove, a document that is neither posted nor
// void nor only viewed; an unapprove answer that cannot be had keeps the button shut.
bool Form::ApproveOpen(bool approved) const {
    if (INT4.Posted == 1 || INT4.Void_ == 1 || Request() == FENTU::ViewRecord) return false;
    return !approved ||
           Long(NoChecks, "select DBA.IN_CheckUnapproveCostSimulation(?, ?)", {Site(), Sys()}) == 1;
}

// After every line change: copying components needs lines of an editable document whose lines
// are not to come from a bill of materials; and on a new document the price lists, their terms
// and (through CheckCurrencyRate) the currency lock with the first line, so that they stay those
// that priced the lines, and open again when the last line is deleted.
void Form::RuleLineDependentControls() {
    window::Window& w = Win();
    const bool lines = HasLines();
    w.Ctl(COPYCOMP).Disable(!(lines && LOC.AUTOPOPULATE == 0 && INT4.Approved == 0 &&
                              INT4.Void_ == 0 && !ApprovalBegun()));
    // The rest applies to new documents only. For a stored one only the copy button is ruled here.
    if (LOC.FormRequest != FENTU::InsertRecord) return;
    // Opens or shuts a price list with its lookup and terms as one. A list that is not in use is
    // left alone, and the entry is made read-only instead of disabled.
    const auto listControls = [&](bool used, int entry, int lookup, int terms, bool open) {
        if (!used) return;
        w.Ctl(entry).SetProp(prop::ReadOnly, open ? 0 : 1);
        w.Ctl(lookup).Disable(!open);
        w.Ctl(terms).Disable(!open);
    };
    if (lines) {
        w.Ctl(INT4_USEPLCOMP).Disable();
        w.Ctl(INT4_USEPLRECEIPT).Disable();
        listControls(INT4.UsePLComp == 1, INT4_PRICEID, CALLLOOKUP_10, INT4_TOP_ID, false);
        listControls(INT4.UsePLReceipt == 1, INT4_PRICEIDRECEIPT, CALLLOOKUP_11, INT4_TOP_ID2,
                     false);
        return;
    }
    // Manual calculation keeps both boxes shut even without lines, in step with
    // ManualCalcAccepted.
    if (INT4.ManualCalc_ == 1) {
        w.Ctl(INT4_USEPLCOMP).Disable();
        w.Ctl(INT4_USEPLRECEIPT).Disable();
        return;
    }
    w.Ctl(INT4_USEPLCOMP).Enable();
    listControls(INT4.UsePLComp == 1, INT4_PRICEID, CALLLOOKUP_10, INT4_TOP_ID, true);
    // A component price list forces the receipt one, so the receipt box opens only when no
    // component list is used.
    w.Ctl(INT4_USEPLRECEIPT).Disable(INT4.UsePLComp == 1);
    if (INT4.UsePLReceipt == 1) {
        w.Ctl(INT4_PRICEIDRECEIPT).SetProp(prop::ReadOnly, 0);
        w.Ctl(CALLLOOKUP_11).Enable();
        // Replays the receipt handler, because a project with a budget must have its customer's
        // price list locked again after the entry was opened just above.
        w.Post(ev::Accepted, INT4_USEPLRECEIPT);
        w.Ctl(INT4_TOP_ID2).Enable();
    }
}

void Form::RefreshApprovers() {
    // The rows are reloaded before the first is selected, and the approval details are shown last.
    approverList_.ResetRows();
    approverList_.SelectBrowse(1);
    ShowApprovalCharacteristics();
}

// --- Line list --------------------------------------------------------------------------------

// The line forms read the stored header, so the form's values are written before each.
int LineList::Insert() {
    // The order is deliberate: the user's right, then whether the document may take a line, and
    // only then the writing of the header, so a refused insert stores nothing. A void document's
    // header is not written.
    if (!form_.Has(form_.LineRight(FENTU::InsertRecord))) return RefuseListRequestWithoutRight();
    if (auto why = RefuseDetailChange(DetailChange::InsertLineFromHeader,
                                      values::Clip(INT4.SiteID.View()), INT4.Sys)) {
        form_.Win().Message(*why);
        return Refused;
    }
    if (INT4.Void_ == 0) form_.WriteHeader();
    return VLBSQL1::Insert();
}

int LineList::Change() {
    if (!form_.Has(form_.LineRight(FENTU::ChangeRecord))) return RefuseListRequestWithoutRight();
    // Opening a line to look at it must not save the header, so it is written only when the
    // document is not viewed, void or locked.
    const bool viewing = form_.Request() == FENTU::ViewRecord;
    if (!viewing && INT4.Void_ == 0 && !form_.LockedDocument()) form_.WriteHeader();
    return VLBSQL1::Change();
}

int LineList::Delete() {
    if (!form_.Has(form_.LineRight(FENTU::DeleteRecord))) return RefuseListRequestWithoutRight();
    // Unlike Insert and Change this does not write the header first; it only asks whether the
    // document still allows a line to go.
    if (auto why = RefuseDetailChange(DetailChange::DeleteLine, values::Clip(INT4.SiteID.View()),
                                      INT4.Sys)) {
        form_.Win().Message(*why);
        return Refused;
    }
    return VLBSQL1::Delete();
}

std::uint8_t LineList::CallUpdate(std::uint8_t action) {
    if (form_.Request() == FENTU::ViewRecord) {
        // A viewed document's line is only shown: nothing it answers changes the header.
        FENTU::GLOBALREQUEST = FENTU::ViewRecord;
        FDPRODBUDGET(form_.LOC.ComponentTab, form_.LOC.FormRequest);
        return FENTU::GLOBALRESPONSE;
    }
    // The request and the answer travel through globals, so the request must be set directly
    // before the line form is called.
    FENTU::GLOBALREQUEST = action;
    FDPRODBUDGET(form_.LOC.ComponentTab, form_.LOC.FormRequest);
    // The answer is kept at once, since the calls that follow may open or run things that set
    // GLOBALRESPONSE anew, and the list needs the line form's own answer.
    const std::uint8_t response = FENTU::GLOBALRESPONSE;
    FollowDocumentValue();
    if (action == FENTU::ChangeRecord && response == FENTU::RequestCompleted)
        RefillKeepingPosition();
    // A stored document's approvers follow its value while no approval has begun.
    if (form_.LOC.FormRequest == FENTU::ChangeRecord && INT4.Approved != 1 && INT4.Void_ == 0 &&
        !form_.ApprovalBegun()) {
        RebuildCostSimulationApproverLines(
            DocumentLineSum(values::Clip(INT4.SiteID.View()), INT4.Sys));
        form_.RefreshApprovers();
    }
    // These run whatever the line form answered. The total is taken from the table, then the
    // controls and the currency lock are ruled by whether there are lines, and the window is
    // refreshed last so that it shows the outcome.
    form_.ComputeTotal();
    form_.RuleLineDependentControls();
    form_.CheckCurrencyRate();
    form_.Reset(true);
    return response;
}

}  // namespace budgeting
}  // namespace ZEMBRALOKUT
