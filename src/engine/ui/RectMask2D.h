#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Clips the UI graphics under its node (its own included) to the node's RectTransform: they
// draw only inside it, one wholly outside is not drawn at all, and the UI ray cast finds nothing
// under the mask at a point outside it (a scrolled-away part of a list takes no presses). Masks
// inside masks clip to their intersection. Drawing clips to the rectangle's bounds on screen, so
// a turned mask clips to the upright box around it. A node without a RectTransform masks nothing.
class RectMask2D final : public Component {
  public:
    // Whether a point on the canvas plane, in world space, lies inside the rectangle.
    bool Admits(Vec3 world) const;
};

}  // namespace engine
