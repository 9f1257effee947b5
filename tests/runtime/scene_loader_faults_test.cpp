// Damaged scene and prefab files (tests/runtime/fixtures/loader): whatever the JSON reader or a
// field meets (a number out of range, a wrong kind of value, a missing member, a syntax error,
// objects nested past the limit) the file is refused with one line naming the file, the object
// and the field, the scene counts as not loadable, and nothing is thrown past the loader.
#include <gtest/gtest.h>

#include <string>

#include "runtime/core/Assets.h"
#include "runtime/core/Log.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/core/Utf8.h"
#include "tests/runtime/TestScripts.h"

namespace {

// Joined at compile time, so NURSERY_SOURCE_ASSETS has to be a string literal. The path climbs out
// of that folder to its sibling tests, and moving either one breaks it.
const char* kFixtures = NURSERY_SOURCE_ASSETS "/../tests/runtime/fixtures/loader";

class SceneLoaderFaults : public tst::EngineTest {
  protected:
    // Roots are shared by the whole process, so the old ones are saved here and put back in
    // TearDown. Setting them after the base SetUp makes the fixtures folder the only root while a
    // test runs.
    void SetUp() override {
        EngineTest::SetUp();
        old_ = rt::Assets::Roots();
        rt::Assets::SetRoots({kFixtures});
    }
    void TearDown() override {
        rt::Assets::SetRoots(old_);
        EngineTest::TearDown();
    }
    std::vector<std::filesystem::path> old_;
};

// Each case goes through two doors, SceneLoadable with its log captured and LoadSceneFile with a
// report, and both must give the same text. The mentions are plain substrings, all required in the
// one line. A fault inside a prefab must name the prefab file and also the scene and object that
// use it. 1e400 is too large even for a double, while 1e+39 fits a double but not a float, whose
// largest value is about 3.4e38.
TEST_F(SceneLoaderFaults, EveryFaultIsOneLineNamingFileObjectAndField) {
    struct Case {
        const char* scene;
        std::vector<const char*> mentions;
    } cases[] = {
        {"PositionOutOfRange",
         {"scenes/PositionOutOfRange.json", "line 3", "Room/Duck", "position[0]", "1e400"}},
        {"StretchNotTrueOrFalse", {"scenes/StretchNotTrueOrFalse.json", "Canvas/Panel", "stretch"}},
        {"RotationBeyondFloat", {"RotationBeyondFloat.json", "Room", "rotation", "1e+39"}},
        {"IntFieldOutOfRange", {"IntFieldOutOfRange.json", "Crib", "RefHolder.count"}},
        {"IntFieldHugeFloat", {"IntFieldHugeFloat.json", "Crib", "RefHolder.count"}},
        {"ColorBeyondFloat", {"ColorBeyondFloat.json", "Canvas/Sky", "Image.color"}},
        {"BindingWithoutMethod", {"BindingWithoutMethod.json", "Canvas/Play", "Button.onClick"}},
        {"SetNotAnObject", {"SetNotAnObject.json", "Room", "\"set\""}},
        {"SetTargetNotAnObject", {"SetTargetNotAnObject.json", "Room", "\".\""}},
        {"ComponentValuesNotAnObject", {"ComponentValuesNotAnObject.json", "Crib", "RefHolder"}},
        {"SyntaxError", {"scenes/SyntaxError.json", "line 3", "Room", "not valid JSON"}},
        {"PrefabOutOfRange",
         {"prefabs/BrokenToy.json", "line 2", "BrokenToy/Wheel", "scale[1]", "1e400",
          "scenes/PrefabOutOfRange.json", "Room/Toy"}},
        {"PrefabWrongType", {"prefabs/WrongToy.json", "WrongToy/Wheel", "active"}},
        {"TextNotUtf8", {"TextNotUtf8.json", "line 1", "Crib", "components[0].count", "UTF-8"}},
    };
    for (const Case& c : cases) {
        rt::LogCapture cap;
        EXPECT_FALSE(rt::SceneLoadable(c.scene)) << c.scene;
        // Fatal, because lines[0] is read next; a failure here also ends the cases that follow.
        ASSERT_EQ(cap.lines.size(), 1u) << c.scene << ": " << ::testing::PrintToString(cap.lines);
        const std::string& line = cap.lines[0];
        for (const char* m : c.mentions)
            EXPECT_NE(line.find(m), std::string::npos)
                << c.scene << ": \"" << line << "\" lacks " << m;
        // A line break inside the message would still count as one entry in the capture, so the
        // size check alone can't catch it.
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_TRUE(rt::IsValidUtf8(line)) << line;
        // the loader itself says the same, and builds nothing
        rt::LoadReport report;
        EXPECT_EQ(rt::LoadSceneFile(c.scene, report), nullptr) << c.scene;
        // The capture is still listening, so this also fails if LoadSceneFile logs a line that it
        // does not put in its report.
        EXPECT_EQ(report.errors, cap.lines) << c.scene;
    }
}

TEST_F(SceneLoaderFaults, DeepNestingIsRefusedAtTheLimit) {
    // objects nested n deep: "Level0" at the top
    auto nested = [](int n, bool prefab) {
        std::string open = "{\"name\": \"Level0\"", close = "}";
        for (int i = 1; i < n; ++i) {
            open += ", \"children\": [{\"name\": \"Level" + std::to_string(i) + "\"";
            close += "]}";
        }
        std::string objects = open + close;
        return prefab ? objects : "{\"objects\": [" + objects + "]}";
    };
    // past the objects' limit the object is named; a file nested far deeper is refused before
    // it is parsed into a tree (a copy of that would recurse 40000 times)
    struct Case {
        int depth;
        bool loads;
        const char* line;
    } cases[] = {
        {64, true, ""},
        {65, false, "scenes/Deep.json: Level0/Level1/Level2/.../Level64: objects nest deeper "
                    "than 64 levels"},
        {20000, false, "scenes/Deep.json: not loaded: arrays and objects nest deeper than 256"},
    };
    for (const Case& c : cases) {
        rt::LoadReport report;
        auto scene = rt::BuildScene("Deep", nested(c.depth, false), "scenes/Deep.json", report);
        EXPECT_EQ(scene != nullptr, c.loads) << c.depth;
        if (c.loads) continue;
        ASSERT_EQ(report.errors.size(), 1u) << c.depth;
        EXPECT_NE(report.errors[0].find(c.line), std::string::npos) << report.errors[0];
    }
    // a prefab file is held to the same limit
    tst::TempAssets assets;
    for (int depth : {65, 20000}) {
        assets.Write("prefabs/Tower.json", nested(depth, true));
        assets.Write("scenes/Tower.json", R"({"objects": [{"name": "Room", "prefab": "Tower"}]})");
        rt::LogCapture cap;
        EXPECT_FALSE(rt::SceneLoadable("Tower"));
        ASSERT_EQ(cap.lines.size(), 1u) << ::testing::PrintToString(cap.lines);
        EXPECT_NE(cap.lines[0].find(depth == 65 ? "prefabs/Tower.json: Level0/Level1/Level2/.../Level64"
                                                : "prefabs/Tower.json: not loaded: arrays and "
                                                  "objects nest deeper"),
                  std::string::npos)
            << cap.lines[0];
    }
}

}  // namespace

// A piece the scene marks optional (a decoration, the blocker) whose prefab file is garbage,
// refused by the loader or missing is left out with one line naming the prefab file, and the
// scene loads without it; what was built for it goes with it (its own references are never
// resolved). A piece not marked optional still refuses the scene.
TEST_F(SceneLoaderFaults, AnOptionalPieceWithADamagedPrefabIsLeftOutOfTheScene) {
    tst::TempAssets assets;
    assets.Write("prefabs/Garbage.json", "garbage{\x01");
    assets.Write("prefabs/Faulty.json",
                 R"({"name": "Faulty", "components": [{"type": "RefHolder", "inner": "Inner",
                     "count": "many"}], "children": [{"name": "Inner"}]})");
    assets.Write("prefabs/Good.json", R"({"name": "Good"})");
    auto scene = [](const std::string& prefab, const std::string& optional) {
        return R"({"objects": [{"name": "Room", "children": [{"name": "Piece", "prefab": ")" +
               prefab + "\"" + optional + R"(}, {"name": "Good", "prefab": "Good"},
                 {"name": "Holder", "components": [{"type": "RefHolder", "outer": "Room/Piece"}]}]}]})";
    };
    const struct {
        const char* prefab;
        const char* optional;
        bool loads;
        const char* line;  // the one line
    } cases[] = {
        {"Garbage", R"(, "optional": true)", true, "prefabs/Garbage.json: line 1: not valid JSON"},
        {"Faulty", R"(, "optional": true)", true, "prefabs/Faulty.json: Faulty: RefHolder.count"},
        {"Missing", R"(, "optional": true)", true, "missing prefab \"Missing\""},
        {"Garbage", "", false, "prefabs/Garbage.json: line 1: not valid JSON"},
        {"Faulty", R"(, "optional": false)", false, "prefabs/Faulty.json: Faulty: RefHolder.count"},
        {"Good", R"(, "optional": "yes")", false, "\"optional\" must be true or false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.prefab) + c.optional);
        rt::LoadReport report;
        auto s = rt::BuildScene("Rooms", scene(c.prefab, c.optional), "scenes/Rooms.json", report);
        ASSERT_EQ(s != nullptr, c.loads) << ::testing::PrintToString(report.errors);
        EXPECT_EQ(report.errors.empty(), c.loads) << ::testing::PrintToString(report.errors);
        const auto& said = c.loads ? report.warnings : report.errors;
        ASSERT_FALSE(said.empty());
        EXPECT_NE(said[0].find(c.line), std::string::npos) << said[0];
        if (!c.loads) continue;
        EXPECT_NE(said[0].find("scenes/Rooms.json: Room/Piece is left out of the scene"),
                  std::string::npos)
            << said[0];
        EXPECT_EQ(s->FindPath("Room/Piece"), nullptr);
        EXPECT_NE(s->FindPath("Room/Good"), nullptr);
        ASSERT_NE(s->FindPath("Room/Holder"), nullptr);
        // the reference to the piece is a missing reference like any other
        ASSERT_EQ(said.size(), 2u) << ::testing::PrintToString(said);
        EXPECT_NE(said[1].find("Room/Piece"), std::string::npos) << said[1];
    }
}
