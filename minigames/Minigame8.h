// Controller of "Minigame 8", the lullaby: a record dragged from the top strip onto the
// gramophone plays its tune (the game music fades out); as the music time passes the baby
// smiles, grows sleepy after 3 s, sleepier after 8 s and sleeps after 15 s, the bar following
// the time. The minigame is finished when the baby sleeps and the lamp is off, in either order.
// Three instrument buttons play their sounds for fun. The opening, the completion and the
// leaving steps are the shared ones (MinigameContract.h); the count is a flag, not a total.
#pragma once
#include <string>
#include <vector>

#include "menus/TopMenu.h"
#include "minigames/MinigameContract.h"
#include "runtime/components/Animator.h"
#include "runtime/components/AudioSource.h"

namespace nursery {

class Minigame8 : public rt::Script {
  public:
    static constexpr float kLullabySeconds = 15;  // music until the baby sleeps
    static constexpr int kTotalActions = 1;       // the music flag (the bar shows the time)

    rt::Handle<TopMenu> topMenu;
    rt::Handle<ProgressBar> progressBar;
    static int CompletedActionNo;  // 1 once the music has played 15 s in this visit
    rt::Handle<rt::GameObject> ButtonNext;
    rt::Handle<rt::GameObject> ButtonHome;
    rt::Handle<rt::Animator> animGramophone;  // "playMusic"
    rt::Handle<rt::GameObject> psGramophone1, psGramophone2;
    std::vector<rt::Handle<rt::AudioSource>> RecordsSounds;      // records 1..5
    std::vector<rt::Handle<rt::AudioSource>> InstrumentsSounds;  // rattle, chimes, triangle
    rt::Handle<BabyController> babyC;
    rt::Handle<rt::GameObject> psSleeping;
    rt::Handle<rt::ParticleSystem> psLevelCompleted;

    void Awake() override { contract.Awake(); }
    void Start() override { contract.Start(); }
    void Update() override;
    void CompletedAction();
    rt::Routine LevelCompleted() { return contract.LevelCompleted(); }
    void ButtonHomeClicked();
    void ButtonNextClicked();
    void NextPhase(std::string phaseState);
    void UndoPhase(std::string phaseState);
    void PlayRecord(std::string name);
    void StopRecord();
    void ButtonRattleClicked();
    void ButtonChymesClicked();
    void ButtonTriangleClicked();

    int PlayingRecordNo() const { return playingRecordNo_; }
    float RecordPlayingTime() const { return recordPlayingTime_; }
    int Phase() const { return phase_; }
    bool LampOff() const { return bLamp_; }

    static void Reflect(rt::ClassBuilder<Minigame8>& b) {
        MinigameContract<Minigame8>::Reflect(b);
        b.Field("topMenu", &Minigame8::topMenu)
            .Field("animGramophone", &Minigame8::animGramophone)
            .Field("psGramophone1", &Minigame8::psGramophone1)
            .Field("psGramophone2", &Minigame8::psGramophone2)
            .Field("RecordsSounds", &Minigame8::RecordsSounds)
            .Field("InstrumentsSounds", &Minigame8::InstrumentsSounds)
            .Field("psSleeping", &Minigame8::psSleeping)
            .Method("CompletedAction", &Minigame8::CompletedAction)
            .Method("ButtonHomeClicked", &Minigame8::ButtonHomeClicked)
            .Method("ButtonNextClicked", &Minigame8::ButtonNextClicked)
            .Method("NextPhase", &Minigame8::NextPhase)
            .Method("UndoPhase", &Minigame8::UndoPhase)
            .Method("PlayRecord", &Minigame8::PlayRecord)
            .Method("StopRecord", &Minigame8::StopRecord)
            .Method("ButtonRattleClicked", &Minigame8::ButtonRattleClicked)
            .Method("ButtonChymesClicked", &Minigame8::ButtonChymesClicked)
            .Method("ButtonTriangleClicked", &Minigame8::ButtonTriangleClicked);
    }

  private:
    void ShowTopMenuNow();
    void QuietAndRestoreMusic();  // Home and Next: notes and sleep stop, the record, music back
    void Instrument(size_t k);

    std::string playingRecord_;
    int phase_ = 0;            // drowsiness 0..3
    int playingRecordNo_ = 0;  // 1..5, 0 before the first record
    float recordPlayingTime_ = 0;
    bool bLamp_ = false;    // the lamp is off
    bool leaving_ = false;  // Home or Next was tapped
    MinigameContract<Minigame8> contract{
        *this,
        {.beforeReset = &Minigame8::ShowTopMenuNow, .mood = &BabyController::BabyCryingIdle}};
};

}  // namespace nursery
