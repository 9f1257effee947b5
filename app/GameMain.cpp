// The game's entry: the engine's app loop started in "Boot", a minigame scene opened directly
// from the command line as if it had been picked, the game state in --dump files and the
// autoplay players on --autoplay runs.
#include "app/GameMain.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Autoplay.h"
#include "app/GameData.h"
#include "runtime/components/Animator.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/platform/App.h"

namespace nursery {
namespace {

// The minigame number played in a scene ("Minigame 6" -> 5, "Minigame 5A" / "5B" -> 4),
// -1 for a scene that is no minigame.
int MinigameOfScene(const std::string& scene) {
    const std::string prefix = "Minigame ";
    if (scene.rfind(prefix, 0) != 0 || scene.size() == prefix.size()) return -1;
    const char c = scene[prefix.size()];
    if (c < '1' || c > '8') return -1;
    return c - '1';
}

// The start options the game refuses before anything starts (exit code 2).
std::string CheckPickOptions(const rt::AppOptions& opt) {
    if (opt.slot < 0) {
        if (opt.baby >= 0) return "--baby needs --slot (the slot the baby is picked in)";
        return "";
    }
    const int mg = MinigameOfScene(opt.scene);
    if (mg < 0)
        return "--slot picks a minigame: it needs --scene \"Minigame N\" (now \"" + opt.scene +
               "\")";
    if (opt.slot > 2) return "--slot " + std::to_string(opt.slot) + ": a slot is 0, 1 or 2";
    if (opt.baby >= 0 && std::find(GameData::babiesMG.begin(), GameData::babiesMG.end(),
                                   opt.baby) == GameData::babiesMG.end())
        return "--baby " + std::to_string(opt.baby) + ": the babies are 1, 2, 4 and 5";
    return "";
}

// The dress and dirt objects of a baby that can be shown, by their paths below the baby.
const char* const kBabyParts[][2] = {
    {"BabyClothes", "BodyHolder/BabyClothes"},
    {"BabyDiaper", "BodyHolder/BabyDiaper"},
    {"Poop", "BodyHolder/BabyDiaper/Poop"},
    {"Dirt", "BodyHolder/BabyClothes/Dirt"},
    {"Bib", "BodyHolder/Bib"},
    {"RedSpots1", "BodyHolder/HeadHolder/RedSpots1"},
    {"RedSpots2", "BodyHolder/HeadHolder/RedSpots2"},
    {"CleanNose", "BodyHolder/HeadHolder/CleanNose"},
    {"CleanWithTissue", "BodyHolder/HeadHolder/CleanWithTissue"},
};

// A run started in a later scene (--scene) has not passed the splash scene, which holds the
// objects that live for the whole run (sound manager, transitions, back key, native bridge):
// bring them up from their prefab, so Home, Next, sounds and the back key work there too.
void BringUpSharedObjects(const rt::AppOptions& opt) {
    if (opt.scene.empty() || opt.scene == "Boot" || opt.scene == "Splash") return;
    rt::LoadReport rep;
    std::unique_ptr<rt::GameObject> shared = rt::LoadPrefab("Shared", rep);
    for (auto& e : rep.errors) rt::Log(e);
    for (auto& w : rep.warnings) rt::Log(w);
    if (!shared) return;
    rt::GameObject* root = rt::E().PersistentScene().AddRoot(std::move(shared));
    root->Internal_Activate(true);
}

nlohmann::json SelectionBabies() {
    nlohmann::json out = nlohmann::json::array();
    for (int i = 0; i < 3; ++i) {
        rt::GameObject* baby =
            rt::E().Find("Canvas/Slots/Slot" + std::to_string(i) + "/Holder/Baby");
        if (!baby) continue;
        nlohmann::json b;
        b["slot"] = i;
        nlohmann::json shown = nlohmann::json::array();
        for (auto& part : kBabyParts)
            if (rt::GameObject* g = baby->Find(part[1]); g && g->ActiveSelf())
                shown.push_back(part[0]);
        b["shown"] = shown;
        if (auto* a = baby->GetComponent<rt::Animator>()) b["state"] = a->CurrentState();
        out.push_back(b);
    }
    return out;
}

nlohmann::json GameState() {
    nlohmann::json g;
    g["activeMinigames"] = GameData::activeMinigames;
    g["minigamesQueye"] =
        std::vector<int>(GameData::minigamesQueye.begin(), GameData::minigamesQueye.end());
    g["babiesMG"] = GameData::babiesMG;
    g["selectedMinigameIndex"] = GameData::selectedMinigameIndex;
    g["selectedMinigame"] = GameData::selectedMinigame;
    g["bCompletedMinigame"] = GameData::bCompletedMinigame;
    g["mgFeedingBabyVariant"] = GameData::mgFeedingBabyVariant;
    if (rt::E().ActiveSceneName() == "SelectMinigame") g["selectionBabies"] = SelectionBabies();
    return g;
}

}  // namespace

rt::GameHooks Hooks() {
    rt::GameHooks hooks;
    hooks.firstScene = "Boot";
    hooks.leadOnScenes = {"Boot", "Splash"};
    hooks.checkOptions = CheckPickOptions;
    // --channel / --age are read by the native bridge itself (rt::CurrentOptions())
    hooks.configure = [](const rt::AppOptions& opt) {
        BringUpSharedObjects(opt);
        if (opt.slot >= 0) GameData::PickAtStart(opt.slot, MinigameOfScene(opt.scene), opt.baby);
    };
    hooks.dumpState = [] { return GameState(); };
    hooks.autoplayFrame = [] { AutoplayFrame(); };
    return hooks;
}

int RunGame(int argc, char** argv) { return rt::RunApp(argc, argv, Hooks()); }

}  // namespace nursery
