// Small building blocks for the sound synthesiser: seeded noise, oscillators, envelopes,
// one-pole and biquad filters, formant voices and buffer helpers. Everything runs offline at
// 44.1 kHz in float, full scale ±1.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace synth {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Buf = std::vector<float>;

inline Buf Silence(double seconds) { return Buf(size_t(std::lround(seconds * kRate)), 0.0f); }
inline double T(size_t i) { return double(i) / kRate; }

// Fixed-seed noise so every build writes the same files.
class Rng {
  public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t Next() {
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        return s_ * 0x2545F4914F6CDD1Dull;
    }
    double Uni() { return double(Next() >> 11) / double(1ull << 53); }  // 0..1
    double Bi() { return 2.0 * Uni() - 1.0; }                           // -1..1
    double Range(double a, double b) { return a + (b - a) * Uni(); }

  private:
    uint64_t s_;
};

// Pink-ish noise (Paul Kellet's economy filter) from white.
class Pink {
  public:
    double Next(double white) {
        b0_ = 0.99765 * b0_ + white * 0.0990460;
        b1_ = 0.96300 * b1_ + white * 0.2965164;
        b2_ = 0.57000 * b2_ + white * 1.0526913;
        return (b0_ + b1_ + b2_ + white * 0.1848) * 0.25;
    }

  private:
    double b0_ = 0, b1_ = 0, b2_ = 0;
};

class OnePole {
  public:
    void SetLowpass(double hz) { a_ = 1.0 - std::exp(-kTwoPi * hz / kRate); }
    double Low(double x) { return y_ += a_ * (x - y_); }
    double High(double x) { return x - Low(x); }

  private:
    double a_ = 1.0, y_ = 0.0;
};

// RBJ cookbook biquad; parameters may change every sample (sweeps).
class Biquad {
  public:
    enum Kind { LP, HP, BP, Peak };
    void Set(Kind kind, double hz, double q, double gainDb = 0.0) {
        hz = std::clamp(hz, 10.0, 0.45 * kRate);
        const double w = kTwoPi * hz / kRate, cw = std::cos(w), sw = std::sin(w);
        const double alpha = sw / (2.0 * q);
        double b0, b1, b2, a0, a1, a2;
        switch (kind) {
            case LP:
                b0 = (1 - cw) / 2;
                b1 = 1 - cw;
                b2 = b0;
                break;
            case HP:
                b0 = (1 + cw) / 2;
                b1 = -(1 + cw);
                b2 = b0;
                break;
            case BP:
                b0 = alpha;
                b1 = 0;
                b2 = -alpha;
                break;
            default: {
                const double A = std::pow(10.0, gainDb / 40.0);
                b0 = 1 + alpha * A;
                b1 = -2 * cw;
                b2 = 1 - alpha * A;
                a0 = 1 + alpha / A;
                a1 = -2 * cw;
                a2 = 1 - alpha / A;
                Store(b0, b1, b2, a0, a1, a2);
                return;
            }
        }
        a0 = 1 + alpha;
        a1 = -2 * cw;
        a2 = 1 - alpha;
        Store(b0, b1, b2, a0, a1, a2);
    }
    double Run(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

  private:
    void Store(double b0, double b1, double b2, double a0, double a1, double a2) {
        b0_ = b0 / a0;
        b1_ = b1 / a0;
        b2_ = b2 / a0;
        a1_ = a1 / a0;
        a2_ = a2 / a0;
    }
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Phase accumulator so pitch sweeps stay continuous.
class Osc {
  public:
    explicit Osc(double phase = 0.0) : ph_(phase) {}
    double Sine(double hz) { return std::sin(kTwoPi * Step(hz)); }
    double Tri(double hz) {
        const double p = Step(hz);
        return 4.0 * std::fabs(p - 0.5) - 1.0;
    }
    // Band-limited saw (polyBLEP), for the pad and the blender motor.
    double Saw(double hz) {
        const double dt = hz / kRate;
        const double p = Step(hz);
        return 2.0 * p - 1.0 - Blep(p, dt);
    }
    double Phase() const { return ph_; }

  private:
    double Step(double hz) {
        const double p = ph_;
        ph_ += hz / kRate;
        ph_ -= std::floor(ph_);
        return p;
    }
    static double Blep(double t, double dt) {
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0;
        }
        if (t > 1.0 - dt) {
            t = (t - 1.0) / dt;
            return t * t + t + t + 1.0;
        }
        return 0.0;
    }
    double ph_;
};

// Attack-decay-sustain-release level at time t for a note held `hold` seconds.
inline double Adsr(double t, double a, double d, double s, double r, double hold) {
    auto held = [&](double x) {
        if (x < a) return x / a;
        if (x < a + d) return 1.0 - (1.0 - s) * (x - a) / d;
        return s;
    };
    if (t < 0) return 0.0;
    if (t < hold) return held(t);
    const double rel = t - hold;
    return rel >= r ? 0.0 : held(hold) * (1.0 - rel / r);
}
// Fast attack, exponential decay: plucks, bells, ticks.
inline double Pluck(double t, double attack, double decay) {
    if (t < 0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}
// A smooth hump from 0 to 1 and back over [start, start + len): rubs, strokes, whooshes.
inline double Hump(double t, double start, double len) {
    const double x = (t - start) / len;
    if (x <= 0 || x >= 1) return 0.0;
    return std::sin(std::numbers::pi * x) * std::sin(std::numbers::pi * x);
}
inline double Lerp(double a, double b, double x) { return a + (b - a) * std::clamp(x, 0.0, 1.0); }
inline double Smooth(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}
inline double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Adds src into dst starting at `at` seconds (dst grows if needed).
inline void Mix(Buf& dst, const Buf& src, double at, double gain = 1.0) {
    const size_t off = size_t(std::max(0L, std::lround(at * kRate)));
    if (dst.size() < off + src.size()) dst.resize(off + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[off + i] += float(gain * src[i]);
}
// Short fades so nothing starts or ends with a click.
inline void Fade(Buf& b, double inSec, double outSec) {
    const size_t in = std::min(b.size(), size_t(inSec * kRate));
    const size_t out = std::min(b.size(), size_t(outSec * kRate));
    for (size_t i = 0; i < in; ++i) b[i] *= float(Smooth(double(i) / in));
    for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= float(Smooth(double(i) / out));
}
inline float Peak(const Buf& b) {
    float p = 0;
    for (float s : b) p = std::max(p, std::fabs(s));
    return p;
}
// Scales so the loudest sample sits at `db` dBFS (the game's sounds sit at about -3 dBFS).
inline void Normalize(Buf& b, double db = -3.0) {
    const float p = Peak(b);
    if (p <= 0) return;
    const float g = float(std::pow(10.0, db / 20.0) / p);
    for (float& s : b) s *= g;
}
// Makes a buffer loop without a seam: the last `xfade` seconds are cross-faded (equal power)
// into the start, and the result is that much shorter.
inline Buf LoopCrossfade(const Buf& b, double xfade) {
    const size_t n = size_t(xfade * kRate);
    const size_t len = b.size() - n;
    Buf out(b.begin(), b.begin() + long(len));
    for (size_t i = 0; i < n; ++i) {
        const double x = double(i) / n;
        out[i] = float(out[i] * std::sin(0.5 * std::numbers::pi * x) +
                       b[len + i] * std::cos(0.5 * std::numbers::pi * x));
    }
    return out;
}

// A voice through vowel formants: glottal pulse (a soft band-limited pulse train) into three
// parallel band-passes. Babies' formants sit higher than adults'.
struct Vowel {
    double f1, f2, f3;
};
inline constexpr Vowel kVowelA{1100, 1900, 3900};
inline constexpr Vowel kVowelU{450, 1100, 3300};
inline constexpr Vowel kVowelE{650, 2600, 4000};
inline constexpr Vowel kVowelI{400, 3000, 4300};
inline constexpr Vowel kVowelW{380, 900, 3000};

class FormantVoice {
  public:
    // pitch in Hz, vowel (interpolated by the caller), breath 0..1 mixes in aspiration noise.
    double Run(double pitch, const Vowel& v, double breath, Rng& rng) {
        // Glottal source: sum of harmonics falling at about 12 dB per octave.
        const double ph = osc_.Phase();
        osc_.Sine(pitch);  // advances the phase
        double src = 0.0;
        const int harmonics = std::min(40, int(7000.0 / pitch));
        for (int k = 1; k <= harmonics; ++k) src += std::sin(kTwoPi * k * ph) / (k * k * 0.6 + 0.4);
        src = src * (1.0 - breath) + rng.Bi() * breath * 0.6;
        f1_.Set(Biquad::BP, v.f1, 6.0);
        f2_.Set(Biquad::BP, v.f2, 9.0);
        f3_.Set(Biquad::BP, v.f3, 12.0);
        return f1_.Run(src) * 1.0 + f2_.Run(src) * 0.55 + f3_.Run(src) * 0.2;
    }

  private:
    Osc osc_;
    Biquad f1_, f2_, f3_;
};
inline Vowel Blend(const Vowel& a, const Vowel& b, double x) {
    return {Lerp(a.f1, b.f1, x), Lerp(a.f2, b.f2, x), Lerp(a.f3, b.f3, x)};
}

}  // namespace synth
