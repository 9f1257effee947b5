// Measures a rendered mix the way a listener's ear is bothered by it: the peak, the samples that
// touch full scale, and the clicks. A click is a step between two consecutive samples of one
// channel that is larger than 0.05 and more than 8 times the median step of the 20 ms of that
// channel around it: inside music or noise the steps are all large and nothing is a click, but a
// sound cut (or started) on a sample far from zero stands out against its surroundings. Clicks
// closer than 10 ms to each other (in any channel) count as one.
// Used by nursery_synth --measure on --audio-out captures and by the tests on rendered mixes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rt {

struct MixClick {
    double seconds = 0;  // where the largest step of the click is
    float step = 0;      // that step, full scale 1.0
    float median = 0;    // the median step of the 20 ms around it
};

struct MixReport {
    double seconds = 0;
    float peak = 0;                // largest absolute sample
    uint64_t atFullScale = 0;      // samples at or above kFullScale in absolute value
    std::vector<MixClick> clicks;  // one per click, in time order
};

constexpr float kFullScale = 0.99f;
constexpr float kClickStep = 0.05f;
constexpr float kClickRatio = 8.0f;
constexpr double kClickWindow = 0.020;  // seconds around a step for its median
constexpr double kClickMerge = 0.010;   // steps closer than this are one click

// Interleaved samples, full scale 1.0.
MixReport MeasureMix(const float* interleaved, size_t frames, int channels, int rate);
MixReport MeasureMix(const int16_t* interleaved, size_t frames, int channels, int rate);

// A 16-bit PCM WAV file as read for measuring (the --audio-out capture).
struct WavSamples {
    int channels = 0;
    int rate = 0;
    std::vector<int16_t> samples;  // interleaved
    size_t Frames() const { return channels ? samples.size() / size_t(channels) : 0; }
};
// nullopt and *error naming the file and what is wrong with it.
std::optional<WavSamples> ReadWavFile(const std::string& path, std::string* error);

// "peak 0.8123, 0 samples >= 0.99, 2 clicks: 3.412 s (step 0.210, median 0.004), ..." with at
// most `listed` clicks spelt out.
std::string Describe(const MixReport& r, size_t listed = 10);

}  // namespace rt
