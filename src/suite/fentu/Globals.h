// FENTU's globals: the login context and hand-over values shared by the whole process (each read
// and write is whole, so no thread ever sees a half-written value), the application name, and the
// per-thread request and response of window calls. How the suite fills them at login is not here.
#pragma once

#include <charconv>
#include <cstdint>
#include <iosfwd>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/values/Strings.h"

namespace FENTU {

// A process-wide value guarded against torn writes: reads return a copy, writes replace the
// whole value. It does not order work between threads; the last writer wins.
template <class T>
class Global {
  public:
    Global() = default;
    explicit Global(T initial) : value_(std::move(initial)) {}
    Global(const Global&) = delete;
    Global& operator=(const Global&) = delete;

    T Get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    operator T() const { return Get(); }

    template <class U>
    void Set(U&& v) {
        std::lock_guard lock(mutex_);
        value_ = std::forward<U>(v);
    }
    template <class U>
    Global& operator=(U&& v) {
        Set(std::forward<U>(v));
        return *this;
    }

  private:
    mutable std::mutex mutex_;
    T value_{};
};

// A password: it can be handed to the one consumer that logs on (Reveal) but has no stream or
// format operator, and its debug text never shows it.
template <std::size_t N>
class Secret {
  public:
    Secret() = default;
    Secret(std::string_view s) : value_(s) {}
    Secret(const char* s) : value_(s) {}
    std::string_view Reveal() const { return value_.SqlText(); }
    bool Empty() const { return value_.Empty(); }
    std::string DebugText() const { return Empty() ? "<empty>" : "<redacted>"; }

  private:
    values::String<N> value_;
};

template <std::size_t N>
std::ostream& operator<<(std::ostream&, const Secret<N>&) = delete;

// Puts a typed text into a global, as a caller that has only text would (a headless run): whole
// numbers in decimal, texts up to the global's width. A text that does not fit throws
// std::invalid_argument naming `name`, and the global keeps its value.
template <class T>
void SetFromText(Global<T>& global, std::string_view name, std::string_view text) {
    auto bad = [&](const char* what) {
        return std::invalid_argument(std::string(name) + " takes " + what + ", not \"" +
                                     std::string(text) + "\"");
    };
    if constexpr (std::is_integral_v<T>) {
        T v{};
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (text.empty() || ec != std::errc() || end != text.data() + text.size())
            throw bad("a whole number in range");
        global = v;
    } else {
        if (text.size() > T::Capacity)
            throw bad(("a text of at most " + std::to_string(T::Capacity) + " characters").c_str());
        global = T(text);
    }
}

// The login globals (GLO:...), listed once: the struct and the diagnostic dump come from here.
// Set by the suite at login or from its setup; the module writes only the hand-over values
// (SITEID, SYS, LINENO, APP) and the few switches its windows own. DSN, UID and PWD are the
// report engine's logon: passed on, never shown or logged.
#define FENTU_LOGIN_GLOBALS(G)               \
    G(CURRENTLOGIN, values::String<12>)      \
    G(LOGIN, values::String<12>)             \
    G(CURRENTSITEID, values::CString<11>)    \
    G(CURRENTENTITYID, values::CString<11>)  \
    G(CURRENTPERIOD, std::int32_t)           \
    G(CURRENTUSERGROUP, values::CString<21>) \
    G(SITEID1, values::CString<11>)          \
    G(SITEID2, values::CString<11>)          \
    G(ENTITY1, values::CString<11>)          \
    G(ENTITY2, values::CString<11>)          \
    G(RANGE1, std::int32_t)                  \
    G(RANGE2, std::int32_t)                  \
    G(CCY1, values::String<3>)               \
    G(CCY2, values::String<3>)               \
    G(CALCULATENETSTOCK, std::int16_t)       \
    G(LOCATIONID_IS_PROJECTID, std::int16_t) \
    G(CALCITEMCONVERTION, std::int16_t)      \
    G(CALCCOSTSIMULATION, std::int16_t)      \
    G(IMMEDIATEAPPROVE, std::int16_t)        \
    G(PRODUCTIONBC, std::uint8_t)            \
    G(PRODBUDGETBC, std::uint8_t)            \
    G(INTRTYPE, values::String<5>)           \
    G(TRANSCODE, std::int16_t)               \
    G(PICTUREPRICE, std::int16_t)            \
    G(USEFORMSET, std::int16_t)              \
    G(SITEID, values::CString<11>)           \
    G(SYS, std::int32_t)                     \
    G(LINENO, std::int32_t)                  \
    G(APP, values::CString<3>)               \
    G(DSN, values::String<40>)               \
    G(UID, values::String<20>)               \
    G(PWD, Secret<20>)

struct LoginGlobals {
#define FENTU_GLOBAL_MEMBER(name, type) Global<type> name;
    FENTU_LOGIN_GLOBALS(FENTU_GLOBAL_MEMBER)
#undef FENTU_GLOBAL_MEMBER
};

extern LoginGlobals GLO;

// Every login global as "GLO.NAME = value" lines, for diagnostics. The password shows only as
// redacted.
std::string DumpGlobals();

extern Global<values::String<20>> AppNameDesc;  // the application name a library stores at load
extern Global<std::int32_t> AppNumQueue;        // the access-rights service's application handle

// Window call protocol, one of each per thread.
enum Request : std::uint8_t {
    InsertRecord = 1,
    ChangeRecord = 2,
    DeleteRecord = 3,
    SelectRecord = 4,
    ViewRecord = 6,
};
enum Response : std::uint8_t {
    RequestCompleted = 1,
    RequestCancelled = 2,
};

extern thread_local std::uint8_t
    GLOBALREQUEST;  // set by the caller, taken (and zeroed) by the callee
extern thread_local std::uint8_t GLOBALRESPONSE;  // the called window's outcome
extern thread_local std::int32_t VCRREQUEST;      // the list's scroll request handed to a form

}  // namespace FENTU
