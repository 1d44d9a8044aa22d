// FENTU's library entry points and the bookkeeping its windows share: INIT and KILL with the
// host's error reporter and settings file, the count of open entry windows (SETCOUNTWINDOW) and
// the secured entry windows open under each login (MYACCESSECURITY). The login globals are
// Globals.h's; the error reporter and settings classes are ERRORCLASS.h's and INICLASS.h's.
#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace FENTU {

class ERRORCLASS;
class INICLASS;

// What a library of the suite keeps of its INIT and KILL: the host's reporter and settings file
// as handed over (either may be null), and how often each ran. The host owns both objects and may
// destroy them after KILL, so KILL forgets them. Shared by all threads.
class LibraryBinding {
  public:
    void Init(ERRORCLASS* errors, INICLASS* settings);
    void Kill();

    // The reporter the library's own windows use: the host's while bound, else DefaultErrors().
    ERRORCLASS& Errors() const;
    ERRORCLASS* HostErrors() const { return errors_.load(); }
    INICLASS* HostSettings() const { return settings_.load(); }
    bool Initialised() const { return initialised_.load(); }  // INIT ran, KILL not since

    int InitCalls() const { return initCalls_.load(); }
    int KillCalls() const { return killCalls_.load(); }

  private:
    std::atomic<ERRORCLASS*> errors_{nullptr};
    std::atomic<INICLASS*> settings_{nullptr};
    std::atomic<bool> initialised_{false};
    std::atomic<int> initCalls_{0};
    std::atomic<int> killCalls_{0};
};

void INIT(ERRORCLASS* errors, INICLASS* settings);
void KILL();
const LibraryBinding& Binding();

// Entry windows call it with 1 when they open and 0 when they close. The count is per process;
// a close without an open leaves it at 0.
void SETCOUNTWINDOW(int opening);
int OpenEntryWindows();

// A secured entry window open under a login, by its rights name.
struct SecuredWindow {
    std::string login;
    std::string rightsName;
    friend bool operator==(const SecuredWindow&, const SecuredWindow&) = default;
};

// Mode 1: the window with this rights name opens under the current login (GLO.CURRENTLOGIN);
// mode 2: it closes, which removes the latest matching open. Per process, so a supervisor's tool
// can see who works in which window.
void MYACCESSECURITY(int mode, std::string_view rightsName);
std::vector<SecuredWindow> OpenSecuredWindows();  // in order of opening

}  // namespace FENTU
