/*
 * Looks up the active scene's row for a step number and turns it into a coroutine that drags or
 * taps a hand on the screen. The starters go through BeginHint, which ends the previous hint and
 * its repeat timer before the new coroutine begins. A coroutine that reaches its end names its
 * kind in lastTutorial and starts the timer, from which RepeatTutorial replays that kind for the
 * same phase without the step's delay. bActive tells the next opening, StopTutorial and
 * SwitchState whether a shown hand must be faded out first.
 */
#include "guidance/Tutorial.h"

#include <algorithm>
#include <map>
#include <utility>

#include "app/ParentSettings.h"
#include "runtime/core/Engine.h"
#include "runtime/ui/Canvas.h"

namespace nursery {
RT_REGISTER(Tutorial);

rt::Handle<Tutorial> Tutorial::Instance;

namespace {

enum class Hint { Drag, Tap, BackAndForth };

// The rows in Scenes() fill this by position as {hint, delay, firstFrom}, so the order of the
// fields must not change.
struct Step {
    Hint hint;
    float delay;            // seconds before the hand shows
    const char* firstFrom;  // back and forth: object whose position starts the first stroke
};

using StepTable = std::map<int, Step>;

// Whether PauseTutorial(state) stops the hand at the step shown last.
using PauseRule = bool (*)(std::string state, int phase);

// Minigame 1: only a drag from the top menu's tab that the step shows ("TopMenu 1" at step 2,
// "TopMenu 2" at 5, "TopMenu 3" at 7, "TopMenu 4" at 9).
bool PauseOnShownTab(std::string state, int phase) {
    // Every "TopMenu " is cut out, so "TopMenu 2" and a bare "2" both compare as "2". Each erase
    // shortens the string, which ends the loop.
    const std::string tag = "TopMenu ";
    for (size_t at; (at = state.find(tag)) != std::string::npos;) state.erase(at, tag.size());
    static const std::pair<const char*, int> kPairs[] = {{"1", 2}, {"2", 5}, {"3", 7}, {"4", 9}};
    for (auto& [tab, step] : kPairs)
        if (state == tab && phase == step) return true;
    // The tab and the step must match as a pair: "TopMenu 2" at step 5 stops the hand, while
    // "TopMenu 2" at step 2 leaves it running.
    return false;
}
bool PauseAtStepOne(std::string, int phase) { return phase == 1; }
bool PauseAlways(std::string, int) { return true; }

// What the tutorial knows of a minigame scene: its hints by step number, and when a drag
// from a menu or the spoon (PauseTutorial) stops the hand (never without a rule).
struct SceneHints {
    StepTable steps;
    PauseRule pause = nullptr;
};

// The table is built on the first call and stays constant afterwards, so the pointers that
// FindScene and FindStep hand out remain valid.
const std::map<std::string, SceneHints>& Scenes() {
    static const std::map<std::string, SceneHints> table = [] {
        const Hint D = Hint::Drag, T = Hint::Tap, B = Hint::BackAndForth;
        std::map<std::string, SceneHints> t;
        t["Minigame 1"] = {StepTable{{0, {D, 2, nullptr}},
                                     {1, {D, 2, nullptr}},
                                     {2, {D, 2, nullptr}},
                                     {3, {T, 2, nullptr}},
                                     {4, {T, 2, nullptr}},
                                     {5, {D, 2, nullptr}},
                                     {6, {T, 2, nullptr}},
                                     {7, {D, 2, nullptr}},
                                     {8, {T, 2, nullptr}},
                                     {9, {D, 2, nullptr}}},
                           PauseOnShownTab};
        t["Minigame 2"] = {StepTable{{0, {T, 0, nullptr}},
                                     {1, {D, 0, nullptr}},
                                     {2, {B, 1, "TP2FS"}},
                                     {3, {D, 0, nullptr}},
                                     {4, {B, 1, nullptr}},
                                     {5, {T, 0, nullptr}},
                                     {6, {T, 2, nullptr}},
                                     {7, {D, 2, nullptr}},
                                     {8, {B, 1, "TP8FS"}}},
                           PauseAtStepOne};
        t["Minigame 3"] = {StepTable{{0, {D, 2, nullptr}},
                                     {1, {D, 2, nullptr}},
                                     {2, {D, 2, nullptr}},
                                     {3, {T, 2, nullptr}},
                                     {4, {B, 2, nullptr}}},
                           PauseAlways};
        t["Minigame 4"] = {StepTable{{0, {D, 2, nullptr}},
                                     {1, {D, 2, nullptr}},
                                     {2, {D, 2, nullptr}},
                                     {3, {T, 2, nullptr}},
                                     {4, {B, 2, nullptr}},
                                     {5, {B, 2, "TP5FS"}}},
                           PauseAlways};
        t["Minigame 5A"] = {StepTable{{0, {D, 3, nullptr}},
                                      {1, {T, 2, nullptr}},
                                      {2, {D, 2, nullptr}},
                                      {3, {B, 6, "TP3FS"}},
                                      {4, {D, 2, nullptr}}},
                            PauseAlways};
        t["Minigame 5B"] = {StepTable{{0, {D, 3, nullptr}},
                                      {1, {D, 2, nullptr}},
                                      {2, {D, 2, nullptr}},
                                      {3, {B, 2, "TP3FS"}},
                                      {4, {B, 2, "TP3FS"}},
                                      {5, {D, 2, nullptr}}},
                            PauseAlways};
        // This row and the two after it leave pause at nullptr, so PauseTutorial has no effect in
        // these scenes.
        t["Minigame 6"] = {StepTable{{0, {D, 2, nullptr}}}};
        t["Minigame 8"] = {StepTable{{0, {D, 2, nullptr}}}};
        t["Minigame 7"] = {StepTable{{0, {D, 2, nullptr}},
                                     {1, {T, 4, nullptr}},
                                     {2, {B, 2, nullptr}},
                                     {3, {D, 2, nullptr}},
                                     {4, {B, 2, nullptr}}}};
        return t;
    }();
    return table;
}

// Returns nullptr for a scene without a row; PauseTutorial and FindStep both check for it.
const SceneHints* FindScene(const std::string& scene) {
    auto s = Scenes().find(scene);
    return s == Scenes().end() ? nullptr : &s->second;
}

const Step* FindStep(const std::string& scene, int step) {
    const SceneHints* s = FindScene(scene);
    if (!s) return nullptr;
    auto it = s->steps.find(step);
    return it == s->steps.end() ? nullptr : &it->second;
}

// These must equal the names given to StartCoroutine by the starters, because StopRunningHint
// stops by name. A new kind of hint missing here would keep running beside the next one.
const char* const kHintRoutines[] = {"CShowPointerAndMoveToPosition",
                                     "CShowPointerAndTapOnPosition",
                                     "CShowPointerAndMoveRepeating"};

}  // namespace

// The latest Tutorial to wake takes over Instance.
void Tutorial::Awake() { Instance = rt::Handle<Tutorial>(this); }

// ---- helpers ---------------------------------------------------------------------------------

rt::GameObject* Tutorial::Hand() const {
    // Without an animator there is no hand: the hints then skip their moves but still run through
    // their waits and the repeat.
    auto* a = animTutorial.Get();
    return a ? a->gameObject() : nullptr;
}

rt::GameObject* Tutorial::Marker(const std::vector<rt::Handle<rt::GameObject>>& list, int i) const {
    // A step past the end of the list, or the initial phase of -1, gives nullptr rather than an
    // access out of range; StartOf and EndOf then use their fallbacks.
    if (i < 0 || i >= int(list.size())) return nullptr;
    return list[size_t(i)].Get();
}

// Falls back from the step's start marker to where the hand is now, and to the zero vector when
// there is no hand either.
rt::Vec3 Tutorial::StartOf(int i) const {
    if (auto* m = Marker(tutStartPos, i)) return m->Position();
    if (auto* h = Hand()) return h->Position();
    return {};
}

// A step without an end marker ends where it starts, so a drag with only a start marker presses in
// place.
rt::Vec3 Tutorial::EndOf(int i) const {
    if (auto* m = Marker(tutEndPos, i)) return m->Position();
    return StartOf(i);
}

// A given position replaces only the place; the scale still comes from the step's start marker,
// and without that marker the hand keeps the scale it has.
void Tutorial::PlaceHandAtStart(int i, const rt::Vec3* position) {
    rt::GameObject* hand = Hand();
    if (!hand) return;
    if (auto* m = Marker(tutStartPos, i)) hand->SetLocalScale(m->LocalScale());
    hand->SetPosition(position ? *position : StartOf(i));
}

void Tutorial::StopRunningHint() {
    for (const char* r : kHintRoutines) StopCoroutine(r);
}

// Must run before StartCoroutine: the stop goes by name and would end the new hint as well. It
// leaves bActive alone, so that HintOpening can see a hand left on the screen by the stopped hint.
void Tutorial::BeginHint(int tutorialPhase) {
    phase = tutorialPhase;
    StopRunningHint();
    CancelInvoke("RepeatTutorial");
    // the repeat countdown goes on from where a stopped hint left it: only a repeat resets it
    lastTutorial.clear();
}

void Tutorial::StartRepeatTimer() { InvokeRepeating("RepeatTutorial", 0.5, 0.5); }

// ---- interface -------------------------------------------------------------------------------

void Tutorial::ShowTutorial(int _phase) {
    const Step* s = FindStep(rt::E().ActiveSceneName(), _phase);
    if (!s) return;  // a step this scene does not know: whatever runs goes on
    switch (s->hint) {
        case Hint::Drag:
            ShowPointerAndMoveToPosition(_phase, s->delay);
            break;
        case Hint::Tap:
            ShowPointerAndTapOnPosition(_phase, s->delay);
            break;
        case Hint::BackAndForth:
            // The object's position is read once, now. If the object is not found, the first
            // stroke starts from the step's marker like the later ones.
            if (s->firstFrom) {
                rt::GameObject* from = rt::E().Find(s->firstFrom);
                ShowPointerAndMoveRepeating(_phase, from ? from->Position() : StartOf(_phase),
                                            s->delay);
            } else {
                ShowPointerAndMoveRepeating(_phase, s->delay);
            }
            break;
    }
}

// Works in each stage of a hint: during the opening or the countdown the hand is normally hidden
// already, so only the coroutine and the timer need to end. phase is kept, which lets SwitchState
// bring the same step back.
void Tutorial::StopTutorial() {
    CancelInvoke("RepeatTutorial");
    lastTutorial.clear();
    StopRunningHint();
    if (bActive) {
        HidePointer();
        bActive = false;
    }
}

void Tutorial::PauseTutorial(std::string state) {
    const SceneHints* s = FindScene(rt::E().ActiveSceneName());
    // phase is still the last hint's step during the countdown to a repeat, so a matching pause
    // also cancels a repeat that is due.
    if (s && s->pause && s->pause(std::move(state), phase)) StopTutorial();
}

// A toggle: it hides a shown hand, or starts the step in phase from the beginning, with its full
// delay. With phase still -1 ShowTutorial finds no step and nothing happens.
void Tutorial::SwitchState() {
    if (!bActive) {
        ShowTutorial(phase);
        return;
    }
    // No timer has to be cancelled here: BeginHint cancelled it, and a hint starts it again only
    // after clearing bActive.
    StopRunningHint();
    HidePointer();
    bActive = false;
}

void Tutorial::RepeatTutorial() {
    // With repeatTime 2 the counter goes 0.5, 1, 1.5, 2 over four ticks, and the fifth, at 2.5 s,
    // replays the hint. If a countdown was stopped at 1.5, the next one needs just two ticks, 1 s.
    if (repeatTime > lefttTimeToRepeat) {
        lefttTimeToRepeat += 0.5f;
        return;
    }
    // The starters called below clear lastTutorial and cancel this timer through BeginHint, so the
    // ticks begin anew only when the replayed hint has finished.
    lefttTimeToRepeat = 0;
    if (lastTutorial == "MoveToPosition")
        ShowPointerAndMoveToPosition(phase);
    else if (lastTutorial == "TapOnPosition")
        ShowPointerAndTapOnPosition(phase);
    else if (lastTutorial == "MoveRepeating")
        ShowPointerAndMoveRepeating(phase, RepStartPosition, 0);
}

void Tutorial::ShowPointer() {
    if (auto* h = animTutorialHolder.Get()) h->CrossFadeInFixedTime("ShowTutorial", 0.05f);
}

void Tutorial::HidePointer() {
    auto* h = animTutorialHolder.Get();
    if (!h) return;
    // Skipping the fade when the group is already transparent keeps the hide animation from being
    // started again on a hidden hand. Without a CanvasGroup the fade always runs.
    if (auto* g = h->gameObject()->GetComponent<rt::CanvasGroup>())
        if (g->alpha <= 0.05f) return;  // already faded out
    h->CrossFadeInFixedTime("HideTutorial", 0.05f);
}

void Tutorial::ShowPointerAndMoveToPosition(int tutorialPhase, float delay) {
    BeginHint(tutorialPhase);
    StartCoroutine(CShowPointerAndMoveToPosition(tutorialPhase, delay),
                   "CShowPointerAndMoveToPosition");
}
void Tutorial::ShowPointerAndMoveToPosition(int tutorialPhase) {
    ShowPointerAndMoveToPosition(tutorialPhase, 0);
}
void Tutorial::ShowPointerAndTapOnPosition(int tutorialPhase, float delay) {
    BeginHint(tutorialPhase);
    StartCoroutine(CShowPointerAndTapOnPosition(tutorialPhase, delay),
                   "CShowPointerAndTapOnPosition");
}
void Tutorial::ShowPointerAndTapOnPosition(int tutorialPhase) {
    ShowPointerAndTapOnPosition(tutorialPhase, 0);
}
void Tutorial::ShowPointerAndMoveRepeating(int tutorialPhase, float dly) {
    // The start marker is read at the time of the call, before the opening and its delay; the
    // second stroke reads it afresh.
    ShowPointerAndMoveRepeating(tutorialPhase, StartOf(tutorialPhase), dly);
}
void Tutorial::ShowPointerAndMoveRepeating(int tutorialPhase, rt::Vec3 StartPosition, float dly) {
    BeginHint(tutorialPhase);
    StartCoroutine(CShowPointerAndMoveRepeating(tutorialPhase, StartPosition, dly),
                   "CShowPointerAndMoveRepeating");
}

// ---- the hints -------------------------------------------------------------------------------
// Each opens the same way: a hand still shown fades out first (0.1 s), then 0.1 s, the hand at
// rest, and the step's delay. bActive stays set through a fade-out of the opening, so a hint
// restarted again before it shows fades out (and waits) once more. In assist mode (the parents'
// corner) the step's delay is halved: the hand comes sooner.

// The opening every hint shares.
rt::Routine Tutorial::HintOpening(float delay) {
    // For a delay of 2 the hand shows after 2.1 s, or 2.2 s when an earlier one has to fade out
    // first. In assist mode these become 1.1 s and 1.2 s.
    if (bActive) {
        // the hand fades out; it counts as shown until this hint shows it again or ends
        HidePointer();
        co_await rt::WaitForSeconds(0.1);
    }
    co_await rt::WaitForSeconds(0.1);
    // The pose is reset only after the fade, so the jump back from the pressed pose is not seen.
    if (auto* a = animTutorial.Get()) a->Play("default");
    co_await rt::WaitForSeconds(ParentSettings::AssistMode() ? delay / 2 : delay);
}

rt::Routine Tutorial::CShowPointerAndMoveToPosition(int tutorialPhase, float delay) {
    co_await HintOpening(delay);

    PlaceHandAtStart(tutorialPhase, nullptr);
    // Set from here until the closing fade is over, so a hint started in between fades this hand
    // out before moving it.
    bActive = true;
    ShowPointer();
    co_await rt::WaitForSeconds(0.2);
    if (auto* a = animTutorial.Get()) a->CrossFadeInFixedTime("pointerDown", 0.05f);
    co_await rt::WaitForSeconds(1.0);

    // press and drag to the end marker at 1.3 of the way per second of fixed steps
    float t = 0;
    // Both markers are read again at each step, so the stroke follows them if they move.
    while (t < 1) {
        t += 1.3f * rt::FixedDeltaTime();
        if (auto* hand = Hand())
            hand->SetPosition(rt::Vec3::Lerp(StartOf(tutorialPhase), EndOf(tutorialPhase), t));
        co_await rt::WaitForFixedStep();
    }
    // t can finish above 1: with a fixed step of 0.02 s it grows by 0.026 and reaches 1.014 after
    // 39 steps. This puts the hand exactly on the end marker.
    if (auto* hand = Hand()) hand->SetPosition(EndOf(tutorialPhase));
    co_await rt::WaitForSeconds(0.3);
    HidePointer();
    co_await rt::WaitForSeconds(0.2);

    bActive = false;
    lastTutorial = "MoveToPosition";
    StartRepeatTimer();
}

rt::Routine Tutorial::CShowPointerAndTapOnPosition(int tutorialPhase, float delay) {
    co_await HintOpening(delay);

    PlaceHandAtStart(tutorialPhase, nullptr);
    bActive = true;
    ShowPointer();
    co_await rt::WaitForSeconds(0.8);
    if (auto* a = animTutorial.Get()) a->CrossFadeInFixedTime("pointerTap", 0.05f);
    co_await rt::WaitForSeconds(1.0);
    HidePointer();
    co_await rt::WaitForSeconds(0.2);

    bActive = false;
    // Set only at the natural end, so a hint that was stopped leaves no kind behind to repeat.
    lastTutorial = "TapOnPosition";
    StartRepeatTimer();
}

rt::Routine Tutorial::CShowPointerAndMoveRepeating(int tutorialPhase, rt::Vec3 StartPosition,
                                                   float dly) {
    co_await HintOpening(dly);

    PlaceHandAtStart(tutorialPhase, &StartPosition);
    bActive = true;
    ShowPointer();
    co_await rt::WaitForSeconds(0.2);
    if (auto* a = animTutorial.Get()) a->CrossFadeInFixedTime("pointerDown", 0.05f);
    co_await rt::WaitForSeconds(1.0);

    // two strokes there and back; only the first starts from StartPosition
    for (int cycle = 0; cycle < 2; ++cycle) {
        float t = 0;
        while (t < 1) {
            t += 1.3f * rt::FixedDeltaTime();
            rt::Vec3 from = cycle == 0 ? StartPosition : StartOf(tutorialPhase);
            if (auto* hand = Hand())
                hand->SetPosition(rt::Vec3::Lerp(from, EndOf(tutorialPhase), t));
            co_await rt::WaitForFixedStep();
        }
        if (auto* hand = Hand()) hand->SetPosition(EndOf(tutorialPhase));
        // The way back runs t down from where the forward stroke left it and leads to the start
        // marker even in the first cycle. A first stroke from "TP2FS" therefore returns to the
        // marker, where the second begins.
        while (t > 0) {
            t -= 1.3f * rt::FixedDeltaTime();
            if (auto* hand = Hand())
                hand->SetPosition(rt::Vec3::Lerp(StartOf(tutorialPhase), EndOf(tutorialPhase), t));
            co_await rt::WaitForFixedStep();
        }
    }
    co_await rt::WaitForSeconds(0.3);
    HidePointer();
    co_await rt::WaitForSeconds(0.2);

    bActive = false;
    lastTutorial = "MoveRepeating";
    // Kept for RepeatTutorial, so that a repeat makes its first stroke from the same place even if
    // the object it was read from has since moved.
    RepStartPosition = StartPosition;
    StartRepeatTimer();
}

}  // namespace nursery
