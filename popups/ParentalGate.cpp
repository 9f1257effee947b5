/*
 * Deals four digits, shows them as words and checks the taps against them, running a stored
 * callback only when the whole row is right. GateTask holds the rules and knows nothing of the
 * scene, while ParentalGate feeds it timed presses and sends each result through Answer, which
 * updates the dots and closes the pop-up. Open must deal a task first, since key events are
 * ignored while none is open.
 */
#include "popups/ParentalGate.h"

#include <algorithm>

#include "platform/LocalizationManager.h"
#include "popups/MenuManager.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"

namespace nursery {
RT_REGISTER(ParentalGate);

// Each draw picks from the part of the pad not yet fixed, so no digit repeats: draws 6, 1, 8, 3
// give 7, 2, 9, 4.
void GateTask::Deal(const std::function<int(int, int)>& range) {
    std::array<int, 9> pad{1, 2, 3, 4, 5, 6, 7, 8, 9};
    // the first kLength of a partial shuffle: different digits, every order equally likely
    for (int i = 0; i < kLength; ++i) std::swap(pad[size_t(i)], pad[size_t(range(i, 9))]);
    std::copy_n(pad.begin(), kLength, digits_.begin());
    entered_ = 0;
    result_ = Result::Open;
}

GateTask::Result GateTask::Press(int digit, double held) {
    if (result_ != Result::Open) return result_;
    // An open task has entered_ below kLength, so the index stays in range. A press of exactly
    // kLongestTap still counts.
    if (held > kLongestTap || digit != digits_[size_t(entered_)]) return result_ = Result::Closed;
    if (++entered_ == kLength) result_ = Result::Passed;
    return result_;
}

GateTask::Result GateTask::Close() {
    if (result_ == Result::Open) result_ = Result::Closed;
    return result_;
}

ParentalGate* ParentalGate::Find() {
    MenuManager* mm = MenuManager::Current();
    rt::GameObject* go = mm ? mm->gameObject()->Find("PopUps/ParentalGate") : nullptr;
    return go ? go->GetComponent<ParentalGate>() : nullptr;
}

bool ParentalGate::Ask(std::function<void()> onPassed) {
    ParentalGate* gate = Find();
    if (!gate) {
        rt::Log("parental gate: none in this scene; nothing opens");
        return false;
    }
    // asked again while it is up: the task already shown stands, for what was asked first
    if (!gate->IsOpen() || !gate->gameObject()->ActiveInHierarchy()) gate->Open(std::move(onPassed));
    // True means a gate is up, not that this call's onPassed was kept.
    return true;
}

std::string ParentalGate::Words(const std::array<int, GateTask::kLength>& digits) {
    LocalizationManager* lm = LocalizationManager::GetInstance();
    const bool zh = lm->language == LocalizationManager::chinese;
    std::string out;
    for (int d : digits) {
        if (!out.empty()) out += zh ? "、" : ", ";
        // A digit without a text in the table appears as its numeral.
        out += lm->GetValue("num" + std::to_string(d)).value_or(std::to_string(d));
    }
    return out;
}

void ParentalGate::Open(std::function<void()> onPassed) {
    task_.Deal([](int lo, int hi) { return rt::Random::Range(lo, hi); });
    onPassed_ = std::move(onPassed);
    pressed_ = 0;
    if (auto* t = TaskText.Get()) {
        auto head = LocalizationManager::GetInstance()->GetValue("gate_task");
        t->text = head.value_or("") + "\n" + Words(task_.Digits());
    }
    ShowDots();
    rt::Log("parental gate: open");
    if (MenuManager* mm = MenuManager::Current())
        mm->ShowPopUpMenu(gameObject());
    else
        gameObject()->SetActive(true);
}

void ParentalGate::ShowDots() {
    for (size_t i = 0; i < Dots.size(); ++i)
        if (auto* d = Dots[i].Get()) d->SetActive(int(i) < task_.Entered());
}

void ParentalGate::KeyDown(int digit) {
    if (!IsOpen()) return;
    pressed_ = digit;
    pressedAt_ = rt::GameTime();
}

void ParentalGate::KeyUp(int digit) {
    // Letting go of another key leaves the held one and its start time untouched.
    if (!IsOpen() || pressed_ == 0 || digit != pressed_) return;
    const double held = rt::GameTime() - pressedAt_;
    pressed_ = 0;
    Answer(task_.Press(digit, held));
}

// A press still held past the longest tap closes the gate at once, before it is let go.
void ParentalGate::Update() {
    if (IsOpen() && pressed_ != 0 && rt::GameTime() - pressedAt_ > GateTask::kLongestTap) {
        const int digit = pressed_;
        pressed_ = 0;
        // One second over the limit makes Press close the task even when the digit is right.
        Answer(task_.Press(digit, GateTask::kLongestTap + 1));
    }
}

void ParentalGate::CloseGate() { Answer(task_.Close()); }

void ParentalGate::Answer(GateTask::Result r) {
    ShowDots();
    if (r == GateTask::Result::Open) return;
    // Taken out before the pop-up closes, because OnDisable clears onPassed_.
    std::function<void()> passed = std::move(onPassed_);
    onPassed_ = nullptr;
    rt::Log(r == GateTask::Result::Passed ? "parental gate: passed" : "parental gate: closed");
    if (MenuManager* mm = MenuManager::Current())
        mm->ClosePopUpMenu(gameObject());
    else
        gameObject()->SetActive(false);
    // CloseGate after a pass yields Passed again; the callback is empty by then, so it can't run
    // twice.
    if (r == GateTask::Result::Passed && passed) passed();
}

// Closed by the back key (the pop-up manager), or its scene left: whatever was asked for is
// forgotten.
void ParentalGate::OnDisable() {
    // Goes straight to the task, not through Answer, which would close the pop-up again. A passed
    // task stays passed.
    task_.Close();
    onPassed_ = nullptr;
    pressed_ = 0;
}

}  // namespace nursery
