// Whether a scene can be opened before the game leaves for it: a good file yes, a missing one no
// (silently: the caller says what it does instead), a damaged one no with its problem logged once,
// naming the file. A scene found loadable is built once: opening it takes the checked build.
#include <gtest/gtest.h>

#include "runtime/core/Log.h"
#include "runtime/core/SceneLoader.h"
#include "tests/runtime/TestScripts.h"

namespace {

// Counts how often the loader makes one.
class BuildCounter : public rt::Script {
  public:
    static inline int made = 0;
    BuildCounter() { ++made; }
    static void Reflect(rt::ClassBuilder<BuildCounter>&) {}
};
inline const bool kBuildCounter = rt::Registry::Register<BuildCounter>("BuildCounter");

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

TEST_F(SceneLoadable, ACheckedSceneIsBuiltOnce) {
    tst::TempAssets assets;
    const char* text = R"({"objects": [{"name": "Crib", "components": [
        {"type": "BuildCounter"}, {"type": "RefHolder", "inner": "Nowhere"}]}]})";
    assets.Write("scenes/Playroom.json", text);
    assets.Write("scenes/Bath.json", text);
    assets.Write("scenes/Garden.json", text);
    rt::E().sceneFactory = [](const std::string& name) {
        rt::LoadReport rep;
        auto s = rt::LoadSceneFile(name, rep);
        // the warnings of the checked build are not lost
        EXPECT_EQ(rep.warnings.size(), 1u) << name;
        return s;
    };
    BuildCounter::made = 0;
    ASSERT_TRUE(rt::SceneLoadable("Playroom"));
    ASSERT_TRUE(rt::SceneLoadable("Playroom"));  // asked again: still the one build
    EXPECT_EQ(BuildCounter::made, 1);
    ASSERT_TRUE(rt::E().LoadSceneNow("Playroom"));
    EXPECT_EQ(BuildCounter::made, 1);
    EXPECT_TRUE(rt::E().Find("Crib")->GetComponent<BuildCounter>()->started == false);
    Frames(1);
    EXPECT_TRUE(rt::E().Find("Crib")->GetComponent<BuildCounter>()->started);
    // taken: a second load builds afresh
    ASSERT_TRUE(rt::E().LoadSceneNow("Playroom"));
    EXPECT_EQ(BuildCounter::made, 2);

    // a file changed after its check is built from the new text
    ASSERT_TRUE(rt::SceneLoadable("Bath"));
    assets.Write("scenes/Bath.json", R"({"objects": [{"name": "Tub", "components": [
        {"type": "BuildCounter"}, {"type": "RefHolder", "inner": "Nowhere"}]}]})");
    ASSERT_TRUE(rt::E().LoadSceneNow("Bath"));
    EXPECT_NE(rt::E().Find("Tub"), nullptr);
    EXPECT_EQ(BuildCounter::made, 4);

    // only the last two checked are kept
    BuildCounter::made = 0;
    for (const char* s : {"Playroom", "Bath", "Garden"}) ASSERT_TRUE(rt::SceneLoadable(s));
    for (const char* s : {"Bath", "Garden", "Playroom"}) ASSERT_TRUE(rt::E().LoadSceneNow(s));
    EXPECT_EQ(BuildCounter::made, 4);
}

}  // namespace
