// The process-wide random generator: whole numbers from a half-open range, reals from a closed
// range whose bounds may come in either order, and a seeded run repeats exactly.
#include <gtest/gtest.h>

#include "runtime/core/Random.h"

namespace {

TEST(RandomRange, RealsLieBetweenTheBoundsGivenEitherWayRound) {
    rt::Random::Seed(5);
    for (auto [a, b] : {std::pair{1.0f, 3.0f}, std::pair{3.0f, 1.0f}, std::pair{5.7f, -5.7f}}) {
        SCOPED_TRACE(std::to_string(a) + " .. " + std::to_string(b));
        const float lo = std::min(a, b), hi = std::max(a, b), mid = (lo + hi) / 2;
        int below = 0, above = 0;
        for (int i = 0; i < 400; ++i) {
            const float v = rt::Random::Range(a, b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            (v < mid ? below : above)++;
        }
        EXPECT_GT(below, 100) << "spread over the whole range";
        EXPECT_GT(above, 100) << "spread over the whole range";
    }
    EXPECT_EQ(rt::Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomRange, WholeNumbersComeFromTheHalfOpenRangeAndASeedRepeats) {
    rt::Random::Seed(9);
    std::vector<int> first;
    for (int i = 0; i < 200; ++i) {
        const int v = rt::Random::Range(1, 4);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        first.push_back(v);
    }
    EXPECT_EQ(rt::Random::Range(4, 4), 4);
    rt::Random::Seed(9);
    for (int v : first) EXPECT_EQ(rt::Random::Range(1, 4), v);
}

}  // namespace
