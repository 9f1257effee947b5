#include "runtime/core/Random.h"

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

float Random::Range(float a, float b) {
    if (b <= a) return a;
    float v = std::uniform_real_distribution<float>(a, std::nextafter(b, b + 1.0f))(Engine());
    return v > b ? b : v;
}

}  // namespace rt
