// End-to-end runs of the bath ("Minigame 2") on the real binary: autoplay for every baby fills
// the tub, gives a toy, soaps, shampoos, showers, drains and dries the baby to the completion
// line and the bridge's changeState(3); and a script of wrong moves: every tool dragged out of
// turn stays where it is and counts nothing (the tool gate), a tap on the tap while the tub
// fills changes nothing, and the soap works once the toy has been given.
#include <gtest/gtest.h>

#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

const std::vector<std::string> kBath = {"--scene", "Minigame 2", "--slot", "0"};

std::vector<double> Where(const json& dump, const std::string& path) {
    const json* o = Find(dump, path);
    return o ? o->value("position", std::vector<double>{}) : std::vector<double>{};
}
int Bubbles(const json& dump) {
    const json* shapes = Find(dump, "Canvas/BabyShapes");
    int n = 0;
    if (shapes)
        for (const json& c : shapes->value("children", json::array()))
            n += c["name"] == "Bubble(Clone)";
    return n;
}

class E2eBathAutoplay : public ::testing::TestWithParam<int> {};

TEST_P(E2eBathAutoplay, EveryBabyIsBathedDriedAndTheMinigameFinishes) {
    std::vector<std::string> extra = kBath;
    extra.insert(extra.end(), {"--baby", std::to_string(GetParam()), "--autoplay"});
    TempDir dir;
    RunResult r = RunGame(dir, {.seconds = 30.5, .extra = extra});
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(r.LogCount("insert 完成"), 1) << r.log;
    EXPECT_TRUE(r.LogHas("changeState3")) << r.log;
    ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
    EXPECT_EQ(r.dump["scene"], "Minigame 2");
    EXPECT_TRUE(Active(r.dump, "Canvas/ButtonNext"));
    EXPECT_TRUE(r.dump["game"]["bCompletedMinigame"].get<bool>());
    EXPECT_NEAR(Fill(r.dump), 1.0, 1e-4);
    EXPECT_EQ(Bubbles(r.dump), 0) << "the shower washed every bubble away";
}

INSTANTIATE_TEST_SUITE_P(Babies, E2eBathAutoplay, ::testing::Values(1, 2, 4, 5));

// Every tool dragged onto the baby before its turn, the tap tapped again while the tub fills,
// the shampoo and the soap again once it is full (before the toy).
const char* kOutOfTurn =
    "1.5 drag @Canvas/Soap @Canvas/BabyShapes/SoapArea 1.2\n"
    "3.0 drag @Canvas/Towel @Canvas/BabyShapes/TowelArea 0.4\n"
    "3.6 drag @Canvas/Plug 600 300 0.4\n"
    "4.5 tap @Canvas/ShowerTap\n"
    "5.0 tap @Canvas/ShowerTap\n"
    "9.0 drag @Canvas/Shampoo @Canvas/BabyShapes/ShampooSpot 1.0\n"
    "10.5 drag @Canvas/Soap @Canvas/BabyShapes/SoapArea 1.0\n";
// the toy, the towel before the soap, then the soap for three seconds: it makes bubbles
const char* kToyThenSoap =
    "12.0 drag @Canvas/TopMenu/View/Content/Duck @Canvas/BathWater/ToyPlace 1.2\n"
    "14.0 drag @Canvas/Towel @Canvas/BabyShapes/TowelArea 0.6\n"
    "15.5 drag @Canvas/Soap @Canvas/BabyShapes/SoapArea 3.0\n";

TEST(E2eBath, ToolsOutOfTurnDoNothingAndTheSoapWorksOnceTheToyIsGiven) {
    TempDir dir;
    RunResult r = RunGame(dir, {.seconds = 11.9, .input = kOutOfTurn, .extra = kBath});
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
    EXPECT_FALSE(r.LogHas("input: target not found")) << r.log;
    EXPECT_NEAR(Fill(r.dump), 1.0 / 7, 0.01) << "only the filling counted";
    EXPECT_EQ(Bubbles(r.dump), 0);
    TempDir start;
    RunResult before = RunGame(start, {.seconds = 1.4, .extra = kBath});
    ASSERT_TRUE(before.dump.is_object()) << before.dumpError;
    for (const char* tool : {"Canvas/Soap", "Canvas/Towel", "Canvas/Plug", "Canvas/Shampoo"})
        EXPECT_EQ(Where(r.dump, tool), Where(before.dump, tool)) << tool << " stayed at its place";
    EXPECT_FALSE(Active(r.dump, "Canvas/ShampooDrop")) << "the shampoo never poured";

    TempDir dir2;
    RunResult r2 = RunGame(
        dir2, {.seconds = 19.5, .input = std::string(kOutOfTurn) + kToyThenSoap, .extra = kBath});
    ASSERT_TRUE(r2.dump.is_object()) << r2.dumpError;
    EXPECT_NEAR(Fill(r2.dump), 2.0 / 7, 0.01) << "the toy counted, the early towel did not";
    EXPECT_EQ(Where(r2.dump, "Canvas/Towel"), Where(before.dump, "Canvas/Towel"));
    EXPECT_GT(Bubbles(r2.dump), 3) << "the soap leaves bubbles on the baby";
    EXPECT_FALSE(r2.LogHas("insert 完成"));
}

}  // namespace
}  // namespace e2e
