// The home scene (on its main camera): opens the curtain, shows the baby idling, the play
// button that leads to "SelectMinigame" and the sound button that switches sound and music.
#pragma once
#include "baby/BabyController.h"
#include "runtime/core/Script.h"
#include "runtime/ui/Image.h"

namespace nursery {

class HomeScene : public rt::Script {
  public:
    rt::Handle<rt::Image> SoundOff;  // enabled while sound is off
    rt::Handle<rt::Image> SoundOn;   // enabled while sound is on
    rt::Handle<BabyController> babyC;

    void Awake() override;
    void Start() override;
    rt::Routine StartHomeScene();
    void btnPlayClick();
    void btnSoundClicked();
    void ExitGame();  // receiver of the back key's "ExitGame": the home scene stays
    // The sound button's icons after soundOn (at start, and when the store is cleared).
    void ShowSoundState();

    static void Reflect(rt::ClassBuilder<HomeScene>& b) {
        b.Field("SoundOff", &HomeScene::SoundOff)
            .Field("SoundOn", &HomeScene::SoundOn)
            .Field("babyC", &HomeScene::babyC)
            .Method("StartHomeScene", &HomeScene::StartHomeScene)
            .Method("btnPlayClick", &HomeScene::btnPlayClick)
            .Method("btnSoundClicked", &HomeScene::btnSoundClicked)
            .Method("ExitGame", &HomeScene::ExitGame);
    }

  private:
    void ShowSound(bool on);
};

}  // namespace nursery
