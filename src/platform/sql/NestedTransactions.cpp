// Nested transaction levels over one driver transaction; see NestedTransactions.h.
#include "platform/sql/NestedTransactions.h"

#include <cassert>

namespace sql {

void NestedTransactions::Begin() {
    if (depth_ == 0) DriverBegin();
    ++depth_;
}

void NestedTransactions::Commit() {
    assert(depth_ > 0 && "Commit without Begin");
    if (depth_ == 0) return;
    --depth_;
    if (depth_ > 0) {
        if (doomed_) throw SqlError(kRolledBack);
        return;
    }
    const bool doomed = doomed_ || !DriverCommittable();
    doomed_ = false;
    if (doomed) {
        if (DriverOpen()) DriverRollback();
        throw SqlError(kRolledBack);
    }
    DriverCommit();
}

void NestedTransactions::Rollback() {
    assert(depth_ > 0 && "Rollback without Begin");
    if (depth_ == 0) return;
    // Once doomed, an inner level has rolled back already; the outermost makes sure.
    if ((!doomed_ || depth_ == 1) && DriverOpen()) DriverRollback();
    --depth_;
    doomed_ = depth_ > 0;
}

}  // namespace sql
