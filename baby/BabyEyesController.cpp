/*
 * Each frame the touch point is turned into a target for each eyeball, which then covers part of
 * the remaining distance. Releasing the finger swaps the target for the centre until timeLastMB
 * reaches 2.
 */
#include "baby/BabyEyesController.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Engine.h"
#include "runtime/platform/Input.h"
#include "runtime/ui/Camera.h"

namespace nursery {
RT_REGISTER(BabyEyesController);

namespace {
// (x, y, 0) scaled to length 10; the zero vector stays zero.
rt::Vec3 OnCircle(float x, float y) {
    // For example (3, 4) has length 5 and becomes (6, 8, 0).
    float len = std::sqrt(x * x + y * y);
    if (len < 1e-5f) return {0, 0, 0};
    return {x / len * 10.0f, y / len * 10.0f, 0};
}
}  // namespace

void BabyEyesController::Start() {
    rt::Input::Get().multiTouchEnabled = false;
    EyeLeft = gameObject()->Find("EyeLeft/Eye_Left/EyeWhite/EyeBallHolder/EyeBall");
    EyeRight = gameObject()->Find("EyeRight/Eye_Rigth/EyeWhite/EyeBallHolder/EyeBall");
}

void BabyEyesController::Update() {
    // At 60 frames a second k is about 0.067, so the eyes ease in instead of jumping.
    const float k = rt::DeltaTime() * 4.0f;
    rt::GameObject* l = EyeLeft.Get();
    rt::GameObject* r = EyeRight.Get();
    if (rt::Input::Get().GetMouseButton()) {
        rt::Vec3 mp = rt::Input::Get().MousePosition();
        rt::Vec3 finger{};
        if (rt::Camera* cam = rt::Camera::Main())
            finger = cam->ScreenToWorldPoint({mp.x, mp.y, 10});
        if (l && l->Parent()) {
            // Measured from the holder, because the eyeball itself moves.
            rt::Vec3 c = l->Parent()->Position();
            // The left x is mirrored: with the holder at (0, 0) and the finger at (3, 4), left
            // gets (-6, 8) and right (6, 8).
            targetPosLeft = OnCircle(c.x - finger.x, -(c.y - finger.y));
            l->SetLocalPosition(rt::Vec3::Lerp(l->LocalPosition(), targetPosLeft, k));
        }
        if (r && r->Parent()) {
            rt::Vec3 c = r->Parent()->Position();
            targetPosRight = OnCircle(-(c.x - finger.x), -(c.y - finger.y));
            r->SetLocalPosition(rt::Vec3::Lerp(r->LocalPosition(), targetPosRight, k));
        }
        timeLastMB = 0;
    } else if (timeLastMB < 2) {
        if (l) l->SetLocalPosition(rt::Vec3::Lerp(l->LocalPosition(), {0, 0, 0}, k));
        if (r) r->SetLocalPosition(rt::Vec3::Lerp(r->LocalPosition(), {0, 0, 0}, k));
        timeLastMB += rt::DeltaTime();
    }
}

}  // namespace nursery
