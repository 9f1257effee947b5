// The mix bus on real captures: the game's own sounds played on a real OpenAL Soft loopback
// device, written by the capture (--audio-out's path) and measured sample by sample with the
// mix meter. No sample reaches full scale however many loud sounds play together, and no
// sound clicks when it starts, stops, restarts, goes with its object or is left with its
// scene. First, that the meter itself sees a cut, a jump from silence and full scale.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/audio/AudioEngine.h"
#include "runtime/audio/MixMeter.h"
#include "runtime/audio/Voice.h"
#include "runtime/core/Assets.h"
#include "tests/runtime/TestScripts.h"

namespace fs = std::filesystem;

namespace {
constexpr int kRate = 44100;

TEST(MixMeter, SeesCutsJumpsAndFullScale) {
    struct Case {
        const char* name;
        std::function<float(size_t)> wave;  // sample i of 1 s
        size_t clicks;
        uint64_t atFullScale;
    };
    auto tone = [](size_t i, double amp) {
        return float(amp * std::sin(2 * std::numbers::pi * 330.0 * double(i) / kRate));
    };
    const size_t half = kRate / 2 + 17;  // mid-waveform
    const Case cases[] = {
        {"steady tone", [&](size_t i) { return tone(i, 0.5); }, 0, 0},
        {"tone cut", [&](size_t i) { return i < half ? tone(i, 0.5) : 0.0f; }, 1, 0},
        {"tone from silence", [&](size_t i) { return i < half ? 0.0f : tone(i, 0.5); }, 1, 0},
        {"tone faded out over 10 ms",
         [&](size_t i) {
             const double x = double(i) - double(half);
             const double g = x < 0 ? 1.0 : x > 441 ? 0.0 : 0.5 * (1 + std::cos(M_PI * x / 441));
             return float(g) * tone(i, 0.5);
         },
         0, 0},
        {"small step", [&](size_t i) { return i < half ? 0.0f : 0.04f; }, 0, 0},
        {"two cuts 5 ms apart are one click",
         [&](size_t i) {
             return i < half || (i > half + 220 && i < half + 300) ? tone(i, 0.5) : 0.0f;
         },
         1, 0},
        {"full scale", [&](size_t i) { return tone(i, 1.2); }, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<float> stereo(2 * size_t(kRate));
        for (size_t i = 0; i < size_t(kRate); ++i) stereo[2 * i] = stereo[2 * i + 1] = c.wave(i);
        const rt::MixReport r = rt::MeasureMix(stereo.data(), kRate, 2, kRate);
        EXPECT_EQ(r.clicks.size(), c.clicks) << c.name << ": " << rt::Describe(r);
        if (std::string(c.name) == "full scale")
            EXPECT_GT(r.atFullScale, 1000u) << c.name;
        else
            EXPECT_EQ(r.atFullScale, c.atFullScale) << c.name;
    }
}

class MixBusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = tst::TestFolder("nursery_mixbus_");
        fs::create_directories(dir_);
        rt::Assets::SetRoots(rt::Assets::FindRoots());  // the game's own sounds
        engine().SetMasterVolume(1.0f);
    }
    void TearDown() override {
        engine().Shutdown();
        engine().SetCaptureFile("");
        rt::Assets::SetRoots({});
        fs::remove_all(dir_);
    }
    static rt::AudioEngine& engine() { return rt::AudioEngine::Get(); }
    // A fresh session whose mix goes into a capture file.
    void StartCapture() {
        path_ = (dir_ / ("mix" + std::to_string(n_++) + ".wav")).string();
        engine().SetCaptureFile(path_);
        ASSERT_TRUE(engine().Init(rt::AudioMode::Loopback, kRate));
    }
    // Ends the session (which writes the capture) and measures it; `tailRms` gets the root
    // mean square of its last `tailSeconds`.
    rt::MixReport EndCapture(double tailSeconds = 0, double* tailRms = nullptr) {
        engine().Shutdown();
        engine().SetCaptureFile("");
        std::string error;
        const auto wav = rt::ReadWavFile(path_, &error);
        EXPECT_TRUE(wav) << error;
        if (!wav) return {};
        if (tailRms) {
            const size_t n = std::min(wav->samples.size(), size_t(tailSeconds * kRate) * 2);
            double sum = 0;
            for (size_t i = wav->samples.size() - n; i < wav->samples.size(); ++i)
                sum += double(wav->samples[i]) * wav->samples[i];
            *tailRms = n ? std::sqrt(sum / double(n)) / 32768.0 : 0.0;
        }
        return rt::MeasureMix(wav->samples.data(), wav->Frames(), wav->channels, wav->rate);
    }
    static std::shared_ptr<rt::AudioClip> Sound(const std::string& name) {
        auto clip = engine().LoadClip("sounds/" + name + ".ogg");
        EXPECT_NE(clip, nullptr) << name;
        return clip;
    }
    static void Frames(double seconds) {
        for (double t = 0; t + 1e-9 < seconds; t += 1.0 / 60)
            engine().Advance(std::min(1.0 / 60, seconds - t));
    }
    fs::path dir_;
    std::string path_;
    int n_ = 0;
};

// Every sound that loops, and every one-shot the game stops or restarts mid-sound (the cradle's
// creak at each rock, the lullaby's instruments, the brush, the food sounds, the baby's chewing
// and crying...), played alone (over silence, where a jump is loudest) at full volume from its
// start, then ended mid-sound each way the game ends a sound.
struct EndedSound {
    const char* name;
    bool loops;
};
void PrintTo(const EndedSound& s, std::ostream* os) { *os << s.name; }

class MixBusEndingTest : public MixBusTest, public ::testing::WithParamInterface<EndedSound> {};

TEST_P(MixBusEndingTest, StartsAndEndsWithoutAClick) {
    struct Ending {
        const char* name;
        std::function<void(std::unique_ptr<rt::Voice>&)> end;
        bool heardAfter;    // still sounding at the end of the capture (a loop)
        bool playingAfter;  // and playing for the game (a loop)
    };
    const Ending endings[] = {
        {"stopped", [](auto& v) { v->Stop(); }, false, false},
        {"restarted", [](auto& v) { v->Play(); }, true, true},
        {"left with its scene", [](auto& v) { v->Stop(rt::MixBus::kLeaveFade); }, false, false},
        {"gone with its object", [](auto& v) { v.reset(); }, false, false},
        {"muted", [](auto& v) { v->SetMute(true); }, false, true},
    };
    const EndedSound& sound = GetParam();
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        StartCapture();
        auto v = std::make_unique<rt::Voice>();
        v->SetClip(Sound(sound.name));
        v->SetLoop(sound.loops);
        v->Play();
        // mid-sound: a one-shot where it is loudest (its first half), off any chunk boundary
        const double length = v->Clip()->Length();
        const double at = sound.loops ? 0.6137 : std::min(0.6137, 0.37 * length);
        Frames(at);
        ASSERT_TRUE(v->IsPlaying());
        e.end(v);
        // a one-shot restarted is played out; the others are heard for 0.6 s more
        Frames(sound.loops || std::string(e.name) != "restarted" ? 0.6 : length + 0.3);
        if (v && sound.loops) {
            EXPECT_EQ(v->IsPlaying(), e.playingAfter);
        }
        double tail = 0;
        const rt::MixReport r = EndCapture(0.2, &tail);
        EXPECT_TRUE(r.clicks.empty()) << rt::Describe(r);
        EXPECT_EQ(r.atFullScale, 0u) << rt::Describe(r);
        EXPECT_GT(r.peak, 0.05f) << "the sound was heard";
        if (!e.heardAfter) {
            EXPECT_EQ(tail, 0.0) << "silent once its fade is over";
        } else if (sound.loops) {
            EXPECT_GT(tail, 0.005);
        }
    }
}

// Played once instead of round, a loop's last sample is anywhere: its end fades like a stop,
// and it is playing for the game up to its last sample.
class MixBusPlayedOnceTest : public MixBusTest, public ::testing::WithParamInterface<EndedSound> {};

TEST_P(MixBusPlayedOnceTest, EndsWithoutAClick) {
    StartCapture();
    rt::Voice v;
    v.SetClip(Sound(GetParam().name));
    v.Play();
    const double length = v.Clip()->Length();
    Frames(length - 0.02);
    EXPECT_TRUE(v.IsPlaying());
    Frames(0.3);
    EXPECT_FALSE(v.IsPlaying());
    const rt::MixReport r = EndCapture();
    EXPECT_TRUE(r.clicks.empty()) << rt::Describe(r);
    EXPECT_GT(r.peak, 0.05f);
}

const EndedSound kLoops[] = {{"gameplayMusic", true}, {"Record1", true}, {"Record2", true},
                             {"Record3", true},       {"Record4", true}, {"Record5", true},
                             {"Shower", true},        {"Blender", true}, {"Mosquito", true}};
const EndedSound kOneShots[] = {
    {"CradleSwing", false}, {"RattleToy", false},  {"Chimes", false}, {"Triangle", false},
    {"Teeth", false},       {"Cereal", false},     {"Liquid", false}, {"MixingFood", false},
    {"BabyChew", false},    {"BabyCry", false},    {"Towel", false},  {"Bubble", false},
    {"Blanket", false},     {"ShowItem", false}};
std::string SoundName(const ::testing::TestParamInfo<EndedSound>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Loops, MixBusEndingTest, ::testing::ValuesIn(kLoops), SoundName);
INSTANTIATE_TEST_SUITE_P(OneShots, MixBusEndingTest, ::testing::ValuesIn(kOneShots), SoundName);
INSTANTIATE_TEST_SUITE_P(Loops, MixBusPlayedOnceTest, ::testing::ValuesIn(kLoops), SoundName);

// The loudest pile-up the game can make and more: the five records, the music, the shower and
// the blender at full volume, and half a second later the lullaby's instruments and the
// celebration restarted every 0.2 s over them for three seconds. Far above full scale as a
// plain sum; the limiter holds every sample below its ceiling without a click.
TEST_F(MixBusTest, ManyLoudSoundsTogetherNeverReachFullScale) {
    StartCapture();
    std::vector<std::unique_ptr<rt::Voice>> beds, hits;
    for (const char* n : {"Record1", "Record2", "Record3", "Record4", "Record5", "gameplayMusic",
                          "Shower", "Blender"}) {
        beds.push_back(std::make_unique<rt::Voice>());
        beds.back()->SetClip(Sound(n));
        beds.back()->SetLoop(true);
        beds.back()->Play();
    }
    for (const char* n : {"RattleToy", "Chimes", "Triangle", "MinigameCompleted", "ActionCompleted",
                          "ShowItem", "Coins", "CurtainClose", "PickUp", "Drop"}) {
        hits.push_back(std::make_unique<rt::Voice>());
        hits.back()->SetClip(Sound(n));
    }
    Frames(0.5);  // the beds going, as a record plays before the instruments come in
    for (int k = 0; k < 15; ++k) {
        for (auto& h : hits) h->Play();
        Frames(0.2);
    }
    const float least = engine().LimiterLeastGain();
    for (auto& b : beds) b->Stop();
    Frames(0.5);
    const rt::MixReport r = EndCapture();
    EXPECT_EQ(r.atFullScale, 0u) << rt::Describe(r);
    EXPECT_LT(r.peak, rt::MixLimiter::kCeiling) << rt::Describe(r);
    EXPECT_GT(r.peak, 0.7f) << "the pile-up is loud";
    EXPECT_LT(least, 0.5f) << "the limiter had to work";
    EXPECT_TRUE(r.clicks.empty()) << rt::Describe(r);
}

}  // namespace

namespace {
// On an output device (OpenAL Soft's null output stands in for a sound card, mixing in real
// time on its own thread) a stopped or restarted sound fades on its own source, which is stopped
// once the device has surely mixed the fade, and goes back to the next voice.
TEST(MixBusDevice, FadedSourcesAreStoppedAndReused) {
    setenv("ALSOFT_DRIVERS", "null", 0);  // read when this process first uses OpenAL
    rt::Assets::SetRoots(rt::Assets::FindRoots());
    auto& engine = rt::AudioEngine::Get();
    engine.Init(rt::AudioMode::Device);
    if (engine.Backend() != rt::AudioBackend::Device) {
        engine.Shutdown();
        rt::Assets::SetRoots({});
        GTEST_SKIP() << "OpenAL was started before in this process, with outputs not here";
    }
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) engine.Advance(1.0 / 60);
    };
    rt::Voice v;
    v.SetClip(engine.LoadClip("sounds/Shower.ogg"));
    v.SetLoop(true);
    v.Play();
    frames(20);
    v.Play();  // a restart: the old sound fades beside the new one
    EXPECT_TRUE(v.IsPlaying());
    EXPECT_EQ(engine.FadingSources(), 1u);
    frames(1);
    EXPECT_EQ(engine.FadingSources(), 1u) << "not before the fade and the device's updates";
    frames(30);  // half a second
    EXPECT_EQ(engine.FadingSources(), 0u);
    v.Stop();
    EXPECT_FALSE(v.IsPlaying());
    EXPECT_EQ(engine.FadingSources(), 1u);
    frames(30);
    EXPECT_EQ(engine.FadingSources(), 0u);
    v.Play();
    frames(5);
    EXPECT_TRUE(v.IsPlaying());
    v.Stop();
    engine.Shutdown();
    rt::Assets::SetRoots({});
}
}  // namespace
