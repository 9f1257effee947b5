// The window loop keeps to the display's refresh rate: on a simulated clock, with presents that
// wait for the display's refresh (vsync, also on a display slower than it says) or return at
// once (a software renderer, a virtual display), with frames that show something new or not,
// and waits rounded down to whole milliseconds as SDL_Delay takes them.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/platform/FramePacer.h"

namespace {

struct Loop {
    bool vsync = false;
    bool shown = true;
    double work = 0.002;        // a frame's own time
    double refresh = 1.0 / 60;  // the display's real period
    double stallAt = -1;        // one frame this long late at this time
    double stall = 0;
};

struct Result {
    double fps = 0;  // over the last second
    int missed = 0;  // refreshes a vsynced present went past
    int rushed = 0;  // frames started sooner than 0.9 of a period after the one before
};

Result RunLoop(const Loop& l) {
    rt::FramePacer pacer;
    double t = 0, lastStart = 0;
    long lastRefresh = -1;
    Result r;
    int frames = 0;
    double secondStart = -1;
    bool stalled = false;
    while (t < 5) {
        const double start = t;
        if (start >= 4 && secondStart < 0) secondStart = start, frames = 0;
        if (start - lastStart < 0.9 / 60 && lastStart > 0) ++r.rushed;
        lastStart = start;
        ++frames;
        t += l.work;
        if (!stalled && l.stallAt >= 0 && t >= l.stallAt) t += l.stall, stalled = true;
        double took = 0;
        if (l.vsync && l.shown) {
            long k = long(std::ceil(t / l.refresh - 1e-9));
            if (lastRefresh >= 0 && k > lastRefresh + 1 && !(stalled && t - l.stallAt < 0.5))
                ++r.missed;
            lastRefresh = k;
            took = k * l.refresh - t;
            t = k * l.refresh;
        }
        double wait = pacer.AfterFrame(t, took, l.shown, 1.0 / 60);
        EXPECT_GE(wait, 0);
        t += std::floor(wait * 1000) / 1000;
    }
    r.fps = frames / (t - secondStart);  // t: when the next frame would start
    return r;
}

TEST(FramePacer, KeepsToTheRefreshRateWithOrWithoutVsync) {
    struct Case {
        const char* what;
        Loop loop;
        double fps;
    };
    const Case cases[] = {
        {"no vsync, every frame new", {.vsync = false}, 60},
        {"no vsync, a still screen", {.vsync = false, .shown = false}, 60},
        {"no vsync, long frames", {.vsync = false, .work = 0.015}, 60},
        {"vsync", {.vsync = true}, 60},
        {"vsync, a still screen", {.vsync = true, .shown = false}, 60},
        {"vsync on a display slower than it says", {.vsync = true, .refresh = 1 / 59.94}, 59.94},
        {"no vsync, after a stall", {.stallAt = 2, .stall = 0.3}, 60},
        {"vsync, after a stall", {.vsync = true, .stallAt = 2, .stall = 0.3}, 60},
    };
    for (const Case& c : cases) {
        Result r = RunLoop(c.loop);
        EXPECT_NEAR(r.fps, c.fps, 0.25) << c.what;
        EXPECT_EQ(r.missed, 0) << c.what << ": a vsynced frame waited past a refresh";
        EXPECT_LE(r.rushed, 1) << c.what << ": frames rushed to catch up";
    }
}

}  // namespace
