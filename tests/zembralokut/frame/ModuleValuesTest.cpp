// The module's hand-over values: their values at load, which are shared by all threads and
// which belong to one thread, and the drawing of a bill-of-materials run key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "suite/fentu/TestDatabase.h"
#include "zembralokut/frame/ModuleValues.h"

namespace ZEMBRALOKUT {
namespace {

// Must not follow a test that sets these: no test of this program writes them for good.
TEST(ModuleValues, ALookupBeforeAnyHeaderSeesAssembleAndNoItem) {
    // The hand-overs are process-wide and other tests of this program set them: look at them in
    // a fresh run of the program ("threadsafe" re-executes it for this test alone).
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool initial = INGlo.ConvertType.Get() == 1 && INGlo.ItemID.Get().Empty() &&
                                 LastLocationID.Get().Empty() && LookupEntityID.Get().Empty() &&
                                 INGlo.BOMRunKey.Get() == 0 && ResultRowStored.Get() == 0;
            std::exit(initial ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ModuleValues, HandOversAreSharedButRunKeyAndResultFlagArePerThread) {
    LastLocationID = "LOC-A";
    INGlo.BOMRunKey = 4711;
    ResultRowStored = 1;
    std::string seenLocation;
    std::int32_t seenKey = -1;
    std::int16_t seenFlag = -1;
    std::thread([&] {
        seenLocation = LastLocationID.Get().Str();
        seenKey = INGlo.BOMRunKey;
        seenFlag = INGlo.CountResultStored;
        INGlo.BOMRunKey = 99;
    }).join();
    EXPECT_EQ(seenLocation, "LOC-A");
    EXPECT_EQ(seenKey, 0) << "another user's explosion must not read this run's rows";
    EXPECT_EQ(seenFlag, 0);
    EXPECT_EQ(INGlo.BOMRunKey.Get(), 4711);
    EXPECT_EQ(INGlo.CountResultStored.Get(), 1) << "ResultRowStored names the same flag";
    LastLocationID = "";
    INGlo.BOMRunKey = 0;
    ResultRowStored = 0;
}

TEST(ModuleValues, ARunKeyIsDrawnAgainWhileRowsOfItExist) {
    testing_db::TestDatabase db({"BOMLIST"});
    db.Conn().Execute("insert into BOMList (ItemID, SessionID) values ('C1', 17), ('C2', 23)");
    std::vector<std::int32_t> candidates{17, 23, 17, 42}, offered;
    std::size_t next = 0;
    auto key = DrawBOMRunKey([&] {
        offered.push_back(candidates[next]);
        return candidates[next++];
    });
    EXPECT_EQ(key, 42);
    EXPECT_EQ(offered.size(), 4u);
    EXPECT_EQ(INGlo.BOMRunKey.Get(), 42);

    for (int i = 0; i < 20; ++i) {
        auto drawn = DrawBOMRunKey();
        EXPECT_GE(drawn, 1);
        EXPECT_LE(drawn, 900000000);
        EXPECT_NE(drawn, 17);
    }
    INGlo.BOMRunKey = 0;
}

}  // namespace
}  // namespace ZEMBRALOKUT
