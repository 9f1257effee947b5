/*
 * Maps a scene's name to its play rules, where a row names just the settings it gives explicitly.
 * Callers ask for a named scene or the active one, and a name without a row gets one shared
 * default object. The count entries are functions, so each call reads the controller's static
 * counter as it stands then.
 */
#include "guidance/SceneRules.h"

#include <map>

#include "minigames/MiniGame1.h"
#include "minigames/Minigame4.h"
#include "runtime/core/Engine.h"

namespace nursery {

namespace {
const std::map<std::string, SceneRules>& Rows() {
    static const std::map<std::string, SceneRules> rows = {
        {"Minigame 1",
         {.count = [] { return MiniGame1::CompletedActionNo; },
          .piecesInTurn = true,
          .categoriesInTurn = true,
          .placed = Placed::CountsOnItsTurn,
          .clickWhenPlaced = true,
          .flowerFadesAfterPiece = 1}},
        {"Minigame 2", {.placed = Placed::GiveToy, .splashWhenPlaced = true}},
        {"Minigame 3", {.placed = Placed::GiveToyOrPacifier, .clickWhenPlaced = true}},
        {"Minigame 4",
         {.count = [] { return Minigame4::CompletedActionNo; },
          .toolsInTurn = true,
          .toolKeepsHintAt = 3,
          .placed = Placed::CountsFirstOnly,
          .clickWhenPlaced = true,
          .flowerFadesAfterPiece = SceneRules::kAnyPiece}},
        {"Minigame 7", {.tapsStopHint = true}},
    };
    return rows;
}
}  // namespace

// The reference points to static storage: it outlives a scene change but still describes the scene
// asked for.
const SceneRules& RulesOf(const std::string& scene) {
    static const SceneRules none;
    auto it = Rows().find(scene);
    return it == Rows().end() ? none : it->second;
}

const SceneRules& SceneRulesNow() { return RulesOf(rt::E().ActiveSceneName()); }

}  // namespace nursery
