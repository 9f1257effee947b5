// Interface and toy sounds plus the bath, feeding and bedtime effects: short, soft, rounded
// attacks, nothing harsh. Each returns an un-normalised sound; Recipes.cpp finishes it.
#include "tools/synth/Recipes.h"

namespace synth {
namespace {

// A struck bell/tine: inharmonic partials with their own decays (tubular-bell ratios). The
// strike swells in over a few milliseconds, the upper partials slowest, so it rings out
// without a click.
Buf Bell(double hz, double seconds, double decay, double brightness = 1.0,
         double attack = 0.006) {
    static constexpr double kRatio[] = {1.0, 2.76, 5.40, 8.93};
    static constexpr double kAmp[] = {1.0, 0.45, 0.22, 0.1};
    Buf b = Silence(seconds);
    for (int p = 0; p < 4; ++p) {
        const double f = hz * kRatio[p];
        if (f > 16000) continue;
        const double d = decay / (1.0 + p * 1.5);
        const double amp = kAmp[p] * (p == 0 ? 1.0 : brightness);
        Osc o(0.1 * p);
        for (size_t i = 0; i < b.size(); ++i)
            b[i] += float(amp * Pluck(T(i), attack + 0.003 * p, d) * o.Sine(f));
    }
    return b;
}

// A soft glassy chime by FM: carrier with a decaying modulation index.
Buf FmChime(double hz, double seconds, double decay, double ratio = 3.5, double index = 1.2,
            double attack = 0.01) {
    Buf b = Silence(seconds);
    Osc mod, car;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        // the brightness (the index) swells in with the note, then decays
        const double m =
            index * Smooth(t / attack) * std::exp(-t / (decay * 0.4)) * mod.Sine(hz * ratio);
        b[i] = float(Pluck(t, attack, decay) * std::sin(kTwoPi * car.Phase() + m));
        car.Sine(hz);
    }
    return b;
}

// Band-passed noise with a sweeping centre: whooshes, rubs, sprays.
template <class CentreFn, class EnvFn>
Buf NoiseSweep(double seconds, uint64_t seed, double q, CentreFn centre, EnvFn env) {
    Buf b = Silence(seconds);
    Rng rng(seed);
    Biquad bp;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        bp.Set(Biquad::BP, centre(t), q);
        b[i] = float(env(t) * bp.Run(rng.Bi()));
    }
    return b;
}

// One bubble: a sine whose pitch rises quickly as it closes (Minnaert resonance).
Buf BubbleBlip(double hz, double len, double rise = 1.8) {
    Buf b = Silence(len + 0.02);
    Osc o;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        const double f = hz * (1.0 + (rise - 1.0) * std::min(1.0, t / len));
        b[i] = float(Pluck(t, 0.002, len * 0.45) * o.Sine(f));
    }
    return b;
}

// A short soft tick: a burst of band-passed noise plus a small resonant ping, rounded off (a
// 2 ms onset and a gentle low-pass) so a stream of them patters instead of crackling.
Buf Tick(double hz, double len, uint64_t seed, double ping = 0.5, double onset = 0.002) {
    Buf b = Silence(len * 4 + 0.01);
    Rng rng(seed);
    Biquad bp;
    bp.Set(Biquad::BP, hz, 4.0);
    OnePole lp;
    lp.SetLowpass(4500);
    Osc o;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        b[i] = float(lp.Low(Pluck(t, onset, len * 0.3) * bp.Run(rng.Bi()) * 2.0 +
                            ping * Pluck(t, onset, len) * o.Sine(hz * 0.8)));
    }
    return b;
}

}  // namespace

Sound ButtonClick() {
    // A soft round pop: a sine dropping 900 -> 260 Hz with a tiny muffled tick on top.
    Buf b = Silence(0.14);
    Osc o;
    Rng rng(11);
    OnePole lp;
    lp.SetLowpass(2500);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        const double f = 260 + 640 * std::exp(-t / 0.012);
        b[i] = float(Pluck(t, 0.0015, 0.035) * o.Sine(f) +
                     0.25 * Pluck(t, 0.0005, 0.004) * lp.Low(rng.Bi()));
    }
    return {b, {}};
}

Sound ButtonClick2() {
    // A lighter pick-up blip: a rising sine with a quiet octave, swelling in over 8 ms (a
    // bright tone that jumps in from silence is a click).
    Buf b = Silence(0.16);
    Osc a, c;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        const double f = 1100 + 700 * Smooth(t / 0.05);
        b[i] = float(Pluck(t, 0.008, 0.045) * (a.Sine(f) + 0.2 * c.Sine(2 * f)));
    }
    return {b, {}};
}

Sound PopUpShow() {
    // A rising band-passed whoosh that lands on two soft chime notes.
    Buf b = NoiseSweep(
        0.55, 21, 2.5, [](double t) { return 350 * std::pow(9.0, t / 0.4); },
        [](double t) { return Hump(t, 0.0, 0.45) * 0.5; });
    Mix(b, FmChime(NoteHz(88), 0.6, 0.25, 3.0, 0.4), 0.22, 0.25);  // E6
    Mix(b, FmChime(NoteHz(95), 0.6, 0.3, 3.0, 0.4), 0.3, 0.22);    // B6
    return {b, {}};
}

Sound PopUpHide() {
    // A falling soft whoosh with a faint descending tone.
    Buf b = NoiseSweep(
        0.45, 22, 2.0, [](double t) { return 2600 * std::pow(0.12, t / 0.4); },
        [](double t) { return Hump(t, 0.0, 0.42) * 0.5; });
    Osc o;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        b[i] += float(0.12 * Hump(t, 0.0, 0.35) * o.Sine(800 * std::pow(0.5, t / 0.35)));
    }
    return {b, {}};
}

Sound ActionCompleted() {
    // Two happy chime notes a fifth apart: C6 then G6.
    Buf b = Silence(0.8);
    Mix(b, Bell(NoteHz(84), 0.6, 0.35, 0.5), 0.0, 0.8);
    Mix(b, Bell(NoteHz(91), 0.68, 0.45, 0.5), 0.12, 0.9);
    return {b, {}};
}

Sound MinigameCompleted() {
    // A rising C-major arpeggio into a held chord, with sparkles scattered left and right.
    Sound s{Silence(1.6), Silence(1.6)};
    const int notes[] = {72, 76, 79, 84, 88, 91};
    for (int n = 0; n < 6; ++n) {
        // each note swells in over 25 ms: the run rises over whatever is playing, never jumps
        const Buf note = FmChime(NoteHz(notes[n]), 1.4 - 0.09 * n, 0.45, 2.0, 0.7, 0.025);
        const double pan = 0.3 + 0.08 * n;
        Mix(s.left, note, 0.09 * n, 0.5 * (1 - pan) * 2);
        Mix(s.right, note, 0.09 * n, 0.5 * pan * 2);
    }
    for (int n : {60, 64, 67}) {  // the closing chord, warm and low under the sparkle
        const Buf chord = FmChime(NoteHz(n + 12), 1.05, 0.6, 1.0, 0.6);
        Mix(s.left, chord, 0.55, 0.22);
        Mix(s.right, chord, 0.55, 0.22);
    }
    Rng rng(31);
    for (int k = 0; k < 14; ++k) {
        const double at = rng.Range(0.45, 1.35);
        const Buf sp = Bell(rng.Range(2600, 5200), 0.25, 0.06, 0.3);
        const double pan = rng.Uni();
        Mix(s.left, sp, at, 0.16 * (1 - pan));
        Mix(s.right, sp, at, 0.16 * pan);
    }
    s.left.resize(size_t(1.6 * kRate));
    s.right.resize(size_t(1.6 * kRate));
    return s;
}

Sound Coins() {
    // Coins jingling: bright inharmonic FM pings at irregular moments.
    Buf b = Silence(0.8);
    Rng rng(41);
    double at = 0.0;
    for (int k = 0; k < 7; ++k) {
        const Buf ping = FmChime(rng.Range(2000, 3200), 0.35, 0.09, 1.41, 1.0);
        Mix(b, ping, at, rng.Range(0.5, 1.0));
        at += rng.Range(0.04, 0.11);
    }
    b.resize(size_t(0.8 * kRate));
    return {b, {}};
}

Sound MoquitoSmack() {
    // A soft slap: a short muffled noise burst over a low thump.
    Buf b = Silence(0.25);
    Rng rng(51);
    Biquad lp;
    lp.Set(Biquad::LP, 1600, 0.8);
    Osc o;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        b[i] = float(Pluck(t, 0.001, 0.03) * lp.Run(rng.Bi()) * 1.2 +
                     0.8 * Pluck(t, 0.002, 0.06) * o.Sine(80 + 90 * std::exp(-t / 0.02)));
    }
    return {b, {}};
}

Sound Mosquito() {
    // A thin buzz that loops: a soft saw near 560 Hz with a quick wobble, through a band so
    // it stays small and never shrill; the wobble makes whole cycles over the loop.
    Buf b = Silence(1.0);
    Biquad bp;
    bp.Set(Biquad::BP, 900, 1.2);
    OnePole lp, lp2;  // the saw's edges rounded: a buzz, not a crackle
    lp.SetLowpass(2000);
    lp2.SetLowpass(2000);
    Osc o, lfo;
    for (size_t i = 0; i < b.size(); ++i) {
        const double wob = lfo.Sine(6.0);
        b[i] = float(0.35 * lp2.Low(lp.Low(bp.Run(o.Saw(560 + 25 * wob)))) * (0.8 + 0.2 * wob));
    }
    return {b, {}};
}

Sound CreamTube() {
    // A squish: brown-ish noise through a wobbling resonant band, swelling and fading.
    Buf b = Silence(0.6);
    Rng rng(61);
    Biquad bp, bp2;
    OnePole brown;
    brown.SetLowpass(400);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        const double centre = 500 + 300 * std::sin(kTwoPi * 11 * t) * std::exp(-t * 2) + 400 * t;
        bp.Set(Biquad::BP, centre, 5.0);
        bp2.Set(Biquad::BP, centre * 2.3, 6.0);
        const double n = brown.Low(rng.Bi()) * 4 + rng.Bi() * 0.2;
        b[i] = float(Adsr(t, 0.04, 0.1, 0.7, 0.25, 0.3) * (bp.Run(n) + 0.4 * bp2.Run(n)));
    }
    return {b, {}};
}

Sound DropInWater() {
    // A plop: a quick rising bubble tone and a soft low splash.
    Buf b = BubbleBlip(420, 0.09, 2.8);
    b.resize(size_t(0.4 * kRate), 0.0f);
    Rng rng(71);
    Biquad lp;
    lp.Set(Biquad::LP, 900, 0.7);
    Osc o;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        b[i] += float(0.5 * Pluck(t, 0.003, 0.05) * o.Sine(140 * std::exp(-t / 0.1)) +
                      0.3 * Hump(t, 0.02, 0.3) * lp.Run(rng.Bi()));
    }
    return {b, {}};
}

Sound Bubble() {
    // A handful of bubbles popping at different sizes.
    Buf b = Silence(1.0);
    Rng rng(81);
    for (int k = 0; k < 7; ++k) {
        const double at = 0.02 + k * 0.12 + rng.Range(0.0, 0.05);
        Mix(b, BubbleBlip(rng.Range(500, 1400), rng.Range(0.03, 0.06), rng.Range(1.6, 2.4)), at,
            rng.Range(0.5, 1.0));
    }
    b.resize(size_t(1.0 * kRate));
    return {b, {}};
}

Sound Shower() {
    // Loopable spray: filtered noise per channel with a scatter of droplet ticks, cross-faded
    // into itself so the loop has no seam.
    Sound s;
    for (int ch = 0; ch < 2; ++ch) {
        Buf b = Silence(3.3);
        Rng rng(91 + ch);
        Pink pink;
        Biquad hp, lp;
        hp.Set(Biquad::HP, 500, 0.7);
        lp.Set(Biquad::LP, 4800, 0.6);  // a soft spray, not a hiss
        for (size_t i = 0; i < b.size(); ++i) b[i] = float(lp.Run(hp.Run(pink.Next(rng.Bi()))));
        for (int k = 0; k < 90; ++k)
            Mix(b, BubbleBlip(rng.Range(1800, 4000), 0.012, 1.3), rng.Range(0.0, 3.25),
                rng.Range(0.05, 0.15));
        b.resize(size_t(3.3 * kRate));
        (ch == 0 ? s.left : s.right) = LoopCrossfade(b, 0.3);
    }
    return s;
}

Sound BathtubPlug() {
    // Water gurgling down the drain, then the plug's pop.
    Buf b = Silence(1.2);
    Rng rng(101);
    for (int k = 0; k < 16; ++k) {
        const double at = 0.03 + k * 0.045 + rng.Range(0, 0.02);
        Mix(b, BubbleBlip(rng.Range(180, 420), rng.Range(0.04, 0.08), rng.Range(1.3, 1.8)), at,
            rng.Range(0.3, 0.7) * (1.0 - k / 20.0));
    }
    Biquad lp;
    lp.Set(Biquad::LP, 500, 1.0);
    Osc o;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        b[i] += float(0.4 * Hump(t, 0.0, 0.8) * lp.Run(rng.Bi()));
        const double tp = t - 0.9;  // the pop
        if (tp > 0)
            b[i] += float(0.8 * Pluck(tp, 0.001, 0.04) * o.Sine(200 + 500 * std::exp(-tp / 0.01)));
    }
    return {b, {}};
}

Sound Towel() {
    // Soft cloth rub: two strokes of band-passed noise, gently low-passed.
    Buf b = NoiseSweep(
        0.8, 111, 0.9, [](double t) { return 1500 + 800 * std::sin(kTwoPi * 2.5 * t); },
        [](double t) { return Hump(t, 0.0, 0.42) + 0.8 * Hump(t, 0.36, 0.42); });
    OnePole lp;
    lp.SetLowpass(3500);
    for (float& s : b) s = float(lp.Low(s));
    return {b, {}};
}

Sound Teeth() {
    // Brushing: four quick back-and-forth strokes of bright bristle noise.
    Buf b = NoiseSweep(
        1.2, 121, 1.5, [](double t) { return 3600 + 1000 * std::sin(kTwoPi * 3.4 * t); },
        [](double t) {
            double e = 0;
            for (int k = 0; k < 4; ++k) e += Hump(t, 0.02 + k * 0.29, 0.27);
            return e;
        });
    return {b, {}};
}

Sound Blender() {
    // Loopable motor: a band-limited saw hum with a whirring noise band. Every periodic part
    // fits a whole number of cycles in 3 s, and the noise is cross-faded, so the loop is seamless.
    Buf b = Silence(3.25);
    Rng rng(131);
    Osc hum, hum2, wob;
    Biquad lp, bp;
    lp.Set(Biquad::LP, 900, 0.9);
    for (size_t i = 0; i < b.size(); ++i) {
        const double w = wob.Sine(2.0);  // 6 cycles in the loop
        const double motor = hum.Saw(110.0 + 3.0 * w) + 0.5 * hum2.Saw(220.0 + 6.0 * w);
        bp.Set(Biquad::BP, 2000 + 300 * w, 3.0);
        b[i] = float(0.5 * lp.Run(motor) + 0.6 * (0.7 + 0.3 * w) * bp.Run(rng.Bi()));
    }
    return {LoopCrossfade(b, 0.25), {}};
}

Sound Liquid() {
    // Pouring: a rushing noise band and many small bubbles whose pitch climbs as the cup fills.
    Buf b = NoiseSweep(
        2.0, 141, 2.0, [](double t) { return 700 + 500 * t; },
        [](double t) { return 0.5 * Adsr(t, 0.15, 0.2, 0.8, 0.35, 1.65); });
    Rng rng(142);
    for (int k = 0; k < 70; ++k) {
        const double at = rng.Range(0.05, 1.75);
        Mix(b, BubbleBlip(rng.Range(600, 900) * (1 + 0.5 * at), rng.Range(0.015, 0.03), 1.5), at,
            rng.Range(0.1, 0.3) * Adsr(at, 0.15, 0.2, 0.8, 0.35, 1.65));
    }
    b.resize(size_t(2.0 * kRate));
    return {b, {}};
}

Sound Cereal() {
    // Cereal poured into a bowl: a stream of tiny dry ticks, denser in the middle.
    // Under the ticks a sandy rustle of the grains sliding, so they patter rather than crackle;
    // the ticks stay low and soft enough that none stands out of the rustle as a click.
    Buf b = NoiseSweep(
        2.0, 152, 0.9, [](double) { return 2600.0; },
        [](double t) { return 0.26 * Adsr(t, 0.25, 0.3, 0.75, 0.5, 1.4); });
    Rng rng(151);
    for (int k = 0; k < 420; ++k) {
        const double at = rng.Range(0.0, 1.9);
        const double density = Adsr(at, 0.25, 0.3, 0.75, 0.5, 1.4);
        if (rng.Uni() > density) continue;
        Mix(b, Tick(rng.Range(1200, 2600), rng.Range(0.004, 0.009), rng.Next(), 0.2), at,
            rng.Range(0.12, 0.34) * density);
    }
    b.resize(size_t(2.0 * kRate));
    return {b, {}};
}

Sound Blanket() {
    // A soft fabric whoosh: low-passed noise swelling up and settling.
    Buf b = NoiseSweep(
        0.9, 161, 0.7, [](double t) { return 700 + 1200 * Hump(t, 0.0, 0.85); },
        [](double t) { return Hump(t, 0.0, 0.85); });
    return {b, {}};
}

Sound LightSwitch() {
    // A small plastic click: two ticks, the second quieter, each pressed in over 4 ms (a
    // switch, not a crack).
    Buf b = Silence(0.15);
    Mix(b, Tick(1200, 0.014, 171, 0.6, 0.004), 0.005, 1.0);
    Mix(b, Tick(1000, 0.012, 172, 0.4, 0.004), 0.03, 0.45);
    b.resize(size_t(0.15 * kRate));
    return {b, {}};
}

Sound CradleSwing() {
    // A gentle wooden creak (a jittery friction pulse train through body resonances) and the
    // swoosh of the cradle moving.
    Buf b = Silence(2.0);
    Rng rng(181);
    Biquad body1, body2, lp, round;
    body1.Set(Biquad::BP, 620, 8.0);
    // each slip is a rounded pulse (about a millisecond), not one sample: the wood rings at
    // once, but no pulse jumps out of the creak as a tick
    round.Set(Biquad::LP, 1600, 0.7);
    body2.Set(Biquad::BP, 1150, 10.0);
    lp.Set(Biquad::LP, 900, 0.7);
    double next = 0.0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        double pulse = 0.0;
        const double creak = Hump(t, 0.25, 0.9);
        if (t >= next) {  // stick-slip: a pulse every 12..25 ms while the wood rubs
            pulse = 1.0;
            next = t + rng.Range(0.012, 0.025) / (0.6 + creak);
        }
        const double slip = round.Run(pulse);
        const double wood = body1.Run(slip) + 0.6 * body2.Run(slip);
        b[i] = float(2.5 * creak * wood + 0.5 * Hump(t, 0.1, 1.8) * lp.Run(rng.Bi()));
    }
    return {b, {}};
}

Sound ShowItem() {
    // A sparkly appear: a quick pentatonic run upwards over a shimmer, each note swelling in
    // over 20 ms.
    Buf b = NoiseSweep(
        0.8, 191, 3.0, [](double t) { return 6000 + 2000 * t; },
        [](double t) { return 0.15 * Hump(t, 0.0, 0.6); });
    const int notes[] = {84, 86, 88, 91, 93, 96};
    for (int n = 0; n < 6; ++n)
        Mix(b, FmChime(NoteHz(notes[n]), 0.4, 0.12, 2.0, 0.7, 0.02), 0.05 * n, 0.4);
    b.resize(size_t(0.8 * kRate));
    return {b, {}};
}

Sound Chimes() {
    // A wind-chime toy: tubular bells on a pentatonic scale, struck at random, spread in stereo.
    Sound s{Silence(2.5), Silence(2.5)};
    Rng rng(201);
    const int scale[] = {79, 81, 84, 86, 88, 91};
    double at = 0.0;
    for (int k = 0; k < 9; ++k) {
        const Buf bell = Bell(NoteHz(scale[rng.Next() % 6]), 2.5 - at, 0.7, 0.6);
        const double pan = rng.Range(0.15, 0.85);
        Mix(s.left, bell, at, (1 - pan) * rng.Range(0.5, 1.0));
        Mix(s.right, bell, at, pan * rng.Range(0.5, 1.0));
        at += rng.Range(0.08, 0.22);
    }
    s.left.resize(size_t(2.5 * kRate));
    s.right.resize(size_t(2.5 * kRate));
    return s;
}

Sound RattleToy() {
    // Three shakes of a bead rattle: each a burst of small bright clicks.
    // Each shake has the hiss of the beads rolling under its clicks.
    Buf b = NoiseSweep(
        1.0, 212, 1.0, [](double) { return 3200.0; },
        [](double t) {
            double e = 0.0;
            for (int shake = 0; shake < 3; ++shake) e += Hump(t, 0.01 + shake * 0.3, 0.25);
            return 0.25 * e;
        });
    Rng rng(211);
    for (int shake = 0; shake < 3; ++shake) {
        const double start = 0.05 + shake * 0.3;
        for (int k = 0; k < 28; ++k) {
            const double at = start + 0.15 * std::pow(rng.Uni(), 1.5);
            // the first beads of a shake come in softly, with the hiss
            Mix(b, Tick(rng.Range(2200, 3800), 0.008, rng.Next(), 0.4), at,
                rng.Range(0.12, 0.28) * (1.0 - (at - start) * 3) *
                    Smooth((at - start) / 0.03 + 0.2));
        }
    }
    b.resize(size_t(1.0 * kRate));
    return {b, {}};
}

Sound MixingFood() {
    // A spoon stirring in a bowl: a circling scrape, soft wet noise and a few ceramic taps.
    Buf b = NoiseSweep(
        1.5, 221, 2.5, [](double t) { return 1800 + 600 * std::sin(kTwoPi * 2 * t); },
        [](double t) {
            return 0.25 * (0.6 + 0.4 * std::sin(kTwoPi * 2 * t)) *
                   Adsr(t, 0.05, 0.1, 1.0, 0.15, 1.35);
        });
    Rng rng(222);
    Biquad lp;
    lp.Set(Biquad::LP, 600, 0.8);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] += float(0.25 * Adsr(T(i), 0.1, 0.1, 1.0, 0.2, 1.3) * lp.Run(rng.Bi()));
    for (double at : {0.22, 0.71, 1.2}) Mix(b, Bell(3100, 0.15, 0.025, 0.3), at, 0.25);
    b.resize(size_t(1.5 * kRate));
    return {b, {}};
}

Sound Triangle() {
    // A little triangle struck twice: a bright, long inharmonic ring, the second strike softer;
    // each strike rings up over 10 ms, so tapped again and again it chimes instead of ticking.
    Buf b = Silence(2.4);
    Mix(b, Bell(1320, 2.4, 1.6, 0.9, 0.010), 0.0, 0.8);
    Mix(b, Bell(1324, 2.0, 1.3, 0.9, 0.010), 0.32, 0.45);
    return {b, {}};
}

// The curtain's two halves sliding: a soft velvet swish whose band follows the halves, closing
// (falling, ending on the small bump of the halves meeting) and opening (rising, airy). One
// swish per channel, each of its own noise.
template <class CentreFn>
Sound Swish(double seconds, uint64_t seed, double len, double wobbleHz, CentreFn centre) {
    Sound s{Buf{}, Buf{}};
    for (int ch = 0; ch < 2; ++ch)
        (ch ? s.right : s.left) = NoiseSweep(seconds, seed + ch, 1.4, centre, [=](double t) {
            return 0.5 * Hump(t, 0.0, len) * (0.8 + 0.2 * std::sin(kTwoPi * wobbleHz * t));
        });
    return s;
}

Sound CurtainClose() {
    Sound s = Swish(1.1, 231, 0.95, 3.0, [](double t) { return 2200 * std::pow(0.3, t / 0.9); });
    for (Buf* b : {&s.left, &s.right}) {
        Osc o;
        for (size_t i = 0; i < b->size(); ++i) {  // the halves meet: a muffled bump
            const double t = T(i);
            (*b)[i] += float(0.35 * Pluck(t - 0.72, 0.008, 0.05) *
                             o.Sine(140 - 40 * Smooth((t - 0.72) / 0.1)));
        }
    }
    return s;
}

Sound CurtainOpen() {
    Sound s = Swish(0.95, 241, 0.85, 2.5, [](double t) { return 700 * std::pow(3.2, t / 0.8); });
    // a small bright lift as the scene shows
    Mix(s.left, FmChime(NoteHz(84), 0.5, 0.18, 2.0, 0.3), 0.4, 0.1);
    Mix(s.right, FmChime(NoteHz(91), 0.45, 0.18, 2.0, 0.3), 0.48, 0.1);
    s.left.resize(size_t(0.95 * kRate));
    s.right.resize(size_t(0.95 * kRate));
    return s;
}

// Taking a toy, tool or item in hand: a soft, light lift (a rounded "pup" sliding up).
Sound PickUp() {
    Buf b = NoiseSweep(
        0.16, 251, 0.8, [](double) { return 900.0; },
        [](double t) { return 0.25 * Hump(t, 0.0, 0.05); });
    Osc o;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        b[i] += float(Pluck(t, 0.008, 0.04) * o.Sine(420 + 380 * Smooth(t / 0.06)));
    }
    return {b, {}};
}

// Putting it down where it lands: a soft, low, padded tap.
Sound Drop() {
    Buf b = Silence(0.2);
    Osc o;
    Rng rng(261);
    Biquad lp;
    lp.Set(Biquad::LP, 700, 0.7);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        const double f = 180 + 200 * std::exp(-t / 0.02);
        b[i] = float(Pluck(t, 0.006, 0.05) * o.Sine(f) +
                     0.5 * Pluck(t, 0.004, 0.02) * lp.Run(rng.Bi()));
    }
    return {b, {}};
}

}  // namespace synth
