// Controller of "Minigame 6", toys on shelves: deals three toy kinds to the shelves and the
// nine loose toys to random start places, shows the first hint (toy 5 to a free slot of shelf
// 2), and counts one action per toy put away; the ninth finishes the minigame. No baby here.
// Counting, the completion, Home and Next are the shared ones (MinigameContract.h); the
// opening is its own, and leaving writes no log lines.
#pragma once
#include <vector>

#include "guidance/ProgressBar.h"
#include "minigames/MinigameContract.h"
#include "runtime/components/ParticleSystem.h"
#include "runtime/core/Script.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Image.h"

namespace nursery {

class Minigame6 : public rt::Script {
  public:
    static constexpr int kTotalActions = 9;  // one per loose toy

    rt::Handle<ProgressBar> progressBar;
    static int CompletedActionNo;  // toys put away in this visit
    rt::Handle<rt::GameObject> ButtonNext;
    rt::Handle<rt::GameObject> ButtonHome;
    std::vector<rt::Handle<rt::Image>> toysShelf;  // display toy of shelf 1..3 (parents move)
    std::vector<rt::Handle<rt::Image>> toys;       // the nine loose toys (parents carry MoveToy)
    std::vector<rt::SpriteRef> toysSprites;        // pictures to deal from, at least three
    std::vector<rt::Handle<rt::GameObject>> StartPositions;  // start places, >= toys
    std::vector<rt::Handle<rt::GameObject>> Shelf1Positions;
    std::vector<rt::Handle<rt::GameObject>> Shelf2Positions;
    std::vector<rt::Handle<rt::GameObject>> Shelf3Positions;
    rt::Handle<rt::ParticleSystem> psLevelCompleted;

    void Awake() override { contract.Awake(); }
    void Start() override;

    rt::Routine StartSeq();  // the opening: deal, open the curtain, first hint
    void NextPhase();        // a toy settled in a slot of its shelf
    void CompletedAction() { contract.CompletedAction(); }
    rt::Routine LevelCompleted() { return contract.LevelCompleted(); }
    void ButtonHomeClicked() { contract.Home(); }
    void ButtonNextClicked() { contract.Next(); }

    int ToyImgA() const { return toyImgA; }
    int ToyImgB() const { return toyImgB; }
    int ToyImgC() const { return toyImgC; }

    static void Reflect(rt::ClassBuilder<Minigame6>& b) {
        MinigameContract<Minigame6>::Reflect(b);
        b.Field("toysShelf", &Minigame6::toysShelf)
            .Field("toys", &Minigame6::toys)
            .Field("toysSprites", &Minigame6::toysSprites)
            .Field("StartPositions", &Minigame6::StartPositions)
            .Field("Shelf1Positions", &Minigame6::Shelf1Positions)
            .Field("Shelf2Positions", &Minigame6::Shelf2Positions)
            .Field("Shelf3Positions", &Minigame6::Shelf3Positions)
            .Method("StartSeq", &Minigame6::StartSeq)
            .Method("NextPhase", &Minigame6::NextPhase);
    }

  private:
    void DealKinds();
    const std::vector<rt::Handle<rt::GameObject>>& Shelf(int shelf) const;  // 1..3
    int toyImgA = 0, toyImgB = 1, toyImgC = 2;  // toysSprites index of shelf 1, 2, 3
    MinigameContract<Minigame6> contract{*this, {.logLeaving = false}};
};

}  // namespace nursery
