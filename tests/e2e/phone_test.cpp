// What a phone does to a running game, played through SDL's event queue as Android delivers it
// (see phone_support.h): fingers, the app going to the background and back, a lost renderer,
// low memory, termination and the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "guidance/Tutorial.h"
#include "popups/EscapeButtonManager.h"
#include "runtime/audio/AudioEngine.h"
#include "runtime/core/Engine.h"
#include "runtime/platform/App.h"
#include "runtime/platform/Dump.h"
#include "runtime/platform/Input.h"
#include "runtime/platform/Memory.h"
#include "runtime/render/Renderer.h"
#include "runtime/settings/SettingsStore.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Text.h"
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

ToyDrag FindToyDrag() {
    const json dump = rt::DumpState();
    const std::map<std::string, const json*> all = IndexObjects(dump);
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

// A toy held by finger when the app goes to the background goes home, as on a focus loss: the
// finger that goes on moving and lifts over a free slot after the return puts nothing there,
// and the shelf ends as in a run that never touched the toy.
TEST(PhoneBackground, AToyHeldWhenTheAppGoesAwayGoesHome) {
    json shelves[2];
    for (bool held : {false, true}) {
        TempDir dir;
        const int code = PlayInChild(dir, {"--scene", "Minigame 6"}, [&] {
            Frames(60);
            const ToyDrag d = FindToyDrag();
            const rt::Vec2 a = PixelOf(d.toy), b = PixelOf(d.slot);
            const Way w{int(a.x), int(a.y), int(b.x), int(b.y), 40};
            json notes;
            if (held) Finger(SDL_FINGERDOWN, 1, Nx(w.x0), Ny(w.y0));
            for (int i = 1; i <= w.steps; ++i) {
                if (held) Finger(SDL_FINGERMOTION, 1, Nx(w.X(i)), Ny(w.Y(i)));
                Frames(1);
                if (i == 20) {
                    notes["draggingWhenAway"] = rt::Input::Get().Dragging();
                    App(SDL_APP_WILLENTERBACKGROUND);
                    App(SDL_APP_DIDENTERBACKGROUND);
                    Frames(1);
                    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
                    while (std::chrono::steady_clock::now() < until) rt::StepFrame();
                    App(SDL_APP_WILLENTERFOREGROUND);
                    App(SDL_APP_DIDENTERFOREGROUND);
                }
            }
            if (held) Finger(SDL_FINGERUP, 1, Nx(w.x1), Ny(w.y1));
            Frames(90);
            const json dump = rt::DumpState();
            notes["shelf"] = *Find(dump, "Canvas/Toys");
            Write(dir.File("notes.json"), notes);
        });
        ASSERT_EQ(code, 0);
        const json n = ReadJson(dir.File("notes.json"));
        ASSERT_TRUE(n.is_object());
        if (held) {
            EXPECT_TRUE(n["draggingWhenAway"].get<bool>()) << "the toy was not held";
        }
        shelves[held] = n["shelf"];
    }
    EXPECT_EQ(shelves[1], shelves[0]) << "the toy did not go home";
}

// ---- a lost renderer -----------------------------------------------------------------------

// Every texture the game has on screen (pages and labels) filled with magenta behind the
// renderer's back: what a phone's lost GL context leaves of them.
int SpoilTextures() {
    SDL_Renderer* r = rt::Renderer::Get().Sdl();
    std::vector<SDL_Texture*> all;
    for (const rt::Sprite* s : rt::Renderer::Get().SpritesDrawnNext())
        if (SDL_Texture* t = s ? s->Texture(r) : nullptr) all.push_back(t);
    for (rt::Scene* sc : rt::E().LoadedScenes())
        for (auto& root : sc->Roots()) {
            std::vector<rt::Text*> texts;
            root->GetComponentsInChildren(texts, true);
            for (rt::Text* t : texts)
                if (t->cache) all.push_back(t->cache);
        }
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    for (SDL_Texture* t : all) {
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        std::vector<Uint32> magenta(size_t(w) * size_t(h), 0xFFFF00FFu);
        SDL_UpdateTexture(t, nullptr, magenta.data(), w * 4);
    }
    return int(all.size());
}

// Two seconds into a scene (every frame drawn), the textures are spoilt and the renderer is
// told with the event `tell` as SDL tells it (0: not told); the frame after is the screenshot.
json ShotAfterLoss(const TempDir& dir, const std::string& scene, std::optional<Uint32> tell) {
    const int code = PlayInChild(dir, {"--scene", scene, "--render-all", "--size", "960x540"}, [&] {
        json notes;
        Frames(120);
        if (tell) {
            notes["spoilt"] = SpoilTextures();
            if (*tell) App(*tell);
            else rt::Renderer::Get().Invalidate();  // drawn again, from what is left
        }
        Frames(1);
        rt::Renderer::Get().SavePng(dir.File("shot.png"));
        Write(dir.File("notes.json"), notes);
    });
    json notes = ReadJson(dir.File("notes.json"));
    if (!notes.is_object()) notes = json::object();
    notes["code"] = code;
    return notes;
}

TEST(PhoneLostGpu, TexturesAreMadeAgainBeforeTheNextFrameOnEveryScene) {
    bool even = false;
    for (const char* scene : {"HomeScene", "SelectMinigame", "Minigame 1", "Minigame 2",
                              "Minigame 3", "Minigame 4", "Minigame 5A", "Minigame 5B",
                              "Minigame 6", "Minigame 7", "Minigame 8"}) {
        // a lost device on one scene, lost render targets on the next
        const Uint32 event = (even = !even) ? SDL_RENDER_DEVICE_RESET : SDL_RENDER_TARGETS_RESET;
        SCOPED_TRACE(std::string(scene) + (even ? ", device reset" : ", targets reset"));
        TempDir kept, lost, spoilt;
        ASSERT_EQ(ShotAfterLoss(kept, scene, std::nullopt).value("code", -1), 0);
        const json n = ShotAfterLoss(lost, scene, event);
        ASSERT_EQ(n.value("code", -1), 0);
        EXPECT_GT(n.value("spoilt", 0), 0);
        const Picture a = ReadPicture(kept.File("shot.png")),
                      b = ReadPicture(lost.File("shot.png"));
        ASSERT_FALSE(a.rgb.empty());
        EXPECT_TRUE(a.rgb == b.rgb) << "the frame after the loss differs";
        // and the loss would show if nothing were made again
        ASSERT_EQ(ShotAfterLoss(spoilt, scene, 0).value("code", -1), 0);
        EXPECT_FALSE(ReadPicture(spoilt.File("shot.png")).rgb == a.rgb);
    }
}

// ---- low memory ------------------------------------------------------------------------------

// Three seconds into a scene (every frame drawn, the sound captured), the system says memory is
// low (or, with `low` false, says nothing); the frame after is the screenshot, then the scene
// plays on (`then`) and the run's dump and capture are written. Notes: the resident size just
// before the event and after its frame.
struct LowRun {
    int code = -1;
    json notes, dump;
    std::string log;
    std::optional<Wav> wav;
    Picture shot;
};

LowRun PlayLowMemory(const std::string& scene, bool low, const std::function<void()>& then) {
    TempDir dir;
    LowRun r;
    r.code = PlayInChild(dir,
                         {"--scene", scene, "--render-all", "--size", "960x540", "--dump",
                          dir.File("dump.json"), "--log", dir.File("run.log"), "--audio-out",
                          dir.File("sound.wav")},
                         [&] {
                             json notes;
                             Frames(180);
                             // the decode worker done with the scene's sounds (it is not to
                             // decode while the sounds freed are played again)
                             for (int i = 0; i < 40; ++i) {
                                 const auto n = rt::AudioEngine::Get().DecodeStats().clipsDecoded;
                                 std::this_thread::sleep_for(std::chrono::milliseconds(250));
                                 if (rt::AudioEngine::Get().DecodeStats().clipsDecoded == n) break;
                             }
                             notes["before"] = rt::ProcessMemory::ResidentKb();
                             if (low) App(SDL_APP_LOWMEMORY);
                             Frames(1);
                             notes["after"] = rt::ProcessMemory::ResidentKb();
                             rt::Renderer::Get().SavePng(dir.File("shot.png"));
                             const auto decoded = rt::AudioEngine::Get().DecodeStats().clipsDecoded;
                             then();
                             // the sounds played since, decoded again
                             notes["decodedAfter"] =
                                 rt::AudioEngine::Get().DecodeStats().clipsDecoded - decoded;
                             Write(dir.File("notes.json"), notes);
                         });
    r.notes = ReadJson(dir.File("notes.json"));
    r.dump = ReadJson(dir.File("dump.json"));
    r.log = ReadText(dir.File("run.log"));
    r.wav = ReadWav(dir.File("sound.wav"));
    r.shot = ReadPicture(dir.File("shot.png"));
    return r;
}

// The numbers of the first log line that reads as `format` (a scanf format of longs only, whose
// text before the first number is looked for anywhere in the line); empty: no such line.
std::vector<long> Figures(const std::string& log, const std::string& format) {
    const std::string lead = format.substr(0, format.find('%'));
    size_t wanted = 0;
    for (size_t at = format.find("%ld"); at != std::string::npos; at = format.find("%ld", at + 3))
        ++wanted;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find(lead);
        if (at == std::string::npos) continue;
        long v[4] = {};
        const int got = std::sscanf(line.c_str() + at, format.c_str(), &v[0], &v[1], &v[2], &v[3]);
        if (got == int(wanted)) return std::vector<long>(v, v + wanted);
    }
    return {};
}

// What can be made again is freed, the resident size drops by megabytes, the next frame is the
// same picture, and the game plays on exactly as without the event: the same dump and the same
// sound to the sample, the sounds freed decoded again as they are played (the toys' drag).
TEST(PhoneLowMemory, FreesWhatCanBeMadeAgainAndPlaysOnTheSame) {
    struct Case {
        const char* scene;
        bool labels;  // the scene shows texts: the font is open
        bool sounds;  // sounds are played after the event
        std::function<void()> then;
    };
    const Case cases[] = {
        {"HomeScene", true, false, [] { Frames(120); }},
        {"Minigame 3", false, false, [] { Frames(120); }},
        {"Minigame 6", false, true,
         [] {
             // toy 0 onto a free slot of its shelf by finger, in a second and a half
             const ToyDrag d = FindToyDrag();
             const rt::Vec2 a = PixelOf(d.toy), b = PixelOf(d.slot);
             Finger(SDL_FINGERDOWN, 1, Nx(int(a.x)), Ny(int(a.y)));
             for (int i = 1; i <= 90; ++i) {
                 Frames(1);
                 Finger(SDL_FINGERMOTION, 1, Nx(int(a.x + (b.x - a.x) * i / 90)),
                        Ny(int(a.y + (b.y - a.y) * i / 90)));
             }
             Finger(SDL_FINGERUP, 1, Nx(int(b.x)), Ny(int(b.y)));
             Frames(120);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        const LowRun kept = PlayLowMemory(c.scene, false, c.then),
                     low = PlayLowMemory(c.scene, true, c.then);
        ASSERT_EQ(kept.code, 0);
        ASSERT_EQ(low.code, 0);
        ASSERT_TRUE(low.notes.is_object() && kept.dump.is_object() && kept.wav && low.wav);
        const std::vector<long> pages =
            Figures(low.log, "low memory: %ld pages not shown freed (%ld KB), %ld fonts");
        const std::vector<long> sounds =
            Figures(low.log, "low memory: %ld decoded sounds not playing freed (%ld KB)");
        ASSERT_EQ(pages.size(), 3u) << low.log;
        ASSERT_EQ(sounds.size(), 2u) << low.log;
        EXPECT_GT(pages[0], 0);
        EXPECT_GT(sounds[0], 0);
        if (c.labels) {
            EXPECT_GT(pages[2], 0) << "no font was open";
        }
        std::printf("%s: %ld pages (%ld KB), %ld sounds (%ld KB), %ld fonts\n", c.scene, pages[0],
                    pages[1], sounds[0], sounds[1], pages[2]);
        const double before = low.notes["before"].get<double>(),
                     after = low.notes["after"].get<double>();
#if !defined(__SANITIZE_ADDRESS__)  // the address sanitizer keeps freed memory in quarantine
        EXPECT_GT(before - after, 2048) << "resident " << before << " KB before, " << after
                                        << " KB after";
#endif
        ASSERT_FALSE(kept.shot.rgb.empty());
        EXPECT_TRUE(kept.shot.rgb == low.shot.rgb) << "the frame after the event differs";
        EXPECT_EQ(low.dump, kept.dump);
        EXPECT_TRUE(low.wav->samples == kept.wav->samples) << "the sound went otherwise";
        EXPECT_EQ(kept.notes["decodedAfter"], 0);
        if (c.sounds) {
            EXPECT_GT(low.notes["decodedAfter"].get<int>(), 0) << "no sound freed was played";
        }
        std::printf("%s: resident %.0f KB before, %.0f after; decoded again %d\n", c.scene,
                    before, after, low.notes["decodedAfter"].get<int>());
        EXPECT_EQ(kept.log.find("low memory"), std::string::npos);
    }
}

// ---- the back key ----------------------------------------------------------------------------

// What the back key found and left: whether the game saw it in its frame, the back-key actions
// on the stack just before and after it, the scene then.
json BackNotes(const std::vector<std::string>& stackBefore) {
    json j;
    j["seen"] = rt::Input::Get().BackPressed();
    j["stackBefore"] = stackBefore;
    j["stackAfter"] = nursery::EscapeButtonManager::EscapeButonFunctionStack;
    j["scene"] = rt::E().ActiveSceneName();
    j["dragging"] = rt::Input::Get().Dragging();
    return j;
}

// A back press at a moment of a scene, with `key` (0: none); its notes and the run's dump.
struct BackRun {
    int code = -1;
    json notes, dump;
};

enum class While { PopUp, Drag, Transition };

BackRun PlayBack(While w, SDL_Keycode key) {
    TempDir dir;
    std::vector<std::string> args = {"--dump", dir.File("dump.json")};
    if (w == While::PopUp) {
        // the rate pop-up opens by itself half a second into the home scene once the game
        // was started more than five times
        std::filesystem::create_directories(dir.File("data"));
        std::ofstream(dir.File("data/settings.json"))
            << R"({"floats":{},"ints":{"appStartedNumber":6},"strings":{},"version":1})";
    }
    args.insert(args.begin(), {"--scene", w == While::Drag ? "Minigame 6" : "HomeScene"});
    BackRun r;
    r.code = PlayInChild(dir, args, [&] {
        auto press = [&] {
            const auto stack = nursery::EscapeButtonManager::EscapeButonFunctionStack;
            if (key) Key(key);
            Frames(1);
            return BackNotes(stack);
        };
        json notes;
        if (w == While::PopUp) {
            Frames(150);
            notes["shown"] = (*Find(rt::DumpState(), "Canvas/PopUps/PopUpRate"))["active"];
            notes["back"] = press();
            Frames(120);
        } else if (w == While::Drag) {
            // halfway through the drag of a toy by finger
            DragThenHome(dir, Pointer::Finger, [&](int f, int, int) {
                if (f != 45) return;
                notes["back"] = press();
            });
        } else {
            Frames(150);
            const rt::Vec2 play = PixelOf("Canvas/PlayButton");
            Mouse(SDL_MOUSEBUTTONDOWN, int(play.x), int(play.y));
            Frames(1);
            Mouse(SDL_MOUSEBUTTONUP, int(play.x), int(play.y));
            Frames(10);  // the curtain is closing
            notes["back"] = press();
            Frames(240);
        }
        notes["sceneAtEnd"] = rt::E().ActiveSceneName();
        Write(dir.File("back.json"), notes);
    });
    r.notes = ReadJson(dir.File("back.json"));
    r.dump = ReadJson(dir.File("dump.json"));
    return r;
}

// Android's back key is Escape to the game: during a pop-up, a drag and a transition it does
// exactly what Escape does, and that is what the back-key stack says: the pop-up closes, the
// drag goes on to the same drop (a minigame has no back-key action), the home scene's "ExitGame"
// is taken while its curtain closes and the next scene comes as without a key.
TEST(PhoneBackKey, DuringAPopUpADragAndATransitionDoesWhatEscapeDoes) {
    struct Case {
        const char* name;
        While w;
        std::function<void(const BackRun& none, const BackRun& esc)> expect;
    };
    const Case cases[] = {
        {"a pop-up", While::PopUp,
         [](const BackRun& none, const BackRun& esc) {
             EXPECT_TRUE(esc.notes["shown"].get<bool>()) << "the rate pop-up did not open";
             EXPECT_EQ(esc.notes["back"]["stackBefore"],
                       json({"ExitGame", "ClosePopUpMenuEsc*PopUpRate"}));
             EXPECT_EQ(esc.notes["back"]["stackAfter"], json({"ExitGame"}));
             EXPECT_TRUE((*Find(none.dump, "Canvas/PopUps/PopUpRate"))["active"].get<bool>());
             EXPECT_FALSE((*Find(esc.dump, "Canvas/PopUps/PopUpRate"))["active"].get<bool>());
         }},
        {"a drag", While::Drag,
         [](const BackRun& none, const BackRun& esc) {
             EXPECT_TRUE(esc.notes["back"]["dragging"].get<bool>()) << "the key ended the drag";
             EXPECT_EQ(esc.notes["back"]["stackBefore"], json::array());
             EXPECT_EQ(esc.dump, none.dump) << "the drag went otherwise";
         }},
        {"a transition", While::Transition,
         [](const BackRun& none, const BackRun& esc) {
             EXPECT_EQ(esc.notes["back"]["scene"], "HomeScene") << "no curtain was closing";
             EXPECT_EQ(esc.notes["back"]["stackBefore"], json({"ExitGame"}));
             EXPECT_EQ(esc.notes["back"]["stackAfter"], json::array());
             EXPECT_EQ(esc.notes["sceneAtEnd"], "SelectMinigame");
             EXPECT_EQ(esc.dump["objects"], none.dump["objects"]);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BackRun none = PlayBack(c.w, 0), esc = PlayBack(c.w, SDLK_ESCAPE),
                      back = PlayBack(c.w, SDLK_AC_BACK);
        for (const BackRun* r : {&none, &esc, &back}) {
            ASSERT_EQ(r->code, 0);
            ASSERT_TRUE(r->notes.is_object() && r->dump.is_object());
        }
        EXPECT_FALSE(none.notes["back"]["seen"].get<bool>());
        EXPECT_TRUE(esc.notes["back"]["seen"].get<bool>());
        c.expect(none, esc);
        EXPECT_EQ(back.notes, esc.notes) << "the back key did otherwise than Escape";
        EXPECT_EQ(back.dump, esc.dump) << "the back key did otherwise than Escape";
    }
}

// ---- termination ----------------------------------------------------------------------------

// The system ends the app while the sound's decode worker hangs (made to sleep a minute before
// each clip): the settings changed just before are saved, and the process is gone within two
// seconds of the event (Android reports an app that keeps its main thread five seconds as not
// responding), not after the worker.
TEST(PhoneTerminating, SavesAndEndsWithoutWaitingForAHungSoundWorker) {
    TempDir dir;
    setenv("NURSERY_AUDIO_DECODE_STALL_MS", "60000", 1);
    using Clock = std::chrono::steady_clock;  // one clock for the whole machine
    const int code = PlayInChild(
        dir, {"--scene", "Minigame 6", "--log", dir.File("run.log")},
        [&] {
            Frames(30);  // the worker is on its first clip, asleep
            rt::SettingsStore::Get().SetInt("PhoneTerminatingProbe", 7);
            const int64_t frame = rt::E().time.frameCount;
            Write(dir.File("event.json"),
                  {{"at", Clock::now().time_since_epoch().count()}, {"frame", frame}});
            App(SDL_APP_TERMINATING);
            Frames(1000);  // the loop ends at the first
            Write(dir.File("frames.json"), rt::E().time.frameCount - frame);
        },
        40);
    const auto gone = Clock::now().time_since_epoch().count();
    unsetenv("NURSERY_AUDIO_DECODE_STALL_MS");
    EXPECT_EQ(code, 0);
    const json event = ReadJson(dir.File("event.json"));
    ASSERT_TRUE(event.is_object());
    const double tookSeconds = double(gone - event["at"].get<int64_t>()) *
                               Clock::period::num / Clock::period::den;
    EXPECT_LT(tookSeconds, 2.0) << "the end waited for the hung worker";
    EXPECT_EQ(ReadJson(dir.File("frames.json")), 1) << "frames were played after the event";
    const json settings = ReadJson(dir.File("data/settings.json"));
    ASSERT_TRUE(settings.is_object());
    EXPECT_EQ(settings["ints"].value("PhoneTerminatingProbe", 0), 7);
    const std::string log = ReadText(dir.File("run.log"));
    EXPECT_NE(log.find("app: terminating"), std::string::npos);
    EXPECT_NE(log.find("the decode worker did not stop in time"), std::string::npos) << log;
}

}  // namespace
}  // namespace e2e
