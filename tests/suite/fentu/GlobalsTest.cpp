// FENTU's globals: the password never appears in a dump or a stream, process-wide values are
// never torn by concurrent writers, and the request and response globals belong to one thread.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <string>
#include <thread>

#include "suite/fentu/Globals.h"

namespace FENTU {
namespace {

// Settles password secrecy partly at compile time: the concept asks whether a stream insertion
// compiles, so the build stops if Secret<20> gains one or becomes formattable. The tests then
// assign real globals and read them back through DumpGlobals, Get or a second thread. Since GLO
// and the request pair outlive a test, the tests that set them blank them again at the end.
template <class T>
concept Streamable = requires(std::ostream& os, const T& v) {
    os << v;
};

static_assert(!Streamable<Secret<20>>, "a password has no stream operator");
static_assert(!fmt::is_formattable<Secret<20>>::value, "a password cannot be formatted");

TEST(Globals, DumpShowsTheLoginContextButNeverThePassword) {
    GLO.CURRENTLOGIN = "ANNA";
    GLO.UID = "report";
    GLO.PWD = "s3cr3t-Pa55";
    AppNameDesc = "trolm";
    const std::string dump = DumpGlobals();
    EXPECT_NE(dump.find("GLO.CURRENTLOGIN = 'ANNA        '"), std::string::npos) << dump;
    EXPECT_NE(dump.find("GLO.UID = 'report"), std::string::npos);
    EXPECT_NE(dump.find("GLO.PWD = <redacted>"), std::string::npos);
    EXPECT_EQ(dump.find("s3cr3t"), std::string::npos) << dump;
    EXPECT_NE(dump.find("AppNameDesc = 'trolm               '"), std::string::npos);
    EXPECT_EQ(GLO.PWD.Get().Reveal(), "s3cr3t-Pa55") << "the report logon still receives it";

    GLO.PWD = "";
    EXPECT_NE(DumpGlobals().find("GLO.PWD = <empty>"), std::string::npos);
    GLO.CURRENTLOGIN = "";
    GLO.UID = "";
}

TEST(Globals, ConcurrentWritersNeverLeaveAHalfWrittenValue) {
    Global<values::CString<31>> value;
    // Each string repeats one letter, so a value mixed from both writes equals neither.
    const std::string a(30, 'a'), b(30, 'b');
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::thread writerA([&] {
        while (!stop) value = a;
    });
    std::thread writerB([&] {
        while (!stop) value = b;
    });
    for (int i = 0; i < 20000; ++i) {
        auto v = value.Get();
        // Empty is accepted because the reader may run before either writer has stored anything.
        if (v.View() != a && v.View() != b && !v.Empty()) ++torn;
    }
    // Must come before the joins, as both writers loop until they see it.
    stop = true;
    writerA.join();
    writerB.join();
    EXPECT_EQ(torn, 0);
}

TEST(Globals, RequestAndResponseBelongToTheCallingThread) {
    GLOBALREQUEST = ChangeRecord;
    GLOBALRESPONSE = RequestCompleted;
    int otherRequest = -1, otherResponse = -1;
    std::thread([&] {
        otherRequest = GLOBALREQUEST;
        otherResponse = GLOBALRESPONSE;
        GLOBALREQUEST = InsertRecord;
    }).join();
    // Zero rather than the initial -1 proves the thread ran and found its own unset copies.
    EXPECT_EQ(otherRequest, 0);
    EXPECT_EQ(otherResponse, 0);
    EXPECT_EQ(GLOBALREQUEST, ChangeRecord);
    GLOBALREQUEST = 0;
    GLOBALRESPONSE = 0;
}

}  // namespace
}  // namespace FENTU
