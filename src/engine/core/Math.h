/*
 * Small value types for a flat scene: vectors, colours, rectangles and an affine transform, with
 * arithmetic that returns new values. Angles come in as degrees and become radians inside
 * Affine::Trs. Affine ties the vectors together: Trs builds a local transform, operator* chains it
 * under a parent's, and Apply and Inverse carry points one way and back.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v)
        : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the engine it stands in for
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    // t is not clamped, so values outside 0..1 extrapolate: from x = 0 to x = 10, a t of 1.5 gives
    // 15.
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // "#RRGGBB" or "#RRGGBBAA"; anything else reads as white.
    static Color FromHex(const char* hex);
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    // Multiplies channel by channel, alpha included, so White() leaves the other colour unchanged
    // and Clear() wipes it out.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // x, y: the minimum corner
    // All four edges count as inside, so a point on the border shared by two touching rects is in
    // both.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
    }
    constexpr Vec2 Center() const { return {x + w / 2, y + h / 2}; }
    constexpr bool operator==(const Rect&) const = default;
};

struct Vec4Border {
    float left = 0, bottom = 0, right = 0, top = 0;
};

// 2D affine transform carrying z as a plain offset: the game is flat, rotation is about z only.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1;  // | a c | columns: x axis (a, b), y axis (c, d)
    float tx = 0, ty = 0, tz = 0;      // | b d |
    // Scales first, then rotates, then moves. A turn of 90 degrees with scale (2, 1) gives the x
    // axis (0, 2) and the y axis (-1, 0), up to rounding, so the point (1, 0) lands at t + (0, 2).
    // s.z has no effect, as z is only shifted.
    static Affine Trs(Vec3 t, float rotZDeg, Vec3 s) {
        float r = rotZDeg * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y, t.z};
    }
    // Applies o first and this second, so parent * local takes local points to world space. The
    // translation of o goes through this transform's axes, while the z offsets simply add up.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty,
                tz + o.tz};
    }
    Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz}; }
    // Leaves the translation out, as a direction or size must not change when the origin moves.
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // Inverts the 2x2 part through its determinant, then runs the negated translation through the
    // result. With a = d = 2 and tx = 6, det is 4, ia is 0.5 and the new tx is -3, so x = 10 goes
    // back to 2.
    Affine Inverse() const {
        float det = a * d - b * c;
        // A zero scale on an axis cannot be undone. The zero matrix sends every point to x = y = 0
        // and avoids a division by zero.
        if (det == 0) return {0, 0, 0, 0, 0, 0, -tz};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty), -tz};
    }
};

inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
// Does not clamp t; a caller that must stay between a and b passes it through Clamp01 first.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace engine
