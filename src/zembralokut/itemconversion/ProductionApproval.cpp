// The item-conversion approval: its own checks (lot totals, result percentages, both line kinds,
// quantities, the value balance of issue and receipt) and its entry points on the shared
// approval of both document kinds.
#include "zembralokut/itemconversion/ProductionApproval.h"

#include <string>

#include "platform/window/Prompts.h"
#include "suite/fentu/Managers.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/WorkTables.h"
#include "zembralokut/frame/DirectSql.h"

namespace ZEMBRALOKUT {
namespace {

using values::Decimal;

// A statement that cannot be set stops; a result that cannot be fetched reads as 0.
constexpr Checks kCheck{OnError::StopPrompt, OnError::NoCheck};
// Lot totals: a failed fetch is shown in a "File Error" box and the count reads as 0.
constexpr Checks kLotCheck{OnError::StopPrompt, OnError::FileErrorBox};

using approval::Site;
using approval::Sys;
using approval::Warning;

// Decides whether an item-conversion document may be approved. ItemConversionChecks runs the small
// tests in a fixed order and ends at the first that fails; each reads the database for the INT4
// document and shows its own warning. kItemConversionApproval hands that function to the shared
// approval routines, and the entry points at the end pass this one constant to them, so browse,
// form and save follow the same rules with the differences the entry value selects.
bool LotTotalsPass() {
    // Counts lines whose QTY differs from the sum of their lots, for lot items at locations that
    // use lots. QTY 5 with lots of 2 and 2 counts; a line without lots compares with 0.
    const Decimal incomplete =
        Sum(kLotCheck,
            "select count(*) from DBA.INTransDtl d join DBA.INItem i on i.ItemID = d.ItemID "
            "join DBA.INLocation l on l.LocationID = d.LocationID where d.SiteID = ? and d.Sys = ? "
            "and i.Lot_ in (1, 2) and l.UseLot_ = 1 and round(coalesce(d.QTY, 0), 4) <> "
            "round(coalesce((select sum(t.Qty) from DBA.INTransLot t where t.SiteID = d.SiteID and "
            "t.Sys = d.Sys and t.LineNo = d.LineNo and t.ItemID = d.ItemID), 0), 4)",
            {Site(), Sys()});
    if (incomplete.Sign() != 0) {
        Warning("There are some details using lots have empty value.|It must be filled.",
                window::Icon::Exclamation);
        return false;
    }
    return true;
}

bool PercentagesPass() {
    const Decimal total = Sum(kCheck,
                              "select round(sum(coalesce(DiscPct, 0)), 4) from DBA.INTransDtl "
                              "where SiteID = ? and Sys = ? and TransCode = ?",
                              {Site(), Sys(), std::int64_t{tables::kProductReceipt}});
    // Must be exactly 100 after rounding to four decimals: three lines of 33.3333 make 99.9999 and
    // are refused.
    if (total != Decimal::Parse("100")) {
        Warning("Total result value is not 100 % yet");
        return false;
    }
    return true;
}

std::int32_t LinesOfCode(int transCode) {
    return Long(kCheck,
                "select count(*) from DBA.INTransDtl where SiteID = ? and Sys = ? and "
                "TransCode = ?",
                {Site(), Sys(), std::int64_t{transCode}});
}

bool LinesPresent() {
    // Issues are tested first, so a document without lines gets the component message only.
    if (LinesOfCode(tables::kIssuedComponent) < 1) {
        Warning("Access denied !|Issued Component is empty.");
        return false;
    }
    if (LinesOfCode(tables::kProductReceipt) < 1) {
        Warning("Access denied !|Product Receipt is empty.");
        return false;
    }
    return true;
}

// One such receipt line is enough to answer true. Case and surrounding blanks in ValueMtd do not
// matter.
bool HasStandardCostProduct() {
    return Exists(kCheck,
                  "select 1 where exists (select 1 from DBA.INTransDtl d join DBA.INItem i on "
                  "i.ItemID = d.ItemID where d.SiteID = ? and d.Sys = ? and d.TransCode = ? and "
                  "upper(trim(i.ValueMtd)) = 'STD')",
                  {Site(), Sys(), std::int64_t{tables::kProductReceipt}});
}

bool ValueBalancePasses(bool standardCostExempts) {
    // The exemption covers the whole document, not just the standard-cost line.
    if (standardCostExempts && HasStandardCostProduct()) return true;
    // One statement gives both totals. Items of type 3 count Taxable plus Rounding; others count
    // QTY times COGSUnit, with Rounding added on receipts only. The two line codes come first in
    // the list because their placeholders precede those of the where clause.
    Execute(Decimal2Carrier(), kCheck,
            "select round(coalesce(sum(case when d.TransCode = ? then case when "
            "coalesce(i.ItemType, 0) = 3 then coalesce(d.Taxable, 0) + coalesce(d.Rounding, 0) "
            "else coalesce(d.QTY, 0) * coalesce(d.COGSUnit, 0) end end), 0), 4), "
            "round(coalesce(sum(case when d.TransCode = ? then case when coalesce(i.ItemType, 0) "
            "= 3 then coalesce(d.Taxable, 0) + coalesce(d.Rounding, 0) else coalesce(d.QTY, 0) * "
            "coalesce(d.COGSUnit, 0) + coalesce(d.Rounding, 0) end end), 0), 4) "
            "from DBA.INTransDtl d left join DBA.INItem i on i.ItemID = d.ItemID "
            "where d.SiteID = ? and d.Sys = ?",
            {std::int64_t{tables::kIssuedComponent}, std::int64_t{tables::kProductReceipt}, Site(),
             Sys()});
    // Copied at once, because DUM is a shared buffer that other statements also fill.
    const Decimal issued = DUM.DecimalResult;
    const Decimal received = DUM.DecimalResult2;
    Decimal difference = issued - received;
    if (difference.Sign() < 0) difference = received - issued;
    // The tolerance itself still passes: 100 against 99.9 differs by 0.1 and is accepted, 100
    // against 99.8999 is not.
    if (difference > ValueBalanceTolerance()) {
        Warning("Access denied !|Issued Components value is not same with Products Receipt value.");
        return false;
    }
    return true;
}

// After the checks both kinds make: lot totals, percentages (a manual calculation without a
// bill of materials on the form), lines, quantities, value balance (the save exempts no
// standard-cost product).
ApprovalVerdict ItemConversionChecks(ApprovalEntry entry, const FormApprovalInput* form) {
    const bool browse = entry == ApprovalEntry::Browse;
    const bool onSave = entry == ApprovalEntry::OnSave;
    if (!LotTotalsPass()) return ApprovalVerdict::RefusedNotify;
    // On the form a filled bill of materials skips this test; from the browse ManualCalc_ alone
    // decides.
    if (!onSave && INT4.ManualCalc_ == 1 && (browse || !form || form->bomEmpty) &&
        !PercentagesPass())
        return ApprovalVerdict::RefusedNotify;
    if (!LinesPresent()) return ApprovalVerdict::Refused;
    // The condition describes the offending lines, those with a quantity missing, zero or
    // negative.
    if (!approval::QuantitiesPass("coalesce(QT, 0) <= 0")) return ApprovalVerdict::Refused;
    // The argument is false on save, so a standard-cost product is then balanced like the others.
    if (!ValueBalancePasses(!onSave)) return ApprovalVerdict::Refused;
    return ApprovalVerdict::Pass;
}

}  // namespace

// The checks have internal linkage and are reached only through this pointer.
const ApprovalKind kItemConversionApproval{"Item Conversion", true, true, ItemConversionChecks,
                                           nullptr};

// Parsed from text, so the decimal value is exact.
Decimal ValueBalanceTolerance() { return Decimal::Parse("0.100"); }

ApprovalCheckResult RunApprovalChecks(ApprovalEntry entry, const FormApprovalInput* form) {
    return RunDocumentApprovalChecks(kItemConversionApproval, entry, form);
}

ApprovalVerdict ApproveFromBrowse(ApproverContext& context) {
    // The shared routine reports through this flag, but the browse needs only the verdict.
    bool written = false;
    return ApproveDocumentFromBrowse(kItemConversionApproval, context, written);
}

ApprovalVerdict ApproveFromForm(const ApproverContext& context, const FormApprovalInput& form,
                                bool& resetWindow) {
    return ApproveDocumentFromForm(kItemConversionApproval, context, form, resetWindow);
}

ApprovalVerdict UnapproveFromForm(const ApproverContext& context) {
    return UnapproveDocumentFromForm(kItemConversionApproval, context, {});
}

// Answers nothing: the caller's save does not depend on the outcome. Both references can be
// changed for the caller.
void ApproveOnSave(ApproverContext& context, std::uint8_t& onSaveGroup) {
    ApproveDocumentOnSave(kItemConversionApproval, context, onSaveGroup);
}

}  // namespace ZEMBRALOKUT
