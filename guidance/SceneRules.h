// What the shared tools do differently in each minigame scene, one row a scene (beside the
// tutorial's table of hints in guidance/Tutorial.cpp): whose turn it is (the dirty pieces of
// the dressing minigame, the care's right-hand tools, the dressing's top-menu categories), what
// a top-menu item put on its target tells the controller, and the small looks and sounds that
// belong to one scene. The tools read their row by the active scene's name; a scene without a
// row has no turns and no messages from a placed top-menu item.
//
// The rows are filled where the minigames are (minigames/SceneRules.cpp): a row's `count` reads
// the scene's controller's count of care actions, so the tools need not know the controllers.
#pragma once
#include <string>

namespace nursery {

// What a top-menu item tells the controller once it is put on a target.
enum class Placed {
    Nothing,             // no message
    CountsOnItsTurn,     // "CompletedAction" when the count is its category (activeMenu) + 1
    CountsFirstOnly,     // "CompletedAction" when the count is 1 (the first fresh item)
    GiveToy,             // NextPhase "GiveToy"
    GiveToyOrPacifier,   // NextPhase "GivePacifier" on the target "Cucla", else "GiveToy"
};

struct SceneRules {
    int (*count)() = nullptr;  // the scene's count of care actions; nullptr: no turns
    bool piecesInTurn = false;      // a dirty piece acts while its DirtyItemNo is the count
    bool toolsInTurn = false;       // a right-menu tool acts while its itemPhaseNo is the count
    int toolKeepsHintAt = -1;       // a right-menu tool lifted at this count does not pause the hint
    bool categoriesInTurn = false;  // top-menu category k opens once the count is k + 1
    Placed placed = Placed::Nothing;
    bool clickWhenPlaced = false;   // the click sound once a top-menu item is on its target
    bool splashWhenPlaced = false;  // the splash (0.2 s later) when a top-menu item is accepted
    int flowerFadesAfterPiece = kNoPiece;  // the dirty piece whose return fades the flower out
    bool tapsStopHint = false;  // the one-shot taps (cream, curtains, lamp) stop the hint

    static constexpr int kNoPiece = -1, kAnyPiece = -2;
    int Count() const { return count ? count() : 0; }
    bool FlowerFadesAfter(int piece) const {
        return flowerFadesAfterPiece == kAnyPiece || flowerFadesAfterPiece == piece;
    }
};

// The row of `scene`; an empty row for a scene without one.
const SceneRules& RulesOf(const std::string& scene);
// The row of the active scene.
const SceneRules& SceneRulesNow();

}  // namespace nursery
