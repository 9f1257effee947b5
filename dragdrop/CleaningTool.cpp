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

int CleaningTool::OneToolEnabledNo = 0;
int CleaningTool::activeToolNo = 0;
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

void CleaningTool::Awake() {
    OneToolEnabledNo = 0;
    bCleaning = false;
    bDrag = false;
    activeToolNo = 0;
}

void CleaningTool::Start() { StartCoroutine(StartSeq(), "StartSeq"); }

rt::Routine CleaningTool::StartSeq() {
    co_await rt::WaitForSeconds(0.1);
    DragItemParent = rt::Handle<rt::GameObject>(rt::E().Find("ActiveItemHolder"));
    StartPosition = gameObject()->Position();
    TestPoint = rt::Handle<rt::GameObject>(gameObject()->FindChild("TestPoint"));
    ParentOld = rt::Handle<rt::GameObject>(gameObject()->Parent());
    bIskoriscen = false;
    if (toolType == ToolType::soap)
        if (rt::GameObject* cam = drag::ControllerObject())
            bubblesAnimHolder =
                rt::Handle<BubblesListHolder>(cam->GetComponent<BubblesListHolder>());
}

void CleaningTool::Update() {
    if (!bDrag) return;
    rt::Vec3 m = rt::Input::Get().MousePosition();
    x = m.x;
    y = m.y;
    drag::Follow(*gameObject(), drag::Wanted({x, y}, {}, TopMovementLimit.Get()));
}

void CleaningTool::OnBeginDrag(rt::PointerEvent& e) {
    if (bMovingBack) return;
    StopAllCoroutines();
    if (!TopMovementLimit.Get())
        TopMovementLimit = rt::Handle<rt::GameObject>(rt::E().Find("TopMovementLimit"));
    pointerEventData = e;
    bCleaning = false;
    if (OneToolEnabledNo >= 0 && OneToolEnabledNo != ToolNo) {
        bDrag = false;
        return;
    }
    if (bIskoriscen || bDrag) return;
    rt::GameObject* go = gameObject();
    if (toolType != ToolType::bathtub_plug) go->SetLocalScale({1.4f, 1.4f, 1.4f});
    if (auto* child = AnimationChild.Get())
        if (rt::GameObject* tool = child->gameObject()->Parent()) tool->SetLocalRotation(0);
    activeToolNo = ToolNo;
    bDrag = true;
    if (auto* sm = SoundManager::Instance()) sm->PlayPickUp();
    InvokeRepeating("TestClean", 0, 0.1);
    if (auto* holder = DragItemParent.Get()) {
        homeIndex_ = go->SiblingIndex();
        go->SetParent(holder, true);
    }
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

void CleaningTool::OnEndDrag(rt::PointerEvent& e) {
    if (toolType == ToolType::soap) CancelInvoke("CreateBubbles");
    if (bIskoriscen || !bDrag) return;
    if (toolType == ToolType::shampoo) {
        // a quick drag lets go while the bottle still trails the finger: its spot is tested once
        // more where the bottle would come to rest under the finger, and it jumps on from there
        Touch(drag::ReleaseLag(*gameObject(), e.position, {}, TopMovementLimit.Get()));
        if (!bDrag) return;
    }
    bDrag = false;
    CancelInvoke("TestClean");
    StartCoroutine("MoveBack");
    if (toolType == ToolType::spray)
        if (auto* child = AnimationChild.Get())
            if (rt::GameObject* first = child->gameObject()->Child(0))
                if (auto* ps = first->GetComponent<rt::ParticleSystem>()) ps->Stop();
}

bool CleaningTool::PointerStill() const {
    return toolBehavior == ToolBehavior::AnimateOnlyWhenMovingOverObject &&
           !rt::Input::Get().MovedThisFrame();
}

std::vector<rt::GameObject*> CleaningTool::Touching(rt::Vec3 lag) const {
    std::vector<rt::GameObject*> out;
    rt::GameObject* test = TestPoint.Get() ? TestPoint.Get() : gameObject();
    const rt::Vec3 p = test->Position() + lag;
    const std::string layer = "Tool" + std::to_string(ToolNo) + "Interact";
    for (rt::Collider2D* c : rt::Collider2D::OverlapCircleAll({p.x, p.y}, testDistance, layer))
        out.push_back(c->gameObject());
    return out;
}

void CleaningTool::TestClean() { Touch({}); }

void CleaningTool::Touch(rt::Vec3 lag) {
    if (bCleaning || PointerStill()) return;
    std::vector<rt::GameObject*> hits = Touching(lag);
    if (hits.empty()) return;
    trPom = rt::Handle<rt::GameObject>(hits.front());
    bCleaning = true;
    rt::Animator* anim = AnimationChild.Get();
    switch (toolType) {
        case ToolType::shampoo:
            if (!bDrag) break;
            bDrag = false;
            if (anim) anim->SetTrigger("tShampooBottle");
            StartCoroutine("SnapToTarget", rt::Arg(hits.front()));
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
}

void CleaningTool::CreateBubbles() {
    if (PointerStill()) return;
    std::vector<rt::GameObject*> hits = Touching();
    if (hits.empty()) return;
    if (auto* sm = SoundManager::Instance()) {
        if (auto* src = sm->Bubble.Get()) src->pitch = rt::Random::Range(0.9f, 1.7f);
        sm->StopAndPlay_Sound(sm->Bubble);
    }
    ++bubblesCount;
    if (rt::GameObject* tmpl = BubblesPref.Get()) {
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

void CleaningTool::ToolCleaningFinished() {
    if (bIskoriscen) return;
    drag::TellController("NextPhase", rt::Arg(PhaseWord(toolType)), false);
    bIskoriscen = true;
    bDrag = false;
    if (!bMovingBack) {
        StopAllCoroutines();
        CancelInvoke("TestClean");
        StartCoroutine("MoveBack");
    }
}

void CleaningTool::CleaningAnimationFinished() {
    bCleaning = false;
    ++cycles;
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

void CleaningTool::StartMoveBack() {
    CancelInvoke("TestClean");
    StartCoroutine("MoveBack");
}

rt::Routine CleaningTool::SnapToTarget(rt::Handle<rt::GameObject> target) {
    OneToolEnabledNo = 0;
    bDrag = false;
    CancelInvoke("TestClean");
    co_await rt::EndOfFrame();
    co_await drag::Glide(rt::Handle<rt::GameObject>(gameObject()), target, 2);  // 0.5 s
}

rt::Routine CleaningTool::MoveBack() {
    if (bMovingBack) co_return;
    bMovingBack = true;
    co_await rt::EndOfFrame();
    rt::GameObject* go = gameObject();
    // half a second home, shrinking back from 1.4 to 1 (the plug keeps its size)
    rt::Handle<rt::GameObject> self(go);
    co_await drag::Glide(self, StartPosition, 2, [this, self](float p) {
        rt::GameObject* g = self.Get();
        if (!g || toolType == ToolType::bathtub_plug) return;
        const float sc = g->LocalScale().x > 1 ? 1.4f - p : 1.0f;
        g->SetLocalScale({sc, sc, sc});
    });
    drag::PutBack(*go, ParentOld.Get(), homeIndex_);
    if (auto* sm = SoundManager::Instance()) sm->PlayDrop();
    go->SetPosition(StartPosition);
    if (toolType == ToolType::shampoo) {
        if (auto* cover = ShampooCover.Get()) cover->SetActive(true);
    } else if (toolType == ToolType::towel) {
        if (auto* towel = TowelImage.Get()) {
            towel->SetEnabled(false);
            if (rt::GameObject* p = towel->gameObject()->Parent())
                if (auto* folded = p->GetComponent<rt::Image>()) folded->SetEnabled(true);
        }
    }
    bMovingBack = false;
}

void CleaningTool::OnApplicationFocus(bool hasFocus) {
    if (!appFoucs && hasFocus && bDrag && !bIskoriscen) {
        bDrag = false;
        CancelInvoke("TestClean");
        StartCoroutine("MoveBack");
    }
    appFoucs = hasFocus;
}

}  // namespace nursery
