// Tests of the module library's life cycle: load and unload in their order and with their
// effects, INIT and KILL once only (also from racing threads), the file-manager binding of the
// calling thread only, thread attach and detach, the text table's hand-over, the sibling
// libraries' INIT/KILL and window bookkeeping, and the exported-procedure registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "suite/duvek/DUVEK.h"
#include "suite/fentu/ERRORCLASS.h"
#include "suite/fentu/FENTU.h"
#include "suite/fentu/FUZZYCLASS.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/INICLASS.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/TRANSLATORCLASS.h"
#include "suite/korvelanti/KORVELANTI.h"
#include "suite/rights/Rights.h"
#include "suite/tables/Registry.h"
#include "zembralokut/ExportedProcedures.h"
#include "zembralokut/frame/Library.h"
#include "zembralokut/frame/TextTable.h"

namespace ZEMBRALOKUT {
namespace {

using Lines = std::vector<std::string>;

// Filters a trace down to the lines in keep. Order and repetitions survive, so comparing the
// result checks both the sequence and that nothing ran twice.
Lines Only(const Lines& trace, const Lines& keep) {
    Lines out;
    for (const auto& l : trace)
        if (std::find(keep.begin(), keep.end(), l) != keep.end()) out.push_back(l);
    return out;
}

// Runs `body` on a thread of its own and waits for it: a fresh thread has managers nobody bound.
void OnNewThread(const std::function<void()>& body) { std::thread(body).join(); }

// Each sibling's INIT/KILL counts, to compare before and after a step.
struct SiblingCalls {
    // The tests use these counts as differences between two snapshots, because earlier tests in
    // the same process have already raised them. Now and Since fill the fields by position, so the
    // order here must match theirs.
    int duvekInit, korvelantiInit, fentuInit, duvekKill, korvelantiKill, fentuKill;
    static SiblingCalls Now() {
        return {DUVEK::Binding().InitCalls(),      KORVELANTI::Binding().InitCalls(),
                FENTU::Binding().InitCalls(),      DUVEK::Binding().KillCalls(),
                KORVELANTI::Binding().KillCalls(), FENTU::Binding().KillCalls()};
    }
    SiblingCalls Since(const SiblingCalls& before) const {
        return {duvekInit - before.duvekInit,           korvelantiInit - before.korvelantiInit,
                fentuInit - before.fentuInit,           duvekKill - before.duvekKill,
                korvelantiKill - before.korvelantiKill, fentuKill - before.fentuKill};
    }
    // True only if all three siblings moved by exactly n; Inits(0) therefore proves that none was
    // called.
    bool Inits(int n) const { return duvekInit == n && korvelantiInit == n && fentuInit == n; }
    bool Kills(int n) const { return duvekKill == n && korvelantiKill == n && fentuKill == n; }
};

// Loads the library before each test and unloads it afterwards. Tests that need to prepare
// something before the load, or that load repeatedly, use plain TEST and pair the two calls
// themselves.
class LibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Cleared before the load, so the trace starts with the load's own first line.
        ClearLifeCycleTrace();
        LibraryGlobalInit();
    }
    void TearDown() override {
        // Some tests unload the library themselves, and it must not be unloaded a second time.
        if (LibraryLoaded()) LibraryGlobalTerm();
    }
};

// The thread is attached between construction and set-up because LibraryErrors.Init takes that
// thread's error status. The references to the current objects are set only once the settings and
// the reporter have been initialised.
TEST_F(LibraryTest, LoadBuildsAndSetsUpTheServiceObjectsInOrder) {
    const Lines expected{
        "LibraryGlobalInit",
        "construct LibraryTranslator",
        "construct LibraryFuzzy",
        "construct LibraryErrors",
        "construct LibrarySettings",
        "ThreadAttach",
        "LibraryErrors.Init(ThreadErrorStatus)",
        "LibrarySettings.Init(\"zembralokut.INI\", 0, 0)",
        "CurrentSettings := LibrarySettings",
        "CurrentErrors := LibraryErrors",
        "LibraryTranslator.Init",
        "LibraryFuzzy.Init",
        "LibraryFuzzy.SetOption(1, 1)",
        "LibraryFuzzy.SetOption(2, 0)",
        "ds_SetPath(\"\", \"\", \"SEC\", 1, 1, 0)",
        "AppNameDesc := \"trolm\"",
        "ds_SetDefaultFont(\"Ms Sans Serif\", 8, 400, 0, 0, 0, 0, 0)",
    };
    // The whole trace is compared, so an extra, missing or swapped step fails the test.
    EXPECT_EQ(LifeCycleTrace(), expected);

    EXPECT_EQ(CurrentErrors(), &LibraryErrors());
    EXPECT_EQ(&FENTU::CurrentErrors(), &LibraryErrors()) << "FENTU's windows see the same one";
    EXPECT_EQ(CurrentSettings(), &LibrarySettings());
    EXPECT_EQ(LibrarySettings().FileName(), "zembralokut.INI");
    EXPECT_EQ(LibraryFuzzy().GetOption(1), 1);
    EXPECT_EQ(LibraryFuzzy().GetOption(2), 0);
    EXPECT_EQ(FENTU::AppNameDesc.Get().View(), "trolm               ") << "blank-padded to 20";
    // Checked first, since two null pointers would pass the comparison below.
    ASSERT_NE(ThreadErrorStatus(), nullptr);
    EXPECT_EQ(LibraryErrors().LinkedStatus(), ThreadErrorStatus()) << "the loading thread's";
}

TEST(LibraryLoad, SetsTheRightsPathAndFontOverWhatWasThereAndUnloadClosesThem) {
    // Values that differ from the library's own are put in place first, so the checks below can
    // pass only if the load overwrites them.
    rights::ds_SetPath("", "", "OTHER", 0, 0, 0);
    rights::ds_SetDefaultFont("Courier", 12, 700, 0, 0, 0, 0, 0);
    LibraryGlobalInit();
    EXPECT_EQ(rights::TablePrefix(), "SEC");
    EXPECT_EQ(rights::DefaultFont().face, "Ms Sans Serif");
    EXPECT_EQ(rights::DefaultFont().size, 8);
    EXPECT_EQ(rights::DefaultFont().weight, 400);

    // The load has already set SEC, so another prefix is needed here; otherwise SEC after the
    // unload would prove nothing.
    rights::ds_SetPath("", "", "LATER", 0, 0, 0);
    LibraryGlobalTerm();
    EXPECT_EQ(rights::TablePrefix(), "SEC") << "ds_CloseTables forgets the path";
}

TEST(LibraryLoad, KeepsAReporterThatIsAlreadySet) {
    FENTU::ERRORCLASS earlier;
    // Must happen before the load, which sets the reporter only when there is none yet. The
    // settings reference has no such condition.
    FENTU::CurrentErrorsRef().store(&earlier);
    ClearLifeCycleTrace();
    LibraryGlobalInit();
    EXPECT_EQ(CurrentErrors(), &earlier);
    EXPECT_EQ(CurrentSettings(), &LibrarySettings()) << "settings are set unconditionally";
    const Lines trace = LifeCycleTrace();
    EXPECT_NE(std::find(trace.begin(), trace.end(), "CurrentErrors kept"), trace.end());
    LibraryGlobalTerm();
    // The unload clears the reference even though the load did not set it; otherwise it would
    // point to a local object that is about to end.
    EXPECT_EQ(FENTU::CurrentErrorsRef().load(), nullptr);
}

TEST_F(LibraryTest, UnloadClearsBothReferencesBeforeDestroyingAndSparesTheHostsObjects) {
    FENTU::ERRORCLASS hostErrors;
    FENTU::INICLASS hostSettings;
    hostSettings.Init("host.INI");
    // INIT binds the file managers of the thread that calls it. A thread of its own keeps the
    // test's thread unbound for the tests that follow.
    OnNewThread([&] { ZEMBRALOKUT::INIT(&hostErrors, &hostSettings); });
    ClearLifeCycleTrace();
    LibraryGlobalTerm();

    // Both references become null after the Kill steps and before the first destruction, so they
    // never name a destroyed object. The destruction is no plain reversal of the construction: the
    // translator goes before the fuzzy object, as it was also built before it. The thread is
    // detached last.
    const Lines expected{
        "LibraryGlobalTerm",         "ds_CloseTables",          "LibraryFuzzy.Kill",
        "LibraryTranslator.Kill",    "LibrarySettings.Kill",    "CurrentSettings := null",
        "CurrentErrors := null",     "destroy LibrarySettings", "destroy LibraryErrors",
        "destroy LibraryTranslator", "destroy LibraryFuzzy",    "ThreadDetach",
    };
    EXPECT_EQ(LifeCycleTrace(), expected);
    EXPECT_EQ(CurrentErrors(), nullptr);
    EXPECT_EQ(CurrentSettings(), nullptr);
    EXPECT_FALSE(LibraryLoaded());
    EXPECT_EQ(ThreadErrorStatus(), nullptr);
    EXPECT_EQ(hostSettings.FileName(), "host.INI") << "the host's settings file is not killed";
}

TEST_F(LibraryTest, InitWithTwoNullsBindsOnlyTheCallingThreadsManagersToTheLibrarysReporter) {
    // A thread that used its managers before INIT, and keeps them while INIT runs elsewhere.
    std::latch touched(1), initialised(1);
    std::vector<const FENTU::ERRORCLASS*> bystander;
    std::thread other([&] {
        // Asking for a manager is enough to create it on this thread.
        for (auto t : tables::BoundTables()) FENTU::FileManager(t);
        touched.count_down();
        initialised.wait();
        for (auto t : tables::BoundTables()) bystander.push_back(&FENTU::FileManager(t).Errors());
    });
    touched.wait();

    const SiblingCalls before = SiblingCalls::Now();
    std::vector<const FENTU::ERRORCLASS*> caller;
    // INIT and the look at the managers must share one thread, because the binding holds for that
    // thread alone.
    OnNewThread([&] {
        ZEMBRALOKUT::INIT(nullptr, nullptr);
        for (auto t : tables::BoundTables()) caller.push_back(&FENTU::FileManager(t).Errors());
    });
    initialised.count_down();
    other.join();

    // The sizes are asserted first because all_of is true for an empty list.
    ASSERT_EQ(tables::BoundTables().size(), 105u);
    ASSERT_EQ(caller.size(), 105u);
    EXPECT_TRUE(
        std::all_of(caller.begin(), caller.end(), [](auto* e) { return e == &LibraryErrors(); }));
    // These managers existed before INIT and still use the default reporter: a process-wide INIT
    // does not reach into other threads.
    EXPECT_TRUE(std::all_of(bystander.begin(), bystander.end(),
                            [](auto* e) { return e == &FENTU::DefaultErrors(); }));
    EXPECT_EQ(CurrentErrors(), &LibraryErrors());
    EXPECT_EQ(CurrentSettings(), &LibrarySettings());
    EXPECT_TRUE(SiblingCalls::Now().Since(before).Inits(1));
    for (const FENTU::LibraryBinding* b :
         {&DUVEK::Binding(), &KORVELANTI::Binding(), &FENTU::Binding()}) {
        // The siblings are handed the nulls as they came, not the library's own objects that stand
        // in for them here.
        EXPECT_EQ(b->HostErrors(), nullptr);
        EXPECT_EQ(b->HostSettings(), nullptr);
        EXPECT_TRUE(b->Initialised());
    }
    // A thread started after INIT is not bound either.
    OnNewThread(
        [] { EXPECT_EQ(&FENTU::FileManager("INTRANSHDR").Errors(), &FENTU::DefaultErrors()); });
}

TEST_F(LibraryTest, InitAdoptsExactlyTheArgumentsGivenAndHandsThemOnAsReceived) {
    struct Case {
        const char* name;
        bool reporter, settingsFile;
    };
    const Case cases[] = {
        {"reporter only", true, false},
        {"settings only", false, true},
        {"both", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // INIT acts once per load, so each case needs a fresh one. The fixture has already loaded
        // the library, hence the unload comes first.
        LibraryGlobalTerm();
        LibraryGlobalInit();
        FENTU::ERRORCLASS hostErrors;
        FENTU::INICLASS hostSettings;
        FENTU::ERRORCLASS* e = c.reporter ? &hostErrors : nullptr;
        FENTU::INICLASS* s = c.settingsFile ? &hostSettings : nullptr;
        const FENTU::ERRORCLASS* bound = nullptr;
        OnNewThread([&] {
            ZEMBRALOKUT::INIT(e, s);
            bound = &FENTU::FileManager("INTRANSDTL").Errors();
        });
        // An argument that was left out falls back to the library's own object, both for the
        // current reference and for the managers.
        FENTU::ERRORCLASS* expectErrors = e ? e : &LibraryErrors();
        EXPECT_EQ(CurrentErrors(), expectErrors);
        EXPECT_EQ(&FENTU::CurrentErrors(), expectErrors);
        EXPECT_EQ(CurrentSettings(), s ? s : &LibrarySettings());
        EXPECT_EQ(bound, expectErrors);
        for (const FENTU::LibraryBinding* b :
             {&DUVEK::Binding(), &KORVELANTI::Binding(), &FENTU::Binding()}) {
            // Compared with e itself, not with expectErrors: in the settings-only case e is null,
            // and the siblings must see that null.
            EXPECT_EQ(b->HostErrors(), e);
            EXPECT_EQ(b->HostSettings(), s);
        }
        // Only the library's own settings object was given this file name; the host's was never
        // initialised in this test.
        if (!s) {
            EXPECT_EQ(CurrentSettings()->FileName(), "zembralokut.INI");
        }
    }
}

TEST_F(LibraryTest, ASecondInitChangesNothingWhateverItsArguments) {
    OnNewThread([] { ZEMBRALOKUT::INIT(nullptr, nullptr); });
    // Taken after the first INIT, so the differences show the second one alone.
    const SiblingCalls before = SiblingCalls::Now();
    ClearLifeCycleTrace();

    FENTU::ERRORCLASS hostErrors;
    FENTU::INICLASS hostSettings;
    const FENTU::ERRORCLASS* bound = nullptr;
    OnNewThread([&] {
        ZEMBRALOKUT::INIT(&hostErrors, &hostSettings);
        bound = &FENTU::FileManager("INITEM").Errors();
    });
    // Not even a line for the call itself: the second INIT returns before it does any traced work.
    EXPECT_TRUE(LifeCycleTrace().empty());
    EXPECT_TRUE(SiblingCalls::Now().Since(before).Inits(0));
    EXPECT_EQ(CurrentErrors(), &LibraryErrors());
    EXPECT_EQ(CurrentSettings(), &LibrarySettings());
    EXPECT_EQ(bound, &FENTU::DefaultErrors()) << "the second caller's managers stay unbound";
}

TEST(LibraryInit, RacingThreadsInitialiseTheSiblingsOnceInOrder) {
    // The race is repeated so that both threads often arrive inside the same instant.
    for (int round = 0; round < 40; ++round) {
        ClearLifeCycleTrace();
        // A new load in each round resets INIT's once-only flag; without it, only the first round
        // would be a race.
        LibraryGlobalInit();
        const SiblingCalls before = SiblingCalls::Now();
        // Each thread brings its own reporter, so the one adopted shows which thread won.
        FENTU::ERRORCLASS a, b;
        std::latch start(2);
        auto caller = [&](FENTU::ERRORCLASS* e) {
            // Neither thread goes on until both have arrived, which brings their INIT calls as
            // close together as possible.
            start.arrive_and_wait();
            ZEMBRALOKUT::INIT(e, nullptr);
        };
        std::thread t1(caller, &a), t2(caller, &b);
        t1.join();
        t2.join();

        const SiblingCalls calls = SiblingCalls::Now().Since(before);
        EXPECT_TRUE(calls.Inits(1)) << "round " << round;
        // The filter drops the load's own lines. Equality then shows one call to each sibling, in
        // this order, even with two callers.
        EXPECT_EQ(Only(LifeCycleTrace(), {"DUVEK:INIT", "KORVELANTI:INIT", "FENTU:INIT"}),
                  (Lines{"DUVEK:INIT", "KORVELANTI:INIT", "FENTU:INIT"}))
            << "round " << round;
        // The reporter adopted is the winner's, and the siblings got the same one.
        EXPECT_TRUE(CurrentErrors() == &a || CurrentErrors() == &b);
        EXPECT_EQ(DUVEK::Binding().HostErrors(), CurrentErrors());
        // Unloading clears the reference to the winner's reporter before a and b go out of scope.
        LibraryGlobalTerm();
        // Leaves at the first bad round rather than repeating the same failure up to 40 times. It
        // comes after the unload, so the library is not left loaded.
        if (HasFailure()) break;
    }
}

// The same meeting point as in the INIT race: both threads are released together, and each sibling
// may still be shut down only once.
TEST(LibraryKill, RacingThreadsShutTheSiblingsDownOnce) {
    LibraryGlobalInit();
    const SiblingCalls before = SiblingCalls::Now();
    std::latch start(2);
    auto caller = [&] {
        start.arrive_and_wait();
        KILL();
    };
    std::thread t1(caller), t2(caller);
    t1.join();
    t2.join();
    EXPECT_TRUE(SiblingCalls::Now().Since(before).Kills(1));
    LibraryGlobalTerm();
}

TEST_F(LibraryTest, KillBeforeInitShutsDownOnceAndALaterInitStillActs) {
    const SiblingCalls start = SiblingCalls::Now();
    ClearLifeCycleTrace();
    KILL();
    KILL();
    // Two calls leave one "KILL" line, so the second did nothing at all.
    EXPECT_EQ(LifeCycleTrace(), (Lines{"KILL", "DUVEK:KILL", "KORVELANTI:KILL", "FENTU:KILL"}));
    EXPECT_TRUE(SiblingCalls::Now().Since(start).Kills(1));
    EXPECT_EQ(CurrentErrors(), &LibraryErrors()) << "KILL leaves the service objects alone";
    EXPECT_EQ(CurrentSettings(), &LibrarySettings());

    // INIT and KILL have separate flags, so the earlier KILL does not stop this INIT from reaching
    // the siblings.
    OnNewThread([] { ZEMBRALOKUT::INIT(nullptr, nullptr); });
    const SiblingCalls after = SiblingCalls::Now().Since(start);
    EXPECT_TRUE(after.Inits(1));
    EXPECT_TRUE(after.Kills(1));
    KILL();
    // Counted from the start of the test: one shutdown before INIT, and none from the call just
    // made.
    EXPECT_TRUE(SiblingCalls::Now().Since(start).Kills(1)) << "KILL's flag stays set";
    EXPECT_TRUE(FENTU::Binding().Initialised()) << "so the siblings stay initialised";
}

TEST_F(LibraryTest, AReloadClearsBothOnceOnlyFlags) {
    OnNewThread([] { ZEMBRALOKUT::INIT(nullptr, nullptr); });
    // Both flags are now set, so without the reload the calls below would change no count.
    KILL();
    LibraryGlobalTerm();
    LibraryGlobalInit();
    // Taken after the reload, so only the second cycle is counted.
    const SiblingCalls before = SiblingCalls::Now();
    OnNewThread([] { ZEMBRALOKUT::INIT(nullptr, nullptr); });
    KILL();
    const SiblingCalls calls = SiblingCalls::Now().Since(before);
    EXPECT_TRUE(calls.Inits(1));
    EXPECT_TRUE(calls.Kills(1));
}

TEST_F(LibraryTest, InprodtranslatorHandsEveryPairEachTimeItIsCalled) {
    INPRODTRANSLATOR();
    ASSERT_EQ(LibraryTranslator().Count(), 420u);
    // The pairs are appended, not replaced: 420 + 420 = 840. The second copy therefore begins at
    // index 420 and the last pair is at 839.
    INPRODTRANSLATOR();
    ASSERT_EQ(LibraryTranslator().Count(), 840u);
    EXPECT_EQ(LibraryTranslator().PairAt(0).english, "&Cancel Process");
    EXPECT_EQ(LibraryTranslator().PairAt(420).english, "&Cancel Process");
    EXPECT_EQ(LibraryTranslator().PairAt(839).english, "to:");
    EXPECT_EQ(LibraryTranslator().PairAt(839).indonesian, "ke:");
}

TEST_F(LibraryTest, EachThreadGetsItsOwnStatusOnFirstEntryAndLosesItWhenItEnds) {
    FENTU::ERRORSTATUSCLASS* loading = ThreadErrorStatus();
    ClearLifeCycleTrace();
    FENTU::ERRORSTATUSCLASS* first = nullptr;
    FENTU::ERRORSTATUSCLASS* again = nullptr;
    // Starts as a non-null value, so the null expected later can only have been stored by the new
    // thread.
    FENTU::ERRORSTATUSCLASS* before = loading;
    OnNewThread([&] {
        before = ThreadErrorStatus();
        EnterLibrary();
        first = ThreadErrorStatus();
        // A second entry must find the thread already attached. Otherwise it would replace the
        // status that first points to.
        EnterLibrary();
        again = ThreadErrorStatus();
    });
    EXPECT_EQ(before, nullptr) << "not attached before its first entry";
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, loading);
    EXPECT_EQ(again, first) << "a second entry keeps the status";
    // Two entries give one attach. Nothing here asks for the detach; it comes from the thread's
    // end, which OnNewThread waits for.
    EXPECT_EQ(LifeCycleTrace(), (Lines{"ThreadAttach", "ThreadDetach"}));
    EXPECT_EQ(ThreadErrorStatus(), loading);
}

TEST(LibraryThreads, AThreadStillRunningAtUnloadIsNotAttachedToTheNextLoad) {
    LibraryGlobalInit();
    // The latches fix the order: the thread enters, the library unloads, the thread looks, the
    // library loads again, the thread looks again and then enters anew.
    std::latch entered(1), unloaded(1), reloaded(1);
    // Each flag starts as the opposite of what is expected, so one that was never written fails
    // the test.
    bool attachedAfterUnload = true, attachedAfterReload = true, attachesAgain = false;
    std::thread t([&] {
        EnterLibrary();
        entered.count_down();
        unloaded.wait();
        attachedAfterUnload = ThreadErrorStatus() != nullptr;
        reloaded.wait();
        attachedAfterReload = ThreadErrorStatus() != nullptr;
        // After the reload the old attachment does not count, but a new entry attaches this same
        // thread to the new load.
        EnterLibrary();
        attachesAgain = ThreadErrorStatus() != nullptr;
    });
    entered.wait();
    // The other thread is still running and attached at this point, so its attachment must end
    // without its help.
    LibraryGlobalTerm();
    unloaded.count_down();
    LibraryGlobalInit();
    reloaded.count_down();
    t.join();
    LibraryGlobalTerm();
    EXPECT_FALSE(attachedAfterUnload);
    EXPECT_FALSE(attachedAfterReload);
    EXPECT_TRUE(attachesAgain);
}

// ---- Sibling procedures ----------------------------------------------------------------------

TEST(SiblingLibraries, KillForgetsTheHostsObjects) {
    FENTU::ERRORCLASS hostErrors;
    FENTU::INICLASS hostSettings;
    KORVELANTI::INIT(&hostErrors, &hostSettings);
    EXPECT_EQ(&KORVELANTI::Binding().Errors(), &hostErrors);
    EXPECT_EQ(KORVELANTI::Binding().HostSettings(), &hostSettings);
    KORVELANTI::KILL();
    // With no host reporter left, Errors() falls back to the default one instead of giving a null.
    EXPECT_EQ(&KORVELANTI::Binding().Errors(), &FENTU::DefaultErrors());
    EXPECT_EQ(KORVELANTI::Binding().HostSettings(), nullptr);
    EXPECT_FALSE(KORVELANTI::Binding().Initialised());
}

TEST(SiblingLibraries, SetCountWindowCountsOpenEntryWindowsAndNeverGoesBelowZero) {
    while (FENTU::OpenEntryWindows() > 0) FENTU::SETCOUNTWINDOW(0);
    // An argument of 1 counts a window as opened, 0 as closed: 1 + 1 - 1 leaves one open.
    FENTU::SETCOUNTWINDOW(1);
    FENTU::SETCOUNTWINDOW(1);
    FENTU::SETCOUNTWINDOW(0);
    EXPECT_EQ(FENTU::OpenEntryWindows(), 1);
    FENTU::SETCOUNTWINDOW(0);
    // One close more than there were opens; the count stays at 0, so a later open is not cancelled
    // out.
    FENTU::SETCOUNTWINDOW(0);
    EXPECT_EQ(FENTU::OpenEntryWindows(), 0);

    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([] {
            // Eight threads add 1000 each. Any update lost between them would leave the total
            // below 8000.
            for (int k = 0; k < 1000; ++k) FENTU::SETCOUNTWINDOW(1);
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(FENTU::OpenEntryWindows(), 8000);
    while (FENTU::OpenEntryWindows() > 0) FENTU::SETCOUNTWINDOW(0);
}

TEST(SiblingLibraries, MyAccessSecurityKeepsTheSecuredWindowsOpenPerLogin) {
    using FENTU::GLO;
    using W = FENTU::SecuredWindow;
    // Entries that are already there are remembered and left out of the comparison, so the test
    // does not depend on an empty list.
    const auto start = FENTU::OpenSecuredWindows();
    GLO.CURRENTLOGIN = values::String<12>("ADMIN");
    // The first argument is 1 to open and 2 to close; the login is taken from GLO at the moment of
    // the call.
    FENTU::MYACCESSECURITY(1, "TItemConversion");
    FENTU::MYACCESSECURITY(1, "TCostSimulation");
    GLO.CURRENTLOGIN = values::String<12>("CLERK");
    FENTU::MYACCESSECURITY(1, "TItemConversion");
    FENTU::MYACCESSECURITY(2, "TCostSimulation");  // CLERK has none open: nothing changes
    GLO.CURRENTLOGIN = values::String<12>("ADMIN");
    FENTU::MYACCESSECURITY(2, "TItemConversion");

    auto now = FENTU::OpenSecuredWindows();
    // New entries are added at the end, so cutting off as many as there were at the start leaves
    // those of this test.
    now.erase(now.begin(), now.begin() + static_cast<std::ptrdiff_t>(start.size()));
    // ADMIN's close removed only ADMIN's conversion. CLERK's window of the same name stays, and
    // the remaining entries keep the order of their opening.
    EXPECT_EQ(now, (std::vector<W>{{"ADMIN", "TCostSimulation"}, {"CLERK", "TItemConversion"}}));

    FENTU::MYACCESSECURITY(2, "TCostSimulation");
    GLO.CURRENTLOGIN = values::String<12>("CLERK");
    FENTU::MYACCESSECURITY(2, "TItemConversion");
    EXPECT_EQ(FENTU::OpenSecuredWindows(), start);
    GLO.CURRENTLOGIN = values::String<12>("");
}

// ---- Exported procedures ---------------------------------------------------------------------

struct Called {
    int entered = 0;
    int calls = 0;
    // Starts at -1, so "never called" differs from 0, which would mean "called before the thread
    // entered".
    int enteredAtCall = -1;
    std::int32_t number = 0;
    std::string text;
    values::Decimal real;
    values::Date day;
} called;

void Enter() { ++called.entered; }
void Sample(std::int32_t number, std::string_view text, const values::Decimal& real,
            values::Date day) {
    ++called.calls;
    // Copies the entry count at the moment of the call: 1 shows that Enter had run by then, which
    // the final count alone could not show.
    called.enteredAtCall = called.entered;
    called.number = number;
    called.text = std::string(text);
    called.real = real;
    called.day = day;
}

TEST(ExportedProcedures, ArgumentsAreConvertedToTheParameterTypesBeforeTheCall) {
    called = {};
    // The arity and the conversions follow from Sample's parameter types: four parameters, each
    // given as text.
    const ExportedProcedure p = Export<&Sample, &Enter>("Sample", "N TEXT REAL DATE");
    EXPECT_EQ(p.arity, 4u);
    // The number has 18 significant digits, more than a double can hold reliably, so a detour
    // through floating point would show. The blank after S1 must also survive.
    p.Call({"-42", "S1 ", "12345678901234.5678", "2026-03-01"});
    EXPECT_EQ(called.calls, 1);
    EXPECT_EQ(called.enteredAtCall, 1) << "the thread enters before the call";
    EXPECT_EQ(called.number, -42);
    EXPECT_EQ(called.text, "S1 ");
    EXPECT_EQ(called.real, values::Decimal::Parse("12345678901234.5678"))
        << "a real keeps every digit it was given";
    EXPECT_EQ(called.day, values::Date::FromYmd(2026, 3, 1));
}

void NoParameters() { ++called.calls; }

TEST(ExportedProcedures, MostWindowsTakeNoArgumentsAndRefuseAny) {
    called = {};
    // Exported without an entry function, unlike the procedure above.
    const ExportedProcedure p = Export<&NoParameters>("TWindow");
    EXPECT_EQ(p.arity, 0u);
    p.Call({});
    EXPECT_EQ(called.calls, 1);
    EXPECT_THROW(
        {
            try {
                p.Call({"1"});
            } catch (const std::invalid_argument& e) {
                // The inner catch checks the wording and throws again, so the outer macro can
                // check the type.
                EXPECT_STREQ(e.what(), "TWindow takes 0 argument(s), 1 given");
                throw;
            }
        },
        std::invalid_argument);
    EXPECT_EQ(called.calls, 1);
}

TEST(ExportedProcedures, BadArgumentsAreRefusedBeforeAnythingRuns) {
    const ExportedProcedure p = Export<&Sample, &Enter>("Sample");
    // The count is checked before any conversion, and positions in the messages start at 1.
    // 99999999999 consists of digits only but exceeds 32 bits, so it is refused like a malformed
    // number. A comma is refused both as a decimal sign and as a thousands separator.
    const std::vector<std::pair<ProcedureArguments, std::string>> cases{
        {{"1", "a", "2"}, "Sample takes 4 argument(s), 3 given"},
        {{"1", "a", "2", "2026-01-01", "x"}, "Sample takes 4 argument(s), 5 given"},
        {{"12x", "a", "2", "2026-01-01"}, "argument 1 \"12x\" is not a whole number"},
        {{"99999999999", "a", "2", "2026-01-01"}, "argument 1 \"99999999999\" is not a whole"},
        {{"", "a", "2", "2026-01-01"}, "argument 1 \"\" is not a whole number"},
        {{"1", "a", "2,5", "2026-01-01"}, "argument 3 \"2,5\" is not a number"},
        {{"1", "a", "2,500", "2026-01-01"}, "argument 3 \"2,500\" is not a number"},
        {{"1", "a", "1e3", "2026-01-01"}, "argument 3 \"1e3\" is not a number"},
        {{"1", "a", "2", "1.3.2026"}, "argument 4 \"1.3.2026\" is not a date"},
    };
    for (const auto& [args, message] : cases) {
        // Reset for each case, so a call let through earlier cannot colour the next one's counts.
        called = {};
        try {
            p.Call(args);
            // Reached only when the bad arguments did not throw.
            ADD_FAILURE() << "accepted: " << message;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
        EXPECT_EQ(called.calls, 0);
        // All arguments are converted before the entry function runs, so a refused call does not
        // even make the thread enter.
        EXPECT_EQ(called.entered, 0);
    }
}

TEST(ExportedProcedures, EveryNameIsFoundWhateverItsCaseAndNoNameIsTwice) {
    const auto& all = ExportedProcedures();
    for (const ExportedProcedure& p : all) {
        std::string lower(p.name);
        // The cast matters because tolower is undefined for negative values, which a plain char
        // can hold.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Comparing addresses also checks uniqueness: if two entries shared a name, the search
        // would return the same one for both and the other would fail here.
        EXPECT_EQ(FindExportedProcedure(lower), &p) << p.name;
    }
    EXPECT_EQ(FindExportedProcedure("NoSuchWindow"), nullptr);
    EXPECT_EQ(FindExportedProcedure(""), nullptr);
}

}  // namespace
}  // namespace ZEMBRALOKUT
