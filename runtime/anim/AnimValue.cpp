/*
 * Describes each animatable property in one table, from which the name, value kind and number
 * count are read, so that parsing and playback agree on them. Lookup by property indexes the table
 * directly; lookup by name scans it.
 */
#include "runtime/anim/AnimValue.h"

namespace rt {
namespace {
struct PropertyInfo {
    AnimProperty property;
    const char* name;
    AnimValueKind kind;
    int arity;
};
// Rows must stay in the order of the AnimProperty enum, because Info uses the enum value as the
// index. A row out of place would give a property another's name, kind and arity.
constexpr PropertyInfo kProperties[] = {
    {AnimProperty::Position, "position", AnimValueKind::Number, 2},
    {AnimProperty::Scale, "scale", AnimValueKind::Number, 2},
    {AnimProperty::Rotation, "rotation", AnimValueKind::Number, 1},
    {AnimProperty::Color, "color", AnimValueKind::Number, 4},
    {AnimProperty::Alpha, "alpha", AnimValueKind::Number, 1},
    {AnimProperty::GroupAlpha, "groupAlpha", AnimValueKind::Number, 1},
    {AnimProperty::FillAmount, "fillAmount", AnimValueKind::Number, 1},
    {AnimProperty::Active, "active", AnimValueKind::Bool, 0},
    {AnimProperty::Enabled, "enabled", AnimValueKind::Bool, 0},
    {AnimProperty::Sprite, "sprite", AnimValueKind::Sprite, 0},
};
const PropertyInfo& Info(AnimProperty p) { return kProperties[static_cast<int>(p)]; }
}  // namespace

const char* AnimPropertyName(AnimProperty p) { return Info(p).name; }
AnimValueKind AnimPropertyKind(AnimProperty p) { return Info(p).kind; }
int AnimPropertyArity(AnimProperty p) { return Info(p).arity; }

// The match is exact and case-sensitive; an unknown name gives nullopt.
std::optional<AnimProperty> AnimPropertyFromName(std::string_view name) {
    for (const PropertyInfo& info : kProperties) {
        if (name == info.name) return info.property;
    }
    return std::nullopt;
}

}  // namespace rt
