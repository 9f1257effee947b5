// Makes the picture of its object transparent to the pointer: presses and drags reach whatever
// lies beneath (a highlight or a food picture drawn over a draggable item).
#pragma once
#include "runtime/core/Script.h"
#include "runtime/ui/Image.h"

namespace nursery {

class GraphicIgnoreRaycast : public rt::Script, public rt::RaycastFilter {
  public:
    bool IsRaycastLocationValid(rt::Vec2) const override { return false; }
    static void Reflect(rt::ClassBuilder<GraphicIgnoreRaycast>&) {}
};

}  // namespace nursery
