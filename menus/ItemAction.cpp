/*
 * Turns taps and drags on fixed scene objects into phase reports for the controller, choosing the
 * behaviour by comparing gamePhaseState with literal kinds. The input handlers check bEnabled,
 * act, and several then clear it so that one gesture is not taken twice. Rubbing adds to
 * dragProgres, which on the head is turned into bubbles up to the twentieth. The cradle is a small
 * state machine: input sets moveCredle through SwingTo, and Update moves the object and counts the
 * sides reached. The blanket drives its parent cradle by message. Start must have stored the rest
 * positions before blanket or cradle moves.
 */
#include "menus/ItemAction.h"

#include <cmath>

#include "app/GameData.h"
#include "app/ParentSettings.h"
#include "audio/SoundManager.h"
#include "dragdrop/DragSupport.h"
#include "guidance/SceneRules.h"
#include "guidance/Tutorial.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Random.h"

namespace nursery {
// Routines and messages started by a string use the names given in Reflect, so a method and its
// strings must be renamed together, odd spellings included.
RT_REGISTER(ItemAction);

namespace {
void StopHint() {
    if (auto* t = Tutorial::Instance.Get()) t->StopTutorial();
}
// Runs f only when a sound manager exists, so the lambdas below use sm without testing it.
template <class F>
void WithSound(F f) {
    if (auto* sm = SoundManager::Instance()) f(*sm);
}
}  // namespace

// The result is cached in the handle. If no animator is found the handle stays empty and the next
// call searches again, so callers test for null.
rt::Animator* ItemAction::Anim() {
    if (!animator.Get()) {
        rt::GameObject* holder = gameObject();
        // The lamp's animator sits on the parent of its handle; a handle without a parent falls
        // back to its own object.
        if (gamePhaseState == "LampHandle" && holder->Parent()) holder = holder->Parent();
        animator = rt::Handle<rt::Animator>(holder->GetComponent<rt::Animator>());
    }
    return animator.Get();
}

void ItemAction::Report() { drag::TellController("NextPhase", rt::Arg(gamePhaseState), true); }
void ItemAction::TakeBack() { drag::TellController("UndoPhase", rt::Arg(gamePhaseState), true); }

void ItemAction::Start() {
    rt::GameObject* go = gameObject();
    if (gamePhaseState == "ShampooHead") {
        if (rt::GameObject* cam = drag::ControllerObject())
            bubblesAnimHolder =
                rt::Handle<BubblesListHolder>(cam->GetComponent<BubblesListHolder>());
    } else if (gamePhaseState == "Blanket") {
        // Local, because the blanket hangs below the cradle and has to ride along when that
        // swings; MoveBlanket interpolates local positions too.
        StartPos = go->LocalPosition();
    } else if (gamePhaseState == "Cradle") {
        // World position, matching the SetPosition calls in Update.
        StartPos = go->Position();
        CradleLeftPos = StartPos - rt::Vec3{0.15f, 0, 0};
        CradleRightPos = StartPos + rt::Vec3{0.15f, 0, 0};
        // Overrides whatever the field held before, so counting of swings has to be switched on
        // after Start has run.
        bCradleCountEnabled = false;
    }
}

void ItemAction::OnPointerClick(rt::PointerEvent& e) {
    // a tap it cannot act on (not a tap target, not yet or no longer enabled) is not lost: it
    // goes to what lies beneath (in the mosquito room, the swatter's area)
    if (ParentSettings::AssistMode() && AssistTap()) return;
    if (!bClickForAction || !bEnabled) return drag::PassTapBeneath(*gameObject(), e);
    const std::string& kind = gamePhaseState;
    if (kind == "ShowerTap") {
        Report();
    } else if (kind == "LampHandle") {
        if (GameData::bCompletedMinigame) return drag::PassTapBeneath(*gameObject(), e);
        rt::Animator* a = Anim();
        // bLampOn still holds the state before this tap: a lit lamp withdraws its phase, a dark
        // one reports it. The flag flips further down.
        if (bLampOn) {
            TakeBack();
            if (a) a->Play("Off");
        } else {
            if (a) a->Play("On");
            Report();
        }
        WithSound([](SoundManager& sm) { sm.StopAndPlay_Sound(sm.LightSwitch); });
        // For the next 0.4 s a second tap passes beneath instead of switching the lamp back;
        // WaitEnable then accepts taps again.
        bEnabled = false;
        bLampOn = !bLampOn;
        StartCoroutine("WaitEnable", rt::Arg(0.4f));
    } else if (kind == "CradleDecoration") {
        if (rt::Animator* a = Anim()) a->SetTrigger("tDecorations");
        WithSound([](SoundManager& sm) { sm.StopAndPlay_Sound(sm.Chimes); });
        bEnabled = false;
        StartCoroutine("WaitEnable", rt::Arg(0.25f));
    } else if (kind == "BlenderButton") {
        StopHint();
        Report();
    } else if (kind == "Curtains") {
        Report();
        if (rt::Animator* a = Anim()) a->SetTrigger("tClose");
        // No WaitEnable follows, so the curtains react once until something else enables them.
        bEnabled = false;
    } else if (kind == "Krema") {
        Report();
        if (rt::Animator* a = Anim()) a->Play("insert");
        WithSound([](SoundManager& sm) { sm.Play_Sound(sm.CreamTube); });
        bEnabled = false;
    } else if (kind == "Cream") {
        WithSound([](SoundManager& sm) { sm.Play_Sound(sm.CreamTube); });
        Report();
        bEnabled = false;
    }
    if (SceneRulesNow().tapsStopHint &&
        (kind == "Krema" || kind == "Curtains" || kind == "LampHandle"))
        StopHint();
}

// True means the tap is used up, even if nothing was started, as with a second tap during rubbing
// or one on the lowered blanket after the minigame is completed. False lets OnPointerClick treat
// it as an ordinary tap.
bool ItemAction::AssistTap() {
    if (!bDragForAction || !bEnabled) return false;
    const std::string& kind = gamePhaseState;
    if (kind == "ShampooHead" || kind == "RubCream") {
        if (!rubbing_) StartCoroutine("RubByTap");
        return true;
    }
    if (kind == "Blanket") {
        if (bBlanketUp) {
            // The swing is started on the cradle's own script, because moveCredle, tapSide_ and
            // the end positions it needs are the cradle's, not the blanket's.
            if (rt::GameObject* p = gameObject()->Parent())
                if (auto* cradle = p->GetComponent<ItemAction>();
                    cradle && cradle->gamePhaseState == "Cradle")
                    cradle->StartCoroutine("SwingByTap");
        } else if (!GameData::bCompletedMinigame) {
            StopCoroutine("MoveBlanket");
            StartCoroutine("MoveBlanket");
        }
        return true;
    }
    if (kind == "Cradle") {
        StartCoroutine("SwingByTap");
        return true;
    }
    return false;
}

rt::Routine ItemAction::RubByTap() {
    rubbing_ = true;
    const bool head = gamePhaseState == "ShampooHead";
    // as OnDrag rubs, once a frame, while the rubbing still counts
    while (bDragForAction && bEnabled && gameObject()->ActiveInHierarchy()) {
        if (head) {
            // Nine units a second against a threshold that rises by one per bubble: the first
            // bubble comes at once, the twentieth when progress passes 19, after about 2.1 s.
            dragProgres += 9 * rt::DeltaTime();
            if (dragProgres > targertProgres) CreateBubbles();
        } else {
            StopHint();
            dragProgres += rt::DeltaTime();
            if (dragProgres > 1) {
                Report();
                break;
            }
        }
        co_await rt::NextFrame();
    }
    rubbing_ = false;
}

rt::Routine ItemAction::SwingByTap() {
    if (moveCredle == 1 || moveCredle == 2) co_return;  // already swinging
    // Sides alternate from tap to tap: tapSide_ starts at 0, so the first swing goes left (1), the
    // next right (2).
    const int side = tapSide_ == 1 ? 2 : 1;
    tapSide_ = side;
    SwingTo(side);
    co_await rt::WaitForSeconds(0.5);
    // Lets go only if the cradle still moves to this side; a drag that turned it round during the
    // wait keeps control.
    if (moveCredle == side) SwingTo(3);
}

// timePom is the interpolation weight in Update, so a new motion has to start from 0; with the old
// value left in, the cradle would jump.
void ItemAction::SwingTo(int side) {
    moveCredle = side;
    timePom = 0;
}

void ItemAction::OnDrag(rt::PointerEvent& e) {
    const std::string& kind = gamePhaseState;
    const float dx = e.delta.x, dy = e.delta.y;
    if (bDragForAction && bEnabled) {
        if (kind == "ShampooHead") {
            dragProgres += 9 * rt::DeltaTime();
            if (dragProgres > targertProgres) CreateBubbles();
        } else if (kind == "Blanket") {
            // On a raised blanket a mostly sideways drag rocks the cradle. bBlanketMoveCradle then
            // holds until release, so a vertical wobble in the same gesture cannot pull the
            // blanket down.
            if (bBlanketUp && std::fabs(dx) > std::fabs(dy)) {
                if (rt::GameObject* p = gameObject()->Parent())
                    p->SendMessage("MoveCradle", rt::Arg(dx < 0 ? 1 : 2), true);
                bBlanketMoveCradle = true;
            } else if (!bBlanketMoveCradle) {
                // Upward covers and downward uncovers, and just when the blanket is not already
                // there.
                const bool cover = dy > 0 && !bBlanketUp, uncover = dy < 0 && bBlanketUp;
                if ((cover || uncover) && !GameData::bCompletedMinigame) {
                    StopCoroutine("MoveBlanket");
                    StartCoroutine("MoveBlanket");
                }
            }
        } else if (kind == "Cradle") {
            // A further event in the direction already under way changes nothing; calling SwingTo
            // again would reset timePom and hold the swing back.
            if (moveCredle == 1) {
                if (dx > 0) SwingTo(2);
            } else if (dx < 0) {
                SwingTo(1);
            } else if (dx > 0 && moveCredle != 2) {
                SwingTo(2);
            }
        } else if (kind == "RubCream") {
            StopHint();
            dragProgres += rt::DeltaTime();
            if (dragProgres > 1) Report();
        }
    }
    // Outside the bDragForAction test, so curtains set up for tapping also close on a drag.
    // Clearing bEnabled keeps the following drag events from reporting again.
    if (bEnabled && kind == "Curtains") {
        Report();
        if (rt::Animator* a = Anim()) a->SetTrigger("tClose");
        bEnabled = false;
        StopHint();
    }
}

// The first branch is the cradle dragged itself; the blanket's own moveCredle stays 0, so its
// gesture ends in the second, which releases the parent.
void ItemAction::OnEndDrag(rt::PointerEvent&) {
    if (moveCredle == 1 || moveCredle == 2) {
        SwingTo(3);
    } else if (bBlanketMoveCradle) {
        if (rt::GameObject* p = gameObject()->Parent()) p->SendMessage("ReleasseCradle", {}, true);
        bBlanketMoveCradle = false;
    }
}

// Receives the blanket's message on each sideways drag event, hence the test that leaves a swing
// to the same side undisturbed.
void ItemAction::MoveCradle(int _moveCredle) {
    if ((_moveCredle == 1 && moveCredle != 1) || (_moveCredle == 2 && moveCredle != 2))
        SwingTo(_moveCredle);
}

void ItemAction::ReleasseCradle() { SwingTo(3); }

void ItemAction::AnimCurtainsEnd() { Report(); }

void ItemAction::Update() {
    if (moveCredle < 1) return;
    timePom += rt::DeltaTime();
    rt::GameObject* go = gameObject();
    int reached = 0;
    if (moveCredle == 2) {
        // Interpolates from the current position with a weight that grows with time, so the motion
        // starts softly and speeds up.
        go->SetPosition(rt::Vec3::Lerp(go->Position(), CradleRightPos, timePom));
        // With the rest position at x 0 the right end is 0.15, and the side counts as reached
        // beyond 0.06. lastCompletedSide keeps a cradle held there from counting again each frame.
        if (lastCompletedSide != 2 && go->Position().x > 0.4f * CradleRightPos.x) reached = 2;
    } else if (moveCredle == 1) {
        go->SetPosition(rt::Vec3::Lerp(go->Position(), CradleLeftPos, timePom));
        if (lastCompletedSide != 1 && go->Position().x < 0.4f * CradleLeftPos.x) reached = 1;
    }
    if (reached) {
        lastCompletedSide = reached;
        if (bCradleCountEnabled) {
            // The count before the increment decides: the first swing sends BabySleep 1, the third
            // BabySleep 2, and the fifth is reported at the end of Update.
            const int before = cradle_swing_count++;
            if (before == 0) drag::TellController("BabySleep", rt::Arg(1), true);
            if (before == 2) drag::TellController("BabySleep", rt::Arg(2), true);
            StopHint();
        }
        WithSound([](SoundManager& sm) { sm.StopAndPlay_Sound(sm.CradleSwing); });
    }
    // Returning lasts a little over 0.3 s and may stop just short of StartPos; as StartPos itself
    // stays fixed, such remainders do not add up. Clearing lastCompletedSide lets either side
    // count next.
    if (moveCredle == 3) {
        go->SetPosition(rt::Vec3::Lerp(go->Position(), StartPos, timePom));
        if (timePom > 0.3f) {
            moveCredle = 0;
            timePom = 0;
            lastCompletedSide = 0;
        }
    }
    if (bCradleCountEnabled && cradle_swing_count == 5) {
        // Steps past 5, so that neither the next frame nor a later swing reports the phase again.
        cradle_swing_count = 6;
        Report();
    }
}

rt::Routine ItemAction::WaitEnable(float timeE) {
    co_await rt::WaitForSeconds(timeE);
    bEnabled = true;
}

// Moves the blanket between rest and covering pose while u runs from 0 to 1, about a second. Input
// is off meanwhile, and the direction is fixed at the start from bBlanketUp.
rt::Routine ItemAction::MoveBlanket() {
    bEnabled = false;
    float u = 0;
    WithSound([](SoundManager& sm) { sm.StopAndPlay_Sound(sm.Blanket); });
    const bool covering = !bBlanketUp;
    rt::GameObject* go = gameObject();
    while (u < 1) {
        u += rt::FixedDeltaTime();
        const rt::GameObject* end = EndPos.Get();
        // Without an EndPos the blanket stays at its rest place and size, but the phase is still
        // reported and bBlanketUp still flips.
        const rt::Vec3 endPos = end ? end->LocalPosition() : StartPos;
        const rt::Vec3 endScale = end ? end->LocalScale() : rt::Vec3{1, 1, 1};
        const rt::Vec3 one{1, 1, 1};
        if (covering) {
            go->SetLocalPosition(rt::Vec3::Lerp(StartPos, endPos, u));
            go->SetLocalScale(rt::Vec3::Lerp(one, endScale, u));
            // Sent at each step of the move, so the controller receives the same phase many times
            // over.
            Report();
        } else {
            go->SetLocalPosition(rt::Vec3::Lerp(endPos, StartPos, u));
            go->SetLocalScale(rt::Vec3::Lerp(endScale, one, u));
            TakeBack();
        }
        co_await rt::WaitForFixedStep();
    }
    // Flipped before input returns, so the next gesture already sees the new state.
    bBlanketUp = !bBlanketUp;
    co_await rt::WaitForFixedStep();
    bEnabled = true;
}

// Makes one bubble and advances the threshold that OnDrag and RubByTap compare dragProgres with.
void ItemAction::CreateBubbles() {
    if (targertProgres == 0) StopHint();
    targertProgres += 1;
    const int k = int(targertProgres);
    if (auto* drop = ShampoDrop.Get()) {
        if (k < 10) {
            // The drop fades as bubbles appear: alpha 0.9 at the first, 0.1 at the ninth, switched
            // off at the tenth.
            drop->color = {1, 1, 1, 1 - 0.1f * float(k)};
        } else if (k == 10) {
            drop->SetEnabled(false);
            drop->gameObject()->SetActive(false);
        }
    }
    if (rt::GameObject* tmpl = BubblesPref.Get()) {
        BubblesListHolder* holder = bubblesAnimHolder.Get();
        // A bubble joins the first listed one's parent, or else becomes a sibling of the head,
        // which leaves it visible when the head is switched off below.
        rt::GameObject* parent = gameObject()->Parent();
        if (holder && !holder->bubblesAnim.empty())
            if (rt::Animator* first = holder->bubblesAnim.front().Get())
                parent = first->gameObject()->Parent();
        rt::GameObject* bubble = rt::E().Instantiate(tmpl, parent);
        const float r1 = rt::Random::Range(-0.8f, 0.8f), r2 = rt::Random::Range(-0.2f, 0.2f);
        bubble->SetPosition(gameObject()->Position() + rt::Vec3{r1, r2, 0});
        bubble->SetActive(true);
        if (holder)
            holder->bubblesAnim.push_back(
                rt::Handle<rt::Animator>(bubble->GetComponent<rt::Animator>()));
    }
    WithSound([](SoundManager& sm) {
        if (auto* src = sm.Bubble.Get()) src->pitch = rt::Random::Range(0.9f, 1.7f);
        sm.StopAndPlay_Sound(sm.Bubble);
    });
    if (k >= 20) {
        Report();
        // Ends the rubbing for both OnDrag and the loop in RubByTap, which test this flag.
        bDragForAction = false;
        gameObject()->SetActive(false);
    }
}

}  // namespace nursery
