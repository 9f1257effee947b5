// Particle effects (bubbles in the bath, sparkles on a happy baby, crumbs at feeding time):
// the settings scene files give an emitter, and the simulation that spawns, moves and ages the
// particles. Drawing is someone else's job; this file only says where each particle is and what
// size and colour it has now.
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace rt {

// Units are the caller's (the game uses canvas units, y up); times in seconds, angles in degrees.
// In scene files every field is optional and named as below; colorOverLife keys are written
// {"time": 0..1, "color": [r, g, b] or [r, g, b, a]} with components 0..1, and shape is one of
// "point", "circle", "box", "cone".
struct ParticleConfig {
    float duration = 1, rate = 10;  // one emission cycle; particles per second
    bool looping = false, playOnAwake = false;
    struct Burst {
        float time;  // seconds into the cycle, 0..duration
        int count;
    };
    std::vector<Burst> bursts;
    float lifetimeMin = 1, lifetimeMax = 1, speedMin = 1, speedMax = 1, sizeMin = 10, sizeMax = 10;
    float sizeEnd = 1;  // size multiplier at end of life (linear)
    struct Rgba {
        float r = 1, g = 1, b = 1, a = 1;
    };
    std::vector<std::pair<float, Rgba>> colorOverLife;  // keys by life fraction; empty = white
    float gravity = 0;                                  // units/s^2 downward (y up world)
    float rotationSpeedMin = 0, rotationSpeedMax = 0;   // degrees per second
    // Where particles start and which way they fly:
    //   Point:  at the emitter, in every direction.
    //   Circle: anywhere inside `radius`, flying straight out from the centre.
    //   Box:    anywhere in boxW x boxH centred on the emitter, flying along directionDeg.
    //   Cone:   along a base 2 * radius wide across directionDeg, flying within coneAngleDeg
    //           (the full opening) around directionDeg.
    enum Shape { Point, Circle, Box, Cone } shape = Point;
    float radius = 0;
    float boxW = 0, boxH = 0;
    float coneAngleDeg = 30;
    float directionDeg = 90;           // emission direction (90 = up)
    int maxParticles = 500;            // alive at once; more are simply not emitted
    std::vector<std::string> sprites;  // picture names to pick from

    // Checks every field; on a problem returns nullopt and, when `error` is given, a message
    // naming the field (e.g. "bursts[1].count: expected a whole number from 0 to 100000").
    // Unknown fields are problems too, so a misspelt name is caught instead of ignored.
    static std::optional<ParticleConfig> FromJson(const nlohmann::json& j, std::string* error);
};

// One emitter. Deterministic: the same settings, seed and sequence of calls give the same
// particles on every device. Particles live in world space: moving the emitter moves where new
// ones start, not the ones already flying.
class ParticleSim {
  public:
    explicit ParticleSim(ParticleConfig cfg, uint32_t seed);

    void Play();                // restarts the emission cycle; keeps live particles
    void Stop();                // stops emitting; live particles finish their lives
    void Clear();               // removes live particles
    void SetEmission(bool on);  // emission module on/off (rate and bursts); time still runs
    bool IsPlaying() const;     // emitting, or (after Stop) particles still alive
    bool IsEmitting() const;    // the cycle is running and emission is on
    size_t AliveCount() const { return particles_.size(); }

    // Advances by dt seconds. Particles due part-way through the step start at the emitter's
    // position given here and are already aged by the rest of the step, so a long frame gives
    // the same spread as many short ones.
    void Update(float dt, float emitterX, float emitterY);

    struct Particle {
        float x, y, vx, vy, age, life, size0, rot, rotSpeed;  // rot in degrees
        int sprite;  // index into ParticleConfig::sprites, -1 when there are none
    };
    const std::vector<Particle>& Particles() const { return particles_; }
    void Evaluate(const Particle& p, float& size, float rgba[4]) const;  // size and colour now
    const ParticleConfig& Config() const { return cfg_; }

  private:
    float Uniform(float lo, float hi);
    void Spawn(float emitterX, float emitterY, float preAge);
    void Move(Particle& p, float dt) const;

    ParticleConfig cfg_;
    std::mt19937 rng_;
    std::vector<Particle> particles_;
    std::vector<bool> burstFired_;  // this cycle
    double cycleTime_ = 0;          // seconds into the current cycle
    double rateCarry_ = 0;          // fraction of the next rate particle already due
    bool cycleRunning_ = false;
    bool emissionOn_ = true;
};

}  // namespace rt
