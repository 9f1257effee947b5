/*
 * Runs one spoon in two roles chosen by `bMixingFood`, with dragging and the way home left to
 * `contract`. When stirring, OnDrag, or Update after an assist tap, marks it as under way, and
 * Update adds up the time until it reports. When feeding, Lifted schedules TestTarget, which
 * alternates between bowl and mouth through `spoonTestPoint`. `feedCount` links the two halves:
 * the mouth raises it, and the next dip reads it to set the bowl's level.
 */
#include "dragdrop/Spoon.h"

#include "audio/SoundManager.h"
#include "dragdrop/DragSupport.h"
#include "guidance/Tutorial.h"
#include "runtime/core/Engine.h"
#include "runtime/platform/Input.h"

namespace nursery {
RT_REGISTER(Spoon);

namespace {
void StopStirSound() {
    if (auto* sm = SoundManager::Instance()) sm->Stop_Sound(sm->MixingFood);
}
}  // namespace

// Null when the list is too short or the handle is empty, so callers check before use; `i` must
// not be negative.
rt::GameObject* Spoon::Target(int i) const {
    return i < int(TargetPoint.size()) ? TargetPoint[size_t(i)].Get() : nullptr;
}

void Spoon::Awake() {
    if (auto* smear = CleanWithTissue.Get()) smear->color = {1, 1, 1, 0};
}

void Spoon::Update() {
    const float dt = rt::DeltaTime();
    contract.Follow();
    // placed in the bowl by a tap (assist mode), it stirs there as a finger would
    if (bMixingFood && contract.Rubbing() && NearBowl({})) {
        bMixingFoodStarted = true;
        timeNotMove = 0;
    }
    // Pausing or letting go clears only this flag; `timeMixingFood` and `mixVal` carry on from
    // where they stood.
    if (!bMixingFoodStarted) return;
    if (bMixingFood && !rt::Input::Get().MovedThisFrame() && timeNotMove > 0.5f) {
        bMixingFoodStarted = false;  // held still: the stirring pauses
        StopStirSound();
        return;
    }
    timeMixingFood += dt;
    timeNotMove += dt;
    // `mixVal` climbs by one each time, so the sound restarts just past 1, 2, 3 and 4 s; the start
    // past 5 s is cut off below in the same frame.
    if (timeMixingFood > mixVal) {
        if (auto* sm = SoundManager::Instance()) sm->Play_Sound(sm->MixingFood);
        mixVal += 1;
        if (auto* img = MixingFood.Get()) {
            rt::Vec3 s = img->gameObject()->LocalScale();
            img->gameObject()->SetLocalScale({-s.x, s.y, s.z});
        }
    }
    if (timeMixingFood <= 5) return;
    bDrag = false;
    bMixingFoodStarted = false;
    StartCoroutine("MoveBack");
    drag::TellController("NextPhase", rt::Arg("MixedFood"), false);
    StopStirSound();
}

// Done after Update, so the pin overrides any position Follow gave the spoon this frame.
void Spoon::LateUpdate() {
    if (bFixAnimationMove) gameObject()->SetPosition(endAnimPos);
}

bool Spoon::Gate(rt::PointerEvent& e) {
    // Ends a return glide still running, which would otherwise pull against the new drag.
    StopAllCoroutines();
    pointerEventData = e;
    return true;
}

void Spoon::Lifted(rt::PointerEvent&) {
    if (!bMixingFood) {
        InvokeRepeating("TestTarget", 0, 0.1);  // one more schedule per feeding drag
        if (auto* baby = babyC.Get()) baby->BabyWaitToEat();
    }
    if (auto* t = Tutorial::Instance.Get()) t->PauseTutorial("spoon");
}

void Spoon::OnDrag(rt::PointerEvent& e) {
    if (!bMixingFood) return;
    // An event without movement must not reset `timeNotMove`, or a still finger would never pause
    // the stirring.
    if (e.delta.x == 0 && e.delta.y == 0) return;
    if (NearBowl({})) {
        bMixingFoodStarted = true;
        timeNotMove = 0;
    }
}

bool Spoon::NearBowl(rt::Vec3 lag) const {
    const rt::GameObject* bowl = Target(0);
    const rt::GameObject* test = TestPoint.Get() ? TestPoint.Get() : gameObject();
    return bowl && drag::PlanarDistance(test->Position() + lag, bowl->Position()) < 0.8f;
}

void Spoon::Released() {
    bMixingFoodStarted = false;
    StopStirSound();
    // a swipe let go over the bowl or the mouth dips or feeds at once, also when the spoon still
    // trails the finger; the dip and feed test keeps running while the spoon goes home and rests
    if (!bMixingFood) TestTarget();
    StartCoroutine("MoveBack");
}

void Spoon::TestTarget() {
    const rt::GameObject* test = TestPoint.Get() ? TestPoint.Get() : gameObject();
    // Each success flips the state, so a spoon lingering over the mouth feeds once, however often
    // the test repeats.
    if (spoonTestPoint == SpoonTestPoint::Mouth) {
        rt::GameObject* mouth = Target(1);
        if (!mouth || !contract.Reaches(*test, *mouth)) return;
        if (auto* f = FoodSpoon.Get()) f->SetEnabled(false);
        spoonTestPoint = SpoonTestPoint::Bowl;
        ++feedCount;
        // Opacity grows by 0.2 a spoonful: 0.2 after the first, fully opaque at the fifth.
        if (auto* smear = CleanWithTissue.Get()) smear->color = {1, 1, 1, 0.2f * float(feedCount)};
        if (auto* baby = babyC.Get()) baby->BabyEat();
        if (feedCount == 5) {
            endAnimPos = gameObject()->Position();
            bFixAnimationMove = true;
            drag::TellController("NextPhase", rt::Arg("FeedBaby"), false);
        }
        return;
    }
    rt::GameObject* bowl = Target(0);
    if (!bowl || !contract.Reaches(*test, *bowl)) return;
    spoonTestPoint = SpoonTestPoint::Mouth;
    if (auto* f = FoodSpoon.Get()) f->SetEnabled(true);
    if (auto* food = FoodBowl.Get()) {
        // The count rises only at the mouth, hence the +1: the first dip gives k 0.2 and scale
        // 0.96, the fifth k 1 and scale 0.8.
        const float k = float(feedCount + 1) / 5.0f;
        if (auto* a = FoodBowlStartPos.Get())
            if (auto* b = FoodBowlEndPos.Get())
                food->SetPosition(rt::Vec3::Lerp(a->Position(), b->Position(), k));
        const float s = 1 - float(feedCount + 1) / 25.0f;
        food->SetLocalScale({s, s, s});
        if (feedCount == 4) food->SetActive(false);  // the fifth dip empties the bowl
    }
}

}  // namespace nursery
