/*
 * Runs a tool from pick-up to return through the callbacks of DragContract: Gate admits the drag,
 * Lifting and Lifted show the image and start the repeating TestDistance, and Released stops the
 * test and sends the image back. A snapping tool in reach is delivered to SnapToTarget, which
 * plays its animation; the toothbrush instead gathers progres for as long as it is held in reach.
 * bSnaping links the steps: once set, it bars another drag and makes the hide routines finish the
 * tool for good. Start must come first, as it records the home position.
 */
#include "menus/RightMenuItem.h"

#include "audio/SoundManager.h"
#include "dragdrop/DragSupport.h"
#include "guidance/Tutorial.h"
#include "guidance/SceneRules.h"
#include "runtime/core/Engine.h"

namespace nursery {
RT_REGISTER(RightMenuItem);

namespace {
template <class F>
void WithSound(F f) {
    if (auto* sm = SoundManager::Instance()) f(*sm);
}
}  // namespace

void RightMenuItem::Start() {
    if (rt::GameObject* img = DragImage.Get()) {
        contract.RememberHome(img, false);
        StartPosition = img->LocalPosition();
    }
}

void RightMenuItem::SetOpacity(float a) {
    if (auto* g = cg.Get()) g->alpha = a;
}
float RightMenuItem::Opacity() const {
    auto* g = cg.Get();
    return g ? g->alpha : 0;  // no group: nothing to fade, the hide ends at once
}
// Sets the whole colour, so a tint on the picture is replaced by white.
void RightMenuItem::Fade(const rt::Handle<rt::Image>& img, float alpha) {
    if (auto* i = img.Get()) i->color = {1, 1, 1, alpha};
}

// With toolsInTurn a tool can be lifted only while the rules' count equals its itemPhaseNo.
// bSnaping stays set after a delivery, so a delivered tool is refused from then on.
bool RightMenuItem::Gate(rt::PointerEvent&) {
    if (!bEnableDrag || !bSelectable) return false;
    if (const SceneRules& rules = SceneRulesNow(); rules.toolsInTurn && itemPhaseNo != rules.Count())
        return false;
    return !bSnaping && DragImage.Get();
}

void RightMenuItem::Lifting() {
    // A hide routine from the previous release may still be running; left alone, it would go on
    // moving the image and switch it off in the child's hand.
    StopAllCoroutines();
    // Used without a null test because Gate refuses a drag when DragImage is empty.
    ActiveItem = DragImage;
    ActiveItem->SetActive(true);
}

void RightMenuItem::Lifted(rt::PointerEvent&) {
    if (rt::GameObject* img = ActiveItem.Get()) img->SetLocalScale({1, 1, 1});
    // An earlier fade may have left the group nearly transparent.
    SetOpacity(1);
    // Tested at once as well, since the repeating test first fires after 0.2 s.
    TestDistance();
    InvokeRepeating("TestDistance", 0.2, 0.2);
    WithSound([](SoundManager& sm) { sm.StopAndPlay_Sound(sm.ButtonClick2); });
    if (const SceneRules& rules = SceneRulesNow();
        rules.toolsInTurn && rules.Count() != rules.toolKeepsHintAt)
        if (auto* t = Tutorial::Instance.Get()) t->PauseTutorial("RightMenu ");
}

void RightMenuItem::LetGo() {
    bDrag = false;
    Released();
}

// Shared by a normal release and LetGo. A snapping tool in reach is delivered and nothing is
// hidden here; otherwise animationName picks the way back.
void RightMenuItem::Released() {
    CancelInvoke("TestDistance");
    // A tool that glides into its target (the tissue) is judged once more at release, also
    // where it would come to rest under the finger: on a brisk flick the reach test, every
    // 0.2 s, never saw it arrive while it still trailed the finger.
    if (rt::GameObject* img = ActiveItem.Get(); img && bSnapToTarget) {
        if (rt::GameObject* target = TargetPoint.Get(); target && contract.Reaches(*img, *target)) {
            contract.Deliver(target);
            return;
        }
    }
    if (animationName == "TissueClean") {
        StartCoroutine("HideTissueAnim");
    } else if (animationName == "Toothbrush") {
        if (auto* p = psToothbrush.Get()) p->SetEmission(false);
        if (auto* p = psToothbrush2.Get()) p->SetEmission(false);
        WithSound([](SoundManager& sm) { sm.Stop_Sound(sm.Teeth); });
        StartCoroutine("HideToothbrushAnim");
        if (auto* baby = babyC.Get()) baby->BabyBrushTeeth(false);
    }
}

bool RightMenuItem::WorksHere() const {
    const rt::GameObject* img = ActiveItem.Get();
    const rt::GameObject* target = TargetPoint.Get();
    return !bSnapToTarget && animationName == "Toothbrush" && img && target &&
           contract.Reaches(*img, *target);
}

void RightMenuItem::StopBrush() {
    if (auto* p = psToothbrush.Get()) p->SetEmission(false);
    if (auto* p = psToothbrush2.Get()) p->SetEmission(false);
    WithSound([](SoundManager& sm) { sm.Stop_Sound(sm.Teeth); });
    if (auto* t = Toothbrush1.Get()) t->SetEnabled(true);
    if (auto* t = Toothbrush2.Get()) t->SetEnabled(false);
}

// Does nothing until both image and target exist. In reach, a snapping tool is delivered and
// another one gains brushing progress; out of reach, the brush falls silent but keeps its
// progress.
void RightMenuItem::TestDistance() {
    rt::GameObject* img = ActiveItem.Get();
    rt::GameObject* target = TargetPoint.Get();
    if (!img || !target) return;
    if (contract.Reaches(*img, *target)) {
        if (bSnapToTarget) {
            contract.Deliver(target);
            bDrag = false;
            return;
        }
        // Five tests a second add 0.5, so brushing takes about six seconds in reach, which may be
        // spread over several drags.
        progres += 0.1f;  // brushing
        if (progres < 3) {
            if (auto* foam = psToothbrush.Get()) {
                foam->gameObject()->SetActive(true);
                foam->SetEmission(true);
                if (auto* p = psToothbrush2.Get()) p->SetEmission(true);
                WithSound([](SoundManager& sm) { sm.StopAndPlay_Sound(sm.Teeth); });
                if (auto* t = Toothbrush2.Get()) t->SetEnabled(true);
                if (auto* t = Toothbrush1.Get()) t->SetEnabled(false);
                if (auto* baby = babyC.Get()) baby->BabyBrushTeeth(true);
            }
            if (progres <= 2) {
                // The dark layer fades during the first two units: at progres 1 its alpha is 0.5,
                // at 2 it is 0, after which the pictures are switched off.
                Fade(BlackTeeth1, 1 - progres / 2);
                Fade(BlackTeeth2, 1 - progres / 2);
            } else {
                if (auto* t = BlackTeeth1.Get()) t->SetEnabled(false);
                if (auto* t = BlackTeeth2.Get()) t->SetEnabled(false);
            }
            return;
        }
        // Brushing is complete: the test is cancelled before the image starts home, so no further
        // test can report the action a second time during the return.
        bDrag = false;
        CancelInvoke("TestDistance");
        if (psToothbrush.Get()) StopBrush();
        StartCoroutine("HideToothbrushAnim");
        drag::TellController("CompletedAction", {}, true);
        Fade(BlackTeeth1, 0);
        Fade(BlackTeeth2, 0);
        if (auto* ps = psSparklesTeeth.Get()) {
            ps->gameObject()->SetActive(true);
            ps->Play();
        }
        WithSound([](SoundManager& sm) { sm.StopAndPlay_Sound(sm.ButtonClick2); });
        return;
    }
    if (!bSnapToTarget && psToothbrush.Get()) {
        StopBrush();
        if (auto* baby = babyC.Get()) baby->BabyBrushTeeth(false);
    }
}

rt::Routine RightMenuItem::SnapToTarget() {
    // A repeated delivery ends here after one step, so the glide and the animation start once.
    if (bSnaping) {
        co_await rt::WaitForFixedStep();
        co_return;
    }
    bSnaping = true;
    bDrag = false;
    float t = 0;
    while (t < 0.5f) {
        rt::GameObject* img = ActiveItem.Get();
        rt::GameObject* target = TargetPoint.Get();
        // The weight 2 * t climbs from 0 towards 1 within half a second, applied to the current
        // position, so the tool closes in on a target even if that moves.
        if (img && target)
            img->SetPosition(rt::Vec3::Lerp(img->Position(), target->Position(), 2 * t));
        t += rt::FixedDeltaTime();
        co_await rt::WaitForFixedStep();
    }
    if (!animationName.empty())
        if (auto* a = anim.Get()) {
            // The animator state has to bear the same name as animationName.
            a->Play(animationName);
            if (animationName == "TissueClean")
                WithSound([](SoundManager& sm) { sm.Play_Sound(sm.NoseClean); });
        }
}

// Starts the same routine as a missed release, but after a delivery bSnaping is set, so the phase
// is reported as well.
void RightMenuItem::HideTissue() { StartCoroutine("HideTissueAnim"); }

rt::Routine RightMenuItem::HideTissueAnim() {
    if (auto* smear = rt::E().Find("CleanWithTissue")) rt::E().Destroy(smear);
    bDrag = false;
    co_await rt::WaitForFixedStep();
    rt::GameObject* img = ActiveItem.Get() ? ActiveItem.Get() : DragImage.Get();
    if (!img) co_return;
    contract.PutBack(*img);
    const float h = rt::FixedDeltaTime();
    // With a 0.02 s step alpha drops by 0.04 and the image by 0.08 units; after 24 steps alpha is
    // 0.04 and the loop ends, 1.92 units lower.
    while (Opacity() > 0.05f) {  // falls and fades
        SetOpacity(Opacity() - 2 * h);
        img->SetPosition(img->Position() - rt::Vec3{0, 4 * h, 0});
        co_await rt::WaitForFixedStep();
    }
    // Only a delivered tissue counts as used; one dropped elsewhere fades too but stays selectable
    // and reports nothing.
    if (bSnaping) {
        bSelectable = false;
        drag::TellController("NextPhase", rt::Arg("TissueClean"), true);
    }
    // Undoes the fall, so the next use starts from home.
    img->SetLocalPosition(StartPosition);
    img->SetActive(false);
}

rt::Routine RightMenuItem::HideToothbrushAnim() {
    bDrag = false;
    co_await rt::WaitForFixedStep();
    rt::GameObject* img = ActiveItem.Get() ? ActiveItem.Get() : DragImage.Get();
    if (!img) co_return;
    contract.PutBack(*img);
    // Read after PutBack, so the slide begins from wherever that call leaves the image.
    const rt::Vec3 p = img->LocalPosition();
    const float h = rt::FixedDeltaTime();
    float u = 0;
    while (u < 1) {
        // A snapped tool fades on the spot in half a second; otherwise the brush slides home in a
        // quarter of a second.
        if (bSnaping) {
            u += 2 * h;
            SetOpacity(1 - u);
        } else {
            u += 4 * h;
            img->SetLocalPosition(rt::Vec3::Lerp(p, StartPosition, u));
        }
        co_await rt::WaitForFixedStep();
    }
    if (bSnaping) {
        bSelectable = false;
    } else {
        // u can end above 1 (steps of 0.08 finish at 1.04), so the exact home position is set once
        // more.
        img->SetLocalPosition(StartPosition);
        img->SetActive(false);
    }
}

}  // namespace nursery
