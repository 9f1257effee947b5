// Clip files: sampling of linear and step curves, and the one-line errors for bad clip files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/anim/AnimClip.h"
#include "tests/runtime/TestScripts.h"

namespace {
namespace fs = std::filesystem;

// A fresh folder under the system temp dir, removed again with the fixture.
class AnimClipFiles : public ::testing::Test {
  protected:
    // Runs before each test. create_directories also makes missing parents and accepts a folder
    // that already exists, so a leftover folder does not stop the test.
    void SetUp() override {
        dir_ = tst::TestFolder("nursery_anim_clip_");
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Returns the full path because the tests need it twice: to hand to LoadFile, and to look for
    // at the start of the error text.
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = (dir_ / name).string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file. A named stream would still be open at the return, and its text might not be on
        // disk when the loader reads it.
        std::ofstream(path) << text;
        return path;
    }
    fs::path dir_;
};

// Shared by the load test and the sampling test. Rows in SampleCase name curves by their position
// here (0 is the HeadHolder rotation, 5 the Glow color), so a new curve belongs at the end. The
// events stand out of time order on purpose, to give the loader something to sort.
const char* kClip = R"({ "length": 1.0, "loop": true,
  "curves": [
    {"path": "HeadHolder", "property": "rotation", "keys": [[0, 0], [0.5, 6], [1, 0]]},
    {"path": "", "property": "scale", "keys": [[0, 1, 1], [0.5, 1.05, 0.97], [1, 1, 1]]},
    {"path": "Mouths/CryMouth2", "property": "active", "keys": [[0, true], [0.4, false]]},
    {"path": "Image", "property": "sprite", "keys": [[0, "UI/hand"], [0.2, "UI/hand_pressed"]]},
    {"path": "", "property": "groupAlpha", "keys": [[0, 0], [0.05, 1]], "interp": "step"},
    {"path": "Glow", "property": "color", "keys": [[0.2, 1, 0, 0, 1], [0.6, 0, 1, 0, 0]]}],
  "events": [{"time": 1.0, "function": "AnimHappyCompleted"},
             {"time": 0.0, "function": "SomeMethod", "arg": 3},
             {"time": 0.5, "function": "Half", "arg": 0.5},
             {"time": 0.5, "function": "Named", "arg": "wave"}] })";

TEST_F(AnimClipFiles, LoadsCurvesEventsAndNameFromTheFile) {
    // The clip's name comes from the file name with the whole ".clip.json" ending taken off, not
    // from anything in the JSON.
    rt::AnimResult<rt::AnimClip> r = rt::AnimClip::LoadFile(Write("baby_happy.clip.json", kClip));
    // ASSERT rather than EXPECT, since the next line dereferences r.value and a failed load must
    // end the test here.
    ASSERT_TRUE(r) << r.error;
    const rt::AnimClip& clip = *r.value;
    EXPECT_EQ(clip.Name(), "baby_happy");
    EXPECT_FLOAT_EQ(clip.Length(), 1.0f);
    EXPECT_TRUE(clip.Loop());
    ASSERT_EQ(clip.Curves().size(), 6u);
    EXPECT_EQ(clip.Curves()[2].path, "Mouths/CryMouth2");
    EXPECT_EQ(clip.Curves()[2].property, rt::AnimProperty::Active);
    // Events come out sorted by time, arguments typed as written.
    ASSERT_EQ(clip.Events().size(), 4u);
    // The file lists times 1.0, 0.0, 0.5, 0.5, and the expected order is SomeMethod, Half, Named,
    // AnimHappyCompleted. Half and Named share time 0.5 and keep their file order, so the sort has
    // to be stable for ties.
    EXPECT_EQ(clip.Events()[0].function, "SomeMethod");
    EXPECT_EQ(clip.Events()[0].arg.kind, rt::AnimEventArg::Kind::Int);
    EXPECT_EQ(clip.Events()[0].arg.i, 3);
    EXPECT_EQ(clip.Events()[1].arg.kind, rt::AnimEventArg::Kind::Float);
    EXPECT_FLOAT_EQ(clip.Events()[1].arg.f, 0.5f);
    EXPECT_EQ(clip.Events()[2].arg.kind, rt::AnimEventArg::Kind::String);
    EXPECT_EQ(clip.Events()[2].arg.s, "wave");
    EXPECT_EQ(clip.Events()[3].function, "AnimHappyCompleted");
    // An event written without "arg" gets kind None, which keeps it apart from one whose argument
    // is 0 or an empty string.
    EXPECT_EQ(clip.Events()[3].arg.kind, rt::AnimEventArg::Kind::None);
}

// One sampling check. A non-empty numbers list means only the numbers are compared; otherwise the
// curve's property decides whether sprite or b is compared, and the other field is just filler.
struct SampleCase {
    int curve;
    float time;
    std::vector<float> numbers;  // expected numbers, or empty for bool / sprite
    bool b;
    const char* sprite;
};

TEST_F(AnimClipFiles, SamplesLinearStepBoolAndSpriteCurves) {
    rt::AnimResult<rt::AnimClip> r = rt::AnimClip::LoadFile(Write("c.clip.json", kClip));
    ASSERT_TRUE(r) << r.error;
    // Worked values: curve 1 at 0.25 is halfway between its keys at 0 and 0.5, giving 1 + 0.5 *
    // 0.05 = 1.025 and 1 - 0.5 * 0.03 = 0.985. Curve 5 at 0.4 is halfway between 0.2 and 0.6, so
    // each changing channel is 0.5. Curve 4 at 0.04 would be 0.8 if it blended, which is how the
    // row tells step from linear.
    const SampleCase cases[] = {
        {0, 0.25f, {3.0f}, false, ""},            // linear, halfway up
        {0, 0.75f, {3.0f}, false, ""},            // linear, halfway down
        {0, 0.5f, {6.0f}, false, ""},             // exactly on a key
        {1, 0.25f, {1.025f, 0.985f}, false, ""},  // both components blend
        {4, 0.04f, {0.0f}, false, ""},            // step holds the earlier key ...
        {4, 0.05f, {1.0f}, false, ""},            // ... until the next key's time
        {5, 0.0f, {1, 0, 0, 1}, false, ""},       // before the first key: first key
        {5, 0.4f, {0.5f, 0.5f, 0, 0.5f}, false, ""},
        {5, 0.9f, {0, 1, 0, 0}, false, ""},  // after the last key: last key
        {2, 0.39f, {}, true, ""},
        {2, 0.41f, {}, false, ""},
        {3, 0.19f, {}, false, "UI/hand"},
        {3, 0.5f, {}, false, "UI/hand_pressed"},
    };
    for (const SampleCase& c : cases) {
        // All rows fail on the same source lines, so the trace is what tells which curve and time
        // went wrong.
        SCOPED_TRACE("curve " + std::to_string(c.curve) + " at " + std::to_string(c.time));
        // Declared inside the loop so that a field Sample leaves alone cannot carry over a value
        // from the row before.
        rt::AnimValue v;
        r.value->Sample(c.curve, c.time, v);
        EXPECT_EQ(v.property, r.value->Curves()[c.curve].property);
        if (!c.numbers.empty()) {
            // The count must match before v.f is indexed below: 1 for rotation, 2 for scale, 4 for
            // color. A mismatch ends the whole test, not just this row.
            ASSERT_EQ(v.count, static_cast<int>(c.numbers.size()));
            // Compared with a tolerance because blended floats such as 0.985 need not come out bit
            // for bit equal to the literal.
            for (size_t i = 0; i < c.numbers.size(); ++i) EXPECT_NEAR(v.f[i], c.numbers[i], 1e-5);
        } else if (v.property == rt::AnimProperty::Sprite) {
            EXPECT_EQ(v.sprite, c.sprite);
        } else {
            EXPECT_EQ(v.b, c.b);
        }
    }
}

// One bad file and the error expected for it. An empty field means the error names no field, as
// when the text does not parse or its top level is not an object.
struct BadClip {
    const char* text;
    const char* field;  // the field the error line must name
    const char* what;   // and part of what it says
};

TEST_F(AnimClipFiles, BadClipFilesGiveOneErrorNamingFileAndField) {
    // Sizes decide who refuses a number. 1e400 is beyond a double, so parsing fails and no field
    // is named; 1e300 and 1e39 fit a double but not a float (about 3.4e38), so the error names the
    // field. 3000000000 is above the int limit of 2147483647. Indexes count from 0, so keys[1] is
    // the second key. The last row is an ordinary string literal because "\xff" must become one
    // raw byte, which is not valid UTF-8.
    const BadClip cases[] = {
        {R"({"loop": true})", "length", "missing"},
        {R"({"length": 0})", "length", "greater than 0"},
        {R"({"length": "1"})", "length", "number"},
        {R"({"length": 1, "loop": 1})", "loop", "true or false"},
        {R"({"length": 1, "curves": {}})", "curves", "array"},
        {R"({"length": 1, "curves": [{"property": "rotaton", "keys": [[0, 1]]}]})",
         "curves[0].property", "unknown property 'rotaton'"},
        {R"({"length": 1, "curves": [{"keys": [[0, 1]]}]})", "curves[0].property", "missing"},
        {R"({"length": 1, "curves": [{"property": "scale", "keys": [[0, 1, 1], [1, 2]]}]})",
         "curves[0].keys[1]", "needs 2 values"},
        {R"({"length": 1, "curves": [{"property": "color", "keys": [[0, 1, 1, 1]]}]})",
         "curves[0].keys[0]", "needs 4 values"},
        {R"({"length": 1, "curves": [{"property": "alpha", "keys": [[0.5, 1], [0.2, 0]]}]})",
         "curves[0].keys[1]", "must not decrease"},
        {R"({"length": 1, "curves": [{"property": "alpha", "keys": [["0", 1]]}]})",
         "curves[0].keys[0]", "time must be a number"},
        {R"({"length": 1, "curves": [{"property": "alpha", "keys": []}]})", "curves[0].keys",
         "non-empty"},
        {R"({"length": 1, "curves": [{"property": "alpha"}]})", "curves[0].keys", "missing"},
        {R"({"length": 1, "curves": [{"property": "active", "keys": [[0, "yes"]]}]})",
         "curves[0].keys[0]", "true or false"},
        {R"({"length": 1, "curves": [{"property": "sprite", "keys": [[0, 3]]}]})",
         "curves[0].keys[0]", "sprite name"},
        {R"({"length": 1, "curves": [{"property": "alpha", "keys": [[0, 1]], "interp": "cubic"}]})",
         "curves[0].interp", "linear"},
        {R"({"length": 1, "events": [{"time": 0.5}]})", "events[0].function", "missing"},
        {R"({"length": 1, "events": [{"function": "F"}]})", "events[0].time", "missing"},
        {R"({"length": 1, "events": [{"time": 1.5, "function": "F"}]})", "events[0].time",
         "outside the clip"},
        {R"({"length": 1, "events": [{"time": 0, "function": "F", "arg": true}]})", "events[0].arg",
         "int, a float or a string"},
        {R"({"length": 1, "curves": [)", "", "not valid JSON"},
        {R"([1, 2])", "", "JSON object"},
        // numbers past what the parser or a float can hold
        {R"({"length": 1e400})", "", "out of range"},
        {R"({"length": 1e300})", "length", "greater than 0"},
        {R"({"length": 1, "curves": [{"property": "alpha", "keys": [[0, -1e39]]}]})",
         "curves[0].keys[0]", "value 1 must be a number, got a number out of range"},
        {R"({"length": 1, "curves": [{"property": "alpha", "keys": [[1e39, 1]]}]})",
         "curves[0].keys[0]", "time must be a number"},
        {R"({"length": 1, "events": [{"time": 0, "function": "F", "arg": 3000000000}]})",
         "events[0].arg", "integer out of range"},
        {R"({"length": 1, "events": [{"time": 0, "function": "F", "arg": 1e39}]})", "events[0].arg",
         "number out of range"},
        // wrong types where an object or array was expected
        {R"({"length": 1, "curves": {"property": "alpha"}})", "curves", "must be an array"},
        {R"({"length": 1, "curves": [{"path": 5, "property": "alpha", "keys": [[0, 1]]}]})",
         "curves[0].path", "must be a string"},
        {R"({"length": 1, "events": [{"time": 0, "function": ["F"]}]})", "events[0].function",
         "non-empty method name"},
        {"{\"length\": 1, \"events\": [{\"time\": 0, \"function\": \"\xff\"}]}", "",
         "not valid JSON"},
    };
    int n = 0;
    for (const BadClip& c : cases) {
        SCOPED_TRACE(c.text);
        // The counter gives each row its own file, so the path looked for in the error belongs to
        // this row alone.
        std::string path = Write("bad" + std::to_string(n++) + ".clip.json", c.text);
        rt::AnimResult<rt::AnimClip> r = rt::AnimClip::LoadFile(path);
        EXPECT_FALSE(r);
        // rfind with start position 0 can match only at the very beginning, so this is a "starts
        // with" test: the path comes first in the message.
        EXPECT_EQ(r.error.rfind(path + ": ", 0), 0u) << r.error;
        // An empty field string starts with its terminating zero, which skips the check.
        if (*c.field) {
            // The separators on both sides make the match exact: ": curves[0].keys: " is not found
            // in an error about curves[0].keys[1].
            EXPECT_NE(r.error.find(std::string(": ") + c.field + ": "), std::string::npos)
                << r.error;
        }
        EXPECT_NE(r.error.find(c.what), std::string::npos) << r.error;
        // Each error has to fit on one log line, even when the bad text itself would span several.
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

TEST_F(AnimClipFiles, MissingFileIsAnErrorNotACrash) {
    // Only the path is built and nothing is written, so the folder exists but the file does not.
    std::string path = (dir_ / "nothing.clip.json").string();
    rt::AnimResult<rt::AnimClip> r = rt::AnimClip::LoadFile(path);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find(path), std::string::npos);
}

}  // namespace
