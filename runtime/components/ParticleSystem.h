// A particle emitter on a scene object. Settings are in canvas units (108 per world unit) and
// particles fly in world space. Advanced in the animation step of the frame.
#pragma once
#include <memory>

#include "runtime/core/Script.h"
#include "runtime/particles/ParticleSim.h"
#include "runtime/render/Sprite.h"

namespace rt {

template <>
struct FieldCodec<ParticleConfig> {
    static bool Read(ParticleConfig& v, const json& j, LoadContext& ctx);
    static json Write(const ParticleConfig&) { return json::object(); }
    static void Remap(ParticleConfig&, const RemapTable&) {}
    static const char* Name() { return "particles"; }
};

class ParticleSystem : public Component {
  public:
    ParticleConfig config;
    int seed = 1;
    void Awake() override;
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);  // stop emitting; live particles finish
    void Clear(bool withChildren = true);
    void SetEmission(bool on);
    bool IsPlaying(bool withChildren = true) const;
    bool IsEmitting() const { return sim_ && sim_->IsEmitting(); }
    size_t ParticleCount() const { return sim_ ? sim_->AliveCount() : 0; }
    const ParticleSim* Sim() const { return sim_.get(); }
    const std::vector<SpriteRef>& Sprites() const { return sprites_; }
    static void UpdateAll();
    static void Reflect(ClassBuilder<ParticleSystem>& b) {
        b.Field("config", &ParticleSystem::config).Field("seed", &ParticleSystem::seed);
    }

  private:
    void Ensure();
    std::unique_ptr<ParticleSim> sim_;
    std::vector<SpriteRef> sprites_;
};

}  // namespace rt
