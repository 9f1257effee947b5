// Small vector and colour types of the engine. World and canvas coordinates are y-up; screen
// coordinates handed to scripts are y-up from the bottom-left corner, in pixels.
#pragma once
#include <algorithm>
#include <cmath>

namespace rt {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    bool operator==(const Vec3&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // A vector of length 1e-5 or less gives zero instead of a division by almost nothing, so
    // callers must not count on unit length.
    Vec3 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? Vec3{x / m, y / m, z / m} : Vec3{};
    }
    Vec2 xy() const { return {x, y}; }
    // t is clamped, so the result never runs past a or b: t = 1.5 gives b.
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

// 2D affine transform (column major 2x2 plus translation) with a carried depth.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1;  // x' = a*x + c*y + tx ; y' = b*x + d*y + ty
    float tx = 0, ty = 0, tz = 0;
    // Scales first, then rotates counter-clockwise, then moves. With 90 degrees and scale (2, 1)
    // the columns become (0, 2) and (-1, 0), so the point (1, 0) lands 2 above the translation.
    static Affine TRS(Vec3 t, float rotDeg, Vec3 s) {
        float r = rotDeg * 3.14159265358979f / 180.0f;
        float cs = std::cos(r), sn = std::sin(r);
        Affine m;
        m.a = cs * s.x;
        m.b = sn * s.x;
        m.c = -sn * s.y;
        m.d = cs * s.y;
        m.tx = t.x;
        m.ty = t.y;
        m.tz = t.z;
        return m;
    }
    // The right operand acts on a point first, so a parent's matrix goes on the left of its
    // child's. Depth is only added up; rotation and scale leave it alone.
    Affine operator*(const Affine& o) const {  // this ∘ o
        Affine m;
        m.a = a * o.a + c * o.b;
        m.b = b * o.a + d * o.b;
        m.c = a * o.c + c * o.d;
        m.d = b * o.c + d * o.d;
        m.tx = a * o.tx + c * o.ty + tx;
        m.ty = b * o.tx + d * o.ty + ty;
        m.tz = tz + o.tz;
        return m;
    }
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // For directions and sizes: leaves out the translation that Apply adds.
    Vec2 ApplyVector(Vec2 p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    float Det() const { return a * d - b * c; }
    Affine Inverse() const {
        float det = Det();
        Affine m;
        // A flattened matrix, such as one with a zero scale, has no inverse; the caller gets the
        // identity, not an error.
        if (std::fabs(det) < 1e-12f) return m;
        float id = 1.0f / det;
        m.a = d * id;
        m.b = -b * id;
        m.c = -c * id;
        m.d = a * id;
        // Uses the 2x2 part already inverted above, so it must come after it. With scale 2 and tx
        // 6, m.a is 0.5 and m.tx is -3, which takes 10 back to 2.
        m.tx = -(m.a * tx + m.c * ty);
        m.ty = -(m.b * tx + m.d * ty);
        m.tz = -tz;
        return m;
    }
    float RotationDeg() const { return std::atan2(b, a) * 180.0f / 3.14159265358979f; }
    Vec2 Scale() const {
        // Column lengths carry no sign. A negative determinant shows that one axis is mirrored,
        // though not which, and x takes the minus.
        float sx = std::sqrt(a * a + b * b), sy = std::sqrt(c * c + d * d);
        if (Det() < 0) sx = -sx;
        return {sx, sy};
    }
};

}  // namespace rt
