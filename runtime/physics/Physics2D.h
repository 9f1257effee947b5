// Overlap queries for taps, drags and drop targets: shapes (boxes, circles, convex polygons) on
// named layers, held in a Box2D world that is never stepped. Game code wraps shapes in collider
// components; this module knows nothing about scene objects, only ids and user pointers.
#pragma once
#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rt {

// Units are the caller's (the game uses canvas units, y up); angles are radians.
// Overlap is exact: shapes that just touch count as overlapping (within float rounding).
class Physics2D {
  public:
    Physics2D();
    ~Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    static Physics2D& Get();  // the game's shapes; tests may make their own instances

    // The bit of a named layer, made on first use (up to 32 names). Layer 32 comes back as
    // INT_MIN, which is bit 31 once converted to uint32_t. 0 with one log line for an empty name
    // or a 33rd layer.
    int LayerBit(const std::string& layerName);

    using ShapeId = uint32_t;  // 0 = none; ids are never reused, not even after Clear

    // Each shape gets its own body. The body sits at `center` turned by `angleRad` for boxes
    // and circles; polygon points are relative to a body that starts at (0, 0). `user` is
    // handed back by queries and never touched. Invalid sizes or points: 0 and one log line.
    ShapeId AddBox(uint32_t layerBit, b2Vec2 center, b2Vec2 size, float angleRad, void* user);
    ShapeId AddCircle(uint32_t layerBit, b2Vec2 center, float radius, void* user);
    // Polygons: 3 to 8 points of a convex outline, either winding.
    ShapeId AddPolygon(uint32_t layerBit, const std::vector<b2Vec2>& pts, void* user);

    void SetTransform(ShapeId id, b2Vec2 position, float angleRad);  // places the shape's body
    void SetEnabled(ShapeId id, bool enabled);  // disabled shapes are left out of queries
    void Remove(ShapeId id);                    // unknown or removed ids are ignored
    void Clear();                               // removes every shape; layer names stay

    // Every enabled shape on one of the layers in `layerMask` that overlaps the circle, by
    // ascending ShapeId. A radius of 0 asks about a single point.
    std::vector<void*> OverlapCircleAll(b2Vec2 center, float radius, uint32_t layerMask);

    size_t ShapeCount() const { return shapes_.size(); }

  private:
    struct Entry {
        b2Body* body = nullptr;
        void* user = nullptr;
        uint32_t layers = 0;
    };
    ShapeId AddShape(uint32_t layerBit, b2Vec2 position, float angleRad, const b2Shape& shape,
                     void* user);

    std::unique_ptr<b2World> world_;
    std::map<ShapeId, Entry> shapes_;
    std::vector<std::string> layers_;
    ShapeId nextId_ = 1;
};

}  // namespace rt
