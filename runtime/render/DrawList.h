// What is on screen, in draw order (back to front): world objects first, then canvases by
// sorting order, each depth-first in hierarchy order. The renderer draws it and the pointer
// hit test walks it backwards, so what is drawn in front is hit first.
#pragma once
#include <vector>

#include "runtime/core/GameObject.h"

namespace rt {

class Graphic;
class ParticleSystem;

struct DrawItem {
    Graphic* graphic = nullptr;
    ParticleSystem* particles = nullptr;
    Affine world;           // object to world
    float alpha = 1;        // product of the canvas groups above
    bool hittable = false;  // a raycast target not blocked by a group
    Vec2 ScreenToWorld(Vec2 screen) const;
};

struct DrawList {
    std::vector<DrawItem> items;
    static const DrawList& Build(bool forHitTest);  // runs canvas and layout passes first
};

void LayoutAllCanvases();          // fits every canvas to the screen; run at frame start
Vec2 WorldToScreenPx(Vec2 world);  // SDL pixels, y down
Vec2 ScreenToWorld(Vec2 screenYUp);

}  // namespace rt
