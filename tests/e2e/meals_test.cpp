// End-to-end runs of the two meals ("Minigame 5A", "Minigame 5B") on the real binary: autoplay
// for every baby, scripted taps and drags with wrong moves among them (a fruit let go far
// away, the blender button tapped too early and again while it blends, the cereal before the
// milk, stirring while the spoon still appears), the way from launch through both feeding
// scenes in turn, and Home in the middle of each meal.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

// Finished: the line for the advert layer, the full bar, Next instead of Home.
void ExpectFinished(const RunResult& r, const std::string& scene) {
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
    ASSERT_EQ(r.dump["scene"], scene) << r.log;
    EXPECT_EQ(r.LogCount("insert 完成"), 1) << r.log;
    EXPECT_TRUE(r.LogHas("changeState3")) << r.log;
    EXPECT_NEAR(Fill(r.dump), 1.0, 1e-4);
    EXPECT_TRUE(Active(r.dump, "Canvas/ButtonNext"));
    EXPECT_FALSE(Active(r.dump, "Canvas/ButtonHome"));
    EXPECT_TRUE(r.dump["game"]["bCompletedMinigame"].get<bool>());
}

// ---- autoplay, every baby ------------------------------------------------------------------

struct MealCase {
    const char* scene;
    int baby;
};

class E2eMealAutoplay : public ::testing::TestWithParam<MealCase> {};

TEST_P(E2eMealAutoplay, TheMealCompletesAndNextShowsASecondAfterTheLastAction) {
    const MealCase c = GetParam();
    const std::vector<std::string> extra = {
        "--scene", c.scene, "--slot", "0", "--baby", std::to_string(c.baby), "--autoplay"};
    TempDir whole;
    RunResult all = RunGame(whole, {.seconds = 60, .seed = 3, .extra = extra});
    ASSERT_EQ(all.exitCode, 0) << all.log;
    EXPECT_TRUE(all.LogHas("picked from the command line: slot 0, minigame 4, baby " +
                           std::to_string(c.baby)));
    const double tappedAt = all.AutoplayTapTime("Canvas/ButtonNext");
    ASSERT_GE(tappedAt, 0) << all.log;
    EXPECT_NE(all.log.find("当前随机到的关卡：SelectMinigame",
                           all.log.find("autoplay: tap Canvas/ButtonNext")),
              std::string::npos)
        << "Next leads back to the selection";
    // stopped just before that tap: finished, Next on show
    TempDir dir;
    RunResult r = RunGame(dir, {.seconds = tappedAt - 0.05, .seed = 3, .extra = extra});
    ExpectFinished(r, c.scene);
}

INSTANTIATE_TEST_SUITE_P(EveryBaby, E2eMealAutoplay,
                         ::testing::Values(MealCase{"Minigame 5A", 1}, MealCase{"Minigame 5A", 2},
                                           MealCase{"Minigame 5A", 4}, MealCase{"Minigame 5A", 5},
                                           MealCase{"Minigame 5B", 1}, MealCase{"Minigame 5B", 2},
                                           MealCase{"Minigame 5B", 4}, MealCase{"Minigame 5B", 5}),
                         [](const ::testing::TestParamInfo<MealCase>& i) {
                             return std::string(i.param.scene).substr(9) + "_baby" +
                                    std::to_string(i.param.baby);
                         });

// ---- scripted, with wrong moves ------------------------------------------------------------

// The spoon's pointer positions in the script's reference canvas (1920x1080, y down): the
// finger carries the spoon's origin, whose bowl is 76 px to its left.
const char* kSpoon = "875 710";
const char* kBowl = "761 660";   // dish or bowl point (-275, -120) plus the tip's 76 px
const char* kMouth = "631 468";  // mouth (-405, 72) plus 76 px

// Five spoonfuls from `t`, 2.6 s each: press on the spoon, move to the point and rest there
// half a second (the spoon trails the finger; the test runs every tenth of a second), let go.
std::string Spoonfuls(double t) {
    std::ostringstream s;
    for (int k = 0; k < 5; ++k)
        for (const char* point : {kBowl, kMouth}) {
            s << t << " down " << kSpoon << "\n"
              << t + 0.1 << " move " << point << "\n"
              << t + 0.7 << " up " << point << "\n";
            t += 1.3;
        }
    return s.str();
}

// Circling the bowl from `t` for `seconds`, a move every 0.05 s.
std::string Stir(double t, double seconds) {
    std::ostringstream s;
    s << t << " down " << kSpoon << "\n";
    for (double u = 0.05; u < seconds; u += 0.05) {
        const double a = u * 9;
        s << t + u << " move " << 761 + 20 * std::cos(a) << " " << 660 + 20 * std::sin(a) << "\n";
    }
    s << t + seconds << " up " << kBowl << "\n";
    return s.str();
}

TEST(E2eMeals, TheBlenderMealByScriptedTapsAndDragsWithWrongMoves) {
    std::ostringstream s;
    s << "2.5 drag @Canvas/Fruit1 1700 950 0.4\n"  // let go far away: it glides back
      << "3.3 tap @Canvas/Blender/Button\n"        // too early: the button does nothing yet
      << "3.8 drag @Canvas/Fruit1 @Canvas/Blender/Jug/DropPoint 0.5\n"
      << "5.3 drag @Canvas/Fruit2 @Canvas/Blender/Jug/DropPoint 0.5\n"
      << "6.8 drag @Canvas/Fruit3 @Canvas/Blender/Jug/DropPoint 0.5\n"
      << "9.5 tap @Canvas/Blender/Button\n"
      << "11 tap @Canvas/Blender/Button\n"  // a second tap while it blends does nothing
      << "14.2 drag @Canvas/Blender/Jug @Canvas/JugPourPoint 0.5\n"
      << Spoonfuls(20.5) << "34.5 drag @Canvas/Tissue @Canvas/FacePoint 0.5\n";
    const std::vector<std::string> extra = {"--scene", "Minigame 5A", "--slot", "0", "--baby", "2"};
    TempDir before, dir;
    // before the last action is done nothing is finished
    RunResult a = RunGame(before, {.seconds = 34, .seed = 3, .input = s.str(), .extra = extra});
    ASSERT_EQ(a.exitCode, 0) << a.log;
    EXPECT_FALSE(a.LogHas("insert 完成"));
    EXPECT_NEAR(Fill(a.dump), 0.8, 1e-3) << a.log;
    EXPECT_TRUE(Active(a.dump, "Canvas/Tissue")) << "the tissue is shown once the baby has eaten";
    RunResult r = RunGame(dir, {.seconds = 39.5, .seed = 3, .input = s.str(), .extra = extra});
    EXPECT_FALSE(r.LogHas("input: target not found")) << r.log;
    ExpectFinished(r, "Minigame 5A");
}

TEST(E2eMeals, TheCerealMealByScriptedTapsAndDragsWithWrongMoves) {
    std::ostringstream s;
    s << "2.5 drag @Canvas/Cereal @Canvas/PourPoint 0.5\n"  // not before the milk: it stays
      << "3.5 drag @Canvas/Milk 1700 950 0.4\n"             // let go far away: back it glides
      << "4.8 drag @Canvas/Milk @Canvas/PourPoint 0.5\n"
      << "11 drag @Canvas/Cereal @Canvas/PourPoint 0.5\n"
      << "16.5 drag @Canvas/FruitBowl @Canvas/PourPoint 0.5\n"
      << Stir(20.0, 0.5)  // the spoon still appears: this stirs nothing
      << Stir(21.5, 5.8)  // five seconds of stirring
      << Spoonfuls(29.5) << "43.5 drag @Canvas/Tissue @Canvas/FacePoint 0.5\n";
    const std::vector<std::string> extra = {"--scene", "Minigame 5B", "--slot", "0", "--baby", "4"};
    TempDir early, before, dir;
    RunResult e = RunGame(early, {.seconds = 4.7, .seed = 3, .input = s.str(), .extra = extra});
    ASSERT_EQ(e.exitCode, 0) << e.log;
    EXPECT_NEAR(Fill(e.dump), 0, 1e-4) << "the cereal before the milk counts nothing";
    const json* cereal = Find(e.dump, "Canvas/Cereal");
    ASSERT_NE(cereal, nullptr);
    EXPECT_NEAR((*cereal)["position"][0].get<double>(), 340 / 108.0, 0.01) << "it did not move";
    RunResult a = RunGame(before, {.seconds = 29.3, .seed = 3, .input = s.str(), .extra = extra});
    EXPECT_NEAR(Fill(a.dump), 4 / 6.0, 1e-3) << "stirred once the spoon was all there";
    RunResult r = RunGame(dir, {.seconds = 48.5, .seed = 3, .input = s.str(), .extra = extra});
    EXPECT_FALSE(r.LogHas("input: target not found")) << r.log;
    ExpectFinished(r, "Minigame 5B");
}

// ---- from launch -----------------------------------------------------------------------------

// Seed 17: autoplay plays the blender meal first, then the lullaby and bedtime, then the
// feeding minigame again, which is the cereal meal now.
TEST(E2eMeals, FromLaunchTheBlenderMealThenNextThenTheCerealMealAtTheNextFeedingPick) {
    TempDir dir;
    RunResult r = RunGame(dir, {.seconds = 150, .seed = 17, .extra = {"--autoplay"}}, 100);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    const size_t select1 = r.log.find("当前随机到的关卡：SelectMinigame");
    const size_t a = r.log.find("当前随机到的关卡：Minigame 5A");
    const size_t done1 = r.log.find("insert 完成", a);
    const size_t select2 = r.log.find("当前随机到的关卡：SelectMinigame", done1);
    const size_t b = r.log.find("当前随机到的关卡：Minigame 5", select2);
    ASSERT_NE(select1, std::string::npos) << r.log;
    ASSERT_NE(a, std::string::npos) << r.log;
    ASSERT_NE(done1, std::string::npos) << r.log;
    ASSERT_NE(select2, std::string::npos) << r.log;
    ASSERT_NE(b, std::string::npos) << r.log;
    EXPECT_LT(select1, a);
    EXPECT_EQ(r.log.substr(b, std::string("当前随机到的关卡：Minigame 5B").size()),
              "当前随机到的关卡：Minigame 5B")
        << "the feeding scenes alternate";
    EXPECT_NE(r.log.find("insert 完成", b), std::string::npos) << r.log;
}

// ---- Home in the middle ----------------------------------------------------------------------

// Seed 7 deals [2, 4, 5]: the feeding minigame in slot 1. Home in the blender meal, then the
// next pick of that slot opens the cereal meal, and Home there too: nothing is rotated.
TEST(E2eMeals, HomeInTheMiddleOfEachMealKeepsTheDeal) {
    const char* script =
        "2 tap @Canvas/PlayButton\n5.5 tap @Canvas/Slots/Slot1\n"
        "10.5 drag @Canvas/Fruit1 @Canvas/Blender/Jug/DropPoint 0.5\n12.5 tap @Canvas/ButtonHome\n"
        "16.5 tap @Canvas/Slots/Slot1\n21.5 drag @Canvas/Milk @Canvas/PourPoint 0.5\n"
        "23.5 tap @Canvas/ButtonHome\n";
    TempDir before, dir;
    RunResult a = RunGame(before, {.seconds = 5, .seed = 7, .input = "2 tap @Canvas/PlayButton\n"});
    RunResult r = RunGame(dir, {.seconds = 27, .seed = 7, .input = script});
    for (RunResult* x : {&a, &r}) {
        ASSERT_EQ(x->exitCode, 0) << x->log;
        ASSERT_TRUE(x->dump.is_object()) << x->dumpError;
        ASSERT_EQ(x->dump["scene"], "SelectMinigame") << x->log;
    }
    ASSERT_EQ(a.dump["game"]["activeMinigames"][1], 4) << "seed 7 has no meal in slot 1";
    const size_t five_a = r.log.find("当前随机到的关卡：Minigame 5A");
    const size_t five_b = r.log.find("当前随机到的关卡：Minigame 5B");
    ASSERT_NE(five_a, std::string::npos) << r.log;
    ASSERT_NE(five_b, std::string::npos) << r.log;
    EXPECT_LT(five_a, five_b);
    EXPECT_EQ(r.LogCount("banner 离开游戏"), 2);
    EXPECT_FALSE(r.LogHas("insert 完成"));
    const json& g0 = a.dump["game"];
    const json& g1 = r.dump["game"];
    EXPECT_EQ(g1["activeMinigames"], g0["activeMinigames"]);
    EXPECT_EQ(g1["babiesMG"], g0["babiesMG"]);
    EXPECT_EQ(g1["minigamesQueye"], g0["minigamesQueye"]);
    EXPECT_FALSE(g1["bCompletedMinigame"].get<bool>());
}

}  // namespace
}  // namespace e2e
