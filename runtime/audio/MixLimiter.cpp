#include "runtime/audio/MixLimiter.h"

#include <algorithm>
#include <cmath>

namespace rt {

float MixLimiter::Knee(float level, float from, float to) {
    if (level <= from) return level;
    const float span = to - from;
    return from + span * std::tanh((level - from) / span);
}

void MixLimiter::Reset(int sampleRate) {
    const float rate = float(std::max(sampleRate, 1));
    auto coef = [&](float seconds) { return 1.0f - std::exp(-1.0f / (seconds * rate)); };
    attack_ = coef(0.001f);
    release_ = coef(0.120f);
    envRelease_ = coef(0.050f);
    gain_ = 1.0f;
    env_ = 0.0f;
    least_ = 1.0f;
}

void MixLimiter::Process(float* x, size_t frames, int channels) {
    for (size_t f = 0; f < frames; ++f) {
        float* s = x + f * size_t(channels);
        float peak = 0.0f;
        for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(s[c]));
        // the level the rider follows: up at once, down slowly
        env_ = peak > env_ ? peak : env_ + (peak - env_) * envRelease_;
        const float want = env_ > kThreshold ? Knee(env_, kThreshold, kRide) / env_ : 1.0f;
        gain_ += (want - gain_) * (want < gain_ ? attack_ : release_);
        least_ = std::min(least_, gain_);
        // what a fast onset gets past the rider is bent below the ceiling sample by sample
        for (int c = 0; c < channels; ++c) {
            const float y = s[c] * gain_;
            s[c] = std::copysign(Knee(std::fabs(y), kRide, kCeiling), y);
        }
    }
}

}  // namespace rt
