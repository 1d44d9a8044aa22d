// Bulk routines over work tables on a server.
#pragma once

#include "platform/sql/Connection.h"

namespace database {

// A server knows nothing of the work tables' few rows, prices the statements over them as if
// they were many and compiles them at run time, which costs far more than it saves. Off for the
// rest of the caller's transaction, set back by Restore; a failure rolls the setting back with
// the transaction. Nothing on SQLite.
class NoJit {
  public:
    explicit NoJit(sql::Connection& c) : c_(c) {
        if (c.Backend() != "postgresql") return;
        was_ = c.Scalar("SELECT current_setting('jit')");
        c.Execute("SELECT set_config('jit', 'off', true)");
    }
    void Restore() {
        if (!sql::IsNull(was_)) c_.Execute("SELECT set_config('jit', ?, true)", {was_});
    }
    NoJit(const NoJit&) = delete;
    NoJit& operator=(const NoJit&) = delete;

  private:
    sql::Connection& c_;
    sql::Value was_;
};

}  // namespace database
