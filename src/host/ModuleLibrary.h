// The module library as the host loads it: dlopen of libZEMBRALOKUT.so from the program's folder,
// its entry points found by name, and dlclose. What the entry points do is the module's.
#pragma once

#include <filesystem>
#include <string_view>

namespace ZEMBRALOKUT {
struct ExportedProcedure;
}

namespace host {

class ModuleLibrary {
  public:
    // Loading runs the library's own set-up. Throws std::runtime_error with the loader's message
    // when the file or an entry point is missing.
    explicit ModuleLibrary(const std::filesystem::path& file);
    ~ModuleLibrary();  // unloads, if Unload did not
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    static std::filesystem::path BesideProgram();  // <program folder>/libZEMBRALOKUT.so

    void Init(void* errors, void* settings) { init_(errors, settings); }
    void Kill() { kill_(); }
    void InProdTranslator() { translator_(); }
    // Null when the module exports no procedure of that name.
    const ZEMBRALOKUT::ExportedProcedure* Procedure(std::string_view name) const;
    // Sets a module hand-over value ("INGlo:ItemID", "LookupEntityID", ...) from text; throws
    // std::invalid_argument with the module's reason when it is no such value or the text does
    // not fit.
    void SetValue(std::string_view name, std::string_view text) const;

    void Unload();

  private:
    void* handle_ = nullptr;
    void (*init_)(void*, void*) = nullptr;
    void (*kill_)() = nullptr;
    void (*translator_)() = nullptr;
    const void* (*procedure_)(const char*) = nullptr;
    const char* (*setValue_)(const char*, const char*) = nullptr;
};

}  // namespace host
