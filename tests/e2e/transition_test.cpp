// A transition seen frame by frame: once the curtain has closed over the home scene, every
// frame until the selection scene opens it again shows nothing but the closed curtain, at the
// shapes of a tablet, a phone and a long phone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

// Share of pixels that differ between two pictures of one size by more than a little.
double Differing(const Picture& a, const Picture& b) {
    size_t n = a.rgb.size() / 3, off = 0;
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(a.rgb[3 * i + c]) - int(b.rgb[3 * i + c])) > 8) {
                ++off;
                break;
            }
    return n ? double(off) / double(n) : 1;
}

class E2eTransition : public ::testing::TestWithParam<const char*> {};

// Play at 2 s: the curtain closes over 1 s, "TransitionScene" comes at 3.2 s, the selection
// scene opens the curtain 1 s after it starts (about 4.2 s).
TEST_P(E2eTransition, EveryFrameBetweenCloseAndOpenShowsTheClosedCurtain) {
    constexpr double kFrame = 1.0 / 60;
    constexpr int kFirst = 184, kLast = 250;  // frames 3.07 s .. 4.17 s
    TempDir dir;
    std::vector<std::string> extra = {"--size", GetParam(), "--screenshot",
                                      "1.9:" + dir.File("home.png")};
    for (int f = kFirst; f <= kLast; ++f) {
        extra.push_back("--screenshot");
        extra.push_back(std::to_string(f * kFrame + 1e-4) + ":" +
                        dir.File(std::to_string(f) + ".png"));
    }
    RunResult r =
        RunGame(dir, {.seconds = 4.3, .input = "2 tap @Canvas/PlayButton\n", .extra = extra});
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_EQ(r.dump["scene"], "SelectMinigame");

    const Picture closed = ReadPicture(dir.File(std::to_string(kFirst) + ".png"));
    ASSERT_FALSE(closed.rgb.empty());
    const Picture home = ReadPicture(dir.File("home.png"));
    ASSERT_GT(Differing(home, closed), 0.5) << "the curtain hides the home scene";
    int bad = 0;
    for (int f = kFirst + 1; f <= kLast; ++f) {
        const Picture p = ReadPicture(dir.File(std::to_string(f) + ".png"));
        ASSERT_EQ(p.rgb.size(), closed.rgb.size()) << "frame " << f;
        const double d = Differing(p, closed);
        if (d > 0.001 && bad++ < 5)
            ADD_FAILURE() << GetParam() << ": frame " << f << " (" << f * kFrame
                          << " s): " << int(d * 100)
                          << "% of the picture is not the closed curtain";
    }
    EXPECT_EQ(bad, 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, E2eTransition, ::testing::Values("512x384", "640x360", "780x360"),
                         [](const auto& info) { return std::string(info.param).substr(0, 3); });

}  // namespace
}  // namespace e2e
