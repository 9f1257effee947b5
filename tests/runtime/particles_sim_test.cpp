// Particle emitters as scenes use them: how many particles appear and when, how long they live,
// Stop/Clear/emission switches, paths under gravity, size and colour over life, emitter shapes,
// and settings files whose mistakes are named by field.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "runtime/particles/ParticleSim.h"

namespace {

using nlohmann::json;
using rt::ParticleConfig;
using rt::ParticleSim;

// A refused config fails the test with the parser's message but does not end it: the default
// config is returned, so later checks still run and may fail as well.
ParticleConfig Parse(const json& j) {
    std::string error;
    auto cfg = ParticleConfig::FromJson(j, &error);
    EXPECT_TRUE(cfg.has_value()) << error;
    return cfg.value_or(ParticleConfig{});
}

// Runs the emitter for `seconds` in steps of `dt` at the origin.
void Advance(ParticleSim& sim, float seconds, float dt = 1.0f / 60) {
    // Rounds rather than truncates, since 0.3f / 0.1f may land a hair under 3 and would then lose
    // a step. The time covered is steps * dt, so `seconds` should be a multiple of `dt`; 0.25 s at
    // 1/60 is 15 steps.
    int steps = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < steps; ++i) sim.Update(dt, 0, 0);
}

TEST(ParticleConfigTest, ReadsEveryFieldAndKeepsDefaults) {
    // An empty object is valid, and every field it leaves out takes its default. Later cases lean
    // on this, such as the burst list checked against a duration it does not give.
    ParticleConfig d = Parse(json::object());
    EXPECT_EQ(d.duration, 1);
    EXPECT_EQ(d.rate, 10);
    EXPECT_EQ(d.shape, ParticleConfig::Point);
    EXPECT_EQ(d.maxParticles, 500);

    // The colour keys are written latest first so that the order read back proves sorting. The
    // second burst sits exactly at the duration, 2.5, which is the last time accepted. The
    // fractions are exact in binary, so the float fields can be compared with EXPECT_EQ.
    ParticleConfig c = Parse(json::parse(R"({
        "duration": 2.5, "rate": 40, "looping": true, "playOnAwake": true,
        "bursts": [{"time": 0, "count": 12}, {"time": 2.5, "count": 3}],
        "lifetimeMin": 0.5, "lifetimeMax": 1.5, "speedMin": 20, "speedMax": 80,
        "sizeMin": 4, "sizeMax": 16, "sizeEnd": 0.25,
        "colorOverLife": [{"time": 1, "color": [0, 0, 1, 0]}, {"time": 0, "color": [1, 0.5, 0]}],
        "gravity": 98, "rotationSpeedMin": -90, "rotationSpeedMax": 90,
        "shape": "cone", "radius": 12, "boxW": 3, "boxH": 4, "coneAngleDeg": 45,
        "directionDeg": 270, "maxParticles": 64, "sprites": ["Bubble", "Bubble2"]})"));
    EXPECT_EQ(c.duration, 2.5f);
    EXPECT_EQ(c.rate, 40);
    EXPECT_TRUE(c.looping && c.playOnAwake);
    ASSERT_EQ(c.bursts.size(), 2u);
    EXPECT_EQ(c.bursts[1].time, 2.5f);
    EXPECT_EQ(c.bursts[1].count, 3);
    EXPECT_EQ(c.lifetimeMin, 0.5f);
    EXPECT_EQ(c.lifetimeMax, 1.5f);
    EXPECT_EQ(c.speedMax, 80);
    EXPECT_EQ(c.sizeMin, 4);
    EXPECT_EQ(c.sizeEnd, 0.25f);
    ASSERT_EQ(c.colorOverLife.size(), 2u);  // sorted by time
    EXPECT_EQ(c.colorOverLife[0].first, 0);
    EXPECT_EQ(c.colorOverLife[0].second.g, 0.5f);
    EXPECT_EQ(c.colorOverLife[0].second.a, 1);  // three components mean opaque
    EXPECT_EQ(c.colorOverLife[1].second.b, 1);
    EXPECT_EQ(c.gravity, 98);
    EXPECT_EQ(c.rotationSpeedMin, -90);
    EXPECT_EQ(c.shape, ParticleConfig::Cone);
    EXPECT_EQ(c.radius, 12);
    EXPECT_EQ(c.boxH, 4);
    EXPECT_EQ(c.coneAngleDeg, 45);
    EXPECT_EQ(c.directionDeg, 270);
    EXPECT_EQ(c.maxParticles, 64);
    EXPECT_EQ(c.sprites, (std::vector<std::string>{"Bubble", "Bubble2"}));
}

TEST(ParticleConfigTest, MistakesNameTheField) {
    struct Case {
        const char* json;
        const char* field;  // must appear in the message
    };
    // Each text is well-formed JSON, so the refusal comes from FromJson and not from json::parse.
    // The colon in the expected text ties the match to the field's name as a prefix, with an index
    // for list entries. When a minimum exceeds its maximum, the maximum is the one named. 1e300 is
    // a valid double but beyond the range of a float.
    const std::vector<Case> cases = {
        {R"([1, 2])", "JSON object"},
        {R"({"rate": "fast"})", "rate:"},
        {R"({"rate": -1})", "rate:"},
        {R"({"duration": 0})", "duration:"},
        {R"({"looping": 1})", "looping:"},
        {R"({"lifetimeMin": 0})", "lifetimeMin:"},
        {R"({"lifetimeMin": 2, "lifetimeMax": 1})", "lifetimeMax:"},
        {R"({"speedMin": 5, "speedMax": 1})", "speedMax:"},
        {R"({"sizeMax": 1e300})", "sizeMax:"},
        {R"({"maxParticles": 1.5})", "maxParticles:"},
        {R"({"maxParticles": -3})", "maxParticles:"},
        {R"({"coneAngleDeg": 400})", "coneAngleDeg:"},
        {R"({"shape": "star"})", "shape:"},
        {R"({"shape": 2})", "shape:"},
        {R"({"bursts": {"time": 0}})", "bursts:"},
        {R"({"bursts": [{"time": 0, "count": 1}, {"time": 0.5, "count": -1}]})",
         "bursts[1].count:"},
        {R"({"bursts": [{"time": 3, "count": 1}]})", "bursts[0].time:"},  // past duration
        {R"({"bursts": [{"count": 1}]})", "bursts[0].time: missing"},
        {R"({"bursts": [{"time": 0, "count": 1, "cout": 2}]})", "bursts[0].cout: unknown"},
        {R"({"colorOverLife": [{"time": 0, "color": [1, 1]}]})", "colorOverLife[0].color:"},
        {R"({"colorOverLife": [{"time": 0, "color": [1, 1, 2]}]})", "colorOverLife[0].color:"},
        {R"({"colorOverLife": [{"time": 1.5, "color": [1, 1, 1]}]})", "colorOverLife[0].time:"},
        {R"({"sprites": ["Bubble", 7]})", "sprites[1]:"},
        {R"({"sprites": "Bubble"})", "sprites:"},
        {R"({"rat": 10})", "rat: unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_FALSE(ParticleConfig::FromJson(json::parse(c.json), &error).has_value());
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
        // The error pointer is optional: with null the config must still be refused, just without
        // a message.
        EXPECT_FALSE(ParticleConfig::FromJson(json::parse(c.json), nullptr).has_value());
    }
}

// Base for the counting tests. Particles live 100 s, far longer than any run here, so AliveCount
// equals the number emitted so far. With rate 0 only bursts emit until a test sets a rate, and the
// 10 s duration keeps the cycle open unless a test shortens it.
ParticleConfig LongLived() {
    ParticleConfig c;
    c.lifetimeMin = c.lifetimeMax = 100;
    c.duration = 10;
    c.rate = 0;
    return c;
}

TEST(ParticleSimTest, RateEmitsAboutRateTimesTimeAtAnyFrameRate) {
    ParticleConfig c = LongLived();
    c.rate = 50;
    // Two seconds are covered in 120, 60, 8 and finally 1 step. The single 2 s step must still
    // emit the full 50 * 2 = 100 particles.
    for (float dt : {1.0f / 60, 1.0f / 30, 0.25f, 2.0f}) {
        SCOPED_TRACE(dt);
        ParticleSim sim(c, 1);
        sim.Play();
        Advance(sim, 2, dt);
        // One particle of slack, because a birth due exactly at the end of the run may round to
        // either side.
        EXPECT_NEAR(static_cast<double>(sim.AliveCount()), 100.0, 1.0);
        // Spread evenly over the two seconds, not bunched at frame starts.
        float oldest = 0, youngest = 100;
        for (const auto& p : sim.Particles()) {
            oldest = std::max(oldest, p.age);
            youngest = std::min(youngest, p.age);
        }
        // Births are 1/50 = 0.02 s apart, so 0.03 allows one interval and a half. If a step gave
        // all its particles the same age, the 2 s step would make oldest and youngest equal and
        // one of these two checks would fail.
        EXPECT_NEAR(oldest, 2.0f, 0.03f);
        EXPECT_NEAR(youngest, 0.0f, 0.03f);
    }
}

TEST(ParticleSimTest, BurstsComeAtTheirTimeEachCycle) {
    ParticleConfig c = LongLived();
    c.duration = 1;
    c.bursts = {{0, 3}, {0.5f, 7}, {1.0f, 4}};  // a burst at the very end still fires
    ParticleSim once(c, 2);
    once.Play();
    // A burst at time 0 belongs to the first step after Play, so its 3 particles are there at
    // once. The later checks stand 0.1 s away from the burst times, so rounding in the summed
    // steps cannot change a count.
    once.Update(0.1f, 0, 0);
    EXPECT_EQ(once.AliveCount(), 3u);
    Advance(once, 0.3f, 0.1f);  // t = 0.4
    EXPECT_EQ(once.AliveCount(), 3u);
    Advance(once, 0.2f, 0.1f);  // t = 0.6
    EXPECT_EQ(once.AliveCount(), 10u);
    Advance(once, 0.5f, 0.1f);  // t = 1.1
    EXPECT_EQ(once.AliveCount(), 14u);
    EXPECT_FALSE(once.IsEmitting());
    Advance(once, 3, 0.1f);
    EXPECT_EQ(once.AliveCount(), 14u);  // non-looping: nothing more

    c.looping = true;
    ParticleSim loop(c, 2);
    loop.Play();
    Advance(loop, 2.6f, 0.1f);  // cycles from 0, 1 and 2 (only the first half of the last)
    // At t = 1 and t = 2 the closing burst of one cycle and the opening burst of the next fall
    // together, and both must fire: 3 + 7 + 4 for each full cycle, then 3 + 7 for the half one.
    EXPECT_EQ(loop.AliveCount(), 14u + 14u + 10u);
    EXPECT_TRUE(loop.IsEmitting());
}

TEST(ParticleSimTest, LifetimeEndsParticlesAndANonLoopingSystemFinishes) {
    ParticleConfig c;
    c.rate = 0;
    c.duration = 0.2f;
    c.lifetimeMin = 0.5f;
    c.lifetimeMax = 1.5f;
    c.bursts = {{0, 200}};
    ParticleSim sim(c, 3);
    sim.Play();
    // 24 steps reach t = 0.48, just short of the shortest life of 0.5, so none of the 200 may be
    // gone yet.
    Advance(sim, 0.48f, 0.02f);
    EXPECT_EQ(sim.AliveCount(), 200u);
    EXPECT_FALSE(sim.IsEmitting());  // past its duration
    EXPECT_TRUE(sim.IsPlaying());    // but particles are still alive
    Advance(sim, 0.52f, 0.02f);      // t = 1.0: about half are gone
    // Lives spread evenly over 0.5 to 1.5 leave about 200 * 0.5 = 100 alive at t = 1. The margin
    // of 40 is more than five standard deviations, so a change in the order of random draws should
    // not break this.
    EXPECT_GT(sim.AliveCount(), 60u);
    EXPECT_LT(sim.AliveCount(), 140u);
    for (const auto& p : sim.Particles()) {
        // Particles() lists living particles only: one whose age reaches its life has to leave the
        // list in that same step.
        EXPECT_LT(p.age, p.life);
        EXPECT_GE(p.life, 0.5f);
        EXPECT_LE(p.life, 1.5f);
    }
    Advance(sim, 0.52f, 0.02f);  // t = 1.52
    EXPECT_EQ(sim.AliveCount(), 0u);
    EXPECT_FALSE(sim.IsPlaying());
}

TEST(ParticleSimTest, StopLetsLiveParticlesFinish) {
    ParticleConfig c;
    c.looping = true;
    c.rate = 30;
    c.lifetimeMin = c.lifetimeMax = 1;
    ParticleSim sim(c, 4);
    sim.Play();
    // Two seconds is twice the lifetime, so births and deaths balance at rate * life = 30 * 1.
    Advance(sim, 2);
    const size_t before = sim.AliveCount();
    EXPECT_NEAR(static_cast<double>(before), 30.0, 1.0);
    sim.Stop();
    EXPECT_FALSE(sim.IsEmitting());
    size_t last = before;
    for (int i = 0; i < 59; ++i) {  // just under one lifetime
        sim.Update(1.0f / 60, 0, 0);
        // After Stop the count may only fall; a rise would mean the emitter was still producing.
        EXPECT_LE(sim.AliveCount(), last);
        last = sim.AliveCount();
        ASSERT_TRUE(sim.IsPlaying()) << "frame " << i;
    }
    EXPECT_GT(sim.AliveCount(), 0u);
    // Three more steps make 62 since Stop, about 1.03 s, so even a particle born on the last
    // emitting step has passed its 1 s life.
    Advance(sim, 0.05f);
    EXPECT_EQ(sim.AliveCount(), 0u);
    EXPECT_FALSE(sim.IsPlaying());
    Advance(sim, 1);
    EXPECT_EQ(sim.AliveCount(), 0u);  // stays stopped

    sim.Play();  // and can start again
    Advance(sim, 1);
    EXPECT_NEAR(static_cast<double>(sim.AliveCount()), 30.0, 1.0);
}

TEST(ParticleSimTest, PlayRestartsTheCycleAndKeepsParticles) {
    ParticleConfig c = LongLived();
    c.duration = 0.5f;
    c.bursts = {{0, 5}};
    ParticleSim sim(c, 5);
    EXPECT_FALSE(sim.IsPlaying());  // not playOnAwake
    // Updating a system that was never started must emit nothing and must not use up its time-0
    // burst.
    Advance(sim, 1);
    EXPECT_EQ(sim.AliveCount(), 0u);
    sim.Play();
    Advance(sim, 1);
    EXPECT_EQ(sim.AliveCount(), 5u);
    // The 0.5 s cycle has already ended here. Play sets its time back to 0, so the burst fires
    // again and adds 5 to the 5 that are still alive.
    sim.Play();
    Advance(sim, 0.1f);
    EXPECT_EQ(sim.AliveCount(), 10u);

    c.playOnAwake = true;
    ParticleSim awake(c, 5);
    // With playOnAwake the constructor itself starts the cycle; no Play call is needed.
    EXPECT_TRUE(awake.IsEmitting());
    Advance(awake, 0.1f);
    EXPECT_EQ(awake.AliveCount(), 5u);
}

TEST(ParticleSimTest, ClearAndEmissionSwitch) {
    ParticleConfig c = LongLived();
    c.looping = true;
    c.duration = 1;
    c.rate = 20;
    c.bursts = {{0.5f, 10}};
    ParticleSim sim(c, 6);
    sim.Play();
    Advance(sim, 0.25f);
    EXPECT_EQ(sim.AliveCount(), 5u);
    sim.Clear();
    EXPECT_EQ(sim.AliveCount(), 0u);
    EXPECT_TRUE(sim.IsPlaying());  // the cycle keeps running

    sim.SetEmission(false);
    // The switch affects IsEmitting only. IsPlaying stays true and the cycle's clock keeps
    // running, which is why the burst at 0.5 can be passed unseen.
    EXPECT_FALSE(sim.IsEmitting());
    EXPECT_TRUE(sim.IsPlaying());
    Advance(sim, 0.5f);  // passes the burst at 0.5 with emission off
    EXPECT_EQ(sim.AliveCount(), 0u);
    sim.SetEmission(true);
    Advance(sim, 0.25f);  // t = 1.0: the skipped burst does not come late
    // Only the last 0.25 s counts: 20 * 0.25 = 5. A late burst would make it 15, and making up for
    // the 0.5 s switched off would add another 10.
    EXPECT_NEAR(static_cast<double>(sim.AliveCount()), 5.0, 1.0);
    Advance(sim, 0.75f);  // next cycle's burst fires again
    // From t = 1.0 to 1.75 the rate adds 20 * 0.75 = 15 and the burst at 1.5 adds 10, on top of
    // the 5 already there.
    EXPECT_NEAR(static_cast<double>(sim.AliveCount()), 5.0 + 15.0 + 10.0, 1.0);
}

TEST(ParticleSimTest, GravityBendsThePathTheSameAtAnyFrameRate) {
    ParticleConfig c = LongLived();
    c.shape = ParticleConfig::Cone;
    c.coneAngleDeg = 0;
    c.directionDeg = 0;  // straight right
    c.speedMin = c.speedMax = 10;
    c.gravity = 9.8f;
    c.bursts = {{0, 1}};
    // The 1 s step is the strict case. Moving by the old velocity alone would leave y at 0 and by
    // the new one alone would give -9.8; only a step that includes the g t^2 / 2 term gives -4.9.
    for (float dt : {1.0f / 60, 0.1f, 1.0f}) {
        SCOPED_TRACE(dt);
        ParticleSim sim(c, 7);
        sim.Play();
        Advance(sim, 1, dt);
        ASSERT_EQ(sim.AliveCount(), 1u);
        const auto& p = sim.Particles()[0];
        EXPECT_NEAR(p.age, 1.0f, 1e-4f);
        EXPECT_NEAR(p.x, 10.0f, 1e-3f);
        EXPECT_NEAR(p.y, -4.9f, 1e-3f);  // y up: falls by g t^2 / 2
        EXPECT_NEAR(p.vy, -9.8f, 1e-3f);
    }
    c.gravity = 0;
    ParticleSim straight(c, 7);
    straight.Play();
    Advance(straight, 1);
    EXPECT_NEAR(straight.Particles()[0].y, 0.0f, 1e-4f);
}

TEST(ParticleSimTest, SizeAndColourOverLife) {
    ParticleConfig c;
    c.sizeEnd = 0.5f;
    // Key times are fractions of the life, not seconds. With a 2 s life, age 0.5 is fraction 0.25:
    // halfway between the first two keys, hence (0.5, 0.5, 0, 1), and size 1 - 0.5 * 0.25 = 0.875.
    c.colorOverLife = {{0, {1, 0, 0, 1}}, {0.5f, {0, 1, 0, 1}}, {1, {0, 0, 1, 0}}};
    ParticleSim sim(c, 8);
    struct Case {
        float age;
        float size;
        float rgba[4];
    };
    const Case cases[] = {
        // age of a 2 s life, size multiplier (1 down to sizeEnd), colour
        {0, 1, {1, 0, 0, 1}},     {0.5f, 0.875f, {0.5f, 0.5f, 0, 1}},
        {1, 0.75f, {0, 1, 0, 1}}, {1.5f, 0.625f, {0, 0.5f, 0.5f, 0.5f}},
        {2, 0.5f, {0, 0, 1, 0}},  {3, 0.5f, {0, 0, 1, 0}},  // past the end holds the last
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.age);
        // Evaluate works from the particle it is given and the config, so a hand-built particle
        // will do and the system need not be played or updated.
        ParticleSim::Particle p{};
        p.life = 2;
        p.age = k.age;
        p.size0 = 12;
        float size = 0, rgba[4] = {};
        sim.Evaluate(p, size, rgba);
        EXPECT_NEAR(size, 12 * k.size, 1e-5f);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(rgba[i], k.rgba[i], 1e-5f) << i;
    }
    // No keys: white and opaque all life long.
    ParticleSim plain(ParticleConfig{}, 8);
    ParticleSim::Particle p{};
    p.life = 1;
    p.age = 0.7f;
    p.size0 = 10;
    float size = 0, rgba[4] = {};
    plain.Evaluate(p, size, rgba);
    EXPECT_FLOAT_EQ(size, 10);
    // As no component should exceed 1, the sum reaches 4 only when all four are 1.
    EXPECT_EQ(rgba[0] + rgba[1] + rgba[2] + rgba[3], 4.0f);
}

TEST(ParticleSimTest, SameSeedSameParticles) {
    ParticleConfig c = Parse(json::parse(R"({"rate": 100, "looping": true, "shape": "circle",
        "radius": 5, "speedMin": 1, "speedMax": 9, "lifetimeMin": 0.5, "lifetimeMax": 2,
        "rotationSpeedMin": -30, "rotationSpeedMax": 30, "sprites": ["a", "b", "c"]})"));
    // Same config throughout; only the seed tells `other` apart. The wide ranges and three sprites
    // make nearly every particle property depend on a random draw.
    ParticleSim a(c, 42), b(c, 42), other(c, 43);
    for (ParticleSim* s : {&a, &b, &other}) {
        s->Play();
        // The emitter moves along the same path for all three, so births within a step at a moving
        // position are compared as well.
        for (int i = 0; i < 90; ++i) s->Update(1.0f / 60, std::sin(i * 0.1f) * 50, i * 2.0f);
    }
    // The sizes must match before the memcmp below, which reads a's count from both arrays. It
    // compares raw bytes, so Particle has to stay plain data without uninitialised padding.
    ASSERT_EQ(a.AliveCount(), b.AliveCount());
    ASSERT_GT(a.AliveCount(), 50u);
    EXPECT_EQ(0, std::memcmp(a.Particles().data(), b.Particles().data(),
                             a.AliveCount() * sizeof(ParticleSim::Particle)));
    EXPECT_NE(a.Particles()[0].x, other.Particles()[0].x);
    bool sprites[3] = {};
    for (const auto& p : a.Particles()) {
        // These two stop the test on a bad index before it is used on the three-element array
        // below.
        ASSERT_GE(p.sprite, 0);
        ASSERT_LT(p.sprite, 3);
        sprites[p.sprite] = true;
    }
    EXPECT_TRUE(sprites[0] && sprites[1] && sprites[2]);
}

TEST(ParticleSimTest, MaxParticlesCapsTheCrowd) {
    ParticleConfig c = LongLived();
    c.maxParticles = 25;
    c.rate = 100;
    c.bursts = {{0, 20}};
    ParticleSim sim(c, 9);
    sim.Play();
    Advance(sim, 1);
    // The burst and the rate ask for 20 + 100 = 120 particles. None dies within the second, so no
    // place is freed and the count must stop at the cap.
    EXPECT_EQ(sim.AliveCount(), 25u);
}

// Where each emitter shape starts particles and which way it sends them, checked on the first
// step so they have not moved far (speed 1, pre-aged at most one step).
TEST(ParticleSimTest, EmitterShapes) {
    // Takes the config by value, so the common settings do not leak back to the caller. The plain
    // `auto` return type yields a copy of the particle list, which must outlive the local `sim`;
    // returning a reference would leave the loops below reading freed memory.
    auto emit = [](ParticleConfig c) {
        c.lifetimeMin = c.lifetimeMax = 10;
        c.rate = 0;
        c.bursts = {{0, 300}};
        c.speedMin = c.speedMax = 1;
        ParticleSim sim(c, 10);
        sim.Play();
        sim.Update(1e-4f, 100, 200);  // emitter at (100, 200)
        EXPECT_EQ(sim.AliveCount(), 300u);
        return sim.Particles();
    };
    const float kRad = 3.14159265f / 180;
    {
        ParticleConfig c;  // point: all directions from the emitter
        // Each minimum starts at the highest possible component and each maximum at the lowest, so
        // the first particle already replaces them.
        float minVx = 1, maxVx = -1, minVy = 1, maxVy = -1;
        for (const auto& p : emit(c)) {
            EXPECT_NEAR(p.x, 100, 1e-3f);
            EXPECT_NEAR(p.y, 200, 1e-3f);
            EXPECT_NEAR(std::hypot(p.vx, p.vy), 1, 1e-4f);
            minVx = std::min(minVx, p.vx), maxVx = std::max(maxVx, p.vx);
            minVy = std::min(minVy, p.vy), maxVy = std::max(maxVy, p.vy);
        }
        // A component beyond 0.95 means a direction within about 18 degrees of that axis, roughly
        // a tenth of the circle, so some 30 of the 300 particles should qualify on each side.
        EXPECT_LT(minVx, -0.95f);
        EXPECT_GT(maxVx, 0.95f);
        EXPECT_LT(minVy, -0.95f);
        EXPECT_GT(maxVy, 0.95f);
    }
    {
        ParticleConfig c;
        c.shape = ParticleConfig::Circle;
        c.radius = 20;
        float farthest = 0;
        for (const auto& p : emit(c)) {
            float dx = p.x - 100, dy = p.y - 200, d = std::hypot(dx, dy);
            EXPECT_LE(d, 20.001f);
            farthest = std::max(farthest, d);
            // Close to the centre the outward direction is lost in rounding, and at d = 0 the
            // division below would fail.
            if (d > 1) {
                // The dot product of the unit outward vector and a velocity of length 1 is 1 only
                // when the two point the same way.
                EXPECT_NEAR((dx * p.vx + dy * p.vy) / d, 1, 1e-3f);  // straight out
            }
        }
        // Guards against a radius that is ignored or scaled down, which the upper limit alone
        // would let through.
        EXPECT_GT(farthest, 18);
    }
    {
        ParticleConfig c;
        c.shape = ParticleConfig::Box;
        c.boxW = 40;
        c.boxH = 10;
        c.directionDeg = 90;
        for (const auto& p : emit(c)) {
            // The box is centred on the emitter, so the limits are half its width and height.
            // Direction 90 is straight up, with no spread.
            EXPECT_LE(std::fabs(p.x - 100), 20.001f);
            EXPECT_LE(std::fabs(p.y - 200), 5.001f);
            EXPECT_NEAR(p.vx, 0, 1e-5f);
            EXPECT_NEAR(p.vy, 1, 1e-5f);
        }
    }
    {
        ParticleConfig c;
        c.shape = ParticleConfig::Cone;
        c.directionDeg = 0;  // to the right
        c.coneAngleDeg = 60;
        c.radius = 5;
        float widest = 0;
        for (const auto& p : emit(c)) {
            EXPECT_NEAR(p.x, 100, 1e-3f);  // base runs across the direction (vertical here)
            EXPECT_LE(std::fabs(p.y - 200), 5.001f);
            float angle = std::atan2(p.vy, p.vx) / kRad;
            // coneAngleDeg is the full opening, so 60 allows 30 degrees to each side of the
            // direction; dividing by kRad turns radians into degrees.
            EXPECT_LE(std::fabs(angle), 30.001f);
            widest = std::max(widest, std::fabs(angle));
        }
        // At least one particle must come near the cone's edge, or a beam with no spread would
        // pass too.
        EXPECT_GT(widest, 27);
    }
}

}  // namespace
