/*
 * Runs the meal as a chain of coroutines, each started by a phase name that goes through NextPhase
 * to the rule table. A finished stage raises phase and the shared count together, then brings in
 * the object needed for the next one. If that object is missing, the stage sends the next phase
 * name itself, so the chain does not stall. The static gate in DragItem limits which item can be
 * used and outlives this controller.
 */
#include "minigames/Minigame5A.h"

#include "minigames/MealSteps.h"
#include "runtime/core/Engine.h"

namespace nursery {
RT_REGISTER(Minigame5A);

int Minigame5A::CompletedActionNo = 0;

namespace {
constexpr const char* kScene = "Minigame 5A";
}

void Minigame5A::Start() {
    meal::Present(animBlender.Get(), kScene, "blender (animBlender)");
    meal::Present(BlenderButton.Get(), kScene, "blender button (BlenderButton)");
    meal::Present(BlenderTopPart.Get(), kScene, "jug (BlenderTopPart)");
    // A list that is too short is reported like an empty slot; the size test comes first so that
    // no missing element is read.
    for (size_t i = 0; i < 3; ++i)
        if (i >= FruitChops.size() || !FruitChops[i].Get())
            meal::Present(nullptr, kScene,
                          i == 0   ? "first chop slot (FruitChops)"
                          : i == 1 ? "second chop slot (FruitChops)"
                                   : "third chop slot (FruitChops)");
    meal::Present(DishFood.Get(), kScene, "mash (DishFood)");
    meal::Present(animSpoon.Get(), kScene, "spoon (animSpoon)");
    meal::Present(cgTissue.Get(), kScene, "tissue (cgTissue)");
    contract.Start();
}

// -1 lifts the gate. The value is static, so without this a 4 left by FeedBaby would still hold
// when the meal starts again.
void Minigame5A::OpenAllItems() { DragItem::OneItemEnabledNo = -1; }

void Minigame5A::ButtonOffAtFirst() {
    meal::ShowItemSound();
    if (auto* b = BlenderButton.Get()) b->SetEnabled(false);
}

rt::Routine Minigame5A::BlenderArrives() {
    if (auto* a = animBlender.Get()) a->Play("showBlender");
    co_return;
}

void Minigame5A::Smile() {
    if (auto* baby = babyC.Get()) baby->BabySmile();
}

void Minigame5A::ShowTut() { meal::HintForCount(CompletedActionNo, 4); }

void Minigame5A::SkipTo(const char* phaseName) { NextPhase(phaseName); }

// Reads fruitCount after FruitInBlender has raised it: the second fruit gives count 2 and fills
// slot 1. The sprite follows the fruit's own number instead, so fruit 5 dropped second shows
// sprite 4 in slot 1.
void Minigame5A::ShowChoppedFruitBlender(int fruitNo) {
    const int slot = fruitCount - 1;
    if (slot < 0 || slot >= int(FruitChops.size())) return;  // only three slots
    rt::Image* chop = FruitChops[size_t(slot)].Get();
    if (!chop) return;
    chop->SetEnabled(true);
    if (fruitNo >= 1 && fruitNo <= int(SpriteFruitChops.size()))
        chop->sprite = SpriteFruitChops[size_t(fruitNo - 1)];
}

rt::Routine Minigame5A::FruitInBlender() {
    if (++fruitCount != 3) {
        meal::StopHint();
        co_return;
    }
    // Must rise before the button can be used or skipped, because the BlenderButton rule matches
    // only phase 1.
    ++phase;
    CompletedAction();
    co_await rt::WaitForSeconds(1.0);
    if (auto* b = BlenderButton.Get())
        b->SetEnabled(true);
    else
        SkipTo("BlenderButton");
    ShowTut();
}

rt::Routine Minigame5A::Blend() {
    // Phase stays 1 during the four-second wait, so the rule alone would accept a second press;
    // the button goes off first.
    if (auto* b = BlenderButton.Get()) b->SetEnabled(false);
    if (auto* a = animBlender.Get()) a->Play("BlenderOn");
    meal::StopHint();
    co_await rt::WaitForSeconds(4.0);
    ++phase;
    CompletedAction();
    meal::ShowItemSound();
    if (auto* d = animDish.Get()) d->Play("showDish");
    if (auto* jug = BlenderTopPart.Get())
        jug->SetEnabled(true);
    else
        SkipTo("PourMash");
    if (auto* a = animBlender.Get()) a->SetEnabled(false);
    ShowTut();
}

rt::Routine Minigame5A::PourMash() {
    rt::GameObject* mash = DishFood.Get() ? DishFood->gameObject() : nullptr;
    co_await meal::SlideIntoDish(rt::Handle<rt::GameObject>(mash), DishFoodEndPos);
    ++phase;
    CompletedAction();
    co_await rt::WaitForSeconds(1.5);
    if (auto* jug = BlenderTopPart.Get()) jug->SetEnabled(false);
    for (auto& chop : FruitChops)
        if (auto* c = chop.Get()) c->SetEnabled(false);
    // Blend left this animator switched off, so it has to be on again before it can play. The
    // delayed Destroy leaves two seconds for the exit.
    if (auto* a = animBlender.Get()) {
        a->SetEnabled(true);
        a->Play("hideBlender");
        meal::ShowItemSound();
        rt::E().Destroy(a->gameObject(), 2.0);
    } else {
        meal::ShowItemSound();
    }
    co_await rt::WaitForSeconds(0.9);
    if (!animSpoon.Get()) {
        SkipTo("FeedBaby");
        co_return;
    }
    co_await meal::ShowSpoon(animSpoon, true);
    ShowTut();
}

rt::Routine Minigame5A::FeedBaby() {
    if (auto* baby = babyC.Get()) baby->BabyIdle();
    ++phase;
    CompletedAction();
    meal::HideSpoon(animSpoon.Get());
    if (!cgTissue.Get()) {
        SkipTo("CleanBaby");
        co_return;
    }
    co_await meal::TissueIn(cgTissue);
    // The gate narrows only once the tissue has finished coming in.
    DragItem::OneItemEnabledNo = 4;  // only the tissue
    ShowTut();
}

rt::Routine Minigame5A::CleanBaby() {
    meal::StopHint();
    ++phase;
    CompletedAction();
    co_await meal::TissueOut(cgTissue);
}

}  // namespace nursery
