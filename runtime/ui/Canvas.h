// Canvas roots and groups. A canvas is a camera-space canvas whose height is always 1080
// canvas units (its width follows the screen: 1440 on 4:3, 1920 on 16:9, 2340 on 19.5:9),
// placed 10 units in front of the main camera, so one world unit is 108 canvas units.
#pragma once
#include "runtime/core/Script.h"

namespace rt {

class Canvas : public Component {
  public:
    int sortingOrder = 0;
    float planeDistance = 10;
    void Layout();  // fits the root rectangle to the screen and the camera; run every frame
    static void Reflect(ClassBuilder<Canvas>& b) {
        b.Field("sortingOrder", &Canvas::sortingOrder)
            .Field("planeDistance", &Canvas::planeDistance);
    }
    static float Width();  // canvas units across the screen
};

// Group alpha multiplies every drawable below; blocksRaycasts false makes the whole subtree
// transparent to the pointer (the click blocker switches exactly this).
class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
    static void Reflect(ClassBuilder<CanvasGroup>& b) {
        b.Field("alpha", &CanvasGroup::alpha)
            .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
            .Field("interactable", &CanvasGroup::interactable);
    }
};

}  // namespace rt
