/*
 * Stateless helpers that take a dragged item from the pointer to its target. During a drag the
 * screen point becomes a world point, the grab offset or a limit rule turns that into a goal, and
 * Follow closes part of the gap each frame. NearestTarget then picks a target by flat distance,
 * and Glide carries the item in fixed steps. TellController looks up its receiver anew at each
 * call, so no object is cached here.
 */
#include "dragdrop/DragSupport.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Engine.h"
#include "runtime/platform/Input.h"
#include "runtime/ui/Camera.h"

namespace nursery::drag {

rt::Vec3 PointerWorld(rt::Vec2 screen) {
    if (rt::Camera* cam = rt::Camera::Main())
        return cam->ScreenToWorldPoint({screen.x, screen.y, kPointerDepth});
    return {screen.x, screen.y, 0};
}

rt::Vec3 GrabOffset(const rt::GameObject& item, rt::Vec2 screen) {
    // An item at (3, 2) grabbed at world point (2.5, 1) gives (0.5, 1); with the pointer at (6,
    // 4), Wanted then returns (6.5, 5).
    rt::Vec3 d = item.Position() - PointerWorld(screen);
    d.z = 0;
    return d;
}

rt::Vec3 Wanted(rt::Vec2 screen, rt::Vec3 grabOffset, const rt::GameObject* topLimit) {
    rt::Vec3 wanted = PointerWorld(screen) + grabOffset;
    if (topLimit && wanted.y > topLimit->Position().y) wanted.y = topLimit->Position().y;
    return wanted;
}

void Follow(rt::GameObject& item, rt::Vec3 wanted, float rate) {
    // At 60 frames a second and rate 10 the share is 10/60, a sixth of the remaining gap, so the
    // item slows as it gets closer.
    item.SetPosition(rt::Vec3::Lerp(item.Position(), wanted, rate * rt::DeltaTime()));
}

rt::Vec3 WantedUnderEdge(rt::Vec2 screen, const rt::GameObject* item, const rt::GameObject* edge,
                         const rt::GameObject* topLimit) {
    rt::Vec3 p = PointerWorld(screen);
    if (item && edge && topLimit) {
        // The marker's height above the item. With e = 1.5, the limit at 4 and the pointer at 3,
        // the marker would reach 4.5, so the item's goal drops to 2.5.
        const float e = edge->Position().y - item->Position().y;
        if (topLimit->Position().y < p.y + e) p.y = topLimit->Position().y - e;
    }
    return p;
}

void PutBack(rt::GameObject& item, rt::GameObject* parent, int siblingIndex) {
    if (!parent) return;
    // The parent is set first because the sibling index counts among the new parent's children.
    item.SetParent(parent, true);
    item.SetSiblingIndex(siblingIndex);
}

float PlanarDistance(rt::Vec3 a, rt::Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool Within(rt::Vec3 at, rt::Vec3 lag, rt::Vec3 target, float radius) {
    // With radius 2.5 and lag (1, 0), a target 3 units to the right still counts, being 2 from the
    // second point.
    return PlanarDistance(at, target) < radius || PlanarDistance(at + lag, target) < radius;
}

int NearestTarget(rt::Vec3 at, rt::Vec3 lag, const std::vector<rt::Handle<rt::GameObject>>& targets,
                  float radius, const std::function<bool(const rt::GameObject&)>& skip) {
    float best = 1000;
    int chosen = -1;
    // With radius 2.5 and distances 2.0, 1.4, 1.4 the choice moves from index 0 to 1 and stays
    // there.
    for (size_t i = 0; i < targets.size(); ++i) {
        const rt::GameObject* t = targets[i].Get();
        if (!t || (skip && skip(*t))) continue;
        const float d = std::min(PlanarDistance(at, t->Position()),
                                 PlanarDistance(at + lag, t->Position()));
        if (d < radius && d < best) {
            best = d;
            chosen = int(i);
        }
    }
    return chosen;
}

namespace {
// The glide both forms share; `aim` gives the end point of this step, or false when there is
// none this step.
rt::Routine GlideTowards(rt::Handle<rt::GameObject> item, std::function<bool(rt::Vec3&)> aim,
                         float rate, std::function<void(float)> each) {
    rt::GameObject* go = item.Get();
    if (!go) co_return;
    const rt::Vec3 s = go->Position();
    float p = 0;
    while (p < 1) {
        // At rate 3 and a step of 0.02 s, p grows by 0.06 and ends at 1.02 after 17 steps. The
        // position is clamped, but the callback receives the 1.02.
        p += rate * rt::FixedDeltaTime();
        if (rt::Vec3 to; aim(to)) go->SetPosition(rt::Vec3::Lerp(s, to, p));
        if (each) each(p);
        co_await rt::WaitForFixedStep();
        // The item may be destroyed during the wait, so its pointer is fetched again before the
        // next step uses it.
        if (!(go = item.Get())) co_return;
    }
}
}  // namespace

rt::Routine Glide(rt::Handle<rt::GameObject> item, rt::Vec3 to, float rate,
                  std::function<void(float)> each) {
    // The end point is captured by value because the routine goes on after this function has
    // returned and its parameters are gone.
    return GlideTowards(
        item,
        [to](rt::Vec3& out) {
            out = to;
            return true;
        },
        rate, std::move(each));
}

rt::Routine Glide(rt::Handle<rt::GameObject> item, rt::Handle<rt::GameObject> target, float rate,
                  std::function<void(float)> each) {
    return GlideTowards(
        item,
        [target](rt::Vec3& out) {
            const rt::GameObject* t = target.Get();
            if (t) out = t->Position();
            return t != nullptr;
        },
        rate, std::move(each));
}

void PassTapBeneath(const rt::GameObject& self, rt::PointerEvent& e) {
    bool behind = false;
    for (rt::GameObject* hit : rt::Input::Get().RaycastAll(e.position)) {
        rt::GameObject* taker = rt::HandlerObject(hit, rt::kPointerClick);
        if (!taker) continue;
        // Several hits can resolve to the same handler, so further hits on the item itself are
        // skipped too. Takers met before it lie in front and get nothing, and if the item is not
        // hit at all, no tap is passed on.
        if (taker == &self) {
            behind = true;
            continue;
        }
        if (!behind) continue;
        rt::DeliverPointerEvent(taker, rt::kPointerClick, &rt::Script::OnPointerClick, e);
        return;
    }
}

rt::GameObject* FindHolder() { return rt::E().Find("ActiveItemHolder"); }
rt::GameObject* FindLimit() { return rt::E().Find("TopMovementLimit"); }

rt::GameObject* ControllerObject() {
    if (rt::Camera* cam = rt::Camera::Main()) return cam->gameObject();
    return rt::E().Find("Main Camera");
}

bool TellController(const std::string& message, const rt::Arg& arg, bool required) {
    rt::GameObject* ctrl = ControllerObject();
    return ctrl && ctrl->SendMessage(message, arg, required);
}

}  // namespace nursery::drag
