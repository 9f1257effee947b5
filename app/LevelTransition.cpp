#include "app/LevelTransition.h"

#include "app/BlockClicks.h"
#include "audio/SoundManager.h"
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
    anim = FindCurtain();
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

void LevelTransition::OnSceneLoaded(rt::Scene& s) {
    if (s.Name() == kTransitionScene) return;
    anim = FindCurtain();
    if (auto* a = anim.Get()) {
        a->gameObject()->SetActive(true);
        a->SetBool("bClose", true);
        a->Play("DefaultClosed");
    }
}

rt::Animator* LevelTransition::Curtain() {
    if (!anim.Get()) anim = FindCurtain();
    return anim.Get();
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
    if (a) a->SetBool("bClose", true);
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
    rt::E().RequestSceneLoad(kTransitionScene);
}

void LevelTransition::ShowScene() {
    if (auto* a = Curtain()) a->SetBool("bClose", false);
    BlockerOffIn(1);
}

void LevelTransition::HideAndShowSceneWithoutLoading() {
    StopAllCoroutines();
    Blocker(true);
    rt::Animator* a = Curtain();
    if (a) {
        a->gameObject()->SetActive(true);
        a->SetBool("bClose", true);
    }
    StartCoroutine("WaitHideAndShowScene");
}

rt::Routine LevelTransition::WaitHideAndShowScene() {
    co_await rt::WaitForSeconds(2);
    if (auto* a = Curtain()) a->SetBool("bClose", false);
    BlockerOffIn(1);
}

void LevelTransition::AnimEventHideSceneAnimStarted() {}

void LevelTransition::AnimEventShowSceneAnimFinished() {
    if (auto* a = anim.Get()) a->gameObject()->SetActive(false);
}

}  // namespace nursery
