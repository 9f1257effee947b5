// Built-in components on real objects of a scene file: an AudioSource on the OpenAL loopback
// device (playing while its clip sounds, stopped after it ends), a ParticleSystem whose live
// particles outlive Stop, and Collider2D overlap queries by layer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "runtime/audio/AudioEngine.h"
#include "runtime/components/AudioSource.h"
#include "runtime/components/Collider2D.h"
#include "runtime/components/ParticleSystem.h"
#include "runtime/core/Log.h"
#include "runtime/core/SceneLoader.h"
#include "tests/runtime/TestScripts.h"

namespace {

// 16-bit mono PCM WAV of a soft tone, `seconds` long.
std::string ToneWav(double seconds, int rate = 44100) {
    const uint32_t n = uint32_t(seconds * rate);
    std::string w;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(char((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        for (int i = 0; i < 2; ++i) w.push_back(char((v >> (8 * i)) & 0xff));
    };
    w += "RIFF";
    u32(36 + n * 2);
    w += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(uint32_t(rate));
    u32(uint32_t(rate) * 2);
    u16(2);
    u16(16);
    w += "data";
    u32(n * 2);
    for (uint32_t i = 0; i < n; ++i)
        u16(uint16_t(int16_t(8000 * std::sin(2 * 3.14159265 * 440 * i / rate))));
    return w;
}

class ComponentsRuntime : public tst::EngineTest {
  protected:
    void Load(const std::string& text) {
        rt::E().sceneFactory = [text](const std::string& name) {
            rt::LoadReport report;
            auto s = rt::BuildScene(name, text, "fixture.json", report);
            EXPECT_TRUE(report.errors.empty()) << report.errors.front();
            return s;
        };
        ASSERT_TRUE(rt::E().LoadSceneNow("Fixture"));
    }
    // a frame of the game with its audio clock, as the app runs it headless
    static void AudioFrames(int n) {
        for (int i = 0; i < n; ++i) {
            rt::E().Frame(1.0 / 60);
            rt::AudioEngine::Get().Advance(1.0 / 60);
        }
    }
};

TEST_F(ComponentsRuntime, AudioSourcePlaysOnTheLoopbackDeviceUntilItsClipEnds) {
    tst::TempAssets assets;
    assets.Write("sounds/Beep.wav", ToneWav(0.25));
    ASSERT_TRUE(rt::AudioEngine::Get().Init(rt::AudioMode::Loopback));
    ASSERT_TRUE(rt::AudioEngine::Get().IsLoopback());
    Load(R"({"objects": [
        {"name": "Speaker", "components": [
           {"type": "AudioSource", "clip": "sounds/Beep", "volume": 0.8, "loop": false}]},
        {"name": "Radio", "components": [
           {"type": "AudioSource", "clip": "sounds/Beep", "loop": true}]}]})");
    auto* src = rt::E().Find("Speaker")->GetComponent<rt::AudioSource>();
    auto* radio = rt::E().Find("Radio")->GetComponent<rt::AudioSource>();
    ASSERT_TRUE(src->HasClip());
    EXPECT_FLOAT_EQ(src->Volume(), 0.8f);
    EXPECT_FALSE(src->IsPlaying());  // no play on awake

    src->Play();
    radio->Play();
    EXPECT_TRUE(src->IsPlaying());
    AudioFrames(9);  // 0.15 s
    EXPECT_TRUE(src->IsPlaying());
    AudioFrames(9);  // 0.30 s: the 0.25 s clip is over
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_TRUE(radio->IsPlaying());  // the loop goes on
    AudioFrames(30);
    EXPECT_TRUE(radio->IsPlaying());

    // play again restarts; stop ends at once
    src->Play();
    AudioFrames(3);
    EXPECT_TRUE(src->IsPlaying());
    src->Stop();
    radio->Stop();
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_FALSE(radio->IsPlaying());
    AudioFrames(3);
    EXPECT_FALSE(radio->IsPlaying());

    // muted still plays (and ends) on the clock
    src->SetMute(true);
    src->Play();
    AudioFrames(3);
    EXPECT_TRUE(src->IsPlaying());
    AudioFrames(20);
    EXPECT_FALSE(src->IsPlaying());

    // a missing clip leaves the source empty with one log line, and playing it does nothing
    rt::LogCapture cap;
    rt::GameObject* go = rt::E().CreateObject("Quiet");
    auto* q = go->AddComponent<rt::AudioSource>();
    q->SetClip("sounds/NoSuchSound");
    EXPECT_FALSE(q->HasClip());
    EXPECT_EQ(cap.Count("NoSuchSound"), 1);
    q->Play();
    AudioFrames(1);
    EXPECT_FALSE(q->IsPlaying());
    rt::E().Reset();
    rt::AudioEngine::Get().Shutdown();
}

TEST_F(ComponentsRuntime, ParticleSystemStopKeepsLiveParticlesUntilTheyDie) {
    Load(R"({"objects": [
        {"name": "Splash", "components": [{"type": "ParticleSystem", "seed": 3, "config": {
            "duration": 1, "rate": 0, "looping": true, "playOnAwake": true,
            "bursts": [{"time": 0, "count": 20}],
            "lifetimeMin": 0.5, "lifetimeMax": 0.5}}]}]})");
    auto* ps = rt::E().Find("Splash")->GetComponent<rt::ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    Frames(3);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 20u);

    ps->Stop();
    EXPECT_FALSE(ps->IsEmitting());
    Frames(1);
    EXPECT_EQ(ps->ParticleCount(), 20u);  // the flying ones finish
    Frames(30);                           // past their half-second life
    EXPECT_EQ(ps->ParticleCount(), 0u);
    EXPECT_FALSE(ps->IsPlaying());
    Frames(60);  // stopped: the next cycle's burst does not come
    EXPECT_EQ(ps->ParticleCount(), 0u);

    ps->Play();
    Frames(2);
    EXPECT_EQ(ps->ParticleCount(), 20u);
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0u);
}

TEST_F(ComponentsRuntime, ColliderOverlapsByLayer) {
    Load(R"({"objects": [
        {"name": "Duck", "position": [0, 0, 0],
         "components": [{"type": "Collider2D", "layer": "Toys", "size": [1, 1]}]},
        {"name": "Bottle", "position": [0.2, 0, 0],
         "components": [{"type": "Collider2D", "layer": "Food", "shape": "circle", "radius": 0.5}]},
        {"name": "Ball", "position": [3, 0, 0], "scale": [2, 2],
         "components": [{"type": "Collider2D", "layer": "Toys", "shape": "circle", "radius": 0.5}]}]})");
    auto names = [](const std::vector<rt::Collider2D*>& v) {
        std::vector<std::string> n;
        for (auto* c : v) n.push_back(c->gameObject()->Name());
        std::sort(n.begin(), n.end());
        return n;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(names(rt::Collider2D::OverlapCircleAll({0, 0}, 0.1f, "Toys")), V{"Duck"});
    EXPECT_EQ(names(rt::Collider2D::OverlapCircleAll({0, 0}, 0.1f, "Food")), V{"Bottle"});
    EXPECT_TRUE(rt::Collider2D::OverlapCircleAll({0, 0}, 0.1f, "Bath").empty());
    // the ball's radius is scaled by its object: 1 unit around x = 3
    EXPECT_EQ(names(rt::Collider2D::OverlapCircleAll({3.9f, 0}, 0, "Toys")), V{"Ball"});
    EXPECT_TRUE(rt::Collider2D::OverlapCircleAll({4.2f, 0}, 0, "Toys").empty());
    EXPECT_EQ(names(rt::Collider2D::OverlapPointAll({0.1f, 0})), (V{"Bottle", "Duck"}));

    // shapes follow their objects; disabled and switched-off ones are not found
    rt::GameObject* duck = rt::E().Find("Duck");
    duck->SetPosition({-5, 0, 0});
    EXPECT_TRUE(rt::Collider2D::OverlapCircleAll({0, 0}, 0.1f, "Toys").empty());
    EXPECT_EQ(names(rt::Collider2D::OverlapCircleAll({-5, 0}, 0.1f, "Toys")), V{"Duck"});
    duck->GetComponent<rt::Collider2D>()->SetEnabled(false);
    EXPECT_TRUE(rt::Collider2D::OverlapCircleAll({-5, 0}, 0.1f, "Toys").empty());
    rt::E().Find("Ball")->SetActive(false);
    EXPECT_TRUE(rt::Collider2D::OverlapCircleAll({3, 0}, 0.5f, "Toys").empty());
    rt::GameObject* bottle = rt::E().Find("Bottle");
    rt::E().Destroy(bottle);
    Frames(1);
    EXPECT_TRUE(rt::Collider2D::OverlapCircleAll({0.2f, 0}, 0.1f, "Food").empty());
}

}  // namespace
