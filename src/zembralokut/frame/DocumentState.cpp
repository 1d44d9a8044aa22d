// The lock rule as a table of facts per kind, and the state read that state operations make in
// their own transaction.
#include "zembralokut/frame/DocumentState.h"

#include "platform/sql/Connection.h"
#include "platform/values/Text.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/GETDETAILAPPROVED.h"
#include "suite/tables/DocumentTables.h"

namespace ZEMBRALOKUT {
namespace {

// A fact that could not be read counts as locking.
bool Locks(const std::optional<bool>& fact) { return !fact || *fact; }

// A status of 1 or 2 locks, and so does one that could not be read; 0 or 3 does not.
bool PeriodLocks(const std::optional<std::int16_t>& status) {
    return !status || *status == 1 || *status == 2;
}

// A NULL column counts as not set, and so does a number other than 1.
bool Flag(const sql::Value& v) { return !sql::IsNull(v) && sql::AsInt(v) == 1; }

}  // namespace

bool DocumentLocked(DocumentKind kind, const LockFacts& f) {
    if (f.viewRequest) return true;
    // Each kind consults its own facts: the period matters to conversions and count orders but not
    // to cost simulations, and count orders do not look at approval.
    switch (kind) {
        case DocumentKind::ItemConversion:
            return Locks(f.approved) || Locks(f.approvalBegun) || Locks(f.voided) ||
                   PeriodLocks(f.periodStatus);
        case DocumentKind::CostSimulation:
            return Locks(f.approved) || Locks(f.approvalBegun) || Locks(f.voided);
        case DocumentKind::CountOrder:
            return Locks(f.processed) || PeriodLocks(f.periodStatus);
    }
    // A value outside the enumerators is treated as locked.
    return true;
}

std::optional<bool> HeaderApprovalBegun(std::string* failure) {
    try {
        // INT4 must already hold the header in question, since both key parts are taken from it.
        return FENTU::GETDETAILAPPROVED("IN", INT4.Sys, values::ClipRight(INT4.SiteID.View())) == 1;
    } catch (const std::exception& e) {
        // The caller may pass null when it does not want the text. The string is written only on
        // an exception, so an old message in it is not cleared by a successful read.
        if (failure) *failure = e.what();
        return std::nullopt;
    }
}

bool HeaderLocked(DocumentKind kind, std::optional<std::int16_t> periodStatus,
                  std::string* failure) {
    LockFacts f;
    f.approved = INT4.Approved == 1;
    f.voided = INT4.Void_ == 1;
    f.posted = INT4.Posted == 1;
    f.closed = INT4.RO_ == 1;
    f.periodStatus = periodStatus;
    // The approval is read only when nothing the buffer holds locks already.
    if (DocumentLocked(kind,
                       {f.approved, false, f.voided, f.posted, f.closed, false, periodStatus}))
        return true;
    // The test above passed false for this fact so that its being unread would not lock. If the
    // read fails now, the fact is empty and the kinds that consult it count as locked.
    f.approvalBegun = HeaderApprovalBegun(failure);
    return DocumentLocked(kind, f);
}

std::optional<DocumentState> ReadDocumentState(std::string_view site, std::int32_t sys) {
    sql::Result r = FENTU::Connection().Execute(
        "SELECT Approved, Posted, Void_, RO_ FROM INTransHdr WHERE SiteID = ? AND Sys = ?",
        {std::string(site), std::int64_t{sys}});
    if (r.rows.empty()) return std::nullopt;
    const sql::Row& row = r.rows.front();
    // The values are filled by position, so the column order of the SELECT must match the member
    // order of DocumentState.
    return DocumentState{Flag(row[0]), Flag(row[1]), Flag(row[2]), Flag(row[3])};
}

std::string ChangedByAnotherUser(std::string_view what) {
    return "This record was changed by another user.|" + std::string(what);
}

std::optional<std::string> PostingRefusal(bool unpost, const std::optional<DocumentState>& now) {
    if (!now) return ChangedByAnotherUser("It is no longer available.");
    // Void is tested before approval, so a header that is void and also unapproved is reported as
    // voided.
    if (now->voided) return ChangedByAnotherUser("It has been voided.");
    if (!now->approved) return ChangedByAnotherUser("It is not approved any more.");
    // Posting and unposting expect opposite states: unposting a document with posted false is
    // refused, while posting that same document goes ahead.
    if (unpost && !now->posted) return ChangedByAnotherUser("It has been unposted already.");
    if (!unpost && now->posted) return ChangedByAnotherUser("It has been posted already.");
    return std::nullopt;
}

bool DocumentNumberTaken(std::string_view trNo, std::string_view site, std::int32_t sys) {
    // The document's own row is excluded by site and Sys, so keeping its number is not a clash.
    // Both sides are trimmed, so "A1" and "A1  " count as the same number, and the search covers
    // all sites.
    const sql::Value taken = FENTU::Connection().Scalar(
        "SELECT 1 WHERE EXISTS (SELECT 1 FROM INTransHdr WHERE rtrim(TrNo) = rtrim(?) AND NOT "
        "(SiteID = ? AND Sys = ?))",
        {std::string(trNo), std::string(site), std::int64_t{sys}});
    return !sql::IsNull(taken);
}

}  // namespace ZEMBRALOKUT
