// The break screen ("BreakTime"): when the play-time reminder is up, the next finished
// minigame leads here instead of to the selection. The baby sleeps under the moon to a soft
// lullaby; only the grown-up's task lets the child go on, to the selection as usual (the
// finished minigame's slot is dealt anew there) with the reminder's time started again.
#pragma once
#include "runtime/components/AudioSource.h"
#include "runtime/core/Script.h"

namespace nursery {

class BabyController;

class BreakTime : public rt::Script {
  public:
    static constexpr const char* kScene = "BreakTime";
    static constexpr float kLullabyVolume = 0.35f;
    static constexpr float kFadeSeconds = 1.5f;     // the lullaby comes in
    static constexpr float kFadeOutSeconds = 1.0f;  // and goes, before the curtain's load

    rt::Handle<rt::AudioSource> lullaby;
    rt::Handle<BabyController> babyC;

    void Start() override;
    void Update() override;
    rt::Routine StartBreak();
    void AskToGoOn();  // the grown-up's button: the gate, then on to the selection
    void GoOn();

    // Where a minigame's Home or Next leads: the break screen once a finished minigame finds
    // the reminder's time up, else the selection.
    static const char* SceneAfterMinigame();

    static void Reflect(rt::ClassBuilder<BreakTime>& b) {
        b.Field("lullaby", &BreakTime::lullaby)
            .Field("babyC", &BreakTime::babyC)
            .Method("StartBreak", &BreakTime::StartBreak)
            .Method("AskToGoOn", &BreakTime::AskToGoOn)
            .Method("GoOn", &BreakTime::GoOn);
    }

  private:
    float target_ = 0;  // the lullaby's volume it fades towards
    bool leaving_ = false;
};

}  // namespace nursery
