/*
 * Answers point and ray queries against boxes and circles, which are registered with Physics2D
 * from OnEnable to OnDisable. The base class moves each query into the node's local space, centred
 * on `offset`, and the subclasses do the geometry there.
 */
#include "engine/input/Collider2D.h"

#include <cmath>
#include <limits>

#include "engine/core/Node.h"
#include "engine/input/Physics2D.h"

namespace engine {

void Collider2D::OnEnable() {
    GetWorld().Get<Physics2D>().Register(this);
}
void Collider2D::OnDisable() {
    GetWorld().Get<Physics2D>().Unregister(this);
}

bool Collider2D::OverlapPoint(Vec2 world) const {
    Vec3 l = GetNode().InverseTransformPoint({world.x, world.y, 0});
    return LocalContains(Vec2{l.x, l.y} - offset);
}

float Collider2D::Raycast(Vec2 origin, Vec2 direction, float length) const {
    Affine inv = GetNode().WorldToLocal();
    Vec3 lo = inv.Apply({origin.x, origin.y, 0});
    // The direction is not normalised again: on a node scaled by 2 it halves, so the result is
    // still a world distance.
    return LocalEnter(Vec2{lo.x, lo.y} - offset, inv.ApplyVector(direction), length);
}

bool BoxCollider2D::LocalContains(Vec2 p) const {
    return std::abs(p.x) <= size.x / 2 && std::abs(p.y) <= size.y / 2;
}

float BoxCollider2D::LocalEnter(Vec2 o, Vec2 d, float length) const {
    // Slab test on both axes.
    float tMin = 0, tMax = length;
    const float half[2] = {size.x / 2, size.y / 2};
    const float org[2] = {o.x, o.y}, dir[2] = {d.x, d.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (dir[axis] == 0) {
            if (std::abs(org[axis]) > half[axis]) return -1;
            continue;
        }
        // For half = 1, origin -3 and direction 1 the slab spans t = 2 to 4; the later entry of
        // the two axes wins.
        float t1 = (-half[axis] - org[axis]) / dir[axis];
        float t2 = (half[axis] - org[axis]) / dir[axis];
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return -1;
    }
    return tMin;
}

bool CircleCollider2D::LocalContains(Vec2 p) const {
    return Vec2::Dot(p, p) <= radius * radius;
}

float CircleCollider2D::LocalEnter(Vec2 o, Vec2 d, float length) const {
    float c = Vec2::Dot(o, o) - radius * radius;
    if (c <= 0) return 0;
    float a = Vec2::Dot(d, d);
    if (a == 0) return -1;
    float b = Vec2::Dot(o, d);
    float disc = b * b - a * c;
    if (disc < 0) return -1;
    // The smaller root is the entry: radius 1, o = (-3, 0), d = (1, 0) give c = 8, b = -3, disc =
    // 1, t = 2.
    float t = (-b - std::sqrt(disc)) / a;
    return t >= 0 && t <= length ? t : -1;
}

}  // namespace engine
