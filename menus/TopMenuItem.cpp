/*
 * Carries one drag from the press to the landing. OnBeginDrag makes the copy and sets bDrag,
 * OnDrag only notes the pointer, and Update moves the copy. OnEndDrag, or the app regaining focus
 * in mid-drag, starts TestEndDrag, which lands the copy in a target or fades it out. bSnapToTarget
 * marks an accepted release and keeps a second one out until the next drag begins. The two statics
 * are shared by all items, so that putting on one record can give the button of the one before its
 * picture back.
 */
#include "menus/TopMenuItem.h"

#include "audio/SoundManager.h"
#include "dragdrop/DragSupport.h"
#include "guidance/Tutorial.h"
#include "minigames/MiniGame1.h"
#include "minigames/Minigame4.h"
#include "runtime/core/Engine.h"
#include "runtime/ui/Canvas.h"

namespace nursery {
RT_REGISTER(TopMenuItem);

rt::Handle<rt::Image> TopMenuItem::SelectedRecord;
rt::SpriteRef TopMenuItem::SelectedRecordSprite = nullptr;

namespace {
// Both helpers pass null through, so a handle whose object is gone can be asked directly.
rt::Image* PictureOf(rt::GameObject* go) { return go ? go->GetComponent<rt::Image>() : nullptr; }
rt::CanvasGroup* GroupOf(rt::GameObject* go) {
    return go ? go->GetComponent<rt::CanvasGroup>() : nullptr;
}
}  // namespace

rt::Image* TopMenuItem::Picture() const { return PictureOf(gameObject()->Child(0)); }

bool TopMenuItem::CopyMoving() const {
    if (bDrag) return true;
    const rt::GameObject* copy = ActiveItem.Get();
    // A landed copy hangs under its target and no longer counts. The parent is tested for null
    // first, so that a copy without a parent does not match an empty holder.
    return copy && copy->Parent() && copy->Parent() == ActiveItemHolder.Get();
}

// Any item starting clears the shared record, so none is carried over from an earlier scene.
// StartPosition is the height from which TestEndDrag measures how far the copy was pulled down.
void TopMenuItem::Start() {
    SelectedRecord = {};
    SelectedRecordSprite = nullptr;
    StartPosition = gameObject()->Position();
}

void TopMenuItem::OnBeginDrag(rt::PointerEvent& e) {
    // A refused press leaves bDrag false, so Update and OnEndDrag ignore the rest of the gesture.
    // bSelectable is false while this button's record is out. In "Minigame 1" an item of menu 2
    // can be dragged once CompletedActionNo is 3 or more.
    if (!bEnableDrag || !bSelectable) return;
    // the dressing minigame opens its categories one after the other
    if (rt::E().ActiveSceneName() == "Minigame 1" && MiniGame1::CompletedActionNo < activeMenu + 1)
        return;
    bDrag = true;
    bSnapToTarget = false;
    x = e.position.x;
    y = e.position.y;
    rt::GameObject* tmpl = itemPref.Get();
    rt::GameObject* holder = ActiveItemHolder.Get();
    rt::GameObject* copy =
        tmpl ? rt::E().Instantiate(tmpl, holder ? holder : gameObject()) : nullptr;
    ActiveItem = rt::Handle<rt::GameObject>(copy);
    rt::Image* own = Picture();
    if (copy) {
        copy->SetActive(true);
        // The drag picture wins if it is wanted and given, then the button's picture, then
        // whatever the template shows.
        if (rt::Image* pic = PictureOf(copy))
            pic->sprite = bChangeSpriteOnDrag && dragSprite ? dragSprite
                          : own                             ? own->sprite
                                                            : pic->sprite;
        copy->SetName(gameObject()->Name());
        copy->SetPosition(gameObject()->Position());
        copy->SetLocalScale({1, 1, 1});
        // A size of 0 by 0 means none was given, and the copy keeps the template's.
        if (ImgeSize.x != 0 || ImgeSize.y != 0) copy->RectT().sizeDelta = ImgeSize;
    }
    // Has to follow the copy's sprite choice above: emptied earlier, the button would hand its
    // empty picture to the copy.
    if (bChangeIconSpriteOnDrag && emptyIconSprite) {
        bSelectable = false;
        if (own) own->sprite = emptyIconSprite;
    }
    if (auto* sm = SoundManager::Instance()) sm->StopAndPlay_Sound(sm->ButtonClick2);
    if (auto* t = Tutorial::Instance.Get())
        t->PauseTutorial("TopMenu " + std::to_string(activeMenu));

    // Looked up by name once and then kept; in a scene without such an object the copy's height is
    // not limited.
    if (!TopMovementLimit.Get())
        TopMovementLimit = rt::Handle<rt::GameObject>(rt::E().Find("TopMovementLimit"));
    // The marker of the last drag hangs on that drag's copy, so it is removed before the new copy
    // gets its own.
    if (TestTopMovementLimit.Get() && TopMovementLimit.Get())
        rt::E().DestroyImmediate(TestTopMovementLimit.Get());
    if (TopMovementLimit.Get() && copy) {
        rt::GameObject* m = rt::E().CreateObject("TTML", copy);
        // The marker sits at the copy's top edge, half its height above the middle: a copy 200
        // high puts it at 100. As a child it moves and scales with the copy.
        const float h = ImgeSize.x != 0 || ImgeSize.y != 0 ? ImgeSize.y : copy->RectSize().y;
        m->SetLocalPosition({0, h / 2, 0});
        TestTopMovementLimit = rt::Handle<rt::GameObject>(m);
    }
}

void TopMenuItem::OnDrag(rt::PointerEvent& e) {
    x = e.position.x;
    y = e.position.y;
}

// The point the copy heads for: the finger, held low enough that the copy's top edge stays
// under the limit line.
static rt::Vec3 Aim(const TopMenuItem& item, rt::Vec2 screen) {
    rt::Vec3 p = drag::PointerWorld(screen);
    const rt::GameObject* marker = item.TestTopMovementLimit.Get();
    const rt::GameObject* limit = item.TopMovementLimit.Get();
    const rt::GameObject* copy = item.ActiveItem.Get();
    if (marker && limit && copy) {
        // e is the world distance from the copy's middle to its top. With the limit at 4, e = 1
        // and the finger at 3.5, the top would reach 4.5, so the aim is lowered to 3.
        const float e = marker->Position().y - copy->Position().y;
        if (limit->Position().y < p.y + e) p.y = limit->Position().y - e;
    }
    return p;
}

// The copy moves here and not in OnDrag, so it keeps closing in on a finger that rests.
void TopMenuItem::Update() {
    if (!bDrag || !bEnableDrag) return;
    if (rt::GameObject* copy = ActiveItem.Get())
        drag::Follow(*copy, Aim(*this, {x, y}), float(mouseFollowSpeed));
}

void TopMenuItem::OnEndDrag(rt::PointerEvent& e) {
    if (!bEnableDrag || !bDrag || bSnapToTarget) return;
    x = e.position.x;
    y = e.position.y;
    // a quick drag is judged where the copy would come to rest under the finger
    releaseLag_ = {};
    if (const rt::GameObject* copy = ActiveItem.Get()) {
        // A copy at (0, 0) with its aim at (2, -3) gives a lag of (2, -3). TestEndDrag adds this
        // to the position it judges without moving the copy; z is dropped because only the plane
        // counts.
        releaseLag_ = Aim(*this, {x, y}) - copy->Position();
        releaseLag_.z = 0;
    }
    StartCoroutine("TestEndDrag");
}

void TopMenuItem::OnApplicationFocus(bool focus) {
    // The release may have gone unnoticed while the app was away, so the drag ends now as if let
    // go where the copy is, with no lag. Stopping the coroutines first leaves a single TestEndDrag
    // running.
    if (focus && !appFoucs && bDrag && !bSnapToTarget) {
        StopAllCoroutines();
        releaseLag_ = {};
        StartCoroutine("TestEndDrag");
    }
    appFoucs = focus;
}

rt::Routine TopMenuItem::TestEndDrag() {
    // Cleared before the first wait, so Update stops following and another OnEndDrag is turned
    // away.
    bDrag = false;
    co_await rt::WaitForFixedStep();
    if (bSnapToTarget) co_return;
    rt::GameObject* copy = ActiveItem.Get();
    if (!copy) co_return;
    const rt::Vec3 at = copy->Position() + releaseLag_;
    bool accepted;
    // Two ways to accept: near the first target, or far enough below the button whatever the
    // sideways distance.
    if (bUseSnapDistance) {
        const rt::GameObject* first = TargetPoint.empty() ? nullptr : TargetPoint[0].Get();
        accepted =
            first && drag::PlanarDistance(at + testPointOffset, first->Position()) < SnapDistance;
    } else {
        // With the button at 4 and a distance of 5, a release at -1.5 (5.5 below) is accepted and
        // one at -0.5 (4.5 below) is not.
        accepted = StartPosition.y - at.y > DisposeItemDistance;
    }
    rt::Image* own = Picture();
    rt::Image* pic = PictureOf(copy);

    if (!accepted) {
        // The button gets its picture back from the copy and can be dragged again before the fade
        // has ended.
        if (bChangeIconSpriteOnDrag && emptyIconSprite) {
            if (own && pic) own->sprite = pic->sprite;
            bSelectable = true;
        }
        // Held by handle because the copy can be destroyed during the waits. A copy without a
        // CanvasGroup skips the fade and is destroyed at once.
        rt::Handle<rt::GameObject> fading(copy);
        while (rt::CanvasGroup* g = GroupOf(fading.Get())) {
            if (g->alpha <= 0.05f) break;
            co_await rt::WaitForFixedStep();
            if (!(g = GroupOf(fading.Get()))) break;
            g->alpha -= 2 * rt::FixedDeltaTime();
        }
        if (rt::GameObject* gone = fading.Get()) rt::E().Destroy(gone);
        co_return;
    }

    bSnapToTarget = true;
    bDrag = false;
    // the nearest target (of equally near ones the earlier; the first when none is within 100)
    rt::Vec3 lag = releaseLag_;
    int chosen = drag::NearestTarget(*copy, lag, TargetPoint, 100);
    if (chosen < 0) chosen = 0;
    rt::Handle<rt::GameObject> target = size_t(chosen) < TargetPoint.size()
                                            ? TargetPoint[size_t(chosen)]
                                            : rt::Handle<rt::GameObject>{};
    // Started, not awaited, so the flower fades while the copy glides.
    if (activeMenu == 1) StartCoroutine("FadeFlower");
    const std::string scene = rt::E().ActiveSceneName();
    if (scene == "Minigame 2")
        if (auto* sm = SoundManager::Instance()) sm->Play_Sound(sm->DropInWater, 0.2f);

    rt::Handle<rt::GameObject> flying(copy);
    if (target.Get()) {
        co_await drag::Glide(flying, target, 12);
        if (rt::GameObject* c = flying.Get(); c && target.Get()) c->SetPosition(target->Position());
    }
    // Fetched again, as the pointers from before the glide may no longer be valid.
    copy = flying.Get();
    rt::GameObject* place = target.Get();
    if (!copy || !place) co_return;

    if (bChangeIconSpriteOnDrag) {
        // The old record goes back before the statics are overwritten, since they alone know its
        // button. The stored image is the button's child, so the TopMenuItem is found on its
        // parent.
        if (rt::Image* before = SelectedRecord.Get(); before && SelectedRecordSprite) {
            before->sprite = SelectedRecordSprite;
            if (rt::GameObject* b = before->gameObject()->Parent())
                if (auto* item = b->GetComponent<TopMenuItem>()) item->bSelectable = true;
        }
        SelectedRecord = rt::Handle<rt::Image>(own);
        SelectedRecordSprite = pic ? pic->sprite : nullptr;
        drag::TellController("PlayRecord", rt::Arg(gameObject()->Name()), false);
    }
    // what the target held before makes room for the new one
    for (size_t i = place->ChildCount(); i-- > 0;)
        if (rt::GameObject* old = place->Child(i); old != copy) rt::E().Destroy(old);
    // The copy keeps its world position. The loop before ran from the last child down, so removing
    // one could not shift those still to be looked at.
    copy->SetParent(place, true);

    auto click = [] {
        if (auto* sm = SoundManager::Instance()) sm->StopAndPlay_Sound(sm->ButtonClick2);
    };
    // For menu 2 the action counts only while CompletedActionNo is exactly 3; at 4 the drag is
    // still allowed, but nothing is reported.
    if (scene == "Minigame 1") {
        // only the category whose turn it is counts; a later change of mind is just worn
        if (MiniGame1::CompletedActionNo == activeMenu + 1)
            drag::TellController("CompletedAction", {}, true);
        click();
    } else if (scene == "Minigame 2") {
        drag::TellController("NextPhase", rt::Arg(std::string("GiveToy")), true);
    } else if (scene == "Minigame 3") {
        // The target's name, not the item's, decides which phase is reported.
        drag::TellController(
            "NextPhase",
            rt::Arg(std::string(place->Name() == "Cucla" ? "GivePacifier" : "GiveToy")), true);
        click();
    } else if (scene == "Minigame 4") {
        // only the first fresh item counts; another one put on later is just worn
        if (Minigame4::CompletedActionNo == 1) drag::TellController("CompletedAction", {}, true);
        click();
    }
}

// Goes down by 4 a second, a quarter of a second from full alpha. A flower already clear ends it
// at once, so later drops from menu 1 change nothing.
rt::Routine TopMenuItem::FadeFlower() {
    co_await rt::WaitForFixedStep();
    rt::Handle<rt::Image> flower(PictureOf(rt::E().Find("Flower")));
    if (!flower.Get() || flower->color.a <= 0) co_return;
    float a = flower->color.a;
    while (a > 0) {
        a -= 4 * rt::FixedDeltaTime();
        if (!flower.Get()) co_return;
        flower->color = {1, 1, 1, a};
        co_await rt::WaitForFixedStep();
    }
    // The loop can end below zero: with a fixed step of 0.02 alpha goes from 0.04 to -0.04, and
    // this sets it to exactly 0.
    if (flower.Get()) flower->color = {1, 1, 1, 0};
}

}  // namespace nursery
