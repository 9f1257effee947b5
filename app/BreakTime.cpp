/*
 * Runs the pause between a finished minigame and the selection. Start launches a coroutine that
 * turns the click blocker on, swaps the game's music for the lullaby and shows the scene, while
 * Update moves the lullaby's volume towards target_ frame by frame. Leaving goes through AskToGoOn
 * to GoOn, which sets leaving_ and a target_ of 0, so the same Update fades the lullaby out.
 */
#include "app/BreakTime.h"

#include <algorithm>

#include "app/BlockClicks.h"
#include "app/GameData.h"
#include "app/LevelTransition.h"
#include "app/ParentSettings.h"
#include "audio/SoundManager.h"
#include "baby/BabyController.h"
#include "popups/ParentalGate.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"

namespace nursery {
RT_REGISTER(BreakTime);

// Both conditions must hold: a minigame left unfinished leads to the selection even when the break
// is due.
const char* BreakTime::SceneAfterMinigame() {
    return GameData::bCompletedMinigame && ParentSettings::BreakDue() ? kScene : "SelectMinigame";
}

void BreakTime::Start() { StartCoroutine(StartBreak(), "StartBreak"); }

rt::Routine BreakTime::StartBreak() {
    if (auto* b = BlockClicks::Instance.Get()) b->SetBlockAll(true);
    rt::Log("break time: " + std::to_string(int(ParentSettings::PlayedSeconds())) +
            " s of play; the break screen shows");
    if (auto* baby = babyC.Get()) baby->BabySleeping();
    // the game's music makes way for the lullaby (music switched off: neither plays)
    if (SoundManager* sm = SoundManager::Instance()) {
        sm->ChangeSoundVolume(sm->gameplayMusic, kFadeSeconds, 0);
        if (auto* l = lullaby.Get(); l && SoundManager::musicOn == 1) {
            l->SetVolume(0);
            l->Play();
            target_ = kLullabyVolume;
        }
    }
    if (auto* lt = LevelTransition::Instance.Get()) lt->ShowScene();
    co_await rt::WaitForSeconds(1);
}

// The lullaby fades in and out rather than starting or stopping at full volume.
void BreakTime::Update() {
    auto* l = lullaby.Get();
    if (!l || !l->IsPlaying()) return;
    // The step scales with frame time: fading in over 1.5 s, a 0.15 s frame adds 0.035, a tenth of
    // 0.35.
    const float step = kLullabyVolume * rt::DeltaTime() / (leaving_ ? kFadeOutSeconds : kFadeSeconds);
    const float v = l->Volume();
    // The clamp lands the last step exactly on target_, so the volume cannot swing around it.
    if (v != target_) l->SetVolume(v < target_ ? std::min(target_, v + step) : std::max(target_, v - step));
}

void BreakTime::AskToGoOn() {
    if (leaving_) return;
    // The handle is looked up only when the gate answers, so an answer after this object is gone
    // does nothing.
    ParentalGate::Ask([self = rt::Handle<BreakTime>(this)] {
        if (BreakTime* b = self.Get()) b->GoOn();
    });
}

void BreakTime::GoOn() {
    // Checked again here because leaving may have begun while the gate was open.
    if (leaving_) return;
    leaving_ = true;
    rt::Log("break time: over");
    ParentSettings::RestartPlayClock();
    target_ = 0;
    if (SoundManager* sm = SoundManager::Instance()) {
        sm->Play_ButtonClick();
        sm->ChangeSoundVolume(sm->gameplayMusic, kFadeSeconds, sm->OriginalMusicVolume);
    }
    if (auto* b = BlockClicks::Instance.Get()) b->SetBlockAll(true);
    if (auto* lt = LevelTransition::Instance.Get()) lt->HideSceneAndLoadNext("SelectMinigame");
}

}  // namespace nursery
