/*
 * Answers ray and point queries by testing the registered colliders one by one and sorting what
 * was hit. The single-result queries run the same search as the All queries and keep the front
 * entry, so both agree on which collider wins. GetRayIntersection first turns the screen point
 * into a world point, then asks the point query. Colliders are held as plain pointers, so one must
 * be unregistered before it is destroyed.
 */
#include "engine/input/Physics2D.h"

#include <algorithm>

#include "engine/input/Collider2D.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

// The sort is stable, so hits equal in distance and z keep the order in which their colliders were
// registered.
void SortNearestFirst(std::vector<RaycastHit2D>& hits) {
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.node->Position().z < b.node->Position().z;
    });
}

RaycastHit2D First(const std::vector<RaycastHit2D>& hits) {
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

}  // namespace

void Physics2D::Register(Collider2D* c) {
    colliders_.push_back(c);
}

void Physics2D::Unregister(Collider2D* c) {
    std::erase(colliders_, c);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float length,
                                                unsigned layerMask) const {
    float len = direction.Length();
    if (len == 0) return OverlapPointAll(origin, layerMask);
    // With a unit direction t counts world units: (3, 4) has length 5 and becomes (0.6, 0.8).
    Vec2 dir = direction / len;
    std::vector<RaycastHit2D> hits;
    for (Collider2D* c : colliders_) {
        if (!InMask(c->GetNode(), layerMask)) continue;
        float t = c->Raycast(origin, dir, length);
        // A negative t means the ray missed.
        if (t >= 0) hits.push_back({c, &c->GetNode(), origin + dir * t, t});
    }
    SortNearestFirst(hits);
    return hits;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float length,
                                unsigned layerMask) const {
    return First(RaycastAll(origin, direction, length, layerMask));
}

std::vector<RaycastHit2D> Physics2D::OverlapPointAll(Vec2 point, unsigned layerMask) const {
    std::vector<RaycastHit2D> hits;
    for (Collider2D* c : colliders_)
        if (InMask(c->GetNode(), layerMask) && c->OverlapPoint(point))
            hits.push_back({c, &c->GetNode(), point, 0});
    SortNearestFirst(hits);
    return hits;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, unsigned layerMask) const {
    return First(OverlapPointAll(point, layerMask)).collider;
}

RaycastHit2D Physics2D::GetRayIntersection(const Camera& camera, Vec2 screen,
                                           unsigned layerMask) const {
    Vec3 p = camera.ScreenToWorldPoint(screen);
    RaycastHit2D hit = First(OverlapPointAll({p.x, p.y}, layerMask & camera.cullingMask));
    // The point query left 0 here. A node at z 3 seen from a camera at z -10 gets 13.
    if (hit) hit.distance = hit.node->Position().z - camera.GetNode().Position().z;
    return hit;
}

}  // namespace engine
