// The shared library's face to the loader and the host: load and unload run the life cycle, and
// the entry points the host finds with dlsym attach the calling thread before they act. Built
// only into libZEMBRALOKUT.so; the life cycle itself is frame/Library.cpp's.
#include <cstdio>
#include <exception>
#include <string>

#include "zembralokut/ExportedProcedures.h"
#include "zembralokut/frame/Library.h"
#include "zembralokut/frame/ModuleValues.h"

namespace {

// A failure here would otherwise escape the loader and end the host's process without a word.
template <class F>
void Guarded(const char* step, F&& body) noexcept {
    try {
        body();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ZEMBRALOKUT: %s failed: %s\n", step, e.what());
    } catch (...) {
        std::fprintf(stderr, "ZEMBRALOKUT: %s failed\n", step);
    }
}

// Load and unload as the construction and destruction of one static object of this library. Its
// destruction is registered with the C++ runtime under this library, so it runs at dlclose when
// the library is really unloaded, and otherwise at exit before the objects of the runtime that
// existed when it was loaded (a destructor-attribute function would run only after all of them,
// and this library stays mapped until exit whenever the toolchain marks it not deletable).
struct Lifetime {
    Lifetime() {
        Guarded("load", [] { ZEMBRALOKUT::LibraryGlobalInit(); });
    }
    ~Lifetime() {
        Guarded("unload", [] { ZEMBRALOKUT::LibraryGlobalTerm(); });
    }
};
const Lifetime lifetime;

}  // namespace

extern "C" {

// ZEMBRALOKUT:INIT: `errors` is a FENTU::ERRORCLASS*, `settings` a FENTU::INICLASS*, either null.
__attribute__((visibility("default"))) void ZEMBRALOKUT_INIT(void* errors, void* settings) {
    ZEMBRALOKUT::EnterLibrary();
    ZEMBRALOKUT::INIT(static_cast<FENTU::ERRORCLASS*>(errors),
                      static_cast<FENTU::INICLASS*>(settings));
}

__attribute__((visibility("default"))) void ZEMBRALOKUT_KILL() {
    ZEMBRALOKUT::EnterLibrary();
    ZEMBRALOKUT::KILL();
}

__attribute__((visibility("default"))) void INPRODTRANSLATOR() {
    ZEMBRALOKUT::EnterLibrary();
    ZEMBRALOKUT::INPRODTRANSLATOR();
}

// The registry row of an exported procedure (a const ZEMBRALOKUT::ExportedProcedure*), null for
// a name the module does not export. Its Call attaches the calling thread too.
__attribute__((visibility("default"))) const void* ZEMBRALOKUT_Procedure(const char* name) {
    ZEMBRALOKUT::EnterLibrary();
    return name ? ZEMBRALOKUT::FindExportedProcedure(name) : nullptr;
}

// Sets a module hand-over value by name (ZEMBRALOKUT::SetModuleValue): null when set, otherwise
// why not, in a text that stays valid until the thread's next call.
__attribute__((visibility("default"))) const char* ZEMBRALOKUT_SetValue(const char* name,
                                                                        const char* text) {
    thread_local std::string why;
    ZEMBRALOKUT::EnterLibrary();
    try {
        if (ZEMBRALOKUT::SetModuleValue(name ? name : "", text ? text : "")) return nullptr;
        why = std::string("no module value ") + (name ? name : "");
    } catch (const std::exception& e) {
        why = e.what();
    }
    return why.c_str();
}

}  // extern "C"
