#pragma once
#include <limits>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class Camera;
class Collider2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Node* node = nullptr;
    Vec2 point;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

// Queries against the enabled 2D colliders of the world. A layer mask has bit n set for layer n
// (Node::Layer()). Results come nearest first; colliders at the same distance come in order of
// their node's z, smallest (nearest the camera) first.
class Physics2D : public System {
  public:
    static constexpr Phase kPhase = Phase::Late;
    static constexpr unsigned kAllLayers = ~0u;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // A ray of `length` world units. A direction without x and y (a ray along the view axis, as
    // from a pointer into the screen) tests the origin point alone, at distance 0.
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float length = kInfinity,
                         unsigned layerMask = kAllLayers) const;
    std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float length = kInfinity,
                                         unsigned layerMask = kAllLayers) const;
    Collider2D* OverlapPoint(Vec2 point, unsigned layerMask = kAllLayers) const;
    std::vector<RaycastHit2D> OverlapPointAll(Vec2 point, unsigned layerMask = kAllLayers) const;
    // The ray from a camera through a screen point into the scene: the colliders under that point
    // on layers the camera draws, smallest z (nearest the camera) first; `distance` is the z
    // offset from the camera.
    RaycastHit2D GetRayIntersection(const Camera& camera, Vec2 screen,
                                    unsigned layerMask = kAllLayers) const;

    static bool InMask(const Node& node, unsigned layerMask) {
        return node.Layer() >= 0 && node.Layer() < 32 && ((layerMask >> node.Layer()) & 1u);
    }

    void Register(Collider2D* c);
    void Unregister(Collider2D* c);
    void Tick(World&, float) override {}

  private:
    std::vector<Collider2D*> colliders_;
};

}  // namespace engine
