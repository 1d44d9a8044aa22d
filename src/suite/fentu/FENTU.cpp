// FENTU's INIT and KILL, the entry-window count and the list of open secured windows.
#include "suite/fentu/FENTU.h"

#include <algorithm>
#include <cassert>
#include <mutex>

#include "suite/fentu/ERRORCLASS.h"
#include "suite/fentu/Globals.h"

namespace FENTU {

// Holds process-wide state that several threads may use: the bound reporter and settings, a count
// of entry windows, and a mutex-guarded list of secured windows. INIT stores both pointers before
// raising the flag, and KILL lowers the flag before clearing them. While no reporter is bound,
// Errors() gives the default one.
void LibraryBinding::Init(ERRORCLASS* errors, INICLASS* settings) {
    errors_.store(errors);
    settings_.store(settings);
    initialised_.store(true);
    ++initCalls_;
}

void LibraryBinding::Kill() {
    initialised_.store(false);
    errors_.store(nullptr);
    settings_.store(nullptr);
    ++killCalls_;
}

ERRORCLASS& LibraryBinding::Errors() const {
    ERRORCLASS* e = errors_.load();
    return e ? *e : DefaultErrors();
}

namespace {

LibraryBinding& TheBinding() {
    static LibraryBinding binding;
    return binding;
}

std::atomic<int> openEntryWindows{0};

struct SecuredList {
    std::mutex mutex;
    std::vector<SecuredWindow> open;
};

SecuredList& Secured() {
    static SecuredList list;
    return list;
}

}  // namespace

void INIT(ERRORCLASS* errors, INICLASS* settings) { TheBinding().Init(errors, settings); }
void KILL() { TheBinding().Kill(); }
const LibraryBinding& Binding() { return TheBinding(); }

void SETCOUNTWINDOW(int opening) {
    if (opening) {
        ++openEntryWindows;
        return;
    }
    int n = openEntryWindows.load();
    // A failed exchange reloads n, so the zero test is repeated on the fresh count; a close at 0
    // changes nothing instead of going to -1.
    while (n > 0 && !openEntryWindows.compare_exchange_weak(n, n - 1)) {
    }
}

int OpenEntryWindows() { return openEntryWindows.load(); }

void MYACCESSECURITY(int mode, std::string_view rightsName) {
    assert((mode == 1 || mode == 2) && "1 on opening, 2 on closing");
    SecuredWindow w{std::string(GLO.CURRENTLOGIN.Get().SqlText()), std::string(rightsName)};
    while (!w.rightsName.empty() && w.rightsName.back() == ' ') w.rightsName.pop_back();
    SecuredList& list = Secured();
    std::lock_guard lock(list.mutex);
    if (mode == 1) {
        list.open.push_back(std::move(w));
    } else if (mode == 2) {
        // Searching backwards removes the newest match: with A, B, A open, closing A leaves A, B.
        // A reverse iterator's base() lies one past its element, so next() is applied first to
        // make erase hit the match itself.
        auto it = std::find(list.open.rbegin(), list.open.rend(), w);
        if (it != list.open.rend()) list.open.erase(std::next(it).base());
    }
}

std::vector<SecuredWindow> OpenSecuredWindows() {
    SecuredList& list = Secured();
    std::lock_guard lock(list.mutex);
    return list.open;
}

}  // namespace FENTU
