// What a phone does to a running game, played through SDL's event queue as Android delivers it
// (see phone_support.h): fingers, the app going to the background and back, a lost renderer,
// low memory, termination and the back key.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "runtime/core/Engine.h"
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

}  // namespace
}  // namespace e2e
