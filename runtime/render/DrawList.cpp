/*
 * Flattens the object trees of the loaded scenes into one back-to-front list, and converts points
 * between screen and world. Build sorts the active roots into canvases and world objects, fits and
 * lays out the canvases, and then walks the trees, since Walk copies matrices that layout may
 * change. The list is one static object: the next Build overwrites it, and its items point at live
 * components, so use it before either changes.
 */
#include "runtime/render/DrawList.h"

#include <algorithm>

#include "runtime/components/ParticleSystem.h"
#include "runtime/core/Engine.h"
#include "runtime/ui/Camera.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/ScrollRect.h"

namespace rt {
namespace {
enum DrawRole : int8_t { kNone, kGroup, kGraphic, kParticles };

// The casts run once per component; the answer is kept in drawRole, where a negative value means
// not asked yet.
DrawRole RoleOf(Component* c) {
    if (c->drawRole < 0)
        c->drawRole = dynamic_cast<CanvasGroup*>(c)      ? kGroup
                      : dynamic_cast<Graphic*>(c)        ? kGraphic
                      : dynamic_cast<ParticleSystem*>(c) ? kParticles
                                                         : kNone;
    return DrawRole(c->drawRole);
}

void Walk(GameObject* go, const Affine& parent, float alpha, bool blocks, DrawList& out) {
    if (!go->ActiveInHierarchy()) return;
    Affine m = parent * go->LocalMatrix();
    // Groups are gathered before anything is added, so one listed after a graphic still counts for
    // it. Nested groups multiply: 0.5 inside 0.5 gives 0.25 here and below, while siblings keep
    // the parent's value.
    for (auto& c : go->Components()) {
        if (RoleOf(c.get()) == kGroup) {
            auto* g = static_cast<CanvasGroup*>(c.get());
            alpha *= g->alpha;
            blocks = blocks && g->blocksRaycasts;
        }
    }
    for (auto& c : go->Components()) {
        if (!c->Enabled()) continue;
        const DrawRole role = RoleOf(c.get());
        if (role == kGraphic) {
            auto* g = static_cast<Graphic*>(c.get());
            DrawItem it;
            it.graphic = g;
            it.world = m;
            it.alpha = alpha;
            it.hittable = blocks && g->raycastTarget;
            out.items.push_back(it);
        } else if (role == kParticles) {
            DrawItem it;
            it.particles = static_cast<ParticleSystem*>(c.get());
            it.world = m;
            it.alpha = alpha;
            out.items.push_back(it);
        }
    }
    for (size_t i = 0; i < go->ChildCount(); ++i) Walk(go->Child(i), m, alpha, blocks, out);
}

void LayoutTree(GameObject* go) {
    if (!go->ActiveSelf() || !HorizontalLayoutGroup::AnyExist()) return;
    // Children first, so an inner group is arranged before the outer one.
    for (size_t i = 0; i < go->ChildCount(); ++i) LayoutTree(go->Child(i));
    if (auto* h = go->GetComponent<HorizontalLayoutGroup>()) h->Layout();
}
}  // namespace

void LayoutAllCanvases() {
    for (Scene* s : Engine::Get().LoadedScenes())
        for (auto& r : s->Roots()) {
            if (!r->ActiveSelf()) continue;
            if (auto* c = r->GetComponent<Canvas>()) {
                c->Layout();
                LayoutTree(r.get());
            }
        }
}

// The rt:: is needed: the bare name would find this member and call itself without end.
Vec2 DrawItem::ScreenToWorld(Vec2 screen) const { return rt::ScreenToWorld(screen); }

Vec2 ScreenToWorld(Vec2 s) {
    Camera* cam = Camera::Main();
    if (!cam)
        return {(s.x - Screen::width * 0.5f) / 108.0f, (s.y - Screen::height * 0.5f) / 108.0f};
    Vec3 w = cam->ScreenToWorldPoint({s.x, s.y, 10});
    return {w.x, w.y};
}

// Flips y, unlike ScreenToWorld: without a camera on a screen 1080 high, world y 1 is 648 counted
// upwards and 432 as returned.
Vec2 WorldToScreenPx(Vec2 w) {
    Camera* cam = Camera::Main();
    Vec3 s =
        cam ? cam->WorldToScreenPoint({w.x, w.y, 0})
            : Vec3{w.x * 108.0f + Screen::width * 0.5f, w.y * 108.0f + Screen::height * 0.5f, 0};
    return {s.x, float(Screen::height) - s.y};
}

const DrawList& DrawList::Build(bool) {
    static DrawList list;
    list.items.clear();
    std::vector<std::pair<int, GameObject*>> canvases;
    std::vector<GameObject*> world;
    for (Scene* s : Engine::Get().LoadedScenes())
        for (auto& r : s->Roots()) {
            if (!r->ActiveInHierarchy()) continue;
            if (auto* c = r->GetComponent<Canvas>()) {
                c->Layout();
                canvases.push_back({c->sortingOrder, r.get()});
            } else {
                world.push_back(r.get());
            }
        }
    // Stable, so canvases of equal order keep their scene and root order.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [o, c] : canvases) LayoutTree(c);
    for (GameObject* g : world) Walk(g, Affine{}, 1, true, list);
    for (auto& [o, c] : canvases) Walk(c, Affine{}, 1, true, list);
    return list;
}

}  // namespace rt
