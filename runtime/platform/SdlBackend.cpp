#include "runtime/platform/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "runtime/audio/AudioEngine.h"
#include "runtime/core/Log.h"
#include "runtime/platform/CommandLine.h"
#include "runtime/platform/Device.h"
#include "runtime/platform/FramePacer.h"
#include "runtime/platform/Input.h"
#include "runtime/render/Renderer.h"
#include "runtime/settings/SettingsStore.h"
#include "runtime/ui/Camera.h"

#ifdef NURSERY_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace rt::backend {
namespace {

bool gWindowed = false;
volatile std::sig_atomic_t gSignal = 0;
std::function<void()> gLastWords;

void OnSignal(int sig) { gSignal = sig; }

bool gWindowGone = false;  // destroyed under the game: nothing more is drawn or shown

#ifdef NURSERY_HAVE_X11
bool gXErrorLogged = false;

// The window is gone: the game quits after this frame and draws nothing more into it.
void LoseWindow(const std::string& line) {
    if (!gXErrorLogged) {
        gXErrorLogged = true;
        Log(line);
    }
    gWindowGone = true;
    Device::Quit();
}

// A request on a window that is already gone (the window was closed while it was being
// destroyed, or another client destroyed it). Xlib's own handler would end the process in
// the middle of a frame; here the game quits as after the close button instead.
int OnXError(Display*, XErrorEvent* e) {
    LoseWindow("window: the X server refused a request (error " + std::to_string(e->error_code) +
               ", the window is gone); quitting");
    return 0;
}

// The connection is gone: Xlib ends the process when this returns, and no frame can be shown
// any more. Save what must not be lost and leave with the code of a normal quit.
int OnXIOError(Display*) {
    Log("window: the connection to the X server is lost; saving and quitting");
    if (gLastWords) gLastWords();
    SettingsStore::Get().Save();
    _exit(0);
}

// Installed before SDL opens its display: SDL's own safety net then passes errors on to these
// and puts them back when it closes the display, so an error that arrives only then (the
// window's destroy request, answered while the display closes) is still ours.
void CatchXErrors() {
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXIOError);
}

// A window destroyed by another client is not always noticed through a failing request: the
// OpenGL driver presents frames with error handlers of its own. So the window is asked for
// twice a second; once it is gone, that is a close.
void CheckWindowStillThere() {
    static Uint64 last = 0;
    const Uint64 now = SDL_GetTicks64();
    if (now - last < 500) return;
    last = now;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(Renderer::Get().Window(), &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    XWindowAttributes a;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a))
        LoseWindow("window: the window is gone; quitting");
}

// The X server tells the window's own client when another one destroys it: that is a close, at
// once, before another frame is drawn into a window that is not there.
void CheckDestroyed(const SDL_SysWMmsg* msg) {
    if (msg && msg->subsystem == SDL_SYSWM_X11 && msg->msg.x11.event.type == DestroyNotify)
        LoseWindow("window: the window was destroyed by another client; quitting");
}
#endif

void PushPointer(RawInput::Type t, float x, float y) {
    Input::Get().Push({t, {x, float(Screen::height) - y}});
}

// Touch (on a phone every press is a finger; SDL's mouse emulation is off). The game follows one
// pointer: the first finger to go down while no finger is the pointer becomes it and stays it
// until it goes up. Any other finger on the screen meanwhile is ignored from its down to its up:
// it neither moves the pointer nor ends the first finger's press or drag (a second hand resting
// on the screen, a palm). A finger that moves or goes up without having gone down (its down was
// before the game started, or was lost), and a second down of a finger already down, change
// nothing. A palm (several fingers at once) is its first finger: its press ends with that
// finger's up, whatever order the others lift in. Coordinates come from 0 to 1 across the whole
// window, which the game fills edge to edge (no bars): a pixel is x times the width.
struct Finger {
    SDL_TouchID touch;
    SDL_FingerID id;
    bool operator==(const Finger&) const = default;
};
std::optional<Finger> gPointerFinger;

void OnFinger(Uint32 type, const SDL_TouchFingerEvent& t) {
    const Finger f{t.touchId, t.fingerId};
    const float x = std::clamp(t.x, 0.0f, 1.0f) * float(Screen::width);
    const float y = std::clamp(t.y, 0.0f, 1.0f) * float(Screen::height);
    if (type == SDL_FINGERDOWN) {
        if (gPointerFinger) return;  // another finger, or this one again: its up was lost
        gPointerFinger = f;
        PushPointer(RawInput::Down, x, y);
        return;
    }
    if (gPointerFinger != f) return;
    if (type == SDL_FINGERUP) gPointerFinger.reset();
    PushPointer(type == SDL_FINGERUP ? RawInput::Up : RawInput::Move, x, y);
}

// The app in the background (a phone's home button, a call, the screen locked): the settings
// are saved at once (the system may end the process while it is away) and the focus is lost, in
// one last frame played as usual; after it no frame is played until the app comes back, so the
// game's clock, its routines and delayed calls stand still, and the sound is paused
// (FinishLeaving). Back in the foreground the sound goes on where it was and the focus returns.
bool gAway = false;     // between going to the background and coming back
bool gLeaving = false;  // ... and the frame that delivers the focus loss is still to be played
bool gWallClockReset = true;
std::chrono::steady_clock::time_point gAwaySince;

void GoAway() {
    if (gAway) return;
    gAway = gLeaving = true;
    gAwaySince = std::chrono::steady_clock::now();
    Log("app: in the background");
    SettingsStore::Get().Save();
    Input::Get().Push({RawInput::FocusLost, {}});
}

void ComeBack() {
    if (!gAway) return;
    const bool paused = !gLeaving;
    gAway = gLeaving = false;
    const double away =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - gAwaySince).count();
    if (paused) AudioEngine::Get().Resume();
    gWallClockReset = true;  // the time away is no step of the game's clock
    char line[64];
    std::snprintf(line, sizeof line, "app: back in the foreground after %.1f s", away);
    Log(line);
    Input::Get().Push({RawInput::FocusGained, {}});
}

}  // namespace

bool Start(const AppOptions& opt) {
#ifdef __GLIBC__
    // Big blocks (page pixels, software textures, decoded sounds) get their own mapping, given
    // back to the system when freed: with glibc's moving threshold, a freed page would raise it
    // and the next pages would come from the heap, whose freed middle stays resident, so the
    // pages a scene change frees would still count. A fixed threshold also stops the moving.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // SDL's own handlers only post a quit event, which a headless run never reads
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (opt.headless) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return false;
    }
    gSignal = 0;
    gPointerFinger.reset();
    gAway = gLeaving = false;
    gWallClockReset = true;
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    // A write to a closed socket (the X server's connection once it is gone) would end the game
    // on the spot, unsaved; ignored, the write fails and the lost connection is handled as such.
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
    return true;
}

bool OpenDisplay(const AppOptions& opt, bool* ok) {
    IMG_Init(IMG_INIT_PNG);
    if (!TTF_WasInit()) TTF_Init();
    gWindowed = false;
    *ok = true;
    if (!opt.headless) {
#ifdef NURSERY_HAVE_X11
        CatchXErrors();
#endif
        const bool opened = Renderer::Get().InitWindow("Nursery", opt.width, opt.height);
        // SDL falls back to a video driver with no screen when no display answers in time (a
        // display server still starting, a loaded machine): its "window" is shown nowhere and
        // never closed, so the run would go on for ever. That is no display.
        const char* driver = opened ? SDL_GetCurrentVideoDriver() : nullptr;
        if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) {
            Renderer::Get().Shutdown();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        } else if (opened) {
            gWindowed = true;
            gWindowGone = false;
#ifdef NURSERY_HAVE_X11
            SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);  // for the window's DestroyNotify
#endif
            return true;
        }
        Log("no display: running headless");
    }
    if (!Renderer::Get().InitOffscreen(opt.width, opt.height)) {
        Log("offscreen renderer failed: " + std::string(SDL_GetError()));
        *ok = false;
    }
    return false;
}

bool Windowed() { return gWindowed; }
bool WindowGone() { return gWindowGone; }

void OnDisplayLost(std::function<void()> lastWords) { gLastWords = std::move(lastWords); }

void PumpEvents() {
    if (gSignal) {
        Log(std::string("quit: ") + (gSignal == SIGINT ? "SIGINT" : "SIGTERM"));
        gSignal = 0;
        Device::Quit();
    }
#ifdef NURSERY_HAVE_X11
    if (gWindowed) CheckWindowStillThere();
#endif
    // Headless, nothing but the events pushed onto SDL's queue arrive (how the tests play a
    // phone's touches and its life in the background).
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                Device::Quit();
                break;
#ifdef NURSERY_HAVE_X11
            case SDL_SYSWMEVENT:
                CheckDestroyed(ev.syswm.msg);
                break;
#endif
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID)
                    PushPointer(ev.type == SDL_MOUSEBUTTONDOWN ? RawInput::Down : RawInput::Up,
                         float(ev.button.x), float(ev.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which != SDL_TOUCH_MOUSEID)
                    PushPointer(RawInput::Move, float(ev.motion.x), float(ev.motion.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                OnFinger(ev.type, ev.tfinger);
                break;
            case SDL_KEYDOWN:
                if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK)
                    Input::Get().Push({RawInput::Back, {}});
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    Input::Get().Push({RawInput::FocusLost, {}});
                    SettingsStore::Get().Save();
                } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    Input::Get().Push({RawInput::FocusGained, {}});
                } else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    int w, h;
                    SDL_GetRendererOutputSize(Renderer::Get().Sdl(), &w, &h);
                    Renderer::Get().Resize(w, h);
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                GoAway();
                break;
            case SDL_APP_WILLENTERFOREGROUND:
            case SDL_APP_DIDENTERFOREGROUND:
                ComeBack();
                break;
            default:
                break;
        }
    }
}

bool InBackground() { return gAway && !gLeaving; }

void FinishLeaving() {
    if (!gAway || !gLeaving) return;
    gLeaving = false;
    AudioEngine::Get().Pause();
}

void WaitInBackground() { SDL_WaitEventTimeout(nullptr, 50); }

double WallClockStep() {
    static auto last = std::chrono::steady_clock::now();
    auto now = std::chrono::steady_clock::now();
    double dt = gWallClockReset ? 0.0 : std::chrono::duration<double>(now - last).count();
    gWallClockReset = false;
    last = now;
    return std::clamp(dt, 0.0, 0.1);
}

// The display's refresh rate in frames a second (60 when the display does not say).
double RefreshRate() {
    SDL_DisplayMode mode;
    SDL_Window* w = Renderer::Get().Window();
    int display = w ? SDL_GetWindowDisplayIndex(w) : 0;
    if (SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

void Present() {
    if (gWindowGone) return;
    Renderer& r = Renderer::Get();
    const bool shown = r.DrewLastFrame();
    const double freq = double(SDL_GetPerformanceFrequency());
    const Uint64 before = SDL_GetPerformanceCounter();
    r.Present();
    const Uint64 after = SDL_GetPerformanceCounter();
    static FramePacer pacer;
    const double wait = pacer.AfterFrame(double(after) / freq, double(after - before) / freq, shown,
                                         1.0 / RefreshRate());
    if (wait > 0) SDL_Delay(Uint32(wait * 1000));
}

void CloseDisplay() {
    Renderer::Get().Shutdown();
    gWindowed = false;
}

void Stop() { SDL_Quit(); }

}  // namespace rt::backend
