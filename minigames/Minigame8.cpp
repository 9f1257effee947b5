#include "minigames/Minigame8.h"

#include "audio/SoundManager.h"
#include "guidance/Tutorial.h"
#include "menus/ItemAction.h"
#include "runtime/core/Engine.h"

namespace nursery {
RT_REGISTER(Minigame8);

int Minigame8::CompletedActionNo = 0;

namespace {
void SetEmission(const rt::Handle<rt::GameObject>& h, bool on) {
    if (auto* go = h.Get())
        if (auto* ps = go->GetComponent<rt::ParticleSystem>()) ps->SetEmission(on);
}
}  // namespace

void Minigame8::ShowTopMenuNow() {
    if (auto* m = topMenu.Get()) m->ShowTopMenu();
}

// The music time runs while a record plays: the baby's drowsiness follows it (one stage a
// frame at most), the bar shows it, and at 15 s the baby sleeps.
void Minigame8::Update() {
    if (playingRecordNo_ <= 0 || leaving_) return;
    recordPlayingTime_ += rt::DeltaTime();
    const float t = recordPlayingTime_;
    if (BabyController* baby = babyC.Get()) {
        if (phase_ == 0) {
            baby->BabySmile();
            phase_ = 1;
        } else if (phase_ == 1 && t > 3) {
            baby->BabySleepy();
            phase_ = 2;
        } else if (phase_ == 2 && t > 8) {
            baby->BabySleepy2();
            phase_ = 3;
        }
    }
    if (auto* bar = progressBar.Get()) bar->SetProgress(t / kLullabySeconds, false);
    if (t >= kLullabySeconds && CompletedActionNo == 0) {
        if (auto* ps = psSleeping.Get(); ps && !ps->ActiveSelf()) {
            if (auto* baby = babyC.Get()) baby->BabySleeping();
            ps->SetActive(true);
        }
        CompletedActionNo = 1;
        CompletedAction();
    }
}

// Finished when the baby sleeps and the lamp is off; from then on the lamp stays as it is.
void Minigame8::CompletedAction() {
    if (CompletedActionNo != 1 || !bLamp_) return;
    if (rt::GameObject* handle = rt::E().Find("LampHandle"))
        if (auto* act = handle->GetComponent<ItemAction>()) act->bEnabled = false;
    StartCoroutine("LevelCompleted");
}

void Minigame8::NextPhase(std::string phaseState) {
    if (phaseState == "LampHandle") bLamp_ = true;
    CompletedAction();
}

void Minigame8::UndoPhase(std::string phaseState) {
    if (phaseState == "LampHandle") bLamp_ = false;
}

void Minigame8::PlayRecord(std::string name) {
    if (auto* t = Tutorial::Instance.Get()) t->StopTutorial();
    if (rt::GameObject* notes = psGramophone1.Get(); notes && !notes->ActiveSelf()) {
        if (auto* a = animGramophone.Get()) a->Play("playMusic");
        notes->SetActive(true);
        if (auto* more = psGramophone2.Get()) more->SetActive(true);
    }
    SoundManager* sm = SoundManager::Instance();
    if (!sm) return;  // the gramophone turns, but no tune plays and the time does not run
    sm->ChangeSoundVolume(sm->gameplayMusic, 0.3f, 0);
    StopRecord();
    static const char* const kKeys[] = {"M07_01", "M07_02", "M07_03", "M07_04", "M07_05"};
    int number = 0;
    for (int k = 0; k < 5; ++k)
        if (name == kKeys[k]) number = k + 1;
    if (number == 0) return;  // not a record: the tune stopped, the time keeps its record
    playingRecord_ = name;
    if (size_t(number) <= RecordsSounds.size()) sm->Play_Sound(RecordsSounds[size_t(number - 1)]);
    playingRecordNo_ = number;
}

void Minigame8::StopRecord() {
    SoundManager* sm = SoundManager::Instance();
    if (!sm || playingRecordNo_ < 1 || playingRecordNo_ > 5) return;
    if (size_t(playingRecordNo_) <= RecordsSounds.size())
        sm->Stop_Sound(RecordsSounds[size_t(playingRecordNo_ - 1)]);
}

void Minigame8::Instrument(size_t k) {
    if (auto* sm = SoundManager::Instance(); sm && k < InstrumentsSounds.size())
        sm->StopAndPlay_Sound(InstrumentsSounds[k]);
}

// The rattle only plays: it leaves the music flag alone, so a tap after the end does not start
// the completion a second time.
void Minigame8::ButtonRattleClicked() { Instrument(0); }
void Minigame8::ButtonChymesClicked() { Instrument(1); }
void Minigame8::ButtonTriangleClicked() { Instrument(2); }

void Minigame8::QuietAndRestoreMusic() {
    // Leaving: the time stops counting. (Next clears the music flag; a clock still running
    // would set it again in the next frame and finish the minigame a second time behind the
    // closing curtain, with a second "insert 完成" and changeState(3).)
    leaving_ = true;
    SetEmission(psGramophone1, false);
    SetEmission(psGramophone2, false);
    SetEmission(psSleeping, false);
    StopRecord();
    // without a sound manager there is no music to bring back
    if (auto* sm = SoundManager::Instance())
        sm->ChangeSoundVolume(sm->gameplayMusic, 0.3f, sm->OriginalMusicVolume);
}

void Minigame8::ButtonHomeClicked() {
    QuietAndRestoreMusic();
    minigame::ButtonClick();
    StopAllCoroutines();
    GameData::bCompletedMinigame = false;
    minigame::GoToSelection();
    minigame::BlockAll();
    minigame::LogLeaving();
}

void Minigame8::ButtonNextClicked() {
    CompletedActionNo = 0;
    QuietAndRestoreMusic();
    minigame::BlockAll();
    minigame::ButtonClick();
    minigame::GoToSelection();
    StopAllCoroutines();
    minigame::LogLeaving();
}

}  // namespace nursery
