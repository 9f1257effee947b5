// The selection scene (on its main camera): three babies, each standing for one offered
// minigame; tapping one opens it. Coming back from a minigame, the played slot hides and shows
// again, with the next waiting minigame and the spare baby if it was finished.
#pragma once
#include <string>
#include <vector>

#include "baby/BabyController.h"
#include "popups/MenuManager.h"
#include "runtime/components/Animator.h"
#include "runtime/core/Script.h"
#include "runtime/ui/Image.h"

namespace nursery {

class SelectMinigameScene : public rt::Script {
  public:
    rt::Handle<MenuManager> menuManager;
    rt::Handle<rt::GameObject> PupUpMoreGames;
    std::vector<rt::Handle<BabyController>> babies;    // slots 0..2
    std::vector<rt::Handle<rt::Image>> MinigameIcons;  // slots 0..2; parent's parent is the holder
    std::vector<rt::SpriteRef> spritesMinigames;       // icon per minigame number 0..7
    int lastSelectedBaby = -1;
    rt::Handle<rt::Animator> babyAnim;

    void Start() override;
    rt::Routine StartSelectMinigame();
    void ShowLastBabyMinigame();
    void ButtonBabyClicked(int babyNo);
    void ButtonHomeClicked();
    void ButtonMoreGamesClicked();

    // The scene of minigame number n ("Minigame 5A"/"5B" alternate for number 4).
    static std::string SceneNameFor(int n);

    static void Reflect(rt::ClassBuilder<SelectMinigameScene>& b) {
        b.Field("menuManager", &SelectMinigameScene::menuManager)
            .Field("PupUpMoreGames", &SelectMinigameScene::PupUpMoreGames)
            .Field("babies", &SelectMinigameScene::babies)
            .Field("MinigameIcons", &SelectMinigameScene::MinigameIcons)
            .Field("spritesMinigames", &SelectMinigameScene::spritesMinigames)
            .Field("lastSelectedBaby", &SelectMinigameScene::lastSelectedBaby)
            .Field("babyAnim", &SelectMinigameScene::babyAnim)
            .Method("StartSelectMinigame", &SelectMinigameScene::StartSelectMinigame)
            .Method("ShowLastBabyMinigame", &SelectMinigameScene::ShowLastBabyMinigame)
            .Method("ButtonBabyClicked", &SelectMinigameScene::ButtonBabyClicked)
            .Method("ButtonHomeClicked", &SelectMinigameScene::ButtonHomeClicked)
            .Method("ButtonMoreGamesClicked", &SelectMinigameScene::ButtonMoreGamesClicked);
    }

  private:
    void CancelBabies();
};

}  // namespace nursery
