// The two ways a clip is read: straight from the exporter's text, and through a JSON tree. The
// direct reader must read every shipped clip, and whatever it reads must be the very clip the
// tree gives; whatever it leaves, the tree reads or refuses with its own error line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/anim/AnimClip.h"
#include "runtime/core/Assets.h"

namespace {
namespace fs = std::filesystem;

// Every comparison is exact, with no float tolerance, so a direct reader that rounds a number
// differently from the tree fails here. The function returns void because the ASSERT macros need
// that; a failed ASSERT leaves this helper only, and the calling test carries on.
void ExpectSameClip(const rt::AnimClip& a, const rt::AnimClip& b) {
    EXPECT_EQ(a.Name(), b.Name());
    EXPECT_EQ(a.Length(), b.Length());
    EXPECT_EQ(a.Loop(), b.Loop());
    // The sizes have to match before the loop, which runs over a's curves and uses the same index
    // in b.
    ASSERT_EQ(a.Curves().size(), b.Curves().size());
    for (size_t i = 0; i < a.Curves().size(); ++i) {
        SCOPED_TRACE("curve " + std::to_string(i));
        const rt::AnimCurve &x = a.Curves()[i], &y = b.Curves()[i];
        EXPECT_EQ(x.path, y.path);
        EXPECT_EQ(x.property, y.property);
        EXPECT_EQ(x.step, y.step);
        EXPECT_EQ(x.arity, y.arity);
        EXPECT_EQ(x.times, y.times);
        // All three value lists are compared whatever the property is, so a value put in the wrong
        // list shows up as well as a wrong value.
        EXPECT_EQ(x.numbers, y.numbers);
        EXPECT_EQ(x.bools, y.bools);
        EXPECT_EQ(x.sprites, y.sprites);
    }
    ASSERT_EQ(a.Events().size(), b.Events().size());
    for (size_t i = 0; i < a.Events().size(); ++i) {
        const rt::AnimEvent &x = a.Events()[i], &y = b.Events()[i];
        EXPECT_EQ(x.time, y.time);
        EXPECT_EQ(x.function, y.function);
        EXPECT_EQ(x.arg.kind, y.arg.kind);
    }
}

TEST(AnimClipReader, EveryShippedClipIsReadDirectlyAsTheTreeReadsIt) {
    // Roots are shared by the whole process, and both Roots() and ReadText below depend on them,
    // so they are set before the loop.
    rt::Assets::SetRoots(rt::Assets::FindRoots());
    int clips = 0;
    for (const fs::path& root : rt::Assets::Roots()) {
        // With an error code, a root that has no anims folder gives an empty range instead of
        // throwing, and the loop moves on to the next root.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(root / "anims", ec)) {
            const std::string name = entry.path().filename().string();
            // The suffix is 10 characters long. The size is tested first because size() - 10 is
            // unsigned: for "a.json" it would wrap round to a huge position and substr would
            // throw.
            if (name.size() < 10 || name.substr(name.size() - 10) != ".clip.json") continue;
            SCOPED_TRACE(name);
            ++clips;
            // The text is fetched by its name relative to the roots, not through the path of the
            // directory entry, so the clip is found the way Assets finds it.
            auto text = rt::Assets::ReadText("anims/" + name);
            ASSERT_TRUE(text);
            auto plain = rt::AnimClip::ReadPlain(*text, name);
            auto tree = rt::AnimClip::ParseTree(*text, name);
            // The tree is checked before the direct reader, so a malformed clip is reported with
            // its error line. A null plain after that means the clip is good but has something in
            // it that the direct reader does not take.
            ASSERT_TRUE(tree) << tree.error;
            ASSERT_NE(plain, nullptr) << "left to the tree";
            ExpectSameClip(*plain, *tree.value);
        }
    }
    // If no folder were found the loop would compare nothing and the test would pass, so at least
    // one clip is required.
    EXPECT_GT(clips, 0) << "no shipped clips found";
}

// Texts at the edge of what the direct reader takes: each is either read the same as the tree
// reads it, or left to the tree (then Parse gives the tree's result, error line included).
TEST(AnimClipReader, WhatTheDirectReaderTakesIsWhatTheTreeGives) {
    struct Case {
        const char* text;
        // False says only that ReadPlain returns null. Whether the tree then accepts the text is
        // not written in the table; the loop takes that from ParseTree.
        bool direct;  // the direct reader takes it
    };
    // Numbers sit near the limits: 99999999999999999999999 is about 1e23 and fits a float, while
    // 1e39 is past its maximum of about 3.4e38, and 1e-400 underflows to zero. Key times may
    // repeat, as in 0 and 0, but not fall from 1 to 0.5. An event at 1.00001 is accepted in a clip
    // of length 1, but one at 1.5 is not. "interp" may stand before or after "property", but a
    // curve whose keys come before its property is left to the tree.
    const Case cases[] = {
        {R"({"length": 1})", true},
        {" \t\r\n{\"length\":2,\"loop\":false,\"curves\":[],\"events\":[]} \n", true},
        {R"({"length": 1, "curves": [{"property": "position", "path": "A/B",
            "keys": [[0, -0, 1e2], [0.5, -1.5E-3, 18446744073709551615], [1, 1e-400, -0.0]]}]})",
         true},
        {R"({"length": 1, "curves": [{"property": "active", "keys": [[0, true], [0.5, 0], [1, 2.5]]}]})",
         true},
        {R"({"length": 1, "curves": [{"interp": "linear", "property": "sprite", "keys": [[0, "UI/a"]]}]})",
         true},
        {R"({"length": 1, "curves": [{"property": "alpha", "interp": "step", "keys": [[0, 1], [0, 0]]}]})",
         true},
        {R"({"length": 1, "events": [{"time": 1.00001, "function": "B"}, {"function": "A", "time": 0.5}]})",
         true},
        {R"({"length": 99999999999999999999999, "loop": true})", true},
        // left to the tree, which reads them
        {R"({"length": 1, "comment": "x"})", false},
        {R"({"length": 1, "length": 2})", false},
        {R"({"length": 1, "curves": [{"keys": [[0, 1]], "property": "alpha"}]})", false},
        {R"({"length": 1, "curves": [{"path": "Ma\u043b", "property": "alpha", "keys": [[0, 1]]}]})",
         false},
        {"{\"length\": 1, \"curves\": [{\"path\": \"\xd0\x9c\", \"property\": \"alpha\", "
         "\"keys\": [[0, 1]]}]}",
         false},
        {R"({"length": 1, "events": [{"time": 0, "function": "F", "arg": 2}]})", false},
        {R"({"length": 1, "events": [{"time": 0, "function": "F", "arg": 2.0}]})", false},
        {"\xef\xbb\xbf{\"length\": 1}", false},
        // left to the tree, which refuses them
        {R"({"length": 0})", false},
        {R"({"length": 1e400})", false},
        {R"({"length": 1e39})", false},
        {R"({"length": 01})", false},
        {R"({"length": 1.})", false},
        {R"({"length": -})", false},
        {R"({"length": 1,})", false},
        {R"({"length": 1} x)", false},
        {R"({"length": 1)", false},
        {R"({"length": "1"})", false},
        {R"({"length": 1, "loop": 1})", false},
        {R"({"length": 1, "curves": {}})", false},
        {R"({"length": 1, "curves": [{"property": "position", "keys": [[0, 1]]}]})", false},
        {R"({"length": 1, "curves": [{"property": "position", "keys": [[0, 1, 2, 3]]}]})", false},
        {R"({"length": 1, "curves": [{"property": "alpha", "keys": [[0]]}]})", false},
        {R"({"length": 1, "curves": [{"property": "alpha", "keys": []}]})", false},
        {R"({"length": 1, "curves": [{"property": "alpha", "keys": [[1, 0], [0.5, 1]]}]})", false},
        {R"({"length": 1, "curves": [{"property": "alpha", "keys": [[-1, 0]]}]})", false},
        {R"({"length": 1, "curves": [{"property": "alpha", "keys": [[0, 1e39]]}]})", false},
        {R"({"length": 1, "curves": [{"property": "alpha", "keys": [[0, 1],]}]})", false},
        {R"({"length": 1, "curves": [{"property": "active", "keys": [[0, "yes"]]}]})", false},
        {R"({"length": 1, "curves": [{"property": "active", "keys": [[0, truex]]}]})", false},
        {R"({"length": 1, "curves": [{"property": "sprite", "keys": [[0, 3]]}]})", false},
        {R"({"length": 1, "curves": [{"property": "size", "keys": [[0, 3]]}]})", false},
        {R"({"length": 1, "curves": [{"property": "alpha", "interp": "cubic", "keys": [[0, 1]]}]})",
         false},
        {R"({"length": 1, "curves": [{"path": 3, "property": "alpha", "keys": [[0, 1]]}]})", false},
        {R"({"length": 1, "curves": [{"path": "a\\b", "property": "alpha", "keys": [[0, 1]]}]})",
         false},
        {R"({"length": 1, "events": [{"time": 1.5, "function": "F"}]})", false},
        {R"({"length": 1, "events": [{"time": 0.5, "function": ""}]})", false},
        {R"({"length": 1, "events": [{"time": 0.5}]})", false},
        {"", false},
        {"[]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string file = "anims/edge.clip.json";
        // The text is passed in directly and this test writes no file of that name. All three
        // calls get the same name, so clip names and error lines can be compared.
        auto plain = rt::AnimClip::ReadPlain(c.text, file);
        auto tree = rt::AnimClip::ParseTree(c.text, file);
        auto parsed = rt::AnimClip::Parse(c.text, file);
        // This works both ways: taking a text marked false fails just as leaving one marked true
        // does.
        EXPECT_EQ(plain != nullptr, c.direct);
        if (plain) {
            // A text the direct reader takes but the tree refuses fails here, before the tree's
            // value is dereferenced.
            ASSERT_TRUE(tree) << tree.error;
            ExpectSameClip(*plain, *tree.value);
        }
        // Parse must end like the tree whichever reader served it. Once both outcomes are known to
        // be equal, a good parsed also means that tree.value can be dereferenced below.
        ASSERT_EQ(parsed.ok(), tree.ok());
        EXPECT_EQ(parsed.error, tree.error);
        if (parsed) ExpectSameClip(*parsed.value, *tree.value);
    }
}

}  // namespace
