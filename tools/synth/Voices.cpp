// The baby's voice by formant synthesis (a glottal pulse through moving vowel formants, pitch
// around 400 Hz with vibrato) and its body sounds: chewing and a nose being cleaned.
#include "tools/synth/Recipes.h"

namespace synth {
namespace {

// One vocal gesture: pitch, vowel and loudness as functions of time.
template <class PitchFn, class VowelFn, class AmpFn>
Buf Utter(double seconds, uint64_t seed, double breath, PitchFn pitch, VowelFn vowel, AmpFn amp) {
    Buf b = Silence(seconds);
    Rng rng(seed);
    FormantVoice voice;
    OnePole soft;
    soft.SetLowpass(3200);  // keep the voice round, never piercing
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        const double a = amp(t);
        b[i] = float(soft.Low(a * voice.Run(pitch(t), vowel(t), breath, rng)));
    }
    return b;
}

double Vibrato(double t, double rate, double depth) {
    return 1.0 + depth * std::sin(kTwoPi * rate * t);
}

}  // namespace

Sound Baby1() {
    // A happy coo: "ooh-aah", the pitch lifting and settling.
    Buf b = Utter(
        0.85, 301, 0.12,
        [](double t) { return (380 + 110 * Hump(t, 0.05, 0.75)) * Vibrato(t, 6.0, 0.025); },
        [](double t) { return Blend(kVowelU, kVowelA, Smooth((t - 0.2) / 0.35)); },
        [](double t) { return Adsr(t, 0.06, 0.15, 0.8, 0.2, 0.6); });
    return {b, {}};
}

Sound Baby2() {
    // A giggle: four quick "heh" syllables, each a little higher, with breathy onsets.
    Buf b = Silence(0.95);
    for (int k = 0; k < 4; ++k) {
        const double base = 440 + 25 * k;
        Buf syl = Utter(
            0.16, 310 + k, 0.25,
            [base](double t) {
                return base * (1.0 + 0.12 * std::exp(-t / 0.04)) * Vibrato(t, 7, 0.02);
            },
            [](double t) { return Blend(kVowelE, kVowelA, t / 0.12); },
            [](double t) { return Adsr(t, 0.015, 0.05, 0.6, 0.06, 0.08); });
        Mix(b, syl, 0.03 + k * 0.19, 1.0 - 0.1 * k);
    }
    b.resize(size_t(0.95 * kRate));
    return {b, {}};
}

Sound BabyCry() {
    // "Waah ... wah": a rising then falling cry, opening from w to a, kept soft and low-passed.
    Buf b = Utter(
        1.7, 321, 0.18,
        [](double t) {
            const double glide = 430 + 130 * Smooth(t / 0.35) - 110 * Smooth((t - 0.8) / 0.8);
            return glide * Vibrato(t, 5.5, 0.03);
        },
        [](double t) { return Blend(kVowelW, kVowelA, Smooth(t / 0.25)); },
        [](double t) { return Adsr(t, 0.1, 0.3, 0.75, 0.35, 1.3); });
    Buf second = Utter(
        0.7, 322, 0.2,
        [](double t) { return (500 - 120 * Smooth(t / 0.6)) * Vibrato(t, 6.0, 0.03); },
        [](double t) { return Blend(kVowelW, kVowelA, Smooth(t / 0.12)); },
        [](double t) { return Adsr(t, 0.05, 0.15, 0.7, 0.3, 0.35); });
    Mix(b, second, 1.75, 0.8);
    b.resize(size_t(2.5 * kRate), 0.0f);
    return {b, {}};
}

Sound BabyChew() {
    // Soft munching: five chews, each a muffled squelch with a tiny wet click.
    Buf b = Silence(1.5);
    Rng rng(331);
    for (int k = 0; k < 5; ++k) {
        const double at = 0.04 + k * 0.28 + rng.Range(-0.02, 0.02);
        Buf chew = Silence(0.22);
        Biquad bp, lp;
        lp.Set(Biquad::LP, 900, 0.7);
        OnePole wet;  // the wet click, rounded
        wet.SetLowpass(3000);
        for (size_t i = 0; i < chew.size(); ++i) {
            const double t = T(i);
            bp.Set(Biquad::BP, 350 + 500 * Hump(t, 0.0, 0.2), 3.0);
            const double n = rng.Bi();
            chew[i] = float(Hump(t, 0.0, 0.2) * (bp.Run(n) * 1.5 + 0.5 * lp.Run(n)) +
                            0.1 * Pluck(t - 0.03, 0.002, 0.004) * wet.Low(n));
        }
        Mix(b, chew, at, rng.Range(0.7, 1.0));
    }
    b.resize(size_t(1.5 * kRate));
    return {b, {}};
}

Sound NoseClean() {
    // A soft sniff-sniff and a gentle blow: breathy noise through a nasal resonance.
    Buf b = Silence(0.75);
    Rng rng(341);
    Biquad bp, nasal;
    nasal.Set(Biquad::Peak, 900, 2.0, 6.0);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        const double sniff = Hump(t, 0.02, 0.12) + Hump(t, 0.17, 0.14);
        const double blow = 0.7 * Adsr(t - 0.38, 0.05, 0.1, 0.7, 0.15, 0.15);
        bp.Set(Biquad::BP, sniff > blow ? 2400 : 1200, 1.2);
        b[i] = float(nasal.Run(bp.Run(rng.Bi())) * std::max(sniff, blow));
    }
    return {b, {}};
}

}  // namespace synth
