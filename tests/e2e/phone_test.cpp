// What a phone does to a running game, played through SDL's event queue as Android delivers it
// (see phone_support.h): fingers, the app going to the background and back, a lost renderer,
// low memory, termination and the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <sstream>

#include "guidance/Tutorial.h"
#include "runtime/audio/AudioEngine.h"
#include "runtime/core/Engine.h"
#include "runtime/platform/App.h"
#include "runtime/platform/Dump.h"
#include "runtime/platform/Input.h"
#include "runtime/ui/Camera.h"
#include "tests/e2e/phone_support.h"

namespace e2e {
namespace {

using namespace phone;

// ---- touch -----------------------------------------------------------------------------------

// The toys minigame's toy 0 and a free slot of its shelf, as a dump names them.
struct ToyDrag {
    std::string toy, slot;
};

void Index(const json& list, const std::string& prefix, std::map<std::string, const json*>& out) {
    for (const json& o : list) {
        std::string p = prefix.empty() ? o["name"].get<std::string>()
                                       : prefix + "/" + o["name"].get<std::string>();
        out[p] = &o;
        if (o.contains("children")) Index(o["children"], p, out);
    }
}

ToyDrag FindToyDrag() {
    const json dump = rt::DumpState();
    std::map<std::string, const json*> all;
    Index(dump["objects"], "", all);
    ToyDrag d;
    const std::string shelf = "Canvas/Toys/Shelf1/";
    for (auto& [path, o] : all) {
        if ((*o)["name"] == "Toy0") d.toy = path;
        if (d.slot.empty() && path.rfind(shelf, 0) == 0 &&
            path.find('/', shelf.size()) == std::string::npos &&
            (!o->contains("children") || (*o)["children"].empty()))
            d.slot = path;
    }
    return d;
}

// One pointer's way, in whole pixels from the top left: pressed at `from`, one motion a frame
// for `steps` frames to `to`, lifted there.
struct Way {
    int x0, y0, x1, y1, steps;
    int X(int i) const { return x0 + (x1 - x0) * i / steps; }
    int Y(int i) const { return y0 + (y1 - y0) * i / steps; }
};

float Nx(int x) { return float(x) / float(rt::Screen::width); }
float Ny(int y) { return float(y) / float(rt::Screen::height); }

enum class Pointer { Mouse, Finger };

void Press(Pointer p, int x, int y) {
    if (p == Pointer::Mouse) Mouse(SDL_MOUSEBUTTONDOWN, x, y);
    else Finger(SDL_FINGERDOWN, 1, Nx(x), Ny(y));
}
void Move(Pointer p, int x, int y) {
    if (p == Pointer::Mouse) Mouse(SDL_MOUSEMOTION, x, y);
    else Finger(SDL_FINGERMOTION, 1, Nx(x), Ny(y));
}
void Lift(Pointer p, int x, int y) {
    if (p == Pointer::Mouse) Mouse(SDL_MOUSEBUTTONUP, x, y);
    else Finger(SDL_FINGERUP, 1, Nx(x), Ny(y));
}

// What else a hand does during the drag of finger 1: called before each frame of it (-1: before
// the press, steps: after the lift), with the frame's way point.
using Extra = std::function<void(int frame, int x, int y)>;

// In the child: one second into the toys minigame, toy 0 dragged onto a free slot of its shelf
// in 1.5 s (or not at all), a second for it to settle (dump "drag.json"), then a tap on the
// Home button and half a second (the run's own dump). `pointerAfter` notes whether the pointer
// was still pressed or dragging once every finger was up.
void DragThenHome(const TempDir& dir, std::optional<Pointer> p, const Extra& extra = {}) {
    Frames(60);
    const ToyDrag d = FindToyDrag();
    const rt::Vec2 a = PixelOf(d.toy), b = PixelOf(d.slot);
    const Way w{int(a.x), int(a.y), int(b.x), int(b.y), 90};
    json notes;
    notes["found"] = !d.toy.empty() && !d.slot.empty() && a.x >= 0 && b.x >= 0;
    int pressedAgain = 0;  // frames that began a press after the first
    if (p) {
        if (extra) extra(-1, w.x0, w.y0);
        Press(*p, w.x0, w.y0);
        Frames(1);
        for (int i = 1; i <= w.steps; ++i) {
            if (extra) extra(i - 1, w.X(i), w.Y(i));
            Move(*p, w.X(i), w.Y(i));
            Frames(1);
            pressedAgain += rt::Input::Get().GetMouseButtonDown();
            if (i == w.steps / 2) notes["draggingHalfway"] = rt::Input::Get().Dragging();
        }
        Lift(*p, w.x1, w.y1);
        if (extra) extra(w.steps, w.x1, w.y1);
        Frames(1);
    } else {
        Frames(w.steps + 2);
    }
    notes["pressedAgain"] = pressedAgain;
    notes["pressedAfter"] = rt::Input::Get().GetMouseButton();
    notes["draggingAfter"] = rt::Input::Get().Dragging();
    Frames(60);
    Write(dir.File("drag.json"), rt::DumpState());
    const rt::Vec2 home = PixelOf("Canvas/ButtonHome");
    if (p) {
        Press(*p, int(home.x), int(home.y));
        Frames(1);
        Lift(*p, int(home.x), int(home.y));
    }
    Frames(30);
    Write(dir.File("notes.json"), notes);
}

struct Played {
    int code = -1;
    json drag, end, notes;
};

Played PlayToys(std::optional<Pointer> p, const Extra& extra = {}) {
    TempDir dir;
    Played r;
    r.code = PlayInChild(dir, {"--scene", "Minigame 6", "--dump", dir.File("dump.json")},
                         [&] { DragThenHome(dir, p, extra); });
    r.drag = ReadJson(dir.File("drag.json"));
    r.end = ReadJson(dir.File("dump.json"));
    r.notes = ReadJson(dir.File("notes.json"));
    return r;
}

TEST(PhoneTouch, OneFingersTapAndDragReachTheSceneAsTheMouseDoes) {
    const Played mouse = PlayToys(Pointer::Mouse), finger = PlayToys(Pointer::Finger),
                 none = PlayToys(std::nullopt);
    ASSERT_EQ(mouse.code, 0);
    ASSERT_EQ(finger.code, 0);
    ASSERT_TRUE(mouse.notes.value("found", false)) << "no toy or free slot in Minigame 6";
    ASSERT_TRUE(mouse.drag.is_object() && none.drag.is_object());
    // the mouse's drag put the toy away and its tap left the scene: there is something to match
    EXPECT_NE(mouse.drag["objects"], none.drag["objects"]) << "the drag changed nothing";
    EXPECT_NE(mouse.end["objects"], none.end["objects"]) << "the Home tap changed nothing";
    EXPECT_EQ(finger.drag, mouse.drag) << "the finger's drag went elsewhere";
    EXPECT_EQ(finger.end, mouse.end) << "the finger's tap went elsewhere";
}

// Every hand below drags toy 0 with finger 1 exactly as one finger alone does; whatever else
// touches the screen meanwhile is ignored, and once every finger is up nothing is held.
TEST(PhoneTouch, OtherFingersStrayUpsAndRepeatedDownsLeaveTheDragAsOneFingerMakesIt) {
    const Played alone = PlayToys(Pointer::Finger);
    ASSERT_EQ(alone.code, 0);
    ASSERT_TRUE(alone.notes.value("found", false));
    struct Hand {
        const char* name;
        Extra extra;
    };
    const Hand hands[] = {
        {"a second finger put down, moved and lifted during the drag",
         [](int f, int x, int y) {
             if (f == 20) Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f);
             if (f > 20 && f < 50) Finger(SDL_FINGERMOTION, 2, 0.9f - f * 0.005f, 0.5f);
             if (f == 50) Finger(SDL_FINGERUP, 2, 0.5f, 0.5f);
             (void)x, (void)y;
         }},
        {"a second finger down before the first lifts and up after it",
         [](int f, int, int) {
             if (f == 60) Finger(SDL_FINGERDOWN, 2, 0.2f, 0.2f);
             if (f == 90) Finger(SDL_FINGERMOTION, 2, 0.3f, 0.2f);
             if (f == 90) Finger(SDL_FINGERUP, 2, 0.3f, 0.2f);
         }},
        {"ups and motions of fingers that never went down",
         [](int f, int x, int y) {
             if (f == -1) Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
             if (f == 10) Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f);
             if (f == 30) Finger(SDL_FINGERUP, 9, 0.1f, 0.1f);
             if (f == 90) Finger(SDL_FINGERUP, 1, Nx(x), Ny(y));  // finger 1's up, twice
         }},
        {"finger 1 going down again while it is down",
         [](int f, int x, int y) {
             if (f == 40) Finger(SDL_FINGERDOWN, 1, Nx(x), Ny(y));
         }},
        {"a palm: three fingers down at once, each moving, lifted the first last",
         [](int f, int x, int y) {
             if (f == -1) {
                 Finger(SDL_FINGERDOWN, 1, Nx(x), Ny(y));  // the first of the three is finger 1
                 Finger(SDL_FINGERDOWN, 2, Nx(x + 40), Ny(y + 10));
                 Finger(SDL_FINGERDOWN, 3, Nx(x + 80), Ny(y + 30));
             }
             if (f >= 0 && f < 90) {
                 Finger(SDL_FINGERMOTION, 2, Nx(x + 40), Ny(y + 10));
                 Finger(SDL_FINGERMOTION, 3, Nx(x + 80), Ny(y + 30));
             }
             if (f == 89) Finger(SDL_FINGERUP, 3, Nx(x + 80), Ny(y + 30));
             if (f == 90) Finger(SDL_FINGERUP, 2, Nx(x + 40), Ny(y + 10));
         }},
    };
    for (const Hand& h : hands) {
        SCOPED_TRACE(h.name);
        const Played p = PlayToys(Pointer::Finger, h.extra);
        ASSERT_EQ(p.code, 0);
        EXPECT_TRUE(p.notes.value("draggingHalfway", false)) << "the drag did not hold";
        EXPECT_EQ(p.notes.value("pressedAgain", -1), 0) << "the press began anew";
        EXPECT_FALSE(p.notes.value("pressedAfter", true)) << "a press outlived the hand";
        EXPECT_FALSE(p.notes.value("draggingAfter", true)) << "a drag outlived the hand";
        EXPECT_EQ(p.drag, alone.drag) << "the drag went otherwise";
        EXPECT_EQ(p.end, alone.end) << "the tap after it went otherwise";
    }
}

// A palm whose first finger lifts while the others stay and move: the drag ends there (the toy
// is let go, as by one finger lifted at that point), and the fingers left behind move nothing.
TEST(PhoneTouch, APalmLeavesNoDragStuckWhicheverFingerLiftsFirst) {
    TempDir dir;
    const int code = PlayInChild(dir, {"--scene", "Minigame 6"}, [&] {
        Frames(60);
        const rt::Vec2 a = PixelOf(FindToyDrag().toy);
        json notes;
        for (SDL_FingerID id : {1, 2, 3}) Finger(SDL_FINGERDOWN, id, Nx(a.x + id), Ny(a.y));
        Frames(1);
        for (int i = 1; i <= 30; ++i) {
            for (SDL_FingerID id : {1, 2, 3}) Finger(SDL_FINGERMOTION, id, Nx(a.x + id + 10 * i), Ny(a.y));
            Frames(1);
        }
        notes["dragging"] = rt::Input::Get().Dragging();
        Finger(SDL_FINGERUP, 1, Nx(a.x + 301), Ny(a.y));
        Frames(1);
        notes["pressedAfterFirstUp"] = rt::Input::Get().GetMouseButton();
        notes["draggingAfterFirstUp"] = rt::Input::Get().Dragging();
        for (int i = 1; i <= 20; ++i) {
            Finger(SDL_FINGERMOTION, 2, Nx(a.x - 10 * i), Ny(a.y));
            Finger(SDL_FINGERMOTION, 3, Nx(a.x - 10 * i), Ny(a.y));
            Frames(1);
        }
        notes["pointerX"] = rt::Input::Get().MousePosition().x;
        Finger(SDL_FINGERUP, 3, 0.1f, 0.1f);
        Finger(SDL_FINGERUP, 2, 0.1f, 0.1f);
        Frames(1);
        notes["pressedAtEnd"] = rt::Input::Get().GetMouseButton();
        Write(dir.File("notes.json"), notes);
    });
    ASSERT_EQ(code, 0);
    const json n = ReadJson(dir.File("notes.json"));
    ASSERT_TRUE(n.is_object());
    EXPECT_TRUE(n["dragging"].get<bool>());
    EXPECT_FALSE(n["pressedAfterFirstUp"].get<bool>());
    EXPECT_FALSE(n["draggingAfterFirstUp"].get<bool>());
    EXPECT_FALSE(n["pressedAtEnd"].get<bool>());
    EXPECT_GT(n["pointerX"].get<double>(), 0) << "the fingers left behind moved the pointer";
}

// Fingers from 0 to 1 cover the whole screen on a 4:3 tablet and a 19.5:9 phone, whose margins
// beyond the 16:9 middle hold the corner buttons: each touch lands on the pixel the mouse would
// press there, and a finger on the Home button at the screen's edge presses it.
TEST(PhoneTouch, TouchesInTheMarginsOfATabletAndAWidePhoneLandWhereTheMouseWould) {
    for (const char* size : {"1024x768", "2340x1080"}) {
        SCOPED_TRACE(size);
        TempDir dir;
        const int code =
            PlayInChild(dir, {"--scene", "Minigame 6", "--size", size}, [&] {
                Frames(240);
                const float w = float(rt::Screen::width), h = float(rt::Screen::height);
                json notes;
                const float spots[][2] = {{0, 0}, {1, 1}, {0, 1}, {0.02f, 0.5f}, {0.98f, 0.03f},
                                          {0.5f, 0.5f}};
                for (auto& s : spots) {
                    Finger(SDL_FINGERDOWN, 1, s[0], s[1]);
                    Frames(1);
                    const rt::Vec3 at = rt::Input::Get().MousePosition();
                    notes["spots"].push_back({at.x, at.y, s[0] * w, h - s[1] * h});
                    Finger(SDL_FINGERUP, 1, s[0], s[1]);
                    Frames(1);
                }
                // the Home button, in the margin beside the 16:9 middle or above it
                const rt::Vec2 home = PixelOf("Canvas/ButtonHome");
                const float middle = std::min(w, h * 16 / 9), margin = (w - middle) / 2;
                notes["homeInMargin"] = home.x < margin || home.y < (h - w * 9 / 16) / 2;
                notes["homeX"] = home.x;
                Finger(SDL_FINGERDOWN, 4, home.x / w, home.y / h);
                Frames(1);
                Finger(SDL_FINGERUP, 4, home.x / w, home.y / h);
                Frames(300);
                notes["scene"] = rt::E().ActiveSceneName();
                notes["homeY"] = home.y;
                Write(dir.File("notes.json"), notes);
            });
        ASSERT_EQ(code, 0);
        const json n = ReadJson(dir.File("notes.json"));
        ASSERT_TRUE(n.is_object());
        for (const json& s : n["spots"]) {
            EXPECT_FLOAT_EQ(s[0].get<float>(), s[2].get<float>());
            EXPECT_FLOAT_EQ(s[1].get<float>(), s[3].get<float>());
        }
        EXPECT_TRUE(n["homeInMargin"].get<bool>()) << "the Home button is at x " << n["homeX"];
        EXPECT_NE(n["scene"], "Minigame 6") << "the finger on the Home button did not press it " << n.dump();
    }
}


// ---- the background --------------------------------------------------------------------------

// The toys minigame with its music, its tutorial hand and its steps: two seconds in, the app
// goes to the background for `awaySeconds` of wall time (or, with 0, only loses the focus for a
// frame, as a window does), then plays on to 8 s of game time. Notes: the game clock, the
// log's length and the tutorial's counters as it went away and as it came back, and the sound
// device's sample when it went.
struct AwayRun {
    int code = -1;
    json dump, notes;
    std::string log;
    std::optional<Wav> wav;
};

AwayRun PlayAway(double awaySeconds) {
    TempDir dir;
    AwayRun r;
    r.code = PlayInChild(
        dir,
        {"--scene", "Minigame 6", "--dump", dir.File("dump.json"), "--log", dir.File("run.log"),
         "--audio-out", dir.File("sound.wav")},
        [&] {
            auto look = [&] {
                json j;
                j["time"] = rt::E().time.time;
                j["frame"] = rt::E().time.frameCount;
                j["logBytes"] = ReadText(dir.File("run.log")).size();
                if (auto* t = rt::E().FindObjectOfType<nursery::Tutorial>())
                    j["tutorial"] = {t->phase, t->lefttTimeToRepeat};
                return j;
            };
            json notes;
            Frames(120);
            if (awaySeconds > 0) {
                App(SDL_APP_WILLENTERBACKGROUND);
                App(SDL_APP_DIDENTERBACKGROUND);
                Frames(1);  // the frame that takes the focus loss
                notes["sample"] = rt::AudioEngine::Get().ClockSamples();
                notes["went"] = look();
                const auto until = std::chrono::steady_clock::now() +
                                   std::chrono::milliseconds(int(awaySeconds * 1000));
                while (std::chrono::steady_clock::now() < until) rt::StepFrame();
                notes["back"] = look();
                App(SDL_APP_WILLENTERFOREGROUND);
                App(SDL_APP_DIDENTERFOREGROUND);
            } else {
                SDL_Event e{};
                e.type = SDL_WINDOWEVENT;
                e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
                SDL_PushEvent(&e);
                Frames(1);
                notes["sample"] = rt::AudioEngine::Get().ClockSamples();
                e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
                SDL_PushEvent(&e);
            }
            while (rt::E().time.time + 1e-9 < 8) rt::StepFrame();
            notes["end"] = look();
            Write(dir.File("notes.json"), notes);
        },
        awaySeconds + 120);
    r.dump = ReadJson(dir.File("dump.json"));
    r.notes = ReadJson(dir.File("notes.json"));
    r.log = ReadText(dir.File("run.log"));
    r.wav = ReadWav(dir.File("sound.wav"));
    return r;
}

// The log without what differs from run to run (memory figures, how many sounds the decode
// worker got to) or is said only by going away.
std::string Steady(const std::string& log) {
    std::istringstream in(log);
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (line.find("memory: ") == std::string::npos && line.find("app: ") == std::string::npos &&
            line.find(" clips opened, ") == std::string::npos)
            out += line + "\n";
    return out;
}

TEST(PhoneBackground, ThirtySecondsAwayHoldTheClockAndTheSoundAndBothGoOnWhereTheyWere) {
    const AwayRun stay = PlayAway(0), away = PlayAway(30);
    ASSERT_EQ(stay.code, 0);
    ASSERT_EQ(away.code, 0);
    ASSERT_TRUE(away.notes.is_object() && stay.notes.is_object());
    ASSERT_TRUE(stay.wav && away.wav);

    // nothing played while away: no frame, no game time, no line of any routine or hint, the
    // tutorial's counters where they were
    const json& went = away.notes["went"];
    const json& back = away.notes["back"];
    EXPECT_EQ(back["frame"], went["frame"]);
    EXPECT_EQ(back["time"], went["time"]);
    EXPECT_EQ(back["logBytes"], went["logBytes"]) << "something happened while away";
    ASSERT_TRUE(went.contains("tutorial")) << "no tutorial in Minigame 6";
    EXPECT_EQ(back["tutorial"], went["tutorial"]);
    EXPECT_NE(away.log.find("app: in the background"), std::string::npos);
    EXPECT_NE(away.log.find("app: back in the foreground after 3"), std::string::npos);

    // and the game went on where it was: the same end as a run that never left, tutorial,
    // steps and timers alike
    for (const char* what : {"time", "frame", "tutorial"})
        EXPECT_EQ(away.notes["end"][what], stay.notes["end"][what]) << what;
    EXPECT_EQ(away.dump, stay.dump);
    EXPECT_EQ(Steady(away.log), Steady(stay.log));

    // the sound: what the run that stayed heard, with silence for the whole time away put in
    // where the app went (the music was playing then), then on from the same sample
    const Wav& s = *stay.wav;
    const Wav& a = *away.wav;
    ASSERT_EQ(away.notes["sample"], stay.notes["sample"]);
    const size_t at = away.notes["sample"].get<size_t>() * 2;
    ASSERT_GT(a.samples.size(), s.samples.size());
    const size_t gap = a.samples.size() - s.samples.size();
    EXPECT_GE(gap, size_t(30 * a.rate * 2)) << "shorter silence than the time away";
    EXPECT_LE(gap, size_t(40 * a.rate * 2));
    ASSERT_LE(at, s.samples.size());
    EXPECT_GT(s.Rms(double(at) / 2 / s.rate, double(at) / 2 / s.rate + 1), 0.001)
        << "no sound was playing when the app went";
    EXPECT_TRUE(std::equal(s.samples.begin(), s.samples.begin() + at, a.samples.begin()));
    EXPECT_TRUE(std::all_of(a.samples.begin() + at, a.samples.begin() + at + gap,
                            [](int16_t v) { return v == 0; }))
        << "sound while away";
    EXPECT_TRUE(std::equal(s.samples.begin() + at, s.samples.end(), a.samples.begin() + at + gap))
        << "the sound did not go on where it was";
}

}  // namespace
}  // namespace e2e
