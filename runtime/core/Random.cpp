#include "runtime/core/Random.h"

#include <utility>

namespace rt {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 e{std::random_device{}()};
    return e;
}

void Random::Seed(uint64_t seed) { Engine().seed(seed); }
void Random::SeedFromSystem() { Engine().seed(std::random_device{}()); }

int Random::Range(int a, int b) {
    if (b <= a) return a;
    return std::uniform_int_distribution<int>(a, b - 1)(Engine());
}

// A closed range given either way round: the draw lies between the two bounds (a room's corners
// give their x as right then left, and a mosquito must still fly across the whole room).
float Random::Range(float a, float b) {
    if (b < a) std::swap(a, b);
    if (b == a) return a;
    float v = std::uniform_real_distribution<float>(a, std::nextafter(b, b + 1.0f))(Engine());
    return v > b ? b : v;
}

}  // namespace rt
