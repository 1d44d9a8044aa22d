// The class library's error reporter and its per-thread error status: the procedure name a
// window reports, the last error of a file operation, and the stop prompt for errors that end an
// operation. What a later error window shows beyond the prompt is not here.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

namespace FENTU {

// One per thread: what that thread's windows and file managers last reported.
class ERRORSTATUSCLASS {
  public:
    void SetProcedureName(std::string_view name) { procedureName_ = name; }
    const std::string& ProcedureName() const { return procedureName_; }

    void SetError(int code, std::string_view text, std::string_view file);
    void ClearError() { SetError(0, {}, {}); }
    int ErrorCode() const { return errorCode_; }
    const std::string& ErrorText() const { return errorText_; }
    const std::string& ErrorFile() const { return errorFile_; }

  private:
    std::string procedureName_;
    int errorCode_ = 0;
    std::string errorText_;
    std::string errorFile_;
};

// The calling thread's status object; it lives as long as the thread.
ERRORSTATUSCLASS& ThreadErrorStatus();

// Shared by all threads. Everything it records goes to the calling thread's status, so windows
// on two threads never see each other's procedure names or errors.
class ERRORCLASS {
  public:
    // The status linked at initialisation (the initialising thread's); kept for the error window.
    void Init(ERRORSTATUSCLASS* status) { linked_ = status; }
    ERRORSTATUSCLASS* LinkedStatus() const { return linked_; }

    void SetProcedureName(std::string_view name);
    std::string ProcedureName() const;  // the calling thread's

    // Records a failed file operation (error 90 and the driver's text) and shows the text on the
    // stop prompt. Returns the code so callers can pass it on.
    int StopOnError(int code, std::string_view text, std::string_view file);
    // Records an error without showing anything (not found, a failure the caller shows itself).
    void NoteError(int code, std::string_view text, std::string_view file);

  private:
    ERRORSTATUSCLASS* linked_ = nullptr;
};

// FENTU's own reporter: file managers use it until SetErrors binds them elsewhere.
ERRORCLASS& DefaultErrors();

// The reporter every window reports its procedure name to and takes as its own: the module's
// life cycle points it at its own reporter (or the host's). Null until then, and CurrentErrors()
// falls back to DefaultErrors(), so a window run outside any module still has a reporter.
std::atomic<ERRORCLASS*>& CurrentErrorsRef();
ERRORCLASS& CurrentErrors();

}  // namespace FENTU
