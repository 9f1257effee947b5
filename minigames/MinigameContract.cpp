/*
 * Steps the minigame controllers share: blocking input, dressing the baby, hints, sounds, the
 * curtain and leaving. No state is kept here; singletons are looked up on every call, and a
 * missing one skips the step. The exception is ReportFinished, which uses Constant::Get()
 * unchecked.
 */
#include "minigames/MinigameContract.h"

#include "app/BlockClicks.h"
#include "app/BreakTime.h"
#include "app/GameData.h"
#include "app/LevelTransition.h"
#include "audio/SoundManager.h"
#include "baby/SetBabyAtlas.h"
#include "guidance/Tutorial.h"
#include "platform/Constant.h"
#include "runtime/core/Log.h"

namespace nursery::minigame {

// The block goes on at once and the second call asks for its release 0.2 s later, so the caller
// need not lift it.
void BlockBriefly() {
    if (auto* b = BlockClicks::Instance.Get()) {
        b->SetBlockAll(true);
        b->SetBlockAllDelay(0.2f, false);
    }
}

// A null baby, or one without SetBabyAtlas, is left as it is.
void GiveBabyItsLook(rt::GameObject* baby) {
    if (auto* atlas = baby ? baby->GetComponent<SetBabyAtlas>() : nullptr)
        atlas->SetBaby(GameData::GetSelectedBaby());
}

void OpenCurtain() {
    if (auto* lt = LevelTransition::Instance.Get()) lt->ShowScene();
}

void AskForHint(int step) {
    if (auto* t = Tutorial::Instance.Get()) t->ShowTutorial(step);
}

void ActionSound() {
    if (auto* sm = SoundManager::Instance()) sm->Play_Sound(sm->ActionCompleted);
}

void CompletionSound() {
    if (auto* sm = SoundManager::Instance()) sm->Play_Sound(sm->MinigameCompleted);
}

void ButtonClick() {
    if (auto* sm = SoundManager::Instance()) sm->Play_ButtonClick();
}

// Clear drops particles still alive after Stop, so a repeated celebration starts from an empty
// system.
void RestartCelebration(rt::ParticleSystem* ps) {
    if (!ps) return;
    ps->Stop();
    ps->Clear();
    ps->Play();
}

void ShowNext(rt::GameObject* next, rt::GameObject* home) {
    if (next) next->SetActive(true);
    if (home) home->SetActive(false);
}

void ReportFinished() {
    rt::Log("insert 完成");
    Constant::Get()->changeState(3);  // made on demand when the scene was opened directly
}

void GoToSelection() {
    // the break screen instead, when a finished minigame finds the play-time reminder up
    if (auto* lt = LevelTransition::Instance.Get())
        lt->HideSceneAndLoadNext(BreakTime::SceneAfterMinigame());
}

// Unlike BlockBriefly, this schedules no release.
void BlockAll() {
    if (auto* b = BlockClicks::Instance.Get()) b->SetBlockAll(true);
}

void LogLeaving() {
    rt::Log("banner 离开游戏");
    rt::Log("insert 选择关卡");
}

}  // namespace nursery::minigame
