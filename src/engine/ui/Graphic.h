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
};

}  // namespace engine
