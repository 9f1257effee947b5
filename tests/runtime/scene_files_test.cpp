// Scene files as the loader reads them: a damaged file is refused with one clear line naming the
// file and the field, a good one builds with its references resolved, and no path in a scene,
// resource or asset lookup can leave the assets roots.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "runtime/core/Assets.h"
#include "runtime/core/Log.h"
#include "runtime/core/SceneLoader.h"
#include "tests/runtime/TestScripts.h"

namespace {

// Feeds scene text and files to the loader and checks what comes back: a scene or null, together
// with the errors and warnings gathered in a LoadReport. Text goes straight to BuildScene where
// only parsing and references matter, while LoadSceneFile and the asset lookups run against files
// written to a temporary folder. Built scenes are inspected through the RefHolder component, whose
// fields hold a number and references to other objects. Each load gets a report of its own, so the
// first message in it belongs to that load.
class SceneFiles : public tst::EngineTest {};

// One damaged scene, with the words its error must contain. A misspelt key such as "cuont" is
// expected back as it was written, so the message leads to the very spot in the file.
struct BadFile {
    const char* what;
    const char* text;
    std::vector<const char*> mentions;  // every one must appear in the first error line
};

TEST_F(SceneFiles, DamagedFilesAreRefusedWithFileAndField) {
    const BadFile cases[] = {
        {"bad JSON", R"({"objects": [ {"name": "A", } ]})", {"Broken.json"}},
        {"no objects list", R"({"things": []})", {"Broken.json", "objects"}},
        {"unknown component type",
         R"({"objects": [{"name": "Crib", "components": [{"type": "NoSuchThing"}]}]})",
         {"Broken.json", "Crib", "NoSuchThing"}},
        {"unknown field",
         R"({"objects": [{"name": "Crib", "components": [{"type": "RefHolder", "cuont": 3}]}]})",
         {"Broken.json", "Crib", "RefHolder", "cuont"}},
        {"wrong value kind",
         R"({"objects": [{"name": "Crib", "components": [{"type": "RefHolder", "count": "three"}]}]})",
         {"Broken.json", "Crib", "count", "int"}},
        {"wrong kind in a list",
         R"({"objects": [{"name": "Crib", "components": [{"type": "RefHolder", "list": 5}]}]})",
         {"Broken.json", "Crib", "list"}},
        {"missing name",
         R"({"objects": [{"name": "Room", "children": [{"active": true}]}]})",
         {"Broken.json", "name", "Room"}},
        {"unknown object key",
         R"({"objects": [{"name": "Room", "positoin": [0, 0]}]})",
         {"Broken.json", "Room", "positoin"}},
        {"bad position",
         R"({"objects": [{"name": "Room", "position": "left"}]})",
         {"Broken.json", "Room", "position"}},
        {"component without type",
         R"({"objects": [{"name": "Room", "components": [{"count": 1}]}]})",
         {"Broken.json", "Room", "type"}},
    };
    // No file is written for these: BuildScene gets the text directly and "scenes/Broken.json"
    // only as the name to report. A nameless child can't be named itself, so that row expects its
    // parent, Room, in the message.
    for (const BadFile& c : cases) {
        rt::LoadReport report;
        auto scene = rt::BuildScene("Broken", c.text, "scenes/Broken.json", report);
        // One bad field refuses the whole scene; no partly built one is returned.
        EXPECT_EQ(scene, nullptr) << c.what;
        // Must stop the test when it fails, since front() on an empty list is undefined.
        ASSERT_FALSE(report.errors.empty()) << c.what;
        // Only the first error is searched, so file, object and field have to stand together in
        // one message and not be spread over several.
        for (const char* m : c.mentions)
            EXPECT_NE(report.errors.front().find(m), std::string::npos)
                << c.what << ": \"" << report.errors.front() << "\" does not name " << m;
        EXPECT_EQ(report.errors.front().find('\n'), std::string::npos) << c.what;
    }
}

TEST_F(SceneFiles, LoadSceneFileReadsFromTheAssetsRoot) {
    tst::TempAssets assets;
    assets.Write("scenes/Nursery.json", R"({"objects": [
        {"name": "Shelf", "children": [{"name": "Duck"}]},
        {"name": "Holder", "components": [{"type": "RefHolder", "inner": "Shelf/Duck",
                                           "outer": "Nowhere/Gone", "count": 3}]}]})");
    // Valid JSON, but the name is a number, so the refusal comes from the check of the field and
    // not from the parser.
    assets.Write("scenes/Broken.json", R"({"objects": [{"name": 4}]})");

    rt::LoadReport good;
    auto scene = rt::LoadSceneFile("Nursery", good);
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(good.errors.empty());
    auto* holder = scene->FindPath("Holder")->GetComponent<tst::RefHolder>();
    EXPECT_EQ(holder->count, 3);
    // "Shelf/Duck" is written as a path from the scene's root, not from Holder, and resolves to
    // the same object FindPath returns.
    EXPECT_EQ(holder->inner.Get(), scene->FindPath("Shelf/Duck"));
    // a reference to a missing object is tolerated, reported as a warning naming it
    EXPECT_FALSE(holder->outer);
    ASSERT_FALSE(good.warnings.empty());
    EXPECT_NE(good.warnings.front().find("Nowhere/Gone"), std::string::npos)
        << good.warnings.front();
    EXPECT_NE(good.warnings.front().find("scenes/Nursery.json"), std::string::npos);

    rt::LoadReport bad;
    EXPECT_EQ(rt::LoadSceneFile("Broken", bad), nullptr);
    ASSERT_FALSE(bad.errors.empty());
    EXPECT_NE(bad.errors.front().find("scenes/Broken.json"), std::string::npos)
        << bad.errors.front();

    rt::LoadReport missing;
    EXPECT_EQ(rt::LoadSceneFile("NoSuchScene", missing), nullptr);
    // A file that isn't there gives exactly one error, with the scene's name in it.
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_NE(missing.errors.front().find("NoSuchScene"), std::string::npos);
}

// A reference finds what Scene::FindPath finds for its path: the first root or child of a name,
// nothing behind a later one of the same name, odd spellings as the path walk reads them.
TEST_F(SceneFiles, AReferenceFindsWhatItsPathFinds) {
    // The checks after the loop use positions 0 and 1 of this list, so new paths belong at the
    // end.
    const std::vector<std::string> paths = {
        "Shelf/Duck", "Shelf/Bear", "Shelf/Duck/Bill", "Shelf//Duck", "Shelf/Duck/",
        "Shelf",      "Shelf/a/b",  "Shelf/Nest/Egg",  "Nowhere",     "Shelf/Nest/Duck"};
    // The paths are spliced into the scene text as a JSON array, so the references to resolve and
    // the paths to compare come from the same list.
    nlohmann::json list = paths;
    rt::LoadReport report;
    auto scene = rt::BuildScene("Refs",
                                R"({"objects": [
        {"name": "Shelf", "children": [
           {"name": "Duck", "children": [{"name": "Bill"}]},
           {"name": "Duck", "children": [{"name": "Tail"}]},
           {"name": "a/b"},
           {"name": "Nest", "children": [{"name": "Egg"}, {"name": "Duck"}]}]},
        {"name": "Shelf", "children": [{"name": "Bear"}]},
        {"name": "Holder", "components": [{"type": "RefHolder", "list": )" +
                                    list.dump() + "}]}]}",
                                "refs.json", report);
    ASSERT_NE(scene, nullptr) << (report.errors.empty() ? "" : report.errors.front());
    auto* holder = scene->FindPath("Holder")->GetComponent<tst::RefHolder>();
    ASSERT_EQ(holder->list.size(), paths.size());
    // FindPath sets the expected answer, null included: "Nowhere" must give null on both sides,
    // and doubled or trailing slashes whatever the walk makes of them.
    for (size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(holder->list[i].Get(), scene->FindPath(paths[i])) << paths[i];
    // The loop would also pass if both sides found nothing at all, so one path is required to find
    // an object and one to find none. Bear sits only under the second Shelf; the search settles on
    // the first and does not go back.
    EXPECT_NE(holder->list[0].Get(), nullptr);
    EXPECT_EQ(holder->list[1].Get(), nullptr) << "behind the second Shelf";
}

TEST_F(SceneFiles, PathsCannotEscapeTheAssetsRoots) {
    tst::TempAssets assets;
    assets.Write("root/resources/My/lang.txt", "hello");
    assets.Write("secret.txt", "outside");
    assets.Write("root/scenes/Ok.json", R"({"objects": []})");
    // The root is one folder below the temporary one, which puts secret.txt right beside it: a
    // real file that a path climbing out could reach.
    rt::Assets::SetRoots({assets.Dir() / "root"});

    // Shows that lookups work from this root, with ".txt" added to the name, so the refusals below
    // aren't just a wrong root.
    ASSERT_EQ(rt::Resources::LoadText("My/lang").value_or(""), "hello");
    ASSERT_TRUE(std::ifstream(assets.Dir() / "secret.txt").good());
    // From root/resources, "../../secret" climbs to the temporary folder and with ".txt" added
    // would name secret.txt. "My/../../../secret" gets there after first stepping into a real
    // folder. The others try an absolute path and backslashes.
    const char* escapes[] = {"../../secret", "My/../../../secret", "/etc/hostname",
                             "..\\..\\secret", "My/../../../secret.txt"};
    for (const char* e : escapes) {
        EXPECT_FALSE(rt::Resources::LoadText(e).has_value()) << e;
        // ReadText is given the full file name, so here it is the last entry, with its ".txt",
        // that leads exactly to secret.txt.
        EXPECT_FALSE(rt::Assets::ReadText(std::string("resources/") + e).has_value()) << e;
    }
    EXPECT_FALSE(rt::Assets::ReadText("../secret.txt").has_value());
    EXPECT_FALSE(rt::Assets::Find("/etc/passwd").has_value());
    rt::LoadReport report;
    EXPECT_EQ(rt::LoadSceneFile("../secret", report), nullptr);
    // An ordinary name still loads from the same root, and a scene with an empty object list
    // counts as a scene, not as null.
    rt::LoadReport ok;
    EXPECT_NE(rt::LoadSceneFile("Ok", ok), nullptr);
}

}  // namespace
