/*
 * Mirrors scene objects in the physics world. Enabling a component makes its shape at the origin
 * if it has none, and disabling only switches it off. Before a query, SyncAll moves the enabled
 * shapes to their objects. Each shape carries its component's pointer, which the queries cast
 * back.
 */
#include "runtime/components/Collider2D.h"

#include <algorithm>

#include "runtime/core/Engine.h"
#include "runtime/physics/Physics2D.h"

namespace rt {
RT_REGISTER(Collider2D);

namespace {
std::vector<Handle<Collider2D>>& All() {
    static std::vector<Handle<Collider2D>> v;
    return v;
}
void SyncAll() {
    auto& all = All();
    std::erase_if(all, [](const Handle<Collider2D>& h) { return !h; });
    // Disabled shapes are skipped, as OnEnable syncs them when they return.
    for (auto& h : all)
        if (h->IsActiveAndEnabled()) h->Sync();
}
}  // namespace

void Collider2D::Make() {
    Physics2D& w = Physics2D::Get();
    uint32_t bit = uint32_t(w.LayerBit(layer));
    Vec3 s = gameObject()->LossyScale();
    // A mirrored object has a negative scale, but a shape needs positive sizes: width 2 at scale
    // -3 makes a box 6 wide.
    float sx = std::fabs(s.x), sy = std::fabs(s.y);
    switch (shape) {
        case Shape::Box:
            id_ = w.AddBox(bit, {0, 0}, {size.x * sx, size.y * sy}, 0, this);
            break;
        case Shape::Circle:
            // A circle cannot be stretched, so the larger scale counts: radius 0.5 at scale (2, 3)
            // gives 1.5.
            id_ = w.AddCircle(bit, {0, 0}, radius * std::max(sx, sy), this);
            break;
        case Shape::Polygon: {
            std::vector<b2Vec2> pts;
            for (auto& p : points) pts.push_back({p.x * sx, p.y * sy});
            id_ = w.AddPolygon(bit, pts, this);
            break;
        }
    }
    All().push_back(Handle<Collider2D>(this));
}

void Collider2D::Sync() {
    if (!id_) return;
    Affine m = gameObject()->WorldMatrix();
    // The matrix also rotates and scales the offset, so the shape stays fixed on the object.
    Vec2 c = m.Apply(offset);
    Physics2D::Get().SetTransform(id_, {c.x, c.y}, m.RotationDeg() * 3.14159265f / 180.0f);
}

void Collider2D::OnEnable() {
    if (!id_) Make();
    Physics2D::Get().SetEnabled(id_, true);
    Sync();
}

void Collider2D::OnDisable() {
    if (id_) Physics2D::Get().SetEnabled(id_, false);
}

Collider2D::~Collider2D() {
    if (id_) Physics2D::Get().Remove(id_);
}

void Collider2D::OnDestroy() {
    if (id_) Physics2D::Get().Remove(id_);
    // Without this the destructor would remove the same id again.
    id_ = 0;
}

std::vector<Collider2D*> Collider2D::OverlapCircleAll(Vec2 center, float radius,
                                                      const std::string& layer) {
    SyncAll();
    uint32_t mask = uint32_t(Physics2D::Get().LayerBit(layer));
    std::vector<Collider2D*> out;
    for (void* u : Physics2D::Get().OverlapCircleAll({center.x, center.y}, radius, mask))
        out.push_back(static_cast<Collider2D*>(u));
    return out;
}

std::vector<Collider2D*> Collider2D::OverlapPointAll(Vec2 p) {
    SyncAll();
    std::vector<Collider2D*> out;
    // A tiny circle stands in for the point; the mask takes in all 32 layer bits.
    for (void* u : Physics2D::Get().OverlapCircleAll({p.x, p.y}, 0.001f, 0xffffffffu))
        out.push_back(static_cast<Collider2D*>(u));
    return out;
}

}  // namespace rt
