// The module library's life cycle: its four service objects, the current error reporter and
// settings file, the per-thread error status, load and unload, thread attach and detach, and the
// host's entry points INIT, KILL and INPRODTRANSLATOR. Wiring these to the platform's loader is
// LibraryHooks.cpp's; the text table itself is TextTable.h's.
#pragma once

#include <string>
#include <vector>

namespace FENTU {
class ERRORCLASS;
class ERRORSTATUSCLASS;
class FUZZYCLASS;
class INICLASS;
class TRANSLATORCLASS;
}  // namespace FENTU

namespace ZEMBRALOKUT {

// The library's own service objects. Each exists from LibraryGlobalInit to LibraryGlobalTerm and
// is shared by all threads; using one outside that span is a programmer error.
FENTU::TRANSLATORCLASS& LibraryTranslator();
FENTU::FUZZYCLASS& LibraryFuzzy();
FENTU::ERRORCLASS& LibraryErrors();
FENTU::INICLASS& LibrarySettings();  // "zembralokut.INI"
bool LibraryLoaded();

// The error reporter every window of the module reports to (FENTU::CurrentErrorsRef(), so FENTU's
// window classes see the same one) and the settings file every list object receives: the
// library's own unless the host handed its own to INIT. Null before load and after unload.
FENTU::ERRORCLASS* CurrentErrors();
FENTU::INICLASS* CurrentSettings();

// The calling thread's error status; null while the thread is not attached.
FENTU::ERRORSTATUSCLASS* ThreadErrorStatus();

// Run by the loader: load on the loading thread (which is attached before the set-up) and
// unload, which also lets go of every thread's error status. A later load starts afresh, with
// both once-only flags clear.
void LibraryGlobalInit();
void LibraryGlobalTerm();
// A thread gets its error status when it attaches and loses it when it detaches; attaching twice
// or detaching a thread that is not attached does nothing.
void ThreadAttach();
void ThreadDetach();
// Every entry point calls this first: the calling thread attaches on its first entry and
// detaches when it ends.
void EnterLibrary();

// ZEMBRALOKUT:INIT. Acts on its first call only (also when two threads call at once): adopts the
// non-null arguments as current reporter and settings file, binds the calling thread's file
// managers of the 105 bound tables to the current reporter, and initialises DUVEK, KORVELANTI
// and FENTU with the arguments as received. The host keeps ownership of both objects.
void INIT(FENTU::ERRORCLASS* errors, FENTU::INICLASS* settings);
// ZEMBRALOKUT:KILL. Acts on its first call only: shuts DUVEK, KORVELANTI and FENTU down. Its flag
// is independent of INIT's.
void KILL();
// Hands the text table to LibraryTranslator; each call hands all pairs again.
void INPRODTRANSLATOR();

// What the life cycle did, one line per step, in order ("ds_SetPath(\"\", \"\", \"SEC\", 1, 1,
// 0)", "DUVEK:INIT", ...), for tests and diagnostics. Kept per process until cleared.
std::vector<std::string> LifeCycleTrace();
void ClearLifeCycleTrace();

}  // namespace ZEMBRALOKUT
