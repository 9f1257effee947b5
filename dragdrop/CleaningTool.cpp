/*
 * Drives a washing tool of the bath scene from lift to return: lifting changes its look and starts
 * a poll every 0.1 s, and the poll looks for colliders under the tool and sets off its animation.
 * The methods that end a clip clear the shared bCleaning flag and, once enough work is done, lead
 * to ToolCleaningFinished, which tells the controller the phase is over and sends the tool home.
 * Soap instead finishes by the number of bubbles made, and shampoo acts only while held or when
 * let go on its spot. The static fields are common to all tools, so one tool's state can hold back
 * another.
 */
#include "dragdrop/CleaningTool.h"

#include <string>

#include "audio/SoundManager.h"
#include "dragdrop/DragSupport.h"
#include "guidance/Tutorial.h"
#include "runtime/components/Collider2D.h"
#include "runtime/components/ParticleSystem.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Random.h"
#include "runtime/platform/Input.h"

namespace nursery {
RT_REGISTER(CleaningTool);

// The one tool number Gate lets through; a negative value lets any tool through. With 3, only the
// tool whose ToolNo is 3 can be lifted.
int CleaningTool::OneToolEnabledNo = 0;
int CleaningTool::activeToolNo = 0;
// Set by Touch when a hit is accepted and cleared when the clip ends; while it is true, Touch
// refuses further hits, so a clip is not triggered again at every poll.
bool CleaningTool::bCleaning = false;

namespace {
void StopHint() {
    if (auto* t = Tutorial::Instance.Get()) t->StopTutorial();
}
const char* PhaseWord(CleaningTool::ToolType t) {
    switch (t) {
        case CleaningTool::ToolType::soap:
            return "Soap";
        case CleaningTool::ToolType::shampoo:
            return "Shampoo";
        case CleaningTool::ToolType::towel:
            return "Towel";
        case CleaningTool::ToolType::bathtub_plug:
            return "BathtubPlug";
        case CleaningTool::ToolType::spray:
            break;
    }
    return "";
}
}  // namespace

// Statics outlive a scene, so they are reset here; otherwise a new scene would begin with the last
// one's active tool or a bCleaning left true.
void CleaningTool::Awake() {
    OneToolEnabledNo = 0;
    bCleaning = false;
    bDrag = false;
    activeToolNo = 0;
}

void CleaningTool::Start() { StartCoroutine(StartSeq(), "StartSeq"); }

// Without a holder on the controller object, CreateBubbles still makes bubbles but cannot list
// them for washing away.
rt::Routine CleaningTool::StartSeq() {
    co_await contract.StartUp();
    if (toolType == ToolType::soap)
        if (rt::GameObject* cam = drag::ControllerObject())
            bubblesAnimHolder =
                rt::Handle<BubblesListHolder>(cam->GetComponent<BubblesListHolder>());
}

// Picking the tool up stops its running coroutines, such as the glide in SnapToTarget, which would
// otherwise go on moving it against the drag. A tool already used up (bIskoriscen) is refused.
bool CleaningTool::Gate(rt::PointerEvent& e) {
    StopAllCoroutines();
    pointerEventData = e;
    bCleaning = false;
    if (OneToolEnabledNo >= 0 && OneToolEnabledNo != ToolNo) {
        bDrag = false;
        return false;
    }
    return !bIskoriscen;
}

void CleaningTool::Lifted(rt::PointerEvent&) {
    // HomeStep takes a scale above 1 as the sign of a lifted tool and shrinks it from this 1.4;
    // the plug keeps its size in both places.
    if (toolType != ToolType::bathtub_plug) gameObject()->SetLocalScale({1.4f, 1.4f, 1.4f});
    if (auto* child = AnimationChild.Get())
        if (rt::GameObject* tool = child->gameObject()->Parent()) tool->SetLocalRotation(0);
    activeToolNo = ToolNo;
    InvokeRepeating("TestClean", 0, 0.1);
    // The towel's open picture replaces the folded one on its parent object; Home swaps them back,
    // as it does the shampoo cover.
    if (toolType == ToolType::towel) {
        if (auto* towel = TowelImage.Get()) {
            towel->SetEnabled(true);
            if (rt::GameObject* p = towel->gameObject()->Parent())
                if (auto* folded = p->GetComponent<rt::Image>()) folded->SetEnabled(false);
        }
    } else if (toolType == ToolType::shampoo) {
        if (auto* cover = ShampooCover.Get()) cover->SetActive(false);
    } else if (toolType == ToolType::soap) {
        InvokeRepeating("CreateBubbles", 0, 0.1);
    }
    StopHint();
}

// The bubbles stop even when the answer is false because the soap is used up.
bool CleaningTool::Releasable() {
    if (toolType == ToolType::soap) CancelInvoke("CreateBubbles");
    return !bIskoriscen;
}

void CleaningTool::Released() {
    // the bottle let go on its spot jumps on from where it is
    if (toolType == ToolType::shampoo && Touch(contract.Lag(), true)) return;
    // Reached by the shampoo only when Touch found no spot or was refused; after a hit, going home
    // here would work against the glide to the target.
    contract.SendHome();
    if (toolType == ToolType::spray)
        if (auto* child = AnimationChild.Get())
            if (rt::GameObject* first = child->gameObject()->Child(0))
                if (auto* ps = first->GetComponent<rt::ParticleSystem>()) ps->Stop();
}

// Only tools that animate while moving can be held back here; for them, pointer movement in this
// frame or rubbing reported by the contract counts as motion.
bool CleaningTool::PointerStill() const {
    return toolBehavior == ToolBehavior::AnimateOnlyWhenMovingOverObject &&
           !rt::Input::Get().MovedThisFrame() && !contract.Rubbing();
}

// Tests the circle at the tool's own point first, and at the point shifted by lag only if the
// first found nothing; a zero lag skips the second test. Tool 3 looks only in the layer
// "Tool3Interact".
std::vector<rt::GameObject*> CleaningTool::Touching(rt::Vec3 lag) const {
    std::vector<rt::GameObject*> out;
    rt::GameObject* test = TestPoint.Get() ? TestPoint.Get() : gameObject();
    const std::string layer = "Tool" + std::to_string(ToolNo) + "Interact";
    const float r = contract.TargetRadius();
    for (rt::Vec3 p : {test->Position(), test->Position() + lag}) {
        for (rt::Collider2D* c : rt::Collider2D::OverlapCircleAll({p.x, p.y}, r, layer))
            out.push_back(c->gameObject());
        if (!out.empty() || (lag.x == 0 && lag.y == 0)) break;
    }
    return out;
}

// The soap, the towel and the plug work while held over their shape; the shampoo bottle jumps
// onto its spot at the release itself.
bool CleaningTool::WorksHere() const {
    if (toolType == ToolType::shampoo || toolType == ToolType::spray) return false;
    return !Touching(contract.Lag()).empty();
}

void CleaningTool::TestClean() { Touch({}, bDrag); }

bool CleaningTool::Touch(rt::Vec3 lag, bool held) {
    if (bCleaning || PointerStill()) return false;
    std::vector<rt::GameObject*> hits = Touching(lag);
    if (hits.empty()) return false;
    trPom = rt::Handle<rt::GameObject>(hits.front());
    bCleaning = true;
    rt::Animator* anim = AnimationChild.Get();
    switch (toolType) {
        case ToolType::shampoo:
            if (!held) break;
            bDrag = false;
            if (anim) anim->SetTrigger("tShampooBottle");
            contract.Deliver(hits.front());
            StopHint();
            break;
        case ToolType::soap:
            if (anim) anim->SetTrigger("tUpDownClean");
            StopHint();
            break;
        case ToolType::towel:
            if (anim) anim->SetTrigger("tUpDownClean");
            if (auto* sm = SoundManager::Instance()) sm->StopAndPlay_Sound(sm->Towel);
            StopHint();
            break;
        case ToolType::bathtub_plug:
            if (anim) anim->SetTrigger("tPlug");
            StopHint();
            break;
        case ToolType::spray:
            break;
    }
    return true;
}

void CleaningTool::Deliver(rt::GameObject* target) {
    StartCoroutine("SnapToTarget", rt::Arg(target));
}

void CleaningTool::CreateBubbles() {
    if (PointerStill()) return;
    std::vector<rt::GameObject*> hits = Touching();
    if (hits.empty()) return;
    if (auto* sm = SoundManager::Instance()) {
        if (auto* src = sm->Bubble.Get()) src->pitch = rt::Random::Range(0.9f, 1.7f);
        sm->StopAndPlay_Sound(sm->Bubble);
    }
    // Counted even when there is no template to copy, so the soap phase can still end.
    ++bubblesCount;
    if (rt::GameObject* tmpl = BubblesPref.Get()) {
        // The bubble hangs under the parent of the object touched but appears at the tool's
        // position.
        rt::GameObject* bubble = rt::E().Instantiate(tmpl, hits.front()->Parent());
        bubble->SetPosition(gameObject()->Position());
        bubble->SetActive(true);
        if (auto* holder = bubblesAnimHolder.Get())
            holder->bubblesAnim.push_back(
                rt::Handle<rt::Animator>(bubble->GetComponent<rt::Animator>()));
    }
    if (bubblesCount >= kBubblesToFinish) {
        CancelInvoke("CreateBubbles");
        ToolCleaningFinished();
    }
}

// Runs its work once: bIskoriscen bars a second pass and later makes Gate refuse the tool.
// Coroutines are stopped before SendHome so that an unfinished glide does not pull the tool
// elsewhere.
void CleaningTool::ToolCleaningFinished() {
    if (bIskoriscen) return;
    drag::TellController("NextPhase", rt::Arg(PhaseWord(toolType)), false);
    bIskoriscen = true;
    bDrag = false;
    if (!bMovingBack) {
        StopAllCoroutines();
        contract.SendHome();
    }
}

void CleaningTool::CleaningAnimationFinished() {
    bCleaning = false;
    ++cycles;
    // With cyclesToFinish at 3, the drops are hidden after the second rub and the towel is
    // finished after the third.
    if (toolType == ToolType::towel && cycles == cyclesToFinish - 1)
        drag::TellController("HideWaterDropsTowel", {}, false);
    if (toolType != ToolType::soap && cycles == cyclesToFinish) ToolCleaningFinished();
}

void CleaningTool::ShampooBottleDrop() {
    if (auto* drop = ShampooDrop.Get()) {
        drop->SetActive(true);
        if (auto* a = drop->GetComponent<rt::Animator>()) a->Play("ShampooDrop");
    }
}

void CleaningTool::ShampooBottleMoveBack() {
    bCleaning = false;
    ToolCleaningFinished();
}

void CleaningTool::BathTubgPlugMoveBack() {
    bCleaning = false;
    ToolCleaningFinished();
}

rt::Routine CleaningTool::SnapToTarget(rt::Handle<rt::GameObject> target) {
    // From here Gate turns away every tool whose number is not 0, and the poll is cancelled so
    // that the gliding bottle sets off nothing more.
    OneToolEnabledNo = 0;
    bDrag = false;
    CancelInvoke("TestClean");
    co_await rt::EndOfFrame();
    co_await drag::Glide(rt::Handle<rt::GameObject>(gameObject()), target, 2);  // 0.5 s
}

void CleaningTool::HomeStep(float p) {
    if (toolType == ToolType::bathtub_plug) return;
    rt::GameObject* g = gameObject();
    // At p = 0.1 the scale is 1.3, at 0.3 it is 1.1; once it is no longer above 1, further steps
    // hold it at exactly 1.
    const float sc = g->LocalScale().x > 1 ? 1.4f - p : 1.0f;
    g->SetLocalScale({sc, sc, sc});
}

void CleaningTool::Home() {
    if (toolType == ToolType::shampoo) {
        if (auto* cover = ShampooCover.Get()) cover->SetActive(true);
    } else if (toolType == ToolType::towel) {
        if (auto* towel = TowelImage.Get()) {
            towel->SetEnabled(false);
            if (rt::GameObject* p = towel->gameObject()->Parent())
                if (auto* folded = p->GetComponent<rt::Image>()) folded->SetEnabled(true);
        }
    }
}

}  // namespace nursery
