// The SDL side of the app: SDL itself, the window (or the offscreen picture of a headless run),
// the event pump that turns SDL events into raw input, and showing a finished frame.
//
// Every way of closing ends in the same clean quit (Device::Quit: the loop ends after the
// frame, the dump is written, the settings are saved): the window's close button and the
// system's quit event, SIGTERM and SIGINT (windowed or headless), and an X server that refuses
// a request because the window is already gone (closed while it was being destroyed, or
// destroyed by another client). A connection to the X server that is lost for good cannot be
// used for one more request: the settings are saved and the dump written at once, and the
// process ends with code 0.
#pragma once
#include <functional>

namespace rt {

struct AppOptions;

namespace backend {

bool Start(const AppOptions& opt);  // SDL events and timer, signal handlers; false: SDL failed
// A window when asked for and possible (true), else the offscreen picture (false). `ok` is
// false when not even that could be made.
bool OpenDisplay(const AppOptions& opt, bool* ok);
bool Windowed();
// The window was destroyed under the game (by another client, or its X server refuses it): the
// game is quitting, and no frame is drawn or shown any more.
bool WindowGone();
// Window: SDL events become raw input, quit requests, focus changes and size changes.
// Windowed or not: a caught SIGTERM or SIGINT becomes a quit request.
void PumpEvents();
// The app in the background (SDL_APP_WILLENTERBACKGROUND / DIDENTERBACKGROUND) until it comes
// back (WILLENTERFOREGROUND / DIDENTERFOREGROUND): no frame is to be played, except the one
// right after it went, which delivers the focus loss; FinishLeaving, at that frame's end, pauses
// the sound. WaitInBackground waits a little for the next event.
bool InBackground();
void FinishLeaving();
void WaitInBackground();
double WallClockStep();  // seconds since the last call (the first call: 0), at most 0.1
void Present();          // shows a newly drawn frame, keeping to the display's refresh rate
void CloseDisplay();
void Stop();
// What to do when the display is lost for good (save, dump); the process ends after it.
void OnDisplayLost(std::function<void()> lastWords);

}  // namespace backend
}  // namespace rt
