// End-to-end runs of the mosquitoes ("Minigame 7") on the real binary: autoplay for every baby
// swats twelve mosquitoes, creams the baby, closes the curtains and switches the lamp off to
// the completion line and changeState(3); and wrong moves: taps where no mosquito flies move
// the swatter and count nothing, and taps on the curtains, the lamp and the tube's place before
// their turn change nothing.
#include <gtest/gtest.h>

#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

const std::vector<std::string> kMosquitoes = {"--scene", "Minigame 7", "--slot", "0"};

class E2eMosquitoesAutoplay : public ::testing::TestWithParam<int> {};

TEST_P(E2eMosquitoesAutoplay, EveryBabyIsFreedOfTheMosquitoesAndFallsAsleep) {
    std::vector<std::string> extra = kMosquitoes;
    extra.insert(extra.end(), {"--baby", std::to_string(GetParam()), "--autoplay"});
    TempDir whole;
    RunResult all = RunGame(whole, {.seconds = 34, .extra = extra});
    ASSERT_EQ(all.exitCode, 0) << all.log;
    EXPECT_EQ(all.LogCount("insert 完成"), 1) << all.log;
    EXPECT_TRUE(all.LogHas("changeState3")) << all.log;
    const double tappedAt = all.AutoplayTapTime("Canvas/ButtonNext");
    ASSERT_GE(tappedAt, 0) << all.log;

    // the same run stopped just before that tap
    TempDir dir;
    RunResult r = RunGame(dir, {.seconds = tappedAt - 0.05, .extra = extra});
    ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
    EXPECT_EQ(r.dump["scene"], "Minigame 7");
    EXPECT_TRUE(Active(r.dump, "Canvas/ButtonNext"));
    EXPECT_TRUE(Active(r.dump, "Canvas/psSleeping"));
    EXPECT_EQ(Find(r.dump, "Canvas/Swatter"), nullptr) << "the swatter is gone";
    EXPECT_NEAR(Fill(r.dump), 1.0, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Babies, E2eMosquitoesAutoplay, ::testing::Values(1, 2, 4, 5));

TEST(E2eMosquitoes, TapsWhereNoMosquitoFliesMoveTheSwatterAndCountNothing) {
    // the curtains, the lamp's cord and the tube's place first, then the top corners, where
    // no mosquito is before the fifth second (the two of the scene come in at mid height)
    const char* script =
        "2.6 tap @Canvas/Curtains/Curtains1\n"
        "3.0 tap @Canvas/Lamp/LampHandle\n"
        "3.4 tap 1700 300\n"
        "3.9 tap 200 950\n";
    TempDir dir;
    RunResult r = RunGame(dir, {.seconds = 4.6, .input = script, .extra = kMosquitoes});
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
    EXPECT_FALSE(r.LogHas("input: target not found")) << r.log;
    EXPECT_NEAR(Fill(r.dump), 0.0, 1e-4);
    const json* paljka = Find(r.dump, "Canvas/Swatter/Paljka");
    ASSERT_NE(paljka, nullptr);
    const std::vector<double> at = paljka->value("position", std::vector<double>{});
    ASSERT_EQ(at.size(), 2u);
    EXPECT_LT(at[0], -6.0) << "the swatter went to the last tap, on the left";
    EXPECT_FALSE(r.LogHas("insert 完成"));
    const json* curtains = Find(r.dump, "Canvas/Curtains");
    ASSERT_NE(curtains, nullptr);
    EXPECT_EQ(curtains->value("state", ""), "Open") << "taps pass through the open curtains";
}

}  // namespace
}  // namespace e2e
