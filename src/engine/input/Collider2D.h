#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A 2D shape on its node, in the node's local space (so it follows the node's position, rotation
// and scale). Enabled colliders in active nodes are found by Physics2D under the node's layer.
class Collider2D : public Component {
  public:
    Vec2 offset{0, 0};

    bool OverlapPoint(Vec2 world) const;
    // Distance along the ray (unit `direction`, world units) to where it enters the shape; 0 when
    // the origin lies inside; negative when the ray misses within `length`.
    float Raycast(Vec2 origin, Vec2 direction, float length) const;

  protected:
    // The same in the node's local space; `t` keeps its meaning because the map is affine.
    virtual bool LocalContains(Vec2 p) const = 0;
    virtual float LocalEnter(Vec2 origin, Vec2 direction, float length) const = 0;
    void OnEnable() override;
    void OnDisable() override;
};

class BoxCollider2D : public Collider2D {
  public:
    Vec2 size{1, 1};

  protected:
    bool LocalContains(Vec2 p) const override;
    float LocalEnter(Vec2 origin, Vec2 direction, float length) const override;
};

class CircleCollider2D : public Collider2D {
  public:
    float radius = 0.5f;

  protected:
    bool LocalContains(Vec2 p) const override;
    float LocalEnter(Vec2 origin, Vec2 direction, float length) const override;
};

}  // namespace engine
