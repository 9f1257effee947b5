/*
 * Ties each component to a simulation that works in canvas units. Ensure builds it on first use,
 * so play, stop and clear also work on children whose Awake has not run. UpdateAll then advances
 * the simulations of active objects, giving each the current position of its object.
 */
#include "runtime/components/ParticleSystem.h"

#include "runtime/core/Engine.h"

namespace rt {
RT_REGISTER(ParticleSystem);

namespace {
constexpr float kCanvasPerWorld = 108.0f;
std::vector<Handle<ParticleSystem>>& All() {
    static std::vector<Handle<ParticleSystem>> v;
    return v;
}
}  // namespace

bool FieldCodec<ParticleConfig>::Read(ParticleConfig& v, const json& j, LoadContext& ctx) {
    std::string err;
    auto c = ParticleConfig::FromJson(j, &err);
    if (!c) {
        // v is left as it was, so the component loads with the settings it had.
        ctx.Error("particle settings: " + err);
        return true;  // reported with its own message
    }
    v = *c;
    return true;
}

void ParticleSystem::Ensure() {
    if (sim_) return;
    sim_ = std::make_unique<ParticleSim>(config, uint32_t(seed));
    // Names without a sprite are left out, so sprites_ can be shorter than the list in the
    // settings.
    for (auto& name : config.sprites)
        if (SpriteRef s = SpriteLibrary::Get().Find(name)) sprites_.push_back(s);
}

void ParticleSystem::Awake() {
    Ensure();
    All().push_back(Handle<ParticleSystem>(this));
    if (config.playOnAwake) sim_->Play();
}

template <class F>
static void ForTree(ParticleSystem* self, bool children, F&& f) {
    if (!children) {
        f(self);
        return;
    }
    std::vector<ParticleSystem*> list;
    self->gameObject()->GetComponentsInChildren<ParticleSystem>(list, true);
    for (auto* p : list) f(p);
}

void ParticleSystem::Play(bool c) {
    ForTree(this, c, [](ParticleSystem* p) {
        p->Ensure();
        p->sim_->Play();
    });
}
void ParticleSystem::Stop(bool c) {
    ForTree(this, c, [](ParticleSystem* p) {
        p->Ensure();
        p->sim_->Stop();
    });
}
void ParticleSystem::Clear(bool c) {
    ForTree(this, c, [](ParticleSystem* p) {
        p->Ensure();
        p->sim_->Clear();
    });
}
void ParticleSystem::SetEmission(bool on) {
    Ensure();
    sim_->SetEmission(on);
}

bool ParticleSystem::IsPlaying(bool withChildren) const {
    // This component is asked first, and children are searched only if it is not playing. One
    // without a simulation counts as not playing, and none is made here.
    bool any = sim_ && sim_->IsPlaying();
    if (withChildren && !any) {
        std::vector<ParticleSystem*> list;
        gameObject()->GetComponentsInChildren<ParticleSystem>(list, true);
        for (auto* p : list) any |= p->sim_ && p->sim_->IsPlaying();
    }
    return any;
}

void ParticleSystem::UpdateAll() {
    auto& all = All();
    std::erase_if(all, [](const Handle<ParticleSystem>& h) { return !h; });
    float dt = DeltaTime();
    for (auto& h : all) {
        ParticleSystem* p = h.Get();
        // Particles of an inactive object freeze, and go on from there when it is active again.
        if (!p || !p->sim_ || !p->gameObject()->ActiveInHierarchy()) continue;
        Vec3 w = p->gameObject()->Position();
        // An object at x = 2.5 world units is passed on as 270 canvas units.
        p->sim_->Update(dt, w.x * kCanvasPerWorld, w.y * kCanvasPerWorld);
    }
}

}  // namespace rt
