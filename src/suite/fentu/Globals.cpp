// Storage of FENTU's globals and their diagnostic dump.
#include "suite/fentu/Globals.h"

#include <fmt/format.h>

namespace FENTU {

// Defines the process-wide globals and each thread's own request values, which start at 0 in every
// new thread, and writes the login globals out as text. The dump copies one global at a time under
// its own lock, so its lines may stem from different moments.
LoginGlobals GLO;
Global<values::String<20>> AppNameDesc;
Global<std::int32_t> AppNumQueue;

thread_local std::uint8_t GLOBALREQUEST = 0;
thread_local std::uint8_t GLOBALRESPONSE = 0;
thread_local std::int32_t VCRREQUEST = 0;

namespace {

template <std::size_t N>
std::string Show(const values::CString<N>& v) {
    return fmt::format("'{}'", v.View());
}
template <std::size_t N>
std::string Show(const values::String<N>& v) {
    return fmt::format("'{}'", v.View());
}
// More specialized than the plain T overload, so a Secret is shown through its masked text.
template <std::size_t N>
std::string Show(const Secret<N>& v) {
    return v.DebugText();
}
template <class T>
std::string Show(T v) {
    return fmt::format("{}", static_cast<long long>(v));
}

template <class T>
void Line(std::string& out, std::string_view name, const Global<T>& g) {
    out += fmt::format("GLO.{} = {}\n", name, Show(g.Get()));
}

}  // namespace

std::string DumpGlobals() {
    std::string out;
#define FENTU_DUMP(name, type) Line(out, #name, GLO.name);
    FENTU_LOGIN_GLOBALS(FENTU_DUMP)
#undef FENTU_DUMP
    out += fmt::format("AppNameDesc = {}\n", Show(AppNameDesc.Get()));
    return out;
}

}  // namespace FENTU
