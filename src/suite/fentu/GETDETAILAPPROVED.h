// FENTU's detail-approval test: has the approval of a document begun (an approver line is
// approved) or is it complete (the header is approved)? The callers then treat the document as
// read-only. Approving and the approver lines themselves are not here.
#pragma once

#include <cstdint>
#include <string_view>

namespace FENTU {

// 1 when a line of INTRANSHDRAPPROVAL of the document (`site`, `sys`) is approved or its header
// has Approved 1, else 0 (also for a document that does not exist). `app` names the owning
// application; only "IN" documents are kept in these tables, so any other answers 0. Reads the
// calling thread's connection; a driver failure surfaces as sql::SqlError, never as a 0.
std::int16_t GETDETAILAPPROVED(std::string_view app, std::int32_t sys, std::string_view site);

}  // namespace FENTU
