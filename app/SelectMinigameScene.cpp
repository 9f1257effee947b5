/*
 * Start runs a routine that first brings GameData up to date for the slot played last, then fills
 * the slots from it and opens the curtain. A tap takes the other direction: GameData turns the
 * slot into a minigame number, SceneNameFor turns that into a scene name, and LevelTransition
 * loads it. Each button handler blocks clicks before it does anything else, so a second tap cannot
 * start another action.
 */
#include "app/SelectMinigameScene.h"

#include "app/BlockClicks.h"
#include "app/GameData.h"
#include "app/LevelTransition.h"
#include "audio/SoundManager.h"

namespace nursery {
RT_REGISTER(SelectMinigameScene);

void SelectMinigameScene::Start() { StartCoroutine(StartSelectMinigame(), "StartSelectMinigame"); }

rt::Routine SelectMinigameScene::StartSelectMinigame() {
    if (auto* b = BlockClicks::Instance.Get()) {
        b->SetBlockAll(true);
        // The 1.1 s outlasts the 1 s wait below, so clicks stay blocked until ShowScene starts a
        // block of its own.
        b->SetBlockAllDelay(1.1f, false);
    }
    // A negative index means that no slot has been played, so nothing is hidden or exchanged.
    lastSelectedBaby = GameData::selectedMinigameIndex;
    if (lastSelectedBaby >= 0) {
        // Cleared first: if the icon or its holder is absent, the game state still advances and
        // only the animation is skipped.
        babyAnim = nullptr;
        if (size_t(lastSelectedBaby) < MinigameIcons.size())
            if (auto* icon = MinigameIcons[size_t(lastSelectedBaby)].Get())
                if (auto* p = icon->gameObject()->Parent())
                    if (auto* holder = p->Parent()) babyAnim = holder->GetComponent<rt::Animator>();
        if (auto* a = babyAnim.Get()) a->Play("defHidden");
        // Both updates must come before the loop below, which reads the slots' minigames and
        // babies from GameData.
        GameData::TestFinishedAndChangeMinigamesQueye();
        if (GameData::bCompletedMinigame) GameData::ChangeBaby();
        Invoke("ShowLastBabyMinigame", 0);
    }
    for (size_t i = 0; i < 3 && i < GameData::activeMinigames.size(); ++i) {
        int m = GameData::activeMinigames[i];
        // Indexed like activeMinigames, so babiesMG needs an entry for each offered minigame.
        int b = GameData::babiesMG[i];
        if (i < MinigameIcons.size())
            if (auto* icon = MinigameIcons[i].Get())
                if (m >= 0 && size_t(m) < spritesMinigames.size())
                    icon->sprite = spritesMinigames[size_t(m)];
        if (i < babies.size())
            if (auto* baby = babies[i].Get()) baby->SelectMinigame_SetBaby(b, m);
    }
    co_await rt::WaitForSeconds(1);
    if (auto* lt = LevelTransition::Instance.Get()) lt->ShowScene();
}

void SelectMinigameScene::ShowLastBabyMinigame() {
    if (auto* a = babyAnim.Get()) a->Play("showNew");
}

// Numbers count from 0 and names from 1, so 0 gives "Minigame 1". For 4 the call also flips the
// stored variant: with 1 it returns "Minigame 5B" and stores 2, and the next call returns
// "Minigame 5A". Call it once per opening, not just to look up a name.
std::string SelectMinigameScene::SceneNameFor(int n) {
    std::string name = "Minigame " + std::to_string(n + 1);
    if (n == 4) {
        if (GameData::mgFeedingBabyVariant == 1) {
            GameData::mgFeedingBabyVariant = 2;
            name += "B";
        } else {
            GameData::mgFeedingBabyVariant = 1;
            name += "A";
        }
    }
    return name;
}

// Drops the babies' pending Invoke calls, so that none fires while the scene is closing.
void SelectMinigameScene::CancelBabies() {
    for (auto& h : babies)
        if (auto* b = h.Get()) b->CancelInvoke();
}

void SelectMinigameScene::ButtonBabyClicked(int babyNo) {
    if (auto* b = BlockClicks::Instance.Get()) b->SetBlockAll(true);
    int n = GameData::SelectMinigame(babyNo);
    // Cleared before leaving, so an earlier completion does not count for the minigame now opened.
    GameData::bCompletedMinigame = false;
    std::string scene = SceneNameFor(n);
    CancelBabies();
    if (auto* lt = LevelTransition::Instance.Get()) lt->HideSceneAndLoadNext(scene);
    if (auto* sm = SoundManager::Instance()) sm->Play_ButtonClick();
}

void SelectMinigameScene::ButtonHomeClicked() {
    if (auto* b = BlockClicks::Instance.Get()) b->SetBlockAll(true);
    CancelBabies();
    if (auto* lt = LevelTransition::Instance.Get()) lt->HideSceneAndLoadNext("HomeScene");
    if (auto* sm = SoundManager::Instance()) sm->Play_ButtonClick();
}

void SelectMinigameScene::ButtonMoreGamesClicked() {
    if (auto* b = BlockClicks::Instance.Get()) b->SetBlockAll(true);
    if (auto* m = menuManager.Get()) m->ShowPopUpMenu(PupUpMoreGames.Get());
    if (auto* sm = SoundManager::Instance()) sm->Play_ButtonClick();
}

}  // namespace nursery
