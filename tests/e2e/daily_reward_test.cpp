// End-to-end runs of the day's gift in the home scene: nothing on the very first start (the
// day is only recorded), the pop-up on a later day, and collecting it by its button or by the
// back key, which stores the day so it does not come back until tomorrow.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

int Today() {
    using namespace std::chrono;
    return int(duration_cast<hours>(system_clock::now().time_since_epoch()).count() / 24);
}

// a player who last collected a gift yesterday
void CollectedYesterday(const TempDir& dir) {
    std::ofstream(dir.File("settings.json")) << R"({"version": 1, "ints": {"lastDailyReward": )"
                                             << Today() - 1 << R"(}, "floats": {}, "strings": {}})";
}

bool Shown(const json& dump, const std::string& path) {
    const json* o = Find(dump, path);
    return o && o->value("active", false);
}

const char* const kGift = "Canvas/PopUps/DailyReward";

TEST(E2eDailyReward, TheFirstStartOnlyRecordsTheDay) {
    TempDir dir;
    RunResult r = RunGame(dir, {.seconds = 3, .dataDir = dir.Path()});
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
    EXPECT_FALSE(Shown(r.dump, kGift));
    EXPECT_EQ(r.SettingsFile()["ints"]["lastDailyReward"], Today());
}

TEST(E2eDailyReward, ALaterDayShowsTheGiftUntilItIsCollected) {
    struct Case {
        const char* name;
        const char* input;
    } cases[] = {
        {"by its button",
         "2.5 tap @Canvas/PopUps/DailyReward/AnimationHolder/Body/ContentHolder/ButtonCollect\n"},
        {"by the back key", "2.5 back\n"},
    };
    for (auto& c : cases) {
        TempDir open;
        CollectedYesterday(open);
        RunResult shown = RunGame(open, {.seconds = 2.4, .dataDir = open.Path()});
        ASSERT_EQ(shown.exitCode, 0) << shown.log;
        EXPECT_TRUE(Shown(shown.dump, kGift)) << c.name << ": the gift waits at the home scene";
        EXPECT_EQ(shown.SettingsFile()["ints"]["lastDailyReward"], Today() - 1) << c.name;

        TempDir dir;
        CollectedYesterday(dir);
        RunResult r = RunGame(dir, {.seconds = 4.5, .input = c.input, .dataDir = dir.Path()});
        ASSERT_EQ(r.exitCode, 0) << r.log;
        EXPECT_FALSE(Shown(r.dump, kGift)) << c.name << ": collected and closed";
        EXPECT_EQ(r.SettingsFile()["ints"]["lastDailyReward"], Today()) << c.name;

        RunResult again = RunGame(dir, {.seconds = 3, .dataDir = dir.Path()});
        EXPECT_FALSE(Shown(again.dump, kGift)) << c.name << ": not twice on one day";
    }
}

}  // namespace
}  // namespace e2e
