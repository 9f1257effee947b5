#include "minigames/Minigame2.h"

#include "audio/SoundManager.h"
#include "dragdrop/CleaningTool.h"
#include "dragdrop/FloatInWater.h"
#include "guidance/Tutorial.h"
#include "runtime/core/Engine.h"

namespace nursery {
RT_REGISTER(Minigame2);

int Minigame2::CompletedActionNo = 0;

namespace {
void StopHint() {
    if (auto* t = Tutorial::Instance.Get()) t->StopTutorial();
}
void ShowerSound(bool on, bool stopOnExit = false) {
    SoundManager* sm = SoundManager::Instance();
    if (!sm) return;
    if (!on) {
        sm->Stop_Sound(sm->Shower);
        return;
    }
    sm->Play_Sound(sm->Shower);
    if (stopOnExit) sm->AddStopOnExit(sm->Shower);
}
void Play(const rt::Handle<rt::Animator>& a, const char* state) {
    if (auto* anim = a.Get()) anim->Play(state);
}
// Drops on the baby: the emitter's object comes on and it emits, or it stops emitting (the
// drops already falling finish).
void Drops(const rt::Handle<rt::ParticleSystem>& ps, bool on) {
    rt::ParticleSystem* p = ps.Get();
    if (!p) return;
    if (on) p->gameObject()->SetActive(true);
    p->SetEmission(on);
}
}  // namespace

void Minigame2::Awake() {
    contract.Awake();
    bubblesAnimHolder =
        rt::Handle<BubblesListHolder>(gameObject()->GetComponent<BubblesListHolder>());
}

void Minigame2::CloseToolGate() { CleaningTool::OneToolEnabledNo = 0; }

void Minigame2::SmileAtTheEnd(int n) {
    if (n != kTotalActions) return;
    if (auto* baby = babyC.Get()) baby->BabySmile();
}

void Minigame2::HideWaterDropsTowel() {
    Drops(psBabyWet2, false);
    Drops(psBabyWet3, false);
}

// The first tap on the shower tap: the shower fills the tub; one action 2.1 s later, the top
// strip 3.9 s after the tap and the toy hint a second after that.
rt::Routine Minigame2::FillTub() {
    StopHint();
    phase = 1;
    CleaningTool::OneToolEnabledNo = 0;
    Play(animShower, "FillWater");
    if (auto* water = animBathWater.Get()) {
        water->gameObject()->SetActive(true);
        water->Play("Rise");
    }
    co_await rt::WaitForSeconds(0.1);
    ShowerSound(true, true);
    co_await rt::WaitForSeconds(2.0);
    CompletedAction();  // 1
    co_await rt::WaitForSeconds(1.8);
    ShowerSound(false);
    phase = 2;
    if (auto* m = topMenu.Get()) m->ShowTopMenu();
    co_await rt::WaitForSeconds(1.0);
    minigame::AskForHint(1);
}

rt::Routine Minigame2::GiveToy() {
    phase = 3;
    CompletedAction();  // 2
    CleaningTool::OneToolEnabledNo = 1;
    if (auto* baby = babyC.Get()) baby->BabySmile();
    co_await rt::WaitForSeconds(1.5);
    if (auto* baby = babyC.Get()) baby->BabyBath();
    minigame::AskForHint(2);
}

// The soap is done; the shampoo opens a second later and the head can be washed 0.3 s after.
rt::Routine Minigame2::Soap() {
    CompletedAction();  // 3
    co_await rt::WaitForSeconds(1.0);
    CleaningTool::OneToolEnabledNo = 2;
    co_await rt::WaitForSeconds(0.3);
    phase = 4;
    if (auto* baby = babyC.Get()) baby->BabyBath();
    minigame::AskForHint(3);
}

// Every time the bottle has poured: the hint to rub the head.
rt::Routine Minigame2::Shampoo() {
    minigame::AskForHint(4);
    co_return;
}

rt::Routine Minigame2::ShampooHead() {
    CompletedAction();  // 4
    CleaningTool::OneToolEnabledNo = 0;
    co_await rt::WaitForSeconds(1.0);
    phase = 5;
    minigame::AskForHint(5);
}

// The second tap: the shower rinses the baby and washes the bubbles away a second later.
rt::Routine Minigame2::ShowerOn() {
    StopHint();
    ShowerSound(true);
    phase = 6;
    Play(animShower, "WashBabyStart");
    Drops(psBabyWet1, true);
    Drops(psBabyWet2, true);
    co_await rt::WaitForSeconds(1.0);
    if (auto* holder = bubblesAnimHolder.Get()) holder->WashBubbles();
    phase = 7;
    minigame::AskForHint(6);
}

rt::Routine Minigame2::ShowerOff() {
    StopHint();
    ShowerSound(false);
    Play(animShower, "WashBabyEnd");
    phase = 8;
    CompletedAction();  // 5
    co_await rt::WaitForSeconds(1.0);
    phase = 9;
    CleaningTool::OneToolEnabledNo = 3;
    minigame::AskForHint(7);
}

// The plug is pulled: the water drains (with the shower's sound) and the toys go with it.
rt::Routine Minigame2::Plug() {
    ShowerSound(true);
    if (auto* m = topMenu.Get()) m->HideTopMenu();
    CleaningTool::OneToolEnabledNo = 0;
    phase = 10;
    Play(animBathWater, "Empty");
    Drops(psBabyWet3, true);
    FloatInWater::bEmptyWater = true;
    co_await rt::WaitForSeconds(1.0);
    CompletedAction();  // 6
    co_await rt::WaitForSeconds(2.0);
    ShowerSound(false);
    phase = 11;
    CleaningTool::OneToolEnabledNo = 4;
    minigame::AskForHint(8);
}

rt::Routine Minigame2::Towel() {
    CleaningTool::OneToolEnabledNo = 0;
    Drops(psBabyWet1, false);
    Drops(psBabyWet2, false);
    Drops(psBabyWet3, false);
    CompletedAction();  // 7: the completion
    co_return;
}

}  // namespace nursery
