// Loading and unloading the module library and finding its entry points.
#include "host/ModuleLibrary.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

#include "host/Setup.h"

namespace host {
namespace {

// Loads the module's shared library, looks up its entry points by name and keeps them as function
// pointers that the class's methods call through. Those pointers lead into the loaded library, so
// they may be used only until Unload. RunCommand shows the order: Init first, Kill before Unload.
template <class F>
F EntryPoint(void* handle, const char* name) {
    void* p = dlsym(handle, name);
    if (!p) throw std::runtime_error(std::string("The module library has no entry point ") + name);
    return reinterpret_cast<F>(p);
}

}  // namespace

std::filesystem::path ModuleLibrary::BesideProgram() {
    return ProgramFolder() / "libZEMBRALOKUT.so";
}

ModuleLibrary::ModuleLibrary(const std::filesystem::path& file) {
    // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a run; RTLD_LOCAL
    // keeps the module's symbols from serving libraries loaded later.
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        throw std::runtime_error("The module library cannot be loaded: " +
                                 std::string(why ? why : file.string()));
    }
    try {
        init_ = EntryPoint<void (*)(void*, void*)>(handle_, "ZEMBRALOKUT_INIT");
        kill_ = EntryPoint<void (*)()>(handle_, "ZEMBRALOKUT_KILL");
        translator_ = EntryPoint<void (*)()>(handle_, "INPRODTRANSLATOR");
        procedure_ = EntryPoint<const void* (*)(const char*)>(handle_, "ZEMBRALOKUT_Procedure");
        setValue_ =
            EntryPoint<const char* (*)(const char*, const char*)>(handle_, "ZEMBRALOKUT_SetValue");
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the handle must
        // be closed here.
        Unload();
        throw;
    }
}

ModuleLibrary::~ModuleLibrary() { Unload(); }

void ModuleLibrary::Unload() {
    // The cleared handle makes a second call harmless, as when the destructor follows an explicit
    // Unload.
    if (!handle_) return;
    dlclose(handle_);
    handle_ = nullptr;
}

const ZEMBRALOKUT::ExportedProcedure* ModuleLibrary::Procedure(std::string_view name) const {
    // A string_view need not end in a null character, which the C entry point needs.
    const std::string n(name);
    return static_cast<const ZEMBRALOKUT::ExportedProcedure*>(procedure_(n.c_str()));
}

void ModuleLibrary::SetValue(std::string_view name, std::string_view text) const {
    const std::string n(name), t(text);
    if (const char* why = setValue_(n.c_str(), t.c_str())) throw std::invalid_argument(why);
}

}  // namespace host
