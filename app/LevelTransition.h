// Scene changes behind the curtain "TransitionImageC": close the curtain, silence the
// leaving scene's sounds, pass through "TransitionScene", bring the target up closed and let it
// open the curtain with ShowScene. One shared controller survives for the whole run.
#pragma once
#include <string>

#include "runtime/components/Animator.h"
#include "runtime/core/Script.h"

namespace nursery {

class LevelTransition : public rt::Script {
  public:
    rt::Handle<rt::Animator> anim;                // the current scene's curtain
    static rt::Handle<LevelTransition> Instance;  // the shared controller
    static std::string nextLevelName;             // target of the current / last transition
    bool bLoadScene = false;                      // a transition is under way

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void HideSceneAndLoadNext(std::string levelName);
    void ShowScene();
    void HideAndShowSceneWithoutLoading();
    rt::Routine WaitHideAndShowScene();
    void AnimEventHideSceneAnimStarted();
    void AnimEventShowSceneAnimFinished();
    rt::Routine LoadScene(std::string levelName);

    static void Reflect(rt::ClassBuilder<LevelTransition>& b) {
        b.Field("anim", &LevelTransition::anim)
            .Field("bLoadScene", &LevelTransition::bLoadScene)
            .Method("HideSceneAndLoadNext", &LevelTransition::HideSceneAndLoadNext)
            .Method("ShowScene", &LevelTransition::ShowScene)
            .Method("HideAndShowSceneWithoutLoading",
                    &LevelTransition::HideAndShowSceneWithoutLoading)
            .Method("WaitHideAndShowScene", &LevelTransition::WaitHideAndShowScene)
            .Method("AnimEventHideSceneAnimStarted",
                    &LevelTransition::AnimEventHideSceneAnimStarted)
            .Method("AnimEventShowSceneAnimFinished",
                    &LevelTransition::AnimEventShowSceneAnimFinished)
            .Method("LoadScene", &LevelTransition::LoadScene);
    }

  private:
    rt::Animator* Curtain();  // bound curtain, re-bound by name when missing
    void BindCurtain();       // by name, in the active scene
    void CheckCurtain();      // can the bound curtain animate? (once per curtain)
    void CloseCurtain(rt::Animator* a);
    void OpenCurtain(rt::Animator* a);
    void OnSceneLoaded(rt::Scene& s);
    rt::Handle<rt::Animator> checked_;  // the curtain curtainAnimates_ is about
    bool curtainAnimates_ = false;
    int listener_ = 0;
    bool relay_ = false;  // the copy in "TransitionScene" that only forwards
};

}  // namespace nursery
