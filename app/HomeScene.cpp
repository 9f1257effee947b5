/*
 * Runs the home scene: an opening coroutine clears the last pick, blocks input, shows the sound
 * icon and starts the reveal. The play button hands over to the level transition, and the sound
 * button flips the sound and music flags and saves them. Both buttons put the click blocker on.
 */
#include "app/HomeScene.h"

#include "app/BlockClicks.h"
#include "app/GameData.h"
#include "app/LevelTransition.h"
#include "audio/SoundManager.h"
#include "runtime/platform/Input.h"
#include "runtime/settings/SettingsStore.h"

namespace nursery {
RT_REGISTER(HomeScene);

void HomeScene::Awake() { rt::Input::Get().multiTouchEnabled = false; }

void HomeScene::Start() { StartCoroutine(StartHomeScene(), "StartHomeScene"); }

void HomeScene::ShowSound(bool on) {
    if (auto* i = SoundOn.Get()) i->SetEnabled(on);
    if (auto* i = SoundOff.Get()) i->SetEnabled(!on);
}

void HomeScene::ShowSoundState() { ShowSound(SoundManager::soundOn == 1); }

rt::Routine HomeScene::StartHomeScene() {
    // With no slot picked, GameData has no finished slot to rotate.
    GameData::selectedMinigameIndex = -1;
    if (auto* b = BlockClicks::Instance.Get()) b->SetBlockAll(true);
    ShowSoundState();
    if (auto* baby = babyC.Get()) baby->BabyIdle();
    if (auto* lt = LevelTransition::Instance.Get()) lt->ShowScene();
    co_await rt::WaitForSeconds(1);
}

void HomeScene::btnPlayClick() {
    if (auto* sm = SoundManager::Instance()) sm->Play_ButtonClick();
    // Ends the opening routine if it is still in its one-second wait.
    StopAllCoroutines();
    if (auto* lt = LevelTransition::Instance.Get()) lt->HideSceneAndLoadNext("SelectMinigame");
    if (auto* b = BlockClicks::Instance.Get()) b->SetBlockAll(true);
}

void HomeScene::btnSoundClicked() {
    SoundManager* sm = SoundManager::Instance();
    if (SoundManager::soundOn == 1) {
        ShowSound(false);
        SoundManager::soundOn = 0;
        if (sm) sm->MuteAllSounds();
    } else {
        ShowSound(true);
        SoundManager::soundOn = 1;
        if (sm) {
            sm->UnmuteAllSounds();
            // The click plays only after unmuting, so switching sound off stays silent.
            sm->Play_ButtonClick();
        }
    }
    // Music flips on its own flag, not on the new sound state: 1 and 1 become 0 and 0.
    if (SoundManager::musicOn == 1) {
        if (sm) sm->Stop_Music();
        SoundManager::musicOn = 0;
    } else {
        SoundManager::musicOn = 1;
        if (sm) sm->Play_Music();
    }
    auto& st = rt::SettingsStore::Get();
    st.SetInt("SoundOn", SoundManager::soundOn);
    st.SetInt("MusicOn", SoundManager::musicOn);
    st.Save();
    if (auto* b = BlockClicks::Instance.Get()) {
        b->SetBlockAll(true);
        // Blocks further taps for 0.3 seconds; during a transition hold this release is refused.
        b->SetBlockAllDelay(0.3f, false);
    }
}

void HomeScene::ExitGame() {}

}  // namespace nursery
