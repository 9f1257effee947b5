// Whether a scene can be opened before the game leaves for it: a good file yes, a missing one no
// (silently: the caller says what it does instead), a damaged one no with its problem logged once,
// naming the file.
#include <gtest/gtest.h>

#include "runtime/core/Log.h"
#include "runtime/core/SceneLoader.h"
#include "tests/runtime/TestScripts.h"

namespace {

class SceneLoadable : public tst::EngineTest {};

TEST_F(SceneLoadable, GoodMissingAndDamagedScenes) {
    tst::TempAssets assets;
    assets.Write("scenes/Playroom.json", R"({"objects": [{"name": "Shelf"}]})");
    assets.Write("scenes/Torn.json",
                 R"({"objects": [{"name": "Shelf", "components": [{"type": "NoSuchThing"}]}]})");
    struct Case {
        const char* scene;
        bool loadable;
        int logLines;
    } cases[] = {{"Playroom", true, 0}, {"Minigame 99", false, 0}, {"Torn", false, 1}};
    for (auto& c : cases) {
        rt::LogCapture cap;
        EXPECT_EQ(rt::SceneLoadable(c.scene), c.loadable) << c.scene;
        ASSERT_EQ(int(cap.lines.size()), c.logLines)
            << c.scene << ": " << ::testing::PrintToString(cap.lines);
        if (c.logLines) {
            EXPECT_NE(cap.lines[0].find("scenes/Torn.json"), std::string::npos) << cap.lines[0];
            EXPECT_NE(cap.lines[0].find("NoSuchThing"), std::string::npos) << cap.lines[0];
        }
    }
    EXPECT_EQ(rt::E().ActiveScene(), nullptr) << "a trial build never becomes the scene";
}

}  // namespace
