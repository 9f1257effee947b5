// The steps the two meals ("Minigame 5A", "Minigame 5B") take the same way: the food sliding
// into the dish, the spoon shown and taken away, the tissue fading in and out, the kitchen
// sound, the hint asked for by the count, and the line logged for a thing the scene lacks.
#pragma once
#include <string>

#include "runtime/components/Animator.h"
#include "runtime/core/Script.h"
#include "runtime/ui/Canvas.h"

namespace nursery::meal {

void ShowItemSound();                        // the sound manager's ShowItem, if there is one
void StopHint();                             // the tutorial hand stops
void HintForCount(int count, int lastStep);  // hint step = count for 1..lastStep, else none

// The food appears at its place and slides to `rest` in a second (one share of a fixed step per
// step), growing from 80 % to its full size.
rt::Routine SlideIntoDish(rt::Handle<rt::GameObject> food, rt::Handle<rt::GameObject> rest);

// The spoon pops in with "showSpoon" and its Spoon script is switched on; 0.8 s later its
// animator is switched off, so from then on only the script moves it. `sound`: ShowItem too.
rt::Routine ShowSpoon(rt::Handle<rt::Animator> animSpoon, bool sound);
// "hideSpoon", and the spoon is gone a second later.
void HideSpoon(rt::Animator* animSpoon);

// The tissue fades in (from 0, 2 per second of fixed steps, then exactly 1) or out (to 0.05,
// then its object is switched off).
rt::Routine TissueIn(rt::Handle<rt::CanvasGroup> tissue);
rt::Routine TissueOut(rt::Handle<rt::CanvasGroup> tissue);

// One log line for a thing a meal needs and the scene lacks; false when it is missing.
bool Present(const void* thing, const char* scene, const char* what);

}  // namespace nursery::meal
