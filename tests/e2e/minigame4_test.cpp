// End-to-end runs of changing and care ("Minigame 4") on the real binary: autoplay for every
// baby finishes (each move once, the completion line once, the bridge's changeState(3)); a
// script of wrong and quick moves: the dirty diaper let go away from the basket glides back onto
// the baby, the tissue, the toothbrush and the cream tube before their turn do nothing, a second
// tap on the tube changes nothing, and the visit still finishes; and Next tapped within two
// seconds of showing leaves without the completion line and without changeState(3).
#include <gtest/gtest.h>

#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

const std::vector<std::string> kCare = {"--scene", "Minigame 4", "--slot", "0"};

class E2eCareAutoplay : public ::testing::TestWithParam<int> {};

TEST_P(E2eCareAutoplay, EveryBabyIsChangedAndCaredForToTheEnd) {
    std::vector<std::string> extra = kCare;
    extra.insert(extra.end(), {"--baby", std::to_string(GetParam()), "--autoplay"});
    TempDir dir;
    RunResult r = RunGame(dir, {.seconds = 26, .extra = extra});
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(r.LogCount("insert 完成"), 1) << r.log;
    EXPECT_EQ(r.LogCount("changeState3"), 1) << r.log;
    for (const char* move :
         {"drag the dirty diaper to the basket", "drag a fresh diaper to the baby",
          "drag the tissue to the cheek", "tap the cream", "rub the cream in", "brush the teeth"})
        EXPECT_EQ(r.LogCount(std::string("autoplay: ") + move), 1) << move << "\n" << r.log;
}

INSTANTIATE_TEST_SUITE_P(Babies, E2eCareAutoplay, ::testing::Values(1, 2, 4, 5));

// Reference canvas 1920x1080, y down: the tissue box at (1810, 390) and the toothbrush at
// (1810, 690) once the right-hand menu is in, the cheek at (909, 580), the mouth at (850, 567),
// the rubbing area around (850, 574); (300, 300) is far from everything. The tools are held
// with down, a first small move (the drag starts), moves and up.
const std::string kPlay =
    "# wrong moves first: the diaper let go away from the basket, tools out of turn\n"
    "2.5 drag @Canvas/Baby/DirtyDiaper 300 300 0.2\n"
    "3.8 drag 1810 390 909 580 0.3\n"
    "4.6 tap @Canvas/CreamTube\n"
    "5.2 drag @Canvas/Baby/DirtyDiaper @Canvas/Basket/Point 0.3\n"
    "7.5 drag 1810 690 850 567 0.3\n"
    "8.2 drag @Canvas/TopMenu/View/Content/M01_02 @Canvas/Baby/DiaperPlace 0.4\n"
    "9.5 tap @Canvas/CreamTube\n"
    "10.00 down 1810 390\n"
    "10.02 move 1796 390\n"
    "10.05 move 1659 421\n"
    "10.10 move 1509 453\n"
    "10.15 move 1359 485\n"
    "10.20 move 1209 516\n"
    "10.25 move 1059 548\n"
    "10.30 move 909 580\n"
    "10.80 up 909 580\n"
    "13.5 tap @Canvas/CreamTube\n"
    "14.0 tap @Canvas/CreamTube\n"
    "15.0 drag 700 574 1000 574 0.4\n"
    "15.5 drag 1000 574 700 574 0.4\n"
    "16.0 drag 700 574 1000 574 0.4\n"
    "16.5 drag 1000 574 700 574 0.4\n"
    "17.50 down 1810 690\n"
    "17.52 move 1796 690\n"
    "17.55 move 1650 669\n"
    "17.60 move 1490 649\n"
    "17.65 move 1330 628\n"
    "17.70 move 1170 608\n"
    "17.75 move 1010 587\n"
    "17.80 move 850 567\n"
    "24.80 up 850 567\n";

TEST(E2eCare, WrongAndQuickMovesChangeNothingAndTheVisitStillFinishes) {
    struct Stage {
        double seconds;
        double fill;
        bool diaperOn;
        const char* tube;
    };
    TempDir before;
    RunResult start = RunGame(before, {.seconds = 2.4, .extra = kCare});
    ASSERT_TRUE(start.dump.is_object()) << start.dumpError;
    const json* diaper0 = Find(start.dump, "Canvas/Baby/DirtyDiaper");
    ASSERT_NE(diaper0, nullptr);
    for (Stage st : {Stage{5.1, 0.0, true, "Mosquito/cream_tube"},
                     Stage{9.9, 2.0 / 6, false, "Mosquito/cream_tube"},
                     Stage{14.9, 4.0 / 6, false, "Care/cream_tube_used"},
                     Stage{23.0, 5.0 / 6, false, "Care/cream_tube_used"}}) {
        SCOPED_TRACE("at " + std::to_string(st.seconds) + " s");
        TempDir dir;
        RunResult r = RunGame(dir, {.seconds = st.seconds, .input = kPlay, .extra = kCare});
        ASSERT_EQ(r.exitCode, 0) << r.log;
        ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
        EXPECT_FALSE(r.LogHas("input: target not found")) << r.log;
        EXPECT_NEAR(Fill(r.dump), st.fill, 0.02);
        const json* diaper = Find(r.dump, "Canvas/Baby/DirtyDiaper");
        EXPECT_EQ(diaper != nullptr, st.diaperOn);
        if (diaper && st.diaperOn) {  // back on the baby after the wrong drop
            EXPECT_NEAR((*diaper)["position"][0].get<double>(),
                        (*diaper0)["position"][0].get<double>(), 1e-4);
            EXPECT_NEAR((*diaper)["position"][1].get<double>(),
                        (*diaper0)["position"][1].get<double>(), 1e-4);
        }
        const json* tube = Find(r.dump, "Canvas/CreamTube");
        ASSERT_NE(tube, nullptr);
        EXPECT_EQ(tube->value("sprite", ""), st.tube);
        EXPECT_FALSE(Active(r.dump, "Canvas/RightMenu/ButtonsHolder/TissueBox/Tissue"))
            << "the tissue is only out while it is used";
        EXPECT_FALSE(r.LogHas("insert 完成"));
    }
    TempDir dir;
    RunResult r = RunGame(dir, {.seconds = 28, .input = kPlay, .extra = kCare});
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(r.LogCount("insert 完成"), 1) << r.log;
    EXPECT_EQ(r.LogCount("changeState3"), 1) << r.log;
}

// The brushing ends at about 24 s and Next shows a second later; tapped at 25.6 s it leaves
// before the baby's smile two seconds after Next.
TEST(E2eCare, NextTappedWithinTwoSecondsLeavesWithoutTheReport) {
    TempDir dir;
    RunResult r = RunGame(
        dir, {.seconds = 29, .input = kPlay + "25.6 tap @Canvas/ButtonNext\n", .extra = kCare});
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_TRUE(r.LogHas("banner 离开游戏")) << r.log;
    EXPECT_EQ(r.LogCount("insert 完成"), 0) << r.log;
    EXPECT_EQ(r.LogCount("changeState3"), 0) << r.log;
}

}  // namespace
}  // namespace e2e
