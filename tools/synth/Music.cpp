// The gameplay music: "Twinkle Twinkle Little Star" (traditional, public domain) on a soft
// music box over a warm pad and a quiet bass, 90 beats a minute, 48 beats = exactly 32 s.
// Notes ringing past the end are folded back onto the start and the reverb runs over two
// passes, so the loop point is seamless.
#include "tools/synth/Recipes.h"

namespace synth {
namespace {

constexpr double kBeat = 60.0 / 90.0;
constexpr double kLoop = 48 * kBeat;  // 32 s

struct Note {
    int midi;
    double beats;
};

// Phrases of the tune, C major, melody around C5.
const std::vector<Note>& Melody() {
    static const std::vector<Note> tune = [] {
        const std::vector<Note> a = {{72, 1}, {72, 1}, {79, 1}, {79, 1}, {81, 1}, {81, 1}, {79, 2}};
        const std::vector<Note> b = {{77, 1}, {77, 1}, {76, 1}, {76, 1}, {74, 1}, {74, 1}, {72, 2}};
        const std::vector<Note> c = {{79, 1}, {79, 1}, {77, 1}, {77, 1}, {76, 1}, {76, 1}, {74, 2}};
        std::vector<Note> all;
        for (const auto* p : {&a, &b, &c, &c, &a, &b}) all.insert(all.end(), p->begin(), p->end());
        return all;
    }();
    return tune;
}
// One chord every two beats: 0 = C, 1 = F, 2 = G.
constexpr int kChords[24] = {0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 0, 2,
                             0, 1, 0, 2, 0, 0, 1, 0, 1, 0, 2, 0};
constexpr int kPadNotes[3][3] = {{55, 60, 64}, {53, 57, 60}, {55, 59, 62}};
constexpr int kBass[3] = {48, 41, 43};

// A music-box tine: a strong fundamental and a few quickly fading upper partials.
void MusicBox(Buf& out, double at, double hz, double vel) {
    static constexpr double kRatio[] = {1.0, 2.0, 3.01, 5.2};
    static constexpr double kAmp[] = {1.0, 0.3, 0.12, 0.05};
    static constexpr double kDecay[] = {1.4, 0.6, 0.3, 0.12};
    Buf b = Silence(3.0);
    for (int p = 0; p < 4; ++p) {
        Osc o;
        for (size_t i = 0; i < b.size(); ++i)
            b[i] += float(kAmp[p] * Pluck(T(i), 0.003, kDecay[p]) * o.Sine(hz * kRatio[p]));
    }
    Mix(out, b, at, vel);
}

// A warm pad note: two detuned saws through a low-pass, slow attack and release.
void Pad(Buf& left, Buf& right, double at, double hold, double hz, double vel, Rng& rng) {
    const double len = hold + 1.2;
    Buf l = Silence(len), r = Silence(len);
    Osc a(rng.Uni()), b(rng.Uni());
    Biquad lpL, lpR;
    lpL.Set(Biquad::LP, 1100, 0.6);
    lpR.Set(Biquad::LP, 1100, 0.6);
    for (size_t i = 0; i < l.size(); ++i) {
        const double env = Adsr(T(i), 0.45, 0.3, 0.8, 1.1, hold);
        const double sa = a.Saw(hz * 0.997), sb = b.Saw(hz * 1.003);
        l[i] = float(env * lpL.Run(0.7 * sa + 0.3 * sb));
        r[i] = float(env * lpR.Run(0.3 * sa + 0.7 * sb));
    }
    Mix(left, l, at, vel);
    Mix(right, r, at, vel);
}

void Bass(Buf& out, double at, double hold, double hz, double vel) {
    Buf b = Silence(hold + 0.6);
    Osc o;
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = float(Adsr(T(i), 0.03, 0.4, 0.6, 0.5, hold) *
                     (o.Sine(hz) + 0.15 * std::sin(2 * kTwoPi * o.Phase())));
    Mix(out, b, at, vel);
}

// A small Schroeder reverb: four damped combs and two all-passes per channel.
class Reverb {
  public:
    explicit Reverb(int spread) {
        for (int k = 0; k < 4; ++k) comb_[k].assign(size_t(kComb[k] + spread), 0.0f);
        for (int k = 0; k < 2; ++k) ap_[k].assign(size_t(kAp[k] + spread), 0.0f);
    }
    float Run(float x) {
        double sum = 0.0;
        for (int k = 0; k < 4; ++k) {
            float& cell = comb_[k][ci_[k]];
            damp_[k] += 0.35 * (cell - damp_[k]);
            sum += cell;
            cell = float(x + 0.8 * damp_[k]);
            ci_[k] = (ci_[k] + 1) % comb_[k].size();
        }
        double y = sum * 0.25;
        for (int k = 0; k < 2; ++k) {
            float& cell = ap_[k][ai_[k]];
            const double out = cell - 0.5 * y;
            cell = float(y + 0.5 * out);
            y = out;
            ai_[k] = (ai_[k] + 1) % ap_[k].size();
        }
        return float(y);
    }

  private:
    static constexpr int kComb[4] = {1116, 1188, 1277, 1356};
    static constexpr int kAp[2] = {556, 441};
    std::vector<float> comb_[4], ap_[2];
    size_t ci_[4] = {}, ai_[2] = {};
    double damp_[4] = {};
};

// Folds everything past the loop end back onto its start, then runs the reverb over two passes
// (the second starts with the first pass's tail, as the loop will), so the seam disappears.
Sound FinishLoop(Buf& left, Buf& right, size_t loopFrames) {
    for (Buf* ch : {&left, &right}) {
        for (size_t i = loopFrames; i < ch->size(); ++i) (*ch)[i - loopFrames] += (*ch)[i];
        ch->resize(loopFrames);
    }
    // Reverb over two passes; the second pass starts with the first pass's tail, as the loop will.
    Reverb revL(0), revR(23);
    Sound s{Buf(loopFrames), Buf(loopFrames)};
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < loopFrames; ++i) {
            const float mono = 0.5f * (left[i] + right[i]);
            const float wl = revL.Run(mono), wr = revR.Run(mono);
            if (pass == 1) {
                s.left[i] = left[i] + 0.35f * wl;
                s.right[i] = right[i] + 0.35f * wr;
            }
        }
    }
    return s;
}

}  // namespace

Sound GameplayMusic() {
    const size_t loopFrames = size_t(std::lround(kLoop * kRate));
    Buf left = Silence(kLoop + 4.0), right = Silence(kLoop + 4.0);
    Rng rng(401);

    // Melody, a little to the right; on the last two phrases a soft third below joins in.
    Buf box = Silence(kLoop + 4.0);
    double t = 0.0;
    int index = 0;
    for (const Note& n : Melody()) {
        const double vel = (index % 2 == 0 ? 0.5 : 0.42) * rng.Range(0.95, 1.05);
        MusicBox(box, t + rng.Range(0.0, 0.008), NoteHz(n.midi), vel);
        if (t >= 32 * kBeat) {
            const int third = n.midi - (n.midi == 72 || n.midi == 77 || n.midi == 79 ? 4 : 3);
            MusicBox(box, t + 0.02, NoteHz(third), vel * 0.45);
        }
        t += n.beats * kBeat;
        ++index;
    }
    Mix(left, box, 0.0, 0.8);
    Mix(right, box, 0.0, 1.0);

    // Pad and bass, one chord every two beats.
    for (int c = 0; c < 24; ++c) {
        const double at = c * 2 * kBeat;
        for (int n : kPadNotes[kChords[c]]) Pad(left, right, at, 2 * kBeat, NoteHz(n), 0.07, rng);
        Bass(left, at, 1.6 * kBeat, NoteHz(kBass[kChords[c]]), 0.16);
        Bass(right, at, 1.6 * kBeat, NoteHz(kBass[kChords[c]]), 0.16);
    }

    return FinishLoop(left, right, loopFrames);
}


// ---- the lullabies of the gramophone's five records ----------------------------------------
// Five tunes of our own, each a calm loop of 27 to 35 seconds: a melody on its own voice (music
// box, soft flute or harp) over the same warm pad and quiet bass, one chord a bar, then the
// fold-back and the reverb of the gameplay music.

namespace {

// A soft flute: a sine with a touch of its octave, a slow breath of an attack, and a gentle
// vibrato that comes in after a moment.
void Flute(Buf& out, double at, double hz, double hold, double vel) {
    Buf b = Silence(hold + 0.5);
    Osc o, o2;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        const double vib = 1.0 + 0.004 * std::min(1.0, std::max(0.0, t - 0.25) * 3) *
                                     std::sin(kTwoPi * 5.0 * t);
        const double env = Adsr(t, 0.09, 0.2, 0.8, 0.35, hold);
        b[i] = float(env * (o.Sine(hz * vib) + 0.12 * o2.Sine(2 * hz * vib)));
    }
    Mix(out, b, at, vel);
}

// A harp string: harmonic partials that fade the faster the higher they are.
void Harp(Buf& out, double at, double hz, double vel) {
    static constexpr double kAmp[] = {1.0, 0.45, 0.2, 0.08};
    Buf b = Silence(2.6);
    for (int p = 0; p < 4; ++p) {
        Osc o(0.2 * p);
        const double decay = 1.5 / (1 + p);
        for (size_t i = 0; i < b.size(); ++i)
            b[i] += float(kAmp[p] * Pluck(T(i), 0.004, decay) * o.Sine(hz * (p + 1)));
    }
    Mix(out, b, at, vel);
}

enum class Voice { MusicBox, Flute, Harp };

struct Bar {
    int root;    // the chord's root as a note number near C4
    bool minor;  // minor third
    std::vector<Note> notes;
};

struct Tune {
    double bpm;
    Voice voice;
    std::vector<Bar> bars;  // every bar the same number of beats
};

Sound Play(const Tune& tune, uint64_t seed) {
    const double beat = 60.0 / tune.bpm;
    double beats = 0;
    for (const Note& n : tune.bars.front().notes) beats += n.beats;
    const double barLen = beats * beat;
    const double loop = barLen * double(tune.bars.size());
    const size_t loopFrames = size_t(std::lround(loop * kRate));
    Buf left = Silence(loop + 4.0), right = Silence(loop + 4.0);
    Buf lead = Silence(loop + 4.0);
    Rng rng(seed);
    double t = 0;
    int index = 0;
    for (const Bar& bar : tune.bars) {
        const double start = t;
        for (const Note& n : bar.notes) {
            const double vel = (index++ % 3 == 0 ? 0.5 : 0.42) * rng.Range(0.95, 1.05);
            const double hz = NoteHz(n.midi);
            switch (tune.voice) {
                case Voice::MusicBox: MusicBox(lead, t + rng.Range(0.0, 0.008), hz, vel); break;
                case Voice::Flute: Flute(lead, t, hz, n.beats * beat * 0.92, vel * 0.8); break;
                case Voice::Harp: Harp(lead, t + rng.Range(0.0, 0.006), hz, vel); break;
            }
            t += n.beats * beat;
        }
        const int third = bar.root + (bar.minor ? 3 : 4);
        for (int n : {bar.root, third, bar.root + 7})
            Pad(left, right, start, barLen, NoteHz(n < 53 ? n + 12 : n), 0.06, rng);
        const int bass = bar.root - 12 >= 40 ? bar.root - 24 : bar.root - 12;
        Bass(left, start, barLen * 0.8, NoteHz(bass), 0.15);
        Bass(right, start, barLen * 0.8, NoteHz(bass), 0.15);
    }
    Mix(left, lead, 0.0, 0.85);
    Mix(right, lead, 0.0, 1.0);
    return FinishLoop(left, right, loopFrames);
}

// Note numbers: C4 60, D4 62, E4 64, F4 65, G4 67, A4 69, B4 71, C5 72, D5 74, E5 76, F5 77,
// G5 79, A5 81.
enum : int { D4 = 62, E4 = 64, F4 = 65, FS4 = 66, G4 = 67, A4 = 69, BB4 = 70, B4 = 71, C5 = 72,
             CS5 = 73, D5 = 74, E5 = 76, F5 = 77, FS5 = 78, G5 = 79, A5 = 81 };
enum : int { rC = 60, rD = 62, rF = 65, rG = 67, rA = 69, rBb = 58, rB = 59 };

}  // namespace

// "Moon Boat": C major, three beats a bar, on the music box.
Sound Record1() {
    const Tune t{84, Voice::MusicBox, {
        {rC, false, {{E5, 2}, {G5, 1}}}, {rC, false, {{E5, 1}, {D5, 1}, {C5, 1}}},
        {rF, false, {{A5, 2}, {F5, 1}}}, {rC, false, {{E5, 3}}},
        {rG, false, {{D5, 2}, {B4, 1}}}, {rG, false, {{D5, 1}, {E5, 1}, {F5, 1}}},
        {rC, false, {{E5, 2}, {C5, 1}}}, {rC, false, {{G4, 3}}},
        {rF, false, {{A4, 1}, {C5, 1}, {F5, 1}}}, {rF, false, {{A5, 2}, {G5, 1}}},
        {rC, false, {{G5, 1}, {E5, 1}, {C5, 1}}}, {rA, true, {{E5, 2}, {A4, 1}}},
        {rD, true, {{D5, 1}, {F5, 1}, {A5, 1}}}, {rG, false, {{G5, 2}, {B4, 1}}},
        {rC, false, {{C5, 1}, {E5, 1}, {D5, 1}}}, {rC, false, {{C5, 3}}}}};
    return Play(t, 611);
}

// "Little Star Steps": G major, four beats a bar, on the flute.
Sound Record2() {
    const Tune t{72, Voice::Flute, {
        {rG, false, {{B4, 1}, {D5, 1}, {G5, 2}}}, {rC, false, {{E5, 1}, {D5, 1}, {C5, 2}}},
        {rG, false, {{B4, 1}, {A4, 1}, {G4, 1}, {B4, 1}}}, {rD, false, {{A4, 4}}},
        {rG, false, {{B4, 1}, {D5, 1}, {G5, 1.5}, {FS5, 0.5}}}, {rC, false, {{E5, 2}, {C5, 2}}},
        {rD, false, {{D5, 1}, {A4, 1}, {B4, 1}, {C5, 1}}}, {rG, false, {{G4, 4}}}}};
    return Play(t, 612);
}

// "Sleepy Cloud": F major, three beats a bar, on the harp.
Sound Record3() {
    const Tune t{78, Voice::Harp, {
        {rF, false, {{C5, 2}, {A4, 1}}}, {rF, false, {{F4, 2}, {A4, 1}}},
        {rBb, false, {{D5, 2}, {C5, 1}}}, {rF, false, {{A4, 3}}},
        {rC, false, {{G4, 1}, {A4, 1}, {BB4, 1}}}, {rC, false, {{C5, 2}, {E5, 1}}},
        {rF, false, {{F5, 2}, {C5, 1}}}, {rF, false, {{A4, 3}}},
        {rBb, false, {{BB4, 1}, {D5, 1}, {F5, 1}}}, {rF, false, {{C5, 2}, {A4, 1}}},
        {rC, false, {{G4, 2}, {E4, 1}}}, {rF, false, {{F4, 3}}}}};
    return Play(t, 613);
}

// "Rocking Boat": D major, three beats a bar, on the music box.
Sound Record4() {
    const Tune t{90, Voice::MusicBox, {
        {rD, false, {{FS4, 1}, {A4, 1}, {D5, 1}}}, {rD, false, {{FS5, 2}, {E5, 1}}},
        {rG, false, {{D5, 1}, {B4, 1}, {G4, 1}}}, {rD, false, {{A4, 3}}},
        {rA, false, {{E4, 1}, {A4, 1}, {CS5, 1}}}, {rA, false, {{E5, 2}, {D5, 1}}},
        {rD, false, {{D5, 1}, {A4, 1}, {FS4, 1}}}, {rD, false, {{A4, 3}}},
        {rG, false, {{G4, 1}, {B4, 1}, {D5, 1}}}, {rG, false, {{E5, 2}, {D5, 1}}},
        {rD, false, {{D5, 1}, {A4, 1}, {FS4, 1}}}, {rB, true, {{B4, 3}}},
        {rG, false, {{B4, 1}, {D5, 1}, {E5, 1}}}, {rA, false, {{CS5, 2}, {E5, 1}}},
        {rA, false, {{A4, 1}, {B4, 1}, {CS5, 1}}}, {rD, false, {{D5, 3}}}}};
    return Play(t, 614);
}

// "Goodnight Meadow": A minor, four beats a bar, on the flute.
Sound Record5() {
    const Tune t{66, Voice::Flute, {
        {rA, true, {{A4, 2}, {C5, 1}, {E5, 1}}}, {rF, false, {{F5, 2}, {E5, 1}, {C5, 1}}},
        {rC, false, {{E5, 1}, {D5, 1}, {C5, 1}, {G4, 1}}}, {rG, false, {{D5, 4}}},
        {rA, true, {{C5, 1}, {B4, 1}, {A4, 1}, {E5, 1}}}, {rF, false, {{A5, 2}, {G5, 1}, {F5, 1}}},
        {rG, false, {{E5, 1}, {D5, 1}, {B4, 1}, {G4, 1}}}, {rA, true, {{A4, 4}}}}};
    return Play(t, 615);
}

}  // namespace synth
