// Scripted input and the pointer helpers of autoplay players and tests. Both become real raw
// pointer events (RawInput) fed to the input queue on the coming frames, exactly as a finger
// would: a tap presses on one frame and lifts on the next, a drag presses, moves a little every
// frame for its duration and lifts where it ends.
//
// An input script has one event a line: "T tap X Y", "T drag X1 Y1 X2 Y2 D", "T down|move|up
// X Y", "T back", "T focus off|on"; "#" starts a comment. T (seconds of game time from the start
// of the run) and D (seconds) are finite and from 0 to a day; X Y are reference pixels of the
// 1920x1080 layout from the top left, or @Path/To/Object for the centre of that object.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Math.h"

namespace rt {

struct ScriptedEvent {
    double time = 0;
    std::string kind;  // tap, down, move, up, drag, back, focus
    std::string a, b;  // targets: "x y" pairs or "@Path"
    double duration = 0;
    bool on = true;
};

// The events of a script, sorted by time; nullopt and "line N: what is wrong" for a bad line.
std::optional<std::vector<ScriptedEvent>> ParseInputScript(const std::string& text,
                                                           std::string* error);
constexpr double kLongestScriptTime = 24 * 60 * 60;  // seconds

void QueueScriptedEvents(std::vector<ScriptedEvent> events);  // times are game seconds from now
// Pushes what is due by game time `now` (the end of the coming frame); once per frame.
void FeedScriptedInput(double now);
void ResetScriptedInput();  // forgets queued and running gestures

Vec2 ReferenceToScreen(Vec2 refTopLeft);  // reference pixel -> screen pixel (y up)
std::optional<Vec2> ObjectScreenCentre(const std::string& path);

// Pointer helpers for autoplay players and tests: they queue real raw pointer events.
void PointerTapAt(Vec2 screen);
void PointerDragPath(Vec2 from, Vec2 to, double seconds);  // across the coming frames
bool PointerBusy();                                        // a queued gesture is still running

}  // namespace rt
