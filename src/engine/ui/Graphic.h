#pragma once
#include "engine/core/Component.h"
#include "engine/render/DrawList.h"

namespace engine {

// Base of drawn UI elements. Canvases draw their graphics in hierarchy order (parents before
// children, earlier siblings first), each in its node's world space, with the canvas groups'
// alpha applied.
class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Appends the element's triangles in world space; `alpha` multiplies vertex alpha.
    virtual void EmitUI(DrawList& out, float alpha) const = 0;
    // Whether a ray cast at a world point inside the node's rectangle hits the element; a
    // graphic with see-through parts lets the pointer pass there.
    virtual bool RaycastHits(Vec3 /*worldPoint*/) const { return true; }
};

}  // namespace engine
