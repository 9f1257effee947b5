// The pieces every dragged tool of the minigames is built from (dragdrop/DragContract.h puts
// them together into the drag sequence): the pointer taken 10 units in front of the main camera,
// an item that trails the finger (it closes a share of the gap each frame), the test of its
// targets with distances in x and y only, the glides of fixed steps (into a target, back home),
// and the named messages to the minigame controller, which sits on the main camera's object.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/GameObject.h"
#include "runtime/core/Reflection.h"
#include "runtime/core/Routine.h"

namespace nursery::drag {

constexpr float kPointerDepth = 10;  // world units in front of the main camera
constexpr float kFollowRate = 10;    // share of the gap closed per second while following

// The pointer's world point kPointerDepth in front of the main camera (screen pixels, y up).
// Without a camera the screen point itself.
rt::Vec3 PointerWorld(rt::Vec2 screen);

// The grab offset of a drag whose finger first pressed at `screen` (pass the event's
// pressPosition, not where the drag was recognised: on a quick flick the finger is already far
// along by then, and the item would be held behind it): the item's world position minus the
// pointer's world point, z 0 (the item keeps its place relative to the finger).
rt::Vec3 GrabOffset(const rt::GameObject& item, rt::Vec2 screen);

// Where a dragged item wants to be with the pointer at `screen`: the pointer's world point plus
// the grab offset, its y held at the limit line's y when it would pass above it.
rt::Vec3 Wanted(rt::Vec2 screen, rt::Vec3 grabOffset, const rt::GameObject* topLimit);

// One follow step (call it once per frame while dragged): the item closes the clamped share
// rate·Δt of its gap to `wanted` (Δt the frame time).
void Follow(rt::GameObject& item, rt::Vec3 wanted, float rate = kFollowRate);

// The point a held item with an edge marker heads for (the dirty clothes, a top-menu copy): the
// pointer's world point, no grab offset, held low enough that the marker (its upper edge) stays
// under the limit line; without marker or limit the pointer's world point.
rt::Vec3 WantedUnderEdge(rt::Vec2 screen, const rt::GameObject* item, const rt::GameObject* edge,
                         const rt::GameObject* topLimit);

// The distance of two world points in x and y only (every target test of the game uses it).
float PlanarDistance(rt::Vec3 a, rt::Vec3 b);

// Whether `target` is strictly within `radius` (x and y) of `at` or of `at` + `lag` (where a
// released item would come to rest under the finger).
bool Within(rt::Vec3 at, rt::Vec3 lag, rt::Vec3 target, float radius);

// The target test: the index of the target nearest to `at` or to `at` + `lag` (the nearer of the
// two counts), by distance in x and y, strictly below `radius`; the best distance starts at 1000
// and only a strictly nearer target replaces the choice, so of two equally near targets the
// earlier wins. Targets that are gone, or that `skip` refuses (a taken slot), are passed over.
// -1 when none is near enough.
int NearestTarget(rt::Vec3 at, rt::Vec3 lag, const std::vector<rt::Handle<rt::GameObject>>& targets,
                  float radius, const std::function<bool(const rt::GameObject&)>& skip = {});

// A glide of fixed steps, to await from a routine of the tool: from where the item is now,
// p = 0; while p < 1: p += rate·h (h the fixed step), the item is put at the interpolation at
// p (clamped to 1 on the last step), `each(p)` is called when given, and the glide waits one
// fixed step. rate 2: half a second, rate 4: a quarter. It ends early when the item is gone.
rt::Routine Glide(rt::Handle<rt::GameObject> item, rt::Vec3 to, float rate,
                  std::function<void(float)> each = {});
// The same towards a target that may move: each step aims at its position of that step (a
// step where the target is gone leaves the item where it is).
rt::Routine Glide(rt::Handle<rt::GameObject> item, rt::Handle<rt::GameObject> target, float rate,
                  std::function<void(float)> each = {});

// Back under `parent` at `siblingIndex` among its children (the place it was lifted from at the
// start of the drag), keeping its world position. Put back last instead, an item would be drawn
// over everything that came after it (the hint hand, the click blocker, the closing curtain) and
// catch presses meant for them.
void PutBack(rt::GameObject& item, rt::GameObject* parent, int siblingIndex);

// The scene's holder of lifted items ("ActiveItemHolder") and its limit line
// ("TopMovementLimit"), by name; nullptr when the scene has none.
rt::GameObject* FindHolder();
rt::GameObject* FindLimit();

// A tap that `self` cannot act on goes on to what lies beneath it: the first object under the
// point, behind `self`, that takes taps (the fly swatter's room under a lamp still switched off).
void PassTapBeneath(const rt::GameObject& self, rt::PointerEvent& e);

// The minigame controller's object: the main camera's object ("Main Camera" when no camera is
// enabled); nullptr when there is neither.
rt::GameObject* ControllerObject();
// A named message to the controller's object. `required`: a missing receiver is reported in
// the log. False when there was no object or no receiver.
bool TellController(const std::string& message, const rt::Arg& arg = {}, bool required = false);

}  // namespace nursery::drag
