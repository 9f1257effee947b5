#include "minigames/Minigame3.h"

#include "dragdrop/CleaningTool.h"
#include "runtime/core/Engine.h"

namespace nursery {
RT_REGISTER(Minigame3);

int Minigame3::CompletedActionNo = 0;

void Minigame3::ShowTopMenuNow() {
    if (auto* m = topMenu.Get()) m->ShowTopMenu();
}

void Minigame3::CloseToolGate() { CleaningTool::OneToolEnabledNo = 0; }

// The fifth action: the baby falls asleep and the sleep particles start, before the completion
// sound.
void Minigame3::FallAsleep(int n) {
    if (n != kTotalActions) return;
    if (auto* baby = babyC.Get()) baby->BabySleeping();
    if (auto* ps = psSleeping.Get()) ps->SetActive(true);
}

void Minigame3::StopSleepParticles() {
    if (auto* go = psSleeping.Get())
        if (auto* ps = go->GetComponent<rt::ParticleSystem>()) ps->SetEmission(false);
}

void Minigame3::CradleCounts() {
    if (auto* c = Cradle.Get()) c->bCradleCountEnabled = phase == 4;
}

// The first rule whose message matches and whose action is not yet in place runs; a message
// for an action already in place changes nothing. Every message then sets the cradle's
// counting, and the routine ends at the end of the frame.
rt::Routine Minigame3::WaitNextPhase(std::string phaseState) {
    if (phaseState == "GiveToy" && !bToy) {
        bToy = true;
        ++phase;
        CompletedAction();
    } else if (phaseState == "GivePacifier" && !bPacifier) {
        bPacifier = true;
        ++phase;
        if (auto* baby = babyC.Get()) baby->BabyIdle();  // it stops crying
        CompletedAction();
    } else if (phaseState == "Blanket" && !bBlanket) {
        bBlanket = true;
        ++phase;
        CompletedAction();
    } else if (phaseState == "LampHandle" && !bLamp) {
        bLamp = true;
        ++phase;
        CompletedAction();
    } else if (phaseState == "Cradle" && phase == 4) {
        phase = 5;
        CompletedAction();
        if (auto* c = Cradle.Get()) c->bCradleCountEnabled = false;
    }
    CradleCounts();
    co_await rt::EndOfFrame();
}

void Minigame3::UndoPhase(std::string phaseState) {
    bool* flag = phaseState == "GiveToy" && bToy             ? &bToy
                 : phaseState == "GivePacifier" && bPacifier ? &bPacifier
                 : phaseState == "Blanket" && bBlanket       ? &bBlanket
                 : phaseState == "LampHandle" && bLamp       ? &bLamp
                                                             : nullptr;
    if (flag) {
        *flag = false;
        --phase;
        CompletedActionNo -= 2;  // the recount below ends one lower, the bar moving back
        CompletedAction(false);
    }
    CradleCounts();
    ShowTut();
}

void Minigame3::CompletedAction(bool playSound) {
    const int n = ++CompletedActionNo;
    if (auto* bar = progressBar.Get()) bar->SetProgress(float(n) / float(kTotalActions), true);
    if (n == kTotalActions) {
        if (playSound) minigame::CompletionSound();
        StartCoroutine("LevelCompleted");
    } else if (playSound) {
        minigame::ActionSound();
    }
}

void Minigame3::BabySleep(int state) {
    BabyController* baby = babyC.Get();
    if (!baby) return;
    if (state == 1) baby->BabySleepy();
    if (state == 2) baby->BabySleepy2();
}

// The hint of the first action still missing.
void Minigame3::ShowTut() {
    const int step = !bToy ? 0 : !bPacifier ? 1 : !bBlanket ? 2 : !bLamp ? 3 : 4;
    minigame::AskForHint(step);
}

}  // namespace nursery
