/*
 * Turns queued raw events into pointer state and script calls. Dispatch drains the queue once a
 * frame; Down, Move and Up each update the shared position and flags, raycast, and hand a
 * PointerEvent to DeliverPointerEvent. Down looks up who takes the press, click and drag and keeps
 * them as handles, which Move and Up then use wherever the pointer has gone. Hover is tracked
 * apart from these, by comparing the handler under the pointer with the last one.
 */
#include "runtime/platform/Input.h"

#include <algorithm>

#include "runtime/components/Collider2D.h"
#include "runtime/core/Engine.h"
#include "runtime/render/DrawList.h"
#include "runtime/ui/Camera.h"
#include "runtime/ui/Image.h"

namespace rt {
Input& Input::Get() {
    static Input i;
    return i;
}

// Hover and press targets are dropped without exit or up events. The pointer position is kept.
void Input::Reset() {
    queue_.clear();
    pressed_ = downThisFrame_ = upThisFrame_ = movedThisFrame_ = backThisFrame_ = dragging_ = false;
    downObject_ = clickObject_ = dragObject_ = hoverObject_ = nullptr;
    pressObject_ = hovered_ = nullptr;
}

float Input::DragThresholdPixels() const { return 10.0f * Screen::CanvasScale(); }

namespace {
// True when the class handles at least one of the bits, not necessarily all of them. A component
// without class info handles nothing.
bool Handles(Component* c, uint32_t bits) {
    const ClassInfo* ci = c->Class();
    return ci && (ci->handlers & bits) && c->IsActiveAndEnabled();
}
}  // namespace

GameObject* HandlerObject(GameObject* go, uint32_t bits) {
    for (GameObject* g = go; g; g = g->Parent())
        for (auto& c : g->Components())
            if (Handles(c.get(), bits)) return g;
    return nullptr;
}

namespace {
// Asks only the filters on the object itself, not those of its ancestors; a disabled filter does
// not count.
bool PassesFilters(const GameObject* go, Vec2 screen) {
    for (auto& c : go->Components())
        if (auto* f = dynamic_cast<const RaycastFilter*>(c.get()))
            if (c->Enabled() && !f->IsRaycastLocationValid(screen)) return false;
    return true;
}
}  // namespace

Script* FindHandler(GameObject* go, uint32_t bits) {
    GameObject* g = HandlerObject(go, bits);
    if (!g) return nullptr;
    for (auto& c : g->Components())
        if (Handles(c.get(), bits)) return static_cast<Script*>(c.get());
    return nullptr;
}

int DeliverPointerEvent(GameObject* go, uint32_t bit, void (Script::*hook)(PointerEvent&),
                        PointerEvent& ev) {
    if (!go) return 0;
    // a handler may add, remove or destroy scripts: take the list first
    std::vector<Handle<Component>> takers;
    for (auto& c : go->Components())
        if (Handles(c.get(), bit)) takers.emplace_back(c.get());
    int n = 0;
    // Each taker is checked again just before its call, since an earlier hook may have destroyed
    // or disabled it.
    for (auto& h : takers)
        if (Component* c = h.Get(); c && Handles(c, bit)) {
            (static_cast<Script*>(c)->*hook)(ev);
            ++n;
        }
    return n;
}

std::vector<GameObject*> Input::RaycastAll(Vec2 screen) const {
    std::vector<GameObject*> hits;
    // canvas drawables, front-most first
    const DrawList& dl = DrawList::Build(true);
    // Items are in draw order, so the last one drawn lies on top and is tried first.
    for (auto it = dl.items.rbegin(); it != dl.items.rend(); ++it) {
        if (!it->hittable) continue;
        Graphic* g = it->graphic;
        if (!g) continue;
        // The inverse world matrix brings the point into the graphic's own space, so a rotated or
        // scaled graphic is tested against its unrotated shape.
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
    // Measured from lastPos_, so Move must update that only after its events are delivered. On a
    // press or a release the delta is zero, because Down sets lastPos_ first and Up lets Move
    // catch up first.
    e.delta = p - lastPos_;
    e.pressPosition = pressPos_;
    e.dragging = dragging_;
    return e;
}

void Input::Dispatch() {
    // These flags last until the next Dispatch. A press and release queued for the same frame set
    // both the down and the up flag.
    downThisFrame_ = upThisFrame_ = movedThisFrame_ = backThisFrame_ = false;
    while (!queue_.empty()) {
        RawInput e = queue_.front();
        // The event is copied and removed before delivery, so a hook may push more; those are
        // handled in this same loop.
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
                // The reverse of the order on focus loss: scripts are resumed before they hear
                // that focus is back.
                Engine::Get().BroadcastPause(false);
                Engine::Get().BroadcastFocus(true);
                break;
        }
    }
}

void Input::UpdateHover(Vec2 p, bool allowHover) {
    GameObject* hit = allowHover ? Raycast(p) : nullptr;
    GameObject* h = hit ? HandlerObject(hit, kPointerEnter | kPointerExit) : nullptr;
    GameObject* old = hoverObject_.Get();
    // Handlers are compared, not hits: moving between two children of one handling parent sends
    // nothing, and hovered_ stays the child first entered.
    if (h == old) return;
    PointerEvent ev = MakeEvent(p);
    if (old) {
        ev.target = hovered_;
        DeliverPointerEvent(old, kPointerExit, &Script::OnPointerExit, ev);
    }
    hoverObject_.Reset(h);
    hovered_.Reset(hit);
    if (h) {
        ev.target = hit;
        DeliverPointerEvent(h, kPointerEnter, &Script::OnPointerEnter, ev);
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
    // Hover comes before the press, so a finger landing on an object gives it enter, then down.
    UpdateHover(p, true);
    downObject_.Reset(hit ? HandlerObject(hit, kPointerDown | kPointerUp) : nullptr);
    clickObject_.Reset(hit ? HandlerObject(hit, kPointerClick) : nullptr);
    dragObject_.Reset(hit ? HandlerObject(hit, kBeginDrag | kDrag | kEndDrag) : nullptr);
    PointerEvent ev = MakeEvent(p);
    ev.target = hit;
    DeliverPointerEvent(downObject_.Get(), kPointerDown, &Script::OnPointerDown, ev);
}

void Input::Move(Vec2 p) {
    if (p == pos_) return;
    movedThisFrame_ = true;
    pos_ = p;
    // Without a drag handler no drag ever begins, so a click still counts however far the pointer
    // strayed, if it is released over the same handler.
    if (pressed_ && dragObject_) {
        PointerEvent ev = MakeEvent(p);
        ev.target = pressObject_;
        // At a canvas scale of 0.5 the threshold is 5 pixels: a distance of 5 is still a press, 6
        // begins a drag. The same move then also sends the first OnDrag.
        if (!dragging_ && (p - pressPos_).Length() > DragThresholdPixels()) {
            dragging_ = true;
            ev.dragging = true;
            DeliverPointerEvent(dragObject_.Get(), kBeginDrag, &Script::OnBeginDrag, ev);
        }
        if (dragging_) DeliverPointerEvent(dragObject_.Get(), kDrag, &Script::OnDrag, ev);
    }
    UpdateHover(p, true);
    lastPos_ = p;
}

void Input::Up(Vec2 p) {
    if (!pressed_) return;
    // Catching up first lets a release far from the press still begin a drag, which then rules out
    // the click.
    if (p != pos_) Move(p);
    pressed_ = false;
    upThisFrame_ = true;
    // Made before dragging_ is cleared, so the hooks below can tell from the event whether a drag
    // took place.
    PointerEvent ev = MakeEvent(p);
    GameObject* hit = Raycast(p);
    ev.target = hit;
    DeliverPointerEvent(downObject_.Get(), kPointerUp, &Script::OnPointerUp, ev);
    if (!dragging_) {
        GameObject* click = clickObject_.Get();
        // Compares the click handlers, so pressing a button's label and releasing on its icon
        // still clicks.
        if (click && hit && HandlerObject(hit, kPointerClick) == click)
            DeliverPointerEvent(click, kPointerClick, &Script::OnPointerClick, ev);
    } else {
        DeliverPointerEvent(dragObject_.Get(), kEndDrag, &Script::OnEndDrag, ev);
        // With no drop handler HandlerObject gives null, and DeliverPointerEvent then calls
        // nothing.
        if (hit) DeliverPointerEvent(HandlerObject(hit, kDrop), kDrop, &Script::OnDrop, ev);
    }
    dragging_ = false;
    downObject_ = clickObject_ = dragObject_ = nullptr;
    pressObject_ = nullptr;
    UpdateHover(p, false);  // a finger that lifts leaves whatever it was over
    lastPos_ = p;
}

}  // namespace rt
