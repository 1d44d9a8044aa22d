// Many users, one document: the one rule that says whether a document is locked, the reading of
// its state inside the operation that changes it, and the refusal when that state has moved
// since the user saw it. The operations themselves (posting, voiding, approving, closing,
// processing) are their callers'.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ZEMBRALOKUT {

// What a form or list knows of a document when it asks whether it is locked. An empty fact could
// not be read; the rule then locks, since a document that may be approved must not be changed.
struct LockFacts {
    std::optional<bool> approved;
    std::optional<bool> approvalBegun;  // an approver line is approved
    std::optional<bool> voided;
    std::optional<bool> posted;
    std::optional<bool> closed;     // a cost simulation closed with Close (RO_)
    std::optional<bool> processed;  // a count or revaluation order processed
    // The status of the login's current period (0 open); asked only by the kinds it locks.
    std::optional<std::int16_t> periodStatus;
    bool viewRequest = false;  // the window was opened only to view
};

// Which facts lock which kind of document:
// - ItemConversion (header and line forms): approved, approval begun, void, a current period of
//   status 1 or 2;
// - CostSimulation (header and line forms): approved, approval begun, void;
// - CountOrder (count, lot count and revaluation forms): processed, a current period of status
//   1 or 2.
// A view request locks every kind.
enum class DocumentKind { ItemConversion, CostSimulation, CountOrder };
bool DocumentLocked(DocumentKind kind, const LockFacts& facts);

// Whether the approval of the document in the INT4 buffer has begun (an approver line of it is
// approved); empty when that cannot be read, with the driver's message in `failure` if given.
std::optional<bool> HeaderApprovalBegun(std::string* failure = nullptr);

// The one question every form and list of a document asks: is the document in the INT4 buffer
// locked for `kind`, its approval read now and `periodStatus` as the caller read the current
// period (0 for a caller that does not ask the period)? A read that fails locks; its message is
// put into `failure` for the caller to show as it shows failures.
bool HeaderLocked(DocumentKind kind, std::optional<std::int16_t> periodStatus,
                  std::string* failure = nullptr);

// The state columns of a stored document header, as read now.
struct DocumentState {
    bool approved = false;
    bool posted = false;
    bool voided = false;
    bool closed = false;
};

// Reads the header's state on the calling thread's connection (inside the caller's transaction,
// which is where it must be read); empty when the header is gone. Throws sql::SqlError.
std::optional<DocumentState> ReadDocumentState(std::string_view site, std::int32_t sys);

// The refusal of a state operation that acts on a row another user changed meanwhile.
std::string ChangedByAnotherUser(std::string_view what);

// Post or Unpost as the user asked it (the caption they saw), against the state now: the refusal
// text, or empty when the operation may go on.
std::optional<std::string> PostingRefusal(bool unpost, const std::optional<DocumentState>& now);

// Whether another document than (`site`, `sys`) carries the number `trNo` (trailing blanks
// aside), on any site and of any kind: the test a save makes in its own transaction, so that two
// users who typed the same number cannot both store it. Throws sql::SqlError.
bool DocumentNumberTaken(std::string_view trNo, std::string_view site, std::int32_t sys);

}  // namespace ZEMBRALOKUT
