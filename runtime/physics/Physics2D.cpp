/*
 * Keeps shapes in a Box2D world as static sensor bodies and finds the ones a circle overlaps. The
 * Add methods check their input and pass a shape to AddShape, which gives it an id, stores that id
 * in the body and files the body, the caller's pointer and the layer bit in shapes_.
 * OverlapCircleAll goes the other way, from fixture to id to entry. An id or layer bit of 0 means
 * the request was refused and logged.
 */
#include "runtime/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/core/Log.h"

namespace rt {

namespace {

bool Finite(b2Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Twice the signed area of the triangle o, a, b: positive for a left turn, negative for a right
// turn and 0 for a straight run.
float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Box2D asserts (or quietly swaps in a unit box) on outlines it cannot hull, so check first.
// Returns an empty string when the outline is a usable convex polygon.
std::string PolygonProblem(const std::vector<b2Vec2>& pts) {
    if (pts.size() < 3 || pts.size() > b2_maxPolygonVertices) {
        return "needs 3 to " + std::to_string(b2_maxPolygonVertices) + " points, got " +
               std::to_string(pts.size());
    }
    // Has to come before the geometry tests, because comparisons with NaN are false and would let
    // such a point through.
    for (b2Vec2 p : pts) {
        if (!Finite(p)) return "has a point that is not a finite number";
    }
    const size_t n = pts.size();
    float area2 = 0;
    for (size_t i = 0; i < n; ++i) {
        b2Vec2 a = pts[i], b = pts[(i + 1) % n];
        if (b2DistanceSquared(a, b) < b2_linearSlop * b2_linearSlop) {
            return "has points closer together than " + std::to_string(b2_linearSlop);
        }
        // Sums to twice the signed area, positive for a counter-clockwise outline: a unit square
        // gives 2. Multiplying by `sign` below lets clockwise outlines pass as well.
        area2 += a.x * b.y - a.y * b.x;
    }
    // Every turn must go the same way as the whole outline (straight runs are allowed).
    const float sign = area2 > 0 ? 1.0f : -1.0f;
    float extent = 0;
    for (b2Vec2 p : pts) extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
    // Areas grow with the square of the coordinates, and so does their rounding error. For points
    // out to 100 units the tolerance is 0.01.
    const float tolerance = 1e-6f * std::max(1.0f, extent * extent);
    if (std::fabs(area2) <= tolerance) return "has no area";
    for (size_t i = 0; i < n; ++i) {
        if (sign * Cross(pts[i], pts[(i + 1) % n], pts[(i + 2) % n]) < -tolerance) {
            return "is not convex (or its points are out of order)";
        }
    }
    return {};
}

class CollectFixtures : public b2QueryCallback {
  public:
    bool ReportFixture(b2Fixture* fixture) override {
        found.push_back(fixture);
        // Returning true keeps the query going; false would end it at the first fixture.
        return true;
    }
    std::vector<b2Fixture*> found;
};

}  // namespace

Physics2D::Physics2D() : world_(std::make_unique<b2World>(b2Vec2(0, 0))) {}
Physics2D::~Physics2D() = default;

Physics2D& Physics2D::Get() {
    static Physics2D physics;
    return physics;
}

// Asking for an unknown name registers it, so the order of first use decides the bits: the third
// name gets 4. The 32nd sets the sign bit and comes back as a negative int, which has the right
// bit again once converted to uint32_t.
int Physics2D::LayerBit(const std::string& layerName) {
    if (layerName.empty()) {
        Log("physics: a layer needs a name");
        return 0;
    }
    for (size_t i = 0; i < layers_.size(); ++i) {
        if (layers_[i] == layerName) return static_cast<int>(uint32_t{1} << i);
    }
    if (layers_.size() == 32) {
        Log("physics: no room for layer \"" + layerName + "\": all 32 layers are named");
        return 0;
    }
    layers_.push_back(layerName);
    return static_cast<int>(uint32_t{1} << (layers_.size() - 1));
}

// Box2D clones the shape into the fixture, so callers can pass one from their stack. The layer
// lives in the entry and not in Box2D's own filter, so queries must test it themselves. The user
// pointer is only stored and handed back, never freed here.
Physics2D::ShapeId Physics2D::AddShape(uint32_t layerBit, b2Vec2 position, float angleRad,
                                       const b2Shape& shape, void* user) {
    const ShapeId id = nextId_++;
    b2BodyDef bd;
    bd.type = b2_staticBody;
    bd.position = position;
    bd.angle = angleRad;
    bd.userData.pointer = id;
    b2Body* body = world_->CreateBody(&bd);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.isSensor = true;
    body->CreateFixture(&fd);
    shapes_[id] = Entry{body, user, layerBit};
    return id;
}

Physics2D::ShapeId Physics2D::AddBox(uint32_t layerBit, b2Vec2 center, b2Vec2 size, float angleRad,
                                     void* user) {
    if (!Finite(center) || !Finite(size) || !std::isfinite(angleRad) || size.x <= 0 ||
        size.y <= 0) {
        Log("physics: box needs a finite centre and angle and a positive size, got " +
            std::to_string(size.x) + " x " + std::to_string(size.y));
        return 0;
    }
    b2PolygonShape box;
    // SetAsBox takes half sizes: a 4 x 2 box is passed as 2 and 1.
    box.SetAsBox(size.x / 2, size.y / 2);
    box.m_radius = 0;  // exact outline, no collision skin: overlap means the drawn box overlaps
    return AddShape(layerBit, center, angleRad, box, user);
}

Physics2D::ShapeId Physics2D::AddCircle(uint32_t layerBit, b2Vec2 center, float radius,
                                        void* user) {
    if (!Finite(center) || !std::isfinite(radius) || radius < 0) {
        Log("physics: circle needs a finite centre and a radius of 0 or more, got " +
            std::to_string(radius));
        return 0;
    }
    b2CircleShape circle;
    circle.m_radius = radius;
    return AddShape(layerBit, center, 0, circle, user);
}

Physics2D::ShapeId Physics2D::AddPolygon(uint32_t layerBit, const std::vector<b2Vec2>& pts,
                                         void* user) {
    std::string problem = PolygonProblem(pts);
    if (!problem.empty()) {
        Log("physics: polygon " + problem);
        return 0;
    }
    b2PolygonShape poly;
    poly.Set(pts.data(), static_cast<int32>(pts.size()));
    poly.m_radius = 0;
    // The points are already world positions, so the body sits at the origin. A later SetTransform
    // is therefore an offset and a turn about the origin: after a move to (2, 0), a corner given
    // as (3, 1) lies at (5, 1).
    return AddShape(layerBit, b2Vec2(0, 0), 0, poly, user);
}

void Physics2D::SetTransform(ShapeId id, b2Vec2 position, float angleRad) {
    auto it = shapes_.find(id);
    if (it == shapes_.end()) return;
    if (!Finite(position) || !std::isfinite(angleRad)) {
        Log("physics: shape " + std::to_string(id) + " cannot move to a non-finite place");
        return;
    }
    it->second.body->SetTransform(position, angleRad);
}

void Physics2D::SetEnabled(ShapeId id, bool enabled) {
    auto it = shapes_.find(id);
    // Box2D takes a disabled body out of its broad phase, so OverlapCircleAll does not find it
    // until it is enabled again.
    if (it != shapes_.end()) it->second.body->SetEnabled(enabled);
}

void Physics2D::Remove(ShapeId id) {
    auto it = shapes_.find(id);
    if (it == shapes_.end()) return;
    // The body goes first, while the entry still holds its pointer; destroying it frees its
    // fixture too.
    world_->DestroyBody(it->second.body);
    shapes_.erase(it);
}

// Layer names and nextId_ stay as they are, so layer bits remain valid and old ids are not handed
// out again.
void Physics2D::Clear() {
    for (auto& [id, entry] : shapes_) world_->DestroyBody(entry.body);
    shapes_.clear();
}

std::vector<void*> Physics2D::OverlapCircleAll(b2Vec2 center, float radius, uint32_t layerMask) {
    std::vector<void*> out;
    if (!Finite(center) || !std::isfinite(radius) || radius < 0 || layerMask == 0) return out;

    // Broad phase: every fixture whose (slightly fattened) bounds touch the circle's bounds.
    CollectFixtures query;
    b2AABB box;
    box.lowerBound = center - b2Vec2(radius, radius);
    box.upperBound = center + b2Vec2(radius, radius);
    world_->QueryAABB(&query, box);

    b2CircleShape probe;
    probe.m_radius = radius;
    b2Transform probeXf(center, b2Rot(0));
    std::vector<ShapeId> hits;
    for (b2Fixture* f : query.found) {
        const ShapeId id = static_cast<ShapeId>(f->GetBody()->GetUserData().pointer);
        auto it = shapes_.find(id);
        if (it == shapes_.end() || (it->second.layers & layerMask) == 0) continue;
        // The exact test: a circle of radius 0.9 centred 3 units from the middle of a 4-wide box
        // can pass the bounds check, but its edge stops at 2.1 and it is dropped here.
        if (b2TestOverlap(&probe, 0, f->GetShape(), 0, probeXf, f->GetBody()->GetTransform())) {
            hits.push_back(id);
        }
    }
    // Box2D reports fixtures in the order of its internal tree. Sorting by id gives the order in
    // which the shapes were added. A user pointer shared by two hit shapes appears twice.
    std::sort(hits.begin(), hits.end());
    for (ShapeId id : hits) out.push_back(shapes_[id].user);
    return out;
}

}  // namespace rt
