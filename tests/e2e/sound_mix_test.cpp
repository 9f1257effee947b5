// What a child hears, measured on the real binary's --audio-out capture: every minigame played
// through by autoplay (into the next scenes, so its leave and the curtain are in it too), and
// the lullaby with its three instruments tapped in turn every 0.2 s over the record. No sample
// at or above 0.99 and no click (a step above 0.05 and over 8 times the median step of the
// 20 ms around it). The babies only change pictures, so one baby per scene is heard.
#include <gtest/gtest.h>

#include <sstream>

#include "runtime/audio/MixMeter.h"
#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

struct MixCase {
    const char* scene;
    bool tapInstruments;
};
void PrintTo(const MixCase& c, std::ostream* os) { *os << c.scene; }

class E2eSoundMix : public ::testing::TestWithParam<MixCase> {};

TEST_P(E2eSoundMix, NeverReachesFullScaleAndNeverClicks) {
    const MixCase& c = GetParam();
    TempDir dir;
    const std::string wav = dir.File("mix.wav");
    std::ostringstream taps;
    if (c.tapInstruments)
        for (int i = 0; i < 5 * 40; ++i)
            taps << 2 + 0.2 * i << " tap @Canvas/"
                 << (i % 3 == 0   ? "ButtonRattle"
                     : i % 3 == 1 ? "ButtonChymes"
                                  : "ButtonTriangle")
                 << "\n";
    RunResult r = RunGame(dir,
                          {.seconds = 45,
                           .seed = 3,
                           .input = taps.str(),
                           .extra = {"--scene", c.scene, "--slot", "0", "--baby", "2", "--autoplay",
                                     "--audio-out", wav},
                           .dump = false},
                          120);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    if (!c.tapInstruments) {  // (taps in the middle of its drags slow the player down)
        EXPECT_TRUE(r.LogHas("insert 完成")) << "the minigame was played through\n" << r.log;
    }
    std::string error;
    const auto w = rt::ReadWavFile(wav, &error);
    ASSERT_TRUE(w) << error;
    const rt::MixReport m = rt::MeasureMix(w->samples.data(), w->Frames(), w->channels, w->rate);
    EXPECT_GT(m.seconds, 44.0);
    EXPECT_GT(m.peak, 0.2f) << "the game was heard";
    EXPECT_EQ(m.atFullScale, 0u) << rt::Describe(m);
    EXPECT_TRUE(m.clicks.empty()) << rt::Describe(m);
}

INSTANTIATE_TEST_SUITE_P(
    Minigames, E2eSoundMix,
    ::testing::Values(MixCase{"Minigame 1", false}, MixCase{"Minigame 2", false},
                      MixCase{"Minigame 3", false}, MixCase{"Minigame 4", false},
                      MixCase{"Minigame 5A", false}, MixCase{"Minigame 5B", false},
                      MixCase{"Minigame 6", false}, MixCase{"Minigame 7", false},
                      MixCase{"Minigame 8", false}, MixCase{"Minigame 8", true}),
    [](const auto& info) {
        std::string n = info.param.scene;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n + (info.param.tapInstruments ? "_instruments_tapped" : "");
    });

}  // namespace
}  // namespace e2e
