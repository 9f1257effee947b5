// What an animation curve can drive on an object below the animated one, and the value a
// curve reports for one frame. Values are plain data: no allocation, safe to copy each frame.
#pragma once
#include <optional>
#include <string_view>

namespace rt {

// Properties a clip may animate. Numbers blend linearly; Active, Enabled and Sprite jump.
enum class AnimProperty {
    Position,    // local (or anchored) position x, y
    Scale,       // local scale x, y
    Rotation,    // z rotation in degrees
    Color,       // r, g, b, a in 0..1
    Alpha,       // the drawable colour's alpha only, 0..1
    GroupAlpha,  // alpha of a canvas group, 0..1
    FillAmount,  // image fill amount, 0..1
    Active,      // the object's active flag
    Enabled,     // the drawable's enabled flag
    Sprite,      // sprite name, e.g. "UI/hand"
};

enum class AnimValueKind { Number, Bool, Sprite };

const char* AnimPropertyName(AnimProperty p);  // "position", ...
std::optional<AnimProperty> AnimPropertyFromName(std::string_view name);
AnimValueKind AnimPropertyKind(AnimProperty p);
int AnimPropertyArity(AnimProperty p);  // numbers per key (0 for bool/sprite)

// One sampled value. `sprite` points into the clip that produced it and stays valid while the
// clip is loaded (the library keeps clips for the whole process).
struct AnimValue {
    AnimProperty property = AnimProperty::Position;
    int count = 0;              // numbers used in f (0 for bool and sprite values)
    float f[4] = {0, 0, 0, 0};  // numeric components
    bool b = false;             // Active / Enabled
    std::string_view sprite;    // Sprite
};

}  // namespace rt
