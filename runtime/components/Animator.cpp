/*
 * Plays a controller's animation on a game object and the objects below it. Awake lists the
 * animator and binds its controller's paths to objects; UpdateAll then steps each active one once
 * per call. A step advances the state, writes the pose through Apply and last sends the events
 * that fired. Since those writes and events can run other code, objects are held by handles and
 * looked up again before use. CheckAssets stands apart from playing and reports missing or broken
 * files and states.
 */
#include "runtime/components/Animator.h"

#include <algorithm>
#include <filesystem>

#include "runtime/anim/AnimLibrary.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"

namespace rt {
RT_REGISTER(Animator);

namespace {
std::vector<Handle<Animator>>& AllAnimators() {
    static std::vector<Handle<Animator>> v;
    return v;
}
}  // namespace

// The animation files: the assets' anims folder (nullptr when no root has one).
AnimLibrary* AnimationLibrary() {
    return Assets::HasFolder("anims") ? &AnimLibrary::ForAssets() : nullptr;
}

namespace {
std::vector<std::pair<std::string, std::string>>& ExpectedStates() {
    static std::vector<std::pair<std::string, std::string>> v;
    return v;
}
}  // namespace

// Only records the pair. It is compared when CheckAssets meets an animator with this controller,
// so calls made after that check have no effect on it.
void Animator::ExpectState(const std::string& controller, const std::string& state) {
    ExpectedStates().push_back({controller, state});
}

void Animator::CheckAssets(const Animator& a, AssetCheck& check) {
    const std::string& name = a.controller;
    // Animators sharing a controller would repeat the same problems, so each name goes through
    // Once; the clips below do too, as controllers can share them.
    if (name.empty() || !check.Once("controller " + name)) return;
    AnimLibrary* lib = AnimationLibrary();
    if (!lib) {
        check.Problem("anims/" + name + ".controller.json: missing (there is no anims folder)");
        return;
    }
    auto res = lib->Controller(name);
    if (!res) {
        // An empty error means the file was not found; otherwise the library's own text tells what
        // is wrong with it.
        check.Problem(res.error.empty() ? "anims/" + name + ".controller.json: missing"
                                        : res.error);
        return;
    }
    // the clips are read as their states are first played: every one is checked here
    for (const AnimStateDef& s : res.value->States()) {
        if (s.clipName.empty() || !check.Once("clip " + s.clipName)) continue;
        auto clip = lib->Clip(s.clipName);
        if (!clip) check.Problem(clip.error);
    }
    for (auto& [ctrl, state] : ExpectedStates()) {
        if (ctrl != name) continue;
        bool found = false;
        for (auto& s : res.value->States()) found |= s.name == state;
        if (!found)
            check.Problem("anims/" + name + ".controller.json: missing state \"" + state +
                          "\" that the scripts play");
    }
}

void Animator::Awake() {
    AllAnimators().push_back(Handle<Animator>(this));
    AttachController();
}

// Every early return leaves attached_ as it was, so an animator without a usable controller does
// nothing in Step and returns false from Play and the cross-fades.
void Animator::AttachController() {
    if (controller.empty()) return;
    AnimLibrary* lib = AnimationLibrary();
    if (!lib) return;
    auto res = lib->Controller(controller);
    if (!res) return;  // the library logged the file's problem once
    // The ids handed out below are positions in bindings_, so the list must start empty: the first
    // target found gets 0, the next 1.
    bindings_.clear();
    state_.Attach(res.value, [this](const std::string& path, AnimProperty prop) -> int {
        GameObject* target = path.empty() ? gameObject() : gameObject()->Find(path);
        // A path that leads to no object gets -1, which Apply ignores, so the rest of the
        // animation still plays.
        if (!target) return -1;
        bindings_.push_back({Handle<GameObject>(target), prop});
        return int(bindings_.size()) - 1;
    });
    attached_ = true;
}

void Animator::OnEnable() {
    // an object that comes back after being switched off starts its controller afresh
    if (wasDisabled_ && attached_) state_.Reset();
    wasDisabled_ = false;
}

void Animator::OnDisable() { wasDisabled_ = true; }

bool Animator::Play(const std::string& s, float t) { return attached_ && state_.Play(s, t); }
bool Animator::CrossFade(const std::string& s, float d, float o) {
    return attached_ && state_.CrossFade(s, d, o);
}
bool Animator::CrossFadeInFixedTime(const std::string& s, float sec) {
    return attached_ && state_.CrossFadeInFixedTime(s, sec);
}

// Writes one animated value to the object behind a binding. An object destroyed since binding, or
// one lacking the component that the property needs, is passed over without a word.
void Animator::Apply(int id, const AnimValue& v) {
    if (id < 0 || id >= int(bindings_.size())) return;
    GameObject* go = bindings_[id].go.Get();
    if (!go) return;
    switch (v.property) {
        case AnimProperty::Position:
            if (go->HasRect())
                go->SetAnchoredPosition({v.f[0], v.f[1]});
            else {
                // Position and scale are animated in two dimensions, so z is read back and kept.
                Vec3 p = go->LocalPosition();
                go->SetLocalPosition({v.f[0], v.f[1], p.z});
            }
            break;
        case AnimProperty::Scale: {
            Vec3 s = go->LocalScale();
            go->SetLocalScale({v.f[0], v.f[1], s.z});
            break;
        }
        case AnimProperty::Rotation:
            go->SetLocalRotation(v.f[0]);
            break;
        case AnimProperty::Color:
            if (auto* g = go->GetComponent<Graphic>()) g->color = {v.f[0], v.f[1], v.f[2], v.f[3]};
            break;
        case AnimProperty::Alpha:
            if (auto* g = go->GetComponent<Graphic>()) g->color.a = v.f[0];
            break;
        case AnimProperty::GroupAlpha:
            if (auto* g = go->GetComponent<CanvasGroup>()) g->alpha = v.f[0];
            break;
        case AnimProperty::FillAmount:
            if (auto* i = go->GetComponent<Image>()) i->fillAmount = v.f[0];
            break;
        case AnimProperty::Active:
            // Called on a change only, not at every step that holds the same value.
            if (go->ActiveSelf() != v.b) go->SetActive(v.b);
            break;
        case AnimProperty::Enabled:
            if (auto* g = go->GetComponent<Graphic>()) g->SetEnabled(v.b);
            break;
        case AnimProperty::Sprite:
            if (auto* i = go->GetComponent<Image>()) {
                SpriteRef s = SpriteLibrary::Get().Find(std::string(v.sprite));
                // A name the library does not find leaves the previous sprite in place.
                if (s) i->sprite = s;
            }
            break;
    }
}

void Animator::Step(float dt) {
    if (!attached_) return;
    // Writing the pose can switch objects on and off, so the handle is taken first and tested
    // before any member is touched again.
    Handle<Animator> self(this);
    state_.SetSpeed(speed);
    state_.Update(dt);
    state_.Evaluate(*this);
    if (!self) return;
    // events are called after the pose is written; a handler may destroy us
    std::vector<AnimFiredEvent> fired = state_.FiredEvents();
    for (auto& f : fired) {
        // Tested before each event: once a handler, or the pose itself, has switched the object
        // off, the remaining events are dropped.
        if (!self || !gameObject()->ActiveInHierarchy()) return;
        const AnimEvent* e = f.event;
        // Stays a default Arg for an event that carries no int, float or string.
        Arg a;
        switch (e->arg.kind) {
            case AnimEventArg::Kind::Int:
                a = Arg(e->arg.i);
                break;
            case AnimEventArg::Kind::Float:
                a = Arg(e->arg.f);
                break;
            case AnimEventArg::Kind::String:
                a = Arg(e->arg.s);
                break;
            default:
                break;
        }
        gameObject()->SendMessage(e->function, a, true);
    }
}

void Animator::UpdateAll() {
    auto& all = AllAnimators();
    // Dead handles are cleared here and not in the loop below, where erasing would shift the
    // indices.
    std::erase_if(all, [](const Handle<Animator>& h) { return !h; });
    float dt = DeltaTime();
    // Handlers may create animators, whose Awake appends to this list and can move its storage,
    // hence indices instead of iterators. With 3 at the start, a fourth added on the way waits for
    // the next call.
    size_t n = all.size();
    for (size_t i = 0; i < n && i < all.size(); ++i) {
        // An animator destroyed by an earlier one's step is still listed, with an empty handle.
        Animator* a = all[i].Get();
        if (a && a->IsActiveAndEnabled()) a->Step(dt);
    }
}

}  // namespace rt
