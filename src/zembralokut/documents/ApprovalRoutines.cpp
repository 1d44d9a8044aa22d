// The approval checks both document kinds make, the approver tests and writes, and the entry
// points that run a kind's checks and what follows its approval. Each check is one statement
// through the DUMMYTOTALS carrier; refusals are shown here in the boxes the users know, and the
// callers only decide how their handler ends.
#include "zembralokut/documents/ApprovalRoutines.h"

#include <cctype>
#include <functional>
#include <string>

#include "platform/sql/Connection.h"
#include "platform/sql/Literal.h"
#include "platform/values/Date.h"
#include "platform/values/Text.h"
#include "platform/window/Display.h"
#include "platform/window/Prompts.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/GETDETAILAPPROVED.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/korvelanti/Conversion.h"
#include "suite/rights/Rights.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/WorkTables.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/DocumentState.h"

namespace ZEMBRALOKUT {

namespace approval {

void Warning(std::string_view text, window::Icon icon) {
    window::CurrentPrompter().Message(text, "Warning", icon, window::BUTTON_OK, window::BUTTON_OK);
}

std::string Site() { return INT4.SiteID.Str(); }
sql::Value Sys() { return std::int64_t{INT4.Sys}; }

bool QuantitiesPass(std::string_view noQuantity) {
    // The condition is one of the kinds' fixed texts, never input.
    if (Exists(Checks{OnError::StopPrompt, OnError::NoCheck},
               "select 1 where exists (select 1 from DBA.INTransDtl where SiteID = ? and Sys = ? "
               "and " +
                   std::string(noQuantity) + ")",
               {Site(), Sys()})) {
        Warning("Access denied !|One or more item(s) has no quantity.");
        return false;
    }
    return true;
}

}  // namespace approval

namespace {

using FENTU::GLO;
using values::Decimal;

using approval::Site;
using approval::Sys;
using approval::Warning;

// A statement that cannot be set stops; a result that cannot be fetched reads as 0.
constexpr Checks kCheck{OnError::StopPrompt, OnError::NoCheck};

std::string Upper(std::string_view s) {
    std::string out(values::ClipRight(s));
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string Login() { return std::string(GLO.CURRENTLOGIN.Get().SqlText()); }

// --- The checks ------------------------------------------------------------------------------

}  // namespace

// A number beginning with ":" was never drawn properly.
bool MalformedNumberPasses() {
    if (INT4.TrNo.View().starts_with(":")) {
        Warning("Cannot approve document with malformed transaction number (:nnn...).");
        return false;
    }
    return true;
}

namespace {

// The header extra field n is empty while its kind shows it and it takes a code from its list.
std::string EmptyCodedField(int n, std::string_view kind) {
    const std::string k = std::to_string(n);
    return "(coalesce(h.String" + k + ", '') = '' and coalesce(s.Hdr" + k +
           "Name, '') <> '' and s.lookup" + k +
           " = 1 and exists (select 1 from DBA.ZQHeaderTransaction t where t.ID = 'HT" + k +
           "' and t.Transcode = " + std::string(kind) + "))";
}

}  // namespace

bool BrowseExtraFieldsPass(std::string_view documentKind) {
    // The kind is one of the fixed names, written as a literal with the field texts.
    const std::string kind = sql::TextLiteral(documentKind);
    const std::string statement =
        "select 1 where exists (select 1 from DBA.INTransHdr h, DBA.ZQSetup s where h.SiteID = ? "
        "and h.Sys = ? and s.ID = 1 and (" +
        EmptyCodedField(1, kind) + " or " + EmptyCodedField(2, kind) + " or " +
        EmptyCodedField(3, kind) + " or " + EmptyCodedField(4, kind) + "))";
    if (Exists(StopChecks, statement, {Site(), Sys()})) {
        Warning("Access denied !|One or more extra fields has not been set.");
        return false;
    }
    return true;
}

int FormExtraFieldToSelect(const FormApprovalInput& form) {
    if (INT4.Void_ != 0) return 0;
    std::int16_t begun = 1;
    try {
        begun = FENTU::GETDETAILAPPROVED("IN", INT4.Sys, INT4.SiteID.View());
    } catch (const sql::SqlError& e) {
        window::CurrentPrompter().Stop(e.what());
        begun = 0;  // the test could not be made: keep the stricter rule
    }
    if (begun != 0) return 0;
    const values::CString<81>* fields[] = {&INT4.String1, &INT4.String2, &INT4.String3,
                                           &INT4.String4};
    for (int n = 1; n <= 4; ++n)
        if (fields[n - 1]->Empty() && form.codedExtraField[static_cast<std::size_t>(n - 1)])
            return n;
    return 0;
}

namespace {

// A database function of the order test: a failure is shown in a plain box and reads as 0.
std::int32_t OrderFunction(std::string_view statement, std::initializer_list<sql::Value> params) {
    if (Execute(NumberCarrier(), NoChecks, statement, params) != FENTU::Level_Benign) {
        window::CurrentPrompter().Message(FENTU::Access(DUM).ErrorText(), "", window::Icon::None,
                                          window::BUTTON_OK, window::BUTTON_OK);
        return 0;
    }
    return DUM.LongResult;
}

bool NeighbourLine(std::int32_t approverNo, int approved) {
    return Exists(kCheck,
                  "select 1 where exists (select 1 from DBA.INTransHdrApproval where SiteID = ? "
                  "and Sys = ? and ApproverNo = ? and coalesce(Approved, 0) = ?)",
                  {Site(), Sys(), std::int64_t{approverNo}, std::int64_t{approved}});
}

// The login's approver line of INT4, read into INT6 by KEY1.
bool ReadApproverLine(std::int16_t approverNo) {
    INT6.Clear();
    INT6.SiteID = INT4.SiteID.View();
    INT6.Sys = INT4.Sys;
    INT6.ApproverNo = approverNo;
    return FENTU::Access(INT6).Fetch("KEY1") == FENTU::Level_Benign;
}

// The database derives the header's Approved from its approver lines; the buffer takes the
// result, so a later write of the header does not put the old flag back.
void TakeApprovedFromDatabase(sql::Connection& c) {
    c.Execute("NoResultCall DBA.INUpdate_INTransHdr_Approved(?, ?)", {Site(), Sys()});
    if (FENTU::Access(INT4).TakeStoredState() != FENTU::Level_Benign)
        INT4.Approved = static_cast<std::int16_t>(sql::AsInt(c.Scalar(
            "select Approved from DBA.INTransHdr where SiteID = ? and Sys = ?", {Site(), Sys()})));
}

// Another user's change of the document's state, or of this approver line, since the window
// read them: the approval then writes nothing.
struct ChangedMeanwhile {
    std::string text;
};

void RefuseWhenChangedMeanwhile(sql::Connection& c) {
    if (FENTU::Access(INT4).StateMovedSinceRead())
        throw ChangedMeanwhile{ChangedByAnotherUser("Its state has changed since you read it.")};
    const sql::Value now = c.Scalar(
        "select coalesce(Approved, 0) from DBA.INTransHdrApproval where SiteID = ? and Sys = ? "
        "and ApproverNo = ?",
        {Site(), Sys(), std::int64_t{INT6.ApproverNo}});
    const sql::Value read = FENTU::Access(INT6).AsRead("Approved");
    if (sql::IsNull(now) || sql::AsInt(now) != (sql::IsNull(read) ? 0 : sql::AsInt(read)))
        throw ChangedMeanwhile{ChangedByAnotherUser("Its approval has changed since you read it.")};
}

// One write of the approver line (and, for an approval, of the header before it) in one
// transaction, so a failure leaves the document as it was; a state another user moved since
// the window read it refuses the write.
bool WriteLine(bool writeHeader, const std::function<void()>& change) {
    sql::Connection& c = FENTU::Connection();
    try {
        return sql::InTransaction(c, [&] {
            RefuseWhenChangedMeanwhile(c);
            if (writeHeader && FENTU::Access(INT4).TryUpdate() != FENTU::Level_Benign)
                throw sql::SqlError(FENTU::Access(INT4).ErrorText());
            change();
            if (FENTU::Access(INT6).TryUpdate() != FENTU::Level_Benign)
                throw sql::SqlError(FENTU::Access(INT6).ErrorText());
            TakeApprovedFromDatabase(c);
            return true;
        });
    } catch (const sql::SqlError& e) {
        window::CurrentPrompter().Stop(e.what());
        return false;
    } catch (const ChangedMeanwhile& e) {
        Warning(e.text);
        // The window goes on from the document as it is now.
        FENTU::Access(INT4).Fetch("KEY1");
        return false;
    }
}

}  // namespace

namespace {

// The flags of the approval set detail row `key` (not 0).
std::optional<ApprovalSetFlags> ApprovalSetFlagsOf(std::int32_t key) {
    ZQA2.Clear();
    ZQA2.PK_ = key;
    if (FENTU::Access(ZQA2).Fetch("PK_") != FENTU::Level_Benign) return std::nullopt;
    ApprovalSetFlags f;
    f.Sequential = ZQA2.Sequential;
    f.Group = static_cast<std::uint8_t>(ZQA2.Group);
    f.Partial = ZQA2.Partial;
    f.Minimal = ZQA2.Minimal;
    return f;
}

}  // namespace

std::optional<ApprovalSetFlags> ReadApprovalSetFlags(std::string_view siteId, std::int32_t sys,
                                                     bool stopOnFetchError) {
    const std::int32_t key =
        Long(stopOnFetchError ? StopChecks : kCheck, "select DBA.GetPK_Approval(?, ?, 'IN')",
             {std::string(siteId), std::int64_t{sys}});
    if (key == 0) return std::nullopt;
    return ApprovalSetFlagsOf(key);
}

ApprovalCheckResult RunDocumentApprovalChecks(const ApprovalKind& kind, ApprovalEntry entry,
                                              const FormApprovalInput* form) {
    ApprovalCheckResult r;
    auto refuse = [&](ApprovalVerdict v) {
        r.verdict = v;
        return r;
    };
    if (!MalformedNumberPasses()) return refuse(ApprovalVerdict::Refused);
    if (entry == ApprovalEntry::Browse && !BrowseExtraFieldsPass(kind.name))
        return refuse(ApprovalVerdict::Refused);
    if (entry == ApprovalEntry::Form && form) {
        if (int n = FormExtraFieldToSelect(*form); n != 0) {
            r.selectExtraField = n;
            return refuse(ApprovalVerdict::RefusedNotify);
        }
    }
    return refuse(kind.ownChecks(entry, form));
}

bool ApproverLineStillMine(const ApproverContext& context) {
    const bool mine = ReadApproverLine(context.MyApproverNo) &&
                      Upper(INT6.ApproverID.View()) == Upper(Login()) &&
                      INT6.GroupNo == context.MyGroupNo;
    if (!mine)
        window::CurrentPrompter().Message("Approval list changed, Please approve again!",
                                          "Information", window::Icon::Information,
                                          window::BUTTON_OK, window::BUTTON_OK);
    return mine;
}

ApprovalVerdict TestApproverOrder(ApprovalDirection direction, const ApproverContext& context) {
    if (context.Sequential != 1) return ApprovalVerdict::Pass;
    const bool approve = direction == ApprovalDirection::Approve;
    if (context.Group == 0) {
        const bool blocked = approve ? NeighbourLine(context.MyApproverNo - 1, 0)
                                     : NeighbourLine(context.MyApproverNo + 1, 1);
        if (!blocked) return ApprovalVerdict::Pass;
        Warning(approve ? "Access denied !|Another user must approve first."
                        : "Access denied !|Another user must unapprove first.");
        return ApprovalVerdict::Refused;
    }
    const std::int32_t allowed =
        approve ? OrderFunction("select DBA.ZQ_AllowedToApprove(?, ?, 'IN', ?, ?)",
                                {Site(), Sys(), std::int64_t{context.MyApproverNo},
                                 std::int64_t{context.MyGroupNo}})
                : OrderFunction("select DBA.ZQ_AllowedToUnapprove(?, ?, 'IN', ?)",
                                {Site(), Sys(), std::int64_t{context.MyGroupNo}});
    if (allowed != 0) return ApprovalVerdict::Pass;
    Warning(approve ? "Access denied !|Another group must approve first."
                    : "Access denied !|Another group must unapprove first.");
    return ApprovalVerdict::RefusedNotify;
}

bool WriteApproval(const ApproverContext& context) {
    if (!ReadApproverLine(context.MyApproverNo)) return false;
    const bool written = WriteLine(true, [] {
        INT6.Approved = 1;
        INT6.ApprovedDate = values::Date::Today();
    });
    if (written)
        window::Note("Approved " + std::string(values::ClipRight(INT4.TrNo.View())) +
                     (INT4.Approved == 1 ? "" : "; further approvers follow"));
    return written;
}

bool WriteUnapproval(const ApproverContext& context) {
    if (!ReadApproverLine(context.MyApproverNo)) return false;
    const std::string login = Login();
    const bool othersLine = Upper(INT6.ApproverID.View()) != Upper(login);
    // The form offers another approver's line only to a supervisor; a call that was not offered
    // it must not undo someone else's approval either.
    if (othersLine &&
        rights::ds_CurrentLevel(FENTU::AppNumQueue.Get()) != rights::kSupervisorLevel) {
        Warning("Access denied !|Only a supervisor can unapprove another user's approval.");
        return false;
    }
    const std::string text = othersLine
                                 ? "Supervisor (" + login + ") unapprove trno: " + INT4.TrNo.Str()
                                 : "User " + login + " unapprove trno: " + INT4.TrNo.Str();
    // A log that cannot be written is reported; the unapproval itself still counts.
    Execute(NumberCarrier(), FileErrorChecks,
            "NoResultCall DBA.ZQInsert_ZQExceptionLog(0, ?, 'IN', 'Transactions', 'Approve')",
            {text});
    const bool written = WriteLine(false, [] {
        INT6.Approved = 0;
        INT6.ApprovedDate = values::Date();
    });
    if (written) window::Note("Unapproved " + std::string(values::ClipRight(INT4.TrNo.View())));
    return written;
}

namespace {

ApprovalVerdict AfterApproval(const ApprovalKind& kind) {
    return kind.afterApproval ? kind.afterApproval() : ApprovalVerdict::Pass;
}

}  // namespace

ApprovalVerdict ApproveDocumentFromBrowse(const ApprovalKind& kind, ApproverContext& context,
                                          bool& approvalWritten) {
    approvalWritten = false;
    if (auto flags = ReadApprovalSetFlags(INT4.SiteID.View(), INT4.Sys, true)) {
        context.Sequential = flags->Sequential;
        context.Group = flags->Group;
    } else {
        context.Group = 0;
    }
    if (ApprovalCheckResult r = RunDocumentApprovalChecks(kind, ApprovalEntry::Browse);
        r.verdict != ApprovalVerdict::Pass)
        return r.verdict;
    if (ApprovalVerdict v = TestApproverOrder(ApprovalDirection::Approve, context);
        v != ApprovalVerdict::Pass)
        return v;
    // The header goes back as the table holds it now: another user's change made since the
    // selection must not be overwritten by the list's older copy.
    if (FENTU::Access(INT4).Fetch("KEY1") != FENTU::Level_Benign || !WriteApproval(context))
        return ApprovalVerdict::Pass;
    approvalWritten = true;
    return AfterApproval(kind);
}

ApprovalVerdict ApproveDocumentFromForm(const ApprovalKind& kind, const ApproverContext& context,
                                        const FormApprovalInput& form, bool& resetWindow,
                                        int* selectExtraField) {
    resetWindow = false;
    if (selectExtraField) *selectExtraField = 0;
    if (kind.refusesVoid && INT4.Void_ == 1) return ApprovalVerdict::RefusedNotify;
    if (ApprovalCheckResult r = RunDocumentApprovalChecks(kind, ApprovalEntry::Form, &form);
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
    const ApprovalVerdict after = AfterApproval(kind);
    if (after != ApprovalVerdict::Pass) resetWindow = true;
    return after;
}

ApprovalVerdict UnapproveDocumentFromForm(const ApprovalKind& kind, const ApproverContext& context,
                                          const std::function<ApprovalVerdict()>& transferTest) {
    if (kind.refusesVoid && INT4.Void_ == 1) return ApprovalVerdict::RefusedNotify;
    if (ApprovalVerdict v = TestApproverOrder(ApprovalDirection::Unapprove, context);
        v != ApprovalVerdict::Pass)
        return v;
    if (transferTest)
        if (ApprovalVerdict v = transferTest(); v != ApprovalVerdict::Pass) return v;
    WriteUnapproval(context);
    return ApprovalVerdict::Pass;
}

void ApproveDocumentOnSave(const ApprovalKind& kind, ApproverContext& context,
                           std::uint8_t& onSaveGroup) {
    if (kind.refusesVoid && INT4.Void_ == 1) return;
    if (kind.writesHeaderOnSave && FENTU::Access(INT4).Update() != FENTU::Level_Benign) return;
    if (auto flags = ReadApprovalSetFlags(INT4.SiteID.View(), INT4.Sys)) {
        context.Sequential = flags->Sequential;
        onSaveGroup = flags->Group;
    }
    if (RunDocumentApprovalChecks(kind, ApprovalEntry::OnSave).verdict != ApprovalVerdict::Pass)
        return;
    ApproverContext own = context;
    own.Group = onSaveGroup;
    if (TestApproverOrder(ApprovalDirection::Approve, own) != ApprovalVerdict::Pass) return;
    if (WriteApproval(own)) AfterApproval(kind);
}

Decimal DocumentLineSum(std::string_view siteId, std::int32_t sys) {
    return Sum(kCheck, "select TotalValue from DBA.VSUMINTRANSDTL2 where SiteID = ? and Sys = ?",
               {std::string(siteId), std::int64_t{sys}});
}

void RebuildApproverLines(const Decimal& lineSum, int amountDivisor) {
    Decimal amount;
    try {
        amount = KORVELANTI::INGETCONVCURR(INT4.XRPeriod, GLO.CCY1.Get().SqlText(),
                                           INT4.CurrencyID.SqlText(), lineSum);
    } catch (const std::exception& e) {
        // Without a rate the amount band cannot be chosen: the lines stay as they are.
        window::CurrentPrompter().Message(e.what(), "File Error", window::Icon::Error,
                                          window::BUTTON_OK, window::BUTTON_OK);
        return;
    }
    if (amountDivisor != 1) {
        Decimal kept(10, 4);
        kept.Assign(amount / Decimal::FromInt(amountDivisor));
        amount = kept;
    }
    Execute(NumberCarrier(), FileErrorChecks,
            "NoResultCall DBA.INCreate_INTransHdr_Approval(?, ?, ?, ?)",
            {Site(), Sys(), std::string(INT4.TRType.SqlText()), amount});
}

namespace {

// The texts the band's flags show.
void ShowFlags(ApprovalCharacteristics& out) {
    if (const auto& f = out.flags) {
        out.sequence = f->Sequential != 1 ? "Not Sequential"
                       : f->Group == 1    ? "Sequential, Group"
                                          : "Sequential, No Group";
        out.partial =
            f->Partial == 1 ? "Partial, Minimal = " + std::to_string(f->Minimal) : "Not Partial";
    }
}

// The same in two statements.
ApprovalCharacteristics ReadApprovalCharacteristicsApart() {
    ApprovalCharacteristics out;
    // The document's band and its type's set (found, and its description) in one statement.
    static const Carrier kKeyFoundAndText =
        Carrier::Of({"LongResult", "DecimalResult", "TextResult"});
    const std::string set =
        " from DBA.ZQApprovalSet a join DBA.ZQTRType t on t.ApprovalSetID = a.ID where t.TrType = "
        "?";
    const std::string type(INT4.TRType.SqlText());
    Execute(kKeyFoundAndText, kCheck,
            "select DBA.GetPK_Approval(?, ?, 'IN'), (select 1" + set + "), (select a.Description" +
                set + ")",
            {Site(), Sys(), type, type});
    const std::int32_t key = DUM.LongResult;
    if (key == 0) return out;
    const bool setFound = !DUM.DecimalResult.IsZero();
    const std::string setDescription = DUM.TextResult.Str();
    out.shown = true;
    out.flags = ApprovalSetFlagsOf(key);
    ShowFlags(out);
    if (setFound) out.setDescription = setDescription;
    return out;
}

}  // namespace

ApprovalCharacteristics ReadApprovalCharacteristics() {
    ApprovalCharacteristics out;
    const std::string set =
        " from DBA.ZQApprovalSet a join DBA.ZQTRType t on t.ApprovalSetID = a.ID where t.TrType = "
        "?";
    const std::string type(INT4.TRType.SqlText());
    // The document's band, its type's set (found, and its description, in one join) and the
    // band's flags in one statement; a failure is read again the long way, which reports it as it
    // always did.
    sql::Result r;
    try {
        // The band is found once, apart from the rest: a server would otherwise run the
        // function again to plan the join. The band the document keeps is read here, as the
        // function would read it first; the function runs only for a document that keeps none.
        const std::string site(values::ClipRight(Site()));
        r = FENTU::Connection().Execute(
            "with k as materialized (select coalesce((select coalesce(kd.PK_, 0) from "
            "DBA.INTransApprovalSet ks left join DBA.ZQApprovalSetDtl kd on kd.PK_ = ks.PK_ "
            "where ks.SiteID = ? and ks.Sys = ?), DBA.GetPK_Approval(?, ?, 'IN')) as pk) select "
            "k.pk, s.found, s.Description, d.PK_, d.Sequential, d.\"Group\", d.Partial, "
            "d.Minimal from k left join DBA.ZQApprovalSetDtl d on d.PK_ = k.pk left join (select "
            "1 as found, a.Description" +
                set + ") s on 1 = 1",
            {site, Sys(), Site(), Sys(), type});
    } catch (const sql::SqlError&) {
        r = {};
    }
    if (r.rows.empty()) return ReadApprovalCharacteristicsApart();
    const sql::Row& row = r.rows.front();
    const auto key = static_cast<std::int32_t>(sql::AsInt(row[0]));
    if (key == 0) return out;
    out.shown = true;
    if (!sql::IsNull(row[3])) {
        ApprovalSetFlags f;
        f.Sequential = static_cast<std::int16_t>(sql::AsInt(row[4]));
        f.Group = static_cast<std::uint8_t>(sql::AsInt(row[5]));
        f.Partial = static_cast<std::int16_t>(sql::AsInt(row[6]));
        f.Minimal = static_cast<std::int32_t>(sql::AsInt(row[7]));
        out.flags = f;
    }
    ShowFlags(out);
    if (sql::AsInt(row[1]) != 0) out.setDescription = sql::AsText(row[2]);
    return out;
}

}  // namespace ZEMBRALOKUT
