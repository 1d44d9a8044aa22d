// The cost-simulation approval: its own checks (no lot, percentage or value-balance test, a
// remaining-budget test instead), the automatic posting into budget journals and the approver
// rebuild at half the line sum, on the shared approval of both document kinds.
#include "zembralokut/costsimulation/CostSimulationApproval.h"

#include <string>

#include "platform/window/Prompts.h"
#include "suite/fentu/GETCONFIG.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/WorkTables.h"
#include "zembralokut/frame/DirectSql.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GLO;

constexpr Checks kCheck{OnError::StopPrompt, OnError::NoCheck};

using approval::Site;
using approval::Sys;
using approval::Warning;

std::string Login() { return std::string(GLO.CURRENTLOGIN.Get().SqlText()); }

// Lines and quantities: only a quantity of exactly 0 refuses; a document whose line-sum row is
// missing passes once it has a line at all.
bool LinesAndQuantitiesPass() {
    const bool hasSumRow =
        Exists(kCheck,
               "select 1 where exists (select 1 from DBA.VSUMINTRANSDTL2 where SiteID = ? and "
               "Sys = ?)",
               {Site(), Sys()});
    if (hasSumRow) return approval::QuantitiesPass("coalesce(QT, 0) = 0");
    if (!Exists(kCheck,
                "select 1 where exists (select 1 from DBA.INTransDtl where SiteID = ? and Sys = ?)",
                {Site(), Sys()})) {
        Warning("Access denied !|Transaction detail is empty.");
        return false;
    }
    return true;
}

bool BudgetPasses() {
    const std::string answer = Text(
        FileErrorChecks, "select DBA.INCS_ApproveCheckBudgetRemainError(?, ?)", {Site(), Sys()});
    if (answer.empty()) return true;
    Warning(answer, window::Icon::Exclamation);
    return false;
}

// After the checks both kinds make: lines and quantities, then the remaining budget.
ApprovalVerdict CostSimulationChecks(ApprovalEntry /*entry*/, const FormApprovalInput* /*form*/) {
    if (!LinesAndQuantitiesPass()) return ApprovalVerdict::Refused;
    if (!BudgetPasses()) return ApprovalVerdict::Refused;
    return ApprovalVerdict::Pass;
}

}  // namespace

const ApprovalKind kCostSimulationApproval{"Cost Simulation", false, false, CostSimulationChecks,
                                           PostCostSimulationAutomatically};

ApprovalCheckResult RunCostSimulationChecks(ApprovalEntry entry, const FormApprovalInput* form) {
    return RunDocumentApprovalChecks(kCostSimulationApproval, entry, form);
}

ApprovalVerdict PostCostSimulationAutomatically() {
    const bool on =
        FENTU::ConfigNumber(FENTU::GETCONFIG("0", "G", "G", "IN_PostCSAutomaticallyApp")) == 1;
    const std::string journalType = FENTU::GETCONFIG("0", "G", "G", "IN_JournalType");
    const std::string batch = FENTU::GETCONFIG("0", "G", "G", "IN_BatchID");
    // An unset key reads as its leading value "0": no journal type or batch was named.
    auto named = [](const std::string& s) { return !s.empty() && s != "0"; };
    if (!on || !named(journalType) || !named(batch)) return ApprovalVerdict::Pass;
    const std::int64_t period = GLO.CURRENTPERIOD.Get();
    if (Long(FileErrorChecks, "select DBA.IN_CheckXRRateGL(?, ?, ?, ?)",
             {INT4.TrDate, journalType, period, period}) == 1) {
        Warning(
            "Can not create journal budget because one or more periods don't have exchange "
            "rate",
            window::Icon::Information);
        return ApprovalVerdict::RefusedNotify;
    }
    if (Execute(
            NumberCarrier(), FileErrorChecks, "NoResultCall DBA.IN_PostingCS(?, ?, ?, ?, ?, ?, ?)",
            {Site(), Sys(), journalType, batch, Login(), period, period}) != FENTU::Level_Benign)
        return ApprovalVerdict::RefusedNotify;
    return ApprovalVerdict::Pass;
}

ApprovalVerdict ApproveCostSimulationFromBrowse(ApproverContext& context, bool& approvalWritten) {
    return ApproveDocumentFromBrowse(kCostSimulationApproval, context, approvalWritten);
}

ApprovalVerdict ApproveCostSimulationFromForm(const ApproverContext& context,
                                              const FormApprovalInput& form, bool& resetWindow,
                                              int* selectExtraField) {
    return ApproveDocumentFromForm(kCostSimulationApproval, context, form, resetWindow,
                                   selectExtraField);
}

ApprovalVerdict UnapproveCostSimulationFromForm(
    const ApproverContext& context, const std::function<ApprovalVerdict()>& transferTest) {
    return UnapproveDocumentFromForm(kCostSimulationApproval, context, transferTest);
}

void ApproveCostSimulationOnSave(ApproverContext& context, std::uint8_t& onSaveGroup) {
    ApproveDocumentOnSave(kCostSimulationApproval, context, onSaveGroup);
}

void RebuildCostSimulationApproverLines(const values::Decimal& lineSum) {
    RebuildApproverLines(lineSum, 2);
}

}  // namespace ZEMBRALOKUT
