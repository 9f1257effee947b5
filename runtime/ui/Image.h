// Drawables of a canvas: Graphic is what the pointer can hit (raycastTarget) and what has a
// colour; Image draws a sprite stretched over its rectangle, optionally filled horizontally.
#pragma once
#include "runtime/core/Script.h"
#include "runtime/render/Sprite.h"

namespace rt {

// A pointer hit filter beside a drawable: a hit on a drawable of the same object counts only when
// every enabled filter there agrees (the screen point in pixels, y up).
class RaycastFilter {
  public:
    virtual ~RaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vec2 screen) const = 0;
};

class Graphic : public Component {
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    virtual bool HitTest(Vec2 local) const;  // local point inside the own rectangle
};

class Image : public Graphic {
  public:
    enum class Type { Simple, Filled };
    SpriteRef sprite = nullptr;
    SpriteRef overrideSprite = nullptr;
    Type type = Type::Simple;
    float fillAmount = 1;  // 0..1, horizontal from the left
    bool preserveAspect = false;
    bool setNativeSize = false;              // at load: rectangle = sprite size
    float alphaHitTestMinimumThreshold = 0;  // hit filter: picture alpha must be at least this
    SpriteRef ActiveSprite() const { return overrideSprite ? overrideSprite : sprite; }
    void SetNativeSize();
    bool HitTest(Vec2 local) const override;
    void Awake() override {
        if (setNativeSize) SetNativeSize();
    }
    static void Reflect(ClassBuilder<Image>& b) {
        b.Field("sprite", &Image::sprite)
            .Field("overrideSprite", &Image::overrideSprite)
            .Field("color", &Image::color)
            .Field("raycastTarget", &Image::raycastTarget)
            .EnumField("imageType", &Image::type, {"Simple", "Filled"})
            .Field("fillAmount", &Image::fillAmount)
            .Field("preserveAspect", &Image::preserveAspect)
            .Field("setNativeSize", &Image::setNativeSize)
            .Field("alphaHitTestMinimumThreshold", &Image::alphaHitTestMinimumThreshold);
    }
};

}  // namespace rt
