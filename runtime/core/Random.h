// The process-wide random generator: whole numbers from a half-open range, reals from a closed
// range. Seeded from the system unless --seed fixes it, so a seeded run repeats exactly.
#pragma once
#include <cstdint>
#include <random>

namespace rt {

class Random {
  public:
    static void Seed(uint64_t seed);
    static void SeedFromSystem();
    static int Range(int minInclusive, int maxExclusive);        // max <= min gives min
    static float Range(float minInclusive, float maxInclusive);  // either order: between them
    static float Value() { return Range(0.0f, 1.0f); }
    static std::mt19937_64& Engine();
};

}  // namespace rt
