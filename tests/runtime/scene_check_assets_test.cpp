// The asset check over the game's real assets: every scene, prefab, picture, sound, animation
// controller and state that the files or the scripts name must be there. Any problem it finds
// is printed here, one line each, so a broken asset fails the test run.
#include <gtest/gtest.h>

#include "runtime/core/Assets.h"
#include "runtime/core/SceneLoader.h"
#include "tests/runtime/TestScripts.h"

namespace {

class AssetCheck : public tst::EngineTest {};

TEST_F(AssetCheck, TheGamesAssetsHaveNoProblems) {
    rt::Assets::SetRoots(rt::Assets::FindRoots());
    std::vector<std::string> problems = rt::CheckAllAssets();
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

TEST_F(AssetCheck, ItNamesWhatIsMissing) {
    tst::TempAssets assets;
    assets.Write("scenes/Nursery.json", R"({"objects": [
        {"name": "Crib", "components": [{"type": "Image", "sprite": "Nowhere/crib"},
                                         {"type": "AudioSource", "clip": "sounds/NoSuchLullaby"},
                                         {"type": "Animator", "controller": "no_such_controller"}]}]})");
    std::vector<std::string> problems = rt::CheckAllAssets();
    auto mentions = [&](const std::string& what) {
        for (auto& p : problems)
            if (p.find(what) != std::string::npos && p.find("Nursery") != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(mentions("Nowhere/crib")) << ::testing::PrintToString(problems);
    EXPECT_TRUE(mentions("NoSuchLullaby")) << ::testing::PrintToString(problems);
    bool controller = false;
    for (auto& p : problems) controller |= p.find("no_such_controller") != std::string::npos;
    EXPECT_TRUE(controller) << ::testing::PrintToString(problems);
}

}  // namespace
