#include "runtime/platform/Input.h"

#include <algorithm>

#include "runtime/components/Collider2D.h"
#include "runtime/core/Engine.h"
#include "runtime/render/DrawList.h"
#include "runtime/ui/Camera.h"
#include "runtime/ui/Image.h"

namespace rt {
namespace {
const bool kInputSystem = [] {
    Engine::Get().AddSystem(Engine::Phase::Input, [] { Input::Get().Dispatch(); });
    return true;
}();
}  // namespace

Input& Input::Get() {
    static Input i;
    return i;
}

void Input::Reset() {
    queue_.clear();
    pressed_ = downThisFrame_ = upThisFrame_ = movedThisFrame_ = backThisFrame_ = dragging_ = false;
    downHandler_ = clickHandler_ = dragHandler_ = upHandler_ = hoverHandler_ = nullptr;
    pressObject_ = hovered_ = nullptr;
}

float Input::DragThresholdPixels() const { return 10.0f * Screen::CanvasScale(); }

Script* FindHandler(GameObject* go, uint32_t bits) {
    for (GameObject* g = go; g; g = g->Parent()) {
        for (auto& c : g->Components()) {
            const ClassInfo* ci = c->Class();
            if (ci && (ci->handlers & bits) && c->IsActiveAndEnabled())
                if (auto* s = dynamic_cast<Script*>(c.get())) return s;
        }
    }
    return nullptr;
}

namespace {
bool PassesFilters(const GameObject* go, Vec2 screen) {
    for (auto& c : go->Components())
        if (auto* f = dynamic_cast<const RaycastFilter*>(c.get()))
            if (c->Enabled() && !f->IsRaycastLocationValid(screen)) return false;
    return true;
}
}  // namespace

std::vector<GameObject*> Input::RaycastAll(Vec2 screen) const {
    std::vector<GameObject*> hits;
    // canvas drawables, front-most first
    const DrawList& dl = DrawList::Build(true);
    for (auto it = dl.items.rbegin(); it != dl.items.rend(); ++it) {
        if (!it->hittable) continue;
        Graphic* g = it->graphic;
        if (!g) continue;
        Vec2 local = it->world.Inverse().Apply(it->ScreenToWorld(screen));
        if (g->HitTest(local) && PassesFilters(g->gameObject(), screen))
            hits.push_back(g->gameObject());
    }
    // then world colliders
    if (Camera* cam = Camera::Main()) {
        Vec3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 10});
        auto cols = Collider2D::OverlapPointAll({w.x, w.y});
        for (auto it = cols.rbegin(); it != cols.rend(); ++it) hits.push_back((*it)->gameObject());
    }
    return hits;
}

GameObject* Input::Raycast(Vec2 screen) const {
    auto all = RaycastAll(screen);
    return all.empty() ? nullptr : all.front();
}

PointerEvent Input::MakeEvent(Vec2 p) const {
    PointerEvent e;
    e.position = p;
    e.delta = p - lastPos_;
    e.pressPosition = pressPos_;
    e.dragging = dragging_;
    return e;
}

void Input::Dispatch() {
    downThisFrame_ = upThisFrame_ = movedThisFrame_ = backThisFrame_ = false;
    while (!queue_.empty()) {
        RawInput e = queue_.front();
        queue_.pop_front();
        switch (e.type) {
            case RawInput::Down:
                Down(e.pos);
                break;
            case RawInput::Move:
                Move(e.pos);
                break;
            case RawInput::Up:
                Up(e.pos);
                break;
            case RawInput::Back:
                backThisFrame_ = true;
                break;
            case RawInput::FocusLost:
                Engine::Get().BroadcastFocus(false);
                Engine::Get().BroadcastPause(true);
                break;
            case RawInput::FocusGained:
                Engine::Get().BroadcastPause(false);
                Engine::Get().BroadcastFocus(true);
                break;
        }
    }
}

void Input::UpdateHover(Vec2 p, bool allowHover) {
    GameObject* hit = allowHover ? Raycast(p) : nullptr;
    Script* h = hit ? FindHandler(hit, kPointerEnter | kPointerExit) : nullptr;
    Script* old = static_cast<Script*>(hoverHandler_.Get());
    if (h == old) return;
    PointerEvent ev = MakeEvent(p);
    if (old) {
        ev.target = hovered_.Get();
        old->OnPointerExit(ev);
    }
    hoverHandler_.Reset(h);
    hovered_.Reset(hit);
    if (h) {
        ev.target = hit;
        h->OnPointerEnter(ev);
    }
}

void Input::Down(Vec2 p) {
    if (pressed_) Up(pos_);  // a lost release: finish the old press first
    pos_ = lastPos_ = pressPos_ = p;
    pressed_ = true;
    downThisFrame_ = true;
    dragging_ = false;
    GameObject* hit = Raycast(p);
    pressObject_.Reset(hit);
    UpdateHover(p, true);
    Script* down = hit ? FindHandler(hit, kPointerDown) : nullptr;
    Script* click = hit ? FindHandler(hit, kPointerClick) : nullptr;
    Script* drag = hit ? FindHandler(hit, kBeginDrag | kDrag | kEndDrag) : nullptr;
    downHandler_.Reset(down);
    clickHandler_.Reset(click);
    dragHandler_.Reset(drag);
    PointerEvent ev = MakeEvent(p);
    ev.target = hit;
    if (down) down->OnPointerDown(ev);
}

void Input::Move(Vec2 p) {
    if (p == pos_) return;
    movedThisFrame_ = true;
    pos_ = p;
    if (pressed_) {
        Script* drag = static_cast<Script*>(dragHandler_.Get());
        PointerEvent ev = MakeEvent(p);
        ev.target = pressObject_.Get();
        if (drag && !dragging_ && (p - pressPos_).Length() > DragThresholdPixels()) {
            dragging_ = true;
            ev.dragging = true;
            drag->OnBeginDrag(ev);
        }
        if (drag && dragging_ && dragHandler_) {
            static_cast<Script*>(dragHandler_.Get())->OnDrag(ev);
        }
    }
    UpdateHover(p, true);
    lastPos_ = p;
}

void Input::Up(Vec2 p) {
    if (!pressed_) return;
    if (p != pos_) Move(p);
    pressed_ = false;
    upThisFrame_ = true;
    PointerEvent ev = MakeEvent(p);
    GameObject* hit = Raycast(p);
    ev.target = hit;
    if (Script* down = static_cast<Script*>(downHandler_.Get())) down->OnPointerUp(ev);
    if (!dragging_) {
        Script* click = static_cast<Script*>(clickHandler_.Get());
        if (click && hit && FindHandler(hit, kPointerClick) == click) click->OnPointerClick(ev);
    } else {
        if (Script* drag = static_cast<Script*>(dragHandler_.Get())) drag->OnEndDrag(ev);
        if (hit)
            if (Script* drop = FindHandler(hit, kDrop)) drop->OnDrop(ev);
    }
    dragging_ = false;
    downHandler_ = clickHandler_ = dragHandler_ = nullptr;
    pressObject_ = nullptr;
    UpdateHover(p, false);  // a finger that lifts leaves whatever it was over
    lastPos_ = p;
}

}  // namespace rt
