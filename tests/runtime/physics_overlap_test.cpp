// Overlap queries as taps and drops use them: exact hits and misses around the edges of boxes,
// circles and polygons, layers, disabled/removed/moved shapes, and agreement with plain geometry
// over many random shapes (so the broad phase never drops a real hit).
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "runtime/core/Log.h"
#include "runtime/physics/Physics2D.h"

namespace {

class PhysicsTest : public ::testing::Test {
  protected:
    rt::Physics2D phys;
    uint32_t toys = static_cast<uint32_t>(phys.LayerBit("Toys"));
    uint32_t food = static_cast<uint32_t>(phys.LayerBit("Food"));
    int tags[16] = {};
    void* Tag(int i) { return &tags[i]; }
    bool Hits(b2Vec2 c, float r, uint32_t mask = ~0u) {
        return !phys.OverlapCircleAll(c, r, mask).empty();
    }
};

struct Probe {
    b2Vec2 c;
    float r;
    bool hit;
};

void CheckProbes(rt::Physics2D& phys, const std::vector<Probe>& probes) {
    for (const Probe& p : probes) {
        EXPECT_EQ(!phys.OverlapCircleAll(p.c, p.r, ~0u).empty(), p.hit)
            << "probe at (" << p.c.x << ", " << p.c.y << ") r " << p.r;
    }
}

TEST_F(PhysicsTest, CircleEdges) {
    ASSERT_NE(phys.AddCircle(toys, {0, 0}, 1, Tag(0)), 0u);
    CheckProbes(phys, {
                          {{0, 0}, 0, true},            // point at the centre
                          {{0.99f, 0}, 0, true},        // point just inside
                          {{1.01f, 0}, 0, false},       // point just outside
                          {{2, 0}, 1, true},            // just touching counts
                          {{2.01f, 0}, 1, false},       // a hair apart
                          {{0, -1.5f}, 0.6f, true},     // partly over
                          {{1.2f, 1.2f}, 0.70f, true},  // |(1.2, 1.2)| - 1 = 0.697
                          {{1.2f, 1.2f}, 0.69f, false},
                          {{0, 0}, 10, true},  // query swallows the shape
                      });
}

TEST_F(PhysicsTest, BoxEdgesAndCorners) {
    ASSERT_NE(phys.AddBox(toys, {10, 20}, {2, 1}, 0, Tag(0)), 0u);  // x 9..11, y 19.5..20.5
    CheckProbes(phys, {
                          {{10, 20}, 0, true},
                          {{10.99f, 20.49f}, 0, true},
                          {{11.01f, 20}, 0, false},
                          {{11.5f, 20}, 0.5f, true},  // touching the right side
                          {{11.51f, 20}, 0.5f, false},
                          {{10, 21}, 0.5f, true},  // touching the top
                          {{10, 21.01f}, 0.5f, false},
                          // corner (11, 20.5): probe 0.3 right and up is 0.424 away
                          {{11.3f, 20.8f}, 0.43f, true},
                          {{11.3f, 20.8f}, 0.42f, false},
                      });
}

TEST_F(PhysicsTest, RotatedBox) {
    // A long thin plank, 4 by 0.5, turned 45 degrees about its centre at the origin.
    ASSERT_NE(phys.AddBox(toys, {0, 0}, {4, 0.5f}, b2_pi / 4, Tag(0)), 0u);
    CheckProbes(phys, {
                          {{1.3f, 1.3f}, 0, true},    // along the plank
                          {{1.3f, -1.3f}, 0, false},  // across it: unrotated would hit
                          {{1.9f, 0}, 0, false},      // inside the unrotated box only
                          {{1.9f, 0}, 1.2f, true},
                      });
}

TEST_F(PhysicsTest, PolygonEdgesInBothWindings) {
    const std::vector<b2Vec2> ccw = {{0, 0}, {2, 0}, {0, 2}};
    const std::vector<b2Vec2> cw = {{0, 0}, {0, 2}, {2, 0}};
    for (const auto& pts : {ccw, cw}) {
        phys.Clear();
        ASSERT_NE(phys.AddPolygon(toys, pts, Tag(0)), 0u);
        // The long edge is the line x + y = 2; (1.5, 1.5) is 1/sqrt(2) = 0.7071 from it.
        CheckProbes(phys, {
                              {{0.5f, 0.5f}, 0, true},
                              {{0.95f, 0.95f}, 0, true},
                              {{1.05f, 1.05f}, 0, false},
                              {{1.5f, 1.5f}, 0.72f, true},
                              {{1.5f, 1.5f}, 0.69f, false},
                              {{-0.5f, 1}, 0.5f, true},  // touching the left edge
                              {{-0.51f, 1}, 0.5f, false},
                          });
    }
    // Eight points (the most a polygon may have): an octagon of radius 1.
    std::vector<b2Vec2> oct;
    for (int i = 0; i < 8; ++i) oct.push_back({std::cos(i * b2_pi / 4), std::sin(i * b2_pi / 4)});
    phys.Clear();
    ASSERT_NE(phys.AddPolygon(toys, oct, Tag(1)), 0u);
    EXPECT_TRUE(Hits({0.9f, 0}, 0));
    EXPECT_FALSE(Hits({0.75f, 0.75f}, 0));  // outside the flat edge between 0 and 45 degrees
}

TEST_F(PhysicsTest, BadShapesAreRefusedWithOneLine) {
    const float nan = std::nanf("");
    const std::vector<std::vector<b2Vec2>> badPolys = {
        {{0, 0}, {1, 0}},                             // too few
        {{0, 0}, {1, 0}, {2, 0}},                     // a line
        {{0, 0}, {1, 0}, {1, 0.001f}},                // points too close
        {{0, 0}, {2, 0}, {1, 0.2f}, {2, 2}, {0, 2}},  // dented
        {{0, 0}, {2, 2}, {2, 0}, {0, 2}},             // crossed
        {{0, 0}, {1, 0}, {nan, 1}},                   // not a number
        {{0, 0}, {1, 0}, {2, 1}, {2, 2}, {1, 3}, {0, 3}, {-1, 2}, {-1, 1}, {-.5f, .2f}},  // 9
    };
    for (const auto& pts : badPolys) {
        rt::LogCapture cap;
        EXPECT_EQ(phys.AddPolygon(toys, pts, Tag(0)), 0u) << pts.size() << " points";
        EXPECT_EQ(cap.lines.size(), 1u);
    }
    rt::LogCapture cap;
    EXPECT_EQ(phys.AddBox(toys, {0, 0}, {0, 1}, 0, Tag(0)), 0u);
    EXPECT_EQ(phys.AddBox(toys, {0, 0}, {1, -1}, 0, Tag(0)), 0u);
    EXPECT_EQ(phys.AddBox(toys, {nan, 0}, {1, 1}, 0, Tag(0)), 0u);
    EXPECT_EQ(phys.AddCircle(toys, {0, 0}, -1, Tag(0)), 0u);
    EXPECT_EQ(cap.lines.size(), 4u);
    EXPECT_EQ(phys.ShapeCount(), 0u);
    EXPECT_TRUE(phys.OverlapCircleAll({0, 0}, 100, ~0u).empty());
}

TEST_F(PhysicsTest, LayersFilterAndResultsComeInIdOrder) {
    const auto a = phys.AddCircle(food, {0, 0}, 1, Tag(0));
    const auto b = phys.AddBox(toys, {0.5f, 0}, {1, 1}, 0, Tag(1));
    const auto c = phys.AddCircle(toys, {-0.5f, 0}, 1, Tag(2));
    ASSERT_TRUE(a && b && c && a < b && b < c);
    phys.SetTransform(a, {0.1f, 0}, 0);  // moving re-inserts in the broad phase; order holds

    EXPECT_EQ(phys.OverlapCircleAll({0, 0}, 0.1f, toys), (std::vector<void*>{Tag(1), Tag(2)}));
    EXPECT_EQ(phys.OverlapCircleAll({0, 0}, 0.1f, food), (std::vector<void*>{Tag(0)}));
    EXPECT_EQ(phys.OverlapCircleAll({0, 0}, 0.1f, toys | food),
              (std::vector<void*>{Tag(0), Tag(1), Tag(2)}));
    EXPECT_TRUE(phys.OverlapCircleAll({0, 0}, 0.1f, 0).empty());
    const uint32_t bath = static_cast<uint32_t>(phys.LayerBit("Bath"));
    EXPECT_TRUE(phys.OverlapCircleAll({0, 0}, 0.1f, bath).empty());
}

TEST_F(PhysicsTest, LayerNamesMakeDistinctBitsUpToThirtyTwo) {
    EXPECT_EQ(phys.LayerBit("Toys"), static_cast<int>(toys));
    EXPECT_NE(toys, food);
    uint32_t all = toys | food;
    for (int i = 2; i < 32; ++i) {
        uint32_t bit = static_cast<uint32_t>(phys.LayerBit("L" + std::to_string(i)));
        EXPECT_EQ(std::popcount(bit), 1);
        EXPECT_EQ(all & bit, 0u) << "layer " << i << " reused a bit";
        all |= bit;
    }
    EXPECT_EQ(all, 0xffffffffu);
    rt::LogCapture cap;
    EXPECT_EQ(phys.LayerBit("OneTooMany"), 0);
    EXPECT_EQ(phys.LayerBit(""), 0);
    EXPECT_EQ(cap.lines.size(), 2u);

    // The top bit works like any other.
    const uint32_t top = static_cast<uint32_t>(phys.LayerBit("L31"));
    EXPECT_EQ(top, 0x80000000u);
    phys.AddCircle(top, {0, 0}, 1, Tag(3));
    EXPECT_EQ(phys.OverlapCircleAll({0, 0}, 0, top), (std::vector<void*>{Tag(3)}));
    EXPECT_TRUE(phys.OverlapCircleAll({0, 0}, 0, ~top).empty());
}

TEST_F(PhysicsTest, DisabledRemovedAndClearedShapes) {
    const auto a = phys.AddCircle(toys, {0, 0}, 1, Tag(0));
    const auto b = phys.AddCircle(toys, {0, 0}, 1, Tag(1));
    phys.SetEnabled(a, false);
    EXPECT_EQ(phys.OverlapCircleAll({0, 0}, 0, toys), (std::vector<void*>{Tag(1)}));
    phys.SetEnabled(a, true);
    EXPECT_EQ(phys.OverlapCircleAll({0, 0}, 0, toys), (std::vector<void*>{Tag(0), Tag(1)}));

    phys.Remove(b);
    phys.Remove(b);     // twice is harmless
    phys.Remove(9999);  // so is an id never handed out
    phys.SetEnabled(b, true);
    phys.SetTransform(b, {0, 0}, 0);
    EXPECT_EQ(phys.OverlapCircleAll({0, 0}, 0, toys), (std::vector<void*>{Tag(0)}));

    phys.Clear();
    EXPECT_EQ(phys.ShapeCount(), 0u);
    EXPECT_TRUE(phys.OverlapCircleAll({0, 0}, 5, ~0u).empty());
    const auto c = phys.AddCircle(toys, {0, 0}, 1, Tag(2));
    EXPECT_GT(c, b);  // ids are not reused, so a stale id cannot hit the new shape
    phys.Remove(a);
    EXPECT_EQ(phys.OverlapCircleAll({0, 0}, 0, toys), (std::vector<void*>{Tag(2)}));
}

TEST_F(PhysicsTest, MovingAndTurningAShape) {
    const auto box = phys.AddBox(toys, {0, 0}, {4, 0.5f}, 0, Tag(0));
    EXPECT_TRUE(Hits({1.8f, 0}, 0));
    phys.SetTransform(box, {100, 50}, 0);
    EXPECT_FALSE(Hits({1.8f, 0}, 0));
    EXPECT_TRUE(Hits({101.8f, 50}, 0));
    phys.SetTransform(box, {100, 50}, b2_pi / 2);  // now standing up
    EXPECT_FALSE(Hits({101.8f, 50}, 0));
    EXPECT_TRUE(Hits({100, 51.8f}, 0));

    // A disabled shape can be moved and comes back where it was put.
    phys.SetEnabled(box, false);
    phys.SetTransform(box, {-30, -30}, 0);
    EXPECT_FALSE(Hits({-30, -30}, 0));
    phys.SetEnabled(box, true);
    EXPECT_TRUE(Hits({-30, -30}, 0));
    EXPECT_FALSE(Hits({100, 51.8f}, 0));

    // Polygon points are relative to its body, which SetTransform places.
    const auto tri = phys.AddPolygon(food, {{0, 0}, {2, 0}, {0, 2}}, Tag(1));
    EXPECT_TRUE(Hits({0.5f, 0.5f}, 0, food));
    phys.SetTransform(tri, {10, 0}, b2_pi);  // turned half round about its (0, 0) point
    EXPECT_FALSE(Hits({0.5f, 0.5f}, 0, food));
    EXPECT_TRUE(Hits({9.5f, -0.5f}, 0, food));
}

// Random circles and upright boxes at canvas scale against plain geometry; cases within a
// hair of touching are skipped since float rounding may go either way there.
TEST_F(PhysicsTest, AgreesWithPlainGeometryOverManyShapes) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(0, 1000), size(5, 120);
    struct Circle {
        b2Vec2 c;
        float r;
    };
    struct Box {
        b2Vec2 lo, hi;
    };
    std::vector<Circle> circles;
    std::vector<Box> boxes;
    std::vector<int> ids(400);
    for (int i = 0; i < 200; ++i) {
        Circle c{{pos(rng), pos(rng)}, size(rng) / 2};
        circles.push_back(c);
        phys.AddCircle(toys, c.c, c.r, &ids[i]);
        b2Vec2 center{pos(rng), pos(rng)}, s{size(rng), size(rng)};
        boxes.push_back({center - 0.5f * s, center + 0.5f * s});
        phys.AddBox(toys, center, s, 0, &ids[200 + i]);
    }
    int checked = 0, hits = 0;
    for (int q = 0; q < 300; ++q) {
        b2Vec2 c{pos(rng), pos(rng)};
        float r = size(rng) / 2;
        std::vector<void*> want;
        bool ambiguous = false;
        for (int i = 0; i < 200; ++i) {  // circle i and box i were added in turn
            float gap = b2Distance(c, circles[i].c) - circles[i].r - r;
            ambiguous |= std::fabs(gap) < 0.01f;
            if (gap <= 0) want.push_back(&ids[i]);
            float dx = std::max({boxes[i].lo.x - c.x, 0.0f, c.x - boxes[i].hi.x});
            float dy = std::max({boxes[i].lo.y - c.y, 0.0f, c.y - boxes[i].hi.y});
            float boxGap = std::sqrt(dx * dx + dy * dy) - r;
            ambiguous |= std::fabs(boxGap) < 0.01f;
            if (boxGap <= 0) want.push_back(&ids[200 + i]);
        }
        if (ambiguous) continue;
        ++checked;
        hits += static_cast<int>(want.size());
        EXPECT_EQ(phys.OverlapCircleAll(c, r, toys), want) << "query " << q;
    }
    EXPECT_GT(checked, 250);
    EXPECT_GT(hits, 100);
}

}  // namespace
