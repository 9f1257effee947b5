// 2D collision shapes (box, circle, convex polygon) on named layers, for overlap queries and
// for pointer hits on world objects. Sizes are local units of the object, scaled by its world
// scale when the shape is made; positions follow the object whenever a query runs.
#pragma once
#include "runtime/core/Script.h"

namespace rt {

class Collider2D : public Component {
  public:
    enum class Shape { Box, Circle, Polygon };
    Shape shape = Shape::Box;
    std::string layer = "Default";
    Vec2 offset{0, 0};
    Vec2 size{1, 1};
    float radius = 0.5f;
    std::vector<Vec2> points;
    ~Collider2D() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Sync();  // moves the shape to the object
    // every enabled collider on the named layer that overlaps the circle (world units)
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                                     const std::string& layer);
    static std::vector<Collider2D*> OverlapPointAll(Vec2 p);  // every layer
    static void Reflect(ClassBuilder<Collider2D>& b) {
        b.EnumField("shape", &Collider2D::shape, {"box", "circle", "polygon"})
            .Field("layer", &Collider2D::layer)
            .Field("offset", &Collider2D::offset)
            .Field("size", &Collider2D::size)
            .Field("radius", &Collider2D::radius)
            .Field("points", &Collider2D::points);
    }

  private:
    void Make();
    uint32_t id_ = 0;
};

}  // namespace rt
