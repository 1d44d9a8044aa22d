// The cost-simulation approval: its own checks (no lot, percentage or value-balance test, a
// remaining-budget test instead), the automatic posting into budget journals and the approver
// rebuild at half the line sum. Approver tests and writes are the item-conversion ones.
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

void Warning(std::string_view text, window::Icon icon = window::Icon::Error) {
    window::CurrentPrompter().Message(text, "Warning", icon, window::BUTTON_OK, window::BUTTON_OK);
}

std::string Site() { return INT4.SiteID.Str(); }
sql::Value Sys() { return std::int64_t{INT4.Sys}; }
std::string Login() { return std::string(GLO.CURRENTLOGIN.Get().SqlText()); }

// Lines and quantities: only a quantity of exactly 0 refuses; a document whose line-sum row is
// missing passes once it has a line at all.
bool LinesAndQuantitiesPass() {
    const bool hasSumRow =
        Exists(kCheck,
               "select 1 where exists (select 1 from DBA.VSUMINTRANSDTL2 where SiteID = ? and "
               "Sys = ?)",
               {Site(), Sys()});
    if (hasSumRow) {
        if (Exists(kCheck,
                   "select 1 where exists (select 1 from DBA.INTransDtl where SiteID = ? and "
                   "Sys = ? and coalesce(QT, 0) = 0)",
                   {Site(), Sys()})) {
            Warning("Access denied !|One or more item(s) has no quantity.");
            return false;
        }
        return true;
    }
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

ApprovalVerdict Refused(bool notify) {
    return notify ? ApprovalVerdict::RefusedNotify : ApprovalVerdict::Refused;
}

}  // namespace

ApprovalCheckResult RunCostSimulationChecks(ApprovalEntry entry, const FormApprovalInput* form) {
    ApprovalCheckResult r;
    auto refuse = [&](bool notify) {
        r.verdict = Refused(notify);
        return r;
    };
    if (!MalformedNumberPasses()) return refuse(false);
    if (entry == ApprovalEntry::Browse && !BrowseExtraFieldsPass("Cost Simulation"))
        return refuse(false);
    if (entry == ApprovalEntry::Form && form) {
        if (int n = FormExtraFieldToSelect(*form); n != 0) {
            r.selectExtraField = n;
            return refuse(true);
        }
    }
    if (!LinesAndQuantitiesPass()) return refuse(false);
    if (!BudgetPasses()) return refuse(false);
    return r;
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
    approvalWritten = false;
    if (auto flags = ReadApprovalSetFlags(INT4.SiteID.View(), INT4.Sys, true)) {
        context.Sequential = flags->Sequential;
        context.Group = flags->Group;
    } else {
        context.Group = 0;
    }
    if (ApprovalCheckResult r = RunCostSimulationChecks(ApprovalEntry::Browse);
        r.verdict != ApprovalVerdict::Pass)
        return r.verdict;
    if (ApprovalVerdict v = TestApproverOrder(ApprovalDirection::Approve, context);
        v != ApprovalVerdict::Pass)
        return v;
    // The header goes back as the table holds it now, not as the list read it.
    if (FENTU::Access(INT4).Fetch("KEY1") != FENTU::Level_Benign || !WriteApproval(context))
        return ApprovalVerdict::Pass;
    approvalWritten = true;
    return PostCostSimulationAutomatically();
}

ApprovalVerdict ApproveCostSimulationFromForm(const ApproverContext& context,
                                              const FormApprovalInput& form, bool& resetWindow,
                                              int* selectExtraField) {
    resetWindow = false;
    if (selectExtraField) *selectExtraField = 0;
    if (ApprovalCheckResult r = RunCostSimulationChecks(ApprovalEntry::Form, &form);
        r.verdict != ApprovalVerdict::Pass) {
        if (selectExtraField) *selectExtraField = r.selectExtraField;
        return r.verdict;
    }
    if (!ApproverLineStillMine(context)) {
        resetWindow = true;
        return ApprovalVerdict::Refused;
    }
    if (ApprovalVerdict v = TestApproverOrder(ApprovalDirection::Approve, context);
        v != ApprovalVerdict::Pass)
        return v;
    if (!WriteApproval(context)) return ApprovalVerdict::Pass;
    const ApprovalVerdict posted = PostCostSimulationAutomatically();
    if (posted != ApprovalVerdict::Pass) resetWindow = true;
    return posted;
}

ApprovalVerdict UnapproveCostSimulationFromForm(
    const ApproverContext& context, const std::function<ApprovalVerdict()>& transferTest) {
    if (ApprovalVerdict v = TestApproverOrder(ApprovalDirection::Unapprove, context);
        v != ApprovalVerdict::Pass)
        return v;
    if (transferTest)
        if (ApprovalVerdict v = transferTest(); v != ApprovalVerdict::Pass) return v;
    WriteUnapproval(context);
    return ApprovalVerdict::Pass;
}

void ApproveCostSimulationOnSave(ApproverContext& context, std::uint8_t& onSaveGroup) {
    if (auto flags = ReadApprovalSetFlags(INT4.SiteID.View(), INT4.Sys)) {
        context.Sequential = flags->Sequential;
        onSaveGroup = flags->Group;
    }
    if (RunCostSimulationChecks(ApprovalEntry::OnSave).verdict != ApprovalVerdict::Pass) return;
    ApproverContext own = context;
    own.Group = onSaveGroup;
    if (TestApproverOrder(ApprovalDirection::Approve, own) != ApprovalVerdict::Pass) return;
    if (WriteApproval(own)) PostCostSimulationAutomatically();
}

void RebuildCostSimulationApproverLines(const values::Decimal& lineSum) {
    RebuildApproverLines(lineSum, 2);
}

}  // namespace ZEMBRALOKUT
