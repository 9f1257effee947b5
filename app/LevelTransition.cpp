#include "app/LevelTransition.h"

#include <memory>
#include <set>

#include "app/BlockClicks.h"
#include "audio/SoundManager.h"
#include "runtime/anim/AnimatorState.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"

namespace nursery {
RT_REGISTER(LevelTransition);

rt::Handle<LevelTransition> LevelTransition::Instance;
std::string LevelTransition::nextLevelName;

namespace {
const char* kCurtain = "TransitionImageC";
const char* kTransitionScene = "TransitionScene";

void Blocker(bool on) {
    if (auto* b = BlockClicks::Instance.Get()) b->SetBlockAll(on);
}
// The leaving scene's blocker stays on until the scene is gone (see BlockClicks).
void HoldBlocker() {
    if (auto* b = BlockClicks::Instance.Get()) b->HoldForTransition();
}
void BlockerOffIn(float t) {
    if (auto* b = BlockClicks::Instance.Get()) {
        b->EndHold();
        b->SetBlockAll(true);
        b->SetBlockAllDelay(t, false);
    }
}
// The curtain of the active scene, inactive too.
rt::Animator* FindCurtain() {
    rt::GameObject* go = rt::E().Find(kCurtain);
    if (!go)
        if (rt::Scene* s = rt::E().ActiveScene())
            for (auto& r : s->Roots()) {
                if (r->Name() == kCurtain) {
                    go = r.get();
                    break;
                }
                if ((go = r->Find(kCurtain))) break;
                for (auto& c : r->Children())
                    if ((go = c->Find(kCurtain))) break;
                if (go) break;
            }
    return go ? go->GetComponent<rt::Animator>() : nullptr;
}

// Whether a curtain's controller keeps the curtain's promises, tried on a dry run of its own
// (nothing on the curtain moves): from "DefaultClosed", "bClose" false opens it up to the event
// AnimEventShowSceneAnimFinished; shown again (a fresh start) and closed it sends
// AnimEventHideSceneAnimStarted; and opened from there it ends with the open event again.
// A missing controller, one without states, a missing clip or a transition to an unknown state
// fails it.
bool CurtainControllerWorks(const rt::Animator& a) {
    const rt::AnimController* def = a.Definition();
    if (!def) return false;
    rt::AnimatorState dry;
    // not owned: the animator keeps the controller alive while we try it
    dry.Attach(std::shared_ptr<const rt::AnimController>(std::shared_ptr<void>(), def),
               [](const std::string&, rt::AnimProperty) { return -1; });
    auto runsTo = [&dry](const char* event) {
        for (int frame = 0; frame < 600; ++frame) {  // 10 s
            dry.Update(1.0f / 60);
            for (const auto& f : dry.FiredEvents())
                if (f.event && f.event->function == event) return true;
        }
        return false;
    };
    if (!dry.Play("DefaultClosed")) return false;
    dry.SetBool("bClose", false);
    if (!runsTo("AnimEventShowSceneAnimFinished")) return false;
    dry.Reset();
    dry.SetBool("bClose", true);
    if (!runsTo("AnimEventHideSceneAnimStarted")) return false;
    for (int frame = 0; frame < 90; ++frame) dry.Update(1.0f / 60);  // fully closed
    dry.SetBool("bClose", false);
    return runsTo("AnimEventShowSceneAnimFinished");
}

// Once per scene and controller: the line saying that a curtain goes on without animation.
void LogStillCurtain(const rt::Animator& a) {
    static std::set<std::string> told;
    const std::string scene = rt::E().ActiveSceneName();
    if (!told.insert(scene + "/" + a.controller).second) return;
    rt::Log("The curtain \"" + std::string(kCurtain) + "\" of \"" + scene +
            "\" cannot animate (controller \"" + a.controller +
            "\" missing or broken): it closes and opens without animation");
}
}  // namespace

void LevelTransition::Awake() {
    if (!nextLevelName.empty() && rt::E().ActiveSceneName() == kTransitionScene) {
        relay_ = true;
        rt::E().RequestSceneLoad(nextLevelName);
        return;
    }
    if (auto* shared = Instance.Get(); shared && shared != this) {
        relay_ = true;
        rt::E().Destroy(gameObject());
        return;
    }
    Instance = this;
}

void LevelTransition::Start() {
    if (relay_ || Instance.Get() != this) return;
    rt::E().DontDestroyOnLoad(gameObject());
    BindCurtain();
    if (auto* a = anim.Get()) a->gameObject()->SetActive(false);
    listener_ =
        rt::E().AddSceneLoadedListener([h = rt::Handle<LevelTransition>(this)](rt::Scene& s) {
            if (auto* self = h.Get()) self->OnSceneLoaded(s);
        });
}

void LevelTransition::OnDestroy() {
    if (listener_) rt::E().RemoveSceneLoadedListener(listener_);
    listener_ = 0;
    if (Instance.Get() == this) Instance = nullptr;
}

// Every scene comes up behind its closed curtain, the intermediate one too (so the frame in
// which it shows is covered as well). The intermediate scene's own controller asks for the
// target; it is asked here as well, so a "TransitionScene" without one cannot strand the child.
void LevelTransition::OnSceneLoaded(rt::Scene& s) {
    BindCurtain();
    if (auto* a = anim.Get()) {
        a->gameObject()->SetActive(true);
        a->SetBool("bClose", true);
        if (curtainAnimates_) a->Play("DefaultClosed");
    }
    if (s.Name() == kTransitionScene && !nextLevelName.empty())
        rt::E().RequestSceneLoad(nextLevelName);
}

// A curtain that cannot animate keeps the closed pose its scene gives it: its animator is
// switched off (a half-working one could leave the halves open), and it closes by being shown
// and opens by being hidden, at the moments the animated one starts to close and to open.
void LevelTransition::BindCurtain() {
    anim = FindCurtain();
    CheckCurtain();
}

void LevelTransition::CheckCurtain() {
    rt::Animator* a = anim.Get();
    if (a == checked_.Get()) return;
    checked_ = a;
    curtainAnimates_ = a && CurtainControllerWorks(*a);
    if (a && !curtainAnimates_) {
        a->SetEnabled(false);
        LogStillCurtain(*a);
    }
}

rt::Animator* LevelTransition::Curtain() {
    if (!anim.Get()) anim = FindCurtain();
    CheckCurtain();
    return anim.Get();
}

void LevelTransition::CloseCurtain(rt::Animator* a) {
    if (!a) return;
    a->gameObject()->SetActive(true);
    a->SetBool("bClose", true);
    if (auto* sm = SoundManager::Instance()) sm->PlayCurtainClose();
}

void LevelTransition::OpenCurtain(rt::Animator* a) {
    if (!a) return;
    if (auto* sm = SoundManager::Instance(); sm && a->gameObject()->ActiveInHierarchy())
        sm->PlayCurtainOpen();
    a->SetBool("bClose", false);
    if (!curtainAnimates_) AnimEventShowSceneAnimFinished();
}

void LevelTransition::HideSceneAndLoadNext(std::string levelName) {
    rt::Log("当前随机到的关卡：" + levelName);
    if (bLoadScene) return;
    bLoadScene = true;
    nextLevelName = levelName;
    StopAllCoroutines();
    HoldBlocker();
    rt::Animator* a = Curtain();
    if (a) a->gameObject()->SetActive(true);
    StartCoroutine(LoadScene(levelName), "LoadScene");
    CloseCurtain(a);
}

rt::Routine LevelTransition::LoadScene(std::string levelName) {
    if (auto* sm = SoundManager::Instance()) sm->StopActiveSoundsOnExitAndClearList();
    co_await rt::WaitForSeconds(1.2);
    bLoadScene = false;
    if (!rt::E().SceneAvailable(levelName)) {
        // a scene missing from this build or damaged: never leave the child behind a closed curtain
        rt::Log("Scene \"" + levelName +
                "\" cannot be opened (not in this build, or damaged); staying in \"" +
                rt::E().ActiveSceneName() + "\"");
        ShowScene();
        co_return;
    }
    if (!rt::E().SceneAvailable(kTransitionScene)) {
        // the intermediate scene is only a way through: go straight on behind the curtain
        static bool told = false;
        if (!told)
            rt::Log("Scene \"" + std::string(kTransitionScene) +
                    "\" cannot be opened (not in this build, or damaged); scenes change "
                    "without it");
        told = true;
        rt::E().RequestSceneLoad(levelName);
        co_return;
    }
    rt::E().RequestSceneLoad(kTransitionScene);
}

void LevelTransition::ShowScene() {
    OpenCurtain(Curtain());
    BlockerOffIn(1);
}

void LevelTransition::HideAndShowSceneWithoutLoading() {
    StopAllCoroutines();
    Blocker(true);
    CloseCurtain(Curtain());
    StartCoroutine("WaitHideAndShowScene");
}

rt::Routine LevelTransition::WaitHideAndShowScene() {
    co_await rt::WaitForSeconds(2);
    OpenCurtain(Curtain());
    BlockerOffIn(1);
}

void LevelTransition::AnimEventHideSceneAnimStarted() {}

void LevelTransition::AnimEventShowSceneAnimFinished() {
    if (auto* a = anim.Get()) a->gameObject()->SetActive(false);
}

}  // namespace nursery
