/*
 * Carries an item from the strip to a target through the hooks given to DragContract. Gate admits
 * the drag, MakeCopy creates the carried copy and Lifted prepares the button and the upper limit.
 * After the release TestEndDrag either fades the copy out or marks it with bSnapToTarget and
 * passes the nearest target through the contract to PlaceCopy, which glides the copy there and
 * tells the controller what the scene's rules ask for. These routines sleep between steps, so they
 * hold the copy by handle and look it up again afterwards. The record put on last is shared by all
 * items through two static fields.
 */
#include "menus/TopMenuItem.h"

#include "audio/SoundManager.h"
#include "dragdrop/DragSupport.h"
#include "guidance/Tutorial.h"
#include "guidance/SceneRules.h"

#include <algorithm>
#include "runtime/core/Engine.h"
#include "runtime/ui/Canvas.h"

namespace nursery {
RT_REGISTER(TopMenuItem);

rt::Handle<rt::Image> TopMenuItem::SelectedRecord;
rt::SpriteRef TopMenuItem::SelectedRecordSprite = nullptr;

namespace {
rt::Image* PictureOf(rt::GameObject* go) { return go ? go->GetComponent<rt::Image>() : nullptr; }
rt::CanvasGroup* GroupOf(rt::GameObject* go) {
    return go ? go->GetComponent<rt::CanvasGroup>() : nullptr;
}
}  // namespace

rt::Image* TopMenuItem::Picture() const { return PictureOf(gameObject()->Child(0)); }

// Once PlaceCopy has moved the copy under its target the parent differs and the answer turns
// false. Without a holder only bDrag counts.
bool TopMenuItem::CopyMoving() const {
    if (bDrag) return true;
    const rt::GameObject* copy = ActiveItem.Get();
    return copy && copy->Parent() && copy->Parent() == ActiveItemHolder.Get();
}

void TopMenuItem::Start() {
    // Statics outlive the scene's objects, so a record remembered from an earlier scene is dropped
    // here.
    SelectedRecord = {};
    SelectedRecordSprite = nullptr;
    // The release test measures the drop from this height; it uses only y, so scrolling the strip
    // sideways does not disturb it.
    StartPosition = gameObject()->Position();
}

// bSelectable is false while a record is out, so that record cannot be lifted twice. With
// categories in turn, menu 1 opens at a count of 2 and menu 2 at 3.
bool TopMenuItem::Gate(rt::PointerEvent&) {
    if (!bEnableDrag || !bSelectable) return false;
    // the dressing minigame opens its categories one after the other
    const SceneRules& rules = SceneRulesNow();
    return !rules.categoriesInTurn || rules.Count() >= activeMenu + 1;
}

void TopMenuItem::MakeCopy() {
    // Clears the mark of the last accepted copy; while it is set, Releasable and NotPlaced answer
    // false and TestEndDrag gives up.
    bSnapToTarget = false;
    rt::GameObject* tmpl = itemPref.Get();
    rt::GameObject* holder = ActiveItemHolder.Get();
    rt::GameObject* copy =
        tmpl ? rt::E().Instantiate(tmpl, holder ? holder : gameObject()) : nullptr;
    ActiveItem = rt::Handle<rt::GameObject>(copy);
    if (!copy) return;
    copy->SetActive(true);
    rt::Image* own = Picture();
    // The drag picture comes first, then what the button shows, then the template's own. The
    // button has to be read before Lifted puts the empty icon on it.
    if (rt::Image* pic = PictureOf(copy))
        pic->sprite = bChangeSpriteOnDrag && dragSprite ? dragSprite
                      : own                             ? own->sprite
                                                        : pic->sprite;
    copy->SetName(gameObject()->Name());
    copy->SetPosition(gameObject()->Position());
    copy->SetLocalScale({1, 1, 1});
    // A size of 0 by 0 means none was given, and the copy keeps the template's size.
    if (ImgeSize.x != 0 || ImgeSize.y != 0) copy->RectT().sizeDelta = ImgeSize;
}

void TopMenuItem::Lifted(rt::PointerEvent& e) {
    x = e.position.x;
    y = e.position.y;
    // A lifted record closes its own Gate; bSelectable returns when the copy is rejected or
    // another record is put on.
    if (bChangeIconSpriteOnDrag && emptyIconSprite) {
        bSelectable = false;
        if (rt::Image* own = Picture()) own->sprite = emptyIconSprite;
    }
    if (auto* sm = SoundManager::Instance()) sm->StopAndPlay_Sound(sm->ButtonClick2);
    if (auto* t = Tutorial::Instance.Get())
        t->PauseTutorial("TopMenu " + std::to_string(activeMenu));
    // the marker of the copy's upper edge, which the limit line holds
    if (TestTopMovementLimit.Get() && TopMovementLimit.Get())
        rt::E().DestroyImmediate(TestTopMovementLimit.Get());
    rt::GameObject* copy = ActiveItem.Get();
    if (TopMovementLimit.Get() && copy) {
        rt::GameObject* m = rt::E().CreateObject("TTML", copy);
        // The marker is a child of the copy and moves with it; a height of 120 puts it 60 above
        // the copy's position.
        const float h = ImgeSize.x != 0 || ImgeSize.y != 0 ? ImgeSize.y : copy->RectSize().y;
        m->SetLocalPosition({0, h / 2, 0});
        TestTopMovementLimit = rt::Handle<rt::GameObject>(m);
    }
}

void TopMenuItem::Released() {
    // Saved now, because TestEndDrag judges only after a fixed step.
    releaseLag_ = contract.Lag();
    StartCoroutine("TestEndDrag");
}

// Stops the running routines so that one copy is not judged twice, and clears the lag so that only
// the place where the copy stands counts.
void TopMenuItem::JudgeWhereItIs() {
    StopAllCoroutines();
    releaseLag_ = {};
    StartCoroutine("TestEndDrag");
}

rt::Routine TopMenuItem::TestEndDrag() {
    bDrag = false;
    co_await rt::WaitForFixedStep();
    if (bSnapToTarget) co_return;
    rt::GameObject* copy = ActiveItem.Get();
    if (!copy) co_return;
    // judged where the copy is and where it would come to rest under the finger
    const rt::Vec3 at = copy->Position();
    bool accepted;
    // Only the first target decides acceptance here, although the nearest one is chosen
    // afterwards; without a target the copy is rejected.
    if (bUseSnapDistance) {
        const rt::GameObject* first = TargetPoint.empty() ? nullptr : TargetPoint[0].Get();
        accepted = first && drag::Within(at + testPointOffset, releaseLag_, first->Position(),
                                         contract.TargetRadius());
    } else {
        // Takes the lower of the present and the final height. With a start of 8, the copy at 4
        // and a lag of -2, the drop is 8 - 2 = 6, which passes a distance of 5 although the copy
        // itself is only 4 down. A drop equal to the distance is not enough.
        accepted = StartPosition.y - std::min(at.y, at.y + releaseLag_.y) > DisposeItemDistance;
    }
    rt::Image* own = Picture();
    rt::Image* pic = PictureOf(copy);

    if (!accepted) {
        if (bChangeIconSpriteOnDrag && emptyIconSprite) {
            // The button shows the empty icon, so its picture is taken back from the copy.
            if (own && pic) own->sprite = pic->sprite;
            bSelectable = true;
        }
        // A handle of its own, because a new drag may replace ActiveItem during the fade.
        rt::Handle<rt::GameObject> fading(copy);
        while (rt::CanvasGroup* g = GroupOf(fading.Get())) {
            // With a fixed step of 0.02 s the alpha falls by 0.04 a step, so from 1 it passes this
            // limit after 24 steps. A copy without a CanvasGroup is destroyed without a fade.
            if (g->alpha <= 0.05f) break;
            co_await rt::WaitForFixedStep();
            if (!(g = GroupOf(fading.Get()))) break;
            g->alpha -= 2 * rt::FixedDeltaTime();
        }
        if (rt::GameObject* gone = fading.Get()) rt::E().Destroy(gone);
        co_return;
    }

    // Set before the delivery, so that a focus loss during the glide does not have the copy judged
    // again.
    bSnapToTarget = true;
    bDrag = false;
    // the nearest target (of equally near ones the earlier; the first when none is within 100)
    int chosen = drag::NearestTarget(copy->Position(), releaseLag_, TargetPoint, 100);
    if (chosen < 0) chosen = 0;
    contract.Deliver(size_t(chosen) < TargetPoint.size() ? TargetPoint[size_t(chosen)].Get()
                                                         : nullptr);
}

void TopMenuItem::Deliver(rt::GameObject* place) {
    StartCoroutine(PlaceCopy(rt::Handle<rt::GameObject>(place)), "PlaceCopy");
}

// The accepted copy glides onto its target and takes the place of what the target held.
rt::Routine TopMenuItem::PlaceCopy(rt::Handle<rt::GameObject> target) {
    rt::GameObject* copy = ActiveItem.Get();
    if (!copy) co_return;
    rt::Image* own = Picture();
    rt::Image* pic = PictureOf(copy);
    if (activeMenu == 1) StartCoroutine("FadeFlower");
    const SceneRules& rules = SceneRulesNow();
    if (rules.splashWhenPlaced)
        if (auto* sm = SoundManager::Instance()) sm->Play_Sound(sm->DropInWater, 0.2f);

    rt::Handle<rt::GameObject> flying(copy);
    if (target.Get()) {
        co_await drag::Glide(flying, target, 12);
        if (rt::GameObject* c = flying.Get(); c && target.Get()) c->SetPosition(target->Position());
    }
    copy = flying.Get();
    rt::GameObject* place = target.Get();
    if (!copy || !place) co_return;

    if (bChangeIconSpriteOnDrag) {
        // The earlier record gets its picture back before the statics are overwritten. Its button
        // is the image's parent, since Picture takes the button's first child.
        if (rt::Image* before = SelectedRecord.Get(); before && SelectedRecordSprite) {
            before->sprite = SelectedRecordSprite;
            if (rt::GameObject* b = before->gameObject()->Parent())
                if (auto* item = b->GetComponent<TopMenuItem>()) item->bSelectable = true;
        }
        SelectedRecord = rt::Handle<rt::Image>(own);
        // Read from the copy, because the button shows the empty icon by now.
        SelectedRecordSprite = pic ? pic->sprite : nullptr;
        drag::TellController("PlayRecord", rt::Arg(gameObject()->Name()), false);
    }
    // what the target held before makes room for the new one
    for (size_t i = place->ChildCount(); i-- > 0;)
        if (rt::GameObject* old = place->Child(i); old != copy) rt::E().Destroy(old);
    // Leaving the holder is also what ends CopyMoving for this copy.
    copy->SetParent(place, true);

    switch (rules.placed) {
        case Placed::Nothing:
            break;
        case Placed::CountsOnItsTurn:  // a later change of mind is just worn
            // An item of menu 2 counts only while the count is 3; at 4 the same drop reports
            // nothing.
            if (rules.Count() == activeMenu + 1) drag::TellController("CompletedAction", {}, true);
            break;
        case Placed::CountsFirstOnly:  // another one put on later is just worn
            if (rules.Count() == 1) drag::TellController("CompletedAction", {}, true);
            break;
        case Placed::GiveToy:
            drag::TellController("NextPhase", rt::Arg(std::string("GiveToy")), true);
            break;
        case Placed::GiveToyOrPacifier:
            // The target's object name decides the phase, so renaming that object in a scene
            // changes what is sent.
            drag::TellController(
                "NextPhase",
                rt::Arg(std::string(place->Name() == "Cucla" ? "GivePacifier" : "GiveToy")), true);
            break;
    }
    if (rules.clickWhenPlaced)
        if (auto* sm = SoundManager::Instance()) sm->StopAndPlay_Sound(sm->ButtonClick2);
}

rt::Routine TopMenuItem::FadeFlower() {
    co_await rt::WaitForFixedStep();
    rt::Handle<rt::Image> flower(PictureOf(rt::E().Find("Flower")));
    // A flower already faded ends the routine, so later drops from menu 1 change nothing.
    if (!flower.Get() || flower->color.a <= 0) co_return;
    float a = flower->color.a;
    while (a > 0) {
        // With a fixed step of 0.02 s this takes 0.08 a step: 13 steps lead from 1 to -0.04, and
        // the line after the loop sets exactly 0.
        a -= 4 * rt::FixedDeltaTime();
        if (!flower.Get()) co_return;
        flower->color = {1, 1, 1, a};
        co_await rt::WaitForFixedStep();
    }
    if (flower.Get()) flower->color = {1, 1, 1, 0};
}

}  // namespace nursery
