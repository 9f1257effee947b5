/*
 * Runs the cereal meal as coroutines chained by phase names: milk, cereal, fruit, stirring,
 * feeding and wiping, each raising phase and the count once. The item gate in DragItem opens one
 * container at a time, and the swap helpers bring the next one to the front before its number is
 * set. The bowl's looks fade in separate coroutines, so a fade does not hold up the step that
 * started it. A step whose object is missing is passed over by sending its phase name directly.
 */
#include "minigames/Minigame5B.h"

#include "audio/SoundManager.h"
#include "dragdrop/Spoon.h"
#include "minigames/MealSteps.h"
#include "runtime/core/Engine.h"

namespace nursery {
RT_REGISTER(Minigame5B);

int Minigame5B::CompletedActionNo = 0;

namespace {
constexpr const char* kScene = "Minigame 5B";
}

void Minigame5B::Start() {
    meal::Present(Milk.Get(), kScene, "milk (Milk)");
    meal::Present(Cereal.Get(), kScene, "cereal box (Cereal)");
    meal::Present(FruitBowl.Get(), kScene, "fruit bowl (FruitBowl)");
    meal::Present(animSpoon.Get(), kScene, "spoon (animSpoon)");
    meal::Present(cgTissue.Get(), kScene, "tissue (cgTissue)");
    // Look 0 is the milk and WaitChangeSprite reaches looks 1 to 4, so the bowl needs five
    // entries.
    if (DishFood.size() < 5) meal::Present(nullptr, kScene, "fifth look of the bowl (DishFood)");
    contract.Start();
}

void Minigame5B::MilkFirst() { DragItem::OneItemEnabledNo = 1; }

void Minigame5B::Smile() {
    if (auto* baby = babyC.Get()) baby->BabySmile();
}

void Minigame5B::ShowTut() { meal::HintForCount(CompletedActionNo, 5); }

// A container the child should drag next is opened by the gate; when the scene lacks it, its
// step is taken as done so the meal goes on.
void Minigame5B::OpenOrSkip(int itemNo, const rt::Handle<rt::GameObject>& item,
                            const char* phaseName) {
    // The gate is set before a possible skip, so a step started by NextPhase finds the new number
    // in place.
    DragItem::OneItemEnabledNo = itemNo;
    if (!item.Get()) NextPhase(phaseName);
}

void Minigame5B::SetStirring(bool on) {
    if (rt::Animator* a = animSpoon.Get())
        if (auto* spoon = a->gameObject()->GetComponent<Spoon>()) spoon->bMixingFood = on;
}

rt::Routine Minigame5B::SlideAway(rt::Handle<rt::GameObject> front,
                                  rt::Handle<rt::GameObject> next) {
    // Without a front object there is no slide, sound or wait. Without a next one, the front stays
    // where it is for the half second and is then hidden.
    rt::GameObject* f = front.Get();
    if (!f) co_return;
    const rt::Vec3 s = f->Position();
    meal::ShowItemSound();
    float t = 0;
    while (t < 1) {  // half a second
        t += 2 * rt::FixedDeltaTime();
        // Both handles are looked up again on every step, since either object may be destroyed
        // while the coroutine waits.
        if (rt::GameObject* g = front.Get())
            if (rt::GameObject* n = next.Get()) g->SetPosition(rt::Vec3::Lerp(s, n->Position(), t));
        co_await rt::WaitForFixedStep();
    }
    if (rt::GameObject* g = front.Get()) g->SetActive(false);
    if (auto* sm = SoundManager::Instance()) sm->StopAndPlay_Sound(sm->ShowItem, 0.4f);
}

rt::Routine Minigame5B::SlideForward(rt::Handle<rt::GameObject> next, rt::Vec3 from, rt::Vec3 to) {
    float t = 0;
    while (t < 1) {  // a second
        t += rt::FixedDeltaTime();
        if (rt::GameObject* n = next.Get()) n->SetPosition(rt::Vec3::Lerp(from, to, t));
        co_await rt::WaitForFixedStep();
    }
}

rt::Routine Minigame5B::Swap(rt::Handle<rt::GameObject> front, rt::Handle<rt::GameObject> next) {
    // The start place is saved now because SlideAway leaves the front object at the next one's
    // place. With milk at A and cereal at B, the milk ends hidden at B, and the cereal then moves
    // from B to A.
    const rt::Vec3 s = front.Get() ? front->Position() : rt::Vec3{};
    co_await SlideAway(front, next);
    if (front.Get() && next.Get()) co_await SlideForward(next, front->Position(), s);
}

rt::Routine Minigame5B::InsertMilk() {
    rt::GameObject* milk =
        !DishFood.empty() && DishFood[0].Get() ? DishFood[0]->gameObject() : nullptr;
    co_await meal::SlideIntoDish(rt::Handle<rt::GameObject>(milk), DishFoodEndPos);
    ++phase;
    CompletedAction();
    // Leaves the poured milk in view for two seconds; the gate stays at 1 until the cereal has
    // arrived.
    co_await rt::WaitForSeconds(2.0);
    co_await Swap(Milk, Cereal);
    OpenOrSkip(2, Cereal, "InsertCereal");
    ShowTut();
}

rt::Routine Minigame5B::InsertCereal() {
    ++phase;
    CompletedAction();
    co_await rt::WaitForSeconds(2.0);
    co_await Swap(Cereal, FruitBowl);
    OpenOrSkip(3, FruitBowl, "InsertFruits");
    ShowTut();
}

rt::Routine Minigame5B::InsertFruits() {
    ++phase;
    CompletedAction();
    co_await rt::WaitForSeconds(2.0);
    // The hidden cereal box still has a position. The last swap left it where the bowl had waited,
    // so the bowl slides back there.
    co_await SlideAway(FruitBowl, Cereal);  // only the first half: nothing comes forward
    if (!animSpoon.Get()) {
        NextPhase("MixedFood");
        co_return;
    }
    co_await meal::ShowSpoon(animSpoon, false);
    // Stirring is allowed only after the spoon has come in, and MixedFood turns it off again.
    SetStirring(true);
    ShowTut();
}

rt::Routine Minigame5B::MixedFood() {
    // Started rather than awaited: the quarter-second fade to the last look runs while the step is
    // counted.
    StartCoroutine("WaitChangeSprite", rt::Arg(4));
    SetStirring(false);
    ++phase;
    CompletedAction();
    co_await rt::WaitForSeconds(1.2);
    // With no spoon there is nobody to send FeedBaby, so this step passes straight on, as
    // InsertFruits did to get here.
    if (!animSpoon.Get()) {
        NextPhase("FeedBaby");
        co_return;
    }
    ShowTut();
}

rt::Routine Minigame5B::FeedBaby() {
    if (auto* baby = babyC.Get()) baby->BabyIdle();
    ++phase;
    CompletedAction();
    meal::HideSpoon(animSpoon.Get());
    if (!cgTissue.Get()) {
        NextPhase("CleanBaby");
        co_return;
    }
    co_await meal::TissueIn(cgTissue);
    DragItem::OneItemEnabledNo = 4;
    ShowTut();
}

rt::Routine Minigame5B::CleanBaby() {
    meal::StopHint();
    ++phase;
    CompletedAction();
    co_await meal::TissueOut(cgTissue);
}

void Minigame5B::ChangeSpriteCereal(int _index) {
    StartCoroutine("WaitChangeSprite", rt::Arg(_index));
}

void Minigame5B::ChangeSpriteFruitsBowl() { StartCoroutine("WaitChangeSprite", rt::Arg(3)); }

// Cross-fades the bowl from look `_index` - 1 to look `_index` in a quarter of a second; two
// fades that overlap run side by side, each hiding its own previous look at its end.
rt::Routine Minigame5B::WaitChangeSprite(int _index) {
    // Index 0 has no previous look to fade from, and an index beyond the list is ignored. Index 4
    // fades in look 4 over look 3.
    if (_index < 1 || _index > 4 || _index >= int(DishFood.size())) co_return;
    rt::Handle<rt::Image> to = DishFood[size_t(_index)], from = DishFood[size_t(_index - 1)];
    float t = 0;
    while (t < 1) {
        t += 4 * rt::FixedDeltaTime();
        if (rt::Image* img = to.Get()) {
            img->gameObject()->SetActive(true);
            img->color = {1, 1, 1, t};
        }
        co_await rt::WaitForFixedStep();
    }
    // The last step can carry t past 1, so the colour is set to exactly opaque. The old look stays
    // visible underneath until now, which keeps the bowl from flashing empty.
    if (rt::Image* img = to.Get()) img->color = {1, 1, 1, 1};
    if (rt::Image* img = from.Get()) img->gameObject()->SetActive(false);
}

}  // namespace nursery
