// Session files (--record / --replay): what the recorder writes reads back exactly (every digit of
// every time step, so a replay steps the same clock), and a damaged file names its line.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "runtime/platform/Session.h"
#include "tests/e2e/e2e_support.h"

namespace {

TEST(AppSession, WhatIsRecordedReadsBackExactly) {
    e2e::TempDir dir;
    rt::Session h;
    // The largest 64-bit unsigned number: a seed that passed through a signed integer or a double
    // would not come back the same.
    h.seed = 18446744073709551615ull;
    h.width = 1024;
    h.height = 768;
    h.scene = "Minigame 6";
    h.slot = 0;
    h.baby = 2;
    h.channel = "hw";
    h.age = 12;
    h.settings = {{"ints", {{"SoundOn", 0}}}};
    rt::SessionRecorder rec;
    ASSERT_TRUE(rec.Start(dir.File("s.txt"), h));
    // 1/60 and 0.1 have no exact binary form, so writing them with too few digits would give a
    // different double on reading. The last value checks a very small step.
    const double steps[] = {0.0, 1.0 / 60, 0.016666666666666666, 0.1, 3.0e-5};
    using R = rt::RawInput;
    // One event of each input kind used here. The last entry is a resize: the flag marks it and
    // pos carries the new size. The fractions are exact in binary, so positions can be compared
    // with EXPECT_EQ.
    std::vector<rt::SessionEvent> events = {{{R::Down, {100.25f, 300.125f}}, false},
                                            {{R::Move, {101.5f, 299.0f}}, false},
                                            {{R::Up, {101.5f, 299.0f}}, false},
                                            {{R::Back, {}}, false},
                                            {{R::FocusLost, {}}, false},
                                            {{R::FocusGained, {}}, false},
                                            {{R::Move, {800, 600}}, true}};
    // The same events go into each frame, so one that slipped into a neighbouring frame would show
    // in the counts below.
    for (double dt : steps) rec.Frame(dt, events);
    // The recording is closed before the file is read back.
    rec.Finish();

    std::string err;
    auto s = rt::ParseSession(e2e::ReadText(dir.File("s.txt")), &err);
    ASSERT_TRUE(s.has_value()) << err;
    EXPECT_EQ(s->seed, h.seed);
    EXPECT_EQ(s->width, 1024);
    EXPECT_EQ(s->height, 768);
    EXPECT_EQ(s->scene, "Minigame 6");
    EXPECT_EQ(s->slot, 0);
    EXPECT_EQ(s->baby, 2);
    EXPECT_EQ(s->channel, "hw");
    EXPECT_EQ(s->age, 12);
    EXPECT_EQ(s->settings, h.settings);
    ASSERT_EQ(s->frames.size(), std::size(steps));
    for (size_t i = 0; i < std::size(steps); ++i) {
        // An exact comparison on purpose: a tolerance would hide a lost digit, and a replay would
        // then drift from the recorded clock.
        EXPECT_EQ(s->frames[i].dt, steps[i]) << "every digit of the step";
        ASSERT_EQ(s->frames[i].events.size(), events.size());
        for (size_t k = 0; k < events.size(); ++k) {
            EXPECT_EQ(s->frames[i].events[k].input.type, events[k].input.type) << k;
            EXPECT_EQ(s->frames[i].events[k].input.pos, events[k].input.pos) << k;
            EXPECT_EQ(s->frames[i].events[k].resize, events[k].resize) << k;
        }
    }
}

TEST(AppSession, ADamagedFileNamesItsLine) {
    const std::string head = "nursery session 1\nseed 1\nsize 800 600\n";
    const struct {
        std::string text;
        // Part of the expected message, so the rest of the wording can change without breaking the
        // test.
        const char* mention;
    } cases[] = {
        {"", "line 0"},
        {"session 2\n", "line 1: not a session file"},
        {"nursery session 1\nsize 800 600\nframe 0.1\n", "no seed"},
        {head + "frame nan\n", "line 4: frame"},
        {head + "frame inf\n", "line 4: frame"},
        {head + "frame -0.1\n", "line 4: frame"},
        {head + "frame 2\n", "line 4: frame"},
        {head + "down 1 2\n", "line 4: down before the first frame"},
        {head + "frame 0.1\ndown 1 nan\n", "line 5: down"},
        {head + "frame 0.1\nmove 1\n", "line 5: move"},
        {head + "frame 0.1\nfocus maybe\n", "line 5: focus"},
        {head + "frame 0.1\nresize 4 4\n", "line 5: resize"},
        {head + "frame 0.1\nseed 3\n", "line 5: \"seed\" after the first frame"},
        {head + "wobble 1\n", "line 4: unknown item"},
        {head + "settings [1]\n", "line 4: settings"},
        {head + "settings " + std::string(100000, '[') + std::string(100000, ']') + "\n",
         "line 4: settings: not loaded: arrays and objects nest deeper than"},
        {head + "settings {\"a\": " + std::string(100000, '[') + "\n", "line 4: settings"},
        {"nursery session 1\nseed -1\n", "line 2: seed"},
        {"nursery session 1\nseed 99999999999999999999999\n", "line 2: seed"},
        {"nursery session 1\nseed 1\nsize 8 8\n", "line 3: size"},
    };
    // The settings cases with 100000 brackets check that deep nesting ends in an error message
    // instead of exhausting the stack. The others cover numbers that are not finite, negative, too
    // large or missing, and items in the wrong order: input before the first frame, or a seed
    // after it.
    for (const auto& c : cases) {
        std::string err;
        EXPECT_FALSE(rt::ParseSession(c.text, &err).has_value()) << c.text;
        // The text and the actual message are printed, since the cases carry no names.
        EXPECT_NE(err.find(c.mention), std::string::npos) << c.text << " -> " << err;
    }
}

}  // namespace
