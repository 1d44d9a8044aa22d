// The library's load, unload, thread attach and detach, INIT, KILL and INPRODTRANSLATOR, step by
// step in the order the suite relies on, each step written to the life-cycle trace.
//
// The service objects are held through plain pointers, not objects with destructors: the loader
// may run the unload after the process's static destructors have started, and nothing may be
// destroyed before LibraryGlobalTerm says so. For the same reason a thread's attachment is a
// trivially destructible thread_local plus a pthread key whose destructor detaches the thread: a
// thread_local with a destructor would keep the shared library from unloading at dlclose.
#include "zembralokut/frame/Library.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <mutex>

#include "suite/duvek/DUVEK.h"
#include "suite/fentu/ERRORCLASS.h"
#include "suite/fentu/FENTU.h"
#include "suite/fentu/FUZZYCLASS.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/INICLASS.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/TRANSLATORCLASS.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/korvelanti/KORVELANTI.h"
#include "suite/rights/Rights.h"
#include "suite/tables/Registry.h"
#include "zembralokut/frame/TextTable.h"

namespace ZEMBRALOKUT {
namespace {

FENTU::TRANSLATORCLASS* translator = nullptr;
FENTU::FUZZYCLASS* fuzzy = nullptr;
FENTU::ERRORCLASS* errors = nullptr;
FENTU::INICLASS* settings = nullptr;

std::atomic<FENTU::INICLASS*> currentSettings{nullptr};

std::atomic<bool> initDone{false};
std::atomic<bool> killDone{false};

// Threads. `load` numbers the loads of the library; a slot of an earlier load is not attached.
struct ThreadSlot {
    FENTU::ERRORSTATUSCLASS* status = nullptr;
    unsigned load = 0;
};
thread_local ThreadSlot slot;
std::atomic<unsigned> currentLoad{0};
std::atomic<bool> loaded{false};
pthread_key_t exitKey;

// Every attached thread's status, so that unload frees those of threads still running.
std::mutex attachedMutex;
std::vector<FENTU::ERRORSTATUSCLASS*>* attached = nullptr;

std::mutex traceMutex;
std::vector<std::string>* trace = nullptr;

void Trace(std::string line) {
    std::lock_guard lock(traceMutex);
    if (!trace) trace = new std::vector<std::string>;
    trace->push_back(std::move(line));
}

bool AttachedHere() { return slot.status && slot.load == currentLoad.load() && loaded.load(); }

void DetachAtThreadExit(void*) { ThreadDetach(); }

void LibrarySetup() {
    errors->Init(ThreadErrorStatus());
    Trace("LibraryErrors.Init(ThreadErrorStatus)");
    settings->Init("zembralokut.INI", 0, 0);
    Trace("LibrarySettings.Init(\"zembralokut.INI\", 0, 0)");
    currentSettings.store(settings);
    Trace("CurrentSettings := LibrarySettings");
    FENTU::ERRORCLASS* none = nullptr;
    // A reporter that is already set (another library's, the host's) stays.
    if (FENTU::CurrentErrorsRef().compare_exchange_strong(none, errors))
        Trace("CurrentErrors := LibraryErrors");
    else
        Trace("CurrentErrors kept");
    translator->Init();
    Trace("LibraryTranslator.Init");
    // Every window of the library takes this translator for its texts.
    FENTU::WindowTranslatorRef().store(translator);
    fuzzy->Init();
    Trace("LibraryFuzzy.Init");
    fuzzy->SetOption(FENTU::FUZZYCLASS::IgnoreCase, 1);
    Trace("LibraryFuzzy.SetOption(1, 1)");
    fuzzy->SetOption(FENTU::FUZZYCLASS::WordOrder, 0);
    Trace("LibraryFuzzy.SetOption(2, 0)");
    rights::ds_SetPath("", "", "SEC", 1, 1, 0);
    Trace("ds_SetPath(\"\", \"\", \"SEC\", 1, 1, 0)");
    FENTU::AppNameDesc = values::String<20>("trolm");
    Trace("AppNameDesc := \"trolm\"");
    rights::ds_SetDefaultFont("Ms Sans Serif", 8, 400, 0, 0, 0, 0, 0);
    Trace("ds_SetDefaultFont(\"Ms Sans Serif\", 8, 400, 0, 0, 0, 0, 0)");
}

void LibraryTeardown() {
    rights::ds_CloseTables();
    Trace("ds_CloseTables");
    fuzzy->Kill();
    Trace("LibraryFuzzy.Kill");
    FENTU::WindowTranslatorRef().store(nullptr);
    translator->Kill();
    Trace("LibraryTranslator.Kill");
    settings->Kill();
    Trace("LibrarySettings.Kill");
    // Cleared before anything is destroyed, so no window still running can reach a dead object.
    currentSettings.store(nullptr);
    Trace("CurrentSettings := null");
    FENTU::CurrentErrorsRef().store(nullptr);
    Trace("CurrentErrors := null");
}

}  // namespace

FENTU::TRANSLATORCLASS& LibraryTranslator() {
    assert(translator && "the library is loaded");
    return *translator;
}
FENTU::FUZZYCLASS& LibraryFuzzy() {
    assert(fuzzy && "the library is loaded");
    return *fuzzy;
}
FENTU::ERRORCLASS& LibraryErrors() {
    assert(errors && "the library is loaded");
    return *errors;
}
FENTU::INICLASS& LibrarySettings() {
    assert(settings && "the library is loaded");
    return *settings;
}
bool LibraryLoaded() { return loaded.load(); }

FENTU::ERRORCLASS* CurrentErrors() { return FENTU::CurrentErrorsRef().load(); }
FENTU::INICLASS* CurrentSettings() { return currentSettings.load(); }

FENTU::ERRORSTATUSCLASS* ThreadErrorStatus() { return AttachedHere() ? slot.status : nullptr; }

void LibraryGlobalInit() {
    assert(!loaded.load() && "loaded once until unloaded");
    pthread_key_create(&exitKey, &DetachAtThreadExit);
    attached = new std::vector<FENTU::ERRORSTATUSCLASS*>;
    ++currentLoad;
    initDone.store(false);
    killDone.store(false);
    Trace("LibraryGlobalInit");

    translator = new FENTU::TRANSLATORCLASS;
    Trace("construct LibraryTranslator");
    fuzzy = new FENTU::FUZZYCLASS;
    Trace("construct LibraryFuzzy");
    errors = new FENTU::ERRORCLASS;
    Trace("construct LibraryErrors");
    settings = new FENTU::INICLASS;
    Trace("construct LibrarySettings");
    loaded.store(true);

    // The loading thread's status exists before the reporter is initialised with it.
    ThreadAttach();
    LibrarySetup();
}

void LibraryGlobalTerm() {
    assert(loaded.load() && "unloaded once per load");
    Trace("LibraryGlobalTerm");
    LibraryTeardown();
    // The host's reporter and settings file are the host's: neither killed nor destroyed here.
    delete settings;
    settings = nullptr;
    Trace("destroy LibrarySettings");
    delete errors;
    errors = nullptr;
    Trace("destroy LibraryErrors");
    delete translator;
    translator = nullptr;
    Trace("destroy LibraryTranslator");
    delete fuzzy;
    fuzzy = nullptr;
    Trace("destroy LibraryFuzzy");

    ThreadDetach();
    loaded.store(false);
    {
        // Threads still running keep no status of a library that is gone.
        std::lock_guard lock(attachedMutex);
        for (FENTU::ERRORSTATUSCLASS* s : *attached) delete s;
        delete attached;
        attached = nullptr;
    }
    pthread_key_delete(exitKey);
}

void ThreadAttach() {
    assert(loaded.load() && "threads attach to a loaded library");
    if (AttachedHere()) return;
    auto* status = new FENTU::ERRORSTATUSCLASS;
    {
        std::lock_guard lock(attachedMutex);
        attached->push_back(status);
    }
    slot = ThreadSlot{status, currentLoad.load()};
    pthread_setspecific(exitKey, &slot);
    Trace("ThreadAttach");
}

void ThreadDetach() {
    if (!AttachedHere()) return;
    pthread_setspecific(exitKey, nullptr);
    {
        std::lock_guard lock(attachedMutex);
        std::erase(*attached, slot.status);
    }
    delete slot.status;
    slot = ThreadSlot{};
    Trace("ThreadDetach");
}

void EnterLibrary() {
    if (!AttachedHere()) ThreadAttach();
}

void INIT(FENTU::ERRORCLASS* hostErrors, FENTU::INICLASS* hostSettings) {
    assert(loaded.load() && "INIT after load");
    if (initDone.exchange(true)) return;
    Trace(std::string("INIT(") + (hostErrors ? "errors" : "null") + ", " +
          (hostSettings ? "settings" : "null") + ")");
    if (hostErrors) {
        FENTU::CurrentErrorsRef().store(hostErrors);
        Trace("CurrentErrors := host's");
    }
    if (hostSettings) {
        currentSettings.store(hostSettings);
        Trace("CurrentSettings := host's");
    }
    FENTU::ERRORCLASS* current = FENTU::CurrentErrorsRef().load();
    for (std::string_view table : tables::BoundTables())
        FENTU::FileManager(table).SetErrors(current);
    Trace("bind " + std::to_string(tables::BoundTables().size()) + " file managers");
    DUVEK::INIT(hostErrors, hostSettings);
    Trace("DUVEK:INIT");
    KORVELANTI::INIT(hostErrors, hostSettings);
    Trace("KORVELANTI:INIT");
    FENTU::INIT(hostErrors, hostSettings);
    Trace("FENTU:INIT");
}

void KILL() {
    if (killDone.exchange(true)) return;
    Trace("KILL");
    DUVEK::KILL();
    Trace("DUVEK:KILL");
    KORVELANTI::KILL();
    Trace("KORVELANTI:KILL");
    FENTU::KILL();
    Trace("FENTU:KILL");
}

void INPRODTRANSLATOR() {
    HandTextTableTo(LibraryTranslator());
    Trace("INPRODTRANSLATOR");
}

std::vector<std::string> LifeCycleTrace() {
    std::lock_guard lock(traceMutex);
    return trace ? *trace : std::vector<std::string>{};
}

void ClearLifeCycleTrace() {
    std::lock_guard lock(traceMutex);
    if (trace) trace->clear();
}

}  // namespace ZEMBRALOKUT
