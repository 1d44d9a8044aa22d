// The nesting of Begin/Commit/Rollback that every backend shares: a depth, and a doomed flag
// once an inner level (or the driver itself) has undone the transaction. A backend supplies only
// the driver's own calls: begin, commit, roll back, and whether its transaction is still open.
#pragma once

#include "platform/sql/Connection.h"

namespace sql {

class NestedTransactions : public Connection {
  public:
    // Only the outermost level talks to the driver. A rollback at any level undoes the whole
    // transaction; the outer levels then only end, and their Commit reports that nothing was
    // written.
    void Begin() final;
    void Commit() final;
    void Rollback() final;
    bool InTransaction() const final { return depth_ > 0; }

  protected:
    static constexpr const char* kRolledBack =
        "The transaction has been rolled back; it must end before further statements run";

    // Driver calls, made at the outermost level only. DriverCommit throws SqlError when the
    // commit fails, with the driver's transaction ended.
    virtual void DriverBegin() = 0;
    virtual void DriverCommit() = 0;
    virtual void DriverRollback() = 0;
    // Whether the driver still holds a transaction (one begun and not ended by itself).
    virtual bool DriverOpen() const = 0;
    // Whether that transaction can still be committed: open and not aborted by a failure.
    virtual bool DriverCommittable() const { return DriverOpen(); }

    int Depth() const { return depth_; }
    // The driver undid the transaction by itself (a lost server, a conflict, a full disk).
    void Doom() {
        if (depth_ > 0) doomed_ = true;
    }
    void CheckUsable() const {
        if (doomed_) throw SqlError(kRolledBack);
    }

  private:
    int depth_ = 0;
    bool doomed_ = false;
};

}  // namespace sql
