// Controller files and the library cache: each file parsed once per process, a broken file
// logs one line naming the file and the field, and controllers resolve clips by file stem.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/anim/AnimLibrary.h"
#include "runtime/anim/AnimatorState.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Log.h"
#include "tests/runtime/TestScripts.h"

namespace {
namespace fs = std::filesystem;

// Gives each test a folder holding two good clips and no controller. curtain_closed does not loop
// and curtain_open does, a difference the loop checks rely on. Tests add their own controllers and
// broken clips with Write.
class AnimFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = tst::TestFolder("nursery_anim_lib_");
        // Empties the folder before filling it, so files left by an earlier run cannot be picked
        // up by a library opened on it.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Write("curtain_closed.clip.json", R"({"length": 1, "curves": [
            {"property": "position", "keys": [[0, 0, 0]]}]})");
        // A clip without curves is valid; the length is enough. This one loops, so that a state
        // can override it.
        Write("curtain_open.clip.json", R"({"length": 0.5, "loop": true})");
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = (dir_ / name).string();
        // Opening the stream replaces an existing file of that name, which the caching test uses
        // to spoil a controller already loaded. The stream closes at the end of the statement,
        // before a library can read the file.
        std::ofstream(path) << text;
        return path;
    }
    // The folder as a string, for the library constructor and for building the paths expected in
    // log lines.
    std::string Dir() const { return dir_.string(); }
    fs::path dir_;
};

// Has one parameter of each type and three kinds of state: with a clip, with a clip and its own
// loop setting, and with no clip. The default state is the second one, so a loader that simply
// took the first would be caught.
const char* kCurtain = R"({
  "parameters": [{"name": "bClose", "type": "bool", "default": true},
                 {"name": "Happy", "type": "int", "default": 2},
                 {"name": "fSpeed", "type": "float", "default": 0.5},
                 {"name": "tSmile", "type": "trigger"}],
  "default": "Open",
  "states": [{"name": "DefaultClosed", "clip": "curtain_closed", "speed": 2.0},
             {"name": "Open", "clip": "curtain_open", "loop": false},
             {"name": "Empty"}],
  "transitions": [
    {"from": "DefaultClosed", "to": "Open", "conditions": [{"param": "bClose", "mode": "ifnot"}]},
    {"from": "Open", "to": "Empty", "exitTime": 1.0, "duration": 0.1},
    {"from": "any", "to": "DefaultClosed", "conditions": [{"param": "tSmile", "mode": "if"}],
     "duration": 0.1, "fixedDuration": true, "canTransitionToSelf": true}] })";

TEST_F(AnimFolder, ControllerLoadsStatesParametersAndTransitions) {
    Write("curtain.controller.json", kCurtain);
    rt::AnimLibrary lib(Dir());
    // Controllers are asked for by stem; the library adds the folder and ".controller.json".
    rt::AnimResult<rt::AnimController> r = lib.Controller("curtain");
    ASSERT_TRUE(r) << r.error;
    const rt::AnimController& c = *r.value;
    EXPECT_EQ(c.Name(), "curtain");
    ASSERT_EQ(c.States().size(), 3u);
    // Both sides are state indexes, here 1 for Open.
    EXPECT_EQ(c.DefaultState(), c.FindState("Open"));
    EXPECT_FLOAT_EQ(c.States()[0].speed, 2.0f);
    EXPECT_EQ(c.States()[1].clipName, "curtain_open");
    // DefaultClosed sets no loop of its own, so the answer comes from its clip, and curtain_closed
    // does not loop.
    EXPECT_FALSE(c.StateLoops(0, c.StateClip(0).get()));
    // Shows that the clip itself loops, without which the next check would prove nothing about the
    // override.
    EXPECT_TRUE(lib.Clip("curtain_open").value->Loop());
    EXPECT_FALSE(c.StateLoops(1, c.StateClip(1).get()));  // the state overrides the looping clip
    // A state without a clip is legal and gives null, the same answer a state gets when its clip
    // cannot be loaded.
    EXPECT_EQ(c.StateClip(2), nullptr);
    // Compares pointers, not contents: state and library must share one clip object.
    EXPECT_EQ(c.StateClip(0), lib.Clip("curtain_closed").value);  // the cached clip
    EXPECT_TRUE(c.Parameters()[0].defaultBool);
    EXPECT_EQ(c.Parameters()[1].defaultInt, 2);
    EXPECT_FLOAT_EQ(c.Parameters()[2].defaultFloat, 0.5f);
    ASSERT_EQ(c.AnyStateTransitions().size(), 1u);
    // AnyStateTransitions holds indexes into Transitions(), as each state's own transitions list
    // does, so both need this second lookup.
    const rt::AnimTransition& any = c.Transitions()[c.AnyStateTransitions()[0]];
    // A transition from "any" has no source state, and -1 cannot be mistaken for a real index.
    EXPECT_EQ(any.from, -1);
    EXPECT_TRUE(any.fixedDuration);
    EXPECT_TRUE(any.canTransitionToSelf);
    // at(0) throws if the state has no transitions, which fails the test instead of reading past
    // the end.
    const rt::AnimTransition& exit = c.Transitions()[c.States()[1].transitions.at(0)];
    EXPECT_TRUE(exit.hasExitTime);
    EXPECT_FLOAT_EQ(exit.exitTime, 1.0f);
    // An exit time is enough by itself. A transition with neither conditions nor an exit time is
    // refused, as the bad controller cases show.
    EXPECT_TRUE(exit.conditions.empty());
}

TEST_F(AnimFolder, EachFileIsParsedOncePerLibrary) {
    Write(
        "a.controller.json",
        R"({"states": [{"name": "S", "clip": "curtain_closed"}, {"name": "T", "clip": "curtain_open"}]})");
    Write("b.controller.json", R"({"states": [{"name": "S", "clip": "curtain_closed"}]})");
    // The parse count starts at 0 here and goes 2 for the two controllers, 3 with curtain_open and
    // 4 with curtain_closed. Further requests for any of these files must leave it at 4.
    rt::AnimLibrary lib(Dir());
    auto first = lib.Controller("a");
    ASSERT_TRUE(first) << first.error;
    ASSERT_TRUE(lib.Controller("b"));
    EXPECT_EQ(lib.FilesParsed(), 2);  // the clips are read when their states first ask
    // Whichever side is evaluated first reads the file and the other gets the kept clip, so the
    // count rises by one either way.
    EXPECT_EQ(first.value->StateClip(1), lib.Clip("curtain_open").value);
    EXPECT_EQ(lib.FilesParsed(), 3);
    // Two controllers naming the same clip must get the same object, not equal copies.
    EXPECT_EQ(first.value->StateClip(0), lib.Controller("b").value->StateClip(0));
    EXPECT_EQ(lib.FilesParsed(), 4);  // two controllers, two clips; the shared clip only once
    // Changing the file afterwards does not matter: the parsed controller is kept.
    Write("a.controller.json", "broken");
    auto again = lib.Controller("a");
    EXPECT_EQ(again.value, first.value);
    EXPECT_EQ(lib.FilesParsed(), 4);
}

TEST_F(AnimFolder, ForDirectoryGivesOneLibraryPerFolder) {
    rt::AnimLibrary& a = rt::AnimLibrary::ForDirectory(Dir());
    rt::AnimLibrary& b = rt::AnimLibrary::ForDirectory(Dir());
    // Equal addresses mean that all callers using this folder share one cache.
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.Clip("curtain_open").value, b.Clip("curtain_open").value);
}

TEST_F(AnimFolder, BrokenFileLogsOneLineOnceAndNeverCrashes) {
    std::string path = Write("broken.clip.json", R"({"loop": true})");
    rt::AnimLibrary lib(Dir());
    // The capture has to exist before the first request, because the error is logged during that
    // call.
    rt::LogCapture cap;
    EXPECT_FALSE(lib.Clip("broken"));
    // The failure is remembered like a success: the second request fails again without reading or
    // logging.
    EXPECT_FALSE(lib.Clip("broken"));
    EXPECT_EQ(cap.Count(path + ": length: missing"), 1);
    // A file that fails to load counts as parsed, and counts once.
    EXPECT_EQ(lib.FilesParsed(), 1);
}

// A controller loads without its clips; a broken clip says why in its own line, once, when
// its state first asks for it, and the state then plays as an empty one.
TEST_F(AnimFolder, BrokenClipIsReportedWhenItsStateFirstAsks) {
    // A scale key needs two values after its time and this one has a single value, so the error
    // points at curves[0].keys[0].
    std::string clipPath = Write("broken.clip.json", R"({"length": 1, "curves": [
        {"property": "scale", "keys": [[0, 1]]}]})");
    Write(
        "uses_broken.controller.json",
        R"({"states": [{"name": "S", "clip": "broken"}, {"name": "T", "clip": "curtain_open"}]})");
    rt::AnimLibrary lib(Dir());
    rt::LogCapture cap;
    rt::AnimResult<rt::AnimController> r = lib.Controller("uses_broken");
    ASSERT_TRUE(r) << r.error;
    // Loading the controller does not look at the clips it names, so nothing is logged yet.
    EXPECT_TRUE(cap.lines.empty());
    EXPECT_EQ(r.value->StateClip(0), nullptr);
    // Asking again must give null without a second log line.
    EXPECT_EQ(r.value->StateClip(0), nullptr);
    // The library and the controller share the remembered failure, so a direct request after the
    // state's own stays silent too.
    EXPECT_FALSE(lib.Clip("broken"));
    ASSERT_EQ(cap.lines.size(), 1u);
    EXPECT_EQ(cap.lines[0].rfind(clipPath + ": curves[0].keys[0]", 0), 0u) << cap.lines[0];
    // One broken clip does not affect the other states of the controller.
    EXPECT_NE(r.value->StateClip(1), nullptr);
    EXPECT_EQ(cap.lines.size(), 1u);

    rt::AnimatorState a;
    a.Attach(r.value, nullptr);
    EXPECT_EQ(a.CurrentStateName(), "S");
    a.Update(0.5f);
    // With no clip to give a length, 0.5 seconds of a one-second state is a normalised time of
    // 0.5.
    EXPECT_FLOAT_EQ(a.NormalizedTime(), 0.5f);  // an empty state: one second long
    // Attaching and updating the animator must not report the broken clip again.
    EXPECT_EQ(cap.lines.size(), 1u);
}

// One bad controller file, with the field its error must name and part of the message. An empty
// field skips the field check, for files refused while parsing.
struct BadController {
    const char* text;
    const char* field;
    const char* what;
};

TEST_F(AnimFolder, BadControllerFilesGiveOneErrorNamingFileAndField) {
    // The mode has to suit the parameter's type: "greater" on a bool and "if" on an int are both
    // refused, and "equals" also needs a threshold. An int default must be whole and within int
    // range, so 1.5, 1e10 and 3000000000 (limit 2147483647) do not fit. 1e400 is too big for the
    // parser itself, so that error has no field, while 1e300 parses as a double and is refused as
    // states[0].speed.
    const BadController cases[] = {
        {R"({"parameters": []})", "states", "missing"},
        {R"({"states": []})", "states", "non-empty"},
        {R"({"states": [{"clip": "curtain_open"}]})", "states[0].name", "missing"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1].name", "declared twice"},
        {R"({"states": [{"name": "A", "speed": "fast"}]})", "states[0].speed", "number"},
        {R"({"default": "B", "states": [{"name": "A"}]})", "default", "unknown state 'B'"},
        {R"({"parameters": [{"name": "p", "type": "string"}], "states": [{"name": "A"}]})",
         "parameters[0].type", "unknown parameter type 'string'"},
        {R"({"parameters": [{"name": "p"}], "states": [{"name": "A"}]})", "parameters[0].type",
         "missing"},
        {R"({"parameters": [{"name": "p", "type": "int", "default": 1.5}], "states": [{"name": "A"}]})",
         "parameters[0].default", "does not fit"},
        {R"({"parameters": [{"name": "p", "type": "int"}, {"name": "p", "type": "bool"}],
             "states": [{"name": "A"}]})",
         "parameters[1].name", "declared twice"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Idle", "exitTime": 1}]})",
         "transitions[0].to", "unknown state 'Idle'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "X", "to": "A", "exitTime": 1}]})",
         "transitions[0].from", "unknown state 'X'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "any", "to": "A",
             "conditions": [{"param": "tSmile", "mode": "if"}]}]})",
         "transitions[0].conditions[0].param", "unknown parameter 'tSmile'"},
        {R"({"parameters": [{"name": "b", "type": "bool"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "b", "mode": "greater", "threshold": 1}]}]})",
         "transitions[0].conditions[0].mode", "int or float"},
        {R"({"parameters": [{"name": "i", "type": "int"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "i", "mode": "if"}]}]})",
         "transitions[0].conditions[0].mode", "bool or trigger"},
        {R"({"parameters": [{"name": "i", "type": "int"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "i", "mode": "equals"}]}]})",
         "transitions[0].conditions[0].threshold", "missing"},
        {R"({"parameters": [{"name": "i", "type": "int"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "i", "mode": "bigger"}]}]})",
         "transitions[0].conditions[0].mode", "unknown mode 'bigger'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
         "transitions[0]", "needs conditions or an exitTime"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "exitTime": 1,
             "duration": -1}]})",
         "transitions[0].duration", ">= 0"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "exitTime": 1,
             "fixedDuration": "yes"}]})",
         "transitions[0].fixedDuration", "true or false"},
        {R"({"states": [{"name": "A"}]  )", "", "not valid JSON"},
        {R"({"states": [{"name": "A", "speed": 1e400}]})", "", "out of range"},
        {R"({"states": [{"name": "A", "speed": 1e300}]})", "states[0].speed", "must be a number"},
        {R"({"parameters": [{"name": "i", "type": "int", "default": 1e10}], "states": [{"name": "A"}]})",
         "parameters[0].default", "does not fit"},
        {R"({"parameters": [{"name": "i", "type": "int", "default": 3000000000}], "states": [{"name": "A"}]})",
         "parameters[0].default", "does not fit"},
        {R"({"parameters": [{"name": "f", "type": "float", "default": -1e300}], "states": [{"name": "A"}]})",
         "parameters[0].default", "does not fit"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "exitTime": 1e39}]})",
         "transitions[0].exitTime", "normalised time"},
        {R"({"states": {"name": "A"}})", "states", "non-empty array"},
        {R"({"states": [{"name": "A", "clip": 7}]})", "states[0].clip", "clip name"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": {"param": "x"}}]})",
         "transitions[0].conditions", "must be an array"},
    };
    // One library serves all rows, so each row needs a name of its own; a repeated name would
    // return the first row's remembered error.
    rt::AnimLibrary lib(Dir());
    int n = 0;
    for (const BadController& c : cases) {
        SCOPED_TRACE(c.text);
        std::string name = "bad" + std::to_string(n++);
        std::string path = Write(name + ".controller.json", c.text);
        // A new capture for each row, so the count below covers this row's lines only.
        rt::LogCapture cap;
        rt::AnimResult<rt::AnimController> r = lib.Controller(name);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error.rfind(path + ": ", 0), 0u) << r.error;
        if (*c.field) {
            // The ": " on both sides keeps a shorter field from matching a longer one, such as
            // "transitions[0]" inside "transitions[0].duration".
            EXPECT_NE(r.error.find(std::string(": ") + c.field + ": "), std::string::npos)
                << r.error;
        }
        EXPECT_NE(r.error.find(c.what), std::string::npos) << r.error;
        // A failed load both returns the error and logs it, as exactly one line. ASSERT, because
        // lines[0] is read next.
        ASSERT_EQ(cap.lines.size(), 1u);
        EXPECT_EQ(cap.lines[0].find(path), 0u);
    }
}

// Each clip is read when a state first asks for it, once however many states name it; the
// broken and missing ones say why, each in its own line, once.
TEST_F(AnimFolder, ClipsAreReadAsTheirStatesFirstAsk) {
    // Clips c0 to c7 get lengths 1 to 8, so a clip's length tells which file it came from.
    for (int i = 0; i < 8; ++i) {
        Write("c" + std::to_string(i) + ".clip.json",
              R"({"length": )" + std::to_string(i + 1) +
                  R"(, "curves": [{"property": "alpha", "keys": [[0, 1], [0.5, 0]]}]})");
    }
    // The two files fail differently: broken_a has no length, broken_b has a string there.
    const std::string brokenA = Write("broken_a.clip.json", R"({"loop": true})");
    const std::string brokenB = Write("broken_b.clip.json", R"({"length": "long"})");
    // Builds a controller with one state per clip name, in the same order, so a state's index
    // equals its clip's position in the list. For {"c0", "c1"} the states are S0 with clip c0 and
    // S1 with clip c1.
    auto states = [](std::vector<std::string> clips) {
        std::string text = R"({"states": [)";
        for (size_t i = 0; i < clips.size(); ++i) {
            // The comma goes before every entry but the first. The std::string is needed because
            // two character pointers cannot be joined with +.
            text += (i ? "," : "") + std::string(R"({"name": "S)") + std::to_string(i) +
                    R"(", "clip": ")" + clips[i] + "\"}";
        }
        return text + "]}";
    };

    {
        // Nine states for eight clips: the last names c0 again, to show that a shared clip is read
        // once.
        Write("good.controller.json",
              states({"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c0"}));
        rt::AnimLibrary lib(Dir());
        rt::LogCapture cap;
        auto r = lib.Controller("good");
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(lib.FilesParsed(), 1);  // the controller alone
        ASSERT_EQ(r.value->States().size(), 9u);
        for (size_t i = 0; i < 9; ++i) {
            // Maps state 8 back to c0, so its expected length is 1 and not 9.
            const std::string clip = "c" + std::to_string(i % 8);
            auto c = r.value->StateClip(int(i));
            ASSERT_NE(c, nullptr) << clip;
            // Asks the library for the same clip as well, so 18 requests in all lead to just eight
            // clip reads.
            EXPECT_EQ(c, lib.Clip(clip).value) << clip;
            EXPECT_FLOAT_EQ(c->Length(), float(i % 8 + 1));
        }
        EXPECT_EQ(lib.FilesParsed(), 9);  // the controller, each clip once
        EXPECT_TRUE(cap.lines.empty());
    }
    {
        // State 2 names broken_a, state 4 broken_b, and state 5 a clip with no file; states 0, 1
        // and 3 are good.
        Write("mixed.controller.json", states({"c0", "c1", "broken_a", "c2", "broken_b", "none"}));
        // A new library starts with nothing cached, so c0 to c2 are read again and the count
        // starts from 0.
        rt::AnimLibrary lib(Dir());
        rt::LogCapture cap;
        auto r = lib.Controller("mixed");
        ASSERT_TRUE(r) << r.error;
        EXPECT_TRUE(cap.lines.empty());
        // The second pass must give the same answers from the cache and add no log lines.
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(r.value->StateClip(i) == nullptr, i == 2 || i >= 4);
        // Six failed requests, two for each of three clips, give three lines. They follow the
        // order in which the states first asked.
        ASSERT_EQ(cap.lines.size(), 3u);
        EXPECT_EQ(cap.lines[0], brokenA + ": length: missing (clip length in seconds)");
        EXPECT_EQ(cap.lines[1].rfind(brokenB + ": length: ", 0), 0u) << cap.lines[1];
        EXPECT_EQ(cap.lines[2], Dir() + "/none.clip.json: cannot read the clip file");
        // The controller, three good clips, two broken ones and the missing file make 7, so a file
        // that cannot be read is counted too.
        EXPECT_EQ(lib.FilesParsed(), 7);
    }
}

// Clips read through the asset reader: a clip file the path guard refuses is refused once, when
// its state first asks for it.
TEST(AnimAssets, ClipRefusedByThePathGuardIsLoggedOnce) {
    tst::TempAssets a;  // the root is a folder inside it, the clip's target beside that
    const std::string clip = R"({"length": 1})";
    for (const char* name : {"c0", "c1", "c2"})
        a.Write(std::string("root/anims/") + name + ".clip.json", clip);
    a.Write("outside/escape.clip.json", clip);
    // The first argument is the target and the second the link. The link's own path lies inside
    // the root and only its target lies outside, so the path's text alone does not show that it
    // leaves the root.
    fs::create_symlink(a.Dir() / "outside" / "escape.clip.json",
                       a.Dir() / "root" / "anims" / "escape.clip.json");
    // The refused clip sits second, between good ones, so the loop below also shows that later
    // states still get their clips.
    a.Write("root/anims/ctl.controller.json", R"({"states": [{"name": "A", "clip": "c0"},
        {"name": "B", "clip": "escape"}, {"name": "C", "clip": "c1"}, {"name": "D", "clip": "c2"}]})");
    // Must come before the first request, since the library's folder "anims" is found relative to
    // this root.
    rt::Assets::SetRoots({a.Dir() / "root"});
    rt::AnimLibrary lib("anims", true);
    rt::LogCapture cap;
    auto r = lib.Controller("ctl");
    ASSERT_TRUE(r) << r.error;
    // Only state 1, the one naming the link, gets null.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r.value->StateClip(i) == nullptr, i == 1);
    EXPECT_EQ(r.value->StateClip(1), nullptr);
    // One refusal gives two lines, first from the asset reader and then from the library. Asking
    // state 1 twice must not make it four.
    ASSERT_EQ(cap.lines.size(), 2u);
    // Only the start of the line is compared, which leaves the rest of the asset reader's wording
    // free to change.
    EXPECT_EQ(cap.lines[0].rfind("assets: refused path \"anims/escape.clip.json\"", 0), 0u)
        << cap.lines[0];
    // The library names the file by its path under the root, not by its place on disk.
    EXPECT_EQ(cap.lines[1], "anims/escape.clip.json: cannot read the clip file");
}

}  // namespace
