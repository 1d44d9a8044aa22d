// Error reporter and per-thread error status.
#include "suite/fentu/ERRORCLASS.h"

#include "platform/window/Prompts.h"

namespace FENTU {

// Routes what a reporter is told into the calling thread's own status, so one reporter can serve
// many threads without a lock. StopOnError records through NoteError first and then prompts.
// CurrentErrors picks the reporter that was set, or else the default one.
void ERRORSTATUSCLASS::SetError(int code, std::string_view text, std::string_view file) {
    errorCode_ = code;
    errorText_ = text;
    errorFile_ = file;
}

ERRORSTATUSCLASS& ThreadErrorStatus() {
    thread_local ERRORSTATUSCLASS status;
    return status;
}

void ERRORCLASS::SetProcedureName(std::string_view name) {
    ThreadErrorStatus().SetProcedureName(name);
}

std::string ERRORCLASS::ProcedureName() const { return ThreadErrorStatus().ProcedureName(); }

int ERRORCLASS::StopOnError(int code, std::string_view text, std::string_view file) {
    NoteError(code, text, file);
    window::CurrentPrompter().Stop(text);
    return code;
}

void ERRORCLASS::NoteError(int code, std::string_view text, std::string_view file) {
    ThreadErrorStatus().SetError(code, text, file);
}

ERRORCLASS& DefaultErrors() {
    static ERRORCLASS errors;
    return errors;
}

std::atomic<ERRORCLASS*>& CurrentErrorsRef() {
    static std::atomic<ERRORCLASS*> current{nullptr};
    return current;
}

ERRORCLASS& CurrentErrors() {
    // Loaded once into a local, because testing one load and dereferencing another could meet a
    // null stored in between.
    ERRORCLASS* e = CurrentErrorsRef().load();
    return e ? *e : DefaultErrors();
}

}  // namespace FENTU
