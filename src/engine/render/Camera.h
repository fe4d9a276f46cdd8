#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// An orthographic camera at its node's position, looking along +z: a larger z is farther away.
// `orthographicSize` is half the view height in world units; the width follows the viewport's
// aspect.
class Camera : public Component {
  public:
    float orthographicSize = 5;
    Rect viewport{0, 0, 1, 1};   // normalised rectangle of the screen
    int depth = 0;               // cameras draw in increasing depth
    unsigned cullingMask = ~0u;  // layers this camera draws
    bool clearColor = true;
    Color background = Color::FromHex("#FFF4E6");

    Rect PixelRect() const;  // viewport in screen pixels
    float Aspect() const;
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec3 world) const;
    Vec2 ScreenToViewportPoint(Vec2 screen) const;
    Vec2 ViewportToScreenPoint(Vec2 viewport) const;
    Vec3 ViewportToWorldPoint(Vec2 viewport) const;
    Vec2 WorldToViewportPoint(Vec3 world) const;
    // World (x, y) to screen pixels in one matrix, for transforming many points.
    Affine WorldToScreenMatrix() const;
};

}  // namespace engine
