/*
 * Turns interleaved samples into a report, reads such samples from a WAV file and puts a report
 * into words. Both MeasureMix overloads run one template, which scans all samples for level, then
 * takes the channels one by one and holds each step against a sliding median. The steps that stand
 * out are gathered from all channels, sorted by frame and merged into clicks. No state is kept
 * between calls: the caller carries the samples and the report from one to the next.
 */
#include "runtime/audio/MixMeter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace rt {
namespace {

// Steps are counted in 1/32768 of full scale (16-bit resolution), which keeps the median of a
// sliding window exact with a histogram: one add and one remove per sample.
constexpr int kBins = 1 << 17;

// A histogram of the window plus a cursor m_, with below_ counting the values smaller than m_.
// Values index hist_ directly, so they must lie in 0..kBins - 1, and Remove must get a value that
// is still in the window.
class SlidingMedian {
  public:
    SlidingMedian() : hist_(kBins, 0) {}
    void Add(int v) {
        ++hist_[v];
        ++n_;
        if (v < m_) ++below_;
        Settle();
    }
    void Remove(int v) {
        --hist_[v];
        --n_;
        if (v < m_) --below_;
        Settle();
    }
    int Median() const { return m_; }  // the lower median

  private:
    // Moves m_ until below_ <= k < below_ + hist_[m_], k being the zero-based rank of the lower
    // median. With 1, 3, 5 and 9 in the window k is 1 and m_ stops at 3. An empty window is reset
    // by hand, since the second loop would find no bin to stop at.
    void Settle() {
        if (n_ == 0) {
            m_ = 0;
            below_ = 0;
            return;
        }
        const int64_t k = (n_ - 1) / 2;
        while (k < below_) below_ -= hist_[--m_];
        while (k >= below_ + hist_[m_]) below_ += hist_[m_++];
    }
    std::vector<int64_t> hist_;
    int64_t n_ = 0, below_ = 0;
    int m_ = 0;
};

struct Flag {
    size_t frame;
    float step, median;
};

template <class Sample>
MixReport Measure(const Sample* x, size_t frames, int channels, int rate, float scale) {
    MixReport r;
    if (channels <= 0 || rate <= 0) return r;
    r.seconds = double(frames) / rate;
    const size_t total = frames * size_t(channels);
    for (size_t i = 0; i < total; ++i) {
        const float a = std::fabs(float(x[i]) * scale);
        r.peak = std::max(r.peak, a);
        if (a >= kFullScale) ++r.atFullScale;
    }
    if (frames < 2) return r;
    // step[i] is the step into frame i (i >= 1); the window of step i is [i - h, i + h]
    const size_t h = size_t(std::lround(kClickWindow * rate / 2));
    std::vector<Flag> flags;
    std::vector<int> step(frames, 0);
    for (int c = 0; c < channels; ++c) {
        for (size_t i = 1; i < frames; ++i) {
            const float d =
                std::fabs(float(x[i * channels + c]) - float(x[(i - 1) * channels + c]));
            // The last bin is 131071, just under 4.0 of full scale: larger float steps are capped
            // there instead of indexing past the histogram. 16-bit input reaches 65535 at most.
            step[i] = std::min(kBins - 1, int(std::lround(d * scale * 32768.0f)));
        }
        SlidingMedian med;
        size_t hi = 0;  // steps [lo, hi) are in the histogram
        size_t lo = 1;
        for (size_t i = 1; i < frames; ++i) {
            // At 44100 Hz h is 441, so step 1000 is judged against steps 559 to 1441, itself
            // included; near either end of the sound the window is shorter.
            const size_t want = std::min(frames, i + h + 1);
            for (; hi < want; ++hi)
                if (hi >= 1) med.Add(step[hi]);
            // Compared as lo + h < i because i - h would wrap round, being unsigned, for the first
            // steps.
            for (; lo + h < i; ++lo) med.Remove(step[lo]);
            const float d = step[i] / 32768.0f;
            if (d <= kClickStep) continue;
            const float m = med.Median() / 32768.0f;
            // After silence the median is 0 and whatever passed the check above is flagged. A step
            // of 0.21 is flagged over a median of 0.004 (limit 0.032) but not over 0.03 (limit
            // 0.24).
            if (d > kClickRatio * m) flags.push_back({i, d, m});
        }
    }
    // The flags come channel by channel; merging needs them in time order, which also keeps
    // f.frame - last from going below zero.
    std::sort(flags.begin(), flags.end(),
              [](const Flag& a, const Flag& b) { return a.frame < b.frame; });
    const size_t merge = size_t(std::lround(kClickMerge * rate));
    size_t last = 0;
    for (const Flag& f : flags) {
        // The distance is taken from the previous flag, not from the start of the click, so chains
        // merge: at 44100 Hz (441 frames) flags at 1000, 1300 and 1600 give one click.
        if (!r.clicks.empty() && f.frame - last < merge) {
            MixClick& c = r.clicks.back();
            if (f.step > c.step) c = {double(f.frame) / rate, f.step, f.median};
        } else {
            r.clicks.push_back({double(f.frame) / rate, f.step, f.median});
        }
        last = f.frame;
    }
    return r;
}

}  // namespace

MixReport MeasureMix(const float* interleaved, size_t frames, int channels, int rate) {
    return Measure(interleaved, frames, channels, rate, 1.0f);
}

MixReport MeasureMix(const int16_t* interleaved, size_t frames, int channels, int rate) {
    return Measure(interleaved, frames, channels, rate, 1.0f / 32768.0f);
}

std::optional<WavSamples> ReadWavFile(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<WavSamples> {
        if (error) *error = path + ": " + why;
        return std::nullopt;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be opened");
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return fail("not a RIFF/WAVE file");
    // Copied byte by byte since a chunk may start at an odd address for its type; the value is in
    // the host's byte order. The caller checks the bounds.
    auto u32 = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    auto u16 = [&](size_t at) {
        uint16_t v;
        std::memcpy(&v, bytes.data() + at, 2);
        return v;
    };
    WavSamples w;
    int bits = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const size_t size = u32(at + 4), body = at + 8;
        if (bytes.compare(at, 4, "fmt ") == 0 && body + 16 <= bytes.size()) {
            if (u16(body) != 1) return fail("not PCM");
            w.channels = u16(body + 2);
            w.rate = int(u32(body + 4));
            bits = u16(body + 14);
        } else if (bytes.compare(at, 4, "data") == 0) {
            if (w.channels <= 0 || w.rate <= 0) return fail("no format before the samples");
            if (bits != 16) return fail("not 16-bit samples");
            // a capture whose header was never patched: take what is there
            const size_t n = std::min<size_t>(size, bytes.size() - body) / 2;
            // Whole frames only: 7 stereo samples become 6.
            w.samples.resize(n - n % size_t(w.channels));
            std::memcpy(w.samples.data(), bytes.data() + body, w.samples.size() * 2);
            return w;
        }
        // Chunks are padded to an even length: a body of 5 bytes is followed by one more before
        // the next header.
        at = body + size + (size & 1);
    }
    return fail("no samples");
}

std::string Describe(const MixReport& r, size_t listed) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%.1f s, peak %.4f, %llu samples >= %.2f, %zu clicks", r.seconds,
                  r.peak, static_cast<unsigned long long>(r.atFullScale), kFullScale,
                  r.clicks.size());
    std::string s = buf;
    for (size_t i = 0; i < r.clicks.size() && i < listed; ++i) {
        const MixClick& c = r.clicks[i];
        std::snprintf(buf, sizeof buf, "%s %.3f s (step %.3f, median %.4f)", i ? "," : ":",
                      c.seconds, c.step, c.median);
        s += buf;
    }
    if (r.clicks.size() > listed) s += ", ...";
    return s;
}

}  // namespace rt
