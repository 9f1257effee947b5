// Audio engine on a real OpenAL Soft loopback device: playing states, delayed starts, volume,
// mute, pitch and the --audio-out capture, all measured on the rendered mix.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "runtime/audio/AudioEngine.h"
#include "runtime/audio/Voice.h"
#include "runtime/audio/WavWriter.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Log.h"
#include "tests/runtime/TestScripts.h"

namespace fs = std::filesystem;
using rt::AudioEngine;
using rt::AudioMode;
using rt::Voice;

namespace {
constexpr int kRate = 44100;
constexpr double kSample = 1.0 / kRate;

class AudioEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = tst::TestFolder("nursery_audio_");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        rt::Assets::SetRoots({dir_});  // clips are read through the asset reader
        engine().SetMasterVolume(1.0f);
        ASSERT_TRUE(engine().Init(AudioMode::Loopback, kRate));
        ASSERT_TRUE(engine().IsLoopback());
    }
    void TearDown() override {
        engine().Shutdown();
        engine().SetCaptureFile("");
        rt::Assets::SetRoots({});
        fs::remove_all(dir_);
    }
    static AudioEngine& engine() { return AudioEngine::Get(); }

    // A mono WAV clip in the temp dir: a 440 Hz sine or, with dc, a constant level that makes
    // the rendered level exact from the first sample.
    std::string WriteClip(const std::string& name, double seconds, float amplitude = 0.5f,
                          bool dc = false) {
        const size_t frames = static_cast<size_t>(std::lround(seconds * kRate));
        std::vector<int16_t> pcm(frames);
        for (size_t i = 0; i < frames; ++i) {
            const double v =
                dc ? amplitude : amplitude * std::sin(2 * std::numbers::pi * 440.0 * i / kRate);
            pcm[i] = static_cast<int16_t>(std::lrint(v * 32767.0));
        }
        EXPECT_TRUE(rt::WavWriter::WriteFile((dir_ / (name + ".wav")).string(), pcm, kRate, 1));
        return name + ".wav";  // its asset name
    }
    std::shared_ptr<rt::AudioClip> Clip(double seconds, float amplitude = 0.5f, bool dc = false) {
        auto clip =
            engine().LoadClip(WriteClip("clip" + std::to_string(n_++), seconds, amplitude, dc));
        EXPECT_NE(clip, nullptr);
        return clip;
    }
    // Advances in game frames of `frame` seconds and returns the RMS of everything rendered.
    float AdvanceRms(double seconds, double frame = 1.0 / 60.0) {
        double sum = 0.0;
        uint64_t frames = 0;
        for (double t = 0; t + 1e-9 < seconds; t += frame) {
            engine().Advance(std::min(frame, seconds - t));
            const rt::AudioLevel l = engine().LastMixLevel();
            sum += double(l.rms) * l.rms * l.frames;
            frames += l.frames;
        }
        return frames ? static_cast<float>(std::sqrt(sum / frames)) : 0.0f;
    }

    fs::path dir_;
    int n_ = 0;
};

TEST_F(AudioEngineTest, PlayingStateEndsExactlyWithTheClip) {
    Voice v;
    v.SetClip(Clip(0.5));
    EXPECT_FALSE(v.IsPlaying());
    v.Play();
    EXPECT_TRUE(v.IsPlaying());
    engine().Advance(0.49);
    EXPECT_TRUE(v.IsPlaying());
    EXPECT_NEAR(v.Time(), 0.49, 2 * kSample);
    EXPECT_GT(engine().LastMixLevel().rms, 0.1f);
    engine().Advance(0.02);
    EXPECT_FALSE(v.IsPlaying());
    EXPECT_NEAR(engine().ClockSeconds(), 0.51, kSample);
    // Nothing more is heard once the clip has ended.
    EXPECT_EQ(AdvanceRms(0.1), 0.0f);
}

TEST_F(AudioEngineTest, LoopKeepsPlayingAndWrapsTime) {
    Voice v;
    v.SetClip(Clip(0.1));
    v.SetLoop(true);
    v.Play();
    EXPECT_GT(AdvanceRms(1.05), 0.1f);
    EXPECT_TRUE(v.IsPlaying());
    EXPECT_NEAR(v.Time(), 0.05, 2 * kSample);
    v.SetLoop(false);  // the running pass finishes, then it stops
    engine().Advance(0.06);
    EXPECT_FALSE(v.IsPlaying());
}

TEST_F(AudioEngineTest, PlayRestartsFromTheStart) {
    Voice v;
    v.SetClip(Clip(0.5));
    v.Play();
    engine().Advance(0.3);
    v.Play();
    EXPECT_NEAR(v.Time(), 0.0, kSample);
    engine().Advance(0.3);  // 0.6 s after the first start: only the restart keeps it going
    EXPECT_TRUE(v.IsPlaying());
    EXPECT_NEAR(v.Time(), 0.3, 2 * kSample);
    engine().Advance(0.21);
    EXPECT_FALSE(v.IsPlaying());
}

// A delayed start is pending (and counts as playing) but silent until its exact sample.
struct DelayCase {
    const char* name;
    double seconds;    // PlayDelayed, or
    uint64_t samples;  // PlayDelayedSamples when seconds is 0
    uint64_t startSample;
};
void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.name; }
class AudioDelayTest : public AudioEngineTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(AudioDelayTest, StartsOnItsSample) {
    const DelayCase& c = GetParam();
    Voice v;
    v.SetClip(Clip(0.2, 0.5f, true));
    engine().Advance(0.1);  // the delay counts from now, not from Init
    const uint64_t base = engine().ClockSamples();
    if (c.seconds > 0)
        v.PlayDelayed(c.seconds);
    else
        v.PlayDelayedSamples(c.samples);
    EXPECT_TRUE(v.IsPlaying());
    EXPECT_EQ(v.Time(), 0.0);
    // Frames of 1/60 s up to half a sample before the start: nothing is heard.
    double ahead = (c.startSample - 0.5) * kSample;
    float heard = 0.0f;
    for (; ahead > 1.0 / 60; ahead -= 1.0 / 60) {
        engine().Advance(1.0 / 60);
        heard = std::max(heard, engine().LastMixLevel().peak);
    }
    engine().Advance(ahead);
    heard = std::max(heard, engine().LastMixLevel().peak);
    EXPECT_EQ(heard, 0.0f);
    EXPECT_EQ(engine().ClockSamples(), base + c.startSample - 1);
    EXPECT_TRUE(v.IsPlaying());
    // The next two samples straddle the start: the second one carries the clip, at the first
    // step of its fade-in (a level that does not start at rest fades in), and the clip is at
    // its full level once the fade-in is over.
    engine().Advance(2 * kSample);
    EXPECT_GT(engine().LastMixLevel().peak, 0.0f);
    EXPECT_TRUE(v.IsPlaying());
    engine().Advance(rt::MixBus::kFadeIn);
    engine().Advance(0.001);
    EXPECT_GT(engine().LastMixLevel().peak, 0.2f);
    engine().Advance(0.2);
    EXPECT_FALSE(v.IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Delays, AudioDelayTest,
                         ::testing::Values(DelayCase{"quarterSecond", 0.25, 0, 11025},
                                           DelayCase{"oddSeconds", 0.0123, 0, 542},
                                           DelayCase{"samples", 0.0, 20000, 20000},
                                           DelayCase{"oneSample", 0.0, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioEngineTest, StopEndsPlaybackAndCancelsADelayedStart) {
    Voice v;
    v.SetClip(Clip(1.0));
    v.Play();
    engine().Advance(0.1);
    v.Stop();
    EXPECT_FALSE(v.IsPlaying());
    // it fades out over the stop fade, then nothing is heard
    EXPECT_GT(AdvanceRms(rt::MixBus::kStopFade / 2), 0.0f);
    engine().Advance(rt::MixBus::kStopFade / 2);
    EXPECT_EQ(AdvanceRms(0.2), 0.0f);

    v.PlayDelayed(0.1);
    v.Stop();
    EXPECT_FALSE(v.IsPlaying());
    EXPECT_EQ(AdvanceRms(0.3), 0.0f);
    EXPECT_FALSE(v.IsPlaying());
}

TEST_F(AudioEngineTest, MuteSilencesTheMixButKeepsPlaying) {
    Voice v;
    v.SetClip(Clip(0.5));
    v.Play();
    v.SetMute(true);
    EXPECT_EQ(AdvanceRms(0.3), 0.0f);
    EXPECT_TRUE(v.IsPlaying());
    EXPECT_NEAR(v.Time(), 0.3, 2 * kSample);
    v.SetMute(false);
    EXPECT_GT(AdvanceRms(0.1), 0.1f);
    engine().Advance(0.11);
    EXPECT_FALSE(v.IsPlaying());  // muting did not pause it
}

// Voice volume and master volume both scale the rendered level linearly.
TEST_F(AudioEngineTest, VolumeAndMasterVolumeScaleTheMix) {
    struct Case {
        float volume, master, ratio;
    };
    const Case cases[] = {{0.5f, 1.0f, 0.5f},
                          {1.0f, 0.25f, 0.25f},
                          {0.5f, 0.5f, 0.25f},
                          {2.0f, 1.0f, 1.0f},  // clamped to 1
                          {-1.0f, 1.0f, 0.0f}};
    Voice v;
    v.SetClip(Clip(10.0, 0.5f, true));
    v.Play();
    engine().Advance(0.02);  // past its fade-in
    const float full = AdvanceRms(0.05);
    ASSERT_GT(full, 0.2f);
    for (const Case& c : cases) {
        v.SetVolume(c.volume);
        engine().SetMasterVolume(c.master);
        engine().Advance(0.02);  // let the gain change settle
        EXPECT_NEAR(AdvanceRms(0.05) / full, c.ratio, 0.01f)
            << "volume " << c.volume << " master " << c.master;
    }
    EXPECT_EQ(v.Volume(), 0.0f);
    EXPECT_EQ(engine().MasterVolume(), 1.0f);
}

TEST_F(AudioEngineTest, MasterVolumeSurvivesReinit) {
    engine().SetMasterVolume(0.5f);
    ASSERT_TRUE(engine().Init(AudioMode::Loopback, kRate));
    Voice v;
    v.SetClip(Clip(1.0, 0.5f, true));
    v.Play();
    const float half = AdvanceRms(0.1);
    engine().SetMasterVolume(1.0f);
    engine().Advance(0.02);
    EXPECT_NEAR(half / AdvanceRms(0.1), 0.5f, 0.01f);
}

TEST_F(AudioEngineTest, PitchScalesTheDuration) {
    struct Case {
        float pitch;
        double length;
    };
    for (const Case c : {Case{2.0f, 0.25}, Case{0.5f, 1.0}, Case{1.5f, 1.0 / 3.0}}) {
        Voice v;
        v.SetClip(Clip(0.5));
        v.SetPitch(c.pitch);
        v.Play();
        engine().Advance(c.length - 0.01);
        EXPECT_TRUE(v.IsPlaying()) << "pitch " << c.pitch;
        engine().Advance(0.02);
        EXPECT_FALSE(v.IsPlaying()) << "pitch " << c.pitch;
    }
}

TEST_F(AudioEngineTest, FractionalFramesCarryIntoTheClock) {
    // 1/144 s is 306.25 samples: dropping the fraction would lose 36 samples per second.
    for (int i = 0; i < 144; ++i) engine().Advance(1.0 / 144);
    EXPECT_EQ(engine().ClockSamples(), uint64_t(kRate));
    EXPECT_DOUBLE_EQ(engine().ClockSeconds(), 1.0);
}

struct WavFile {
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};
WavFile ReadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WavFile w;
    if (b.size() < 44 || std::string(b.data(), 4) != "RIFF" ||
        std::string(b.data() + 8, 4) != "WAVE")
        return w;
    auto u32 = [&](size_t o) {
        uint32_t v;
        std::memcpy(&v, b.data() + o, 4);
        return v;
    };
    auto u16 = [&](size_t o) {
        uint16_t v;
        std::memcpy(&v, b.data() + o, 2);
        return v;
    };
    EXPECT_EQ(u32(4), b.size() - 8);
    EXPECT_EQ(std::string(b.data() + 36, 4), "data");
    EXPECT_EQ(u32(40), b.size() - 44);
    w.channels = u16(22);
    w.rate = int(u32(24));
    w.bits = u16(34);
    w.samples.resize((b.size() - 44) / 2);
    std::memcpy(w.samples.data(), b.data() + 44, w.samples.size() * 2);
    return w;
}
double Rms(const int16_t* s, size_t n) {
    double sum = 0;
    for (size_t i = 0; i < n; ++i) sum += double(s[i]) * s[i];
    return n ? std::sqrt(sum / n) / 32768.0 : 0.0;
}

TEST_F(AudioEngineTest, CaptureIsAValidWavOfTheMix) {
    const std::string path = (dir_ / "heard.wav").string();
    engine().Shutdown();
    engine().SetCaptureFile(path);  // before Init, as --audio-out does
    ASSERT_TRUE(engine().Init(AudioMode::Loopback, kRate));
    Voice v;
    v.SetClip(Clip(0.3));
    v.Play();
    const float heard = AdvanceRms(0.3);
    AdvanceRms(0.2);
    const uint64_t frames = engine().ClockSamples();
    engine().Shutdown();

    const WavFile w = ReadWav(path);
    ASSERT_EQ(w.channels, 2);
    EXPECT_EQ(w.rate, kRate);
    EXPECT_EQ(w.bits, 16);
    ASSERT_EQ(w.samples.size(), 2 * frames);
    const size_t toneEnd = 2 * size_t(0.3 * kRate);
    ASSERT_GT(heard, 0.1f);
    EXPECT_NEAR(Rms(w.samples.data(), toneEnd), heard, 0.002);
    EXPECT_EQ(Rms(w.samples.data() + toneEnd + 4, w.samples.size() - toneEnd - 4), 0.0);
}

TEST_F(AudioEngineTest, UnwritableCaptureGivesOneLogLine) {
    rt::LogCapture cap;
    const std::string path = (dir_ / "missing" / "heard.wav").string();
    engine().SetCaptureFile(path);
    EXPECT_EQ(cap.Count(path), 1);
    engine().Advance(0.1);
    engine().Shutdown();
    EXPECT_EQ(cap.Count(path), 1);
    EXPECT_FALSE(fs::exists(path));
}

// NURSERY_AUDIO_OPEN_DELAY_MS for the next StartInit, for as long as the object lives.
class SlowOpen {
  public:
    explicit SlowOpen(int ms) {
        if (ms > 0) setenv("NURSERY_AUDIO_OPEN_DELAY_MS", std::to_string(ms).c_str(), 1);
    }
    ~SlowOpen() { unsetenv("NURSERY_AUDIO_OPEN_DELAY_MS"); }
};
double MsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The game opens the device on a worker (StartInit) while its display opens and its first scene
// loads. What comes before the open is done must sound exactly as after Init, also with the
// open slowed so that all of it surely comes first: the master volume and the capture file set
// while it opens, a delayed start, and a voice played at once (the first call that needs the
// context, which waits for it).
TEST_F(AudioEngineTest, OpenOnAWorkerSoundsLikeInitSampleForSample) {
    struct Case {
        const char* name;
        bool worker;
        int delayMs;
    };
    const Case cases[] = {{"init", false, 0}, {"worker", true, 0}, {"slow_worker", true, 300}};
    const std::string tone = WriteClip("tone", 0.2), level = WriteClip("level", 0.1, 0.25f, true);
    std::vector<int16_t> byInit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine().Shutdown();
        rt::LogCapture cap;
        const std::string path = (dir_ / (std::string(c.name) + ".wav")).string();
        const SlowOpen slow(c.delayMs);
        const auto t0 = std::chrono::steady_clock::now();
        if (c.worker)
            engine().StartInit(AudioMode::Loopback, kRate);
        else
            ASSERT_TRUE(engine().Init(AudioMode::Loopback, kRate));
        const double returnedMs = MsSince(t0);
        engine().SetMasterVolume(0.5f);
        engine().SetCaptureFile(path);
        Voice a, b;
        a.SetClip(engine().LoadClip(tone));
        a.SetVolume(0.8f);
        b.SetClip(engine().LoadClip(level));
        b.PlayDelayed(0.05);
        EXPECT_TRUE(b.IsPlaying());
        a.Play();
        if (c.delayMs > 0) {
            EXPECT_LT(returnedMs, c.delayMs / 2.0) << "StartInit waited for the open";
            EXPECT_GE(MsSince(t0), c.delayMs) << "the play came after the open";
        }
        EXPECT_TRUE(a.IsPlaying());
        EXPECT_TRUE(engine().IsLoopback());
        AdvanceRms(0.3);
        const uint64_t frames = engine().ClockSamples();
        engine().Shutdown();
        engine().SetCaptureFile("");
        EXPECT_EQ(cap.Count("audio:"), 0);

        const WavFile w = ReadWav(path);
        ASSERT_EQ(w.samples.size(), 2 * frames);
        if (byInit.empty()) {
            byInit = w.samples;
            // the tone at 0.8 x 0.5 of its 0.5 alone, then the level at 0.5 of its 0.25 from
            // 0.05 s
            const size_t at = 2 * size_t(0.05 * kRate);
            auto mean = [&](size_t from) {
                double sum = 0;
                for (size_t i = from; i < from + at; ++i) sum += w.samples[i];
                return sum / at / 32768.0;
            };
            const double toneRms = Rms(w.samples.data(), at);
            ASSERT_GT(toneRms, 0.05);
            EXPECT_NEAR(mean(0), 0.0, 0.002);
            // (the level fades in: measured from 10 ms after its start)
            const size_t settled = 2 * size_t(0.01 * kRate);
            EXPECT_NEAR(mean(at + settled) / (toneRms * std::sqrt(2.0)), 0.125 / 0.2, 0.02);
        } else {
            EXPECT_TRUE(w.samples == byInit) << "not the sound Init gives";
        }
    }
}

// Shutdown, or Init again, before the worker has opened the device: they wait for it, then close
// it; nothing leaks into the next session.
TEST_F(AudioEngineTest, AnOpenNotYetDoneIsWaitedForByShutdownAndInit) {
    auto clip = Clip(0.2, 0.5f, true);
    auto peakOfAPlay = [&] {
        Voice v;
        v.SetClip(clip);
        v.Play();
        engine().Advance(0.1);
        return engine().LastMixLevel().peak;
    };
    const float byInit = peakOfAPlay();
    ASSERT_GT(byInit, 0.2f);
    for (const bool reinit : {false, true}) {
        SCOPED_TRACE(reinit ? "Init" : "Shutdown");
        engine().Shutdown();
        {
            const SlowOpen slow(100);
            engine().StartInit(AudioMode::Loopback, kRate);
        }
        if (!reinit) {
            engine().Shutdown();
            EXPECT_FALSE(engine().IsInitialized());
        }
        ASSERT_TRUE(engine().Init(AudioMode::Loopback, kRate));
        EXPECT_FLOAT_EQ(peakOfAPlay(), byInit);
    }
}

// Tests run many engine sessions in one process; voices and clips outlive a session and work
// again in the next one.
TEST_F(AudioEngineTest, VoicesAndClipsSurviveInitShutdownCycles) {
    auto clip = Clip(0.2, 0.5f, true);
    float firstPeak = 0.0f;
    Voice kept;
    kept.SetClip(clip);
    kept.SetVolume(0.5f);
    kept.SetLoop(true);
    for (int cycle = 0; cycle < 20; ++cycle) {
        ASSERT_TRUE(engine().Init(AudioMode::Loopback, kRate));
        EXPECT_EQ(engine().ClockSamples(), 0u);
        Voice fresh;
        fresh.SetClip(engine().LoadClip(clip->Name()));
        kept.Play();
        fresh.Play();
        engine().Advance(0.1);
        EXPECT_TRUE(kept.IsPlaying());
        EXPECT_TRUE(fresh.IsPlaying());
        // Both voices sound: 0.5 + 1.0 times the clip, the same in every cycle.
        if (cycle == 0) firstPeak = engine().LastMixLevel().peak;
        EXPECT_NEAR(engine().LastMixLevel().peak, firstPeak, 1e-4f);
        if (cycle % 2) engine().Shutdown();  // also shut down with voices playing
        EXPECT_EQ(kept.IsPlaying(), cycle % 2 == 0);
    }
    engine().Shutdown();
    EXPECT_GT(firstPeak, 0.3f);
    EXPECT_FALSE(kept.IsPlaying());
    EXPECT_EQ(kept.Volume(), 0.5f);
    EXPECT_TRUE(kept.Loop());
}

// More voices than OpenAL has sources: one log line, and the extra voices still keep their
// playing state by clip length and pitch (as on the silent fallback).
TEST_F(AudioEngineTest, VoicesBeyondTheSourceLimitTrackTheirPlayingState) {
    rt::LogCapture cap;
    auto clip = Clip(0.5);
    std::vector<std::unique_ptr<Voice>> voices;
    for (int i = 0; i < 300; ++i) {
        voices.push_back(std::make_unique<Voice>());
        voices.back()->SetClip(clip);
        voices.back()->SetVolume(0.0f);
        voices.back()->SetPitch(2.0f);
        voices.back()->Play();
    }
    EXPECT_EQ(cap.Count("out of OpenAL sources"), 1);
    Voice& last = *voices.back();
    EXPECT_TRUE(last.IsPlaying());
    engine().Advance(0.2);
    EXPECT_TRUE(last.IsPlaying());
    EXPECT_NEAR(last.Time(), 0.4, 2 * kSample);
    engine().Advance(0.06);
    EXPECT_FALSE(last.IsPlaying());
    EXPECT_FALSE(voices.front()->IsPlaying());
}

TEST_F(AudioEngineTest, VoiceWithoutClipNeverPlays) {
    Voice v;
    EXPECT_FALSE(v.HasClip());
    v.Play();
    v.PlayDelayed(0.1);
    EXPECT_FALSE(v.IsPlaying());
    engine().Advance(0.2);
    EXPECT_FALSE(v.IsPlaying());
    EXPECT_EQ(v.Time(), 0.0);
}

TEST_F(AudioEngineTest, SwappingTheClipStopsAndFreesTheOldOne) {
    Voice v;
    std::weak_ptr<rt::AudioClip> old;
    {
        auto a = rt::AudioClip::FromSamples("a", std::vector<int16_t>(kRate, 8000), 1, kRate);
        old = a;
        v.SetClip(a);
    }
    v.Play();
    engine().Advance(0.1);
    v.SetClip(Clip(0.3));
    EXPECT_FALSE(v.IsPlaying());
    engine().Advance(rt::MixBus::kStopFade + 0.001);  // the old clip's fade-out
    EXPECT_TRUE(old.expired());
    v.Play();
    engine().Advance(0.29);
    EXPECT_TRUE(v.IsPlaying());
    engine().Advance(0.02);
    EXPECT_FALSE(v.IsPlaying());
}

TEST(AudioEngineDevice, DeviceModeAlwaysEndsUpWithPlayingStates) {
    // With or without a sound card here: either the device opens, or one line and loopback;
    // opened by Init or on the worker.
    for (const bool worker : {false, true}) {
        SCOPED_TRACE(worker ? "StartInit" : "Init");
        rt::LogCapture cap;
        AudioEngine& e = AudioEngine::Get();
        if (worker)
            e.StartInit(AudioMode::Device, kRate);
        else
            e.Init(AudioMode::Device, kRate);
        EXPECT_TRUE(e.IsInitialized());
        if (e.Backend() == rt::AudioBackend::Device) {
            EXPECT_EQ(cap.Count("audio:"), 0);
        } else {
            EXPECT_EQ(cap.Count("audio:"), 1);
            EXPECT_TRUE(e.IsLoopback());
        }
        e.Shutdown();
    }
}

}  // namespace
