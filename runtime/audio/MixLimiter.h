// The soft limiter at the end of the game's mix bus, for the mix rendered on the loopback device
// (headless runs, tests, --audio-out). A stereo-linked gain rider: below the threshold nothing
// changes; above it the gain comes down within about a millisecond and recovers over a tenth of
// a second, bending the level softly towards the ceiling; a last per-sample soft knee catches
// what a fast onset gets past the rider, so no sample ever reaches the ceiling. No look-ahead:
// every sample stays where it was rendered. On an output device OpenAL Soft's own output
// limiter does this job (see AudioEngine).
#pragma once
#include <cstddef>

namespace rt {

class MixLimiter {
  public:
    static constexpr float kThreshold = 0.70f;  // -3 dBFS: where the rider starts to work
    static constexpr float kRide = 0.85f;       // -1.4 dBFS: the rider holds the level below
    static constexpr float kCeiling = 0.94f;    // -0.5 dBFS: never reached by any sample

    void Reset(int sampleRate);
    // In place, `frames` interleaved frames of `channels` samples.
    void Process(float* interleaved, size_t frames, int channels);
    float Gain() const { return gain_; }        // the rider's gain now (1 = nothing taken off)
    float LeastGain() const { return least_; }  // lowest since Reset

    // A soft knee: level in, level out; the level itself up to `from`, then bending towards
    // `to` (continuous, slope 1 at `from`, below `to` for every input).
    static float Knee(float level, float from, float to);

  private:
    float gain_ = 1.0f, env_ = 0.0f, least_ = 1.0f;
    float attack_ = 1.0f, release_ = 0.0f, envRelease_ = 0.0f;
};

}  // namespace rt
