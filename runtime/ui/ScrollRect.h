// A horizontal scroll view: dragging moves `content` inside `viewport`; the normalized position
// runs from 0 (left end shown) to 1 (right end shown). A fling keeps moving and slows down.
#pragma once
#include "runtime/core/Script.h"

namespace rt {

class ScrollRect : public Script {
  public:
    Handle<GameObject> content;
    Handle<GameObject> viewport;  // own object when empty
    bool horizontal = true;
    float decelerationRate = 0.135f;
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    void OnBeginDrag(PointerEvent&) override;
    void OnDrag(PointerEvent&) override;
    void OnEndDrag(PointerEvent&) override;
    void LateUpdate() override;
    static void Reflect(ClassBuilder<ScrollRect>& b) {
        b.Field("content", &ScrollRect::content)
            .Field("viewport", &ScrollRect::viewport)
            .Field("horizontal", &ScrollRect::horizontal)
            .Field("decelerationRate", &ScrollRect::decelerationRate);
    }

  private:
    float Range() const;  // how far the content can move, canvas units
    float velocity_ = 0;
    bool dragging_ = false;
};

// Lays children out left to right with spacing; each child keeps its own size.
class HorizontalLayoutGroup : public Component {
  public:
    HorizontalLayoutGroup() { ++live_; }
    ~HorizontalLayoutGroup() override { --live_; }
    // Any in the process at all: the layout pass walks the canvases only then (most scenes
    // have none, and looking for one on every object costs a type check per component).
    static bool AnyExist() { return live_ > 0; }
    float spacing = 0, paddingLeft = 0, paddingRight = 0;
    bool fitContentWidth = true;  // grow the own rectangle to the children
    void Layout();
    static void Reflect(ClassBuilder<HorizontalLayoutGroup>& b) {
        b.Field("spacing", &HorizontalLayoutGroup::spacing)
            .Field("paddingLeft", &HorizontalLayoutGroup::paddingLeft)
            .Field("paddingRight", &HorizontalLayoutGroup::paddingRight)
            .Field("fitContentWidth", &HorizontalLayoutGroup::fitContentWidth);
    }

  private:
    static inline int live_ = 0;
};

}  // namespace rt
