/*
 * Plays scripted gestures as raw pointer events. ParseInputScript checks the text and
 * QueueScriptedEvents turns its events into gestures in gGestures, timed from the current game
 * time. FeedScriptedInput then starts what is due: single events are pushed and forgotten, while
 * taps and drags move on to gActive until they are lifted. PointerTapAt and PointerDragPath skip
 * the queue, pushing the press at once and leaving the rest to gActive. FeedScriptedInput has to
 * be called once per frame, since it is the calls that separate a press from its release.
 */
#include "runtime/platform/ScriptedInput.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <sstream>

#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/platform/CommandLine.h"
#include "runtime/platform/Input.h"
#include "runtime/settings/SettingsStore.h"
#include "runtime/ui/Camera.h"

namespace rt {
namespace {
// A gesture waiting to be played as raw pointer events on the coming frames.
struct PendingGesture {
    double start = 0, end = 0;
    std::string kind;
    std::string a, b;  // targets resolved when the gesture starts
    Vec2 pa, pb;
    bool begun = false;
    bool on = true;
};
// Not yet due, sorted by start, so that only the front needs checking.
std::deque<PendingGesture> gGestures;
// Pressed but not yet lifted. PointerBusy looks only here, so gestures still waiting in gGestures
// do not count as busy.
std::vector<PendingGesture> gActive;

std::optional<Vec2> ResolveTarget(const std::string& t) {
    if (!t.empty() && t[0] == '@') return ObjectScreenCentre(t.substr(1));
    std::istringstream ss(t);
    float x, y;
    if (!(ss >> x >> y)) return std::nullopt;
    return ReferenceToScreen({x, y});
}

}  // namespace

void FeedScriptedInput(double now) {
    // start what is due
    while (!gGestures.empty() && gGestures.front().start <= now + 1e-9) {
        PendingGesture g = gGestures.front();
        gGestures.pop_front();
        if (g.kind == "back") {
            Input::Get().Push({RawInput::Back, {}});
            continue;
        }
        if (g.kind == "focus") {
            Input::Get().Push({g.on ? RawInput::FocusGained : RawInput::FocusLost, {}});
            // The push above is only queued, so this save happens before scripts hear of the lost
            // focus.
            if (!g.on) SettingsStore::Get().Save();
            continue;
        }
        auto pa = ResolveTarget(g.a);
        if (!pa) {
            Log("input: target not found: " + g.a);
            continue;
        }
        g.pa = *pa;
        if (g.kind == "drag") {
            // Both ends are resolved before the press is pushed, so a drag with a missing end
            // leaves no pointer held down.
            auto pb = ResolveTarget(g.b);
            if (!pb) {
                Log("input: target not found: " + g.b);
                continue;
            }
            g.pb = *pb;
            Input::Get().Push({RawInput::Down, g.pa});
            gActive.push_back(g);
        } else if (g.kind == "tap") {
            Input::Get().Push({RawInput::Down, g.pa});
            g.end = now + 1e-9;  // released on the next frame
            g.pb = g.pa;
            gActive.push_back(g);
        } else if (g.kind == "down") {
            Input::Get().Push({RawInput::Down, g.pa});
        } else if (g.kind == "move") {
            Input::Get().Push({RawInput::Move, g.pa});
        } else if (g.kind == "up") {
            Input::Get().Push({RawInput::Up, g.pa});
        }
    }
    // continue running drags and taps
    for (auto& g : gActive) {
        // A gesture started above is visited in this same call. This pass only marks it, so even a
        // drag of zero duration has its press and release on different frames.
        if (!g.begun) {
            g.begun = true;
            continue;
        }  // the press frame
        // The lower bound avoids dividing by zero for a zero duration.
        double span = std::max(1e-9, g.end - g.start);
        // For a drag from 2 s to 4 s, now = 2.5 gives t = 0.25: from x 100 to x 300 the pointer is
        // at 150.
        float t = float(std::clamp((now - g.start) / span, 0.0, 1.0));
        Vec2 p = g.pa + (g.pb - g.pa) * t;
        if (now + 1e-9 >= g.end) {
            // A frame seldom falls exactly on the end time, so the last move goes to the end point
            // itself before the lift.
            if (g.kind == "drag") Input::Get().Push({RawInput::Move, g.pb});
            Input::Get().Push({RawInput::Up, g.pb});
            // An empty kind marks the gesture as finished. It is erased after the loop, because
            // erasing here would upset the iteration.
            g.kind.clear();
        } else {
            Input::Get().Push({RawInput::Move, p});
        }
    }
    std::erase_if(gActive, [](const PendingGesture& g) { return g.kind.empty(); });
}

void ResetScriptedInput() {
    gGestures.clear();
    gActive.clear();
}

Vec2 ReferenceToScreen(Vec2 ref) {
    float s = Screen::CanvasScale();
    // The layout is centred across and measured from the top. On a 2400x1080 screen at scale 1,
    // reference (0, 0) becomes (240, 1080), as y points up on the screen.
    return {(ref.x - 960.0f) * s + Screen::width * 0.5f, float(Screen::height) - ref.y * s};
}

std::optional<Vec2> ObjectScreenCentre(const std::string& path) {
    // Tries the engine's own lookup first, then the path in each loaded scene. The result is empty
    // when nothing matches or there is no main camera.
    GameObject* g = Engine::Get().Find(path);
    if (!g) {
        for (Scene* s : Engine::Get().LoadedScenes())
            if ((g = s->FindPath(path))) break;
    }
    if (!g) return std::nullopt;
    Rect r = g->LocalRect();
    // The middle of the local rectangle goes through the world matrix, so the result is the
    // visible centre even when the object's origin lies elsewhere.
    Vec2 w = g->WorldMatrix().Apply({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    Camera* cam = Camera::Main();
    if (!cam) return std::nullopt;
    Vec3 s = cam->WorldToScreenPoint({w.x, w.y, 0});
    return Vec2{s.x, s.y};
}

void PointerTapAt(Vec2 screen) {
    PendingGesture g;
    g.kind = "down";
    g.start = GameTime();
    Input::Get().Push({RawInput::Down, screen});
    g.kind = "tap";
    g.pa = g.pb = screen;
    g.end = GameTime();
    // Start and end are the same moment, so this flag alone delays the release: the next
    // FeedScriptedInput sets it, and the one after lifts.
    g.begun = false;
    gActive.push_back(g);
}

void PointerDragPath(Vec2 from, Vec2 to, double seconds) {
    PendingGesture g;
    g.kind = "drag";
    g.start = GameTime();
    g.end = GameTime() + seconds;
    g.pa = from;
    g.pb = to;
    Input::Get().Push({RawInput::Down, from});
    gActive.push_back(g);
}

bool PointerBusy() { return !gActive.empty(); }

std::optional<std::vector<ScriptedEvent>> ParseInputScript(const std::string& text,
                                                           std::string* error) {
    std::vector<ScriptedEvent> out;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    // Captures n by reference, so the message names the line being read at the time. The caller
    // may pass a null error.
    auto fail = [&](const std::string& what) {
        if (error) *error = "line " + std::to_string(n) + ": " + what;
        return std::nullopt;
    };
    // a number of seconds: finite, from 0 to a day (a NaN would never come due and hold back
    // every later event; a huge time overflows the game clock)
    auto seconds = [](const std::string& s, double& out) {
        auto v = ParseFiniteNumber(s);
        if (!v || *v < 0 || *v > kLongestScriptTime) return false;
        out = *v;
        return true;
    };
    auto readTarget = [](std::istringstream& ss, std::string& t) -> bool {
        std::string first;
        if (!(ss >> first)) return false;
        if (first[0] == '@') {
            t = first;
            return first.size() > 1;
        }  // "@" names no object
        std::string second;
        if (!(ss >> second)) return false;
        auto x = ParseFiniteNumber(first), y = ParseFiniteNumber(second);
        if (!x || !y || std::fabs(*x) > 1e6 || std::fabs(*y) > 1e6) return false;
        t = first + " " + second;
        return true;
    };
    while (std::getline(in, line)) {
        ++n;
        // Cuts at the first "#" anywhere, even inside an @Path. Lines left blank are skipped but
        // still counted.
        if (auto h = line.find('#'); h != std::string::npos) line.erase(h);
        std::istringstream ss(line);
        ScriptedEvent e;
        std::string ts;
        if (!(ss >> ts)) continue;
        if (!seconds(ts, e.time))
            return fail("time \"" + ts + "\" is not a number of seconds from 0 to 86400");
        if (!(ss >> e.kind)) return fail("missing event kind");
        if (e.kind == "tap" || e.kind == "down" || e.kind == "move" || e.kind == "up") {
            if (!readTarget(ss, e.a)) return fail(e.kind + " needs X Y (finite numbers) or @Path");
        } else if (e.kind == "drag") {
            // A target takes one word or two, so "@Box 100 200 1.5" drags from Box to 100 200 in
            // 1.5 seconds.
            std::string d;
            if (!readTarget(ss, e.a) || !readTarget(ss, e.b) || !(ss >> d) ||
                !seconds(d, e.duration))
                return fail(
                    "drag needs X1 Y1 X2 Y2 DURATION (targets may be @Path, the duration from 0 "
                    "to 86400 seconds)");
        } else if (e.kind == "back") {
        } else if (e.kind == "focus") {
            std::string v;
            // A missing word leaves v empty, which the check below rejects as well.
            ss >> v;
            if (v != "on" && v != "off") return fail("focus needs on or off");
            e.on = v == "on";
        } else {
            return fail("unknown event \"" + e.kind + "\"");
        }
        std::string extra;
        if (ss >> extra) return fail("unexpected \"" + extra + "\"");
        out.push_back(e);
    }
    // Stable, so events with equal times keep their order in the script, such as a down and a move
    // both at 2.
    std::stable_sort(out.begin(), out.end(), [](auto& x, auto& y) { return x.time < y.time; });
    return out;
}

void QueueScriptedEvents(std::vector<ScriptedEvent> events) {
    double base = GameTime();
    for (auto& e : events) {
        PendingGesture g;
        g.start = base + e.time;
        g.end = g.start + e.duration;
        g.kind = e.kind;
        g.a = e.a;
        g.b = e.b;
        g.on = e.on;
        // Finds the place after any equal start: with 1, 3 and 3 waiting, a new 3 goes last.
        // Batches queued earlier thus play first on a tie.
        auto it = std::upper_bound(gGestures.begin(), gGestures.end(), g.start,
                                   [](double t, const PendingGesture& x) { return t < x.start; });
        gGestures.insert(it, g);
    }
}

}  // namespace rt
