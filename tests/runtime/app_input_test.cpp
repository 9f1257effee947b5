// Scripted input files (--input): every kind of line the headless runs use, comments and blank
// lines, ordering by time, and one error naming the line for each kind of mistake.
#include <gtest/gtest.h>

#include "runtime/platform/App.h"

namespace {

// The 2.5 s drag is written first but belongs after five earlier events, so finding it at e[5]
// shows the sorting. The comment line and the blank line yield no events, which leaves ten.
TEST(AppInputScript, GoodLinesParse) {
    const char* text =
        "# a morning in the nursery\n"
        "\n"
        "2.5 drag 100 200 300 400 0.75   # toy to the crib\n"
        "0.5 tap 960 540\n"
        "1 tap @Canvas/PlayBtn\n"
        "1.25 down 10.5 20\n"
        "1.5 move @Canvas/Baby\n"
        "1.75 up 10 20\n"
        "3 drag @Toys/Duck 1500 800 0\n"
        "4 back\n"
        "5 focus off\n"
        "6 focus on\n";
    std::string err;
    auto ev = rt::ParseInputScript(text, &err);
    // Must be fatal: ev is dereferenced on the next line.
    ASSERT_TRUE(ev.has_value()) << err;
    ASSERT_EQ(ev->size(), 10u);
    const auto& e = *ev;
    // sorted by time
    for (size_t i = 1; i < e.size(); ++i) EXPECT_LE(e[i - 1].time, e[i].time);
    EXPECT_EQ(e[0].kind, "tap");
    EXPECT_DOUBLE_EQ(e[0].time, 0.5);
    // Points are kept as text, not as numbers. A coordinate pair takes two words and an @ target
    // one, which is how the drag from @Toys/Duck still finds 1500 800 as its end point.
    EXPECT_EQ(e[0].a, "960 540");
    EXPECT_EQ(e[1].a, "@Canvas/PlayBtn");
    EXPECT_EQ(e[2].kind, "down");
    EXPECT_EQ(e[2].a, "10.5 20");
    EXPECT_EQ(e[3].kind, "move");
    EXPECT_EQ(e[4].kind, "up");
    EXPECT_EQ(e[5].kind, "drag");
    EXPECT_EQ(e[5].a, "100 200");
    EXPECT_EQ(e[5].b, "300 400");
    EXPECT_DOUBLE_EQ(e[5].duration, 0.75);
    EXPECT_EQ(e[6].a, "@Toys/Duck");
    EXPECT_EQ(e[6].b, "1500 800");
    // A duration of zero is accepted; a negative one is a mistake, as the cases below show.
    EXPECT_DOUBLE_EQ(e[6].duration, 0);
    EXPECT_EQ(e[7].kind, "back");
    EXPECT_EQ(e[8].kind, "focus");
    EXPECT_FALSE(e[8].on);
    EXPECT_TRUE(e[9].on);

    // A script with nothing to do is valid: it gives an empty list, not an error.
    auto empty = rt::ParseInputScript("# nothing\n\n   \n", &err);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

TEST(AppInputScript, MistakesNameTheirLine) {
    struct Bad {
        const char* text;
        const char* mention;
    };
    const Bad cases[] = {
        {"soon tap 1 2", "line 1"},
        {"-1 tap 1 2", "line 1"},
        {"1 tap 1 2\n2 poke 3 4", "line 2"},
        {"1 tap 1", "line 1"},
        {"1 tap x y", "line 1"},
        {"1\n", "line 1"},
        {"1 tap 1 2\n\n3 drag 1 2 3 4", "line 3"},
        {"1 drag 1 2 3 4 -1", "line 1"},
        {"1 focus maybe", "line 1"},
        {"1 back now", "line 1"},
        {"1 tap 1 2 3", "line 1"},
        {"1 up @", "line 1"},
        // times must be finite, from 0 to a day: a NaN would hold back every later event
        {"1 tap 1 2\nnan tap 1 2", "line 2"},
        {"inf tap 1 2", "line 1"},
        {"1e300 tap 1 2", "line 1"},
        {"86401 back", "line 1"},
        {"1 drag 1 2 3 4 nan", "line 1"},
        {"1 drag 1 2 3 4 inf", "line 1"},
        {"1 tap nan 2", "line 1"},
        {"1 move 1 inf", "line 1"},
    };
    for (const Bad& c : cases) {
        std::string err;
        auto ev = rt::ParseInputScript(c.text, &err);
        EXPECT_FALSE(ev.has_value()) << c.text;
        // Looks for the line number inside the message, so the rest of the wording is free to
        // change.
        EXPECT_NE(err.find(c.mention), std::string::npos) << c.text << " -> " << err;
    }
}

}  // namespace
