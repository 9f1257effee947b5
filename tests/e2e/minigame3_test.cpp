// End-to-end runs of bedtime ("Minigame 3") on the real binary: autoplay for every baby finishes
// (the completion line, the bridge's changeState(3), Next a second after the end), and a script
// of wrong moves: rocking before the four preparations counts nothing, pulling the blanket down
// and switching the lamp on again take their actions back with the bar following, and rocking
// finishes only once all four are in place again.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

const std::vector<std::string> kBedtime = {"--scene", "Minigame 3", "--slot", "0"};

class E2eBedtimeAutoplay : public ::testing::TestWithParam<int> {};

TEST_P(E2eBedtimeAutoplay, EveryBabyFallsAsleepAndNextShowsASecondAfterTheEnd) {
    std::vector<std::string> extra = kBedtime;
    extra.insert(extra.end(), {"--baby", std::to_string(GetParam()), "--autoplay"});
    TempDir whole;
    RunResult all = RunGame(whole, {.seconds = 20, .extra = extra});
    ASSERT_EQ(all.exitCode, 0) << all.log;
    EXPECT_EQ(all.LogCount("insert 完成"), 1) << all.log;
    EXPECT_TRUE(all.LogHas("changeState3")) << all.log;
    const double tappedAt = all.AutoplayTapTime("Canvas/ButtonNext");
    ASSERT_GE(tappedAt, 0) << all.log;
    EXPECT_TRUE(all.LogHas("insert 选择关卡")) << "Next leads back to the selection";

    // the same run stopped just before that tap: asleep in the cradle, Next on show
    TempDir dir;
    RunResult r = RunGame(dir, {.seconds = tappedAt - 0.05, .extra = extra});
    ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
    EXPECT_EQ(r.dump["scene"], "Minigame 3");
    EXPECT_TRUE(Active(r.dump, "Canvas/ButtonNext"));
    EXPECT_FALSE(Active(r.dump, "Canvas/ButtonHome"));
    EXPECT_TRUE(Active(r.dump, "Canvas/psSleeping"));
    EXPECT_TRUE(r.dump["game"]["bCompletedMinigame"].get<bool>());
    EXPECT_NEAR(Fill(r.dump), 1.0, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Babies, E2eBedtimeAutoplay, ::testing::Values(1, 2, 4, 5));

// Reference canvas: 1920x1080, y down. The cradle's middle is at (960, 820); the blanket lies
// folded on its rim there and covers the baby up to (960, 760).
std::string Rock(double t, int strokes) {
    std::ostringstream s;
    for (int i = 0; i < strokes; ++i, t += 0.9)
        s << t << " drag 960 830 " << (i % 2 ? 1110 : 810) << " 830 0.35\n";
    return s.str();
}

const char* kPrepare =
    "6.0 tap @Canvas/Lamp/LampHandle\n"
    "7.0 drag 960 820 960 700 0.4\n"
    "9.0 drag @Canvas/TopMenu/View/Content/Teddy @Canvas/Cradle/Baby/ToyPlace 1.2\n"
    "11.0 drag @Canvas/TopMenu/View/Content/Pacifier @Canvas/Cradle/Baby/Cucla 1.2\n";
const char* kTakeBack =
    "14.0 drag 960 770 960 900 0.4\n"
    "15.5 tap @Canvas/Lamp/LampHandle\n";

TEST(E2eBedtime, WrongMovesCountNothingUndoTakesBackAndRockingFinishesOnlyWithAllFour) {
    const std::string early = Rock(1.5, 5);
    struct Stage {
        double seconds;
        std::string script;
        double fill;
    };
    const Stage stages[] = {
        {5.8, early, 0.0},                                          // rocking alone counts nothing
        {13.5, early + kPrepare, 0.8},                              // four in place
        {19.0, early + kPrepare + kTakeBack, 0.4},                  // blanket down, lamp on again
        {22.0, early + kPrepare + kTakeBack + Rock(19.2, 5), 0.4},  // rocking again: nothing
    };
    for (const Stage& st : stages) {
        TempDir dir;
        RunResult r = RunGame(dir, {.seconds = st.seconds, .input = st.script, .extra = kBedtime});
        ASSERT_EQ(r.exitCode, 0) << r.log;
        ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
        EXPECT_FALSE(r.LogHas("input: target not found")) << r.log;
        EXPECT_NEAR(Fill(r.dump), st.fill, 0.02) << "at " << st.seconds << " s";
        EXPECT_FALSE(r.LogHas("insert 完成")) << "at " << st.seconds << " s";
        EXPECT_FALSE(Active(r.dump, "Canvas/ButtonNext"));
    }
    // the blanket up and the lamp off again: now the fifth swing puts the baby to sleep
    TempDir dir;
    const std::string again = "22.5 drag 960 820 960 700 0.4\n24.0 tap @Canvas/Lamp/LampHandle\n";
    RunResult r =
        RunGame(dir, {.seconds = 33,
                      .input = early + kPrepare + kTakeBack + Rock(19.2, 5) + again + Rock(25.5, 5),
                      .extra = kBedtime});
    ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
    EXPECT_EQ(r.LogCount("insert 完成"), 1) << r.log;
    EXPECT_TRUE(Active(r.dump, "Canvas/ButtonNext"));
    EXPECT_NEAR(Fill(r.dump), 1.0, 1e-4);
}

// As a child plays: a brisk quarter-second drag of the pacifier onto the baby counts, a tap on a
// toy does nothing, a toy flicked along the strip fades away.
TEST(E2eBedtime, ABriskDragCountsAStrayTapAndAFlickAlongTheStripDoNot) {
    const char* script =
        "2.5 drag @Canvas/TopMenu/View/Content/Pacifier @Canvas/Cradle/Baby/Cucla 0.25\n"
        "3.5 tap @Canvas/TopMenu/View/Content/Duck\n"
        "3.7 drag @Canvas/TopMenu/View/Content/Duck 900 200 0.2\n";
    TempDir dir;
    RunResult r = RunGame(dir, {.seconds = 5, .input = script, .extra = kBedtime});
    ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
    const json* cucla = Find(r.dump, "Canvas/Cradle/Baby/Cucla");
    ASSERT_NE(cucla, nullptr);
    ASSERT_TRUE(cucla->contains("children"));
    EXPECT_EQ((*cucla)["children"][0]["name"], "Pacifier");
    const json* hand = Find(r.dump, "Canvas/Cradle/Baby/ToyPlace");
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(!hand->contains("children") || (*hand)["children"].empty());
    const json* holder = Find(r.dump, "Canvas/ActiveItemHolder");
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(!holder->contains("children") || (*holder)["children"].empty()) << "faded away";
    EXPECT_NEAR(Fill(r.dump), 0.2, 1e-3);
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

double ContentX(const json& dump) {
    const json* c = Find(dump, "Canvas/TopMenu/View/Content");
    return c ? (*c)["position"][0].get<double>() : 1e9;
}

// The strip shows four of its five items; the held forward arrow scrolls the fifth out from
// under its cap and stops at the end, the backward arrow at the start does nothing.
TEST(E2eBedtime, HeldArrowsScrollTheStripWithinItsEnds) {
    const char* script =
        "2.2 down @Canvas/TopMenu/ArrowPrev\n2.9 up @Canvas/TopMenu/ArrowPrev\n"
        "3.0 down @Canvas/TopMenu/ArrowNext\n6.0 up @Canvas/TopMenu/ArrowNext\n";
    TempDir still, start, end;
    RunResult a = RunGame(still, {.seconds = 2.1, .input = script, .extra = kBedtime});
    RunResult b = RunGame(start, {.seconds = 2.95, .input = script, .extra = kBedtime});
    RunResult c = RunGame(end, {.seconds = 6.5, .input = script, .extra = kBedtime});
    ASSERT_TRUE(a.dump.is_object() && b.dump.is_object() && c.dump.is_object());
    EXPECT_NEAR(ContentX(b.dump), ContentX(a.dump), 1e-3) << "backwards at the start";
    // one item (170 canvas units, 108 to a world unit) further on, and no further
    EXPECT_NEAR(ContentX(a.dump) - ContentX(c.dump), 170.0 / 108, 0.01);
}

}  // namespace
}  // namespace e2e
